// CApReport: the real-time order report's adapter over the report grid engine. The window picks
// the board, hands over its rows and pages through the base; this adapter makes the engine,
// prepares the grid and, when the order configuration asks for it, keeps the currencies'
// decimal places in the order folder's FloatDP.ini and reads them into its currency table.
#pragma once

#include "modules/bulkticket/shared/apreport.h"

#include <map>
#include <string>

// Currency code (as the section stands in FloatDP.ini) to its number of decimal places.
using mapANSISTR2INT = std::map<std::string, int>;

class CApReport : public CApReportRoot {
public:
    CApReport(TAdvColumnGrid* grid, TBookKeepInterface* bookKeep, int kind);
    ~CApReport() override;

    // Once, right after construction: the engine over the grid, its event hook, the currency
    // file when configured, the border, and an empty grid tagged -1.
    void CreateGrid() override;

    const mapANSISTR2INT& Currencies() const { return currencies_; }
    // <application root>/Order/Config/FloatDP.ini.
    static std::string FloatDPPath();

private:
    void EnsureFloatDP(const std::string& path);
    void LoadFloatDP(const std::string& path);

    mapANSISTR2INT currencies_;
};
