// The 庫存 tab over the real quote link: the positions' symbols are registered with PriceLink for
// the window, so their last price and unrealised profit follow the loopback test quote server's
// trades; a closed window lets the quotes go. Its stock holdings, ticked, go to the batch window
// as BookKeep's closing tickets, priced from those quotes.
#include "modules/reportform/ttreportform.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/contracts/ordernotices.h"
#include "common/orders/orderform.h"
#include "platform/core/list.h"
#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/messagebox.h"
#include "common/bindings/quoteinterface.h"
#include "common/forms/moduleframe.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/pagecontrol.h"
#include "testsupport/modulewindows.h"
#include "testsupport/orderwindowhost.h"
#include "testsupport/quotelink.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace reportformquotes_test {

namespace {

using plat::test::OrderServer;
using plat::test::PumpUntil;
using plat::test::QuoteServer;

class ReportFormQuotes : public plat::test::OrderWindowHost, protected plat::test::QuoteLink {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenOrderWindowRoot());
        ASSERT_NO_FATAL_FAILURE(LogInAndWait('T', "1111111"));
        PushExchangeInfo({{51, "1"}, {12, "C"}, {32, "1"}, {42, "1"}, {21, "20240102"}, {109, "ALL"}});
        Download(1, 0, {{{13, "2330"}, {53, plat::Utf8ToCp950("台積電")}, {189, "1000"}, {168, "1"}}});

        quoteServer_.ServeLogins({});
        ASSERT_NO_FATAL_FAILURE(OpenQuoteLink(Root.Path(), quoteServer_));
        ASSERT_TRUE(quoteServer_.Send(
            QuoteServer::TextFrame(1, "0", 9, 16,
                                   "cnt=1,exc=1,sexc=0,sno=2330,flag=1,name=" + plat::Utf8ToCp950("台積電") + ",") +
            QuoteServer::TextFrame(1, "0", 9, 16,
                                   "cnt=2,exc=1,sexc=0,sno=_2330,flag=1,name=" + plat::Utf8ToCp950("台積電") + ",") +
            QuoteServer::TextFrame(1, "0", 9, 16, "cnt=-1,exc=1,xtime=20240102080000,")));
        ASSERT_TRUE(PumpUntil([&] { return Quote() != nullptr; }));
        SendQuote(1050, 1000);
    }
    void TearDown() override
    {
        if (form_)
            form_->Free();
        form_ = nullptr;
        CloseQuoteLink();
        CloseOrderWindowRoot();
    }
    // The module frame's bindings, as the window's library makes them when loaded.
    void RootReady() override { moduleframe::Attach(); }
    static records::TQuoteSymbolRecord* Quote()
    {
        records::TSymbolKey key{1, 0xFFFF, {}};
        std::strcpy(key.sno, "2330");
        return pricelink::FindSymbol(&key);
    }
    // A trade of 2330: last price in cents, total volume.
    void SendQuote(std::uint32_t last, std::uint32_t volume, const char* code = "2330")
    {
        ASSERT_TRUE(quoteServer_.Send(QuoteServer::RealTimeFrame(
            1, code, 2,
            QuoteServer::Field(4, last, 4) + QuoteServer::Field(5, 1045, 4) + QuoteServer::Field(43, 1155, 4) +
                QuoteServer::Field(44, 945, 4) + QuoteServer::Field(8, volume, 4))));
    }
    int Subscriptions(int action) const
    {
        int n = 0;
        for (const auto& sub : quoteServer_.Subscriptions())
            n += sub.code == "2330" && sub.action == action;
        return n;
    }

    QuoteServer quoteServer_;
    TTReportForm* form_ = nullptr;
};

// Two lots of 2330 held at 10.20: at 10.50 the row shows 600 unrealised; the market trades at
// 10.60 and the row follows with 800, without a fill or a position notice.
TEST_F(ReportFormQuotes, LastPriceAndUnrealisedProfitFollowTheMarket)
{
    form_ = CreateForm<TTReportForm>(nullptr);
    form_->resize(900, 320);
    form_->Show();
    form_->PageControl1->SetActivePageIndex(TTReportForm::PositionsTab);
    form_->PageControl1Change(form_->PageControl1);
    const int before = Subscriptions(0);
    ASSERT_TRUE(server_.PushPositions(6, AccountOf('T', "1111111"),
                                      {{{51, "1"},
                                        {32, "1"},
                                        {13, "2330"},
                                        {11, "0"},
                                        {79, "NTD"},
                                        {60, "3"},
                                        {64, "2"},
                                        {17, "B"},
                                        {65, "2000"},
                                        {66, "20400.00"},
                                        {64, "4"},
                                        {17, "B"},
                                        {65, "2000"},
                                        {66, "0"},
                                        {64, "5"},
                                        {17, "B"},
                                        {65, "10.20"}}}));
    TAdvStringGrid* g = form_->GridPositions;
    ASSERT_TRUE(PumpUntil([&] { return form_->ShownPositions().size() == 1; })) << form_->ShownPositions().size();
    EXPECT_EQ("2", g->Cells(4, 1));
    EXPECT_EQ("10.50", g->Cells(6, 1));
    EXPECT_EQ("600", g->Cells(7, 1));
    ASSERT_TRUE(PumpUntil([&] { return Subscriptions(0) > before; })) << "the window asks for the symbol's quotes";

    SendQuote(1060, 1100);
    ASSERT_TRUE(PumpUntil([&] { return g->Cells(6, 1) == "10.60"; })) << g->Cells(6, 1);
    EXPECT_EQ("800", g->Cells(7, 1));
    modulewindows::Shot(form_, "reportform-positions-live.png");

    // Closed, the window lets the quotes go.
    const int released = Subscriptions(-1);
    form_->Free();
    form_ = nullptr;
    EXPECT_TRUE(PumpUntil([&] { return Subscriptions(-1) > released; }));
}

// The batch window as BookKeep relays to it (the batch windows' name): the closing tickets it was
// handed from the 庫存 tab, read while the sender's records live.
class TBatchWindow : public TForm {
public:
    TBatchWindow() : TForm(nullptr) { SetName("BulkTicketForm"); }

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_BOOKKEEPBATCHADD && wParam == BatchAddFromReserves && lParam) {
            const auto* transfer = reinterpret_cast<const TReserveBatchTransfer*>(lParam);
            ++Transfers;
            for (int i = 0; i < transfer->Tickets->Count(); ++i) {
                const auto* t = static_cast<const TOrderForm*>(transfer->Tickets->Items(i));
                Tickets.push_back(std::string{t->ProductClass, t->Side, t->TradeType, ' '} + t->Symbol.bytes + " " +
                                  std::to_string(t->OrderQty) + " " + t->Price.bytes);
            }
            return 0;
        }
        return TForm::WndProc(msg, wParam, lParam);
    }

    int Transfers = 0;
    std::vector<std::string> Tickets;
};

// A holding of 2330 from earlier days, 2,000 shares in whole lots, 250 odd shares and 1,000 on
// margin, ticked on its 現股 and 融資 rows with the mouse and moved with 庫存轉批次: the batch
// window gets every closing ticket of the holding once (the board lots, the odd lot, the margin
// sale) at the last price, the odd lot at the odd lots' own. Without a batch window open the
// window says so and hands nothing; where the broker's batch setting gives the batch window no 庫存
// box the button is not offered.
TEST_F(ReportFormQuotes, TickedHoldingsGoWholeToTheBatchWindow)
{
    Store("Property", "PacketOrderType", "16");
    plat::test::MessageBoxRecorder boxes(IDOK);
    form_ = CreateForm<TTReportForm>(nullptr);
    form_->resize(900, 320);
    form_->Show();
    form_->PageControl1->SetActivePageIndex(TTReportForm::PositionsTab);
    form_->PageControl1Change(form_->PageControl1);
    EXPECT_TRUE(form_->BtnToBatch->isVisible());
    EXPECT_EQ("庫存轉批次", form_->BtnToBatch->Caption());
    ASSERT_TRUE(server_.PushPositions(6, AccountOf('T', "1111111"),
                                      {{{51, "1"},
                                        {32, "1"},
                                        {13, "2330"},
                                        {11, "0"},
                                        {79, "NTD"},
                                        {60, "3"},
                                        {64, "0"},
                                        {17, "B"},
                                        {65, "2000"},
                                        {64, "4"},
                                        {17, "B"},
                                        {65, "2000"},
                                        {64, "5"},
                                        {17, "B"},
                                        {65, "10.20"}},
                                       {{51, "1"},
                                        {32, "3"},
                                        {13, "2330"},
                                        {11, "0"},
                                        {79, "NTD"},
                                        {60, "2"},
                                        {64, "0"},
                                        {17, "B"},
                                        {65, "250"},
                                        {64, "4"},
                                        {17, "B"},
                                        {65, "250"}},
                                       {{51, "1"},
                                        {32, "1"},
                                        {13, "2330"},
                                        {11, "1"},
                                        {79, "NTD"},
                                        {60, "2"},
                                        {64, "0"},
                                        {17, "B"},
                                        {65, "1000"},
                                        {64, "4"},
                                        {17, "B"},
                                        {65, "1000"}}}));
    TAdvStringGrid* g = form_->GridPositions;
    ASSERT_TRUE(PumpUntil([&] { return form_->ShownPositions().size() == 2; })) << form_->ShownPositions().size();
    // Each row's box ticked with the mouse; the ticks stay through the next refresh.
    for (int r = 1; r <= 2; ++r) {
        const TRect cell = g->CellRect(0, r);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->viewport()->mapFrom(g, QPoint(cell.Left + 8, (cell.Top + cell.Bottom) / 2)));
        bool on = false;
        EXPECT_TRUE(g->GetCheckBoxState(0, r, on) && on) << r;
    }
    SendQuote(1060, 1100);
    ASSERT_TRUE(PumpUntil([&] { return g->Cells(6, 1) == "10.60"; })) << g->Cells(6, 1);
    // The odd lots trade apart, at 10.55.
    SendQuote(1055, 3, "_2330");
    ASSERT_TRUE(PumpUntil([&] {
        records::TSymbolKey key{1, 0xFFFF, {}};
        std::strcpy(key.sno, "_2330");
        const records::TQuoteSymbolRecord* odd = pricelink::FindSymbol(&key);
        return odd && odd->LAST > 10.5;
    }));
    for (int r = 1; r <= 2; ++r) {
        bool on = false;
        EXPECT_TRUE(g->GetCheckBoxState(0, r, on) && on) << r;
    }

    form_->BtnToBatch->Click();
    EXPECT_EQ("請先開啟批次下單匣，再將庫存轉入。", form_->StatusText());

    auto* batch = new TBatchWindow();
    auto link = std::make_unique<TBookKeepInterface>(batch, nullptr);
    form_->BtnToBatch->Click();
    EXPECT_EQ(1, batch->Transfers);
    std::vector<std::string> tickets = batch->Tickets;
    std::sort(tickets.begin(), tickets.end());
    EXPECT_EQ((std::vector<std::string>{"CS0 2330 2000 10.60", "CS1 2330 1000 10.60", "DS0 2330 250 10.55"}), tickets);
    EXPECT_EQ("已將 1 筆庫存轉入批次下單匣。", form_->StatusText());
    EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;

    // Nothing ticked: BookKeep's own word that no ticket was made, and nothing handed over.
    for (int r = 1; r <= 2; ++r)
        g->SetCheckBoxState(0, r, false);
    form_->BtnToBatch->Click();
    EXPECT_EQ(1, batch->Transfers);
    EXPECT_EQ(1, boxes.Count());
    link->RemoveFormPtr(batch);
    link.reset();
    batch->Free();

    Store("Property", "PacketOrderType", "0");
    form_->PageControl1Change(form_->PageControl1);
    EXPECT_FALSE(form_->BtnToBatch->isVisible());
}

} // namespace

} // namespace reportformquotes_test
