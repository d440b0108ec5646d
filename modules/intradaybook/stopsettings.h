// TStopEntry: one part of a day-trade position (long or short, carried or today's, open or
// closed) with its prices, stop-profit and stop-loss levels, watch switches and status, kept by
// TStopSettings under the key (reserve record, side, realized, today) so that watches survive
// every rebuild of the position rows. Entries are freed only all together.
#pragma once

#include "common/records/recordtypes.h"

#include <cstdint>
#include <memory>
#include <vector>

struct TFlusher;

namespace records {
struct ReserveRecord;
struct TQuoteSymbolRecord;
} // namespace records

// Status of an entry: not running, running, running and a level was touched, done.
enum TStopStatus : std::int32_t { ssIdle = 0, ssRunning = 1, ssTouched = 2, ssDone = 3 };

struct TStopKey {
    const records::ReserveRecord* Reserve = nullptr;
    char Side = 'B';
    std::uint8_t Realized = 0;
    std::uint8_t Today = 0;
    friend bool operator==(const TStopKey&, const TStopKey&) = default;
};

// The five stop percentages: stop-profit 1 and 2, execute (pull-back), stop-loss 1 and 2.
struct TStopPercents {
    std::int32_t Profit1 = 1;
    std::int32_t Profit2 = 2;
    std::int32_t Execute = 1;
    std::int32_t Loss1 = 1;
    std::int32_t Loss2 = 2;
};

struct TStopEntry {
    TStopKey Key;
    double BuyPrice = 0;
    double BuyFee = 0;
    double BuyAmount = 0;
    double SellPrice = 0;
    double SellFee = 0;
    double Tax = 0;
    double SellAmount = 0;
    std::uint32_t Quantity = 0;
    std::uint32_t Remaining = 0;
    records::TQuoteSymbolRecord* QuoteRecord = nullptr;
    records::TSymbolKey SymbolKey{};
    char Name[40] = {}; // code page 950
    std::uint32_t Unit = 1000;
    std::uint8_t Decimals = 2;
    std::uint8_t ProfitWatch = 0;
    double ProfitLevel1 = 0;
    double ProfitLevel2 = 0;
    double ExecutePrice = 0;
    TFlusher* Primary = nullptr;
    TFlusher* Secondary = nullptr;
    std::uint8_t LossWatch = 0;
    double LossLevel1 = 0;
    double LossLevel2 = 0;
    TFlusher* LossCondition = nullptr;
    std::uint8_t ForcedClose = 0;
    std::int32_t Status = ssIdle;

    bool IsLong() const { return Key.Side == 'B'; }
    // The levels of a side whose watch is off, from the opening price (buy price of a long
    // part, sell price of a short one); the execute price goes back to 0 with them.
    void ComputeLevels(const TStopPercents& p);
};

class TStopSettings {
public:
    TStopEntry* Find(const TStopKey& key) const;
    TStopEntry* FindOrAdd(const TStopKey& key);
    // Profit watch, loss watch and status of every entry to 0; forced closes stay.
    void ResetWatches();
    void Clear() { entries_.clear(); }
    const std::vector<std::unique_ptr<TStopEntry>>& Entries() const { return entries_; }
    bool Holds(const TStopEntry* entry) const;

private:
    std::vector<std::unique_ptr<TStopEntry>> entries_;
};
