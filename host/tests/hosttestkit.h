// Fixtures of the host tests: a temporary application root laid out as the host needs it (the
// stand-in server-link libraries, the language library and its texts, settings files), typed
// access to the controls of a loaded test library, and a controller that lives for one test.
#pragma once

#include "host/base/hostglobals.h"
#include "host/controller/formcontroller.h"
#include "platform/core/library.h"
#include "platform/ui/application.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace hosttest {

// A text as the hexadecimal digits of its bytes, as the views store a window's state.
inline std::string Hex(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (unsigned char c : text) {
        hex.push_back(digits[c >> 4]);
        hex.push_back(digits[c & 15]);
    }
    return hex;
}

inline std::string TestLibrary(const std::string& name)
{
    const char* folder = std::getenv("VANTORO_TEST_LIBS");
    return std::string(folder ? folder : ".") + "/" + name;
}

inline bool CopyFile(const std::string& from, const std::string& to)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(to).parent_path(), ec);
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
    return !ec;
}

// A temporary root with System.ini (LoadingStatusPos and Mutex as given), the stand-in links
// and the language library.
class HostRoot : public plat::test::TempAppRoot {
public:
    explicit HostRoot(const std::string& systemIni = std::string())
    {
        Write("System/System.ini", systemIni.empty() ? std::string("[Application]\nTitle=TestHost\n") : systemIni);
    }

    void InstallLinks(const char* quoteStub = "stub_hostquote.so")
    {
        ASSERT_TRUE(CopyFile(TestLibrary(quoteStub), Path() + "CommonLib/PriceLink.so"));
        ASSERT_TRUE(CopyFile(TestLibrary("stub_hostorder.so"), Path() + "CommonLib/BrokerLink.so"));
    }
    void InstallLanguage()
    {
        ASSERT_TRUE(CopyFromBuildRoot("CommonLib/TongueBox.so"));
        ASSERT_TRUE(CopyFromBuildRoot("Language"));
    }
    void InstallLogo() { ASSERT_TRUE(CopyFromBuildRoot("Graphics/Logo.jpg")); }
    void InstallTestLibrary(const std::string& name, const std::string& relative)
    {
        ASSERT_TRUE(CopyFile(TestLibrary(name), Path() + relative));
    }
};

// A loaded library whose extra exports the test calls.
class LibraryControl {
public:
    explicit LibraryControl(const std::string& path) : FModule(::LoadLibrary(path.c_str())) { }
    ~LibraryControl()
    {
        if (FModule)
            ::FreeLibrary(FModule);
    }
    LibraryControl(const LibraryControl&) = delete;
    LibraryControl& operator=(const LibraryControl&) = delete;

    bool Loaded() const { return FModule != 0; }
    template <typename Fn>
    Fn Get(const char* name) const
    {
        auto fn = reinterpret_cast<Fn>(::GetProcAddress(FModule, name));
        EXPECT_NE(fn, nullptr) << name;
        return fn;
    }
    int Calls(const char* counter, const char* name) const { return Get<int (*)(const char*)>(counter)(name); }

private:
    HMODULE FModule;
};

// The host's globals and a controller made the way the program makes it; freed at the end.
class ControllerScope {
public:
    ControllerScope() : FGlobals(std::make_unique<THostGlobals>())
    {
        FController = CreateForm<TFormController>(Application);
        Application->SetMainForm(FController);
    }
    ~ControllerScope()
    {
        if (Application->MainForm() == FController)
            Application->SetMainForm(nullptr);
        FController->Free();
        FGlobals.reset();
    }
    ControllerScope(const ControllerScope&) = delete;
    ControllerScope& operator=(const ControllerScope&) = delete;

    TFormController* operator->() const { return FController; }
    TFormController* Get() const { return FController; }

private:
    std::unique_ptr<THostGlobals> FGlobals;
    TFormController* FController = nullptr;
};

} // namespace hosttest
