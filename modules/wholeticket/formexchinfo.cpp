/*
 * Shows a list of exchange records in a grid, one row each, with the status as a button that opens
 * its full text. ShowWithList stores the record pointers and FillGrid ties each to its row; from
 * then on painting, clicks and refreshes reach the record through RowRecord. A refresh message
 * naming a record refills its rows from the record's present contents. The form does not own the
 * records, so they must stay alive while it shows them.
 */
#include "modules/wholeticket/formexchinfo.h"

#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "components/forms/formbuilder.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/messagebox.h"

#include <QtGui/QFont>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kColumns = 7;
const char* const kHeaders[kColumns] = {"類別", "狀態", "日期", "價格檢查", "代號註記", "股市別", "開收盤時間"};
const int kWidths[kColumns] = {75, 84, 75, 75, 75, 65, 144};
// The grid font's size in points (13 px).
constexpr int kGridFontSize = 10;

std::string Utf8(const records::CodePageText& text)
{
    return plat::Cp950ToUtf8(text.bytes);
}

// 20240315 becomes "2024/03/15"; zero or a negative date becomes "--". The year is not padded, so
// 1130315 gives "113/03/15".
std::string DateText(std::int32_t date)
{
    if (date <= 0)
        return "--";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d/%02d/%02d", date / 10000, date / 100 % 100, date % 100);
    return buffer;
}

using TExchInfoControlRow = formbuilder::TControlRow<TFormExchInfo, TAdvStringGrid, TBitBtn>;

// The handler names in these strings must match the names the constructor registers with
// formbuilder::Handlers.
const TExchInfoControlRow ControlRows[] = {
    {"AdvStringGrid1", &TFormExchInfo::AdvStringGrid1, "FormExchInfo", 0, 0, 646, 330, "",
     "OnButtonClick=AdvStringGrid1ButtonClick"},
    {"BitBtn1", &TFormExchInfo::BitBtn1, "FormExchInfo", 558, 336, 80, 27, "Caption=關閉", "OnClick=BitBtn1Click"},
};

} // namespace

TFormExchInfo::TFormExchInfo(TComponent* owner) : TForm(owner)
{
    SetName("FormExchInfo");
    SetCaption("交易類別資訊");
    resize(646, 369);
    formbuilder::Build(this, "FormExchInfo", ControlRows,
                       formbuilder::Handlers(formbuilder::Handler("BitBtn1Click", &TFormExchInfo::BitBtn1Click),
                                             formbuilder::Handler("AdvStringGrid1ButtonClick",
                                                                  &TFormExchInfo::AdvStringGrid1ButtonClick)));
    AdvStringGrid1->SetColCount(kColumns);
    AdvStringGrid1->SetRowCount(2);
    AdvStringGrid1->SetFixedRows(1);
    AdvStringGrid1->SetFixedCols(0);
    QFont gridFont("細明體");
    gridFont.setPixelSize(13);
    AdvStringGrid1->setFont(gridFont);
    for (int c = 0; c < kColumns; ++c) {
        AdvStringGrid1->SetCells(c, 0, kHeaders[c]);
        AdvStringGrid1->SetColWidths(c, kWidths[c]);
    }
    AdvStringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AdvStringGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    // The state is read from the record at each paint, so a repaint shows a changed state without
    // the colour being stored anywhere. The header row keeps the grid's own colours.
    AdvStringGrid1->OnGetCellColor = [this](TAdvStringGrid*, int row, int, TGridDrawState, TCellBrush& brush,
                                            TCellFont& font) {
        if (row < 1)
            return;
        const TOrderExch exch(RowRecord(row));
        brush.Color = StateColor(exch.GetSessionState());
        font.Color = clBlack;
    };
    AdvStringGrid1->OnGetAlignment = [](TAdvStringGrid*, int row, int col, TAlignment& h, TVAlignment&) {
        if (row < 1)
            return;
        if (col == 0 || col == 4 || col == 5)
            h = taLeftJustify;
        else if (col == 3)
            h = taRightJustify;
    };
    // Keeps a strip of 39 pixels under the grid for the button. At the starting size of 646 by 369
    // this gives the same places as the control table: grid height 330, button at 558, 336.
    OnResize = [this] {
        AdvStringGrid1->setGeometry(0, 0, width(), height() - 39);
        BitBtn1->SetBounds(width() - 88, height() - 33, 80, 27);
    };
    // Clears the global pointer only when it still names this form, so that closing an old form
    // does not lose a newer one.
    OnDestroy = [this] {
        if (_FormExchInfo == this)
            _FormExchInfo = nullptr;
    };
}

TFormExchInfo::~TFormExchInfo()
{
    if (_FormExchInfo == this)
        _FormExchInfo = nullptr;
}

TColor TFormExchInfo::StateColor(int state)
{
    switch (state) {
    case 1:
        return clLime;
    case 3:
        return clYellow;
    case 9:
        return static_cast<TColor>(8421631);
    default:
        return clWhite;
    }
}

// The record pointer sits in the object slot of the row's first column; a row without one gives
// null.
records::ExchangeInfoRecord* TFormExchInfo::RowRecord(int row) const
{
    return static_cast<records::ExchangeInfoRecord*>(AdvStringGrid1->Objects(0, row));
}

void TFormExchInfo::ShowWithList(const std::vector<records::ExchangeInfoRecord*>& records)
{
    records_ = records;
    FillGrid();
    Show();
}

void TFormExchInfo::FillGrid()
{
    AdvStringGrid1->ClearCells();
    AdvStringGrid1->SetRowCount(static_cast<int>(records_.size()) + 1);
    // The headers went with the cleared cells and are written again. An empty list leaves the
    // header row alone.
    for (int c = 0; c < kColumns; ++c)
        AdvStringGrid1->SetCells(c, 0, kHeaders[c]);
    for (std::size_t i = 0; i < records_.size(); ++i) {
        // The object must be set before FillRow, which finds its record through it.
        AdvStringGrid1->SetObjects(0, static_cast<int>(i) + 1, records_[i]);
        FillRow(static_cast<int>(i) + 1);
    }
    AutoSizeColumns();
}

void TFormExchInfo::AutoSizeColumns()
{
    // The grid's own sizing comes first, because the steps after it only ever widen a column. A
    // header 48 pixels wide needs at least 48 * 5 / 4 + 10 = 70.
    AdvStringGrid1->AutoSizeColumns(true, 8);
    // No header is cut, whatever the header row's font.
    for (int c = 0; c < kColumns; ++c)
        AdvStringGrid1->SetColWidths(
            c, std::max(AdvStringGrid1->ColWidths(c), AdvStringGrid1->TextWidth(kHeaders[c]) * 5 / 4 + 10));
    // The status column holds its buttons whole.
    int widest = AdvStringGrid1->ColWidths(1);
    for (int row = 1; row < AdvStringGrid1->RowCount(); ++row) {
        if (AdvStringGrid1->HasButton(1, row)) {
            const TOrderExch exch(RowRecord(row));
            // The same width as FillRow gives the button, so the two must change together. A text
            // of 110 pixels makes a button of 122 and a column of at least 128; short texts get a
            // button of 100.
            const int width = std::max(10 * kGridFontSize, AdvStringGrid1->TextWidth(Utf8(exch.GetStatusText())) + 12);
            widest = std::max(widest, width + 6);
        }
    }
    AdvStringGrid1->SetColWidths(1, widest);
}

void TFormExchInfo::FillRow(int row)
{
    records::ExchangeInfoRecord* record = RowRecord(row);
    const TOrderExch exch(record);
    AdvStringGrid1->SetCells(0, row, Utf8(exch.GetExchangeName()));
    const std::string status = Utf8(exch.GetStatusText());
    if (status.empty()) {
        // A refreshed row may still carry the button of its former status.
        AdvStringGrid1->RemoveButton(1, row);
        AdvStringGrid1->SetCells(1, row, "");
    } else {
        // Ten times the font size wide, or wider when the text needs it, so the whole status shows.
        const int width = std::max(10 * kGridFontSize, AdvStringGrid1->TextWidth(status) + 12);
        AdvStringGrid1->AddButton(1, row, width, 2 * kGridFontSize, status, taCenter, vtaCenter);
        if (AdvStringGrid1->RowHeights(row) < 2 * kGridFontSize + 4)
            AdvStringGrid1->SetRowHeights(row, 2 * kGridFontSize + 4);
    }
    // The record may be null here and below; the row then shows "--" for the date and -1 for both
    // numbers of the sixth column.
    AdvStringGrid1->SetCells(2, row, DateText(record ? record->TradeDate : 0));
    const std::string check = Utf8(exch.GetLimitRangeText());
    AdvStringGrid1->SetCells(3, row, check.size() < 2 ? std::string("--") : check);
    char buffer[96];
    const std::string note = record ? plat::Cp950ToUtf8(records::FieldString(record->TradeSection)) : std::string();
    // A blank stands in for a zero code, because a zero byte would end the text there and drop the
    // note after it.
    std::snprintf(buffer, sizeof buffer, "%02d/%c/%2s", exch.GetMarketKind(),
                  exch.GetExchangeCode() ? exch.GetExchangeCode() : ' ', note.c_str());
    AdvStringGrid1->SetCells(4, row, buffer);
    std::snprintf(buffer, sizeof buffer, "%02d/%02d", record ? record->Exchange : -1,
                  record ? record->SubExchange : -1);
    AdvStringGrid1->SetCells(5, row, buffer);
    AdvStringGrid1->SetCells(6, row, Utf8(exch.GetSectionText()));
}

void TFormExchInfo::BitBtn1Click(TComponent*)
{
    Close();
}

void TFormExchInfo::AdvStringGrid1ButtonClick(TAdvStringGrid*, int, int row)
{
    // The status is read again at the click, so the box shows the record's present text.
    const TOrderExch exch(RowRecord(row));
    const std::string status = Utf8(exch.GetStatusText());
    ::MessageBox(Handle(), status.c_str(), "下單訊息 - 交易狀態", MB_OK);
}

LRESULT TFormExchInfo::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != RefreshRecordMessage)
        return TForm::WndProc(msg, wParam, lParam);
    // The pointer is only compared with the rows' own, so a record that is not listed is never
    // read.
    auto* record = reinterpret_cast<records::ExchangeInfoRecord*>(lParam);
    // The loop does not stop at the first match, so a record listed twice has both rows refilled.
    for (int row = 1; row < AdvStringGrid1->RowCount(); ++row)
        if (record && RowRecord(row) == record)
            FillRow(row);
    // A new status may need a wider button, so the columns are measured again after the refill.
    AutoSizeColumns();
    return 0;
}
