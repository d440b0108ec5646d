// Building blocks shared by the record layouts that the service libraries (PriceLink,
// BrokerLink, BookKeep) own and that every module reads in place through the record wrappers.
//
// Records cross library boundaries by pointer, so their layout is the interface: plain structs,
// little-endian, Integer = 32 bits, Word = 16 bits, Double = 64 bits, natural alignment.
// A record that holds no pointer has the same layout on every build (its offsets are asserted
// as they are). A record that holds a pointer keeps its field order and widths with
// pointer-sized pointer slots, so from the first pointer on its offsets differ between a 32-bit
// and a 64-bit build; both sets are asserted (VANTORO_RECORD_OFFSET). Such a record is written
// to a file field by field, never as a memory image.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Asserts a field's offset: off32 is the published layout (32-bit pointers, doubles 8-aligned),
// off64 the layout of this tree's 64-bit build.
#define VANTORO_RECORD_OFFSET(type, field, off32, off64)                                                               \
    static_assert(offsetof(type, field) == (sizeof(void*) == 4 ? (off32) : (off64)),                                   \
                  #type "::" #field " is not at its published offset")
// Asserts a record's size in both builds.
#define VANTORO_RECORD_SIZE(type, size32, size64)                                                                      \
    static_assert(sizeof(type) == (sizeof(void*) == 4 ? (size32) : (size64)), #type " does not have its published size")

namespace records {

// A word or a link of a listed record that a link's thread changes in place while the windows
// read it (a withdrawal, a log-in result, a symbol's tick table): read and written whole, as an
// atomic, the store publishing what the link filled before it. The rest of a record is filled
// before the record is listed.
template <typename T>
inline T LoadShared(const T& field)
{
    return std::atomic_ref<T>(const_cast<T&>(field)).load(std::memory_order_acquire);
}
template <typename T>
inline void StoreShared(T& field, T value)
{
    std::atomic_ref<T>(field).store(value, std::memory_order_release);
}

// The identity of a symbol: the first 24 bytes of a quote symbol record and of an order symbol
// record, also copied into relation blocks and used by history records and requests.
struct TSymbolKey {
    std::uint16_t exc; // exchange number; 1..30 address the symbol tables
    std::uint16_t sexc; // sub-exchange (market); 0xFFFF in a look-up argument means "any"
    char sno[20]; // symbol code (at most 19); an odd-lot code is "_" + the board-lot code
};
static_assert(sizeof(TSymbolKey) == 24);

// A list of record pointers kept inside a record (the order types of an exchange category, the
// fills of an order, the members of a relation). The owning library allocates and frees the
// item array and the items; readers take Count and Items as they are and never change them.
// Items are allocated with malloc/realloc so that the helpers below can stay inline.
struct TRecordList {
    void** Items;
    std::int32_t Count;
    std::int32_t Capacity;
};

// Items of a list that may be null; nullptr for an index outside 0..Count-1.
inline void* RecordListItem(const TRecordList* list, std::int32_t index)
{
    if (!list || index < 0 || index >= list->Count || !list->Items)
        return nullptr;
    return list->Items[index];
}

inline std::int32_t RecordListCount(const TRecordList* list)
{
    return list ? list->Count : 0;
}

// Owner side: a new empty list (nullptr when memory runs out).
inline TRecordList* NewRecordList()
{
    return static_cast<TRecordList*>(std::calloc(1, sizeof(TRecordList)));
}

// Owner side: inserts at index (appends for a negative index or one past the end).
// False when memory runs out; the list is unchanged then.
inline bool RecordListInsert(TRecordList* list, std::int32_t index, void* item)
{
    if (!list)
        return false;
    if (list->Count == list->Capacity) {
        const std::int32_t capacity = list->Capacity < 8 ? 8 : list->Capacity * 2;
        void** grown = static_cast<void**>(std::realloc(list->Items, sizeof(void*) * capacity));
        if (!grown)
            return false;
        list->Items = grown;
        list->Capacity = capacity;
    }
    if (index < 0 || index > list->Count)
        index = list->Count;
    std::memmove(list->Items + index + 1, list->Items + index,
                 sizeof(void*) * static_cast<std::size_t>(list->Count - index));
    list->Items[index] = item;
    ++list->Count;
    return true;
}

inline bool RecordListAppend(TRecordList* list, void* item)
{
    return RecordListInsert(list, -1, item);
}

// Owner side: takes the entry at index out of the list (the item itself is the caller's).
inline void RecordListDelete(TRecordList* list, std::int32_t index)
{
    if (!list || index < 0 || index >= list->Count)
        return;
    std::memmove(list->Items + index, list->Items + index + 1,
                 sizeof(void*) * static_cast<std::size_t>(list->Count - index - 1));
    --list->Count;
}

// Owner side: frees the list and its item array (not the items).
inline void FreeRecordList(TRecordList* list)
{
    if (!list)
        return;
    std::free(list->Items);
    std::free(list);
}

// A text held by pointer inside a record (the class records of the order reference data, the
// message text of a report): NUL-terminated, code page 950, owned by the record's owner and
// allocated with malloc. Null reads as empty.
using RecordText = char*;

inline const char* RecordTextOf(const char* text)
{
    return text ? text : "";
}

// Owner side: replaces a record text with a copy of value (length bytes). False when memory runs out.
inline bool SetRecordText(RecordText& field, const char* value, std::size_t length)
{
    char* copy = static_cast<char*>(std::malloc(length + 1));
    if (!copy)
        return false;
    if (length)
        std::memcpy(copy, value, length);
    copy[length] = '\0';
    std::free(field);
    field = copy;
    return true;
}

inline void FreeRecordText(RecordText& field)
{
    std::free(field);
    field = nullptr;
}

// Copies a NUL-terminated text into a fixed character field when it fits with its terminator;
// false (field untouched) when it does not.
template <std::size_t N>
inline bool CopyFixedText(char (&field)[N], const char* value, std::size_t length)
{
    if (length >= N)
        return false;
    std::memcpy(field, value, length);
    std::memset(field + length, 0, N - length);
    return true;
}

// Length of a fixed character field's text: up to its first NUL, or the whole field.
template <std::size_t N>
inline std::size_t FixedTextLength(const char (&field)[N])
{
    const void* nul = std::memchr(field, 0, N);
    return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - field) : N;
}

} // namespace records
