// Arbitrary text as a formula (users type them, settings files keep them): compiling and
// evaluating must end without a crash or a runaway recursion, and a formula that did not compile
// evaluates to 0 with no result kind.
#include "modules/calculator/shared/quotecalculator.h"

#include "common/quotes/symbol.h"
#include "common/records/quoterecords.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct FixtureSymbol {
    records::TQuoteSymbolRecord record{};
    FixtureSymbol()
    {
        auto* bytes = reinterpret_cast<unsigned char*>(&record);
        std::memset(bytes + records::kQuoteValuesBegin, 0xFF, records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        record.Key.exc = 1;
        std::strcpy(record.Key.sno, "2330");
        record.HIGH = 12;
        record.LOW = 10;
        record.LAST = 11;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static FixtureSymbol fixture;
    TSymbol symbol(&fixture.record);
    const std::string text(reinterpret_cast<const char*>(data), size);
    TQuoteCalculator calc(text, &fixture.record);
    std::uint8_t kind = 9;
    const double first = calc.Calculate(&symbol, &kind);
    if (!calc.Valid() && (first != 0 || kind != kFormulaNone))
        std::abort();
    if (kind > kFormulaTruth)
        std::abort();
    // Variables live on through a second evaluation and a recompilation.
    calc.Calculate(&symbol, &kind);
    calc.SetFormula("");
    calc.Calculate(&symbol, nullptr);
    calc.Clear();
    if (!calc.Program().empty() || !calc.Variables().empty())
        std::abort();
    return 0;
}
