// Side, market-price and range-market buttons.
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "modules/tradepad/coderow.h"
#include "platform/ui/form.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/forms/bitbtncolorhook.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "components/colorbutton.h"
#include "components/controls/pages.h"
#include "platform/core/sysutils.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"

#include <string>

namespace {

// The pressed side's face: red, green and blue 140 each.
constexpr TColor PressedSideFace = 0x8C8C8C;
constexpr const char* MarketWord = "市價";

bool OrderLinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

// The pressed side's button grey, the other plain.
void MarkSideFaces(CBITBTNCOLORHOOK* buy, CBITBTNCOLORHOOK* sell, bool sellPressed)
{
    if (sell)
        sell->SetColor(sellPressed ? PressedSideFace : clBtnFace);
    if (buy)
        buy->SetColor(sellPressed ? clBtnFace : PressedSideFace);
}

char SideLetter(std::int32_t side)
{
    return side != 0 ? 'S' : 'B';
}

records::SymbolRecord* TagSymbol(const TComboBox* combo)
{
    return reinterpret_cast<records::SymbolRecord*>(combo->Tag());
}

} // namespace

void TOrderSideButtons::PlaceSideButtons()
{
    // While no side may be preset, the cover hides the panel's side controls.
    const auto layOutColourButtons = [this] {
        const int width = form_.PanelUnselectBuySell->Width();
        const int height = form_.PanelUnselectBuySell->Height();
        const int buyLeft = (width - form_.ColorButtonBuy->width()) / 2;
        const int buyTop = (height / 2 - form_.ColorButtonBuy->height()) / 2;
        form_.ColorButtonBuy->move(buyLeft, buyTop);
        form_.ColorButtonSell->move(buyLeft, height / 2 + buyTop);
    };
    const auto uncover = [this] {
        form_.PanelUnselectBuySell->SetParent(form_.Panel4);
        form_.PanelUnselectBuySell->SetVisible(false);
    };
    switch (form_.ActivePageNumber()) {
    case 0:
    case 6:
        if (form_.UnselectBuySellOn) {
            form_.PanelUnselectBuySell->SetParent(form_.PanelStock);
            form_.PanelUnselectBuySell->SetBounds(form_.KVSpeedButton3->Left() - 2, form_.KVSpeedButton3->Top() - 2,
                                                  form_.KVSpeedButton3->Width() + 4,
                                                  form_.KVSpeedButton4->Top() + form_.KVSpeedButton4->Height() + 2);
            form_.PanelUnselectBuySell->SetVisible(true);
            form_.PanelUnselectBuySell->raise();
            layOutColourButtons();
        } else {
            uncover();
        }
        form_.KVSpeedButton3->SetEnabled(!form_.UnselectBuySellOn);
        form_.KVSpeedButton4->SetEnabled(!form_.UnselectBuySellOn);
        break;
    case 1:
        if (form_.UnselectBuySellOn) {
            form_.PanelUnselectBuySell->SetParent(form_.PanelNtcStk);
            form_.PanelUnselectBuySell->SetBounds(form_.cbbBS1->Left() - 1, form_.cbbBS1->Top() - 1,
                                                  form_.cbbBS1->Width() + 2,
                                                  form_.PanelNtcStk->Height() - 2 * form_.cbbBS1->Top());
            form_.PanelUnselectBuySell->SetVisible(true);
            form_.PanelUnselectBuySell->raise();
            layOutColourButtons();
        } else {
            uncover();
        }
        form_.cbbBS1->SetEnabled(!form_.UnselectBuySellOn);
        break;
    default:
        break;
    }
}

void TOrderSideButtons::SetSideFromButton(TComponent* button, std::int32_t& side)
{
    side = static_cast<std::int32_t>(button->Tag());
}

void TOrderSideButtons::PaintSideColors(TPanel* panel, TColor color)
{
    panel->SetColor(color);
    form_.Panel4->SetColor(color);
    form_.Panel3->SetColor(color);
    form_.PanelButton->SetColor(color);
    if (form_.CfgCover->GetTradePadUIStyle() != 1)
        form_.Panel5->SetColor(color);
    form_.PanelAccount->SetColor(form_.Panel5->Color());
    panel->Repaint();
    form_.PageControl1->repaint();
}

void TOrderSideButtons::MarkStockSide(TBitBtn* button)
{
    MarkSideFaces(SideButtonHooks[0].get(), SideButtonHooks[1].get(), button->Tag() != 0);
}

void TOrderSideButtons::PaintStockSide(std::int32_t side)
{
    if (form_.ActivePageNumber() == 1) {
        form_.EmergingSide() = side;
        PaintSideColors(form_.PanelNtcStk, GetSideColor(side, false));
    } else {
        PaintSideColors(form_.PanelStock, GetSideColor(side, false));
    }
}

void TOrderSideButtons::MarkFuturesSideFaces(bool sellPressed)
{
    MarkSideFaces(SideButtonHooks[2].get(), SideButtonHooks[3].get(), sellPressed);
}

void TOrderSideButtons::SetMarketPriceText(TEdit* edit)
{
    if (!form_.ForeignOrderTypes() || !edit || form_.ComboBox304->ItemCount() == 0 ||
        form_.ComboBox304->ItemIndex() < 0)
        return;
    const auto index = static_cast<std::size_t>(form_.ComboBox304->ItemIndex());
    if (index >= form_.ForeignOrderTypes()->size())
        return;
    const TTrustType type(static_cast<records::TTrustTypeData*>((*form_.ForeignOrderTypes())[index]));
    edit->SetText(Trim(type.GetModeText().bytes) == "T0" ? orderpanels::RangeMarketWord : MarketWord);
}

// The market word into the active tab's price box; false when the tab takes none or the option
// panel has no product.
bool TOrderSideButtons::PutMarketWord(int tab, const char* word)
{
    switch (tab) {
    case 0:
    case 6:
        form_.Edit002->SetText(word);
        return true;
    case 2:
        form_.FutPriceEdit->SetText(word);
        // As typing it would: a market price trades at once or not at all.
        if (form_.FutPriceEdit->OnChange)
            form_.FutPriceEdit->OnChange(form_.FutPriceEdit);
        return true;
    case 3:
        if (form_.RadioButtonComplex->Checked()) {
            if (!form_.ComboBox500->SelectedObject())
                return false;
            form_.Edit502->SetText(word);
            form_.Edit202Change(form_.Edit502);
        } else {
            if (!form_.ComboBox200->SelectedObject())
                return false;
            form_.Edit202->SetText(word);
            // As typing it would: the panel's condition goes to IOC.
            form_.Edit202Change(form_.Edit202);
        }
        return true;
    case 4:
        SetMarketPriceText(form_.Edit303);
        return true;
    case 5:
        SetMarketPriceText(form_.edt602);
        return true;
    default:
        return false;
    }
}

void TOrderSideButtons::FocusPriceBox(int tab)
{
    TEdit* edit = nullptr;
    if (tab == 0 || tab == 6)
        edit = form_.Edit002;
    else if (tab == 2)
        edit = form_.FutPriceEdit;
    else if (tab == 3)
        edit = form_.RadioButtonSimple->Checked() ? form_.Edit202 : form_.Edit502;
    else if (tab == 4)
        edit = form_.Edit304;
    if (edit)
        edit->SetFocus();
}

void TOrderSideButtons::BtnOrderFastClick(TComponent*)
{
    if (!OrderLinkOnLine())
        return;
    const int tab = form_.ActivePageNumber();
    if (!PutMarketWord(tab, MarketWord))
        return;
    form_.BtnOrderClick(form_.Window);
    FocusPriceBox(tab);
}
