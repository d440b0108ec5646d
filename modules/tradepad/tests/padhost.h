// A test host for the order form: the shared order root (DeskApi registered to a host window,
// TicketPrefs held loaded so that settings stored into its repository are what the form reads)
// with the TierFill stand-in and the module frame attached; the host window also answers the
// child-status, catalogue and key-hook questions.
#pragma once

#include "common/contracts/hostservices.h"
#include "common/forms/moduleframe.h"
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/shared/tabpages.h"
#include "platform/ui/application.h"
#include "platform/ui/panel.h"
#include "testsupport/orderlinkfixture.h"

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

class PadHost : public plat::test::OrderRootFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(
            OpenDeskHost({"CommonLib/DeskApi.so", "CommonLib/TicketPrefs.so", "CustomLib/TierFill.so"}));
        moduleframe::Attach();
        ASSERT_NO_FATAL_FAILURE(LoadPrefs());
    }

    void TearDown() override
    {
        if (Form)
            Form->Free();
        Form = nullptr;
        moduleframe::Detach();
        CloseDeskHost();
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

    // Beside the root's answers, the child status, the catalogue and the key-hook registrations.
    LRESULT Answer(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == deskapi::VNTR_CHILDSTATUS)
            return ChildStatus;
        if (msg == deskapi::VNTR_LIBRARYINFO)
            return LibraryInfo(reinterpret_cast<const char*>(w));
        if (msg == deskapi::VNTR_HOTKEYNOTICE) {
            HotkeyNotices.push_back(l != 0 ? "open" : "close");
            return 1;
        }
        return OrderRootFixture::Answer(msg, w, l);
    }

    // The catalogue entry for a class name; none here.
    virtual LRESULT LibraryInfo(const char*) { return 0; }

    std::int32_t ChildStatus = 0;
    // The key-hook registrations the host was asked for, "open" or "close" each.
    std::vector<std::string> HotkeyNotices;
    TTAccountForm* Form = nullptr;
};

} // namespace padtest
