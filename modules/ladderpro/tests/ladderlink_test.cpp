// The ladder against the loopback order server through the real BrokerLink, under the shipped
// module settings: a click in "委買" sends the order the server restores, its report puts the
// lots in the row and answers the pending count, a fill adds "(n)", "全刪" sends the batch delete
// by symbol, and with the link down a click sends nothing and keeps the count.
#include "modules/ladderpro/laddermodule.h"
#include "modules/ladderpro/pointexpertform.h"
#include "modules/ladderpro/shared/pointersymbol.h"
#include "modules/ladderpro/strategy/quoteflusher.h"

#include "common/bindings/orderinterface.h"
#include "common/contracts/ordernotices.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/records/recordtypes.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/datetime.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "testsupport/orderwindowhost.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace ladderlink_test {

namespace {

using plat::test::OrderServer;
using plat::test::PumpUntil;

class LadderOrderLink : public plat::test::OrderWindowHost {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(
            OpenOrderWindowRoot({"CommonLib/DeskApi.so", "CommonLib/TicketPrefs.so", "CommonLib/BrokerLink.so"}));
        plat::SetFixedNow(EncodeDateTime(2024, 1, 2, 9, 30, 0, 0));
        ASSERT_NO_FATAL_FAILURE(LogInAndWait('F', "7654321", 1 << 13));
        ASSERT_NO_FATAL_FAILURE(PushList(2, 4, {Product("2", "2", "TXF", "台指")}));
        ASSERT_NO_FATAL_FAILURE(Download(2, 2, {Contract("TXFH4", "TXF", "202403", "20240320")}));
        records::TSymbolKey key{};
        key.exc = 2;
        key.sexc = 2;
        std::strcpy(key.sno, "TXFH4");
        symbol_ = brokerlink::FindOrderSymbol(&key);
        ASSERT_NE(nullptr, symbol_);
        // One tick of 1 over every price.
        bands_ = records::NewRecordList();
        band_ = {0, 100000, 1};
        records::RecordListAppend(bands_, &band_);
        tick_.Bands = bands_;
        savedTick_ = symbol_->TickBeat;
        symbol_->TickBeat = &tick_;

        auto* bytes = reinterpret_cast<unsigned char*>(&quote_);
        std::memset(bytes + records::kQuoteValuesBegin, 0xFF, records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        quote_.Key = key;
        quote_.LAST = 100;
        quote_.PREV = 100;

        ladderpro::ResetLogRoot();
        // The module settings as shipped: a click in 委買 or 委賣 orders outright.
        ASSERT_TRUE(Root.CopyFromBuildRoot("System/LadderExpert.ini"));
        form_ = CreateForm<TPointExpertForm>(Application);
        form_->resize(648, 720);
        form_->show();
        ASSERT_TRUE(PumpUntil([&] { return form_->isVisible(); }));
        TPointerSymbol next;
        next.Key = key;
        next.QuoteRecord = &quote_;
        next.OrderSymbolRecord = symbol_;
        form_->Symbol()->Assign(next);
        form_->FillAccounts();
        ASSERT_NE(nullptr, form_->Account());
        ASSERT_TRUE(form_->FreeStyle());
        form_->TradingOverride = 1;
        form_->EditOrderQty->SetText("5");
        form_->FillLadder();
    }
    void TearDown() override
    {
        if (form_) {
            form_->SetAskBeforeClose(false);
            form_->Free();
        }
        if (symbol_)
            symbol_->TickBeat = savedTick_;
        records::FreeRecordList(bands_);
        plat::ClearFixedNow();
        CloseOrderWindowRoot();
    }

    int RowOf(const std::string& price) const
    {
        for (int r = 1; r < form_->GridQuote->RowCount() - 1; ++r)
            if (form_->GridQuote->Cells(5, r) == price)
                return r;
        return -1;
    }
    void Click(int col, int row)
    {
        const TRect r = form_->GridQuote->CellRect(col, row);
        const QPoint centre((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        QTest::mouseClick(form_->GridQuote->viewport(), Qt::LeftButton, {},
                          form_->GridQuote->viewport()->mapFrom(form_->GridQuote, centre));
    }
    int Bodies(const std::string& a, const std::string& b) const
    {
        int n = 0;
        for (const OrderServer::Inbound& in : server_.Received())
            n += in.body.find(a) != std::string::npos && in.body.find(b) != std::string::npos;
        return n;
    }
    void Push(int function, const Pairs& extra)
    {
        Pairs report{{13, "TXFH4"}, {12, "T"},    {9, "R0001"},     {17, "B"},        {11, "0"},
                     {51, "2"},     {52, "2"},    {19, "20240102"}, {21, "20240102"}, {24, "Y"},
                     {10, "S0001"}, {181, "LMT"}, {101, "ROD"}};
        if (std::none_of(extra.begin(), extra.end(), [](const auto& p) { return p.first == 6; }))
            report.emplace_back(6, "I");
        // An extra tag of the base replaces it (another order's keys).
        for (const auto& [tag, value] : extra) {
            auto same = std::find_if(report.begin(), report.end(), [&](const auto& p) { return p.first == tag; });
            if (same != report.end())
                same->second = value;
            else
                report.emplace_back(tag, value);
        }
        ASSERT_TRUE(server_.SendRaw(
            OrderServer::Envelope(OrderServer::ReportBody(1, function, AccountOf('F', "7654321", 1 << 13), report))));
    }

    TPointExpertForm* form_ = nullptr;
    records::SymbolRecord* symbol_ = nullptr;
    records::TTickBeatEntry* savedTick_ = nullptr;
    records::TTickBeatEntry tick_{};
    records::TTickBand band_{};
    records::TRecordList* bands_ = nullptr;
    records::TQuoteSymbolRecord quote_{};
};

TEST_F(LadderOrderLink, AClickSendsItsReportAndFillShowInTheRowAndAllDeleteGoesOut)
{
    const int row = RowOf("98");
    ASSERT_GT(row, 0);
    Click(3, row);
    ASSERT_TRUE(PumpUntil([&] { return Bodies("6=I;", "13=TXFH4;") == 1; })) << "the order reached the server";
    for (const OrderServer::Inbound& in : server_.Received())
        if (in.body.find("6=I;") != std::string::npos) {
            EXPECT_TRUE(in.lengthOk && in.checksumOk);
            EXPECT_NE(std::string::npos, in.body.find("17=B;"));
            EXPECT_NE(std::string::npos, in.body.find("98;"));
        }
    EXPECT_EQ(1, form_->PendingCount());
    EXPECT_EQ("1", form_->StatusPanel0->Caption());

    // The server takes it: five lots work at 98 and nothing is pending.
    ASSERT_NO_FATAL_FAILURE(Push(1, {{14, "5"}, {15, "0"}, {38, "0"}, {16, " 98"}}));
    ASSERT_TRUE(PumpUntil([&] { return form_->GridQuote->Cells(3, row) == "5"; }));
    EXPECT_EQ(0, form_->PendingCount());
    EXPECT_EQ("5(--)", form_->GridQuote->Cells(3, form_->GridQuote->RowCount() - 1));
    EXPECT_NE(nullptr, form_->GridQuote->Objects(3, row));
    // A repeated report counts once.
    ASSERT_NO_FATAL_FAILURE(Push(1, {{14, "5"}, {15, "0"}, {38, "0"}, {16, " 98"}}));
    ASSERT_TRUE(PumpUntil([&] { return form_->AccountReports().size() == 1u; }));
    EXPECT_EQ("5", form_->GridQuote->Cells(3, row));
    EXPECT_EQ(0, form_->PendingCount()) << "never below 0";

    // Two lots fill: three still work, two show as matched.
    ASSERT_NO_FATAL_FAILURE(Push(2, {{14, "5"}, {36, "1"}, {38, "2"}, {16, "S98"}, {20, "093001"}}));
    ASSERT_TRUE(PumpUntil([&] { return form_->GridQuote->Cells(3, row) == "3(2)"; }))
        << form_->GridQuote->Cells(3, row);
    EXPECT_EQ("3(2)", form_->GridQuote->Cells(3, form_->GridQuote->RowCount() - 1));
    const std::string hint =
        form_->BuildOrderHint("98", 'B', form_->GridQuote->Objects(4, row), form_->GridQuote->Objects(3, row));
    EXPECT_NE(std::string::npos, hint.find(" ## 委託數量 : 3 ##")) << hint;
    EXPECT_NE(std::string::npos, hint.find(" ## 成交數量 : 2 ##")) << hint;

    // "全刪": the account's orders in the symbol deleted (order by order, as this server's
    // settings ask; a server that deletes by itself gets one 229=Y request).
    form_->ButtonDelAllOrder->click();
    ASSERT_TRUE(PumpUntil([&] { return Bodies("6=D;9=R0001;", ";15=3;") == 1; })) << [&] {
        std::string all;
        for (const OrderServer::Inbound& in : server_.Received())
            all += in.body + "\n";
        for (const auto& call : form_->LadderCalls)
            all += call.Operation + "\n";
        return all;
    }();
    // The delete report: nothing works at 98 any more, the two matched lots stay.
    ASSERT_NO_FATAL_FAILURE(Push(1, {{6, "D"}, {14, "5"}, {15, "3"}, {38, "2"}, {120, "0"}, {121, "3"}, {16, " 98"}}));
    ASSERT_TRUE(PumpUntil([&] { return form_->GridQuote->Cells(3, row) == "(2)"; })) << form_->GridQuote->Cells(3, row);
}

// A click in 刪買 of a row cancels every buy working there, and only those; the hint of a fill
// gives the fill's own time (tag 39), not its order's.
TEST_F(LadderOrderLink, ADeleteAtAPriceCancelsEveryOrderOfThatSideThereAndTheHintShowsTheFillTime)
{
    plat::test::MessageBoxRecorder boxes(IDYES);
    const int row = RowOf("98");
    ASSERT_GT(row, 0);
    ASSERT_NO_FATAL_FAILURE(Push(1, {{14, "5"}, {15, "0"}, {38, "0"}, {16, " 98"}, {20, "090000"}}));
    ASSERT_NO_FATAL_FAILURE(
        Push(1, {{9, "R0002"}, {10, "S0002"}, {14, "3"}, {15, "0"}, {38, "0"}, {16, " 98"}, {20, "090100"}}));
    ASSERT_NO_FATAL_FAILURE(
        Push(1, {{9, "R0003"}, {10, "S0003"}, {14, "2"}, {15, "0"}, {38, "0"}, {16, " 99"}, {20, "090200"}}));
    ASSERT_NO_FATAL_FAILURE(Push(
        1, {{9, "R0004"}, {10, "S0004"}, {17, "S"}, {14, "4"}, {15, "0"}, {38, "0"}, {16, " 98"}, {20, "090300"}}));
    ASSERT_TRUE(PumpUntil([&] {
        return form_->GridQuote->Cells(3, row) == "8" && form_->GridQuote->Cells(7, row) == "4";
    })) << form_->GridQuote->Cells(3, row)
        << " " << form_->GridQuote->Cells(7, row);
    // One lot of the first fills at 09:30:01.25.
    ASSERT_NO_FATAL_FAILURE(Push(2, {{14, "5"}, {36, "1"}, {38, "1"}, {16, "S98"}, {20, "090000"}, {39, "09300125"}}));
    ASSERT_TRUE(PumpUntil([&] { return form_->GridQuote->Cells(3, row) == "7(1)"; }))
        << form_->GridQuote->Cells(3, row);
    const std::string hint =
        form_->BuildOrderHint("98", 'B', form_->GridQuote->Objects(4, row), form_->GridQuote->Objects(3, row));
    const std::size_t fills = hint.find(" ## 成交數量 : 1 ##");
    ASSERT_NE(std::string::npos, fills) << hint;
    EXPECT_NE(std::string::npos, hint.find("時間 : 093001", fills)) << hint;

    Click(2, row);
    ASSERT_TRUE(PumpUntil([&] { return Bodies("6=D;", "9=R0001;") == 1 && Bodies("6=D;", "9=R0002;") == 1; }));
    const auto cancelled = [&](const char* key) { return Bodies("6=D;", key); };
    // The other price and the other side keep theirs.
    plat::test::PumpEvents();
    EXPECT_EQ(0, cancelled("9=R0003;"));
    EXPECT_EQ(0, cancelled("9=R0004;"));
    // Deleting where nothing of a side works sends nothing.
    const int sent = static_cast<int>(server_.Received().size());
    const int other = RowOf("97");
    ASSERT_GT(other, 0);
    Click(2, other);
    plat::test::PumpEvents();
    EXPECT_EQ(sent, static_cast<int>(server_.Received().size()));
}

TEST_F(LadderOrderLink, WithTheLinkDownAClickSendsNothingAndArmsNothing)
{
    brokerlink::Disconnect();
    ASSERT_TRUE(PumpUntil([&] { return !brokerlink::OnLine(); }));
    // Only new orders count: a reserve request made before the link went down may still arrive.
    const int before = Bodies("6=I;", "");
    form_->EditStopLoss->SetText("3");
    form_->EditStopProfit->SetText("3");
    form_->SendLadderOrder(3, 'B', true, 0, 0, "98", 0);
    const int row = RowOf("98");
    ASSERT_GT(row, 0);
    Click(3, row);
    QApplication::processEvents();
    EXPECT_EQ(before, Bodies("6=I;", ""));
    EXPECT_EQ(0, form_->PendingCount());
    EXPECT_TRUE(form_->Engine()->StopOrders().empty());
}

} // namespace

} // namespace ladderlink_test
