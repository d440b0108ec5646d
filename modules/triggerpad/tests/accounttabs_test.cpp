// The alert form's account strip on the real window: the group and account lists rebuilt top
// down, the tab an account or an order symbol chooses with the tab colours, the tabs an account
// may trade, the account search, and the first futures layout's switch between single futures
// and spreads. The pairs and groups are the form's own list entries, as the order link lists
// them.
#include "modules/triggerpad/alertaccounts.h"
#include "modules/triggerpad/tests/triggerpadhost.h"
#include "modules/tradepad/shared/orderaccounts.h"

#include "common/orders/orderconfigcover.h"
#include "components/controls/pages.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/vkeys.h"
#include "modules/tradepad/shared/futurestab.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QFontMetrics>

#include <deque>
#include <string>
#include <vector>

namespace accounttabs_test {

namespace {

// These tests replace the form's account lists with records of their own and call the handlers
// directly. The fixture owns the records, while the form's lists and combo box rows hold only
// their addresses, so a row can be checked by comparing pointers.
class AlertFormAccountStrip : public triggerpadtest::TriggerPadHost {
protected:
    records::AccountPairRecord* Pair(const char* group, const char* account, char type)
    {
        // emplace_back() with no arguments zeroes the new record, so the fields not set here are
        // empty. The address stays good while more pairs are added, because a deque does not move
        // its elements when it grows at the end.
        records::AccountPairRecord& p = pairs_.emplace_back();
        records::PutField(p.GroupId, group);
        records::PutField(p.BranchCode, "9A95");
        records::PutField(p.AccountNo, account);
        p.AccountType = type;
        return &p;
    }
    records::AccountGroupRecord* Group(const char* id)
    {
        records::AccountGroupRecord& g = groups_.emplace_back();
        records::PutField(g.GroupId, id);
        return &g;
    }
    // The form's lists become these, rebuilt from the leader list down.
    static void Load(TOrderAlertForm* form, std::vector<void*> groups, std::vector<void*> pairs)
    {
        // Replacing the lists does not touch the combo boxes, which still hold rows from the old
        // ones. The leader handler must run afterwards, with both lists in place, to rebuild the
        // group box and then the account box.
        form->FAccounts->GroupList = std::move(groups);
        form->FAccounts->PairList = std::move(pairs);
        form->FAccounts->ComboBoxLeaderChange(form->ComboBoxLeader);
    }
    static std::vector<std::string> Items(TComboBox* combo)
    {
        std::vector<std::string> items;
        for (int i = 0; i < combo->ItemCount(); ++i)
            items.push_back(combo->ItemText(i));
        return items;
    }
    static std::vector<std::string> VisibleTabs(TOrderAlertForm* form)
    {
        // Captions are gathered in page order, so a comparison with an expected list checks the
        // order of the tabs as well as which are shown.
        std::vector<std::string> tabs;
        for (int i = 0; i < form->PageControl1->PageCount(); ++i)
            if (form->PageControl1->Pages(i)->TabVisible())
                tabs.push_back(form->PageControl1->Pages(i)->Caption());
        return tabs;
    }
    static void Choose(TOrderAlertForm* form, records::AccountPairRecord* pair)
    {
        // The row is looked up by record address, not by text. A pair that the chosen group does
        // not list gives -1, and the assertion then leaves this helper only, not the calling test.
        const int index = form->ComboBoxAccount->IndexOfObject(pair);
        ASSERT_GE(index, 0);
        form->ComboBoxAccount->SetItemIndex(index);
        // The handler is called by hand after the row is set, so the tab choice under test runs at
        // a known point.
        form->FAccounts->ComboBoxAccountChange(form->ComboBoxAccount);
    }
    static void ShowAllTradedTabs(TOrderAlertForm* form)
    {
        // TabSheet5 and TabSheet6 are left out, as the alert form never shows them.
        for (TTabSheetes* sheet : {form->TabSheet1, form->TabSheet2, form->TabSheet3, form->TabSheet4, form->TabSheet7})
            sheet->SetTabVisible(true);
    }

    // Both must stay deques, or another container that keeps addresses: a vector would move its
    // records when it grows and leave the form's lists pointing at freed memory.
    std::deque<records::AccountPairRecord> pairs_;
    std::deque<records::AccountGroupRecord> groups_;
};

TEST_F(AlertFormAccountStrip, GroupsAndAccountsCascade)
{
    WithStockForm([&](TOrderAlertForm* form) {
        // The empty id is the log-in user's own group, which the box shows as "登入帳號". The group
        // with id "-1" is not offered, so four groups give three rows.
        void* own = Group("");
        void* first = Group("B1");
        void* second = Group("B2");
        void* none = Group("-1");
        auto* mine = Pair("", "1111111", 'T');
        auto* futures = Pair("B1", "2222223", 'F');
        auto* foreign = Pair("B2", "1231234", 'S');
        Load(form, {own, first, second, none}, {mine, futures, foreign});
        EXPECT_EQ((std::vector<std::string>{"登入帳號", "B1", "B2"}), Items(form->ComboBoxGroup));
        EXPECT_TRUE(form->ComboBoxGroup->Enabled());
        // The log-in user's own group is chosen (the group shown before, the order link's "G1",
        // is gone) and lists its own pair only.
        ASSERT_EQ(1, form->ComboBoxAccount->ItemCount());
        EXPECT_EQ(mine, form->ComboBoxAccount->ItemObject(0));
        // The Tag carries the address of the chosen pair as an integer, so it must match the pair
        // in the selected row.
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(mine), form->ComboBoxAccount->Tag());

        // Without the log-in group: its pair is offered only while no group is chosen.
        Store("Property", "ShowLoginGroup", "0");
        // The setting takes effect when the lists are rebuilt, so the same groups and pairs are
        // loaded once more after it is stored.
        Load(form, {own, first, second, none}, {mine, futures, foreign});
        EXPECT_EQ((std::vector<std::string>{"B1", "B2"}), Items(form->ComboBoxGroup));
        EXPECT_EQ(-1, form->ComboBoxAccount->IndexOfObject(mine));
        // With no group chosen the account box is not filtered, so all three pairs are listed,
        // including the one whose group has no row.
        form->ComboBoxGroup->SetItemIndex(-1);
        form->FAccounts->ComboBoxGroupChange(form->ComboBoxGroup);
        EXPECT_EQ(3, form->ComboBoxAccount->ItemCount());

        // One group: nothing to choose.
        Load(form, {first}, {futures});
        EXPECT_FALSE(form->ComboBoxGroup->Enabled());

        // No account: no Tag, no hint, the risk line hidden.
        Load(form, {first}, {});
        // A Tag of 0 stands for no account. It must be reset here, or it would still hold the
        // address of the pair from the load before.
        EXPECT_EQ(0, form->ComboBoxAccount->Tag());
        EXPECT_EQ("", form->ComboBoxAccount->Hint());
        EXPECT_FALSE(form->HintLabel->Visible());
    });
}

TEST_F(AlertFormAccountStrip, TheTabOfTheAccountOrTheOrderSymbol)
{
    WithStockForm([&](TOrderAlertForm* form) {
        // With all five tabs shown, a move to another page comes from the account or the symbol
        // and not from a hidden tab.
        ShowAllTradedTabs(form);
        auto* mixed = Pair("", "5555555", 'M');
        auto* stock = Pair("", "1111111", 'T');
        auto* foreign = Pair("", "3333333", 'S');
        // The 'T' pair is put first because the last checks of this test expect it in row 0.
        Load(form, {Group("")}, {stock, mixed, foreign});

        // An 'M' account keeps the stock, futures and options tabs and takes any other back to
        // the stock tab.
        for (const int page : {0, 2, 3}) {
            SCOPED_TRACE(page);
            form->PageControl1->SetActivePageIndex(page);
            Choose(form, mixed);
            EXPECT_EQ(page, form->PageControl1->ActivePageIndex());
        }
        // Page 6 is not among 0, 2 and 3, so choosing the 'M' account must move the strip to page
        // 0.
        form->PageControl1->SetActivePageIndex(6);
        Choose(form, mixed);
        EXPECT_EQ(0, form->PageControl1->ActivePageIndex());
        Choose(form, foreign);
        EXPECT_EQ(form->TabSheet4, form->PageControl1->ActivePage());
        EXPECT_EQ(TOrderAlertForm::ActiveTabColor, form->TabSheet4->TabColor());
        // Only the active tab keeps the active colour: the stock tab, which was active a step
        // earlier, is back to the face colour.
        EXPECT_EQ(clBtnFace, form->TabSheet1->TabColor());

        // An order symbol decides before the account: market 2 sub-kind 3 is the simple option
        // panel, sub-kind 4 leaves the tab as it is, another market is foreign futures.
        records::SymbolRecord symbol{};
        symbol.Key.exc = 2;
        // The complex panel is chosen first, so the check after the loop proves that the sub-kind
        // 3 case switched it to the simple one.
        form->RadioButtonComplex->SetChecked(true);
        struct TCase {
            std::uint16_t exchange, kind;
            TTabSheetes* from;
            TTabSheetes* to;
        };
        // Each case starts on a tab other than its target, except 2/4, which must stay where it
        // is. The account passed is the 'T' pair throughout, so 16/0 ending on TabSheet4 shows the
        // symbol winning over the account.
        const TCase cases[] = {{2, 3, form->TabSheet1, form->TabSheet3},
                               {2, 4, form->TabSheet1, form->TabSheet1},
                               {12, 7, form->TabSheet1, form->TabSheet2},
                               {16, 0, form->TabSheet1, form->TabSheet4},
                               {1, 0, form->TabSheet2, form->TabSheet1}};
        for (const TCase& c : cases) {
            SCOPED_TRACE(std::to_string(c.exchange) + "/" + std::to_string(c.kind));
            symbol.Key.exc = c.exchange;
            symbol.Key.sexc = c.kind;
            // The starting tab is set for each case, so no case depends on where the one before it
            // ended.
            form->PageControl1->SetActivePage(c.from);
            form->FAccounts->Tabs.SelectTabForSymbol(stock, &symbol, true);
            EXPECT_EQ(c.to, form->PageControl1->ActivePage());
            EXPECT_EQ(TOrderAlertForm::ActiveTabColor, c.to->TabColor());
        }
        EXPECT_TRUE(form->RadioButtonSimple->Checked());

        // A request header that names no pair selects the first account.
        Choose(form, foreign);
        records::PutField(form->Header.AccountNo, "9999999");
        form->FAccounts->SelectRequestAccount();
        EXPECT_EQ(0, form->ComboBoxAccount->ItemIndex());

        // The first account that may trade a market.
        int index = -1;
        EXPECT_TRUE(form->FAccounts->FindAccountForExchange(1, index));
        EXPECT_EQ(0, index);
    });
}

TEST_F(AlertFormAccountStrip, TabsAnAccountMayTrade)
{
    WithStockForm([&](TOrderAlertForm* form) {
        auto* stock = Pair("", "1111111", 'T');
        auto* futures = Pair("", "2222223", 'F');
        auto* foreign = Pair("", "3333333", 'S');
        auto* mixed = Pair("", "5555555", 'M');
        // This pair is kept out of the first load, because its kind 'X' would end the walk over
        // the whole list.
        auto* other = Pair("", "7777777", 'X');
        Load(form, {Group("")}, {stock, futures, foreign, mixed});
        struct TCase {
            records::AccountPairRecord* pair;
            bool options;
            std::vector<std::string> tabs;
        };
        // The options setting matters for futures accounts: the same 'F' pair gives "期貨" and "選擇權"
        // with it, and "期貨" alone without it. The 'M' pair gets four tabs but not "外期", which
        // belongs to the 'S' pair.
        const TCase cases[] = {{stock, true, {"證券", "零股"}},
                               {futures, true, {"期貨", "選擇權"}},
                               {futures, false, {"期貨"}},
                               {mixed, true, {"證券", "期貨", "選擇權", "零股"}},
                               {foreign, true, {"外期"}}};
        for (const TCase& c : cases) {
            SCOPED_TRACE(records::FieldString(c.pair->AccountNo) + (c.options ? "" : " without options"));
            Store("Property", "CanOrderOption", c.options ? "1" : "0");
            // The pair is not passed to the call below, which goes by the selected row. The change
            // handler is not run, so the tabs seen are the work of that call alone.
            form->ComboBoxAccount->SetItemIndex(form->ComboBoxAccount->IndexOfObject(c.pair));
            EXPECT_TRUE(form->FAccounts->Tabs.ShowTabsOfAccount(nullptr, false, true));
            EXPECT_EQ(c.tabs, VisibleTabs(form));
        }
        // The whole list shows every kind's tabs; a pair of another kind ends the walk.
        Store("Property", "CanOrderOption", "1");
        EXPECT_TRUE(form->FAccounts->Tabs.ShowTabsOfAccountList());
        // This is the union over the list: 'T' adds "證券" and "零股", 'F' adds "期貨", 'S' adds "外期",
        // and the options tab comes with the setting stored above.
        EXPECT_EQ((std::vector<std::string>{"證券", "期貨", "選擇權", "外期", "零股"}), VisibleTabs(form));
        // The 'X' pair stands before the 'T' pair, so the walk ends before any tab is added. The
        // call returns false and no tab is left visible, even though the 'T' pair's row is the
        // selected one.
        Load(form, {Group("")}, {other, stock});
        form->ComboBoxAccount->SetItemIndex(1);
        EXPECT_FALSE(form->FAccounts->Tabs.ShowTabsOfAccountList());
        EXPECT_TRUE(VisibleTabs(form).empty());

        // The strip narrows to its captions only in the compact style.
        form->ComboBoxAccount->SetItemIndex(0);
        Load(form, {Group("")}, {stock});
        ASSERT_TRUE(form->FAccounts->Tabs.ShowTabsOfAccount(nullptr, false, false));
        // The width is taken before the first fitting, so the next check shows that the call
        // changes nothing while the compact style is off.
        const int laidOut = form->PageControl1->width();
        orderaccounts::FitTabWidths(form->CfgCover.get(), form->PageControl1, form->ComboBoxAccount);
        EXPECT_EQ(laidOut, form->PageControl1->width());
        Store("VenderProperty", "TradePadUIStyle", "1");
        orderaccounts::FitTabWidths(form->CfgCover.get(), form->PageControl1, form->ComboBoxAccount);
        // The expected width is measured in the page control's own font, so the check does not
        // depend on which font the machine has.
        const QFontMetrics metrics(form->PageControl1->font());
        const int stockTab = metrics.horizontalAdvance(QStringLiteral("證券00"));
        const int oddLotTab = metrics.horizontalAdvance(QStringLiteral("零股00"));
        // The two visible tabs take one "證券00" width and two "零股00" widths. If each measured 40
        // pixels, the strip would be 120 wide, and with its left edge at 10 the account box would
        // start at 130.
        EXPECT_EQ(stockTab + 2 * oddLotTab, form->PageControl1->width());
        EXPECT_EQ(form->PageControl1->x() + form->PageControl1->width(), form->ComboBoxAccount->x());
    });
}

TEST_F(AlertFormAccountStrip, AForeignTabMovesToTheFirstForeignAccount)
{
    WithStockForm([&](TOrderAlertForm* form) {
        auto* stock = Pair("", "1111111", 'T');
        auto* futures = Pair("", "2222223", 'F');
        auto* foreign = Pair("", "3333333", 'S');
        auto* other = Pair("", "7777777", 'X');
        struct TCase {
            const char* name;
            std::vector<void*> pairs;
            records::AccountPairRecord* chosen;
        };
        // Both cases start on the 'T' pair in row 0. In the first, the walk passes 'T' and 'F' and
        // stops at the 'S' pair, so the 'X' after it does not matter. In the second, 'X' comes
        // before 'S', so the selection stays on the 'T' pair.
        const TCase cases[] = {{"foreign account listed first", {stock, futures, foreign, other}, foreign},
                               {"another kind before it ends the walk", {stock, other, foreign}, stock}};
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.name);
            Load(form, {Group("")}, c.pairs);
            form->ComboBoxAccount->SetItemIndex(0);
            form->FAccounts->ActivateAccountTab(form->TabSheet4);
            EXPECT_EQ(c.chosen, form->ComboBoxAccount->SelectedObject());
            // The tab gets the active colour in both cases, even when no foreign account was
            // reached.
            EXPECT_EQ(TOrderAlertForm::ActiveTabColor, form->TabSheet4->TabColor());
        }
        // A suitable account stays.
        Load(form, {Group("")}, {stock, futures});
        // An 'F' account may also trade options, so opening the options tab must leave the
        // selection alone and not go back to row 0.
        form->ComboBoxAccount->SetItemIndex(1);
        form->FAccounts->ActivateAccountTab(form->TabSheet3);
        EXPECT_EQ(futures, form->ComboBoxAccount->SelectedObject());
    });
}

TEST_F(AlertFormAccountStrip, SearchFindsTheAccountInAnotherGroup)
{
    // The recorder is made before the form and outlives it, so it counts the boxes of the whole
    // test: none after the match, one after the failed search.
    plat::test::MessageBoxRecorder boxes;
    WithStockForm([&](TOrderAlertForm* form) {
        void* first = Group("B1");
        void* second = Group("B2");
        auto* mine = Pair("B1", "1111111", 'T');
        auto* found = Pair("B2", "0123456", 'T');
        Load(form, {first, second}, {mine, found});
        // The search must start in group B1. The wanted pair belongs to B2 and has no row in the
        // account box yet, so finding it means changing the group first.
        ASSERT_EQ("B1", form->ComboBoxGroup->Text());
        form->Edit1->SetVisible(true);
        form->ComboBoxAccount->SetVisible(false);
        // "123" sits inside "0123456" and not at its start, so the match is on any part of the
        // number. "1111111" does not contain it.
        form->Edit1->SetText("123");
        WORD key = VK_RETURN;
        form->FAccounts->SearchEdit.Edit1KeyDown(form->Edit1, key, TShiftState());
        EXPECT_EQ("B2", form->ComboBoxGroup->Text());
        EXPECT_EQ(found, form->ComboBoxAccount->SelectedObject());
        EXPECT_FALSE(form->Edit1->Visible());
        EXPECT_TRUE(form->ComboBoxAccount->Visible());
        EXPECT_EQ(0, boxes.Count());

        // No match: the message, and the edit stays open with its hint selected.
        form->Edit1->SetVisible(true);
        // The search is called directly, without a key press. "999" occurs in neither account
        // number, and the message repeats the text that was searched for.
        form->FAccounts->SearchEdit.SearchAccount("999");
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ("找不到符合的帳號。(999)", boxes.Last().text);
        EXPECT_EQ("下單訊息 - 帳號搜尋", boxes.Last().caption);
        EXPECT_TRUE(form->Edit1->Visible());
        EXPECT_EQ("/* 帳號搜尋(F10)，按 Esc 關閉。*/", form->Edit1->Text());
        // The whole hint is selected, so the next character typed replaces it instead of being
        // added to it.
        EXPECT_EQ(form->Edit1->Text(), form->Edit1->selectedText().toStdString());
        form->Show();
        // The picture is written next to the test program, and a failed save fails the test.
        EXPECT_TRUE(
            form->grab().toImage().save(QCoreApplication::applicationDirPath() + "/triggerpad-account-search.png"));

        // Esc closes the edit.
        key = VK_ESCAPE;
        form->FAccounts->SearchEdit.Edit1KeyDown(form->Edit1, key, TShiftState());
        EXPECT_FALSE(form->Edit1->Visible());
        // Closing also empties the edit, so the hint text is not left behind to be taken as a
        // search.
        EXPECT_EQ("", form->Edit1->Text());
        EXPECT_TRUE(form->ComboBoxAccount->Visible());
    });
}

TEST_F(AlertFormAccountStrip, SingleAndSpreadProductsComeBack)
{
    WithStockForm([&](TOrderAlertForm* form) {
        // The box must have exactly two rows, because the steps below pick them by number: 0 for
        // single futures, 1 for spreads.
        ASSERT_EQ(2, form->ComboBox105->ItemCount());
        // The rows keep the addresses of these locals, so they must live until the last check on
        // the product box.
        records::SymbolRecord single{}, stockFutures{}, spread{};
        single.Key.sexc = 2;
        stockFutures.Key.sexc = 6;
        spread.Key.sexc = 5;
        form->ComboBox102->AddItem("TXF", &single);
        form->ComboBox102->AddItem("CDF", &stockFutures);
        // The spread goes into the panel's own list and not into the box. The switch to row 1 has
        // to fetch it from there.
        form->FFuturesPanel->FFutSpreadItems.emplace_back("TXF 03/04", &spread);

        form->ComboBox105->SetItemIndex(1);
        form->FFuturesPanel->ComboBox105Change(form->ComboBox105);
        EXPECT_EQ("差/和", form->Label1->Caption());
        // The spread replaces the single products instead of joining them, so the two singles must
        // be kept elsewhere while it is shown.
        EXPECT_EQ((std::vector<std::string>{"TXF 03/04"}), Items(form->ComboBox102));
        form->ComboBox105->SetItemIndex(0);
        form->FFuturesPanel->ComboBox105Change(form->ComboBox105);
        EXPECT_EQ("價位", form->Label1->Caption());
        // Both singles return in their old order, with sub-kinds 2 and 6 alike, and the next line
        // checks that a row still carries its own record and not just its text.
        EXPECT_EQ((std::vector<std::string>{"TXF", "CDF"}), Items(form->ComboBox102));
        EXPECT_EQ(&stockFutures, form->ComboBox102->ItemObject(1));
        form->ComboBox105->SetItemIndex(1);
        // Here the switch is called without the box's change handler, and it must read the
        // selected row itself to arrive at the same spread list.
        form->FFuturesPanel->SwitchFuturesProductGroup();
        EXPECT_EQ((std::vector<std::string>{"TXF 03/04"}), Items(form->ComboBox102));

        // A market price turns the condition to IOC.
        form->RefreshTab(2);
        form->Edit102A->SetText("市價");
        // The handler is run by hand on the price edit after the word "市價" is set, and it is this
        // edit's text that changes the condition box.
        form->FFuturesPanel->Edit102Change(form->Edit102A);
        EXPECT_EQ("IOC立刻成交否則取消", form->ComboBox101A->Text());
    });
}

} // namespace

} // namespace accounttabs_test
