// What the tick chart is fed: the quote record of one instrument (rec_symbol0) with its list of
// trades (rec_tick), the exchange of an instrument (DEXCH) and the hhmm normalisation of a time.
// The producer owns the records; the chart only reads them.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

enum DEXCH : std::uint8_t {
    dexNone = 0,
    dexTX = 1,
    dexWY = 2,
    dexFT = 3,
    dexMG = 4,
    dexNK = 5,
    dexNT = 6,
    dexUS0 = 7,
    dexUS1 = 8,
    dexEA0 = 9,
    dexAA0 = 10,
    dexF4 = 11,
    dexF5 = 12,
    dexF6 = 13,
};

// One trade (or one aggregated tick).
struct rec_tick {
    std::int32_t time = 0; // hhmmss (10000 or less: hhmm)
    float upperPrice = 0;
    float lowerPrice = 0;
    float price = 0;
    std::int32_t volume = 0;
    std::int32_t totalVolume = 0; // cumulative volume of the day after this tick
    std::int32_t hasRange = 0; // nonzero: upperPrice and lowerPrice are valid
};

// The trades of one instrument, oldest first. Append-only: one feeding thread may Add while the
// GUI thread reads. Entries never move once added, and Count() publishes an entry only after it
// is complete, so a reader may use every index below the count it read.
class TTickList {
public:
    static constexpr int kBlockBits = 12;
    static constexpr int kBlockSize = 1 << kBlockBits;
    static constexpr int kMaxBlocks = 4096; // room for 16.7 million trades a day
    static constexpr int kCapacity = kBlockSize * kMaxBlocks;

    TTickList();
    ~TTickList();
    TTickList(const TTickList&) = delete;
    TTickList& operator=(const TTickList&) = delete;

    // Appends a trade; false when the list is full. One writer at a time.
    bool Add(const rec_tick& tick);
    int Count() const { return count_.load(std::memory_order_acquire); }
    // index < a count read before.
    const rec_tick& operator[](int index) const { return blocks_[index >> kBlockBits][index & (kBlockSize - 1)]; }

private:
    std::unique_ptr<std::unique_ptr<rec_tick[]>[]> blocks_; // kMaxBlocks slots, never reallocated
    std::atomic<int> count_{0};
};

// The quote record of one instrument as the chart reads it. Texts are UTF-8, NUL-terminated
// when shorter than their field. The scalar fields are set by the producer on the GUI thread;
// only the tick list may grow on another thread.
struct rec_symbol0 {
    std::int32_t market = 0; // 1 stock market; 2, 3 contract volumes; 11, 16 Singapore
    std::int32_t subMarket = 0;
    char code[20] = {};
    char name[40] = {};
    std::int32_t category = 0;
    std::int32_t decimals = 0;
    char unitText[16] = {}; // empty: the unit follows from market and category
    std::int32_t quoteTime = 0; // hhmmss or hhmm
    float high = 0;
    float low = 0;
    float refPrice = 0; // 0: unknown
    float pivotHigh = 0;
    float pivotLow = 0;
    TTickList* ticks = nullptr; // not owned; may be absent
    DEXCH exchange = dexNone; // dexNone: not ready to chart
};

// The records reach the chart by pointer and stay the producer's.
using SymbolPointer = const rec_symbol0*;

// Stores text in a field, cut to fit (never inside a UTF-8 character) and NUL-terminated.
void SetFieldText(char* field, std::size_t size, std::string_view text);
template <std::size_t N>
void SetFieldText(char (&field)[N], std::string_view text)
{
    SetFieldText(field, N, text);
}

// hhmm of a time: 10000 or less is already hhmm, a larger value is hhmmss (seconds dropped).
constexpr int toHourMinute(int time)
{
    return time <= 10000 ? time : time / 100;
}

// Minutes of the day of an hhmm value.
constexpr int minutesOfDay(int hhmm)
{
    return (hhmm / 100) * 60 + hhmm % 100;
}

// Minutes from a to b (hhmm, a <= b); 0 when b is before a.
constexpr int minutesBetween(int a, int b)
{
    if (b < a)
        return 0;
    return (b / 100 - a / 100) * 60 + b % 100 - a % 100;
}

// The number of ticks of a record, 0 without a record or a tick list.
inline int TickCount(SymbolPointer symbol)
{
    return symbol && symbol->ticks ? symbol->ticks->Count() : 0;
}
