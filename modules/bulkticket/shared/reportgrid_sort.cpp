// The report grid's header clicks, sorting and cell colours.
#include "modules/bulkticket/shared/reportgrid.h"

#include "common/contracts/orderconfig.h"
#include "common/orders/entrust.h"
#include "common/records/orderrecords.h"
#include "platform/core/list.h"
#include "platform/core/textcodec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <unordered_set>

namespace {

constexpr int kMaxAligned = 63;
// Fixed grounds that do not come from the colour table. GridGetCellColor lays them over the ground
// chosen by product class.
constexpr TColor kDayTradeGround = RGB(128, 255, 128);
constexpr TColor kWaitingGround = RGB(255, 197, 170);

// Kinds outside 1 to 55 leave the list as it is; this covers the check column (0) and the initial
// NoSort (57), so a grid whose header was never clicked keeps the order it was given.
bool SortsBy(int kind)
{
    return kind >= 1 && kind <= 55;
}

bool DecimalKind(int kind)
{
    return kind == column_kind::Price || kind == column_kind::Quantity;
}

bool RightKind(int kind)
{
    return kind == 13 || kind == 15 || kind == 17;
}

// Pads every text of the set to the widest integer part and fraction of the set.
void AlignDecimalSet(std::vector<std::string*>& texts)
{
    // A text split at its first decimal point; Fraction stays empty when there is no point.
    struct TParts {
        std::string Integer;
        std::string Fraction;
    };
    std::vector<TParts> parts;
    std::size_t integerWidth = 0;
    std::size_t fractionWidth = 0;
    for (std::string* text : texts) {
        TParts p;
        const auto dot = text->find('.');
        if (dot == std::string::npos) {
            // A text without a point that atoi reads as zero, such as an empty or non-numeric one,
            // becomes "0" and so sorts among the zeros.
            p.Integer = std::atoi(text->c_str()) == 0 ? "0" : *text;
        } else {
            p.Integer = text->substr(0, dot);
            p.Fraction = text->substr(dot + 1);
        }
        integerWidth = std::max(integerWidth, p.Integer.size());
        fractionWidth = std::max(fractionWidth, p.Fraction.size());
        parts.push_back(std::move(p));
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::string out;
        // If one text has a fraction, every text gets a point and a padded fraction. "12.5", "7"
        // and "" become "12.5", " 7. " and " 0. ", so a byte comparison follows the integer part
        // first.
        if (fractionWidth > 0) {
            out = std::string(integerWidth - parts[i].Integer.size(), ' ') + parts[i].Integer + "." +
                parts[i].Fraction + std::string(fractionWidth - parts[i].Fraction.size(), ' ');
        } else {
            out = std::string(integerWidth - parts[i].Integer.size(), ' ') + parts[i].Integer;
        }
        *texts[i] = out.substr(0, kMaxAligned);
    }
}

// Left padding makes byte order follow numeric order for whole numbers: "950" beside "1200"
// becomes " 950", which sorts first because a space is below '1'.
void AlignRightSet(std::vector<std::string*>& texts)
{
    std::size_t width = 0;
    for (const std::string* text : texts)
        width = std::max(width, text->size());
    for (std::string* text : texts)
        *text = (std::string(width - text->size(), ' ') + *text).substr(0, kMaxAligned);
}

// Bytes compare as unsigned, so double-byte characters sort after ASCII. The result is reduced to
// -1, 0 or 1, which CompareReportRows can negate without overflow.
int CompareBytes(const std::string& a, const std::string& b)
{
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Code-page bytes of a UTF-8 text; ASCII (most keys: prices, numbers, codes) is the same in both.
std::string SortBytes(const std::string& utf8)
{
    if (std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return utf8;
    return plat::Utf8ToCp950(utf8);
}

// Limits a tie-break key to 31 UTF-8 bytes before conversion, so that two of them fit the 128-byte
// buffer in ReportSortKeys.
std::string Cut31(const std::string& text)
{
    return text.substr(0, 31);
}

} // namespace

// ---- keys and comparison ----

void AlignDecimals(std::string& x, std::string& y)
{
    std::vector<std::string*> texts{&x, &y};
    AlignDecimalSet(texts);
}

void AlignRight(std::string& x, std::string& y)
{
    std::vector<std::string*> texts{&x, &y};
    AlignRightSet(texts);
}

// Key i belongs to row i of the list, and SortRows relies on that. A null item still yields a key,
// built from a null entry, so the indexes never shift.
std::vector<TReportSortKey> ReportSortKeys(const TList& rows, int sortColumn)
{
    std::vector<TReportSortKey> keys;
    keys.reserve(std::size_t(rows.Count()));
    for (void* item : rows.Items()) {
        auto* entry = item ? static_cast<records::ReportEntry*>(static_cast<TReportRow*>(item)->Record()) : nullptr;
        TReportSortKey key;
        // Rows that may not be changed or deleted get an empty key. As these two kinds always sort
        // descending, such rows end up below the ones that have a text.
        if (sortColumn == column_kind::Delete || sortColumn == column_kind::Change)
            key.Text = CanModify(entry) ? ColumnValueA(sortColumn, 3, entry) : std::string();
        else if (sortColumn == column_kind::Spare)
            key.Text.clear();
        else if (sortColumn == column_kind::RecordText)
            key.Text = RecordColumnText(entry);
        else
            key.Text = ColumnValueA(sortColumn, 3, entry);
        key.Text = SortBytes(key.Text);
        // The widths right-align the two keys, so "123" and "45" give "    123   45". They are
        // minimum widths: a longer key is kept whole and moves what follows it.
        char tie[128];
        std::snprintf(tie, sizeof tie, "%7s%5s",
                      SortBytes(Cut31(ColumnValueA(column_kind::FirstKey, 3, entry))).c_str(),
                      SortBytes(Cut31(ColumnValueA(column_kind::SecondKey, 3, entry))).c_str());
        key.Tie = tie;
        keys.push_back(std::move(key));
    }
    // Pointers into keys are taken only once the vector is complete, since they must stay valid
    // while the texts are padded in place.
    std::vector<std::string*> texts;
    for (TReportSortKey& key : keys)
        texts.push_back(&key.Text);
    if (DecimalKind(sortColumn))
        AlignDecimalSet(texts);
    else if (RightKind(sortColumn))
        AlignRightSet(texts);
    return keys;
}

// The tie-break is reversed together with the text: with order 2, rows of equal text run from the
// highest tie to the lowest.
int CompareReportRows(const TReportSortKey& a, const TReportSortKey& b, int sortColumn, int sortOrder)
{
    const bool descending = sortColumn == column_kind::Delete || sortColumn == column_kind::Change || sortOrder != 1;
    int c = CompareBytes(a.Text, b.Text);
    if (c == 0)
        c = CompareBytes(a.Tie, b.Tie);
    return descending ? -c : c;
}

// Reorders the caller's list in place. Indexes are sorted rather than rows, so each key is
// formatted once instead of at every comparison, and the stable sort keeps rows with equal text
// and tie in their present order.
void CReportGrid::SortRows(TList* rows)
{
    if (!rows || !SortsBy(sortColumn_))
        return;
    const std::vector<TReportSortKey> keys = ReportSortKeys(*rows, sortColumn_);
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    const int column = sortColumn_;
    const int direction = sortOrder_;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return CompareReportRows(keys[a], keys[b], column, direction) < 0;
    });
    // The copy must be taken before Clear, because the sorted indexes refer to positions in the
    // old order.
    const std::vector<void*> before = rows->Items();
    rows->Clear();
    for (std::size_t i : order)
        rows->Add(before[i]);
}

// ---- header clicks ----

void CReportGrid::RunSavedClick(TAdvStringGrid* sender, int row, int col)
{
    if (savedClick_)
        savedClick_(sender, row, col);
}

// An active grid handles header clicks alone and does not pass them to the saved handler. The
// descriptor stored in the header cell tells which kind was clicked.
void CReportGrid::GridClickCell(TAdvStringGrid* sender, int row, int col)
{
    if (!active_) {
        RunSavedClick(sender, row, col);
        return;
    }
    if (row != 0)
        return;
    void* d = grid_->Objects(col, 0);
    const int kind = ColumnKind(d);
    if (!d || kind == column_kind::Check || kind == column_kind::Delete)
        return;
    // Repeated clicks on one header step the order 1, 2, 0, 1: ascending, descending, then back to
    // the saved order.
    if (kind == sortColumn_) {
        sortOrder_ = std::uint8_t((sortOrder_ + 1) % 3);
        if (sortOrder_ == 0 && hasSavedOrder_ && data_) {
            // Back to the order last handed over, but only with rows the list still holds:
            // rows deleted since are gone for good, rows added since follow in their order.
            const std::unordered_set<void*> present(data_->Items().begin(), data_->Items().end());
            const std::unordered_set<void*> saved(savedOrder_->Items().begin(), savedOrder_->Items().end());
            // With A, B, C saved and C, D, A in the list now, the result is A, C, D. Saved
            // pointers are only compared, never dereferenced, as a row missing from the list may
            // no longer exist.
            std::vector<void*> restored;
            for (void* item : savedOrder_->Items())
                if (present.count(item))
                    restored.push_back(item);
            for (void* item : data_->Items())
                if (!saved.count(item))
                    restored.push_back(item);
            data_->Clear();
            for (void* item : restored)
                data_->Add(item);
        }
    } else if (sortOrder_ == 0) {
        // A newly clicked column keeps the current direction, so descending carries over; only the
        // unsorted state 0 is turned into ascending.
        sortOrder_ = 1;
    }
    // Column and order must both be set before the refresh, because SortRows reads them from the
    // grid.
    sortColumn_ = std::int8_t(kind);
    Refresh(true);
    grid_->viewport()->update();
}

// ---- cell colours ----

void CReportGrid::RunSavedColor(TAdvStringGrid* sender, int row, int col, TGridDrawState state, TCellBrush& brush,
                                TCellFont& font)
{
    if (savedColor_)
        savedColor_(sender, row, col, state, brush, font);
}

bool CReportGrid::CommonCellColor(TAdvStringGrid* sender, int row, int col, TGridDrawState state, TCellBrush& brush,
                                  TCellFont& font, bool swapOnSort)
{
    if (!active_) {
        RunSavedColor(sender, row, col, state, brush, font);
        return true;
    }
    if (!colors_ || row < 0)
        return true;
    if (row == 0) {
        HeaderColors(col, swapOnSort, brush, font);
        return true;
    }
    return false;
}

void CReportGrid::HeaderColors(int col, bool swapOnSort, TCellBrush& brush, TCellFont& font) const
{
    void* d = grid_->Objects(col, 0);
    if (!d)
        return;
    // The sorted column shows entries 29 and 30 exchanged. With swapOnSort the exchange also ends
    // when the order returns to 0; without it, the column stays marked whatever the order.
    const bool sorted = ColumnKind(d) == sortColumn_ && (!swapOnSort || sortOrder_ != 0);
    font.Color = Entry(sorted ? 29 : 30);
    brush.Color = Entry(sorted ? 30 : 29);
}

void CReportGrid::GridGetCellColor(TAdvStringGrid* sender, int row, int col, TGridDrawState state, TCellBrush& brush,
                                   TCellFont& font)
{
    if (CommonCellColor(sender, row, col, state, brush, font, true))
        return;
    const TColor rowGround = Entry(row % 2 ? 32 : 33);
    // Column 0 of a data row carries the row wrapper, while row 0 of each column carries the
    // column's descriptor.
    void* item = grid_->Objects(0, row);
    if (!item) {
        brush.Color = rowGround;
        // A row without an item paints its text in the ground colour, so anything left in the cell
        // is invisible.
        font.Color = brush.Color;
        return;
    }
    auto* entry = static_cast<records::ReportEntry*>(static_cast<TReportRow*>(item)->Record());
    if (!entry)
        return;
    const TEntrust order(entry->Main);
    const char productClass = order.GetProductClass();
    // The product class decides the ground first and the alternating row colour is the fallback;
    // the symbol, status and price cases below may still replace it.
    brush.Color = productClass == 'D' || productClass == 'L' ? Entry(11) : productClass == 'F' ? Entry(9) : rowGround;
    const int kind = ColumnKind(grid_->Objects(col, 0));
    if (kind == column_kind::Symbol && order.GetTradeType() == '7')
        brush.Color = kDayTradeGround;
    const TColor sideColor = Entry(order.GetSide() == 'B' ? 6 : 8);
    if (kind >= 1 && kind <= 3) {
        font.Color = Entry(34);
    } else if (kind == column_kind::Status) {
        font.Color = StatusColor(entry->Main, colors_);
        if (order.GetStatus() == 'W' || order.GetStatus() == 'X')
            brush.Color = kWaitingGround;
    } else if (kind == column_kind::Price) {
        font.Color = clWhite;
        // The object slot of column 1 holds the mark's character code itself, not an address, so
        // it must not be dereferenced. With price marks off, the cell takes the 'N' path and is
        // coloured by side.
        const char mark = PriceMarksOn() ? char(reinterpret_cast<std::intptr_t>(grid_->Objects(1, row))) : 'N';
        if (mark == 'F') {
            brush.Color = Entry(21);
            font.Color = Entry(22);
        } else if (mark == 'C') {
            brush.Color = Entry(19);
            font.Color = Entry(20);
        } else if (mark == 'M') {
            brush.Color = Entry(23);
            font.Color = Entry(24);
        } else if (SecondStockOf(entry) != 1) {
            font.Color = sideColor;
        } else {
            // When SecondStockOf gives 1, the price follows the side of the second leg; without a
            // leg text it stays white.
            const std::string leg = order.GetSecondLeg().bytes;
            if (!leg.empty())
                font.Color = Entry(SecondLegSide(leg) == 'B' ? 6 : 8);
        }
    } else if (SecondStockOf(entry) == 1) {
        const std::string leg = order.GetSecondLeg().bytes;
        // The side is the first letter of the third field, so a leg text "A_B_S" gives 'S' and
        // entry 8. A missing or different letter gives the neutral entry 28.
        const char side = leg.empty() ? 0 : SecondLegSide(leg);
        font.Color = Entry(side == 'B' ? 6 : side == 'S' ? 8 : 28);
    } else {
        font.Color = sideColor;
    }
}

int StatusColorEntry(const void* entrustRecord)
{
    if (!entrustRecord)
        return 60;
    // TEntrust takes a non-const record, hence the cast; only getters are called on it here.
    const TEntrust order(static_cast<records::EntrustRecord*>(const_cast<void*>(entrustRecord)));
    const char f = order.GetFunctionCode();
    // Picks an entry by function code: status 'E' gives 55 for 'C', 48 for 'D' and 42 for anything
    // else.
    const auto byFunction = [f](int change, int remove, int other) {
        return f == 'C' ? change : f == 'D' ? remove : other;
    };
    switch (order.GetStatus()) {
    case 'E':
        return byFunction(55, 48, 42);
    case 'I':
        return byFunction(57, 50, 44);
    case 'M':
        return byFunction(56, 49, 43);
    case 'X':
        return byFunction(58, 51, 45);
    case 'T':
        return 41;
    case 'U':
        return 40;
    case 'W':
        return 39;
    case 'Y':
        if (f == 'C')
            return 59;
        if (f == 'D') {
            // Time in force matters only for a delete with a second leg: FOK gives 53 and IOC 54.
            // Other deletes fall through to 52.
            if (!order.GetSecondLeg().empty()) {
                const std::string tif = order.GetTimeInForce().bytes;
                if (tif == "FOK")
                    return 53;
                if (tif == "IOC")
                    return 54;
            }
            return 52;
        }
        if (f == 'I') {
            // For an order quantity of 10, a filled quantity of 0 gives 45, 4 gives 46 and 10
            // gives 47.
            const std::uint32_t matched = order.GetFilledQty();
            if (matched == 0)
                return 45;
            return matched < std::uint32_t(order.GetOrderQty()) ? 46 : 47;
        }
        return order.GetSide() == 'B' ? 6 : order.GetSide() == 'S' ? 8 : 45;
    default:
        return 60;
    }
}

int CReportGrid::StatusColor(const void* entrustRecord, const KMWCOLOR* colors) const
{
    const int entry = StatusColorEntry(entrustRecord);
    // The bound check keeps an entry beyond the table from being read; that case and a missing
    // table both give colour 0.
    return colors && entry < KMWCOLOR::SlotCount ? colors->Slots[entry] : 0;
}
