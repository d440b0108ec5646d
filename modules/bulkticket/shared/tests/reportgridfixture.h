// Fixture reports and a stand-in order data store for the report grid's tests: the store's
// column texts, board pool, two-line break and set-up item answer from tables the test fills,
// and the order-server client's modify check answers per report. The bindings' entry points
// are module-wide pointers; the fixture sets them and puts the old ones back.
#pragma once

#include "modules/bulkticket/shared/apreport.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/orderconfig.h"
#include "common/orders/orderform.h"
#include "common/records/batchclip.h"
#include "common/records/orderrecords.h"
#include "platform/core/list.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace reportgridfixture {

// What the stand-in store answers.
struct TStore {
    std::map<std::pair<const void*, int>, std::string> values; // (report or ticket, kind) -> text
    std::set<const void*> modifiable;
    std::set<const void*> secondStock;
    bool priceMarks = false;
    bool online = true;
    int formatted = 0; // column values asked for
    TReportBoardPool pool;
    KMWCOLOR colors{};
};
inline TStore* g_store = nullptr;

// Colour table entry n holds 1000 + n, so a colour names its entry.
inline constexpr TColor EntryColor(int n)
{
    return TColor(1000 + n);
}

inline void FakeColumnA(BYTE kind, BYTE mode, void* data, char* buffer)
{
    buffer[0] = 0;
    std::string text;
    if (mode == 1) {
        text = "欄" + std::to_string(kind);
    } else {
        ++g_store->formatted;
        const auto it = g_store->values.find({data, kind});
        if (it != g_store->values.end())
            text = it->second;
    }
    std::strncpy(buffer, text.c_str(), 255);
}
inline void FakeColumnB(void* data, BYTE kind, BYTE mode, char* buffer)
{
    FakeColumnA(kind, mode, data, buffer);
}
inline void* FakePool()
{
    return &g_store->pool;
}
inline char* FakeInsert13(char* text)
{
    const std::string whole = text;
    const std::string broken = whole.size() > 6 ? whole.substr(0, 6) + "\r" + whole.substr(6) : whole;
    std::strcpy(text, broken.c_str());
    return text;
}
inline bool FakeSecondStock(records::ReportEntry* entry)
{
    return g_store->secondStock.count(entry) != 0;
}
inline std::int32_t FakeSecondStockB(TOrderForm* ticket, char*)
{
    return g_store->secondStock.count(ticket) ? 1 : 0;
}
inline void FakeSetupData(TSetupValue* result, BYTE, BYTE)
{
    *result = g_store->priceMarks;
}
inline bool FakeCanModify(records::ReportEntry* entry)
{
    return g_store->modifiable.count(entry) != 0;
}
inline bool FakeOnLine()
{
    return g_store->online;
}
inline KMWCOLOR* FakeColors()
{
    return &g_store->colors;
}

// One fixture report: its order record, its report entry and its row.
struct TFixtureReport {
    records::EntrustRecord order{};
    records::ReportEntry entry{};
    std::unique_ptr<TReportRow> row;
    TFixtureReport()
    {
        entry.Main = &order;
        row = std::make_unique<TReportRow>(&entry);
    }
};

// One fixture batch row with its ticket.
struct TFixtureBatchRow {
    TOrderForm ticket;
    records::TAG_BULKTICKETDATA row{};
    TFixtureBatchRow() { row.Ticket = &ticket; }
};

class ReportGridTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_store = &store_;
        saved_ = {bookkeep::vGetColumnValueA,
                  bookkeep::vGetColumnValueB,
                  bookkeep::GetReportBoardPoolPtr,
                  bookkeep::Insert13,
                  bookkeep::HasSecondStockforHORDRPT,
                  bookkeep::HasSecondStockB,
                  bookkeep::GetOrderSetupData,
                  brokerlink::CanModifyOrder,
                  brokerlink::OnLine,
                  ticketprefs::GetKMWCOLORPtr,
                  pricelink::FindSymbol};
        bookkeep::vGetColumnValueA = FakeColumnA;
        bookkeep::vGetColumnValueB = FakeColumnB;
        bookkeep::GetReportBoardPoolPtr = FakePool;
        bookkeep::Insert13 = FakeInsert13;
        bookkeep::HasSecondStockforHORDRPT = FakeSecondStock;
        bookkeep::HasSecondStockB = FakeSecondStockB;
        bookkeep::GetOrderSetupData = FakeSetupData;
        brokerlink::CanModifyOrder = FakeCanModify;
        brokerlink::OnLine = FakeOnLine;
        ticketprefs::GetKMWCOLORPtr = FakeColors;
        pricelink::FindSymbol = nullptr;
        for (int i = 0; i < KMWCOLOR::SlotCount; ++i)
            store_.colors.Slots[i] = EntryColor(i);
        store_.pool.resize(31);
        for (TReportBoard& board : store_.pool) {
            board.FontObj = &boardFont_;
            board.Columns = nullptr;
        }
        boardFont_.SetName("Noto Sans CJK TC");
        boardFont_.SetSize(12);
        grid_ = std::make_unique<TAdvColumnGrid>();
        grid_->setFrameShape(QFrame::NoFrame);
    }
    void TearDown() override
    {
        grid_.reset();
        std::tie(bookkeep::vGetColumnValueA, bookkeep::vGetColumnValueB, bookkeep::GetReportBoardPoolPtr,
                 bookkeep::Insert13, bookkeep::HasSecondStockforHORDRPT, bookkeep::HasSecondStockB,
                 bookkeep::GetOrderSetupData, brokerlink::CanModifyOrder, brokerlink::OnLine,
                 ticketprefs::GetKMWCOLORPtr, pricelink::FindSymbol) = saved_;
        for (auto& list : columnLists_)
            list->Clear();
        g_store = nullptr;
    }

    // A column list of the given kinds as board `board`'s columns.
    TList* Board(int board, const std::vector<int>& kinds)
    {
        auto& bytes = kindBytes_.emplace_back(kinds.begin(), kinds.end());
        auto& list = columnLists_.emplace_back(std::make_unique<TList>());
        for (std::uint8_t& kind : bytes)
            list->Add(&kind);
        store_.pool[std::size_t(board)].Columns = list.get();
        return list.get();
    }
    // n reports with a kind-12 price of their own and the given product class.
    std::vector<TFixtureReport*> Reports(int n, char productClass = 'S')
    {
        std::vector<TFixtureReport*> made;
        for (int i = 0; i < n; ++i) {
            TFixtureReport& r = reports_.emplace_back();
            r.order.ProductClass = productClass;
            r.order.Side = i % 2 ? 'S' : 'B';
            made.push_back(&r);
        }
        return made;
    }
    void Value(const void* record, int kind, const std::string& text) { store_.values[{record, kind}] = text; }
    static TList RowList(const std::vector<TFixtureReport*>& reports)
    {
        TList list;
        for (TFixtureReport* r : reports)
            list.Add(r->row.get());
        return list;
    }
    // Sizes the grid so that `rows` data rows of `height` fit below a header of the same height.
    void FitRows(int rows, int height)
    {
        grid_->resize(640, (rows + 1) * height + height / 2);
        grid_->show();
        plat::test::PumpEvents();
    }
    // The colours the hooked grid paints a cell with.
    std::pair<TColor, TColor> Colors(int col, int row)
    {
        TCellBrush brush;
        TCellFont font;
        grid_->OnGetCellColor(grid_.get(), row, col, 0, brush, font);
        return {brush.Color, font.Color};
    }

    TStore store_;
    TFont boardFont_;
    std::unique_ptr<TAdvColumnGrid> grid_;
    std::deque<TFixtureReport> reports_;

private:
    std::tuple<decltype(bookkeep::vGetColumnValueA), decltype(bookkeep::vGetColumnValueB),
               decltype(bookkeep::GetReportBoardPoolPtr), decltype(bookkeep::Insert13),
               decltype(bookkeep::HasSecondStockforHORDRPT), decltype(bookkeep::HasSecondStockB),
               decltype(bookkeep::GetOrderSetupData), decltype(brokerlink::CanModifyOrder),
               decltype(brokerlink::OnLine), decltype(ticketprefs::GetKMWCOLORPtr), decltype(pricelink::FindSymbol)>
        saved_;
    std::deque<std::vector<std::uint8_t>> kindBytes_;
    std::vector<std::unique_ptr<TList>> columnLists_;
};

} // namespace reportgridfixture
