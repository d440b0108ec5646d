// A fixture application root for the order data store: DeskApi answered by a test host, the
// stand-in TicketPrefs whose values a test stores, and order forms that record what reaches them.
#pragma once

#include "order/bookkeep/orderdialogs.h"

#include "common/bindings/bindingtypes.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/hostservices.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace bookkeeptest {

inline std::string TestLibrary(const char* name)
{
    const char* folder = std::getenv("VANTORO_TEST_LIBS");
    return std::string(folder ? folder : "") + "/" + name;
}

// One message as a form received it.
struct Heard {
    UINT msg;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Heard& o) const { return msg == o.msg && wParam == o.wParam && lParam == o.lParam; }
};

// An order form that records every message of the relay's numbers (1025 to 1063, 0x80C8).
class RecordingForm {
public:
    explicit RecordingForm(const std::string& name)
    {
        form_ = CreateForm<TForm>();
        form_->SetName(name);
        form_->HookWindowProc([this](UINT msg, WPARAM w, LPARAM l, LRESULT& result) {
            if ((msg >= WM_USER && msg < WM_USER + 64) || msg == 0x80C8) {
                heard.push_back({msg, w, l});
                if (onMessage)
                    onMessage(msg);
            }
            result = 0;
            return false;
        });
    }
    ~RecordingForm() { delete form_; }
    RecordingForm(const RecordingForm&) = delete;
    RecordingForm& operator=(const RecordingForm&) = delete;

    TForm* Form() const { return form_; }
    // Frees the window now (a later relay must skip it).
    void Free()
    {
        delete form_;
        form_ = nullptr;
    }
    int Count(UINT msg) const
    {
        int n = 0;
        for (const Heard& h : heard)
            n += h.msg == msg;
        return n;
    }
    std::vector<UINT> Messages() const
    {
        std::vector<UINT> m;
        for (const Heard& h : heard)
            m.push_back(h.msg);
        return m;
    }

    std::vector<Heard> heard;
    std::function<void(UINT)> onMessage;

private:
    TForm* form_ = nullptr;
};

// The order data dialogs as a recorder: every call becomes a line.
struct DialogRecorder : TOrderDialogs {
    void PopupReport(bool matches) override { calls.push_back(matches ? "popup matches" : "popup orders"); }
    void ShowExchangeStatus(LPARAM value) override { calls.push_back("exchange " + std::to_string(value)); }
    void AppointAccount(int mode, records::AccountRecord* account) override
    {
        calls.push_back("appoint " + std::to_string(mode) + (account ? " account" : ""));
    }
    void BatchLoginSaved() override { calls.push_back("batch login"); }
    void BatchReloadAccounts() override { calls.push_back("batch reload"); }
    void BatchReloadBranches() override { calls.push_back("batch branches"); }
    void BatchUpdateAccount(records::AccountRecord*) override { calls.push_back("batch update"); }
    void BatchAcctUpdateAndSave(records::AccountRecord*) override { calls.push_back("batch update and save"); }
    void BatchShowAccount(records::AccountRecord* account) override
    {
        calls.push_back(account ? "batch show account" : "batch show none");
    }
    void BatchClearAccounts() override { calls.push_back("batch clear"); }
    bool OpenBrowser(TComponent*, records::AccountPairRecord*, records::AccountRecord*, TWinControl*, int page,
                     int mode) override
    {
        calls.push_back("browser " + std::to_string(page) + " " + std::to_string(mode));
        return true;
    }
    void DestroyAll() override { calls.push_back("destroy"); }
    bool Saw(const std::string& call) const
    {
        for (const std::string& c : calls)
            if (c == call)
                return true;
        return false;
    }
    std::vector<std::string> calls;
};

// The application root with DeskApi and the stand-in TicketPrefs in CommonLib, a test host
// answering folders, library loads and launch lists, and DeskApi bound for this program.
class StoreRoot {
public:
    StoreRoot()
    {
        namespace fs = std::filesystem;
        EXPECT_TRUE(root.CopyFromBuildRoot("CommonLib/DeskApi.so"));
        fs::copy_file(TestLibrary("stub_ticketprefs_values.so"), root.Path() + "CommonLib/TicketPrefs.so",
                      fs::copy_options::overwrite_existing);
        host_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) { return Answer(msg, w, l); });
        deskApi_ = LoadLibrary((root.Path() + "CommonLib/DeskApi.so").c_str());
        EXPECT_NE(0u, deskApi_);
        registerHost_ = reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(deskApi_, "RegisterDeskHost"));
        if (registerHost_)
            registerHost_(host_);
        platform_ = std::make_unique<TVantoroPlatform>();
        prefs_ = LoadLibrary((root.Path() + "CommonLib/TicketPrefs.so").c_str());
        EXPECT_NE(0u, prefs_);
        store_ = reinterpret_cast<void (*)(std::int32_t, const char*, const char*, const char*)>(
            GetProcAddress(prefs_, "PrefsStubSet"));
        if (auto reset = reinterpret_cast<void (*)()>(GetProcAddress(prefs_, "PrefsStubReset")))
            reset();
    }
    ~StoreRoot()
    {
        for (HMODULE library : launched_)
            FreeLibrary(library);
        if (prefs_)
            FreeLibrary(prefs_);
        platform_.reset();
        if (registerHost_)
            registerHost_(0);
        if (deskApi_)
            FreeLibrary(deskApi_);
        DestroyWindow(host_);
    }
    StoreRoot(const StoreRoot&) = delete;
    StoreRoot& operator=(const StoreRoot&) = delete;

    // A value of the order settings (set 0 layout, 1 configuration, 2 set-up).
    void Set(int type, const char* section, const char* key, const std::string& value)
    {
        if (store_)
            store_(type, section, key, value.c_str());
    }
    HWND Host() const { return host_; }

    plat::test::TempAppRoot root;

private:
    LRESULT Answer(UINT msg, WPARAM w, LPARAM l)
    {
        if (msg == deskapi::VNTR_FOLDER) {
            folder_ = plat::AppFolder(static_cast<int>(l));
            if (!folder_.empty())
                folder_.pop_back();
            return reinterpret_cast<LRESULT>(folder_.c_str());
        }
        if (msg == deskapi::VNTR_LOADLIBRARY)
            return static_cast<LRESULT>(LoadLibrary(reinterpret_cast<const char*>(l)));
        if (msg == deskapi::VNTR_RUNLIBRARY)
            return RunLibrary(reinterpret_cast<void*>(w), reinterpret_cast<const TStrings*>(l)) ? 1 : 0;
        return 0;
    }

    // A launch list as the host runs it: the library named by CL_FILE under the root gets the
    // "CL_" lines as its launch text and the others as its data, each ended by "&".
    bool RunLibrary(void* owner, const TStrings* lines)
    {
        if (!lines)
            return false;
        std::string file, launch, data;
        for (int i = 0; i < lines->Count(); ++i) {
            const std::string line = lines->Strings(i);
            const bool launchKey = line.rfind("CL_", 0) == 0;
            (launchKey ? launch : data) += line + "&";
            if (line.rfind("CL_FILE=", 0) == 0)
                file = line.substr(8);
        }
        for (char& c : file)
            if (c == '\\')
                c = '/';
        if (file.size() > 4 && file.compare(file.size() - 4, 4, ".dll") == 0)
            file.replace(file.size() - 4, 4, ".so");
        if (file.empty() || file.find("..") != std::string::npos)
            return false;
        HMODULE library = LoadLibrary((root.Path() + file).c_str());
        if (!library)
            return false;
        launched_.push_back(library);
        using Execute = void* (*)(void*, void*, const char*, const char*);
        auto execute = reinterpret_cast<Execute>(GetProcAddress(library, "Execute"));
        if (!execute)
            return false;
        execute(nullptr, owner, data.c_str(), launch.c_str());
        return true;
    }

    HWND host_ = 0;
    HMODULE deskApi_ = 0;
    HMODULE prefs_ = 0;
    std::vector<HMODULE> launched_;
    HWND (*registerHost_)(HWND) = nullptr;
    void (*store_)(std::int32_t, const char*, const char*, const char*) = nullptr;
    std::unique_ptr<TVantoroPlatform> platform_;
    std::string folder_;
};

} // namespace bookkeeptest
