// The alert-order form's side buttons and stock sessions: the stock, futures and foreign-futures
// sides with the colours that follow them and the default price of a pressed side, the stock
// session (regular, fixed price, odd lots) with what it allows, and the stock trade method.
#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/triggerpad/alertforeignpanel.h"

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
#include "platform/core/sysutils.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Hooks of SideButtonHooks: futures buy and sell.
constexpr std::size_t kFuturesBuyHook = 2;

bool OnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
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


void TOrderAlertForm::ApplySideAndPrice(const std::uint8_t (&block)[16])
{
    records::TQuoteSymbolRecord* symbol = CurrentSymbol;
    if (!symbol || (BookKeepLink && BookKeepLink->bIsIndexSymbol(symbol, 1)) || ComboBoxAccount->ItemIndex() < 0 ||
        ComboBoxAccount->ItemCount() == 0)
        return;
    TSymbol quote(symbol);
    std::int16_t side = 0;
    std::int32_t priceField = 0;
    std::memcpy(&side, block, sizeof side);
    std::memcpy(&priceField, block + 4, sizeof priceField);
    // The price text is read within its 8 bytes, terminated or not.
    const char* raw = reinterpret_cast<const char*>(block + 8);
    const std::string blockText = records::FieldString(raw, 8);
    if (ReverseSide && (side == 1 || side == 2))
        side = side == 1 ? 2 : 1;
    const std::uint16_t market = symbol->Key.exc;
    const std::uint16_t kind = symbol->Key.sexc;
    TEdit* price = nullptr;
    TEdit* fraction = nullptr;
    if (market == 1) {
        if (side == 1)
            FStockPanel->KVSpeedButton3Click(KVSpeedButton3);
        else if (side == 2)
            FStockPanel->KVSpeedButton3Click(KVSpeedButton4);
        price = Edit002;
    } else if (market == 2 || market == 12) {
        if (kind == 2 || kind == 5 || kind == 6 || kind == 7) {
            if (side == 1)
                KVSpeedButton7Click(FutBuyButton);
            else if (side == 2)
                KVSpeedButton7Click(FutSellButton);
            price = FutPriceEdit;
        } else if (kind == 3) {
            const std::string code = records::FieldString(symbol->Key.sno);
            const bool put = code.size() >= 2 && code[code.size() - 2] > 'L';
            TBitBtn* button = nullptr;
            if (side == 1 || (side == 0 && (OptionSide == 0 || OptionSide == 1)))
                button = put ? SpeedButton17 : SpeedButton16;
            else if (side == 2 || (side == 0 && (OptionSide == 2 || OptionSide == 3)))
                button = put ? SpeedButton19 : SpeedButton18;
            if (button)
                FOptionPanel->RefreshOptionStrikes(button, 0);
            price = Edit202;
            const int strike = ComboBox213->IndexOf(optionlegs::ReadLeg(symbol).strike);
            if (strike >= 0)
                ComboBox213->SetItemIndex(strike);
        }
    } else if (market != 0) {
        if (side == 1) {
            RadioButton9->SetChecked(true);
            FForeignPanel->RadioButton9Click(RadioButton9);
        } else if (side == 2) {
            RadioButton10->SetChecked(true);
            FForeignPanel->RadioButton9Click(RadioButton10);
        }
        price = Edit303;
        fraction = Edit305;
    }
    if (!price)
        return;
    const std::string text = priceField == -1 ? blockText : std::string(quote.GetText(priceField).bytes);
    const bool quotePrice = priceField == 4 || priceField == 6 || priceField == 7 ||
                            (priceField >= 256 && priceField <= 260) || (priceField >= 266 && priceField <= 270);
    if (priceField == -1) {
        price->SetText(text);
    } else if (!quotePrice) {
        price->SetText(std::string());
    } else if (quote.GetDecimalPoint() != 0) {
        price->SetText(text);
    } else {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        std::string whole, part;
        if (text.empty() || !end || *end != '\0' || !BookKeepLink ||
            !BookKeepLink->TransformQuoteFraction(symbol, value, &whole, &part)) {
            price->SetText(std::string());
            if (fraction)
                fraction->SetText(std::string());
            return;
        }
        price->SetText(whole);
        if (fraction)
            fraction->SetText(part);
    }
}
void TOrderAlertForm::PaintOrderPanels(TColor color)
{
    Panel3->SetColor(color);
    PanelOrder->SetColor(color);
    PanelAccountGroup->SetColor(PanelOrder->Color());
    // The compact style keeps its tab strip's own colour.
    if (!CfgCover || CfgCover->GetTradePadUIStyle() != 1)
        Panel5->SetColor(color);
    PanelButton->SetColor(color);
}
