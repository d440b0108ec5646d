/*
 * Derives an entry's price levels from its opening price and keeps the entries in a list searched
 * by key from front to back. FindOrAdd searches before it adds, so a key has one entry. Each entry
 * sits behind its own pointer, so one handed out stays valid while the list grows, until Clear.
 */
#include "modules/intradaybook/stopsettings.h"

#include <algorithm>

void TStopEntry::ComputeLevels(const TStopPercents& p)
{
    const double base = IsLong() ? BuyPrice : SellPrice;
    // Levels of a running watch stay as they are. With the switch off and 1 and 2 percent, a base
    // of 100 gives 101 and 102 long, 99 and 98 short.
    if (!ProfitWatch) {
        if (IsLong()) {
            ProfitLevel1 = (p.Profit1 + 100) * base * 0.01;
            ProfitLevel2 = base * (p.Profit2 + 100) * 0.01;
        } else {
            ProfitLevel1 = (100 - p.Profit1) * base * 0.01;
            ProfitLevel2 = base * (100 - p.Profit2) * 0.01;
        }
        ExecutePrice = 0;
    }
    if (!LossWatch) {
        if (IsLong()) {
            LossLevel1 = (100 - p.Loss1) * base * 0.01;
            LossLevel2 = base * (100 - p.Loss2) * 0.01;
        } else {
            LossLevel1 = (p.Loss1 + 100) * base * 0.01;
            LossLevel2 = base * (p.Loss2 + 100) * 0.01;
        }
    }
}

TStopEntry* TStopSettings::Find(const TStopKey& key) const
{
    for (const auto& e : entries_)
        if (e->Key == key)
            return e.get();
    return nullptr;
}

TStopEntry* TStopSettings::FindOrAdd(const TStopKey& key)
{
    if (TStopEntry* found = Find(key))
        return found;
    auto entry = std::make_unique<TStopEntry>();
    entry->Key = key;
    entries_.push_back(std::move(entry));
    return entries_.back().get();
}

void TStopSettings::ResetWatches()
{
    for (const auto& e : entries_) {
        e->ProfitWatch = 0;
        e->LossWatch = 0;
        e->Status = ssIdle;
    }
}

bool TStopSettings::Holds(const TStopEntry* entry) const
{
    return std::any_of(entries_.begin(), entries_.end(), [entry](const auto& e) { return e.get() == entry; });
}
