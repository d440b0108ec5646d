#include "modules/tradepad/accountform.h"
#include "modules/tradepad/errmsgguard.h"
#include "modules/tradepad/foreignorderlists.h"
#include "modules/tradepad/orderproductlists.h"
#include "modules/tradepad/ordersymbolresolver.h"
#include "modules/tradepad/orderformkeys.h"
#include "modules/tradepad/orderformlinks.h"
#include "modules/tradepad/orderformmessages.h"
#include "modules/tradepad/orderformsync.h"
#include "modules/tradepad/conditionbar.h"
#include "modules/tradepad/emergingtab.h"
#include "modules/tradepad/futurestab.h"
#include "modules/tradepad/optiontab.h"
#include "modules/tradepad/orderformtexts.h"
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/panelclear.h"
#include "modules/tradepad/quantityedits.h"
#include "modules/tradepad/scaleorderbar.h"
#include "modules/tradepad/stocktab.h"
#include "modules/tradepad/orderformaccounts.h"
#include "modules/tradepad/orderformbatch.h"
#include "modules/tradepad/orderformcombos.h"
#include "modules/tradepad/orderformmargin.h"

#include "common/forms/bitbtncolorhook.h"
#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/orders/favoraccount.h"
#include "common/net/marginquery.h"
#include "common/forms/moduleframe.h"
#include "common/orders/orderconfigcover.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/orders/orderexch.h"
#include "common/forms/orderlayoutcover.h"
#include "common/forms/ordersetupcfgcover.h"
#include "common/records/orderrecords.h"
#include "common/orders/riskcontrol.h"
#include "common/bindings/scaletradeinterface.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/forms/synclist.h"
#include "common/bindings/ticketkitinterface.h"
#include "components/controls/pages.h"
#include "platform/net/nmhttp.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"

#include <QtWidgets/QApplication>

#include <cstdlib>

TTAccountForm::TTAccountForm(TComponent* owner)
    : TMDIChild(owner), orderpanels::TOrderWindowLinks(this, &moduleframe::ModuleApplication)
{
    SetName("TAccountForm");
    FForeignLists = std::make_unique<TForeignOrderLists>(TForeignOrderListLinks{
        .CfgCover = CfgCover,
        .ActivePageNumber = [this] { return ActivePageNumber(); },
        .UpdateCurrentExchange = [this] { UpdateCurrentExchange(); },
        .ForeignOptionPanel = [this]() -> orderpanels::TForeignOptionPanel& { return ForeignOptionPanel(); },
        .FForeignFuturesTab = FForeignFuturesTab,
        .FOptionTab = FOptionTab,
        .FProductLists = FProductLists,
        .FQuantities = FQuantities,
        .FSideButtons = FSideButtons,
        .FSymbolResolver = FSymbolResolver,
        .FSync = FSync,
        .BtnOrderFast = BtnOrderFast,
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
        .Label15 = Label15,
        .LabelDenominator1 = LabelDenominator1,
        .LabelDenominator2 = LabelDenominator2,
        .SBtnRefPriceI301 = SBtnRefPriceI301,
        .cbx701 = cbx701,
        .cbx703 = cbx703,
        .cbx704 = cbx704});
    FProductLists = std::make_unique<TOrderProductLists>(TOrderProductListLinks{
        .Window = this,
        .BookKeepLink = BookKeepLink,
        .CfgCover = CfgCover,
        .FutLayoutB = [this] { return FutLayoutB(); },
        .LanguageText = [this](std::int32_t number) { return LanguageText(number); },
        .Standalone = Standalone,
        .FutConditionBox = FutConditionBox,
        .FutOpenCloseBox = FutOpenCloseBox,
        .FCombos = FCombos,
        .FEmergingTab = FEmergingTab,
        .FForeignFuturesTab = FForeignFuturesTab,
        .FFuturesTab = FFuturesTab,
        .FOptionTab = FOptionTab,
        .FQuantities = FQuantities,
        .FStockTab = FStockTab,
        .FSymbolResolver = FSymbolResolver,
        .FSync = FSync,
        .FillForeignProducts = [this](std::int32_t categoryId) {
            return FForeignLists->FillForeignProducts(categoryId, FForeignLists->ExchangeCategories.get());
        },
        .ComboBox302Change = [this](TComponent* sender) { FForeignLists->ComboBox302Change(sender); },
        .ComboBox002 = ComboBox002,
        .ComboBox003 = ComboBox003,
        .ComboBox102 = ComboBox102,
        .ComboBox102B = ComboBox102B,
        .ComboBox103 = ComboBox103,
        .ComboBox105 = ComboBox105,
        .ComboBox105B = ComboBox105B,
        .ComboBox107B = ComboBox107B,
        .ComboBox200 = ComboBox200,
        .ComboBox202 = ComboBox202,
        .ComboBox212 = ComboBox212,
        .ComboBox213 = ComboBox213,
        .ComboBox299 = ComboBox299,
        .ComboBox300 = ComboBox300,
        .ComboBox302 = ComboBox302,
        .ComboBox500 = ComboBox500,
        .ComboBox501 = ComboBox501,
        .ComboBox502 = ComboBox502,
        .ComboBox599 = ComboBox599,
        .ComboBoxPacket = ComboBoxPacket,
        .Edit201 = Edit201,
        .cbbBS1 = cbbBS1,
        .cbbHolder1 = cbbHolder1,
        .cbbShare1 = cbbShare1,
        .cbx602 = cbx602,
        .cbx702 = cbx702});
    FSymbolResolver = std::make_unique<TOrderSymbolResolver>(TOrderSymbolResolverLinks{
        .Window = this,
        .CfgCover = CfgCover,
        .BookKeepLink = BookKeepLink,
        .TicketKitLink = TicketKitLink,
        .EnsureBookKeep = [this] { EnsureBookKeep(); },
        .EnsureTicketKit = [this] { EnsureTicketKit(); },
        .LanguageText = [this](std::int32_t number) { return LanguageText(number); },
        .ShowOrderBox = [this](const std::string& text, const std::string& caption, UINT flags, bool quiet) { return ShowOrderBox(text, caption, flags, quiet); },
        .ActivePageNumber = [this] { return ActivePageNumber(); },
        .ExchangeForLetter = [this](char letter, records::SymbolRecord* symbol) { return ExchangeForLetter(letter, symbol); },
        .PageControl1Change = [this](TComponent* sender) { PageControl1Change(sender); },
        .ChildStatus = ChildStatus,
        .CurrentQuoteSymbol = CurrentQuoteSymbol,
        .PreviousSheet = PreviousSheet,
        .FutPanel = FutPanel,
        .FutPriceEdit = FutPriceEdit,
        .RiskLabel = RiskLabel,
        .FTexts = FTexts,
        .FQuantities = FQuantities,
        .FSync = FSync,
        .NextControl = [this](bool forward) { FKeys->NextControl(forward); },
        .FindAccountForExchange = [this](std::int16_t exchange, int& index) { return FLinks->FindAccountForExchange(exchange, index); },
        .ApplyQuoteSymbol = [this](records::TQuoteSymbolRecord* record, bool selectAccount, const TSyncOrderHint* block) { return FLinks->ApplyQuoteSymbol(record, selectAccount, block); },
        .FillPanelFromOrderSymbol = [this](records::SymbolRecord* record, std::int32_t mode) { FLinks->FillPanelFromOrderSymbol(record, mode); },
        .NotifyOwnerCaption = [this](std::int32_t tab) { FSideButtons->NotifyOwnerCaption(tab); },
        .StockSide = [this] { return FStockTab->Side; },
        .StockHintFlag = [this]() -> bool& { return FStockTab->StockHintFlag; },
        .StockQuantitySelection = [this]() -> std::int32_t& { return FStockTab->QuantitySelectionLength; },
        .ShowTradeUnit = [this] { FStockTab->ShowTradeUnit(); },
        .EmergingSide = [this] { return FEmergingTab->Side; },
        .ResolveEmergingSymbol = [this](TComboBox* combo, char letter, std::string& code) { return FEmergingTab->ResolveEmergingSymbol(combo, letter, code); },
        .cbbName1Exit = [this](TComponent* sender) { FEmergingTab->cbbName1Exit(sender); },
        .LoadRecommendedBrokers = [this] { FEmergingTab->LoadRecommendedBrokers(); },
        .OptionSide = [this] { return FOptionTab->Side; },
        .OptionStrategyCode = [this]() -> std::int32_t& { return FOptionTab->StrategyCode; },
        .CallContracts = [this]() -> TItemList& { return FOptionTab->CallContracts; },
        .PutContracts = [this]() -> TItemList& { return FOptionTab->PutContracts; },
        .ForeignOrderTypes = [this] { return FForeignFuturesTab->ForeignOrderTypes.get(); },
        .PageControl1 = PageControl1,
        .TabSheet5 = TabSheet5,
        .PanelStock = PanelStock,
        .RadioButtonSimple = RadioButtonSimple,
        .SpeedButton601 = SpeedButton601,
        .ComboBox002 = ComboBox002,
        .ComboBox004 = ComboBox004,
        .ComboBox102 = ComboBox102,
        .ComboBox102B = ComboBox102B,
        .ComboBox103 = ComboBox103,
        .ComboBox105 = ComboBox105,
        .ComboBox105B = ComboBox105B,
        .ComboBox200 = ComboBox200,
        .ComboBox212 = ComboBox212,
        .ComboBox213 = ComboBox213,
        .ComboBox303 = ComboBox303,
        .ComboBox500 = ComboBox500,
        .ComboBox501 = ComboBox501,
        .ComboBox504 = ComboBox504,
        .ComboBox512 = ComboBox512,
        .ComboBox513 = ComboBox513,
        .ComboBox514 = ComboBox514,
        .ComboBox522 = ComboBox522,
        .ComboBox523 = ComboBox523,
        .ComboBox524 = ComboBox524,
        .cbbBS1 = cbbBS1,
        .cbbName1 = cbbName1,
        .cbbShare1 = cbbShare1,
        .cbx603 = cbx603,
        .cbx613 = cbx613,
        .Edit001 = Edit001,
        .Edit002 = Edit002,
        .Edit202 = Edit202,
        .Edit303 = Edit303,
        .Edit304 = Edit304,
        .Edit305 = Edit305,
        .Edit306 = Edit306,
        .Edit502 = Edit502,
        .edt602 = edt602,
        .edtPrice1 = edtPrice1});
    PendingState.PageIndex = -1;
    FKeys = std::make_unique<TOrderFormKeys>(TOrderFormKeyLinks{
        .Window = this,
        .OrderConfig = OrderConfig,
        .CfgCover = CfgCover,
        .FutLayoutB = [this] { return FutLayoutB(); },
        .ActivePageNumber = [this] { return ActivePageNumber(); },
        .CheckDerivativeQuantity = [this](TEdit* edit, char market, std::string& text) { return CheckDerivativeQuantity(edit, market, text); },
        .ChildStatus = ChildStatus,
        .OrderSetup = OrderSetup,
        .BtnOrderClick = [this](TComponent* sender) { BtnOrderClick(sender); },
        .ComposeWindow = [this]() -> orderpanels::TComposeWindow& { return ComposeWindow(); },
        .focusNextPrevChild = [this](bool next) { return focusNextPrevChild(next); },
        .FutBuyButton = FutBuyButton,
        .FutSellButton = FutSellButton,
        .FutPriceEdit = FutPriceEdit,
        .FKeys = FKeys,
        .FAccounts = FAccounts,
        .FEmergingTab = FEmergingTab,
        .FForeignFuturesTab = FForeignFuturesTab,
        .FFuturesTab = FFuturesTab,
        .FOptionTab = FOptionTab,
        .FQuantities = FQuantities,
        .FSideButtons = FSideButtons,
        .FStockTab = FStockTab,
        .FSymbolResolver = FSymbolResolver,
        .BtnBatchAdvOption = BtnBatchAdvOption,
        .BtnBulkTicket = BtnBulkTicket,
        .BtnOrder = BtnOrder,
        .Button99 = Button99,
        .ComboBox002 = ComboBox002,
        .ComboBox003 = ComboBox003,
        .ComboBox004 = ComboBox004,
        .ComboBox005 = ComboBox005,
        .ComboBox1 = ComboBox1,
        .ComboBox101A = ComboBox101A,
        .ComboBox101B = ComboBox101B,
        .ComboBox102 = ComboBox102,
        .ComboBox102B = ComboBox102B,
        .ComboBox105 = ComboBox105,
        .ComboBox105B = ComboBox105B,
        .ComboBox2 = ComboBox2,
        .ComboBox200 = ComboBox200,
        .ComboBox203 = ComboBox203,
        .ComboBox3 = ComboBox3,
        .ComboBox300 = ComboBox300,
        .ComboBox501 = ComboBox501,
        .ComboBox503 = ComboBox503,
        .ComboBox511 = ComboBox511,
        .ComboBox512 = ComboBox512,
        .ComboBox513 = ComboBox513,
        .ComboBox514 = ComboBox514,
        .ComboBox521 = ComboBox521,
        .ComboBox522 = ComboBox522,
        .ComboBox523 = ComboBox523,
        .ComboBox524 = ComboBox524,
        .Edit001 = Edit001,
        .Edit002 = Edit002,
        .Edit1 = Edit1,
        .Edit101A = Edit101A,
        .Edit101B = Edit101B,
        .Edit102A = Edit102A,
        .Edit102B = Edit102B,
        .Edit201 = Edit201,
        .Edit202 = Edit202,
        .Edit303 = Edit303,
        .Edit304 = Edit304,
        .Edit305 = Edit305,
        .Edit501 = Edit501,
        .Edit502 = Edit502,
        .KVSpeedButton3 = KVSpeedButton3,
        .KVSpeedButton4 = KVSpeedButton4,
        .KVSpeedButton7A = KVSpeedButton7A,
        .KVSpeedButton7B = KVSpeedButton7B,
        .KVSpeedButton8A = KVSpeedButton8A,
        .KVSpeedButton8B = KVSpeedButton8B,
        .PageControl1 = PageControl1,
        .PanelAccount = PanelAccount,
        .PanelFutureA = PanelFutureA,
        .PanelFutureB = PanelFutureB,
        .PanelIntFut = PanelIntFut,
        .PanelNtcStk = PanelNtcStk,
        .PanelOptComplex = PanelOptComplex,
        .PanelOption = PanelOption,
        .PanelStock = PanelStock,
        .RadioButton10 = RadioButton10,
        .RadioButton9 = RadioButton9,
        .RadioButtonComplex = RadioButtonComplex,
        .RadioButtonSimple = RadioButtonSimple,
        .SpeedButton16 = SpeedButton16,
        .SpeedButton17 = SpeedButton17,
        .SpeedButton18 = SpeedButton18,
        .SpeedButton19 = SpeedButton19,
        .cbbBS1 = cbbBS1,
        .cbbHolder1 = cbbHolder1,
        .cbbName1 = cbbName1,
        .cbbShare1 = cbbShare1,
        .edtPrice1 = edtPrice1,
        .edtUnit1 = edtUnit1});
    FLinks = std::make_unique<TOrderFormLinks>(TOrderFormLinksForm{
        .Window = this,
        .CfgCover = CfgCover,
        .BookKeepLink = BookKeepLink,
        .EnsureBookKeep = [this] { EnsureBookKeep(); },
        .FutLayoutB = [this] { return FutLayoutB(); },
        .LanguageText = [this](std::int32_t number) { return LanguageText(number); },
        .ShowOrderBox = [this](const std::string& text, const std::string& caption, UINT flags, bool quiet) {
            return ShowOrderBox(text, caption, flags, quiet);
        },
        .ActivePageNumber = [this] { return ActivePageNumber(); },
        .ChildStatus = ChildStatus,
        .OrderSetup = OrderSetup,
        .CurrentQuoteSymbol = CurrentQuoteSymbol,
        .UpdateCurrentExchange = [this] { UpdateCurrentExchange(); },
        .PageControl1Change = [this](TComponent* sender) { PageControl1Change(sender); },
        .PageControl1ChangeEx = [this](TComponent* sender) { PageControl1ChangeEx(sender); },
        .ShowPagePanel = [this] { ShowPagePanel(this); },
        .ApplyPanelDefaults = [this](bool full) { ApplyPanelDefaults(this, full); },
        .SelectAccountForCategory = [this](records::AccountPairRecord* pair, std::int16_t category) { return SelectAccountForCategory(pair, category); },
        .FindTopCategoryOfSymbol = &TTAccountForm::FindTopCategoryOfSymbol,
        .ForeignOptionPanel = [this]() -> orderpanels::TForeignOptionPanel& { return ForeignOptionPanel(); },
        .FutBuyButton = FutBuyButton,
        .FutConditionBox = FutConditionBox,
        .FutOpenCloseBox = FutOpenCloseBox,
        .FutPanel = FutPanel,
        .FutPriceEdit = FutPriceEdit,
        .FutQtyEdit = FutQtyEdit,
        .FutSellButton = FutSellButton,
        .FLinks = FLinks,
        .FAccounts = FAccounts,
        .FEmergingTab = FEmergingTab,
        .FForeignFuturesTab = FForeignFuturesTab,
        .FForeignOptionTab = FForeignOptionTab,
        .FForeignLists = FForeignLists,
        .FFuturesTab = FFuturesTab,
        .FOptionTab = FOptionTab,
        .FProductLists = FProductLists,
        .FSideButtons = FSideButtons,
        .FStockTab = FStockTab,
        .FSymbolResolver = FSymbolResolver,
        .FSync = FSync,
        .FTexts = FTexts,
        .ComboBox002 = ComboBox002,
        .ComboBox003 = ComboBox003,
        .ComboBox004 = ComboBox004,
        .ComboBox1 = ComboBox1,
        .ComboBox102 = ComboBox102,
        .ComboBox102B = ComboBox102B,
        .ComboBox103 = ComboBox103,
        .ComboBox105 = ComboBox105,
        .ComboBox105B = ComboBox105B,
        .ComboBox107B = ComboBox107B,
        .ComboBox200 = ComboBox200,
        .ComboBox202 = ComboBox202,
        .ComboBox212 = ComboBox212,
        .ComboBox213 = ComboBox213,
        .ComboBox299 = ComboBox299,
        .ComboBox300 = ComboBox300,
        .ComboBox302 = ComboBox302,
        .ComboBox303 = ComboBox303,
        .ComboBox306 = ComboBox306,
        .ComboBox500 = ComboBox500,
        .ComboBox501 = ComboBox501,
        .ComboBox502 = ComboBox502,
        .ComboBox504 = ComboBox504,
        .ComboBox511 = ComboBox511,
        .ComboBox512 = ComboBox512,
        .ComboBox513 = ComboBox513,
        .ComboBox514 = ComboBox514,
        .ComboBox522 = ComboBox522,
        .ComboBox523 = ComboBox523,
        .ComboBox524 = ComboBox524,
        .ComboBox602 = ComboBox602,
        .Edit001 = Edit001,
        .Edit002 = Edit002,
        .Edit201 = Edit201,
        .Edit202 = Edit202,
        .Edit301 = Edit301,
        .Edit303 = Edit303,
        .Edit304 = Edit304,
        .Edit501 = Edit501,
        .Edit502 = Edit502,
        .KVSpeedButton3 = KVSpeedButton3,
        .KVSpeedButton4 = KVSpeedButton4,
        .PageControl1 = PageControl1,
        .PanelIntFut = PanelIntFut,
        .PanelNtcStk = PanelNtcStk,
        .PanelOption = PanelOption,
        .PanelStock = PanelStock,
        .PreviousSheet = PreviousSheet,
        .RadioButton10 = RadioButton10,
        .RadioButton9 = RadioButton9,
        .RadioButtonComplex = RadioButtonComplex,
        .RadioButtonSimple = RadioButtonSimple,
        .SpeedButton16 = SpeedButton16,
        .SpeedButton17 = SpeedButton17,
        .SpeedButton18 = SpeedButton18,
        .SpeedButton19 = SpeedButton19,
        .TabSheet1 = TabSheet1,
        .TabSheet2 = TabSheet2,
        .TabSheet3 = TabSheet3,
        .TabSheet4 = TabSheet4,
        .TabSheet5 = TabSheet5,
        .TabSheet6 = TabSheet6,
        .TabSheet7 = TabSheet7,
        .cbbBS1 = cbbBS1,
        .cbbName1 = cbbName1,
        .cbbShare1 = cbbShare1,
        .cbx602 = cbx602,
        .edt601 = edt601,
        .edt602 = edt602,
        .edtPrice1 = edtPrice1,
        .edtUnit1 = edtUnit1,
        .pnlINTOPT = pnlINTOPT});
    FMessages = std::make_unique<TOrderFormMessages>(TOrderFormMessageLinks{
        .CfgCover = CfgCover,
        .SetupCover = SetupCover,
        .ChildStatus = ChildStatus,
        .DefaultWndProc = [this](UINT msg, WPARAM wParam, LPARAM lParam) { return TMDIChild::WndProc(msg, wParam, lParam); },
        .ReadOrderSetup = [this] { ReadOrderSetup(); },
        .ApplyPanelDefaults = [this](bool full) { ApplyPanelDefaults(this, full); },
        .BatchChipOn = [this] { return BatchChipOn(); },
        .PasswordConfirmed = PasswordConfirmed,
        .FAccounts = FAccounts,
        .FBatch = FBatch,
        .FForeignLists = FForeignLists,
        .FKeys = FKeys,
        .FLinks = FLinks,
        .FProductLists = FProductLists,
        .FQuantities = FQuantities,
        .FScaleOrderBar = FScaleOrderBar,
        .FSideButtons = FSideButtons,
        .FStockTab = FStockTab,
        .FSymbolResolver = FSymbolResolver,
        .FSync = FSync,
        .FTexts = FTexts,
        .BtnBatchAdvOption = BtnBatchAdvOption,
        .BtnBulkTicket = BtnBulkTicket,
        .BtnClear = BtnClear,
        .BtnOrder = BtnOrder,
        .BtnOrderFast = BtnOrderFast,
        .BtnRefresh = BtnRefresh,
        .CheckBoxCond = CheckBoxCond,
        .ComboBox002 = ComboBox002,
        .ComboBox004 = ComboBox004,
        .ComboBox1 = ComboBox1,
        .ComboBox2 = ComboBox2,
        .ComboBoxPacket = ComboBoxPacket,
        .PageControl1 = PageControl1,
        .cbbName1 = cbbName1});
    FSync = std::make_unique<TOrderFormSync>(TOrderFormSyncLinks{
        this, ChildStatus, ComboBox1, ComboBox2, ComboBox002, CurrentExchange, CurrentOrdSym,
        [this] { return ActivePageNumber(); }, [this] { UpdateCurrentExchange(); }, [this] { EnsureBookKeep(); },
        [this] { return FAccounts->AccountsReloading; }, [this] { return FAccounts->SingleAcctApplying; }});
    FScaleOrderBar = std::make_unique<TScaleOrderBar>(TScaleOrderBarLinks{
        this,
        PanelScaleOrder,
        ComboBoxScaleItem,
        ComboBox1,
        PanelStock,
        ComboBox002,
        {&PanelFutureA, &PanelFutureB, &PanelOption, &PanelOptComplex, &PanelIntFut, &pnlINTOPT},
        OrderSetup.ScaleTradeEnabled,
        ChildStatus,
        [this] { ShowOrderBox(LanguageText(177), LanguageText(149), MB_OK, false); },
        [this] { BtnOrderClick(BtnOrder); },
        // The handle is fixed for the form's life; a notice after the window went is dropped.
        [this](std::int32_t kind) { PostMessage(Handle(), TOrderFormMessages::ScaleNoticeMessage, static_cast<WPARAM>(kind), 0); }});
    FSideButtons = std::make_unique<TOrderSideButtons>(TOrderSideButtonLinks{
        .Window = this,
        .OrderConfig = OrderConfig,
        .CfgCover = CfgCover,
        .BookKeepLink = BookKeepLink,
        .EnsureBookKeep = [this] { EnsureBookKeep(); },
        .FutLayoutB = [this] { return FutLayoutB(); },
        .LanguageText = [this](std::int32_t number) { return LanguageText(number); },
        .ShowOrderBox = [this](const std::string& text, const std::string& caption, UINT flags, bool quiet) {
            return ShowOrderBox(text, caption, flags, quiet);
        },
        .ActivePageNumber = [this] { return ActivePageNumber(); },
        .BtnOrderClick = [this](TComponent* sender) { BtnOrderClick(sender); },
        .ComposeComplexLegs = [this](records::SymbolRecord*& first, records::SymbolRecord*& second, std::string& code) {
            return ComposeComplexLegs(first, second, code);
        },
        .ChildStatus = ChildStatus,
        .CurrentQuoteSymbol = CurrentQuoteSymbol,
        .UnselectBuySellOn = OrderSetup.UnselectBuySellOn,
        .FutPanel = FutPanel,
        .FutQtyEdit = FutQtyEdit,
        .FutPriceEdit = FutPriceEdit,
        .FutBuyButton = FutBuyButton,
        .FutSellButton = FutSellButton,
        .FutRefPriceButton = FutRefPriceButton,
        .FQuantities = FQuantities,
        .FSymbolResolver = FSymbolResolver,
        .AccountsReloading = [this] { return FAccounts->AccountsReloading; },
        .StockSide = [this]() -> std::int32_t& { return FStockTab->Side; },
        .StockDayTradeMode = [this] { return FStockTab->StockDayTradeMode; },
        .StockMarketPriceClick = [this](TComponent* sender) { FStockTab->SpeedButton8Click(sender); },
        .EmergingSide = [this]() -> std::int32_t& { return FEmergingTab->Side; },
        .cbbBS1Change = [this](TComponent* sender) { FEmergingTab->cbbBS1Change(sender); },
        .FuturesSide = [this]() -> std::int32_t& { return FFuturesTab->Side; },
        .ForeignFuturesSide = [this]() -> std::int32_t& { return FForeignFuturesTab->Side; },
        .ForeignOrderTypes = [this] { return FForeignFuturesTab->ForeignOrderTypes.get(); },
        .OptionSide = [this]() -> std::int32_t& { return FOptionTab->Side; },
        .Edit202Change = [this](TComponent* sender) { FOptionTab->Edit202Change(sender); },
        .RefreshOptionStrikes = [this](records::ProductRecord* product, bool flag) { FOptionTab->RefreshOptionStrikes(product, flag); },
        .PaintLegColors = [this] { FOptionTab->FComplexOptionPanel->PaintLegColors(); },
        .BtnOrder = BtnOrder,
        .ColorButtonBuy = ColorButtonBuy,
        .ColorButtonSell = ColorButtonSell,
        .ComboBox002 = ComboBox002,
        .ComboBox003 = ComboBox003,
        .ComboBox004 = ComboBox004,
        .ComboBox1 = ComboBox1,
        .ComboBox102 = ComboBox102,
        .ComboBox102B = ComboBox102B,
        .ComboBox103 = ComboBox103,
        .ComboBox200 = ComboBox200,
        .ComboBox212 = ComboBox212,
        .ComboBox213 = ComboBox213,
        .ComboBox300 = ComboBox300,
        .ComboBox302 = ComboBox302,
        .ComboBox303 = ComboBox303,
        .ComboBox304 = ComboBox304,
        .ComboBox500 = ComboBox500,
        .ComboBox501 = ComboBox501,
        .ComboBox504 = ComboBox504,
        .Edit001 = Edit001,
        .Edit002 = Edit002,
        .Edit1 = Edit1,
        .Edit201 = Edit201,
        .Edit202 = Edit202,
        .Edit301 = Edit301,
        .Edit303 = Edit303,
        .Edit304 = Edit304,
        .Edit305 = Edit305,
        .Edit306 = Edit306,
        .Edit501 = Edit501,
        .Edit502 = Edit502,
        .KVSpeedButton3 = KVSpeedButton3,
        .KVSpeedButton4 = KVSpeedButton4,
        .PageControl1 = PageControl1,
        .Panel3 = Panel3,
        .Panel4 = Panel4,
        .Panel5 = Panel5,
        .PanelAccount = PanelAccount,
        .PanelButton = PanelButton,
        .PanelCndOrder = PanelCndOrder,
        .PanelComplex = PanelComplex,
        .PanelIntFut = PanelIntFut,
        .PanelNtcStk = PanelNtcStk,
        .PanelOptComplex = PanelOptComplex,
        .PanelOption = PanelOption,
        .PanelStock = PanelStock,
        .PanelUnselectBuySell = PanelUnselectBuySell,
        .RadioButton9 = RadioButton9,
        .RadioButtonComplex = RadioButtonComplex,
        .RadioButtonSimple = RadioButtonSimple,
        .SBtnRefPriceI301 = SBtnRefPriceI301,
        .SBtnRefPriceO = SBtnRefPriceO,
        .SpeedButton16 = SpeedButton16,
        .SpeedButton17 = SpeedButton17,
        .SpeedButton18 = SpeedButton18,
        .SpeedButton19 = SpeedButton19,
        .SpeedButton8 = SpeedButton8,
        .StopLostBefPanel = StopLostBefPanel,
        .cbbBS1 = cbbBS1,
        .cbbName1 = cbbName1,
        .edt602 = edt602,
        .spbtnBC = spbtnBC,
        .spbtnBP = spbtnBP,
        .spbtnSC = spbtnSC,
        .spbtnSP = spbtnSP});
    for (auto& hook : FSideButtons->SideButtonHooks)
        hook = std::make_unique<CBITBTNCOLORHOOK>();
    FTexts = std::make_unique<TOrderFormTexts>(TOrderFormTextLinks{
        this,
        *this,
        ChildStatus,
        [this](std::int32_t number) { return LanguageText(number); },
        [this](const std::string& text, const std::string& caption, UINT flags) {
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
        {&TabSheet1, &TabSheet2, &TabSheet3}});
    FQuantities = std::make_unique<TQuantityEdits>(TQuantityEditLinks{
        this,
        *this,
        {ComboBox102, ComboBox102B, ComboBox200, ComboBox500, FutQtyEdit, Edit201, Edit501, UpDown101A, UpDown101B,
         UpDown201, UpDown501},
        FPanelClear,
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
        {&UpDown301, &UpDown601, &UpDown1},
        FutPriceEdit,
        FutConditionBox,
        {&KVSpeedButton10, &KVSpeedButton9, &KVSpeedButton20}});
    FAccounts = std::make_unique<TOrderFormAccounts>(TOrderFormAccountLinks{
        .Window = this,
        .CfgCover = CfgCover,
        .BookKeepLink = BookKeepLink,
        .EnsureBookKeep = [this] { EnsureBookKeep(); },
        .LanguageText = [this](std::int32_t number) { return LanguageText(number); },
        .ShowOrderBox = [this](const std::string& text, const std::string& caption, UINT flags, bool quiet) {
            return ShowOrderBox(text, caption, flags, quiet);
        },
        .ActivePageNumber = [this] { return ActivePageNumber(); },
        .ChildStatus = ChildStatus,
        .PageControl1Change = [this](TComponent* sender) { PageControl1Change(sender); },
        .ShowPagePanel = [this] { ShowPagePanel(this); },
        .ApplyPanelDefaults = [this](bool full) { ApplyPanelDefaults(this, full); },
        .FindAccountForActiveTab = [this](records::AccountPairRecord* pair) { return FindAccountForActiveTab(pair); },
        .RestoreTradeContents = [this] { RestoreTradeContents(); },
        .UpdateCurrentExchange = [this] { UpdateCurrentExchange(); },
        .AppendToListCallback = &TTAccountForm::AppendToListCallback,
        .BringSetupWindowToFront = &TTAccountForm::BringSetupWindowToFront,
        .FutPanel = FutPanel,
        .FutPriceEdit = FutPriceEdit,
        .FForeignLists = FForeignLists,
        .FOptionTab = FOptionTab,
        .FProductLists = FProductLists,
        .FScaleOrderBar = FScaleOrderBar,
        .FSideButtons = FSideButtons,
        .FStockTab = FStockTab,
        .FSymbolResolver = FSymbolResolver,
        .FSync = FSync,
        .FTexts = FTexts,
        .PageControl1Enter = [this](TComponent* sender) { FKeys->PageControl1Enter(sender); },
        .FocusMovesOn = [this]() -> bool& { return FLinks->FocusMovesOn; },
        .ActivePanel = ActivePanel,
        .BtnOrderFast = BtnOrderFast,
        .Button99 = Button99,
        .ComboBox004 = ComboBox004,
        .ComboBox1 = ComboBox1,
        .ComboBox102 = ComboBox102,
        .ComboBox102B = ComboBox102B,
        .ComboBox2 = ComboBox2,
        .ComboBox200 = ComboBox200,
        .ComboBox212 = ComboBox212,
        .ComboBox213 = ComboBox213,
        .ComboBox3 = ComboBox3,
        .ComboBox500 = ComboBox500,
        .ComboBox501 = ComboBox501,
        .ComboBox504 = ComboBox504,
        .ComboBox511 = ComboBox511,
        .ComboBox512 = ComboBox512,
        .ComboBox513 = ComboBox513,
        .ComboBox514 = ComboBox514,
        .ComboBox521 = ComboBox521,
        .ComboBox522 = ComboBox522,
        .ComboBox523 = ComboBox523,
        .ComboBox524 = ComboBox524,
        .CurrentExchange = CurrentExchange,
        .Edit002 = Edit002,
        .Edit1 = Edit1,
        .Edit202 = Edit202,
        .Edit303 = Edit303,
        .Edit304 = Edit304,
        .Edit305 = Edit305,
        .Edit306 = Edit306,
        .Edit502 = Edit502,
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
        .SpeedButton16 = SpeedButton16,
        .SpeedButton17 = SpeedButton17,
        .SpeedButton18 = SpeedButton18,
        .SpeedButton19 = SpeedButton19,
        .TabSheet1 = TabSheet1,
        .TabSheet2 = TabSheet2,
        .TabSheet3 = TabSheet3,
        .TabSheet4 = TabSheet4,
        .TabSheet5 = TabSheet5,
        .TabSheet6 = TabSheet6,
        .TabSheet7 = TabSheet7,
        .cbbName1 = cbbName1,
        .pnlINTOPT = pnlINTOPT,
        .pnlINTOPTComplex = pnlINTOPTComplex});
    FBatch = std::make_unique<TOrderFormBatch>(TOrderFormBatchLinks{
        .Window = this,
        .CfgCover = CfgCover,
        .BookKeepLink = BookKeepLink,
        .EnsureBookKeep = [this] { EnsureBookKeep(); },
        .LanguageText = [this](std::int32_t number) { return LanguageText(number); },
        .ShowOrderBox = [this](const std::string& text, const std::string& caption, UINT flags, bool quiet) {
            return ShowOrderBox(text, caption, flags, quiet);
        },
        .ActivePageNumber = [this] { return ActivePageNumber(); },
        .ChildStatus = ChildStatus,
        .OrderExecute = [this](TOrderForm* ticket, bool composeOnly) { return OrderExecute(ticket, composeOnly); },
        .ShowOrderSetupWindow = &TTAccountForm::ShowOrderSetupWindow,
        .SetupDialogLibrary = SetupDialogLibrary,
        .PasswordConfirmed = PasswordConfirmed,
        .FAccounts = FAccounts,
        .FSymbolResolver = FSymbolResolver,
        .BtnOrder = BtnOrder,
        .ComboBox002 = ComboBox002,
        .ComboBox004 = ComboBox004,
        .ComboBox1 = ComboBox1,
        .ComboBox2 = ComboBox2,
        .ComboBox200 = ComboBox200,
        .ComboBox3 = ComboBox3,
        .ComboBox500 = ComboBox500,
        .ComboBoxPacket = ComboBoxPacket,
        .Edit002 = Edit002,
        .PageControl1 = PageControl1,
        .RadioButtonComplex = RadioButtonComplex,
        .cbbName1 = cbbName1});
    FCombos = std::make_unique<TOrderFormCombos>([this](std::int32_t number) { return LanguageText(number); });
    FMargin = std::make_unique<TOrderFormMargin>(TOrderFormMarginLinks{
        .Window = this,
        .EnsureBookKeep = [this] { EnsureBookKeep(); },
        .FutLayoutB = [this] { return FutLayoutB(); },
        .ActivePageNumber = [this] { return ActivePageNumber(); },
        .FutQtyEdit = FutQtyEdit,
        .FOptionTab = FOptionTab,
        .FSymbolResolver = FSymbolResolver,
        .ComboBox102 = ComboBox102,
        .ComboBox103 = ComboBox103,
        .ComboBox200 = ComboBox200,
        .ComboBox212 = ComboBox212,
        .ComboBox213 = ComboBox213,
        .ComboBox500 = ComboBox500,
        .ComboBox501 = ComboBox501,
        .ComboBox504 = ComboBox504,
        .ComboBox511 = ComboBox511,
        .ComboBox512 = ComboBox512,
        .ComboBox513 = ComboBox513,
        .ComboBox514 = ComboBox514,
        .ComboBox521 = ComboBox521,
        .ComboBox522 = ComboBox522,
        .ComboBox523 = ComboBox523,
        .ComboBox524 = ComboBox524,
        .Edit101B = Edit101B,
        .Edit201 = Edit201,
        .Edit202 = Edit202,
        .Edit501 = Edit501,
        .Edit502 = Edit502,
        .LabelMargin = LabelMargin,
        .LabelMarginType = LabelMarginType,
        .NMHttpQuery = NMHttpQuery,
        .RadioButtonComplex = RadioButtonComplex,
        .RadioButtonSimple = RadioButtonSimple});

    CreateControls();
    SetCaption("下單匣");
    SetBounds(212, 117, 1310, 751);
    SetKeyPreview(true);

    OnCreate = [this] { MDIChildCreate(); };
    OnDestroy = [this] { MDIChildDestroy(); };
    OnHandleChanged = [this](TComponent* sender, HWND oldHandle, HWND newHandle) {
        MDIChildHandleChanged(sender, oldHandle, newHandle);
    };
    OnResize = [this] { MDIChildResize(); };
    OnDeactivate = [this] { MDIChildDeactivate(); };
    // Its close button closes it, as the board's does (an MDI child would only be minimised).
    OnClose = [](TCloseAction& action) { action = caFree; };
    SetFormStyle(fsMDIChild);
}

TTAccountForm::~TTAccountForm()
{
    // The base's destructor raises OnDestroy when this part is gone already: release here.
    OnDestroy = nullptr;
    // Freed without Free: the window's registration goes here, before this part is gone.
    OnHandleChanged = nullptr;
    if (brokerlink::CloseOrderReport)
        brokerlink::CloseOrderReport(Handle());
    ReleaseResources();
    // The margin query puts the component's handlers back, so it goes before the component.
    FMargin->MarginQuery.reset();
    delete NMHttpQuery;
    NMHttpQuery = nullptr;
    if (SetupDialogLibrary) {
        ::FreeLibrary(SetupDialogLibrary);
        SetupDialogLibrary = 0;
    }
    // A message that comes while the members go reaches the base's window procedure only, never
    // the components that go with them.
    FMessages.reset();
}

LRESULT TTAccountForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    return FMessages ? FMessages->WndProc(msg, wParam, lParam) : TMDIChild::WndProc(msg, wParam, lParam);
}

void TTAccountForm::ShortCutEvent(TWMKey* key, bool* handled)
{
    FKeys->ShortCutEvent(key, handled);
}

records::TExchCateData* TTAccountForm::FindTopCategoryOfSymbol(records::SymbolRecord* symbol,
                                                               const TItemList& categories)
{
    if (!symbol)
        return nullptr;
    const TOrdSym ordSym(symbol);
    std::int32_t id = 0;
    bool found = false;
    for (void* item : categories) {
        const TExchCate category(static_cast<records::TExchCateData*>(item));
        if (category.GetKind() != 0 && !category.IsTopLevel() &&
            category.GetExchange() == static_cast<std::int16_t>(symbol->Key.exc) &&
            category.GetCode() == ordSym.GetCommodityCode()) {
            id = category.GetId();
            found = true;
            break;
        }
    }
    if (!found)
        return nullptr;
    for (void* item : categories) {
        const TExchCate category(static_cast<records::TExchCateData*>(item));
        if (category.GetKind() != 0 && category.IsTopLevel() && category.GetId() == id)
            return static_cast<records::TExchCateData*>(item);
    }
    return nullptr;
}

bool TTAccountForm::ShowOrderSetupWindow(TComponent* owner, TComponent* referenceForm, void* context, BYTE flag)
{
    return ::ShowOrderSetupWindow(owner, referenceForm, context, flag);
}

bool TTAccountForm::BringSetupWindowToFront()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A form's class name is its C++ class; module forms name themselves after it.
        if (window->isVisible() && dynamic_cast<TForm*>(window) &&
            std::string(typeid(*window).name()).find("TQSetupForm") != std::string::npos) {
            window->raise();
            window->activateWindow();
            return true;
        }
    }
    return false;
}

void TTAccountForm::LanguageChangedCallback(void* form)
{
    if (form)
        static_cast<TTAccountForm*>(form)->FTexts->ApplyLanguage();
}

void TTAccountForm::ScaleNoticeCallback(void*, std::int32_t kind, void* form)
{
    // TierFill may call from a thread of its own: the notice goes to the form's window.
    if (form && kind == 1)
        static_cast<TTAccountForm*>(form)->FScaleOrderBar->PostScaleNotice(kind);
}

void TTAccountForm::AppendToListCallback(void* record, void* list)
{
    if (list)
        static_cast<TItemList*>(list)->push_back(record);
}

void TTAccountForm::resizeEvent(QResizeEvent* event)
{
    TMDIChild::resizeEvent(event);
    plat::AlignChildren(this);
}

std::string TTAccountForm::LanguageText(std::int32_t number)
{
    // Each form holds the library while it lives, so the texts stay bound as long as it asks.
    if (!languageLink_)
        languageLink_ = std::make_shared<TTongueBoxInterface>(PlatformFolder(12));
    const char* text = tonguebox::GetString ? tonguebox::GetString(number, 0) : nullptr;
    return text ? std::string(text) : std::string();
}

int TTAccountForm::ShowOrderBox(const std::string& text, const std::string& caption, UINT flags, bool quiet)
{
    EnsureBookKeep();
    const HWND owner = Application ? Application->Handle() : HWND(0);
    if (!quiet)
        return MessageBox(owner, text.c_str(), caption.c_str(), flags | MB_TOPMOST);
    if (!BookKeepLink || BookKeepLink->GetErrMsgStatus())
        return 0;
    const TErrMsgGuard guard(BookKeepLink);
    return MessageBox(owner, text.c_str(), caption.c_str(), flags | MB_TOPMOST);
}
