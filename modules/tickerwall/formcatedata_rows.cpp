// TFormCateData: rows, registrations, paging, quote updates of registered records and the grid's
// alignment and colour events.
#include "modules/tickerwall/formcatedata.h"

#include "common/forms/stalebanner.h"

#include "modules/tickerwall/boardcolumn.h"
#include "modules/tickerwall/paintprobe.h"
#include "modules/tickerwall/shared/registerobj.h"

#include "common/bindings/bindingtypes.h"
#include "common/bindings/quoteinterface.h"
#include "common/quotes/symbolfields.h"
#include "common/options/option.h"
#include "common/options/optionchain.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"

#include "platform/core/clock.h"
#include "platform/core/list.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"

#include <QtCore/QTimer>
#include <QtWidgets/QHeaderView>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace bk = boardkind;

namespace {

void CollectChangedFields(std::int16_t kind, BYTE count, const std::int16_t* ids, void* data)
{
    auto* list = static_cast<TFieldChangeList*>(data);
    list->Kind = kind;
    if (ids)
        list->Ids.assign(ids, ids + count);
}

} // namespace

int TFormCateData::GridClientHeight() const
{
    // The header row is drawn above the view's rows: both make up the grid's client area.
    const QHeaderView* header = AdvColumnGrid1->horizontalHeader();
    return AdvColumnGrid1->viewport()->height() + (header->isHidden() ? 0 : header->height());
}

TBoardColumn* TFormCateData::HeaderColumn(int column) const
{
    return static_cast<TBoardColumn*>(AdvColumnGrid1->Objects(column, 0));
}

void TFormCateData::ShowPageNumber(int page, int pageCount)
{
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d ", page + 1, pageCount);
    for (TLabel* label : {Label1, Label7, Label5, Label11})
        label->SetCaption(text);
    // The futures bar's counter is sized to its text next to its page button.
    Panel7Resize();
}

void TFormCateData::PageChanged()
{
    if (NormalBoard.Checked)
        ShowPageNumber(ScrollHelper.CurrentPage, ScrollHelper.PageCount);
}

void TFormCateData::PageOverflow(int direction, bool& cancel)
{
    const bool profileCombo = BoardKind == bk::PROFILE && PageIsButton == 0;
    TComboBox* combo = profileCombo ? ComboBox1 : ComboBox2;
    const int count = combo->ItemCount();
    if (direction == 0) {
        const int index = combo->ItemIndex();
        combo->SetItemIndex(index <= 0 ? count - 1 : index - 1);
    } else if (direction == 1) {
        const int index = combo->ItemIndex();
        combo->SetItemIndex(index < 0 || index >= count - 1 ? 0 : index + 1);
    } else {
        return;
    }
    cancel = true;
    if (combo->Visible() && !(BoardKind == bk::PROFILE && PageIsButton != 0)) {
        if (combo == ComboBox1)
            ComboBox1Change();
        else
            ComboBox2Change();
    }
}

void TFormCateData::ClearRowStamps()
{
    std::fill(RowStamps.begin(), RowStamps.begin() + 10000, 0u);
}

void TFormCateData::RefreshRows()
{
    LayoutRows(true);
    EasyBoardLoad();
    SetRowItemCount(static_cast<int>(RowItems.size()));
}

void TFormCateData::LayoutRows(bool doRegister)
{
    TAdvColumnGrid* grid = AdvColumnGrid1;
    const TAdvStringGrid::UpdateScope batch(grid);
    if (ScrollMode()) {
        grid->SetRowCount(static_cast<int>(RowItems.size()) + 1);
        grid->SetColCount(ColumnCount);
        ScrollHelper.SetPageSize(static_cast<int>(RowItems.size()));
        SpeedButton4->Hide();
        SpeedButton5->Hide();
        RegListOld = RegList;
        RegList.clear();
        int row = 1;
        for (std::size_t i = 0; i < RowItems.size(); ++i) {
            records::TQuoteSymbolRecord* record = RowItems[i];
            WorkSymbol->Attach(record);
            if (WorkSymbol->GetListingState() != 0)
                continue;
            RegList.push_back(record);
            if (std::uint32_t* stamp = RowStamp(std::size_t(row)))
                *stamp = WorkSymbol->GetUpdateCounter();
            // A row's objects are its own record's: a row that showed another symbol before a
            // sort or a page change must not keep that symbol's position or alarm.
            grid->SetObjects(1, row, BoardKind == bk::WARN && i < AlarmItems.size() ? AlarmItems[i] : nullptr);
            grid->SetObjects(2, row, BoardKind == bk::NEWPOSITION && i < ReserveRows.size() ? ReserveRows[i] : nullptr);
            FillRow(record, row, false, nullptr, nullptr);
            ++row;
        }
        // Rows left by skipped records hold nothing.
        EmptyRowsFrom(row);
        if (Register)
            Register->ReplaceList(&RegListOld, &RegList);
        // What is registered now: the paging layout releases it when the board leaves scrolling.
        RegListOld = RegList;
        // Both modes end with the columns (not the rows) sized to their contents.
        grid->AutoSizeColumns(true, 4);
        return;
    }

    // Rows as the grid's height holds, back to the page shown.
    const int remembered = ScrollHelper.CurrentPage;
    const int rowHeight = std::max(1, grid->RowHeights(0));
    const int rows = std::max(1, GridClientHeight() / rowHeight);
    if (grid->RowCount() != rows)
        grid->SetRowCount(rows);
    if (grid->ColCount() != ColumnCount)
        grid->SetColCount(ColumnCount);
    if (ScrollHelper.PageSize != rows - 1)
        ScrollHelper.SetPageSize(rows - 1);
    // A page that no longer exists after a resize is not a step past the end: the page manager
    // would move on to the next category.
    ScrollHelper.SetPage(std::min(remembered, std::max(0, ScrollHelper.PageCount - 1)));

    const std::size_t limit = static_cast<std::size_t>(std::max(0, MaxRegSymCount));
    if (RegListOld.size() > limit) {
        if (RowItems.size() > limit)
            RegListOld = RegList;
        else if (Register)
            Register->CloseAll();
    }
    UnderlyingRegListOld = UnderlyingRegList;
    UnderlyingRegList.clear();
    RegList.clear();

    // Back to the last page with records.
    const int count = static_cast<int>(RowItems.size());
    while (ScrollHelper.FirstItem >= count && ScrollHelper.CurrentPage > 0)
        ScrollHelper.SetPage(ScrollHelper.CurrentPage - 1);

    // The page's records.
    int row = 1;
    for (int i = std::max(0, ScrollHelper.FirstItem); i < count && row < rows; ++i) {
        records::TQuoteSymbolRecord* record = RowItems[std::size_t(i)];
        WorkSymbol->Attach(record);
        if (WorkSymbol->GetListingState() != 0)
            continue;
        grid->SetObjects(1, row, nullptr);
        if (WorkSymbol->GetClassCode() == std::string_view("OPTS")) {
            WorkOption->Attach(record);
            records::TQuoteSymbolRecord* underlying = WorkOption->GetUnderlyingRecord();
            if (underlying)
                UnderlyingRegList.push_back(underlying);
            grid->SetObjects(1, row, underlying);
        }
        RegList.push_back(record);
        if (BoardKind == bk::WARN && std::size_t(i) < AlarmItems.size())
            grid->SetObjects(1, row, AlarmItems[std::size_t(i)]);
        if (std::uint32_t* stamp = RowStamp(std::size_t(row)))
            *stamp = WorkSymbol->GetUpdateCounter();
        if (BoardKind == bk::NEWPOSITION && std::size_t(i) < ReserveRows.size())
            grid->SetObjects(2, row, ReserveRows[std::size_t(i)]);
        FillRow(record, row, false, nullptr, nullptr);
        ++row;
    }

    // Registration policy: the whole board when it is small enough, else the page shown.
    if (Register) {
        if (doRegister && RowItems.size() <= limit) {
            Register->ReplaceList(&RegListOld, &RowItems);
            RegListOld = RowItems;
        } else if (RowItems.size() > limit) {
            Register->ReplaceList(&RegListOld, &RegList);
            RegListOld = RegList;
        }
        Register->ReplaceList(&UnderlyingRegListOld, &UnderlyingRegList);
    }

    EmptyRowsFrom(row);
    // Both modes end with the columns (not the rows) sized to their contents.
    grid->AutoSizeColumns(true, 4);
}

void TFormCateData::EmptyRowsFrom(int row)
{
    TAdvColumnGrid* grid = AdvColumnGrid1;
    for (int r = row; r < grid->RowCount(); ++r) {
        for (int c = 0; c < 3; ++c)
            grid->SetObjects(c, r, nullptr);
        if (std::uint32_t* stamp = RowStamp(std::size_t(r)))
            *stamp = 0;
        for (int c = 0; c < grid->ColCount(); ++c)
            grid->SetCells(c, r, "");
    }
}

void TFormCateData::FillRow(records::TQuoteSymbolRecord* record, int row, bool fromGrid, void* rowData,
                            const TFieldChangeList* changes)
{
    TAdvColumnGrid* grid = AdvColumnGrid1;
    if (fromGrid)
        record = static_cast<records::TQuoteSymbolRecord*>(grid->Objects(0, row));
    if (!record)
        return;
    // A position row's figures come from its reserve row, given or the row's own (column 2).
    if (BoardKind == bk::NEWPOSITION && !rowData)
        rowData = grid->Objects(2, row);
    // The row's record, and the base of an odd-lot record kept registered with it.
    WorkSymbol->Attach(record);
    grid->SetObjects(0, row, record);
    if (records::TQuoteSymbolRecord* base = WorkSymbol->GetBaseSymbolRecord(); base && !grid->Objects(3, row)) {
        if (Register)
            Register->RegisterBase(base);
        grid->SetObjects(3, row, base);
    }
    // Only the changed fields and their dependents.
    if (changes) {
        const int offset = BoardKind == bk::WARN ? 1 : 0;
        for (std::int16_t id : changes->Ids) {
            if (id < 0 || id >= kColumnMapSize)
                continue;
            UpdateFieldCell(grid, offset, false, rowData, record, id, row);
            const ColumnMapEntry& entry = *ColumnMap[std::size_t(id)];
            for (int d = 0; d < std::min<int>(entry.DependentCount, 20); ++d)
                UpdateFieldCell(grid, offset, false, rowData, record, entry.Dependents[d], row);
        }
        return;
    }
    // Every column that shows a field.
    const int first = BoardKind == bk::WARN ? 1 : 0;
    if (BoardKind == bk::WARN)
        grid->SetCells(0, row, GetAlarmStateText(record));
    for (int c = first; c < grid->ColCount(); ++c) {
        const TBoardColumn* column = HeaderColumn(c);
        if (!column || !column->Field)
            continue;
        const int id = column->Field->Id;
        std::string text;
        if (BoardKind == bk::NEWPOSITION && (id == 375 || id == 377 || id == 378 || id == 379 || id == 380))
            text = rowData ? ReserveRowText(rowData, id) : "--";
        else
            text = GetCellText(record, id);
        grid->SetCells(c, row, text);
        const std::string measured = (id == fields::NET || id == fields::NETPCT) ? SignedChangeText(record, id) : text;
        if (grid->TextWiderThan(measured, grid->ColWidths(c) - 5))
            grid->SetColWidths(c, grid->TextWidth(measured) + 5);
        if (FieldCue != 1)
            grid->SetFlashedCell(c, row, 2);
    }
}

const std::vector<int>& TFormCateData::RowsShowing(records::TQuoteSymbolRecord* record)
{
    TAdvColumnGrid* grid = AdvColumnGrid1;
    if (rowIndexGeneration_ != grid->ObjectsGeneration()) {
        rowIndex_.clear();
        for (int r = 1; r < grid->RowCount(); ++r)
            for (int c : {0, 1, 3}) {
                const void* object = grid->Objects(c, r);
                if (!object)
                    continue;
                std::vector<int>& rows = rowIndex_[object];
                if (rows.empty() || rows.back() != r)
                    rows.push_back(r);
            }
        rowIndexGeneration_ = grid->ObjectsGeneration();
    }
    static const std::vector<int> none;
    const auto it = rowIndex_.find(record);
    return it == rowIndex_.end() ? none : it->second;
}

void TFormCateData::RowRefill(int row, records::TQuoteSymbolRecord* record)
{
    UpdateRowCells(record, 0, nullptr, AdvColumnGrid1, row);
}

void TFormCateData::SymbolUpdated(records::TQuoteSymbolRecord* record, std::int32_t notice, std::uint32_t counter)
{
    if (!record)
        return;
    if (StaleMark)
        StaleMark->Fresh();
    if (!NormalBoard.Checked) {
        EasyBoardSymbolUpdated(record);
        return;
    }
    TAdvColumnGrid* grid = AdvColumnGrid1;
    const int rows = grid->RowCount();
    if (FieldCue == 3 || FieldCue == 5) {
        if (IsTBoard()) {
            for (int r = 1; r < rows; ++r) {
                const bool call = grid->Objects(0, r) == record;
                const bool put = grid->Objects(ColumnCount + 1, r) == record;
                if (!call && !put)
                    continue;
                const std::size_t stamp = call ? std::size_t(r) : std::size_t(ColumnCount) * 100 + 100 + std::size_t(r);
                if (TakeStamp(stamp, counter))
                    MarkRefill(r, call ? 0 : ColumnCount + 1, record, nullptr);
                break;
            }
            return;
        }
        if (BoardKind == bk::OPTIONCHANGE1) {
            WorkSymbol->Attach(record);
            if (WorkSymbol->GetKey().exc != 2)
                return;
            for (int c = 0; c < grid->ColCount(); ++c) {
                if (grid->Objects(c, 1) != record)
                    continue;
                const std::size_t stamp = std::size_t(c) * 100 + std::size_t(grid->ColCount() / 2);
                if (TakeStamp(stamp, counter))
                    FillStrikeBoardColumn(c);
                break;
            }
            return;
        }
        // Only the rows that show the record (as its own, its base's or its underlying's row).
        const std::vector<int> showing = RowsShowing(record);
        for (int r : showing) {
            if (grid->Objects(0, r) == record) {
                if (TakeStamp(std::size_t(r), counter))
                    MarkRefill(r, 0, record, nullptr);
                continue;
            }
            if (BoardKind == bk::WARN || BoardKind == bk::NEWPOSITION)
                continue;
            if (grid->Objects(3, r) == record || grid->Objects(1, r) == record)
                MarkRefill(r, 0, static_cast<records::TQuoteSymbolRecord*>(grid->Objects(0, r)), nullptr);
        }
        return;
    }
    if (FieldCue != 1 && FieldCue != 2 && FieldCue != 4)
        return;
    // Cell cues: only the fields the notice changed.
    TFieldChangeList changes;
    if (pricelink::GetRealTimeField)
        pricelink::GetRealTimeField(&CollectChangedFields, notice, &changes);
    if (BoardKind == bk::OPTIONCHANGE1) {
        WorkSymbol->Attach(record);
        if (WorkSymbol->GetKey().exc != 2)
            return;
        for (int c = 0; c < grid->ColCount(); ++c) {
            if (grid->Objects(c, 1) != record)
                continue;
            const std::size_t stamp = std::size_t(c) * 100 + std::size_t(grid->ColCount() / 2);
            if (TakeStamp(stamp, counter))
                FillStrikeBoardColumn(c);
            break;
        }
        return;
    }
    // The T boards keep the put side's record in a column of its own: they scan every row.
    std::vector<int> all;
    if (IsTBoard())
        for (int r = 1; r < rows; ++r)
            all.push_back(r);
    const std::vector<int> showing = IsTBoard() ? all : RowsShowing(record);
    for (int r : showing) {
        if (grid->Objects(1, r) == record) {
            MarkRefill(r, 0, static_cast<records::TQuoteSymbolRecord*>(grid->Objects(0, r)), nullptr);
            continue;
        }
        int side = -1;
        if (grid->Objects(0, r) == record)
            side = 0;
        else if (IsTBoard() && grid->Objects(ColumnCount + 1, r) == record)
            side = ColumnCount + 1;
        else if (!IsTBoard() && grid->Objects(3, r) == record)
            side = 0;
        if (side < 0)
            continue;
        const std::size_t stamp = side == 0 ? std::size_t(r) : std::size_t(side) * 100 + std::size_t(r);
        TakeStamp(stamp, counter);
        MarkRefill(r, side, IsTBoard() ? record : static_cast<records::TQuoteSymbolRecord*>(grid->Objects(0, r)),
                   &changes);
        if (BoardKind != bk::WARN)
            break;
    }
}

void TFormCateData::MarkRefill(int row, int side, records::TQuoteSymbolRecord* record, const TFieldChangeList* changes)
{
    if (!record)
        return;
    PendingRefill& pending = pendingRefills_[{row, side}];
    if (pending.Record != record) {
        pending = PendingRefill{};
        pending.Record = record;
    }
    if (!changes) {
        pending.Whole = true;
        pending.Ids.clear();
    } else if (!pending.Whole) {
        for (std::int16_t id : changes->Ids)
            if (std::find(pending.Ids.begin(), pending.Ids.end(), id) == pending.Ids.end())
                pending.Ids.push_back(id);
    }
    ArmRefreshTick();
}

void TFormCateData::ArmRefreshTick()
{
    if (!refreshTimer_) {
        refreshTimer_ = new QTimer(this);
        refreshTimer_->setSingleShot(true);
        QObject::connect(refreshTimer_, &QTimer::timeout, this, [this] { FlushRefills(); });
    }
    if (refreshTimer_->isActive())
        return;
    // The rest of the frame since the refills last ran: a board whose rows in view trade now and
    // then showed each trade a whole frame late (a tick started by the trade itself).
    const std::int64_t sinceMs = plat::CurrentClock().NowMs() - lastFlushMs_;
    refreshTimer_->start(int(std::clamp<std::int64_t>(std::int64_t(kRefreshTickMs) - sinceMs, 0, kRefreshTickMs)));
}

bool TFormCateData::RowInView(int row) const
{
    // A page shows every row of the grid; the scrolling layout only those inside the view. A
    // grid that is not shown paints nothing: its texts are kept current for when it is.
    const TAdvColumnGrid* grid = AdvColumnGrid1;
    if (!ScrollMode() || !grid->isVisible())
        return true;
    const int top = grid->rowViewportPosition(row - 1);
    return top + grid->rowHeight(row - 1) > 0 && top < grid->viewport()->height();
}

void TFormCateData::FlushRefills()
{
    if (refreshTimer_)
        refreshTimer_->stop();
    lastFlushMs_ = plat::CurrentClock().NowMs();
    TAdvColumnGrid* grid = AdvColumnGrid1;
    const TAdvStringGrid::UpdateScope batch(grid);
    // The option rows about to be written are priced as one chain first.
    std::vector<records::TQuoteSymbolRecord*> chain;
    if (IsTBoard())
        for (const auto& [at, pending] : pendingRefills_)
            if (RowInView(at.first))
                chain.push_back(pending.Record);
    const TOptionChain::Refresh refresh(*OptionChain, chain.data(), chain.size());
    for (auto it = pendingRefills_.begin(); it != pendingRefills_.end();) {
        const auto [row, side] = it->first;
        if (!RowInView(row)) {
            ++it;
            continue;
        }
        PendingRefill pending = std::move(it->second);
        it = pendingRefills_.erase(it);
        // The rows may have been laid out again since the mark: only a block that still shows
        // the record is written.
        if (row >= grid->RowCount() || grid->Objects(side, row) != pending.Record)
            continue;
        TFieldChangeList changes;
        changes.Ids = std::move(pending.Ids);
        const TFieldChangeList* which = pending.Whole ? nullptr : &changes;
        if (IsTBoard())
            UpdateRowCells(pending.Record, side, which, grid, row);
        else if (which || BoardKind == bk::WARN || BoardKind == bk::NEWPOSITION)
            FillRow(pending.Record, row, false, grid->Objects(2, row), which);
        else
            RowRefill(row, pending.Record);
    }
}

void TFormCateData::AdvColumnGrid1GetAlignment(int row, int column, int& hAlign)
{
    if (row == 0) {
        hAlign = taCenter;
        return;
    }
    if (IsTBoard()) {
        hAlign = column == ColumnCount ? taCenter : taRightJustify;
        return;
    }
    if (BoardKind == bk::OPTIONCHANGE1) {
        hAlign = column == static_cast<int>(RowStamps[10000]) ? taCenter : taRightJustify;
        return;
    }
    if (column > 0)
        hAlign = taRightJustify;
}

void TFormCateData::AdvColumnGrid1GetCellColor(int row, int column, TCellBrush& brush, TCellFont& font)
{
    if (row < 0 || column < 0)
        return;
    if (TPaintProbe* probe = TPaintProbe::Instance();
        probe && row > 0 && AdvColumnGrid1->viewport()->testAttribute(Qt::WA_WState_InPaintEvent))
        if (const TBoardColumn* def = HeaderColumn(column); def && def->Field && def->Field->Id == fields::SIZE)
            probe->CellPainted(AdvColumnGrid1, row, AdvColumnGrid1->Cells(column, row));
    font.Name = CellFont.Name;
    font.Size = CellFont.Size;
    font.Color = static_cast<TColor>(CellFont.Color);
    font.Bold = CellFont.Bold;
    font.Italic = CellFont.Italic;
    font.Underline = CellFont.Underline;
    TAdvColumnGrid* grid = AdvColumnGrid1;
    if (row == 0) {
        brush.Color = IsTBoard() || BoardKind == bk::OPTIONCHANGE1 ? TColor(0x3C3C3C) : clBlack;
        return;
    }
    if (IsTBoard()) {
        const int half = grid->ColCount() / 2;
        if (column == ColumnCount) {
            brush.Color = TColor(0x3C3C3C);
            return;
        }
        const int block = column < half ? 0 : half + 1;
        auto* record = static_cast<records::TQuoteSymbolRecord*>(grid->Objects(block, row));
        GetCellColors(grid, block, record, font, brush, column, row);
        return;
    }
    if (BoardKind == bk::OPTIONCHANGE1) {
        if (column == static_cast<int>(RowStamps[10000])) {
            brush.Color = TColor(0x3C3C3C);
            return;
        }
        GetCellColors(grid, column, static_cast<records::TQuoteSymbolRecord*>(grid->Objects(column, 0)), font, brush,
                      column, row);
        return;
    }
    GetCellColors(grid, 0, static_cast<records::TQuoteSymbolRecord*>(grid->Objects(0, row)), font, brush, column, row);
    if (ReserveStale && BoardKind == bk::NEWPOSITION)
        font.Color = clGray;
}

void TFormCateData::MarkChosenRow(int row, int column, bool selected, TCellBrush& brush) const
{
    // A dark blue keeps the quote colours of the row's texts readable. A T board's row is a
    // strike (its centre column keeps its own ground); the strike board's rows are fields, and
    // its symbols are columns.
    constexpr TColor kChosenRowColor = TColor(0x5A2D00);
    const TAdvColumnGrid* grid = AdvColumnGrid1;
    if (selected || row < 1 || row != grid->Row() || BoardKind == bk::OPTIONCHANGE1)
        return;
    if (IsTBoard() ? column == ColumnCount || (!grid->Objects(0, row) && !grid->Objects(ColumnCount + 1, row))
                   : !grid->Objects(0, row))
        return;
    brush.Color = kChosenRowColor;
}

void TFormCateData::AdvColumnGrid1StockFormat(int row, int column, bool& first, bool& second)
{
    if (row < 1 || column < 0)
        return;
    const TBoardColumn* def = HeaderColumn(column);
    auto* record = static_cast<records::TQuoteSymbolRecord*>(AdvColumnGrid1->Objects(0, row));
    if (!def || !def->Field || !record)
        return;
    const int id = def->Field->Id;
    first = (def->Field->Format >> 1) & 1;
    second = def->Field->Format & 1;
    WorkSymbol->Attach(record);
    const records::TSymbolKey& key = WorkSymbol->GetKey();
    const std::string code = records::FieldString(key.sno);
    if ((id == 8 || id == 10 || id == 48) && (code == "999999" || code == "999998"))
        second = true;
    if (key.exc == 1 && key.sexc == 4 &&
        ((id >= 8 && id <= 12) || id == 24 || id == 40 || id == 41 || id == 48 || id == 55 || id == 56))
        second = true;
}
