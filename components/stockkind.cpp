/*
 * Chooses the unit from the record's own text or, failing that, from market, category and code,
 * and formats volumes to suit that unit.
 */
#include "components/stockkind.h"

#include "common/records/codepagetext.h"

#include <cstdio>

namespace {
constexpr const char* kLots = "張";
constexpr const char* kShares = "股";
constexpr const char* kHundredMillions = "億";
constexpr const char* kContracts = "口";
} // namespace

std::string TStockKind::getSymbolUnit(SymbolPointer symbol) const
{
    if (!symbol)
        return {};
    const std::string_view own = records::FieldView(symbol->unitText);
    if (!own.empty())
        return std::string(own);
    std::string unit = kLots;
    if (symbol->market == 1) {
        // Later rules win.
        if (symbol->category >= 1 && symbol->category <= 220)
            unit = kLots;
        // Category 850 gives hundred millions here, a code ending in "00" turns that back into
        // lots, and sub-market 4 makes it shares in either case.
        if (symbol->category >= 801 && symbol->category <= 999)
            unit = kHundredMillions;
        const std::string_view code = records::FieldView(symbol->code);
        // The length check comes first because size() - 2 would wrap around on a shorter code.
        if (code.size() >= 2 && code.substr(code.size() - 2) == "00")
            unit = kLots;
        if (symbol->subMarket == 4)
            unit = kShares;
    } else if (symbol->market == 2 || symbol->market == 3) {
        unit = kContracts;
    }
    return unit;
}

std::string TStockKind::getSymbolVolumeString(SymbolPointer symbol, double volume) const
{
    if (!symbol)
        return {};
    char buffer[64];
    // The text is compared, so a record's own unit counts too: 250000 becomes "2.50".
    if (getSymbolUnit(symbol) == kHundredMillions)
        std::snprintf(buffer, sizeof buffer, "%.2f", volume / 100000.0);
    else
        std::snprintf(buffer, sizeof buffer, "%.0f", volume);
    return buffer;
}

bool TStockKind::isGeneralStock(SymbolPointer symbol) const
{
    if (!symbol || symbol->market != 1)
        return false;
    // Category 110 counts only in sub-market 0, 111 only in sub-market 1.
    return (symbol->subMarket == 0 && symbol->category >= 1 && symbol->category <= 110) ||
        (symbol->subMarket == 1 && symbol->category >= 111 && symbol->category <= 220);
}
