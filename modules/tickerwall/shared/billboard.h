// TBillboard: wrapper of a billboard of the quote store (a ranked symbol list of a group head).
// Its symbol keys lie in a data file that PriceLink writes; the board loads it on first use.
#pragma once

#include "common/base/attendant.h"
#include "common/records/recordtypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace records {
struct TBillbrd;
} // namespace records

class TGroupHead;

// callback(symbol key, user data) for each item.
using TBillboardItemCallback = void (*)(records::TSymbolKey* key, void* data);

class TBillboard : public TAttendant {
public:
    explicit TBillboard(records::TBillbrd* record = nullptr);
    ~TBillboard() override;

    void Attach(void* record) override;
    TGroupHead& GroupHead() { return *FGroupHead; }

    // Empty without record.
    std::string GetUpdateTime() const;
    // "<folder><exchange>_<content type>_<content id>.dat", each number in three digits; empty
    // without record or group head.
    std::string GetDataFileName() const;
    // Reads the file's update time and whole 24-byte keys into the record (below).
    void LoadDataFile(const std::string& fileName, std::vector<records::TSymbolKey>& items);
    // Loads the items once (a missing file is not looked for again), then one call per item;
    // false without record or callback.
    bool ForEachItem(TBillboardItemCallback callback, void* data);

private:
    records::TBillbrd* Rec() const;
    std::unique_ptr<TGroupHead> FGroupHead;
};

// The billboard data file: a 32-bit little-endian length N, N bytes of update time, then 24-byte
// symbol keys to the end. Nothing is loaded when N does not fit the file; a shorter tail is
// ignored; each code keeps at most 19 bytes and its terminator. False when nothing was read.
bool ParseBillboardFile(const std::string& bytes, std::string& updateTime, std::vector<records::TSymbolKey>& items);
