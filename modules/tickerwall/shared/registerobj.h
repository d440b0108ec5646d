// TRegisterObj: the symbol registrations of one board window. It registers each quote record
// with PriceLink once however many rows or pages show it (a use count per record), keeps the
// regular-lot base of an odd-lot record registered while anything on the board needs it, and
// turns the quote notices for its records into one update call each, carrying the record's
// update counter, so that the owner repaints only the rows whose counter changed.
#pragma once

#include "platform/core/wintypes.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace records {
struct TQuoteSymbolRecord;
} // namespace records

class TSymbol;

// callback(record, the notice's extra value, the record's update counter, owner).
using TRegisterUpdateCallback = void (*)(records::TQuoteSymbolRecord* record, std::int32_t extra,
                                         std::uint32_t updateCounter, void* owner);

class TRegisterObj {
public:
    TRegisterObj(void* owner, TRegisterUpdateCallback callback);
    virtual ~TRegisterObj();
    TRegisterObj(const TRegisterObj&) = delete;
    TRegisterObj& operator=(const TRegisterObj&) = delete;

    void Register(records::TQuoteSymbolRecord* record);
    // Registers the base of an odd-lot record for the window (once, however many need it).
    void RegisterBase(records::TQuoteSymbolRecord* record);
    void Release(records::TQuoteSymbolRecord* record);
    void RegisterList(const std::vector<records::TQuoteSymbolRecord*>* list);
    // Registers the new list first, then releases the old one, so a record on both stays.
    void ReplaceList(const std::vector<records::TQuoteSymbolRecord*>* oldList,
                     const std::vector<records::TQuoteSymbolRecord*>* newList);
    void CloseAll();
    virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

    HWND NoticeWindow() const { return FNoticeWindow; }
    // How often the record is registered; 0 when it has no entry.
    std::int32_t UseCount(const records::TQuoteSymbolRecord* record) const;
    std::size_t EntryCount() const { return FEntries.size(); }

    // The owner's window handle, for the trace lines only.
    std::int32_t OwnerHandle = 0;
    // Non-zero: every quote-library registration and close is traced.
    std::int32_t Watch = 0;

private:
    struct Entry {
        records::TQuoteSymbolRecord* Record;
        std::int32_t Count;
    };
    struct BaseUse {
        records::TQuoteSymbolRecord* Record;
        std::int32_t Count;
    };
    records::TQuoteSymbolRecord* BaseOf(records::TQuoteSymbolRecord* record);
    void UseBase(records::TQuoteSymbolRecord* base);
    void DropBase(records::TQuoteSymbolRecord* base);
    void Open(records::TQuoteSymbolRecord* record);
    void Close(records::TQuoteSymbolRecord* record);
    void Trace(const char* what, records::TQuoteSymbolRecord* record);

    HWND FNoticeWindow = 0;
    void* FOwner = nullptr;
    std::vector<Entry> FEntries;
    TRegisterUpdateCallback FCallback = nullptr;
    std::unique_ptr<TSymbol> FReader;
    // Bases held for odd-lot entries and direct RegisterBase calls.
    std::vector<BaseUse> FBases;
};
