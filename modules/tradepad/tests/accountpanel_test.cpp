// The account panel of the order form inside the full order container (child status 4), logged
// in to the loopback order server with the accounts each case names: the group combo, the
// account position across groups, the account search, the refresh button and the account a
// host chooses by message.
#include "modules/tradepad/tests/accounthost.h"
#include "modules/tradepad/orderformaccounts.h"

#include "common/contracts/linkmessages.h"
#include "common/forms/formsingleacct.h"
#include "common/orders/favoraccount.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace accountpanel_test {

namespace {

using plat::test::MessageBoxRecorder;

// The log-in user's own accounts, a group "G1" of three, a group "999999" of one.
class TradePadAccountPanelFixture : public padtest::AccountHost {
protected:
    std::vector<Account> Accounts() const override
    {
        return {AccountIn('T', "2222222", ""),   AccountIn('F', "1111111", ""),   AccountIn('T', "7000001", "G1"),
                AccountIn('F', "7000002", "G1"), AccountIn('T', "7000003", "G1"), AccountIn('T', "8000001", "999999"),
                AccountIn('S', "1567001", "G1"), AccountIn('F', "2567002", "G1")};
    }

    void TearDown() override
    {
        Store("Property", "ShowLoginGroup", "1");
        Store("Property", "EnableFavorGroup", "0");
        Store("Property", "AccountType", "0");
        Store("VenderProperty", "B2BNoSwitchAcct", "0");
        AccountHost::TearDown();
    }

    static std::vector<std::string> Items(TComboBox* combo)
    {
        std::vector<std::string> items;
        for (int i = 0; i < combo->ItemCount(); ++i)
            items.push_back(combo->ItemText(i));
        return items;
    }
    static void SelectGroup(TTAccountForm* form, const std::string& text)
    {
        form->ComboBox3->SetItemIndex(form->ComboBox3->IndexOf(text));
        form->FAccounts->ComboBox3Change(form->ComboBox3);
    }
    static std::string ChosenNumber(TTAccountForm* form)
    {
        const auto* pair = reinterpret_cast<const records::AccountPairRecord*>(form->ComboBox1->Tag());
        return pair ? records::FieldText(pair->AccountNo).bytes : std::string();
    }
};
using TradePadAccountPanel = TradePadAccountPanelFixture;

TEST_F(TradePadAccountPanel, GroupsOfTheLogInAndTheirAccounts)
{
    TTAccountForm* form = OpenWithAccounts(true);
    const std::string own = form->LanguageText(3624);
    EXPECT_EQ((std::vector<std::string>{own, "G1", "999999"}), Items(form->ComboBox3));
    EXPECT_EQ(0, form->ComboBox3->ItemIndex()) << "the first group without B2BNoSwitchAcct";
    EXPECT_EQ("2222222", ChosenNumber(form));
    EXPECT_EQ(2, form->ComboBox1->ItemCount());

    // The position stays when the next group is long enough, else the last account.
    SelectGroup(form, "G1");
    form->ComboBox1->SetItemIndex(2);
    SelectGroup(form, "G1");
    EXPECT_EQ(2, form->ComboBox1->ItemIndex());
    EXPECT_EQ("7000003", ChosenNumber(form)) << "the account change handler ran";
    SelectGroup(form, own);
    EXPECT_EQ(1, form->ComboBox1->ItemIndex());
    form->ComboBox1->SetItemIndex(0);
    SelectGroup(form, "G1");
    EXPECT_EQ(0, form->ComboBox1->ItemIndex());
}

TEST_F(TradePadAccountPanel, BackToBackStartsOnTheGroup999999)
{
    Store("VenderProperty", "B2BNoSwitchAcct", "1");
    TTAccountForm* form = OpenWithAccounts(true);
    EXPECT_EQ("999999", form->ComboBox3->Text());
    EXPECT_EQ("8000001", ChosenNumber(form));
}

// The user's favourites (FavorGroup.ini, written for this log-in) form a group of their own,
// which back-to-back starts on; an entry the order link does not know is left out.
TEST_F(TradePadAccountPanel, FavouritesFormAGroupOfTheirOwn)
{
    Store("Property", "EnableFavorGroup", "1");
    Store("VenderProperty", "B2BNoSwitchAcct", "1");
    TTAccountForm* form = OpenWithAccounts(true);
    EXPECT_EQ(-1, form->ComboBox3->IndexOf("常用帳號")) << "no favourites yet";
    ASSERT_NE(form->FAccounts->FavorAccounts, nullptr);
    form->FAccounts->FavorAccounts->Load();
    const std::string owner = form->FAccounts->FavorAccounts->OwnerKey();
    ASSERT_FALSE(owner.empty());
    Root.Write("Config/FavorGroup.ini",
               "[System]\nMutexName=" + owner +
                   "\n[FavorAccountList]\n1=T:9A95:7000003\n2=T:9A95:0000009\n3=F:9A95:1111111\n");
    form->FAccounts->ComboBox2Change(form->ComboBox2);
    EXPECT_EQ("常用帳號", form->ComboBox3->Text());
    ASSERT_EQ(2, form->ComboBox1->ItemCount());
    EXPECT_EQ("7000003", ChosenNumber(form));
    const auto* second = static_cast<const records::AccountPairRecord*>(form->ComboBox1->ItemObject(1));
    EXPECT_EQ("1111111", records::FieldText(second->AccountNo).bytes);
}

// A search by account number: blanks around the text do not count; of several matches the one
// that trades on the active tab wins.
TEST_F(TradePadAccountPanel, SearchFindsTheAccountThatSuitsTheTab)
{
    TTAccountForm* form = OpenWithAccounts(true);
    for (const char* typed : {"567", " 567 "}) {
        SelectGroup(form, form->LanguageText(3624));
        // The group's account took its own tab: the search runs on the futures tab.
        form->TabSheet2->SetTabVisible(true);
        form->PageControl1->SetActivePage(form->TabSheet2);
        form->Edit1->SetVisible(true);
        form->ComboBox1->SetVisible(false);
        MessageBoxRecorder boxes;
        form->FAccounts->SearchEdit.SearchAccount(typed);
        EXPECT_EQ(0, boxes.Count()) << "'" << typed << "'";
        EXPECT_EQ("G1", form->ComboBox3->Text()) << "'" << typed << "'";
        EXPECT_EQ("2567002", ChosenNumber(form)) << "'" << typed << "'";
        EXPECT_FALSE(form->Edit1->Visible());
        EXPECT_TRUE(form->ComboBox1->Visible());
    }
    // On the stock tab the same text finds the first match: no 'T' or 'M' account matches.
    form->TabSheet1->SetTabVisible(true);
    form->PageControl1->SetActivePage(form->TabSheet1);
    form->FAccounts->SearchEdit.SearchAccount("567");
    EXPECT_EQ("1567001", ChosenNumber(form));
}

TEST_F(TradePadAccountPanel, SearchRefusesHiddenAndUnknownAccounts)
{
    TTAccountForm* form = OpenWithAccounts(true);
    records::AccountHeader key{};
    records::PutField(key.BranchCode, "9A95");
    records::PutField(key.AccountNo, "7000003");
    key.AccountType = 'T';
    records::AccountRecord* account = brokerlink::OrderAccount(&key);
    ASSERT_NE(account, nullptr);
    account->Hidden = 1;
    for (const char* typed : {"7000003", "9999"}) {
        const std::string before = ChosenNumber(form);
        MessageBoxRecorder boxes;
        form->Edit1->SetVisible(true);
        form->FAccounts->SearchEdit.SearchAccount(typed);
        ASSERT_EQ(1, boxes.Count()) << typed;
        EXPECT_EQ(form->LanguageText(30227), boxes.Last().text);
        EXPECT_EQ(form->LanguageText(30228), boxes.Last().caption);
        EXPECT_EQ("/* 帳號搜尋(F10)，按 Esc 關閉。*/", form->Edit1->Text());
        EXPECT_TRUE(form->Edit1->Visible());
        EXPECT_EQ(before, ChosenNumber(form)) << typed;
    }
    account->Hidden = 0;
}

// Inside the container the refresh is the container's: message 1045 to it, nothing to the
// server; a free-standing form asks the server itself.
TEST_F(TradePadAccountPanel, RefreshAsksTheContainerOrTheServer)
{
    // Only the report requests (functions 8 and 20) count: the link may still be finishing the
    // log-in's own requests when the button is pressed.
    const auto reportRequests = [&] {
        std::size_t n = 0;
        for (const auto& in : server_.Received())
            if (in.body.rfind("1=2;2=8;", 0) == 0 || in.body.rfind("1=2;2=20;", 0) == 0)
                ++n;
        return n;
    };
    TTAccountForm* form = OpenWithAccounts(true, WM_ORDERFORMCAPTION);
    plat::test::PumpEvents();
    const std::size_t before = reportRequests();
    form->BtnRefresh->Click();
    ASSERT_FALSE(Owner->Messages.empty());
    EXPECT_EQ(static_cast<UINT>(WM_ORDERFORMREFRESHREPORT), Owner->Messages.back());
    plat::test::PumpEvents();
    EXPECT_EQ(before, reportRequests()) << "no report request to the order server";

    TTAccountForm* alone = OpenWithAccounts(false);
    const std::size_t aloneBefore = reportRequests();
    alone->BtnRefresh->Click();
    EXPECT_TRUE(plat::test::PumpUntil([&] { return reportRequests() >= aloneBefore + 2; }));
}

// Message 1049 picks the pair and the tab; a pair the form does not list is not taken.
TEST_F(TradePadAccountPanel, HostChoosesTheAccountAndTab)
{
    TTAccountForm* form = OpenWithAccounts(true);
    SelectGroup(form, "G1");
    auto* pair = reinterpret_cast<records::AccountPairRecord*>(form->ComboBox1->ItemObject(1));
    SelectGroup(form, form->LanguageText(3624));
    // The panel as it shows with log-in users: every group is looked through.
    form->PanelAccount->SetVisible(true);
    TOrderFormAccountChoice choice{2, pair};
    form->PageControl1->Pages(2)->SetTabVisible(true);
    ::SendMessage(form->Handle(), WM_ORDERFORMSELECTACCOUNT, 0, reinterpret_cast<LPARAM>(&choice));
    EXPECT_EQ("G1", form->ComboBox3->Text());
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(pair), form->ComboBox1->Tag());
    EXPECT_EQ(2, form->PageControl1->ActivePageIndex());

    records::AccountPairRecord stranger{};
    records::PutField(stranger.AccountNo, "7000001");
    stranger.AccountType = 'T';
    TOrderFormAccountChoice other{0, &stranger};
    ::SendMessage(form->Handle(), WM_ORDERFORMSELECTACCOUNT, 0, reinterpret_cast<LPARAM>(&other));
    EXPECT_NE(reinterpret_cast<std::intptr_t>(&stranger), form->ComboBox1->Tag());
    // The chosen futures account shows no stock tab, so the form stays on a tab it shows.
    EXPECT_TRUE(form->PageControl1->ActivePage()->TabVisible());
}

// The log-in user's own group alone is listed even with ShowLoginGroup off; favourites that the
// user has none of add no group.
class TradePadLoneGroupFixture : public TradePadAccountPanelFixture {
protected:
    std::vector<Account> Accounts() const override
    {
        return {AccountIn('T', "2222222", ""), AccountIn('F', "1111111", "")};
    }
};
using TradePadLoneGroup = TradePadLoneGroupFixture;

TEST_F(TradePadLoneGroup, TheOnlyGroupIsListedAndNoEmptyFavourites)
{
    Store("Property", "ShowLoginGroup", "0");
    Store("Property", "EnableFavorGroup", "1");
    TTAccountForm* form = OpenWithAccounts(true);
    EXPECT_EQ((std::vector<std::string>{form->LanguageText(3624)}), Items(form->ComboBox3));
    EXPECT_EQ(2, form->ComboBox1->ItemCount());
}

// A clerk who leads the log-in: the panel shows the log-in user, the groups and the accounts, as
// in the picture beside the test programs (build/tests/tradepad-account-panel.png).
class TradePadLeaderFixture : public TradePadAccountPanelFixture {
protected:
    std::vector<Account> Accounts() const override
    {
        return {AccountIn('T', "2222222", "", 1), AccountIn('F', "1111111", ""), AccountIn('T', "7000001", "G1")};
    }
};
using TradePadLeader = TradePadLeaderFixture;

TEST_F(TradePadLeader, AccountPanelShowsTheLogInUserGroupsAndAccounts)
{
    TTAccountForm* form = OpenWithAccounts(true);
    ASSERT_GT(form->ComboBox2->ItemCount(), 0);
    EXPECT_NE(0, form->ComboBox2->Tag());
    EXPECT_TRUE(form->PanelAccount->Visible());
    EXPECT_GT(form->ComboBox3->ItemCount(), 0);
    EXPECT_GT(form->ComboBox1->ItemCount(), 0);
    form->Show();
    plat::test::PumpEvents();
    const char* tests = std::getenv("VANTORO_TEST_LIBS");
    const std::string picture = (tests ? std::filesystem::path(tests).parent_path() : std::filesystem::path(".")) /
        "tradepad-account-panel.png";
    EXPECT_TRUE(form->grab().toImage().save(QString::fromStdString(picture))) << picture;
}

// The single-account button: the account typed into the dialog goes to the order link, which
// lists it in the group "-1"; the form reloads its lists and offers it.
TEST_F(TradePadLeader, SingleAccountDialogAddsAnAccountOverTheLink)
{
    Store("Property", "AccountType", "2"); // the dialog offers securities accounts
    TTAccountForm* form = OpenWithAccounts(true);
    bool answered = false;
    std::function<void()> answer = [&] {
        if (!FormSingleAcct || !FormSingleAcct->isVisible()) {
            QTimer::singleShot(0, answer);
            return;
        }
        TFormSingleAcct* dialog = FormSingleAcct;
        dialog->ComboBoxLoginType->setCurrentIndex(dialog->ComboBoxLoginType->findText("證券帳號"));
        dialog->ComboBoxLoginTypeChange();
        dialog->Edit1->setText("9A957000009");
        answered = true;
        QPointer<TFormSingleAcct> alive(dialog);
        dialog->BitBtn1Click();
        // A refused entry keeps the dialog open: cancel, so that the test goes on to fail.
        if (alive && alive->isVisible())
            alive->BitBtn2Click();
    };
    QTimer::singleShot(0, answer);
    MessageBoxRecorder boxes;
    form->FAccounts->Button99Click(form->Button99);
    ASSERT_TRUE(answered);
    EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
    EXPECT_TRUE(plat::test::PumpUntil([] { return FormSingleAcct == nullptr; }))
        << "the dialog frees itself when it closes";
    const int inserted = form->ComboBox3->IndexOf(form->LanguageText(3574));
    ASSERT_GE(inserted, 0);
    EXPECT_EQ(0, inserted) << "the group -1 leads the list";
    SelectGroup(form, form->LanguageText(3574));
    ASSERT_EQ(1, form->ComboBox1->ItemCount());
    EXPECT_EQ("7000009", ChosenNumber(form));

    // A result the dialog reports as an error is shown.
    form->FAccounts->SingleAccountDone(nullptr, TFormSingleAcct::ResultNotAdded);
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ(form->LanguageText(30407), boxes.Last().text);
    EXPECT_EQ(form->LanguageText(30721), boxes.Last().caption);
}

} // namespace

} // namespace accountpanel_test
