// The 庫存 tab over the real quote link: the positions' symbols are registered with PriceLink for
// the window, so their last price and unrealised profit follow the loopback test quote server's
// trades; a closed window lets the quotes go.
#include "modules/reportform/ttreportform.h"

#include "common/bindings/orderinterface.h"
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

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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
    void SendQuote(std::uint32_t last, std::uint32_t volume)
    {
        ASSERT_TRUE(quoteServer_.Send(QuoteServer::RealTimeFrame(
            1, "2330", 2,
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

} // namespace

} // namespace reportformquotes_test
