// THistData: a read cursor over one history record of the quote-server client, whose worker
// threads keep appending ticks (and bars) to it. Every walk, count and copy of the record's list
// runs under the history lock, the per-process named event "%08X_KVRTQ_HistoryDataSyncObject"
// that the client's history writer takes too; callbacks run inside it and must not take it.
#pragma once

#include "common/base/attendant.h"

#include <cstdint>
#include <memory>

namespace records {
struct THistRecord;
} // namespace records

class TNamedLock;

// How a caller's prices are coded: decimal point, numerator digits, denominator (0 for decimal
// prices) and a display shift (prices times 10^shift, -10 to 10).
struct TPriceScale {
    std::uint8_t DecimalPoint = 0;
    std::uint8_t NumeratorDP = 0;
    std::uint16_t Denominator = 0;
    std::int8_t Shift = 0;
};

// first, second, third word, price 1, count 1, price 2, count 2, price 3, count 3, key, flag, user.
using THistTickCallback = void (*)(std::int32_t first, std::int32_t second, std::int32_t third, double price1,
                                   std::int32_t count1, double price2, std::int32_t count2, double price3,
                                   std::int32_t count3, std::uint32_t key, std::int32_t flag, void* user);
// first, second, third bar field, open, high, low, close, two counts, three further prices, user.
using THistBarCallback = void (*)(std::int32_t first, std::int32_t second, std::int32_t third, double open, double high,
                                  double low, double close, std::int32_t count1, std::int32_t count2, double price1,
                                  double price2, double price3, void* user);

class THistData : public TAttendant {
public:
    explicit THistData(records::THistRecord* record = nullptr);
    ~THistData() override;

    // Re-attaching the record already attached keeps the cursor unless Restart is set.
    void Attach(void* record) override;
    void ResetCursor();
    // Marks everything the record holds now as delivered.
    void SkipToEnd();
    // Delivers the ticks added since the last call, in order; with nothing new, the last tick
    // to the update callback when it was updated in place (the answer is then that flag).
    bool ScanNewTicks(THistTickCallback callback, const TPriceScale* scale, void* user);
    // Entries of the attached record; 0 without record.
    std::int32_t GetCount() const;
    // Every bar, prices decoded by the format; 0 without callback or record or when the lock
    // cannot be taken, else 1.
    int ForEachBar(THistBarCallback callback, const TPriceScale* format, void* user) const;

    std::int32_t DeliveredCount() const { return FDelivered; }
    std::uint32_t LastKey() const { return FLastKey; }

    // Every attach restarts the cursor, also for the same record.
    bool Restart = false;
    // Called by ScanNewTicks when nothing new arrived but the last tick was updated in place;
    // cleared by every attach.
    THistTickCallback UpdateCallback = nullptr;

private:
    records::THistRecord* Rec() const;
    std::unique_ptr<TNamedLock> FLock;
    void* FLastRecord = nullptr;
    std::int32_t FDelivered = 0;
    std::uint32_t FLastKey = 0;
};

// A price scaled by a caller's format: times 10^shift when the shift is set, else decoded as a
// fraction (whole + (v - whole) * 10^(decimals - numerator digits) / denominator); as stored
// without a format or denominator.
double ScaleHistoryPrice(double price, const TPriceScale* scale);
