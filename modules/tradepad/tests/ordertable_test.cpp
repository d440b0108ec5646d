// The order form's checks as tables, one a product tab (the complex option legs have theirs in
// complexpanel_test.cpp), on an order form logged in to the loopback order server with a stock and
// a futures account: the controls filled as a trader fills them,
// then the order button. A row that refuses or warns shows each box's whole text and sends
// nothing to the server; a row that sends is the order the server read. The language file gives
// every text its number ("T30192", "T20025 499").
#include "modules/tradepad/emergingtab.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/tests/orderpadhost.h"
#include "modules/tradepad/foreignorderlists.h"
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/orderformaccounts.h"

#include "common/bindings/orderinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/forms/synclist.h"
#include "modules/tradepad/orderformlinks.h"
#include "common/records/orderinforecord.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"

#include <QtTest/QTest>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ordertable_test {

namespace {

using plat::test::MessageBoxRecorder;
using plat::test::PumpUntil;

// One message box as a row expects it. Run compares both strings whole, so a changed blank or line
// break in the form's text fails the row.
struct TBox {
    std::string text;
    std::string caption;
};

// One case of a table. Run takes the branch by sent: with nullptr it checks that the count of new
// orders stays put and never looks at fields. The last members may be left out, so a row that
// gives no session runs in state 1, and one that gives 0 runs before the open.
struct TRow {
    const char* name;
    std::function<void(TTAccountForm*)> fill;
    std::vector<int> answers; // to the boxes, in order; OK after them
    std::vector<TBox> boxes; // every box, in order
    const char* sent; // the symbol the server receives, nullptr when nothing goes
    std::map<int, std::string> fields; // fields of the received order
    int session = 1; // the regular stock market's session state
};

void ChooseText(TComboBox* combo, const std::string& text)
{
    // The whole text has to match. On a miss the assertion leaves only this helper: the fill goes
    // on with the old choice, and the test is already marked as failed.
    const int index = combo->IndexOf(text);
    ASSERT_GE(index, 0) << text;
    combo->SetItemIndex(index);
    if (combo->OnChange)
        combo->OnChange(combo);
}

// The item whose text begins with the word ("ROD" of "ROD當盤有效").
void ChooseWord(TComboBox* combo, const std::string& word)
{
    for (int i = 0; i < combo->ItemCount(); ++i) {
        // rfind with start 0 can match only at the beginning of the text, so a word further inside
        // an item does not count. The first item that fits is taken.
        if (combo->ItemText(i).rfind(word, 0) == 0) {
            combo->SetItemIndex(i);
            if (combo->OnChange)
                combo->OnChange(combo);
            // Leaves once the handler has run, so the loop does not walk on through a list the
            // handler may have refilled, and the failure below is reached only when nothing
            // fitted.
            return;
        }
    }
    ADD_FAILURE() << "no item " << word;
}

// Chooses by the code of the row object behind the item, not by the text shown. The cast is
// unchecked, so it suits only boxes whose item objects are TCodeRow or null. Codes compare whole:
// " " in the futures rows is a code of one blank and differs from an empty one.
void ChooseRow(TComboBox* combo, const char* code)
{
    for (int i = 0; i < combo->ItemCount(); ++i) {
        const auto* row = static_cast<const TCodeRow*>(combo->ItemObject(i));
        if (row && std::string(row->Code) == code) {
            combo->SetItemIndex(i);
            if (combo->OnChange)
                combo->OnChange(combo);
            return;
        }
    }
    ADD_FAILURE() << "no row " << code;
}

// A test opens the form, picks a tab with its account and hands its rows to Run. The server's
// records are pushed and waited for in SetUp, before a form exists, so the form finds its symbols
// and session states from the start.
class TradePadOrderTable : public padtest::OrderPadHost {
protected:
    // The order set-up caps futures at 5 lots; every other market keeps its default cap.
    void BeforeOrderLink() override
    {
        // The base's SetUp calls this before it binds the libraries, so the files are in place
        // when they are read. FuturesOrders rests on the 5: two lots go out, six are refused with
        // "T20025 5".
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupList.ini", "[MaxLot]\nSectType=1\nEnabled=1\n");
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupItem.ini", "[MaxLot]\nT=5\n");
    }
    // A stock and a futures account of one customer.
    void LogIn() override { LogInAccount('F', "1111111", {AccountOf('T', "2222222"), AccountOf('F', "1111111")}); }
    // Each number becomes a language line "T<number>", and the rows compare with exactly these
    // texts: 20286 is the caption of the daily-limit question, 30207 and 30173 are the text and
    // caption of the off-line refusal.
    std::vector<int> MoreTexts() const override { return {30207, 30173, 30135, 31170, 20038, 30210, 30211, 20286}; }

    void SetUp() override
    {
        // A fatal assertion returns only from the function it stands in. The wrapper passes it on,
        // so a set-up step that failed stops here and the later steps do not run on half the data.
        ASSERT_NO_FATAL_FAILURE(OrderPadHost::SetUp());
        // Records 3 and 13 of exchange 1 are pushed once with state 1. Session renews record 1
        // alone, so a row with session 0 leaves these two as they are.
        for (const char* kind : {"3", "13"})
            ASSERT_NO_FATAL_FAILURE(
                PushExchangeInfo({{51, "1"}, {12, "C"}, {32, kind}, {42, "1"}, {21, "20240115"}, {109, "ALL"}}));
        // Replaces the base's record of this market, which came without the limit percentages that
        // the rows of the new listing need.
        ASSERT_NO_FATAL_FAILURE(Session(1));
        // 2330 between its limits 540 and 660; 6999 a new listing without daily limits.
        ASSERT_NO_FATAL_FAILURE(Download(1, 0, {ListedStock("2330", "台積電", "660", "600", "540"), NewListing()}));
    }

    // The regular market's session state, with its over-limit (10 %) and release (20 %) percentages.
    void Session(int state)
    {
        // Tag 42 carries the state. The push waits for the link's notice, so on return the form
        // already sees the new state and a row can be filled at once.
        ASSERT_NO_FATAL_FAILURE(PushExchangeInfo(WithLimitPercentages(
            {{51, "1"}, {12, "C"}, {32, "1"}, {42, std::to_string(state)}, {21, "20240115"}, {109, "ALL"}})));
    }

    // The form with the accounts listed, its password confirmed and no confirmation ticket.
    TTAccountForm* OpenOrderForm()
    {
        TTAccountForm* form = Open(false);
        // PickTab looks for its account in ComboBox1, so the lists have to be loaded before the
        // first tab is picked.
        form->FAccounts->ReloadAccountLists();
        padtest::EnablePanels(form);
        // Run counts every box against the row's list, so the form must not stop for a ticket or a
        // password that no row names.
        form->OrderSetup.ShowTicket = false;
        form->PasswordConfirmed = true;
        return form;
    }

    // The user picks a tab: the control asks first, then changes; then the account that trades there.
    static void PickTab(TTAccountForm* form, int tab, const char* account)
    {
        // The loop ends with the first pair whose whole account number matches, and the change
        // handler is then called by hand for that choice. Items without a record behind them are
        // passed over.
        bool found = false;
        for (int i = 0; i < form->ComboBox1->ItemCount() && !found; ++i) {
            const auto* pair = static_cast<const records::AccountPairRecord*>(form->ComboBox1->ItemObject(i));
            if (pair && records::FieldText(pair->AccountNo).bytes == account) {
                form->ComboBox1->SetItemIndex(i);
                form->FAccounts->ComboBox1Change(form->ComboBox1);
                found = true;
            }
        }
        EXPECT_TRUE(found) << "no account " << account;
        // The Changing handler runs while the old page is still active, the Change handler once
        // the new index is set. In the other order the first would see the new page as the one
        // being left.
        bool allow = true;
        form->FAccounts->TabWalk.PageControl1Changing(form->PageControl1, allow);
        // Made visible before it becomes active, so the test does not depend on which tabs the
        // form shows by default.
        form->PageControl1->Pages(tab)->SetTabVisible(true);
        form->PageControl1->SetActivePageIndex(tab);
        form->FTabPages->PageControl1Change(form->PageControl1);
        EXPECT_EQ(tab, form->PageControl1->ActivePageIndex());
    }

    // Counts new orders of every symbol, unlike the server's NewOrders, which is asked for one
    // symbol. Run can thus also notice an order that went out under a symbol the row did not name.
    std::size_t NewOrders() const
    {
        std::size_t n = 0;
        for (const auto& in : server_.Received())
            n += in.body.find("6=I;") != std::string::npos;
        return n;
    }

    // Fills each row's controls, presses the order button, answers the boxes; checks them and what
    // reached the server.
    void Run(TTAccountForm* form, const std::vector<TRow>& rows)
    {
        for (const TRow& row : rows) {
            // Adds the row's name to each failure below, since all rows share the same assertion
            // lines.
            SCOPED_TRACE(row.name);
            // Set anew for each row, so a row before the open does not leave state 0 to the next
            // one.
            ASSERT_NO_FATAL_FAILURE(Session(row.session));
            // The server keeps what it received over the whole test, so the counts are taken
            // before the click and only the difference tells what this row sent. "2330" alone is
            // ordered by several rows.
            const std::size_t before = NewOrders();
            std::size_t sentBefore = row.sent ? server_.NewOrders(row.sent).size() : 0;
            // The recorder lives for one row and exists before the fill, so a box that filling
            // raises is counted as well. The queued answers are used first, then IDOK: with
            // {IDCANCEL} the first box is cancelled and a second one would get OK.
            MessageBoxRecorder boxes(IDOK);
            for (int answer : row.answers)
                boxes.AnswerNext({answer});
            row.fill(form);
            QTest::mouseClick(form->BtnOrder, Qt::LeftButton);
            std::string shown;
            for (const auto& box : boxes.Shown())
                shown += "[" + box.text + " | " + box.caption + "]";
            // Not fatal, so the texts are still compared when the counts differ. The loop below
            // stops at the shorter list, and the message shows every box that did appear.
            EXPECT_EQ(row.boxes.size(), boxes.Shown().size()) << shown;
            for (std::size_t i = 0; i < row.boxes.size() && i < boxes.Shown().size(); ++i) {
                EXPECT_EQ(row.boxes[i].text, boxes.Shown()[i].text) << i;
                EXPECT_EQ(row.boxes[i].caption, boxes.Shown()[i].caption) << i;
            }
            if (!row.sent) {
                // A new order would have been read by now: the link sends at once.
                server_.SendRaw(plat::test::OrderServer::Envelope("1=12;2=4;"));
                // The condition never holds, so this pumps for the full limit of 100 and gives an
                // order on its way time to arrive. Without the wait the count below could be right
                // only because it was taken too early.
                PumpUntil([] { return false; }, 100);
                // The message after the check is built only when it fails, so the search for the
                // last order's body costs nothing in a passing row.
                EXPECT_EQ(before, NewOrders()) << "nothing reached the server: " << [&] {
                    std::string last;
                    for (const auto& in : server_.Received())
                        if (in.body.find("6=I;") != std::string::npos)
                            last = in.body;
                    return last;
                }();
                continue;
            }
            // Waits for one more order of this symbol than before the click. It is fatal: on a
            // timeout Run ends and the remaining rows are not tried, because there is no order to
            // read.
            ASSERT_TRUE(PumpUntil([&] { return server_.NewOrders(row.sent).size() > sentBefore; }))
                << "no order of " << row.sent << "; " << shown;
            // Exactly one more over all symbols, so an order sent twice by one click would show
            // here as before + 2.
            EXPECT_EQ(before + 1, NewOrders());
            // A copy, because order[tag] below inserts an empty value for a tag that is absent. A
            // missing tag therefore reads as "" and fails against the row's value, and the list of
            // all tags is put together before the lookups can add to it.
            std::map<int, std::string> order = server_.NewOrders(row.sent).back();
            std::string all;
            for (const auto& [tag, value] : order)
                all += std::to_string(tag) + "=" + value + ";";
            for (const auto& [tag, value] : row.fields)
                EXPECT_EQ(value, order[tag]) << "tag " << tag << " of " << all;
        }
    }
};

// What a trader types into the stock panel: the session, the symbol, lots (or shares) and price,
// the condition; the side stays as the panel has it (buy).
std::function<void(TTAccountForm*)> Stock(const char* session, const char* code, const char* quantity,
                                          const char* price, const char* condition = "ROD")
{
    // Captures the pointers, not the characters, which is enough for string literals. The session
    // goes first since its handler runs at once; the texts set after it have the last word. The
    // side is not touched, so it carries over from row to row.
    return [=](TTAccountForm* f) {
        ChooseRow(f->ComboBox002, session);
        f->ComboBox004->SetText(code);
        f->Edit001->SetText(quantity);
        f->Edit002->SetText(price);
        f->ComboBox005->SetItemIndex(f->ComboBox005->IndexOf(condition));
    };
}

// The two prices are the daily limits SetUp downloads for 2330, shown with two decimals. Changing
// 540 or 660 there means changing this text too.
const std::string kBeyondLimits =
    "1. 商品:台積電,超過漲跌停價：540.00 ~ 660.00\n\n\n\n按\"確定\"繼續下單，按\"取消\"修改價格。";
// Asked beyond 10 % but within 20 % of the reference price. The new listing's rows fit a reference
// of about 50: 52 passes, 56 and 44 are asked about, 61 is refused.
const std::string kOverLimit = "您所輸入的個股下單委託價格，高於平盤價 10% 或低於平盤價 10%\n"
                               "若點選「確定」則繼續進行下單委託, 點選「取消」則取消下單委託。";
// A refusal, not a question: its row queues no answer and expects no order, although the box is
// closed with OK. The newline at the end belongs to the compared text.
const std::string kReleaseRefused =
    "您所輸入的個股下單委託價格已超出以下標準:\n(需本公司營業員向主管機關提出申請放行下單)\n"
    "1.下單委託價格高於平盤價 20%。\n2.下單委託價格低於平盤價 20%。\n"
    "(請電洽您的營業員申請放行下單)\n";
// The rows expect this for IOC and FOK alike in session state 0. OK sends the order with its
// condition unchanged, so tag 101 is still IOC.
const std::string kConditionQuestion =
    "非逐筆交易時間，不提供 IOC、FOK 條件委託。\n\n按\"確定\"繼續下單，按\"取消\"修改條件委託。";
const std::string kMarketQuestion = "非逐筆交易時間，不提供市價委託。\n\n按\"確定\"繼續下單，按\"取消\"修改價格。";

// The stock and odd-lot tabs: a listed stock and a new listing by session, price, quantity and
// condition.
TEST_F(TradePadOrderTable, StockOrders)
{
    TTAccountForm* form = OpenOrderForm();
    PickTab(form, 0, "2222222");
    const std::string condition = "下單訊息 - 證券商品委託條件檢查";
    const std::string market = "下單訊息 - 證券商品市價委託";
    // The tags the plain buy rows have in common. A row's own values are laid over them by the
    // helper below, so a market order's {181, "MKT"} replaces the LMT given here.
    const std::map<int, std::string> buy = {{12, "C"}, {17, "B"}, {54, "0"}, {181, "LMT"}};
    auto with = [&](std::map<int, std::string> more) {
        std::map<int, std::string> fields = buy;
        for (const auto& [tag, value] : more)
            fields[tag] = value;
        return fields;
    };
    // Lots reach the server as shares: 2 lots of unit 1000 arrive as 14=2000. A typed price 610
    // arrives as S610 and the limit-up word as M0; the new listing has no limit to stand for that
    // word and is refused. The rows share one form, so their order matters where a row changes the
    // side.
    Run(form,
        {
            {"listed, two lots",
             Stock("C", "2330", "2", "610"),
             {},
             {},
             "2330",
             with({{14, "2000"}, {16, "S610"}, {101, "ROD"}})},
            {"500 lots", Stock("C", "2330", "500", "610"), {}, {{"T20025 499", "T30184"}}, nullptr, {}},
            {"no lots", Stock("C", "2330", "0", "610"), {}, {{"T20025 499", "T30184"}}, nullptr, {}},
            {"beyond the daily limits, cancel",
             Stock("C", "2330", "1", "700"),
             {IDCANCEL},
             {{kBeyondLimits, "T20286"}},
             nullptr,
             {}},
            {"the limit-up word", Stock("C", "2330", "1", "漲停"), {}, {}, "2330", with({{14, "1000"}, {16, "M0"}})},
            {"IOC in continuous trading", Stock("C", "2330", "1", "610", "IOC"), {}, {}, "2330", with({{101, "IOC"}})},
            {"IOC before the open, OK",
             Stock("C", "2330", "1", "610", "IOC"),
             {IDOK},
             {{kConditionQuestion, condition}},
             "2330",
             with({{101, "IOC"}}),
             0},
            {"FOK before the open, cancel",
             Stock("C", "2330", "1", "610", "FOK"),
             {IDCANCEL},
             {{kConditionQuestion, condition}},
             nullptr,
             {},
             0},
            {"market before the open, cancel",
             Stock("C", "2330", "1", "市價"),
             {IDCANCEL},
             {{kMarketQuestion, market}},
             nullptr,
             {},
             0},
            {"market in continuous trading",
             Stock("C", "2330", "1", "市價"),
             {},
             {},
             "2330",
             with({{181, "MKT"}, {16, "S0"}})},
            {"new listing inside", Stock("C", "6999", "1", "52"), {}, {}, "6999", with({{16, "S52"}})},
            {"new listing at the limit-up word",
             Stock("C", "6999", "1", "漲停"),
             {},
             {{"T175", "T31170"}},
             nullptr,
             {}},
            {"new listing over the limit, OK",
             Stock("C", "6999", "1", "56"),
             {IDOK},
             {{kOverLimit, "下單訊息 - 超限單"}},
             "6999",
             with({{16, "S56"}})},
            {"new listing over the limit, cancel",
             Stock("C", "6999", "1", "44"),
             {IDCANCEL},
             {{kOverLimit, "下單訊息 - 超限單"}},
             nullptr,
             {}},
            {"new listing beyond release, an account that may not release",
             Stock("C", "6999", "1", "61"),
             {},
             {{kReleaseRefused, "下單訊息 - 放行單"}},
             nullptr,
             {}},
            {"a side the panel does not know",
             [](TTAccountForm* f) {
                 // The ordinary fill comes first and the odd value after it, so the side is the
                 // only thing wrong in this row.
                 Stock("C", "2330", "1", "610")(f);
                 // Written straight to the tab, past the side buttons. It stays there after the
                 // refusal, so the next row has to press a side button before its order can go
                 // out.
                 f->FStockTab->Side = 2;
             },
             {},
             {{"T30176", "T30177"}},
             nullptr,
             {}},
            {"the sell side",
             [](TTAccountForm* f) {
                 Stock("C", "2330", "1", "610")(f);
                 // The click also clears the unknown side of the row before. The odd-lot rows that
                 // follow do not press a button and check no tag 17.
                 f->KVSpeedButton4->Click();
             },
             {},
             {},
             "2330",
             {{17, "S"}, {14, "1000"}}},
        });

    // The odd-lot tab is filled through the same controls. Here the quantity is sent as typed, 999
    // as 14=999, and the cap is one share below the trade unit, so 1000 is refused.
    PickTab(form, 6, "2222222");
    Run(form,
        {
            {"odd lot of 1000 shares", Stock("D", "2330", "1000", "610"), {}, {{"T20025 999", "T30184"}}, nullptr, {}},
            {"odd lot of 999 shares", Stock("D", "2330", "999", "610"), {}, {}, "2330", {{12, "D"}, {14, "999"}}},
        });
}

// The emerging-stock tab with lot kinds (NTCMode 1): an emerging stock (7777, reference 30) under
// the emerging market's percentages; whole shares in lots up to 499, odd shares below the unit.
TEST_F(TradePadOrderTable, EmergingOrders)
{
    // Stored before the form is opened, and set back to 0 at the end of the test.
    Store("Property", "NTCMode", "1");
    ASSERT_NO_FATAL_FAILURE(PushExchangeInfo(WithLimitPercentages(
        {{51, "1"}, {52, "4"}, {12, "E"}, {32, "10"}, {42, "1"}, {21, "20240115"}, {109, "ALL"}})));
    // Both daily limits are 0, so price rows meet the percentage question and not the daily-limit
    // one. With reference 30, 10 % spans 27 to 33 and 20 % spans 24 to 36: 31 passes, while 34 and
    // 26 are asked about but not refused outright.
    ASSERT_NO_FATAL_FAILURE(Download(1, 4, {ListedStock("7777", "興櫃股", "0", "30", "0")}));
    TTAccountForm* form = OpenOrderForm();
    PickTab(form, 1, "2222222");
    auto emerging = [](const char* kind, const char* quantity, const char* price) {
        return [=](TTAccountForm* f) {
            ChooseRow(f->cbbShare1, kind);
            f->cbbName1->SetText("7777");
            // SetText does not move the focus, so the exit handler that follows typing is called
            // by hand. It comes before the quantity and price, which are then set for the chosen
            // symbol.
            f->FEmergingTab->cbbName1Exit(f->cbbName1);
            // Takes the first holder only when none is selected and the list has one, so an
            // existing choice is kept.
            if (f->cbbHolder1->ItemIndex() < 0 && f->cbbHolder1->ItemCount() > 0)
                f->cbbHolder1->SetItemIndex(0);
            f->edtUnit1->SetText(quantity);
            f->edtPrice1->SetText(price);
        };
    };
    Run(form,
        {
            {"two lots", emerging("C", "2", "31"), {}, {}, "7777", {{14, "2000"}, {17, "B"}}},
            {"500 lots", emerging("C", "500", "31"), {}, {{"T20025 499", "T30184"}}, nullptr, {}},
            {"over the limit, OK",
             emerging("C", "1", "34"),
             {IDOK},
             {{kOverLimit, "下單訊息 - 超限單"}},
             "7777",
             {{14, "1000"}}},
            {"over the limit, cancel",
             emerging("C", "1", "26"),
             {IDCANCEL},
             {{kOverLimit, "下單訊息 - 超限單"}},
             nullptr,
             {}},
            {"odd shares", emerging("D", "300", "31"), {}, {}, "7777", {{14, "300"}}},
            {"a whole unit of odd shares", emerging("D", "1000", "31"), {}, {{"T20025 999", "T30184"}}, nullptr, {}},
        });
    Store("Property", "NTCMode", "0");
}

// The futures tab: lots within the set-up's cap of 5, the market price only outside ROD, the side.
TEST_F(TradePadOrderTable, FuturesOrders)
{
    TTAccountForm* form = OpenOrderForm();
    PickTab(form, 2, "1111111");
    auto futures = [](const char* lots, const char* price, const char* condition) {
        return [=](TTAccountForm* f) {
            // This fill leaves the side alone, so the plain rows expect the tab's initial buy
            // side.
            ChooseRow(f->ComboBox105, " ");
            f->ComboBox102->SetText("TXFH4");
            f->FFuturesTab->ComboBox102Exit(f->ComboBox102);
            ChooseRow(f->FutOpenCloseBox, "0");
            ChooseRow(f->FutConditionBox, condition);
            f->FutQtyEdit->SetText(lots);
            f->FutPriceEdit->SetText(price);
        };
    };
    // Futures quantities are sent as lots, 2 as 14=2, with no trade unit applied. The market price
    // is refused with ROD and goes out as MKT with IOC, so the two rows differ in the condition
    // alone.
    Run(form,
        {
            {"two lots",
             futures("2", "17500", "ROD"),
             {},
             {},
             "TXFH4",
             {{12, "T"}, {14, "2"}, {16, "S17500"}, {17, "B"}, {101, "ROD"}}},
            {"six lots, the set-up's cap 5", futures("6", "17500", "ROD"), {}, {{"T20025 5", "T30185"}}, nullptr, {}},
            {"market price ROD", futures("1", "市價", "ROD"), {}, {{"T155", "T157"}}, nullptr, {}},
            {"market price IOC", futures("1", "市價", "IOC"), {}, {}, "TXFH4", {{101, "IOC"}, {181, "MKT"}}},
            {"a side the panel does not know",
             [&](TTAccountForm* f) {
                 futures("1", "17500", "ROD")(f);
                 // Stands last because nothing in this fill resets the side; a row after it would
                 // be refused as well.
                 f->FFuturesTab->Side = 2;
             },
             {},
             {{"T30176", "T30177"}},
             nullptr,
             {}},
        });
}

// The options tab, simple: the four side buttons, the default cap of 200 lots, the market price
// only outside ROD.
TEST_F(TradePadOrderTable, OptionOrders)
{
    TTAccountForm* form = OpenOrderForm();
    PickTab(form, 3, "1111111");
    form->RadioButtonSimple->setChecked(true);
    // The pointer to member names the side button, so one fill serves all sides and the button is
    // looked up on the form the row receives.
    auto option = [](TBitBtn* TTAccountForm::*side, const char* lots, const char* price, const char* condition) {
        return [=](TTAccountForm* f) {
            // Product, month and strike are chosen in this order, each with its change handler
            // run. ChooseText fails when an item is not in the list yet, so a later box must be
            // ready by the time it is reached.
            ChooseText(f->ComboBox200, "台指選");
            ChooseText(f->ComboBox212, "202403");
            ChooseText(f->ComboBox213, "18000");
            (f->*side)->Click();
            ChooseRow(f->ComboBox202, "0");
            f->Edit201->SetText(lots);
            f->Edit202->SetText(price);
            ChooseWord(f->ComboBox203, condition);
        };
    };
    // Button and strike together decide the contract: at 18000 the buy-call button yields
    // TXO18000C4 and the sell-put button TXO18000O4. The set-up file has a cap for futures only,
    // so 201 lots meet the default of 200.
    Run(form,
        {
            {"buy call",
             option(&TTAccountForm::SpeedButton16, "1", "100", "ROD"),
             {},
             {},
             "TXO18000C4",
             {{12, "O"}, {14, "1"}, {17, "B"}, {101, "ROD"}, {181, "LMT"}}},
            {"market price IOC",
             option(&TTAccountForm::SpeedButton16, "1", "市價", "IOC"),
             {},
             {},
             "TXO18000C4",
             {{101, "IOC"}, {181, "MKT"}}},
            {"sell put",
             option(&TTAccountForm::SpeedButton19, "2", "100", "ROD"),
             {},
             {},
             "TXO18000O4",
             {{12, "O"}, {14, "2"}, {17, "S"}}},
            {"201 lots",
             option(&TTAccountForm::SpeedButton16, "201", "100", "ROD"),
             {},
             {{"T20025 200", "T30185"}},
             nullptr,
             {}},
            {"market price ROD",
             option(&TTAccountForm::SpeedButton16, "1", "市價", "ROD"),
             {},
             {{"T158", "T157"}},
             nullptr,
             {}},
            {"a side the panel does not know",
             [&](TTAccountForm* f) {
                 option(&TTAccountForm::SpeedButton16, "1", "100", "ROD")(f);
                 // Set after the fill, since pressing the side button inside it would overwrite
                 // the value.
                 f->FOptionTab->Side = 4;
             },
             {},
             {{"T30176", "T30177"}},
             nullptr,
             {}},
        });
}

// The foreign futures and foreign option tabs of a futures account admitted to foreign markets.
class TradePadForeignOrderTable : public TradePadOrderTable {
protected:
    static Pairs ForeignOption(const char* code, const char* strike, const char* side)
    {
        return {{13, code}, {109, "ES"}, {46, "202406"}, {89, "20240621"}, {137, strike}, {138, side}};
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(TradePadOrderTable::SetUp());
        // Both settings are in place before a test opens its form. The lot rows rest on the 10: 11
        // lots are refused with "T20025 10".
        Store("Property", "AdmitInt", "1");
        Store("Property", "FMaxSize", "10");
        // The names are what the rows later choose by: "新倉" is code 1 of field 11, and the two ROD
        // and SLO texts belong to field 101. SLO is linked to field 201, whose entries are the
        // stop kinds.
        ASSERT_NO_FATAL_FAILURE(
            PushList(2, 26,
                     {ForeignRef("11", "1", "新倉"), ForeignRef("11", "9", "自動"),
                      ForeignRef("101", "ROD", "ROD 當日有效"), ForeignRef("101", "SLO", "SLO 停損限價", "201"),
                      ForeignRef("201", "1", "停損"), ForeignRef("201", "2", "停利")}));
        // The categories refer to the codes listed just before: "1|9" to field 11, ROD and SLO to
        // field 101. On the futures side the product row carries them; on the option side the
        // exchange row does, and the product row leaves them empty.
        ASSERT_NO_FATAL_FAILURE(
            PushList(2, 25,
                     {ForeignCategory("7", "-1", "16", "CME", "CME", "NAT-FUT"),
                      ForeignCategory("7", "1", "16", "ES", "小S&P", "", "1|9", "ROD:mkt=Y|SLO:mkt=Y:stp=Y"),
                      ForeignCategory("9", "-1", "18", "CMEO", "CME選擇權", "NAT-OPT", "9", "ROD"),
                      ForeignCategory("9", "1", "18", "ES", "小S&P選", "")}));
        for (const char* exchange : {"16", "18"})
            ASSERT_NO_FATAL_FAILURE(
                PushExchangeInfo({{51, exchange}, {12, "S"}, {32, "16"}, {42, "1"}, {21, "20240102"}, {109, "ALL"}}));
        // The contracts come last, as each names its product ES in tag 109, which the category
        // list has to hold by then.
        ASSERT_NO_FATAL_FAILURE(Download(16, -1, {Contract("ESM4", "ES", "202406", "20240621")}));
        ASSERT_NO_FATAL_FAILURE(
            Download(18, -1, {ForeignOption("ES5000F4", "5000", "C"), ForeignOption("ES5000R4", "5000", "P")}));
    }
    void TearDown() override
    {
        // Written back while the host still stands; the base's TearDown frees the form and closes
        // the link afterwards.
        Store("Property", "AdmitInt", "0");
        Store("Property", "FMaxSize", "9999");
        TradePadOrderTable::TearDown();
    }
};

TEST_F(TradePadForeignOrderTable, ForeignFuturesOrders)
{
    TTAccountForm* form = OpenOrderForm();
    PickTab(form, 4, "1111111");
    // Loaded before the rows run, as their first step chooses "CME" from the exchange box and
    // fails if it is not listed.
    form->FForeignFuturesTab->LoadForeignExchanges();
    auto foreign = [](const char* type, const char* lots, const char* price, const char* stop) {
        return [=](TTAccountForm* f) {
            ChooseText(f->ComboBox300, "CME");
            ChooseText(f->ComboBox302, "小S&P");
            ChooseText(f->ComboBox303, "202406");
            ChooseText(f->ComboBox304, type);
            ChooseText(f->ComboBox306, "新倉");
            // Calls the click handler directly for the buy side, which the rows see as 17=B.
            f->FForeignFuturesTab->RadioButton9Click(f->RadioButton9);
            f->Edit301->SetText(lots);
            f->Edit303->SetText(price);
            f->Edit304->SetText(stop);
        };
    };
    Run(form,
        {
            {"a day order",
             foreign("ROD 當日有效", "1", "5000", ""),
             {},
             {},
             "ESM4",
             {{12, "S"}, {14, "1"}, {16, "S5000"}, {17, "B"}, {101, "ROD"}}},
            {"a stop-limit order",
             foreign("SLO 停損限價", "2", "5000", "4990"),
             {},
             {},
             "ESM4",
             {{12, "S"}, {14, "2"}, {101, "SLO"}, {216, "4990"}}},
            {"a stop-limit order without its stop kind",
             [&](TTAccountForm* f) {
                 foreign("SLO 停損限價", "1", "5000", "4990")(f);
                 // Undoes only the stop kind that choosing the order type left selected. The row
                 // expects neither a box nor an order, so the button has to stop silently here.
                 f->ComboBox305->SetItemIndex(-1);
             },
             {},
             {},
             nullptr,
             {}},
            {"11 lots, the set-up's FMaxSize 10",
             foreign("ROD 當日有效", "11", "5000", ""),
             {},
             {{"T20025 10", "T30185"}},
             nullptr,
             {}},
        });
    // The panel as the stop-limit order left it: build/tests/tradepad-foreign-stop.png.
    foreign("SLO 停損限價", "2", "5000", "4990")(form);
    // The last row left 11 lots of a day order in the panel, so the stop-limit order is filled in
    // again before the picture is taken.
    form->show();
    // Without the variable the path starts from a relative "libs". The picture goes one directory
    // above it, which must exist, or save returns false and the test fails.
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    const std::string shot = std::string(libs ? libs : "libs") + "/../tradepad-foreign-stop.png";
    EXPECT_TRUE(form->grab().save(QString::fromStdString(shot)));
}

TEST_F(TradePadForeignOrderTable, ForeignOptionOrders)
{
    TTAccountForm* form = OpenOrderForm();
    PickTab(form, 5, "1111111");
    form->FForeignFuturesTab->LoadForeignExchanges();
    auto option = [](TBitBtn* TTAccountForm::*side, const char* lots, const char* price) {
        return [=](TTAccountForm* f) {
            ChooseText(f->cbx600, "小S&P選");
            (f->*side)->Click();
            ChooseText(f->cbx613, "5000");
            if (f->cbx602->ItemIndex() < 0)
                f->cbx602->SetItemIndex(0);
            // Selects the first trust type only when there is none. This also repairs the panel
            // after the row that clears it, so the 11-lot row gets as far as the cap check.
            if (f->cbx603->ItemIndex() < 0)
                f->cbx603->SetItemIndex(0);
            f->edt601->SetText(lots);
            f->edt602->SetText(price);
        };
    };
    Run(form,
        {
            {"buy call",
             option(&TTAccountForm::spbtnBC, "1", "20"),
             {},
             {},
             "ES5000F4",
             {{12, "S"}, {14, "1"}, {17, "B"}}},
            {"buy put",
             option(&TTAccountForm::spbtnBP, "2", "20"),
             {},
             {},
             "ES5000R4",
             {{12, "S"}, {14, "2"}, {17, "B"}}},
            {"no trust type",
             [&](TTAccountForm* f) {
                 option(&TTAccountForm::spbtnBC, "1", "20")(f);
                 f->cbx603->SetItemIndex(-1);
             },
             {},
             {},
             nullptr,
             {}},
            {"11 lots", option(&TTAccountForm::spbtnBC, "11", "20"), {}, {{"T20025 10", "T30185"}}, nullptr, {}},
        });
}

// A linked window's prepared foreign orders: the futures contract found through its exchange and
// product, the buy side pressed, the quantity without its separators, the close position and the
// price kept and focused; the option one on the foreign option tab with its quantity and price.
TEST_F(TradePadForeignOrderTable, LinkedRequestsPrepareTheForeignTabs)
{
    TTAccountForm* form = OpenOrderForm();
    form->Show();
    // Starts on the domestic futures tab, so the page checks below prove that the request itself
    // changed the tab.
    PickTab(form, 2, "1111111");
    form->FForeignFuturesTab->LoadForeignExchanges();
    const auto request = [&](records::SymbolRecord* symbol, const char* quantity, const char* price) {
        // Zeroed first, because the texts below are copied without their terminator; the zero
        // bytes left behind them end the strings. The texts must therefore stay shorter than their
        // fields.
        tagSyncOrderData record{};
        record.OrderKind = 1;
        record.OrderSymbol = symbol;
        std::memcpy(record.Data148, quantity, std::strlen(quantity));
        std::memcpy(record.Text196, price, std::strlen(price));
        record.Byte212 = 0;
        // The item points at the local record, so the receiver has to take what it needs during
        // the call; both are gone when the lambda returns.
        TSyncItem item{SyncItemId(2, 3), static_cast<std::int32_t>(sizeof record), &record};
        form->FLinks->ReceiveSyncItem(&item);
    };

    records::SymbolRecord* future = OrderSymbol(16, "ESM4");
    ASSERT_NE(future, nullptr);
    request(future, "1,000", "5000");
    EXPECT_EQ(4, form->ActivePageNumber());
    // The month box keeps the address of the symbol record in its tag, so this checks that the
    // very record of the request was chosen and not merely one with the same month.
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(future), form->ComboBox303->Tag());
    EXPECT_EQ("202406", form->ComboBox303->Text());
    EXPECT_EQ(0, form->FForeignFuturesTab->Side);
    EXPECT_TRUE(form->RadioButton9->Checked());
    // The quantity arrived as "1,000"; the separator is gone while the digits are kept.
    EXPECT_EQ("1000", form->Edit301->Text());
    EXPECT_EQ("5000", form->Edit303->Text());
    EXPECT_EQ("新倉", form->ComboBox306->Text()) << "the row of code 1";
    EXPECT_EQ(form->focusWidget(), form->Edit303);

    records::SymbolRecord* call = OrderSymbol(18, "ES5000F4");
    ASSERT_NE(call, nullptr);
    // The empty price copies no bytes. The price field stays empty and still gets the focus, ready
    // for typing.
    request(call, "2", "");
    EXPECT_EQ(5, form->ActivePageNumber());
    EXPECT_GE(form->cbx602->ItemIndex(), 0);
    EXPECT_EQ("2", form->edt601->Text());
    EXPECT_EQ("", form->edt602->Text());
    EXPECT_EQ(form->focusWidget(), form->edt602);
}

// With the order link down the order button refuses before anything else.
TEST_F(TradePadOrderTable, OffLineTheButtonRefuses)
{
    TTAccountForm* form = OpenOrderForm();
    PickTab(form, 0, "2222222");
    // Filled as a row that would be sent when on line, so the lost link is the only reason left to
    // refuse.
    Stock("C", "2330", "1", "610")(form);
    server_.Drop();
    // Drop acts on the server's side. The link learns of it only through pumped messages, and a
    // click before that would still find it on line.
    ASSERT_TRUE(PumpUntil([] { return !brokerlink::OnLine(); }));
    MessageBoxRecorder boxes(IDOK);
    QTest::mouseClick(form->BtnOrder, Qt::LeftButton);
    // Fatal, because Last may be read only when a box was shown; one box also means that no
    // further check spoke up after the refusal.
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ("T30207", boxes.Last().text);
    EXPECT_EQ("T30173", boxes.Last().caption);
}

} // namespace

} // namespace ordertable_test
