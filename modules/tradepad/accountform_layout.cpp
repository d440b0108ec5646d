// The one-time set-up of the order form and the read of the order set-up values.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/emergingtab.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/orderproductlists.h"
#include "modules/tradepad/foreignorderlists.h"
#include "modules/tradepad/orderformkeys.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/orderformlinks.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/quantityedits.h"
#include "modules/tradepad/orderformbatch.h"
#include "modules/tradepad/orderformmargin.h"

#include "common/bindings/bindingtypes.h"
#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/scaletradeinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/forms/orderlayoutcover.h"
#include "common/forms/ordersetupcfgcover.h"
#include "common/forms/synclist.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "components/controls/pages.h"
#include "components/message.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"
#include "modules/tradepad/foreigntabs.h"
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/orderformsync.h"
#include "modules/tradepad/scaleorderbar.h"

#include <cstdlib>
#include <variant>

namespace {

// Order set-up items and the field that holds an item's enabled flag.
constexpr BYTE ItemNoEntrustPrompt = 4;
constexpr BYTE ItemBSConvert = 6;
constexpr BYTE ItemBatchChip = 7;
constexpr BYTE ItemClearAfterOrder = 8;
constexpr BYTE ItemAddSubOrder = 13;
constexpr BYTE ItemOrderCondMode2 = 17;
constexpr BYTE ItemUnselectBuySell = 18;
// Shares the number 4 with ItemNoEntrustPrompt but is a different kind of value: items go into the
// first argument of GetOrderSetupData, this one into the second.
constexpr BYTE FieldEnabled = 4;

// Set-up values arrive in several types, so each possible one is tested in turn. Numbers count as
// on when they are not zero. Text counts as on unless it is empty or exactly "0", so "1" and "00"
// are both on. A value of any other type is off.
bool IsSet(const TSetupValue& value)
{
    if (const bool* b = std::get_if<bool>(&value))
        return *b;
    if (const std::int32_t* i = std::get_if<std::int32_t>(&value))
        return *i != 0;
    if (const double* d = std::get_if<double>(&value))
        return *d != 0;
    if (const std::string* s = std::get_if<std::string>(&value))
        return !s->empty() && *s != "0";
    return false;
}

} // namespace

// Fills OrderSetup and batchChipOn_ from the bookkeeping link. InitLayout calls it before it
// decides on the packet controls, because that decision needs batchChipOn_. A missing link is no
// error: every enabled flag then reads as off.
void TTAccountForm::ReadOrderSetup()
{
    const auto enabled = [this](BYTE item) {
        return BookKeepLink && IsSet(BookKeepLink->GetOrderSetupData(item, FieldEnabled));
    };
    const auto value = [this](BYTE item, const char* key) {
        return BookKeepLink ? BookKeepLink->GetOrderSetupValues(item, key) : std::string();
    };
    OrderSetup.BSConvertOn = enabled(ItemBSConvert);
    // Only the exact text "0" switches the swap off; any other text leaves it on.
    OrderSetup.BSConvertSwap = value(ItemBSConvert, "C") != "0";
    OrderSetup.BSConvertPrice = value(ItemBSConvert, "P");
    // The item says "no prompt", the field says "show the ticket", hence the negation: with the
    // item enabled ShowTicket is false, and without a bookkeeping link it is true.
    OrderSetup.ShowTicket = !enabled(ItemNoEntrustPrompt);
    OrderSetup.ClearAfterOrderOn = enabled(ItemClearAfterOrder);
    batchChipOn_ = enabled(ItemBatchChip);
    OrderSetup.AddSubOrderOn = enabled(ItemAddSubOrder);
    OrderSetup.CondMode2On = enabled(ItemOrderCondMode2);
    // atoi yields 0 for text that does not start with a number, so such a value leaves the
    // mouse-only mode off.
    OrderSetup.CondMode2MouseOnly = std::atoi(value(ItemOrderCondMode2, "MouseOnly").c_str()) != 0;
    OrderSetup.UnselectBuySellOn = enabled(ItemUnselectBuySell);
}

// Exchanges the top positions of the account box and the tab strip when the configuration asks for
// it. With the box at 4 and the strip at 30, the box ends at 30 and the strip at 4. A second call
// would swap them back, so it has to run once per set-up.
void TTAccountForm::ApplyAccountComboPlacement()
{
    if (!CfgCover->GetAccountCmptPlacement())
        return;
    // The box's old top is kept first, since the next line overwrites it and the strip still needs
    // it.
    const int comboTop = ComboBox1->Top();
    ComboBox1->SetTop(PageControl1->y());
    PageControl1->move(PageControl1->x(), comboTop);
}

// Must run once only, after the configuration covers exist: it uses CfgCover, LayoutCover and
// SetupCover without a null check, and several steps add to or take from current sizes, so a
// second run would widen the stock panel and pad the tab captions again. Later steps build on the
// visibility, tags and positions set by earlier ones, so the order of the blocks matters.
void TTAccountForm::InitLayout()
{
    // Room for the four price buttons.
    if (CfgCover->GetCeilFloorButton())
        PanelStock->SetWidth(PanelStock->Width() + 4 * SpeedButton5->Width());
    // Starts from the sum of all four strips; the steps below take off the height of each one that
    // stays hidden. With 30, 25, 200 and 20 the form starts at 275, and a free-standing form
    // without the separate tab bar ends at 225, having lost the account strip (30) and the risk
    // strip (20).
    SetHeight(PanelAccount->Height() + PanelCndOrder->Height() + Panel5->Height() + StopLostBefPanel->Height());
    // Only the low 16 bits carry the status: 0x10004 gives 4, which means hosted in a container.
    // Without the platform function the status is 0 and the form counts as free-standing.
    ChildStatus = deskapi::GetMDIChildStatus ? (deskapi::GetMDIChildStatus(this) & 0xFFFF) : 0;
    Standalone = ChildStatus != 4;
    AuxCombo->Clear();
    CurrentOrdSym = std::make_unique<TOrdSym>();
    // The futures panel: layout B for modes 1 and 2, layout A for any other value.
    const std::int32_t futMode = CfgCover->GetFutPanelShowMode();
    // The Fut pointers name the controls of the layout in use, so that other code, such as the
    // clearing of FutPriceEdit below and MDIChildResize, need not ask which layout it is. They own
    // nothing. Both branches must set the same pointers, or one would be left without a control.
    if (FutLayoutB()) {
        FutPanel = PanelFutureB;
        FutOpenCloseBox = ComboBox104B;
        FutConditionBox = ComboBox101B;
        FutQtyEdit = Edit101B;
        FutPriceEdit = Edit102B;
        FutQtyUpDown = UpDown101B;
        FutRefPriceButton = SBtnRefPriceFB;
        FutBuyButton = KVSpeedButton7B;
        FutSellButton = KVSpeedButton8B;
        PanelFutureA->SetVisible(false);
        if (futMode == 1) {
            // Each position is built on the one before, so the order counts. With ComboBox103 at
            // 100 and 60 wide, Label22 goes to 170; if the label is 30 wide the quantity edit
            // starts at 200, and if that is 50 wide its up-down starts at 250.
            Label22->SetLeft(ComboBox103->Left() + ComboBox103->Width() + 10);
            Label21->SetLeft(Label22->Left());
            FutQtyEdit->SetLeft(Label22->Left() + Label22->Width());
            FutPriceEdit->SetLeft(Label21->Left() + Label21->Width());
            FutQtyUpDown->SetLeft(FutQtyEdit->Left() + FutQtyEdit->Width());
            FutRefPriceButton->SetLeft(FutPriceEdit->Left() + FutPriceEdit->Width());
        }
    } else {
        FutPanel = PanelFutureA;
        FutOpenCloseBox = ComboBox104A;
        FutConditionBox = ComboBox101A;
        FutQtyEdit = Edit101A;
        FutPriceEdit = Edit102A;
        FutQtyUpDown = UpDown101A;
        FutRefPriceButton = SBtnRefPriceFA;
        FutBuyButton = KVSpeedButton7A;
        FutSellButton = KVSpeedButton8A;
        PanelFutureB->SetVisible(false);
    }
    FStockTab->Side = FEmergingTab->Side = FFuturesTab->Side = FForeignFuturesTab->Side = 0;
    FForeignFuturesTab->ForeignExchangeIndex = FOptionTab->Side = FForeignOptionTab->Side = 0;
    Panel3->SetVisible(false);
    Panel3->SetParent(Panel4);
    PageControl1->setParent(Panel4);
    // A Qt widget is hidden when its parent changes, so the strip has to be shown again and raised
    // above its new siblings.
    PageControl1->setVisible(true);
    PageControl1->raise();
    SpeedButton16->SetTag(0);
    SpeedButton17->SetTag(1);
    SpeedButton18->SetTag(2);
    SpeedButton19->SetTag(3);
    RadioButton9->SetChecked(true);
    RadioButton10->SetChecked(false);
    ComboBox501->Clear();
    ComboBox504->Clear();
    FSideButtons->AttachSideButtonHooks();
    FProductLists->FillOptionStrategies();
    FProductLists->FillStockTradingModes();
    // Emerging stocks.
    const std::int32_t ntcMode = CfgCover->GetNTCMode();
    // Hidden first and shown again for any mode but 0, so mode 0 needs no branch of its own.
    TabSheet5->SetTabVisible(false);
    PanelNtcStk->SetVisible(false);
    if (ntcMode != 0) {
        TabSheet5->SetTabVisible(true);
        PanelNtcStk->SetVisible(true);
        FProductLists->FillEmergingLists();
    }
    if (ntcMode == 2)
        cbbShare1->SetVisible(false);
    // The reference price button needs both its own switch and a mode other than 0. When it is not
    // shown, the label takes over the button's place; otherwise, with the button at 200 and 22
    // wide, the label stands at 224.
    if (CfgCover->GetShowNTCRefPrice() && ntcMode != 0) {
        SpeedButton4->SetVisible(true);
        lblDollar1->SetLeft(SpeedButton4->Left() + SpeedButton4->Width() + 2);
    } else {
        lblDollar1->SetLeft(SpeedButton4->Left());
    }
    // A hosted form receives link items from its container directly.
    if (Standalone) {
        FSync->SyncIn = std::make_unique<TSyncCtrl>(this);
        // The handler captures the form itself. ReleaseResources resets SyncIn, which ends the use
        // of that pointer.
        FSync->SyncIn->OnSyncData = [this](TSyncItem* item) { FLinks->ReceiveSyncItem(item); };
    }
    // Index 2 is the third entry of each group list. It is removed before the first entry is
    // selected further down.
    if (!CfgCover->GetShowNightTrade())
        for (TComboBox* group : {ComboBox107B, ComboBox299, ComboBox599})
            group->DeleteItem(2);
    // Futures products.
    if (FutLayoutB()) {
        if (ComboBox107B->ItemCount() > 0)
            ComboBox107B->SetItemIndex(0);
        ComboBox102B->Clear();
        ComboBox103->Clear();
        ComboBox105B->Clear();
        FProductLists->FillFuturesOrderKinds(ComboBox105B);
        FFuturesTab->ReloadAdvancedSymbols();
    } else {
        ComboBox102->Clear();
        ComboBox105->Clear();
        FProductLists->FillFuturesOrderKinds(ComboBox105);
    }
    FutPriceEdit->Clear();
    for (TComboBox* combo : {ComboBox200, ComboBox212, ComboBox213, ComboBox500, ComboBox203})
        combo->Clear();
    if (ComboBox299->ItemCount() > 0 || ComboBox599->ItemCount() > 0) {
        ComboBox299->SetItemIndex(0);
        ComboBox599->SetItemIndex(0);
        FOptionTab->FillOptionProductGroups();
    }
    ComboBox302->Clear();
    Edit303->Clear();
    FProductLists->FillOpenCloseAndConditionLists();
    FForeignLists->FillForeignOptionConditions();
    // Batch controls.
    if (Standalone) {
        BtnBulkTicket->SetVisible(false);
        ComboBoxPacket->SetVisible(false);
        BtnBatchAdvOption->SetVisible(false);
    } else {
        FProductLists->FillPacketLetters();
        const bool batchMode = LayoutCover->GetBatchOptionMode();
        // Provisional: once the order set-up has been read, the packets condition below sets the
        // visibility of both controls anew.
        BtnBulkTicket->SetVisible(batchMode);
        ComboBoxPacket->SetVisible(batchMode);
    }
    // The same gap right of BtnOrderFast as between BtnRefresh and BtnOrderFast.
    const auto placeCheckBoxCond = [this] {
        // Written out, this is the right edge of BtnOrderFast plus the gap. With BtnRefresh at 10
        // and BtnOrderFast at 66, both 50 wide, the gap is 6 and the box goes to 2 * 66 + 50 - 10
        // - 50 = 122.
        CheckBoxCond->SetLeft(2 * BtnOrderFast->Left() + BtnOrderFast->Width() - BtnRefresh->Left() -
                              BtnRefresh->Width());
    };
    placeCheckBoxCond();
    FProductLists->FillInitialMonthLists();
    FProductLists->RebuildProductLists();
    Edit202->Clear();
    Edit201->Clear();
    PasswordConfirmed = true;
    OrderSetup.PanelFlags = {false, false, true};
    ReadOrderSetup();
    OrderSetup.BitsConfirmOn = CfgCover->GetEnableOrderBitsConfirmed();
    // Needs a hosted form, the batch flag just read and bit 0 of the packet type: type 3 passes,
    // type 2 does not.
    const bool packets = ChildStatus == 4 && batchChipOn_ && (CfgCover->GetPacketOrderType() & 1) != 0;
    ComboBoxPacket->SetVisible(packets);
    BtnBulkTicket->SetVisible(packets);
    placeCheckBoxCond();
    FSideButtons->Colors.Load();
    LabelTradeUnit->SetCaption(std::string());
    // The page numbers every group uses.
    const std::pair<TTabSheetes*, int> pageTags[] = {{TabSheet1, 0}, {TabSheet5, 1}, {TabSheet2, 2}, {TabSheet3, 3},
                                                     {TabSheet4, 4}, {TabSheet6, 5}, {TabSheet7, 6}};
    // The tags do not follow the names: TabSheet5 carries 1 and TabSheet2 carries 2. They have to
    // be in place before the caption loop of UI style 1, which tests them.
    for (const auto& [sheet, tag] : pageTags)
        sheet->SetTag(tag);
    PanelCndOrder->SetVisible(false);
    CheckBoxCond->SetChecked(false);
    BtnCndOrder->SetVisible(false);
    // Without the broker function the form counts as off line, so the account strip shows only in
    // a hosted form that is on line.
    const bool online = brokerlink::OnLine && brokerlink::OnLine();
    if (Standalone || !online) {
        PanelAccount->SetVisible(false);
        SetHeight(Height() - PanelAccount->Height());
    }
    if (Standalone || !CfgCover->GetConditionEnabled())
        CheckBoxCond->SetVisible(false);
    // The condition bar was hidden above, so its room is given back here. The handle change
    // handler calls the same method, which acts only the first time.
    if (ChildStatus == 4)
        ShrinkForConditionBar();
    Panel5->Repaint();
    ComboBox1->Repaint();
    ApplyAccountComboPlacement();
    // Inside a container the key record reads as a control's key message does: a result of 1
    // means the form took the key, 0 lets it go on to the focused control.
    if (ChildStatus == 4)
        OnShortCut = [this](WORD key, TShiftState shift, bool& handled) {
            // The form's own short cuts come first, as free-standing.
            FKeys->MDIChildShortCut(key, shift, handled);
            if (handled)
                return;
            TWMKey message;
            message.Msg = WM_KEYDOWN;
            message.CharCode = key;
            // The modifier keys travel as bits of KeyData; Ctrl with Alt gives KeyDataCtrl |
            // KeyDataAlt, and no modifier gives 0.
            message.KeyData = (shift.Contains(ssShift) ? KeyDataShift : 0) |
                (shift.Contains(ssCtrl) ? KeyDataCtrl : 0) | (shift.Contains(ssAlt) ? KeyDataAlt : 0);
            bool done = false;
            ShortCutEvent(&message, &done);
            // The answer is taken from the message's result, not from done.
            handled = message.Result > 0;
        };
    const bool traderRoom = CfgCover->GetIsIntFutTraderRoomVer();
    for (TComboBox* combo : {ComboBox304, ComboBox305, ComboBox306})
        combo->SetTabStop(!traderRoom);
    // The foreign order type is picked from its list, never typed on line.
    orderpanels::RefuseTypingOnLine(ComboBox304);
    const bool doubleMode = CfgCover->GetOptShowDoubleMode();
    RadioButtonComplex->SetVisible(doubleMode);
    PanelOptComplex->SetVisible(doubleMode);
    orderpanels::ShowSymbolListButtons(*CfgCover, {KVSpeedButton10, KVSpeedButton9, KVSpeedButton20});
    BtnBatchAdvOption->SetVisible(ChildStatus == 4 && batchChipOn_ && FBatch->BatchOptionAllowed() &&
                                  SetupCover->GetTabSheetShow(3));
    // UI style 1: the tab strip becomes a bar of its own across the form.
    if (CfgCover->GetTradePadUIStyle() == 1) {
        Panel5->SetParent(this);
        Panel5->SetAlign(alTop);
        // The 8 extra pixels are the margin of the strip, 4 above and 4 below: a strip 24 high
        // gets a bar of 32 and sits at y 4. The form then grows by the height of the bar.
        Panel5->SetHeight(PageControl1->height() + 8);
        SetHeight(Height() + Panel5->Height());
        Panel5->SetTop(PanelCndOrder->Top() + PanelCndOrder->Height());
        Panel4->SetTop(Panel5->Top() + Panel5->Height());
        PageControl1->setParent(Panel5);
        PageControl1->setGeometry(0, 4, PageControl1->width() + 40, PageControl1->height());
        PageControl1->setVisible(true);
        Panel5->SetColor(clBtnFace);
        PanelAccount->SetColor(clBtnFace);
        for (int i = 0; i < PageControl1->PageCount(); ++i) {
            TCustomTabSheetes* sheet = PageControl1->Pages(i);
            const std::intptr_t tag = sheet->Tag();
            // Tag 4 is left out on purpose of the test: that sheet keeps its caption, while 0 to
            // 3, 5 and 6 get a blank on each side.
            if ((tag >= 0 && tag <= 3) || tag == 5 || tag == 6)
                sheet->SetCaption(" " + sheet->Caption() + " ");
        }
        // Replaces the tops that ApplyAccountComboPlacement may have swapped, since box and strip
        // now stand in one row. The box starts at the strip's right edge, with the 40 added above
        // already counted: a strip at 0 that was 300 wide puts it at 340. Edit1 covers exactly the
        // same rectangle, so it is set after the box.
        ComboBox1->SetTop(PageControl1->y());
        ComboBox1->SetLeft(PageControl1->x() + PageControl1->width());
        Edit1->SetBounds(ComboBox1->Left(), ComboBox1->Top(), ComboBox1->Width(), ComboBox1->Height());
        PageControl1->move(PageControl1->x(), ComboBox1->Top());
        Panel3->SetLeft(0);
        plat::AlignChildren(this);
    }
    // The product panels side by side with the tab strip and the switch.
    for (TPanel* panel :
         {PanelIntFut, PanelFutureA, PanelFutureB, PanelOption, PanelOptComplex, pnlINTOPT, pnlINTOPTComplex})
        panel->SetBounds(Panel3->Left() + Panel3->Width(), 0, panel->Width(), panel->Height());
    // These two start at Panel3's own left edge, not to the right of it. PanelStock's width
    // already includes the room for the price buttons.
    for (TPanel* panel : {PanelStock, PanelNtcStk})
        panel->SetBounds(Panel3->Left(), 0, panel->Width(), panel->Height());
    // The clear button takes the place of the bulk button only while that one is hidden, so the
    // test must come after the packets decision. Otherwise it follows BtnOrder: at 300 and 60
    // wide, that gives 362.
    if (CfgCover->GetBtnClearChangePos() && !BtnBulkTicket->Visible())
        BtnClear->SetLeft(BtnBulkTicket->Left());
    else
        BtnClear->SetLeft(BtnOrder->Left() + BtnOrder->Width() + 2);
    // The risk line.
    if (CfgCover->GetHintType() == 3 && ChildStatus == 4) {
        RiskLabel = LabelRiskControlB;
        StopLostBefPanel->SetColor(clBtnFace);
        LabelRiskControlA->SetVisible(false);
    } else {
        // Without the risk strip its height comes off both Panel4 and the form, and RiskLabel
        // points to the other label, so it is set in either case.
        StopLostBefPanel->SetVisible(false);
        Panel4->SetHeight(Panel4->Height() - StopLostBefPanel->Height());
        SetHeight(Height() - StopLostBefPanel->Height());
        RiskLabel = LabelRiskControlA;
    }
    FQuantities->SetQuantityLimits();
    // Scale trading.
    OrderSetup.ScaleTradeEnabled = CfgCover->GetEnableScaleTrade();
    if (OrderSetup.ScaleTradeEnabled) {
        // The link and the notice belong together: ReleaseResources closes the notice only if the
        // link exists. The notice holds a pointer to the form and so must be closed before the
        // form goes.
        FScaleOrderBar->ScaleTradeLink = std::make_unique<TScaleTradeInterface>(std::string());
        TScaleTradeInterface::OpenNotice(this, &TTAccountForm::ScaleNoticeCallback, this);
    }
    // Margin trial.
    if (CfgCover->GetEnabledMarginQuery())
        FMargin->OpenQuery();
    FSideButtons->PlaceSideButtons();
}
