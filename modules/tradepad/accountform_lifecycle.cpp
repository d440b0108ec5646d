// The order form as a module window: creation, the window handle's registrations, the button
// panel's place on a resize, deactivation, sleep and wake, and destruction.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/orderformtexts.h"
#include "modules/tradepad/orderformaccounts.h"
#include "modules/tradepad/orderformbatch.h"
#include "modules/tradepad/orderformmargin.h"

#include "common/bindings/bindingtypes.h"
#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/scaletradeinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/forms/orderlayoutcover.h"
#include "common/forms/ordersetupcfgcover.h"
#include "common/forms/synclist.h"
#include "common/net/marginquery.h"
#include "common/orders/favoraccount.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/orders/riskcontrol.h"
#include "components/controls/pages.h"
#include "platform/core/library.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/tabpages.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/foreigntabs.h"
#include "modules/tradepad/orderformsync.h"
#include "modules/tradepad/emergingtab.h"
#include "modules/tradepad/scaleorderbar.h"
#include "modules/tradepad/orderformlinks.h"

#include <algorithm>
#include <variant>

// Takes the order form from creation through handle changes, resizing and sleep to release.
// Creation builds the configuration covers and the bookkeeping link first, because InitLayout
// reads the covers unchecked, and shows the first panel last. Order reports are registered per
// window handle, so they are closed and opened again when the handle changes and around sleep.
// hotkeyHookOn_ remembers across sleep that hot keys are wanted, and conditionBarShrunk_ keeps a
// repeated handle change from shrinking the form twice. ReleaseResources closes the notices that
// hold a pointer to the form and lets go of the bookkeeping link at the very end.
void TTAccountForm::MDIChildCreate()
{
    FFuturesTab->LastFuturesProduct = nullptr;
    FOptionTab->LastOptionProduct = nullptr;
    FScaleOrderBar->ScaleOrderMode = false;
    FStockTab->StockRiskAnswer = 0;
    FStockTab->QuantitySelectionLength = 0;
    hotkeyHookOn_ = false;
    // Objects that already exist are kept, here and for SyncOut and the language link.
    if (!FAccounts->FavorAccounts)
        FAccounts->FavorAccounts = std::make_unique<TFavorAccountList>();
    if (!FSync->SyncOut)
        FSync->SyncOut = std::make_unique<TSyncCtrl>(this);
    EnsureConfigCovers();
    EnsureBookKeep();
    EnsureTicketKit();
    // The texts follow every language change the user makes.
    if (!languageLink_)
        languageLink_ = std::make_shared<TTongueBoxInterface>(PlatformFolder(12));
    if (tonguebox::OpenTongueBoxEx)
        tonguebox::OpenTongueBoxEx(this, &TTAccountForm::LanguageChangedCallback, this);
    FTexts->ApplyLanguage();
    {
        // The guard lives for this block only: the list filling and selecting in InitLayout
        // happens under it, the steps after the block do not.
        const TSyncDepthGuard depth(FSync->SyncDepth);
        InitLayout();
    }
    FForeignFuturesTab->LoadForeignExchanges();
    FLinks->FocusMovesOn = true;
    // The panel of the first tab, whether or not the order link is up yet.
    FTabPages->ShowPagePanel();
    FTexts->ApplyTabCaptions();
}

// On first creation there is no old handle, on final destruction no new one; when the window is
// re-created both are given and the report registration moves from one to the other. The covers
// and the link are checked for null here because a handle can change before they are made or after
// they are released.
void TTAccountForm::MDIChildHandleChanged(TComponent*, HWND oldHandle, HWND newHandle)
{
    if (oldHandle && brokerlink::CloseOrderReport)
        brokerlink::CloseOrderReport(oldHandle);
    if (!newHandle)
        return;
    if (brokerlink::OpenOrderReport)
        brokerlink::OpenOrderReport(newHandle);
    // Read again because the new window may sit in a different container from the old one, and all
    // visibility below depends on it.
    ChildStatus = deskapi::GetMDIChildStatus ? (deskapi::GetMDIChildStatus(this) & 0xFFFF) : 0;
    Standalone = ChildStatus != 4;
    const bool hosted = ChildStatus == 4;
    bool batchChip = false;
    if (BookKeepLink) {
        // Item 7, field 4 is the batch flag that ReadOrderSetup reads too. The value needs a named
        // variable, since get_if returns a pointer into it.
        const TSetupValue value = BookKeepLink->GetOrderSetupData(7, 4);
        if (const bool* b = std::get_if<bool>(&value))
            batchChip = *b;
        else if (const std::int32_t* i = std::get_if<std::int32_t>(&value))
            batchChip = *i != 0;
    }
    const bool packets = hosted && batchChip && CfgCover && (CfgCover->GetPacketOrderType() & 1) != 0;
    ComboBoxPacket->SetVisible(packets);
    BtnBulkTicket->SetVisible(packets);
    BtnBatchAdvOption->SetVisible(packets && FBatch->BatchOptionAllowed() && SetupCover &&
                                  SetupCover->GetTabSheetShow(3));
    // The condition box keeps the gap that lies between the refresh and the market-price button.
    CheckBoxCond->SetLeft(BtnOrderFast->Left() + BtnOrderFast->Width() +
                          (BtnOrderFast->Left() - BtnRefresh->Left() - BtnRefresh->Width()));
    // Reads the visibility of BtnBulkTicket, so it must stay below the lines that set it.
    if (CfgCover && CfgCover->GetBtnClearChangePos() && !BtnBulkTicket->Visible())
        BtnClear->SetLeft(BtnBulkTicket->Left());
    else
        BtnClear->SetLeft(BtnOrder->Left() + BtnOrder->Width() + 2);
    // This can only hide the box; nothing in this method shows it again.
    if (!hosted || !CfgCover || !CfgCover->GetConditionEnabled())
        CheckBoxCond->SetVisible(false);
    if (hosted || CheckBoxCond->Visible())
        ShrinkForConditionBar();
}

// InitLayout and the handle change handler both call this. With a form 300 high and a bar of 25,
// the first call gives 275 and later ones leave it at 275.
void TTAccountForm::ShrinkForConditionBar()
{
    // Every re-creation of the window reports a handle change: the form gives the bar's room
    // back once.
    if (conditionBarShrunk_)
        return;
    conditionBarShrunk_ = true;
    SetHeight(Height() - PanelCndOrder->Height());
}

// Puts the button panel right of the panel of the active page. A page number outside 0 to 6 leaves
// ActivePanel and the button position as they were, but the buttons are still shown again at the
// end.
void TTAccountForm::MDIChildResize()
{
    if (ChildStatus != 4)
        return;
    PanelButton->SetVisible(false);
    TPanel* panel = nullptr;
    switch (ActivePageNumber()) {
    case 0:
    case 6:
        panel = PanelStock;
        break;
    case 1:
        panel = PanelNtcStk;
        break;
    case 2:
        // FutPanel is the layout that InitLayout chose, so the set-up must have run before this
        // page is resized.
        panel = FutPanel;
        break;
    case 3:
        panel = RadioButtonSimple->Checked() ? PanelOption : PanelOptComplex;
        break;
    case 4:
        panel = PanelIntFut;
        break;
    case 5:
        panel = pnlINTOPT;
        break;
    default:
        break;
    }
    if (panel) {
        ActivePanel = panel;
        // A panel at 40, 500 wide, with a visible margin panel of 120 puts the buttons at 660. If
        // OrderButtonsExtent were 200, the form's minimum width would be 860, and a form 1000 wide
        // would give the buttons 340.
        const int buttonsLeft = panel->Left() + panel->Width() + (PanelMargin->Visible() ? PanelMargin->Width() : 0);
        PanelButton->SetLeft(buttonsLeft);
        setMinimumWidth(buttonsLeft + OrderButtonsExtent);
        // The lower limit covers a form still narrower than its minimum, where the remaining width
        // could be too small or negative.
        PanelButton->SetWidth(std::max(OrderButtonsExtent, width() - buttonsLeft));
    }
    PanelButton->SetVisible(true);
}

void TTAccountForm::MDIChildDeactivate()
{
    // The first click into a quantity edit after the window is active again selects its text.
    FStockTab->QuantitySelectionLength = 0;
    for (TEdit* edit : {Edit101B, Edit101A, Edit501, Edit301, Edit201})
        edit->SetTag(0);
}

void TTAccountForm::GoSleep()
{
    if (brokerlink::CloseOrderReport)
        brokerlink::CloseOrderReport(Handle());
    // The wish for hot keys stays: WakeUp registers again.
    if (hotkeyHookOn_ && deskapi::CloseHotkeyNotice)
        deskapi::CloseHotkeyNotice(this);
}

void TTAccountForm::WakeUp()
{
    if (brokerlink::OpenOrderReport)
        brokerlink::OpenOrderReport(Handle());
    // Mirrors GoSleep: hot keys are registered only if they were wanted before the sleep.
    if (hotkeyHookOn_ && deskapi::OpenHotkeyNotice) {
        const THotkeyHandler handler{&TTAccountForm::HotkeyHookProc, this};
        deskapi::OpenHotkeyNotice(this, 0, &handler);
    }
}

void TTAccountForm::ApplyLaunchParams(TStrings*, const char*)
{
    // A form the launch list brings forward starts without the hot-key notice it may have had:
    // the registration goes with the flag, so that none is left behind.
    if (hotkeyHookOn_ && deskapi::CloseHotkeyNotice)
        deskapi::CloseHotkeyNotice(this);
    hotkeyHookOn_ = false;
}

void TTAccountForm::MDIChildDestroy()
{
    ReleaseResources();
}

// Pointers are cleared as they are released, so a second call finds nothing left to free twice.
// Whatever still needs the bookkeeping link has to come before the last line.
void TTAccountForm::ReleaseResources()
{
    FMargin->MarginQuery.reset();
    if (FScaleOrderBar->ScaleTradeLink) {
        // The notice is closed before its link goes, so no callback can find the link already
        // gone.
        TScaleTradeInterface::CloseNotice(this);
        FScaleOrderBar->ScaleTradeLink.reset();
    }
    if (SetupDialogLibrary) {
        ::FreeLibrary(SetupDialogLibrary);
        SetupDialogLibrary = 0;
    }
    // The symbol can only be signed off while the link exists; without a link the pointer is
    // simply dropped.
    if (CurrentQuoteSymbol && BookKeepLink)
        BookKeepLink->UnRegistSymbol(CurrentQuoteSymbol);
    CurrentQuoteSymbol = nullptr;
    CurrentOrdSym.reset();
    FAccounts->FavorAccounts.reset();
    for (TItemList* list :
         {&FForeignOptionTab->ForeignOptionContracts, &FForeignOptionTab->ForeignOptionCalls,
          &FForeignOptionTab->ForeignOptionPuts, &FOptionTab->CallContracts, &FOptionTab->PutContracts,
          &FAccounts->OrderAccounts, &FAccounts->AccountPairs, &FAccounts->AccountGroups, &FAccounts->AccountLeaders})
        list->clear();
    if (AuxCombo) {
        delete AuxCombo;
        AuxCombo = nullptr;
    }
    FOptionTab->StrategyTypes.clear();
    FOptionTab->OptionPolicies.clear();
    FSync->SyncIn.reset();
    FForeignFuturesTab->ExchangeCategories.reset();
    TicketKitLink.reset();
    OrderConfig.reset();
    CfgCover.reset();
    LayoutCover.reset();
    SetupCover.reset();
    FSync->SyncOut.reset();
    FOptionTab->OptionSortList.clear();
    FTexts->RiskOption.reset();
    FEmergingTab->RecordLines.reset();
    FFuturesTab->AdvSymbols.clear();
    // Closed whatever hotkeyHookOn_ says, because the registration was made with a pointer to this
    // form. The same holds for the language notice below.
    if (deskapi::CloseHotkeyNotice)
        deskapi::CloseHotkeyNotice(this);
    if (tonguebox::CloseTongueBoxEx)
        tonguebox::CloseTongueBoxEx(this);
    ReleaseBookKeep();
}
