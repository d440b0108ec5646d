/*
 * Shows the orders about to be sent in a modal window and returns yes or no, with the multiplier
 * and the clear choice written through pointers lent by the caller. LoadSendList has to run before
 * ShowWithClearFlag: it stores the list and the multiplier pointer, builds the grid adapter and
 * arranges the window for the configured mode. Changes of the multiplier pass through
 * AcceptMultiplier, which checks them against the rows before they count. The rows stay the
 * caller's; on closing, the window lets go of them, clears the global pointer and frees itself.
 */
#include "modules/bulkticket/frmbulkticketlist.h"

#include "modules/bulkticket/batchsummary.h"
#include "modules/bulkticket/shared/apreport.h"
#include "modules/bulkticket/shared/reportgrid.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/forms/moduleframe.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "common/records/batchclip.h"
#include "common/records/codepagetext.h"
#include "common/records/recordtypes.h"
#include "components/colorbutton.h"
#include "components/forms/formbuilder.h"
#include "components/timercomponent.h"
#include "platform/core/list.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QScrollBar>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

// The open list, or null. The constructor sets it; closing and destruction reset it, but only if
// it still points to the window concerned.
TfrmBulkTicketList* frmBulkTicketList = nullptr;

namespace {

using TListControlRow = formbuilder::TControlRow<TfrmBulkTicketList, TAdvColumnGrid, TLabel, TCheckBox, TColorBitBtn,
                                                 TBitBtn, TPanel, TEdit, TUpDown>;

// Board number given to the adapter and compared with the grid's Tag; paging works only while
// board_ equals it.
constexpr int kBoard = 19;
// These add up to 288, well below the grid's width; StretchColumns shares out the rest.
constexpr int kColumnWidths[] = {57, 58, 61, 62, 50};
// The grid's 433 pixels plus a margin of 4 on both sides.
constexpr int kMinWidth = 441;
// Timer1Timer finds the message boxes to raise by the 下單訊息(M) in their captions, so that part must
// stay the same in both places.
constexpr const char* kCaption = "下單訊息(M) - 委託清單提示";

// Rows give name, member, parent, position, size, properties and events. Handler names must match
// those registered in the constructor, and a panel stands before the controls placed on it. The
// page buttons and both panels start hidden; LoadSendList shows them in VKN mode.
const TListControlRow ControlRows[] = {
    {"advGrid", &TfrmBulkTicketList::advGrid, "frmBulkTicketList", 4, 4, 433, 260, "", ""},
    {"btnPageControlUp", &TfrmBulkTicketList::btnPageControlUp, "frmBulkTicketList", 4, 268, 26, 20,
     "Caption=▲\nVisible=False", "OnClick=btnPageControlUpClick"},
    {"btnPageControlDown", &TfrmBulkTicketList::btnPageControlDown, "frmBulkTicketList", 32, 268, 26, 20,
     "Caption=▼\nVisible=False", "OnClick=btnPageControlDownClick"},
    {"LabelReportPage", &TfrmBulkTicketList::LabelReportPage, "frmBulkTicketList", 237, 270, 200, 16, "Caption=1/1頁",
     ""},
    {"PanelMultiply", &TfrmBulkTicketList::PanelMultiply, "frmBulkTicketList", 4, 292, 433, 26,
     "BevelOuter=bvNone\nVisible=False", ""},
    {"Label1", &TfrmBulkTicketList::Label1, "PanelMultiply", 4, 5, 66, 16, "Caption=倍數設定:", ""},
    {"Edit1", &TfrmBulkTicketList::Edit1, "PanelMultiply", 72, 2, 36, 22, "Text=1", "OnMouseDown=UpDown1MouseDown"},
    {"UpDown1", &TfrmBulkTicketList::UpDown1, "PanelMultiply", 108, 2, 17, 22,
     "Min=1\nMax=9\nPosition=1\nAssociate=Edit1", "OnClick=UpDown1MouseDown"},
    {"Label2", &TfrmBulkTicketList::Label2, "PanelMultiply", 130, 5, 90, 16, "Caption=(上限為9) ", ""},
    {"PanelAmount", &TfrmBulkTicketList::PanelAmount, "frmBulkTicketList", 4, 320, 433, 22,
     "BevelOuter=bvNone\nVisible=False", ""},
    {"Label3", &TfrmBulkTicketList::Label3, "PanelAmount", 4, 3, 66, 16, "Caption=金額合計:", ""},
    {"LabelPrice", &TfrmBulkTicketList::LabelPrice, "PanelAmount", 72, 3, 300, 16, "Caption=--", ""},
    {"LabelReportCount", &TfrmBulkTicketList::LabelReportCount, "frmBulkTicketList", 4, 346, 433, 16, "", ""},
    {"checkboxClearBatch", &TfrmBulkTicketList::checkboxClearBatch, "frmBulkTicketList", 4, 366, 220, 20,
     "Caption=下單後自動清除批次匣內容", "OnClick=checkboxClearBatchClick"},
    {"BtnYes", &TfrmBulkTicketList::BtnYes, "frmBulkTicketList", 228, 390, 104, 28, "Caption=確認批次下單",
     "OnClick=BtnYesClick"},
    {"BtnNo", &TfrmBulkTicketList::BtnNo, "frmBulkTicketList", 335, 390, 102, 28, "Caption=取消下單",
     "OnClick=BtnNoClick"},
};

// The multiplier as the edit holds it; false for anything but a whole number.
bool WholeNumber(const std::string& text, long& value)
{
    // Spaces around the number are allowed: " 3 " gives 3, while "3x" stops at the x and fails. A
    // sign is accepted, so "-2" passes here and is left to the caller's range check.
    const char* begin = text.c_str();
    while (*begin == ' ')
        ++begin;
    // Blank text must be turned away here: strtol would stop at the terminator with 0, and the
    // last test would take that for a number.
    if (!*begin)
        return false;
    char* end = nullptr;
    value = std::strtol(begin, &end, 10);
    while (end && *end == ' ')
        ++end;
    return end && !*end;
}

} // namespace

// Builds the controls from the table and connects the events. The order data and the
// mode-dependent layout wait for LoadSendList.
TfrmBulkTicketList::TfrmBulkTicketList(TComponent* owner) : TForm(owner)
{
    SetName("frmBulkTicketList");
    SetCaption("下單委託清單");
    QFont face(QStringLiteral("細明體"));
    face.setPixelSize(13);
    setFont(face);
    // No border icons: the list ends only through its two buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    SetFormStyle(fsStayOnTop);
    setMinimumWidth(kMinWidth);
    resize(kMinWidth, 424);
    formbuilder::Build(
        this, "frmBulkTicketList", ControlRows,
        formbuilder::Handlers(
            formbuilder::Handler("btnPageControlUpClick", &TfrmBulkTicketList::btnPageControlUpClick),
            formbuilder::Handler("btnPageControlDownClick", &TfrmBulkTicketList::btnPageControlDownClick),
            formbuilder::Handler("UpDown1MouseDown", &TfrmBulkTicketList::UpDown1MouseDown),
            formbuilder::Handler("checkboxClearBatchClick", &TfrmBulkTicketList::checkboxClearBatchClick),
            formbuilder::Handler("BtnYesClick", &TfrmBulkTicketList::BtnYesClick),
            formbuilder::Handler("BtnNoClick", &TfrmBulkTicketList::BtnNoClick)));
    // The value is changed with the up-down; clicking the edit only runs the check again.
    Edit1->SetReadOnly(true);
    LabelReportPage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    advGrid->SetColCount(5);
    advGrid->SetDefaultRowHeight(45);
    for (int c = 0; c < 5; ++c)
        advGrid->SetColWidths(c, kColumnWidths[c]);
    advGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    advGrid->OnGetAlignment = [](TAdvStringGrid* g, int, int, TAlignment&, TVAlignment& v) {
        if (g && g->Tag() == kBoard)
            v = vtaCenter;
    };
    // A wheel turn moves a whole page instead of scrolling: a negative delta goes forward,
    // anything else back.
    advGrid->OnMouseWheel = [this](TAdvStringGrid*, int delta, bool& handled) {
        if (delta < 0)
            advGridMouseWheelDown(handled);
        else
            advGridMouseWheelUp(handled);
    };
    Timer1 = new TTimerComponent(this);
    // One tick a second, used to keep the list or its message box in front.
    Timer1->SetInterval(1000);
    Timer1->SetOnTimer([this](TTimerComponent*) { Timer1Timer(); });
    OnShortCut = [this](WORD key, TShiftState shift, bool&) { FormShortCut(key, shift.Contains(ssCtrl)); };
    OnShow = [this] { FormShow(); };
    OnResize = [this] { FormResize(); };
    OnClose = [this](TCloseAction& action) {
        // Stopped first, so no tick raises a window that is going away.
        Timer1->SetEnabled(false);
        // The window goes once this event is over; a send from now on makes a new one.
        if (frmBulkTicketList == this)
            frmBulkTicketList = nullptr;
        // The rows are the caller's and end with its send; the grid lets go of them now.
        if (adapter_)
            adapter_->SetData(nullptr, 0, false);
        // The caller's TList is a local of SendRows, so no pointer to it may remain after the
        // close.
        sendList_ = nullptr;
        // The form deletes itself, so the caller must not touch it once ShowWithClearFlag has
        // returned.
        action = caFree;
    };
    OnDestroy = [this] { FormDestroy(); };
    frmBulkTicketList = this;
}

TfrmBulkTicketList::~TfrmBulkTicketList()
{
    // Covers a deletion that did not go through the destroy event; destroyed_ makes a second run
    // do nothing.
    FormDestroy();
}

// Releases what the form holds, once, whether reached from the destroy event or the destructor.
void TfrmBulkTicketList::FormDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    if (frmBulkTicketList == this)
        frmBulkTicketList = nullptr;
    if (Timer1)
        Timer1->SetEnabled(false);
    // The adapter was built with bookKeep_, so it goes before that interface can be deleted.
    adapter_.reset();
    // Only an interface created here is unregistered and deleted; one lent by the caller is merely
    // forgotten.
    if (bookKeep_ && ownsBookKeep_) {
        bookKeep_->RemoveFormPtr(this);
        delete bookKeep_;
    }
    bookKeep_ = nullptr;
    cfgCover_.reset();
    orderConfig_.reset();
}

// False until LoadSendList has created cfgCover_.
bool TfrmBulkTicketList::VknMode() const
{
    return cfgCover_ && cfgCover_->GetShowVKNBatchMode();
}

// Stores the caller's pointers without copying, so the list and the multiplier must outlive the
// modal run. The multiplier is written only when the user confirms in VKN mode.
void TfrmBulkTicketList::LoadSendList(TList* sendList, std::int32_t* multiplier, TBookKeepInterface* bookKeep)
{
    multiplierOut_ = multiplier;
    // The caller's interface is preferred; one is created only if none was given and none is held.
    // ownsBookKeep_ records which case applies for FormDestroy.
    if (bookKeep) {
        bookKeep_ = bookKeep;
        ownsBookKeep_ = false;
    } else if (!bookKeep_) {
        bookKeep_ = new TBookKeepInterface(this, moduleframe::ModuleApplication());
        ownsBookKeep_ = true;
    }
    if (!orderConfig_)
        orderConfig_ = std::make_unique<TOrderConfigInterface>();
    if (!cfgCover_)
        cfgCover_ = std::make_unique<COrderCfgTypeCover>(1);

    board_ = kBoard;
    adapter_ = std::make_unique<TApBulkTicketReport>(advGrid, bookKeep_, 99);
    adapter_->CreateGrid();
    // The engine lays its page out again when the grid changes height; the columns then fill
    // the width again.
    auto engineResize = advGrid->OnResize;
    // Wraps the handler found after CreateGrid. The engine has to lay out its page first, as the
    // columns are stretched from the widths it leaves.
    advGrid->OnResize = [this, engineResize](TAdvStringGrid* grid) {
        if (engineResize)
            engineResize(grid);
        StretchColumns();
    };
    sendList_ = sendList;
    // Offline, the grid is left without rows, while the count label still reports the size of the
    // list.
    if (brokerlink::OnLine && brokerlink::OnLine()) {
        board_ = kBoard;
        // Without the order data store's board pool the list stays empty; its count still shows.
        try {
            adapter_->ShowBoard(kBoard);
            adapter_->SelectBoard(kBoard);
            if (sendList_ && sendList_->Count() > 0)
                adapter_->SetData(sendList_, 0, false);
            // The engine counts its pages from the total it is given.
            adapter_->SetTotal(sendList_ ? sendList_->Count() : 0);
        } catch (const std::out_of_range&) {
        }
    }

    int width = 0;
    for (int c = 0; c < advGrid->ColCount(); ++c)
        width += advGrid->ColWidths(c) + 2 * 1;
    // With the starting widths this is 288 + 10 + 20 = 318, so the minimum of 441 applies; wider
    // columns widen the window.
    resize(std::max(kMinWidth, width + 20), height());

    if (VknMode()) {
        BtnYes->SetColor(TColor(0x8000FF)); // red 255, green 0, blue 128
        btnPageControlUp->SetVisible(true);
        btnPageControlDown->SetVisible(true);
        PanelMultiply->SetVisible(true);
        PanelAmount->SetVisible(true);
        PanelAmount->SetColor(TColor(0xB3FFFF)); // red 255, green 255, blue 179
        // Matches the up-down's starting position of 1.
        ShowListAmount(sendList_, 1);
    } else {
        // Without the multiplier and the amount the count and the choice move down beside the
        // buttons, and the grid takes the room the panels had.
        LabelReportCount->move(LabelReportCount->x(), checkboxClearBatch->y());
        // Centred on the buttons: 390 + (28 - 20) / 2 = 394. The count label was moved first
        // because it takes the check box's old place.
        checkboxClearBatch->move(checkboxClearBatch->x(),
                                 BtnYes->y() + (BtnYes->height() - checkboxClearBatch->height()) / 2);
        // From the table's positions this gives 270 - 4 + (366 - 292) - 6 = 334. It relies on the
        // count label having moved already and the page label not yet; the page label then follows
        // at 342.
        advGrid->resize(advGrid->width(),
                        LabelReportPage->y() - advGrid->y() + (LabelReportCount->y() - PanelMultiply->y()) - 6);
        LabelReportPage->move(LabelReportPage->x(), advGrid->y() + advGrid->height() + 4);
    }
    // The last accepted value, which RestoreMultiplier falls back to.
    multiplier_ = UpDown1->Position();
    FormResize();
}

// Blocks until a button or shortcut ends the list, then returns 1 for yes or 2 for no. A null
// clearFlag shows the box unticked, and nothing is written back.
int TfrmBulkTicketList::ShowWithClearFlag(std::int32_t* clearFlag)
{
    clearFlag_ = clearFlag;
    checkboxClearBatch->SetChecked(clearFlag && *clearFlag != 0);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Has to be started before ShowModal, which does not return until the list is closed.
    Timer1->SetEnabled(true);
    return static_cast<int>(ShowModal());
}

// A missing list counts as 0 orders and a missing adapter as page 0/0, so this can be called
// before loading is finished.
void TfrmBulkTicketList::UpdateListLabels()
{
    char text[160];
    std::snprintf(text, sizeof text, "您目前選擇%3d筆委託做為下單，確定要委託下單嗎?",
                  sendList_ ? sendList_->Count() : 0);
    LabelReportCount->SetCaption(text);
    const int current = adapter_ ? adapter_->CurrentPage() : 0;
    const int pages = adapter_ ? adapter_->PageCount() : 0;
    std::snprintf(text, sizeof text, "%d/%d頁", current, pages);
    LabelReportPage->SetCaption(text);
}

// The multiplier goes into the amount calculation; the tickets' own quantities are not changed.
void TfrmBulkTicketList::ShowListAmount(TList* list, std::int32_t multiplier)
{
    LabelPrice->SetCaption(batchsummary::AmountText(batchsummary::BoxAmount(list, false, multiplier)));
}

// Uses the same shared status as TBulkTicketForm's version, so a message from one also suppresses
// the other's while it is open. Without an application the box has no owner.
void TfrmBulkTicketList::GuardedMessage(const std::string& text)
{
    if (bookkeep::GetErrMsgStatus && bookkeep::GetErrMsgStatus())
        return;
    if (bookkeep::SetErrMsgStatus)
        bookkeep::SetErrMsgStatus(1);
    TApplication* app = bookkeep::GetApplication ? bookkeep::GetApplication() : nullptr;
    MessageBox(app ? app->Handle() : 0, text.c_str(), kCaption, MB_OK | MB_TOPMOST);
    if (bookkeep::SetErrMsgStatus)
        bookkeep::SetErrMsgStatus(0);
}

// Writes the last accepted value to both controls, so the edit and the up-down agree again after a
// refusal.
void TfrmBulkTicketList::RestoreMultiplier()
{
    Edit1->SetText(std::to_string(multiplier_));
    UpDown1->SetPosition(multiplier_);
}

// Takes over a new multiplier only if it is a whole number within the up-down's limits and no row
// exceeds its quantity limit. On refusal it shows a message, puts the old value back and returns
// false.
bool TfrmBulkTicketList::AcceptMultiplier(const std::string& text)
{
    long candidate = 0;
    // The table sets the limits to 1 and 9, so 0 and 10 are both refused.
    if (!WholeNumber(text, candidate) || candidate < UpDown1->Min() || candidate > UpDown1->Max()) {
        GuardedMessage("數值格式錯誤！");
        RestoreMultiplier();
        Edit1->SetFocus();
        return false;
    }
    // Without the symbol lookup the quantity limits are not tested; a row whose symbol is not
    // found is passed over in the same way.
    if (sendList_ && brokerlink::FindOrderSymbol) {
        for (void* item : sendList_->Items()) {
            auto* row = static_cast<records::TAG_BULKTICKETDATA*>(item);
            if (!row || !row->Ticket)
                continue;
            const TOrderForm& t = *row->Ticket;
            records::TSymbolKey key{};
            key.exc = static_cast<std::uint16_t>(t.Exchange);
            key.sexc = static_cast<std::uint16_t>(t.SubExchange);
            records::PutField(key.sno, t.Symbol.bytes);
            records::SymbolRecord* symbol = brokerlink::FindOrderSymbol(&key);
            if (!symbol)
                continue;
            const auto unit = static_cast<std::uint32_t>(TOrdSym(symbol).GetTradeUnit());
            // With a unit of 1000 the limit for classes C and F is 499000: a row of 100000 passes
            // at 4 (400000) and fails at 5 (500000). For D and L it is 999, so a row of 300 passes
            // at 3 (900) and fails at 4 (1200). Other classes have no limit here.
            const std::uint32_t q = static_cast<std::uint32_t>(candidate) * static_cast<std::uint32_t>(t.OrderQty);
            char message[160] = {};
            if ((t.ProductClass == 'C' || t.ProductClass == 'F') && q > unit * 499)
                std::snprintf(message, sizeof message, "普通/定盤 委託數量上限為%d股,請\n重新確認！",
                              static_cast<int>(unit * 499));
            else if ((t.ProductClass == 'D' || t.ProductClass == 'L') && q > unit - 1)
                std::snprintf(message, sizeof message, "零股委託數量上限為%d股,請\n重新確認！",
                              static_cast<int>(unit - 1));
            // The first row over its limit ends the check, so the user gets one message even if
            // several rows are too large.
            if (*message) {
                GuardedMessage(message);
                RestoreMultiplier();
                BtnYes->setFocus();
                Edit1->SetFocus();
                return false;
            }
        }
    }
    // Reached only after the whole list passed, so a refused value leaves neither multiplier_ nor
    // the amount changed.
    multiplier_ = static_cast<std::int32_t>(candidate);
    Edit1->SetText(std::to_string(multiplier_));
    UpDown1->SetPosition(multiplier_);
    ShowListAmount(sendList_, multiplier_);
    return true;
}

bool TfrmBulkTicketList::CheckMultiplier()
{
    // The edit must hold a number; the limits are tested with the up-down's position.
    long typed = 0;
    // The typed number only has to be readable. The value taken over is the up-down's position,
    // which AcceptMultiplier then writes into the edit.
    if (!WholeNumber(Edit1->Text(), typed)) {
        GuardedMessage("數值格式錯誤！");
        RestoreMultiplier();
        Edit1->SetFocus();
        return false;
    }
    return AcceptMultiplier(std::to_string(UpDown1->Position()));
}

// Serves both a click on the up-down and a mouse press in the edit.
void TfrmBulkTicketList::UpDown1MouseDown()
{
    CheckMultiplier();
}

// Writes the results before setting the modal result, because the caller reads them as soon as
// ShowModal returns.
void TfrmBulkTicketList::BtnYesClick()
{
    if (bookkeep::RemoveMsgBox)
        bookkeep::RemoveMsgBox(0);
    // Outside VKN mode the caller's multiplier is left as it was, which is 1 when called from
    // SendRows.
    if (VknMode()) {
        // What the edit holds now is what would be sent: a value typed or left there since the
        // last press is checked as a press checks it, and a refused one keeps the list open.
        if (Edit1->Text() != std::to_string(multiplier_) && !AcceptMultiplier(Edit1->Text()))
            return;
        if (multiplierOut_)
            *multiplierOut_ = multiplier_;
    }
    // Stores the check box's state even if the user did not click it.
    checkboxClearBatchClick();
    SetModalResult(static_cast<TModalResult>(1));
}

// Ends with 2, which SendRows treats as a cancel. The multiplier is not written.
void TfrmBulkTicketList::BtnNoClick()
{
    if (bookkeep::RemoveMsgBox)
        bookkeep::RemoveMsgBox(0);
    SetModalResult(static_cast<TModalResult>(2));
}

// Writes on each click, so the flag can change even when the user cancels later; SendRows stores
// it only after a yes.
void TfrmBulkTicketList::checkboxClearBatchClick()
{
    if (clearFlag_)
        *clearFlag_ = checkboxClearBatch->Checked() ? 1 : 0;
}

// Does nothing before LoadSendList has set the board and the adapter. The labels are refreshed
// because they show the page number.
void TfrmBulkTicketList::btnPageControlUpClick()
{
    if (board_ != kBoard || !adapter_)
        return;
    adapter_->PriorPage();
    UpdateListLabels();
}

void TfrmBulkTicketList::btnPageControlDownClick()
{
    if (board_ != kBoard || !adapter_)
        return;
    adapter_->NextPage();
    UpdateListLabels();
}

// Marked as handled even if the page did not change, so that the grid does not scroll by itself.
void TfrmBulkTicketList::advGridMouseWheelUp(bool& handled)
{
    btnPageControlUpClick();
    handled = true;
}

void TfrmBulkTicketList::advGridMouseWheelDown(bool& handled)
{
    btnPageControlDownClick();
    handled = true;
}

// Page Up and Page Down turn the pages at any time. Esc for no and Ctrl+3, from the main row or
// the number pad, for yes work only while the send hot key setting is on.
void TfrmBulkTicketList::FormShortCut(unsigned short key, bool ctrlHeld)
{
    if (key == 33)
        btnPageControlUpClick();
    else if (key == 34)
        btnPageControlDownClick();
    else if (key == 27 && cfgCover_ && cfgCover_->GetSendHotKey())
        BtnNoClick();
    else if ((key == 51 || key == 99) && ctrlHeld && cfgCover_ && cfgCover_->GetSendHotKey())
        BtnYesClick();
}

void TfrmBulkTicketList::FormShow()
{
    UpdateListLabels();
}

// Fits the grid to the window, 441 - 2 * 4 = 433 at the minimum width, and sizes the columns anew.
// Stretching comes last because AutoSizeColumns replaces the widths it works from.
void TfrmBulkTicketList::FormResize()
{
    if (!advGrid)
        return;
    advGrid->resize(width() - 2 * advGrid->x(), advGrid->height());
    if (adapter_) {
        // Holds back repainting until the block ends, so the narrow columns in between are not
        // drawn.
        TGridUpdatesOff updatesOff(advGrid);
        adapter_->Deactivate();
        advGrid->AutoSizeColumns(false, 4);
        adapter_->Activate();
        StretchColumns();
    }
    UpdateListLabels();
}

void TfrmBulkTicketList::StretchColumns()
{
    // What the columns sized to their texts leave of the grid's width goes to them in equal
    // parts, so that the list reads across the whole window. The viewport is laid out only once
    // the window shows: its width is taken from the grid's.
    int used = 0;
    for (int c = 0; c < advGrid->ColCount(); ++c)
        used += advGrid->ColWidths(c);
    // The vertical bar is set to show permanently, so its width is taken off even for a short
    // list.
    const int bar = advGrid->verticalScrollBar() ? advGrid->verticalScrollBar()->sizeHint().width() : 0;
    // For a grid of 433 with a frame of 1, a bar of 16 and columns using 300, the room is 115 and
    // each of the 5 columns gains 23. A remainder smaller than the column count stays unused, so
    // calling this again adds nothing.
    const int room = advGrid->width() - 2 * advGrid->frameWidth() - bar - used;
    if (room > 0 && advGrid->ColCount() > 0)
        for (int c = 0; c < advGrid->ColCount(); ++c)
            advGrid->SetColWidths(c, advGrid->ColWidths(c) + room / advGrid->ColCount());
}

// Off while it works, so ticks cannot overlap, and on again at the end.
void TfrmBulkTicketList::Timer1Timer()
{
    Timer1->SetEnabled(false);
    // An order message box open over the list goes to the front; else the list itself.
    bool raised = false;
    for (const plat::MessageBoxInfo& box : plat::OpenMessageBoxes())
        if (box.caption.find("下單訊息(M)") != std::string::npos) {
            // The message box is raised instead of the list, which would otherwise cover the box
            // the user has to answer.
            plat::RaiseMessageBox(box.id);
            raised = true;
            break;
        }
    if (!raised) {
        raise();
        activateWindow();
    }
    Timer1->SetEnabled(true);
}
