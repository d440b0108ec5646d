/*
 * Decides whether two trade lists still continue what was seen earlier, by comparing them with
 * remembered values. The first probe renews its snapshots on every wantRedraw; the second keeps
 * its own until saveSymbolData is called. Neither asks for a redraw when it has nothing to
 * compare.
 */
#include "components/tickprobes.h"

rectkProbe ttkProbe::takeDownData(SymbolPointer symbol)
{
    rectkProbe data;
    const int count = TickCount(symbol);
    if (count == 0)
        return data;
    const TTickList& ticks = *symbol->ticks;
    data.lastTime = ticks[count - 1].time;
    data.firstTime = ticks[0].time;
    data.count = count;
    data.valid = true;
    return data;
}

bool ttkProbe::isMatch(const rectkProbe& before, const rectkProbe& now)
{
    if (!before.valid || !now.valid)
        return true;
    // Growth from 5 trades to 7 matches, as does no change; a drop to 3 or another first time
    // means the list was replaced.
    return now.lastTime >= before.lastTime && now.count >= before.count && now.firstTime == before.firstTime;
}

void ttkProbe::takeDown(SymbolPointer first, SymbolPointer second)
{
    first_ = first;
    second_ = second;
    firstData_ = takeDownData(first);
    secondData_ = takeDownData(second);
}

bool ttkProbe::checkWantRedraw(SymbolPointer symbol) const
{
    const rectkProbe now = takeDownData(symbol);
    if (!now.valid)
        return false;
    // Records are matched by pointer, so a symbol that was not in the last snapshot never asks for
    // a redraw.
    if (symbol == first_ && !isMatch(firstData_, now))
        return true;
    return symbol == second_ && !isMatch(secondData_, now);
}

bool ttkProbe::wantRedraw(SymbolPointer first, SymbolPointer second)
{
    bool want = checkWantRedraw(first);
    if (!want)
        want = checkWantRedraw(second);
    // Has to follow both checks, because it overwrites the snapshots they compare with.
    takeDown(first, second);
    return want;
}

bool ttkProbe2::getTickDataByCount(SymbolPointer symbol, int index, int& time, int& position)
{
    const int count = TickCount(symbol);
    if (count == 0)
        return false;
    if (index == -1)
        index = count - 1;
    if (index < 0 || index >= count)
        return false;
    time = (*symbol->ticks)[index].time;
    position = index;
    return true;
}

void ttkProbe2::setSymbols(SymbolPointer first, SymbolPointer second)
{
    first_ = first;
    second_ = second;
}

void ttkProbe2::saveSymbolData()
{
    // The -1 comes back as a real position, so later checks look at that same trade even after the
    // list has grown.
    firstSeen_.valid = getTickDataByCount(first_, -1, firstSeen_.time, firstSeen_.index);
    secondSeen_.valid = getTickDataByCount(second_, -1, secondSeen_.time, secondSeen_.index);
}

bool ttkProbe2::Changed(SymbolPointer symbol, const Seen& seen)
{
    if (!seen.valid)
        return false;
    int time = 0;
    int position = 0;
    return getTickDataByCount(symbol, seen.index, time, position) && time != seen.time;
}

bool ttkProbe2::wantRedraw() const
{
    return Changed(first_, firstSeen_) || Changed(second_, secondSeen_);
}

bool ttkProbe2::xxdifferentLeftFontSize(int size)
{
    // The stored size starts at 0, so the first nonzero size counts as different.
    const bool different = size != leftFontSize_;
    leftFontSize_ = size;
    return different;
}
