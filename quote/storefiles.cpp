/*
 * Turns file images into records and records back into file images. A decoder moves a Reader once
 * from front to back: a fixed head copied straight into the record, then a count or length, then
 * the items, with pointer fields rebuilt or left null. The matching encoder writes the same
 * sequence, so the two have to change together. Until a decoder returns, Owned or a catch block
 * holds what was built and releases it on an exception; afterwards the caller owns it.
 */
#include "quote/storefiles.h"

#include "platform/core/stringlist.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

using records::TCategoryRecord;
using records::TDividendItem;
using records::TDividendRecord;
using records::TPropertyRecord;
using records::TQuoteSymbolRecord;
using records::TRelInfoMember;
using records::TRelInfoRecord;

namespace storefiles {
namespace {

// The dividend head's bytes before its count (the list pointer sits later on a 64-bit build).
constexpr std::size_t kDividendFixed = 28;
// The head is copied as raw bytes, so a field added or moved before the list pointer has to stop
// the build instead of shifting the file layout. With the 4-byte count the head takes 28 + 4 = 32
// bytes in the file.
static_assert(offsetof(TDividendRecord, NeedsSorting) + 4 == kDividendFixed);

// A cursor over the file's bytes: each read takes what remains, up to the asked size.
struct Reader {
    // A view, not a copy: the caller's bytes must stay alive while the decoder runs.
    std::string_view bytes;
    std::size_t pos = 0;

    // pos never passes the end, because Read advances by no more than this value; the subtraction
    // therefore cannot wrap.
    std::size_t Remaining() const { return bytes.size() - pos; }
    // Copies up to size bytes into out (the rest of out stays as it was); how many came.
    std::size_t Read(void* out, std::size_t size)
    {
        const std::size_t n = std::min(size, Remaining());
        // An empty view may have a null data pointer, which memcpy must not be given even for zero
        // bytes.
        if (n)
            std::memcpy(out, bytes.data() + pos, n);
        pos += n;
        return n;
    }
};

// The zeroed memory is what gives a record or item cut short by the end of the file its zero tail.
// No constructor runs, so the result is released with free, not delete.
template <typename T>
T* Calloc()
{
    auto* p = static_cast<T*>(std::calloc(1, sizeof(T)));
    if (!p)
        throw std::bad_alloc();
    return p;
}

// How many items of size a count announces that the rest of the file can hold (a short last
// item counts).
std::size_t Bounded(std::int32_t count, std::size_t remaining, std::size_t size)
{
    // Tested before the cast below, which would turn -1 into a huge count.
    if (count <= 0)
        return 0;
    // Rounded up so that a partial item counts: a count of 5 with 50 bytes left and items of 24
    // gives (50 + 23) / 24 = 3, the third item getting the last 2 bytes.
    const std::size_t fit = (remaining + size - 1) / size;
    return std::min(static_cast<std::size_t>(count), fit);
}

void Append(std::string& out, const void* bytes, std::size_t size)
{
    out.append(static_cast<const char*>(bytes), size);
}

// Writes the value in the machine's own byte order, which is also how the decoders read their
// counts.
void AppendU32(std::string& out, std::uint32_t v)
{
    Append(out, &v, sizeof v);
}

void AppendZeros(std::string& out, std::size_t n)
{
    out.append(n, '\0');
}

// Keeps a list and its items until it is handed on.
template <typename T, void (*Free)(T*)>
struct Owned {
    std::vector<T*> items;
    ~Owned()
    {
        for (T* p : items)
            Free(p);
    }
    // The move leaves items empty, so the destructor that runs next frees nothing and the records
    // belong to the caller.
    std::vector<T*> Release() { return std::move(items); }
};

void FreeCategory(TCategoryRecord* r)
{
    std::free(r);
}

void FreeSymbol(TQuoteSymbolRecord* r)
{
    std::free(r);
}

} // namespace

std::vector<TQuoteSymbolRecord*> DecodeSymbols(std::string_view bytes)
{
    Owned<TQuoteSymbolRecord, FreeSymbol> out;
    Reader in{bytes};
    // Rounded up for a short last record: 2500 bytes reserve 3 places. With the room there,
    // push_back does not allocate and so cannot throw while r is still outside the list.
    out.items.reserve((bytes.size() + SymbolRecordSize - 1) / SymbolRecordSize);
    while (in.Remaining()) {
        auto* r = Calloc<TQuoteSymbolRecord>();
        out.items.push_back(r);
        in.Read(r, SymbolRecordSize);
        // Has to follow the read, which copies the file's stale pointer bytes over this field.
        r->Relation = nullptr;
    }
    return out.Release();
}

// ---- dividends -----------------------------------------------------------------------------------

void FreeDividend(TDividendRecord* r)
{
    if (!r)
        return;
    // A record whose list could not be allocated comes here from DecodeDividends with Items null,
    // so this relies on the list helpers accepting null.
    for (std::int32_t i = 0; i < records::RecordListCount(r->Items); ++i)
        std::free(r->Items->Items[i]);
    records::FreeRecordList(r->Items);
    std::free(r);
}

std::vector<TDividendRecord*> DecodeDividends(std::string_view bytes)
{
    Owned<TDividendRecord, FreeDividend> out;
    Reader in{bytes};
    // Every pass takes at least one byte, so the loop ends on any input.
    while (in.Remaining()) {
        auto* r = Calloc<TDividendRecord>();
        out.items.push_back(r);
        in.Read(r, kDividendFixed);
        // Stays 0 when the file ends inside the head; the record is then kept with an empty list.
        std::int32_t count = 0;
        in.Read(&count, sizeof count);
        r->Items = records::NewRecordList();
        if (!r->Items)
            throw std::bad_alloc();
        const std::size_t n = Bounded(count, in.Remaining(), DividendItemSize);
        for (std::size_t i = 0; i < n; ++i) {
            auto* item = Calloc<TDividendItem>();
            // Once appended, the item is released through the list by FreeDividend. If the append
            // fails nothing owns it yet, so it is freed here, while out takes care of r.
            if (!records::RecordListAppend(r->Items, item)) {
                std::free(item);
                throw std::bad_alloc();
            }
            in.Read(item, DividendItemSize);
        }
    }
    return out.Release();
}

std::string EncodeDividends(const std::vector<TDividendRecord*>& list)
{
    std::string out;
    for (const TDividendRecord* r : list) {
        Append(out, r, kDividendFixed);
        const std::int32_t count = records::RecordListCount(r->Items);
        AppendU32(out, static_cast<std::uint32_t>(count));
        // An empty place in the list is still written, as 24 zero bytes: the count is already out,
        // and skipping one would make the decoder take the next record's head for an item.
        for (std::int32_t i = 0; i < count; ++i)
            if (const void* item = records::RecordListItem(r->Items, i))
                Append(out, item, DividendItemSize);
            else
                AppendZeros(out, DividendItemSize);
    }
    return out;
}

// ---- categories ----------------------------------------------------------------------------------

std::vector<TCategoryRecord*> DecodeCategories(std::string_view bytes)
{
    Owned<TCategoryRecord, FreeCategory> out;
    Reader in{bytes};
    while (in.Remaining()) {
        auto* r = Calloc<TCategoryRecord>();
        out.items.push_back(r);
        // There is no count to check, only fixed records: 130 bytes give two, the second with 10
        // bytes from the file and zeros after them.
        in.Read(r, CategorySize);
    }
    return out.Release();
}

std::string EncodeCategories(const std::vector<TCategoryRecord*>& list)
{
    std::string out;
    out.reserve(list.size() * CategorySize);
    for (const TCategoryRecord* r : list)
        Append(out, r, CategorySize);
    return out;
}

// ---- properties ----------------------------------------------------------------------------------

TPropertyRecord* NewProperty()
{
    auto* r = Calloc<TPropertyRecord>();
    // The nothrow form reports a failed allocation as null, so r can be freed before the exception
    // leaves.
    r->Members = new (std::nothrow) TStringList();
    if (!r->Members) {
        std::free(r);
        throw std::bad_alloc();
    }
    return r;
}

void FreeProperty(TPropertyRecord* r)
{
    if (!r)
        return;
    // The string list came from new and the record from calloc, so each needs its own way of
    // release.
    delete r->Members;
    std::free(r);
}

std::vector<TPropertyRecord*> DecodeProperties(std::string_view bytes)
{
    Owned<TPropertyRecord, FreeProperty> out;
    Reader in{bytes};
    while (in.Remaining()) {
        TPropertyRecord* r = NewProperty();
        out.items.push_back(r);
        // Stops just before the pointer, so the list made by NewProperty is not overwritten by
        // file bytes.
        in.Read(r, offsetof(TPropertyRecord, Members));
        std::int32_t length = 0;
        in.Read(&length, sizeof length);
        // A negative length counts as 0, and one beyond the end is cut: 500 announced with 120
        // bytes left reads 120.
        const std::size_t n = length > 0 ? std::min(static_cast<std::size_t>(length), in.Remaining()) : 0;
        std::string text(n, '\0');
        in.Read(text.data(), n);
        r->Members->SetText(text);
        // Set after the head is read, so the file's own value does not matter, and set for an
        // empty text too.
        r->HasMembers = 1;
    }
    return out.Release();
}

std::string EncodeProperties(const std::vector<TPropertyRecord*>& list)
{
    std::string out;
    for (const TPropertyRecord* r : list) {
        // Built first because its length goes ahead of it. The line ends count: "A1" and "B22"
        // give 4 + 5 = 9 bytes.
        std::string text;
        for (int i = 0; r->Members && i < r->Members->Count(); ++i)
            text += r->Members->Strings(i) + "\r\n";
        Append(out, r, offsetof(TPropertyRecord, Members));
        AppendU32(out, static_cast<std::uint32_t>(text.size()));
        out += text;
    }
    return out;
}

// ---- relation-info records -----------------------------------------------------------------------

TRelInfoRecord* NewRelation()
{
    auto* r = Calloc<TRelInfoRecord>();
    r->UnderlyingKey = 0xFFFFFFFFu;
    r->Members = records::NewRecordList();
    if (!r->Members) {
        std::free(r);
        throw std::bad_alloc();
    }
    return r;
}

void FreeRelation(TRelInfoRecord* r)
{
    if (!r)
        return;
    // Frees the member entries only; the records that Underlying and each member's Record point to
    // are not touched.
    for (std::int32_t i = 0; i < records::RecordListCount(r->Members); ++i)
        std::free(r->Members->Items[i]);
    records::FreeRecordList(r->Members);
    std::free(r);
}

std::vector<TRelInfoRecord*> DecodeRelations(std::string_view bytes)
{
    Owned<TRelInfoRecord, FreeRelation> out;
    Reader in{bytes};
    while (in.Remaining()) {
        TRelInfoRecord* r = NewRelation();
        out.items.push_back(r);
        // Drops NewRelation's preset of 0xFFFFFFFF, so a head cut short leaves zeros here as in
        // the rest of the record.
        r->UnderlyingKey = 0;
        in.Read(r, offsetof(TRelInfoRecord, Underlying));
        std::uint8_t slot[8];
        in.Read(slot, sizeof slot); // the underlying's record and padding: memory only
        std::int32_t count = 0;
        in.Read(&count, sizeof count);
        // Reading into slot only moves the cursor, past the four zero bytes EncodeRelations puts
        // after the count; without it the members would start four bytes early.
        in.Read(slot, 4);
        const std::size_t n = Bounded(count, in.Remaining(), RelInfoMemberSize);
        for (std::size_t i = 0; i < n; ++i) {
            auto* m = Calloc<TRelInfoMember>();
            if (!records::RecordListAppend(r->Members, m)) {
                std::free(m);
                throw std::bad_alloc();
            }
            in.Read(m, offsetof(TRelInfoMember, Record));
            // Skips the pointer's place, leaving Record null. slot has 8 bytes, so Record must
            // stay at offset 32 or later of the 40.
            in.Read(slot, RelInfoMemberSize - offsetof(TRelInfoMember, Record));
        }
    }
    return out.Release();
}

std::string EncodeRelations(const std::vector<TRelInfoRecord*>& list)
{
    std::string out;
    for (const TRelInfoRecord* r : list) {
        Append(out, r, offsetof(TRelInfoRecord, Underlying));
        AppendZeros(out, 8);
        const std::int32_t count = records::RecordListCount(r->Members);
        AppendU32(out, static_cast<std::uint32_t>(count));
        AppendZeros(out, 4);
        for (std::int32_t i = 0; i < count; ++i) {
            if (const auto* m = static_cast<const TRelInfoMember*>(records::RecordListItem(r->Members, i)))
                Append(out, m, offsetof(TRelInfoMember, Record));
            else
                AppendZeros(out, offsetof(TRelInfoMember, Record));
            // Fills each member up to 40 bytes with zeros instead of its Record pointer, also
            // after an empty place.
            AppendZeros(out, RelInfoMemberSize - offsetof(TRelInfoMember, Record));
        }
    }
    return out;
}

// ---- history, margin and price-table files ------------------------------------------------------

namespace {

// The pointer to member names the field that holds the list, so one routine serves the history,
// margin and price-table records.
template <typename Record>
Record* NewWithList(records::TRecordList* Record::*list)
{
    auto* r = Calloc<Record>();
    r->*list = records::NewRecordList();
    if (!(r->*list)) {
        std::free(r);
        throw std::bad_alloc();
    }
    return r;
}

template <typename Record>
void FreeWithList(Record* r, records::TRecordList* Record::*list)
{
    if (!r)
        return;
    for (std::int32_t i = 0; i < records::RecordListCount(r->*list); ++i)
        std::free((r->*list)->Items[i]);
    records::FreeRecordList(r->*list);
    std::free(r);
}

// Whole entries only (a history file's entries are read until a short read).
void ReadEntries(Reader& in, records::TRecordList* list, std::size_t size, std::size_t wanted)
{
    // Rounds down, unlike Bounded: 170 bytes left with entries of 80 give 2, and the last 10 bytes
    // are dropped.
    const std::size_t n = std::min(wanted, in.Remaining() / size);
    for (std::size_t i = 0; i < n; ++i) {
        // Needs no zeroing, since the limit above means each entry is filled completely.
        void* entry = std::malloc(size);
        if (!entry || !records::RecordListAppend(list, entry)) {
            std::free(entry);
            throw std::bad_alloc();
        }
        in.Read(entry, size);
    }
}

void AppendEntries(std::string& out, const records::TRecordList* list, std::size_t size)
{
    const std::int32_t count = records::RecordListCount(list);
    AppendU32(out, static_cast<std::uint32_t>(count));
    for (std::int32_t i = 0; i < count; ++i)
        if (const void* e = records::RecordListItem(list, i))
            Append(out, e, size);
        else
            AppendZeros(out, size);
}

} // namespace

std::size_t HistoryEntrySize(std::uint8_t kind)
{
    // Decoding and encoding both take the size from here, so they agree as long as the kind does.
    // Two entries of kind 3 make a file of 44 + 4 + 2 * 80 = 208 bytes.
    return kind >= 1 && kind <= 8 ? BarSize : TickSize;
}

records::THistRecord* NewHistory()
{
    return NewWithList(&records::THistRecord::Entries);
}

void FreeHistory(records::THistRecord* r)
{
    FreeWithList(r, &records::THistRecord::Entries);
}

records::THistRecord* DecodeHistory(std::string_view bytes, std::uint8_t kind)
{
    records::THistRecord* r = NewHistory();
    // The kind asked for decides, also for a file too short to hold a header: written back, the
    // record must read as the same kind.
    r->Kind = kind;
    try {
        // A partial head is not read at all, so apart from the kind the record stays as NewHistory
        // made it.
        if (bytes.size() < HistoryHeadSize)
            return r;
        Reader in{bytes};
        in.Read(r, 44);
        // The kind asked for decides the entries' size, whatever the header says.
        r->Kind = kind;
        // Unsigned, so a damaged count can only be too large, and ReadEntries limits it to what
        // the file holds.
        std::uint32_t count = 0;
        in.Read(&count, sizeof count);
        ReadEntries(in, r->Entries, HistoryEntrySize(kind), count);
        return r;
    } catch (...) {
        // Releases the record with the entries read so far, then passes the same exception on.
        FreeHistory(r);
        throw;
    }
}

std::string EncodeHistory(const records::THistRecord& r)
{
    std::string out;
    Append(out, &r, 44);
    AppendEntries(out, r.Entries, HistoryEntrySize(r.Kind));
    return out;
}

records::TAboardRecord* NewAboard()
{
    return NewWithList(&records::TAboardRecord::Days);
}

void FreeAboard(records::TAboardRecord* r)
{
    FreeWithList(r, &records::TAboardRecord::Days);
}

records::TAboardRecord* DecodeAboard(std::string_view bytes)
{
    records::TAboardRecord* r = NewAboard();
    try {
        Reader in{bytes};
        // No length test as in DecodeHistory: a file shorter than this keeps the bytes it has, and
        // the count stays 0.
        in.Read(r, 28);
        std::uint32_t count = 0;
        in.Read(&count, sizeof count);
        ReadEntries(in, r->Days, AboardDaySize, count);
        return r;
    } catch (...) {
        FreeAboard(r);
        throw;
    }
}

std::string EncodeAboard(const records::TAboardRecord& r)
{
    std::string out;
    // These 28 bytes and the count written by AppendEntries form the 32-byte head; the 28 must
    // match the read in DecodeAboard.
    Append(out, &r, 28);
    AppendEntries(out, r.Days, AboardDaySize);
    return out;
}

records::TPriceTableRecord* NewPriceTable()
{
    return NewWithList(&records::TPriceTableRecord::Entries);
}

void FreePriceTable(records::TPriceTableRecord* r)
{
    FreeWithList(r, &records::TPriceTableRecord::Entries);
}

records::TPriceTableRecord* DecodePriceTable(std::string_view bytes)
{
    records::TPriceTableRecord* r = NewPriceTable();
    try {
        Reader in{bytes};
        // The head is 36 bytes plus the count, so entries start at byte 40 and three of them end
        // the file at 40 + 3 * 16 = 88.
        in.Read(r, 36);
        std::uint32_t count = 0;
        in.Read(&count, sizeof count);
        ReadEntries(in, r->Entries, PriceEntrySize, count);
        return r;
    } catch (...) {
        FreePriceTable(r);
        throw;
    }
}

std::string EncodePriceTable(const records::TPriceTableRecord& r)
{
    std::string out;
    Append(out, &r, 36);
    AppendEntries(out, r.Entries, PriceEntrySize);
    return out;
}

} // namespace storefiles
