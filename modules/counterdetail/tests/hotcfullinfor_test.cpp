// The full broker list of an emerging stock, opened by Execute as BrokerPick opens it, over the
// real PriceLink logged in to the loopback test quote server: the rows of three asks and two
// bids around the trade row, a hidden broker taking no row, only bids, a pick posted to the
// opening window, a second Execute reloading the window, and launch lists that open nothing.
// Screenshot: build/tests/counterdetail-window.png.
#include "modules/counterdetail/hotcfullinfor.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/hostservices.h"

#include "testsupport/otcquotelink.h"

#include "common/contracts/linkmessages.h"
#include "common/forms/moduleframe.h"
#include "common/records/codepagetext.h"
#include "components/forms/formbuilder.h"
#include "platform/core/streams.h"
#include "platform/ui/application.h"
#include "testsupport/modulewindows.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace hotcfullinfor_test {

extern "C" {
TForm* Execute(TComponent* first, void* owner, const char* data, const char* params);
void ImportParam(TForm* form, TStream* params, TStream* extra);
void ExportParam(TForm* form, TStream* params);
extern THotcFullInfor* _HotcFullInfor;
}

namespace {

using otctest::PumpUntil;
using otctest::QuoteServer;

TEST(CounterDetailLaunchKey, ReadsOnlyAWholeKey)
{
    const struct {
        const char* params;
        int exchange;
        int subExchange;
        const char* code;
    } cases[] = {
        {"CL_NEWWINDOW=0&CL_SNO=1_4_6488&", 1, 4, "6488"},
        {"CL_SNO=2_-1_TXF&", 2, 0xFFFF, "TXF"},
        {"CL_SNO=1_4&", 0xFFFF, 0xFFFF, ""},
        {"CL_NAME=x&", 0xFFFF, 0xFFFF, ""},
        {"CL_SNO=1_4_123456789012345678901234&", 1, 4, "1234567890123456789"},
    };
    for (const auto& c : cases) {
        const records::TSymbolKey key = LaunchSymbolKey(c.params);
        EXPECT_EQ(key.exc, c.exchange) << c.params;
        EXPECT_EQ(key.sexc, c.subExchange) << c.params;
        EXPECT_EQ(std::string(records::FieldView(key.sno)), c.code) << c.params;
    }
    EXPECT_EQ(THotcFullInfor::FormatQuoteTime(93005), "09:30:05");
}

class CounterDetailWindow : public ::testing::Test, protected otctest::OtcQuoteLink {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenOtcLink());
        frame = CreateForm<TForm>();
        frame->SetFormStyle(fsMDIForm);
        auto* client = new QMdiArea(frame);
        client->setObjectName("MDIClient");
        (new QVBoxLayout(frame))->addWidget(client);
        frame->resize(700, 500);
        Application->SetMainForm(frame);
        frame->Show();
        moduleframe::Attach();
        // The opening window: it keeps the picks posted to it.
        opener = CreateForm<TForm>(frame);
        picker = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == WM_OTCBROKERPICKED)
                picks.emplace_back(w, l);
            return 0;
        });
    }

    void TearDown() override
    {
        if (_HotcFullInfor)
            _HotcFullInfor->Free();
        plat::test::PumpEvents();
        DestroyWindow(picker);
        moduleframe::Detach();
        Application->SetMainForm(nullptr);
        if (frame)
            frame->Free();
        CloseOtcLink();
    }

    THotcFullInfor* Open(const char* params)
    {
        auto* window =
            dynamic_cast<THotcFullInfor*>(Execute(nullptr, static_cast<TComponent*>(opener), nullptr, params));
        if (window)
            window->SetPickTarget(picker);
        return window;
    }

    std::string Cell(THotcFullInfor* w, int c, int r) { return w->AdvColumnGrid1->Cells(c, r); }

    TForm* frame = nullptr;
    TForm* opener = nullptr;
    HWND picker = 0;
    std::vector<std::pair<WPARAM, LPARAM>> picks;
};

TEST_F(CounterDetailWindow, AsksAboveBidsBelowAndPicks)
{
    // B4 is hidden by its directory flag: it takes no row though it quotes.
    ASSERT_TRUE(
        server.Send(QuoteServer::TextFrame(1, "0", 9, 18, "cnt=1,exc=1,sexc=4,sno=6488,qsid=B4,idna=B4,udate=0,")));
    ASSERT_TRUE(server.Send(QuoteServer::BrokerQuoteFrame(
        1, "6488",
        "bs=ask,tt=93001,prc=20,vol=1000,sid=B1,prc=21,sid=B2,prc=22,sid=B3,prc=19.5,sid=B4,"
        "bs=bid,tt=93002,prc=18,vol=2000,sid=B5,prc=19,sid=B1,")));
    ASSERT_TRUE(PumpUntil([&] {
        records::TBrokerQuote* b5 = FindBrokerQuote("6488", "B5");
        return b5 && UnderFieldsLock([&] { return b5->BidTime != 0; });
    }));
    THotcFullInfor* w = Open("CL_NEWWINDOW=0&CL_SNO=1_4_6488&");
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(formbuilder::UnboundHandlers(w).empty());
    EXPECT_EQ(w->Width(), 625);
    EXPECT_EQ(w->AdvColumnGrid1->RowCount(), 7);
    EXPECT_EQ(w->TradeRow(), 4);
    EXPECT_EQ(Cell(w, 2, 1), "22");
    EXPECT_EQ(Cell(w, 2, 2), "21");
    EXPECT_EQ(Cell(w, 2, 3), "20");
    EXPECT_EQ(Cell(w, 1, 3), "賣");
    EXPECT_EQ(Cell(w, 0, 3), "元大");
    EXPECT_EQ(Cell(w, 5, 3), "P1");
    EXPECT_EQ(Cell(w, 6, 3), "02-0001");
    EXPECT_EQ(Cell(w, 4, 3), "09:30:01");
    EXPECT_EQ(Cell(w, 0, 4), "成交價");
    EXPECT_EQ(Cell(w, 2, 5), "19");
    EXPECT_EQ(Cell(w, 2, 6), "18");
    EXPECT_EQ(Cell(w, 1, 6), "買");
    EXPECT_EQ(Cell(w, 3, 6), "2000");
    EXPECT_EQ(w->AdvColumnGrid1->CellSpan(3, 4), (std::pair<int, int>{4, 1}));
    modulewindows::Shot(w, "counterdetail-window.png");

    // Only a price cell of a broker row picks.
    w->AdvColumnGrid1DblClickCell(w->AdvColumnGrid1, 5, 3);
    w->AdvColumnGrid1DblClickCell(w->AdvColumnGrid1, 4, 2);
    w->AdvColumnGrid1DblClickCell(w->AdvColumnGrid1, 0, 2);
    w->AdvColumnGrid1DblClickCell(w->AdvColumnGrid1, 5, 2);
    w->AdvColumnGrid1DblClickCell(w->AdvColumnGrid1, 1, 2);
    ASSERT_TRUE(PumpUntil([&] { return picks.size() >= 2; }));
    plat::test::PumpEvents();
    ASSERT_EQ(picks.size(), 2u);
    EXPECT_EQ(picks[0], (std::pair<WPARAM, LPARAM>{reinterpret_cast<WPARAM>(FindBrokerQuote("6488", "B1")), 2}));
    EXPECT_EQ(picks[1], (std::pair<WPARAM, LPARAM>{reinterpret_cast<WPARAM>(FindBrokerQuote("6488", "B3")), 1}));

    // A second Execute reloads the one window with the new symbol.
    ASSERT_TRUE(server.Send(QuoteServer::BrokerQuoteFrame(1, "7777", "bs=bid,tt=100000,prc=8.8,vol=3,sid=C1,")));
    ASSERT_TRUE(PumpUntil([&] { return FindBrokerQuote("7777", "C1") != nullptr; }));
    EXPECT_EQ(Open("CL_SNO=1_4_7777&"), w);
    EXPECT_EQ(w->TradeRow(), 1);
    EXPECT_EQ(w->AdvColumnGrid1->RowCount(), 3);
    // Only bids: the trade row comes first, without label or price.
    EXPECT_EQ(Cell(w, 0, 1), "");
    EXPECT_EQ(Cell(w, 2, 1), "");
    EXPECT_EQ(Cell(w, 2, 2), "8.8");
}

// As a pop-up it closes when the user works elsewhere; placed inside another window (a split
// panel, a view's window) it stays when that window loses activation.
TEST_F(CounterDetailWindow, ClosesOnDeactivationOnlyAsAPopup)
{
    QWidget panel;
    panel.resize(700, 450);
    QPointer<TForm> placed = CreateForm<THotcFullInfor>(frame); // as its ChildCreate makes it
    ASSERT_TRUE(placed);
    placed->SetParent(&panel); // as a split panel hosts a window
    placed->setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    placed->show();
    Application->ProcessMessages();
    ASSERT_TRUE(placed);
    ASSERT_FALSE(placed->isWindow());
    QEvent deactivated(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(placed.data(), &deactivated);
    Application->ProcessMessages();
    EXPECT_TRUE(placed);
    if (placed)
        placed->Free();
    Application->ProcessMessages();

    QPointer<THotcFullInfor> popup = Open("CL_NEWWINDOW=0&CL_SNO=1_4_6488&");
    ASSERT_TRUE(popup);
    ASSERT_TRUE(popup->isWindow());
    QEvent again(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(popup.data(), &again);
    EXPECT_TRUE(PumpUntil([&] { return popup.isNull(); }));
}

// Placed from the catalogue the window has no symbol: it says what to type. The emerging stock a
// user types into it (the symbol search hands it over) or a linked window names fills it; a
// listed stock is named as none.
TEST_F(CounterDetailWindow, PlacedAloneItSaysWhatToTypeAndShowsTheStockTyped)
{
    ASSERT_TRUE(server.Send(QuoteServer::BrokerQuoteFrame(1, "6488", "bs=ask,tt=93001,prc=20,vol=1000,sid=B1,")));
    ASSERT_TRUE(PumpUntil([&] { return FindBrokerQuote("6488", "B1") != nullptr; }));
    QPointer<THotcFullInfor> placed = CreateForm<THotcFullInfor>(frame);
    placed->show();
    EXPECT_EQ(Cell(placed, 0, 1), "請輸入興櫃股票代碼，即列出其推薦券商的報價");
    EXPECT_EQ(placed->AdvColumnGrid1->CellSpan(0, 1), (std::pair<int, int>{7, 1}));

    records::TSymbolKey key{1, 4, "6488"};
    records::TQuoteSymbolRecord* record = pricelink::FindSymbol(&key);
    ASSERT_NE(record, nullptr);
    ::SendMessage(placed->Handle(), deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(record));
    EXPECT_EQ(Cell(placed, 2, 1), "20");
    EXPECT_EQ(placed->TradeRow(), 2);

    records::TSymbolKey listed{1, 0, "2330"};
    if (records::TQuoteSymbolRecord* stock = pricelink::FindSymbol(&listed)) {
        ::SendMessage(placed->Handle(), deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(stock));
        EXPECT_NE(Cell(placed, 0, 1).find("不是興櫃股票"), std::string::npos) << Cell(placed, 0, 1);
    }
    placed->Free();
}

// Placed in a frame, the window keeps the stock it shows across the frame's restart.
TEST_F(CounterDetailWindow, ThePlacedWindowKeepsItsStockAcrossARestart)
{
    ASSERT_TRUE(server.Send(QuoteServer::BrokerQuoteFrame(1, "6488", "bs=ask,tt=93001,prc=20,vol=1000,sid=B1,")));
    ASSERT_TRUE(PumpUntil([&] { return FindBrokerQuote("6488", "B1") != nullptr; }));
    records::TSymbolKey key{1, 4, "6488"};
    records::TQuoteSymbolRecord* record = pricelink::FindSymbol(&key);
    ASSERT_NE(record, nullptr);
    QPointer<THotcFullInfor> placed = CreateForm<THotcFullInfor>(frame);
    placed->show();
    ::SendMessage(placed->Handle(), deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(record));
    TMemoryStream saved;
    ExportParam(placed, &saved);
    placed->Free();
    plat::test::PumpEvents();

    QPointer<THotcFullInfor> again = CreateForm<THotcFullInfor>(frame);
    again->show();
    saved.SetPosition(0);
    ImportParam(again, &saved, nullptr);
    EXPECT_EQ(std::string(records::FieldView(again->Key().sno)), "6488");
    EXPECT_EQ(again->Key().sexc, 4);
    EXPECT_EQ(Cell(again, 2, 1), "20");
    // A window that never showed a stock saves nothing and restores as placed.
    QPointer<THotcFullInfor> empty = CreateForm<THotcFullInfor>(frame);
    TMemoryStream none;
    ExportParam(empty, &none);
    EXPECT_EQ(none.Size(), 0);
    ImportParam(empty, &none, nullptr);
    EXPECT_EQ(Cell(empty, 0, 1), "請輸入興櫃股票代碼，即列出其推薦券商的報價");
    again->Free();
    empty->Free();
}

TEST_F(CounterDetailWindow, LaunchListsThatOpenNothing)
{
    EXPECT_EQ(Open("CL_SNO=2_4_6488&"), nullptr);
    EXPECT_EQ(Open("CL_NEWWINDOW=0&"), nullptr);
    EXPECT_EQ(_HotcFullInfor, nullptr);
    // A stock the store does not hold: the window opens with only its titles.
    THotcFullInfor* w = Open("CL_SNO=1_4_9999&");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Cell(w, 0, 0), "單位");
    EXPECT_EQ(Cell(w, 3, 0), "數量");
    EXPECT_EQ(Cell(w, 2, 1), "");
    // Closed, it is gone; the next Execute makes a new one.
    w->Close();
    ASSERT_TRUE(PumpUntil([&] { return _HotcFullInfor == nullptr; }));
}

} // namespace

} // namespace hotcfullinfor_test
