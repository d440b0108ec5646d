// The alert-order form's side buttons and stock sessions: the stock, futures and foreign-futures
// sides with the colours that follow them and the default price of a pressed side, the stock
// session (regular, fixed price, odd lots) with what it allows, and the stock trade method.
#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alerthints.h"
#include "modules/triggerpad/alertinput.h"

#include "modules/tradepad/shared/ordercolors.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/contracts/orderconfig.h"
#include "common/forms/bitbtncolorhook.h"
#include "common/orders/orderconfigcover.h"
#include "components/controls/pages.h"
#include "platform/core/sysutils.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <cstdlib>
#include <string>

namespace {

// Hooks of SideButtonHooks: stock buy and sell, futures buy and sell.
constexpr std::size_t kStockBuyHook = 0;
constexpr std::size_t kFuturesBuyHook = 2;

// Entries of the order configuration's colour table that paint a session's entry controls.
constexpr int kRegularSlot = 3;
constexpr int kFixedSlot = 9;
constexpr int kAfterHoursOddSlot = 11;
constexpr int kIntradayOddSlot = 13;

constexpr char kDayTradeSellFirst[] = "7";

bool OnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

template <typename A, typename B>
void PlaceAfter(A* control, const B* before, int gap)
{
    control->SetLeft(before->Left() + before->Width() + gap);
}

} // namespace

void TOrderAlertForm::PressSideHooks(std::size_t buyHook, std::intptr_t side)
{
    SideButtonHooks[buyHook]->SetColor(side == 0 ? ordercolors::SelectedSideFace : clBtnFace);
    SideButtonHooks[buyHook + 1]->SetColor(side == 0 ? clBtnFace : ordercolors::SelectedSideFace);
}

void TOrderAlertForm::PaintAroundPanel(TColor color)
{
    EnsureConfigCovers();
    PaintOrderPanels(color);
}

void TOrderAlertForm::KVSpeedButton3Click(TComponent* sender)
{
    if (!OnLine())
        return;
    // Day-trade sell first takes no buy side.
    if (sender == KVSpeedButton3 && (ComboBox003->ItemIndex() < 0 || SelectedRowCode(ComboBox003) == kDayTradeSellFirst))
        return;
    if (auto* button = dynamic_cast<TBitBtn*>(sender)) {
        PressSideHooks(kStockBuyHook, button->Tag());
        StockSide = static_cast<int>(button->Tag());
    }
    PanelStock->SetColor(GetSideColor(StockSide, false));
    PaintAroundPanel(PanelStock->Color());
    if (ComboBox004->ItemCount() > 0 && Edit002->Text().empty())
        Edit002->SetText(GetDefaultOrderPrice(reinterpret_cast<records::SymbolRecord*>(ComboBox004->Tag()),
                                              StockSide == 1 ? 'S' : 'B'));
    PageControl1->repaint();
}

void TOrderAlertForm::KVSpeedButton7Click(TComponent* sender)
{
    if (!OnLine())
        return;
    if (auto* button = dynamic_cast<TBitBtn*>(sender)) {
        PressSideHooks(kFuturesBuyHook, button->Tag());
        FutSide = static_cast<int>(button->Tag());
    }
    FutPanel->SetColor(GetSideColor(FutSide, false));
    PaintAroundPanel(FutPanel->Color());
    FutPanel->repaint();
    PageControl1->repaint();
    const char side = FutSide == 1 ? 'S' : 'B';
    if (!FutLayoutB()) {
        if (ComboBox102->ItemCount() > 0 && FutPriceEdit->Text().empty())
            FutPriceEdit->SetText(GetDefaultOrderPrice(reinterpret_cast<records::SymbolRecord*>(ComboBox102->Tag()), side));
        return;
    }
    if (ComboBox102B->ItemCount() == 0 || ComboBox103->ItemCount() == 0)
        return;
    // Composing the contract leaves it in the product box's Tag.
    ShowPriceTable(static_cast<int>(FutRefPriceButton->Tag()), false, false);
    if (FutPriceEdit->Text().empty())
        FutPriceEdit->SetText(GetDefaultOrderPrice(reinterpret_cast<records::SymbolRecord*>(ComboBox102B->Tag()), side));
}

void TOrderAlertForm::RadioButton9Click(TComponent* sender)
{
    if (!OnLine())
        return;
    auto* radio = dynamic_cast<TRadioButton*>(sender);
    if (!radio)
        return;
    ForeignSide = static_cast<int>(radio->Tag());
    if (!radio->Checked())
        radio->SetChecked(true);
    EnsureConfigCovers();
    PanelIntFut->SetColor(GetSideColor(ForeignSide, false));
    PaintOrderPanels(PanelIntFut->Color());
    PageControl1->repaint();
    if (ComboBox302->ItemCount() == 0 || ForeignSide < 0)
        return;
    ShowPriceTable(static_cast<int>(SBtnRefPriceI301->Tag()), false, false);
    auto* contract = reinterpret_cast<records::SymbolRecord*>(ComboBox303->Tag());
    if (Edit303->Text().empty()) {
        Edit303->SetText(GetDefaultOrderPrice(contract, ForeignSide == 1 ? 'S' : 'B'));
        return;
    }
    EnsureBookKeep();
    std::string whole, numerator;
    const double value = StrToFloatDef(Trim(Edit303->Text()), 0);
    if (bookkeep::TransformOrderFraction && bookkeep::TransformOrderFraction(contract, value, &whole, &numerator)) {
        Edit303->SetText(whole);
        Edit305->SetText(numerator);
    }
}

void TOrderAlertForm::ComboBox002Change(TComponent*)
{
    if (!OnLine())
        return;
    const bool fixed = ComboBox002->Text().find("定") != std::string::npos;
    // The price-type buttons are drawn for the session; in the fixed-price session all four
    // stay pressed.
    DrawStockButtonsEx();
    for (TSpeedButton* button : {SpeedButton5, SpeedButton6, SpeedButton4, SpeedButton7})
        button->SetDown(fixed);
    ComboBox002ChangeEx(ComboBox002);
    EnsureConfigCovers();
    BtnMarket->SetVisible(ComboBox002->ItemIndex() == 0 && !CfgCover->GetCeilFloorButton());
    BroadcastAccountSync(false);
}

void TOrderAlertForm::ComboBox002ChangeEx(TComponent*)
{
    const char session = StockSessionCode();
    if (session != 'C' && session != 'F' && session != 'D' && session != 'L')
        return;
    EnsureConfigCovers();
    EnsureBookKeep();
    const bool fixed = session == 'F';
    const bool oddLot = session == 'D' || session == 'L';
    const int slot = session == 'C' ? kRegularSlot : fixed ? kFixedSlot : session == 'D' ? kAfterHoursOddSlot
                                                                                        : kIntradayOddSlot;
    if (const KMWCOLOR* colors = OrderConfig ? OrderConfig->GetKMWCOLORPtr() : nullptr) {
        const auto back = static_cast<TColor>(colors->Slots[slot]);
        for (TComboBox* combo : {ComboBox002, ComboBox003, ComboBox004, ComboBox005})
            combo->SetColor(back);
        Edit001->SetColor(back);
        Edit002->SetColor(back);
    }
    if (!ClearingItems) {
        if (fixed)
            Edit002->SetText("定盤價");
        else
            Edit002->SetText(std::string());
    }
    Edit002->SetReadOnly(fixed);
    FillStockTradeTypes();
    if (oddLot) {
        if (ComboBox003->ItemCount() > 0)
            ComboBox003->SetItemIndex(0);
        ComboBox003->SetEnabled(session == 'L' && ComboBox003->ItemCount() > 1);
        ComboBox005->SetItemIndex(ComboBox005->ItemCount() > 0 ? 0 : -1);
        ComboBox005->SetEnabled(false);
    } else if (fixed) {
        ComboBox003->SetEnabled(true);
        ComboBox005->SetItemIndex(ComboBox005->ItemCount() > 0 ? 0 : -1);
        ComboBox005->SetEnabled(false);
    } else {
        ComboBox003->SetEnabled(true);
        ComboBox005->SetEnabled(CfgCover->GetEnableStockFunction20200323());
    }
    Label17->SetCaption(oddLot ? "股" : "單位");

    PlaceAfter(Label17, ComboBox005, 13);
    PlaceAfter(Edit001, Label17, 1);
    PlaceAfter(UpDown001, Edit001, 0);
    TSpeedButton* const priceButtons[] = {SpeedButton4, SpeedButton5, SpeedButton6, SpeedButton7};
    if (CfgCover->GetCeilFloorButton()) {
        QWidget* before = UpDown001;
        for (TSpeedButton* button : priceButtons) {
            button->SetLeft(before->x() + before->width());
            button->SetTop(Edit001->Top());
            button->SetHeight(Edit001->Height());
            button->SetVisible(true);
            before = button;
        }
        PlaceAfter(Edit002, SpeedButton7, 0);
        PlaceAfter(SpeedButton2, Edit002, 0);
        PlaceAfter(Label6, SpeedButton2, 0);
    } else {
        for (TSpeedButton* button : priceButtons)
            button->SetVisible(false);
    }
    const char letter[2] = {session == 'C' ? 'C' : fixed ? 'F' : 'D', '\0'};
    const int lots = static_cast<int>(StrToIntDef(Trim(BookKeepLink->GetOrderSetupValues(0, letter)), 0));
    if (lots > 0 && !ClearingItems)
        Edit001->SetText(std::to_string(lots));
    UpdateCurrentExchange();
}

void TOrderAlertForm::ComboBox003Change(TComponent*)
{
    if (ComboBox003->ItemIndex() >= 0 && SelectedRowCode(ComboBox003) == kDayTradeSellFirst)
        KVSpeedButton3Click(KVSpeedButton4);
    // The hint line as a quote relay refreshes it; the risk-management hints come with the method.
    EnsureConfigCovers();
    if (CfgCover->GetHintType() == 4)
        FHints->ShowStockRiskNotes();
    else
        FInput->HandleQuoteRelay();
}
