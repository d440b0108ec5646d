// The board grid's sorts: SortSymbolList orders plain quote records by a quote field,
// SortReserveSymbols the reserve board's row symbols by a field of theirs. Every item's sort key
// is read once before sorting and the comparison is handed its field by the caller (no shared
// state, so sorts may nest or run in several boards at once). Descending order is the ascending
// comparison with its arguments swapped, which keeps it a strict weak ordering.
#pragma once

#include "modules/tickerwall/shared/reservesymbol.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace records {
struct TQuoteSymbolRecord;
} // namespace records

// What a missing value sorts as: below every real figure.
inline constexpr double kSortNoValue = -1000000000.0;

enum class TSortKeyKind { Floating, Count, RemainDays, Text };
// How a field compares: floating values, counts, remaining days (SortSymbolList only) or texts.
TSortKeyKind SortKeyKindOf(int fieldId, bool reserveRows);

bool SortSymbolList(std::vector<records::TQuoteSymbolRecord*>& list, int fieldId, bool ascending);
bool SortReserveSymbols(TReserveSymbolList& list, int fieldId, bool ascending);
// Orders records by a value that the caller reads (a missing value, NaN, as kSortNoValue);
// the board's warrant-field sort reads its values through a warrant symbol.
void SortRecordsByValue(std::vector<records::TQuoteSymbolRecord*>& list, bool ascending,
                        const std::function<double(records::TQuoteSymbolRecord*)>& value);
