// The alert-order form's object: construction, window creation, the request it takes, its close
// (which hands the result to the caller's callback), its release, and the small handlers that
// forward to the panels' shared handlers.
#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertaccounts.h"
#include "modules/triggerpad/alerthints.h"
#include "modules/triggerpad/alertinput.h"
#include "modules/triggerpad/alertmessages.h"
#include "modules/triggerpad/alertsymbols.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/triggerpad/alertprices.h"
#include "modules/triggerpad/alertsides.h"

#include "modules/tradepad/shared/futurespanel.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/productlists.h"
#include "modules/tradepad/shared/ordersync.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/forms/bitbtncolorhook.h"
#include "common/forms/orderlayoutcover.h"
#include "common/forms/ordersetupcfgcover.h"
#include "common/forms/synclist.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/orders/riskcontrol.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "modules/tradepad/shared/stocktab.h"
#include "platform/ui/updown.h"

#include <QtCore/QTimer>

#include <cstring>

namespace {

// What the futures tab asks of the alert-order form.
TFuturesTabLinks FuturesTabLinks(TOrderAlertForm& f)
{
    // The callbacks hold the form by reference and read its members when they run. That is why
    // they can name FSymbols, FSides, FPrices, FHints and QuantityCaps, which the constructor
    // makes after this tab: the tab must not call them from its own constructor, and the form must
    // outlive it.
    return TFuturesTabLinks{
        .CfgCover = f.CfgCover,
        .EnsureCovers = [&f] { f.EnsureConfigCovers(); },
        .FutLayoutB = [&f] { return f.FutLayoutB(); },
        .LanguageText = {},
        .ShowOrderBox = [&f](const std::string& text, const std::string& caption, UINT flags,
                             bool) { return f.FormBox(text, caption, flags); },
        .CheckDerivativeQuantity = [&f](TEdit* edit, char market,
                                        std::string& text) { return f.CheckContractQuantity(edit, market, text); },
        .FuturesPanel =
            [&f] {
                // The layout is asked on each call, so a change of layout takes effect at the next
                // use. Only the kind and product lists differ by layout here; condition, position,
                // quantity and price come from the same form members in both.
                const bool layoutB = f.FutLayoutB();
                orderpanels::TFuturesControls controls;
                controls.Kind = layoutB ? f.ComboBox105B : f.ComboBox105;
                controls.Product = layoutB ? f.ComboBox102B : f.ComboBox102;
                controls.Condition = f.FutConditionCombo;
                controls.Position = f.FutPositionCombo;
                controls.Quantity = f.FutQtyEdit;
                controls.Price = f.FutPriceEdit;
                return orderpanels::TFuturesPanel(controls, orderpanels::AlertFormFuturesStyle());
            },
        .ResolveContractA = [&f](std::string& code) { return f.FSymbols->ResolveContractSymbol(f.ComboBox102, code); },
        .ResolveSpreadB =
            [&f](std::string& code) { return f.FSymbols->ResolveSpreadSymbol(f.ComboBox102B, f.ComboBox103, 1, code); },
        .EnsureBookKeep = [&f] { f.EnsureBookKeep(); },
        .ReportMonthError = [&f] { f.FSymbols->ReportMonthError(); },
        .RefuseWeek = [&f](const std::string& month) { f.FSymbols->RefuseWeek(month); },
        .GoOnWithoutContract = [&f](TComboBox* product) { return f.FSymbols->GoOnWithoutContract(product); },
        // A spread's order goes out with the form marked.
        .Composed = [&f](bool spread) { f.SetTag(spread ? 1 : 0); },
        .ProductContracts = {},
        // Sorted by last trading date.
        .FillContractMonths =
            [&f](records::ProductRecord* product) {
                // The same product lists serve the foreign futures tab, which passes false for the
                // last argument and so does not ask for this sorting.
                f.FProductLists->FillContractMonths(product, f.ComboBox103, true);
            },
        .Caps = [&f]() -> orderpanels::TQuantityCaps& { return *f.QuantityCaps; },
        .DefaultQuantity = {},
        .FollowQuote = [&f](records::TQuoteSymbolRecord* quote) { f.FSymbols->RegisterQuote(quote); },
        .ContractTaken = [&f] { f.FHints->StockHints.RefreshStockHint(); },
        // The month's contract: its quote record becomes the request's.
        .ContractPicked =
            [&f](records::SymbolRecord* contract) {
                // OrdSym must exist when a month is picked, and ReleaseResources resets it. The
                // key is taken after Attach, so it is the new contract's.
                f.OrdSym->Attach(contract);
                const records::TSymbolKey key = f.OrdSym->GetKey();
                // With no quote link, or no quote record for the key, RequestSymbol keeps the
                // record it had. Whatever it holds at release is what gets unregistered there.
                if (records::TQuoteSymbolRecord* quote = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr)
                    f.RequestSymbol = quote;
            },
        .EnableContractControls =
            [&f](bool enabled) {
                // A null entry is skipped, so a control that has not been made does not stop the
                // others from being switched.
                for (QWidget* control : std::initializer_list<QWidget*>{
                         f.ComboBox105B, f.ComboBox103, f.ComboBox104B, f.ComboBox101B, f.FutQtyEdit, f.FutPriceEdit,
                         f.FutUpDown, f.SBtnRefPriceFB, f.KVSpeedButton7B, f.KVSpeedButton8B})
                    if (control)
                        control->setEnabled(enabled);
            },
        .FirstMonthFirst = [&f] { return f.SetupFlags.FirstContract; },
        .NotifyOwnerCaption = [&f](int tab) { f.FMessages->OwnerCaption.NotifyOwnerCaption(tab); },
        .SymbolChanged = {},
        .SendContract = {},
        .MarkSideButtons = [&f](TBitBtn* button) { f.FSides->PressSideHooks(2, button->Tag()); },
        .PaintSide =
            [&f](std::int32_t side) {
                // The panel's colour is set first because the next call reads it back from the
                // panel to paint the surroundings. Both repaints come last, when the colours are
                // in place.
                f.FutPanel->SetColor(f.FSides->GetSideColor(side, false));
                f.FSides->PaintAroundPanel(f.FutPanel->Color());
                f.FutPanel->repaint();
                f.PageControl1->repaint();
            },
        .ComposeQuietly =
            [&f] { f.FPrices->ShowPriceTable(static_cast<int>(f.FutRefPriceButton->Tag()), false, false); },
        .DefaultPrice = [&f](records::SymbolRecord* symbol,
                             char side) { return f.FPrices->GetDefaultOrderPrice(symbol, side); },
        .PutClearQuantity = [&f](TEdit* edit, TUpDown* upDown) { f.PutDefaultQuantity('T', edit, upDown); },
        .ResetComboToFirst = [&f](TComboBox* combo, bool) { f.SelectComboItem(combo, 0, nullptr); },
        .ResetComboToRow =
            [&f](TComboBox* combo, const TOpenCloseRow* row, bool) {
                // A null row asks for the empty name, so the row is not dereferenced without a
                // check.
                f.SelectNamedItem(combo, row ? std::string(row->Name) : std::string(), nullptr);
            },
        .FocusAfterClear =
            [&f](TComboBox* product) {
                // Visibility is judged relative to the form, so a list counts as visible even
                // while the form itself is still hidden. A list on a hidden panel, or a disabled
                // one, does not get the focus.
                if (product->isVisibleTo(&f) && product->isEnabled())
                    product->SetFocus();
            },
        .FutBuyButton = f.FutBuyButton,
        .FutSellButton = f.FutSellButton,
        .FutConditionBox = f.FutConditionCombo,
        .FutOpenCloseBox = f.FutPositionCombo,
        .FutPriceEdit = f.FutPriceEdit,
        .FutQtyEdit = f.FutQtyEdit,
        .FutQtyUpDown = f.FutUpDown,
        .ComboBox102 = f.ComboBox102,
        .ComboBox102B = f.ComboBox102B,
        .ComboBox103 = f.ComboBox103,
        .ComboBox105 = f.ComboBox105,
        .ComboBox105B = f.ComboBox105B,
        .ComboBox107B = f.ComboBox107B,
        .Edit101A = f.Edit101A,
        .Edit101B = f.Edit101B,
        .Edit102A = f.Edit102A,
        .Edit102B = f.Edit102B,
        .Label1 = f.Label1,
        .Label21 = f.Label21,
        .ComboBox101A = f.ComboBox101A,
        .ComboBox101B = f.ComboBox101B,
        .KVSpeedButton7A = f.KVSpeedButton7A,
        .KVSpeedButton7B = f.KVSpeedButton7B,
        .KVSpeedButton8A = f.KVSpeedButton8A,
        .KVSpeedButton8B = f.KVSpeedButton8B,
        .PanelFutureA = f.PanelFutureA,
        .PanelFutureB = f.PanelFutureB};
}

} // namespace

// The order matters: first the helper objects, then the controls, then the window's look, and the
// event handlers last. Helpers receive links or the form itself and reach one another through it,
// so a helper's constructor must not use one that is made further down.
TOrderAlertForm::TOrderAlertForm(TComponent* owner)
    : TMDIChild(owner), orderpanels::TOrderWindowLinks(this, [] { return Application; })
{
    SetName("OrderAlertForm");
    // Made here and reset in ReleaseResources, so code that runs after the release must not
    // dereference it.
    OrdSym = std::make_unique<TOrdSym>();
    // The symbol record carries no symbol, and goes out only with exchange information.
    FWindowSync = std::make_unique<ordersync::TWindowSync>(
        ordersync::TWindowSyncLinks{
            .Window = this,
            .Embedded = [this] { return ChildStatus == 4; },
            .Controller = [this] { return SyncCtrl.get(); },
            .EnsureBookKeep = [this] { EnsureBookKeep(); },
            .Account = [this] { return ComboBoxAccount->Tag(); },
            .UpdateCurrentExchange = [this] { FTabPages->UpdateCurrentExchange(); },
            .CurrentExchange = [this] { return static_cast<records::ExchangeInfoRecord*>(CurrentExchange); },
            .Symbol = {},
            .SymbolMarketLetter = [this] { return ActiveMarketLetter(); }},
        ordersync::TWindowSyncStyle{.SymbolNeedsExchange = true});
    // The callbacks capture the form and look up FSymbols, FSides, FPrices, FMessages and
    // FProductLists when called; all of these are still null at this point.
    FForeignFuturesTab = std::make_unique<orderpanels::TForeignFuturesTab>(
        orderpanels::TForeignFuturesTabLinks{
            .ComboBox300 = ComboBox300,
            .ComboBox302 = ComboBox302,
            .ComboBox303 = ComboBox303,
            .ComboBox304 = ComboBox304,
            .ComboBox305 = ComboBox305,
            .ComboBox306 = ComboBox306,
            .Edit301 = Edit301,
            .Edit303 = Edit303,
            .Edit304 = Edit304,
            .Edit305 = Edit305,
            .Edit306 = Edit306,
            .UpDown301 = UpDown301,
            .RadioButton9 = RadioButton9,
            .RadioButton10 = RadioButton10,
            .Label15 = Label15,
            .LabelDenominator1 = LabelDenominator1,
            .LabelDenominator2 = LabelDenominator2,
            .SBtnRefPriceI301 = SBtnRefPriceI301,
            .ResolveComboSymbol = [this](TComboBox* combo, const std::string& text,
                                         std::string& code) { return FSymbols->ResolveComboSymbol(combo, text, code); },
            .CheckQuantity = [this](TEdit* edit,
                                    std::string& quantity) { return CheckContractQuantity(edit, 'S', quantity); },
            .ResetToFirst = [this](TComboBox* combo) { SelectComboItem(combo, 0, nullptr); },
            .ResetToText = [this](TComboBox* combo, const std::string& text) { SelectNamedItem(combo, text, nullptr); },
            .PutDefaultQuantity = [this](TEdit* edit, TUpDown* upDown) { PutDefaultQuantity('S', edit, upDown); },
            .ContractChosen = [this](records::SymbolRecord*) { FMessages->OwnerCaption.NotifyOwnerCaption(4); },
            .PaintSide =
                [this](std::int32_t side) {
                    // The covers are ensured before the side colour is asked for. As on the
                    // futures tab, the panel takes the colour first and the surrounding panels are
                    // painted from what it then holds.
                    EnsureConfigCovers();
                    PanelIntFut->SetColor(FSides->GetSideColor(side, false));
                    FSides->PaintOrderPanels(PanelIntFut->Color());
                    PageControl1->repaint();
                },
            .ComposePriceTableSymbol =
                [this](std::intptr_t kind) { FPrices->ShowPriceTable(static_cast<int>(kind), false, false); },
            .DefaultOrderPrice = [this](records::SymbolRecord* contract,
                                        char side) { return FPrices->GetDefaultOrderPrice(contract, side); },
            .EnsureBookKeep = [this] { EnsureBookKeep(); },
            .FillContractMonths =
                [this](void* product, TComboBox* contracts) {
                    FProductLists->FillContractMonths(static_cast<records::ProductRecord*>(product), contracts, false);
                },
            .ChoosesFirstContract = [this] { return SetupFlags.FirstContract; },
            .ProductChosen =
                [this] {
                    // Other windows are told of the symbol before the owner's caption is renewed.
                    // The 4 is the tab number that this tab also passes when a contract is chosen.
                    FWindowSync->SymbolChanged();
                    FMessages->OwnerCaption.NotifyOwnerCaption(4);
                },
            .SymbolChanged = [this] { FWindowSync->SymbolChanged(); },
            .ExchangeChosen = {},
            .ExchangeIndexOf =
                [this](std::int32_t market, records::SymbolRecord*) {
                    // The tab reaches its own method through the form's pointer, which is set only
                    // once make_unique has returned. This link therefore cannot serve a call from
                    // the tab's constructor.
                    return FForeignFuturesTab->FindForeignExchangeIndex(market);
                },
            .ReportNoContract = [this] { ShowOrderMessage("無此交易商品！", "下單訊息(M) - 帶價下單失敗"); },
            .ExchangesLoaded = {},
            .ShowMarketButton = {}},
        orderpanels::AlertFormForeignFuturesTabStyle());
    FFuturesPanel = std::make_unique<TFuturesTab>(FuturesTabLinks(*this), AlertFormFuturesTabStyle());
    // The futures tab's Caps link dereferences this pointer, so it has to be set before the tab
    // first asks for a quantity cap.
    QuantityCaps = std::make_unique<orderpanels::TQuantityCaps>(
        *this,
        orderpanels::TQuantityCapControls{ComboBox102, ComboBox102B, ComboBox200, ComboBox500, FutQtyEdit, Edit201,
                                          Edit501, UpDown101A, UpDown101B, UpDown201, UpDown501});
    FOptionPanel = triggerpad::MakeOptionTab(*this);
    FProductLists = MakeProductLists();
    FSides = std::make_unique<triggerpad::TAlertSides>(*this);
    FPrices = std::make_unique<triggerpad::TAlertPrices>(*this);
    FAccounts = std::make_unique<triggerpad::TAlertAccounts>(*this);
    // From this assignment on, WndProc routes window messages through FInput; until then they go
    // straight to the inherited procedure.
    FInput = std::make_unique<triggerpad::TAlertInput>(*this);
    FSymbols = std::make_unique<triggerpad::TAlertSymbols>(*this);
    FMessages = std::make_unique<triggerpad::TAlertMessages>(*this);
    FHints = std::make_unique<triggerpad::TAlertHints>(*this);
    // Each slot gets its own hook object here, since the futures tab's MarkSideButtons link leads
    // to PressSideHooks.
    for (auto& hook : FHints->SideButtonHooks)
        hook = std::make_unique<CBITBTNCOLORHOOK>();

    // By now the helpers exist, so an event raised while a control is being set up finds them.
    CreateControls();
    SetCaption("設定警示下單");
    // The client area of the resource; the set-up fits the height to what it shows.
    resize(1157, 460);
    // These flags replace the whole set, and Qt hides a window whose flags change, so this belongs
    // before the form is first shown.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    SetFormStyle(fsStayOnTop);
    SetKeyPreview(true);
    // The form is the timer's parent and deletes it. Only the interval, 800 milliseconds, is set
    // here; the timer is not started, and MDIChildDestroy stops it.
    Timer1 = new QTimer(this);
    Timer1->setInterval(800);

    // Handlers are attached at the end, so none of them can run on a form that still lacks its
    // helpers or controls.
    OnCreate = [this] { MDIChildCreate(); };
    OnDestroy = [this] { MDIChildDestroy(); };
    OnShow = [this] { MDIChildShow(); };
    OnClose = [this](TCloseAction& action) { MDIChildClose(action); };
    OnResize = [this] { FMessages->MDIChildResize(this); };
    OnHandleChanged = [this](TComponent* sender, HWND oldHandle, HWND newHandle) {
        MDIChildHandleChanged(sender, oldHandle, newHandle);
    };
}

TOrderAlertForm::~TOrderAlertForm()
{
    // The base's destructor raises OnDestroy when this part is gone already: release here.
    OnDestroy = nullptr;
    // A change of handle during the base's teardown would otherwise reach PlaceClearButton and the
    // other members after they are gone.
    OnHandleChanged = nullptr;
    // The components go with this part: nothing reaches them after it.
    OnResize = nullptr;
    // The members are still alive in the destructor's body, which the release needs because it
    // goes through FAccounts, FOptionPanel, FFuturesPanel and FHints.
    MDIChildDestroy();
}

LRESULT TOrderAlertForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The base procedure is named explicitly, so the call does not come back to this override.
    // FInput gets it as a callable and decides whether, when and with which arguments the base
    // sees the message.
    const auto inherited = [this](UINT m, WPARAM w, LPARAM l) { return TMDIChild::WndProc(m, w, l); };
    // While the form is taken down its input is gone and the inherited procedure answers.
    return FInput ? FInput->WndProc(msg, wParam, lParam, inherited) : inherited(msg, wParam, lParam);
}

// The pointer is borrowed and may be null: when the option tab does not exist yet, and again once
// MDIChildDestroy has reset the panel. Callers have to test it and must not keep it beyond the
// form's teardown.
orderpanels::TComplexOptionPanel* TOrderAlertForm::ComplexPanel() const
{
    return FOptionPanel ? FOptionPanel->FComplexOptionPanel.get() : nullptr;
}

orderpanels::TFirstItemLegLists* TOrderAlertForm::ComplexLegLists() const
{
    // Null under the same conditions as ComplexPanel, since both objects are reset together in
    // MDIChildDestroy.
    return FOptionPanel ? FOptionPanel->FComplexLegLists.get() : nullptr;
}

// Brings the form to a known start: item lists and links are emptied first, then the option
// panels, covers and links are set up, and the layout comes last, when all of these are in place.
void TOrderAlertForm::MDIChildCreate()
{
    FStockPanel->PaintPriceButtons(true);
    FStockPanel->Edit001Mark = 0;
    FFuturesPanel->FFutSingleItems.clear();
    FFuturesPanel->FFutSpreadItems.clear();
    // The form is both owner and parent of this hidden list, so it needs no release of its own.
    SpareCombo = new TComboBox(this);
    SpareCombo->setParent(this);
    SpareCombo->SetVisible(false);
    // Whatever was held is dropped before the Ensure calls below, so they start from empty
    // pointers and not from an earlier configuration.
    OrderConfig.reset();
    CfgCover.reset();
    LayoutCover.reset();
    SetupCover.reset();
    BookKeepLink.reset();
    TicketKitLink.reset();
    triggerpad::MakeComplexOption(*this, *FOptionPanel);
    if (!FHints->RiskOption)
        FHints->RiskOption = std::make_unique<TRCOption>();
    EnsureConfigCovers();
    EnsureBookKeep();
    EnsureTicketKit();
    InitLayout();
}

// Takes over a request and returns without waiting for the user. With a symbol the return value is
// therefore still TriggerOrderRemoved; the real outcome goes to Callback when the form closes. A
// null request leaves no callback, and Header and Order keep their former contents.
int TOrderAlertForm::LoadAlertRequest(TComponent* owner, records::TQuoteSymbolRecord* symbol, std::intptr_t ownerValue,
                                      records::TriggerOrderRequest* request)
{
    // Set before anything below can close the form, because the close handler reads it.
    Callback = request ? request->Callback : nullptr;
    RequestSymbol = symbol;
    // Removed is the answer unless the order gets confirmed, so a form that is closed in another
    // way reports no defined order.
    AlertResult = records::TriggerOrderRemoved;
    if (request) {
        // Header and Order are copied byte by byte into the form, so the caller's request need not
        // outlive this call. Both sides must keep the same plain layout for that.
        std::memcpy(&Header, &request->Header, sizeof Header);
        std::memcpy(&Order, &request->Order, sizeof Order);
    }
    // Kept as it is and handed back to the callback, so the caller can recognise its own request.
    OwnerValue = ownerValue;
    if (owner)
        OwnerForm = dynamic_cast<TForm*>(owner);
    // Without a symbol there is nothing to set an alert on, so the form closes at once and the
    // close handler gives the callback its answer.
    if (symbol) {
        EnsureBookKeep();
        FAccounts->SelectRequestAccount();
        // Integer halves, rounded toward zero: a form wider than the screen starts left of it.
        SetLeft((Screen->Width() - Width()) / 2);
        // On a screen 1080 high, a form of 460 starts at 310, and one of 1100 starts at -10.
        SetTop((Screen->Height() - Height()) / 2);
    } else {
        Close();
    }
    return AlertResult;
}

// Both buttons are put back each time the form is shown, because RadioButton2 serves as the cancel
// button and must not still look pressed.
void TOrderAlertForm::MDIChildShow()
{
    RadioButton1->SetChecked(true);
    RadioButton2->SetChecked(false);
}

void TOrderAlertForm::RadioButton2MouseDown()
{
    // For MDIChildClose this is a result other than mrOk, so by itself it does not turn the
    // request into a defined order.
    SetModalResult(mrCancel);
}

// Settles the result and reports it to the caller once, however often the close is raised.
void TOrderAlertForm::MDIChildClose(TCloseAction& action)
{
    // Set before the repeat check, so a second close also asks for the form to be freed.
    action = caFree;
    if (closing_)
        return;
    // Marked before the callback runs: if the callback closes the form again, that inner close
    // returns early and the caller is not told twice.
    closing_ = true;
    // From here on the form takes no request and no further close: the next PreOrderExecute
    // builds a fresh form even before this one is freed.
    if (OrderAlertForm == this)
        OrderAlertForm = nullptr;
    // An mrOk makes the order defined. With another modal result, a TriggerOrderDefined that was
    // set earlier stands, and any other value becomes TriggerOrderRemoved.
    if (ModalResult() == mrOk)
        AlertResult = records::TriggerOrderDefined;
    else if (AlertResult != records::TriggerOrderDefined)
        AlertResult = records::TriggerOrderRemoved;
    // The callback gets pointers into the form, not copies. The form is freed after the close, so
    // the callee must copy what it wants to keep.
    if (Callback) {
        ++callbackCalls_;
        Callback(&Header, &Order, &AlertResult, OwnerForm, OwnerValue);
    }
}

void TOrderAlertForm::MDIChildMouseWheel(bool& handled)
{
    // Marking the wheel as handled ends its processing here, so a turn of the wheel does not go on
    // to the default handling.
    handled = true;
}

// The timer stops first so that no tick meets half-released members. The message box is removed
// next, while BookKeepLink still exists, because ReleaseResources lets go of that link.
void TOrderAlertForm::MDIChildDestroy()
{
    if (Timer1)
        Timer1->stop();
    if (BookKeepLink)
        BookKeepLink->RemoveMsgBox(0);
    ReleaseResources();
    // From here on ComplexPanel and ComplexLegLists return null.
    FOptionPanel->FComplexOptionPanel.reset();
    FOptionPanel->FComplexLegLists.reset();
    FOptionPanel->CallContracts.clear();
    FOptionPanel->PutContracts.clear();
}

void TOrderAlertForm::ReleaseResources()
{
    RunTimeOwner.reset();
    // Unregistering needs the live link, so it must stay ahead of ReleaseBookKeep. Clearing the
    // pointer keeps a second run from unregistering the same record again.
    if (RequestSymbol && BookKeepLink) {
        BookKeepLink->UnRegistSymbol(RequestSymbol);
        RequestSymbol = nullptr;
    }
    SetupOrdSym.reset();
    FAccounts->AccountList.clear();
    FAccounts->PairList.clear();
    FAccounts->GroupList.clear();
    FAccounts->LeaderList.clear();
    OrdSym.reset();
    SyncCtrl.reset();
    FOptionPanel->FOptionChain.clear();
    TicketKitLink.reset();
    OrderConfig.reset();
    CfgCover.reset();
    LayoutCover.reset();
    SetupCover.reset();
    ReleaseBookKeep();
    FFuturesPanel->FFutSingleItems.clear();
    FFuturesPanel->FFutSpreadItems.clear();
    // The close handler clears this too, but a form can be destroyed without being closed. The
    // comparison leaves the pointer alone when it already names a newer form.
    if (OrderAlertForm == this)
        OrderAlertForm = nullptr;
    FHints->RiskOption.reset();
}

// Order reports follow the window handle: the old one is closed before the new one is opened. A
// zero handle means there is none on that side, as when the window is first created or finally
// destroyed, and a link function that is not set is skipped.
void TOrderAlertForm::MDIChildHandleChanged(TComponent*, HWND oldHandle, HWND newHandle)
{
    if (oldHandle != 0 && brokerlink::CloseOrderReport)
        brokerlink::CloseOrderReport(oldHandle);
    if (newHandle != 0 && brokerlink::OpenOrderReport)
        brokerlink::OpenOrderReport(newHandle);
    // Only the low 16 bits count, so a status of 0x10004 is read as 4. Without the desk's function
    // the status is 0, which makes the form not embedded.
    ChildStatus = deskapi::GetMDIChildStatus ? (deskapi::GetMDIChildStatus(this) & 0xFFFF) : 0;
    // The 4 is the same value the window sync's Embedded link tests, so the two must change
    // together.
    NotEmbedded = ChildStatus != 4;
    PlaceClearButton();
}

void TOrderAlertForm::PlaceClearButton()
{
    // Leaves a gap of 2 after the order button: with that button at 300 and 80 wide, the clear
    // button starts at 382. It has to run again whenever the order button moves or changes width.
    BtnClear->SetLeft(BtnOrder->Left() + BtnOrder->Width() + 2);
}
