// The links of the form's components: what each of them reaches of the form, under the form's own
// names, made when the form makes the component. The references are to the form's own members
// (the controls are built after some of the components); the function objects run the form's
// members and the components the component may not include.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/conditionbar.h"
#include "modules/tradepad/emergingtab.h"
#include "modules/tradepad/foreignorderlists.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/orderformaccounts.h"
#include "modules/tradepad/orderformbatch.h"
#include "modules/tradepad/orderformcombos.h"
#include "modules/tradepad/orderformkeys.h"
#include "modules/tradepad/orderformlinks.h"
#include "modules/tradepad/orderformmargin.h"
#include "modules/tradepad/orderformmessages.h"
#include "modules/tradepad/orderformsync.h"
#include "modules/tradepad/orderformtexts.h"
#include "modules/tradepad/orderproductlists.h"
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/ordersymbolresolver.h"
#include "modules/tradepad/panelclear.h"
#include "modules/tradepad/quantityedits.h"
#include "modules/tradepad/scaleorderbar.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/tabpages.h"

#include "common/forms/synclist.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "common/bindings/bookkeepinterface.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"

#include <QtCore/QRect>

// Lets the foreign order lists reach the quantity edits, the side buttons and the option panel
// without including them. Each lambda captures the form alone and looks up FQuantities or
// FSideButtons when it is called, so those components may be made later than this one. They are
// dereferenced without a null test, so they must exist before the first call, and the form must
// outlive the links.
TForeignOrderListLinks TTAccountForm::ForeignOrderListLinks()
{
    // Designated fields must stand in the order the struct declares them, or the initializer does
    // not compile. The written return type on ForeignOptionPanel matters too: a lambda without it
    // deduces a plain value and would try to copy the panel instead of lending the form's own. The
    // same holds for the other lambdas in these methods that return a reference.
    return TForeignOrderListLinks{
        .CfgCover = CfgCover,
        .ForeignOptionPanel = [this]() -> orderpanels::TForeignOptionPanel& { return ForeignOptionPanel(); },
        .FOptionTab = FOptionTab,
        .KeepQuantityWhileClearing = [this] { FQuantities->KeepQuantityWhileClearing(); },
        .SetDefaultQuantity = [this](TEdit* edit) { FQuantities->SetDefaultQuantity(edit); },
        .NotifyOwnerCaption = [this](std::int32_t kind) { FSideButtons->OwnerCaption.NotifyOwnerCaption(kind); },
        .FSync = FSync,
        .Edit301 = Edit301,
        .cbx701 = cbx701,
        .cbx703 = cbx703,
        .cbx704 = cbx704};
}

// The product lists fill boxes that belong to several tabs. The futures, option, stock and foreign
// futures tabs are handed over as members, while the emerging and foreign option tabs are reached
// just through the three narrow calls below. Those three use FEmergingTab and FForeignOptionTab
// unchecked, so both tabs have to be made before the lists are filled through them.
TOrderProductListLinks TTAccountForm::OrderProductListLinks()
{
    // The six boxes in Lists form a nested aggregate of their own, so a new box goes either there
    // or on the outer level depending on which struct declares it. The order rule for named fields
    // applies inside the inner braces as well.
    return TOrderProductListLinks{
        .Window = this,
        .BookKeepLink = BookKeepLink,
        .CfgCover = CfgCover,
        .FutLayoutB = [this] { return FutLayoutB(); },
        .LanguageText = [this](std::int32_t number) { return LanguageText(number); },
        .Standalone = Standalone,
        .FutConditionBox = FutConditionBox,
        .FutOpenCloseBox = FutOpenCloseBox,
        .FCombos = FCombos,
        .ListEmergingChoices =
            [this](const TListRows* lotKinds, const TListRows& sides, const std::vector<std::string>& brokers) {
                // lotKinds is a pointer and goes through unchecked, while sides and brokers are
                // references and must name real lists. All three are lent for the length of the
                // call.
                FEmergingTab->ListChoices(lotKinds, sides, brokers);
            },
        .ListForeignOptionOpenClose =
            [this](bool shown, const TListRows& rows) { FForeignOptionTab->ListOpenCloseRows(shown, rows); },
        .SelectForeignOptionOpenClose = [this] { FForeignOptionTab->SelectFirstOpenCloseRows(); },
        .FForeignFuturesTab = FForeignFuturesTab,
        .FFuturesTab = FFuturesTab,
        .FOptionTab = FOptionTab,
        .FStockTab = FStockTab,
        .FSync = FSync,
        .ComboBoxPacket = ComboBoxPacket,
        .Lists = orderpanels::TProductListLinks{.ComboBox102 = ComboBox102,
                                                .ComboBox102B = ComboBox102B,
                                                .ComboBox103 = ComboBox103,
                                                .ComboBox200 = ComboBox200,
                                                .ComboBox212 = ComboBox212,
                                                .ComboBox213 = ComboBox213}};
}

// The resolver and the link component call each other: this struct runs FLinks for
// ApplyQuoteSymbol and FillPanelFromOrderSymbol, while OrderFormLinksForm hands out the resolver's
// FSkipSymbolExit and its stock entry. Neither can be complete before the other, which works
// because both sides look the other up at call time. Calling through these links while the
// components are still being constructed would break that.
TOrderSymbolResolverLinks TTAccountForm::OrderSymbolResolverLinks()
{
    // CallContracts and PutContracts return references into the option tab, so the resolver works
    // on the live lists and not on copies. ForeignOrderTypes returns the bare pointer of an owner
    // kept in the foreign futures tab: the resolver must not free it and should ask again after
    // that list may have been reloaded.
    return TOrderSymbolResolverLinks{
        .Window = this,
        .CfgCover = CfgCover,
        .BookKeepLink = BookKeepLink,
        .TicketKitLink = TicketKitLink,
        .EnsureBookKeep = [this] { EnsureBookKeep(); },
        .EnsureTicketKit = [this] { EnsureTicketKit(); },
        .LanguageText = [this](std::int32_t number) { return LanguageText(number); },
        .ShowOrderBox = [this](const std::string& text, const std::string& caption, UINT flags,
                               bool quiet) { return ShowOrderBox(text, caption, flags, quiet); },
        .ActivePageNumber = [this] { return ActivePageNumber(); },
        .ExchangeForLetter = [this](char letter,
                                    records::SymbolRecord* symbol) { return ExchangeForLetter(letter, symbol); },
        .PageControl1Change = [this](TComponent* sender) { FTabPages->PageControl1Change(sender); },
        .ChildStatus = ChildStatus,
        .CurrentQuoteSymbol = CurrentQuoteSymbol,
        .PreviousSheet = PreviousSheet,
        .FutPanel = FutPanel,
        .FTexts = FTexts,
        .FSync = FSync,
        .OrderSetupValue = [this](BYTE item, const char* key) { return FQuantities->OrderSetupValue(item, key); },
        .NextControl = [this](bool forward) { FKeys->NextControl(forward); },
        .FindAccountForExchange =
            [this](std::int16_t exchange, int& index) {
                // index is an output that FindAccountForExchange can fill, so the lambda has to
                // take it by reference. Taken by value, the row found would be lost while the call
                // still seemed to succeed.
                return FAccounts->Tabs.FindAccountForExchange(exchange, index);
            },
        .ApplyQuoteSymbol =
            [this](records::TQuoteSymbolRecord* record, bool selectAccount, const TSyncOrderHint* block) {
                // The result goes back to the resolver, and record and block are passed on as
                // pointers with no test here, so whatever null means is settled inside
                // ApplyQuoteSymbol.
                return FLinks->ApplyQuoteSymbol(record, selectAccount, block);
            },
        .FillPanelFromOrderSymbol = [this](records::SymbolRecord* record,
                                           std::int32_t mode) { FLinks->FillPanelFromOrderSymbol(record, mode); },
        .NotifyOwnerCaption = [this](std::int32_t tab) { FSideButtons->OwnerCaption.NotifyOwnerCaption(tab); },
        .CallContracts = [this]() -> TItemList& { return FOptionTab->CallContracts; },
        .PutContracts = [this]() -> TItemList& { return FOptionTab->PutContracts; },
        .ForeignOrderTypes = [this] { return FForeignFuturesTab->ForeignOrderTypes.get(); },
        .PageControl1 = PageControl1,
        .TabSheet5 = TabSheet5,
        .PanelStock = PanelStock,
        .SpeedButton601 = SpeedButton601,
        .PriceTable = orderpanels::TPriceTableLinks{.Edit305 = Edit305},
        .FStockTab = FStockTab,
        .FFuturesTab = FFuturesTab,
        .FOptionTab = FOptionTab,
        .FForeignFuturesTab = FForeignFuturesTab,
        .EmergingPriceSource =
            [this](orderpanels::TPriceTableSource& source) { return FEmergingTab->PriceTableSource(source); },
        .TakeEmergingStock = [this](const records::TSymbolKey& key,
                                    const std::string& display) { FEmergingTab->TakeStockEntry(key, display); },
        .ForeignOptionContract =
            [this](records::SymbolRecord*& contract) {
                // With no foreign option tab the answer is false and contract keeps the value the
                // caller gave it, so the caller must look at the result before it uses contract.
                return FForeignOptionTab && FForeignOptionTab->ChosenContract(contract);
            },
        .ForeignOptionPriceSource =
            [this](const TItemList* orderTypes, orderpanels::TPriceTableSource& source) {
                // No null test here, unlike ForeignOptionContract above: the caller has to know
                // that the foreign option tab exists before it asks for the price source.
                FForeignOptionTab->PriceTableSource(orderTypes, source);
            },
        .StockEntryLinks = {.Symbol = ComboBox004,
                            .RiskLabel = RiskLabel,
                            .ClearHints = [this] { return FTexts->StockHints.ClearStockHints(false); },
                            .WindowStep =
                                [this] {
                                    // The keep call comes before the default: a clear in progress
                                    // may already have written its quantity into Edit001, and
                                    // SetDefaultQuantity on its own would replace it. The trade
                                    // unit is shown after both.
                                    FQuantities->KeepQuantityWhileClearing();
                                    FQuantities->SetDefaultQuantity(Edit001);
                                    FStockTab->ShowTradeUnit();
                                }}};
}

// The keyboard component gets the tabs, the order button and the walk between controls. Some calls
// test their tab for null and some do not: walking, panel keys, the side focus and the price entry
// test cope with a missing emerging or foreign option tab, while EmergingChooseSide needs the
// emerging tab to exist. Keep the tests when changing these, since a key can be pressed on
// whatever page is open.
TOrderFormKeyLinks TTAccountForm::OrderFormKeyLinks()
{
    // FKeys is part of its own links. As the links are made while the component is being made,
    // that slot may still be empty then, so it is for use after construction. QWidget declares
    // focusNextPrevChild protected, so a lambda written inside a member of the form is what lets
    // another class run it. VisibleTabCount returns a reference, and an assignment through it
    // changes the number in FAccounts.
    return TOrderFormKeyLinks{
        .Window = this,
        .OrderConfig = OrderConfig,
        .CfgCover = CfgCover,
        .ActivePageNumber = [this] { return ActivePageNumber(); },
        .CheckDerivativeQuantity = [this](TEdit* edit, char market,
                                          std::string& text) { return CheckDerivativeQuantity(edit, market, text); },
        .ChildStatus = ChildStatus,
        .OrderSetup = OrderSetup,
        .BtnOrderClick = [this](TComponent* sender) { BtnOrderClick(sender); },
        .ComposeWindow = [this]() -> orderpanels::TComposeWindow& { return ComposeWindow(); },
        .focusNextPrevChild = [this](bool next) { return focusNextPrevChild(next); },
        .FKeys = FKeys,
        .FForeignFuturesTab = FForeignFuturesTab,
        .FFuturesTab = FFuturesTab,
        .FOptionTab = FOptionTab,
        .FStockTab = FStockTab,
        .VisibleTabCount = [this]() -> std::int32_t& { return FAccounts->VisibleTabCount; },
        .SelectNextTab = [this] { FAccounts->TabWalk.SelectNextTab(); },
        .EmergingWalkKey =
            [this](QWidget* focused, const orderpanels::TKeyWalk& walk) {
                // Without an emerging tab this gives false, the same answer as a key the tab did
                // not take, so the caller needs no separate case for the missing tab.
                return FEmergingTab && FEmergingTab->WalkKey(focused, walk);
            },
        .EmergingFocusSideEntry =
            [this] {
                // The focus request gives no result, so a missing tab simply leaves the focus
                // where it is.
                if (FEmergingTab)
                    FEmergingTab->FocusSideEntry();
            },
        .EmergingChooseSide = [this](bool buy) { FEmergingTab->ChooseSide(buy); },
        .EmergingPanelKey =
            [this](TComponent* sender, const orderpanels::TPanelKey& key) {
                // The test on the left decides first: with a null tab PanelKey is not evaluated
                // and the key counts as not taken.
                return FEmergingTab && FEmergingTab->PanelKey(sender, key);
            },
        .ForeignOptionPanelKey =
            [this](TComponent* sender, const orderpanels::TPanelKey& key) {
                // Same rule as for the emerging panel. The two calls stay separate because each
                // panel has its own tab and either may be missing.
                return FForeignOptionTab && FForeignOptionTab->PanelKey(sender, key);
            },
        .ForeignOptionPriceEntry =
            [this](const TComponent* control) { return FForeignOptionTab && FForeignOptionTab->IsPriceEntry(control); },
        .ShowPriceTable = [this](std::intptr_t kind, bool show,
                                 bool pickUp) { FSymbolResolver->ShowPriceTable(kind, show, pickUp); },
        .SpeedButton2Click = [this](TComponent* sender) { FSideButtons->SpeedButton2Click(sender); },
        .GetSideColor = [this](std::int32_t side, bool fourWay) { return FSideButtons->GetSideColor(side, fourWay); },
        .BtnBatchAdvOption = BtnBatchAdvOption,
        .BtnBulkTicket = BtnBulkTicket,
        .BtnOrder = BtnOrder,
        .Button99 = Button99,
        .ComboBox1 = ComboBox1,
        .ComboBox2 = ComboBox2,
        .ComboBox3 = ComboBox3,
        .Edit1 = Edit1,
        .PageControl1 = PageControl1,
        .PanelAccount = PanelAccount,
        .PanelFutureA = PanelFutureA,
        .PanelFutureB = PanelFutureB,
        .PanelIntFut = PanelIntFut,
        .PanelNtcStk = PanelNtcStk,
        .PanelOptComplex = PanelOptComplex,
        .PanelOption = PanelOption,
        .PanelStock = PanelStock};
}

// The message component receives window messages and passes each one to the component that owns
// the matter. Two names are easily mixed up: OnLinkNotice takes wParam and lParam and goes to
// FAccounts, while HandleLinkNotice takes lParam alone and goes to FLinks->Notices. Account and
// exchange notices go to FAccounts->Notices, so a new message has to be given to the right one of
// these.
TOrderFormMessageLinks TTAccountForm::OrderFormMessageLinks()
{
    // DefaultWndProc names TMDIChild explicitly, which switches off virtual dispatch. A plain
    // WndProc call would go to the form's own override if it has one, and a message that override
    // hands to this component would come round again without end. AccountLeaders returns a const
    // reference, so the list is read in place. It must not be walked across a call that rebuilds
    // it, since a change to a vector can invalidate its iterators.
    return TOrderFormMessageLinks{
        .CfgCover = CfgCover,
        .SetupCover = SetupCover,
        .ChildStatus = ChildStatus,
        .DefaultWndProc = [this](UINT msg, WPARAM wParam,
                                 LPARAM lParam) { return TMDIChild::WndProc(msg, wParam, lParam); },
        .ReadOrderSetup = [this] { ReadOrderSetup(); },
        .ApplyPanelDefaults = [this](bool full) { ApplyPanelDefaults(this, full); },
        .BatchChipOn = [this] { return BatchChipOn(); },
        .PasswordConfirmed = PasswordConfirmed,
        .FForeignFuturesTab = FForeignFuturesTab,
        .FScaleOrderBar = FScaleOrderBar,
        .FStockTab = FStockTab,
        .FSync = FSync,
        .FTexts = FTexts,
        .EmergingSymbolRecord = [this] { return FEmergingTab->ChosenSymbolRecord(); },
        .AccountLeaders = [this]() -> const std::vector<void*>& { return FAccounts->AccountLeaders; },
        .OnAccountNotice = [this](WPARAM wParam, LPARAM lParam) { FAccounts->Notices.OnAccountNotice(wParam, lParam); },
        .OnExchangeNotice = [this](WPARAM wParam,
                                   LPARAM lParam) { FAccounts->Notices.OnExchangeNotice(wParam, lParam); },
        .OnLinkNotice = [this](WPARAM wParam, LPARAM lParam) { FAccounts->OnLinkNotice(wParam, lParam); },
        .RefreshAccountItemTexts =
            [this](records::AccountRecord* record) { FAccounts->RefreshAccountItemTexts(record); },
        .SelectAccountFromMessage =
            [this](const TOrderFormAccountChoice* choice) { FAccounts->Tabs.SelectAccountFromMessage(choice); },
        .ComboBox2Change = [this](TComponent* sender) { FAccounts->ComboBox2Change(sender); },
        .FillAccountCombos = [this](std::int32_t unused) { FAccounts->FillAccountCombos(unused); },
        .HandleSymbolMessage = [this](LPARAM lParam) { FLinks->Notices.HandleSymbolMessage(lParam); },
        .HandleLinkNotice = [this](LPARAM lParam) { FLinks->Notices.HandleLinkNotice(lParam); },
        .TakeConditionSymbol = [this](void* record) { return FSymbolResolver->TakeConditionSymbol(record); },
        .TakeQuoteSymbol = [this](void* record) { FSymbolResolver->TakeQuoteSymbol(record); },
        .RangeMarketOrder = [this] { FKeys->RangeMarketOrder(); },
        .RebuildProductLists = [this] { FProductLists->RebuildProductLists(); },
        .RefreshMonthLists = [this](std::int32_t market) { FProductLists->RefreshMonthLists(market); },
        .SetQuantityLimits = [this] { FQuantities->SetQuantityLimits(); },
        .BatchOptionAllowed = [this] { return FBatch->BatchOptionAllowed(); },
        .PlaceSideButtons = [this] { FSideButtons->PlaceSideButtons(); },
        .LoadSideColors = [this] { FSideButtons->Colors.Load(); },
        .BtnBatchAdvOption = BtnBatchAdvOption,
        .BtnBulkTicket = BtnBulkTicket,
        .BtnClear = BtnClear,
        .BtnOrder = BtnOrder,
        .BtnOrderFast = BtnOrderFast,
        .BtnRefresh = BtnRefresh,
        .CheckBoxCond = CheckBoxCond,
        .ComboBox1 = ComboBox1,
        .ComboBox2 = ComboBox2,
        .ComboBoxPacket = ComboBoxPacket,
        .PageControl1 = PageControl1};
}

// The side buttons colour and press controls on every panel, so they get more of the form than
// most components. OrderSetup is not handed over whole, just its UnselectBuySellOn field.
// EmergingSide returns a reference, so writing through it sets the side stored in the emerging
// tab, the same variable OrderFormLinksForm hands out. The emerging and foreign option calls
// expect their tabs to exist.
TOrderSideButtonLinks TTAccountForm::OrderSideButtonLinks()
{
    // ComposeComplexLegs takes both leg pointers and the code by reference, so the form can fill
    // all three for the caller. Dropping an ampersand in the lambda would leave the caller with
    // its old values, or stop the code from compiling.
    return TOrderSideButtonLinks{
        .Window = this,
        .OrderConfig = OrderConfig,
        .CfgCover = CfgCover,
        .BookKeepLink = BookKeepLink,
        .EnsureBookKeep = [this] { EnsureBookKeep(); },
        .FutLayoutB = [this] { return FutLayoutB(); },
        .LanguageText = [this](std::int32_t number) { return LanguageText(number); },
        .ShowOrderBox = [this](const std::string& text, const std::string& caption, UINT flags,
                               bool quiet) { return ShowOrderBox(text, caption, flags, quiet); },
        .ActivePageNumber = [this] { return ActivePageNumber(); },
        .BtnOrderClick = [this](TComponent* sender) { BtnOrderClick(sender); },
        .ComposeComplexLegs = [this](records::SymbolRecord*& first, records::SymbolRecord*& second,
                                     std::string& code) { return ComposeComplexLegs(first, second, code); },
        .ChildStatus = ChildStatus,
        .CurrentQuoteSymbol = CurrentQuoteSymbol,
        .UnselectBuySellOn = OrderSetup.UnselectBuySellOn,
        .RepaintedControls =
            [this] {
                // The set is built anew on each call, so it holds the controls as they are at that
                // moment. Built once with the links, it could keep null pointers to controls that
                // are made later. Four names differ from the form's own: OrderPanel is Panel4,
                // TopPanel is PanelAccount, SearchEdit is Edit1 and Form is the form itself.
                return ordercolors::TColorControls{.FutQtyEdit = FutQtyEdit,
                                                   .FutPriceEdit = FutPriceEdit,
                                                   .Edit303 = Edit303,
                                                   .Edit304 = Edit304,
                                                   .Edit305 = Edit305,
                                                   .Edit306 = Edit306,
                                                   .Edit301 = Edit301,
                                                   .Edit201 = Edit201,
                                                   .Edit202 = Edit202,
                                                   .Edit001 = Edit001,
                                                   .Edit002 = Edit002,
                                                   .Edit501 = Edit501,
                                                   .Edit502 = Edit502,
                                                   .RadioButtonSimple = RadioButtonSimple,
                                                   .RadioButtonComplex = RadioButtonComplex,
                                                   .PanelComplex = PanelComplex,
                                                   .OrderPanel = Panel4,
                                                   .PanelButton = PanelButton,
                                                   .Panel5 = Panel5,
                                                   .StopLostBefPanel = StopLostBefPanel,
                                                   .PanelCndOrder = PanelCndOrder,
                                                   .PanelOptComplex = PanelOptComplex,
                                                   .PanelOption = PanelOption,
                                                   .PanelIntFut = PanelIntFut,
                                                   .PanelStock = PanelStock,
                                                   .PanelNtcStk = PanelNtcStk,
                                                   .FutPanel = FutPanel,
                                                   .Panel3 = Panel3,
                                                   .TopPanel = PanelAccount,
                                                   .PageControl1 = PageControl1,
                                                   .Form = this,
                                                   .SearchEdit = Edit1};
            },
        .ShowPriceTable = [this](std::intptr_t kind, bool show,
                                 bool pickUp) { FSymbolResolver->ShowPriceTable(kind, show, pickUp); },
        .AccountsReloading = [this] { return FAccounts->AccountsReloading; },
        .FStockTab = FStockTab,
        .FFuturesTab = FFuturesTab,
        .FOptionTab = FOptionTab,
        .FForeignFuturesTab = FForeignFuturesTab,
        .EmergingSide = [this]() -> std::int32_t& { return FEmergingTab->Side; },
        .EmergingSideCoverBounds = [this] { return FEmergingTab->SideCoverBounds(); },
        .EnableEmergingSide = [this](bool enabled) { FEmergingTab->EnableSideBox(enabled); },
        .ChooseEmergingSide = [this](std::int32_t side) { FEmergingTab->ChooseCoveredSide(side); },
        .EmergingSymbol = [this](records::SymbolRecord*& symbol) { return FEmergingTab->EntryOrderSymbol(symbol); },
        .PutForeignOptionPrice = [this](const char* text) { FForeignOptionTab->PutPriceText(text); },
        .AttachForeignOptionHooks =
            [this](CBITBTNCOLORHOOK* const* hooks) { FForeignOptionTab->AttachSideButtonHooks(hooks); },
        .PaintLegColors = [this] { FOptionTab->FComplexOptionPanel->PaintLegColors(); },
        .BtnOrder = BtnOrder,
        .ColorButtonBuy = ColorButtonBuy,
        .ColorButtonSell = ColorButtonSell,
        .ComboBox1 = ComboBox1,
        .PageControl1 = PageControl1,
        .Panel3 = Panel3,
        .Panel4 = Panel4,
        .Panel5 = Panel5,
        .PanelAccount = PanelAccount,
        .PanelButton = PanelButton,
        .PanelNtcStk = PanelNtcStk,
        .PanelOption = PanelOption,
        .PanelStock = PanelStock,
        .PanelUnselectBuySell = PanelUnselectBuySell};
}

// These links feed the hint and label texts. StockHintFlag and StockRiskAnswer are returned by
// reference, so the text component and the stock tab share one copy of each, and SyncDepth is read
// afresh at each call. The table names are applied by the product lists, reached through a lambda
// because that component may be made later.
TOrderFormTextLinks TTAccountForm::OrderFormTextLinks()
{
    // The fields are given by position, not by name, so this order must match the struct. Boxes of
    // one type, such as ComboBox002 and ComboBox004, could change places without a compile error.
    // The three sheets at the end are passed as addresses of the form's pointers: the component
    // reads the sheet through them at use and so sees one that was made afterwards.
    return TOrderFormTextLinks{this,
                               *this,
                               ChildStatus,
                               [this](std::int32_t number) { return LanguageText(number); },
                               [this](const std::string& text, const std::string& caption, UINT flags) {
                                   // The text component's box takes three arguments, and the
                                   // fourth, quiet, is fixed to false here. A quiet box therefore
                                   // cannot be asked for from that component without widening this
                                   // link.
                                   return ShowOrderBox(text, caption, flags, false);
                               },
                               [this] { return ActivePageNumber(); },
                               [this] { FProductLists->ApplyTableNames(); },
                               [this] { return FSync->SyncDepth; },
                               [this]() -> bool& { return FStockTab->StockHintFlag; },
                               [this]() -> std::int32_t& { return FStockTab->StockRiskAnswer; },
                               RiskLabel,
                               LabelRiskControlB,
                               LabelReferencePrice,
                               LabelReferencePrice2,
                               ComboBox2,
                               ComboBox002,
                               ComboBox003,
                               ComboBox004,
                               ComboBox005,
                               cbbName1,
                               SpeedButton20,
                               PageControl1,
                               {&TabSheet1, &TabSheet2, &TabSheet3}};
}

// The quantity edits work with two flags that live in FPanelClear. Both come back by reference, so
// a flag reset by the quantity edits is seen by the clear code and by the tabs that read it
// through their own links. Returning them by value would leave each side with a private copy, and
// a quantity could be kept or overwritten at the wrong time.
TQuantityEditLinks TTAccountForm::QuantityEditLinks()
{
    // Filled by position as well. The inner braces group the derivative boxes with their up-down
    // controls, in the order of the struct inside, and the last group holds the addresses of three
    // up-down pointers, so it follows the form if those controls are created afterwards. When a
    // control is added, check its place in the struct first, since a neighbour of the same type
    // would be accepted silently.
    return TQuantityEditLinks{this,
                              *this,
                              {ComboBox102, ComboBox102B, ComboBox200, ComboBox500, FutQtyEdit, Edit201, Edit501,
                               UpDown101A, UpDown101B, UpDown201, UpDown501},
                              [this]() -> bool& { return FPanelClear->FClearing; },
                              [this]() -> bool& { return FPanelClear->FKeepQuantityOnce; },
                              FCombos,
                              [this] { return ActivePageNumber(); },
                              [this]() -> std::int32_t& { return FStockTab->QuantitySelectionLength; },
                              PanelStock,
                              ComboBox002,
                              Edit001,
                              UpDown001,
                              cbbShare1,
                              edtUnit1,
                              udNtcQty,
                              Edit301,
                              {&UpDown301, &UpDown601, &UpDown1}};
}

// Changing the account touches pages, colours, panels and captions, so this struct joins most of
// the other components. OwnerCaptionTab and FocusMovesOn are references into FSideButtons and
// FLinks: an assignment changes the state those components use themselves. AppendToListCallback
// and BringSetupWindowToFront are given by address and carry no form with them, unlike the lambdas
// beside them.
TOrderFormAccountLinks TTAccountForm::OrderFormAccountLinks()
{
    // LoadColors here and LoadSideColors in OrderFormMessageLinks run the same
    // FSideButtons->Colors.Load(), so a change to the loading is felt on both paths.
    // CurrentExchange and PreviousSheet are the form's own state, and PreviousSheet is handed to
    // the symbol resolver, the emerging tab and the link component as well. Whoever writes it
    // changes what the others read next.
    return TOrderFormAccountLinks{
        .Window = this,
        .CfgCover = CfgCover,
        .BookKeepLink = BookKeepLink,
        .EnsureBookKeep = [this] { EnsureBookKeep(); },
        .LanguageText = [this](std::int32_t number) { return LanguageText(number); },
        .ShowOrderBox = [this](const std::string& text, const std::string& caption, UINT flags,
                               bool quiet) { return ShowOrderBox(text, caption, flags, quiet); },
        .ActivePageNumber = [this] { return ActivePageNumber(); },
        .ChildStatus = ChildStatus,
        .PageControl1Change = [this](TComponent* sender) { FTabPages->PageControl1Change(sender); },
        .ShowPagePanel = [this] { FTabPages->ShowPagePanel(); },
        .ApplyPanelDefaults = [this](bool full) { ApplyPanelDefaults(this, full); },
        .FindAccountForActiveTab = [this](records::AccountPairRecord* pair) { return FindAccountForActiveTab(pair); },
        .RestoreTradeContents = [this] { RestoreTradeContents(); },
        .UpdateCurrentExchange = [this] { FTabPages->UpdateCurrentExchange(); },
        .AppendToListCallback = &TTAccountForm::AppendToListCallback,
        .BringSetupWindowToFront = &TTAccountForm::BringSetupWindowToFront,
        .FutPanel = FutPanel,
        .FForeignFuturesTab = FForeignFuturesTab,
        .FOptionTab = FOptionTab,
        .FFuturesTab = FFuturesTab,
        .FScaleOrderBar = FScaleOrderBar,
        .PlaceSideButtons = [this] { FSideButtons->PlaceSideButtons(); },
        .LoadColors = [this] { FSideButtons->Colors.Load(); },
        .OwnerCaptionTab = [this]() -> std::int32_t& { return FSideButtons->OwnerCaptionTab; },
        .NotifyOwnerCaption = [this](std::int32_t tab) { FSideButtons->OwnerCaption.NotifyOwnerCaption(tab); },
        .GetSideColor = [this](std::int32_t side, bool fourWay) { return FSideButtons->GetSideColor(side, fourWay); },
        .PaintOptionSide = [this] { FSideButtons->PaintOptionSide(); },
        .FStockTab = FStockTab,
        .FSync = FSync,
        .FTexts = FTexts,
        .EmergingSymbolRecord = [this] { return FEmergingTab->ChosenSymbolRecord(); },
        .PageControl1Enter = [this](TComponent* sender) { FKeys->TabEnter.PageControl1Enter(sender); },
        .FocusMovesOn = [this]() -> bool& { return FLinks->FocusMovesOn; },
        .ActivePanel = ActivePanel,
        .BtnOrderFast = BtnOrderFast,
        .Button99 = Button99,
        .ComboBox1 = ComboBox1,
        .ComboBox2 = ComboBox2,
        .ComboBox3 = ComboBox3,
        .CurrentExchange = CurrentExchange,
        .Edit1 = Edit1,
        .PageControl1 = PageControl1,
        .Panel3 = Panel3,
        .Panel4 = Panel4,
        .Panel5 = Panel5,
        .PanelAccount = PanelAccount,
        .PanelButton = PanelButton,
        .PanelFutureA = PanelFutureA,
        .PanelFutureB = PanelFutureB,
        .PanelIntFut = PanelIntFut,
        .PanelNtcStk = PanelNtcStk,
        .PanelOptComplex = PanelOptComplex,
        .PanelOption = PanelOption,
        .PanelStock = PanelStock,
        .PreviousSheet = PreviousSheet,
        .RadioButtonComplex = RadioButtonComplex,
        .RadioButtonSimple = RadioButtonSimple,
        .RiskLabel = RiskLabel,
        .TabSheet1 = TabSheet1,
        .TabSheet2 = TabSheet2,
        .TabSheet3 = TabSheet3,
        .TabSheet4 = TabSheet4,
        .TabSheet5 = TabSheet5,
        .TabSheet6 = TabSheet6,
        .TabSheet7 = TabSheet7,
        .pnlINTOPT = pnlINTOPT,
        .pnlINTOPTComplex = pnlINTOPTComplex};
}

// A batch sends its orders through the form's OrderExecute, with composeOnly passed on so that the
// same path can serve composing a ticket alone. SetupDialogLibrary and PasswordConfirmed are the
// form's own members, and PasswordConfirmed is also handed to the message component and the
// condition bar, so the three work from one answer.
TOrderFormBatchLinks TTAccountForm::OrderFormBatchLinks()
{
    // OrderAccounts lends the vector inside FAccounts without copying it and without the right to
    // change it. A loop over it must not run anything that refills the list, since its iterators
    // would then be invalid. FocusEmergingSymbol uses the emerging tab unchecked, so it belongs to
    // code that runs while that tab exists.
    return TOrderFormBatchLinks{
        .Window = this,
        .CfgCover = CfgCover,
        .BookKeepLink = BookKeepLink,
        .EnsureBookKeep = [this] { EnsureBookKeep(); },
        .LanguageText = [this](std::int32_t number) { return LanguageText(number); },
        .ShowOrderBox = [this](const std::string& text, const std::string& caption, UINT flags,
                               bool quiet) { return ShowOrderBox(text, caption, flags, quiet); },
        .ActivePageNumber = [this] { return ActivePageNumber(); },
        .ChildStatus = ChildStatus,
        .OrderExecute = [this](TOrderForm* ticket, bool composeOnly) { return OrderExecute(ticket, composeOnly); },
        .ShowOrderSetupWindow = &TTAccountForm::ShowOrderSetupWindow,
        .SetupDialogLibrary = SetupDialogLibrary,
        .PasswordConfirmed = PasswordConfirmed,
        .OrderAccounts = [this]() -> const std::vector<void*>& { return FAccounts->OrderAccounts; },
        .FStockTab = FStockTab,
        .FOptionTab = FOptionTab,
        .FocusEmergingSymbol = [this] { FEmergingTab->FocusSymbolEntry(); },
        .BtnOrder = BtnOrder,
        .ComboBox1 = ComboBox1,
        .ComboBox2 = ComboBox2,
        .ComboBox3 = ComboBox3,
        .ComboBoxPacket = ComboBoxPacket,
        .PageControl1 = PageControl1};
}

// The margin component gets EnsureBookKeep but not the link itself: it can have the binding
// loaded, yet has to reach its functions by another way than this struct.
TOrderFormMarginLinks TTAccountForm::OrderFormMarginLinks()
{
    // ActivePageNumber is asked at each call and not stored, so the margin shown can follow the
    // page open at that moment. The futures and option tabs are the two product tabs it is given;
    // a margin for another product would need its tab added here.
    return TOrderFormMarginLinks{.Window = this,
                                 .EnsureBookKeep = [this] { EnsureBookKeep(); },
                                 .ActivePageNumber = [this] { return ActivePageNumber(); },
                                 .FFuturesTab = FFuturesTab,
                                 .FOptionTab = FOptionTab,
                                 .LabelMargin = LabelMargin,
                                 .LabelMarginType = LabelMarginType,
                                 .NMHttpQuery = NMHttpQuery};
}

// The option tab gets both panels, simple and complex, and the calls they need. CapOptionQuantity
// runs the Edit201 change code with the form as sender. OptionSideHook shifts its index by four,
// so index 1 gives SideButtonHooks[5], while the emerging tab's hooks start at 0 unshifted. Both
// lend a pointer that FSideButtons still owns. An index reaching past the end of the hooks is not
// checked.
TOptionTabLinks TTAccountForm::OptionTabLinks()
{
    // PutQuantity in ClearKit fixes the lot key "O"; the futures tab passes "T" and the foreign
    // futures tab "S" to the same PutClearQuantity, so a copied link must have its letter changed.
    // Clearing is read when asked, because FClearing changes during a clear. PriceLabel picks text
    // 30223 for the complex panel and 3733 for the simple one.
    return TOptionTabLinks{
        .Window = this,
        .CfgCover = CfgCover,
        .CheckDerivativeQuantity = [this](TEdit* edit, char market,
                                          std::string& text) { return CheckDerivativeQuantity(edit, market, text); },
        .OptionPanel = [this] { return OptionPanel(); },
        .ComplexOptionPanel = [this] { return ComplexOptionPanel(); },
        .ComposeComplexLegs = [this](records::SymbolRecord*& first, records::SymbolRecord*& second,
                                     std::string& code) { return ComposeComplexLegs(first, second, code); },
        .GetComboSideCode = [this](TComboBox* combo, std::string& text) { return GetComboSideCode(combo, text); },
        .ShowPagePanel = [this] { FTabPages->ShowPagePanel(); },
        .FillOptionMonths = [this](records::ProductRecord* product, TComboBox* months,
                                   bool force) { FProductLists->FillOptionMonths(product, months, force); },
        .FillOptionStrikes =
            [this](records::ProductRecord* product, std::int32_t month, TComboBox* strikes, TComboBox* months) {
                // month is the chosen month as a number, while months is the box with the month
                // list. The two boxes have the same type, so strikes and months must keep this
                // order.
                FProductLists->FillOptionStrikes(product, month, strikes, months);
            },
        .ComboBox212Change = [this](TComponent* sender) { FProductLists->ComboBox212Change(sender); },
        .StrategyRowNamed = [](const std::string& name) -> void* {
            // The lookup uses the static strategy table and needs nothing of the form, hence the
            // empty capture. It compares the shown Name, not the Code, and the first row that
            // matches wins.
            const TCodeRow* table = TOrderProductLists::OptionStrategyRows();
            // The table has no length: a row whose Code is empty ends it. With two rows and the
            // end row, the name of the second returns the address of row 1, and an unknown name
            // stops at row 2. A table without the end row would be read past its last entry.
            for (int row = 0; table[row].Code[0] != '\0'; ++row)
                if (name == table[row].Name)
                    return const_cast<TCodeRow*>(&table[row]);
            return nullptr;
        },
        .ComposeOptionSymbol =
            [this](TComboBox* product, TComboBox* month, bool quiet, std::string& code, std::int32_t side,
                   TComboBox* strike) {
                // Here the side comes as a number, whereas the leg version below takes a callPut
                // box in its place. code is an output, so look at the result before using it.
                return FSymbolResolver->ComposeOptionSymbol(product, month, quiet, code, side, strike);
            },
        .ComposeOptionLegSymbol =
            [this](TComboBox* product, TComboBox* month, bool quiet, std::string& code, TComboBox* callPut,
                   TComboBox* strike) {
                // Used for one leg of a complex order, with callPut read from that leg's own box.
                // The three boxes share one type with callPut, and a swapped pair would compile,
                // so the order here must match ComposeOptionLegSymbol.
                return FSymbolResolver->ComposeOptionLegSymbol(product, month, quiet, code, callPut, strike);
            },
        .ShowPriceTable = [this](std::intptr_t kind, bool show,
                                 bool pickUp) { FSymbolResolver->ShowPriceTable(kind, show, pickUp); },
        .ForceIocForMarketPrice = [this](TEdit* edit,
                                         TComboBox* condition) { FCombos->ForceIocForMarketPrice(edit, condition); },
        .AdvSymbols = [this]() -> TItemList& { return FFuturesTab->AdvSymbols; },
        .KeepQuantityWhileClearing = [this] { FQuantities->KeepQuantityWhileClearing(); },
        .SetDefaultQuantity = [this](TEdit* edit) { FQuantities->SetDefaultQuantity(edit); },
        .CapOptionQuantity = [this] { FQuantities->Caps.Edit201Change(this); },
        .NotifyOwnerCaption = [this](std::int32_t kind) { FSideButtons->OwnerCaption.NotifyOwnerCaption(kind); },
        .SyncDepth = [this] { return FSync->SyncDepth; },
        .BroadcastSymbol =
            [this](const records::TSymbolKey& key) {
                // SyncOut may be missing, in which case nothing is sent. The sync depth is not
                // tested here, unlike in the futures tab's SendContract; the option tab gets
                // SyncDepth as a link of its own.
                if (!FSync->SyncOut)
                    return;
                // The list is emptied first so that entries of an earlier message do not go out
                // with the new one. key is a reference, and sizeof gives the size of the
                // TSymbolKey it names, not that of a pointer.
                FSync->SyncOut->ClearData();
                FSync->SyncOut->AddData(0, sizeof key, &key);
                FSync->SyncOut->Broadcast();
            },
        .PriceLabel = [this](bool complex) { return FTexts->KeptText(complex ? 30223 : 3733); },
        .OptionSideHook = [this](int index) { return FSideButtons->SideButtonHooks[std::size_t(4 + index)].get(); },
        .PaintOptionSide = [this] { FSideButtons->PaintOptionSide(); },
        .DefaultOrderPrice = [this](records::SymbolRecord* symbol,
                                    char side) { return FSideButtons->GetDefaultOrderPrice(symbol, side); },
        .OptionsTabActive = [this] { return ActivePageNumber() == 3; },
        .ShowOptionsTab =
            [this] {
                // The sheet has to be noted before the page changes, or the options page itself
                // would be recorded as the previous one. The cast gives null if there is no active
                // page or it is not a TTabSheetes.
                PreviousSheet = dynamic_cast<TTabSheetes*>(PageControl1->ActivePage());
                // The page is found by its Tag of 3, not by its position, so it may stand anywhere
                // in the row of tabs. If no page has that tag the open page stays, though
                // PreviousSheet has been set.
                for (int i = 0; i < PageControl1->PageCount(); ++i)
                    if (PageControl1->Pages(i)->Tag() == 3) {
                        // The page is switched first and the change code run afterwards, so that
                        // code finds the new page active. The loop then ends, and a second page
                        // with the same tag would not be opened.
                        PageControl1->SetActivePage(PageControl1->Pages(i));
                        FTabPages->PageControl1Change(PageControl1);
                        break;
                    }
            },
        .ClearKit =
            {.Clearing = [this] { return FPanelClear->FClearing; },
             .PutQuantity = [this](TEdit* edit, TUpDown* upDown) { FPanelClear->PutClearQuantity(edit, upDown, "O"); },
             .ResetToFirst = [this](TComboBox* combo, bool keep) { FPanelClear->ResetComboToFirst(combo, keep); },
             .ResetToRow = [this](TComboBox* combo, const TOpenCloseRow* row,
                                  bool keep) { FPanelClear->ResetComboToText(combo, TPanelClear::RowName(row), keep); },
             .Reselect = [this](TComboBox* combo) { FPanelClear->ReselectCombo(combo); },
             .SelectMiddle = &TPanelClear::SelectMiddleEntry},
        .ComboBox200 = ComboBox200,
        .ComboBox202 = ComboBox202,
        .ComboBox203 = ComboBox203,
        .ComboBox212 = ComboBox212,
        .ComboBox213 = ComboBox213,
        .ComboBox299 = ComboBox299,
        .ComboBox500 = ComboBox500,
        .ComboBox501 = ComboBox501,
        .ComboBox502 = ComboBox502,
        .ComboBox503 = ComboBox503,
        .ComboBox504 = ComboBox504,
        .ComboBox511 = ComboBox511,
        .ComboBox512 = ComboBox512,
        .ComboBox513 = ComboBox513,
        .ComboBox514 = ComboBox514,
        .ComboBox521 = ComboBox521,
        .ComboBox522 = ComboBox522,
        .ComboBox523 = ComboBox523,
        .ComboBox524 = ComboBox524,
        .ComboBox599 = ComboBox599,
        .Edit201 = Edit201,
        .Edit202 = Edit202,
        .Edit501 = Edit501,
        .Edit502 = Edit502,
        .Label18 = Label18,
        .Label7 = Label7,
        .Panel3 = Panel3,
        .PanelOptComplex = PanelOptComplex,
        .PanelOption = PanelOption,
        .RadioButtonComplex = RadioButtonComplex,
        .RadioButtonSimple = RadioButtonSimple,
        .SpeedButton16 = SpeedButton16,
        .SpeedButton17 = SpeedButton17,
        .SpeedButton18 = SpeedButton18,
        .SpeedButton19 = SpeedButton19,
        .UpDown201 = UpDown201,
        .UpDown501 = UpDown501,
        .cbx703 = cbx703,
        .edt702 = edt702,
        .SBtnRefPriceO = SBtnRefPriceO};
}

// The condition bar builds an order of its own through the form: CheckOrderAccount02 takes the tab
// and the account, ComposeOrder the ticket, the account and the pair. Four product tabs are handed
// over, for stock, futures, options and foreign futures; the emerging and foreign option tabs are
// not among them. ClearAfterOrder goes to the panel clearer, and ClearAfterOrderOn is one field of
// the form's OrderSetup.
TConditionBarLinks TTAccountForm::ConditionBarLinks()
{
    // ShowSymbolPicker runs in the symbol resolver, which is given SpeedButton601 through its own
    // links as well, so both components work with that one button. The anchor is passed on
    // unchecked. PasswordConfirmed is the form's member, shared with the batch and message
    // components.
    return TConditionBarLinks{
        .Window = this,
        .CfgCover = CfgCover,
        .BookKeepLink = BookKeepLink,
        .EnsureBookKeep = [this] { EnsureBookKeep(); },
        .LanguageText = [this](std::int32_t number) { return LanguageText(number); },
        .ShowOrderBox = [this](const std::string& text, const std::string& caption, UINT flags,
                               bool quiet) { return ShowOrderBox(text, caption, flags, quiet); },
        .ActivePageNumber = [this] { return ActivePageNumber(); },
        .CheckOrderAccount02 = [this](TTabSheetes* tab,
                                      records::AccountRecord* account) { return CheckOrderAccount02(tab, account); },
        .ComposeOrder = [this](TOrderForm* ticket, records::AccountRecord* account,
                               records::AccountPairRecord* pair) { return ComposeOrder(ticket, account, pair); },
        .PasswordConfirmed = PasswordConfirmed,
        .ClearAfterOrderOn = OrderSetup.ClearAfterOrderOn,
        .FStockTab = FStockTab,
        .FFuturesTab = FFuturesTab,
        .FOptionTab = FOptionTab,
        .FForeignFuturesTab = FForeignFuturesTab,
        .ClearAfterOrder = [this] { FPanelClear->ClearAfterOrder(); },
        .ShowSymbolPicker = [this](TComponent* anchor, std::int32_t kind,
                                   std::intptr_t extra) { FSymbolResolver->ShowSymbolPicker(anchor, kind, extra); },
        .BtnBulkTicket = BtnBulkTicket,
        .BtnClear = BtnClear,
        .BtnCndOrder = BtnCndOrder,
        .BtnOrder = BtnOrder,
        .BtnOrderFast = BtnOrderFast,
        .BtnRefresh = BtnRefresh,
        .CheckBoxCond = CheckBoxCond,
        .ComboBox1 = ComboBox1,
        .ComboBox601 = ComboBox601,
        .ComboBox602 = ComboBox602,
        .ComboBox603 = ComboBox603,
        .ComboBox604 = ComboBox604,
        .Edit601 = Edit601,
        .Label9 = Label9,
        .PageControl1 = PageControl1,
        .PanelCndOrder = PanelCndOrder,
        .SpeedButton601 = SpeedButton601};
}

// The panel clearer owns the flags the other components ask about: OptionTabLinks reads FClearing,
// StockTabLinks reads and sets FKeepQuantityOnce, EmergingTabLinks reads it, and QuantityEditLinks
// hands out both for writing. Before changing when either flag is set or dropped, follow all four.
TPanelClearLinks TTAccountForm::PanelClearLinks()
{
    // FCombos is dereferenced right here, so it must already be made when this method runs;
    // elsewhere in these methods the FCombos slot itself is handed over. The fields are given by
    // position. With no page control, ProductTab is asked about a null page instead of calling
    // through a null PageControl1.
    return TPanelClearLinks{*this,
                            *FCombos,
                            BtnClear,
                            [this] { return ActivePageNumber(); },
                            [this] { return ProductTab(PageControl1 ? PageControl1->ActivePage() : nullptr); },
                            [this] { ShowOrderBox(LanguageText(30722), LanguageText(30723), MB_OK, false); },
                            [this](BYTE item, const char* key) { return FQuantities->OrderSetupValue(item, key); },
                            [this] { FSideButtons->PlaceSideButtons(); }};
}

// The futures tab's panel code has hooks that this form does not use; they are written out as
// empty braces, from EnsureCovers to FocusAfterClear. The tab must test such a hook before calling
// it, since a call through an empty std::function throws. ComposeQuietly runs the price table code
// with show and pickUp both false, using the reference button's Tag as the kind, or 1 if there is
// no such button.
TFuturesTabLinks TTAccountForm::FuturesTabLinks()
{
    // The A and B controls are both handed over whichever layout is in use, and FutLayoutB is
    // asked at call time to tell which applies. ReportMonthError shows its box with quiet true,
    // whereas the question in GoOnWithoutContract passes false. MarkSideButtons turns the button's
    // Tag into a flag: 0 gives false, other values true.
    return TFuturesTabLinks{
        .CfgCover = CfgCover,
        .EnsureCovers = {},
        .FutLayoutB = [this] { return FutLayoutB(); },
        .LanguageText = [this](std::int32_t number) { return LanguageText(number); },
        .ShowOrderBox = [this](const std::string& text, const std::string& caption, UINT flags,
                               bool quiet) { return ShowOrderBox(text, caption, flags, quiet); },
        .CheckDerivativeQuantity = [this](TEdit* edit, char market,
                                          std::string& text) { return CheckDerivativeQuantity(edit, market, text); },
        .FuturesPanel = [this] { return FuturesPanel(); },
        .ResolveContractA =
            [this](std::string& code) { return FSymbolResolver->ResolveFuturesProduct(ComboBox102, code); },
        .ResolveSpreadB =
            [this](std::string& code) {
                // The spread takes its product from ComboBox102B but its month from ComboBox103,
                // the same box FillContractMonths below fills. A change to how that box is filled
                // therefore reaches the spread symbol too.
                return FSymbolResolver->ComposeSpreadSymbol(ComboBox102B, ComboBox103, 1, code);
            },
        .EnsureBookKeep = [this] { EnsureBookKeep(); },
        .ReportMonthError =
            [this] { ShowOrderBox(LanguageText(30188), LanguageText(30189), MB_OK | MB_ICONWARNING, true); },
        .RefuseWeek = {},
        .GoOnWithoutContract =
            [this](TComboBox* product) {
                // OK is the one answer that lets the order go on without a contract. Cancel, or
                // another result from the box, falls through to the lines below.
                if (ShowOrderBox(LanguageText(30182), LanguageText(30183), MB_OKCANCEL | MB_ICONQUESTION, false) ==
                    IDOK)
                    return true;
                // After a refusal the user is taken back to the product box, but just when the
                // panel is enabled and the box is visible and enabled. The panel may be null,
                // while product has to be a real box.
                if (FutPanel && FutPanel->Enabled() && product->Visible() && product->Enabled())
                    product->SetFocus();
                // False tells the tab not to go on, and it is returned whether or not the focus
                // could be moved.
                return false;
            },
        .Composed = {},
        .ProductContracts =
            [this](records::ProductRecord* product) { return FProductLists->ProductContracts(product); },
        .FillContractMonths =
            [this](records::ProductRecord* product) { FProductLists->FillContractMonths(product, ComboBox103, false); },
        .Caps = [this]() -> orderpanels::TQuantityCaps& { return FQuantities->Caps; },
        .DefaultQuantity =
            [this](TEdit* edit) {
                // The same pair as in the other tabs, in the same order: the quantity of a clear
                // in progress is protected first, and then the default is offered.
                FQuantities->KeepQuantityWhileClearing();
                FQuantities->SetDefaultQuantity(edit);
            },
        .FollowQuote =
            [this](records::TQuoteSymbolRecord* quote) {
                // ActivateSymbol is a function pointer that may be null, hence the test. It gets
                // the address of the form's CurrentQuoteSymbol slot and not its value, so the call
                // can put another symbol there, and the components that refer to the slot then see
                // the new one.
                if (bookkeep::ActivateSymbol)
                    bookkeep::ActivateSymbol(&CurrentQuoteSymbol, quote, 0);
            },
        .ContractTaken = {},
        .ContractPicked = {},
        .EnableContractControls = {},
        .FirstMonthFirst = {},
        .NotifyOwnerCaption = [this](int tab) { FSideButtons->OwnerCaption.NotifyOwnerCaption(tab); },
        .SymbolChanged = [this] { FSync->SymbolChanged(); },
        .SendContract =
            [this](records::SymbolRecord* contract) {
                // A contract is sent at depth 0 alone: at depth 1, while a synchronisation is
                // under way, the change stays in this window and is not sent out again. A missing
                // SyncOut also ends the call.
                if (FSync->SyncDepth != 0 || !FSync->SyncOut)
                    return;
                // Just the contract's key is sent, not the whole record. contract must not be null
                // here, as the address of its Key is taken without a test.
                FSync->SyncOut->ClearData();
                FSync->SyncOut->AddData(0, sizeof contract->Key, &contract->Key);
                FSync->SyncOut->Broadcast();
            },
        .MarkSideButtons = [this](TBitBtn* button) { FSideButtons->MarkFuturesSideFaces(button->Tag() != 0); },
        .PaintSide =
            [this](std::int32_t side) {
                // The colour is looked up first and then painted on FutPanel. The foreign futures
                // tab has the same step with PanelIntFut, so a change in how a side is coloured
                // usually belongs in GetSideColor, which serves both.
                FSideButtons->PaintSideColors(FutPanel, FSideButtons->GetSideColor(side, false));
            },
        .ComposeQuietly =
            [this] { FSymbolResolver->ShowPriceTable(FutRefPriceButton ? FutRefPriceButton->Tag() : 1, false, false); },
        .DefaultPrice = [this](records::SymbolRecord* symbol,
                               char side) { return FSideButtons->GetDefaultOrderPrice(symbol, side); },
        .PutClearQuantity = [this](TEdit* edit, TUpDown* upDown) { FPanelClear->PutClearQuantity(edit, upDown, "T"); },
        .ResetComboToFirst = [this](TComboBox* combo, bool keep) { FPanelClear->ResetComboToFirst(combo, keep); },
        .ResetComboToRow = [this](TComboBox* combo, const TOpenCloseRow* row,
                                  bool keep) { FPanelClear->ResetComboToText(combo, TPanelClear::RowName(row), keep); },
        .FocusAfterClear = {},
        .FutBuyButton = FutBuyButton,
        .FutSellButton = FutSellButton,
        .FutConditionBox = FutConditionBox,
        .FutOpenCloseBox = FutOpenCloseBox,
        .FutPriceEdit = FutPriceEdit,
        .FutQtyEdit = FutQtyEdit,
        .FutQtyUpDown = FutQtyUpDown,
        .ComboBox102 = ComboBox102,
        .ComboBox102B = ComboBox102B,
        .ComboBox103 = ComboBox103,
        .ComboBox105 = ComboBox105,
        .ComboBox105B = ComboBox105B,
        .ComboBox107B = ComboBox107B,
        .Edit101A = Edit101A,
        .Edit101B = Edit101B,
        .Edit102A = Edit102A,
        .Edit102B = Edit102B,
        .Label1 = Label1,
        .Label21 = Label21,
        .ComboBox101A = ComboBox101A,
        .ComboBox101B = ComboBox101B,
        .KVSpeedButton7A = KVSpeedButton7A,
        .KVSpeedButton7B = KVSpeedButton7B,
        .KVSpeedButton8A = KVSpeedButton8A,
        .KVSpeedButton8B = KVSpeedButton8B,
        .PanelFutureA = PanelFutureA,
        .PanelFutureB = PanelFutureB};
}

// Unlike the links, this is a snapshot: the struct is made empty and each pointer is copied as it
// stands. The controls must therefore be built before the call, and a control made or replaced
// afterwards is not seen by the stock tab. The method is const because it reads the form's
// pointers and changes nothing.
orderpanels::TStockTabControls TTAccountForm::StockTabControls() const
{
    orderpanels::TStockTabControls c;
    // Panel holds the controls under names for their role, while the rest of the struct keeps the
    // form's names. Session, trade type, symbol and condition are boxes of one kind, so a wrong
    // pairing would compile and show itself just at run time.
    c.Panel.Session = ComboBox002;
    c.Panel.TradeType = ComboBox003;
    c.Panel.Symbol = ComboBox004;
    c.Panel.Condition = ComboBox005;
    // Quantity is Edit001 and price is Edit002. CheckPriceEntry takes them the other way round,
    // price first, so the two edits are easy to swap.
    c.Panel.Quantity = Edit001;
    c.Panel.Price = Edit002;
    c.Panel.LimitUp = SpeedButton5;
    c.Panel.Last = SpeedButton6;
    c.Panel.LimitDown = SpeedButton7;
    c.Panel.Market = SpeedButton20;
    // This is the box ApplySideAndPrice requires to have a chosen row before it presses a side or
    // writes a price.
    c.Account = ComboBox1;
    c.UpDown001 = UpDown001;
    c.Label17 = Label17;
    c.Label6 = Label6;
    c.SpeedButton2 = SpeedButton2;
    c.KVSpeedButton3 = KVSpeedButton3;
    c.KVSpeedButton4 = KVSpeedButton4;
    c.PageControl1 = PageControl1;
    c.TabSheet1 = TabSheet1;
    c.KVSpeedButton10 = KVSpeedButton10;
    // The place in the braces is the button's index: SpeedButton8 is 0, SpeedButton9 is 1 and
    // SpeedButton10 is 2. Reordering them changes which method an index stands for.
    c.MethodButtons = {SpeedButton8, SpeedButton9, SpeedButton10};
    c.BtnOrderFast = BtnOrderFast;
    c.PanelScaleOrder = PanelScaleOrder;
    c.LabelTradeUnit = LabelTradeUnit;
    // cbbName1 and cbbShare1 are given to the emerging tab as well, so the stock tab works here on
    // controls that another tab also fills.
    c.cbbName1 = cbbName1;
    c.cbbShare1 = cbbShare1;
    c.PanelStock = PanelStock;
    return c;
}

// Joins the stock tab to the hints, the quantity edits, the side buttons and the resolver.
// ClearInProgress reads FKeepQuantityOnce, not FClearing, and StartClear sets that same flag; none
// of these links resets it. QuoteSlot returns a reference to the form's pointer, so the tab can
// make the form follow another symbol. RefuseEmerging and SessionChanged are left empty and have
// to be tested before a call.
orderpanels::TStockTabLinks TTAccountForm::StockTabLinks()
{
    // SideConvertMode makes a new string each time, so the tab sees the setting as it is at the
    // call. SkipSymbolExit at the end raises the resolver's flag, and EntryTaken further up lowers
    // it again: the two belong together, and an entry that raises it without being taken leaves it
    // raised.
    return orderpanels::TStockTabLinks{
        .Bindings = *this,
        .Text = [this](std::int32_t number) { return LanguageText(number); },
        .ActivePageNumber = [this] { return ActivePageNumber(); },
        .ClearInProgress = [this] { return FPanelClear->FKeepQuantityOnce; },
        .StartClear = [this] { FPanelClear->FKeepQuantityOnce = true; },
        .SessionStart =
            [this] {
                // The session code goes on just for pages 0 and 6. On page 3, for example, the
                // answer is false and nothing has been changed.
                const int page = ActivePageNumber();
                if (page != 0 && page != 6)
                    return false;
                // The scale order panel is shown or hidden before the tab goes on, by what the
                // scale order bar says of the present state, so it is decided afresh at each
                // session change.
                PanelScaleOrder->SetVisible(FScaleOrderBar->ScaleOrderApplicable());
                return true;
            },
        .SessionLimits = [this] { FQuantities->SetQuantityLimits(); },
        .SessionApplied = [this] { FSync->SymbolChanged(); },
        .SessionChanged = {},
        .ConditionLast = [this] { return OrderSetup.CondMode2On; },
        .RefreshHint =
            [this] {
                // The configured type chooses the hint: 1 gives the risk control hint, 2 the
                // reference price line, 3 the price line and sometimes the detail before it, 4 the
                // risk notes. A type outside 1 to 4 leaves the labels as they are.
                switch (CfgCover->GetHintType()) {
                case 1:
                    FTexts->StockHints.ShowRiskControlHint();
                    break;
                case 2:
                    // The Tag of ComboBox004 carries the chosen symbol record as an integer, and
                    // the cast turns it back into a pointer. A Tag of 0 becomes null and is passed
                    // on as such. Whoever frees the record must clear the Tag too, or this would
                    // follow a dead address.
                    FTexts->StockHints.ShowReferencePriceLine(
                        reinterpret_cast<records::SymbolRecord*>(ComboBox004->Tag()));
                    break;
                case 3:
                    // Type 3 adds the detail just when ChildStatus is 4; the reference price line
                    // below is shown in either case.
                    if (ChildStatus == 4)
                        FTexts->StockHints.ShowRiskControlDetail();
                    FTexts->StockHints.ShowReferencePriceLine(
                        reinterpret_cast<records::SymbolRecord*>(ComboBox004->Tag()));
                    break;
                case 4:
                    FTexts->StockHints.ShowStockRiskNotes();
                    break;
                default:
                    break;
                }
            },
        .AmountWithinLimit = [this] { return CheckPriceEntry(ComboBox002, ComboBox004, Edit002, Edit001); },
        .MarkSideButtons = [this](TBitBtn* button) { FSideButtons->MarkStockSide(button); },
        .PaintSide = [this](std::int32_t side) { FSideButtons->PaintStockSide(side); },
        .DefaultOrderPrice = [this](records::SymbolRecord* symbol,
                                    char side) { return FSideButtons->GetDefaultOrderPrice(symbol, side); },
        .SymbolChosen =
            [this](records::SymbolRecord* symbol) {
                // Four things must hold before the symbol is sent: a symbol was chosen, the
                // setting is on, ChildStatus is not 4 and SyncIn exists. The list is SyncIn,
                // whereas the futures and option tabs send through SyncOut, so the receivers may
                // differ.
                if (symbol && CfgCover->GetSyncToQuote() && ChildStatus != 4 && FSync->SyncIn) {
                    // Emptying, adding and sending must keep this order, or the message would
                    // carry old keys or go out without the new one.
                    FSync->SyncIn->ClearData();
                    FSync->SyncIn->AddData(0, sizeof symbol->Key, &symbol->Key);
                    FSync->SyncIn->Broadcast();
                }
            },
        .SymbolChoiceDone =
            [this] {
                // Choosing a symbol offers the default quantity again, but a quantity written by a
                // clear under way is protected first.
                FQuantities->KeepQuantityWhileClearing();
                FQuantities->SetDefaultQuantity(Edit001);
            },
        .OrderBox = [this](const std::string& text, const std::string& caption, UINT flags,
                           bool quiet) { return ShowOrderBox(text, caption, flags, quiet); },
        .QuoteSlot = [this]() -> records::TQuoteSymbolRecord*& { return CurrentQuoteSymbol; },
        .NextControl = [this](bool forward) { FKeys->NextControl(forward); },
        .RefuseEmerging = {},
        .TakeEmerging = [this](const records::TSymbolKey& key,
                               const std::string& display) { FSymbolResolver->TakeEmergingEntry(key, display); },
        .SymbolEntered = [this](const records::TSymbolKey& key) { FSymbolResolver->SendEnteredSymbol(key); },
        .EntryTaken =
            [this] {
                // Leaving the symbol box counts again from here on. The flag is raised by
                // SkipSymbolExit below and, if it stayed up, later exits would still find it set.
                FSymbolResolver->FSkipSymbolExit = false;
                FSideButtons->OwnerCaption.NotifyOwnerCaption(0);
                // The flag is set before the next line, which passes it to RefreshStockHint. In
                // the other order the hint would be refreshed with the old value.
                FStockTab->StockHintFlag = true;
                FTexts->StockHints.RefreshStockHint(FStockTab->StockHintFlag);
            },
        .SideConvertMode = [this] { return std::string(OrderSetup.BSConvertPrice); },
        .SkipSymbolExit = [this] { FSymbolResolver->FSkipSymbolExit = true; }};
}

// The emerging tab borrows from the stock tab's surroundings: it gets the stock tab, the sheets
// TabSheet1 and TabSheet5, and the quantity rules shared by the panels. KeepQuantityOnce returns a
// copy of the flag, so this tab can read it but not reset it, unlike the quantity edits.
// PreviousSheet and CurrentQuoteSymbol are the form's own members, used by other components too.
TEmergingTabLinks TTAccountForm::EmergingTabLinks()
{
    // PutClearQuantity leaves the lot key to the caller, while the option, futures and foreign
    // futures tabs have theirs fixed in the link. SideButtonHook uses the index unshifted and
    // converts it to an unsigned type, so a negative index would become a huge one.
    // CheckPriceEntry takes mode, symbol, price and quantity in that order, with price before
    // quantity.
    return TEmergingTabLinks{
        .Window = this,
        .OrderConfig = OrderConfig,
        .CfgCover = CfgCover,
        .BookKeepLink = BookKeepLink,
        .EnsureBookKeep = [this] { EnsureBookKeep(); },
        .LanguageText = [this](std::int32_t number) { return LanguageText(number); },
        .ShowOrderBox = [this](const std::string& text, const std::string& caption, UINT flags,
                               bool quiet) { return ShowOrderBox(text, caption, flags, quiet); },
        .CheckPriceEntry = [this](TComboBox* mode, TComboBox* symbol, TEdit* price,
                                  TEdit* quantity) { return CheckPriceEntry(mode, symbol, price, quantity); },
        .ChildStatus = ChildStatus,
        .CurrentQuoteSymbol = CurrentQuoteSymbol,
        .PreviousSheet = PreviousSheet,
        .EmergingPanel = [this] { return EmergingPanel(); },
        .PaintPanelsBySide = [this](TPanel* panel, std::int32_t side) { PaintPanelsBySide(panel, side); },
        .PageControl1Change = [this](TComponent* sender) { FTabPages->PageControl1Change(sender); },
        .KeepQuantityOnce = [this] { return FPanelClear->FKeepQuantityOnce; },
        .PutClearQuantity = [this](TEdit* edit, TUpDown* upDown,
                                   const char* lotKey) { FPanelClear->PutClearQuantity(edit, upDown, lotKey); },
        .ResetComboToFirst = [this](TComboBox* combo, bool keep) { FPanelClear->ResetComboToFirst(combo, keep); },
        .OrderSetupValue = [this](BYTE item, const char* key) { return FQuantities->OrderSetupValue(item, key); },
        .KeepQuantityWhileClearing = [this] { FQuantities->KeepQuantityWhileClearing(); },
        .SetDefaultQuantity = [this](TEdit* edit) { FQuantities->SetDefaultQuantity(edit); },
        .SetQuantityLimits = [this] { FQuantities->SetQuantityLimits(); },
        .SideButtonHook = [this](int index) { return FSideButtons->SideButtonHooks[std::size_t(index)].get(); },
        .DefaultOrderPrice = [this](records::SymbolRecord* symbol,
                                    char side) { return FSideButtons->GetDefaultOrderPrice(symbol, side); },
        .NotifyOwnerCaption = [this](std::int32_t kind) { FSideButtons->OwnerCaption.NotifyOwnerCaption(kind); },
        .AddRecentSymbol = [this](TComboBox* combo,
                                  const std::string& text) { FSymbolResolver->AddRecentSymbol(combo, text); },
        .ShowPriceTable = [this](std::intptr_t kind, bool show,
                                 bool pickUp) { FSymbolResolver->ShowPriceTable(kind, show, pickUp); },
        .FStockTab = FStockTab,
        .FSync = FSync,
        .FTexts = FTexts,
        .PageControl1 = PageControl1,
        .PanelNtcStk = PanelNtcStk,
        .TabSheet1 = TabSheet1,
        .TabSheet5 = TabSheet5,
        .cbbBS1 = cbbBS1,
        .cbbHolder1 = cbbHolder1,
        .cbbName1 = cbbName1,
        .cbbShare1 = cbbShare1,
        .edtPrice1 = edtPrice1,
        .edtUnit1 = edtUnit1,
        .lblUnit1 = lblUnit1,
        .udNtcQty = udNtcQty};
}
// The link component puts a symbol, a quantity and a price sent by another window into whichever
// panel fits, so it reaches all the product tabs. EmergingTab and ForeignOptionTab return them as
// plain TProductTab pointers, which hides the concrete type. Such a pointer is null while the tab
// does not exist, and the form keeps the ownership. The other emerging and foreign option calls
// here do not test for that.
TOrderFormLinksForm TTAccountForm::OrderFormLinksForm()
{
    // FLinks appears in its own links and may still be empty while the component is being
    // constructed. FutureSymbolApplied, EmergingSide and SkipSymbolExit are references into other
    // components, so writing through them has effect there at once. StockSymbolChanged runs the
    // symbol box's change code with ComboBox004 as sender, just as if the user had changed the
    // box.
    return TOrderFormLinksForm{
        .Window = this,
        .CfgCover = CfgCover,
        .BookKeepLink = BookKeepLink,
        .EnsureBookKeep = [this] { EnsureBookKeep(); },
        .FutLayoutB = [this] { return FutLayoutB(); },
        .LanguageText = [this](std::int32_t number) { return LanguageText(number); },
        .ShowOrderBox = [this](const std::string& text, const std::string& caption, UINT flags,
                               bool quiet) { return ShowOrderBox(text, caption, flags, quiet); },
        .ActivePageNumber = [this] { return ActivePageNumber(); },
        .ChildStatus = ChildStatus,
        .OrderSetup = OrderSetup,
        .CurrentQuoteSymbol = CurrentQuoteSymbol,
        .UpdateCurrentExchange = [this] { FTabPages->UpdateCurrentExchange(); },
        .PageControl1Change = [this](TComponent* sender) { FTabPages->PageControl1Change(sender); },
        .PageControl1ChangeEx = [this](TComponent* sender) { FTabPages->PageControl1ChangeEx(sender); },
        .ShowPagePanel = [this] { FTabPages->ShowPagePanel(); },
        .ApplyPanelDefaults = [this](bool full) { ApplyPanelDefaults(this, full); },
        .SelectAccountForCategory = [this](records::AccountPairRecord* pair,
                                           std::int16_t category) { return SelectAccountForCategory(pair, category); },
        .FindTopCategoryOfSymbol = &TTAccountForm::FindTopCategoryOfSymbol,
        .ForeignOptionPanel = [this]() -> orderpanels::TForeignOptionPanel& { return ForeignOptionPanel(); },
        .FutPanel = FutPanel,
        .FLinks = FLinks,
        .FutureSymbolApplied = [this]() -> bool& { return FAccounts->FFutureSymbolApplied; },
        .AccountTabs = [this]() -> orderaccounts::TAccountTabs& { return FAccounts->Tabs; },
        .ApplySelectedAccount = [this](records::SymbolRecord* symbol, bool quiet,
                                       char letter) { return FAccounts->ApplySelectedAccount(symbol, quiet, letter); },
        .ApplyOptionStrategy = [this](void* strategy) { FAccounts->ApplyOptionStrategy(strategy); },
        .EmergingSide = [this]() -> std::int32_t& { return FEmergingTab->Side; },
        .LoadRecommendedBrokers = [this] { FEmergingTab->LoadRecommendedBrokers(); },
        .SelectRecommendedBroker =
            [this](const std::string& brokerCode, const records::TSymbolKey& key) {
                // The result is returned so that the caller can tell whether a broker was
                // selected. LoadRecommendedBrokers above is a separate call, and this one does not
                // trigger it by itself.
                return FEmergingTab->SelectRecommendedBroker(brokerCode, key);
            },
        .EmergingTab = [this]() -> orderpanels::TProductTab* { return FEmergingTab.get(); },
        .FForeignFuturesTab = FForeignFuturesTab,
        .ForeignOptionTab = [this]() -> orderpanels::TProductTab* { return FForeignOptionTab.get(); },
        .FFuturesTab = FFuturesTab,
        .FOptionTab = FOptionTab,
        .FillContractMonths = [this](records::ProductRecord* product, TComboBox* months,
                                     bool flag) { FProductLists->FillContractMonths(product, months, flag); },
        .NotifyOwnerCaption = [this](std::int32_t tab) { FSideButtons->OwnerCaption.NotifyOwnerCaption(tab); },
        .FStockTab = FStockTab,
        .SkipSymbolExit = [this]() -> bool& { return FSymbolResolver->FSkipSymbolExit; },
        .StockSymbolChanged = [this] { FSymbolResolver->StockEntry.ComboBox004Change(ComboBox004); },
        .FSync = FSync,
        .FTexts = FTexts,
        .EmergingClearSymbolText = [this] { FEmergingTab->ClearSymbolText(); },
        .EmergingPutLinkedSymbol =
            [this](records::SymbolRecord* order, const std::string& text, const std::function<void()>& activate,
                   const std::function<void()>& taken) { FEmergingTab->PutLinkedSymbol(order, text, activate, taken); },
        .EmergingFocusQuantityEntry = [this] { FEmergingTab->FocusQuantityEntry(); },
        .EmergingPresetLinkedShare = [this](bool second) { FEmergingTab->PresetLinkedShare(second); },
        .EmergingPresetLinkedSide = [this] { FEmergingTab->PresetLinkedSide(); },
        .EmergingAppendLinkedSymbol =
            [this](records::SymbolRecord* symbol, const std::string& text, const std::function<void()>& activate) {
                // activate is lent for the length of the call. A callee that wants to run it later
                // has to copy it, since keeping the reference would leave it pointing at a
                // function object that may be gone.
                FEmergingTab->AppendLinkedSymbol(symbol, text, activate);
            },
        .EmergingPutLinkedQuantity = [this](const std::string& quantity) { FEmergingTab->PutLinkedQuantity(quantity); },
        .EmergingPutLinkedPrice = [this](const std::string& price) { FEmergingTab->PutLinkedPrice(price); },
        .ForeignOptionPutLinkedOrder =
            [this](const std::string& quantity, const std::string& price) {
                // Quantity and price go in with one call here, while the emerging tab takes them
                // through two separate ones. A caller that has just one of them must decide what
                // to pass for the other.
                FForeignOptionTab->PutLinkedOrder(quantity, price);
            },
        .ForeignOptionSettleLinkedPrice = [this](bool empty,
                                                 bool focus) { FForeignOptionTab->SettleLinkedPrice(empty, focus); },
        .ComboBox1 = ComboBox1,
        .ComboBox602 = ComboBox602,
        .PageControl1 = PageControl1,
        .PanelIntFut = PanelIntFut,
        .PanelNtcStk = PanelNtcStk,
        .PanelOption = PanelOption,
        .PanelStock = PanelStock,
        .PreviousSheet = PreviousSheet,
        .TabSheet1 = TabSheet1,
        .TabSheet2 = TabSheet2,
        .TabSheet3 = TabSheet3,
        .TabSheet4 = TabSheet4,
        .TabSheet5 = TabSheet5,
        .TabSheet6 = TabSheet6,
        .TabSheet7 = TabSheet7,
        .pnlINTOPT = pnlINTOPT};
}

// These are the extra links of the foreign tabs, chiefly the foreign option controls and the
// clearing helpers. PutClearQuantity, ResetComboToFirst and ResetComboToText take the lot key or
// the keep flag from the caller, whereas ForeignFuturesTabLinks fixes both. SelectMiddleEntry is
// given by address, without a form, and the option tab uses the same function.
TForeignTabLinks TTAccountForm::ForeignTabLinks()
{
    // ResolveForeignOptionSymbol takes code by reference as an output, so its result has to be
    // checked before code is used. edt602 is the box into which ApplySideAndPrice writes the price
    // of a foreign contract that has a strike text, so that path depends on this control too.
    return TForeignTabLinks{
        .PutClearQuantity = [this](TEdit* edit, TUpDown* upDown,
                                   const char* lotKey) { FPanelClear->PutClearQuantity(edit, upDown, lotKey); },
        .ResetComboToFirst = [this](TComboBox* combo, bool keep) { FPanelClear->ResetComboToFirst(combo, keep); },
        .ResetComboToText = [this](TComboBox* combo, const char* text,
                                   bool keep) { FPanelClear->ResetComboToText(combo, text, keep); },
        .ReselectCombo = [this](TComboBox* combo) { FPanelClear->ReselectCombo(combo); },
        .SelectMiddleEntry = &TPanelClear::SelectMiddleEntry,
        .ResolveForeignOptionSymbol =
            [this](std::string& code, bool show) { return FSymbolResolver->ResolveForeignOptionSymbol(code, show); },
        .CheckDerivativeQuantity = [this](TEdit* edit, char market,
                                          std::string& text) { return CheckDerivativeQuantity(edit, market, text); },
        .ForeignOptionPanel = [this]() -> orderpanels::TForeignOptionPanel& { return ForeignOptionPanel(); },
        .UpDown601 = UpDown601,
        .cbx600 = cbx600,
        .cbx602 = cbx602,
        .cbx603 = cbx603,
        .cbx612 = cbx612,
        .cbx613 = cbx613,
        .edt601 = edt601,
        .edt602 = edt602,
        .spbtnBC = spbtnBC,
        .spbtnBP = spbtnBP,
        .spbtnSC = spbtnSC,
        .spbtnSP = spbtnSP,
        .cbx702 = cbx702};
}

// The foreign futures tab sees the rest of the form through fixed choices: the resets pass keep as
// true, the quantity check uses market 'S' and the default quantity lot key "S".
// ComposePriceTableSymbol runs the price table code with show and pickUp false.
// ChoosesFirstContract is left empty. ReportNoContract takes its text from the language table but
// its caption from a literal in the source, so the caption does not change with the language.
orderpanels::TForeignFuturesTabLinks TTAccountForm::ForeignFuturesTabLinks()
{
    // Edit303 and Edit305 are the two boxes ApplySideAndPrice fills with the whole and the
    // fraction part of a price, and RadioButton9 and RadioButton10 are the sides it presses. A
    // change to their roles has to be made there as well.
    return orderpanels::TForeignFuturesTabLinks{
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
        .ResolveComboSymbol =
            [this](TComboBox* combo, const std::string& text, std::string& code) {
                // text is what to resolve and code receives the answer; both are strings, so a
                // swapped pair would be refused just where const stands in the way.
                return FSymbolResolver->ResolveComboSymbol(combo, text, code);
            },
        .CheckQuantity = [this](TEdit* edit,
                                std::string& quantity) { return CheckDerivativeQuantity(edit, 'S', quantity); },
        .ResetToFirst = [this](TComboBox* combo) { FPanelClear->ResetComboToFirst(combo, true); },
        .ResetToText = [this](TComboBox* combo,
                              const std::string& text) { FPanelClear->ResetComboToText(combo, text.c_str(), true); },
        .PutDefaultQuantity = [this](TEdit* edit,
                                     TUpDown* upDown) { FPanelClear->PutClearQuantity(edit, upDown, "S"); },
        .ContractChosen = [this](records::SymbolRecord* contract) { FForeignLists->ContractChosen(contract); },
        .PaintSide =
            [this](std::int32_t side) {
                // Colours the foreign futures panel alone. Passing false as the second argument
                // asks for the two-way colour, as the futures tab does.
                FSideButtons->PaintSideColors(PanelIntFut, FSideButtons->GetSideColor(side, false));
            },
        .ComposePriceTableSymbol = [this](std::intptr_t kind) { FSymbolResolver->ShowPriceTable(kind, false, false); },
        .DefaultOrderPrice = [this](records::SymbolRecord* contract,
                                    char side) { return FSideButtons->GetDefaultOrderPrice(contract, side); },
        .EnsureBookKeep = [this] { EnsureBookKeep(); },
        .FillContractMonths =
            [this](void* product, TComboBox* contracts) {
                // product comes in without a type and is taken to be a TExchCateData. Nothing
                // checks this, so the tab must pass a pointer that was one to begin with; a
                // ProductRecord here would be misread.
                FProductLists->FillCategoryMonths(static_cast<records::TExchCateData*>(product), contracts);
            },
        .ChoosesFirstContract = {},
        .ProductChosen =
            [this] {
                // The exchange is brought up to date before the sync component is told of the
                // change and before the owner's caption is set for tab 4, so these do not run
                // while the form still has the former exchange.
                FTabPages->UpdateCurrentExchange();
                FSync->SymbolChanged();
                FSideButtons->OwnerCaption.NotifyOwnerCaption(4);
                // A clear in progress wrote the quantity it wants; the product change must not
                // overwrite it.
                FQuantities->KeepQuantityWhileClearing();
                // Edit301 gets the default quantity after the keep call, the last step of choosing
                // a product.
                FQuantities->SetDefaultQuantity(Edit301);
            },
        .SymbolChanged = [this] { FSync->SymbolChanged(); },
        .ExchangeChosen =
            [this] {
                // Choosing an exchange resets the quantity alone: no sync notice and no caption,
                // which come with ProductChosen once a product is picked.
                FQuantities->KeepQuantityWhileClearing();
                FQuantities->SetDefaultQuantity(Edit301);
            },
        .ExchangeIndexOf =
            [this](std::int32_t, records::SymbolRecord* contract) {
                // The first argument is ignored. contract is tested before the category list, and
                // the list before it is dereferenced, so a null contract or categories not yet
                // loaded both give a null top instead of a crash.
                records::TExchCateData* top = contract && FForeignFuturesTab->ExchangeCategories
                    ? FindTopCategoryOfSymbol(contract, *FForeignFuturesTab->ExchangeCategories)
                    : nullptr;
                // The row is found by the category object stored with it, not by its text. If the
                // contract's top category is the object of row 2 the answer is 2; with no category
                // it is -1, and a category absent from the box is left to IndexOfObject.
                return top ? ComboBox300->IndexOfObject(top) : -1;
            },
        .ReportNoContract =
            [this] { ShowOrderBox(LanguageText(30222), "下單訊息(M) - 帶價下單失敗", MB_OK | MB_ICONWARNING, true); },
        .ExchangesLoaded = [this] { ForeignOptionPanel().FillExchanges(); },
        // Only the foreign futures tab follows the type's market flag; the foreign options tab
        // keeps its market button as its own panel set it.
        .ShowMarketButton =
            [this](bool shown) {
                // With shown false on page 4 the button is hidden; the same call on another page
                // changes nothing.
                if (ActivePageNumber() == 4)
                    BtnOrderFast->SetVisible(shown);
            }};
}
