/*
 * Holds the trade fee, the stop percentages and the log file date in memory, backed by one INI
 * file. The constructor loads them, and a setter that sees a change stores it and rewrites the
 * file. For the fee and the stop levels it then calls the matching hook, so a listener finds the
 * new value already in place. With an empty folder there is no file: Load leaves the members at
 * their initial values and the setters work in memory only.
 */
#include "modules/intradaybook/stopparam.h"

#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"

#include <cmath>

namespace {

constexpr const char* kFileName = "DayTradeProfit.ini";

bool IsPercent(std::int32_t v)
{
    return v >= 1 && v <= 99;
}

} // namespace

TStopParam::TStopParam(std::string folder) : folder_(std::move(folder))
{
    Load();
}

std::string TStopParam::FileName() const
{
    return folder_.empty() ? std::string() : IncludeTrailingPathDelimiter(folder_) + kFileName;
}

// Returns the number of the first rule broken, 0 when all hold: levels 3 and 2 give 2, while equal
// levels pass. There is no upper limit here; Load adds it through IsPercent.
int TStopParam::CheckProfit(std::int32_t p1, std::int32_t p2, std::int32_t e)
{
    if (p1 <= 0)
        return 1;
    if (p1 > p2)
        return 2;
    if (e <= 0)
        return 3;
    return 0;
}

int TStopParam::CheckLoss(std::int32_t l1, std::int32_t l2)
{
    if (l1 <= 0)
        return 1;
    if (l1 > l2)
        return 2;
    return 0;
}

void TStopParam::Load()
{
    const std::string file = FileName();
    if (file.empty())
        return;
    TMemIniFile ini(file);
    logFileDate_ = ini.ReadInteger("System", "LogFileDate", 0);
    const double fee = ini.ReadFloat("Property", "TradeFee", kDefaultTradeFee);
    // The fee is a fraction: 0 is allowed, 1 is not.
    tradeFee_ = std::isfinite(fee) && fee >= 0 && fee < 1 ? fee : kDefaultTradeFee;
    TStopPercents p;
    p.Profit1 = ini.ReadInteger("StopLimite", "Profit1", 1);
    p.Profit2 = ini.ReadInteger("StopLimite", "Profit2", 2);
    p.Execute = ini.ReadInteger("StopLimite", "Execute", 1);
    p.Loss1 = ini.ReadInteger("StopLimite", "Loss1", 1);
    p.Loss2 = ini.ReadInteger("StopLimite", "Loss2", 2);
    const TStopPercents defaults;
    // The three fall back together, since one default beside two file values could break the
    // order. Profit1 5 with Profit2 3 resets all three, yet leaves the loss pair alone.
    if (!IsPercent(p.Profit1) || !IsPercent(p.Profit2) || !IsPercent(p.Execute) ||
        CheckProfit(p.Profit1, p.Profit2, p.Execute) != 0) {
        p.Profit1 = defaults.Profit1;
        p.Profit2 = defaults.Profit2;
        p.Execute = defaults.Execute;
    }
    if (!IsPercent(p.Loss1) || !IsPercent(p.Loss2) || CheckLoss(p.Loss1, p.Loss2) != 0) {
        p.Loss1 = defaults.Loss1;
        p.Loss2 = defaults.Loss2;
    }
    percents_ = p;
}

void TStopParam::Save()
{
    const std::string file = FileName();
    if (file.empty())
        return;
    try {
        // Opening the existing file first keeps keys that are not written below; nothing reaches
        // the disk before UpdateFile.
        TMemIniFile ini(file);
        ini.WriteInteger("System", "LogFileDate", logFileDate_);
        ini.WriteFloat("Property", "TradeFee", tradeFee_);
        ini.WriteInteger("StopLimite", "Profit1", percents_.Profit1);
        ini.WriteInteger("StopLimite", "Profit2", percents_.Profit2);
        ini.WriteInteger("StopLimite", "Execute", percents_.Execute);
        ini.WriteInteger("StopLimite", "Loss1", percents_.Loss1);
        ini.WriteInteger("StopLimite", "Loss2", percents_.Loss2);
        ini.UpdateFile();
    } catch (const Exception&) {
        // A read-only Config folder keeps today's values in memory; the watches go on.
    }
}

void TStopParam::SetLogFileDate(std::int32_t day)
{
    if (day == logFileDate_)
        return;
    logFileDate_ = day;
    Save();
}

void TStopParam::SetTradeFee(double rate)
{
    // A refused rate and an unchanged one both return silently, without a save or a call to
    // OnFeeChanged.
    if (!std::isfinite(rate) || rate < 0 || rate >= 1 || rate == tradeFee_)
        return;
    tradeFee_ = rate;
    Save();
    if (OnFeeChanged)
        OnFeeChanged(rate);
}

// Levels are stored unchecked, and a set that breaks Load's rules would be replaced by defaults at
// the next load.
void TStopParam::SetStopLevels(const TStopPercents& p)
{
    if (p.Profit1 == percents_.Profit1 && p.Profit2 == percents_.Profit2 && p.Execute == percents_.Execute &&
        p.Loss1 == percents_.Loss1 && p.Loss2 == percents_.Loss2)
        return;
    percents_ = p;
    Save();
    if (OnStopChanged)
        OnStopChanged(p);
}
