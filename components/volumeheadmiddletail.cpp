/*
 * setTimeHeadTail must come first: it clears the maxima and sets both windows, five minutes to
 * each side with the ends included; saveVolume then sorts each minute's volume into head, middle
 * or tail.
 */
#include "components/volumeheadmiddletail.h"

#include <algorithm>

int tVolumeHeadMiddleTail::incTime(int hhmm, int minutes)
{
    constexpr int kDay = 24 * 60;
    int m = ((hhmm / 100) * 60 + hhmm % 100 + minutes) % kDay;
    // The remainder keeps its sign: 0003 less 5 minutes gives -2, then 1438, which is 2358.
    if (m < 0)
        m += kDay;
    return (m / 60) * 100 + m % 60;
}

void tVolumeHeadMiddleTail::clearData()
{
    headMax_ = middleMax_ = tailMax_ = 0;
}

void tVolumeHeadMiddleTail::setTimeHeadTail(int head, int tail)
{
    clearData();
    headTime_ = head;
    tailTime_ = tail;
    headFrom_ = incTime(head, -5);
    headTo_ = incTime(head, 5);
    tailFrom_ = incTime(tail, -5);
    tailTo_ = incTime(tail, 5);
}

void tVolumeHeadMiddleTail::saveVolume(int volume, int minute)
{
    // The window keeps its largest volume and passes the loser to the middle: 500, 800, 300 leave
    // 800 and 500. An equal volume changes nothing.
    auto keepApart = [&](int& windowMax) {
        if (volume < windowMax) {
            middleMax_ = std::max(middleMax_, volume);
        } else if (volume > windowMax) {
            middleMax_ = std::max(middleMax_, windowMax);
            windowMax = volume;
        }
    };
    if (minute >= headFrom_ && minute <= headTo_)
        keepApart(headMax_);
    else if (minute >= tailFrom_ && minute <= tailTo_)
        keepApart(tailMax_);
    else
        middleMax_ = std::max(middleMax_, volume);
}

int tVolumeHeadMiddleTail::getVolumeMax() const
{
    return std::max({headMax_, middleMax_, tailMax_});
}
