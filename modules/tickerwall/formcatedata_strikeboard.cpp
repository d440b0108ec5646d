// TFormCateData: the strike board, one strike price of one underlying across all contract
// months: the months' calls left and puts right of a centre column of field captions, the
// nearest month next to the centre on both sides.
#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/boardcolumn.h"
#include "modules/tickerwall/formcatedata_contents.h"
#include "modules/tickerwall/shared/optionbasicobj.h"
#include "modules/tickerwall/shared/registerobj.h"

#include "common/bindings/tongueboxinterface.h"
#include "common/options/option.h"
#include "common/options/optionchain.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/quoterecords.h"
#include "platform/core/list.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/combobox.h"

#include <algorithm>
#include <cmath>

namespace {

// One month as the model lists it. Text stays in code page 950 until it is written to the header,
// and Option is read later for the month's settlement month.
struct MonthItem {
    std::string Text;
    records::TQuoteSymbolRecord* Option;
};

// Callback for ListMonths: list has to be a std::vector<MonthItem>, since the cast is unchecked.
void AddMonth(const std::string& text, records::TQuoteSymbolRecord* option, void* list)
{
    static_cast<std::vector<MonthItem>*>(list)->push_back({text, option});
}

void AddRecord(records::TQuoteSymbolRecord* record, void* list)
{
    if (record)
        static_cast<TSymbolList*>(list)->push_back(record);
}

// As wide as its columns: the centre column of captions stands over the form's middle.
void FitStrikeGrid(TAdvStringGrid* grid, int formWidth)
{
    // The hidden part of a wide grid is on the right: the left edge never goes below 0. With
    // columns totalling 500 on a form 800 wide the grid starts at 150; with columns totalling 900
    // it starts at 0. The width is at least 1.
    int total = 0;
    for (int c = 0; c < grid->ColCount(); ++c)
        total += grid->ColWidths(c);
    grid->setFixedWidth(std::max(total, 1));
    grid->move(std::max(0, (formWidth - total) / 2), grid->y());
}

// The string looked up by the field's key wins. A missing lookup function, a null result or an
// empty text falls back to the field's own caption, converted from code page 950. A null field
// gives an empty caption.
std::string CaptionText(const records::TSymbolFieldDef* field)
{
    if (!field)
        return {};
    if (tonguebox::GetString) {
        const char* text = tonguebox::GetString(field->Key, 0);
        if (text && *text)
            return text;
    }
    return plat::Cp950ToUtf8(records::FieldView(field->Caption));
}

} // namespace

// Rebuilds the whole grid for the underlying and strike chosen in the two boxes. With 3 months
// there are 7 columns: captions in column 3, calls in 2, 1, 0 and puts in 4, 5, 6, from the
// nearest month outward.
void TFormCateData::BuildStrikeBoard()
{
    TAdvColumnGrid* grid = AdvColumnGrid1;
    auto& member = KindContents().OptPModelObj;
    if (!member)
        return;
    TOptPModelObj& model = *member;
    const TAdvStringGrid::UpdateScope batch(grid);
    // Cleared before the early return for a strike without months, so the pair of the former
    // strike is not kept.
    AtmCall = AtmPut = nullptr;
    // A box with nothing selected reports -1, which counts as the first entry.
    const int underlying = std::max(ComboBox1->ItemIndex(), 0);
    const int strike = std::max(ComboBox2->ItemIndex(), 0);
    // The selection comes first: the months, calls and puts listed below are those of the selected
    // underlying and strike.
    model.SelectUnderlying(underlying);
    model.SelectStrike(strike);

    std::vector<MonthItem> months;
    model.ListMonths(&AddMonth, &months);
    TSymbolList calls, puts;
    model.ListCalls(&AddRecord, &calls);
    model.ListPuts(&AddRecord, &puts);
    if (Register) {
        // The former registrations are closed before the new strike's options are registered, so
        // they do not add up from one build to the next.
        Register->CloseAll();
        Register->RegisterList(&calls);
        Register->RegisterList(&puts);
    }

    ClearGridCells(grid, false);
    TList* set = ShownColumns();
    const int fields = set ? set->Count() : 0;
    const int count = int(months.size());
    grid->SetRowCount(fields + 1);
    grid->SetColCount(2 * count + 1);
    if (count == 0)
        return;
    // The last stamp slot holds the month count, which is also the index of the caption column.
    // FillStrikeBoardColumn reads it back to find the field of each row.
    RowStamps[kRowStampCount - 1] = std::uint32_t(count);
    for (int i = 0; i < count; ++i) {
        for (int c : {count - 1 - i, count + 1 + i}) {
            grid->SetObjects(c, 0, months[std::size_t(i)].Option);
            grid->SetCells(c, 0, plat::Cp950ToUtf8(months[std::size_t(i)].Text));
        }
    }
    grid->SetCells(count, 0, "月份");
    // Row 0 is the month header, so field k - 1 of the set stands in row k. The column object kept
    // in the centre cell is what FillStrikeBoardColumn looks up.
    for (int k = 1; k <= fields; ++k) {
        auto* column = static_cast<TBoardColumn*>(set->Items(k - 1));
        grid->SetObjects(count, k, column);
        grid->SetCells(count, k, column ? CaptionText(column->Field) : std::string());
    }
    // The months' calls and puts are priced as one chain before their columns are filled.
    std::vector<records::TQuoteSymbolRecord*> chain(calls.begin(), calls.end());
    chain.insert(chain.end(), puts.begin(), puts.end());
    const TOptionChain::Refresh refresh(*OptionChain, chain.data(), chain.size());
    // Each month's settlement month, read once for all the options placed.
    std::vector<std::string> settles;
    for (const MonthItem& m : months) {
        WorkOptSym->Attach(m.Option);
        // The text is copied out because WorkOptSym is attached to another option in the next
        // round.
        settles.push_back(WorkOptSym->GetText(fields::SETMON).bytes);
    }
    // Puts each option under the month with the same settlement month, not by its position in the
    // list: a strike without a call in some month leaves that column unfilled instead of shifting
    // the others. An option that matches no month is not shown.
    auto place = [&](const TSymbolList& list, bool call) {
        for (records::TQuoteSymbolRecord* option : list) {
            WorkOptSym->Attach(option);
            const std::string month = WorkOptSym->GetText(fields::SETMON).bytes;
            for (int i = 0; i < count; ++i) {
                if (settles[std::size_t(i)] != month)
                    continue;
                const int c = call ? count - 1 - i : count + 1 + i;
                WorkSymbol2->Attach(option);
                if (std::uint32_t* stamp = RowStamp(std::size_t(c) * 100 + std::size_t(count)))
                    *stamp = WorkSymbol2->GetUpdateCounter();
                // The record has to be in row 1 before the fill, which takes the option from
                // there.
                grid->SetObjects(c, 1, option);
                FillStrikeBoardColumn(c);
                break;
            }
        }
    };
    place(calls, true);
    place(puts, false);
    // The columns on either side of the centre belong to the nearest month.
    AtmCall = static_cast<records::TQuoteSymbolRecord*>(grid->Objects(count - 1, 1));
    AtmPut = static_cast<records::TQuoteSymbolRecord*>(grid->Objects(count + 1, 1));
    if (!FirstShow)
        LinkAtmPair();
    // The column widths must be final before FitStrikeGrid adds them up.
    AutoSizeGrid(grid, ColumnSpacing);
    FirstShow = true;
    FitStrikeGrid(grid, width());
    ArrangeOptionBar();
}

// Rewrites one option's column from the record in row 1 and the fields in the centre column. It
// relies on BuildStrikeBoard having set both, and leaves the column alone when it is out of range
// or has no record.
void TFormCateData::FillStrikeBoardColumn(int column)
{
    TAdvColumnGrid* grid = AdvColumnGrid1;
    if (column < 0 || column >= grid->ColCount() || grid->RowCount() < 2)
        return;
    auto* record = static_cast<records::TQuoteSymbolRecord*>(grid->Objects(column, 1));
    if (!record)
        return;
    const TAdvStringGrid::UpdateScope batch(grid);
    const TOptionChain::Refresh refresh(*OptionChain, &record, 1);
    const CellsOfRecord cells(*this, record);
    const int centre = static_cast<int>(RowStamps[kRowStampCount - 1]);
    bool widened = false;
    for (int r = 1; r < grid->RowCount(); ++r) {
        const auto* def = centre < grid->ColCount() ? static_cast<TBoardColumn*>(grid->Objects(centre, r)) : nullptr;
        if (!def || def->Index < 0 || !def->Field)
            continue;
        const int id = def->Field->Id;
        const std::string text = GetCellText(record, id);
        // A text the cell already holds was measured when it was written.
        if (grid->Cells(column, r) == text)
            continue;
        grid->SetCells(column, r, text);
        // For these two fields the width is measured on the signed text, although the cell stores
        // the plain one.
        const std::string measured = (id == fields::NET || id == fields::NETPCT) ? SignedChangeText(record, id) : text;
        // Five pixels are kept free beside the text, and columns only grow here. In a column 60
        // wide a text of 58 exceeds 55, so the column becomes 63.
        if (grid->TextWiderThan(measured, grid->ColWidths(column) - 5)) {
            grid->SetColWidths(column, grid->TextWidth(measured) + 5);
            widened = true;
        }
    }
    // A widened column widens the grid, or the last put column would be cut at its edge.
    if (widened)
        FitStrikeGrid(grid, width());
}
