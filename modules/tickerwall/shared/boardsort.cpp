/*
 * Sorts symbol lists in two steps: one key is read per item, then SortByKeys orders indices by
 * those keys and moves the items into place. SortKeyKindOf decides from the field id how the key
 * is read and whether numbers or texts are compared. Missing figures become kSortNoValue before
 * the comparison, so they come first in ascending order and last in descending order.
 */
#include "modules/tickerwall/shared/boardsort.h"

#include "common/quotes/symbol.h"
#include "common/records/quoterecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

namespace {

// This set and the one in IsCountField share no id. An id in neither normally sorts as text, where
// "10" comes before "9", so a new numeric field has to be entered in one of them.
bool IsFloatingField(int id)
{
    if ((id >= 1 && id <= 7) || (id >= 43 && id <= 47))
        return true;
    switch (id) {
    case 15:
    case 18:
    case 19:
    case 28:
    case 29:
    case 37:
    case 53:
    case 54:
    case 62:
    case 334:
    case 335:
    case 342:
    case 348:
        return true;
    default:
        return false;
    }
}

bool IsCountField(int id)
{
    if ((id >= 8 && id <= 12) || (id >= 30 && id <= 32))
        return true;
    switch (id) {
    case 24:
    case 38:
    case 40:
    case 41:
    case 48:
    case 50:
    case 51:
    case 55:
    case 56:
        return true;
    default:
        return false;
    }
}

// NaN compares false with every number, which would break the strict weak ordering that std::sort
// requires.
double Usable(double v)
{
    return std::isnan(v) ? kSortNoValue : v;
}

// A count: -1 (or an unset unsigned field) or a record that cannot be used is missing; the
// figures of market 1, sub-market 4 compare in thousands.
double CountKey(TSymbol& symbol, int id)
{
    const double v = symbol.GetValue(id);
    // The missing markers are tested before the division below; otherwise -1 would turn into
    // -0.001 and rank as a real figure.
    if (std::isnan(v) || v == -1 || v == 4294967295.0 || !symbol.IsRecordUsable())
        return kSortNoValue;
    const records::TSymbolKey& key = symbol.GetKey();
    // A value of 25000 from that market compares as 25.
    return key.exc == 1 && key.sexc == 4 ? v / 1000 : v;
}

// One item's key: a number, or a text for the text fields.
struct SortKey {
    double Number = 0;
    std::string Text;
};

bool Less(const SortKey& a, const SortKey& b, bool text)
{
    // strcoll follows the collation of the current C locale and stops at the first zero byte.
    if (text)
        return std::strcoll(a.Text.c_str(), b.Text.c_str()) < 0;
    return a.Number < b.Number;
}

// Needs one key per list item, at the same index. Sorting indices leaves the keys where they are:
// keys 30, 10, 20 ascending give the order 1, 2, 0. std::sort is not stable, so items with equal
// keys may come out in any order.
template <typename Item>
void SortByKeys(std::vector<Item>& list, std::vector<SortKey> keys, bool ascending, bool text)
{
    std::vector<std::size_t> order(list.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        return ascending ? Less(keys[x], keys[y], text) : Less(keys[y], keys[x], text);
    });
    std::vector<Item> sorted;
    sorted.reserve(list.size());
    // The order is a permutation, so each item is moved out exactly once; this also suits lists
    // whose items cannot be copied.
    for (std::size_t i : order)
        sorted.push_back(std::move(list[i]));
    list = std::move(sorted);
}

} // namespace

TSortKeyKind SortKeyKindOf(int fieldId, bool reserveRows)
{
    // Ids 378 to 380 are figures for reserve rows alone, and 492 below is remaining days for plain
    // lists alone; in the other kind of list these ids compare as text.
    if (IsFloatingField(fieldId) || (reserveRows && fieldId >= 378 && fieldId <= 380))
        return TSortKeyKind::Floating;
    if (IsCountField(fieldId))
        return TSortKeyKind::Count;
    if (!reserveRows && fieldId == 492)
        return TSortKeyKind::RemainDays;
    return TSortKeyKind::Text;
}

bool SortSymbolList(std::vector<records::TQuoteSymbolRecord*>& list, int fieldId, bool ascending)
{
    const TSortKeyKind kind = SortKeyKindOf(fieldId, false);
    TSymbol symbol;
    TOptSym option;
    std::vector<SortKey> keys(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        SortKey& key = keys[i];
        switch (kind) {
        case TSortKeyKind::Floating:
            symbol.Attach(list[i]);
            key.Number = Usable(symbol.GetValue(fieldId));
            break;
        case TSortKeyKind::Count:
            symbol.Attach(list[i]);
            key.Number = CountKey(symbol, fieldId);
            break;
        case TSortKeyKind::RemainDays:
            option.Attach(list[i]);
            // A null record gets the missing value without being asked for its days.
            key.Number = list[i] ? Usable(option.GetRemainDays()) : kSortNoValue;
            break;
        case TSortKeyKind::Text:
            symbol.Attach(list[i]);
            // The bytes are compared in the encoding the field holds, without conversion.
            key.Text = symbol.GetText(fieldId).bytes;
            break;
        }
    }
    SortByKeys(list, std::move(keys), ascending, kind == TSortKeyKind::Text);
    return true;
}

bool SortReserveSymbols(TReserveSymbolList& list, int fieldId, bool ascending)
{
    const TSortKeyKind kind = SortKeyKindOf(fieldId, true);
    std::vector<SortKey> keys(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        TReserveSymbol* row = list[i].get();
        SortKey& key = keys[i];
        // A null row keeps an empty text too, so in a text sort it ranks with the empty strings.
        if (!row) {
            key.Number = kSortNoValue;
            continue;
        }
        switch (kind) {
        case TSortKeyKind::Floating:
            key.Number = Usable(row->GetValue(fieldId));
            break;
        case TSortKeyKind::Count:
            key.Number = CountKey(*row, fieldId);
            break;
        // Takes the text kind: SortKeyKindOf does not return RemainDays for reserve rows.
        default:
            key.Text = row->GetText(fieldId).bytes;
            break;
        }
    }
    SortByKeys(list, std::move(keys), ascending, kind == TSortKeyKind::Text);
    return true;
}

void SortRecordsByValue(std::vector<records::TQuoteSymbolRecord*>& list, bool ascending,
                        const std::function<double(records::TQuoteSymbolRecord*)>& value)
{
    std::vector<SortKey> keys(list.size());
    // The function receives the list entries unchecked, null ones included. Without a function all
    // keys are equal and the resulting order is unspecified.
    for (std::size_t i = 0; i < list.size(); ++i)
        keys[i].Number = value ? Usable(value(list[i])) : kSortNoValue;
    SortByKeys(list, std::move(keys), ascending, false);
}
