// The side and price of a linked window's request, pressed and written into the panel its symbol
// went to; the launch list's hook; the release of the order data store's binding.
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

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The quote fields a request may take its price from.
bool IsQuotePriceField(std::int32_t id)
{
    // Both ranges include their ends: 260 and 266 pass, while 261 to 265 fall between them and are
    // refused.
    return id == fields::LAST || id == fields::BID || id == fields::ASK || (id >= 256 && id <= 260) ||
        (id >= 266 && id <= 270);
}

// The whole text must be one finite number: "12.5" passes, "12.5x" stops at the x and fails, and
// "1e999" overflows to infinity and fails. Except for empty text, value is overwritten even when
// the answer is false.
bool ReadsAsNumber(const std::string& text, double& value)
{
    // Without this test empty text would pass as 0: strtod would read nothing and leave end on the
    // terminating zero.
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end && *end == 0 && std::isfinite(value);
}

} // namespace

// The symbol key picks the panel. Each branch presses that panel's side and leaves its price box
// in price, and the common tail then fills the box from the request.
void TTAccountForm::ApplySideAndPrice(TSyncOrderHint* block)
{
    if (!block || !CurrentQuoteSymbol)
        return;
    EnsureBookKeep();
    if (BookKeepLink->bIsIndexSymbol(CurrentQuoteSymbol, 1))
        return;
    if (ComboBox1->ItemCount() == 0 || ComboBox1->ItemIndex() < 0)
        return;
    TOptSym symbol(CurrentQuoteSymbol);
    const records::TSymbolKey key = symbol.GetKey();
    // Side 1 becomes 2 and other nonzero sides become 1, while 0 stays. The result is written into
    // the caller's block, so a second call with the same block swaps again.
    if (BSConvertSwap && block->Side != 0)
        block->Side = block->Side == 1 ? 2 : 1;
    const std::int16_t side = block->Side;
    // Just the low byte counts: 0x0144 gives 0x44, the letter 'D'.
    const char letter = static_cast<char>(block->Reserved & 0xFF);

    TEdit* price = nullptr;
    TEdit* fraction = nullptr;
    bool stock = false;
    const std::uint16_t sub = key.sexc;
    // This case has to come before the plain exc 1 test below, which would take sub 4 as well.
    if (key.exc == 1 && sub == 4) {
        if (side == 1 || side == 2) {
            EmergingSide = side == 1 ? 0 : 1;
            PaintPanelsBySide(PanelNtcStk, EmergingSide);
        }
        price = edtPrice1;
    } else if (key.exc == 1) {
        stock = true;
        if (letter == 'D')
            FStockTab->SelectDefaultStockSession();
        else if (ComboBox002->ItemCount() > 0)
            ComboBox002->SetItemIndex(0);
        FStockTab->ComboBox002Change(ComboBox002);
        FStockTab->PresetStockMethod(side);
        if (side == 1)
            FSideButtons->KVSpeedButton3Click(KVSpeedButton3);
        else if (side == 2)
            FSideButtons->KVSpeedButton4Click(KVSpeedButton4);
        price = Edit002;
        // The flag is raised before the focus moves, so it already stands when leaving a control
        // runs its exit code.
        FSkipSymbolExit = true;
        Edit001->SetFocus();
        Edit001->SelectAll();
    } else if ((key.exc == 2 || key.exc == 12) && sub == 3) {
        const std::string_view code = records::FieldView(key.sno);
        // The last but one character tells put from call: a code ending in L4 is a call, one
        // ending in M4 a put. A code shorter than two characters counts as a call.
        const bool put = code.size() >= 2 && code[code.size() - 2] > 'L';
        TBitBtn* button = nullptr;
        // Without a requested side the button follows OptionSideIndex: at 2 a put presses
        // SpeedButton19 and a call SpeedButton18. At 0 a put still presses SpeedButton17, but a
        // call presses nothing.
        if (side == 1)
            button = put ? SpeedButton17 : SpeedButton16;
        else if (side == 2)
            button = put ? SpeedButton19 : SpeedButton18;
        else if (put)
            button = OptionSideIndex == 2 || OptionSideIndex == 3 ? SpeedButton19 : SpeedButton17;
        else if (OptionSideIndex == 1)
            button = SpeedButton16;
        else if (OptionSideIndex == 2 || OptionSideIndex == 3)
            button = SpeedButton18;
        if (button)
            FSideButtons->SpeedButton17Click(button);
        const int strike = ComboBox213->IndexOf(plat::Cp950ToUtf8(symbol.GetStrikeText().bytes));
        if (strike >= 0)
            ComboBox213->SetItemIndex(strike);
        price = Edit202;
    } else if ((key.exc == 2 && (sub == 2 || sub == 5 || sub == 6 || sub == 7)) || key.exc == 12) {
        // Reached by exc 2 with the listed subs and by exc 12 with a sub other than 3, which the
        // branch above has taken.
        if (side == 1)
            FSideButtons->KVSpeedButton7Click(FutBuyButton);
        else if (side == 2)
            FSideButtons->KVSpeedButton8Click(FutSellButton);
        price = FutPriceEdit;
    } else if (key.exc != 0 && key.exc != 2) {
        if (symbol.GetStrikeText().bytes.empty()) {
            if (side == 1 || side == 2) {
                TRadioButton* button = side == 1 ? RadioButton9 : RadioButton10;
                button->SetChecked(true);
                if (side == 1)
                    FSideButtons->RadioButton9Click(button);
                else
                    FSideButtons->RadioButton10Click(button);
            }
            price = Edit303;
            fraction = Edit305;
        } else {
            price = edt602;
        }
    }
    // Keys that matched no branch, such as exc 0, end here with nothing pressed or written.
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
    TSymbol quote(CurrentQuoteSymbol);
    const std::string text = plat::Cp950ToUtf8(quote.GetText(field).bytes);
    // Without a denominator the quote's text goes in unchanged. Otherwise it must read as a
    // number, which TransformQuoteFraction splits into whole and part.
    if (quote.GetDenominator() == 0 && text != quote.EmptyText) {
        price->SetText(text);
        return;
    }
    double value = 0;
    std::string whole;
    std::string part;
    if (!ReadsAsNumber(text, value) ||
        !BookKeepLink->TransformQuoteFraction(CurrentQuoteSymbol, value, &whole, &part)) {
        price->SetText(std::string());
        if (fraction)
            fraction->SetText(std::string());
        return;
    }
    // For sub 0 or 1 with row 1 of ComboBox002 chosen, text 3373 takes the place of the number.
    const bool fixedSession = stock && (sub == 0 || sub == 1) && ComboBox002->ItemIndex() == 1;
    price->SetText(fixedSession ? LanguageText(3373) : whole);
    if (fraction)
        fraction->SetText(part);
}

void TTAccountForm::ApplyLaunchParams(TStrings*, const char*)
{
    // A form the launch list brings forward starts without the hot-key notice it may have had:
    // the registration goes with the flag, so that none is left behind.
    if (hotkeyHookOn_ && deskapi::CloseHotkeyNotice)
        deskapi::CloseHotkeyNotice(this);
    hotkeyHookOn_ = false;
}

// May be called twice: after the reset the link is null and the next call returns at once.
void TTAccountForm::ReleaseBookKeep()
{
    if (!BookKeepLink)
        return;
    // The order data store relays its notices to every registered form: a form that goes away
    // takes its registration with it before the binding is unloaded.
    BookKeepLink->RemoveFormPtr(this);
    BookKeepLink.reset();
}
