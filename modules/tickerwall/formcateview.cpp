/*
 * Frames one grid form with a strip of tabs, one tab per board title. The title loader supplies
 * the titles, each tab carries its title as a pointer in its tag, and a tab change passes that
 * title to the grid form, which builds the board. Window messages either select a board, go on to
 * the grid form or feed the link control, whose warrant list is kept here and shown on the warrant
 * board. Create and destroy depend on order: the grid form must exist before pages are built and
 * must be gone before the title loader is.
 */
#include "modules/tickerwall/formcateview.h"

#include "modules/tickerwall/boardcolumn.h"
#include "modules/tickerwall/boardpagecontrol.h"
#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/tickerwallmodule.h"

#include "common/base/launchparams.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/framemessages.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/synclist.h"

#include "components/forms/formbuilder.h"
#include "components/imagelist.h"
#include "components/message.h"

#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/list.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"

#include <QtGui/QFont>
#include <QtGui/QIcon>
#include <QtWidgets/QMdiSubWindow>

#include <cstdlib>
#include <cstring>

namespace {

// Returned by GetBoardParam when the launch parameters name no board.
constexpr const char* DefaultBoardName = "TICKERWALL";
constexpr const char* BoardParamKeys[] = {"QB_NAME", "QB_CATEGORY"};
// Virtual key codes of F8 and F9.
constexpr WORD KeyF8 = 119;
constexpr WORD KeyF9 = 120;
// Compared with the low 16 bits of the window status, while the zoomed flag is a separate bit
// above them.
constexpr std::uint32_t ChildStatusEmbedded = 4;
constexpr std::uint32_t ChildStatusZoomed = 1u << 16;
// A column set holds at most as many columns as the grid form keeps per page.
constexpr int MaxColumns = MaxBoardPages;

// An empty root leaves the path relative. Otherwise exactly one slash is added when the root does
// not end in one, so "/opt/app" and "/opt/app/" give the same path.
std::string Join(const std::string& root, const char* relative)
{
    std::string path = root;
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path + relative;
}

// Callback for ForEachTitle: only the pointer is stored, and the loader goes on owning the title.
void AddTitle(TBoardTitle* title, TList* list)
{
    list->Add(title);
}

// Plain function for the hot key notice. data is the frame that was registered with it in
// MDIChildCreate.
void BoardHotKey(TWMKey* key, bool* handled, void* data)
{
    static_cast<TFormCateView*>(data)->HandleBoardHotKey(key, handled);
}

using TViewControlRow = formbuilder::TControlRow<TFormCateView, TPanel, TBitBtn, TBoardPageControl>;

// The tab strip's place is worked out again at every resize (PageControl2Resize).
const TViewControlRow ControlRows[] = {
    {"Panel2", &TFormCateView::Panel2, "FormCateView", 0, 0, 400, 25, "Caption=\nBevelOuter=bvNone\nAlign=alTop", ""},
    {"Panel1", &TFormCateView::Panel1, "Panel2", 377, 0, 23, 25, "Caption=\nBevelOuter=bvNone\nAlign=alRight", ""},
    {"BitBtn1", &TFormCateView::BitBtn1, "Panel1", 0, 1, 23, 23, "", "OnClick=BitBtn1Click"},
    {"PageControl2", &TFormCateView::PageControl2, "Panel2", 0, 0, 377, 25, "", "OnChange=PageControl2Change"},
    {"PanelDisp", &TFormCateView::PanelDisp, "FormCateView", 0, 25, 400, 275,
     "Caption=\nBevelOuter=bvNone\nColor=clBlack\nAlign=alClient", ""},
};

void FreeColumns(TList* columns)
{
    // The list holds untyped pointers, so each one is cast back for its destructor to run.
    // Clearing the list afterwards leaves no pointer to a deleted column.
    for (void* column : columns->Items())
        delete static_cast<TBoardColumn*>(column);
    columns->Clear();
}

} // namespace

// Only the controls are set up here. Titles, grid form and links follow in MDIChildCreate, through
// OnCreate.
TFormCateView::TFormCateView(TComponent* owner) : TMDIChild(owner)
{
    SetName("FormCateView");
    SetCaption("看盤");
    QFont font(QStringLiteral("細明體"));
    font.setPixelSize(12);
    setFont(font);
    resize(400, 300);

    ImgTabsheet = new TImageList(this);
    formbuilder::Build(
        this, "FormCateView", ControlRows,
        formbuilder::Handlers(formbuilder::Handler("BitBtn1Click", &TFormCateView::BitBtn1Click),
                              formbuilder::Handler("PageControl2Change", &TFormCateView::PageControl2Change)));
    // PageControl2 is filled in by the build from ControlRows, so it can be used only from here
    // on.
    PageControl2->SetImages(ImgTabsheet);

    OnCreate = [this] { MDIChildCreate(); };
    OnDestroy = [this] { MDIChildDestroy(); };
    // Closing the window frees the frame.
    OnClose = [](TCloseAction& action) { action = caFree; };
    // MDIChildResize comes first because it may hide the zoom button, and PageControl2Resize gives
    // the tabs the width this frees.
    OnResize = [this] {
        MDIChildResize();
        PageControl2Resize();
    };
    // Board windows live in their owner frame's client area.
    SetFormStyle(fsMDIChild);
}

TFormCateView::~TFormCateView() = default;

void TFormCateView::MDIChildCreate()
{
    currentTitle_ = nullptr;
    // The host's root folder is used when the host offers one that is not empty, otherwise the
    // application's own.
    rootFolder_ = deskapi::GetAppRootDir && deskapi::GetAppRootDir() ? deskapi::GetAppRootDir() : "";
    if (rootFolder_.empty())
        rootFolder_ = plat::AppRoot();
    titles_ = new TList;
    warrantList_ = new TList;
    zoomed_ = false;
    titleLoader_ = std::make_unique<TTickerWallTitle>(rootFolder_);
    // -1 means that no page is asked for, so the first rebuild falls back to the page with the
    // former caption or to page 0.
    PendingPageIndex = -1;
    // Created before ReloadPages, which sets values on the grid form and builds the first board in
    // it.
    grid_ = CreateForm<TFormCateData>(this);
    grid_->SetParent(PanelDisp);
    grid_->setGeometry(PanelDisp->rect());
    plat::SetAlignOf(grid_, alClient);
    grid_->Show();
    techLineParam_ = std::make_unique<TMemoryStream>();
    ReloadPages();
    sync_ = std::make_unique<TSyncCtrl>(this);
    sync_->OnSyncData = [this](TSyncItem* item) { ReceiveSyncItem(item); };
    // The host may not offer hot keys. hotkeysOpen_ records that the notice was really opened, and
    // only then is it closed again.
    if (deskapi::OpenHotkeyNotice) {
        const THotkeyHandler handler{&BoardHotKey, this};
        deskapi::OpenHotkeyNotice(this, 0, &handler);
        hotkeysOpen_ = true;
    }
    LoadZoomGlyph();
}

void TFormCateView::MDIChildDestroy()
{
    // The notice holds a pointer to this frame, so it is closed before anything else is taken
    // down.
    if (hotkeysOpen_ && deskapi::CloseHotkeyNotice)
        deskapi::CloseHotkeyNotice(this);
    hotkeysOpen_ = false;
    // However the frame goes (ChildDestroy, Terminate, its own close), it leaves the module's
    // lists; the launched frame is made anew by the next Execute.
    tickerwall::RemoveBoardView(this);
    if (_FormCateView == this)
        _FormCateView = nullptr;
    techLineParam_.reset();
    sync_.reset();
    // Only the list goes here. The titles themselves live until titleLoader_ is reset at the end.
    delete titles_;
    titles_ = nullptr;
    delete warrantList_;
    warrantList_ = nullptr;
    // The grid form keeps pointers to the titles: it goes before their loader.
    if (grid_) {
        grid_->Free();
        grid_ = nullptr;
    }
    currentTitle_ = nullptr;
    titleLoader_.reset();
}

// Takes the board commands itself and passes quote and class notices on to the grid form. They are
// posted, so the grid form handles them later from its own queue and not inside this call.
LRESULT TFormCateView::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case boardmsg::ShowSingleBoard:
        // The title arrives as a pointer in wParam; null is ignored. Hiding the panel leaves the
        // board without tabs.
        if (wParam) {
            Panel2->Hide();
            ShowTitle(reinterpret_cast<TBoardTitle*>(wParam));
        }
        return 0;
    case boardmsg::ShowBoard:
        if (wParam)
            ShowTitle(reinterpret_cast<TBoardTitle*>(wParam));
        return 0;
    case boardmsg::EasyBoardChanged:
    case WM_QUOTEUPDATE:
    case FM_CLASSNOTICE:
        if (grid_)
            ::PostMessage(grid_->Handle(), msg, wParam, lParam);
        return 0;
    case deskapi::VNTR_CUSTOMNOTICE:
        // A custom notice with wParam 1 is meant for the grid form. With another value it carries
        // link data and is treated like VNTR_SYNCLINK.
        if (wParam == 1) {
            if (grid_)
                ::PostMessage(grid_->Handle(), msg, wParam, lParam);
            return 0;
        }
        [[fallthrough]];
    case VNTR_SYNCLINK:
        if (sync_)
            sync_->ReceiveSync(reinterpret_cast<const TSyncNotice*>(lParam));
        return 0;
    default:
        return TMDIChild::WndProc(msg, wParam, lParam);
    }
}

// The title's iIndex selects the page, and the page's tag is then overwritten, so that
// PageControl2Change builds this very title even if the tab carried another one.
void TFormCateView::ShowTitle(TBoardTitle* title)
{
    PageControl2->SetActivePageIndex(title->iIndex);
    if (TBoardTabSheet* page = PageControl2->ActivePage())
        page->SetTag(reinterpret_cast<std::intptr_t>(title));
    currentTitle_ = title;
    PageControl2Change();
}

void TFormCateView::ReloadTitles()
{
    // The list is emptied first, since ForEachTitle appends.
    titles_->Clear();
    titleLoader_->ForEachTitle(&AddTitle, titles_);
    grid_->PageIsButton = titleLoader_->GetPageIsButton();
}

// Brings the pages in line with the titles, position by position. Existing pages are used again:
// with 5 pages and 3 titles, pages 0 to 2 are rewritten and 4 and 3 are deleted.
void TFormCateView::SyncTabSheets(TBoardPageControl* pageControl, TList* titles)
{
    const int count = titles->Count();
    for (int i = 0; i < count; ++i) {
        auto* title = static_cast<TBoardTitle*>(titles->Items(i));
        TBoardTabSheet* page = i < pageControl->PageCount() ? pageControl->Pages(i) : pageControl->AddPage();
        page->SetName(title->BoardName);
        page->SetCaption(title->cName);
        page->SetTag(reinterpret_cast<std::intptr_t>(title));
        // bTag 0 hides the tab, 2 shows it disabled, and other values show it enabled.
        page->SetEnabled(title->bTag != 2);
        page->SetTabVisible(title->bTag != 0);
        page->SetImageIndex(title->ImageIndex);
    }
    // Deleted from the end, so the pages that remain keep their positions.
    while (pageControl->PageCount() > count)
        pageControl->DeletePage(pageControl->PageCount() - 1);
}

// Brings the tabs up to date and shows a page again: PendingPageIndex when it is 0 or more,
// otherwise the page with the same caption as before. Without titles the present pages stay.
void TFormCateView::RebuildPages()
{
    if (titles_->Count() == 0)
        return;
    const bool keepCaption = PendingPageIndex < 0;
    std::string caption;
    bool hadActive = false;
    if (keepCaption) {
        if (TBoardTabSheet* active = PageControl2->ActivePage()) {
            // Read before SyncTabSheets, which rewrites the captions.
            caption = active->Caption();
            hadActive = true;
        }
    }
    SyncTabSheets(PageControl2, titles_);
    int index = PendingPageIndex;
    if (keepCaption) {
        // Page 0 is the fallback when no page was active or its caption is gone. If two pages
        // share the caption, the first one is taken.
        index = 0;
        for (int i = 0; hadActive && i < PageControl2->PageCount(); ++i)
            if (PageControl2->Pages(i)->Caption() == caption) {
                index = i;
                break;
            }
    }
    PageControl2->SetActivePageIndex(index);
    // The column sets are handed over before the board is built from them.
    grid_->SetUserColumnSets(titles_);
    PageControl2Change();
}

void TFormCateView::ReloadPages()
{
    ReloadTitles();
    RebuildPages();
}

// Builds the board of the active page. currentTitle_ serves only when no page is active; an active
// page with an empty tag builds nothing.
void TFormCateView::PageControl2Change()
{
    TBoardTitle* title = nullptr;
    if (TBoardTabSheet* page = PageControl2->ActivePage())
        title = reinterpret_cast<TBoardTitle*>(page->Tag());
    else
        title = currentTitle_;
    if (!title || !grid_)
        return;
    grid_->AdvColumnGrid1->SetTag(title->Kind);
    // The warrant board needs its rows before it is built. The flag tells the grid form whether a
    // list has arrived at all, which an empty list alone would not show.
    if (title->Kind == boardkind::WARRANTBOARD)
        grid_->SetWarrantRows(warrantList_, warrantListReceived_);
    grid_->BuildBoard(title);
}

// An unknown name gives 0, so a caller can't tell it from a board whose index is 0.
std::int32_t TFormCateView::FindPageIndex(const std::string& boardName) const
{
    for (void* item : titles_->Items()) {
        auto* title = static_cast<TBoardTitle*>(item);
        if (boardName == title->BoardName)
            return title->iIndex;
    }
    return 0;
}

void TFormCateView::PageControl2Resize()
{
    // The zoom button's panel is left out of the tabs' width while the button shows: 400 - 23
    // gives 377, and with the button hidden the full 400. A form narrower than the panel gives 0.
    const int width = this->width() - (!BitBtn1->isHidden() ? Panel1->Width() : 0);
    PageControl2->setGeometry(0, 0, width < 0 ? 0 : width, Panel2->Height());
}

// Follows the host's view of the window. Without a host function the status is 0, meaning neither
// embedded nor zoomed.
void TFormCateView::MDIChildResize()
{
    const std::uint32_t status =
        deskapi::GetMDIChildStatus ? static_cast<std::uint32_t>(deskapi::GetMDIChildStatus(this)) : 0;
    // Embedded wins over zoomed: a status of 0x10004 hides the button and never reaches the zoom
    // test.
    if ((status & 0xFFFFu) == ChildStatusEmbedded) {
        BitBtn1->Hide();
        Panel1->Hide();
        return;
    }
    const bool zoomed = (status & ChildStatusZoomed) != 0;
    // The glyph is loaded again only when the state changes. An empty hint means that none has
    // been loaded yet, because LoadZoomGlyph sets the hint in both states.
    if (zoomed != zoomed_ || BitBtn1->Hint().empty()) {
        zoomed_ = zoomed;
        LoadZoomGlyph();
    }
}

void TFormCateView::LoadZoomGlyph()
{
    BitBtn1->SetHint(zoomed_ ? "縮小" : "放大");
    const std::string glyph = Join(rootFolder_, zoomed_ ? "Icons/zoomout.bmp" : "Icons/zoomin.bmp");
    BitBtn1->setIcon(FileExists(glyph) ? QIcon(QString::fromStdString(glyph)) : QIcon());
    // Without an icon the button shows a plus or minus sign; with one, an earlier sign is removed.
    if (BitBtn1->icon().isNull())
        BitBtn1->setText(zoomed_ ? QStringLiteral("-") : QStringLiteral("+"));
    else
        BitBtn1->setText(QString());
}

// The host changes the window's size. The glyph is not touched here: MDIChildResize updates it
// from the status the host then reports.
void TFormCateView::BitBtn1Click()
{
    if (deskapi::ChildFormSize)
        deskapi::ChildFormSize(this);
}

// Replaces the warrant list with the one received and rebuilds the active board. A refused item
// leaves the former list in place.
void TFormCateView::ReceiveSyncItem(TSyncItem* item)
{
    if (!item || item->Id != WarrantListItemId)
        return;
    // The list is an array of pointer-sized record pointers; a search that matched nothing sends
    // less than one (a zero byte). Anything else that is not a whole number of them is not a
    // warrant list.
    const auto pointer = static_cast<std::int32_t>(sizeof(void*));
    // With 8-byte pointers, 24 bytes are three records, 12 are refused, and a single byte passes
    // as an empty list. Data may be null only when the size is below one pointer.
    if (item->Size < 0 || (item->Size > pointer && item->Size % pointer != 0) ||
        (item->Size >= pointer && !item->Data)) {
        OutputDebugString(("<TickerWall><WarrantList><refused size " + std::to_string(item->Size) + ">").c_str());
        return;
    }
    warrantList_->Clear();
    // Set for an empty result too, so that a search without matches counts as received.
    warrantListReceived_ = true;
    // Integer division turns the short item of an empty result into 0 records, so its data is not
    // read.
    const int count = item->Size / pointer;
    auto* const* records = static_cast<void* const*>(item->Data);
    for (int i = 0; i < count; ++i)
        if (records[i])
            warrantList_->Add(records[i]);
    OutputDebugString(("[TFormCateView] warrant list shown: " + std::to_string(warrantList_->Count())).c_str());
    PageControl2Change();
}

// F8 asks the grid form for the selection board and F9 for the chart. SendMessage returns only
// after the grid form has dealt with it, and handled is set for these two keys alone.
void TFormCateView::HandleBoardHotKey(TWMKey* key, bool* handled)
{
    if (!key || !grid_)
        return;
    if (key->CharCode == KeyF8) {
        ::SendMessage(grid_->Handle(), boardmsg::ShowBoard, 1, boardkind::SELECTION);
        if (handled)
            *handled = true;
    } else if (key->CharCode == KeyF9) {
        ::SendMessage(grid_->Handle(), boardmsg::ShowBoard, 0, boardkind::TECHLINE);
        if (handled)
            *handled = true;
    }
}

// Index 0 reads the board name and index 1 the category. A missing list, another index or an
// absent key gives the default name.
std::string TFormCateView::GetBoardParam(const TStrings* list, int index)
{
    if (!list || index < 0 || index > 1)
        return DefaultBoardName;
    const int at = list->IndexOfName(BoardParamKeys[index]);
    if (at < 0)
        return DefaultBoardName;
    return list->ValueFromIndex(at);
}

// An absent parameter gives 0 without going through the default name. A value that does not start
// with a number also becomes 0.
std::int32_t TFormCateView::GetBoardParamInt(const TStrings* list, int index)
{
    if (!list || index < 0 || index > 1 || list->IndexOfName(BoardParamKeys[index]) < 0)
        return 0;
    return static_cast<std::int32_t>(std::atoi(GetBoardParam(list, index).c_str()));
}

// Reads a board's columns from the user's field file, or from the defining file when the user has
// none or it lists no columns for this board. If neither does, the columns already in the list
// stay.
void TFormCateView::LoadColumnsFromFieldFiles(TBoardTitle* title, TList* columns)
{
    if (!title || !columns)
        return;
    const std::string userFile = Join(rootFolder_, "CustomLib/FieldUser.ini");
    const std::string defineFile = Join(rootFolder_, "CustomLib/FieldDefine.ini");
    std::string file = FileExists(userFile) ? userFile : defineFile;
    if (!FileExists(file))
        return;
    auto ini = std::make_unique<TMemIniFile>(file);
    int count = ini->ReadInteger(title->BoardName, "YItemCount", 0);
    if (count < 1) {
        if (!FileExists(defineFile))
            return;
        if (file != defineFile)
            ini = std::make_unique<TMemIniFile>(defineFile);
        count = ini->ReadInteger(title->BoardName, "YItemCount", 0);
        if (count < 1)
            return;
    }
    // A larger count is cut to MaxColumns, which also keeps the index within the three digits of
    // the keys.
    if (count > MaxColumns) {
        OutputDebugString(("<TickerWall><Columns><" + std::string(title->BoardName) + "><" + std::to_string(count) +
                           " columns, reading " + std::to_string(MaxColumns) + ">")
                              .c_str());
        count = MaxColumns;
    }
    // The former columns are freed only now that a usable count is known.
    FreeColumns(columns);
    char key[16];
    for (int i = 0; i < count; ++i) {
        // Keys count from zero with three digits: YItem000, YItem001 and so on.
        std::snprintf(key, sizeof key, "YItem%03d", i);
        const std::string fieldKey = ini->ReadString(title->BoardName, key, "");
        columns->Add(NewBoardColumn(title->BoardName, fieldKey.c_str(), i));
    }
}

// Turns the frame into a single launched board: no tabs and no zoom button. data names the board
// and its category, while list holds the window's caption, place, state and border buttons.
void TFormCateView::ApplyLaunchParams(TStrings* list, const char* data)
{
    Panel2->Hide();
    currentTitle_ = nullptr;
    grid_->StateRestored = 0;
    BitBtn1->Hide();
    Panel1->Hide();
    PageControl2Resize();

    {
        TMemIniFile settings(Join(rootFolder_, "System/TickerWall.ini"));
        grid_->DataMode = settings.ReadInteger("System", "DataMode", 0);
        grid_->PotenialityTime = settings.ReadInteger("System", "PotenialityTime", 0);
        grid_->SystemManager = settings.ReadBool("System", "SystemManager", false);
    }

    TStringList boardParams;
    SplitParams(data, &boardParams);
    // Without board parameters the frame is just shown, and the window parameters in list are not
    // applied.
    if (boardParams.Count() == 0) {
        Show();
        return;
    }
    grid_->Launched = true;
    const std::string boardName = GetBoardParam(&boardParams, 0);
    bool matched = false;
    std::string kindName;
    for (int i = 0; i < titles_->Count(); ++i) {
        auto* title = static_cast<TBoardTitle*>(titles_->Items(i));
        if (title->iIndex >= 0 && title->iIndex < MaxBoardPages) {
            TList*& columns = grid_->Columns[title->iIndex];
            if (!columns)
                columns = new TList;
            // The columns are loaded before the name is compared, so the matching board finds its
            // set filled when PageControl2Change builds it.
            LoadColumnsFromFieldFiles(title, columns);
        }
        if (boardName == title->BoardName) {
            // The position in titles_ is also the page number, because SyncTabSheets lays the
            // pages out in list order.
            PageControl2->SetActivePageIndex(i);
            currentTitle_ = title;
            SetCaption(title->cName);
            kindName = title->cWhichKind;
            matched = true;
            PageControl2Change();
            break;
        }
    }
    // Only an industry board takes a category, and it must be built before a category can be
    // selected in it.
    if (matched && kindName == "INDUSTRY") {
        const std::int32_t category = GetBoardParamInt(&boardParams, 1);
        grid_->ComboBox1->SetItemIndex(0);
        grid_->SelectCategoryById(category);
    }

    const int borderIcons = GetParamInt(CL_BORDERICONS_INDEX, list, 0);
    // 0 leaves the window's buttons as they are. Otherwise they are taken off and put back bit by
    // bit: 1 for system menu and close, 2 for minimize, 4 for maximize, so 5 gives close and
    // maximize.
    if (borderIcons != 0) {
        // Inside an MDI area the title bar belongs to the sub-window, so the flags go there.
        QWidget* window = MDISubWindow() ? static_cast<QWidget*>(MDISubWindow()) : static_cast<QWidget*>(this);
        Qt::WindowFlags flags = window->windowFlags() &
            ~(Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
              Qt::WindowCloseButtonHint);
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (borderIcons & 1)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (borderIcons & 2)
            flags |= Qt::WindowMinimizeButtonHint;
        if (borderIcons & 4)
            flags |= Qt::WindowMaximizeButtonHint;
        window->setWindowFlags(flags);
        // Qt hides a window when its flags are set, so it has to be shown again.
        Show();
    }
    const int left = GetParamInt(CL_LEFT_INDEX, list, 0);
    const int top = GetParamInt(CL_TOP_INDEX, list, 0);
    const int width = GetParamInt(CL_WIDTH_INDEX, list, 400);
    const int height = GetParamInt(CL_HEIGHT_INDEX, list, 300);
    SetBounds(left, top, width, height);
    int winState = GetParamInt(CL_WINSTATE_INDEX, list, 0);
    // Only 0 (normal) and 2 (maximized) are known here; other values count as normal.
    if (winState != 0 && winState != 2)
        winState = 0;
    if (winState == 2) {
        if (QMdiSubWindow* sub = MDISubWindow())
            sub->showMaximized();
        else
            showMaximized();
    } else {
        const int winPos = GetParamInt(CL_WINPOS_INDEX, list, 0);
        // Comes after SetBounds, because PlaceByWinPos works with the width and height just set.
        // With 0 the given left and top stay.
        if (winPos > 0)
            PlaceByWinPos(winPos);
    }
    SetCaption(GetParamText(CL_NAME_INDEX, list, "看盤"));
    Show();
}

// Moves the window without changing its size: 2 to 5 are the top left, top right, bottom left and
// bottom right corners, and other values centre it. In a work area of 1920 by 1040 starting at 0,
// a window of 400 by 300 goes to 1520, 740 for 5 and to 760, 370 when centred.
void TFormCateView::PlaceByWinPos(int winPos)
{
    const TRect work = Screen->WorkAreaRect();
    const int w = Width();
    const int h = Height();
    switch (winPos) {
    case 2:
        SetBounds(0, 0, w, h);
        break;
    case 3:
        SetBounds(work.Right - w, 0, w, h);
        break;
    case 4:
        SetBounds(0, work.Bottom - h, w, h);
        break;
    case 5:
        SetBounds(work.Right - w, work.Bottom - h, w, h);
        break;
    default:
        SetBounds((work.Right - work.Left - w) / 2, (work.Bottom - work.Top - h) / 2, w, h);
        break;
    }
}
