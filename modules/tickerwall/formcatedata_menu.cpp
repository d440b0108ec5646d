// TFormCateData: the grid's pop-up menu. Its items are enabled and shown by board kind, by the
// row under the menu and by the easy-board mode each time it opens; the commands refresh the
// board's contents, edit its fonts and columns, and hand the symbol under the menu to the chart
// (TrendLab through the host) and to the self-edited board (TileBank).
#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/boardloader.h"
#include "modules/tickerwall/boardcolumn.h"
#include "modules/tickerwall/formcatedata_contents.h"
#include "modules/tickerwall/shared/contentobj.h"
#include "modules/tickerwall/shared/formeasyboard.h"
#include "modules/tickerwall/shared/future2018.h"
#include "modules/tickerwall/shared/twfutdsuseobj.h"

#include "common/base/launchparams.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "platform/core/debugoutput.h"
#include "platform/core/stringlist.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/panel.h"
#include "platform/ui/messagebox.h"
#include "modules/tickerwall/boardpagecontrol.h"

#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace bk = boardkind;

namespace {

std::string CodeOf(const records::TQuoteSymbolRecord* record)
{
    return records::FieldString(record->Key.sno);
}

// The chart has nothing to draw for the spread and combination symbols of the futures market.
bool Chartable(const records::TQuoteSymbolRecord* record)
{
    // A null record counts as not chartable, so callers may pass a lookup result without testing
    // it. For example exc 2 with sexc 5 or 7 gives false, while exc 2 with any other sexc gives
    // true; the insert key in MDIChildShortCut refuses the same pair.
    return record && !(record->Key.exc == 2 && (record->Key.sexc == 5 || record->Key.sexc == 7));
}

// The menu as it opened: each shown command's caption and the screen centre of its line, so a
// trace reader can pick a command by its caption whatever the board made visible.
void TraceShownMenu(const QMenu* menu)
{
    // The text is put together only while debug output is on, and a null menu is accepted, so
    // callers can pass on whatever Popup returns.
    if (!menu || !plat::DebugOutputEnabled())
        return;
    std::string line = "[TFormCateData] board menu:";
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QPoint centre = menu->mapToGlobal(menu->actionGeometry(action).center());
        // An enabled item "Font" centred at 300,120 is written as " Font@300,120;" and a disabled
        // one as " Font@300,120(off);".
        line += " " + action->text().toStdString() + "@" + std::to_string(centre.x()) + "," +
            std::to_string(centre.y()) + (action->isEnabled() ? "" : "(off)") + ";";
    }
    OutputDebugString(line.c_str());
}

} // namespace

bool TFormCateData::EasyBoardShown() const
{
    // isHidden reads the board's own flag, so an easy board still counts as shown while a window
    // around it is hidden; isVisible would answer false then.
    const TFormEasyBoard* board = EasyBoard();
    return board && !board->isHidden();
}

// The menus receive the addresses of items that are members of this form, and every handler
// captures this, so menus and handlers are usable only while the form exists.
void TFormCateData::BuildPopupMenu()
{
    PopupMenu1 = std::make_unique<TPopupMenu>();
    // The item states are worked out through this hook when the menu opens, not when it is built,
    // because they depend on the current row and board kind.
    PopupMenu1->OnPopup = [this] { PopupMenu1Popup(); };
    for (TBoardMenuItem* item : {&N22, &N23, &N24, &N25, &N26})
        N21.Add(item);
    N27.Add(&N28);
    N27.Add(&N29);
    for (TBoardMenuItem* item : {&N110, &N210, &N32, &N41, &N51})
        N31.Add(item);
    for (TBoardMenuItem* item : {&N1,        &N2,    &N3,        &N4,     &MenuLine1,   &N6,         &N10,
                                 &N14,       &N30,   &MenuLine2, &N12,    &N13,         &MenuLine3,  &N11,
                                 &N16,       &N17,   &N18,       &N19,    &N21,         &N27,        &N31,
                                 &MenuLine4, &MIDDE, &MIExcel,   &MISave, &NormalBoard, &FocusBoard, &HighlightBoard})
        PopupMenu1->Add(item);
    N1.OnClick = [this](TMenuItem*) { N1Click(); };
    N2.OnClick = [this](TMenuItem*) { N2Click(); };
    N3.OnClick = [this](TMenuItem*) { N3Click(); };
    N4.OnClick = [this](TMenuItem*) { N4Click(); };
    N10.OnClick = [this](TMenuItem*) { N10Click(); };
    N6.OnClick = [this](TMenuItem*) { N6Click(); };
    N12.OnClick = [this](TMenuItem*) { Button6Click(); };
    N13.OnClick = [this](TMenuItem*) { Button7Click(); };
    N11.OnClick = [this](TMenuItem*) { N11Click(); };
    N14.OnClick = [this](TMenuItem*) { N14Click(); };
    N16.OnClick = [this](TMenuItem*) { N16Click(); };
    N17.OnClick = [this](TMenuItem*) { N17Click(); };
    N28.OnClick = [this](TMenuItem*) { N28Click(); };
    N29.OnClick = [this](TMenuItem*) { N29Click(); };
    N18.OnClick = [this](TMenuItem*) { N18Click(); };
    N19.OnClick = [this](TMenuItem*) { N19Click(); };
    N22.OnClick = [this](TMenuItem*) { N22Click(); };
    N23.OnClick = [this](TMenuItem*) { N23Click(); };
    N24.OnClick = [this](TMenuItem*) { N24Click(); };
    N25.OnClick = [this](TMenuItem*) { N25Click(); };
    N26.OnClick = [this](TMenuItem*) { N26Click(); };
    // These items share one handler, which is handed the clicked item to tell them apart; the
    // three board mode items below do the same.
    for (TBoardMenuItem* item : {&N110, &N210, &N32, &N41, &N51})
        item->OnClick = [this](TMenuItem* sender) { N01Click(sender); };
    N30.OnClick = [this](TMenuItem*) { N30Click(); };
    MIDDE.OnClick = [this](TMenuItem*) { MIDDEClick(); };
    MIExcel.OnClick = [this](TMenuItem*) { MIExcelClick(); };
    MISave.OnClick = [this](TMenuItem*) { MISaveClick(); };
    for (TBoardMenuItem* item : {&NormalBoard, &FocusBoard, &HighlightBoard})
        item->OnClick = [this](TMenuItem* sender) { NormalBoardClick(sender); };
    PopupMenu2 = std::make_unique<TPopupMenu>();
    PopupMenu2->Add(&N7);
    PopupMenu2->Add(&N8);
    PopupMenu2->Add(&N20);
    N7.OnClick = N8.OnClick = [this](TMenuItem* item) { PopMenuPutCallClick(item); };
    N20.OnClick = [this](TMenuItem*) { N20Click(); };
    // The hidden items start hidden: the preparation shows what the board offers.
    MIDDE.Visible = false;
    N17.Visible = false;
}

// Takes a point in grid coordinates. The cell under it must become the current one before Popup
// runs, because both PopupMenu1Popup and the commands read CurrentCol and CurrentRow.
void TFormCateData::ShowBoardMenu(int x, int y)
{
    int col = -1, row = -1;
    if (AdvColumnGrid1->MouseToCell(x, y, col, row)) {
        CurrentCol = col;
        CurrentRow = row;
    } else {
        // A point outside the cells is treated like the header row: with row 0 the preparation
        // disables the symbol commands and CurrentSymbol returns null.
        CurrentCol = CurrentRow = 0;
    }
    TraceShownMenu(PopupMenu1->Popup(AdvColumnGrid1->mapToGlobal(QPoint(x, y)), AdvColumnGrid1));
}

// Lets a right click on the easy board's grid open the same PopupMenu1. CurrentRow is left alone
// here, since the commands ask the easy board for its selected symbol while it is shown.
void TFormCateData::RouteEasyBoardMenu(TFormEasyBoard* easy)
{
    TAdvStringGrid* grid = easy ? easy->BoardGrid : nullptr;
    if (!grid || grid->property("BoardMenuRouted").toBool())
        return;
    // The mark on the grid makes repeated calls harmless: a second connection would open the menu
    // twice for one click. A newly made grid has no mark and is connected afresh.
    grid->setProperty("BoardMenuRouted", true);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, grid, [this, grid](const QPoint& at) {
        // Scroll areas report the context menu point in viewport coordinates, so it is mapped
        // through the viewport and not through the grid itself.
        TraceShownMenu(PopupMenu1->Popup(grid->viewport()->mapToGlobal(at), grid));
    });
}

// Finds the record under the current cell. Records hang on grid cells as objects, and which cell
// holds them depends on the board kind; null means that the cell stands for no symbol.
records::TQuoteSymbolRecord* TFormCateData::CurrentSymbol() const
{
    TAdvColumnGrid* grid = AdvColumnGrid1;
    // Row 0 is the header. The upper bound is tested as well because the row count can shrink, as
    // in N1Click, while CurrentRow keeps its value.
    if (CurrentRow <= 0 || CurrentRow >= grid->RowCount())
        return nullptr;
    if (IsTBoard()) {
        if (CurrentCol == ColumnCount)
            return nullptr;
        // A T board has two halves around the middle column ColumnCount, each with its record in
        // its own first column. With ColumnCount 8, column 3 reads column 0, column 8 has no
        // symbol and column 12 reads column 9.
        const int side = CurrentCol < ColumnCount ? 0 : ColumnCount + 1;
        return static_cast<records::TQuoteSymbolRecord*>(grid->Objects(side, CurrentRow));
    }
    if (BoardKind == bk::OPTIONCHANGE1) {
        if (CurrentCol == static_cast<int>(RowStamps[kRowStampCount - 1]))
            return nullptr;
        // On this board a symbol belongs to a column and its record sits in row 1, so every row
        // below the header gives the same symbol for a given column.
        return static_cast<records::TQuoteSymbolRecord*>(grid->Objects(CurrentCol, 1));
    }
    return static_cast<records::TQuoteSymbolRecord*>(grid->Objects(0, CurrentRow));
}

// Items keep their state between openings, so whatever the easy branch hides or disables has to be
// set again in the other branch. A new item needs a line in both.
void TFormCateData::PopupMenu1Popup()
{
    const bool easy = EasyBoardShown();
    const bool modes = SupportsEasyBoard();
    if (easy) {
        N12.Enabled = N13.Enabled = N11.Enabled = false;
        for (TBoardMenuItem* item :
             {&MIDDE, &MIExcel, &MISave, &N1, &N2, &N3, &N4, &N17, &N18, &N19, &N16, &N21, &N27, &N31})
            item->Visible = false;
        NormalBoard.Visible = FocusBoard.Visible = HighlightBoard.Visible = true;
    } else {
        N12.Enabled = N13.Enabled = N11.Enabled = true;
        for (TBoardMenuItem* item : {&MIDDE, &MISave, &N1, &N2, &N3, &N4, &N18, &N19, &N21, &N31})
            item->Visible = true;
        N17.Visible = false;
        N16.Visible = !WheelScroll;
        N27.Visible = IsTBoard();
        NormalBoard.Visible = FocusBoard.Visible = HighlightBoard.Visible = modes;
        MIExcel.Visible = BoardKind == bk::PROFILE && DdeLimit != 0 && ExportToExcel;
        // This overrides the visibility the loop above gave MIDDE. The caption names what a click
        // will do, not the present state, so it offers to stop while DDE is running.
        if (SetupDDE && IsDDEStart && DdeLimit != 0) {
            MIDDE.Visible = true;
            MIDDE.Caption = IsDDEStart() ? "停止DDE" : "啟動DDE";
        } else {
            MIDDE.Visible = false;
        }
    }
    N30.Visible = FastOrderUse;
    N14.Visible = BoardKind != bk::PROFILE;
    records::TQuoteSymbolRecord* symbol = nullptr;
    if (easy) {
        symbol = EasyBoard()->GetSelectedSymbol();
    } else if (CurrentRow == 0) {
        N10.Enabled = N14.Enabled = N30.Enabled = false;
        return;
    } else {
        symbol = CurrentSymbol();
    }
    // The chart needs a chartable symbol, the other two commands any symbol: a futures spread can
    // be added to the self-edited board although it cannot be charted.
    N10.Enabled = Chartable(symbol);
    N14.Enabled = N30.Enabled = symbol != nullptr;
}

// ---- commands ----

void TFormCateData::N1Click()
{
    TAdvColumnGrid* grid = AdvColumnGrid1;
    const bool optionBoard = IsTBoard() || BoardKind == bk::OPTIONCHANGE1;
    // As many rows as fit, header included: a height of 600 with rows of 24 gives 25. The test for
    // a positive row height prevents a division by zero, and at least one row stays.
    if (!optionBoard && grid->RowHeights(0) > 0)
        grid->SetRowCount(std::max(1, GridClientHeight() / grid->RowHeights(0)));
    MDIChildResize();
    AutoSizeGrid(grid, ColumnSpacing);
    Loader().ReloadContents();
    if (IsTBoard()) {
        int total = 0;
        for (int c = 0; c < grid->ColCount(); ++c)
            total += grid->ColWidths(c);
        grid->setFixedWidth(std::max(total, 1));
        // Centres the T board, using widths summed after AutoSizeGrid has set them. A form 1000
        // wide with columns totalling 700 puts the grid at (1000 - 700 - 16) / 2 = 142; columns
        // wider than the form put it at 0.
        grid->move(std::max(0, (width() - total - 16) / 2), grid->y());
    }
}

void TFormCateData::N2Click()
{
    if (!CellWrightModule || !CellWrightExecute)
        return;
    const std::string board = CurrentTitle ? records::FieldString(CurrentTitle->BoardName) : std::string();
    // A board name that would break the launch list starts nothing.
    if (!IsSafeLaunchValue(board))
        return;
    TList* set = PageIndex >= 0 && PageIndex < MaxBoardPages ? Columns[PageIndex] : nullptr;
    // The editor hands the edited list back through this, with whether it replaces the page's.
    using TColumnsEdited = void (*)(TList * list, bool replace, void* form);
    using TRegistCellWright = void (*)(TList * set, TColumnsEdited edited, void* form);
    // Registered before the editor is started, so that it has the column set and the callback at
    // hand. A page index out of range passes a null set.
    if (CellWrightRegister)
        reinterpret_cast<TRegistCellWright>(CellWrightRegister)(
            set,
            [](TList* list, bool replace, void* form) {
                // The callback is a plain function, so the form travels as an untyped pointer. The
                // form may have closed while the editor was open, hence the check before the
                // pointer is used.
                if (IsLiveForm(form))
                    static_cast<TFormCateData*>(form)->ApplyColumnSet(list, true, replace);
            },
            this);
    const std::string first = "CELLWRIGHT_BOARDNAME=" + board + "&";
    using TExecute = void* (*)(void*, void*, const char*, const char*);
    reinterpret_cast<TExecute>(CellWrightExecute)(Application, Owner(), first.c_str(), "CL_NEWWINDOW=0&");
}

void TFormCateData::N3Click()
{
    ApplyGridFont(AdvColumnGrid1, true);
    SaveFonts();
    // The columns are measured only after the new font is applied, because their widths depend on
    // it; the window layout follows. N4Click ends in the same order.
    AutoSizeGrid(AdvColumnGrid1, ColumnSpacing);
    MDIChildResize();
}

void TFormCateData::N4Click()
{
    FontRecord* record = nullptr;
    for (FontRecord& f : Fonts)
        if (f.Tag == BoardKind)
            record = &f;
    // A desk that still has the shipped fonts only has no record for the kind yet: the command
    // makes one, as the kind's first own font would.
    if (!record) {
        FontRecord fresh{};
        if (!Fonts.empty())
            fresh = Fonts.front();
        fresh.Tag = BoardKind;
        Fonts.push_back(fresh);
        // The pointer is taken after push_back, which may move the elements, and must point into
        // Fonts: changes to the local copy would not be saved.
        record = &Fonts.back();
    }
    record->Size = 11;
    SetFontRecordName(*record, "Arial");
    record->Color = clAqua;
    record->Bold = 1;
    record->Italic = record->Underline = record->StrikeOut = 0;
    ApplyGridFont(AdvColumnGrid1, false);
    SaveFonts();
    AutoSizeGrid(AdvColumnGrid1, ColumnSpacing);
    MDIChildResize();
}

// Returns true only when the host was called; MDIChildShortCut uses this as its handled flag. A
// boardIndex of -2 leaves the BoardIndex line out, while -1 is still written.
bool TFormCateData::LaunchTrendLab(records::TQuoteSymbolRecord* record, int boardIndex)
{
    if (!record || !TrendLabInfo || !deskapi::LibraryExecute)
        return false;
    const std::string code = CodeOf(record);
    // A served code holding "&", "=" or a line break would make the host read other keys.
    if (!IsSafeLaunchValue(code))
        return false;
    TStringList lines;
    char text[64];
    // For exc 1, sexc 0 and code "ABC" the line reads "CL_SNO=1_0_ABC".
    std::snprintf(text, sizeof text, "CL_SNO=%d_%d_%s", int(record->Key.exc), int(record->Key.sexc), code.c_str());
    lines.Add(text);
    if (boardIndex != -2) {
        std::snprintf(text, sizeof text, "BoardIndex=%d", boardIndex);
        lines.Add(text);
    }
    lines.Add("CL_FILE=ChildForms\\TrendLab.dll");
    lines.Add("CL_NEWWINDOW=1");
    deskapi::LibraryExecute(this, &lines);
    return true;
}

void TFormCateData::N10Click()
{
    records::TQuoteSymbolRecord* record = EasyBoardShown() ? EasyBoard()->GetSelectedSymbol() : CurrentSymbol();
    if (!EasyBoardShown() && CurrentRow <= 0)
        return;
    const int index = GetTickerWallIndex ? GetTickerWallIndex(static_cast<TForm*>(this)) : -1;
    // The symbol list is handed over before the launch, and only for a window that has an index. A
    // null record needs no test here, as LaunchTrendLab refuses it.
    if (index >= 0 && SetTickerWallSymbolList)
        SetTickerWallSymbolList(this, &RowItems);
    LaunchTrendLab(record, index);
}

void TFormCateData::N11Click()
{
    if (!CurrentTitle)
        return;
    const std::intptr_t before = N11.Tag;
    // The new state is the opposite of what is reported for this board name; without the reading
    // hook the command hides the bar.
    const bool hide = !(GetOneQuotePageControl && GetOneQuotePageControl(CurrentTitle->BoardName));
    TPanel* bar = BoardKind == bk::PROFILE && PageIsButton ? Panel3 : Panel1;
    bar->SetVisible(!hide);
    N11.Tag = hide ? 1 : 0;
    if (SetOneQuotePageControl)
        SetOneQuotePageControl(this, CurrentTitle->BoardName, hide);
    // Tag carries the new state only during the call above and then gets its former value back.
    N11.Tag = before;
    MDIChildResize();
}

void TFormCateData::N14Click()
{
    if (!AddToProfil)
        return;
    records::TQuoteSymbolRecord* record = EasyBoardShown() ? EasyBoard()->GetSelectedSymbol() : CurrentSymbol();
    if (record)
        AddToProfil(record);
}

void TFormCateData::N16Click()
{
    N16.Tag = N16.Tag ? 0 : 1;
    LayoutRows(false);
}

// ---- the bars' buttons ----

void TFormCateData::Button6Click()
{
    if (BoardKind == bk::WARN) {
        // The alert set-up of the alarm library.
        using TExecute = void* (*)(TComponent*, void*, const char*, const char*);
        if (AlarmModule && AlarmEntries[1])
            reinterpret_cast<TExecute>(AlarmEntries[1])(Application, nullptr, "", "");
        return;
    }
    if (BoardKind != bk::PROFILE && BoardKind != bk::QJUSESELFBOARD)
        return;
    int group = BoardKind == bk::QJUSESELFBOARD && CurrentTitle ? CurrentTitle->iIndex : SelfBoardGroup();
    if (BoardKind == bk::PROFILE && CloudProfileOn && KindContents().ProfileObj) {
        const TLoadFileEntry* cloud = KindContents().ProfileObj->CloudDefinition();
        // The cloud group ends here whether or not the link is up, so the local set-up below never
        // opens for it.
        if (cloud && cloud->Define.Number == group) {
            // The cloud group lives at the cloud service, which only a logged-in quote link reaches.
            if (pricelink::OnLine && pricelink::OnLine()) {
                OpenCloudProfileSetup();
            } else {
                const std::string caption = Application->Title() + " - 雲端自選設定";
                MessageBox(Handle(), "報價未登入，請先連線登入再執行雲端自選設定!", caption.c_str(), MB_TOPMOST);
            }
            return;
        }
    }
    if (!LayoutKitModule || !LayoutKitExecute)
        return;
    char first[48];
    std::snprintf(first, sizeof first, "LAYOUTKIT_INDEX=%d&", group);
    using TExecute = void* (*)(TComponent*, void*, const char*, const char*);
    reinterpret_cast<TExecute>(LayoutKitExecute)(Application, nullptr, first, "CL_NEWWINDOW=0&");
}

int TFormCateData::SelfBoardGroup() const
{
    if (PageIsButton && PageControl1) {
        const TBoardTabSheet* tab = PageControl1->ActivePage();
        return tab ? static_cast<int>(tab->Tag()) : -1;
    }
    return ComboBox1->ItemIndex();
}

// Moves the quote registrations to the new window handle. The new one is opened before the old one
// is closed, so the symbol is not left without a registration in between. Either handle may be
// null: then only the other half runs.
void TFormCateData::MDIChildHandleChanged(HWND oldHandle, HWND newHandle)
{
    // The quote library keeps one registration per window: with the same handle on both sides
    // a close would take back what the open just confirmed.
    if (oldHandle != newHandle) {
        auto* underlying = Underlying ? static_cast<records::TQuoteSymbolRecord*>(Underlying->Record()) : nullptr;
        if (newHandle) {
            if (underlying && pricelink::RegisterSymbol)
                pricelink::RegisterSymbol(newHandle, underlying);
            for (auto open : {pricelink::OpenExchInfo, pricelink::OpenRelation, pricelink::OpenAcctInfo,
                              pricelink::OpenUtilityStatus})
                if (open)
                    open(newHandle);
        }
        if (oldHandle) {
            if (underlying && pricelink::CloseSymbol)
                pricelink::CloseSymbol(oldHandle, underlying);
            // This list must mirror the open list above, or a registration would stay behind on
            // the old handle.
            for (auto close : {pricelink::CloseExchInfo, pricelink::CloseRelation, pricelink::CloseAcctInfo,
                               pricelink::CloseUtilityStatus})
                if (close)
                    close(oldHandle);
        }
    }
    MoveReserveQueries();
}

void TFormCateData::N6Click()
{
    if (BoardKind == bk::PROFILE || BoardKind == bk::QJUSESELFBOARD) {
        Button6Click();
        return;
    }
    if (!LayoutKitModule || !LayoutKitExecute)
        return;
    using TExecute = void* (*)(TComponent*, void*, const char*, const char*);
    reinterpret_cast<TExecute>(LayoutKitExecute)(Application, nullptr, "", "CL_NEWWINDOW=0&");
}

void TFormCateData::Button7Click()
{
    using TShowList = void (*)(TComponent*);
    if (AlarmModule && AlarmEntries[2])
        reinterpret_cast<TShowList>(AlarmEntries[2])(this);
}

void TFormCateData::SpeedButton3Click()
{
    // The ranking board's billboard, asked for again.
    if (SpeedButton3->Tag() && pricelink::RequestBillboard)
        pricelink::RequestBillboard(reinterpret_cast<records::TBillboardRecord*>(SpeedButton3->Tag()));
}
