// The order confirmation ticket as the order modules see it: shown through CreateGenEntrustForm
// for real order tickets, answered by the user's button or key, with the texts, notes and
// position a user reads on it.
#include "order/ticketkit/tests/tickethost.h"

#include "components/forms/formbuilder.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTextBrowser>

namespace entrustment_test {

namespace {

using tickettest::TicketHost;
using Hint = TFormEntrustment::THint;

using TicketKitEntrustment = TicketHost;

TEST_F(TicketKitEntrustment, NullTicketAnswersZeroAndShowsNothing)
{
    plat::test::MessageBoxRecorder boxes;
    EXPECT_EQ(0, CreateGenEntrustForm(nullptr, nullptr));
    EXPECT_EQ(0, CreateRefEntrustForm(nullptr, nullptr));
    EXPECT_EQ(0, boxes.Count());
    EXPECT_TRUE(tickettest::OpenTickets().empty());
    EXPECT_EQ(nullptr, *Registered);
}

// How the user answers, and what the export answers then. Enter and Space press the button the
// user moved the focus to; as the ticket opens no button has it, so they answer nothing.
TEST_F(TicketKitEntrustment, AnswersByButtonAndKey)
{
    struct TCase {
        const char* what;
        std::function<void(TFormEntrustment*)> act;
        std::int32_t result;
    };
    const TCase cases[] = {
        {"confirm button", [](TFormEntrustment* t) { QTest::mouseClick(t->BitBtn1, Qt::LeftButton); }, 1},
        {"F12", [](TFormEntrustment* t) { QTest::keyClick(t->BitBtn2, Qt::Key_F12); }, 1},
        {"keypad +", [](TFormEntrustment* t) { QTest::keyClick(t, Qt::Key_Plus, Qt::KeypadModifier); }, 1},
        {"cancel button", [](TFormEntrustment* t) { QTest::mouseClick(t->BitBtn2, Qt::LeftButton); }, 2},
        {"keypad -", [](TFormEntrustment* t) { QTest::keyClick(t, Qt::Key_Minus, Qt::KeypadModifier); }, 2},
        {"Esc", [](TFormEntrustment* t) { QTest::keyClick(t, Qt::Key_Escape); }, 2},
        {"window frame", [](TFormEntrustment* t) { t->Close(); }, 2},
        {"Enter on the focused confirm button",
         [](TFormEntrustment* t) {
             QTest::keyClick(t, Qt::Key_Tab);
             ASSERT_EQ(t->BitBtn1, t->focusWidget());
             QTest::keyClick(t->BitBtn1, Qt::Key_Return);
         },
         1},
        {"keypad Enter on the focused confirm button",
         [](TFormEntrustment* t) {
             t->BitBtn1->setFocus();
             QTest::keyClick(t->BitBtn1, Qt::Key_Enter, Qt::KeypadModifier);
         },
         1},
        {"Space on the focused confirm button",
         [](TFormEntrustment* t) {
             t->BitBtn1->setFocus();
             QTest::keyClick(t->BitBtn1, Qt::Key_Space);
         },
         1},
        {"Space on the focused cancel button",
         [](TFormEntrustment* t) {
             t->BitBtn2->setFocus();
             QTest::keyClick(t->BitBtn2, Qt::Key_Space);
         },
         2},
        {"Enter and Space as the ticket opens, then F12",
         [](TFormEntrustment* t) {
             EXPECT_NE(t->BitBtn1, QApplication::focusWidget());
             EXPECT_NE(t->BitBtn2, QApplication::focusWidget());
             QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : t, Qt::Key_Return);
             QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : t, Qt::Key_Space);
             plat::test::PumpEvents();
             EXPECT_TRUE(t->isVisible());
             QTest::keyClick(t, Qt::Key_F12);
         },
         1},
    };
    for (const TCase& c : cases) {
        TOrderForm ticket = StockTicket("2330");
        EXPECT_EQ(c.result, Show(&ticket, c.act)) << c.what;
        EXPECT_TRUE(Acted) << c.what;
        EXPECT_EQ(nullptr, *Registered) << c.what;
        EXPECT_TRUE(tickettest::OpenTickets().empty()) << c.what;
    }
}

// The ticket's control table names the confirm and cancel handlers, and both are written.
TEST_F(TicketKitEntrustment, EveryEventOfTheTicketHasItsHandler)
{
    TOrderForm ticket = StockTicket("2330");
    std::vector<std::string> unbound{"not read"};
    Show(&ticket, [&](TFormEntrustment* t) {
        unbound = formbuilder::UnboundHandlers(t);
        QTest::keyClick(t, Qt::Key_Escape);
    });
    EXPECT_EQ(unbound, (std::vector<std::string>{}));
}

// A stock ticket as the user reads it: caption, account holder, the order line, and the note of a
// symbol that may not be day-traded.
TEST_F(TicketKitEntrustment, StockBuyOfSymbolThatMayNotBeDayTraded)
{
    TOrderForm ticket = StockTicket("2330");
    Show(&ticket, [&](TFormEntrustment* t) {
        EXPECT_EQ("委託確認", t->Caption());
        // The buttons name their keys.
        EXPECT_EQ("確定送出（F12,＋）", t->BitBtn1->Caption());
        EXPECT_EQ("取消（－, Esc）", t->BitBtn2->Caption());
        EXPECT_EQ("王小明", t->LabelName->Caption());
        EXPECT_EQ("9A95-2222222", t->LabelCSEQ->Caption());
        EXPECT_EQ("01/02", t->LabelBDate->Caption());
        EXPECT_EQ("09:00~13:30", t->LabelOpenCloseTime->Caption());
        EXPECT_EQ("買進", t->Label2->Caption());
        EXPECT_EQ("2330\n台積電", t->AdvColumnGrid1->Cells(0, 1));
        EXPECT_EQ("交易類別", t->AdvColumnGrid1->Cells(1, 0));
        EXPECT_EQ("ROD", t->LabeloCondition->Caption());
        EXPECT_TRUE(t->Panel1->isVisible());
        EXPECT_EQ(Hint::NotDayTradable, t->Hint());
        EXPECT_TRUE(t->PanelStockDayTradeHint->isVisible());
        EXPECT_EQ(180, t->PanelBottom->Height());
        EXPECT_NE(-1, t->WebBrowser1->toPlainText().indexOf(QString::fromUtf8("不可現沖")));
        // A board lot of 1000 shares needs no unit note.
        EXPECT_FALSE(t->LabelFutComment->isVisible());
        EXPECT_TRUE(t->Label8->isVisible());
        EXPECT_EQ("證券交易時段中", t->Label8->Caption());
        EXPECT_TRUE(t->ForegroundTimerOn());
        modulewindows::Shot(t, "ticketkit-stock.png");
        QTest::keyClick(t, Qt::Key_F12);
    });
    EXPECT_TRUE(Acted);
}

// The note follows the symbol's day-trade mark and the trade type.
TEST_F(TicketKitEntrustment, DayTradeNotesFollowTheSymbolAndTradeType)
{
    struct TCase {
        const char* code;
        char tradeType;
        char side;
        Hint hint;
        const char* fragment;
    };
    const TCase cases[] = {
        {"2317", '0', 'B', Hint::DayTradeRisk, "請注意當沖風險"},
        {"2330", '0', 'B', Hint::NotDayTradable, "不可現沖"},
        {"2317", '7', 'S', Hint::DayTradeOrder, "反向沖銷"},
        {"2330", '7', 'B', Hint::NotDayTradable, "不可現沖"},
        {"2317", '3', 'S', Hint::None, ""},
    };
    for (const TCase& c : cases) {
        TOrderForm ticket = StockTicket(c.code, 'C', c.tradeType, c.side);
        Show(&ticket, [&](TFormEntrustment* t) {
            EXPECT_EQ(c.hint, t->Hint()) << c.code << c.tradeType;
            EXPECT_EQ(c.hint != Hint::None, t->PanelStockDayTradeHint->isVisible()) << c.code << c.tradeType;
            EXPECT_EQ(c.hint != Hint::None ? 180 : 80, t->PanelBottom->Height());
            EXPECT_NE(-1, t->WebBrowser1->toPlainText().indexOf(QString::fromUtf8(c.fragment)));
            QTest::keyClick(t, Qt::Key_Escape);
        });
        EXPECT_TRUE(Acted);
    }
}

// Odd lots: the trade-type cell of class D, the fee note of class L, and the unit note of a
// symbol traded in single shares.
TEST_F(TicketKitEntrustment, OddLotsAndUnitNotes)
{
    TOrderForm oddLot = StockTicket("2330", 'D');
    Show(&oddLot, [](TFormEntrustment* t) {
        EXPECT_EQ("零股\n現買", t->AdvColumnGrid1->Cells(1, 1));
        EXPECT_FALSE(t->Label11->isVisible());
        EXPECT_FALSE(t->Panel1->isVisible());
        QTest::keyClick(t, Qt::Key_Escape);
    });
    EXPECT_TRUE(Acted);

    TOrderForm intraday = StockTicket("2330", 'L');
    Show(&intraday, [](TFormEntrustment* t) {
        EXPECT_TRUE(t->Label11->isVisible());
        EXPECT_NE(std::string::npos, t->Label11->Caption().find("0.1425"));
        QTest::keyClick(t, Qt::Key_Escape);
    });
    EXPECT_TRUE(Acted);

    TOrderForm single = StockTicket("6666");
    Show(&single, [](TFormEntrustment* t) {
        EXPECT_TRUE(t->LabelFutComment->isVisible());
        EXPECT_EQ("交易單位：1 股", t->LabelFutComment->Caption());
        QTest::keyClick(t, Qt::Key_Escape);
    });
    EXPECT_TRUE(Acted);
}

// The risk warning of a stock in continuous trading names each kind of warning the symbol
// carries, in red in place of the market note; outside continuous trading, or for a futures
// ticket, it stays hidden.
TEST_F(TicketKitEntrustment, TheRiskWarningNamesTheSymbolsWarnings)
{
    struct TCase {
        const char* code;
        const char* disposition;
        const char* abnormal;
        const char* recommended;
        int session;
        const char* warning; // nullptr: no warning shown
    };
    const TCase cases[] = {
        {"1101", "1", "0", "0", 1, "警示：處置股票"},
        {"1102", "0", "1", "1", 1, "警示：異常推薦股票、注意推薦"},
        {"1103", "1", "1", "1", 1, "警示：處置股票、異常推薦股票、注意推薦"},
        {"1104", "0", "0", "0", 1, nullptr},
        {"1105", "1", "0", "0", 2, nullptr},
    };
    std::vector<Pairs> symbols;
    for (const TCase& c : cases)
        symbols.push_back({{13, c.code},
                           {53, plat::Utf8ToCp950("警示股")},
                           {189, "1000"},
                           {43, "110"},
                           {44, "100"},
                           {45, "90"},
                           {520, c.disposition},
                           {521, c.abnormal},
                           {522, c.recommended}});
    ASSERT_NO_FATAL_FAILURE(Download(1, 0, symbols));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.code);
        ASSERT_NO_FATAL_FAILURE(PushExchangeInfo({{51, "1"},
                                                  {12, "C"},
                                                  {32, "1"},
                                                  {42, std::to_string(c.session)},
                                                  {21, "20240102"},
                                                  {194, "09:00~13:30"}}));
        TOrderForm ticket = StockTicket(c.code);
        Show(&ticket, [&](TFormEntrustment* t) {
            EXPECT_EQ(c.warning != nullptr, t->Label10->isVisible());
            if (c.warning) {
                EXPECT_EQ(c.warning, t->Label10->Caption());
                EXPECT_EQ(clRed, t->Label10->FontColor());
                EXPECT_FALSE(t->Label8->isVisible()) << "the warning takes the market note's place";
            }
            QTest::keyClick(t, Qt::Key_Escape);
        });
        EXPECT_TRUE(Acted);
    }
}

// The session times: a futures ticket shows the after-hours market's while that market trades,
// the day market's otherwise; an odd-lot ticket outside continuous trading shows the after-hours
// odd-lot session's.
TEST_F(TicketKitEntrustment, TheSessionTimesOfTheMarketThatTradesNow)
{
    TOrderForm futures = FuturesTicket('B', 1, "ROD");
    struct TCase {
        const char* name;
        TOrderForm* ticket;
        std::vector<Pairs> sessions;
        const char* shown;
    };
    const Pairs dayClosed = {{51, "2"}, {12, "T"}, {32, "7"}, {42, "2"}, {21, "20240102"}, {194, "08:45~13:45"}};
    const Pairs nightOpen = {{51, "12"}, {12, "T"}, {32, "7"}, {42, "1"}, {21, "20240103"}, {194, "15:00~05:00"}};
    const Pairs nightClosed = {{51, "12"}, {12, "T"}, {32, "7"}, {42, "2"}, {21, "20240103"}, {194, "15:00~05:00"}};
    TOrderForm oddLot = StockTicket("2330", 'D');
    // The odd-lot market (kind 3) and its after-hours session (kind 13).
    const Pairs stockClosed = {{51, "1"}, {12, "C"}, {32, "3"}, {42, "2"}, {21, "20240102"}, {194, "09:00~13:30"}};
    const Pairs stockOpen = {{51, "1"}, {12, "C"}, {32, "3"}, {42, "1"}, {21, "20240102"}, {194, "09:00~13:30"}};
    const Pairs oddSession = {{51, "1"}, {12, "C"}, {32, "13"}, {42, "2"}, {21, "20240102"}, {194, "13:40~14:30"}};
    const TCase cases[] = {
        {"futures, the night market trading", &futures, {dayClosed, nightOpen}, "15:00~05:00"},
        {"futures, neither trading", &futures, {dayClosed, nightClosed}, "08:45~13:45"},
        {"odd lot after the close", &oddLot, {oddSession, stockClosed}, "13:40~14:30"},
        {"odd lot in continuous trading", &oddLot, {oddSession, stockOpen}, "09:00~13:30"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Pairs& session : c.sessions)
            ASSERT_NO_FATAL_FAILURE(PushExchangeInfo(session));
        Show(c.ticket, [&](TFormEntrustment* t) {
            EXPECT_EQ(c.shown, t->LabelOpenCloseTime->Caption());
            EXPECT_EQ("", t->LabelOpenCloseTime2->Caption());
            QTest::keyClick(t, Qt::Key_Escape);
        });
        EXPECT_TRUE(Acted);
    }
}

TEST_F(TicketKitEntrustment, FuturesTicketShowsTheContractMonth)
{
    TOrderForm ticket = FuturesTicket('S', 3, "IOC");
    const std::int32_t result = Show(&ticket, [](TFormEntrustment* t) {
        EXPECT_EQ("期貨委託確認", t->Caption());
        EXPECT_EQ("賣出", t->Label2->Caption());
        EXPECT_EQ("TXFC4\n台指期03", t->AdvColumnGrid1->Cells(0, 1));
        EXPECT_EQ("2024年03月", t->AdvColumnGrid1->Cells(1, 1));
        EXPECT_EQ("一般單式", t->LabeloClass->Caption());
        EXPECT_EQ("IOC", t->LabeloCondition->Caption());
        EXPECT_EQ("08:45~13:45", t->LabelOpenCloseTime->Caption());
        EXPECT_EQ("期貨交易時段中", t->Label8->Caption());
        modulewindows::Shot(t, "ticketkit-futures.png");
        QTest::mouseClick(t->BitBtn1, Qt::LeftButton);
    });
    EXPECT_EQ(1, result);
}

// A second ticket asked for while one is open shows on its own and answers for itself; the first
// stays registered and open, no longer pulling itself to the front.
TEST_F(TicketKitEntrustment, SecondTicketWhileOneIsOpen)
{
    TOrderForm first = StockTicket("2330");
    TOrderForm second = StockTicket("2317");
    std::int32_t secondResult = 0;
    const std::int32_t firstResult = Show(&first, [&](TFormEntrustment* registered) {
        EXPECT_TRUE(registered->ForegroundTimerOn());
        QTimer::singleShot(0, [&, registered] {
            ASSERT_TRUE(plat::test::PumpUntil([] { return tickettest::OpenTickets().size() == 2; }));
            EXPECT_EQ(registered, *Registered);
            EXPECT_FALSE(registered->ForegroundTimerOn());
            TFormEntrustment* other = nullptr;
            for (TFormEntrustment* t : tickettest::OpenTickets())
                if (t != registered)
                    other = t;
            ASSERT_NE(nullptr, other);
            EXPECT_FALSE(other->ForegroundTimerOn());
            EXPECT_EQ("2317\n鴻海", other->AdvColumnGrid1->Cells(0, 1));
            QTest::keyClick(other, Qt::Key_F12);
        });
        secondResult = CreateGenEntrustForm(nullptr, &second);
        EXPECT_EQ(registered, *Registered);
        EXPECT_TRUE(registered->isVisible());
        QTest::keyClick(registered, Qt::Key_Escape);
    });
    EXPECT_EQ(1, secondResult);
    EXPECT_EQ(2, firstResult);
    EXPECT_EQ(nullptr, *Registered);
    EXPECT_TRUE(tickettest::OpenTickets().empty());
}

// The ticket's place is kept when it closes; a saved place off every monitor puts it back in the
// middle of one.
TEST_F(TicketKitEntrustment, SavedPositionFarOffScreenIsCentred)
{
    Store("WindowPosition", "EntrustmentX", "50000", 0);
    Store("WindowPosition", "EntrustmentY", "40000", 0);
    TOrderForm ticket = StockTicket("2330");
    int left = 0;
    int top = 0;
    Show(&ticket, [&](TFormEntrustment* t) {
        const TMonitor monitor = Screen->MonitorFromPoint(TPoint{50000, 40000});
        const TRect area = monitor.BoundsRect;
        left = t->Left();
        top = t->Top();
        EXPECT_EQ(area.Left + (area.Width() - t->Width()) / 2, left);
        EXPECT_EQ(area.Top + (area.Height() - t->Height()) / 2, top);
        QTest::keyClick(t, Qt::Key_Escape);
    });
    EXPECT_EQ(left, Stored("WindowPosition", "EntrustmentX", 0));
    EXPECT_EQ(top, Stored("WindowPosition", "EntrustmentY", 0));

    // A place on the monitor is taken as it was saved.
    Store("WindowPosition", "EntrustmentX", "40", 0);
    Store("WindowPosition", "EntrustmentY", "30", 0);
    TOrderForm again = StockTicket("2330");
    Show(&again, [](TFormEntrustment* t) {
        EXPECT_EQ(40, t->Left());
        EXPECT_EQ(30, t->Top());
        QTest::keyClick(t, Qt::Key_Escape);
    });
}

// Option tickets on the option panel: one leg with its price, or two legs with the combined
// price, each leg coloured by call or put and its side word by buy or sell.
TEST_F(TicketKitEntrustment, OptionTicketsShowTheirLegs)
{
    auto optionTicket = [this](const char* compound, const char* secondLeg) {
        TOrderForm t = StockTicket("TXO10000C4", 'O');
        t.Exchange = 2;
        t.SubExchange = 3;
        t.OrderQty = 2;
        t.Price = records::CodePageText(" 150");
        t.CompoundCode = records::CodePageText(compound);
        t.SecondLeg = records::CodePageText(secondLeg);
        return t;
    };
    auto colours = [](TAdvStringGrid* grid, int col, int row) {
        TCellBrush brush;
        TCellFont font;
        grid->CellColors(col, row, 0, brush, font);
        return std::make_pair(brush.Color, font.Color);
    };

    TOrderForm single = optionTicket("IN0  1 001", "");
    Show(&single, [&](TFormEntrustment* t) {
        TAdvStringGrid* grid = t->AdvColumnGrid2;
        EXPECT_EQ("選擇權委託確認", t->Caption());
        EXPECT_TRUE(t->PanelOption->isVisible());
        EXPECT_FALSE(t->PanelFuture->isVisible());
        EXPECT_EQ("平倉", t->LabelocType->Caption());
        EXPECT_EQ("一般單式", t->LabeloClass->Caption());
        EXPECT_EQ("ROD", t->LabeloCondition->Caption());
        EXPECT_EQ("01/02", t->LabelBDate->Caption());
        EXPECT_EQ("08:45~13:45", t->LabelOpenCloseTime->Caption());
        EXPECT_EQ("台指選10000買權", grid->Cells(0, 2));
        EXPECT_EQ("202403", grid->Cells(0, 3));
        EXPECT_EQ("Call", grid->Cells(0, 5));
        EXPECT_EQ("2", grid->Cells(0, 6));
        EXPECT_EQ("150", grid->Cells(0, 7));
        EXPECT_EQ("2024/03/20", grid->Cells(0, 8));
        EXPECT_EQ("--", grid->Cells(1, 1));
        EXPECT_EQ("買進", grid->Cells(0, 1));
        EXPECT_EQ("--", grid->Cells(2, 2));
        EXPECT_EQ(std::make_pair(clRed, clWhite), colours(grid, 0, 1));
        EXPECT_EQ(TColor(8438015), colours(grid, 0, 2).first);
        modulewindows::Shot(t, "ticketkit-option.png");
        QTest::keyClick(t, Qt::Key_Escape);
    });
    EXPECT_TRUE(Acted);

    TOrderForm spread = optionTicket("IN0  01011", "1_TXO10000O4_S");
    Show(&spread, [&](TFormEntrustment* t) {
        TAdvStringGrid* grid = t->AdvColumnGrid2;
        EXPECT_EQ("新倉", t->LabelocType->Caption());
        EXPECT_EQ("價格價差", t->LabeloClass->Caption());
        EXPECT_EQ("150", grid->Cells(1, 1));
        EXPECT_EQ("", grid->Cells(0, 7));
        EXPECT_EQ("台指選10000賣權", grid->Cells(2, 2));
        EXPECT_EQ("Put", grid->Cells(2, 5));
        EXPECT_EQ("賣出", grid->Cells(2, 1));
        EXPECT_EQ(std::make_pair(clBlue, clWhite), colours(grid, 2, 1));
        EXPECT_EQ(clAqua, colours(grid, 2, 3).first);
        QTest::keyClick(t, Qt::Key_F12);
    });
    EXPECT_TRUE(Acted);

    // A compound code shorter than ten characters names no order kind.
    TOrderForm shortCode = optionTicket("    00   ", "");
    Show(&shortCode, [](TFormEntrustment* t) {
        EXPECT_EQ("--", t->LabeloClass->Caption());
        EXPECT_EQ("--", t->LabeloCondition->Caption());
        EXPECT_EQ("--", t->LabelocType->Caption());
        QTest::keyClick(t, Qt::Key_Escape);
    });
    EXPECT_TRUE(Acted);
}

TEST_F(TicketKitEntrustment, ForeignFuturesTicketOnItsOwnPanel)
{
    TOrderForm ticket = StockTicket("CLF4", 'S', '0', 'S');
    ticket.Exchange = 16;
    ticket.SubExchange = -1;
    ticket.OrderQty = 1;
    ticket.Price = records::CodePageText(" 72.5");
    Show(&ticket, [](TFormEntrustment* t) {
        TAdvStringGrid* grid = t->AdvColumnGrid3;
        EXPECT_EQ("海外期貨委託確認", t->Caption());
        EXPECT_TRUE(t->PanelIntFut->isVisible());
        EXPECT_FALSE(t->PanelFuture->isVisible());
        EXPECT_EQ("交易別", grid->Cells(0, 0));
        EXPECT_EQ("交易類別", grid->Cells(0, 4));
        EXPECT_EQ("CLF4", grid->Cells(1, 2));
        EXPECT_FALSE(grid->Cells(1, 0).empty());
        TCellBrush brush;
        TCellFont font;
        grid->CellColors(1, 0, 0, brush, font);
        EXPECT_EQ(clNavy, font.Color);
        QTest::keyClick(t, Qt::Key_Escape);
    });
    EXPECT_TRUE(Acted);
}

// A futures time spread names both months and the spread price; a market price in continuous
// trading carries the market note in red.
TEST_F(TicketKitEntrustment, FuturesTimeSpreadAtMarketPrice)
{
    TOrderForm ticket = StockTicket("TXFB4/C4", 'T', '0', 'B');
    ticket.Exchange = 2;
    ticket.SubExchange = 5;
    ticket.OrderQty = 1;
    ticket.Price = records::CodePageText(" 0");
    ticket.CompoundCode = records::CodePageText("IN0  02012");
    Show(&ticket, [](TFormEntrustment* t) {
        EXPECT_EQ("2024年02月\n2024年03月", t->AdvColumnGrid1->Cells(1, 1));
        EXPECT_EQ("價格", t->AdvColumnGrid1->Cells(3, 0));
        EXPECT_EQ("時間價差", t->LabeloClass->Caption());
        EXPECT_TRUE(t->LabelFutComment->isVisible());
        EXPECT_EQ("*請注意期貨時間價差交易買賣別以遠月為主", t->LabelFutComment->Caption());
        EXPECT_TRUE(t->Label8->isVisible());
        EXPECT_EQ("目前為盤中時段，請注意市價委託的風險。", t->Label8->Caption());
        EXPECT_EQ(clRed, t->Label8->FontColor());
        QTest::keyClick(t, Qt::Key_Escape);
    });
    EXPECT_TRUE(Acted);
}

// A short sale (trade type 4) shows the no-short-sale note only with hint type 4 and only for a
// symbol the term 487 holds for.
TEST_F(TicketKitEntrustment, NoShortSaleNoteFollowsTheRiskTerm)
{
    ASSERT_NO_FATAL_FAILURE(PushNoShortSaleTerm({"2330"}));
    struct TCase {
        const char* hintType;
        const char* code;
        Hint hint;
    };
    const TCase cases[] = {
        {"4", "2330", Hint::NoShortSale},
        {"4", "2317", Hint::None},
        {"0", "2330", Hint::None},
    };
    for (const TCase& c : cases) {
        Store("Property", "HintType", c.hintType);
        TOrderForm ticket = StockTicket(c.code, 'C', '4', 'S');
        Show(&ticket, [&](TFormEntrustment* t) {
            EXPECT_EQ(c.hint, t->Hint()) << c.hintType << " " << c.code;
            if (c.hint == Hint::NoShortSale) {
                EXPECT_NE(-1, t->WebBrowser1->toPlainText().indexOf(QString::fromUtf8("平盤下不可券賣")));
            }
            QTest::keyClick(t, Qt::Key_Escape);
        });
        EXPECT_TRUE(Acted);
    }
}

// The second export shows the same ticket, registered in its own variable and kept in front.
TEST_F(TicketKitEntrustment, ReferenceTicketRegistersItself)
{
    auto* reference = reinterpret_cast<TFormEntrustment**>(GetProcAddress(Kit, "_ReflactorFormEntrustment"));
    ASSERT_NE(nullptr, reference);
    TOrderForm ticket = StockTicket("2330");
    bool seen = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(plat::test::PumpUntil([&] { return *reference && (*reference)->isVisible(); }));
        seen = true;
        EXPECT_EQ(nullptr, *Registered);
        EXPECT_TRUE((*reference)->ForegroundTimerOn());
        QTest::keyClick(*reference, Qt::Key_F12);
    });
    EXPECT_EQ(1, CreateRefEntrustForm(nullptr, &ticket));
    EXPECT_TRUE(seen);
    EXPECT_EQ(nullptr, *reference);
}

// A language change reloads the open tickets' texts, also of a second ticket open beside the
// first; once they are closed a change reaches none of them.
TEST_F(TicketKitEntrustment, LanguageChangeReloadsOpenTickets)
{
    HMODULE language = LoadLibrary((Root.Path() + "CommonLib/TongueBox.so").c_str());
    ASSERT_NE(0u, language);
    auto change = reinterpret_cast<BOOL (*)(std::int32_t)>(GetProcAddress(language, "LanguageChange"));
    ASSERT_NE(nullptr, change);
    TOrderForm first = StockTicket("2330");
    TOrderForm second = StockTicket("2317");
    Show(&first, [&](TFormEntrustment* registered) {
        QTimer::singleShot(0, [&, registered] {
            ASSERT_TRUE(plat::test::PumpUntil([] { return tickettest::OpenTickets().size() == 2; }));
            EXPECT_TRUE(change(0x804));
            for (TFormEntrustment* t : tickettest::OpenTickets()) {
                EXPECT_EQ("委托确认", t->LabelTitle->Caption());
                EXPECT_EQ("确定送出（F12,＋）", t->BitBtn1->Caption());
                // The values go back to their placeholders until the next show.
                EXPECT_EQ("--", t->LabelName->Caption());
            }
            for (TFormEntrustment* t : tickettest::OpenTickets())
                if (t != registered)
                    QTest::keyClick(t, Qt::Key_Escape);
        });
        CreateGenEntrustForm(nullptr, &second);
        QTest::keyClick(registered, Qt::Key_Escape);
    });
    EXPECT_TRUE(Acted);
    EXPECT_TRUE(tickettest::OpenTickets().empty());
    EXPECT_TRUE(change(0x404));
    FreeLibrary(language);
}

// A ticket freed while it shows (its owner going away) answers "not confirmed" and leaves
// nothing registered.
TEST_F(TicketKitEntrustment, TicketFreedWhileOpenAnswersNotConfirmed)
{
    TOrderForm ticket = StockTicket("2330");
    EXPECT_EQ(2, Show(&ticket, [](TFormEntrustment* t) {
                  t->BitBtn1->SetFocus();
                  t->Free();
              }));
    EXPECT_TRUE(Acted);
    EXPECT_EQ(nullptr, *Registered);
    EXPECT_TRUE(tickettest::OpenTickets().empty());
    // The next ticket opens as usual.
    TOrderForm next = StockTicket("2330");
    EXPECT_EQ(1, Show(&next, [](TFormEntrustment* t) { QTest::keyClick(t, Qt::Key_F12); }));
}

// The customer line: the holder's name the order server sent with the served account's items;
// an account without a name of its own shows its number.
TEST_F(TicketKitEntrustment, CustomerIsTheHolderNameElseTheAccountNumber)
{
    struct TCase {
        const char* account;
        const char* shown;
    } const cases[] = {{"2222222", "王小明"}, {"3333333", "3333333"}};
    for (const TCase& c : cases) {
        TOrderForm ticket = StockTicket("2330");
        ticket.AccountNo = records::CodePageText(c.account);
        Show(&ticket, [&](TFormEntrustment* t) {
            EXPECT_EQ(c.shown, t->LabelName->Caption()) << c.account;
            if (std::string(c.account) == "2222222")
                modulewindows::Shot(t, "ticketkit_holdername.png");
            QTest::keyClick(t, Qt::Key_Escape);
        });
    }
}

} // namespace

} // namespace entrustment_test
