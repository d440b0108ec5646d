/*
 * Folds an instrument's trades into minute records, rebuilding the caller's list from scratch on
 * each call. Both builders read the trade count once, walk the trades oldest first and open a
 * record whenever the minute differs from the last record's, so a minute without trades has no
 * record. The first builder updates prices trade by trade; the second keeps running sums and
 * writes the average when a minute closes.
 */
#include "components/tickminutes.h"

namespace {

// Removes one record at most, and only at the end; silent minutes further back stay.
void DropSilentLastMinute(TMinuteList& list)
{
    if (list.size() > 1 && list.back().volume == 0)
        list.pop_back();
}

} // namespace

bool BuildMinuteVolumes(SymbolPointer symbol, TMinuteList* list, int* usedTicks)
{
    if (!symbol || !list || !symbol->ticks)
        return false;
    list->clear();
    const TTickList& ticks = *symbol->ticks;
    // The count as it stands now; trades added meanwhile wait for the next pass.
    const int count = ticks.Count();
    if (usedTicks)
        *usedTicks = count;
    list->reserve(static_cast<std::size_t>(count / 8 + 16));
    int previousTotal = 0;
    for (int i = 0; i < count; ++i) {
        const rec_tick& tick = ticks[i];
        // The first trade is never a repeat, even when its total is 0 like the starting value of
        // previousTotal.
        const bool repeat = i > 0 && tick.totalVolume == previousTotal;
        previousTotal = tick.totalVolume;
        const int minute = toHourMinute(tick.time);
        if (list->empty() || list->back().minute != minute) {
            TMinuteRecord r;
            r.minute = minute;
            // A repeat may still open a minute: it brings its price but no volume.
            r.volume = repeat ? 0 : tick.volume;
            r.close = r.high = r.low = tick.price;
            list->push_back(r);
        } else if (!repeat) {
            TMinuteRecord& r = list->back();
            r.volume += tick.volume;
            r.close = tick.price;
            if (tick.price > r.high)
                r.high = tick.price;
            if (tick.price < r.low)
                r.low = tick.price;
        }
    }
    DropSilentLastMinute(*list);
    return true;
}

// The sums run on across minutes. With 2 at 100 and 1 at 103 the first minute gets 303 / 3 = 101;
// 1 at 105 in the next makes it 408 / 4 = 102.
bool BuildAverageMinutes(SymbolPointer symbol, TMinuteList* list)
{
    if (!symbol || !list || !symbol->ticks)
        return false;
    list->clear();
    const TTickList& ticks = *symbol->ticks;
    const int count = ticks.Count();
    list->reserve(static_cast<std::size_t>(count / 8 + 16));
    double cumVolume = 0;
    double cumAmount = 0;
    double lastPrice = 0; // of the last trade that changed the open minute
    int previousTotal = 0;
    // A minute's average is the one after its last counted trade: set it when the minute closes.
    auto close = [&] {
        if (list->empty())
            return;
        TMinuteRecord& r = list->back();
        // Without any volume so far there is nothing to divide by, so the last price stands in.
        const double average = cumVolume == 0 ? lastPrice : cumAmount / cumVolume;
        r.close = r.high = r.low = average;
        r.cumVolume = cumVolume;
        r.cumAmount = cumAmount;
    };
    for (int i = 0; i < count; ++i) {
        const rec_tick& tick = ticks[i];
        const bool repeat = i > 0 && tick.totalVolume == previousTotal;
        previousTotal = tick.totalVolume;
        const int minute = toHourMinute(tick.time);
        if (list->empty() || list->back().minute != minute) {
            // Must come before the push, since it writes to the last record, and before the new
            // trade enters the sums.
            close();
            TMinuteRecord r;
            r.minute = minute;
            r.volume = repeat ? 0 : tick.volume;
            list->push_back(r);
        } else if (repeat) {
            continue;
        } else {
            list->back().volume += tick.volume;
        }
        cumVolume += tick.volume;
        cumAmount += static_cast<double>(tick.volume) * tick.price;
        lastPrice = tick.price;
    }
    // No later trade closes the final minute.
    close();
    DropSilentLastMinute(*list);
    return true;
}
