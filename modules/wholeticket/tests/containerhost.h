// A test host for the full order container: an application root with DeskApi registered to a
// host window of the test and TicketPrefs held loaded (the container's settings are stored into
// its repository), a catalogue that offers the hosted classes whose libraries lie in the root's
// ChildForms (the fixture HostedFormStandIn copied under those names, or the real TradePad), and
// the host's re-parenting of a module window.
#pragma once

#include "modules/wholeticket/fromordcontainer.h"

#include "common/contracts/hostservices.h"
#include "common/contracts/plugincontract.h"
#include "common/forms/moduleframe.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/ui/form.h"
#include "testsupport/orderlinkfixture.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace wholetickettest {

// A catalogue entry over a library of the root's ChildForms, bound on first use as the host's is.
class TLibraryEntry : public TLibInfo {
public:
    explicit TLibraryEntry(std::string path) : path_(std::move(path)) { }
    ~TLibraryEntry() override
    {
        if (Handle)
            FreeLibrary(Handle);
    }
    TLibFunctions* GetFunctions() override
    {
        if (!Handle) {
            Handle = LoadLibrary(path_.c_str());
            auto** table = reinterpret_cast<void**>(&Functions);
            for (int i = 0; Handle && i < LibFunctionCount; ++i)
                table[i] = GetProcAddress(Handle, LibFunctionNames[i]);
        }
        return &Functions;
    }
    // The fixture library's log of what reached its form ("" for another library).
    std::string Log()
    {
        GetFunctions();
        auto log = reinterpret_cast<const char* (*)()>(GetProcAddress(Handle, "StandInLog"));
        return log ? log() : "";
    }
    void ClearLog()
    {
        GetFunctions();
        if (auto clear = reinterpret_cast<void (*)()>(GetProcAddress(Handle, "StandInClear")))
            clear();
    }

private:
    std::string path_;
};

class ContainerHost : public plat::test::OrderRootFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenDeskHost({"CommonLib/DeskApi.so", "CommonLib/TicketPrefs.so"}));
        ASSERT_NO_FATAL_FAILURE(LoadPrefs());
        moduleframe::Attach();
    }

    void TearDown() override
    {
        for (TFromOrdContainer* c : containers_)
            if (c)
                c->Free();
        containers_.clear();
        plat::test::PumpEvents();
        entries_.clear();
        moduleframe::Detach();
        CloseDeskHost();
    }

    // Puts the fixture library into ChildForms under each class name.
    void OfferStandIns(std::initializer_list<const char*> classes)
    {
        const char* libs = std::getenv("VANTORO_TEST_LIBS");
        ASSERT_NE(nullptr, libs);
        std::filesystem::create_directories(Root.Path() + "ChildForms");
        for (const char* name : classes)
            std::filesystem::copy_file(std::filesystem::path(libs) / "HostedFormStandIn.so",
                                       Root.Path() + "ChildForms/" + name + ".so",
                                       std::filesystem::copy_options::overwrite_existing);
    }

    LRESULT Answer(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == deskapi::VNTR_LIBRARYINFO)
            return reinterpret_cast<LRESULT>(Entry(reinterpret_cast<const char*>(w)));
        if (msg == deskapi::VNTR_SETDLLPARENT) {
            ++reparented_;
            auto* child = dynamic_cast<TForm*>(plat::WidgetOfHandle(static_cast<HWND>(w)));
            if (child)
                child->SetParent(l ? plat::WidgetOfHandle(static_cast<HWND>(l)) : nullptr);
            return 0;
        }
        return OrderRootFixture::Answer(msg, w, l);
    }

    // The catalogue's entry of a class whose library is in ChildForms, else null.
    TLibraryEntry* Entry(const std::string& className)
    {
        const std::string path = Root.Path() + "ChildForms/" + className + ".so";
        if (!std::filesystem::exists(path))
            return nullptr;
        auto& entry = entries_[className];
        if (!entry)
            entry = std::make_unique<TLibraryEntry>(path);
        return entry.get();
    }
    std::string LogOf(const std::string& className)
    {
        TLibraryEntry* entry = Entry(className);
        return entry ? entry->Log() : std::string();
    }

    TFromOrdContainer* NewContainer()
    {
        auto* c = CreateForm<TFromOrdContainer>(nullptr);
        containers_.push_back(c);
        return c;
    }
    // Frees a container as its frame does (its state file is written then).
    void FreeContainer(TFromOrdContainer* c)
    {
        for (auto& kept : containers_)
            if (kept == c)
                kept = nullptr;
        c->Free();
        plat::test::PumpEvents();
    }

    std::vector<TFromOrdContainer*> containers_;
    std::map<std::string, std::unique_ptr<TLibraryEntry>> entries_;
    int reparented_ = 0;
};

} // namespace wholetickettest
