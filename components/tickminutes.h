// Minute lists of the tick chart, built from an instrument's trades on every drawing pass: one
// record a minute with its volume and close, high and low, or (for the average-price line) the
// running volume-weighted average in the places of close, high and low.
#pragma once

#include "components/tickrecords.h"

#include <vector>

struct TMinuteRecord {
    int minute = 0; // hhmm
    int volume = 0;
    double close = 0;
    double high = 0;
    double low = 0;
    double cumVolume = 0; // average-price lists only
    double cumAmount = 0; // sum of volume x price; average-price lists only
};

using TMinuteList = std::vector<TMinuteRecord>;

// A trade that repeats the previous trade's total volume adds nothing to its minute; a last
// minute left without volume is dropped (unless it is the only one). False without a record, a
// list or a tick list.
// usedTicks, when given, receives the number of trades the list was built from.
bool BuildMinuteVolumes(SymbolPointer symbol, TMinuteList* list, int* usedTicks = nullptr);
bool BuildAverageMinutes(SymbolPointer symbol, TMinuteList* list);
