// Volume units and volume texts of an instrument, and whether it is an ordinary stock.
#pragma once

#include "components/tickrecords.h"

#include <string>

class TStockKind {
public:
    // "張" (lots), "股" (shares), "億" (hundred millions), "口" (contracts) or the record's own
    // unit text; empty without a record.
    std::string getSymbolUnit(SymbolPointer symbol) const;
    // The volume as the unit shows it: hundred millions with two decimals, else a whole number.
    std::string getSymbolVolumeString(SymbolPointer symbol, double volume) const;
    bool isGeneralStock(SymbolPointer symbol) const;
};
