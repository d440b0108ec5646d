// One keystroke of the symbol search over a store of 60,000 symbols (aim: under 30 ms): the
// store's prefix look-up, the scope and listing filters and the list's rows, for a prefix that
// matches a few hundred codes ("23") and one that matches a few thousand ("1"+"2"), and a
// Chinese name's search, which sorts by name. The store is a sorted fixture list searched as
// the quote store searches (code prefix by binary search, else name prefix). Not part of the
// test run.
#include "modules/codefinder/userkeyinform.h"

#include "common/bindings/bindingtypes.h"
#include "common/bindings/quoteinterface.h"
#include "common/forms/moduleframe.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/edit.h"
#include "platform/ui/listbox.h"
#include "platform/ui/qtapplication.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<records::TQuoteSymbolRecord> g_store;

void FillStore()
{
    g_store.resize(60000);
    const std::string names[] = {plat::Utf8ToCp950("台灣"), plat::Utf8ToCp950("華新"), plat::Utf8ToCp950("中華")};
    for (std::size_t i = 0; i < g_store.size(); ++i) {
        records::TQuoteSymbolRecord& r = g_store[i];
        std::memset(&r, 0, sizeof r);
        auto* bytes = reinterpret_cast<unsigned char*>(&r);
        std::memset(bytes + records::kQuoteValuesBegin, 0xFF, records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        r.Key.exc = i % 7 == 0 ? 2 : 1;
        r.Key.sexc = static_cast<std::uint16_t>(r.Key.exc == 2 ? 3 : i % 2);
        std::snprintf(r.Key.sno, sizeof r.Key.sno, "%05zu", 10000 + i);
        records::PutField(r.name, names[i % 3] + std::to_string(i));
        r.flag = 1;
    }
    std::sort(g_store.begin(), g_store.end(),
              [](const auto& a, const auto& b) { return std::strcmp(a.Key.sno, b.Key.sno) < 0; });
}

BYTE StoreBoard(TItemCallback callback, const char* text, void* data)
{
    const std::size_t length = std::strlen(text);
    auto first = std::partition_point(g_store.begin(), g_store.end(),
                                      [&](const auto& r) { return std::strncmp(r.Key.sno, text, length) < 0; });
    auto last = std::partition_point(first, g_store.end(),
                                     [&](const auto& r) { return std::strncmp(r.Key.sno, text, length) == 0; });
    if (first == last) {
        for (auto& r : g_store)
            if (std::strncmp(r.name, text, length) == 0)
                callback(&r, data);
        return 1;
    }
    for (auto it = first; it != last; ++it)
        callback(&*it, data);
    return 1;
}

TUserKeyInForm* Dialog()
{
    static TUserKeyInForm* dialog = [] {
        moduleframe::Attach();
        pricelink::SymbolBoard = &StoreBoard;
        FillStore();
        return CreateForm<TUserKeyInForm>(nullptr);
    }();
    return dialog;
}

void Keystroke(benchmark::State& state, const char* typed)
{
    TUserKeyInForm* dialog = Dialog();
    for (auto _ : state) {
        dialog->Edit1->SetText(typed);
        dialog->Edit1Change(dialog->Edit1);
        benchmark::DoNotOptimize(dialog->ListBox1->Count());
    }
    state.counters["rows"] = dialog->ListBox1->Count();
}

void FewHundredRows(benchmark::State& state)
{
    Keystroke(state, "234");
}
BENCHMARK(FewHundredRows)->Unit(benchmark::kMillisecond);

void ThousandsOfRows(benchmark::State& state)
{
    Keystroke(state, "12");
}
BENCHMARK(ThousandsOfRows)->Unit(benchmark::kMillisecond);

void ChineseName(benchmark::State& state)
{
    Keystroke(state, "華新");
}
BENCHMARK(ChineseName)->Unit(benchmark::kMillisecond);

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
