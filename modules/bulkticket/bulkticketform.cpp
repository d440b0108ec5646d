/*
 * Runs the batch order window: rows of tickets sit in boxes keyed by a letter or by the chase or
 * inventory key, and the active tab's box is shown through a grid adapter. Window messages bring
 * rows in; each row owns its own copy of the ticket. A tab change picks the box, redraws the
 * select-all button and recounts the totals. InitForm must run before the boxes are used, and
 * DestroyForm undoes it. A running send walks the same rows, so freeing, reloading and clearing
 * wait for it. The flag dirty_ tells a reload to save before it loads.
 */
#include "modules/bulkticket/bulkticketform.h"

#include "modules/bulkticket/shared/apreport.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/contracts/orderconfig.h"
#include "common/contracts/ordernotices.h"
#include "common/forms/moduleframe.h"
#include "common/forms/moduleroutines.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderform.h"
#include "common/quotes/symbol.h"
#include "common/records/batchclip.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/recordtypes.h"
#include "common/records/ticketrequests.h"
#include "components/controls/pages.h"
#include "components/forms/formbuilder.h"
#include "platform/core/debugoutput.h"
#include "platform/core/library.h"
#include "platform/core/list.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/streams.h"
#include "platform/core/textcodec.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

using records::TAG_BULKTICKETDATA;

namespace {

using TBulkTicketControlRow = formbuilder::TControlRow<TBulkTicketForm, TPanel, TPageControles, TTabSheetes, TBitBtn,
                                                       TAdvColumnGrid, TUpDown, TLabel>;

// The window's controls: name, member, parent, place and size, design properties, events.
const TBulkTicketControlRow ControlRows[] = {
    {"Panel1", &TBulkTicketForm::Panel1, "BulkTicketForm", 0, 0, 470, 24,
     "Align=alTop\nBevelOuter=bvNone\nVisible=False", ""},
    {"PageControl1", &TBulkTicketForm::PageControl1, "Panel1", 0, 0, 470, 24, "Align=alClient", ""},
    {"TabSheet1", &TBulkTicketForm::TabSheet1, "PageControl1", 0, 0, 0, 0, "Caption=批次下單匣", ""},
    {"PanelTabs", &TBulkTicketForm::PanelTabs, "BulkTicketForm", 0, 24, 470, 24, "Align=alTop\nBevelOuter=bvNone", ""},
    {"PageControles1", &TBulkTicketForm::PageControles1, "PanelTabs", 0, 0, 410, 24, "Tag=6\nTabWidth=35\nTabHeight=20",
     "OnChange=PageControles1Change"},
    {"TabSheetes1", &TBulkTicketForm::TabSheetes1, "PageControles1", 0, 0, 0, 0, "Caption=A", ""},
    {"TabSheetes2", &TBulkTicketForm::TabSheetes2, "PageControles1", 0, 0, 0, 0, "Caption=B", ""},
    {"TabSheetes3", &TBulkTicketForm::TabSheetes3, "PageControles1", 0, 0, 0, 0, "Caption=C", ""},
    {"TabSheetes4", &TBulkTicketForm::TabSheetes4, "PageControles1", 0, 0, 0, 0, "Caption=D", ""},
    {"TabSheetes5", &TBulkTicketForm::TabSheetes5, "PageControles1", 0, 0, 0, 0, "Caption=E", ""},
    {"TabSheetes6", &TBulkTicketForm::TabSheetes6, "PageControles1", 0, 0, 0, 0, "Caption=F", ""},
    {"TabSheetes7", &TBulkTicketForm::TabSheetes7, "PageControles1", 0, 0, 0, 0, "Caption=G", ""},
    {"TabSheetes8", &TBulkTicketForm::TabSheetes8, "PageControles1", 0, 0, 0, 0, "Caption=H", ""},
    {"btnPageControlUp", &TBulkTicketForm::btnPageControlUp, "PanelTabs", 412, 1, 28, 22, "Caption=▲",
     "OnClick=btnPageControlUpClick"},
    {"btnPageControlDown", &TBulkTicketForm::btnPageControlDown, "PanelTabs", 441, 1, 28, 22, "Caption=▼",
     "OnClick=btnPageControlDownClick"},
    {"PanelBtn", &TBulkTicketForm::PanelBtn, "BulkTicketForm", 0, 48, 470, 52, "Align=alTop\nBevelOuter=bvNone", ""},
    {"BitBtn1", &TBulkTicketForm::BitBtn1, "PanelBtn", 4, 4, 56, 22, "Caption=匯入", "OnClick=BitBtn1Click"},
    {"BitBtn2", &TBulkTicketForm::BitBtn2, "PanelBtn", 4, 27, 56, 22, "Caption=設定", "OnClick=BitBtn2Click"},
    {"LabelStock", &TBulkTicketForm::LabelStock, "PanelBtn", 66, 2, 200, 16, "Caption=股  票委託數 :", ""},
    {"LabelBits", &TBulkTicketForm::LabelBits, "PanelBtn", 66, 18, 200, 16, "Caption=零  股委託數 :", ""},
    {"LabelFuture", &TBulkTicketForm::LabelFuture, "PanelBtn", 268, 2, 200, 16, "Caption=期  貨委託數 :", ""},
    {"LabelOption", &TBulkTicketForm::LabelOption, "PanelBtn", 268, 18, 200, 16, "Caption=選擇權委託數 :", ""},
    {"LabelIntFut", &TBulkTicketForm::LabelIntFut, "PanelBtn", 66, 34, 200, 16, "Caption=國  外委託數 :", ""},
    {"AmountPanel", &TBulkTicketForm::AmountPanel, "PanelBtn", 268, 2, 200, 17, "BevelOuter=bvNone\nVisible=False", ""},
    {"Label1", &TBulkTicketForm::Label1, "AmountPanel", 0, 0, 64, 16, "Caption=金額合計:", ""},
    {"LabelTotalSum", &TBulkTicketForm::LabelTotalSum, "AmountPanel", 64, 0, 136, 16, "Caption=--", ""},
    {"panelButton", &TBulkTicketForm::panelButton, "BulkTicketForm", 0, 470, 470, 32,
     "Align=alBottom\nBevelOuter=bvNone", ""},
    {"btnPageUp", &TBulkTicketForm::btnPageUp, "panelButton", 4, 4, 70, 24, "Caption=上一頁", "OnClick=btnPageUpClick"},
    {"btnPageDown", &TBulkTicketForm::btnPageDown, "panelButton", 78, 4, 70, 24, "Caption=下一頁",
     "OnClick=btnPageDownClick"},
    {"btnBatchDelete", &TBulkTicketForm::btnBatchDelete, "panelButton", 240, 4, 80, 24, "Caption=清除資料",
     "OnClick=btnBatchDeleteClick"},
    {"btnBulkTicket", &TBulkTicketForm::btnBulkTicket, "panelButton", 326, 4, 140, 24, "Caption=批次下單",
     "OnClick=btnBulkTicketClick"},
    {"btnSetMultipleArticle", &TBulkTicketForm::btnSetMultipleArticle, "panelButton", 152, 4, 1, 1,
     "Caption=設定倍數商品\nVisible=False", ""},
    {"btnConditionOrder", &TBulkTicketForm::btnConditionOrder, "panelButton", 154, 4, 1, 1,
     "Caption=條件下單\nVisible=False", ""},
    {"advGridBatch", &TBulkTicketForm::advGridBatch, "BulkTicketForm", 0, 100, 470, 370, "", ""},
    {"LeftRightGrid", &TBulkTicketForm::LeftRightGrid, "BulkTicketForm", 420, 440, 34, 17, "Visible=False", ""},
};

// A record of the order data store's tab style pool (a vector of them).
struct TTabStyleRecord {
    TTabStyleHead Head;
    char Url[128];
    char Encode[20];
    char Decode[20];
    std::int32_t Color;
    TList* Extras;
};
// The pool is read in place as a vector of these records, so the layout has to match the store's.
// The two sizes differ by the width of the Extras pointer: 232 bytes stand before it, plus 4 or 8.
VANTORO_RECORD_SIZE(TTabStyleRecord, 236, 240);

constexpr int kBatchBoard = 16;
const TTabStyleHead OwnTabStyle = {"\xA7\x59\xAE\xC9\xA6\x5E\xB3\xF8", "BulkTicket"};
// The number of sheets on the tab row, special boxes and letters together; Sheet's array and the
// loops in LayoutTabs rely on it.
constexpr int kTabCount = 8;
constexpr const char* ChaseCaption = "追價";
constexpr const char* InventoryCaption = "庫存";
constexpr const char* QernInventoryCaption = "部位";

// The time-in-force tables: code and text, ended by an empty code.
struct TTifEntry {
    const char* Code;
    const char* Text;
};
constexpr TTifEntry StockTif[] = {
    {"ROD", "ROD當盤有效"}, {"IOC", "IOC立刻成交否則取消"}, {"FOK", "FOK全部成交否則取消"}, {"", ""}};
constexpr TTifEntry ForeignTif[] = {{"ROD", "ROD當日有效"},
                                    {"FOK", "FOK成交否則取消"},
                                    {"FAK", "FAK成交後取消原委託單"},
                                    {"MTL", "MTL最佳委託價"},
                                    {"MIT", "MIT觸價轉市價"},
                                    {"SLO", "SLO觸價委託"},
                                    {"", ""}};

// Copies the codes up to the empty one that ends the table, which is left out: StockTif gives ROD,
// IOC and FOK. A table without that end entry would be copied whole.
template <std::size_t N>
std::vector<std::string> TifCodes(const TTifEntry (&table)[N])
{
    std::vector<std::string> codes;
    for (const TTifEntry& e : table) {
        if (!*e.Code)
            break;
        codes.emplace_back(e.Code);
    }
    return codes;
}

} // namespace

// One stream for the whole module, made on first use. The settings dialog is handed it and
// ExportParam copies it out, so its content belongs to no single window.
TMemoryStream& BulkTicketParams()
{
    static TMemoryStream stream;
    return stream;
}

TBulkTicketForm::TBulkTicketForm(TComponent* owner, std::int16_t sideFilter)
    : TMDIChild(owner), boxes_(std::make_unique<records::TBatchData>()), sideFilter_(sideFilter)
{
    SetName("BulkTicketForm");
    SetCaption("批次下單匣");
    resize(470, 502);
    // The bottom row (上一頁 ... 批次下單) and the tab row are laid out at their design places:
    // never narrower than them, so that a frame that has less room scrolls to them instead. The
    // grid takes what is left between the top rows and the bottom row, so a window shorter than
    // its design keeps the bottom row in sight; never shorter than those rows and two grid rows.
    setMinimumSize(470, 100 + 2 * 45 + 32);
    // The handler names here must match the names in the OnClick and OnChange texts of
    // ControlRows, since the binding goes by name.
    formbuilder::Build(this, "BulkTicketForm", ControlRows,
                       formbuilder::Handlers(
                           formbuilder::Handler("btnPageControlUpClick", &TBulkTicketForm::btnPageControlUpClick),
                           formbuilder::Handler("btnPageControlDownClick", &TBulkTicketForm::btnPageControlDownClick),
                           formbuilder::Handler("PageControles1Change", &TBulkTicketForm::PageControles1Change),
                           formbuilder::Handler("btnPageUpClick", &TBulkTicketForm::btnPageUpClick),
                           formbuilder::Handler("btnPageDownClick", &TBulkTicketForm::btnPageDownClick),
                           formbuilder::Handler("btnBatchDeleteClick", &TBulkTicketForm::btnBatchDeleteClick),
                           formbuilder::Handler("btnBulkTicketClick", &TBulkTicketForm::btnBulkTicketClick),
                           formbuilder::Handler("BitBtn1Click", &TBulkTicketForm::BitBtn1Click),
                           formbuilder::Handler("BitBtn2Click", &TBulkTicketForm::BitBtn2Click)));
    // The grid's and the pager's own events are not the builder's kinds: bound here by name.
    plat::SetAlignOf(advGridBatch, alClient);
    advGridBatch->SetColCount(5);
    advGridBatch->SetDefaultColWidth(92);
    advGridBatch->SetDefaultRowHeight(45);
    advGridBatch->SetFixedRowHeight(45);
    advGridBatch->OnGetAlignment = [this](TAdvStringGrid* g, int row, int col, TAlignment& h, TVAlignment& v) {
        advGridBatchGetAlignment(g, row, col, h, v);
    };
    advGridBatch->OnButtonClick = [this](TAdvStringGrid* g, int col, int row) { advGridBatchButtonClick(g, col, row); };
    advGridBatch->OnMouseMove = [this](TAdvStringGrid* g, int x, int y) { advGridBatchMouseMove(g, x, y); };
    // The sign of the wheel step picks the direction: below zero is down, anything else up.
    advGridBatch->OnMouseWheel = [this](TAdvStringGrid* g, int delta, bool& handled) {
        if (delta < 0)
            advGridBatchMouseWheelDown(g, handled);
        else
            advGridBatchMouseWheelUp(g, handled);
    };
    // The grid's pop-up menu: the font set-up (only with TypeFace) and the export.
    popupMenu_ = new QMenu(this);
    popupMenu_->setObjectName("PopupMenu1");
    QAction* n2 = popupMenu_->addAction("字型設定");
    n2->setObjectName("N2");
    QObject::connect(n2, &QAction::triggered, this, [this] { N2Click(nullptr); });
    QAction* n3 = popupMenu_->addAction("回報轉檔");
    n3->setObjectName("N3");
    QObject::connect(n3, &QAction::triggered, this, [this] { N3Click(nullptr); });
    advGridBatch->setContextMenuPolicy(Qt::CustomContextMenu);
    // The font entry is reached by its position, so it has to stay the first action added. It is
    // shown or hidden at each opening, because the TypeFace library is loaded by InitForm, after
    // this menu is built.
    QObject::connect(advGridBatch, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        popupMenu_->actions().at(0)->setVisible(typeFace_ != 0);
        popupMenu_->popup(advGridBatch->viewport()->mapToGlobal(at));
        OutputDebugString("[TBulkTicketForm] pop-up menu");
    });
    LeftRightGrid->OnClick = [this](TComponent* sender, TUDBtnType button) {
        LeftRightGridClick(sender, button == btNext ? 0 : 1);
    };
    plat::AlignChildren(this);
    OnCreate = [this] { FormCreate(); };
    OnDestroy = [this] { DestroyForm(); };
    // Closing frees the form, so its teardown runs through DestroyForm and not through a hidden
    // window kept for later.
    OnClose = [](TCloseAction& action) { action = caFree; };
    SetFormStyle(MDIClientOf(owner) ? fsMDIChild : fsNormal);
}

// Covers a form deleted without its OnDestroy event; when that event has already run, DestroyForm
// finds initialised_ false and returns.
TBulkTicketForm::~TBulkTicketForm()
{
    DestroyForm();
}

// Has no effect when a host has already called InitForm with a BookKeep of its own, since the
// first call wins.
void TBulkTicketForm::FormCreate()
{
    InitForm(nullptr, false);
}

// Counts as off line when the binding itself is missing. Layout, paging and deletion all do
// nothing in that state.
bool TBulkTicketForm::LinkUp() const
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

// ---- set-up and teardown ----

void TBulkTicketForm::InitForm(TBookKeepInterface* bookKeep, bool singleLine)
{
    if (initialised_)
        return;
    if (!bookKeep) {
        // The form owns a BookKeep it makes itself; one passed in stays the caller's. DestroyForm
        // deletes by this flag.
        bookKeep_ = new TBookKeepInterface(this, moduleframe::ModuleApplication());
        ownsBookKeep_ = true;
    } else {
        bookKeep_ = bookKeep;
        ownsBookKeep_ = false;
    }
    // Has to come before the packet type is read below, because that goes through cfgCover_
    // without a null check.
    CreateConfigBindings();
    CreateTicketKitBinding();

    std::fill(std::begin(counts_), std::end(counts_), 0);
    singleLine_ = singleLine;
    const std::int32_t packet = cfgCover_->GetPacketOrderType();
    // Two bits of the packet type turn the special boxes on: 0x08 the chase box, 0x10 the
    // inventory box, and 0x18 both. Each one takes a tab from the letters.
    chaseOn_ = (packet & 0x08) != 0;
    inventoryOn_ = (packet & 0x10) != 0;

    const int status = deskapi::GetMDIChildStatus ? deskapi::GetMDIChildStatus(this) : 0;
    adapter_ = std::make_unique<TApBatchReport>(advGridBatch, bookKeep_, status);
    adapter_->CreateGrid();
    adapter_->SetSingleLine(singleLine_);
    // The engine took the click event; the form chains its check-box reading behind it.
    auto engineClick = advGridBatch->OnClickCell;
    advGridBatch->OnClickCell = [this, engineClick](TAdvStringGrid* g, int row, int col) {
        if (engineClick)
            engineClick(g, row, col);
        // A click counts as a change of the check box only below the title row and when the box
        // shown differs from the row's Flag. Any other click, such as one on a text cell, goes to
        // the time-in-force list.
        bool state = false;
        auto* record = static_cast<TAG_BULKTICKETDATA*>(g->Objects(0, row));
        if (row > 0 && g->GetCheckBoxState(col, row, state) && record && (record->Flag != 0) != state)
            advGridBatchCheckBoxClick(g, col, row, state);
        else
            OpenTimeInForceList(col, row);
    };
    // The earlier handler is kept so that it still runs first and can be put back by DestroyForm.
    // The current box is then given to the adapter again, to fit the new size.
    savedResize_ = advGridBatch->OnResize;
    advGridBatch->OnResize = [this](TAdvStringGrid* g) {
        if (savedResize_)
            savedResize_(g);
        if (currentBox_ && adapter_)
            adapter_->SetData(currentBox_, 0, false);
    };

    stockTif_ = TifCodes(StockTif);
    futureTif_ = TifCodes(StockTif);
    foreignTif_ = TifCodes(ForeignTif);

    // The lists hold plain pointers, so the rows are freed first; clearing the map alone would
    // destroy the lists and leak the rows and tickets.
    ClearBoxRows();
    boxes_->Lists.clear();
    if (chaseOn_)
        boxes_->Lists[records::BatchRecoveryKey] = std::make_unique<TList>();
    if (inventoryOn_)
        boxes_->Lists[records::BatchReservesKey] = std::make_unique<TList>();
    const int n = LettersPerPage();
    // Makes a list for each letter up to Z. With six letters a page there are five pages; the last
    // begins at Y, and its four places after Z are skipped.
    for (int p = 0; p < PageCount(); ++p)
        for (int j = 0; j < n; ++j) {
            const int letter = 'A' + p * n + j;
            if (letter <= 'Z')
                boxes_->Lists[letter] = std::make_unique<TList>();
        }

    LoadTypeFace();
    // Set once the boxes and the adapter exist, as reload, clear and teardown all return early
    // without it.
    initialised_ = true;

    panelButton->SetVisible(!singleLine_);
    if (cfgCover_->GetShowVKNBatchMode()) {
        if (cfgCover_->GetVKNModeType() == 1)
            BitBtn2->SetVisible(false); // that mode's import asks for its workbook every time
        AmountPanel->SetVisible(true);
        LabelStock->SetVisible(false);
        LabelBits->SetVisible(false);
        LabelFuture->SetVisible(true);
        LabelOption->SetVisible(true);
        LabelIntFut->SetVisible(true);
        // The cash, margin and short lines take the places of the stock and odd-lot lines.
        LabelFuture->move(LabelStock->pos());
        LabelOption->move(LabelBits->pos());
        AmountPanel->SetColor(TColor(0xB3FFFF));
        PanelBtn->SetColor(TColor(0xB3FFFF));
        btnBulkTicket->SetColor(TColor(0x8000FF));
    } else {
        AmountPanel->SetVisible(false);
        for (TLabel* label : {LabelStock, LabelBits, LabelFuture, LabelOption, LabelIntFut})
            label->SetVisible(true);
    }
    const bool qmrx = cfgCover_->GetOrderFormQMRX();
    if (qmrx)
        Panel1->SetVisible(true);

    dirty_ = false;
    ApplyColours();
    // This call and the next return at once while the link is down, which is why the grid is given
    // its board separately below.
    LayoutTabs(0);
    SelectBatchKind();
    if (!LinkUp() && adapter_) {
        // Before the log-in the grid has no box to show, but its columns carry their titles.
        try {
            adapter_->SelectBoard(kBatchBoard);
            adapter_->SetData(nullptr, 0, false);
        } catch (const std::out_of_range&) {
            // Without the order data store's board pool the grid stays as it is.
        }
    }
    RefreshSummaries(1);
    PageControles1->SetStyle(qmrx ? tsButtons : tsTabs);
    PageControles1->setActiveColorOn(!qmrx);
}

void TBulkTicketForm::DestroyForm()
{
    if (!initialised_)
        return;
    // Cleared before the wait for the send: the events handled during that wait may ask for a
    // reload or a clear, and both then return at once instead of working on boxes about to go.
    initialised_ = false;
    ReleaseTypeFace();
    WaitForSendEnd();
    if (bookKeep_) {
        (void)GetOwnerKey();
        // The chase tickets get their first prices back before the save, so the file does not keep
        // the prices set in the meantime.
        RestoreChasePrices();
        if (bookkeep::SaveBatchDataToFile)
            bookkeep::SaveBatchDataToFile(0, boxes_.get());
    }
    // The grid lets go of the rows before they are freed below.
    if (adapter_)
        adapter_->SetData(nullptr, 0, false);
    currentBox_ = nullptr;
    firstPrices_.clear();
    ClearBoxRows();
    boxes_->Lists.clear();
    stockTif_.clear();
    futureTif_.clear();
    foreignTif_.clear();
    if (advGridBatch)
        advGridBatch->OnResize = savedResize_;
    adapter_.reset();
    ticketKit_.reset();
    cfgCover_.reset();
    orderConfig_.reset();
    if (bookKeep_ && ownsBookKeep_) {
        // The form is taken off BookKeep's list before the object is deleted; a BookKeep owned by
        // the caller is left as it is.
        bookKeep_->RemoveFormPtr(this);
        delete bookKeep_;
    }
    bookKeep_ = nullptr;
}

// Blocks the caller but keeps handling events, up to 50 ms at a time, so that the send can go on
// and finish. Code run from those events may find the form half torn down.
void TBulkTicketForm::WaitForSendEnd()
{
    // The send walks the rows on this thread between events; rows go only once it is over.
    while (sending_)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// ---- settings ----

void TBulkTicketForm::ImportParam(TStream* params)
{
    ReadSettings(params);
}

void TBulkTicketForm::ExportParam(TStream* params)
{
    if (params)
        BulkTicketParams().SaveToStream(params);
}

// Claims every short cut without acting on it; the keys that do something come in through SendKey.
void TBulkTicketForm::ShortCutEvent(TWMKey*, bool* handled)
{
    if (handled)
        *handled = true;
}

void TBulkTicketForm::ReadSettings(TStream* params)
{
    // An empty or missing stream leaves the side filter and kind as they were, but the boxes are
    // reloaded in either case.
    if (params && params->Size() > 0) {
        std::string text(static_cast<std::size_t>(params->Size()), '\0');
        // Back to the start first, since a stream that was just written stands at its end and
        // would give no text.
        params->SetPosition(0);
        params->Read(text.data(), static_cast<int>(text.size()));
        TStringList lines;
        lines.SetText(text);
        TMemIniFile ini("");
        ini.SetStrings(&lines);
        // A missing entry gives 2, which admits both sides.
        sideFilter_ = static_cast<std::int16_t>(ini.ReadInteger("BatchSection", "BuySellType", 2));
        batchKind_ = ini.ReadInteger("BatchSection", "BatchType", 16);
    }
    ReloadBatchData(true);
}

// ---- boxes ----

std::string TBulkTicketForm::GetOwnerKey() const
{
    records::TOrderLoginRecord* login = brokerlink::OrderFirstAccount ? brokerlink::OrderFirstAccount() : nullptr;
    if (!login)
        return {};
    // A blank login kind makes the key from the broker's name and the identity number, any other
    // kind from the company code and account number. Without a login the key is empty.
    if (login->LoginKind == ' ') {
        const std::string broker = cfgCover_ ? cfgCover_->GetBrokerName() : std::string("REdudav");
        return broker + records::FieldString(login->IdentityNo);
    }
    return records::FieldString(login->CompanyCode) + records::FieldString(login->AccountNo);
}

void TBulkTicketForm::ReloadBatchData(bool clearFirst)
{
    if (!initialised_)
        return;
    // A send walks rows of the boxes from inside its confirmation list's loop: the reload waits
    // for it to end (EndSend runs it).
    if (sending_) {
        pendingReload_ = true;
        // Several reloads may be asked for during one send and are merged into one: a single
        // request to clear first is enough to make the merged one clear.
        pendingReloadClear_ = pendingReloadClear_ || clearFirst;
        return;
    }
    (void)GetOwnerKey();
    // Unsaved rows are written before the load reads the store, or the load would bring back the
    // older state and lose them.
    if (dirty_) {
        RestoreChasePrices();
        if (bookkeep::SaveBatchDataToFile)
            bookkeep::SaveBatchDataToFile(0, boxes_.get());
        dirty_ = false;
    }
    // Order matters: the grid and currentBox_ drop the list before its rows are freed, so that no
    // redraw reaches a deleted row.
    if (clearFirst) {
        if (adapter_)
            adapter_->SetData(nullptr, 0, false);
        currentBox_ = nullptr;
        ClearBoxRows();
    }
    if (bookkeep::LoadBatchDataFromFile)
        bookkeep::LoadBatchDataFromFile(0, boxes_.get());
    // Makes the next RefreshCurrentBox hand the list over again instead of just redrawing.
    gridChanged_ = false;
    LayoutTabs(0);
    SelectBatchKind();
    RefreshSummaries(1);
}

// Frees a row with its ticket, but not its Report or Extra, which belong to others. The saved
// first price goes first, because it is keyed by the ticket's address: a new ticket at the same
// address would inherit it. During a send the row is set aside, not deleted, as the send may still
// be on it.
void TBulkTicketForm::FreeRow(TAG_BULKTICKETDATA* row)
{
    if (!row)
        return;
    ForgetTicket(row->Ticket);
    if (sending_) {
        DropRow(row);
        return;
    }
    delete row->Ticket;
    delete row;
}

// Each row is listed once, even when it is dropped twice, so that it cannot be deleted twice.
void TBulkTicketForm::DropRow(TAG_BULKTICKETDATA* row)
{
    if (std::find(doomedRows_.begin(), doomedRows_.end(), row) == doomedRows_.end())
        doomedRows_.push_back(row);
}

void TBulkTicketForm::ForgetTicket(TOrderForm* ticket)
{
    firstPrices_.erase(ticket);
}

// Empties the lists but keeps them and their keys, so pointers to a list stay good. A key may
// stand without a list, since ShowCurrentBox can enter one, hence the null check.
void TBulkTicketForm::ClearBoxRows()
{
    for (auto& [key, list] : boxes_->Lists) {
        if (!list)
            continue;
        for (void* item : list->Items())
            FreeRow(static_cast<TAG_BULKTICKETDATA*>(item));
        list->Clear();
    }
}

// Puts the price saved in firstPrices_ back on each chase ticket that has one; tickets without an
// entry keep their price. It must run before firstPrices_ is cleared.
void TBulkTicketForm::RestoreChasePrices()
{
    TList* chase = Box(records::BatchRecoveryKey);
    if (!chase)
        return;
    for (void* item : chase->Items()) {
        auto* row = static_cast<TAG_BULKTICKETDATA*>(item);
        if (!row || !row->Ticket)
            continue;
        auto it = firstPrices_.find(row->Ticket);
        if (it != firstPrices_.end())
            row->Ticket->Price = records::CodePageText(it->second);
    }
}

void TBulkTicketForm::SaveAndClear()
{
    if (!initialised_)
        return;
    if (sending_) {
        // The clearing is just noted here, because the send still needs the rows in the boxes.
        pendingClear_ = true;
        return;
    }
    if (bookKeep_) {
        (void)GetOwnerKey();
        RestoreChasePrices();
        if (bookkeep::SaveBatchDataToFile)
            bookkeep::SaveBatchDataToFile(0, boxes_.get());
    }
    firstPrices_.clear();
    if (adapter_)
        adapter_->SetData(nullptr, 0, false);
    currentBox_ = nullptr;
    ClearBoxRows();
    // The emptied boxes are written too, so that no file brings the rows back.
    if (bookkeep::SaveBatchDataToFile)
        bookkeep::SaveBatchDataToFile(0, boxes_.get());
    dirty_ = false;
    gridChanged_ = false;
    advGridBatch->ClearCells();
    LayoutTabs(0);
    SelectBatchKind();
    RefreshSummaries(1);
}

// Null both for an unknown key and for a key entered without a list, so callers need one check. It
// adds nothing to the map, unlike EnsureBox.
TList* TBulkTicketForm::Box(int key) const
{
    auto it = boxes_->Lists.find(key);
    return it == boxes_->Lists.end() ? nullptr : it->second.get();
}

// Also fills a key that stands in the map without a list, so the result is never null.
TList* TBulkTicketForm::EnsureBox(int key)
{
    auto& list = boxes_->Lists[key];
    if (!list)
        list = std::make_unique<TList>();
    return list.get();
}

// Reads the flag without entering the key; IsSelectAll does enter it.
bool TBulkTicketForm::SelectAll(int key) const
{
    auto it = selectAll_.find(key);
    return it != selectAll_.end() && it->second;
}

std::string TBulkTicketForm::SavedFirstPrice(TOrderForm* ticket) const
{
    auto it = firstPrices_.find(ticket);
    return it == firstPrices_.end() ? std::string() : it->second;
}

// Rounds up so that the last letters get a page: 8 letters a page give (26 + 7) / 8 = 4 pages, 6
// give 31 / 6 = 5.
int TBulkTicketForm::PageCount() const
{
    const int n = LettersPerPage();
    return (26 + n - 1) / n;
}

// Null outside positions 0 to 7. LayoutTabs uses the result unchecked, as its positions stay in
// that range.
TTabSheetes* TBulkTicketForm::Sheet(int position) const
{
    TTabSheetes* const sheets[kTabCount] = {TabSheetes1, TabSheetes2, TabSheetes3, TabSheetes4,
                                            TabSheetes5, TabSheetes6, TabSheetes7, TabSheetes8};
    return position >= 0 && position < kTabCount ? sheets[position] : nullptr;
}

// Gives the eight sheets their captions, tags and colours for the current letter page. Direction 1
// goes a page back, 2 a page on, and 0 lays out the same page again. It does not show a box:
// callers follow it with a tab change or SelectBatchKind.
void TBulkTicketForm::LayoutTabs(int direction)
{
    if (!LinkUp())
        return;
    const int s = SpecialBoxes();
    const int n = 8 - s;
    const int pages = PageCount();
    // Wraps at both ends: with five pages, back from page 0 leads to 4, and on from 4 leads to 0.
    if (direction == 1)
        tabPage_ = tabPage_ - 1 < 0 ? pages - 1 : tabPage_ - 1;
    else if (direction == 2)
        tabPage_ = tabPage_ + 1 >= pages ? 0 : tabPage_ + 1;

    const bool first = !tabsLaidOut_;
    // The style is looked up until a pool is found, then no more. tabStyle_ holds the address of a
    // record inside the pool, not a copy, so it depends on the pool staying in place.
    if (first && bookKeep_ && bookkeep::GetStkTabPoolPtr) {
        if (auto* pool = static_cast<std::vector<TTabStyleRecord>*>(bookkeep::GetStkTabPoolPtr())) {
            const std::string wanted = plat::Utf8ToCp950("即時回報");
            for (const TTabStyleRecord& record : *pool) {
                tabStyle_ = &record.Head; // the last one read when none matches
                if (records::FieldString(record.Head.Name).find(wanted) != std::string::npos)
                    break;
            }
        }
        tabsLaidOut_ = true;
    }
    // Without any record in the pool (BookKeep has not read its tab files) the window still shows
    // its board, under a style of its own.
    if (!tabStyle_)
        tabStyle_ = &OwnTabStyle;
    // The tab colours of the shared colour table, which the order data store's system colours fill.
    KMWCOLOR* colors = orderConfig_ ? orderConfig_->GetKMWCOLORPtr() : nullptr;
    // The special boxes fill the sheets from the left, the chase box first. AddReportRow and
    // AddInventoryRows pick their tab by this order.
    int position = 0;
    if (chaseOn_) {
        Sheet(position)->SetCaption(ChaseCaption);
        Sheet(position)->SetTag(records::BatchRecoveryKey);
        Sheet(position)->SetTabVisible(true);
        ++position;
    }
    if (inventoryOn_) {
        Sheet(position)->SetCaption(cfgCover_ && cfgCover_->GetIsQERNVersion() ? QernInventoryCaption
                                                                               : InventoryCaption);
        Sheet(position)->SetTag(records::BatchReservesKey);
        Sheet(position)->SetTabVisible(true);
        ++position;
    }
    int firstHidden = kTabCount;
    for (int i = s; i < kTabCount; ++i) {
        // With two special sheets n is 6, so on page 1 the sheet at position 2 gets 6 * 1 + 0 +
        // 'A', which is G. The tag is the letter plus 16, and ActiveBoxKey takes the 16 off again.
        const int letter = n * tabPage_ + (i - s) + 'A';
        TTabSheetes* sheet = Sheet(i);
        sheet->SetTag(letter + 16);
        if (letter <= 'Z') {
            sheet->SetCaption(std::string(1, static_cast<char>(letter)));
            sheet->SetTabVisible(true);
        } else {
            sheet->SetTabVisible(false);
            // Remembers the leftmost hidden sheet: on the last page of that layout Y and Z stand
            // at positions 2 and 3, so it becomes 4.
            firstHidden = std::min(firstHidden, i);
        }
    }
    if (colors)
        for (int i = 0; i < kTabCount; ++i) {
            Sheet(i)->SetActiveColor(TColor(colors->Slots[35]));
            Sheet(i)->SetActiveFontColor(TColor(colors->Slots[36]));
            Sheet(i)->SetTabColor(TColor(colors->Slots[37]));
            Sheet(i)->SetTabFontColor(TColor(colors->Slots[38]));
        }
    // An active tab that is still visible is kept when there are special boxes. Without them, on
    // the first layout, or when the tab has been hidden, the first tab is taken; a caller that
    // wants another one must set it after this method.
    const int active = PageControles1->ActivePageIndex();
    if (first || s == 0 || active < 0 || active >= firstHidden)
        PageControles1->SetActivePageIndex(0);
    PageControles1->update();
}

// Turns the active sheet's tag into a box key: the special keys are used as they stand, a letter's
// tag is 16 above the letter. Without an active page the key is 'A'.
int TBulkTicketForm::ActiveBoxKey() const
{
    TCustomTabSheetes* page = PageControles1->ActivePage();
    if (!page)
        return 'A';
    const auto tag = static_cast<int>(page->Tag());
    if (tag == records::BatchRecoveryKey || tag == records::BatchReservesKey)
        return tag;
    return tag - 16;
}

void TBulkTicketForm::SelectBatchKind()
{
    if (!LinkUp())
        return;
    // Sets the kind to the batch board whatever the settings gave, so the checks on batchKind_ in
    // the methods below pass from here on.
    batchKind_ = kBatchBoard;
    if (adapter_) {
        try {
            adapter_->ShowBoard(kBatchBoard, tabStyle_);
        } catch (const std::out_of_range&) {
            // Without the order data store's board pool the grid stays as it is.
        }
    }
    ShowCurrentBox();
}

void TBulkTicketForm::ShowCurrentBox()
{
    if (batchKind_ != 16 && batchKind_ != 2)
        return;
    const int key = ActiveBoxKey();
    auto& list = boxes_->Lists[key]; // a missing key is entered without a list
    // currentBox_ points at a list that boxes_ owns, so it has to be reset wherever the lists are
    // destroyed.
    currentBox_ = list.get();
    if (currentBox_ && adapter_)
        adapter_->SetData(currentBox_, 0, true);
    TraceShownBox();
}

// Writes a trace line when it differs from the last one, so repeated refreshes of the same box
// stay quiet. Rows without a ticket count in the total but give no symbol.
void TBulkTicketForm::TraceShownBox()
{
    // What the grid shows, traced when it changes: the box and the symbols of its rows.
    std::string trace = "[TBulkTicketForm] box ";
    const int key = ActiveBoxKey();
    trace += key == records::BatchRecoveryKey ? std::string("chase")
        : key == records::BatchReservesKey    ? std::string("inventory")
                                              : std::string(1, static_cast<char>(key));
    trace += " rows " + std::to_string(currentBox_ ? currentBox_->Count() : 0) + ":";
    if (currentBox_)
        for (void* item : currentBox_->Items())
            if (auto* row = static_cast<TAG_BULKTICKETDATA*>(item); row && row->Ticket)
                trace += " " + row->Ticket->Symbol.bytes;
    if (trace != lastTrace_) {
        lastTrace_ = trace;
        OutputDebugString(trace.c_str());
    }
}

void TBulkTicketForm::RefreshCurrentBox()
{
    if (batchKind_ != 16 && batchKind_ != 2)
        return;
    // True here means that the adapter already has the current list and a redraw is enough. False
    // means the list must be handed over again, as after a tab change or new chase rows; the flag
    // is then set for the next call.
    if (gridChanged_) {
        if (adapter_)
            adapter_->Refresh(true);
    } else {
        gridChanged_ = true;
        ShowCurrentBox();
    }
}

// Filter 0 lets buys through, 1 sells, and any other value, such as the default 2, both.
bool TBulkTicketForm::Admits(char side) const
{
    if (sideFilter_ == 0)
        return side == 'B';
    if (sideFilter_ == 1)
        return side == 'S';
    return true;
}

void TBulkTicketForm::AddOrderToBox(const TBatchAddRequest* request)
{
    // A request with an empty account list is dropped too, even if it is not a multi-account one.
    if (!request || !request->Ticket || !request->Accounts || request->Accounts->Count() == 0)
        return;
    // Taken as unsigned so that a byte above 127 cannot become a negative key.
    const int key = static_cast<unsigned char>(request->Box);
    TList* box = EnsureBox(key);
    // The row gets its own copy of the ticket, already ticked, and goes to the top of the box.
    // With several accounts the last one therefore ends up first.
    auto makeRow = [&](const TOrderForm& ticket) {
        auto* row = new TAG_BULKTICKETDATA{};
        row->Kind = request->Kind;
        row->Flag = 1;
        row->Ticket = new TOrderForm(ticket);
        box->Insert(0, row);
        dirty_ = true;
        return row;
    };
    if (request->MultiAccount == 1) {
        for (void* item : request->Accounts->Items()) {
            // An account that fails the check for the ticket's exchange gets no row, and without
            // the check bound none does. The account goes on a copy, so the request's ticket stays
            // unchanged for the next one.
            auto* account = static_cast<records::AccountRecord*>(item);
            if (!account || !bookkeep::bCheckAccountValid ||
                bookkeep::bCheckAccountValid(account, request->Ticket->Exchange) != 1)
                continue;
            TOrderForm copy(*request->Ticket);
            copy.BranchCode = records::FieldText(account->BranchCode);
            copy.AccountNo = records::FieldText(account->AccountNo);
            copy.AccountType = account->AccountType;
            makeRow(copy);
        }
    } else {
        makeRow(*request->Ticket);
    }
    // Brings the letter's tab to the front. For H with six letters a page and two special tabs: 7
    // / 6 gives page 1, and 7 % 6 + 2 gives tab 3. The tab is set after LayoutTabs, which may
    // itself go back to the first one.
    if (key >= 'A' && key <= 'Z') {
        const int n = LettersPerPage();
        tabPage_ = (key - 'A') / n;
        LayoutTabs(0);
        PageControles1->SetActivePageIndex((key - 'A') % n + SpecialBoxes());
    }
    PageControles1Change(PageControles1);
}

// Adds a copy of each ticket the side filter admits at the end of the chase box, unticked, so
// nothing is sent until the user picks it.
void TBulkTicketForm::AddChaseRows(const TBatchChaseRequest* request)
{
    if (!request || !request->Tickets)
        return;
    TList* box = EnsureBox(records::BatchRecoveryKey);
    for (int i = 0; i < request->Tickets->Count(); ++i) {
        auto* ticket = static_cast<TOrderForm*>(request->Tickets->Items(i));
        if (!ticket || !Admits(ticket->Side))
            continue;
        auto* row = new TAG_BULKTICKETDATA{};
        row->Kind = 1;
        row->Flag = 0;
        row->Ticket = new TOrderForm(*ticket);
        // Reports runs parallel to Tickets by index, so tickets that were skipped do not shift the
        // pairing. A shorter or missing list leaves the report empty. The row borrows the report
        // and does not free it.
        if (request->Reports && i < request->Reports->Count())
            row->Report = static_cast<records::ReportEntry*>(request->Reports->Items(i));
        box->Add(row);
        dirty_ = true;
    }
    // Forces the list to be handed to the adapter again, as new rows have joined it.
    gridChanged_ = false;
    RefreshCurrentBox();
    RefreshSummaries(1);
}

void TBulkTicketForm::AddInventoryRows(WPARAM, LPARAM lParam)
{
    auto* transfer = reinterpret_cast<const TReserveBatchTransfer*>(lParam);
    if (!transfer || !transfer->Tickets)
        return;
    // The 庫存 tab, after 追價 when the chase box is on: the select-all below must tick the
    // holdings just moved in, not the chase box's orders.
    PageControles1->SetActivePageIndex(chaseOn_ && inventoryOn_ ? 1 : 0);
    PageControles1Change(PageControles1);
    // Only the inventory box's rows are replaced: the chase box and the lettered boxes, one of
    // which may sit at tab 0, keep theirs.
    TList* box = EnsureBox(records::BatchReservesKey);
    // If the grid is showing this box, it lets go of the list before the rows are freed.
    if (currentBox_ == box && adapter_)
        adapter_->SetData(nullptr, 0, false);
    for (void* item : box->Items())
        FreeRow(static_cast<TAG_BULKTICKETDATA*>(item));
    box->Clear();
    // A holding gives one ticket per closing (the board lot, the odd lot, the margin and short
    // closes), all for the same holding: every one goes in, since the box was emptied above and no
    // holding of this transfer is in it yet.
    for (int i = 0; i < transfer->Tickets->Count(); ++i) {
        auto* ticket = static_cast<TOrderForm*>(transfer->Tickets->Items(i));
        void* reserve =
            transfer->ReserveItems && i < transfer->ReserveItems->Count() ? transfer->ReserveItems->Items(i) : nullptr;
        if (!ticket || !Admits(ticket->Side))
            continue;
        auto* row = new TAG_BULKTICKETDATA{};
        row->Kind = 2;
        row->Flag = 0;
        row->Ticket = new TOrderForm(*ticket);
        // The holding is kept as a bare pointer that the row does not own; IsInventoryItemInBox
        // compares it by address.
        row->Extra = reserve;
        box->Add(row);
        dirty_ = true;
    }
    ShowCurrentBox();
    const int key = ActiveBoxKey();
    // Without a 庫存 tab the shown box holds other orders, which the transfer must not tick.
    if (key != records::BatchReservesKey)
        return;
    // The flag is put to off first, so that the select-all click below ticks the new rows instead
    // of taking the ticks away.
    if (SelectAll(key))
        selectAll_[key] = false;
    advGridBatchButtonClick(advGridBatch, 0, 0);
}

// ---- messages ----

LRESULT TBulkTicketForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_BOOKKEEPNOTICE && (wParam & 0xFFFF) == 9) {
        // The upper half of wParam tells the notices apart: 1 with lParam -1 reloads the boxes, 11
        // recounts the totals. Others are taken without action.
        const unsigned high = (wParam >> 16) & 0xFFFF;
        if (high == 1 && lParam == -1)
            ReloadBatchData(true);
        else if (high == 11)
            RefreshSummaries(1);
        return 0;
    }
    if (msg == WM_BOOKKEEPBATCHADD) {
        // The upper half names the side filter the rows are meant for, so a window with another
        // filter ignores them. The lower half tells which request type lParam points to; the
        // handlers copy the tickets before they return.
        const auto high = static_cast<std::int16_t>((wParam >> 16) & 0xFFFF);
        if (high != sideFilter_)
            return 0;
        switch (wParam & 0xFFFF) {
        case 0:
            AddOrderToBox(reinterpret_cast<const TBatchAddRequest*>(lParam));
            break;
        case 2:
            AddChaseRows(reinterpret_cast<const TBatchChaseRequest*>(lParam));
            break;
        case 3:
            AddInventoryRows(wParam, lParam);
            break;
        default:
            break;
        }
        return 0;
    }
    if (msg == WM_BULKTICKETFONT) {
        ApplyFontMessage(reinterpret_cast<TFontNotice*>(lParam));
        return 0;
    }
    return TMDIChild::WndProc(msg, wParam, lParam);
}

void TBulkTicketForm::ApplyColors()
{
    KMWCOLOR* colors = orderConfig_ ? orderConfig_->GetKMWCOLORPtr() : nullptr;
    if (!colors)
        return;
    LoadReportColors(bookKeep_, colors);
    if (adapter_)
        adapter_->Refresh(false);
    PageControles1->update();
}

void TBulkTicketForm::SendKey(std::uint16_t key, bool ctrlHeld)
{
    // Acts when Ctrl is held and the platform reports status 4 for this window; without that
    // binding no key works.
    if (!ctrlHeld || !deskapi::GetMDIChildStatus || deskapi::GetMDIChildStatus(this) != 4)
        return;
    // Codes 50 and 98 press the batch order button, 69 the select-all button and 82 the delete
    // button, so their own checks apply here too.
    if (key == 50 || key == 98)
        btnBulkTicketClick(nullptr);
    else if (key == 69)
        advGridBatchButtonClick(advGridBatch, 0, 0);
    else if (key == 82)
        btnBatchDeleteClick(nullptr);
}

// ---- navigation ----

void TBulkTicketForm::btnPageControlUpClick(TComponent*)
{
    // The change handler is called by hand: the active position can stay the same while the letter
    // behind it changes, and the grid must follow.
    LayoutTabs(1);
    PageControles1Change(PageControles1);
}

void TBulkTicketForm::btnPageControlDownClick(TComponent*)
{
    LayoutTabs(2);
    PageControles1Change(PageControles1);
}

// The full tab change: shows the box, sets the order button's caption and recounts. While the link
// is down none of it happens.
void TBulkTicketForm::PageControles1Change(TCustomPageControles* sender)
{
    if (!PageControles1ChangeEx(sender))
        return;
    TCustomTabSheetes* page = PageControles1->ActivePage();
    btnBulkTicket->SetCaption(page && page->Tag() == records::BatchReservesKey ? "庫存下單" : "批次下單");
    RefreshSummaries(1);
}

// The part without the recount, for AddReportRow, which chooses its own way of counting. False
// means that the link is down and nothing was shown.
bool TBulkTicketForm::PageControles1ChangeEx(TCustomPageControles*)
{
    if (!LinkUp())
        return false;
    gridChanged_ = false;
    SelectBatchKind();
    ShowSelectAllButton(advGridBatch, IsSelectAll(), 0, 0);
    return true;
}

void TBulkTicketForm::btnPageUpClick(TComponent*)
{
    // Paging works while the kind is 16 to 18, and SelectBatchKind sets 16.
    if (LinkUp() && batchKind_ >= 16 && batchKind_ <= 18 && adapter_)
        adapter_->PriorPage();
}

void TBulkTicketForm::btnPageDownClick(TComponent*)
{
    if (LinkUp() && batchKind_ >= 16 && batchKind_ <= 18 && adapter_)
        adapter_->NextPage();
}

void TBulkTicketForm::ToggleSelectAll()
{
    const int key = ActiveBoxKey();
    selectAll_[key] = !IsSelectAll();
}

bool TBulkTicketForm::IsSelectAll()
{
    // A box never toggled counts as not selected, and is entered so.
    return selectAll_[ActiveBoxKey()];
}

void TBulkTicketForm::ShowSelectAllButton(TAdvStringGrid* grid, bool state, int col, int row)
{
    if (!grid)
        return;
    // The button is sized from the grid's font, at least 1, or 9 before the adapter exists.
    const int s = adapter_ ? std::max(1, adapter_->Font().Size()) : 9;
    if (singleLine_) {
        selectAllCaption_ = state ? "批次取消" : "批次全選";
        // The caption's length in the code page it is measured in: two bytes a character.
        const int bytes = static_cast<int>(plat::Utf8ToCp950(selectAllCaption_).size());
        // At size 9 the four-character caption is 8 bytes, so the button is 9 * 2 * 4 = 72 wide
        // and 9 * 1.66 * 1.2, cut to 17, high.
        grid->AddButton(col, row, static_cast<int>(s * 2 * std::max(1, bytes / 2)), static_cast<int>(s * 1.66 * 1.2),
                        selectAllCaption_, taCenter, vtaCenter);
    } else {
        selectAllCaption_ = state ? "批次\r取消" : "批次\r全選";
        // Two lines of two characters each: 36 wide and 27 high at size 9.
        grid->AddButton(col, row, s * 4, s * 3, selectAllCaption_, taCenter, vtaCenter);
    }
}

void TBulkTicketForm::btnBatchDeleteClick(TComponent*)
{
    // Not during a send, which walks these rows. Ticked rows are deleted, while rows with Flag 0
    // are kept in their order.
    if (!LinkUp() || !currentBox_ || sending_)
        return;
    std::vector<void*> kept;
    int deleted = 0;
    for (void* item : currentBox_->Items()) {
        auto* row = static_cast<TAG_BULKTICKETDATA*>(item);
        if (!row)
            continue;
        if (row->Ticket && row->Flag == 0) {
            kept.push_back(row);
        } else if (row->Ticket) {
            ++deleted;
            FreeRow(row);
        } else {
            // A row without a ticket cannot be shown or sent: it leaves the box.
            delete row;
        }
    }
    // The same list is emptied and refilled, not replaced, because currentBox_ and boxes_ both
    // refer to it.
    currentBox_->Clear();
    for (void* item : kept)
        currentBox_->Add(item);
    // The grid's saved row order must not keep the destroyed rows.
    if (adapter_)
        adapter_->UpdateData(currentBox_);
    if (deleted > 0)
        dirty_ = true;
    if (deleted == 0)
        MessageBox(Handle(), "無委託單可刪，請勾選委託單！", "下單訊息(M) - 批次刪單", MB_OK | MB_TOPMOST);
    // An emptied box must not stay marked as all selected, or its button would go on offering to
    // cancel a selection.
    if (currentBox_->Count() == 0 && IsSelectAll()) {
        ToggleSelectAll();
        PageControles1Change(PageControles1);
    }
    // UpdateData has already given the adapter the new list, so the call below just redraws.
    gridChanged_ = true;
    RefreshCurrentBox();
    RefreshSummaries(1);
    TraceShownBox();
}

void TBulkTicketForm::AddReportRow(TOrderForm* ticket, void* inventoryItem, records::ReportEntry* report)
{
    if (!ticket)
        return;
    // A report makes it a chase row, no report an inventory row; the kind, 1 or 2, follows the
    // same choice.
    const int key = report ? records::BatchRecoveryKey : records::BatchReservesKey;
    TList* box = EnsureBox(key);
    auto* row = new TAG_BULKTICKETDATA{};
    row->Kind = report ? 1 : 2;
    row->Ticket = new TOrderForm(*ticket);
    row->Report = report;
    row->Extra = inventoryItem;
    row->Flag = 0;
    box->Add(row);
    // The special tabs stand first, the chase box before the inventory box.
    const int before = PageControles1->ActivePageIndex();
    PageControles1->SetActivePageIndex(!report && chaseOn_ ? 1 : 0);
    PageControles1ChangeEx(PageControles1);
    // The counters add the one row only while they still count the box it joined; from another
    // tab they held that tab's rows, and the box is counted afresh.
    if (PageControles1->ActivePageIndex() == before)
        RefreshSummaries(0, row);
    else
        RefreshSummaries(1);
}

bool TBulkTicketForm::IsInventoryItemInBox(void* item) const
{
    TList* box = Box(records::BatchReservesKey);
    if (!box)
        return false;
    // Compares the holding's address, not its content, so an equal holding held in another object
    // is not found.
    for (void* r : box->Items())
        if (static_cast<TAG_BULKTICKETDATA*>(r)->Extra == item)
            return true;
    return false;
}

// ---- TypeFace ----

void TBulkTicketForm::LoadTypeFace()
{
    // Stays 0 when the folder, the file or the loader is missing, and the pop-up menu then hides
    // its font entry.
    typeFace_ = 0;
    const char* folder = deskapi::GetVNTRPath ? deskapi::GetVNTRPath(13) : nullptr;
    if (!folder)
        return;
    std::string path = std::string(folder);
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    path += "TypeFace.so";
    if (path.size() > 259)
        return;
    // The error code form keeps an unreadable path from throwing; it counts as a missing file.
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && deskapi::LoadVNTRLibrary)
        typeFace_ = deskapi::LoadVNTRLibrary(path.c_str());
}

void TBulkTicketForm::ReleaseTypeFace()
{
    if (!typeFace_)
        return;
    // FreeForm lives in the library, so it is called before the library is unloaded; a library
    // without it is simply unloaded.
    if (auto freeForm = reinterpret_cast<void (*)(void*)>(GetProcAddress(typeFace_, "FreeForm")))
        freeForm(nullptr);
    FreeLibrary(typeFace_);
    // Back to 0, so that a second call does nothing and the menu no longer offers the font set-up.
    typeFace_ = 0;
}
