// The byte images of the quote store's binary files: symbol files ("Exchange%02d.dat"), the
// four relation files (Dividend.dat, Category.dat, the property and the relation-info file) and
// the history, margin and price-table files. Pure: bytes in, records out, and back.
//
// Decoders trust nothing on disk: every count and length is checked against what remains of the
// bytes before anything is allocated, so a damaged file yields the records it holds (a short
// last record keeps a zero tail) and never more. Records come back allocated with calloc (their
// lists with the record-list helpers); the Free* routines release one with everything it owns.
// Encoders write pointer slots and the padding after them as zero bytes.
#pragma once

#include "common/records/quoterecords.h"
#include "quote/storerecords.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace storefiles {

inline constexpr std::size_t SymbolRecordSize = 1000;
inline constexpr std::size_t DividendHeadSize = 32;
inline constexpr std::size_t DividendItemSize = 24;
inline constexpr std::size_t CategorySize = 120;
inline constexpr std::size_t PropertyHeadSize = 92;
inline constexpr std::size_t RelInfoHeadSize = 128;
inline constexpr std::size_t RelInfoMemberSize = 40;

// ---- symbol files: 1000-byte records, no header ------------------------------------------------
// The records with their relation pointer cleared (it meant something only in the run that wrote it).
std::vector<records::TQuoteSymbolRecord*> DecodeSymbols(std::string_view bytes);

// ---- relation files ----------------------------------------------------------------------------
std::vector<records::TDividendRecord*> DecodeDividends(std::string_view bytes);
std::string EncodeDividends(const std::vector<records::TDividendRecord*>& list);
void FreeDividend(records::TDividendRecord* record);

std::vector<records::TCategoryRecord*> DecodeCategories(std::string_view bytes);
std::string EncodeCategories(const std::vector<records::TCategoryRecord*>& list);

// Loaded properties always have their has-members flag set.
std::vector<records::TPropertyRecord*> DecodeProperties(std::string_view bytes);
std::string EncodeProperties(const std::vector<records::TPropertyRecord*>& list);
records::TPropertyRecord* NewProperty();
void FreeProperty(records::TPropertyRecord* record);

std::vector<records::TRelInfoRecord*> DecodeRelations(std::string_view bytes);
std::string EncodeRelations(const std::vector<records::TRelInfoRecord*>& list);
records::TRelInfoRecord* NewRelation();
void FreeRelation(records::TRelInfoRecord* record);

// ---- history, margin and price-table files ------------------------------------------------------
inline constexpr std::size_t HistoryHeadSize = 48;
inline constexpr std::size_t TickSize = 96;
inline constexpr std::size_t BarSize = 80;
inline constexpr std::size_t AboardHeadSize = 32;
inline constexpr std::size_t AboardDaySize = 72;
inline constexpr std::size_t PriceTableHeadSize = 40;
inline constexpr std::size_t PriceEntrySize = 16;

// A history file into a new record (entries of 96 bytes for kind 0 and kinds above 8, else 80);
// a file shorter than the header gives an empty record. Entries are read until a short read.
records::THistRecord* DecodeHistory(std::string_view bytes, std::uint8_t kind);
std::string EncodeHistory(const records::THistRecord& record);
records::THistRecord* NewHistory();
void FreeHistory(records::THistRecord* record);
// The entry size of a kind.
std::size_t HistoryEntrySize(std::uint8_t kind);

records::TAboardRecord* DecodeAboard(std::string_view bytes);
std::string EncodeAboard(const records::TAboardRecord& record);
records::TAboardRecord* NewAboard();
void FreeAboard(records::TAboardRecord* record);

records::TPriceTableRecord* DecodePriceTable(std::string_view bytes);
std::string EncodePriceTable(const records::TPriceTableRecord& record);
records::TPriceTableRecord* NewPriceTable();
void FreePriceTable(records::TPriceTableRecord* record);

} // namespace storefiles
