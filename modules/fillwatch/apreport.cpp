/*
 * Makes the report engine for the grid and, when the order configuration asks for it, fills the
 * currency table from FloatDP.ini. CreateGrid leads: it builds the engine, hooks its events,
 * writes the file if it is missing, reads it, and prepares the grid last. File trouble never stops
 * the report; at worst the currency table stays as it was.
 */
#include "modules/fillwatch/apreport.h"
#include "modules/fillwatch/titlewidths.h"

#include "common/bindings/vantoroplatform.h"
#include "common/orders/orderconfigcover.h"
#include "platform/core/debugoutput.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

// The currencies a new FloatDP.ini lists, in file order, with their decimal places.
constexpr struct {
    // Serves as the section name in the file, so NTD is written as section NTD with
    // DecimalPoint=0.
    const char* Code;
    int Decimals;
} DefaultCurrencies[] = {{"NTD", 0}, {"HKD", 1}, {"CNY", 2}, {"JPY", 0}, {"CAD", 3}, {"USD", 3},
                         {"EUR", 2}, {"CHF", 0}, {"GBP", 3}, {"NZD", 2}, {"AUD", 3}};

constexpr const char* DecimalKey = "DecimalPoint";
// Given to a section whose DecimalPoint is missing or no number.
constexpr int UnreadableDecimals = 2;

// A missing order folder is reported once a process, not at every report window.
void LogMissingFolder(const std::string& folder)
{
    static bool logged = false;
    if (logged)
        return;
    logged = true;
    OutputDebugString(("<FillWatch><FloatDP.ini><no folder " + folder + ">").c_str());
}

constexpr int kTitlePadding = 12;

// The engine of the real-time report: every page it draws keeps the columns' titles whole.
class TTitledReportGrid final : public CReportGrid {
public:
    using CReportGrid::CReportGrid;
    void ShowPage(bool sortFirst) override
    {
        // The base draws first, so the widening measures the columns of the page now shown.
        CReportGrid::ShowPage(sortFirst);
        WidenColumnsToTitles(grid_, kTitlePadding);
    }
};

} // namespace

CApReport::CApReport(TAdvColumnGrid* grid, TBookKeepInterface* bookKeep, int kind) : CApReportRoot(grid, bookKeep, kind)
{
}

CApReport::~CApReport()
{
    delete engine_;
    // Cleared so that the base's teardown, which runs after this, does not meet a freed pointer.
    engine_ = nullptr;
}

std::string CApReport::FloatDPPath()
{
    std::string root = PlatformFolder(1);
    // Trailing separators go, so "/app/" and "/app" both give "/app/Order/Config/FloatDP.ini". A
    // root that is empty or all separators gives an empty path, which CreateGrid skips.
    while (!root.empty() && (root.back() == '/' || root.back() == '\\'))
        root.pop_back();
    return root.empty() ? std::string() : root + "/Order/Config/FloatDP.ini";
}

void CApReport::CreateGrid()
{
    if (!engine_)
        engine_ = new TTitledReportGrid(grid_, bookKeep_, singleLine_);
    engine_->HookGridEvents();
    if (cfgCover_->GetNewBenefit()) {
        const std::string path = FloatDPPath();
        if (!path.empty()) {
            // The file is ensured before it is loaded, so a first run reads back the defaults it
            // has just written.
            EnsureFloatDP(path);
            LoadFloatDP(path);
        }
    }
    PrepareGrid(-1);
}

void CApReport::EnsureFloatDP(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // An existing file is never rewritten, so decimal places edited by hand stay.
    if (fs::exists(path, ec))
        return;
    const fs::path folder = fs::path(path).parent_path();
    // The folder is not created here; without it no file is written.
    if (!fs::is_directory(folder, ec)) {
        LogMissingFolder(folder.string());
        return;
    }
    TMemIniFile file(path);
    for (const auto& currency : DefaultCurrencies)
        file.WriteInteger(currency.Code, DecimalKey, currency.Decimals);
    try {
        // The writes above stay in memory until this call, which may throw; a failure is logged
        // and the report goes on.
        file.UpdateFile();
    } catch (const std::exception&) {
        LogMissingFolder(folder.string());
    }
}

void CApReport::LoadFloatDP(const std::string& path)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return;
    currencies_.clear();
    TMemIniFile file(path);
    TStringList sections;
    file.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections[i];
        // emplace keeps the first entry should a section name come twice.
        currencies_.emplace(section, file.ReadInteger(section, DecimalKey, UnreadableDecimals));
    }
}
