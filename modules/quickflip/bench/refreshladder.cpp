// The ladder's refresh on a quote notice: a 20-row ladder of a stock with 200 working orders of
// the account spread over its prices. "Rebuild" is a notice that re-centres (the ladder not yet
// anchored): every row made again, the book placed and the own orders laid on; "LastAndBook" is
// an anchored ladder's trade and book notices, which only move the mark and the book sizes. The
// aim is under 100 µs a notice.
#include "modules/quickflip/formfasttrader.h"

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

constexpr int kOrders = 200;

// Takes the place of the broker library's left-quantity call: an order counts as wholly unfilled,
// so the 1000 set below is what is left, and an entry without a main record gives 0.
std::int32_t LeftOf(records::ReportEntry* entry)
{
    return entry && entry->Main ? static_cast<std::int32_t>(entry->Main->OrderQty) : 0;
}

// Owns the records the form points at. The destructor frees the form in its body, before these
// members go.
struct TBenchLadder {
    ticktest::TickTable ticks{2};
    records::TSymbolRelation relation{};
    records::TQuoteSymbolRecord quote{};
    records::SymbolRecord order{};
    // Sized here and not grown later: the set-up ties records and entries to each other by
    // address.
    std::vector<records::EntrustRecord> orders = std::vector<records::EntrustRecord>(kOrders);
    std::vector<records::ReportEntry> entries = std::vector<records::ReportEntry>(kOrders);
    TFormFastTrader* form = nullptr;

    TBenchLadder()
    {
        brokerlink::GetLeftQuantity = LeftOf;
        // A double with all its bits set is NaN, so one left unassigned in this range does not
        // pass for a price of 0. Done first, or it would wipe the values set below.
        std::memset(reinterpret_cast<char*>(&quote) + records::kQuoteValuesBegin, 0xFF,
                    records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        quote.Key = {1, 0xFFFF, {}};
        std::strcpy(quote.Key.sno, "2330");
        relation.TickSize = &ticks.entry;
        quote.Relation = &relation;
        quote.LAST = 10.50;
        quote.CEIL = 11.55;
        quote.FLOOR = 9.45;
        quote.PREV = 10.45;
        quote.OPEN = 10.40;
        for (int i = 0; i < 5; ++i)
            quote.Book[i] = {10.45 - 0.05 * i, 10.55 + 0.05 * i, std::uint32_t(10 + i), std::uint32_t(20 + i)};
        order.Key = quote.Key;
        order.TradeUnit = 1000;
        order.TickBeat = &ticks.entry;
        form = CreateForm<TFormFastTrader>(Application);
        form->resize(370, 700);
        form->GridQuote->SetRowCount(22);
        TPointerSymbol next;
        next.Key = quote.Key;
        next.QuoteRecord = &quote;
        next.OrderSymbolRecord = &order;
        // Attaching ends in ReloadOrders, which frees the order rows, so the orders are added
        // after it.
        form->AttachSymbol(next);
        for (int i = 0; i < kOrders; ++i) {
            records::EntrustRecord& o = orders[std::size_t(i)];
            records::ReportEntry& e = entries[std::size_t(i)];
            o.Owner = &e;
            // Side and price step together: i % 20 is even when i is, so each of the 20 prices
            // from 10.00 to 10.95 holds ten orders of one side.
            o.Side = i % 2 ? 'S' : 'B';
            o.OrderQty = 1000;
            std::snprintf(o.Price, sizeof o.Price, " %.2f", 10.00 + 0.05 * (i % 20));
            std::strcpy(o.PriceType, "LMT");
            e.Main = &o;
            e.SymbolRecord = &order;
            form->AddOrderReport(&e, false);
        }
    }
    ~TBenchLadder()
    {
        form->Free();
        brokerlink::GetLeftQuantity = nullptr;
    }
};

void Rebuild(benchmark::State& state)
{
    TBenchLadder ladder;
    for (auto _ : state) {
        ladder.quote.LAST = ladder.quote.LAST == 10.50 ? 10.55 : 10.50;
        // Asks for whichever of the two centres the symbol is not on, so no pass asks for the one
        // it has.
        ladder.form->RefreshLadder(ladder.form->Symbol()->CenterPrice == "10.50" ? "10.55" : "10.50", true, true, true);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(Rebuild)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

void LastAndBook(benchmark::State& state)
{
    TBenchLadder ladder;
    for (auto _ : state) {
        ladder.quote.LAST = ladder.quote.LAST == 10.50 ? 10.55 : 10.50;
        // The flags OnQuoteNotice passes for a trade, then for a book change.
        ladder.form->RefreshLadder("", true, false, false);
        ladder.form->RefreshLadder("", false, false, true);
    }
    // Two notices a pass: the item rate counts one notice, the reported time covers both.
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(LastAndBook)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    // Qt reads the variable when the application object is made; a platform already chosen is
    // kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    plat::QtApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
