// The side and price of a linked window's request, pressed and written into the panel its symbol
// went to.
#include "modules/tradepad/orderformlinks.h"
#include "modules/tradepad/optiontab.h"
#include "modules/tradepad/emergingtab.h"

#include "modules/tradepad/accountform.h"
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/stocktab.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/linkmessages.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "modules/tradepad/ordersymbolresolver.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The quote fields a request may take its price from.
bool IsQuotePriceField(std::int32_t id)
{
    return id == fields::LAST || id == fields::BID || id == fields::ASK || (id >= 256 && id <= 260) ||
        (id >= 266 && id <= 270);
}

bool ReadsAsNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end && *end == 0 && std::isfinite(value);
}

} // namespace

void TOrderFormLinks::ApplySideAndPrice(TSyncOrderHint* block)
{
    if (!block || !form_.CurrentQuoteSymbol)
        return;
    form_.EnsureBookKeep();
    if (form_.BookKeepLink->bIsIndexSymbol(form_.CurrentQuoteSymbol, 1))
        return;
    if (form_.ComboBox1->ItemCount() == 0 || form_.ComboBox1->ItemIndex() < 0)
        return;
    TOptSym symbol(form_.CurrentQuoteSymbol);
    const records::TSymbolKey key = symbol.GetKey();
    if (form_.OrderSetup.BSConvertSwap && block->Side != 0)
        block->Side = block->Side == 1 ? 2 : 1;
    const std::int16_t side = block->Side;
    const char letter = static_cast<char>(block->Reserved & 0xFF);

    TEdit* price = nullptr;
    TEdit* fraction = nullptr;
    bool stock = false;
    const std::uint16_t sub = key.sexc;
    if (key.exc == 1 && sub == 4) {
        if (side == 1 || side == 2) {
            form_.FEmergingTab->Side = side == 1 ? 0 : 1;
            form_.PaintPanelsBySide(form_.PanelNtcStk, form_.FEmergingTab->Side);
        }
        price = form_.edtPrice1;
    } else if (key.exc == 1) {
        stock = true;
        if (letter == 'D')
            form_.FStockTab->SelectDefaultStockSession();
        else if (form_.ComboBox002->ItemCount() > 0)
            form_.ComboBox002->SetItemIndex(0);
        form_.FStockTab->ComboBox002Change(form_.ComboBox002);
        form_.FStockTab->PresetStockMethod(side);
        if (side == 1)
            form_.FSideButtons->KVSpeedButton3Click(form_.KVSpeedButton3);
        else if (side == 2)
            form_.FSideButtons->KVSpeedButton4Click(form_.KVSpeedButton4);
        price = form_.Edit002;
        form_.FSymbolResolver->FSkipSymbolExit = true;
        form_.Edit001->SetFocus();
        form_.Edit001->SelectAll();
    } else if ((key.exc == 2 || key.exc == 12) && sub == 3) {
        const std::string_view code = records::FieldView(key.sno);
        const bool put = code.size() >= 2 && code[code.size() - 2] > 'L';
        TBitBtn* button = nullptr;
        if (side == 1)
            button = put ? form_.SpeedButton17 : form_.SpeedButton16;
        else if (side == 2)
            button = put ? form_.SpeedButton19 : form_.SpeedButton18;
        else if (put)
            button =
                form_.FOptionTab->Side == 2 || form_.FOptionTab->Side == 3 ? form_.SpeedButton19 : form_.SpeedButton17;
        else if (form_.FOptionTab->Side == 1)
            button = form_.SpeedButton16;
        else if (form_.FOptionTab->Side == 2 || form_.FOptionTab->Side == 3)
            button = form_.SpeedButton18;
        if (button)
            form_.FSideButtons->SpeedButton17Click(button);
        const int strike = form_.ComboBox213->IndexOf(plat::Cp950ToUtf8(symbol.GetStrikeText().bytes));
        if (strike >= 0)
            form_.ComboBox213->SetItemIndex(strike);
        price = form_.Edit202;
    } else if ((key.exc == 2 && (sub == 2 || sub == 5 || sub == 6 || sub == 7)) || key.exc == 12) {
        if (side == 1)
            form_.FSideButtons->KVSpeedButton7Click(form_.FutBuyButton);
        else if (side == 2)
            form_.FSideButtons->KVSpeedButton8Click(form_.FutSellButton);
        price = form_.FutPriceEdit;
    } else if (key.exc != 0 && key.exc != 2) {
        if (symbol.GetStrikeText().bytes.empty()) {
            if (side == 1 || side == 2) {
                TRadioButton* button = side == 1 ? form_.RadioButton9 : form_.RadioButton10;
                button->SetChecked(true);
                if (side == 1)
                    form_.FSideButtons->RadioButton9Click(button);
                else
                    form_.FSideButtons->RadioButton10Click(button);
            }
            price = form_.Edit303;
            fraction = form_.Edit305;
        } else {
            price = form_.edt602;
        }
    }
    if (!price)
        return;

    const std::int32_t field = block->PriceKind;
    if (field == -1) {
        // The sender's text, no further than its field.
        const char* text = block->Price;
        price->SetText(plat::Cp950ToUtf8(records::FieldString(text, sizeof block->Price)));
        return;
    }
    if (!IsQuotePriceField(field)) {
        price->SetText(std::string());
        return;
    }
    TSymbol quote(form_.CurrentQuoteSymbol);
    const std::string text = plat::Cp950ToUtf8(quote.GetText(field).bytes);
    if (quote.GetDenominator() == 0 && text != quote.EmptyText) {
        price->SetText(text);
        return;
    }
    double value = 0;
    std::string whole;
    std::string part;
    if (!ReadsAsNumber(text, value) ||
        !form_.BookKeepLink->TransformQuoteFraction(form_.CurrentQuoteSymbol, value, &whole, &part)) {
        price->SetText(std::string());
        if (fraction)
            fraction->SetText(std::string());
        return;
    }
    const bool fixedSession = stock && (sub == 0 || sub == 1) && form_.ComboBox002->ItemIndex() == 1;
    price->SetText(fixedSession ? form_.LanguageText(3373) : whole);
    if (fraction)
        fraction->SetText(part);
}
