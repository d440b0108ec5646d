// TBulkTicketForm: the services around the grid: the time-in-force drop-down editor, which cells
// may be edited, the pop-up menu (font set-up through TypeFace, "回報轉檔"), the font that comes
// back from TypeFace's dialog, the form's colours and the bindings made at set-up.
#include "modules/bulkticket/bulkticketform.h"

#include "modules/bulkticket/gridexport.h"
#include "modules/bulkticket/shared/apreport.h"
#include "modules/bulkticket/shared/reportgrid.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/contracts/orderconfig.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderform.h"
#include "common/records/batchclip.h"
#include "common/records/gridrecords.h"
#include "components/controls/canvastools.h"
#include "components/controls/pages.h"
#include "platform/core/library.h"
#include "platform/core/list.h"
#include "platform/core/messages.h"
#include "platform/net/spreadsheet.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/panel.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QFileDialog>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

using records::TAG_BULKTICKETDATA;

namespace {

constexpr int kSelectColumn = 0;
constexpr int kTimeInForceColumn = 22;
// The export's file kinds, in the order of the save dialog's filter.
constexpr const char* kExportFilter =
    "Microsoft Excel 檔案 (*.xlsx)|*.xlsx|Microsoft Word 檔案 (*.doc)|*.doc|網頁 (*.htm)|*.htm";
const char* const kExportSuffix[] = {"", ".xlsx", ".doc", ".htm"};

// The column descriptor of the batch board's column; null when the board or column is missing.
const void* ColumnDescriptor(int board, int col)
{
    try {
        TList* columns = ReportBoardAt(board).Columns;
        if (!columns || col < 0 || col >= columns->Count())
            return nullptr;
        return columns->Items(col);
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}

bool ColumnListMissing(int board)
{
    try {
        TList* columns = ReportBoardAt(board).Columns;
        return !columns || columns->Count() == 0;
    } catch (const std::out_of_range&) {
        return true;
    }
}

void TicketExchange(TOrderForm* ticket, std::int16_t& exchange, std::int16_t& sub)
{
    exchange = -1;
    sub = -1;
    if (ticket && bookkeep::GetExchangeByTran)
        bookkeep::GetExchangeByTran(ticket->ProductClass, &exchange, &sub, 0);
}

// The dialog's answer: the request's tag is the form that asked.
void FontChosen(TFontNotice* notice)
{
    auto* form = notice ? reinterpret_cast<TBulkTicketForm*>(notice->Tag) : nullptr;
    if (!form)
        return;
    SendMessage(form->Handle(), WM_BULKTICKETFONT, 0, reinterpret_cast<LPARAM>(notice));
}

} // namespace

// ---- the time-in-force editor ----

void TBulkTicketForm::advGridBatchGetEditorType(TAdvStringGrid* grid, int col, int row, TBatchCellEditor& editor)
{
    if (!grid || row == 0)
        return;
    if (ColumnKind(ColumnDescriptor(batchKind_, col)) != kTimeInForceColumn)
        return;
    if (FillTimeInForceCombo(grid, static_cast<TAG_BULKTICKETDATA*>(grid->Objects(0, row))))
        editor = TBatchCellEditor::DropDownList; // in the list's own order, unsorted
}

bool TBulkTicketForm::FillTimeInForceCombo(TAdvStringGrid* grid, TAG_BULKTICKETDATA* row)
{
    if (!grid || !row || !row->Ticket)
        return false;
    std::int16_t exchange = -1;
    std::int16_t sub = -1;
    TicketExchange(row->Ticket, exchange, sub);
    if (exchange == 2 && sub == 3) {
        tifItems_ = stockTif_;
        // A compound option order has no ROD.
        if (bookkeep::IsCompoundEntrustA && bookkeep::IsCompoundEntrustA(row->Ticket) && !tifItems_.empty())
            tifItems_.erase(tifItems_.begin());
    } else if (exchange == 2) {
        tifItems_ = futureTif_;
    } else if (exchange == 11 || exchange == 16) {
        tifItems_ = foreignTif_;
    } else {
        return false;
    }
    const auto it = std::find(tifItems_.begin(), tifItems_.end(), row->Ticket->TimeInForce.bytes);
    tifIndex_ = tifItems_.empty() ? -1 : it == tifItems_.end() ? 0 : static_cast<int>(it - tifItems_.begin());
    return true;
}

void TBulkTicketForm::advGridBatchComboChange(TAdvStringGrid* grid, int, int row, int itemIndex,
                                              const std::string& text)
{
    if (!grid || row == 0 || itemIndex < 0 || text.empty())
        return;
    if (auto* record = static_cast<TAG_BULKTICKETDATA*>(grid->Objects(0, row)); record && record->Ticket)
        record->Ticket->TimeInForce = records::CodePageText(text);
}

namespace {

// The time-in-force list over its cell: it goes once its list closes, chosen or not.
class TTimeInForceList : public QComboBox {
public:
    using QComboBox::QComboBox;
    void hidePopup() override
    {
        QComboBox::hidePopup();
        deleteLater();
    }
};

} // namespace

bool TBulkTicketForm::OpenTimeInForceList(int col, int row)
{
    TAdvStringGrid* grid = advGridBatch;
    if (!grid || row <= 0 || row >= grid->RowCount())
        return false;
    bool canEdit = false;
    advGridBatchCanEditCell(grid, row, col, canEdit);
    TBatchCellEditor editor = TBatchCellEditor::None;
    if (canEdit)
        advGridBatchGetEditorType(grid, col, row, editor);
    if (editor != TBatchCellEditor::DropDownList || tifItems_.empty())
        return false;
    const TRect cell = grid->CellRect(col, row);
    if (cell.Width() <= 0 || cell.Height() <= 0)
        return false;
    if (tifList_)
        tifList_->deleteLater();
    auto* list = new TTimeInForceList(grid);
    list->setObjectName("TimeInForceList");
    for (const std::string& code : tifItems_)
        list->addItem(QString::fromStdString(code));
    list->setCurrentIndex(tifIndex_);
    list->setGeometry(cell.Left, cell.Top, cell.Width(), cell.Height());
    tifList_ = list;
    auto* record = grid->Objects(0, row);
    QObject::connect(list, &QComboBox::activated, this, [this, grid, list, col, row, record](int index) {
        // The row under the list may have gone while it was open.
        if (grid->Objects(0, row) != record)
            return;
        const std::string text = list->itemText(index).toStdString();
        advGridBatchComboChange(grid, col, row, index, text);
        if (index >= 0 && !text.empty())
            grid->SetCells(col, row, text);
    });
    list->show();
    list->showPopup();
    return true;
}

QComboBox* TBulkTicketForm::TimeInForceList() const
{
    return tifList_;
}

void TBulkTicketForm::advGridBatchComboObjectChange(TAdvStringGrid*, int, int, int, const std::string&, void*) { }

void TBulkTicketForm::advGridBatchCanEditCell(TAdvStringGrid* grid, int row, int col, bool& canEdit)
{
    if (!grid)
        return;
    if (row == 0) {
        canEdit = false;
        return;
    }
    if (ColumnListMissing(batchKind_))
        return;
    switch (ColumnKind(ColumnDescriptor(batchKind_, col))) {
    case kSelectColumn: {
        bool state = false;
        canEdit = grid->GetCheckBoxState(col, row, state);
        break;
    }
    case kTimeInForceColumn: {
        auto* record = static_cast<TAG_BULKTICKETDATA*>(grid->Objects(0, row));
        if (!record || !record->Ticket)
            return;
        std::int16_t exchange = -1;
        std::int16_t sub = -1;
        TicketExchange(record->Ticket, exchange, sub);
        canEdit = exchange == 2 || exchange == 11 || exchange == 16;
        break;
    }
    default:
        canEdit = false;
    }
}

// ---- the pop-up menu ----

void TBulkTicketForm::N2Click(TComponent*)
{
    OpenFontDialog();
}

bool TBulkTicketForm::OpenFontDialog()
{
    if (!typeFace_)
        return false;
    auto exeModal = reinterpret_cast<typeface::TExeModal>(GetProcAddress(typeFace_, "ExeModal"));
    if (!exeModal) {
        ReleaseTypeFace();
        return false;
    }
    TFont* font = nullptr;
    try {
        font = ReportBoardAt(batchKind_).FontObj;
    } catch (const std::out_of_range&) {
    }
    TFont own = adapter_ ? adapter_->Font() : TFont();
    TFontRequest request{};
    request.Font = font ? font : &own;
    request.Tag = reinterpret_cast<std::intptr_t>(this);
    request.Callback = &FontChosen;
    exeModal(bookkeep::GetApplication ? bookkeep::GetApplication() : nullptr, &request);
    return true;
}

void TBulkTicketForm::ApplyFontMessage(TFontNotice* request)
{
    if (!request)
        return;
    ++fontNotices_;
    // The order data store names its grids by board number.
    auto* board = reinterpret_cast<TComponent*>(static_cast<std::intptr_t>(batchKind_));
    if (request->Action == FontNoticeApplied) {
        if (bookkeep::AssignFont2Node)
            bookkeep::AssignFont2Node(board, request->Font, false);
        ApplyBoardFontChange(batchKind_);
    } else if (request->Action == FontNoticeDefault) {
        if (bookkeep::RestoreFontSet2MyFont)
            bookkeep::RestoreFontSet2MyFont(board, request->Font);
    }
}

bool TBulkTicketForm::ApplyBoardFontChange(int kind)
{
    if (kind < 0 || kind > 30)
        return false;
    ShowCurrentBox();
    SelectBatchKind();
    return true;
}

void TBulkTicketForm::N3Click(TComponent*)
{
    if (!advGridBatch)
        return;
    QFileDialog dialog(this, "回報轉檔");
    dialog.setObjectName("SaveDialog1");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    plat::PrepareFileDialog(dialog, QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    QStringList filters;
    for (const std::string& f : DialogFilters(kExportFilter))
        filters << QString::fromStdString(f);
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    std::string file = dialog.selectedFiles().first().toStdString();
    if (file.empty())
        return;
    const int index = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (index < 1 || index > 3)
        return;
    // A name typed without its kind's extension gets it, so the file opens in its program.
    const std::string suffix = kExportSuffix[index];
    if (file.size() < suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
        file += suffix;
    SaveGridAs(file, index);
}

bool TBulkTicketForm::SaveGridAs(const std::string& file, int filterIndex)
{
    if (!advGridBatch || file.empty())
        return false;
    const gridexport::TGridTexts rows = gridexport::GridTexts(*advGridBatch);
    switch (filterIndex) {
    case 1:
        return spreadsheet::WriteXlsx(file, "BulkTicket", rows);
    case 2:
        return gridexport::WriteRtfTable(file, rows);
    case 3:
        return gridexport::WriteHtmlTable(file, rows);
    default:
        return false;
    }
}

// ---- appearance ----

void TBulkTicketForm::ApplyColours()
{
    ApplyColors(); // the report colours of the grid's rows
    KMWCOLOR* colors = orderConfig_ ? orderConfig_->GetKMWCOLORPtr() : nullptr;
    if (!colors)
        return;
    advGridBatch->SetColor(TColor(colors->Slots[0]));
    for (TBitBtn* button : {btnPageUp, btnPageDown, btnBatchDelete})
        button->SetFontColor(TColor(colors->Slots[2]));
    for (QWidget* child : findChildren<QWidget*>())
        if (dynamic_cast<TPanel*>(child) || dynamic_cast<TBitBtn*>(child))
            child->update();

    const int pages = PageControles1->PageCount();
    const int active = pages > 0 ? PageControles1->ActivePageIndex() : -1;
    LayoutTabs(0);
    if (active >= 0 && active < PageControles1->PageCount())
        PageControles1->SetActivePageIndex(active);
    if (TCustomTabSheetes* page = PageControles1->ActivePage()) {
        if (auto* sheet = dynamic_cast<TTabSheetes*>(page))
            sheet->SetColor(TColor(colors->Slots[35]));
        page->SetActiveColor(TColor(colors->Slots[35]));
    }
    for (int i = 0; i < PageControles1->PageCount(); ++i)
        if (TCustomTabSheetes* page = PageControles1->Pages(i))
            page->update();
    advGridBatch->viewport()->update();
    PageControles1->update();
    update();
}

bool TBulkTicketForm::CreateConfigBindings()
{
    if (!orderConfig_)
        orderConfig_ = std::make_unique<TOrderConfigInterface>();
    if (!cfgCover_)
        cfgCover_ = std::make_unique<COrderCfgTypeCover>(1);
    return true;
}

void TBulkTicketForm::CreateTicketKitBinding()
{
    if (!ticketKit_)
        ticketKit_ = std::make_unique<TTicketKitInterface>();
}
