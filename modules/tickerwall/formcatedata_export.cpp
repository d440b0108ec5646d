// TFormCateData: the board leaving the program: "報價轉檔" (the cells as a file), the DDE service
// of TileBank under the board's server name, the link sheet "匯出DDE檔案" (a workbook of DDE link
// formulas, one per symbol and field) and the text a cell dragged out of the grid carries.
#include "modules/tickerwall/formcatedata.h"

#include "modules/tickerwall/boardcolumn.h"
#include "modules/tickerwall/boardexport.h"
#include "modules/tickerwall/shared/formeasyboard.h"

#include "common/bindings/quoteinterface.h"
#include "common/quotes/acctinfo.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/colors.h"
#include "platform/ui/filedialog.h"
#include "platform/ui/messagebox.h"

#include <QtCore/QDir>
#include <QtCore/QMimeData>
#include <QtCore/QProcess>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QDrag>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace bk = boardkind;

namespace {

constexpr const char* kSaveFilters[] = {"文字檔(*.csv)", "Microsoft Excel 檔案(*.xlsx)", "Microsoft Word檔案(*.doc)",
                                        "網頁(*.htm *.html)"};
// Parallel to kSaveFilters: entry n - 1 of both belongs to the one-based filter index n.
constexpr const char* kSaveSuffixes[] = {".csv", ".xlsx", ".doc", ".htm"};
constexpr const char* kLinkSheetFilter = "Microsoft Excel 檔案(*.xlsx)";

bool IsOptionBoardKind(int kind)
{
    return kind == bk::OPTION || kind == bk::OPTIONCHANGE1 || kind == bk::QuorOPTION || kind == bk::EUREXOPTION ||
        kind == bk::OPTION2018 || kind == bk::OPTSTK2018;
}

// Tells whether text ends in suffix regardless of case. Only the text is lowered, so the suffix
// must be given in lower case: "A.CSV" matches ".csv". The cast to unsigned char is needed because
// tolower must not get the negative values that UTF-8 bytes can have.
bool EndsWith(const std::string& text, const std::string& suffix)
{
    if (text.size() < suffix.size())
        return false;
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// The non-native dialog, so it looks and answers the same on every desktop.
bool RunSaveDialog(TFormCateData& form, int dialog, std::string& file, int& filterIndex)
{
    // Dialog 2 is the link sheet; any other number is the cell export.
    QFileDialog box(&form, dialog == 2 ? "匯出DDE檔案" : "報價轉檔");
    box.setObjectName(dialog == 2 ? "SaveDialog2" : "SaveDialog1");
    box.setOption(QFileDialog::DontUseNativeDialog);
    plat::PrepareFileDialog(box, QFileDialog::AcceptSave);
    box.setFileMode(QFileDialog::AnyFile);
    box.setDirectory(QString::fromStdString(form.AppRootDir));
    QStringList filters;
    if (dialog == 2)
        filters << kLinkSheetFilter;
    else
        for (const char* f : kSaveFilters)
            filters << QString::fromUtf8(f);
    box.setNameFilters(filters);
    box.setDefaultSuffix(dialog == 2 ? "xlsx" : "csv");
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return false;
    file = box.selectedFiles().first().toStdString();
    // One-based, as the callers expect. A filter that is not found gives -1 + 1 = 0, which
    // MISaveClick turns into 1.
    filterIndex = static_cast<int>(filters.indexOf(box.selectedNameFilter())) + 1;
    return true;
}

// The desktop's program for workbooks, as the desktop's MIME database names it.
bool DesktopOpensWorkbooks()
{
    QProcess query;
    query.start("xdg-mime", {"query", "default", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"});
    // The wait is limited to three seconds. A missing xdg-mime, a timeout, a crash or a nonzero
    // exit code all count as no program.
    if (!query.waitForFinished(3000) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return false;
    return !query.readAllStandardOutput().trimmed().isEmpty();
}

// Starts the grid's drag of a cell once the pointer has moved far enough with the left button.
class CellDragFilter : public QObject {
public:
    CellDragFilter(TFormCateData* form, QObject* parent) : QObject(parent), form_(form) { }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The press only notes the place. The events are passed on, so clicking and selecting in
        // the grid work as before; the one move that starts a drag is swallowed.
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            pressed_ = mouse->button() == Qt::LeftButton;
            start_ = mouse->position().toPoint();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            pressed_ = false;
        } else if (event->type() == QEvent::MouseMove && pressed_) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if ((mouse->position().toPoint() - start_).manhattanLength() >= QApplication::startDragDistance()) {
                // Cleared before the drag, because QDrag::exec runs its own event loop and the
                // button's release may not come through this filter.
                pressed_ = false;
                // The cell under the press is dragged, not the one the pointer has reached by now.
                const QModelIndex at = form_->AdvColumnGrid1->indexAt(start_);
                if (at.isValid()) {
                    // The model's rows leave out the header, while the grid's Cells and Objects
                    // count it as row 0. With a fixed row, model row 0 is therefore grid row 1.
                    form_->StartCellDrag(at.column(), at.row() + (form_->AdvColumnGrid1->FixedRows() > 0 ? 1 : 0));
                    return true;
                }
            }
        }
        return false;
    }

private:
    TFormCateData* form_;
    bool pressed_ = false;
    QPoint start_;
};

} // namespace

// Can be called repeatedly: the filter is found by its object name and not installed twice, which
// would start two drags. It belongs to the viewport and goes with it.
void TFormCateData::InstallCellDrag()
{
    QWidget* viewport = AdvColumnGrid1->viewport();
    if (viewport->findChild<QObject*>("CellDragFilter", Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new CellDragFilter(this, viewport);
    filter->setObjectName("CellDragFilter");
    viewport->installEventFilter(filter);
}

// Returns a reference to one runner shared by all forms, so assigning to it replaces the dialog
// everywhere. The two functions below work the same way, and callers check for an empty function.
TFormCateData::TSaveDialogRunner& TFormCateData::SaveDialogRunner()
{
    static TSaveDialogRunner runner = RunSaveDialog;
    return runner;
}

std::function<bool()>& TFormCateData::WorkbookHandlerProbe()
{
    static std::function<bool()> probe = DesktopOpensWorkbooks;
    return probe;
}

std::function<bool(const std::string&)>& TFormCateData::WorkbookOpener()
{
    static std::function<bool(const std::string&)> opener = [](const std::string& file) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file)));
    };
    return opener;
}

// Builds the server name from the software name and company id, in capitals: "ab" and "12" give
// "AB12". Both texts are copied while the account information is open, since the record is used
// only between the open and close calls.
void TFormCateData::BuildDdeName()
{
    std::string first, second;
    if (pricelink::OpenAcctInfo)
        pricelink::OpenAcctInfo(0);
    if (const records::TQuoteLoginRecord* record =
            pricelink::QuoteAccountInfo ? pricelink::QuoteAccountInfo() : nullptr) {
        const TAcctInfo info(record);
        first = info.SoftwareName();
        second = info.CompanyId();
    }
    if (pricelink::CloseAcctInfo)
        pricelink::CloseAcctInfo(0);
    // Emptied before the checks, so a failure leaves an empty name rather than an old one;
    // MIDDEClick does not start the service with an empty name. The zeros also terminate the
    // shorter name copied in below.
    std::memset(DdeName, 0, sizeof DdeName);
    if (first.empty() || second.empty())
        return;
    std::string name = first + second;
    for (char& ch : name)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // The name goes into every link formula: only letters and digits, else DDE stays off.
    if (!boardexport::IsDdeServerName(name) || name.size() >= sizeof DdeName)
        return;
    std::memcpy(DdeName, name.data(), name.size());
}

void TFormCateData::MIDDEClick()
{
    MIDDEClick(this);
}

// The sender decides the action. The form itself only refreshes name and display, while any other
// sender toggles the service: start if it stands still, stop if it runs.
void TFormCateData::MIDDEClick(const void* sender)
{
    if (!IsDDEStart)
        return;
    if (sender == this) {
        BuildDdeName();
    } else if (!IsDDEStart()) {
        if (SetupDDE) {
            BuildDdeName();
            if (DdeName[0])
                SetupDDE(DdeName, DdeLimit);
        }
    } else if (StopDDE) {
        StopDDE();
    }
    // Asked again after the toggle, so the caption and colours show what really happened, also
    // when the start failed or was skipped.
    const bool running = IsDDEStart();
    MIDDE.Caption = running ? "停止DDE" : "啟動DDE";
    DdeSelectionColor = running ? clMaroon : clNone;
    QPalette palette = AdvColumnGrid1->palette();
    palette.setColor(QPalette::Highlight, running ? plat::ToQColor(clMaroon) : QColor(Qt::transparent));
    AdvColumnGrid1->setPalette(palette);
}

// Writes the board's cells to a file. The texts are taken from the grid, so a board within the
// limit is first filled with its whole contents and laid out again afterwards. Option boards, and
// boards over the limit, are written as the grid stands.
void TFormCateData::MISaveClick()
{
    TAdvColumnGrid* grid = AdvColumnGrid1;
    const bool optionBoard = IsOptionBoardKind(BoardKind);
    const bool overLimit = !optionBoard && ScrollHelper.ItemCount > MaxRegSymCount;
    if (overLimit) {
        char text[128];
        std::snprintf(text, sizeof text, "因商品筆數超過%d筆,將只轉目前頁面資料！", MaxRegSymCount);
        if (MessageBox(0, text, "報價轉檔", MB_OKCANCEL | MB_TOPMOST) == IDCANCEL)
            return;
    }
    std::string file;
    int filterIndex = 1;
    const bool chosen = SaveDialogRunner() && SaveDialogRunner()(*this, 1, file, filterIndex);
    // Runs after a cancel as well, so the working directory is AppRootDir in both cases.
    QDir::setCurrent(QString::fromStdString(AppRootDir));
    if (!chosen || file.empty())
        return;
    // Keeps the array lookups below and the cast to TFileKind within the four known kinds.
    if (filterIndex < 1 || filterIndex > 4)
        filterIndex = 1;
    // A name typed without its kind's extension gets it, so the file opens in its program.
    if (!EndsWith(file, kSaveSuffixes[filterIndex - 1]) && !(filterIndex == 4 && EndsWith(file, ".html")))
        file += kSaveSuffixes[filterIndex - 1];

    const int savedRows = grid->RowCount();
    const bool expand = !optionBoard && !overLimit;
    if (expand) {
        // The whole board, not only the page shown.
        grid->SetRowCount(static_cast<int>(RowItems.size()) + 1);
        int row = 1;
        for (std::size_t i = 0; i < RowItems.size(); ++i) {
            records::TQuoteSymbolRecord* record = RowItems[i];
            WorkSymbol->Attach(record);
            if (WorkSymbol->GetListingState() != 0)
                continue;
            void* reserve = nullptr;
            // ReserveRows runs parallel to RowItems, so it is indexed by i; row falls behind as
            // soon as a record is skipped.
            if (BoardKind == bk::NEWPOSITION && i < ReserveRows.size()) {
                reserve = ReserveRows[i];
                grid->SetObjects(2, row, reserve);
            }
            FillRow(record, row, false, reserve, nullptr);
            ++row;
        }
        grid->SetRowCount(row);
    }
    const bool written =
        boardexport::WriteFile(file, static_cast<boardexport::TFileKind>(filterIndex), boardexport::GridTexts(*grid));
    // The page's own rows come back before any message appears, whether or not the file was
    // written.
    if (expand && grid->RowCount() != savedRows) {
        grid->SetRowCount(savedRows);
        LayoutRows(false);
    }
    if (!written) {
        MessageBox(0, ("無法寫入 " + file).c_str(), "報價轉檔", MB_TOPMOST);
        return;
    }
    MessageBox(0, file.c_str(), "轉檔成功！", MB_TOPMOST);
}

// Writes a workbook with one row per listed symbol and a DDE formula in each cell that has a
// field. The service must run first, because BuildDdeName sets the server name the formulas carry.
void TFormCateData::MIExcelClick()
{
    // No spreadsheet program on the desktop stands where automation could not start Excel.
    if (!WorkbookHandlerProbe() || !WorkbookHandlerProbe()()) {
        MessageBox(0, "未安裝 Excel , 無法轉檔", "無法轉存", MB_TOPMOST);
        return;
    }
    // A running service has to stop first: the click below toggles, and would otherwise end it
    // instead of starting it with a fresh name.
    if (IsDDEStart && IsDDEStart() && StopDDE)
        StopDDE();
    static const char menuItem = 0; // the menu item as sender: a full start, not a refresh
    // Just an address that differs from the form's; its content is not read.
    MIDDEClick(&menuItem);
    if (!IsDDEStart || !IsDDEStart()) {
        MessageBox(0, "無法啟動 DDE", "無法轉存", MB_TOPMOST);
        return;
    }
    std::string file;
    int filterIndex = 1;
    const bool chosen = SaveDialogRunner() && SaveDialogRunner()(*this, 2, file, filterIndex);
    QDir::setCurrent(QString::fromStdString(AppRootDir));
    if (!chosen || file.empty())
        return;
    if (!EndsWith(file, ".xlsx"))
        file += ".xlsx";

    TAdvColumnGrid* grid = AdvColumnGrid1;
    // Row 0 takes the header texts; the symbols follow below it.
    boardexport::TTexts rows(1);
    for (int c = 0; c < grid->ColCount(); ++c)
        rows[0].push_back(grid->Cells(c, 0));
    for (records::TQuoteSymbolRecord* record : RowItems) {
        WorkSymbol->Attach(record);
        if (!record || WorkSymbol->GetListingState() != 0)
            continue;
        // Sized to all columns beforehand, so a column without a field leaves an empty cell and
        // the later ones stay under their headings.
        std::vector<std::string> row(static_cast<std::size_t>(grid->ColCount()));
        const std::string code = records::FieldString(record->Key.sno);
        for (int c = 0; c < grid->ColCount(); ++c)
            if (const TBoardColumn* column = HeaderColumn(c))
                row[std::size_t(c)] = boardexport::DdeFormula(DdeName, records::FieldString(column->FieldKey),
                                                              record->Key.exc, record->Key.sexc, code);
        rows.push_back(std::move(row));
    }
    if (!boardexport::WriteWorkbook(file, rows, 1)) {
        MessageBox(0, ("無法寫入 " + file).c_str(), "無法轉存", MB_TOPMOST);
        return;
    }
    // Opened for the user, as the automation left the workbook open and visible.
    if (WorkbookOpener())
        WorkbookOpener()(file);
}

// Replaces the dragged text by a DDE formula where the cell stands for a symbol and a field. The
// cell's own text is set first, so the later early returns hand that over.
void TFormCateData::AdvColumnGrid1ChangeTextWhenDrop(TComponent*, int row, std::string& text, int column)
{
    if (!IsDDEStart)
        return;
    TAdvColumnGrid* grid = AdvColumnGrid1;
    const std::string own = grid->Cells(column, row);
    text = own;
    const int centre = ColumnCount;
    const TBoardColumn* header = nullptr;
    // This kind is turned round: the field belongs to the row and is kept in the centre column,
    // while the symbol belongs to the column and is kept in row 1.
    if (BoardKind == bk::OPTIONCHANGE1)
        header = static_cast<const TBoardColumn*>(grid->Objects(centre, row));
    else
        header = HeaderColumn(column);
    if (row <= 0 || !header || !grid->Objects(0, row))
        return;
    records::TQuoteSymbolRecord* record = nullptr;
    if (IsTBoard()) {
        if (column == centre)
            return;
        // A T board row holds two symbols, one on each side of the centre. With a ColumnCount of
        // 8, column 3 reads the object in column 0 and column 11 the one in column 9; column 8
        // itself has no symbol.
        record = static_cast<records::TQuoteSymbolRecord*>(grid->Objects(column < centre ? 0 : centre + 1, row));
    } else if (BoardKind == bk::OPTIONCHANGE1) {
        if (column == centre)
            return;
        record = static_cast<records::TQuoteSymbolRecord*>(grid->Objects(column, 1));
    } else {
        record = static_cast<records::TQuoteSymbolRecord*>(grid->Objects(0, row));
    }
    if (!record)
        return;
    const std::string code = records::FieldString(record->Key.sno);
    const std::string formula = boardexport::DdeFormula(DdeName, records::FieldString(header->FieldKey),
                                                        record->Key.exc, record->Key.sexc, code);
    // A code or name that may not stand in a formula hands over the cell's own text.
    if (!formula.empty())
        text = formula;
}

// An empty text starts no drag. The row is the grid's, with the header counted.
void TFormCateData::StartCellDrag(int column, int row)
{
    std::string text = AdvColumnGrid1->Cells(column, row);
    AdvColumnGrid1ChangeTextWhenDrop(AdvColumnGrid1, row, text, column);
    if (text.empty())
        return;
    auto* data = new QMimeData;
    data->setText(QString::fromStdString(text));
    // The drag takes ownership of the data, and Qt disposes of the drag object after exec, so
    // neither is deleted here. The call returns only when the drag has ended.
    auto* drag = new QDrag(AdvColumnGrid1);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
}
