// The alert-order form's sides and colours: the colour of a side, the side-button hooks, the
// panels around the input panel painted in its colour, a complex leg's side check, and the side
// and price another window sends, applied to the panel of the symbol's market.
#include "modules/triggerpad/alertsides.h"

#include "modules/triggerpad/orderalertform.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/triggerpad/alertmessages.h"
#include "modules/triggerpad/alertoptionpanel.h"

#include "modules/tradepad/shared/optionlegs.h"
#include "modules/tradepad/shared/ordercolors.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/contracts/orderconfig.h"
#include "common/forms/bitbtncolorhook.h"
#include "common/orders/orderconfigcover.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "modules/triggerpad/alerthints.h"
#include "modules/triggerpad/alertsymbols.h"

#include <QtWidgets/QLineEdit>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kMessageCaption[] = "下單訊息";
constexpr char kSideUndefined[] = "買賣別未定義！";
constexpr char kLegSideError[] = "買賣別錯誤！";

} // namespace

namespace triggerpad {

// The texts and every callback reach the window through the form. They read its members when
// called, not here, so they follow a symbol or account that changes later. TakeSide captures this
// object itself, which a copy would leave pointing at the old one; copying is deleted in the
// header. The header declares SideAndPrice before form_, so form_ is bound last and TakeSide must
// not run during construction.
TAlertSides::TAlertSides(TOrderAlertForm& form)
    : ordercolors::TSideColors(
          form.OrderConfig,
          [](TText text) -> std::string {
              switch (text) {
              case TText::SideUndefined:
                  return kSideUndefined;
              case TText::LegSideWrong:
                  return kLegSideError;
              case TText::Caption:
                  return kMessageCaption;
              case TText::Buy:
                  return "買";
              case TText::Sell:
                  return "賣";
              }
              // A text outside the five cases gives an empty string.
              return std::string();
          },
          [&form](const std::string& text, const std::string& caption) { form.FormBox(text, caption, MB_OK); }),
      SideAndPrice(
          {.Symbol = [&form] { return form.FSymbols->CurrentSymbol; },
           .BookKeep =
               [&form] {
                   // The link is created on demand, so the pointer is fetched only after
                   // EnsureBookKeep.
                   form.EnsureBookKeep();
                   return form.BookKeepLink.get();
               },
           .AccountChosen =
               [&form] { return form.ComboBoxAccount->ItemIndex() >= 0 && form.ComboBoxAccount->ItemCount() != 0; },
           .ReverseSide = [&form] { return form.SetupFlags.ReverseSide; },
           .TakeSide = [this](records::TQuoteSymbolRecord* symbol, std::int16_t side,
                              char) { return PressLinkedSide(symbol, side); },
           .PriceWord = {},
           .TakeSymbol = [&form](const records::TSymbolKey&, records::TQuoteSymbolRecord* quote, TSyncOrderHint&,
                                 std::string_view) { return form.FMessages->TakeRequestSymbol(quote); },
           .Applied = [&form](records::TQuoteSymbolRecord* quote) { form.FMessages->RequestApplied(quote); },
           .Report = {}},
          {.ReverseKeepsOtherSides = true, .TextWhenDecimalPlaces = true}),
      form_(form)
{
}

// The hooks lie in pairs, buy at buyHook and sell right after it, so both entries must exist. Side
// 0 lights the first and any other value lights the second; the partner goes back to the button
// face in the same call, so the two never look pressed together.
void TAlertSides::PressSideHooks(std::size_t buyHook, std::intptr_t side)
{
    form_.FHints->SideButtonHooks[buyHook]->SetColor(side == 0 ? ordercolors::SelectedSideFace : clBtnFace);
    form_.FHints->SideButtonHooks[buyHook + 1]->SetColor(side == 0 ? clBtnFace : ordercolors::SelectedSideFace);
}

// PaintOrderPanels reads the style from CfgCover but does not create it, hence the call before it.
void TAlertSides::PaintAroundPanel(TColor color)
{
    form_.EnsureConfigCovers();
    PaintOrderPanels(color);
}

// Here side 1 is buy, 2 is sell and 0 means no side was sent, unlike the button tags, where 0 is
// buy. The symbol must not be null. The entry returned names the edit or edits that take the
// price; an empty entry means no panel here takes this symbol.
orderpanels::TProductTab::TLinkedPriceEntry TAlertSides::PressLinkedSide(records::TQuoteSymbolRecord* symbol,
                                                                         std::int16_t side)
{
    const std::uint16_t market = symbol->Key.exc;
    const std::uint16_t kind = symbol->Key.sexc;
    // The side goes through the button's own click handler, so the stock panel's rules still hold:
    // a buy is dropped while no trade method is chosen or the method is sell-first. The price edit
    // is returned whether or not the side was taken.
    if (market == 1) {
        if (side == 1)
            form_.FStockPanel->KVSpeedButton3Click(form_.KVSpeedButton3);
        else if (side == 2)
            form_.FStockPanel->KVSpeedButton3Click(form_.KVSpeedButton4);
        return {form_.Edit002};
    }
    if (market == 2 || market == 12) {
        if (kind == 2 || kind == 5 || kind == 6 || kind == 7) {
            if (side == 1)
                form_.FFuturesPanel->KVSpeedButton7Click(form_.FutBuyButton);
            else if (side == 2)
                form_.FFuturesPanel->KVSpeedButton7Click(form_.FutSellButton);
            return {form_.FutPriceEdit};
        }
        // Within these two markets kinds 2, 5, 6 and 7 went to the futures panel above and kind 3
        // is an option; any other kind changes nothing.
        if (kind != 3)
            return {};
        const std::string code = records::FieldString(symbol->Key.sno);
        // The last but one character of an option code is its month letter, A to L for calls and M
        // to X for puts. TXO18000C4 has C, which is not above L, so it is a call; TXO18000O4 has
        // O, so it is a put. A code shorter than two characters counts as a call.
        const bool put = code.size() >= 2 && code[code.size() - 2] > 'L';
        TBitBtn* button = nullptr;
        // With no side sent, the panel's present side decides: 0 or 1 stays a buy, 2 or 3 stays a
        // sell. Only the call or put half then follows the symbol, so a sell panel given a put
        // symbol with side 0 ends on SpeedButton19.
        if (side == 1 || (side == 0 && (form_.FOptionPanel->Side == 0 || form_.FOptionPanel->Side == 1)))
            button = put ? form_.SpeedButton17 : form_.SpeedButton16;
        else if (side == 2 || (side == 0 && (form_.FOptionPanel->Side == 2 || form_.FOptionPanel->Side == 3)))
            button = put ? form_.SpeedButton19 : form_.SpeedButton18;
        if (button)
            form_.FOptionPanel->RefreshOptionStrikes(button, 0);
        // The strike is looked up after the refresh above, so the index fits the list as it stands
        // now. A strike that is not in the list leaves the selection alone.
        const int strike = form_.ComboBox213->IndexOf(optionlegs::ReadLeg(symbol).strike);
        if (strike >= 0)
            form_.ComboBox213->SetItemIndex(strike);
        return {form_.Edit202};
    }
    // Market 0 has no panel; every market not handled by now goes to the foreign futures tab.
    if (market == 0)
        return {};
    if (side == 1) {
        // The radio button is checked first, then the handler shared by both is called with the
        // button as sender.
        form_.RadioButton9->SetChecked(true);
        form_.FForeignFuturesTab->RadioButton9Click(form_.RadioButton9);
    } else if (side == 2) {
        form_.RadioButton10->SetChecked(true);
        form_.FForeignFuturesTab->RadioButton9Click(form_.RadioButton10);
    }
    return {form_.Edit303, form_.Edit305};
}

// Callers that cannot be sure the configuration is loaded use PaintAroundPanel; without CfgCover,
// Panel5 is painted like the rest.
void TAlertSides::PaintOrderPanels(TColor color)
{
    form_.Panel3->SetColor(color);
    form_.PanelOrder->SetColor(color);
    form_.PanelAccountGroup->SetColor(form_.PanelOrder->Color());
    // The compact style keeps its tab strip's own colour.
    if (!form_.CfgCover || form_.CfgCover->GetTradePadUIStyle() != 1)
        form_.Panel5->SetColor(color);
    form_.PanelButton->SetColor(color);
}

} // namespace triggerpad
