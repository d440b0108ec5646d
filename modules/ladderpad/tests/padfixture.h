// The ladder window of the tests as a real widget in a fixture application root, on a futures
// symbol whose quote and order records the test holds (TXF, tick 1, or a tick table it names),
// with an 'F' account, and the order link's entry points the window calls kept by the test: what
// the window sends, deletes and asks is recorded, and the order reports it lists are the test's.
#pragma once

#include "modules/ladderpad/pointform.h"
#include "modules/ladderpro/shared/pointersymbol.h"

#include "common/bindings/orderinterface.h"
#include "common/records/changerequest.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/records/tradeinforecords.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "testsupport/testkit.h"
#include "testsupport/ticktable.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace padtest {

// What the order link was handed, and what it answers.
struct FakeLink {
    // Header and order are copied, so a test can still read them after the window's own records
    // are gone.
    struct Sent {
        records::AccountHeader Header;
        records::TOrderRecord Order;
    };
    struct BatchDelete {
        records::AccountRecord* Account;
        records::SymbolRecord* Symbol;
        char ProductClass;
        char Side;
    };
    // The entry points are plain function pointers with no context argument, so the records have
    // to be static. They outlast a single test, which is why the fixture calls Reset both before
    // and after each one.
    static inline std::vector<Sent> Orders;
    // The request is copied but the report entry is kept by address, so a test can check which of
    // its own orders was changed.
    static inline std::vector<std::pair<records::ReportEntry*, records::ChangeRequest>> Changes;
    static inline std::vector<BatchDelete> Deletes;
    static inline std::vector<records::ReportEntry*> Reports;
    static inline std::vector<records::AccountRecord*> Accounts;
    static inline std::vector<std::pair<records::ReportEntry*, std::int32_t>> Left;
    static inline std::int32_t BatchAnswer = 0;

    static void Reset()
    {
        Orders.clear();
        Changes.clear();
        Deletes.clear();
        Reports.clear();
        Accounts.clear();
        Left.clear();
        BatchAnswer = 0;
    }
    // Accepts whatever comes and answers 0. The third argument, the place for a report entry, is
    // left unwritten.
    static std::int32_t OpenNewOrder(const records::AccountHeader* header, records::TOrderRecord* order,
                                     records::ReportEntry**)
    {
        Orders.push_back({*header, *order});
        return 0;
    }
    static std::int32_t RecoverOrder(records::ReportEntry* entry, records::ChangeRequest* request)
    {
        Changes.emplace_back(entry, *request);
        return 0;
    }
    // The answer is whatever the test put in BatchAnswer, so a test can also play a different
    // result; the call is recorded either way.
    static std::int32_t BatchDeleteOrder(records::AccountRecord* a, records::SymbolRecord* s, char c, char side)
    {
        Deletes.push_back({a, s, c, side});
        return BatchAnswer;
    }
    // The first pair for the entry wins, and an entry the test did not list has nothing left.
    static std::int32_t GetLeftQuantity(records::ReportEntry* entry)
    {
        for (const auto& [e, left] : Left)
            if (e == entry)
                return left;
        return 0;
    }
    // Calls back at once, in list order, before returning. The callback must not add to or remove
    // from Reports, as the loop is still running over it.
    static bool ListOrderReport(TItemCallback callback, void* data)
    {
        for (records::ReportEntry* r : Reports)
            callback(r, data);
        return true;
    }
    static bool ListOrderAccount(TItemCallback callback, void* data)
    {
        for (records::AccountRecord* a : Accounts)
            callback(a, data);
        return true;
    }
};

// One order of the test: its report entry, main record and fills.
struct TestOrder {
    // Entry and Main point at each other, so a TestOrder has to stay where it was built; at
    // another address those pointers would still lead to the old place.
    records::ReportEntry Entry{};
    records::EntrustRecord Main{};
    // Each fill has its own allocation because Fills holds plain pointers, which would dangle if
    // the records moved when the vector grows.
    std::vector<std::unique_ptr<records::EntrustRecord>> FillRecords;
    records::TRecordList* Fills = nullptr;

    TestOrder(records::AccountRecord* account, records::SymbolRecord* symbol, char side, const char* price,
              std::int32_t quantity)
    {
        Entry.Main = &Main;
        Entry.Account = account;
        Entry.SymbolRecord = symbol;
        Main.Owner = &Entry;
        Main.Side = side;
        Main.FunctionCode = 'I';
        Main.OrderQty = quantity;
        // The price text gets a leading blank, so "17000" is held as " 17000".
        std::snprintf(Main.Price, sizeof Main.Price, " %s", price);
        std::strcpy(Main.PriceType, "LMT");
        std::strcpy(Main.CompoundCode, "IN0  9 001");
        std::strcpy(Main.Symbol, "TXFC6");
        Main.Exchange = 2;
        Main.SubExchange = 2;
        Fills = records::NewRecordList();
        Entry.Fills = Fills;
    }
    // The list is freed first; the fill records it points to go afterwards, when the members are
    // destroyed.
    ~TestOrder() { records::FreeRecordList(Fills); }
    // The returned record belongs to this order and lives as long as it does. Main is not touched,
    // so a test that needs its totals to agree with the fills sets them itself. The texts are
    // copied unchecked and must fit their fields.
    records::EntrustRecord* AddFill(const char* price, std::int32_t quantity, std::int32_t leg = 0,
                                    const char* key = "")
    {
        FillRecords.push_back(std::make_unique<records::EntrustRecord>());
        records::EntrustRecord* fill = FillRecords.back().get();
        fill->Owner = &Entry;
        std::strcpy(fill->Price113, price);
        fill->MatchedQty = quantity;
        fill->LegNo = leg;
        std::strcpy(fill->Text36, key);
        records::RecordListAppend(Fills, fill);
        return fill;
    }
};

class PadWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakeLink::Reset();
        // Filled by position, so the order here must match the fields of saved_. The real pointers
        // are taken before the fakes go in, and the fakes go in before the window is made, so
        // calls made while it is being built reach the fakes too.
        saved_ = {brokerlink::OpenNewOrder,    brokerlink::RecoverOrder,    brokerlink::BatchDeleteOrder,
                  brokerlink::GetLeftQuantity, brokerlink::ListOrderReport, brokerlink::ListOrderAccount};
        brokerlink::OpenNewOrder = &FakeLink::OpenNewOrder;
        brokerlink::RecoverOrder = &FakeLink::RecoverOrder;
        brokerlink::BatchDeleteOrder = &FakeLink::BatchDeleteOrder;
        brokerlink::GetLeftQuantity = &FakeLink::GetLeftQuantity;
        brokerlink::ListOrderReport = &FakeLink::ListOrderReport;
        brokerlink::ListOrderAccount = &FakeLink::ListOrderAccount;
        std::strcpy(account_.BranchCode, "9A95");
        std::strcpy(account_.AccountNo, "1111111");
        account_.AccountType = 'F';
        FakeLink::Accounts = {&account_};
        form_ = CreateForm<TPointForm>(Application);
        form_->show();
        ASSERT_TRUE(plat::test::PumpUntil([&] { return form_->isVisible(); }));
        form_->SetConfirmSwitches(false, false);
    }
    void TearDown() override
    {
        // The window goes while the fakes are still in place, so whatever it calls on closing does
        // not reach the real link. The check covers a SetUp that stopped before making it.
        if (form_)
            form_->Free();
        form_ = nullptr;
        brokerlink::OpenNewOrder = saved_.open;
        brokerlink::RecoverOrder = saved_.recover;
        brokerlink::BatchDeleteOrder = saved_.batch;
        brokerlink::GetLeftQuantity = saved_.left;
        brokerlink::ListOrderReport = saved_.reports;
        brokerlink::ListOrderAccount = saved_.accounts;
        FakeLink::Reset();
    }

    // The symbol of the market and sub-exchange with the tick table's bands, LAST at last (NaN
    // for none), the account selected.
    void HoldSymbol(std::uint16_t exchange = 2, std::uint16_t sub = 2, const char* code = "TXFC6", double tick = 1,
                    int decimals = 0)
    {
        // One band from 0 to 1000000 with a single tick. Quote and order record share this entry,
        // so both sides round prices alike.
        ticks_ = std::make_unique<ticktest::TickTable>(decimals,
                                                       std::initializer_list<records::TTickBand>{{0, 1000000, tick}});
        quote_ = {};
        auto* bytes = reinterpret_cast<unsigned char*>(&quote_);
        // A double with all its bits set is NaN, so the quote starts without values. A test sets
        // the ones it needs, such as quote_.LAST, after this call.
        std::memset(bytes + records::kQuoteValuesBegin, 0xFF, records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        quote_.Key.exc = exchange;
        quote_.Key.sexc = sub;
        std::strcpy(quote_.Key.sno, code);
        std::strcpy(quote_.name, "TXF");
        relation_ = {};
        relation_.TickSize = &ticks_->entry;
        quote_.Relation = &relation_;
        order_ = {};
        order_.Key = quote_.Key;
        order_.TradeUnit = 1;
        order_.TickBeat = &ticks_->entry;
        TPointerSymbol next;
        next.Key = quote_.Key;
        next.QuoteRecord = &quote_;
        next.OrderSymbolRecord = &order_;
        form_->LoadAccounts();
        // A second call in the same test hands over the same record addresses with new contents.
        // Going through an empty symbol first means the window does not have to notice that by
        // itself.
        form_->SwitchSymbol(TPointerSymbol());
        form_->SwitchSymbol(next);
    }

    // Rows of the grid (header and footer included) and a fill.
    void SetRows(int rows)
    {
        // With 7 rows, row 0 is the header and row 6 the footer, which leaves rows 1 to 5 for
        // prices.
        form_->GridQuote->SetRowCount(rows);
        form_->FillLadder();
    }

    std::string Cell(int col, int row) const { return form_->GridQuote->Cells(col, row); }
    // Compares the text of column 2 in the price rows, so the price must be written as the ladder
    // shows it. Answers -1 when no row shows it.
    int RowOf(const std::string& price) const
    {
        for (int r = 1; r < form_->GridQuote->RowCount() - 1; ++r)
            if (Cell(2, r) == price)
                return r;
        return -1;
    }

    void Click(int col, int row, Qt::MouseButton button = Qt::LeftButton)
    {
        // CellRect is in the grid's coordinates while the click goes to the viewport, so the
        // middle of the cell is mapped from one to the other.
        const TRect r = form_->GridQuote->CellRect(col, row);
        const QPoint at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        QTest::mouseClick(form_->GridQuote->viewport(), button, {},
                          form_->GridQuote->viewport()->mapFrom(form_->GridQuote, at));
    }

    plat::test::TempAppRoot root_;
    TPointForm* form_ = nullptr;
    records::AccountRecord account_{};
    std::unique_ptr<ticktest::TickTable> ticks_;
    records::TSymbolRelation relation_{};
    // The window reads these records by address, so a test changes a value here and calls
    // FillLadder to see it shown.
    records::TQuoteSymbolRecord quote_{};
    records::SymbolRecord order_{};
    struct {
        brokerlink::OpenNewOrder_fn open;
        brokerlink::RecoverOrder_fn recover;
        brokerlink::BatchDeleteOrder_fn batch;
        brokerlink::GetLeftQuantity_fn left;
        brokerlink::ListOrderReport_fn reports;
        brokerlink::ListOrderAccount_fn accounts;
    } saved_{};
};

} // namespace padtest
