// The ticker's redraw and cursor costs on a 1,200 x 600 chart (offscreen): a futures contract
// over two trade dates with night sessions (15:00-05:00, counted to the next date) and day
// sessions (08:45-13:45), every minute traded, with three overlays (a cash index, a second
// contract month, a stock), volume, the average-price line, high and low marks and CDP levels.
//
// DrawTick: the full redraw (scale, the picture's passes, playing the picture once, title and
// cursor), for the window the chart opens with (the second day, 1,142 slots) and for both days
// at once (2,284 slots). CursorMove: one mouse move with the left button down over the plot, as
// the chart handles it (copy of the picture, title, cursor, look-up for the host); with the
// widget's repaint as well in CursorMoveAndPaint.
//
// Run: build/bench/bench_components_ticker (one core is enough; figures are medians).
#include "components/controls/ticker.h"
#include "platform/ui/form.h"
#include "platform/ui/qtapplication.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr unsigned kDay1 = 20240103;
constexpr unsigned kDay2 = 20240104;

struct Tick {
    unsigned trade, calendar, time;
    double price;
    unsigned volume;
};

struct Book {
    std::vector<TTickSlots::TMainSection> sections;
    TSwapInfo minutes;
    std::vector<Tick> ticks;
};

// The host: each symbol's sections, its own minutes and its ticks.
class Host {
public:
    Book& Define(const std::string& symbol, std::vector<TTickSlots::TMainSection> sections)
    {
        Book& b = books_[symbol];
        b.sections = std::move(sections);
        for (const auto& s : b.sections)
            b.minutes.AddSection(s.Open / 100, s.Close / 100, s.IsT1);
        return b;
    }

    // Every traded minute of both dates (the second up to 11:00), around base.
    void Trade(const std::string& symbol, double base, double swing, double tick)
    {
        Book& b = books_[symbol];
        double close = base;
        for (unsigned day : {kDay1, kDay2}) {
            const double open = close;
            for (int i = 0; i < b.minutes.TotalMinutes(); ++i) {
                const unsigned time = b.minutes.IndexToTime(i);
                if (day == kDay2 && time > 110000 && time < 150000)
                    break;
                const unsigned calendar = time >= 150000 ? day - 1 : day;
                for (int k = 0; k < 3; ++k) {
                    const double p =
                        std::round((open + swing * std::sin((i + k) / 55.0) + swing / 3 * std::sin(i / 7.0 + k)) /
                                   tick) *
                        tick;
                    b.ticks.push_back(Tick{day, calendar, time + k * 20, p, 1u + (i * 7 + k) % 40});
                    close = p;
                }
            }
        }
    }

    void Attach(TTicker& t)
    {
        t.OnSectionCount = [this](TTicker*, TSymbolItem* item, int& n) {
            n = static_cast<int>(books_[item->Symbol()].sections.size());
        };
        t.OnTradeSection = [this](TTicker*, TSymbolItem* item, int i, unsigned& o, unsigned& c, bool& t1) {
            const auto& s = books_[item->Symbol()].sections[static_cast<std::size_t>(i)];
            o = s.Open;
            c = s.Close;
            t1 = s.IsT1;
        };
        t.OnTotalMinutes = [this](TSymbolItem* item, unsigned& total) {
            total = static_cast<unsigned>(books_[item->Symbol()].minutes.TotalMinutes());
        };
        t.OnTimeToMinutes = [this](TSymbolItem* item, unsigned time, unsigned& m) {
            m = static_cast<unsigned>(books_[item->Symbol()].minutes.TimeToIndex(time));
        };
        t.OnMinutesToTime = [this](TSymbolItem* item, unsigned& time, unsigned m) {
            const TSwapInfo& table = books_[item->Symbol()].minutes;
            time = table.IndexToTime(static_cast<int>(m % static_cast<unsigned>(table.TotalMinutes())));
        };
        t.OnRequestTick = [this](TSymbolItem* item, TAssignTick assign, LPARAM l) {
            for (const Tick& k : books_[item->Symbol()].ticks)
                assign(k.trade, k.calendar, k.time, k.price, k.volume, l);
        };
        t.OnGetNextPrice = [](TTicker*, TSymbolItem* item, double& p, double& next) {
            const double step = item->dcPoint() == 0 ? 1 : 0.05;
            next = std::floor(p / step + 1e-9) * step + step;
        };
        t.OnGetBerorePrice = [](TTicker*, TSymbolItem* item, double& p, double& before) {
            const double step = item->dcPoint() == 0 ? 1 : 0.05;
            before = std::ceil(p / step - 1e-9) * step - step;
        };
        t.OnLookUpTicker = [this](TTicker*, const DRAWTICK* records, int count) {
            for (int i = 0; i < count; ++i)
                lookedUp_ += records[i].ClosePrice;
        };
    }

private:
    std::map<std::string, Book> books_;
    double lookedUp_ = 0;
};

struct Chart {
    Host host;
    TForm form;
    TTicker* ticker = nullptr;
    std::vector<std::unique_ptr<TSymbolItem>> items;

    explicit Chart(bool bothDays)
    {
        const std::vector<TTickSlots::TMainSection> futures = {
            {150000, 235900, true}, {0, 50000, true}, {84500, 134500, false}};
        host.Define("TXF", futures);
        host.Define("TXF2", futures);
        host.Define("TSE", {{90000, 133000, false}});
        host.Define("2330", {{90000, 133000, false}});
        host.Trade("TXF", 17000, 60, 1);
        host.Trade("TXF2", 17040, 70, 1);
        host.Trade("TSE", 16980, 50, 0.01);
        host.Trade("2330", 600, 6, 0.5);
        form.resize(1200, 600);
        ticker = new TTicker(&form, &form);
        ticker->setGeometry(0, 0, 1200, 600);
        host.Attach(*ticker);
        TDrawOption* o = ticker->DrawOption();
        o->Param()->SetShowAvgPrcLine(true);
        o->Param()->SetShowHighLowPoint(true);
        o->Param()->SetShowOpenPoint(true);
        o->SetCDP(cmBoth);
        form.Show();
        const auto add = [&](const char* symbol, double prev, int decimals, TColor color) {
            auto item = std::make_unique<TSymbolItem>();
            item->SetSymbol(symbol);
            item->SetdtDate(kDay2);
            item->SetdcPoint(static_cast<std::uint16_t>(decimals));
            item->SetPrev(prev);
            item->SetpHigh(prev * 1.01);
            item->SetpLow(prev * 0.99);
            item->SetCeil(prev * 1.1);
            item->SetFloor(prev * 0.9);
            item->Overlap()->SetColor(color);
            ticker->AddSymbolItem(item.get());
            items.push_back(std::move(item));
        };
        add("TXF", 17000, 0, clWhite);
        add("TXF2", 17040, 0, clAqua);
        add("TSE", 16980, 2, clFuchsia);
        add("2330", 600, 1, 0x00A5FF);
        ticker->SetTickData(nullptr);
        if (bothDays) {
            ticker->SetPlotSize(ticker->Slots().VisibleSlots());
            ticker->SetPlotPos(-ticker->Slots().TotalSlots());
        }
    }
};

void DrawTick(benchmark::State& state)
{
    Chart chart(state.range(0) != 0);
    for (auto _ : state)
        chart.ticker->DrawTick();
    state.counters["slots"] = chart.ticker->Slots().VisibleSlots();
    state.counters["picture_bytes"] = chart.ticker->Metafile().Picture().size();
}
BENCHMARK(DrawTick)
    ->ArgName("both_days")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void CursorMove(benchmark::State& state)
{
    Chart chart(false);
    TTicker& t = *chart.ticker;
    const int y = t.PlotTop() + t.PriceAreaHeight() / 2;
    int x = t.PlotLeft() + 10;
    for (auto _ : state) {
        t.DoMouseMove(MK_LBUTTON, x, y);
        if (state.range(0) != 0)
            t.repaint();
        x = x + 7 < t.PlotRight() ? x + 7 : t.PlotLeft() + 10;
    }
}
BENCHMARK(CursorMove)
    ->ArgName("paint")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    plat::QtApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
