// The report grid engine over the real order data store: BookKeep and BrokerLink loaded from a
// fixture application root, reports taken by BrokerLink from the loopback test order server, and
// every column text, the board pool and the price-mark set-up item as BookKeep answers them.
// Paging and scrolling in two-line mode, and the price column with its marks. The page is saved
// as build/tests/realformatters.png.
#include "modules/bulkticket/shared/reportgrid.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/bookkeeptext.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/list.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "testsupport/orderwindowhost.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace realformatters_test {

namespace {

using plat::test::OrderServer;
using Pairs = OrderServer::Pairs;

constexpr int kBoard = 5;
constexpr int kReports = 25;

std::filesystem::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return std::filesystem::path(libs ? libs : "libs").parent_path();
}

// A column descriptor as the store keeps it: kind, then alignment.
struct TColumn {
    std::uint8_t Kind;
    std::uint8_t Alignment;
};

class RealFormatters : public plat::test::OrderWindowHost {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenOrderWindowRoot(
            {"CommonLib/DeskApi.so", "CommonLib/TicketPrefs.so", "CommonLib/BookKeep.so", "CommonLib/BrokerLink.so",
             "CommonLib/PriceLink.so", "CommonLib/TongueBox.so", "Language", "CommonLib/OrderInitialSetup"}));
        ASSERT_NO_FATAL_FAILURE(LogInAndWait('T', "2222222"));
        ASSERT_NO_FATAL_FAILURE(
            PushExchangeInfo({{51, "1"}, {12, "C"}, {32, "1"}, {42, "1"}, {21, "20240102"}, {194, "09:00~13:30"}}));
        // 2330 between 540 and 660.
        ASSERT_NO_FATAL_FAILURE(Download(
            1, 0,
            {{{13, "2330"}, {53, plat::Utf8ToCp950("台積電")}, {189, "1000"}, {43, "660"}, {44, "600"}, {45, "540"}}}));

        // The store is bound through the host, as a module binds it.
        platform_ = std::make_unique<TVantoroPlatform>();
        bookKeep_ = std::make_unique<TBookKeepInterface>();
        ASSERT_NE(0u, bookKeep_->Handle());
        ASSERT_TRUE(bookkeep::vGetColumnValueA && bookkeep::GetReportBoardPoolPtr);
        grid_ = std::make_unique<TAdvColumnGrid>();
        grid_->setFrameShape(QFrame::NoFrame);
    }
    void TearDown() override
    {
        engine_.reset();
        grid_.reset();
        if (swapped_)
            ReportBoardAt(kBoard).Columns = storeColumns_;
        bookKeep_.reset();
        platform_.reset();
        CloseOrderWindowRoot();
    }

    void WriteRootFiles() override { EnablePriceMarks(); }

    // The user's set-up list: the shipped one with the price-mark item switched on.
    void EnablePriceMarks()
    {
        const std::string folder = Root.Path() + "CommonLib/OrderInitialSetup/";
        std::ifstream in(folder + "OrderSetupList_d.ini", std::ios::binary);
        ASSERT_TRUE(in);
        std::stringstream whole;
        whole << in.rdbuf();
        std::string text = whole.str();
        const std::size_t section = text.find("[HighlightSpecificPrice]");
        ASSERT_NE(std::string::npos, section);
        const std::size_t enabled = text.find("Enabled=0", section);
        ASSERT_NE(std::string::npos, enabled);
        text[enabled + 8] = '1';
        std::ofstream(folder + "OrderSetupList.ini", std::ios::binary) << text;
    }

    // Sends new-order reports of the account and waits until BrokerLink has taken all of them.
    void SendReports(const std::vector<Pairs>& reports)
    {
        std::string bytes;
        for (const Pairs& pairs : reports)
            bytes += OrderServer::Envelope(OrderServer::ReportBody(1, 1, AccountOf('T', "2222222"), pairs));
        bytes += OrderServer::Envelope("1=12;2=4;");
        const int before = CountKind(NoticeKind(12, 4));
        ASSERT_TRUE(server_.SendRaw(bytes));
        ASSERT_TRUE(plat::test::PumpUntil([&] { return CountKind(NoticeKind(12, 4)) > before; }));
    }
    // A limit order of 2330 for two lots at the price, accepted.
    static Pairs Order(const std::string& orderNo, const char* price)
    {
        return {{13, "2330"},
                {12, "C"},
                {9, orderNo.c_str()},
                {17, "B"},
                {11, "0"},
                {19, "20240102"},
                {21, "20240102"},
                {6, "I"},
                {24, "Y"},
                {10, orderNo.c_str()},
                {14, "2"},
                {16, price},
                {181, "LMT"},
                {101, "ROD"},
                {20, "90000.000"}};
    }
    static std::string OrderNo(int i)
    {
        char text[8];
        std::snprintf(text, sizeof text, "R%04d", i);
        return text;
    }
    // kReports orders: the first at "+0" (the limit-up keyword), the next at the ceiling 660 and
    // the floor 540, the rest at 600; their rows in order-number order.
    void SendOrders()
    {
        std::vector<Pairs> reports;
        for (int i = 0; i < kReports; ++i)
            reports.push_back(Order(OrderNo(i), i == 0 ? "+0" : i == 1 ? "660" : i == 2 ? "540" : "600"));
        ASSERT_NO_FATAL_FAILURE(SendReports(reports));
        std::map<std::string, records::ReportEntry*> byNumber;
        brokerlink::ListOrderReport(
            [](void* item, void* data) {
                auto* entry = static_cast<records::ReportEntry*>(item);
                if (entry->Main)
                    (*static_cast<std::map<std::string, records::ReportEntry*>*>(data))[entry->Main->OrderNo] = entry;
            },
            &byNumber);
        for (int i = 0; i < kReports; ++i) {
            records::ReportEntry* entry = byNumber[OrderNo(i)];
            ASSERT_NE(nullptr, entry) << OrderNo(i);
            rows_.push_back(std::make_unique<TReportRow>(entry));
            rowList_.Add(rows_.back().get());
        }
    }

    // The engine, two-line, on board kBoard of the store's pool with the given columns, sized
    // for rowsPerPage rows, showing the rows.
    void ShowEngine(const std::vector<int>& kinds, int rowsPerPage)
    {
        for (int kind : kinds)
            columns_.push_back({std::uint8_t(kind), 0});
        for (TColumn& c : columns_)
            columnList_.Add(&c);
        TReportBoard& board = ReportBoardAt(kBoard);
        storeColumns_ = board.Columns;
        board.Columns = &columnList_;
        swapped_ = true;

        engine_ = std::make_unique<CReportGrid>(grid_.get(), bookKeep_.get(), false);
        engine_->HookGridEvents();
        engine_->Activate();
        // The engine binds TicketPrefs, whose colour table is the one every report window shares.
        ASSERT_NE(nullptr, ticketprefs::GetKMWCOLORPtr);
        ASSERT_NO_FATAL_FAILURE(FillPalette(ticketprefs::GetKMWCOLORPtr()));
        engine_->SetColors(ticketprefs::GetKMWCOLORPtr());
        if (board.FontObj)
            engine_->SetGridFont(board.FontObj);
        engine_->SetColumns(&columnList_);
        engine_->SetBoard(kBoard);
        const int height = engine_->RowHeightForLines(2);
        grid_->resize(900, (rowsPerPage + 1) * height + height / 2);
        grid_->show();
        plat::test::PumpEvents();
        engine_->SetTotal(int(rows_.size()));
        engine_->SetData(&rowList_, 4, 0, true);
    }
    // The shared colour table stays empty (all black) until a report window fills it from the
    // store's system colours; this palette stands in for that window.
    static void FillPalette(KMWCOLOR* colors)
    {
        ASSERT_NE(nullptr, colors);
        const std::pair<int, TColor> palette[] = {
            {6, RGB(200, 0, 0)},      {8, RGB(0, 128, 0)},      {19, RGB(255, 0, 0)},  {20, RGB(255, 255, 255)},
            {21, RGB(0, 150, 0)},     {22, RGB(255, 255, 255)}, {29, RGB(90, 90, 90)}, {30, RGB(255, 255, 255)},
            {32, RGB(255, 255, 255)}, {33, RGB(238, 238, 238)}, {34, RGB(0, 0, 0)},    {45, RGB(0, 0, 160)}};
        for (const auto& [slot, color] : palette)
            colors->Slots[slot] = color;
    }
    // What the store formats for a report's column (UTF-8).
    static std::string StoreText(int kind, records::ReportEntry* entry)
    {
        char buffer[BookKeepTextCapacity] = "";
        bookkeep::vGetColumnValueA(BYTE(kind), 3, entry, buffer);
        return buffer;
    }
    records::ReportEntry* Entry(int i) const
    {
        return static_cast<records::ReportEntry*>(rows_[std::size_t(i)]->Record());
    }
    char Mark(int row) const { return char(reinterpret_cast<std::intptr_t>(grid_->Objects(1, row))); }

    std::unique_ptr<TVantoroPlatform> platform_;
    std::unique_ptr<TBookKeepInterface> bookKeep_;
    std::unique_ptr<TAdvColumnGrid> grid_;
    std::unique_ptr<CReportGrid> engine_;
    std::vector<std::unique_ptr<TReportRow>> rows_;
    TList rowList_;

private:
    std::vector<TColumn> columns_;
    TList columnList_;
    TList* storeColumns_ = nullptr;
    bool swapped_ = false;
};

TEST_F(RealFormatters, TwoLinePagesAndScrolling)
{
    ASSERT_NO_FATAL_FAILURE(SendOrders());
    ASSERT_NO_FATAL_FAILURE(ShowEngine({9, 12, 45}, 10));
    ASSERT_EQ(10, engine_->RowsPerPage());
    EXPECT_EQ(3, engine_->PageCount());
    EXPECT_EQ(11, grid_->RowCount());
    EXPECT_FALSE(grid_->Cells(1, 0).empty()); // the store's title

    const std::string first = StoreText(9, Entry(0));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, grid_->Cells(0, 1));

    // The last page shows reports 20 to 24 and clears the other 5 rows.
    engine_->LastPage();
    EXPECT_EQ(3, engine_->CurrentPage());
    for (int r = 1; r <= 5; ++r) {
        EXPECT_EQ(StoreText(9, Entry(19 + r)), grid_->Cells(0, r)) << r;
        EXPECT_EQ(std::to_string(r), grid_->Cells(2, r)) << r;
    }
    for (int r = 6; r <= 10; ++r) {
        EXPECT_EQ("", grid_->Cells(0, r)) << r;
        EXPECT_EQ("", grid_->Cells(1, r)) << r;
        EXPECT_EQ("", grid_->Cells(2, r)) << r;
        EXPECT_EQ(nullptr, grid_->Objects(0, r)) << r;
    }

    // Up from the first row of page 2 shows page 1 with its last row selected.
    engine_->FirstPage();
    engine_->NextPage();
    ASSERT_EQ(2, engine_->CurrentPage());
    EXPECT_EQ(StoreText(9, Entry(10)), grid_->Cells(0, 1));
    grid_->SetRow(1);
    engine_->ScrollBy(-1);
    EXPECT_EQ(1, engine_->CurrentPage());
    EXPECT_EQ(10, grid_->Row());
    EXPECT_EQ(StoreText(9, Entry(9)), grid_->Cells(0, 10));
    // Down from the last row of the last page stays there.
    engine_->LastPage();
    grid_->SetRow(10);
    engine_->ScrollBy(1);
    EXPECT_EQ(3, engine_->CurrentPage());
    EXPECT_EQ(10, grid_->Row());
}

TEST_F(RealFormatters, PriceColumnAndItsMarks)
{
    ASSERT_NO_FATAL_FAILURE(SendOrders());
    ASSERT_NO_FATAL_FAILURE(ShowEngine({45, 8, 10, 4, 12, 13, 9}, 6));
    // The price as the store formats it (a limit price without its trailing zeros) and its mark
    // with the set-up item on: limit-up by keyword or at the ceiling, limit-down at the floor.
    struct Case {
        const char* text;
        char mark;
    } const cases[] = {{"漲停", 'C'}, {"660", 'C'}, {"540", 'F'}, {"600", 'N'}};
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(cases[r - 1].text, grid_->Cells(4, r)) << r;
        EXPECT_EQ(cases[r - 1].mark, Mark(r)) << r;
    }
    // The account column in two lines as the store breaks it.
    EXPECT_EQ("9A95\n2222222", grid_->Cells(1, 1));

    const std::filesystem::path shot = TestsFolder() / "realformatters.png";
    plat::test::PumpEvents();
    EXPECT_TRUE(grid_->grab().save(QString::fromStdString(shot.string()))) << shot;
}

} // namespace

} // namespace realformatters_test
