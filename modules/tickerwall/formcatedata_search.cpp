// TFormCateData: the symbol the symbol search chose for the board. A board that lists the symbol
// shows its row; otherwise the board's boxes, and then the window's other boards that list such
// symbols, are tried, so that what the user typed never lands where nothing shows it.
#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/boardloader.h"
#include "modules/tickerwall/formcateview.h"

#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "platform/core/debugoutput.h"
#include "platform/core/list.h"
#include "platform/ui/advstringgrid.h"

#include <algorithm>
#include <string>
#include <vector>

namespace bk = boardkind;

namespace {

// The board kinds that list a symbol of the record's market, in the order they are tried: the
// stock markets' symbols on the industry groups, the futures exchange's on the futures boards,
// then on the option boards.
std::vector<int> KindsListing(const records::TQuoteSymbolRecord& record)
{
    switch (record.Key.exc) {
    case 1:
        return {bk::INDUSTRY};
    case 2:
        return {bk::FUTURE, bk::FUTURE2018, bk::NEWFUTURE, bk::OPTION, bk::OPTION2018};
    default:
        return {};
    }
}

bool Holds(const TSymbolList& list, const records::TQuoteSymbolRecord* record)
{
    return std::find(list.begin(), list.end(), record) != list.end();
}

} // namespace

bool TFormCateData::ListsSymbol(const records::TQuoteSymbolRecord* record) const
{
    return record && (Holds(RowItems, record) || Holds(CallSymbols, record) || Holds(PutSymbols, record));
}

void TFormCateData::ShowStrikeRowOf(const records::TQuoteSymbolRecord* record)
{
    const bool call = Holds(CallSymbols, record);
    if (!call && !Holds(PutSymbols, record))
        return;
    WorkOptSym->Attach(const_cast<records::TQuoteSymbolRecord*>(record));
    const std::string strike = WorkOptSym->GetStrikeText().bytes;
    const auto at =
        std::find_if(StrikeTexts.begin(), StrikeTexts.end(), [&](const auto& entry) { return entry.first == strike; });
    if (at == StrikeTexts.end())
        return;
    const int index = static_cast<int>(at - StrikeTexts.begin());
    // A strike outside the window moves the window to stand it in the middle, as the
    // at-the-money strike stands when the board opens.
    if (ScrollBar1Visible && (index < ScrollPosition || index >= ScrollPosition + VisibleStrikeRows)) {
        ScrollBar1Position = std::clamp(index - VisibleStrikeRows / 2, 0, std::max(ScrollBar1Max, 0));
        ScrollBar1Change();
    }
    const int row = index - ScrollPosition + 1;
    TAdvColumnGrid* grid = AdvColumnGrid1;
    if (row < 1 || row >= grid->RowCount())
        return;
    // The cell of its side nearest the strike column.
    const int column = call ? ColumnCount - 1 : ColumnCount + 1;
    grid->SetRow(row);
    if (column >= 0 && column < grid->ColCount())
        grid->setCurrentIndex(grid->currentIndex().siblingAtColumn(column));
    CurrentRow = row;
    CurrentCol = column;
}

void TFormCateData::ShowRowOf(const records::TQuoteSymbolRecord* record)
{
    if (IsTBoard() && !EasyBoardShown()) {
        ShowStrikeRowOf(record);
        return;
    }
    if (IsTBoard() || IsStrikeBoard() || EasyBoardShown())
        return;
    const auto at = std::find(RowItems.begin(), RowItems.end(), record);
    if (at == RowItems.end())
        return;
    if (!ScrollMode() && ScrollHelper.PageSize > 0) {
        const int page = static_cast<int>(at - RowItems.begin()) / ScrollHelper.PageSize;
        if (page != ScrollHelper.CurrentPage) {
            ScrollHelper.SetPage(page);
            LayoutRows(false);
        }
    }
    for (int row = 1; row < AdvColumnGrid1->RowCount(); ++row)
        if (AdvColumnGrid1->Objects(0, row) == record) {
            AdvColumnGrid1->SetRow(row);
            CurrentRow = row;
            return;
        }
}

bool TFormCateData::ShowChosenSymbol(records::TQuoteSymbolRecord* record)
{
    if (!record)
        return false;
    const auto takes = [&] { return ListsSymbol(record) || Loader().ChooseCategoryOf(record); };
    if (takes()) {
        ChosenSymbolShown(record);
        return true;
    }
    if (Loader().AwaitsChosenSymbol())
        return false;
    auto* frame = dynamic_cast<TForm*>(Owner());
    TBoardTitle* const left = CurrentTitle;
    for (const int kind : frame&& Titles ? KindsListing(*record) : std::vector<int>{}) {
        for (void* item : Titles->Items()) {
            auto* title = static_cast<TBoardTitle*>(item);
            // Only a tab the user can see and choose.
            if (!title || title == left || title->Kind != kind || title->bTag != 1)
                continue;
            frame->Perform(boardmsg::ShowBoard, reinterpret_cast<WPARAM>(title), 0);
            if (CurrentTitle != title)
                continue;
            if (takes()) {
                ChosenSymbolShown(record);
                return true;
            }
            // The board asked for the contents that may list it: it stays.
            if (Loader().AwaitsChosenSymbol())
                return false;
        }
    }
    if (left && CurrentTitle != left)
        frame->Perform(boardmsg::ShowBoard, reinterpret_cast<WPARAM>(left), 0);
    ChosenSymbolMissed(record);
    return false;
}

void TFormCateData::ChosenSymbolShown(records::TQuoteSymbolRecord* record)
{
    ShowRowOf(record);
    OutputDebugString(("[TFormCateData] " + records::FieldString(record->Key.sno) + " shown on " +
                       (CurrentTitle ? records::FieldString(CurrentTitle->cName) : std::string()))
                          .c_str());
}

void TFormCateData::ChosenSymbolMissed(records::TQuoteSymbolRecord* record)
{
    OutputDebugString(("[TFormCateData] " + records::FieldString(record->Key.sno) + " listed on no board").c_str());
}
