// TWarrants: the warrant list of a symbol (its keyed text split into parts); each part is a
// warrant code on the text's own exchange.
#pragma once

#include "common/quotes/msgsplitter.h"
#include "common/records/recordtypes.h"

class TWarrants : public TCustomMsgSplitter {
public:
    explicit TWarrants(const char* text = nullptr) : TCustomMsgSplitter(text) { }

    // The key of part index (the text's exchange, second exchange -1); zero outside the parts,
    // for an empty part or for a code longer than a key holds.
    records::TSymbolKey GetWarrantKey(int index) const;
};
