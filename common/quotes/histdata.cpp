#include "common/quotes/histdata.h"

#include "common/quotes/symbol.h"
#include "common/records/storerecords.h"
#include "platform/core/namedlock.h"

#include <cmath>
#include <cstring>

namespace {

constexpr const char* kHistoryLockName = "KVRTQ_HistoryDataSyncObject";

const records::TTickEntry* TickAt(const records::THistRecord* record, std::int32_t index)
{
    return static_cast<const records::TTickEntry*>(records::RecordListItem(record->Entries, index));
}

// Holds the history lock for a scope; held() is false when the wait failed.
class HistoryLockScope {
public:
    explicit HistoryLockScope(const TNamedLock& lock) : lock_(lock), held_(lock.Acquire()) { }
    ~HistoryLockScope()
    {
        if (held_)
            lock_.Release();
    }
    HistoryLockScope(const HistoryLockScope&) = delete;
    HistoryLockScope& operator=(const HistoryLockScope&) = delete;
    bool held() const { return held_; }

private:
    const TNamedLock& lock_;
    bool held_;
};

void CallTick(THistTickCallback callback, const records::TTickEntry& t, const TPriceScale* scale, void* user)
{
    callback(static_cast<std::int32_t>(t.vdDate), static_cast<std::int32_t>(t.dtDate),
             static_cast<std::int32_t>(t.dtTime), ScaleHistoryPrice(t.Bid, scale), static_cast<std::int32_t>(t.BidSize),
             ScaleHistoryPrice(t.Ask, scale), static_cast<std::int32_t>(t.AskSize), ScaleHistoryPrice(t.Last, scale),
             static_cast<std::int32_t>(t.Size), t.Volume, t.MatchType, user);
}

} // namespace

double ScaleHistoryPrice(double price, const TPriceScale* scale)
{
    if (!scale)
        return price;
    if (scale->Shift != 0) {
        const int shift = scale->Shift < -10 ? -10 : (scale->Shift > 10 ? 10 : scale->Shift);
        return price * std::pow(10.0, shift);
    }
    return DecodeFractionPrice(price, int(scale->DecimalPoint) - int(scale->NumeratorDP), scale->Denominator);
}

THistData::THistData(records::THistRecord* record)
    : TAttendant(record), FLock(std::make_unique<TNamedLock>(kHistoryLockName))
{
    FSyncObject = FLock->Handle();
    ResetCursor();
}

THistData::~THistData() = default;

records::THistRecord* THistData::Rec() const
{
    return static_cast<records::THistRecord*>(FRecord);
}

void THistData::Attach(void* record)
{
    TAttendant::Attach(record);
    ResetCursor();
    FLastRecord = record;
}

void THistData::ResetCursor()
{
    if (Restart || !FLastRecord || FLastRecord != FRecord) {
        FDelivered = 0;
        FLastKey = 0;
    }
    UpdateCallback = nullptr;
}

void THistData::SkipToEnd()
{
    records::THistRecord* r = Rec();
    if (!r)
        return;
    HistoryLockScope lock(*FLock);
    if (!lock.held())
        return;
    const std::int32_t count = records::RecordListCount(r->Entries);
    if (count > 0) {
        FDelivered = count;
        const records::TTickEntry* last = TickAt(r, count - 1);
        FLastKey = last ? last->Volume : 0;
    } else {
        FDelivered = 0;
        FLastKey = 0;
    }
}

bool THistData::ScanNewTicks(THistTickCallback callback, const TPriceScale* scale, void* user)
{
    records::THistRecord* r = Rec();
    if (!callback || !r)
        return false;
    // The client's threads insert into and grow this list; the count check and the
    // re-synchronisation read it under the history lock like the walk itself.
    records::TTickEntry updated{};
    {
        HistoryLockScope lock(*FLock);
        if (!lock.held())
            return false;
        const std::int32_t count = records::RecordListCount(r->Entries);
        if (count == 0 || count < FDelivered)
            return false;
        if (FDelivered != 0) {
            const records::TTickEntry* before = TickAt(r, FDelivered - 1);
            if (before && before->Volume < FLastKey) {
                for (std::int32_t j = FDelivered; j < count; ++j) {
                    const records::TTickEntry* t = TickAt(r, j);
                    if (t && t->Volume == FLastKey) {
                        FDelivered = j + 1;
                        break;
                    }
                }
            }
        }
        if (count > FDelivered) {
            std::int32_t delivered = 0;
            const records::TTickEntry* last = nullptr;
            for (std::int32_t i = FDelivered; i < count; ++i) {
                const records::TTickEntry* t = TickAt(r, i);
                if (!t)
                    continue;
                CallTick(callback, *t, scale, user);
                last = t;
                ++delivered;
            }
            if (delivered > 0) {
                FDelivered = count;
                FLastKey = last->Volume;
            }
            return true;
        }
        // Nothing new: the last tick is copied so that the update callback runs unlocked.
        if (!UpdateCallback)
            return false;
        const records::TTickEntry* last = TickAt(r, count - 1);
        if (!last)
            return false;
        std::memcpy(&updated, last, sizeof updated);
    }
    const bool wasUpdated = updated.Repeat != 0;
    if (wasUpdated)
        CallTick(UpdateCallback, updated, scale, user);
    return wasUpdated;
}

std::int32_t THistData::GetCount() const
{
    records::THistRecord* r = Rec();
    if (!r)
        return 0;
    HistoryLockScope lock(*FLock);
    return lock.held() ? records::RecordListCount(r->Entries) : 0;
}

int THistData::ForEachBar(THistBarCallback callback, const TPriceScale* format, void* user) const
{
    records::THistRecord* r = Rec();
    if (!callback || !r)
        return 0;
    HistoryLockScope lock(*FLock);
    if (!lock.held())
        return 0;
    const TPriceScale scale = format ? *format : TPriceScale{};
    const std::int32_t count = records::RecordListCount(r->Entries);
    for (std::int32_t i = 0; i < count; ++i) {
        const auto* b = static_cast<const records::TBarEntry*>(records::RecordListItem(r->Entries, i));
        if (!b)
            continue;
        callback(static_cast<std::int32_t>(b->vdDate), static_cast<std::int32_t>(b->Date),
                 static_cast<std::int32_t>(b->Time), ScaleHistoryPrice(b->Open, &scale),
                 ScaleHistoryPrice(b->High, &scale), ScaleHistoryPrice(b->Low, &scale),
                 ScaleHistoryPrice(b->Close, &scale), static_cast<std::int32_t>(b->Volume),
                 static_cast<std::int32_t>(b->OpenInterest), ScaleHistoryPrice(b->LimitUp, &scale),
                 ScaleHistoryPrice(b->LimitDown, &scale), ScaleHistoryPrice(b->PrevClose, &scale), user);
    }
    return 1;
}
