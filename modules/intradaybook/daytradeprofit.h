// TDayTradeProfit: the position book of one window's account. It splits every securities
// reserve of the account into up to eight parts (margin long and short sale, carried or today's,
// open or closed today), keeps one profit row TRsvProfit per part tied to the part's stop entry,
// and keeps the real-time registrations of the symbols its open rows show.
#pragma once

#include "modules/intradaybook/stopsettings.h"
#include "platform/core/wintypes.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

class TStopParam;
struct TStockPositionSummary;

namespace records {
struct AccountRecord;
} // namespace records

inline constexpr double kTaxRate = 0.003;
inline constexpr double kMinimumFee = 20;

class TRsvProfit {
public:
    TRsvProfit(const TStopKey& key, TStopEntry* entry);

    // Stores the rate, recomputes the costs and prices the row again at its price.
    void SetTradeFee(double rate);
    void ComputeCosts();
    // Prices the closing side of an open row at x and computes profit and ratio.
    void SetPrice(double x);
    void ComputeProfit();
    // Name, decimals, unit, symbol key and quote record of the entry from the symbol lists.
    void FillSymbolInfo();

    double Price = std::numeric_limits<double>::quiet_NaN();
    TStopKey Key;
    TStopEntry* Entry;
    std::int32_t RowNumber = -1;
    double FeeRate = 0.001425;
    double Profit = 0;
    double Ratio = 0;
};

class TDayTradeProfit {
public:
    using TAccountChange = std::function<void(TDayTradeProfit*, records::AccountRecord*, records::AccountRecord*)>;

    TDayTradeProfit(HWND engineWindow, TStopSettings* settings, HWND window, TStopParam* param);
    ~TDayTradeProfit();
    TDayTradeProfit(const TDayTradeProfit&) = delete;
    TDayTradeProfit& operator=(const TDayTradeProfit&) = delete;

    void SetAccount(records::AccountRecord* account);
    records::AccountRecord* Account() const { return account_; }
    void Rebuild();
    void RequestReserve();
    // Drops every row (the entries they point at are about to be freed) and the registrations.
    void DropRows();

    static double SumBuyAmount(const std::vector<std::unique_ptr<TRsvProfit>>& list);
    static double SumSellAmount(const std::vector<std::unique_ptr<TRsvProfit>>& list);
    static double SumProfit(const std::vector<std::unique_ptr<TRsvProfit>>& list);

    const std::vector<std::unique_ptr<TRsvProfit>>& OpenRows() const { return open_; }
    const std::vector<std::unique_ptr<TRsvProfit>>& ClosedRows() const { return closed_; }
    HWND Window() const { return window_; }
    bool ShowsRecord(const records::TQuoteSymbolRecord* record) const;

    TAccountChange OnAccountChange;
    // Takes the working closes of the part off a rebuilt open part's remaining quantity.
    std::function<void(TStopEntry&)> SettleRemaining;

private:
    void AddReserveRows(const records::ReserveRecord* reserve);
    void AddRow(const records::ReserveRecord* reserve, char side, std::uint8_t realized, std::uint8_t today,
                std::uint32_t quantity, double buyPrice, double sellPrice);
    std::vector<records::TQuoteSymbolRecord*> OpenRecords() const;

    HWND engineWindow_;
    HWND window_;
    records::AccountRecord* account_ = nullptr;
    std::vector<std::unique_ptr<TRsvProfit>> open_;
    std::vector<std::unique_ptr<TRsvProfit>> closed_;
    TStopSettings* settings_;
    TStopParam* param_;
};

// The open quantities of rows 1 to 4 of a summary: carried long, carried short, today's long,
// today's short (0 where the row is not made).
struct TOpenQuantities {
    std::uint32_t CarriedLong = 0;
    std::uint32_t CarriedShort = 0;
    std::uint32_t TodayLong = 0;
    std::uint32_t TodayShort = 0;
};
TOpenQuantities OpenQuantitiesOf(const TStockPositionSummary& s);
