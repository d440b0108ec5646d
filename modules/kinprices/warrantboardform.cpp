/*
 * Shows what is quoted around one symbol in a single grid: its warrants (view 1), its property,
 * information and state texts (view 2) or its stock futures (view 3). A symbol arrives by saved
 * state, linked window or host notice and goes through SetSymbol, which hands the record to the
 * warrant list, reads the texts and selects the futures; Refresh then draws the current view.
 * Quote notices redraw single rows. Registrations with the quote store are made under FRegistered
 * while the window is active, and must be closed under the same handle.
 */
#include "modules/kinprices/warrantboardform.h"

#include "modules/kinprices/stockwarrant.h"
#include "modules/tickerwall/shared/basicboardobj.h"
#include "modules/tickerwall/shared/pagemanager.h"
#include "modules/tickerwall/shared/twfutdsuseobj.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/synclist.h"
#include "common/quotes/msgsplitter.h"
#include "common/quotes/symbol.h"
#include "common/quotes/tickbeat.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "components/forms/formbuilder.h"
#include "components/message.h"
#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/streams.h"
#include "platform/core/stringlist.h"
#include "platform/ui/buttons.h"
#include "platform/ui/panel.h"

#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cstring>

extern "C" {
// Points at the shared window; MDIChildDestroy clears it if it names the form being destroyed.
extern TWarrantBoardForm* _WarrantBoardForm;
}

namespace {

using TWarrantControlRow = formbuilder::TControlRow<TWarrantBoardForm, TAdvColumnGrid, TPanel, TBitBtn>;

// The window's controls: name, member, parent, place and size, design properties, events.
const TWarrantControlRow ControlRows[] = {
    {"AdvColumnGrid1", &TWarrantBoardForm::AdvColumnGrid1, "WarrantBoardForm", 0, 0, 392, 233, "Color=clBlack", ""},
    {"Panel1", &TWarrantBoardForm::Panel1, "WarrantBoardForm", 0, 233, 392, 25, "BevelOuter=bvNone\nColor=clBlack", ""},
    {"Panel2", &TWarrantBoardForm::Panel2, "Panel1", 248, 0, 144, 25, "Align=alRight\nBevelOuter=bvNone\nColor=clBlack",
     ""},
    {"Button1", &TWarrantBoardForm::Button1, "Panel2", 0, 0, 36, 25, "Caption=首頁\nHint=Home", "OnClick=Button1Click"},
    {"Button4", &TWarrantBoardForm::Button4, "Panel2", 36, 0, 36, 25, "Caption=▲\nHint=↑上一頁",
     "OnClick=Button4Click"},
    {"Button3", &TWarrantBoardForm::Button3, "Panel2", 72, 0, 36, 25, "Caption=▼\nHint=↓下一頁",
     "OnClick=Button3Click"},
    {"Button2", &TWarrantBoardForm::Button2, "Panel2", 108, 0, 36, 25, "Caption=末頁\nHint=End",
     "OnClick=Button2Click"},
};

// SaveState writes this number; LoadState does not look at it.
constexpr int kStateVersion = 20110727;
constexpr std::size_t kMaxCode = 19; // a key's code holds 19 bytes and its terminator

// Callback for the text splitters. The second argument must be a vector of strings; a null item is
// kept as an empty string, so the count of items stays right.
void CollectText(const char* item, void* list)
{
    static_cast<std::vector<std::string>*>(list)->push_back(item ? item : "");
}

// Callback for the futures list. A null record is stored as it comes, which is why the loops over
// these lists test each pointer.
void CollectSymbol(records::TQuoteSymbolRecord* record, void* list)
{
    static_cast<std::vector<records::TQuoteSymbolRecord*>*>(list)->push_back(record);
}

// The owner pointer is the form given to TTwFutdsUseObj in MDIChildCreate, so the cast back is
// exact. The two numbers are not used.
void FuturesNotice(std::int32_t, std::int32_t, void* owner)
{
    static_cast<TWarrantBoardForm*>(owner)->OnFuturesBoard();
}

} // namespace

// Builds the controls and ties the events. The working objects are made later, in MDIChildCreate,
// so code that can run earlier has to test for them.
TWarrantBoardForm::TWarrantBoardForm(TComponent* owner) : TMDIChild(owner)
{
    SetName("WarrantBoardForm");
    SetCaption("相關報價");
    resize(392, 258);
    // The handler names must match the OnClick texts in ControlRows, for the binding goes by name.
    formbuilder::Build(this, "WarrantBoardForm", ControlRows,
                       formbuilder::Handlers(formbuilder::Handler("Button1Click", &TWarrantBoardForm::Button1Click),
                                             formbuilder::Handler("Button2Click", &TWarrantBoardForm::Button2Click),
                                             formbuilder::Handler("Button3Click", &TWarrantBoardForm::Button3Click),
                                             formbuilder::Handler("Button4Click", &TWarrantBoardForm::Button4Click)));
    // The grid's events are tied here because its row in the table lists none. The handlers get
    // row before column.
    AdvColumnGrid1->OnClickCell = [this](TAdvStringGrid* g, int r, int c) { AdvColumnGrid1ClickCell(g, r, c); };
    AdvColumnGrid1->OnDblClickCell = [this](TAdvStringGrid* g, int r, int c) { AdvColumnGrid1DblClickCell(g, r, c); };
    AdvColumnGrid1->OnGetAlignment = [this](TAdvStringGrid* g, int r, int c, TAlignment& h, TVAlignment& v) {
        AdvColumnGrid1GetAlignment(g, r, c, h, v);
    };
    AdvColumnGrid1->OnGetCellColor = [this](TAdvStringGrid* g, int r, int c, TGridDrawState s, TCellBrush& b,
                                            TCellFont& f) { AdvColumnGrid1GetCellColor(g, r, c, s, b, f); };
    AdvColumnGrid1->OnGridHint = [this](TAdvStringGrid* g, int r, int c, std::string& h) {
        AdvColumnGrid1GridHint(g, r, c, h);
    };
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    N1 = PopupMenu1->addAction("權證");
    N2 = PopupMenu1->addAction("相關");
    N3 = PopupMenu1->addAction("股票期貨");
    // The third action is left without a mark, so choosing the futures view keeps the marks of the
    // other two as they were.
    N1->setCheckable(true);
    N2->setCheckable(true);
    N1->setObjectName("N1");
    N2->setObjectName("N2");
    N3->setObjectName("N3");
    QObject::connect(N1, &QAction::triggered, this, [this] { N1Click(); });
    QObject::connect(N2, &QAction::triggered, this, [this] { N2Click(); });
    QObject::connect(N3, &QAction::triggered, this, [this] { N3Click(); });
    // The views are chosen from the grid's own menu (right button).
    AdvColumnGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position is relative to the grid and the menu wants screen coordinates. popup returns at
    // once, unlike exec.
    QObject::connect(AdvColumnGrid1, &QWidget::customContextMenuRequested, this,
                     [this](const QPoint& at) { PopupMenu1->popup(AdvColumnGrid1->mapToGlobal(at)); });
    OnCreate = [this] { MDIChildCreate(); };
    OnDestroy = [this] { MDIChildDestroy(); };
    OnResize = [this] { MDIChildResize(); };
    // Closing frees the form instead of hiding it.
    OnClose = [](TCloseAction& action) { action = caFree; };
    // Ends the three general subscriptions while the old handle is still valid. The symbol
    // registrations are not closed here: HandleChanged moves them when a new handle follows, and
    // MDIChildDestroy closes them at the end.
    OnBeforeDestroyHandle = [this](TComponent*) {
        if (!FRegistered)
            return;
        if (pricelink::CloseExchInfo)
            pricelink::CloseExchInfo(FRegistered);
        if (pricelink::CloseRelation)
            pricelink::CloseRelation(FRegistered);
        if (pricelink::CloseAcctInfo)
            pricelink::CloseAcctInfo(FRegistered);
    };
    OnHandleChanged = [this](TComponent*, HWND oldHandle, HWND newHandle) { HandleChanged(oldHandle, newHandle); };
    // Comes after the handle events are set, so that a handle change it causes reaches them.
    SetFormStyle(fsMDIChild);
}

// MDIChildDestroy may have run already through OnDestroy; the flag keeps the clean-up from running
// twice.
TWarrantBoardForm::~TWarrantBoardForm()
{
    if (!FDestroyed)
        MDIChildDestroy();
}

// Makes the working objects, reads the machine's settings and lays out the empty grid. No symbol
// is chosen here.
void TWarrantBoardForm::MDIChildCreate()
{
    FSymbol = std::make_unique<TSymbol>();
    FHintSymbol = std::make_unique<TSymbol>();
    FTick = std::make_unique<TTickBeat>();
    FSync = std::make_unique<TSyncCtrl>(this);
    FSync->OnSyncData = [this](TSyncItem* item) { OnSyncData(item); };
    FPager = std::make_unique<TPageManager>();
    FPager->Init();
    FStockWarrant = std::make_unique<TStockWarrant>();
    FStockWarrant->OnChange = [this](TStockWarrant&) { OnWarrantsChanged(); };
    const std::string root = BoardRootFolder();
    {
        TMemIniFile ini(root + "System/KinPrices.ini");
        FUnitAlign = ini.ReadInteger("System", "UnitAlign", 0);
    }
    // Starting values until a state is loaded. LoadState has its own default for a missing
    // SortMode, which is true.
    FSortMode = false;
    FSortField = 331;
    // The finder reports board changes through FuturesNotice, which leads back to OnFuturesBoard.
    FFinder = std::make_unique<TTwFutdsUseObj>(this, FuturesNotice);
    // This settings file is optional; without it FSortSwitch keeps its initial value.
    if (FileExists(root + "System/Switch.ini")) {
        TMemIniFile ini(root + "System/Switch.ini");
        FSortSwitch = ini.ReadInteger("WarrantSort", "Sort", 0);
    }
    AdvColumnGrid1->SetColor(clBlack);
    AdvColumnGrid1->setStyleSheet("QTableView { gridline-color: black; background-color: black; }");
    AdvColumnGrid1->SetFixedRows(0);
    AdvColumnGrid1->SetFixedCols(0);
    AdvColumnGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AdvColumnGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AdvColumnGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    AdvColumnGrid1->SetDefaultRowHeight(21);
    AdvColumnGrid1->SetRowCount(8);
    AdvColumnGrid1->SetColCount(6);
    const int widths[6] = {50, 50, 50, 64, 64, 64};
    for (int c = 0; c < 6; ++c)
        AdvColumnGrid1->SetColWidths(c, widths[c]);
    AdvColumnGrid1->setMouseTracking(true);
    Panel1->setStyleSheet("background-color: black;");
    for (TBitBtn* button : {Button1, Button2, Button3, Button4})
        button->setStyleSheet("QPushButton { background-color: #d4d0c8; color: black; }");
    // Remembers the handle under which symbols are registered. HandleChanged replaces it if the
    // window gets another one.
    FRegistered = Handle();
}

void TWarrantBoardForm::MDIChildDestroy()
{
    if (FDestroyed)
        return;
    // Set first: from here on WndProc passes messages straight to the base class, and a second
    // call returns at once.
    FDestroyed = true;
    // Registrations are closed before the lists are emptied, since CloseList needs the records to
    // know what to close.
    CloseList(FWarrants);
    CloseList(FFutures);
    FWarrants.clear();
    FFutures.clear();
    // The warrant list and the finder call back into this form, so they go while it is still
    // whole.
    FStockWarrant.reset();
    FFinder.reset();
    FSync.reset();
    FTick.reset();
    // A window opened separately must not clear the pointer to the shared one.
    if (_WarrantBoardForm == this)
        _WarrantBoardForm = nullptr;
}

// Does nothing while the window is inactive, so callers need not test for that. The store's
// functions are pointers that may be unset.
void TWarrantBoardForm::RegisterList(const std::vector<records::TQuoteSymbolRecord*>& list)
{
    if (!FActive || !FRegistered || !pricelink::RegisterSymbol)
        return;
    for (records::TQuoteSymbolRecord* r : list)
        if (r)
            pricelink::RegisterSymbol(FRegistered, r);
}

// Does not test FActive, because SetActive clears that flag before it calls this. The list keeps
// its records, so the same ones can be registered again later.
void TWarrantBoardForm::CloseList(const std::vector<records::TQuoteSymbolRecord*>& list)
{
    if (!FRegistered || !pricelink::CloseSymbol)
        return;
    for (records::TQuoteSymbolRecord* r : list)
        if (r)
            pricelink::CloseSymbol(FRegistered, r);
}

// Moves the subscriptions when the window handle is replaced. Without a new handle there is
// nothing to move to, and it returns.
void TWarrantBoardForm::HandleChanged(HWND oldHandle, HWND newHandle)
{
    if (!newHandle || !pricelink::OpenExchInfo)
        return;
    pricelink::OpenExchInfo(newHandle);
    if (pricelink::OpenRelation)
        pricelink::OpenRelation(newHandle);
    if (pricelink::OpenAcctInfo)
        pricelink::OpenAcctInfo(newHandle);
    // View 2 shows texts and has no list to move.
    const std::vector<records::TQuoteSymbolRecord*>* shown = FView == 1 ? &FWarrants : FView == 3 ? &FFutures : nullptr;
    if (shown && oldHandle && pricelink::CloseSymbol)
        for (records::TQuoteSymbolRecord* r : *shown)
            if (r)
                pricelink::CloseSymbol(oldHandle, r);
    // Must come before RegisterList, which registers under FRegistered.
    FRegistered = newHandle;
    if (shown)
        RegisterList(*shown);
}

// Makes the key's symbol the current one. It does not draw; callers follow with Refresh or a
// view's click handler.
void TWarrantBoardForm::SetSymbol(const records::TSymbolKey& key)
{
    records::TQuoteSymbolRecord* r = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
    if (!r && pricelink::FindSymbol && key.sexc != 0xFFFF) {
        // A saved or launched key names sub-exchange 0; a market that keys its listed stocks
        // without one still has the symbol.
        records::TSymbolKey any = key;
        any.sexc = 0xFFFF;
        r = pricelink::FindSymbol(&any);
    }
    ::OutputDebugString(("[TWarrantBoardForm] symbol " + std::to_string(key.exc) + "/" + std::to_string(key.sexc) +
                         " " + records::FieldString(key.sno) + (r ? " found" : " unknown"))
                            .c_str());
    // An unknown symbol clears the record alone; the key, texts and lists of the previous symbol
    // stay.
    if (!r) {
        FRecord = nullptr;
        return;
    }
    // The same record needs no new work. SetActive(false) sets FRecord to null, so after that the
    // same symbol does pass this test and is read again.
    if (r == FRecord)
        return;
    FRecord = r;
    // The store's own key, so that the text look-ups ask for what the store holds.
    FKey = r->Key;
    // FRecord and FKey already name the new symbol at this point, in case the warrant list calls
    // OnChange from within SetSymbol.
    FSymbol->Attach(r);
    FStockWarrant->SetSymbol(r);
    FListCopied = false;
    ReadTexts(FKey);
    SelectFutures(r);
}

void TWarrantBoardForm::SelectFutures(records::TQuoteSymbolRecord* record)
{
    // Whatever the selection gives, the old underlying's futures lose their registrations.
    CloseList(FFutures);
    FFutures.clear();
    // Without a futures board for the underlying the list stays empty.
    if (!FFinder->SelectUnderlying("", record, true))
        return;
    FFinder->UnderlyingFirst = false;
    FFinder->ListSymbols(CollectSymbol, 0, &FFutures);
}

// Replaces the three text lists. An unset function and a null text both leave the list empty, so
// no texts of the previous symbol remain.
void TWarrantBoardForm::ReadTexts(const records::TSymbolKey& key)
{
    FProps.clear();
    FStates.clear();
    if (const char* text = pricelink::GetStockProps ? pricelink::GetStockProps(&key) : nullptr)
        TStockProps(text).ForEachProp(CollectText, &FProps);
    // Reads by FKey and not by the argument, so FKey must be up to date before this method is
    // called.
    ReadInfos();
    if (const char* text = pricelink::GetStockState ? pricelink::GetStockState(&key) : nullptr)
        TStockState(text).ForEachState(CollectText, &FStates);
}

void TWarrantBoardForm::ReadInfos()
{
    FInfos.clear();
    if (const char* text = pricelink::GetStockInfos ? pricelink::GetStockInfos(&FKey) : nullptr)
        TStockInfos(text).ForEachInfo(CollectText, &FInfos);
}

// Draws the current view and then closes the registrations that the other views held. An inactive
// window draws nothing.
void TWarrantBoardForm::Refresh()
{
    if (!FActive)
        return;
    if (FView == 2) {
        RenderLines();
    } else if (FView == 1) {
        RenderWarrants();
        // Widths found for the previous contents must not carry over, so they are zeroed before
        // the columns are fitted.
        FWidths.fill(0);
        FitColumns();
    } else if (FView == 3) {
        RenderFuturesTitle();
        RenderFuturesRows();
        FWidths.fill(0);
        FitColumns();
    }
    // Closes without emptying: the records stay listed although their quotes are no longer wanted.
    // In view 2 this applies to both lists.
    if (FView != 3)
        CloseList(FFutures);
    if (FView != 1)
        CloseList(FWarrants);
}

// Called by TStockWarrant after its list changed. Clearing FListCopied marks the form's own copy
// as out of date, also when another view is showing.
void TWarrantBoardForm::OnWarrantsChanged()
{
    ::OutputDebugString(("[TWarrantBoardForm] warrants " + std::to_string(FStockWarrant->Related().size()) +
                         (FStockWarrant->CurrentBoard() ? " on its board" : " without a board"))
                            .c_str());
    FListCopied = false;
    if (FView == 1 && AdvColumnGrid1)
        RenderWarrants();
}

// New board contents change the rows alone; the title is drawn by Refresh.
void TWarrantBoardForm::OnFuturesBoard()
{
    if (FView == 3)
        RenderFuturesRows();
}

void TWarrantBoardForm::SetOuterBounds(int left, int top, int width, int height)
{
    // Inside an MDI area the subwindow is the outer frame, so the bounds go to it; a free-standing
    // form takes them itself.
    if (QMdiSubWindow* sub = MDISubWindow())
        sub->setGeometry(left, top, width, height);
    else
        SetBounds(left, top, width, height);
    MDIChildResize();
}

// A number other than 1 to 3 keeps the current view; the layout and the showing happen in either
// case.
void TWarrantBoardForm::DisplayChange(int view)
{
    if (view == 1)
        N1Click();
    else if (view == 2)
        N2Click();
    else if (view == 3)
        N3Click();
    MDIChildResize();
    Show();
}

// Takes a symbol from a linked window. Items with another Id, without data or shorter than a key
// are ignored.
void TWarrantBoardForm::OnSyncData(TSyncItem* item)
{
    if (!item || item->Id != 0 || item->Size < static_cast<std::int32_t>(sizeof(records::TSymbolKey)) || !item->Data)
        return;
    records::TSymbolKey key{};
    std::memcpy(&key, item->Data, sizeof key);
    // The bytes come from another window, so the terminator is forced before the code is used as a
    // string.
    key.sno[sizeof key.sno - 1] = 0;
    records::TQuoteSymbolRecord* r = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
    // This look-up uses the exact key. If it finds nothing while a record is set, the call goes on
    // to SetSymbol, which also tries without a sub-exchange.
    if (r == FRecord)
        return;
    SetSymbol(key);
    Refresh();
}

// Sorts quote notices by format and subtype. The meaning of wParam changes with the format: a
// record pointer for format 1, an exchange number in the low byte for format 9.
void TWarrantBoardForm::QuoteNotice(WPARAM wParam, LPARAM lParam)
{
    const int format = QuoteNoticeFormat(lParam);
    const int subtype = QuoteNoticeSubtype(lParam);
    if (format == 1) {
        if (FView != 1 && FView != 3)
            return;
        auto* record = reinterpret_cast<records::TQuoteSymbolRecord*>(wParam);
        // Rows 0 and 1 are title and column heads. Each quote row keeps its record as the object
        // of column 0, so a row is found by comparing addresses; a record on no row changes
        // nothing.
        for (int row = 2; row < AdvColumnGrid1->RowCount(); ++row)
            if (record && AdvColumnGrid1->Objects(0, row) == record) {
                if (FView == 1)
                    WarrantRow(row, record);
                else
                    FuturesRow(row, record);
            }
        CheckColumns();
    } else if (format == 9 && subtype == 16) {
        // A new symbol list of exchange 1 can change the warrants' records, so the copied list is
        // marked for renewal; nothing is drawn yet.
        if (FView == 1 && (wParam & 0xFF) == 1)
            FListCopied = false;
    } else if (format == 9 && subtype == 17) {
        if ((wParam & 0xFF) == (FKey.exc & 0xFF)) {
            // SetSymbol returns early if the record is unchanged and then leaves the texts alone.
            // The information texts are therefore read again below, and view 2 is drawn once more
            // because Refresh still used the old ones.
            SetSymbol(FKey);
            Refresh();
            ReadInfos();
            if (FView == 2)
                RenderLines();
        }
    } else if (format == 10) {
        Refresh();
    }
}

void TWarrantBoardForm::SetActive(bool active)
{
    if (active == FActive)
        return;
    // Set before the lists are registered, since RegisterList does nothing while this flag is
    // false.
    FActive = active;
    if (!active) {
        FRecord = nullptr;
        CloseList(FWarrants);
        CloseList(FFutures);
        return;
    }
    // The lists outlived the inactive time, so the shown one can be registered again without
    // choosing the symbol anew.
    if (FView == 1)
        RegisterList(FWarrants);
    else if (FView == 3)
        RegisterList(FFutures);
    Refresh();
}

void TWarrantBoardForm::showEvent(QShowEvent* event)
{
    TMDIChild::showEvent(event);
    // A show event can come before MDIChildCreate has made the pager; the window is not made
    // active then.
    if (!FDestroyed && FPager)
        SetActive(true);
}

LRESULT TWarrantBoardForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (FDestroyed)
        return TMDIChild::WndProc(msg, wParam, lParam);
    switch (msg) {
    case WM_USER + 5:
        // Zero is no request. Otherwise bit 4 decides: 2 turns the window inactive, 4 or 6 makes
        // it active.
        if (wParam != 0)
            SetActive((wParam & 4) != 0);
        return 0;
    case WM_QUOTEUPDATE:
        // Quote notices that reach an inactive window are dropped; SetActive draws afresh when it
        // is turned on again.
        if (FActive)
            QuoteNotice(wParam, lParam);
        return 0;
    case VNTR_SYNCLINK:
        if (FSync)
            FSync->ReceiveSync(reinterpret_cast<const TSyncNotice*>(lParam));
        return 0;
    case deskapi::VNTR_CUSTOMNOTICE:
        // With wParam 1 the host passes a symbol record. The one already shown is skipped, so
        // nothing is redrawn for it.
        if (wParam == 1 && lParam && reinterpret_cast<void*>(lParam) != FRecord) {
            auto* record = reinterpret_cast<records::TQuoteSymbolRecord*>(lParam);
            SetSymbol(record->Key);
            Refresh();
        }
        return 0;
    default:
        return TMDIChild::WndProc(msg, wParam, lParam);
    }
}

// ---- saved state ------------------------------------------------------------------------------

void TWarrantBoardForm::SaveState(TMemIniFile& ini) const
{
    ini.WriteInteger("KinPrices-System", "Version", kStateVersion);
    ini.WriteString("KinPrices-System", "Section", FSection);
    // View, symbol and sorting are stored under a set named after the section: "Mode1" gives
    // "KinPrices-SetMode1". LoadState builds the same name.
    const std::string set = "KinPrices-Set" + FSection;
    ini.WriteInteger(set, "ShowMode", FView);
    ini.WriteInteger(set, "SymKey-mExch", FKey.exc);
    ini.WriteInteger(set, "SymKey-sExch", FKey.sexc);
    ini.WriteString(set, "SymKey-Symbol", records::FieldString(FKey.sno));
    ini.WriteInteger(set, "SortField", FSortField);
    ini.WriteBool(set, "SortMode", FSortMode);
}

void TWarrantBoardForm::LoadState(const TMemIniFile& ini)
{
    // The section name is looked for in two places and falls back to "Mode1". SaveState writes it
    // to the second, so a name found in the first takes precedence over a saved one.
    std::string section = ini.ReadString("Symtem", "Section", "");
    if (section.empty())
        section = ini.ReadString("KinPrices-System", "Section", "");
    if (section.empty())
        section = "Mode1";
    FSection = section;
    const std::string set = "KinPrices-Set" + section;
    int view = ini.ReadInteger(set, "ShowMode", 1);
    // A stored 0 or 4 would match no view, so it becomes view 1.
    if (view < 1 || view > 3)
        view = 1;
    records::TSymbolKey key{};
    key.exc = static_cast<std::uint16_t>(ini.ReadInteger(set, "SymKey-mExch", 1));
    // The cast turns -1 into 0xFFFF, the value SetSymbol uses for a symbol without a sub-exchange.
    key.sexc = static_cast<std::uint16_t>(ini.ReadInteger(set, "SymKey-sExch", 0));
    std::string code = ini.ReadString(set, "SymKey-Symbol", "2330");
    // A code longer than a key holds names no symbol; it is never cut into another one.
    if (code.size() <= kMaxCode)
        std::memcpy(key.sno, code.data(), code.size());
    FSortField = ini.ReadInteger(set, "SortField", 331);
    FSortMode = ini.ReadBool(set, "SortMode", true);
    // Set before SetSymbol, so that drawing started by the symbol change is for the view being
    // loaded.
    FView = view;
    // An empty or overlong code leaves the key's text empty, and the window then has no current
    // symbol.
    if (key.sno[0])
        SetSymbol(key);
    else
        FRecord = nullptr;
    // The click handlers switch the view as the menu does, after symbol and sort order are in
    // place.
    if (view == 1)
        N1Click();
    else if (view == 2)
        N2Click();
    else
        N3Click();
}

// Reads the stream as ini text in memory and leaves the rest to the other LoadState. A null stream
// leaves the window as it is.
void TWarrantBoardForm::LoadState(TStream* stream)
{
    if (!stream)
        return;
    TMemIniFile ini("");
    ini.LoadFromStream(stream);
    LoadState(ini);
}

// Counterpart of the stream LoadState: the state is gathered in memory and written in one go; a
// null stream is ignored.
void TWarrantBoardForm::SaveState(TStream* stream)
{
    if (!stream)
        return;
    TMemIniFile ini("");
    SaveState(ini);
    ini.SaveToStream(stream);
}
