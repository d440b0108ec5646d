// Side, market-price and range-market buttons.
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "modules/tradepad/coderow.h"
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/stocktab.h"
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

#include <QtCore/QRect>

#include <string>

namespace {

// The pressed side's face: red, green and blue 140 each.
constexpr TColor PressedSideFace = 0x8C8C8C;
constexpr const char* MarketWord = "市價";

// An OnLine function that has not been set counts as off line.
bool OrderLinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

// The pressed side's button grey, the other plain.
void MarkSideFaces(CBITBTNCOLORHOOK* buy, CBITBTNCOLORHOOK* sell, bool sellPressed)
{
    // Either hook may be null and is then skipped, so one face can change without the other.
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
        // The cover is split into an upper half for buy and a lower half for sell. With a height
        // of 100 and buttons 20 high, buy starts at (50 - 20) / 2 = 15 and sell at 50 + 15 = 65.
        // Both positions come from the buy button's size, so the two buttons need the same size to
        // be centred alike.
        const int buyLeft = (width - form_.ColorButtonBuy->width()) / 2;
        const int buyTop = (height / 2 - form_.ColorButtonBuy->height()) / 2;
        form_.ColorButtonBuy->move(buyLeft, buyTop);
        form_.ColorButtonSell->move(buyLeft, height / 2 + buyTop);
    };
    const auto cover = [this, &layOutColourButtons](TPanel* panel, const QRect& bounds) {
        // The new parent comes first, because the bounds are relative to it. The cover is then
        // raised so that it lies over the panel's other controls.
        form_.PanelUnselectBuySell->SetParent(panel);
        form_.PanelUnselectBuySell->SetBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height());
        form_.PanelUnselectBuySell->SetVisible(true);
        form_.PanelUnselectBuySell->raise();
        // Runs after the bounds are set, since it reads the cover's new width and height.
        layOutColourButtons();
    };
    const auto uncover = [this] {
        // While unused, the one shared cover is parked hidden on Panel4, away from the product
        // panels.
        form_.PanelUnselectBuySell->SetParent(form_.Panel4);
        form_.PanelUnselectBuySell->SetVisible(false);
    };
    switch (form_.ActivePageNumber()) {
    case 0:
    case 6:
        if (form_.UnselectBuySellOn)
            cover(form_.PanelStock, form_.FStockTab->SideCoverBounds());
        else
            uncover();
        // The controls under the cover are disabled as well as hidden. The call is made in both
        // cases, so switching the cover off enables them again.
        form_.FStockTab->EnableSideButtons(!form_.UnselectBuySellOn);
        break;
    case 1:
        if (form_.UnselectBuySellOn)
            cover(form_.PanelNtcStk, form_.EmergingSideCoverBounds());
        else
            uncover();
        form_.EnableEmergingSide(!form_.UnselectBuySellOn);
        break;
    default:
        break;
    }
}

void TOrderSideButtons::SetSideFromButton(TComponent* button, std::int32_t& side)
{
    side = static_cast<std::int32_t>(button->Tag());
}

// Colours the given panel and the frame panels around it, then repaints the panel and the page
// control.
void TOrderSideButtons::PaintSideColors(TPanel* panel, TColor color)
{
    panel->SetColor(color);
    form_.Panel4->SetColor(color);
    form_.Panel3->SetColor(color);
    form_.PanelButton->SetColor(color);
    // In style 1 Panel5 keeps its own colour. The account panel copies Panel5 afterwards, so it
    // follows the side colour in the other styles and stays with Panel5 in this one.
    if (form_.CfgCover->GetTradePadUIStyle() != 1)
        form_.Panel5->SetColor(color);
    form_.PanelAccount->SetColor(form_.Panel5->Color());
    panel->Repaint();
    form_.PageControl1->repaint();
}

void TOrderSideButtons::MarkStockSide(TBitBtn* button)
{
    // Hooks 0 and 1 are the stock pair, buy first; a Tag other than 0 means sell.
    MarkSideFaces(SideButtonHooks[0].get(), SideButtonHooks[1].get(), button->Tag() != 0);
}

void TOrderSideButtons::PaintStockSide(std::int32_t side)
{
    if (form_.ActivePageNumber() == 1) {
        // EmergingSide returns a reference, so this stores the side in the emerging tab.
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

// The market word into the active tab's price box; false when the tab takes none or the option
// panel has no product.
bool TOrderSideButtons::PutMarketWord(int tab, const char* word)
{
    switch (tab) {
    case 0:
    case 6:
        form_.FStockTab->PutPriceText(word);
        return true;
    case 2:
        form_.FFuturesTab->PutMarketWord(word);
        return true;
    case 3:
        // The option panel decides itself: false means that no word went in, and BtnOrderFastClick
        // then sends nothing.
        return form_.FOptionTab->PutMarketWord(word);
    case 4:
        // The foreign tabs take the word of the foreign futures tab's order type.
        if (const char* typeWord = form_.FForeignFuturesTab->MarketWordOfOrderType(MarketWord))
            form_.FForeignFuturesTab->PutPriceText(typeWord);
        // Without a word for the order type the price box keeps its text, and the tab still counts
        // as served.
        return true;
    case 5:
        if (const char* typeWord = form_.FForeignFuturesTab->MarketWordOfOrderType(MarketWord))
            form_.PutForeignOptionPrice(typeWord);
        return true;
    default:
        return false;
    }
}

// Tab 4 moves the focus to the stop price and not to the price. Tabs 1 and 5 leave the focus where
// it is.
void TOrderSideButtons::FocusPriceBox(int tab)
{
    if (tab == 0 || tab == 6)
        form_.FStockTab->FocusPriceEntry(false);
    else if (tab == 2)
        form_.FFuturesTab->FocusPriceEntry(false);
    else if (tab == 3)
        form_.FOptionTab->FocusPriceEntry(false);
    else if (tab == 4)
        form_.FForeignFuturesTab->FocusStopPriceEntry();
}

// Three steps in a fixed order: the market word goes into the price box, the order handler runs,
// and the focus returns to the price entry. The first step must succeed, so on a tab that takes no
// word, such as the emerging one, the click has no effect.
void TOrderSideButtons::BtnOrderFastClick(TComponent*)
{
    if (!OrderLinkOnLine())
        return;
    const int tab = form_.ActivePageNumber();
    if (!PutMarketWord(tab, MarketWord))
        return;
    // The sender is the form itself, whereas the range-market button passes BtnOrder to the same
    // handler.
    form_.BtnOrderClick(form_.Window);
    FocusPriceBox(tab);
}
