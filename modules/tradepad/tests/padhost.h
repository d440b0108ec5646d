// A test host for the order form: an application root with DeskApi, TicketPrefs and the TierFill
// stand-in, a host window that answers the platform's folder, library and child-status questions,
// and TicketPrefs held loaded so that settings stored into its repository are what the form reads.
#pragma once

#include "common/contracts/hostservices.h"
#include "common/moduleframe.h"
#include "modules/tradepad/accountform.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/ui/panel.h"
#include "platform/ui/application.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace padtest {

// The product panels take input once an account is applied; a test without accounts enables
// them as that would.
inline void EnablePanels(TTAccountForm* form)
{
    for (TPanel* panel : {form->Panel4, form->PanelStock, form->PanelNtcStk, form->PanelFutureA, form->PanelFutureB,
                          form->PanelOption, form->PanelOptComplex, form->PanelIntFut, form->pnlINTOPT})
        panel->SetEnabled(true);
}

class PadHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* part : {"CommonLib/DeskApi.so", "CommonLib/TicketPrefs.so", "CustomLib/TierFill.so"})
            ASSERT_TRUE(Root.CopyFromBuildRoot(part)) << part;
        Host = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) { return Answer(msg, w, l); });
        DeskApi = LoadLibrary((Root.Path() + "CommonLib/DeskApi.so").c_str());
        ASSERT_NE(0u, DeskApi);
        RegisterDeskHost = reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(DeskApi, "RegisterDeskHost"));
        ASSERT_NE(nullptr, RegisterDeskHost);
        RegisterDeskHost(Host);
        moduleframe::Attach();
        Prefs = LoadLibrary((Root.Path() + "CommonLib/TicketPrefs.so").c_str());
        ASSERT_NE(0u, Prefs);
        TableOf = reinterpret_cast<std::int32_t (*)(BYTE, TSectionTable**)>(GetProcAddress(Prefs, "GetIniFileListPtr"));
        SetText = reinterpret_cast<std::int32_t (*)(const char*, const char*, const char*, TSectionTable*)>(
            GetProcAddress(Prefs, "SetKeyValueA"));
        ASSERT_TRUE(TableOf && SetText);
    }

    void TearDown() override
    {
        if (Form)
            Form->Free();
        Form = nullptr;
        moduleframe::Detach();
        if (Prefs)
            FreeLibrary(Prefs);
        if (RegisterDeskHost)
            RegisterDeskHost(0);
        if (DeskApi)
            FreeLibrary(DeskApi);
        DestroyWindow(Host);
    }

    // Stores a setting of the order configuration (set 1 unless given) as the set-up dialog does.
    void Store(const char* section, const char* key, const std::string& value, std::int32_t set = 1)
    {
        TSectionTable* table = nullptr;
        TableOf(static_cast<BYTE>(set), &table);
        SetText(section, key, value.c_str(), table);
    }

    // A new order form, created and set up; hosted (child status 4) or stand-alone.
    TTAccountForm* Open(bool hosted)
    {
        ChildStatus = hosted ? 4 : 0;
        if (Form)
            Form->Free();
        Form = nullptr;
        Form = CreateForm<TTAccountForm>(nullptr);
        return Form;
    }

    LRESULT Answer(UINT msg, WPARAM w, LPARAM l)
    {
        if (msg == deskapi::VNTR_FOLDER) {
            Folder = plat::AppFolder(static_cast<int>(l));
            if (!Folder.empty() && Folder.back() == '/')
                Folder.pop_back();
            return reinterpret_cast<LRESULT>(Folder.c_str());
        }
        if (msg == deskapi::VNTR_LOADLIBRARY)
            return static_cast<LRESULT>(LoadLibrary(reinterpret_cast<const char*>(l)));
        if (msg == deskapi::VNTR_CHILDSTATUS)
            return ChildStatus;
        if (msg == deskapi::VNTR_LIBRARYINFO)
            return LibraryInfo(reinterpret_cast<const char*>(w));
        if (msg == deskapi::VNTR_HOTKEYNOTICE) {
            HotkeyNotices.push_back(l != 0 ? "open" : "close");
            return 1;
        }
        return 0;
    }

    // The catalogue entry for a class name; none here.
    virtual LRESULT LibraryInfo(const char*) { return 0; }

    plat::test::TempAppRoot Root;
    HWND Host = 0;
    HMODULE DeskApi = 0;
    HMODULE Prefs = 0;
    HWND (*RegisterDeskHost)(HWND) = nullptr;
    std::int32_t (*TableOf)(BYTE, TSectionTable**) = nullptr;
    std::int32_t (*SetText)(const char*, const char*, const char*, TSectionTable*) = nullptr;
    std::string Folder;
    std::int32_t ChildStatus = 0;
    // The key-hook registrations the host was asked for, "open" or "close" each.
    std::vector<std::string> HotkeyNotices;
    TTAccountForm* Form = nullptr;
};

} // namespace padtest
