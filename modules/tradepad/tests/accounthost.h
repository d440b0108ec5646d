// A test host for the order form's order button and account panel: PadHost's application root
// with the real BookKeep, BrokerLink, PriceLink and TongueBox and the shipped language files,
// BrokerLink logged in to the loopback test order server with the accounts a test names, the
// stock market trading and 2330 listed. The root has no confirmation ticket: a test that sends
// turns the form's ticket off, so that an order that passes the form's checks reaches the server.
// The form can be opened with an owner window that records what the form sends it.
#pragma once

#include "modules/tradepad/tests/padhost.h"
#include "modules/tradepad/orderformaccounts.h"
#include "testsupport/orderlinkfixture.h"

#include "common/bindings/bindingtypes.h"
#include "common/bindings/orderinterface.h"
#include "common/contracts/hostservices.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/ui/combobox.h"
#include "platform/ui/form.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace padtest {

// A window that keeps the messages the order form sends it, with a copy of a text in lParam.
class TRecordingOwner : public TForm {
public:
    explicit TRecordingOwner(UINT textMessage) : TForm(nullptr), textMessage_(textMessage) { }
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg >= WM_USER && msg < WM_USER + 100) {
            Messages.push_back(msg);
            if (msg == textMessage_ && lParam)
                Texts.emplace_back(reinterpret_cast<const char*>(lParam));
            return 0;
        }
        return TForm::WndProc(msg, wParam, lParam);
    }
    std::vector<UINT> Messages;
    std::vector<std::string> Texts;

private:
    UINT textMessage_;
};

class AccountHost : public PadHost, protected plat::test::OrderLinkFixture {
protected:
    using Account = plat::test::OrderServer::Account;

    // The accounts the log-in lists; the first is the one that logs in.
    virtual std::vector<Account> Accounts() const { return {AccountIn('T', "2222222", "")}; }
    // Written into the root before anything loads.
    virtual void PrepareRoot() { }

    static Account AccountIn(char kind, const char* number, const char* group, int authority = 0)
    {
        Account account = AccountOf(kind, number, authority);
        account.groupId = group;
        return account;
    }

    void SetUp() override
    {
        PrepareRoot();
        PadHost::SetUp();
        for (const char* part : {"CommonLib/BookKeep.so", "CommonLib/BrokerLink.so", "CommonLib/PriceLink.so",
                                 "CommonLib/TongueBox.so", "Language"})
            ASSERT_TRUE(Root.CopyFromBuildRoot(part)) << part;
        ASSERT_NO_FATAL_FAILURE(OpenOrderLink(Root));
        const std::vector<Account> accounts = Accounts();
        const Account& first = accounts.front();
        server_.AcceptLogin({first.type, "9A95", first.account, "", "pw1", accounts, 0, ""});
        records::TOrderLoginRecord login{};
        std::strcpy(login.CompanyCode, "9A95");
        std::strcpy(login.AccountNo, first.account.c_str());
        std::strcpy(login.Password, "pw1");
        login.LoginKind = first.type;
        ASSERT_EQ(brokerlink::LoginOrderServer(&login), 1);
        ASSERT_TRUE(plat::test::PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > 0; }));
        PushExchangeInfo({{51, "1"}, {12, "C"}, {32, "1"}, {42, "1"}, {21, "20240102"}, {109, "ALL"}});
        Download(
            1, 0,
            {{{13, "2330"}, {53, plat::Utf8ToCp950("台積電")}, {189, "1000"}, {43, "660"}, {44, "600"}, {45, "540"}}});
    }

    void TearDown() override
    {
        if (Form)
            Form->Free();
        Form = nullptr;
        if (Owner)
            Owner->Free();
        Owner = nullptr;
        CloseOrderLink();
        PadHost::TearDown();
    }

    // A form with the accounts of the log-in listed; hosted (child status 4) or stand-alone, and
    // owned by a recording window when asked.
    TTAccountForm* OpenWithAccounts(bool hosted, UINT ownerTextMessage = 0)
    {
        ChildStatus = hosted ? 4 : 0;
        if (Form)
            Form->Free();
        Form = nullptr;
        if (ownerTextMessage && !Owner) {
            Owner = new TRecordingOwner(ownerTextMessage);
            // Named as the host's frame is, so that the form's saved state may ask for hot keys.
            Owner->SetName("Vantoro");
        }
        Form = CreateForm<TTAccountForm>(ownerTextMessage ? Owner : nullptr);
        Form->FAccounts->ReloadAccountLists();
        return Form;
    }

    // The entry of the account combo that holds this account number, -1 when none does.
    static int EntryOf(TTAccountForm* form, const char* number)
    {
        for (int i = 0; i < form->ComboBox1->ItemCount(); ++i) {
            const auto* pair = static_cast<const records::AccountPairRecord*>(form->ComboBox1->ItemObject(i));
            if (pair && records::FieldText(pair->AccountNo).bytes == number)
                return i;
        }
        return -1;
    }

    // The order server's record, found as the form finds it.
    static records::SymbolRecord* OrderSymbol(std::uint16_t exchange, const char* code)
    {
        records::TSymbolKey key{};
        key.exc = exchange;
        key.sexc = 0xFFFF;
        records::PutField(key.sno, code);
        return brokerlink::FindOrderSymbol(&key);
    }

    // The user picks a tab: the control asks first, then changes.
    static void PickTab(TTAccountForm* form, int tab)
    {
        bool allow = true;
        form->FAccounts->TabWalk.PageControl1Changing(form->PageControl1, allow);
        form->PageControl1->Pages(tab)->SetTabVisible(true);
        form->PageControl1->SetActivePageIndex(tab);
        form->FTabPages->PageControl1Change(form->PageControl1);
    }

    // The hot-key registration the form made with the host, as the host keeps it.
    LRESULT Answer(UINT msg, WPARAM w, LPARAM l) override
    {
        if (msg == deskapi::VNTR_HOTKEYNOTICE) {
            const auto* r = reinterpret_cast<const deskapi::THotkeyRegistration*>(l);
            HotKey = r ? THotkeyHandler{r->Proc, r->Data} : THotkeyHandler{};
        }
        return PadHost::Answer(msg, w, l);
    }

    TRecordingOwner* Owner = nullptr;
    THotkeyHandler HotKey{};
};

} // namespace padtest
