// FillLadder of a 40-row ladder (42 grid rows) on a futures symbol with a ten-level book and 500
// own working orders, each with a fill, spread over 100 prices around the last trade: the work of
// one quote or bid/ask notice. A thousand notices a second should stay under a tenth of a core,
// so one fill should take well under 100 microseconds.
#include "modules/ladderpad/pointform.h"
#include "modules/ladderpro/shared/pointersymbol.h"

#include "common/bindings/orderinterface.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/qtapplication.h"
#include "testsupport/ticktable.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The destructor frees the list made with the object, so an Order must not be copied: two copies
// would free one list twice.
struct Order {
    records::ReportEntry Entry{};
    records::EntrustRecord Main{};
    records::EntrustRecord Fill{};
    records::TRecordList* Fills = records::NewRecordList();
    ~Order() { records::FreeRecordList(Fills); }
};

std::vector<std::unique_ptr<Order>> g_orders;

// Stands in for the order link's listing: it hands over the Entry of each order in g_orders and
// ignores what the callback answers.
bool ListReports(TItemCallback callback, void* data)
{
    for (auto& o : g_orders)
        callback(&o->Entry, data);
    return true;
}

// One lot left for any entry, so all 500 orders count as working.
std::int32_t Left(records::ReportEntry*)
{
    return 1;
}

records::AccountRecord g_account{};

bool ListAccounts(TItemCallback callback, void* data)
{
    callback(&g_account, data);
    return true;
}

void FillLadder(benchmark::State& state)
{
    ticktest::TickTable tick(0, {{0, 1000000, 1}});
    records::TQuoteSymbolRecord quote{};
    records::TSymbolRelation relation{};
    auto* bytes = reinterpret_cast<unsigned char*>(&quote);
    // Bytes of 0xFF make a double NaN, so a price in this span that is not set below does not read
    // as a real 0.
    std::memset(bytes + records::kQuoteValuesBegin, 0xFF, records::kQuoteValuesEnd - records::kQuoteValuesBegin);
    quote.Key.exc = 2;
    quote.Key.sexc = 2;
    std::strcpy(quote.Key.sno, "TXFC6");
    relation.TickSize = &tick.entry;
    quote.Relation = &relation;
    quote.LAST = 17000;
    quote.TTIME = 101500;
    // Ten levels around the last price of 17000: n = 0 gives 16999 and 17001, n = 9 gives 16990
    // and 17010.
    for (int n = 0; n < 10; ++n)
        quote.Book[n] = {16999.0 - n, 17001.0 + n, std::uint32_t(10 + n), std::uint32_t(20 + n)};
    records::SymbolRecord symbol{};
    symbol.Key = quote.Key;
    symbol.TradeUnit = 1;
    symbol.TickBeat = &tick.entry;
    g_account.AccountType = 'F';
    std::strcpy(g_account.BranchCode, "9A95");
    std::strcpy(g_account.AccountNo, "1111111");
    for (int i = 0; i < 500; ++i) {
        // Entry, Main and Fill point at one another, so the order lives on the heap: its address
        // holds when the vector grows.
        auto o = std::make_unique<Order>();
        o->Entry.Main = &o->Main;
        o->Entry.Account = &g_account;
        o->Entry.SymbolRecord = &symbol;
        o->Entry.Fills = o->Fills;
        o->Main.Owner = &o->Entry;
        // 100 is even, so i and i + 100 share both side and price: 16950 holds five buys, 16951
        // five sells, and so on up to 17049.
        o->Main.Side = i % 2 ? 'S' : 'B';
        std::snprintf(o->Main.Price, sizeof o->Main.Price, " %d", 16950 + i % 100);
        std::strcpy(o->Main.CompoundCode, "IN0  9 001");
        o->Fill.Owner = &o->Entry;
        o->Fill.MatchedQty = 1;
        std::snprintf(o->Fill.Price113, sizeof o->Fill.Price113, "%d", 16950 + i % 100);
        records::RecordListAppend(o->Fills, &o->Fill);
        g_orders.push_back(std::move(o));
    }
    // The links are set before the form exists, because LoadAccounts and RebuildReports below need
    // their data.
    brokerlink::ListOrderReport = &ListReports;
    brokerlink::GetLeftQuantity = &Left;
    brokerlink::ListOrderAccount = &ListAccounts;

    auto* form = CreateForm<TPointForm>(Application);
    form->LoadAccounts();
    TPointerSymbol next;
    next.Key = quote.Key;
    next.QuoteRecord = &quote;
    next.OrderSymbolRecord = &symbol;
    form->SwitchSymbol(next);
    form->GridQuote->SetRowCount(42);
    form->RebuildReports();
    // Only the fill is timed; the orders, the form and the reports are set up once before the
    // loop.
    for (auto _ : state) {
        form->FillLadder();
        benchmark::ClobberMemory();
    }
    state.counters["own_prices"] = static_cast<double>(form->WorkingRows().size());
    // The form goes first, while the local quote and symbol records it was given still exist. The
    // library may call this function several times, so the orders are cleared or the next run
    // would hold 1000.
    form->Free();
    g_orders.clear();
}
BENCHMARK(FillLadder)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // A platform the user has chosen stays; otherwise no display is needed.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    plat::QtApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
