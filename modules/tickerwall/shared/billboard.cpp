/*
 * Supplies the symbol keys of a billboard record, decoded from a binary file at the first
 * ForEachItem call. That call builds the file name from the group head, reads the whole file and
 * lets ParseBillboardFile split it into update time and keys. Items, update time and the Loaded
 * flag live in the record, not in the wrapper, so wrappers attached to the same record share one
 * load.
 */
#include "modules/tickerwall/shared/billboard.h"

#include "common/records/boardrecords.h"
#include "modules/tickerwall/shared/grouphead.h"
#include "platform/core/byteorder.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {
constexpr std::size_t kKeySize = sizeof(records::TSymbolKey);
}

// Keys are appended; entries already in items stay in front of them.
bool ParseBillboardFile(const std::string& bytes, std::string& updateTime, std::vector<records::TSymbolKey>& items)
{
    if (bytes.size() < 4)
        return false;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::uint32_t length = plat::LoadLe32(data);
    // The length comes from the file: it must leave room for itself.
    if (length > bytes.size() - 4)
        return false;
    updateTime.assign(bytes.data() + 4, length);
    // The position never passes the end, so the unsigned difference stays valid. With 60 bytes and
    // a length of 8, keys are read at 12 and 36, and the loop stops at 60 with nothing left.
    for (std::size_t at = 4 + length; bytes.size() - at >= kKeySize; at += kKeySize) {
        records::TSymbolKey key{};
        key.exc = static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
        key.sexc = static_cast<std::uint16_t>(data[at + 2] | data[at + 3] << 8);
        // One byte less than the field is copied; the last byte stays zero from the initialisation
        // and ends the text.
        std::memcpy(key.sno, data + at + 4, sizeof key.sno - 1);
        items.push_back(key);
    }
    return true;
}

TBillboard::TBillboard(records::TBillbrd* record) : TAttendant(nullptr), FGroupHead(std::make_unique<TGroupHead>())
{
    // The base starts without a record, and this call sets the record and the group head together.
    // It needs FGroupHead, which the initialiser list has already created.
    Attach(record);
}

TBillboard::~TBillboard() = default;

records::TBillbrd* TBillboard::Rec() const
{
    return static_cast<records::TBillbrd*>(FRecord);
}

void TBillboard::Attach(void* record)
{
    TAttendant::Attach(record);
    FGroupHead->Attach(Rec() ? Rec()->Head : nullptr);
}

std::string TBillboard::GetUpdateTime() const
{
    return Rec() ? Rec()->UpdateTime : std::string();
}

std::string TBillboard::GetDataFileName() const
{
    if (!Rec() || !Rec()->Head)
        return std::string();
    const records::TGrpHead* head = Rec()->Head;
    char name[64];
    // The precision pads with zeros: 1, 2 and 15 give 001_002_015.dat. The 16-bit cast keeps the
    // first number from printing a minus sign.
    std::snprintf(name, sizeof name, "%.3d_%.3d_%.3d.dat", static_cast<int>(static_cast<std::uint16_t>(head->exc)),
                  static_cast<int>(head->ctype), static_cast<int>(head->cid));
    return (Rec()->Folder ? *Rec()->Folder : std::string()) + name;
}

void TBillboard::LoadDataFile(const std::string& fileName, std::vector<records::TSymbolKey>& items)
{
    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        return;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.empty())
        return;
    std::string updateTime;
    // A file that fails to parse leaves the earlier update time in place.
    if (ParseBillboardFile(bytes, updateTime, items) && Rec())
        Rec()->UpdateTime = updateTime;
}

bool TBillboard::ForEachItem(TBillboardItemCallback callback, void* data)
{
    records::TBillbrd* r = Rec();
    if (!r || !callback)
        return false;
    if (!r->Loaded) {
        const std::string name = GetDataFileName();
        if (!name.empty())
            LoadDataFile(name, r->Items);
        r->Loaded = true;
    }
    // The callback gets the address of the key inside the record's vector, so it must not add or
    // remove items while the loop runs.
    for (records::TSymbolKey& key : r->Items)
        callback(&key, data);
    return true;
}
