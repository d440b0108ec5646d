// TFormCateData: clicks and double clicks on the grid. A click links the symbol of the cell to
// the view's other windows (an option board adds its pair of the row); a double click on the
// header sorts the board, on a T board's strike column opens the call/put chooser, elsewhere
// links the symbol with an order request at the clicked price (or opens ChordDeal).
#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/boardcolumn.h"
#include "modules/tickerwall/formcatedata_contents.h"
#include "modules/tickerwall/shared/reservesymbol.h"
#include "modules/tickerwall/formcateview.h"
#include "modules/tickerwall/shared/boardsort.h"
#include "modules/tickerwall/shared/warrantsymbol.h"

#include "common/options/option.h"

#include "common/base/launchparams.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/linkmessages.h"
#include "common/quotes/msgsplitter.h"
#include "common/forms/synclist.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/combobox.h"
#include "platform/ui/messagebox.h"
#include "platform/core/messages.h"

#include <QtGui/QCursor>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace bk = boardkind;

namespace {

// The first bytes of a code-page 950 text that fit, never half a two-byte character.
std::string CutCp950(const std::string& text, std::size_t limit)
{
    // Steps character by character, so a cut can't split a pair: with limit 3 and two double-byte
    // characters, the second would end at byte 4, so 2 bytes come back. A lead byte with nothing
    // after it counts as one byte.
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t width = static_cast<unsigned char>(text[at]) >= 0x81 && at + 1 < text.size() ? 2 : 1;
        if (at + width > limit)
            break;
        at += width;
    }
    return text.substr(0, at);
}

int FieldOfColumn(const TBoardColumn* column)
{
    // Field id 0 is in use, so both a missing column and a column without a field give -1; callers
    // test for a negative id.
    return column && column->Field ? column->Field->Id : -1;
}

} // namespace

TSyncCtrl* TFormCateData::SyncLink()
{
    // A board whose owner isn't a TFormCateView has nothing to link through, so every caller must
    // allow for null.
    auto* view = dynamic_cast<TFormCateView*>(Owner());
    return view ? view->Sync() : nullptr;
}

// ---- the row's symbol ----

records::TQuoteSymbolRecord* TFormCateData::SymbolAtCell(int row, int col) const
{
    TAdvColumnGrid* grid = AdvColumnGrid1;
    // Row 0 is the header and holds column objects, not records, so it must never reach the casts
    // below.
    if (row <= 0 || row >= grid->RowCount() || col < 0)
        return nullptr;
    // A T board keeps one record per side: the call in column 0 and the put in column ColumnCount
    // + 1. With ColumnCount 5, columns 0 to 4 give the call, column 5 (the strike) gives null, and
    // 6 onward give the put.
    if (IsTBoard()) {
        if (col == ColumnCount)
            return nullptr;
        return static_cast<records::TQuoteSymbolRecord*>(grid->Objects(col < ColumnCount ? 0 : ColumnCount + 1, row));
    }
    // This board is turned on its side: the record hangs in row 1 of the clicked column, and the
    // last entry of RowStamps is the index of the centre column, which has no symbol.
    if (BoardKind == bk::OPTIONCHANGE1) {
        if (col == static_cast<int>(RowStamps[kRowStampCount - 1]))
            return nullptr;
        return static_cast<records::TQuoteSymbolRecord*>(grid->Objects(col, 1));
    }
    return static_cast<records::TQuoteSymbolRecord*>(grid->Objects(0, row));
}

void TFormCateData::AddSymbolItems(TSyncCtrl* sync, records::TQuoteSymbolRecord* record, int boardIndex)
{
    // The bare key goes in first as item 0; the second item passes the record by pointer along
    // with the board's index. Callers must call ClearData before this and Broadcast after it.
    sync->AddData(0, sizeof record->Key, &record->Key);
    TSyncBoardSymbol item;
    item.BoardIndex = boardIndex;
    item.Record = record;
    sync->AddData(VNTR_SYNCBOARDSYMBOL, sizeof item, &item);
}

int TFormCateData::BoardIndexForLink()
{
    // The result is -1 when the hook isn't set. A valid index has a side effect: the board's whole
    // symbol list is handed over before any link message goes out.
    const int index = GetTickerWallIndex ? GetTickerWallIndex(static_cast<TForm*>(this)) : -1;
    if (index >= 0 && SetTickerWallSymbolList)
        SetTickerWallSymbolList(this, &RowItems);
    return index;
}

// ---- the click ----

void TFormCateData::AdvColumnGrid1ClickCell(int row, int col)
{
    if (row < 0 || col < 0)
        return;
    // The position is stored, and the DDE range picked, for header clicks too; the header is
    // turned away only after that.
    CurrentRow = row;
    CurrentCol = col;
    SelectDdeRange(row, col);
    if (row == 0)
        return;
    // A single click drops the chooser that AdvColumnGrid1MouseDown armed, even on the strike
    // column; a new press arms it again.
    PutCallPending = false;
    const bool optionBoard = IsTBoard() || BoardKind == bk::OPTIONCHANGE1;
    const int centre = BoardKind == bk::OPTIONCHANGE1 ? static_cast<int>(RowStamps[kRowStampCount - 1]) : ColumnCount;
    if (IsTBoard() && (col == ColumnCount || row < 1))
        return;
    // Runs before the record is checked, so the symbol list is passed on even when the clicked
    // cell has no symbol.
    const int boardIndex = BoardIndexForLink();
    records::TQuoteSymbolRecord* record = SymbolAtCell(row, col);
    TSyncCtrl* sync = SyncLink();
    if (!record || !sync)
        return;
    // The sync list is shared by all the handlers here. Without clearing it, items from an earlier
    // link, such as an order, would go out with this one.
    sync->ClearData();
    AddSymbolItems(sync, record, boardIndex);
    if (optionBoard) {
        TAdvColumnGrid* grid = AdvColumnGrid1;
        // The side mark comes from the clicked column's field (the strike board: the row's).
        const auto* column = static_cast<const TBoardColumn*>(
            BoardKind == bk::OPTIONCHANGE1 ? grid->Objects(centre, row) : grid->Objects(col, 0));
        // Clicking the bid column marks the side 1, the ask column 2, and anything else, including
        // a column without a field, 0.
        const int field = FieldOfColumn(column);
        const std::uint8_t mark = field == fields::BID ? 1 : field == fields::ASK ? 2 : 0;
        TSyncOptionPair pair;
        // The strike column has already returned, so one side is dropped here. With ColumnCount 5,
        // a click in column 2 keeps the call and nulls the put; column 7 does the reverse.
        if (IsTBoard()) {
            auto* call = static_cast<records::TQuoteSymbolRecord*>(grid->Objects(0, row));
            auto* put = static_cast<records::TQuoteSymbolRecord*>(grid->Objects(ColumnCount + 1, row));
            pair.Call = col > centre ? nullptr : call;
            pair.Put = col < centre ? nullptr : put;
        } else if (col > centre) {
            pair.Put = record;
        } else {
            pair.Call = record;
        }
        // The mark goes with the side that is filled; the empty side stays 0.
        pair.CallSide = pair.Call ? mark : 0;
        pair.PutSide = pair.Put ? mark : 0;
        sync->AddData(VNTR_SYNCOPTIONPAIR, sizeof pair, &pair);
    }
    sync->Broadcast();
}

// ---- the double click ----

void TFormCateData::AdvColumnGrid1MouseDown(TMouseButton button, int x, int y)
{
    if (button != mbLeft)
        return;
    // Screen coordinates are kept because the later users, the popup menu and the launch string's
    // Left and Top, place windows on the screen, not in the grid.
    const QPoint screen = AdvColumnGrid1->mapToGlobal(QPoint(x, y));
    if (UseChordDeal) {
        ClickPoint = screen;
        ChordDealBusy = true;
    }
    // Armed for a press on any cell of a T board; the double-click handler drops it again when the
    // column isn't the strike.
    if (IsTBoard()) {
        PopupPoint = screen;
        PutCallPending = true;
    }
}

void TFormCateData::SortRowsByField(TSymbolList& list, int fieldId, bool ascending)
{
    // The trading-information marks have no order.
    if (fieldId == 551)
        return;
    // A field's value as the sort reads it: a 32-bit float, a missing value below every figure.
    auto byWrapper = [&](TSymbol& wrapper) {
        // One wrapper is attached to each record in turn, so the value must be read right after
        // Attach. Narrowing to float makes values that differ only beyond float precision, such as
        // 100.0 and 100.00000001, compare as equal.
        SortRecordsByValue(list, ascending, [&](records::TQuoteSymbolRecord* record) {
            wrapper.Attach(record);
            const double value = wrapper.GetValue(fieldId);
            return std::isnan(value) ? kSortNoValue : static_cast<double>(static_cast<float>(value));
        });
    };
    if (fieldId >= 351 && fieldId <= 374) {
        try {
            TWarrantSymbol warrant;
            byWrapper(warrant);
        } catch (const std::exception&) {
            // PriceLink gives no warrants: the rows stay as they are.
        }
        return;
    }
    // The gaps are deliberate parts of the test: 492 and 496 are not read through TOption and fall
    // to SortSymbolList below.
    const bool optionField = (fieldId >= 481 && fieldId <= 491) || (fieldId >= 493 && fieldId <= 495) || fieldId == 497;
    if (optionField) {
        TOption option;
        byWrapper(option);
        return;
    }
    SortSymbolList(list, fieldId, ascending);
}

void TFormCateData::SortBoardByColumn(int col)
{
    const auto* column = static_cast<const TBoardColumn*>(AdvColumnGrid1->Objects(col, 0));
    const int field = FieldOfColumn(column);
    const int count = static_cast<int>(RowItems.size());
    // A board with exactly MaxRegSymCount rows still sorts; one more row brings the message and
    // leaves the order and the direction untouched.
    if (count > MaxRegSymCount) {
        char text[512];
        std::snprintf(text, sizeof text,
                      " 因為商品筆數過多(%d筆)，超出%d筆，如果排序商品會造成您的電腦與資料主機負擔過大，"
                      "煩請將您想排序的商品數量減少或切換畫面後再行排序",
                      count, MaxRegSymCount);
        MessageBox(Handle(), text, "警告", MB_TOPMOST);
        return;
    }
    if (field < 0)
        return;
    // SortDescending holds the direction of the next sort's opposite: false sorts ascending, then
    // flips, so the next double click sorts descending. There is one flag for the board, so
    // changing to another column continues the alternation.
    if (BoardKind == bk::NEWPOSITION)
        SortReserveRows(field, !SortDescending);
    else
        SortRowsByField(RowItems, field, !SortDescending);
    SortDescending = !SortDescending;
    // SortRowsByField reorders RowItems but touches no cell, so the rows must be laid out again
    // before the grid matches the list.
    LayoutRows(false);
}

void TFormCateData::AdvColumnGrid1DblClickCell(int row, int col)
{
    if (row < 0 || col < 0)
        return;
    CurrentRow = row;
    CurrentCol = col;
    // The header row ends here for all boards; on the two option boards a header double click does
    // nothing.
    if (row == 0) {
        if (!IsTBoard() && BoardKind != bk::OPTIONCHANGE1)
            SortBoardByColumn(col);
        return;
    }
    TAdvColumnGrid* grid = AdvColumnGrid1;
    if (IsTBoard()) {
        if (col != ColumnCount)
            PutCallPending = false;
        // The strike cell belongs to both options, so the user has to pick one. Nothing is linked
        // yet; PopMenuPutCallClick does that when an item is chosen.
        if (PutCallPending) {
            auto* call = static_cast<records::TQuoteSymbolRecord*>(grid->Objects(0, row));
            auto* put = static_cast<records::TQuoteSymbolRecord*>(grid->Objects(ColumnCount + 1, row));
            auto name = [this](records::TQuoteSymbolRecord* r) {
                // A side without an option gets an empty caption and Tag 0, which
                // PopMenuPutCallClick reads as no record.
                if (!r)
                    return std::string();
                WorkSymbol3->Attach(r);
                return plat::Cp950ToUtf8(WorkSymbol3->GetText(0).bytes);
            };
            N7.Caption = name(call);
            // The Tag carries the record's address as an integer, so the record must stay alive
            // until the menu item is clicked.
            N7.Tag = reinterpret_cast<std::intptr_t>(call);
            N8.Caption = name(put);
            N8.Tag = reinterpret_cast<std::intptr_t>(put);
            PopupMenu2->Popup(PopupPoint, grid);
            return;
        }
    }
    const int boardIndex = BoardIndexForLink();
    records::TQuoteSymbolRecord* record = SymbolAtCell(row, col);
    // With an embedded chart the board goes straight to it and no sync message is sent. A null
    // record can be passed, since HandBoardToChart checks for it.
    if (ChartEnabled && EmbeddedChartForm()) {
        HandBoardToChart(record);
        return;
    }
    TSyncCtrl* sync = SyncLink();
    // Only a missing record stops the handler. A null sync doesn't, because the ChordDeal path
    // below works without it; each sync call is therefore guarded.
    if (!record) {
        ChordDealBusy = false;
        return;
    }
    // WorkSymbol stays on this record for the rest of the handler: the type test and the
    // market-order test below both read it.
    WorkSymbol->Attach(record);
    if (sync) {
        sync->ClearData();
        // An odd-lot symbol links under its regular one's key, which the other windows know.
        records::TQuoteSymbolRecord* keyed = record;
        if (WorkSymbol->IsDerivedCode())
            if (records::TQuoteSymbolRecord* base = WorkSymbol->GetBaseSymbolRecord())
                keyed = base;
        // The key may be the regular symbol's while item.Record below remains the clicked one,
        // which is why AddSymbolItems, which takes both from one record, isn't used here.
        sync->AddData(0, sizeof keyed->Key, &keyed->Key);
        TSyncBoardSymbol item;
        item.BoardIndex = boardIndex;
        item.Record = record;
        sync->AddData(VNTR_SYNCBOARDSYMBOL, sizeof item, &item);
    }
    const auto* column = static_cast<const TBoardColumn*>(
        BoardKind == bk::OPTIONCHANGE1 ? grid->Objects(static_cast<int>(RowStamps[kRowStampCount - 1]), row)
                                       : grid->Objects(col, 0));
    const int field = FieldOfColumn(column);
    // A column without a field, or a symbol of type 243, adds no order item; the symbol link
    // itself is still broadcast at the end.
    if (field >= 0 && WorkSymbol->GetTypeCode() != 243) {
        if (field == fields::LAST || field == fields::BID || field == fields::ASK) {
            // Sides are 0 for last, 1 for bid and 2 for ask, numbered like the marks of a single
            // click.
            const int side = field == fields::LAST ? 0 : field == fields::BID ? 1 : 2;
            if (!UseChordDeal) {
                // The price travels in one of two ways: PriceField names the field and Price gets
                // no text, or Price holds text and PriceField is -1.
                TSyncBoardOrder order;
                order.Side = static_cast<std::int16_t>(side);
                order.PriceField = field;
                const std::string code = records::FieldString(record->Key.sno);
                std::string price;
                // When the best level is all market orders there is no figure to quote, so the
                // words for market price are sent instead. Last price, side 0, is never tested for
                // this.
                if (side != 0 && BestIsAllMarketOrders(*WorkSymbol, side == 1)) {
                    price = plat::Utf8ToCp950("市價");
                    order.PriceField = -1;
                } else if (!code.empty() && code[0] == '_') {
                    // For a code starting with an underscore the price is taken as the cell shows
                    // it, converted to code page 950, and the item is marked 'D'.
                    price = plat::Utf8ToCp950(grid->Cells(col, row));
                    order.Derived = 'D';
                    order.PriceField = -1;
                }
                // The cut bounds the memcpy below, because a cell's text can be longer than the
                // fixed field.
                price = CutCp950(price, sizeof order.Price);
                std::memcpy(order.Price, price.data(), price.size());
                if (sync)
                    sync->AddData(VNTR_SYNCORDERHINT, sizeof order, &order);
            } else if (ChordDealExecute) {
                const char letter = side == 0 ? 'D' : side == 1 ? 'B' : 'S';
                const std::string code = records::FieldString(record->Key.sno);
                // A served code that would add launch keys opens nothing.
                if (IsSafeLaunchValue(code)) {
                    // For exc 1, sexc 4 and code 2330, the first string ends in CL_SNO=1_4_2330. A
                    // press at 640,300 on the bid column makes the second Left=640&Top=300&BS=B&.
                    char first[96], second[64];
                    std::snprintf(first, sizeof first, "CL_FILE=ChildForms\\chorddeal.dll&CL_SNO=%d_%d_%s",
                                  int(record->Key.exc), int(record->Key.sexc), code.c_str());
                    std::snprintf(second, sizeof second, "Left=%d&Top=%d&BS=%c&", ClickPoint.x(), ClickPoint.y(),
                                  letter);
                    using TExecute = void* (*)(TComponent*, void*, const char*, const char*);
                    // The pointer carries no signature of its own, so this type must match the
                    // function behind it; the compiler can't check the cast.
                    reinterpret_cast<TExecute>(ChordDealExecute)(Application, nullptr, first, second);
                }
            }
        } else if (field == 378) {
            // The position's quantity prefills an order on the reserve board; elsewhere, or
            // without reserve data, the double click links nothing.
            tagSyncOrderData prefill;
            // Leaving here skips the broadcast, so the items already added are not sent; the next
            // handler's ClearData removes them.
            if (BoardKind != bk::NEWPOSITION || !BuildPositionPrefill(row, record, prefill)) {
                ChordDealBusy = false;
                return;
            }
            if (sync)
                sync->AddData(VNTR_SYNCPREPAREDORDER, sizeof prefill, &prefill);
        } else if (!UseChordDeal && DblClickOrder) {
            // With DblClickOrder on, the remaining columns also ask for an order, naming the last
            // price as its field and leaving Side at its default.
            TSyncBoardOrder order;
            order.PriceField = fields::LAST;
            if (sync)
                sync->AddData(VNTR_SYNCORDERHINT, sizeof order, &order);
        }
    }
    ChordDealBusy = false;
    if (sync)
        sync->Broadcast();
}

void TFormCateData::PopMenuPutCallClick(TMenuItem* item)
{
    // The Tag was filled by the strike column's double click; a menu entry for a missing side
    // yields null and links nothing.
    auto* record = item ? reinterpret_cast<records::TQuoteSymbolRecord*>(item->Tag) : nullptr;
    TSyncCtrl* sync = SyncLink();
    if (!record) {
        PutCallPending = false;
        return;
    }
    WorkSymbol2->Attach(record);
    // The option's symbol text ends in its month letter and year digit: A-L calls, M-X puts.
    const std::string symbol = WorkSymbol2->GetText(fields::SYMBOL).bytes;
    // A text ending in C4 is a call and one ending in O4 a put. A text shorter than two characters
    // counts as a call.
    const bool put = symbol.size() >= 2 && symbol[symbol.size() - 2] >= 'M';
    if (sync) {
        sync->ClearData();
        sync->AddData(0, sizeof record->Key, &record->Key);
        TSyncOptionChoice choice;
        (put ? choice.Put : choice.Call) = record;
        sync->AddData(VNTR_SYNCOPTIONCHOICE, sizeof choice, &choice);
        sync->Broadcast();
    }
    PutCallPending = false;
}

void TFormCateData::N17Click()
{
    // The flag, the Tag and the caption change together, so the menu item describes the mode now
    // in force.
    DblClickSet = !DblClickSet;
    N17.Tag = DblClickSet ? 1 : 0;
    N17.Caption = DblClickSet ? "雙擊連動商品" : "單擊連動商品";
}

bool TFormCateData::HandBoardToChart(records::TQuoteSymbolRecord* record)
{
    TForm* chart = EmbeddedChartForm();
    // Without a chart, a record or a code nothing is sent and the result is false.
    if (!chart || !record || record->Key.sno[0] == 0)
        return false;
    // The array is the board's own for the send only; the chart copies what it keeps.
    const std::vector<records::TQuoteSymbolRecord*> records(RowItems.begin(), RowItems.end());
    // This struct and the array it points to live on the stack or in a local vector. That works
    // because SendMessage returns after the chart has handled the message; a posted message would
    // leave it with dangling pointers.
    TChartBoardSymbols symbols;
    symbols.Count = static_cast<std::int32_t>(records.size());
    symbols.Records = records.data();
    // Index is the record's place in RowItems, counted from 0, or -1 when the list doesn't contain
    // it.
    const auto at = std::find(records.begin(), records.end(), record);
    symbols.Index = at == records.end() ? -1 : static_cast<std::int32_t>(at - records.begin());
    const TFormKindContents& contents = KindContents();
    // The combo item's object is a number stored as a pointer, not an address. Without a selection
    // object or a chosen item, Period keeps its default.
    if (contents.SelectionObj && ComboBox1->ItemIndex() >= 0)
        symbols.Period = TLoadFileObj::ReadSelectBoardPeriod(
            contents.SelectionObj.get(),
            static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(ComboBox1->ItemObject(ComboBox1->ItemIndex()))),
            AppRootDir);
    ::SendMessage(chart->Handle(), deskapi::VNTR_CUSTOMNOTICE, VNTR_CHARTBOARDSYMBOLS,
                  reinterpret_cast<LPARAM>(&symbols));
    ::SendMessage(Handle(), WM_USER + 16, 0, bk::TECHLINE);
    return true;
}

void TFormCateData::SelectDdeRange(int row, int col)
{
    // The hooks may be unset, so each is tested before it is called; without a started DDE link
    // the grid's selection is left alone.
    if (!IsDDEStart || !IsDDEStart() || !DDESymbolCount)
        return;
    TAdvColumnGrid* grid = AdvColumnGrid1;
    // A DdeLimit of 999 switches this check off, so the count is then unlimited here.
    if (DDESymbolCount() >= DdeLimit && DdeLimit != 999) {
        // The link is full: nothing more to pick, so nothing shows as picked.
        grid->SetShowSelection(false);
        grid->SetSelectionColor(clNone);
        return;
    }
    const bool optionBoard = IsTBoard() || BoardKind == bk::OPTIONCHANGE1;
    const int centre = BoardKind == bk::OPTIONCHANGE1 ? static_cast<int>(RowStamps[kRowStampCount - 1]) : ColumnCount;
    const int last = grid->ColCount() - 1;
    TGridRect block{col, row, col, row};
    // Clicking an edge or centre cell widens the pick. With centre 5 and last column 10, column 0
    // picks 0 to 4, column 6 picks 6 to 10, column 5 the whole row, and any other column just its
    // own cell.
    if (optionBoard) {
        if (col == 0)
            block = {0, row, centre - 1, row};
        else if (col == centre + 1)
            block = {centre + 1, row, last, row};
        else if (col == centre)
            block = {0, row, last, row};
    } else if (col == 0) {
        block = {0, row, last, row};
    }
    // The scroll position is saved and put back, so picking a wide block doesn't move the view
    // sideways under the user's pointer.
    const int firstVisible = grid->horizontalScrollBar()->value();
    grid->SetSelection(block);
    grid->horizontalScrollBar()->setValue(firstVisible);
}

// ---- hints ----

namespace {

void CollectStateLine(const char* item, void* list)
{
    // The untyped argument must be a std::vector<std::string>, as GetStockStateText passes; null
    // and empty notes add no line.
    if (item && *item)
        static_cast<std::vector<std::string>*>(list)->push_back(plat::Cp950ToUtf8(item));
}

} // namespace

std::string TFormCateData::GetStockStateText(records::TQuoteSymbolRecord* record)
{
    if (!record)
        return {};
    // WorkSymbol2 is used so that WorkSymbol, which GridHintText has attached and reads again
    // later, stays on its record.
    WorkSymbol2->Attach(record);
    // The order sets the priority: a deferred open or close hides a halt, and a halt hides the
    // warning notes. Halt state 3 gives two lines, the halt time and the resume time.
    if (WorkSymbol2->GetDeferState() == 4)
        return "交易所延後開收盤";
    const int halt = WorkSymbol2->GetHaltState();
    if (halt == 1)
        return WorkSymbol2->GetHaltTimeText(1) + " 暫停交易";
    if (halt == 2)
        return WorkSymbol2->GetResumeTimeText(1) + " 恢復交易";
    if (halt == 3)
        return WorkSymbol2->GetHaltTimeText(1) + " 暫停交易\n" + WorkSymbol2->GetResumeTimeText(1) + " 恢復交易";
    // An empty result tells GridHintText to use its general hint.
    if (!WorkSymbol2->IsWarned())
        return {};
    // The note lines the quote server keeps for the symbol.
    if (!StockState)
        StockState = std::make_unique<TStockState>();
    const char* state = pricelink::GetStockState ? pricelink::GetStockState(&record->Key) : nullptr;
    StockState->Attach(const_cast<char*>(state));
    // TextList is a member reused between calls, so it is emptied first or the notes of an earlier
    // symbol would show up here.
    TextList.clear();
    std::string hint = "點一下可更換走勢圖";
    if (state && StockState->ForEachState(&CollectStateLine, &TextList))
        for (const std::string& line : TextList)
            hint += "\n" + line;
    return hint;
}

void TFormCateData::ReadPureQuote()
{
    const std::string ini = IncludeTrailingPathDelimiter(AppRootDir) + "System/QuoteConfig.ini";
    // A missing file or a missing entry both give false; the file is not opened unless it exists.
    PureQuote = FileExists(ini) && TMemIniFile(ini).ReadBool("Config", "PureQuote", false);
}

std::string TFormCateData::GridHintText(int row, int col)
{
    static const char* const kClick = "點一下可更換走勢圖";
    static const char* const kLegend = "N:盤下不可空\rD:現股當沖\rd:現沖先買\rX:非信用交易";
    TAdvColumnGrid* grid = AdvColumnGrid1;
    if (!StateRestored || !GridHintOn || row < 0 || col < 0)
        return {};
    const bool strikeBoard = BoardKind == bk::OPTIONCHANGE1;
    const int centre = strikeBoard ? static_cast<int>(RowStamps[kRowStampCount - 1]) : ColumnCount;
    const auto* column =
        static_cast<const TBoardColumn*>(strikeBoard ? grid->Objects(centre, row) : grid->Objects(col, 0));
    const int field = FieldOfColumn(column);
    // The strike board keeps its fields in the centre column of each row, so any of its rows may
    // need the column-style hint, not just row 0.
    if (row == 0 || strikeBoard) {
        std::string hint;
        if (field < 0)
            return {};
        bool sortNote = true;
        switch (field) {
        case 482:
            hint = "標的物對價格的變動";
            break;
        case 483:
            hint = "衡量Delta變動";
            break;
        case 484:
            hint = "到期日對價格的變動";
            break;
        case 485:
            hint = "隱含波動率對價格的變動";
            break;
        case 486:
            hint = "利率對價格的變動";
            break;
        case 487:
            hint = "隱含波動率";
            break;
        case 551:
            hint = kLegend;
            sortNote = false;
            break;
        default:
            // Uses the same limit as SortBoardByColumn, so the hint announces the refusal instead
            // of offering a sort.
            if (static_cast<int>(RowItems.size()) > MaxRegSymCount) {
                char text[256];
                std::snprintf(text, sizeof text, "因為目前商品筆數過多(%d筆)，超過%d筆，點選欄位將不會進行排序",
                              static_cast<int>(RowItems.size()), MaxRegSymCount);
                hint = text;
                sortNote = false;
            }
            break;
        }
        if (sortNote && !IsTBoard() && !(strikeBoard && col == centre))
            hint += hint.empty() ? "點選兩下即可排序欄位" : "\n點選兩下即可排序欄位";
        // Data cells of the strike board drop the text built above and go on to the symbol hints.
        if (!strikeBoard || col == centre || row == 0)
            return hint;
    }
    records::TQuoteSymbolRecord* record = SymbolAtCell(row, col);
    // A strike board cell may go on without a record, which is why the code below tests record
    // again before using it.
    if (!strikeBoard && !record)
        return {};
    if (IsTBoard() && col == ColumnCount)
        return "點兩下顯示買權賣權選單";
    if (record)
        WorkSymbol->Attach(record);
    const std::uint32_t type = record ? WorkSymbol->GetTypeCode() : 0;
    if (type == 243 || type == 244)
        return UseChordDeal ? std::string() : kClick;
    if (field < 0)
        return kClick;
    // Only the name and symbol cells tell the symbol's state.
    const std::string state = record && (field == 0 || field == 331) ? GetStockStateText(record) : std::string();
    // This mode replaces the per-column hints below, since a double click on any ordinary column
    // brings the symbol into an order.
    if (DblClickOrder) {
        if (field == 551)
            return kLegend;
        if (field == 0 && !state.empty())
            return state;
        return "點一下可更換走勢圖\n點兩下將此商品帶入下單";
    }
    switch (field) {
    case 0:
    case 331:
        if (UseChordDeal)
            return {};
        return state.empty() ? kClick : state;
    // The three price hints follow the mode: ChordDeal mentions the double click alone, PureQuote
    // the single click alone, and otherwise both are named.
    case 4:
        return UseChordDeal ? "點兩下將成交價帶入下單"
            : PureQuote     ? kClick
                            : "點一下可更換走勢圖\n點兩下將成交價帶入下單";
    case 6:
        return UseChordDeal ? "點兩下將買進價帶入下單"
            : PureQuote     ? kClick
                            : "點一下可更換走勢圖\n點兩下將買進價帶入下單";
    case 7:
        return UseChordDeal ? "點兩下將賣出價帶入下單"
            : PureQuote     ? kClick
                            : "點一下可更換走勢圖\n點兩下將賣出價帶入下單";
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
    case 24:
    case 40:
    case 41:
    case 48:
    case 55:
    case 56: {
        if (UseChordDeal)
            return {};
        // The share count is shown just for symbols with exc 1 and sexc 4; the others get the
        // plain click hint.
        if (!record || record->Key.exc != 1 || record->Key.sexc != 4)
            return kClick;
        const double value = WorkSymbol->GetValue(field);
        // Written as a negated test so that NaN, the missing value, shows as dashes together with
        // zero and negative figures.
        if (!(value > 0))
            return "--\n點一下可更換走勢圖";
        return plat::Cp950ToUtf8(WorkSymbol->GetText(field).bytes) + "股\n點一下可更換走勢圖";
    }
    case 378: {
        // The reserve row's note on the position.
        const auto* reserve = static_cast<const TReserveSymbol*>(grid->Objects(2, row));
        // The reserve data hangs in column 2 of the row; a row without it shows no hint.
        if (!reserve)
            return {};
        const TReserveRow& data = reserve->Row();
        return std::string(kClick) + "\n" + plat::Cp950ToUtf8(records::FieldString(data.Hint));
    }
    case 551:
        return kLegend;
    default:
        return UseChordDeal ? std::string() : kClick;
    }
}
