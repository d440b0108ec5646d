// The general modify/delete dialog as the batch and report modules open it: through the export
// CreateModDelOrderForm, for report nodes that BrokerLink built from the loopback order server's
// reports and for tickets not yet sent.
#include "order/ticketkit/tests/moddelhost.h"

#include "order/ticketkit/formmoddelorder.h"
#include "order/ticketkit/formpricetable.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/orders/orderreport.h"
#include "common/records/orderrecords.h"
#include "common/records/ticketrequests.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"
#include "testsupport/ticktable.h"

#include <QtGui/QKeyEvent>
#include <QtTest/QTest>

#include <memory>

namespace moddelorder_test {

namespace {

// Opens the dialog through the kit's export and checks what comes back: the result code, the
// fields written into the request and ticket, and the recorded message boxes. Report-mode tests
// have the loopback server report an order, take its node, let ReportRequest build the ticket and
// request, and pass Show a lambda that works the controls. Show blocks until the dialog closes, so
// the lambda has to end with a click or key that closes it. Result 1 means confirmed, 2 cancelled
// or refused. The dialog writes through the request's pointers, so ticket and request have to
// outlive Show.
class TicketKitModDel : public tickettest::ModDelHost {
protected:
    void SetUp() override
    {
        ModDelHost::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so this check is
        // what stops the lookup below from running on a half-prepared host.
        if (HasFatalFailure())
            return;
        // The export is the kit's form pointer variable, so this is the address of a pointer. One
        // lookup serves the whole test: *Registered is null while no dialog exists and names the
        // form while one is up.
        Registered = reinterpret_cast<TFormModDelOrder**>(GetProcAddress(Kit, "_FormModDelOrder"));
        ASSERT_TRUE(Registered);
    }

    // Opens the dialog through the export; act runs inside its modal loop and must close it.
    std::int32_t Show(records::TModDelRequest& request, BYTE mode, const std::function<void(TFormModDelOrder*)>& act)
    {
        // The helper queues act on a zero timer before it makes the blocking call, so act runs
        // from the dialog's own event loop. Afterwards it waits for *Registered to become null, so
        // a second Show in the same test cannot pick up the previous form.
        return tickettest::RunModDelDialog(CreateModDel, Registered, request, mode, act);
    }

    // The report-mode request of a node, with its ticket.
    records::TModDelRequest ReportRequest(records::ReportEntry* node, TOrderForm& ticket, char function = 'C')
    {
        ticket.AssignFromEntrust(node->Main);
        // Value-initialised so that fields not set below, such as Reentered and RaiseAllowed,
        // start out defined; the tests read or override them later.
        records::TModDelRequest r{};
        r.FunctionCode = function;
        r.Report = node;
        // Shares per lot: 4000 remaining shares show as 4, and a typed 1 cancels 1000. Tests that
        // count contracts overwrite it with 1 after this call.
        r.TradeUnit = 1000;
        r.ReenterAllowed = 1;
        r.Ticket = &ticket;
        return r;
    }
    static std::int32_t Key(records::ReportEntry* node)
    {
        // BookKeep's lookup takes a 32-bit key, so the node's address is narrowed to one. The step
        // through intptr_t is needed because a pointer cannot be cast directly to a narrower
        // integer. The result has to equal the key under which the dialog queues its ticket.
        return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(node));
    }

    TFormModDelOrder** Registered = nullptr;
};

// A regular-lot order of 5000 shares with 1000 filled: 4 lots left; cutting 1 lot leaves 3000
// shares and cancels 1000.
TEST_F(TicketKitModDel, ReportModeCutsLotsInShares)
{
    records::ReportEntry* node = Working("A0001", "2330", "C", "5000", "600", "1000");
    ASSERT_NE(nullptr, node);
    TOrderForm ticket;
    records::TModDelRequest r = ReportRequest(node, ticket);
    EXPECT_EQ(1, Show(r, 0, [](TFormModDelOrder* d) {
                  EXPECT_EQ("4", d->LabelQty->Caption());
                  EXPECT_EQ("委託單位：", d->Label6->Caption());
                  EXPECT_EQ(std::string("改  單"), d->Caption());
                  EXPECT_EQ("9A95-2222222", d->LabelCSEQ->Caption());
                  EXPECT_NE(std::string::npos, d->LabelSno->Caption().find("台積電")) << d->LabelSno->Caption();
                  EXPECT_TRUE(d->EditPrice->isVisible());
                  EXPECT_EQ("0", d->EditQty->Text()) << "a price change is allowed: the cancel quantity starts at 0";
                  modulewindows::Shot(d, "ticketkit_moddelorder.png");
                  d->EditQty->SetText("1");
                  d->BitBtn1->Click();
              }));
    // 5000 ordered less 1000 filled less 1000 cancelled. The ticket holds shares although the edit
    // was given lots.
    EXPECT_EQ(3000, ticket.OrderQty);
    EXPECT_EQ(1000, ticket.CancelQty);
    // A pure quantity cut stays a change; compare the futures price change, where the dialog turns
    // the code into 'D'.
    EXPECT_EQ('C', r.FunctionCode);
}

// A new price with nothing cancelled: on the stock exchange a direct change; on the futures
// exchange a delete and re-entry whose ticket BookKeep gets as a copy.
TEST_F(TicketKitModDel, PriceChangeDirectOrByReentry)
{
    records::ReportEntry* stock = Working("B0001", "2330", "C", "5000", "600", "1000");
    ASSERT_NE(nullptr, stock);
    TOrderForm stockTicket;
    records::TModDelRequest r = ReportRequest(stock, stockTicket);
    EXPECT_EQ(1, Show(r, 0, [](TFormModDelOrder* d) {
                  // The quantity edit is left at its initial 0, so the price is the only change
                  // and the whole remainder of 5000 - 1000 = 4000 shares stays in the order.
                  d->EditPrice->SetText("610");
                  d->BitBtn1->Click();
              }));
    EXPECT_EQ('C', r.FunctionCode);
    EXPECT_EQ(0, stockTicket.CancelQty);
    EXPECT_EQ(4000, stockTicket.OrderQty);
    EXPECT_EQ(0, r.Reentered);
    const std::string stockPrice(r.NewPrice);
    // NewPrice may carry leading blanks, so the comparison starts at the first other character.
    // The assertion has to come first: with an all-blank price the position would be npos and
    // substr would throw.
    ASSERT_NE(std::string::npos, stockPrice.find_first_not_of(' ')) << "no new price";
    EXPECT_EQ("610", stockPrice.substr(stockPrice.find_first_not_of(' ')));
    // A direct change queues nothing for re-entry, so BookKeep has no ticket under this node's
    // key.
    EXPECT_EQ(nullptr, bookkeep::GetOrdFormObj(Key(stock)));

    records::ReportEntry* futures = Working("B0002", "TXFC4", "T", "3", "17000");
    ASSERT_NE(nullptr, futures);
    // Allocated on the heap so that the test can free it while BookKeep's copy is still in use.
    auto* futuresTicket = new TOrderForm();
    r = ReportRequest(futures, *futuresTicket);
    // The assignment above replaced the whole request and brought the unit back to 1000, so this
    // has to follow it. With a unit of 1 the order's 3 contracts count as 3.
    r.TradeUnit = 1;
    EXPECT_EQ(1, Show(r, 0, [](TFormModDelOrder* d) {
                  EXPECT_EQ("委託口數：", d->Label6->Caption());
                  d->EditPrice->SetText("17100");
                  d->BitBtn1->Click();
              }));
    // The request comes back as a delete, and Reentered says that a new order is to follow it.
    // ReenterAllowed is the caller's input and is left as it was.
    EXPECT_EQ('D', r.FunctionCode);
    EXPECT_EQ(1, r.ReenterAllowed);
    EXPECT_EQ(1, r.Reentered);
    EXPECT_EQ("17100", std::string(r.NewPrice).substr(std::string(r.NewPrice).find_first_not_of(' ')));
    TOrderForm* queued = bookkeep::GetOrdFormObj(Key(futures));
    ASSERT_NE(nullptr, queued);
    EXPECT_NE(futuresTicket, queued) << "BookKeep owns a copy; the caller keeps its ticket";
    // Nothing was typed as cancelled, yet the delete takes out all 3 contracts and the new order
    // is for the same 3.
    EXPECT_EQ(3, queued->CancelQty);
    EXPECT_EQ(3, queued->OrderQty);
    // The caller frees its own ticket as it always did.
    delete futuresTicket;
    // Looked up again after the delete: had BookKeep kept the caller's pointer instead of a copy,
    // this would read freed memory.
    EXPECT_EQ(3, bookkeep::GetOrdFormObj(Key(futures))->OrderQty);
}

// The report check's refusals keep the dialog open with their messages.
TEST_F(TicketKitModDel, ReportModeRefusals)
{
    // Three remainders are set up: 2 lots untouched, nothing left because all 2000 shares are
    // filled, and 2 option contracts.
    records::ReportEntry* node = Working("E0001", "2330", "C", "2000", "600");
    records::ReportEntry* done = Working("E0002", "2330", "C", "2000", "600", "2000");
    records::ReportEntry* option = Working("E0003", "TXO10000C4", "O", "2", "100");
    ASSERT_TRUE(node && done && option);
    struct TCase {
        records::ReportEntry* node;
        const char* price; // null: untouched
        // Typed into the quantity edit in lots for the stock orders, so "2" on the first node
        // means 2 x 1000 = 2000 shares, its whole remainder.
        const char* cancel;
        const char* message;
        // What the quantity edit shows after the refusal. The dialog resets it, so the first case
        // types 2 and finds 0.
        const char* quantityAfter;
    } const cases[] = {
        {node, "610", "2", "取消數量錯誤！", "0"}, // the whole remainder with a new price
        {done, nullptr, "1", "刪改單錯誤，已無剩餘量！", "0"},
        {node, "600.0", "0", "取消數量錯誤！", "0"}, // the same price written another way
        {option, nullptr, "0", "取消數量錯誤！", "0"},
    };
    for (const TCase& c : cases) {
        TOrderForm ticket;
        records::TModDelRequest r = ReportRequest(c.node, ticket);
        // The host's answerer only appends, so without this the comparison with exactly one
        // message would also see the boxes of earlier cases.
        Boxes.clear();
        EXPECT_EQ(2,
                  Show(r, 0,
                       [&](TFormModDelOrder* d) {
                           // Leaving the edit alone differs from typing the same price: the
                           // "600.0" case shows that prices are compared by value, since it is
                           // refused as no change against 600.
                           if (c.price)
                               d->EditPrice->SetText(c.price);
                           d->EditQty->SetText(c.cancel);
                           d->BitBtn1->Click();
                           // The host answers the message box itself, so Click returns with the
                           // refusal already handled and the dialog still up. BitBtn2 then closes
                           // it, which gives the result 2.
                           EXPECT_TRUE(d->isVisible()) << c.message;
                           EXPECT_EQ(c.quantityAfter, d->EditQty->Text()) << c.message;
                           d->BitBtn2->Click();
                       }))
            << c.message;
        EXPECT_EQ(std::vector<std::string>{c.message}, Boxes);
        EXPECT_EQ('C', r.FunctionCode);
    }
}

// A delete cancels the remainder in shares.
TEST_F(TicketKitModDel, ReportModeDelete)
{
    records::ReportEntry* node = Working("D0001", "2330", "C", "3000", "600");
    ASSERT_NE(nullptr, node);
    TOrderForm ticket;
    records::TModDelRequest r = ReportRequest(node, ticket, 'D');
    EXPECT_EQ(1, Show(r, 0, [](TFormModDelOrder* d) {
                  EXPECT_EQ(std::string("刪  單"), d->Caption());
                  EXPECT_FALSE(d->EditPrice->isVisible());
                  // No quantity is typed: confirming a delete takes the whole remainder, here 3000
                  // shares with no fills, and leaves an order quantity of 0.
                  d->BitBtn1->Click();
              }));
    EXPECT_EQ(3000, ticket.CancelQty);
    EXPECT_EQ(0, ticket.OrderQty);
}

// Ticket mode: the price alone comes back in the request; a foreign-futures delete has nothing
// to confirm; a missing report node in report mode is refused at once.
TEST_F(TicketKitModDel, TicketModeAndRefusedRequests)
{
    // Ticket mode has no report node: the order is described by the ticket alone, Report stays
    // null and the mode byte passed to Show is 1.
    TOrderForm futures = StockTicket("TXFC4", 'T');
    futures.Exchange = 2;
    futures.OrderQty = 2;
    futures.Price = records::CodePageText(" 17000");
    futures.FunctionCode = 'C';
    records::TModDelRequest r{};
    r.FunctionCode = 'C';
    r.SubMode = 1;
    r.Ticket = &futures;
    EXPECT_EQ(1, Show(r, 1, [](TFormModDelOrder* d) {
                  EXPECT_FALSE(d->EditQty->isVisible()) << "price only";
                  d->EditPrice->SetText("17050");
                  d->BitBtn1->Click();
              }));
    // Here the changed code lands in the ticket itself: the futures price change went in as 'C'
    // and comes out as 'D'.
    EXPECT_EQ('D', futures.FunctionCode);
    EXPECT_EQ("17050", std::string(r.NewPrice).substr(std::string(r.NewPrice).find_first_not_of(' ')));

    TOrderForm foreign = StockTicket("ESZ4", 'S');
    foreign.Exchange = 2;
    records::TModDelRequest del{};
    del.FunctionCode = 'D';
    del.Ticket = &foreign;
    // Confirming neither closes the dialog nor yields a result, so the lambda has to cancel;
    // without that last click the modal loop would not end.
    EXPECT_EQ(2, Show(del, 1, [](TFormModDelOrder* d) {
                  d->BitBtn1->Click();
                  EXPECT_TRUE(d->isVisible());
                  d->BitBtn2->Click();
              }));

    records::TModDelRequest empty{};
    empty.FunctionCode = 'C';
    empty.Ticket = &foreign;
    // Calls the export directly, because no form comes up: Show would wait for a visible dialog
    // and fail. The ticket is present, so the null Report in mode 0 is the only thing lacking.
    EXPECT_EQ(2, CreateModDel(nullptr, &empty, 0));
    EXPECT_EQ(nullptr, *Registered);
}

// Keys by their codes: 45 and 109 (keypad minus) cancel, 43, 107 (keypad plus) and F12 confirm,
// space does nothing.
TEST_F(TicketKitModDel, Keys)
{
    records::ReportEntry* node = Working("K0001", "2330", "C", "3000", "600");
    ASSERT_NE(nullptr, node);
    // The codes are virtual-key codes, not characters. 45 is Insert and 43 is Execute, though the
    // same numbers are '-' and '+' in ASCII, which is why those two Qt keys stand in the table.
    struct TCase {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::int32_t result;
    } const cases[] = {{Qt::Key_Insert, Qt::NoModifier, 2},
                       {Qt::Key_Minus, Qt::KeypadModifier, 2},
                       {Qt::Key_Execute, Qt::NoModifier, 1},
                       {Qt::Key_Plus, Qt::KeypadModifier, 1},
                       {Qt::Key_F12, Qt::NoModifier, 1}};
    for (const TCase& c : cases) {
        TOrderForm ticket;
        records::TModDelRequest r = ReportRequest(node, ticket);
        EXPECT_EQ(c.result,
                  Show(r, 0,
                       [&](TFormModDelOrder* d) {
                           // A quantity is needed for the confirming keys: with 0 and an unchanged
                           // price the report check would refuse and the dialog would stay open.
                           d->EditQty->SetText("1");
                           // Space must neither press a focused button nor reach the edit, so both
                           // the dialog's visibility and the text are checked.
                           QTest::keyClick(d, Qt::Key_Space);
                           EXPECT_TRUE(d->isVisible());
                           EXPECT_EQ("1", d->EditQty->Text());
                           // A key that did nothing must not leave the dialog up for good.
                           QTimer::singleShot(3000, d, [d, key = c.key] {
                               ADD_FAILURE() << "the dialog stayed open on key " << key;
                               d->BitBtn2->Click();
                           });
                           // Built by hand so that the keypad modifier arrives exactly as listed.
                           // sendEvent delivers synchronously and does not take ownership, so an
                           // event on the stack is fine. No release is sent, since the press may
                           // already have closed the form.
                           QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
                           QApplication::sendEvent(d, &press);
                       }))
            << c.key;
    }
}

// An OCO order's touch and chase prices step by the contract's tick and stop at zero; the
// quantity and numerator edits take a decimal point (the checks refuse what is not a whole
// quantity); a class S order steps its remaining quantity up to what is left.
TEST_F(TicketKitModDel, StepArrowsOfTouchChaseAndRemainingQuantity)
{
    using plat::test::OrderServer;
    // Counted before sending, so that the wait below ends on this push's closing notice and not on
    // one that arrived earlier.
    const int ends = CountKind(NoticeKind(2, 14));
    // The first body carries the tick table, with a step of 1 from 0 to 999999, and the second
    // closes the list. Both have to be in before the dialog opens, because the arrows take their
    // step from it.
    ASSERT_TRUE(
        server_.SendBodies({OrderServer::Body({{1, "2"},
                                               {2, "14"},
                                               {51, "2"},
                                               {168, "0"},
                                               {169, "0"},
                                               {170, "20000101"},
                                               {171, "99991231"},
                                               {172, "0:999999:1|"},
                                               {26, "points"}}),
                            OrderServer::Body({{1, "2"}, {2, "14"}, {59, "1"}, {51, "2"}, {62, "20240102000000"}})}));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return CountKind(NoticeKind(2, 14)) > ends; }));

    const Pairs oco = {{13, "TXFC4"}, {12, "T"},        {9, "O0001"},    {17, "B"},
                       {51, "2"},     {19, "20240102"}, {21, "20240102"}};
    SendReports({{1,
                  With(oco,
                       {{6, "I"},
                        {24, "Y"},
                        {10, "O0001"},
                        {14, "2"},
                        {16, "17000"},
                        {101, "OCO"},
                        {216, "17050"},
                        {217, "1"},
                        {20, "90000.000"}})}});
    records::ReportEntry* node = ReportOf("O0001");
    ASSERT_NE(nullptr, node);
    TOrderForm ticket;
    records::TModDelRequest r = ReportRequest(node, ticket);
    r.TradeUnit = 1;
    EXPECT_EQ(1, Show(r, 0, [](TFormModDelOrder* d) {
                  ASSERT_TRUE(d->PanelOCO->isVisible());
                  ASSERT_TRUE(d->UpDownStopPrice->isVisible());
                  // From the reported 17050 one step up gives 17051, and two steps down from there
                  // give 17049.
                  d->UpDownStopPrice->Step(btNext);
                  EXPECT_EQ("17051", d->EditStopPrice->Text());
                  d->UpDownStopPrice->Step(btPrev);
                  d->UpDownStopPrice->Step(btPrev);
                  EXPECT_EQ("17049", d->EditStopPrice->Text());
                  // The chase price starts at 1: the first step down reaches 0 and the second has
                  // no effect, so one step up gives 1 and not 0.
                  d->UpDownRecoverPrice->Step(btPrev);
                  d->UpDownRecoverPrice->Step(btPrev);
                  EXPECT_EQ("0", d->EditRecoverPrice->Text()) << "a chase price stops at zero";
                  d->UpDownRecoverPrice->Step(btNext);
                  EXPECT_EQ("1", d->EditRecoverPrice->Text());
                  // The price arrow steps the same way (spreads aside, a single contract stays above 0).
                  d->UpDownPrice->Step(btNext);
                  EXPECT_EQ("17001", d->EditPrice->Text());
                  d->UpDownPrice->Step(btPrev);
                  d->UpDownPrice->Step(btPrev);
                  EXPECT_EQ("16999", d->EditPrice->Text());
                  // Puts back the reported price so that the confirm below is a plain quantity
                  // cut; with a different price it would be handled as a price change.
                  d->EditPrice->SetText("17000");
                  d->EditQty->clear();
                  d->EditQty->setFocus();
                  // Typed key by key because the edit filters keystrokes; SetText would not show
                  // which characters it accepts.
                  QTest::keyClicks(d->EditQty, "1.5");
                  EXPECT_EQ("1.5", d->EditQty->Text()) << "the quantity edit takes a decimal point";
                  QTest::keyClicks(d->EditQty, "x");
                  EXPECT_EQ("1.5", d->EditQty->Text()) << "letters stay out";
                  d->EditQty->SetText("1");
                  d->BitBtn1->Click();
              }));
    // 2 contracts less the 1 cancelled leaves 1.
    EXPECT_EQ(1, ticket.CancelQty);
    EXPECT_EQ(1, ticket.OrderQty);

    const Pairs foreign = {{13, "TXFC4"}, {12, "S"},        {9, "S0001"},    {17, "B"},
                           {51, "2"},     {19, "20240102"}, {21, "20240102"}};
    SendReports({{1,
                  With(foreign,
                       {{6, "I"},
                        {24, "Y"},
                        {10, "S0001"},
                        {14, "4"},
                        {112, "4"},
                        {16, "17000"},
                        {101, "ROD"},
                        {20, "90000.000"}})}});
    records::ReportEntry* remaining = ReportOf("S0001");
    ASSERT_NE(nullptr, remaining);
    // Both passes end in a cancel, so the second starts from 4 again. Without the permission the
    // steps run 4, 4 (held at the remainder), 3, 2; with it they run 4, 5, 4, 3.
    for (const bool raise : {false, true}) {
        TOrderForm t;
        records::TModDelRequest s = ReportRequest(remaining, t);
        s.RaiseAllowed = raise ? 1 : 0;
        EXPECT_EQ(2, Show(s, 0, [raise](TFormModDelOrder* d) {
                      ASSERT_TRUE(d->UpDownQty->isVisible());
                      EXPECT_EQ("委託餘量：", d->Label6->Caption());
                      // For this class the edit holds the quantity to remain, so it starts at 4,
                      // unlike the cancel quantity that starts at 0 in the stock dialog.
                      EXPECT_EQ("4", d->EditQty->Text());
                      d->UpDownQty->Step(btNext);
                      EXPECT_EQ(raise ? "5" : "4", d->EditQty->Text()) << "raise allowed: " << raise;
                      d->UpDownQty->Step(btPrev);
                      d->UpDownQty->Step(btPrev);
                      EXPECT_EQ(raise ? "3" : "2", d->EditQty->Text());
                      d->BitBtn2->Click();
                  }));
    }
}

// A foreign order's new price is checked within its exchange category: an order of an exchange
// the category table lists is changed; one of an exchange without a category is refused without
// a message, the dialog staying open.
TEST_F(TicketKitModDel, AForeignPriceChangeNeedsTheExchangeCategory)
{
    // The server's texts travel in code page 950 while the literals here are UTF-8, so names are
    // converted before they are sent.
    const auto big5 = [](const char* text) { return plat::Utf8ToCp950(text); };
    // Both rows belong to exchange 17, and the second points to the first through field 127.
    // Exchange 18 gets no row, which is what makes its order the refused case.
    ASSERT_NO_FATAL_FAILURE(PushList(
        2, 25,
        {{{126, "7"},
          {127, "-1"},
          {51, "17"},
          {52, "-1"},
          {109, "CBT"},
          {53, big5("芝加哥期交所")},
          {67, "1"},
          {90, "1"}},
         {{126, "8"}, {127, "7"}, {51, "17"}, {52, "-1"}, {109, "Z"}, {53, big5("美國公債")}, {67, "1"}, {90, "2"}}}));
    ASSERT_NO_FATAL_FAILURE(
        Download(17, -1, {{{13, "ZBH4"}, {109, "Z"}, {46, "202403"}, {89, "20240320"}, {189, "1"}}}));
    ASSERT_NO_FATAL_FAILURE(
        Download(18, -1, {{{13, "QQQH4"}, {109, "QQQ"}, {46, "202403"}, {89, "20240320"}, {189, "1"}}}));
    ASSERT_NO_FATAL_FAILURE(
        PushExchangeInfo({{51, "17"}, {12, "S"}, {32, "16"}, {42, "1"}, {21, "20240102"}, {109, "Z"}}));
    struct TCase {
        const char* orderNo;
        const char* symbol;
        const char* exchange;
        std::int32_t result;
    } const cases[] = {{"F0001", "ZBH4", "17", 1}, {"F0002", "QQQH4", "18", 2}};
    for (const TCase& c : cases) {
        const Pairs order = {{13, c.symbol},   {12, "S"},  {9, c.orderNo},   {17, "B"},
                             {51, c.exchange}, {52, "-1"}, {19, "20240102"}, {21, "20240102"}};
        SendReports({{1,
                      With(order,
                           {{6, "I"},
                            {24, "Y"},
                            {10, c.orderNo},
                            {14, "2"},
                            {112, "2"},
                            {16, "97.5"},
                            {101, "ROD"},
                            {20, "90000.000"}})}});
        records::ReportEntry* node = ReportOf(c.orderNo);
        ASSERT_NE(nullptr, node) << c.symbol;
        // Both symbols have to be known. Otherwise the second order could be refused for lack of a
        // symbol record and the test would not show that the category decides.
        ASSERT_NE(nullptr, TOrderReport(node).GetLegSymbolRecord(0)) << c.symbol;
        TOrderForm ticket;
        records::TModDelRequest r = ReportRequest(node, ticket);
        r.TradeUnit = 1;
        Boxes.clear();
        EXPECT_EQ(c.result,
                  Show(r, 0,
                       [&](TFormModDelOrder* d) {
                           // Only the price changes, from 97.5 to 98. The quantity edit already
                           // holds the remainder for class S, so leaving it alone cancels nothing.
                           d->EditPrice->SetText("98");
                           d->BitBtn1->Click();
                           // Also entered if the order that should be accepted is refused, so the
                           // dialog is closed and the test fails instead of hanging.
                           if (d->Result() != 1) {
                               EXPECT_TRUE(d->isVisible()) << c.symbol;
                               EXPECT_TRUE(Boxes.empty()) << c.symbol << ": " << (Boxes.empty() ? "" : Boxes.front());
                               d->BitBtn2->Click();
                           }
                       }))
            << c.symbol;
        if (c.result == 1) {
            // An accepted change is marked in the ticket as well, and its own Price takes the new
            // value.
            EXPECT_EQ('Y', ticket.PriceChangeFlag);
            EXPECT_EQ("98", ticket.Price.bytes.substr(ticket.Price.bytes.find_first_not_of(' '))) << c.symbol;
        }
    }
}

// The price table of a foreign ticket reads its exchange category: the trust type of the ticket's
// time in force decides the market rows ("T0" the range market, "S0" the market, any other mode
// neither); a time in force the category does not offer, or an exchange without a category,
// opens no table.
TEST_F(TicketKitModDel, AForeignTicketsPriceTableFollowsItsCategorysTrustType)
{
    const auto big5 = [](const char* text) { return plat::Utf8ToCp950(text); };
    // All four codes are made known here, but the category below lists only ROD, IOC and GTC. FOK
    // is thus a valid time in force that this category does not offer.
    std::vector<Pairs> refs;
    for (const char* code : {"ROD", "IOC", "GTC", "FOK"})
        refs.push_back({{131, "101"}, {130, "F"}, {132, code}, {53, code}, {67, "1"}, {90, "1"}});
    ASSERT_NO_FATAL_FAILURE(PushList(2, 26, refs));
    ASSERT_NO_FATAL_FAILURE(PushList(2, 25,
                                     {{{126, "7"},
                                       {127, "-1"},
                                       {51, "17"},
                                       {52, "-1"},
                                       {109, "CBT"},
                                       {53, big5("芝加哥期交所")},
                                       {67, "1"},
                                       {90, "1"}},
                                      {{126, "8"},
                                       {127, "7"},
                                       {51, "17"},
                                       {52, "-1"},
                                       {109, "Z"},
                                       {130, "F"},
                                       {129, "ROD:mkt=T0|IOC:mkt=S0|GTC:mkt=X"},
                                       {53, big5("美國公債")},
                                       {67, "1"},
                                       {90, "2"}}}));
    ASSERT_NO_FATAL_FAILURE(
        Download(17, -1, {{{13, "ZBH4"}, {109, "Z"}, {46, "202403"}, {89, "20240320"}, {189, "1"}}}));
    ASSERT_NO_FATAL_FAILURE(
        Download(18, -1, {{{13, "QQQH4"}, {109, "QQQ"}, {46, "202403"}, {89, "20240320"}, {189, "1"}}}));
    ASSERT_NO_FATAL_FAILURE(
        PushExchangeInfo({{51, "17"}, {12, "S"}, {32, "16"}, {42, "1"}, {21, "20240102"}, {109, "Z"}}));
    // The tick table of both exchanges' symbols.
    HMODULE link = GetModuleHandle("BrokerLink.so");
    // GetModuleHandle only finds a library that is already loaded, so the ticks go into the same
    // BrokerLink instance that the host uses.
    auto importTicks = reinterpret_cast<void (*)(records::TTickBeatEntry*)>(GetProcAddress(link, "ImportTickBeat"));
    ASSERT_NE(nullptr, importTicks);
    ticktest::TickTable ticks(2, {{0, 100000, 0.5}});
    ticks.entry.StartDate = 20000101;
    ticks.entry.dtFinal = 20991231;
    // The entry is imported once per exchange with only the exchange changed. Exchange 18 needs
    // its ticks too, so that missing ticks cannot be the reason its table stays closed.
    for (std::int16_t exchange : {std::int16_t(17), std::int16_t(18)}) {
        ticks.entry.Exchange = exchange;
        importTicks(&ticks.entry);
    }
    // Again the address of a pointer, which may be null until a table has been created; hence the
    // null checks before each use.
    auto** table = reinterpret_cast<TFormPriceTable**>(GetProcAddress(Kit, "_FormPriceTable"));
    ASSERT_NE(nullptr, table);

    struct TCase {
        const char* symbol;
        std::int16_t exchange;
        const char* timeInForce;
        bool opens;
        bool market; // the market row
        bool rangeMarket; // the range-market row
    } const cases[] = {
        {"ZBH4", 17, "ROD", true, false, true},    {"ZBH4", 17, "IOC", true, true, false},
        {"ZBH4", 17, "GTC", true, false, false},   {"ZBH4", 17, "FOK", false, false, false},
        {"QQQH4", 18, "ROD", false, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.symbol) + " " + c.timeInForce);
        // A foreign ticket not yet sent: the table of its own kind, whose market rows the
        // category's trust type decides.
        TOrderForm ticket = StockTicket(c.symbol, 'S');
        ticket.Exchange = c.exchange;
        // Matches the -1 in field 52 of the pushed category rows.
        ticket.SubExchange = -1;
        ticket.OrderQty = 2;
        ticket.Price = records::CodePageText(" 97.5");
        ticket.TimeInForce = records::CodePageText(c.timeInForce);
        ticket.FunctionCode = 'C';
        records::TModDelRequest r{};
        r.FunctionCode = 'C';
        r.SubMode = 1;
        r.Ticket = &ticket;
        // The table form can outlive a case. If it were still visible from the last one, a case
        // that opens nothing would look as if it had opened it.
        if (*table)
            (*table)->Hide();
        Show(r, 1, [&](TFormModDelOrder* d) {
            // The button brings up the price table, and pumping events lets the window appear
            // before its visibility is read.
            d->SpeedButton2->Click();
            plat::test::PumpEvents();
            const bool shown = *table && (*table)->isVisible();
            EXPECT_EQ(c.opens, shown);
            if (shown) {
                EXPECT_EQ(c.market, (*table)->Panels[TFormPriceTable::P1Market]->Visible());
                EXPECT_EQ(c.rangeMarket, (*table)->Panels[TFormPriceTable::P5Mtl]->Visible());
                // Checked for each table that opens, GTC included: there both market rows are
                // hidden, and this row shows that the table still has content.
                EXPECT_TRUE((*table)->Panels[TFormPriceTable::P0]->Visible());
                (*table)->Hide();
            }
            d->BitBtn2->Click();
        });
    }
}

} // namespace

} // namespace moddelorder_test
