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
    // A record with its key's head and word (Key), taken when it was added: a look-up of a code
    // of up to eight characters reads the slots alone.
    struct Slot {
        std::uint64_t Word = 0;
        std::uint64_t Head = 0;
        records::TQuoteSymbolRecord* Record = nullptr; // null: an empty slot
    };
    struct Table {
        std::vector<Slot> Slots;
        std::size_t Count = 0;
        std::size_t Mask = 0; // slot count - 1, kept for the look-ups
    };

    static records::TQuoteSymbolRecord* Lookup(const Table& t, const Key& key);
    // Puts the record in under its key; of two records with one key the table keeps the first,
    // the table without sub-exchange (anySub) the one of the lowest sub-exchange. Grows at half
    // load.
    static void Put(Table& t, const Key& key, records::TQuoteSymbolRecord* record, bool anySub);

    Table exact_;
    Table any_;
};
