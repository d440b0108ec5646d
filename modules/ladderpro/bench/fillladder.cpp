// One fill of the expert ladder: 41 rows around the last price of a futures symbol, its five
// best bids and asks, and 50 price rows of the account's working orders, as every quote notice
// of the ladder's symbol does it. The window is a real widget under the offscreen platform, in
// an application root of its own. The aim is under 300 µs a fill.
#include "modules/ladderpro/laddermodule.h"
#include "modules/ladderpro/pointexpertform.h"
#include "modules/ladderpro/shared/pointersymbol.h"

#include "common/bindings/orderinterface.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/records/recordtypes.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/folders.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/qtapplication.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>

namespace {

std::int32_t LeftOf(records::ReportEntry* e)
{
    return e && e->Main ? e->Main->OrderQty : 0;
}

struct Order {
    records::ReportEntry entry{};
    records::EntrustRecord main{};
};

void FillLadder(benchmark::State& state)
{
    brokerlink::GetLeftQuantity = LeftOf;
    records::TTickBand band{0, 100000, 1};
    records::TRecordList* bands = records::NewRecordList();
    records::RecordListAppend(bands, &band);
    records::TTickBeatEntry tick{};
    tick.Bands = bands;
    records::TSymbolRelation relation{};
    relation.TickSize = &tick;
    records::TQuoteSymbolRecord quote{};
    auto* bytes = reinterpret_cast<unsigned char*>(&quote);
    std::memset(bytes + records::kQuoteValuesBegin, 0xFF, records::kQuoteValuesEnd - records::kQuoteValuesBegin);
    quote.Key.exc = 2;
    quote.Key.sexc = 2;
    std::strcpy(quote.Key.sno, "TXFA7");
    quote.Relation = &relation;
    quote.LAST = 22800;
    quote.TTIME = 93000;
    for (int i = 0; i < 5; ++i) {
        quote.Book[i] = {22800.0 - i, 22801.0 + i, static_cast<std::uint32_t>(10 + i),
                         static_cast<std::uint32_t>(20 + i)};
    }
    records::SymbolRecord symbol{};
    symbol.TradeUnit = 1;
    symbol.TickBeat = &tick;

    ladderpro::ResetLogRoot();
    auto* form = CreateForm<TPointExpertForm>(Application);
    form->resize(648, 720);
    form->GridQuote->SetRowCount(43); // 41 price rows, the header and the footer
    TPointerSymbol next;
    next.Key = quote.Key;
    next.QuoteRecord = &quote;
    next.OrderSymbolRecord = &symbol;
    form->Symbol()->Assign(next);
    std::deque<Order> orders;
    for (int i = 0; i < 50; ++i) {
        Order& o = orders.emplace_back();
        o.entry.Main = &o.main;
        o.entry.SymbolRecord = &symbol;
        o.main.Owner = &o.entry;
        o.main.Side = i % 2 ? 'S' : 'B';
        std::snprintf(o.main.Price, sizeof o.main.Price, " %d", 22775 + i);
        std::strcpy(o.main.PriceType, "LMT");
        o.main.OrderQty = 1 + i % 3;
        form->AddReportToRows(&o.entry, false);
    }
    for (auto _ : state) {
        form->FillLadder();
        benchmark::DoNotOptimize(form->GridQuote->Cells(3, 21));
    }
    form->SetAskBeforeClose(false);
    form->Free();
    records::FreeRecordList(bands);
    brokerlink::GetLeftQuantity = nullptr;
}
BENCHMARK(FillLadder)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char folder[] = "/tmp/fillladder-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    plat::SetAppRoot(std::string(folder) + "/");
    plat::QtApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}
