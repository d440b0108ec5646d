// The ladder window's controls and construction, the module frame's calls, the window messages,
// the module settings and the saved state (view param stream and the pop-up's Config file).
#include "modules/ladderpad/pointform.h"

#include "modules/ladderpad/ladderrules.h"
#include "modules/ladderpro/shared/ladderwindow.h"
#include "modules/ladderpro/shared/pointersymbol.h"
#include "modules/ladderpro/shared/pricewithreport.h"

#include "common/base/launchparams.h"
#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/ordernotices.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/formsymbolselector.h"
#include "common/forms/moduleframe.h"
#include "common/forms/synclist.h"
#include "common/orders/orderacct.h"
#include "common/records/codepagetext.h"
#include "components/colorbutton.h"
#include "components/forms/formbuilder.h"
#include "components/message.h"
#include "components/timercomponent.h"
#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"
#include "platform/core/streams.h"
#include "platform/core/sysutils.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/colors.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/trackbar.h"
#include "platform/ui/updown.h"
#include "platform/ui/wincontrol.h"

#include <QtGui/QFont>

#include <cstring>

namespace {

using TPadControlRow = formbuilder::TControlRow<TPointForm, TPanel, TGroupBox, TRadioButton, TColorButton, TCheckBox,
                                                TLabel, TComboBox, TBitBtn, TEdit, TUpDown, TAdvColumnGrid, TTrackBar>;
using F = TPointForm;

// The window's controls: name, member, parent, place and size, design properties, events.
const TPadControlRow ControlRows[] = {
    {"PanelLeft", &F::PanelLeft, "PointForm", 352, 0, 98, 435, "Align=alRight\nBevelOuter=bvNone",
     "OnResize=PanelLeftResize"},
    {"GroupOrderType", &F::GroupOrderType, "PanelLeft", 2, 2, 94, 98, "Caption=倉別", ""},
    {"OrderTypeAuto", &F::OrderTypeAuto, "GroupOrderType", 8, 18, 80, 18, "Caption=自動\nTag=0\nChecked=True", ""},
    {"OrderTypeOpen", &F::OrderTypeOpen, "GroupOrderType", 8, 37, 80, 18, "Caption=新倉\nTag=1", ""},
    {"OrderTypeClose", &F::OrderTypeClose, "GroupOrderType", 8, 56, 80, 18, "Caption=平倉\nTag=2", ""},
    {"OrderTypeDayTrade", &F::OrderTypeDayTrade, "GroupOrderType", 8, 75, 80, 18, "Caption=當沖\nTag=3", ""},
    {"TradeType", &F::TradeType, "PanelLeft", 2, 102, 94, 80, "Caption=委託條件", ""},
    {"TradeTypeROD", &F::TradeTypeROD, "TradeType", 8, 18, 80, 18, "Caption=ROD\nTag=0\nChecked=True", ""},
    {"TradeTypeIOC", &F::TradeTypeIOC, "TradeType", 8, 37, 80, 18, "Caption=IOC\nTag=1", ""},
    {"TradeTypeFOK", &F::TradeTypeFOK, "TradeType", 8, 56, 80, 18, "Caption=FOK\nTag=2", ""},
    {"ButtonSymbolSetup", &F::ButtonSymbolSetup, "PanelLeft", 4, 186, 90, 26, "Caption=商品設定\nBackColor=clSkyBlue",
     "OnClick=ButtonSymbolSetupClick"},
    {"PanelSymbolSetup", &F::PanelSymbolSetup, "PanelLeft", 4, 216, 90, 190, "BevelOuter=bvNone",
     "OnResize=PanelSymbolSetupResize"},
    {"pStayOnTop", &F::pStayOnTop, "PanelLeft", 0, 411, 98, 24, "Align=alBottom\nBevelOuter=bvNone", ""},
    {"ckbStayOnTop", &F::ckbStayOnTop, "pStayOnTop", 4, 2, 92, 20, "Caption=最上層顯示", "OnClick=ckbStayOnTopClick"},
    {"PanelClient", &F::PanelClient, "PointForm", 0, 0, 352, 435, "Align=alClient\nBevelOuter=bvNone", ""},
    {"PanelClientTop", &F::PanelClientTop, "PanelClient", 0, 0, 352, 198, "Align=alTop\nBevelOuter=bvNone", ""},
    {"LabelAccount", &F::LabelAccount, "PanelClientTop", 4, 6, 30, 18, "Caption=帳號", ""},
    {"ComboBoxAccount", &F::ComboBoxAccount, "PanelClientTop", 36, 2, 312, 24, "Style=csDropDownList",
     "OnChange=ComboBoxAccountChange"},
    {"LabelSymbol", &F::LabelSymbol, "PanelClientTop", 4, 30, 272, 20, "Caption=商品名稱", ""},
    {"ButtonClosePos", &F::ButtonClosePos, "PanelClientTop", 280, 29, 68, 44, "Caption=平倉",
     "OnClick=ButtonClosePosClick"},
    {"LabelLongPos", &F::LabelLongPos, "PanelClientTop", 4, 52, 64, 18, "Caption=多  --\nFontColor=clRed", ""},
    {"LabelShortPos", &F::LabelShortPos, "PanelClientTop", 70, 52, 64, 18, "Caption=空  --\nFontColor=clGreen", ""},
    {"LabelProfit", &F::LabelProfit, "PanelClientTop", 140, 52, 30, 18, "Caption=損益", ""},
    {"LabelFloatProfit", &F::LabelFloatProfit, "PanelClientTop", 172, 52, 104, 18, "Caption=--", ""},
    {"LabelCost", &F::LabelCost, "PanelClientTop", 4, 74, 30, 18, "Caption=成本", ""},
    {"LabelLongAvgPrice", &F::LabelLongAvgPrice, "PanelClientTop", 36, 74, 84, 18, "Caption=--\nFontColor=clRed", ""},
    {"LabelShortAvgPrice", &F::LabelShortAvgPrice, "PanelClientTop", 124, 74, 84, 18, "Caption=--\nFontColor=clGreen",
     ""},
    {"LabelOrderQty", &F::LabelOrderQty, "PanelClientTop", 4, 98, 30, 18, "Caption=口數", ""},
    {"EditOrderQty", &F::EditOrderQty, "PanelClientTop", 36, 95, 46, 22, "Text=1", ""},
    {"UpDownOrderQty", &F::UpDownOrderQty, "PanelClientTop", 82, 95, 16, 22,
     "Min=1\nMax=9999\nPosition=1\nAssociate=EditOrderQty", ""},
    {"LabelOrderPrc", &F::LabelOrderPrc, "PanelClientTop", 104, 98, 30, 18, "Caption=價位", ""},
    {"EditOrderPrc", &F::EditOrderPrc, "PanelClientTop", 136, 95, 76, 22, "", ""},
    {"CBBtnBuy", &F::CBBtnBuy, "PanelClientTop", 216, 94, 64, 24,
     "Caption=買\nBackColor=clRed\nHoverColor=clRed\nForeColor=clWhite", "OnClick=CBBtnBuyClick"},
    {"CBBtnSell", &F::CBBtnSell, "PanelClientTop", 284, 94, 64, 24,
     "Caption=賣\nBackColor=clGreen\nHoverColor=clGreen\nForeColor=clWhite", "OnClick=CBBtnSellClick"},
    {"PanelQtySelector", &F::PanelQtySelector, "PanelClientTop", 0, 121, 352, 26, "BevelOuter=bvNone",
     "OnResize=PanelQtySelectorResize"},
    {"ButtonOrderQtySetup", &F::ButtonOrderQtySetup, "PanelQtySelector", 306, 0, 44, 25, "Caption=設定",
     "OnClick=ButtonOrderQtySetupClick"},
    {"ButtonDelBuyOrder", &F::ButtonDelBuyOrder, "PanelClientTop", 2, 149, 56, 26, "Caption=買刪",
     "OnClick=ButtonDelBuyOrderClick"},
    {"ButtonDelAllOrder", &F::ButtonDelAllOrder, "PanelClientTop", 60, 149, 56, 26, "Caption=全刪",
     "OnClick=ButtonDelAllOrderClick"},
    {"ButtonDelSellOrder", &F::ButtonDelSellOrder, "PanelClientTop", 118, 149, 56, 26, "Caption=賣刪",
     "OnClick=ButtonDelSellOrderClick"},
    {"CBBtnMarketBuy", &F::CBBtnMarketBuy, "PanelClientTop", 180, 149, 82, 26,
     "Caption=市買\nBackColor=clRed\nHoverColor=clRed\nForeColor=clWhite", "OnClick=CBBtnMarketBuyClick"},
    {"CBBtnMarketSell", &F::CBBtnMarketSell, "PanelClientTop", 266, 149, 82, 26,
     "Caption=市賣\nBackColor=clGreen\nHoverColor=clGreen\nForeColor=clWhite", "OnClick=CBBtnMarketSellClick"},
    {"LabelQuoteTime", &F::LabelQuoteTime, "PanelClientTop", 4, 178, 120, 18, "Caption=--:--:--", ""},
    {"PanelClientBottom", &F::PanelClientBottom, "PanelClient", 0, 375, 352, 60, "Align=alBottom\nBevelOuter=bvNone",
     ""},
    {"LabelNote1", &F::LabelNote1, "PanelClientBottom", 4, 2, 344, 16,
     "Caption=1. 搶價下單成交口數不含複式單成交口數。", ""},
    {"LabelNote2", &F::LabelNote2, "PanelClientBottom", 4, 19, 344, 16, "Caption=2. 刪改單之最後結果，以後台回報為準。",
     ""},
    {"CheckBoxLastPriceInView", &F::CheckBoxLastPriceInView, "PanelClientBottom", 4, 38, 110, 20,
     "Caption=成交價置中\nChecked=True", "OnClick=CheckBoxLastPriceInViewClick"},
    {"ButtonRecallLastPrice", &F::ButtonRecallLastPrice, "PanelClientBottom", 116, 36, 28, 23,
     "Caption=╪\nHint=召回成交價", "OnClick=ButtonRecallLastPriceClick"},
    {"CheckBoxShowMatchQty", &F::CheckBoxShowMatchQty, "PanelClientBottom", 152, 38, 110, 20,
     "Caption=顯示成交量\nChecked=True", "OnClick=CheckBoxShowMatchQtyClick"},
    {"GridQuote", &F::GridQuote, "PanelClient", 0, 198, 352, 177, "Align=alClient", ""},
    {"PanelQtySetup", &F::PanelQtySetup, "PanelClient", 0, 147, 100, 150, "BevelOuter=bvRaised\nVisible=False", ""},
    {"TrackBarQtySetup", &F::TrackBarQtySetup, "PanelQtySetup", 4, 4, 30, 142, "Min=1\nMax=100\nPosition=1",
     "OnChange=TrackBarQtySetupChange"},
    {"EditQtySetup", &F::EditQtySetup, "PanelQtySetup", 38, 4, 40, 22, "Text=1",
     "OnChange=EditQtySetupChange\nOnExit=PanelQtySetupExit"},
    {"UpDownQtySetup", &F::UpDownQtySetup, "PanelQtySetup", 78, 4, 16, 22,
     "Min=1\nMax=100\nPosition=1\nAssociate=EditQtySetup", ""},
    {"ButtonQtyClear", &F::ButtonQtyClear, "PanelQtySetup", 38, 84, 58, 26, "Caption=清除",
     "OnClick=ButtonQtyClearClick"},
    {"ButtonQtyClose", &F::ButtonQtyClose, "PanelQtySetup", 38, 116, 58, 26, "Caption=關閉",
     "OnClick=ButtonQtyCloseClick"},
};

// The host's numbered folder, or the application root's when no host answers.
std::string Folder(int number)
{
    // An empty answer means the host gave no folder. The separator is added in both cases, so
    // callers can append a file name directly.
    std::string folder = PlatformFolder(number);
    if (folder.empty())
        folder = plat::AppFolder(number);
    return IncludeTrailingPathDelimiter(folder);
}

// One name for two files: the module settings lie in folder 2 and the pop-up's saved state in
// folder 3.
constexpr const char* kSettingsFile = "LadderPad.ini";

} // namespace

// Builds the controls first and then hooks up the form events; the window's own state waits for
// MDIChildCreate, which runs through OnCreate. Code called from here must not count on symbol_,
// bookKeep_ or sync_.
TPointForm::TPointForm(TComponent* owner) : TMDIChild(owner)
{
    moduleframe::Attach();
    SetName("PointForm");
    TForm::SetCaption(kCaption);
    resize(450, 435);
    setMinimumSize(450, 400);
    BuildControls();
    OnCreate = [this] { MDIChildCreate(); };
    OnDestroy = [this] { MDIChildDestroy(); };
    // The state is saved while the controls still exist; caFree then has the closed window freed,
    // not hidden.
    OnClose = [this](TCloseAction& action) {
        MDIChildClose();
        action = caFree;
    };
    // Notices are tied to a window handle, so a new handle has to take them over.
    OnHandleChanged = [this](TComponent*, HWND oldHandle, HWND newHandle) {
        MDIChildHandleChanged(oldHandle, newHandle);
    };
    // Only an owner with an MDI client area makes this a child window; otherwise it stays a
    // top-level one.
    if (TMDIChild::MDIClientOf(owner))
        SetFormStyle(fsMDIChild);
}

// Runs the same clean-up as OnDestroy, for a window freed without that event; destroyed_ turns the
// second call into nothing. The handlers capture this, so they are dropped before the base classes
// are torn down and could still raise an event.
TPointForm::~TPointForm()
{
    MDIChildDestroy();
    OnCreate = nullptr;
    OnDestroy = nullptr;
    OnClose = nullptr;
    OnResize = nullptr;
    OnHandleChanged = nullptr;
}

// Creates the controls from ControlRows, then sets what the table does not: slider direction,
// fonts, the blink timer and the grid. The event texts in the table name their handlers, so a new
// event needs both its row entry and its Handler line here. In the table a parent's row comes
// before the rows of its children.
void TPointForm::BuildControls()
{
    using namespace formbuilder;
    Build(this, "PointForm", ControlRows,
          Handlers(Handler("PanelLeftResize", &F::PanelLeftResize),
                   Handler("PanelSymbolSetupResize", &F::PanelSymbolSetupResize),
                   Handler("ButtonSymbolSetupClick", &F::ButtonSymbolSetupClick),
                   Handler("ckbStayOnTopClick", &F::ckbStayOnTopClick),
                   Handler("ComboBoxAccountChange", &F::ComboBoxAccountChange),
                   Handler("ButtonClosePosClick", &F::ButtonClosePosClick), Handler("CBBtnBuyClick", &F::CBBtnBuyClick),
                   Handler("CBBtnSellClick", &F::CBBtnSellClick),
                   Handler("PanelQtySelectorResize", &F::PanelQtySelectorResize),
                   Handler("ButtonOrderQtySetupClick", &F::ButtonOrderQtySetupClick),
                   Handler("ButtonDelBuyOrderClick", &F::ButtonDelBuyOrderClick),
                   Handler("ButtonDelAllOrderClick", &F::ButtonDelAllOrderClick),
                   Handler("ButtonDelSellOrderClick", &F::ButtonDelSellOrderClick),
                   Handler("CBBtnMarketBuyClick", &F::CBBtnMarketBuyClick),
                   Handler("CBBtnMarketSellClick", &F::CBBtnMarketSellClick),
                   Handler("CheckBoxLastPriceInViewClick", &F::CheckBoxLastPriceInViewClick),
                   Handler("ButtonRecallLastPriceClick", &F::ButtonRecallLastPriceClick),
                   Handler("CheckBoxShowMatchQtyClick", &F::CheckBoxShowMatchQtyClick),
                   Handler("TrackBarQtySetupChange", &F::TrackBarQtySetupChange),
                   Handler("EditQtySetupChange", &F::EditQtySetupChange),
                   Handler("PanelQtySetupExit", &F::PanelQtySetupExit),
                   Handler("ButtonQtyClearClick", &F::ButtonQtyClearClick),
                   Handler("ButtonQtyCloseClick", &F::ButtonQtyCloseClick)));
    TrackBarQtySetup->setOrientation(Qt::Vertical);
    // A vertical Qt slider has its minimum at the bottom; inverted, quantity 1 is at the top.
    TrackBarQtySetup->setInvertedAppearance(true);
    CBBtnBuy->setFont([&] {
        QFont f = CBBtnBuy->font();
        f.setBold(true);
        return f;
    }());
    // Taken from the buy button after that one was made bold, so both order buttons look alike.
    CBBtnSell->setFont(CBBtnBuy->font());
    for (TLabel* note : {LabelNote1, LabelNote2}) {
        QFont f = note->font();
        f.setPixelSize(12);
        note->setFont(f);
    }
    TimerQtySetup = new TTimerComponent(this);
    TimerQtySetup->SetName("TimerQtySetup");
    TimerQtySetup->SetInterval(100);
    // The timer starts switched off and does nothing until quantity setup turns it on.
    TimerQtySetup->SetEnabled(false);
    TimerQtySetup->SetOnTimer([this](TTimerComponent*) { TimerQtySetupTimer(); });
    // Comes last because the grid has to exist before it can be set up.
    SetupGrid();
}

// Gives the window its working objects and defaults. The order matters: ReadConfirmSwitches asks
// bookKeep_, the quantity list is split from a setting that LoadModuleSettings reads, and the
// resize calls at the end lay out a window whose settings are known.
void TPointForm::MDIChildCreate()
{
    account_ = nullptr;
    lastAccountKey_ = {};
    symbol_ = std::make_unique<TPointerSymbol>(true);
    bookKeep_ = std::make_unique<TBookKeepInterface>(this, moduleframe::ModuleApplication());
    ticketKit_ = std::make_unique<TTicketKitInterface>();
    sync_ = std::make_unique<TSyncCtrl>(this);
    sync_->OnSyncData = [this](TSyncItem* item) { OnAccountLink(item); };
    // The strip is drawn in one go while its buttons blink.
    PanelQtySelector->setAttribute(Qt::WA_OpaquePaintEvent, false);
    PanelQtySetup->SetHeight(150);
    // Left, top, right and bottom, not width and height. These bounds are the defaults for a saved
    // state that lacks its own.
    savedBounds_[0] = x();
    savedBounds_[1] = y();
    savedBounds_[2] = x() + width();
    savedBounds_[3] = y() + height();
    LoadModuleSettings();
    ReadConfirmSwitches();
    TForm::SetCaption(kCaption);
    qtySet_ = ladderpad::SplitText(orderQtySets_, ',');
    // Recall is for a ladder that does not follow the last price; while it is kept in view there
    // is nothing to call back.
    ButtonRecallLastPrice->setEnabled(!lastPriceInView_);
    ResetPositionLabels();
    PanelQtySelectorResize();
    PanelLeftResize();
    GridQuoteResize();
}

// Takes the window off everything that could still call it, then drops its data. It is reached
// from OnDestroy and from the destructor, so the flag lets it run once.
void TPointForm::MDIChildDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    // Closing the notices passes symbol_ and account_, so it comes before the accounts are
    // cleared.
    if (noticeHandle_)
        StopNotices(noticeHandle_);
    if (TimerQtySetup)
        TimerQtySetup->SetEnabled(false);
    // The window is taken off the book-keeping object before that object is released; the other
    // way round there would be nothing left to ask.
    if (bookKeep_)
        bookKeep_->RemoveFormPtr(this);
    ClearPriceRows();
    sync_.reset();
    ticketKit_.reset();
    bookKeep_.reset();
    accounts_.clear();
    reports_.clear();
    reserves_.clear();
    symbolSet_.clear();
    // The selector reports to the window that made it: it goes with that window.
    if (symbolselector::FormSymbolSelector && symbolselector::FormSymbolSelector->Owner() == this)
        symbolselector::FormSymbolSelector = nullptr;
}

void TPointForm::MDIChildClose()
{
    SavePopupState();
}

// The new handle is opened before the old one is closed. Both calls also pass noticeHandle_, the
// handle the notices are held for, next to the one given here.
void TPointForm::MDIChildHandleChanged(HWND oldHandle, HWND newHandle)
{
    StartNotices(newHandle);
    StopNotices(oldHandle);
}

// Handles the window's own messages and answers 0 for them; the rest goes to the base class,
// without which ordinary window handling would stop.
LRESULT TPointForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_BOOKKEEPSETUP:
        // Other values of wParam are taken as handled but leave the confirm switches as they are.
        if (wParam == 1)
            ReadConfirmSwitches();
        return 0;
    case WM_ORDERNOTICE:
        OnOrderNotice(wParam, lParam);
        return 0;
    case WM_QUOTEUPDATE:
        OnQuoteNotice(wParam, lParam);
        return 0;
    case VNTR_SYNCLINK:
        // sync_ is null before MDIChildCreate and after MDIChildDestroy, and a late message may
        // still come in.
        if (sync_)
            sync_->ReceiveSync(reinterpret_cast<const TSyncNotice*>(lParam));
        return 0;
    default:
        return TMDIChild::WndProc(msg, wParam, lParam);
    }
}

// ---- notices ---------------------------------------------------------------------------------

void TPointForm::StartNotices(HWND handle)
{
    // Symbol and account are those of this moment, and account_ may be null. A change of either
    // needs the notices closed with the old values and opened with the new.
    ladder::OpenLadderNotices(noticeHandle_, handle, symbol_.get(), account_, false);
}

void TPointForm::StopNotices(HWND handle)
{
    ladder::CloseLadderNotices(noticeHandle_, handle, symbol_.get(), account_, false);
}

// GoSleep and WakeUp are a pair: the window keeps its symbol, account and settings and only stops
// listening in between.
void TPointForm::GoSleep()
{
    StopNotices(Handle());
}

void TPointForm::WakeUp()
{
    StartNotices(Handle());
}

// Reads the two switches when the window is created and again when WM_BOOKKEEPSETUP reports a
// change.
void TPointForm::ReadConfirmSwitches()
{
    // The order data store answers "no confirmation" as true; an empty answer (no store, or no
    // such item yet) counts as false, so the ticket and the delete question are shown.
    const auto confirmOff = [this](BYTE item) {
        if (!bookKeep_)
            return false;
        const TSetupValue value = bookKeep_->GetOrderSetupData(item, 4);
        // The answer may hold a bool or a number; a number counts as true unless it is 0, and any
        // other type counts as no answer.
        if (const auto* b = std::get_if<bool>(&value))
            return *b;
        if (const auto* n = std::get_if<std::int32_t>(&value))
            return *n != 0;
        return false;
    };
    // The stored meaning is turned round here: stored true gives confirmOrder_ false, so no ticket
    // is shown.
    confirmOrder_ = !confirmOff(4);
    confirmDelete_ = !confirmOff(5);
}

// ---- module frame ----------------------------------------------------------------------------

void TPointForm::ApplyLaunchParams(TStrings* list, const char*)
{
    const std::string name = GetParamText(CL_NAME_INDEX, list, "");
    // Set before the state is loaded, since LoadState falls back on the present caption when the
    // state has none.
    if (!name.empty())
        TForm::SetCaption(name);
    ShowAsPopup();
}

// Shows the window on its own, with its state from the pop-up's file. The bounds are applied
// before show so the window does not jump, and the settings after it.
void TPointForm::ShowAsPopup()
{
    // Must be set before loading: LoadState then leaves the stay-on-top setting to this method,
    // which applies it after the geometry.
    popup_ = true;
    LoadPopupState();
    // savedBounds_ holds edges while Qt wants a size: left 100 and right 550 give a width of 450.
    setGeometry(savedBounds_[0], savedBounds_[1], savedBounds_[2] - savedBounds_[0], savedBounds_[3] - savedBounds_[1]);
    ApplyStayOnTop();
    show();
    ApplySettings();
}

void TPointForm::ImportParam(TStream* params)
{
    // LoadState only fills members and a few input controls; ApplySettings then carries them to
    // the rest of the window, so the two belong together. It also runs when LoadState turned the
    // state down, and then applies the settings already held.
    ladder::ImportWindowState(params, [this](TMemIniFile& ini) {
        LoadState(ini);
        ApplySettings();
    });
}

void TPointForm::ExportParam(TStream* params)
{
    ladder::ExportWindowState(params, [this](TMemIniFile& ini) { SaveState(ini); });
}

void TPointForm::ShortCutEvent(TWMKey* key, bool* handled)
{
    // The key belongs to the edit box; the host's hot keys leave it when the box handles keys.
    ladder::LeaveKeyToEditBox(this, key, handled);
}

// ---- settings and saved state ----------------------------------------------------------------

void TPointForm::LoadModuleSettings()
{
    TMemIniFile ini(Folder(2) + kSettingsFile);
    configVersion_ = ini.ReadString("System", "ConfigVersion", kDefaultConfigVersion);
    lastPriceInView_ = ini.ReadBool("Property", "LastPriceInView", true);
    showMatchQty_ = ini.ReadBool("Property", "ShowMatchQty", true);
    enableOrderTypes_ = ini.ReadInteger("Property", "EnableOrderTypes", 15);
    showStayOnTop_ = ini.ReadBool("Property", "ShowStayOnTop", false);
    orderQtySets_ = ini.ReadString("UserCollection", "OrderQtySets", kDefaultQtySets);
    TRadioButton* types[] = {OrderTypeAuto, OrderTypeOpen, OrderTypeClose, OrderTypeDayTrade};
    for (int i = 0; i < 4; ++i) {
        types[i]->SetTag(i);
        // One bit per order type, lowest first: 15 offers all four, 5 only the first and third.
        // The tags equal the array index, and SelectedOrderType relies on that.
        types[i]->setEnabled((enableOrderTypes_ >> i) & 1);
    }
    // A checked type that is not offered gives way to the first one that is.
    if (SelectedOrderType() >= 0 && !types[SelectedOrderType()]->isEnabled())
        CheckOrderType(SelectedOrderType());
}

// Checks the wanted order type if it is offered, else the first one that is. A tag out of range,
// such as the -1 saved when none was checked, takes the same way. With no type offered, all are
// cleared.
void TPointForm::CheckOrderType(int tag)
{
    TRadioButton* types[] = {OrderTypeAuto, OrderTypeOpen, OrderTypeClose, OrderTypeDayTrade};
    TRadioButton* chosen = nullptr;
    if (tag >= 0 && tag < 4 && types[tag]->isEnabled())
        chosen = types[tag];
    for (int i = 0; i < 4 && !chosen; ++i)
        if (types[i]->isEnabled())
            chosen = types[i];
    if (chosen) {
        chosen->SetChecked(true);
        return;
    }
    for (TRadioButton* type : types) {
        // Qt does not let the checked button of an exclusive group be cleared, so the exclusion is
        // lifted for the moment and then put back.
        type->setAutoExclusive(false);
        type->SetChecked(false);
        type->setAutoExclusive(true);
    }
}

// Carries the members over to the controls after a state was loaded. Accounts are loaded before
// the saved symbol is chosen, so the switch of symbol finds them in place.
void TPointForm::ApplySettings()
{
    CheckBoxLastPriceInView->SetChecked(lastPriceInView_);
    // Called directly, so that the setting takes effect even when the box already had this value
    // and no click follows.
    CheckBoxLastPriceInViewClick(nullptr);
    CheckBoxShowMatchQty->SetChecked(showMatchQty_);
    CheckBoxShowMatchQtyClick(nullptr);
    qtySet_ = ladderpad::SplitText(orderQtySets_, ',');
    ShowQtyCaptions();
    ShowSymbolCaptions();
    LoadAccounts();
    // An exchange of 0 means no symbol is waiting.
    if (savedKey_.exc != 0)
        SelectSavedSymbol();
}

// The control's name is in the text so that several open ladders can be told apart in the debug
// output.
void TPointForm::Trace(const std::string& text) const
{
    OutputDebugString(("[TPointForm] " + Name() + " " + text).c_str());
}

// Looks the saved key up in both links and switches to what they find, even when one or both find
// nothing. The key is kept until both records are there, so the call can be repeated.
void TPointForm::SelectSavedSymbol()
{
    // The links may file the symbol under another market of its exchange: any market then.
    records::TSymbolKey any = savedKey_;
    any.sexc = 0xFFFF;
    records::SymbolRecord* order = nullptr;
    records::TQuoteSymbolRecord* quote = nullptr;
    // The exact key is tried first and the one for any market only after it fails. An unbound link
    // is a null pointer and leaves its record null.
    if (brokerlink::FindOrderSymbol && !(order = brokerlink::FindOrderSymbol(&savedKey_)))
        order = brokerlink::FindOrderSymbol(&any);
    if (pricelink::FindSymbol && !(quote = pricelink::FindSymbol(&savedKey_)))
        quote = pricelink::FindSymbol(&any);
    TPointerSymbol next;
    // The window gets the saved key itself, not the one with 0xFFFF, which serves for the search
    // only.
    next.Key = savedKey_;
    next.OrderSymbolRecord = order;
    next.QuoteRecord = quote;
    SwitchSymbol(next);
    // Found by both links: the window has its symbol. A desk opens its windows before the log-ins,
    // so until then the order notices ask again.
    if (symbol_ && symbol_->HasBothRecords())
        savedKey_ = {};
}

// Takes over a saved state in which any entry may be absent or odd. A state refused by the class
// name or version test changes nothing. What is accepted goes to members and input controls; the
// saved symbol is only noted in savedKey_ for SelectSavedSymbol.
void TPointForm::LoadState(TMemIniFile& ini)
{
    // Saved state is outside input: another window's state, or another version's, is not ours.
    if (ini.ReadString("System", "ClassName", "") != kClassName)
        return;
    if (ini.ReadString("System", "ConfigVersion", "20130101") != configVersion_)
        return;
    TForm::SetCaption(ini.ReadString("Property", "Caption", Caption()));
    lastPriceInView_ = ini.ReadBool("Property", "LastPriceInView", true);
    showMatchQty_ = ini.ReadBool("Property", "ShowMatchQty", true);
    stayOnTop_ = ini.ReadBool("Property", "CKBStayOnTop", false);
    savedKey_ = {};
    std::int64_t word = 0;
    // "0x00020002" gives exchange 2 and sub-exchange 2. A text that is no number leaves the
    // exchange at 0, so no symbol is looked for.
    if (ladderpad::ReadWholeNumber(ini.ReadString("LastSymbol", "Exchange", "0"), word)) {
        savedKey_.exc = static_cast<std::uint16_t>(word & 0xFFFF);
        savedKey_.sexc = static_cast<std::uint16_t>((word >> 16) & 0xFFFF);
    }
    const std::string code = ini.ReadString("LastSymbol", "Symbol", "0000");
    // The key was cleared above and the copy stops one byte short of the field, so the code stays
    // ended by a zero byte; a longer code is cut.
    std::memcpy(savedKey_.sno, code.data(), std::min(code.size(), sizeof savedKey_.sno - 1));
    lastAccountKey_ = {};
    const std::string branch = ini.ReadString("LastOrderAccount", "BranchNo", "");
    const std::string account = ini.ReadString("LastOrderAccount", "Account", "");
    std::memcpy(lastAccountKey_.BranchCode, branch.data(), std::min<std::size_t>(branch.size(), 15));
    std::memcpy(lastAccountKey_.AccountNo, account.data(), std::min<std::size_t>(account.size(), 15));
    lastAccountKey_.AccountType = static_cast<char>(ini.ReadInteger("LastOrderAccount", "AcctType", 32));
    CheckOrderType(ini.ReadInteger("LastStuff", "OrderType", 0));
    const int cond = ini.ReadInteger("LastStuff", "OrderCond", 0);
    TRadioButton* conds[] = {TradeTypeROD, TradeTypeIOC, TradeTypeFOK};
    // Any other number, such as the -1 saved when nothing was checked, leaves the present choice
    // alone.
    if (cond >= 0 && cond < 3)
        conds[cond]->SetChecked(true);
    const int quantity = ini.ReadInteger("LastStuff", "OrderQuantity", 1);
    EditOrderQty->SetText(std::to_string(quantity));
    UpDownOrderQty->SetPosition(quantity);
    savedBounds_[0] = ini.ReadInteger("LastFormPos", "Left", savedBounds_[0]);
    savedBounds_[1] = ini.ReadInteger("LastFormPos", "Top", savedBounds_[1]);
    const int w = ini.ReadInteger("LastFormPos", "Width", savedBounds_[2] - savedBounds_[0]);
    const int h = ini.ReadInteger("LastFormPos", "Height", savedBounds_[3] - savedBounds_[1]);
    // The same least size as the constructor sets: left 100 with a saved width of 300 gives a
    // right edge of 550, not 400.
    savedBounds_[2] = savedBounds_[0] + std::max(w, 450);
    savedBounds_[3] = savedBounds_[1] + std::max(h, 400);
    // Without an entry the quantity sets from the module settings stay, while the symbol sets
    // become empty.
    orderQtySets_ = ini.ReadString("UserCollection", "OrderQtySets", orderQtySets_);
    symbolSets_ = ini.ReadString("UserCollection", "SymbolSets", "");
    if (!popup_)
        ApplyStayOnTop();
    ParseSymbolSets();
}

// Writes the entries that LoadState reads, with the same sections and names, so a change in one
// needs the other. The pop-up's file and the exported view stream both come from here.
void TPointForm::SaveState(TMemIniFile& ini)
{
    // With no account chosen, the key loaded earlier stays and is written again, so a window
    // closed before its accounts arrive does not lose it.
    if (account_) {
        const TOrderAcct acct(account_);
        lastAccountKey_ = acct.GetAccountKey();
    }
    // Old entries would survive otherwise: the symbol and account are written only when there is
    // one, and an earlier one would come back.
    ini.Clear();
    ini.WriteString("System", "ClassName", kClassName);
    ini.WriteString("System", "ConfigVersion", configVersion_);
    ini.WriteString("Property", "Caption", Caption());
    ini.WriteInteger("Property", "LastPriceInView", lastPriceInView_ ? 1 : 0);
    ini.WriteInteger("Property", "ShowMatchQty", showMatchQty_ ? 1 : 0);
    ini.WriteInteger("Property", "CKBStayOnTop", stayOnTop_ ? 1 : 0);
    // The saved symbol the links have not found yet stays the window's.
    const records::TSymbolKey& key = symbol_ && symbol_->Key.exc != 0 ? symbol_->Key : savedKey_;
    if (key.exc != 0) {
        ini.WriteString("LastSymbol", "Exchange", ladderpad::ExchangeWordText(key));
        ini.WriteString("LastSymbol", "Symbol", records::FieldString(key.sno));
    }
    const std::string branch = records::FieldString(lastAccountKey_.BranchCode);
    const std::string account = records::FieldString(lastAccountKey_.AccountNo);
    // Both parts are needed to name an account; half a key is not written.
    if (!branch.empty() && !account.empty()) {
        ini.WriteString("LastOrderAccount", "BranchNo", branch);
        ini.WriteString("LastOrderAccount", "Account", account);
        // Through unsigned char, so a type byte above 127 is not written as a negative number.
        ini.WriteInteger("LastOrderAccount", "AcctType", static_cast<unsigned char>(lastAccountKey_.AccountType));
    }
    ini.WriteInteger("LastStuff", "OrderType", SelectedOrderType());
    ini.WriteInteger("LastStuff", "OrderCond", TradeTypeIndex());
    const ladderpad::TLots lots = ladderpad::ReadLots(EditOrderQty->Text());
    // A quantity box that is empty or does not read is saved as 1.
    ini.WriteInteger("LastStuff", "OrderQuantity", lots.Refusal ? 1 : lots.Lots);
    // The present position and size are saved, not savedBounds_, which may date from the last
    // load.
    ini.WriteInteger("LastFormPos", "Left", x());
    ini.WriteInteger("LastFormPos", "Top", y());
    ini.WriteInteger("LastFormPos", "Width", width());
    ini.WriteInteger("LastFormPos", "Height", height());
    ini.WriteString("UserCollection", "OrderQtySets", orderQtySets_);
    ini.WriteString("UserCollection", "SymbolSets", symbolSets_);
}

void TPointForm::LoadPopupState()
{
    TMemIniFile ini(Folder(3) + kSettingsFile);
    LoadState(ini);
}

// Called when the window closes and again from Terminate, so it may run more than once; each run
// writes the whole state anew.
void TPointForm::SavePopupState()
{
    TMemIniFile ini(Folder(3) + kSettingsFile);
    SaveState(ini);
    try {
        ini.UpdateFile();
    } catch (...) {
        // A state that cannot be written is not reported: the window closes all the same.
    }
}

// The tag of the checked type, or -1 when none is checked, which happens when the module settings
// offer no type.
int TPointForm::SelectedOrderType() const
{
    for (TRadioButton* b : {OrderTypeAuto, OrderTypeOpen, OrderTypeClose, OrderTypeDayTrade})
        if (b->Checked())
            return static_cast<int>(b->Tag());
    return -1;
}

int TPointForm::TradeTypeIndex() const
{
    if (TradeTypeROD->Checked())
        return 0;
    if (TradeTypeIOC->Checked())
        return 1;
    if (TradeTypeFOK->Checked())
        return 2;
    return -1;
}

void TPointForm::Message(const std::string& text) const
{
    // MB_TOPMOST keeps the box above a ladder that itself stays on top.
    MessageBox(Handle(), text.c_str(), Caption().c_str(), MB_OK | MB_TOPMOST);
}

// Shows why an input is refused, then leads back to it. The focus is set after the message is
// answered, since the box takes it while open; with the text selected, the next key replaces it. A
// null focus gives the message alone.
void TPointForm::Refuse(const std::string& text, TEdit* focus) const
{
    Message(text);
    if (focus) {
        focus->SelectAll();
        focus->setFocus();
    }
}
