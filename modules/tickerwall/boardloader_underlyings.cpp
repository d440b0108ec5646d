// The loaders of the boards with an underlying bar: the stock futures of an underlying searched
// by code or name, and the 2018 futures boards of an underlying picked in the category table.
#include "modules/tickerwall/boardloaders.h"

#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/formcatedata_contents.h"

#include "modules/tickerwall/shared/future2018.h"

#include "common/records/quoterecords.h"
#include "platform/core/stringlist.h"
#include "platform/ui/advstringgrid.h"
#include "platform/core/winmessages.h"
#include "platform/ui/combobox.h"

namespace bk = boardkind;

namespace {

// Keeps the rows of the boards whose underlying is picked in a bar and whose contract month is
// picked in a box. A stock-futures search selects the underlying, lists its months, picks one and
// lists that month's symbols in Form.RowItems; the months must be in the box first, as the chosen
// item's object is the month value the symbols are listed by. The search object lives with the
// form's kind contents and remembers the underlying and month between loads. The 2018 boards leave
// most of the loading to the form and only list the month's symbols themselves.
constexpr UINT kStockFutures = WM_USER + 15; // 1039

// Null records are dropped here, so the rows built through it hold none.
void AddSymbol(records::TQuoteSymbolRecord* record, void* list)
{
    if (record)
        static_cast<TSymbolList*>(list)->push_back(record);
}

// Gives 0 for an index outside the list, so a box without a choice (-1) never reads an item.
std::intptr_t ObjectAt(const TComboBox* combo, int index)
{
    return index >= 0 && index < combo->ItemCount() ? reinterpret_cast<std::intptr_t>(combo->ItemObject(index)) : 0;
}

} // namespace

// ---- TWFXFUTDS ----

void TStockFuturesBoard::FirstLoad()
{
    // The saved underlyings (or the default one), its months and its rows.
    Form.ComboBox3->SetText("");
    Form.ComboBox4->Clear();
    TFormKindContents& contents = Form.KindContents();
    if (contents.FutdsUse) {
        Form.ComboBox3->Clear();
        TStringList& saved = contents.FutdsUse->UnderlyingTexts();
        for (int i = 0; i < saved.Count(); ++i)
            Form.ComboBox3->AddItem(saved.Strings(i), saved.Objects(i));
    } else {
        contents.FutdsUse = std::make_unique<TTwFutdsUseObj>(&Form, &TFormCateData::OnContentChanged);
    }
    // The default underlying is taken only when no saved ones filled the box.
    if (Form.ComboBox3->ItemCount() == 0)
        contents.FutdsUse->SelectDefaultUnderlying();
    // The box's text was cleared above, so the record alone decides; with none selected, Search
    // returns at once.
    Search(contents.FutdsUse->SelectedUnderlying(), true);
    LoadMonths();
    LoadSymbols();
}

// Only adds to the month box; both callers clear it first.
void TStockFuturesBoard::ListMonths(TTwFutdsUseObj& futds)
{
    TStringList listed;
    futds.ListContractMonths(&listed);
    for (int i = 0; i < listed.Count(); ++i)
        Form.ComboBox4->AddItem(listed.Strings(i), listed.Objects(i));
}

void TStockFuturesBoard::LoadMonths()
{
    TTwFutdsUseObj* futds = Form.KindContents().FutdsUse.get();
    if (!futds)
        return;
    TComboBox* months = Form.ComboBox4;
    // Read before the box is cleared. The month is kept by its place, not its value: place 3 in a
    // new list of two falls back to 0.
    const int kept = months->ItemIndex();
    months->Clear();
    ListMonths(*futds);
    if (months->ItemCount() > 0)
        months->SetItemIndex(kept >= 0 && kept < months->ItemCount() ? kept : 0);
}

void TStockFuturesBoard::Search(records::TQuoteSymbolRecord* record, bool open)
{
    TTwFutdsUseObj* futds = Form.KindContents().FutdsUse.get();
    TComboBox* underlyings = Form.ComboBox3;
    TComboBox* months = Form.ComboBox4;
    if (!futds || (underlyings->Text().empty() && !record))
        return;
    // Emptied before the underlying is selected, so a search without a match leaves no rows or
    // months of the last one.
    Form.RowItems.clear();
    months->Clear();
    if (!futds->SelectUnderlying(underlyings->Text(), record, open) || !futds->SelectedUnderlying()) {
        underlyings->SetText("");
        Form.RefreshRows();
        TAdvColumnGrid* grid = Form.AdvColumnGrid1;
        // The message goes into row 1, below the header, so the grid needs at least two rows.
        if (grid->RowCount() < 2)
            grid->SetRowCount(2);
        grid->SetCells(0, 1, "查無此商品的股票期貨");
        Form.AutoSizeGrid(grid, Form.ColumnSpacing);
        return;
    }
    std::string text = futds->FilterText();
    // Without a filter text, the entry of the selected symbol supplies it, so the box does not
    // stay blank after a search by record.
    if (text.empty())
        for (const auto& entry : futds->Underlyings())
            if (entry->Symbol == futds->SelectedUnderlying())
                text = entry->FilterText();
    underlyings->SetText(text);
    ListMonths(*futds);
    // MonthIndex is what MonthChanged last stored, so the month's place carries over to the next
    // underlying when its list is long enough.
    months->SetItemIndex(futds->MonthIndex >= 0 && futds->MonthIndex < months->ItemCount() ? futds->MonthIndex : 0);
    Form.AddRecentUnderlying(futds->SelectedUnderlying(), text);
    futds->ListSymbols(&AddSymbol, static_cast<std::int32_t>(ObjectAt(months, months->ItemIndex())), &Form.RowItems);
    Form.RefreshRows();
}

// Stores the choice for later searches. Without a chosen month the rows are still emptied and
// drawn.
void TStockFuturesBoard::MonthChanged()
{
    TTwFutdsUseObj* futds = Form.KindContents().FutdsUse.get();
    TComboBox* months = Form.ComboBox4;
    Form.RowItems.clear();
    if (futds && months->ItemIndex() >= 0) {
        futds->MonthIndex = months->ItemIndex();
        futds->MonthValue = static_cast<std::int32_t>(ObjectAt(months, months->ItemIndex()));
        futds->ListSymbols(&AddSymbol, futds->MonthValue, &Form.RowItems);
    }
    Form.RefreshRows();
}

void TStockFuturesBoard::LoadSymbols()
{
    TTwFutdsUseObj* futds = Form.KindContents().FutdsUse.get();
    TComboBox* months = Form.ComboBox4;
    // Unlike MonthChanged, this leaves the present rows alone when no month is chosen.
    if (!futds || months->ItemIndex() < 0)
        return;
    Form.RowItems.clear();
    futds->ListSymbols(&AddSymbol, static_cast<std::int32_t>(ObjectAt(months, months->ItemIndex())), &Form.RowItems);
    Form.RefreshRows();
}

void TStockFuturesBoard::ContentChanged(int type)
{
    // The selected underlying again, without opening it.
    if (type == 0 && Form.ComboBox3->ItemIndex() >= 0)
        Search(static_cast<records::TQuoteSymbolRecord*>(Form.ComboBox3->ItemObject(Form.ComboBox3->ItemIndex())),
               false);
}

void TStockFuturesBoard::RequestContents()
{
    if (TTwFutdsUseObj* futds = Form.KindContents().FutdsUse.get())
        futds->RefreshContents();
}

void TStockFuturesBoard::ReloadContents()
{
    RequestContents();
}

void TStockFuturesBoard::Leave()
{
    Form.ReleaseKindHoldings(Kind());
}

void TStockFuturesBoard::BoardMessage(UINT msg, WPARAM wParam, LPARAM)
{
    // The symbol a window handed over: its stock futures, opened.
    if (msg != kStockFutures || !wParam)
        return;
    // Text typed earlier is cleared so that it does not go into the search along with the record.
    Form.ComboBox3->SetText("");
    Search(reinterpret_cast<records::TQuoteSymbolRecord*>(wParam), true);
}

// ---- FUTURE2018, FUTSTK2018 ----

TContentObj* TFutures2018Board::ShownContent() const
{
    return Form.Content2018Of(Kind());
}

void TFutures2018Board::FirstLoad()
{
    Form.Load2018Underlyings(Kind());
}

// New symbols (type 0) need only the months again; type 1 starts over from the underlyings.
void TFutures2018Board::ContentChanged(int type)
{
    if (type == 0)
        Form.Load2018Months(Kind());
    else if (type == 1)
        Form.Load2018Underlyings(Kind());
}

void TFutures2018Board::Leave()
{
    Form.ReleaseKindHoldings(Kind());
}

void TFutures2018Board::FuturesSessionChanged(bool byClick)
{
    // Only the TAIFEX board of the two has a night session; it moves to the other session's
    // board of the underlying, picked as from the category table.
    if (Kind() != bk::FUTURE2018 || !byClick)
        return;
    // Without a pair to move to, the board loads its own underlyings again.
    if (Form.BoardPair1)
        Form.PickFutureTableItem(Form.BoardTableItem1, Form.BoardPair1);
    else
        Form.Load2018Underlyings(Kind());
}

void TFutures2018Board::MonthChanged()
{
    TComboBox* months = Form.ComboBox4;
    // Cleared before the checks and drawn after them, so no month or no content object means an
    // empty board.
    Form.RowItems.clear();
    if (months->ItemIndex() >= 0)
        if (TFuture2018* content = Form.Content2018Of(Kind()))
            content->ListSymbolsOfMonth(static_cast<int>(ObjectAt(months, months->ItemIndex())), &Form.RowItems);
    Form.RefreshRows();
}
