// The ladder's strategies at a price and its commands over fixture records with BrokerLink's entry
// points answered here: touch and OCO settings with their comparisons, limits and offset warning,
// the strategy switch and forced clearing, the hints; the strategy radios' defaults and change
// logs, the close button (with a second click before the reserves reload), triggered sends cut
// into orders of 499 with one refused, the moving close dialog and its hand-over.
#include "modules/ladderpro/formmovingclosepos.h"
#include "modules/ladderpro/tests/ladderfixture.h"
#include "modules/ladderpro/laddermodule.h"
#include "modules/ladderpro/pointexpertform.h"
#include "modules/ladderpro/shared/pointersymbol.h"
#include "modules/ladderpro/strategy/flushsetting.h"
#include "modules/ladderpro/strategy/quoteflusher.h"

#include "common/bindings/orderinterface.h"
#include "common/forms/formsymbolselector.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/records/recordtypes.h"
#include "common/records/tradeinforecords.h"
#include "common/base/routinelog.h"
#include "components/colorbutton.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/trackbar.h"
#include "platform/ui/updown.h"
#include "testsupport/testkit.h"

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace laddercommands_test {

namespace {

// The picture lands beside the libs directory: with VANTORO_TEST_LIBS at "/a/libs" the name is
// joined to "/a". Without the variable the parent of "libs" is empty, so the file goes into the
// working directory.
std::string ScreenshotPath(const char* name)
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return (std::filesystem::path(libs ? libs : "libs").parent_path() / name).string();
}

// Copies of the orders OpenStub was given, in the order of the calls. A refused order is in here
// too, so the size counts attempts rather than accepted orders.
std::vector<records::TOrderRecord> sent;
// What OnLineStub answers. A test may flip it between two clicks, or from inside a message box, to
// drop the link at that moment.
bool online = true;
// OpenNewOrder's answers in order; 0 once they run out.
std::vector<std::int32_t> answers;
// Pointers to records owned elsewhere. Hold points this at the fixture's own account, and TearDown
// empties it so that no pointer is carried into the next test.
std::vector<records::AccountRecord*> accounts;

bool OnLineStub()
{
    return online;
}
// Stands in for the order link. The order is copied before an answer is chosen, because the
// caller's record may be reused for the next chunk, and a caller may pass no place for the entry.
std::int32_t OpenStub(const records::AccountHeader*, records::TOrderRecord* order, records::ReportEntry** entry)
{
    sent.push_back(*order);
    if (entry)
        *entry = nullptr;
    if (answers.empty())
        return 0;
    // Answers are used up from the front, one for each call: with {0, 9, 0} the second order gets
    // 9 and a fourth would get 0 from the empty list.
    const std::int32_t answer = answers.front();
    answers.erase(answers.begin());
    return answer;
}
bool ListAccountsStub(TItemCallback callback, void* data)
{
    for (records::AccountRecord* a : accounts)
        callback(a, data);
    return true;
}

// The fixture behind these tests: it opens one ladder form for each test and routes the three
// BrokerLink entry points to the functions above, so a test reads what was sent and decides how
// the link answers.
class LadderCommands : public laddertest::LadderForm {
protected:
    // The lists and the flag are globals that outlive a test, so they are reset here. The entry
    // points are set before the form opens, so that calls made while opening already find the
    // stubs.
    void SetUp() override
    {
        sent.clear();
        answers.clear();
        online = true;
        brokerlink::OnLine = OnLineStub;
        brokerlink::OpenNewOrder = OpenStub;
        brokerlink::ListOrderAccount = ListAccountsStub;
        // A fatal failure inside OpenForm would return from that function alone. The wrapper ends
        // SetUp as well, and GoogleTest then skips the test body instead of running it without a
        // form.
        ASSERT_NO_FATAL_FAILURE(OpenForm(false));
    }
    // The dialog goes first, then the ladder, and the entry points are cleared last, so a call
    // made while either one closes still reaches a stub.
    void TearDown() override
    {
        if (FormMovingClosePos)
            FormMovingClosePos->Free();
        CloseForm();
        brokerlink::OnLine = nullptr;
        brokerlink::OpenNewOrder = nullptr;
        brokerlink::ListOrderAccount = nullptr;
        accounts.clear();
    }

    // A symbol of the market (1 stock "2330", 2 futures "TXFA7") priced 100 between 90 and 110
    // at ticks of 1, with an account of the kind that trades it.
    void Hold(std::uint16_t market, bool option = false)
    {
        // A test may call Hold more than once to change the market, so the quote is emptied before
        // the new key and prices go in.
        EmptyQuoteValues();
        quote_.Key.exc = market;
        quote_.Key.sexc = market == 1 ? 0 : 2;
        std::strcpy(quote_.Key.sno, market == 1 ? "2330" : "TXFA7");
        quote_.LAST = 100;
        quote_.CEIL = 110;
        quote_.FLOOR = 90;
        // The unit of one lot: 1000 shares for a stock, 1 for a future. This is why 499 lots of
        // stock appear as an OrderQty of 499000 further down.
        TradeIn(market == 1 ? 1000 : 1);
        if (option)
            std::strcpy(order_.SecondShortText, "17000");
        HoldRecords();
        MakeAccount(market == 1 ? 'T' : 'F');
        // The list has to hold the account before FillAccounts runs, since the form gets its
        // accounts through ListAccountsStub. The check after it makes sure the form has picked
        // this one.
        accounts = {&account_};
        form_->FillAccounts();
        ASSERT_EQ(&account_, form_->Account());
        // The page follows the market, 1 for stocks and 0 for futures. The change handler is
        // called here directly after the index is set.
        form_->PageCommodity->SetActivePageIndex(market == 1 ? 1 : 0);
        form_->PageCommodityChange();
        form_->TradingOverride = 1;
    }

    // Counts occurrences that don't overlap, since the search goes on behind each hit: "aa" is
    // found twice in "aaaa". The part must not be empty, or the search would stay where it is.
    static int Count(const std::string& text, const std::string& part)
    {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
            ++n;
        return n;
    }
    // The grid row that shows the price, -1 when none.
    int RowOf(const std::string& price) const
    {
        // Row 0 is skipped as the header. Column 5 holds the price as text and the match is exact,
        // so the caller must write the price just as the grid shows it.
        for (int r = 1; r < form_->GridQuote->RowCount(); ++r)
            if (form_->GridQuote->Cells(5, r) == price)
                return r;
        return -1;
    }
};

// The first half runs a table of clicks on one form. The second repeats one click to show that
// equal touches are merged into a single setting.
TEST_F(LadderCommands, TouchPricesCompareWithTheLastPriceAndStayWithinTheLimits)
{
    Hold(2);
    // While the recorder lives, message boxes are answered with OK and kept for inspection, so the
    // test does not stop to wait for a user.
    plat::test::MessageBoxRecorder boxes(IDOK);
    ASSERT_TRUE(form_->SetStrategyMode(1));
    form_->SetPriceType(1, true);
    // A trigger above the last price waits for a rise, and one at or below it for a fall: with 100
    // last, "101" gives greater-or-equal, while "100" and "99" give less-or-equal. NaN compares
    // false with everything, so "105" falls to the second case. The limits themselves are allowed:
    // 110 passes and 111 is refused.
    const struct {
        double last;
        const char* price;
        char side;
        std::uint8_t op; // opNone: refused
        const char* text;
    } cases[] = {
        {100, "101", 'B', opGreaterEqual, ""},
        {100, "100", 'S', opLessEqual, ""},
        {100, "99", 'B', opLessEqual, ""},
        // Without a last price the condition waits for the price to come down to it.
        {NAN, "105", 'B', opLessEqual, ""},
        {100, "110", 'S', opGreaterEqual, ""},
        {100, "111", 'B', opNone,
         "策略條件觸發價格超過漲停價，請重新設定策略條件。\r\n(漲停價 : 110, 點選價格 : 111, 買賣 : B)"},
        {100, "89", 'S', opNone,
         "策略條件觸發價格超過跌停價，請重新設定策略條件。\r\n(跌停價 : 90, 點選價格 : 89, 買賣 : S)"},
        {100, "x", 'B', opNone, "請先指定正確委託價格後再使用策略搶價。\n(目前指定的價格：x)"},
    };
    // The rows share one form, so settings, last price and recorded boxes are reset for each. A
    // setting left from the row before would break the size checks, and an old box would spoil the
    // count.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.price);
        form_->Engine()->ClearSettings();
        quote_.LAST = c.last;
        boxes.Clear();
        form_->SetStrategyAtPrice(c.side, c.price);
        // A refused row must show its full message and leave the engine empty. The checks below
        // this branch read the first setting and would have none.
        if (c.op == opNone) {
            EXPECT_TRUE(form_->Engine()->Settings().empty());
            EXPECT_EQ(c.text, boxes.Last().text);
            continue;
        }
        // An accepted click is silent, so a warning that appears by mistake fails here even when
        // the setting is right.
        EXPECT_EQ(0, boxes.Count());
        ASSERT_EQ(1u, form_->Engine()->Settings().size());
        // The reference points into the engine's list and is good until the next ClearSettings,
        // which is why it stays inside the loop body.
        const TFlushSetting& s = *form_->Engine()->Settings()[0];
        EXPECT_EQ(skTouch, s.Kind);
        EXPECT_EQ(c.op, s.Cond1.Operator);
        EXPECT_EQ(c.side, s.Cond1.Side);
        EXPECT_EQ(c.price, s.Cond1.TriggerPriceText);
        EXPECT_EQ('T', s.ProductClass);
        EXPECT_EQ('9', s.TradeType);
        EXPECT_EQ(1, s.Quantity);
    }
    // The same touch again gains the lots; its row shows them.
    form_->Engine()->ClearSettings();
    quote_.LAST = 100;
    form_->SetStrategyAtPrice('B', "102");
    form_->SetStrategyAtPrice('B', "102");
    ASSERT_EQ(1u, form_->Engine()->Settings().size());
    // Each click brings the one lot in the quantity field, so two clicks on the same side and
    // price make 1 + 1 = 2 in one setting.
    EXPECT_EQ(2, form_->Engine()->Settings()[0]->Quantity);
    const int row = RowOf("102");
    ASSERT_GT(row, 0);
    // Column 1 is where a buy shows on the ladder; the first leg of a buy OCO appears in the same
    // column.
    EXPECT_EQ("2", form_->GridQuote->Cells(1, row));
}

// The clicks meet the checks one after another: login, account, quantity, then side against order
// type. Each step mends just the cause of the refusal before it, so the next message shows which
// check comes next.
TEST_F(LadderCommands, RefusedClicksSayWhyAndSetNothing)
{
    // Hold is left out at first on purpose of the order: without it the form has no account, which
    // the second refusal needs.
    plat::test::MessageBoxRecorder boxes(IDOK);
    ASSERT_TRUE(form_->SetStrategyMode(1));
    online = false;
    form_->SetStrategyAtPrice('B', "100");
    EXPECT_EQ("請先登入下單後再使用策略搶價。", boxes.Last().text);
    online = true;
    form_->SetStrategyAtPrice('B', "100");
    EXPECT_EQ("請先選擇下單帳號後再使用策略搶價。", boxes.Last().text);
    Hold(1);
    // The strategy is switched off and on again after the change to the stock page, so touch is
    // the running strategy for the clicks that follow.
    form_->SetStrategyMode(0);
    form_->SetStrategyMode(1);
    form_->EditOrderQty->SetText("0");
    form_->SetStrategyAtPrice('B', "100");
    EXPECT_EQ("請先指定委託數量後再使用策略搶價。", boxes.Last().text);
    form_->EditOrderQty->SetText("2");
    // Order type 3 is "現沖賣", which exists for selling. The buy is refused with it, and the sell
    // further down is accepted with the type unchanged.
    form_->SetStockOrderType(3);
    form_->SetStrategyAtPrice('B', "100");
    EXPECT_EQ("買策略不支援現沖賣。", boxes.Last().text);
    EXPECT_TRUE(form_->Engine()->Settings().empty());
    // A stock sell at "現沖賣" is a day-trade sell of class 'C'.
    form_->SetPriceType(1, true);
    form_->SetStrategyAtPrice('S', "100");
    ASSERT_EQ(1u, form_->Engine()->Settings().size());
    EXPECT_EQ('C', form_->Engine()->Settings()[0]->ProductClass);
    EXPECT_EQ('7', form_->Engine()->Settings()[0]->TradeType);
}

// The click price is within the limits and the offset carries it out: 109 plus 2 ticks of 1 is
// 111, above the limit of 110. Unlike a trigger past the limit, this is a question the user may
// confirm.
TEST_F(LadderCommands, AnOffsetPastTheLimitAsksAndCancelFocusesTheOffset)
{
    Hold(2);
    // Cancel is the standing answer here, so a box that turns up unexpectedly leaves nothing set.
    plat::test::MessageBoxRecorder boxes(IDCANCEL);
    ASSERT_TRUE(form_->SetStrategyMode(1));
    form_->SetPriceType(0, true);
    form_->EditOffsetTicks->SetText("2");
    form_->SetStrategyAtPrice('B', "109");
    ASSERT_EQ(1, boxes.Count());
    EXPECT_NE(std::string::npos, boxes.Last().text.find("偏移檔位 : 2, 買賣 : B"));
    EXPECT_NE(0u, boxes.Last().flags & MB_OKCANCEL);
    EXPECT_TRUE(form_->Engine()->Settings().empty());
    // Keyboard focus depends on the window being active, which a test run can't rely on. The
    // form's own focusWidget still names the child that was last given focus, so one of the three
    // is enough.
    EXPECT_TRUE(form_->EditOffsetTicks->hasFocus() || QApplication::focusWidget() == form_->EditOffsetTicks ||
                form_->focusWidget() == form_->EditOffsetTicks);
    // OK goes on; a link lost while the box was open leaves nothing set.
    boxes.AnswerNext({IDOK});
    // The queued OK serves this one box; after it the recorder is back at Cancel.
    form_->SetStrategyAtPrice('B', "109");
    EXPECT_EQ(1u, form_->Engine()->Settings().size());
    form_->Engine()->ClearSettings();
    // The function runs while the box is open and takes the link down before it returns OK. This
    // passes only if the link is asked about again after the answer and not just before the
    // question.
    plat::test::MessageBoxRecorder dropping([](const plat::MessageBoxInfo&) {
        online = false;
        return IDOK;
    });
    form_->SetStrategyAtPrice('B', "109");
    // The price and offset are the same as in the accepted click before, so the lost link alone
    // explains the empty list.
    EXPECT_TRUE(form_->Engine()->Settings().empty());
}

// The first click is parked in the OCO holder and the engine gets nothing until the second leg
// completes the pair. A holder Kind of 0 means that no leg is waiting.
TEST_F(LadderCommands, OcoTakesTwoClicksAndTheSamePriceCancelsTheFirstLeg)
{
    Hold(2);
    plat::test::MessageBoxRecorder boxes(IDOK);
    ASSERT_TRUE(form_->SetStrategyMode(2));
    form_->SetPriceType(1, true);
    form_->SetStrategyAtPrice('B', "98");
    EXPECT_TRUE(form_->Engine()->Settings().empty());
    EXPECT_EQ(skOco, form_->OcoHolder()->Kind);
    const int row = RowOf("98");
    ASSERT_GT(row, 0);
    // The pending leg is marked in the buy column of its price row, and the mark must go again
    // when the leg is cancelled.
    EXPECT_EQ("(腳一)", form_->GridQuote->Cells(1, row));
    // The same price again cancels it.
    form_->SetStrategyAtPrice('B', "98");
    EXPECT_EQ(0, form_->OcoHolder()->Kind);
    EXPECT_EQ("", form_->GridQuote->Cells(1, row));
    // Buy at 98, then sell at 103: one setting with both legs.
    form_->SetStrategyAtPrice('B', "98");
    form_->SetStrategyAtPrice('S', "103");
    // Completing the pair empties the holder, so the next click starts a new first leg.
    EXPECT_EQ(0, form_->OcoHolder()->Kind);
    ASSERT_EQ(1u, form_->Engine()->Settings().size());
    const TFlushSetting& s = *form_->Engine()->Settings()[0];
    EXPECT_EQ(skOco, s.Kind);
    // Cond1 is the leg clicked first and Cond2 the second. Each gets its own comparison with the
    // last price of 100: 98 waits for a fall, 103 for a rise.
    EXPECT_EQ('B', s.Cond1.Side);
    EXPECT_EQ("98", s.Cond1.TriggerPriceText);
    EXPECT_EQ(opLessEqual, s.Cond1.Operator);
    EXPECT_EQ('S', s.Cond2.Side);
    EXPECT_EQ("103", s.Cond2.TriggerPriceText);
    EXPECT_EQ(opGreaterEqual, s.Cond2.Operator);
    // The strategy delete column removes it at either leg's price.
    form_->DeleteStrategyAtPrice('S', "103");
    // The deletion was asked for at the second leg's side and price, yet the whole setting is
    // gone: the legs are removed together.
    EXPECT_TRUE(form_->Engine()->Settings().empty());

    // The forced clearing keeps a pending first leg; reason 7 is named by its number.
    form_->SetStrategyAtPrice('B', "97");
    form_->SetStrategyAtPrice('S', "97");
    // This click comes last so that a first leg is waiting when the clearing runs.
    form_->SetStrategyAtPrice('B', "96");
    form_->ClearAllStrategies(7);
    EXPECT_TRUE(form_->Engine()->Settings().empty());
    EXPECT_EQ(skOco, form_->OcoHolder()->Kind);
    // The clearing writes one line when it starts and one when it is done, both with the reason,
    // so an interrupted clearing would show in the log.
    const std::string log = LogText();
    EXPECT_NE(std::string::npos, log.find("<強制清除所有策略><原因：代號 7><開始執行>"));
    EXPECT_NE(std::string::npos, log.find("<強制清除所有策略><原因：代號 7><執行完畢>"));

    // A screenshot of the pending first leg.
    QImage shot(form_->size(), QImage::Format_ARGB32);
    form_->render(&shot);
    shot.save(QString::fromStdString(ScreenshotPath("ladder_oco_pending_leg.png")));
}

// Two notices that end strategies without the user: each clears what the engine holds and leaves
// the OCO holder alone.
TEST_F(LadderCommands, ALostQuoteLinkOrALeftSessionClearsTheSettingsButNotTheFirstLeg)
{
    Hold(2);
    plat::test::MessageBoxRecorder boxes(IDOK);
    ASSERT_TRUE(form_->SetStrategyMode(2));
    form_->SetPriceType(1, true);
    // Builds the state to be cleared: 97 and 103 make a complete pair, and 96 stays behind as a
    // waiting first leg. An ASSERT in a lambda leaves the lambda alone, so the call is wrapped to
    // end the test.
    const auto setBoth = [&] {
        form_->SetStrategyAtPrice('B', "97");
        form_->SetStrategyAtPrice('S', "103");
        form_->SetStrategyAtPrice('B', "96");
        ASSERT_EQ(1u, form_->Engine()->Settings().size());
        ASSERT_EQ(skOco, form_->OcoHolder()->Kind);
    };
    ASSERT_NO_FATAL_FAILURE(setBoth());
    // The quote link lost (90/2).
    SendMessage(form_->Handle(), WM_QUOTEUPDATE, 0, 90 | 2 << 8);
    // The notice packs two bytes: 90 | 2 << 8 is 602, with 90 in the low byte and 2 in the next.
    // SendMessage returns after the form has handled it, so the result can be checked at once.
    EXPECT_TRUE(form_->Engine()->Settings().empty());
    EXPECT_EQ(skOco, form_->OcoHolder()->Kind);
    EXPECT_EQ(1, Count(LogText(), "<強制清除所有策略><原因：看盤斷線><開始執行>"));
    EXPECT_EQ(1, Count(LogText(), "<強制清除所有策略><原因：看盤斷線><執行完畢>"));
    // The symbol's session leaves normal trading (90/13): reason 3; another symbol's notice
    // changes nothing.
    form_->SetStrategyAtPrice('S', "104");
    // The sell at 104 completes the leg that was left waiting at 96, which shows that this leg
    // survived the clearing in a usable state.
    ASSERT_EQ(1u, form_->Engine()->Settings().size());
    // The copy has the same key as the held symbol and differs in its address. The form must
    // therefore tell its own symbol by the record pointer, and a comparison by key would clear the
    // settings here.
    records::TQuoteSymbolRecord other = quote_;
    other.FUTTRDSTAT = 2;
    SendMessage(form_->Handle(), WM_QUOTEUPDATE, reinterpret_cast<WPARAM>(&other), 90 | 13 << 8);
    EXPECT_EQ(1u, form_->Engine()->Settings().size());
    // The same status on the form's own record now counts, and the notice carries that record's
    // address.
    quote_.FUTTRDSTAT = 2;
    SendMessage(form_->Handle(), WM_QUOTEUPDATE, reinterpret_cast<WPARAM>(&quote_), 90 | 13 << 8);
    EXPECT_TRUE(form_->Engine()->Settings().empty());
    EXPECT_EQ(1, Count(LogText(), "<強制清除所有策略><原因：盤別改變，進入非可交易時段><執行完畢>"));
}

// Leaving a strategy that has something running raises a question. The test declines once, then
// accepts, and the engine and the radio buttons must agree after both.
TEST_F(LadderCommands, SwitchingAwayFromRunningStopsAsksAndCancelKeepsThem)
{
    Hold(2);
    plat::test::MessageBoxRecorder boxes(IDOK);
    ASSERT_TRUE(form_->SetStrategyMode(3));
    form_->Engine()->AddStopOrder(3, 'B', 1, 0, pkMarket, 5, 5, '0', 'T', "100");
    // The setting is put into the engine directly, with no click or fill behind it, so the test
    // depends on nothing but HasActive being true.
    form_->Engine()->AddSetting([] {
        TFlushSetting s;
        s.Kind = skStopLimit;
        s.Quantity = 1;
        s.Cond1 = {};
        s.Cond1.Operator = opGreaterEqual;
        s.Cond1.TriggerPriceText = "105";
        s.Cond1.TriggerPrice = 105;
        s.Cond1.Side = 'S';
        return s;
    }());
    ASSERT_TRUE(form_->Engine()->HasActive());
    boxes.Clear();
    // One Cancel is queued for the first click. The second click gets the recorder's usual OK.
    boxes.AnswerNext({IDCANCEL});
    form_->RBtnTouchPrice->click();
    EXPECT_EQ(1, boxes.Count());
    // The click had already moved the check mark to the touch button, so declining must put it
    // back to the stop-limit button as well as keep the mode.
    EXPECT_EQ(3, form_->StrategyMode());
    EXPECT_TRUE(form_->RBtnStopLimit->Checked());
    EXPECT_TRUE(form_->Engine()->HasActive());
    // OK clears them and logs the switch.
    form_->RBtnTouchPrice->click();
    EXPECT_EQ(1, form_->StrategyMode());
    EXPECT_FALSE(form_->Engine()->HasActive());
    EXPECT_NE(std::string::npos, LogText().find("<切換策略><停損停利 => 觸價>"));
    // Strategy 3 without its ticks still switches and says what it needs.
    form_->EditStopProfit->SetText("0");
    // The boxes of the switch above are dropped, so the last message can come from nothing but the
    // call below.
    boxes.Clear();
    // The message is advice and no refusal: the call returns true although the profit ticks are 0.
    EXPECT_TRUE(form_->SetStrategyMode(3));
    EXPECT_EQ("請設定停損停利檔位。", boxes.Last().text);
}

TEST_F(LadderCommands, EveryStrategyHasItsHint)
{
    // A hint is made of a strategy part and a quick-order part. With both off, just the stop line
    // remains; free style adds the instructions for quick orders in mode 0, and a line that they
    // are stopped in mode 2.
    const struct {
        int mode;
        bool free;
        const char* hint;
    } cases[] = {
        {0, false, " == 停止執行策略 =="},
        {0, true, " == 停止執行策略 ==\n\n == 執行搶價下單==\n請在「委買」或「委賣」欄位中點擊即可委託下單。"},
        {1, false, " == 執行策略 : 觸價 ==\n請在「觸價」欄位中點擊即可設定觸發條件。"},
        {2, true, " == 執行策略 : OCO ==\n請在「OCO」欄位中點擊即可設定觸發條件。\n\n == 停止搶價下單 =="},
        {3, false,
         " == 執行策略 : 停損停利 ==\n請先在「委買」或「委賣」欄位中點擊產生委託單，待委託單成交後即開始執行策略。"},
        {4, false,
         " == 執行策略 : 移動停損 ==\n請先在「委買」或「委賣」欄位中點擊產生委託單，待委託單成交後即開始執行策略。"},
    };
    // Switching to a strategy may raise a message about its ticks, so a recorder stands ready even
    // though the boxes are not checked here.
    plat::test::MessageBoxRecorder boxes(IDOK);
    for (const auto& c : cases) {
        form_->SetStrategyMode(c.mode);
        form_->SetFreeStyle(c.free);
        EXPECT_EQ(c.hint, form_->BuildStrategyHint()) << c.mode;
    }
}

// Switching a strategy restores default choices, and the log must tell such a change from one made
// by hand. Counts are used rather than a search, since a line written twice would be wrong too.
TEST_F(LadderCommands, StrategyRadiosCheckTheirDefaultsAndLogTheChange)
{
    Hold(2);
    plat::test::MessageBoxRecorder boxes(IDOK);
    // Without free style the quick-order mode sends with "自動" only.
    EXPECT_FALSE(form_->OrderTypeOpen->isEnabled());
    EXPECT_FALSE(form_->OrderTypeClose->isEnabled());
    EXPECT_TRUE(form_->OrderTypeAuto->Checked());
    // In Qt isVisible is true only when the parents are shown as well, so these checks need the
    // form on the screen.
    EXPECT_TRUE(form_->CBBtnMarketBuy->isVisible());
    EXPECT_FALSE(form_->ButtonDelStrategyAll->isVisible());
    form_->RBtnTouchPrice->click();
    EXPECT_FALSE(form_->CBBtnMarketBuy->isVisible());
    EXPECT_TRUE(form_->ButtonDelStrategyAll->isVisible());
    EXPECT_TRUE(form_->ButtonMovingClosePos->isVisible());
    form_->RBtnStopLimit->click();
    EXPECT_TRUE(form_->OrderTypeOpen->Checked());
    EXPECT_EQ(1, Count(LogText(), "<切換倉別><新倉><註：切換策略後倉別恢復預設>"));
    // 新倉 already checked: no position line for the next switch.
    form_->RBtnMovingStopLoss->click();
    // The count is still the 1 from the switch before: a default that is already checked is no
    // change and writes nothing.
    EXPECT_EQ(1, Count(LogText(), "<切換倉別>"));
    // A user's choice is "手動切換".
    form_->OrderTermIOC->click();
    EXPECT_NE(std::string::npos, LogText().find("<切換委託條件><IOC><註：手動切換>"));
    // The hint for a future follows the time in force just clicked, so IOC stands in the text.
    EXPECT_EQ("市價 IOC 買進", form_->MarketButtonHint('B'));

    // An option has no "當沖": the mode's default comes back with its hint.
    form_->SetFreeStyle(true);
    form_->RBtnStopStrategy->click();
    form_->OrderTypeDayTrade->click();
    // This fails early if the future did not allow "當沖"; without it, the later loss of the choice
    // would prove nothing.
    ASSERT_TRUE(form_->OrderTypeDayTrade->Checked());
    form_->RBtnTouchPrice->click();
    // Checked again because changing the strategy may put the default position back, and the
    // option has to arrive while "當沖" is the choice.
    form_->OrderTypeDayTrade->click();
    Hold(2, true);
    // Run directly after the option is held: it disables the choice, and since a disabled button
    // must not stay checked, it falls back to the default and logs why.
    form_->UpdateDayTradeChoice();
    EXPECT_FALSE(form_->OrderTypeDayTrade->isEnabled());
    EXPECT_TRUE(form_->OrderTypeAuto->Checked());
    EXPECT_NE(std::string::npos, LogText().find("<切換倉別><自動><註：切換商品後因為當沖選項功能異動，倉別恢復預設>"));

    // Stocks name the checked time in force.
    Hold(1);
    form_->SetOrderTerm(2);
    EXPECT_EQ("市價 FOK 賣出", form_->MarketButtonHint('S'));
}

// Checks which buttons belong to the quick-order mode and which to a strategy, then the layout
// around them. The position checks compare edges of neighbouring panels, so they hold for other
// panel heights.
TEST_F(LadderCommands, TheStrategyBarOfEachMode)
{
    Hold(2);
    plat::test::MessageBoxRecorder boxes(IDOK);
    for (const int mode : {0, 1, 3}) {
        form_->SetStrategyMode(mode);
        EXPECT_EQ(mode != 0, form_->GroupBoxOrderPriceType->isVisible()) << mode;
        EXPECT_EQ(mode == 0, form_->ButtonDelAllOrder->isVisible()) << mode;
        EXPECT_EQ(mode != 0, form_->ButtonDelStrategyAll->isVisible()) << mode;
        EXPECT_EQ(mode == 0, form_->ButtonClosePos->isVisible()) << mode;
        EXPECT_EQ(mode != 0, form_->ButtonMovingClosePos->isVisible()) << mode;
        // "洗價紀錄" stays whole on the bar, which takes one line in the quick-order mode, and
        // the ladder starts right under the buttons.
        const QRect history(form_->ButtonHistoryLog->mapTo(form_->PanelClientTop2, QPoint(0, 0)),
                            form_->ButtonHistoryLog->size());
        // The button's corner is mapped into the panel's coordinates first, because its own
        // position is relative to its direct parent.
        EXPECT_TRUE(form_->PanelClientTop2->rect().contains(history)) << mode;
        EXPECT_EQ(mode == 0, form_->PanelClientTop2->height() < 40) << mode;
        // QRect's bottom() is top + height - 1, the last row inside, so the next free row is one
        // further.
        EXPECT_EQ(form_->PanelClientTop4->geometry().bottom() + 1, form_->GridQuote->y()) << mode;
        QImage shot(form_->size(), QImage::Format_ARGB32);
        form_->render(&shot);
        shot.save(QString::fromStdString(ScreenshotPath(("ladder_mode_" + std::to_string(mode) + ".png").c_str())));
    }
    // The status line ends with the window at any height, as in a desk's frame.
    for (const int height : {720, 690, 600}) {
        form_->resize(648, height);
        // The point at the bar's own height is its lower edge. Mapped into the form it must equal
        // the window height, with no gap below and nothing cut off.
        EXPECT_EQ(height, form_->StatusBar->mapTo(form_, QPoint(0, form_->StatusBar->height())).y()) << height;
        // The grid takes up what is left over when the height changes, so its lower edge must meet
        // the upper edge of the bottom panel.
        EXPECT_EQ(form_->PanelClientBottom->mapTo(form_, QPoint(0, 0)).y(),
                  form_->GridQuote->mapTo(form_, QPoint(0, form_->GridQuote->height())).y())
            << height;
    }
}

// The preset buttons at two widths: the narrow window shows fewer, and what the hidden ones hold
// is neither lost nor cut from the saved presets; the shortcut buttons at two heights.
TEST_F(LadderCommands, PresetAndShortcutButtonsFollowTheWindowAndKeepWhatTheyHide)
{
    // Counts the buttons shown from the front and then requires the rest to be hidden, so a gap in
    // the row fails too. isHidden is used because it reflects the button's own state and not that
    // of its parents.
    const auto shown = [](const auto& buttons) {
        std::size_t n = 0;
        while (n < buttons.size() && !buttons[n]->isHidden())
            ++n;
        for (std::size_t i = n; i < buttons.size(); ++i)
            EXPECT_TRUE(buttons[i]->isHidden()) << i;
        return n;
    };
    // 548 pixels beside the left panel: seven buttons of 64 and "設定" right after them.
    ASSERT_EQ(548, form_->PanelQtySelector->width());
    // The "設定" button takes 48 pixels and each preset 64: (548 - 48) / 64 is 7 after rounding
    // down. Seven buttons end at 448, which is where "設定" begins.
    EXPECT_EQ(7u, shown(form_->QtyButtons));
    EXPECT_EQ(7 * 64, form_->ButtonOrderQtySetup->x());
    EXPECT_EQ(64, form_->QtyButtons[1]->x());
    EXPECT_EQ(QSize(64, 25), form_->QtyButtons[0]->size());
    EXPECT_TRUE(form_->QtyButtons[0]->font().bold());

    form_->resize(1000, 720);
    ASSERT_EQ(13u, shown(form_->QtyButtons)) << "(900 - 48) / 64";
    // Index 10 is the last of the eleven presets. The buttons beyond it have no value and show
    // "--".
    EXPECT_EQ("100", form_->QtyButtons[10]->Caption());
    EXPECT_EQ("--", form_->QtyButtons[12]->Caption());
    // A preset set on the wide window past the module's eleven.
    form_->ButtonOrderQtySetupClick(nullptr);
    form_->QtyButtonEdit(form_->QtyButtons[12]);
    form_->EditQtySetup->SetText("7");
    form_->EditQtySetupChange(nullptr);
    form_->ButtonQtyCloseClick(nullptr);
    // The untouched twelfth button is written as "--" so that 7 keeps its place as the thirteenth;
    // leaving it out would move the 7 one button forward when the list is read.
    EXPECT_EQ("1,3,5,10,20,50,60,70,80,90,100,--,7", form_->QuantityPresets());
    QImage wide(form_->size(), QImage::Format_ARGB32);
    form_->render(&wide);
    wide.save(QString::fromStdString(ScreenshotPath("ladder_presets_wide.png")));

    // Narrow again, still in edit mode: the hidden buttons keep their captions, an edit of a
    // shown one keeps every preset.
    form_->resize(648, 720);
    EXPECT_EQ(7u, shown(form_->QtyButtons));
    // Hiding a button must leave its caption alone, since the saved list is built from the hidden
    // ones too.
    EXPECT_EQ("7", form_->QtyButtons[12]->Caption());
    EXPECT_EQ(clRed, form_->QtyButtons[6]->FontColor()) << "edit mode";
    form_->QtyButtonEdit(form_->QtyButtons[1]);
    form_->TrackBarQtySetup->SetPosition(42);
    form_->TrackBarQtySetupChange(nullptr);
    form_->ButtonQtyCloseClick(nullptr);
    // The second preset went from 3 to 42 while six buttons were out of sight, and the entries
    // behind the seventh are unchanged.
    EXPECT_EQ("1,42,5,10,20,50,60,70,80,90,100,--,7", form_->QuantityPresets());
    form_->ButtonOrderQtySetupClick(nullptr);
    TStringStream out;
    form_->ExportParam(&out);
    // The export carries the whole list as well, even though the window is narrow at this moment.
    EXPECT_NE(std::string::npos, out.DataString().find("OrderQtySets=1,42,5,10,20,50,60,70,80,90,100,--,7"));
    // A window that never showed a button still saves its preset.
    form_->resize(1000, 720);
    EXPECT_EQ("42", form_->QtyButtons[1]->Caption());
    EXPECT_EQ("7", form_->QtyButtons[12]->Caption());

    // Shortcuts: as many as the panel below "商品設定" holds, 26 pixels each.
    std::vector<records::TQuoteSymbolRecord> symbols(30);
    // Holds addresses into the symbols vector, which got its full size of 30 beforehand; growing
    // it later would move the records and leave these pointers behind.
    std::vector<records::TQuoteSymbolRecord*> chosen;
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        symbols[i].Key.exc = 2;
        std::snprintf(symbols[i].Key.sno, sizeof symbols[i].Key.sno, "TXF%02zu", i);
        chosen.push_back(&symbols[i]);
    }
    form_->OnSymbolsChosen(chosen);
    for (const int height : {720, 570}) {
        form_->resize(648, height);
        const std::size_t n = shown(form_->SymbolButtons);
        const int below = form_->ButtonSymbolSetup->y() + form_->ButtonSymbolSetup->height();
        // The space below "商品設定" divided by 26 rounds down, so a button that would fit only in
        // part is not shown.
        EXPECT_EQ(static_cast<std::size_t>((form_->PanelLeft->height() - below) / 26), n) << height;
        ASSERT_GT(n, 2u);
        EXPECT_EQ(static_cast<int>(n - 1) * 26, form_->SymbolButtons[n - 1]->y());
        EXPECT_EQ("TXF01", form_->SymbolButtons[1]->Caption());
        // The tag is the button's index into the shortcut records, so it must stay in step when
        // the window changes size.
        EXPECT_EQ(static_cast<std::intptr_t>(n - 1), form_->SymbolButtons[n - 1]->Tag());
        // Buttons that are made or shown on a resize must not draw the keyboard focus away from
        // the ladder.
        EXPECT_FALSE(form_->SymbolButtons[n - 1]->hasFocus() || form_->SymbolButtons[0]->focusPolicy() != Qt::NoFocus);
        EXPECT_EQ(30u, form_->ShortcutRecords().size()) << "the records stay whole";
    }
    QImage low(form_->size(), QImage::Format_ARGB32);
    form_->render(&low);
    low.save(QString::fromStdString(ScreenshotPath("ladder_shortcuts_low.png")));
    // Those hidden on the short window are named again on the tall one.
    const std::size_t shortCount = shown(form_->SymbolButtons);
    form_->resize(648, 720);
    // The first button that the short window hid is now shown with its own symbol. to_string
    // writes no leading zero, while the names have two digits, so the comparison counts on
    // shortCount being at least 10.
    EXPECT_EQ("TXF" + std::to_string(shortCount), form_->SymbolButtons[shortCount]->Caption());
    EXPECT_EQ(static_cast<std::intptr_t>(shortCount), form_->SymbolButtons[shortCount]->Tag());
}

// Closing goes by kind of position: each kind gets its own log line, and its lots are cut into
// orders of at most 499. The second half does the same for futures, which may be long and short at
// once.
TEST_F(LadderCommands, TheCloseButtonSendsEveryPositionOnceAtMarket)
{
    plat::test::MessageBoxRecorder boxes(IDOK);
    Hold(1);
    // 1200000 shares are 1200 lots, sent as 499 + 499 + 202. The 3000 margin shares are 3 lots and
    // go out as a separate order with trade type '1'.
    form_->Symbol()->StockPosition.CashYesterday = 1200000;
    form_->Symbol()->StockPosition.MarginYesterday = 3000;
    form_->ButtonClosePosClick(nullptr);
    ASSERT_EQ(4u, sent.size());
    const std::uint32_t shares[] = {499000, 499000, 202000, 3000};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shares[i], sent[i].OrderQty);
        EXPECT_EQ('S', sent[i].Side);
        EXPECT_STREQ("S0", sent[i].Price);
        EXPECT_EQ(i < 3 ? '0' : '1', sent[i].TradeType);
    }
    const std::string log = LogText();
    // One line for the position with its total of 1200 lots, although three orders went out for
    // it.
    EXPECT_EQ(1, Count(log, "<庫存出清><現股><買賣：賣出><數量：1200><價格：市價>"));
    EXPECT_EQ(1, Count(log, "<庫存出清><融資昨餘 -> 融資賣出><數量：3><價格：市價>"));
    // The reserves have not been read again: a second click closes nothing twice.
    sent.clear();
    form_->ButtonClosePosClick(nullptr);
    // The position fields still hold the old numbers at this point, so the form must remember what
    // it has already sent; going by the fields alone would sell the stock twice.
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ("沒有庫存數量可以執行出清!", boxes.Last().text);

    Hold(2);
    form_->Symbol()->FuturesPosition.NetLong = 3;
    form_->Symbol()->FuturesPosition.NetShort = 2;
    form_->ButtonClosePosClick(nullptr);
    // Long and short are not netted against each other: 3 are sold and 2 bought in two orders.
    ASSERT_EQ(2u, sent.size());
    EXPECT_EQ('S', sent[0].Side);
    EXPECT_EQ(3u, sent[0].OrderQty);
    EXPECT_EQ('B', sent[1].Side);
    EXPECT_EQ(2u, sent[1].OrderQty);
    for (const auto& o : sent) {
        EXPECT_EQ('1', o.TradeType);
        EXPECT_STREQ("T0", o.Price);
        EXPECT_STREQ("MTL", o.PriceType);
    }
    sent.clear();
    form_->Symbol()->FuturesPosition = {};
    // Reading the positions again after they were emptied brings the form to "nothing held", and
    // the message is the one for futures.
    form_->ReloadPositions();
    form_->ButtonClosePosClick(nullptr);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ("沒有留倉數量可以執行平倉!", boxes.Last().text);

    // In strategy 3 the button asks to clear first; declining sends nothing.
    form_->Symbol()->FuturesPosition.NetLong = 1;
    // One long lot was set just before, so there is something to close and an empty list of orders
    // can come from the declined question alone.
    form_->SetStrategyMode(3);
    form_->Engine()->AddSetting([] {
        TFlushSetting s;
        s.Kind = skStopLimit;
        s.Quantity = 1;
        s.Cond1.Operator = opGreaterEqual;
        s.Cond1.TriggerPriceText = "105";
        s.Cond1.Side = 'S';
        return s;
    }());
    boxes.AnswerNext({IDCANCEL});
    form_->ButtonClosePosClick(nullptr);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(3, form_->StrategyMode());
}

// The setting is handed to StrategyTriggered directly, without the engine or a price change, so
// the test covers the sending alone: the cutting, the log and what follows a refusal.
TEST_F(LadderCommands, ATriggeredStockSettingGoesOutIn499sAndARefusedChunkIsLogged)
{
    Hold(1);
    TFlushSetting setting;
    setting.State = 1;
    setting.Kind = skTouch;
    setting.Number = "A";
    setting.Cond1.Side = 'B';
    // In lots: 1000 is cut into 499 + 499 + 2, which makes 499000, 499000 and 2000 shares.
    setting.Quantity = 1000;
    setting.TradeType = '0';
    setting.ProductClass = 'C';
    setting.PriceKind = pkMarket;
    EXPECT_TRUE(form_->StrategyTriggered(setting));
    ASSERT_EQ(3u, sent.size());
    EXPECT_EQ(499000u, sent[0].OrderQty);
    EXPECT_EQ(499000u, sent[1].OrderQty);
    EXPECT_EQ(2000u, sent[2].OrderQty);
    // The line is written for each order sent, and it names the setting's full 1000 rather than
    // the size of the chunk.
    EXPECT_EQ(
        3,
        Count(LogText(),
              "<觸到價送單><策略：觸價><策略編號：A><條件一><委託單：買賣=買進,委託價格=市價,種類=現股,數量=1000>"));

    // The link refuses the second chunk: the others still go, one message follows the walk.
    sent.clear();
    // The second chunk is refused with code 9 and the third accepted. The return value is false as
    // soon as one chunk fails.
    answers = {0, 9, 0};
    plat::test::MessageBoxRecorder boxes(IDOK);
    EXPECT_FALSE(form_->StrategyTriggered(setting));
    EXPECT_EQ(3u, sent.size());
    // No box may open while the chunks are being sent, because its message loop could let other
    // events in between two orders. The message is left for later and arrives once events are
    // pumped.
    EXPECT_EQ(0, boxes.Count());
    const std::string log = LogText();
    // The 3 lines of the first run plus 2 for the accepted chunks. The refused one gets the
    // failure line below, with its own size of 499.
    EXPECT_EQ(5, Count(log, "<委託單：買賣=買進,委託價格=市價,種類=現股,數量=1000>"));
    EXPECT_EQ(1, Count(log, "<觸到價送單><策略：觸價><策略編號：A><條件一><送單失敗><數量=499><代碼=9>"));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return boxes.Count() > 0; }, 5000));
    EXPECT_EQ(1, boxes.Count());
}

// ShowFor fills the dialog from the position totals and preselects one. Executing passes ticks,
// side, lots and two class letters to OnExecute, which here just collects them.
TEST_F(LadderCommands, TheMovingCloseDialogOffersThePositionsAndHandsOverTheChoice)
{
    plat::test::MessageBoxRecorder boxes(IDOK);
    auto* dialog = new TFormMovingClosePos(Application);
    // The global is set by hand so that TearDown finds the dialog and frees it.
    FormMovingClosePos = dialog;
    struct Call {
        int ticks;
        char side;
        std::int32_t lots;
        char tradeType, productClass;
    };
    std::vector<Call> calls;
    // The list is caught by reference and ends with this test, so a hand-over has to happen before
    // the test returns.
    dialog->OnExecute = [&](int t, char s, std::int32_t l, char tt, char pc) { calls.push_back({t, s, l, tt, pc}); };

    TStockPositionSummary stock{};
    TFuturesPositionSummary futures{};
    // Stock sold today is closed by buying it back: 3000 shares over a unit of 1000 are shown as
    // -3 and handed over as 3 lots with side 'B'.
    stock.CashSoldToday = 3000;
    // Unit 0 of a stock divides by 1000; ticks beyond the range are held in it.
    dialog->ShowFor(1, "台積電", futures, stock, 'C', 0, 0);
    EXPECT_EQ(1000, dialog->Unit());
    // The 0 passed in is raised to 1. The other end is checked below, where 20000 becomes 9999.
    EXPECT_EQ("1", dialog->EditMovingTicks->Text());
    EXPECT_EQ("移動出清：", dialog->Label1->Caption());
    EXPECT_EQ("買 -3 張", dialog->RBtnStockBuyQty->Caption());
    EXPECT_TRUE(dialog->RBtnStockBuyQty->Checked());
    dialog->ButtonExecuteClick(nullptr);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ('B', calls[0].side);
    EXPECT_EQ(3, calls[0].lots);
    EXPECT_EQ('0', calls[0].tradeType);
    // After the hand-over the dialog must be ready for another run, with its button enabled again.
    EXPECT_FALSE(dialog->Busy());
    EXPECT_TRUE(dialog->ButtonExecute->isEnabled());

    // Margin of today passes '1', margin of earlier days '2', short of earlier days '1'.
    const struct {
        // Pointers to members let one loop fill a different position field and look at a different
        // button in each row.
        std::int32_t TStockPositionSummary::*field;
        TRadioButton* TFormMovingClosePos::*button;
        char side, tradeType;
    } stocks[] = {
        {&TStockPositionSummary::MarginBoughtToday, &TFormMovingClosePos::RBtnLendBuyTodayQty, 'S', '1'},
        {&TStockPositionSummary::MarginYesterday, &TFormMovingClosePos::RBtnLendBuyPrevQty, 'S', '2'},
        {&TStockPositionSummary::ShortYesterday, &TFormMovingClosePos::RBtnBorrowSellPrevQty, 'B', '1'},
    };
    for (const auto& c : stocks) {
        // A fresh record with one field set, so the expected button can be preselected for no
        // other reason.
        TStockPositionSummary one{};
        one.*c.field = 2000;
        calls.clear();
        dialog->ShowFor(1, "台積電", futures, one, 'C', 1000, 20000);
        EXPECT_EQ("9999", dialog->EditMovingTicks->Text());
        EXPECT_TRUE((dialog->*c.button)->Checked());
        dialog->ButtonExecuteClick(nullptr);
        ASSERT_EQ(1u, calls.size());
        EXPECT_EQ(c.side, calls[0].side);
        EXPECT_EQ(c.tradeType, calls[0].tradeType);
        EXPECT_EQ(2, calls[0].lots);
    }

    // Long 2 and short 1: the short is preselected and closes by buying.
    futures.NetLong = 2;
    // With both sides held the short one is taken: it closes by buying 1 lot, and the long 2 are
    // merely shown.
    futures.NetShort = 1;
    calls.clear();
    dialog->ShowFor(1, "台指期", futures, stock, 'T', 1, 3);
    EXPECT_EQ("買 2 口", dialog->LabelRsvLong->Caption());
    EXPECT_TRUE(dialog->RBtnRsvShort->Checked());
    dialog->ButtonExecuteClick(nullptr);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ('B', calls[0].side);
    EXPECT_EQ(1, calls[0].lots);
    EXPECT_EQ('9', calls[0].tradeType);
    EXPECT_EQ(3, calls[0].ticks);
    // Ticks that are no number say so and hand over nothing.
    dialog->ShowFor(1, "台指期", futures, stock, 'T', 1, 3);
    dialog->EditMovingTicks->SetText("x");
    calls.clear();
    dialog->ButtonExecuteClick(nullptr);
    // The check happens before the callback, so the ladder gets no half-filled call.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ("停損檔數設定錯誤!", boxes.Last().text);

    QImage shot(dialog->size(), QImage::Format_ARGB32);
    dialog->ShowFor(1, "台指期", futures, stock, 'T', 1, 3);
    dialog->render(&shot);
    shot.save(QString::fromStdString(ScreenshotPath("ladder_moving_close_futures.png")));
    dialog->ShowFor(1, "台積電", futures, stock, 'C', 1000, 3);
    dialog->render(&shot);
    shot.save(QString::fromStdString(ScreenshotPath("ladder_moving_close_stock.png")));
}

// A box that belongs to one ladder would block the dialog for another, so showing it for a new
// handle answers the old ladder's boxes with Cancel.
TEST_F(LadderCommands, ShowingForAnotherLadderCancelsTheBoxesOfTheFirst)
{
    auto* dialog = new TFormMovingClosePos(Application);
    FormMovingClosePos = dialog;
    dialog->ShowFor(form_->Handle(), "台指期", {}, {}, 'T', 1, 1);
    int result = 0;
    // This recorder lets the box really open, as the wait for OpenMessageBoxes below needs one on
    // the screen.
    plat::test::MessageBoxRecorder real(0);
    // MessageBox blocks until it is answered, so the second ShowFor has to be queued beforehand.
    // The timer fires inside the box's own event loop.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(plat::test::PumpUntil([] { return !plat::OpenMessageBoxes().empty(); }, 5000));
        // Handle 2 stands for another ladder; any value other than the form's handle would do.
        dialog->ShowFor(2, "台指期", {}, {}, 'T', 1, 1);
    });
    result = MessageBox(form_->Handle(), "等待", "策略搶價", MB_OKCANCEL);
    EXPECT_EQ(IDCANCEL, result);
}

// Confirming the dialog switches the ladder to the moving stop and adds a setting for the position
// already held, with no order sent first.
TEST_F(LadderCommands, AConfirmedMovingCloseSetsTheMovingStop)
{
    Hold(1);
    // The moving stop starts from the last price, so the engine must know the quote record before
    // the confirmation.
    form_->Engine()->SetSymbol(&quote_);
    plat::test::MessageBoxRecorder boxes(IDOK);
    form_->SetPriceType(1, true);
    // Without a last price the engine says so and sets nothing.
    quote_.LAST = NAN;
    form_->MovingCloseConfirmed(4, 'B', 2, '2', 'C');
    EXPECT_TRUE(form_->Engine()->Settings().empty());
    EXPECT_NE(std::string::npos, LogText().find("<新增移動平倉設定><錯誤：商品沒有即時價>"));
    quote_.LAST = 100;
    // 600 lots are more than one order of 499 may carry. The user is told so, and the setting
    // still keeps the full 600.
    form_->MovingCloseConfirmed(4, 'S', 600, '0', 'C');
    EXPECT_EQ(4, form_->StrategyMode());
    EXPECT_TRUE(form_->RBtnMovingStopLoss->Checked());
    EXPECT_TRUE(boxes.Saw("庫存商品數量 600 大於可下單數量 499"));
    EXPECT_EQ("4", form_->EditMoveStopLoss->Text());
    // The log names the ticks, side and quantity as handed over, so the entry can be compared with
    // the dialog's choice.
    EXPECT_NE(std::string::npos, LogText().find("<使用者執行移動平倉><策略：移動停損><停損檔位=4,買賣=賣出,數量=600>"));
    ASSERT_EQ(1u, form_->Engine()->Settings().size());
    const TFlushSetting& s = *form_->Engine()->Settings()[0];
    EXPECT_EQ(skMovingStop, s.Kind);
    EXPECT_EQ(600, s.Quantity);
    // The 4 ticks are the distance of the stop; they must not end up as a price offset.
    EXPECT_EQ(0, s.OffsetTicks);
    EXPECT_EQ(4, s.StopLossTicks);
}

// Follows the presets through edit mode: a click means "use this quantity" outside it and "edit
// this button" inside it. The timer handler is called directly, so the pulse is checked without
// waiting.
TEST_F(LadderCommands, PresetButtonsPulseInEditModeAndStoreTheirCaptions)
{
    form_->ShowQtySets();
    TSpeedButton* first = form_->QtyButtons[0];
    TSpeedButton* second = form_->QtyButtons[1];
    form_->QtyButtonClick(second);
    // Outside edit mode the click copies the caption, the second preset, into the order quantity.
    EXPECT_EQ("3", form_->EditOrderQty->Text());
    form_->ButtonOrderQtySetupClick(nullptr);
    EXPECT_TRUE(form_->QtyEditMode());
    EXPECT_EQ("完成", form_->ButtonOrderQtySetup->Caption());
    std::vector<int> sizes;
    for (int i = 0; i < 7; ++i) {
        form_->TimerQtySetupTimer();
        sizes.push_back(first->font().pointSize());
    }
    // The pulse is a cycle of five sizes, 8, 10, 12, 10, 8, and then starts over, which puts two
    // 8s next to each other.
    EXPECT_EQ((std::vector<int>{8, 10, 12, 10, 8, 8, 10}), sizes);
    // The edited button stays at 10 while its editor is open.
    form_->QtyButtonEdit(second);
    ASSERT_TRUE(form_->PanelQtySetup->isVisible());
    EXPECT_EQ(second, form_->EditedQtyButton());
    // The track bar starts from the button's present caption, so opening the editor changes
    // nothing by itself.
    EXPECT_EQ(3, form_->TrackBarQtySetup->Position());
    for (int i = 0; i < 3; ++i) {
        form_->TimerQtySetupTimer();
        EXPECT_EQ(10, second->font().pointSize());
    }
    // Out-of-range quantities become 1; the track bar sets the caption.
    for (const char* text : {"0", "101", "x"}) {
        form_->EditQtySetup->SetText(text);
        form_->EditQtySetupChange(nullptr);
        // Allowed are 1 to 100. The text is corrected in the field itself, for a value on either
        // side of the range and for one that is no number.
        EXPECT_EQ("1", form_->EditQtySetup->Text()) << text;
    }
    form_->TrackBarQtySetup->SetPosition(42);
    form_->TrackBarQtySetupChange(nullptr);
    EXPECT_EQ("42", second->Caption());
    // The editor moves to another button without being closed in between; the 42 on the second
    // button must survive that.
    form_->QtyButtonEdit(first);
    form_->ButtonQtyClearClick(nullptr);
    EXPECT_EQ("--", first->Caption());
    // Leaving the editor stores the captions.
    form_->ButtonQtyCloseClick(nullptr);
    EXPECT_FALSE(form_->PanelQtySetup->isVisible());
    // The cleared first button is saved as "--", which keeps the other presets at their places.
    EXPECT_EQ("--,42,5,10,20,50,60,70,80,90,100", form_->QuantityPresets());
    form_->ButtonOrderQtySetupClick(nullptr);
    EXPECT_FALSE(form_->QtyEditMode());
    EXPECT_EQ("設定", form_->ButtonOrderQtySetup->Caption());
    // A "--" button opens the editor out of edit mode too.
    form_->QtyButtonClick(first);
    EXPECT_TRUE(form_->PanelQtySetup->isVisible());
    EXPECT_EQ(first, form_->EditedQtyButton());
}

// The shortcuts are saved as text and must lead to the same records in another form, so the test
// compares pointers and not just names.
TEST_F(LadderCommands, ChosenShortcutsAreWrittenByKeyAndReadBack)
{
    records::TQuoteSymbolRecord stock{};
    stock.Key.exc = 1;
    std::strcpy(stock.Key.sno, "2330");
    records::TQuoteSymbolRecord future{};
    future.Key.exc = 2;
    std::strcpy(future.Key.sno, "TXFC4");
    form_->OnSymbolsChosen({&stock, &future});
    EXPECT_EQ(2u, form_->ShortcutRecords().size());
    TStringStream out;
    form_->ExportParam(&out);
    // Each symbol is its exchange as eight hexadecimal digits, a dot and its code, joined by
    // commas in the order chosen.
    EXPECT_NE(std::string::npos, out.DataString().find("SymbolSets=0x00000001.2330,0x00000002.TXFC4"));
    // The saved text finds the same records again.
    static records::TQuoteSymbolRecord* records[] = {&stock, &future};
    // The entry point is a plain function pointer, so the lambda can't capture anything; it
    // reaches the records through the static array. A symbol it doesn't know gives null.
    pricelink::FindSymbol = [](const records::TSymbolKey* key) -> records::TQuoteSymbolRecord* {
        for (records::TQuoteSymbolRecord* r : records)
            if (r->Key.exc == key->exc && std::strcmp(r->Key.sno, key->sno) == 0)
                return r;
        return nullptr;
    };
    auto* other = CreateForm<TPointExpertForm>(Application);
    TStringStream in(out.DataString());
    other->ImportParam(&in);
    EXPECT_EQ((std::vector<records::TQuoteSymbolRecord*>{&stock, &future}), other->ShortcutRecords());
    // The lookup is taken away as soon as the import has been checked, so that no later test finds
    // these local records through it.
    pricelink::FindSymbol = nullptr;
    // The second form is not the fixture's and is freed here; without the question it can close
    // without a user.
    other->SetAskBeforeClose(false);
    other->Free();
}

// "商品設定" on the ladder opens the selector with the ladder's shortcuts; an order changed there
// and taken with "套用" comes back as the ladder's buttons, and the selector goes.
TEST_F(LadderCommands, TheSelectorsApplyPutsItsListOnTheLaddersButtons)
{
    records::TQuoteSymbolRecord stock{};
    stock.Key.exc = 1;
    std::strcpy(stock.Key.sno, "2330");
    records::TQuoteSymbolRecord future{};
    future.Key.exc = 2;
    std::strcpy(future.Key.sno, "TXFC4");
    // The stock is first and the future second, so moving one row is enough to see the order
    // change.
    form_->OnSymbolsChosen({&stock, &future});
    ASSERT_EQ("2330", form_->SymbolButtons[0]->Caption());

    // A real mouse event rather than a call of the handler, so the button's connection is tested
    // as well.
    QTest::mouseClick(form_->ButtonSymbolSetup, Qt::LeftButton);
    symbolselector::TFormSymbolSelector* dialog = symbolselector::FormSymbolSelector;
    ASSERT_NE(nullptr, dialog);
    ASSERT_EQ(3, dialog->GridSymbols->RowCount()) << "a header and the two shortcuts";
    // Row 1 is the first shortcut below the header, the stock, and moving it down puts the future
    // in front.
    dialog->GridSymbols->SetRow(1);
    QTest::mouseClick(dialog->ButtonMoveDown, Qt::LeftButton);
    ASSERT_EQ("套用", dialog->ButtonClose->Caption());
    QTest::mouseClick(dialog->ButtonClose, Qt::LeftButton);

    // The selector is freed through the event loop after the click, so events are pumped until its
    // global pointer is null.
    EXPECT_TRUE(plat::test::PumpUntil([] { return symbolselector::FormSymbolSelector == nullptr; }));
    // The records are compared by address: the ladder must get back the ones it handed over, in
    // the new order and with none added.
    EXPECT_EQ((std::vector<records::TQuoteSymbolRecord*>{&future, &stock}), form_->ShortcutRecords());
    EXPECT_EQ("TXFC4", form_->SymbolButtons[0]->Caption());
    EXPECT_EQ("2330", form_->SymbolButtons[1]->Caption());
    EXPECT_FALSE(form_->SymbolButtons[1]->isHidden());
}

} // namespace

} // namespace laddercommands_test
