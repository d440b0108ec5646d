// A hash index over the symbol records, beside the sorted tables, for the frame thread's
// look-ups: one by the full key (exchange, sub-exchange, code) and one by exchange and code
// alone, which answers the record the sorted search would find first (the lowest
// sub-exchange). Codes compare as the key texts do: trailing spaces do not count.
#pragma once

#include "common/records/quoterecords.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class TSymbolIndex {
public:
    records::TQuoteSymbolRecord* Find(std::uint16_t exchange, std::uint16_t subExchange, const char* code) const;
    // Adds a record that the sorted table just took.
    void Add(records::TQuoteSymbolRecord* record);
    void Clear();

    struct Key;

private:
    struct Slot {
        std::uint64_t Hash = 0;
        records::TQuoteSymbolRecord* Record = nullptr;
    };
    struct Table {
        std::vector<Slot> Slots;
        std::size_t Count = 0;
    };

    static std::uint64_t Hash(std::uint16_t exchange, std::uint32_t subExchange, const Key& key);
    static records::TQuoteSymbolRecord* Lookup(const Table& t, std::uint64_t hash, std::uint16_t exchange,
                                               std::uint32_t subExchange, const Key& key);
    // Puts the record in (replacing an equal key when replace says so); grows at half load.
    static void Put(Table& t, std::uint64_t hash, records::TQuoteSymbolRecord* record, bool anySub);

    Table exact_;
    Table any_;
};
