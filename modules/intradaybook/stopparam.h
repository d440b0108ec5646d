// TStopParam: the stop percentages, the fee rate and the day of the last log header, kept in
// "DayTradeProfit.ini" of the Config folder. The file is outside input: a percentage outside 1 to
// 99 (as the stop dialog refuses it), a set of percentages the dialog's checks would refuse, or a
// fee rate that is no fraction between 0 and 1 falls back to its default.
#pragma once

#include "modules/intradaybook/stopsettings.h"

#include <cstdint>
#include <functional>
#include <string>

inline constexpr double kDefaultTradeFee = 0.001425;

class TStopParam {
public:
    // Loads the file of the folder (empty: nothing is read or written).
    explicit TStopParam(std::string folder);

    void Load();
    void SetLogFileDate(std::int32_t day);
    void SetTradeFee(double rate);
    void SetStopLevels(const TStopPercents& p);
    // 0 fine, 1 stop-profit 1 not above 0, 2 stop-profit 1 above 2, 3 execute not above 0.
    static int CheckProfit(std::int32_t p1, std::int32_t p2, std::int32_t e);
    // 0 fine, 1 stop-loss 1 not above 0, 2 stop-loss 1 above 2.
    static int CheckLoss(std::int32_t l1, std::int32_t l2);

    std::int32_t LogFileDate() const { return logFileDate_; }
    double TradeFee() const { return tradeFee_; }
    const TStopPercents& Percents() const { return percents_; }
    std::string FileName() const;

    std::function<void(const TStopPercents&)> OnStopChanged;
    std::function<void(double)> OnFeeChanged;

private:
    // Writes the values into the file; a file that cannot be written keeps the values in memory.
    void Save();

    std::int32_t logFileDate_ = 0;
    std::string folder_;
    TStopPercents percents_;
    double tradeFee_ = kDefaultTradeFee;
};
