// The price pick-up beside the alert form's price boxes ("▼" and the arrow keys): the panel's
// order symbol composed and checked, then the order tickets library's price table or its
// reference-price window; and the option legs' symbols.
#include "modules/triggerpad/alertprices.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/tradepad/shared/stocktab.h"

#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertsymbols.h"
#include "modules/triggerpad/alertpanels.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/futurestab.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/orders/riskcontrol.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/records/ticketrequests.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The order set-up category whose key "0" tells the table how many price levels to show.
constexpr BYTE kSetupPriceLevels = 3;

// Strict whole-number read: strtol must consume the entire trimmed text, so " 5 " gives 5 while
// "5x", "5.0" and an empty text give 0. errno is cleared first because strtol only sets it on
// overflow; a stale value would turn a good number into 0.
int IntegerOr0(const std::string& text)
{
    const std::string t = triggerpad::TrimBlanks(text);
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(t.c_str(), &end, 10);
    return !t.empty() && errno == 0 && end && *end == '\0' ? static_cast<int>(value) : 0;
}

// Same whole-text rule for decimals: "12.5" gives 12.5, a price word such as "市價" gives 0. The
// value == value test turns away NaN, which strtod accepts as the text "nan" and which equals
// nothing, itself included.
double NumberOr0(const std::string& text)
{
    const std::string t = triggerpad::TrimBlanks(text);
    char* end = nullptr;
    const double value = std::strtod(t.c_str(), &end);
    return !t.empty() && end && *end == '\0' && value == value ? value : 0;
}

} // namespace

namespace triggerpad {

// The links hold references to both arguments, so the two must outlive them. The TAlertPrices
// constructor calls this while its own bases are still being built: self may only be captured
// here, not used. Edit305 is the exception to the late look-ups, its pointer being copied at the
// call, so the form must already have that edit.
orderpanels::TPriceTableLinks PriceTableLinks(TAlertPrices& self, TOrderAlertForm& form)
{
    // Collects everything in locals and fills source only at the end, so a refusal (false) leaves
    // source untouched. The form is not rolled back, though: a combo's row or Tag changed on the
    // way stays changed.
    return {.PanelSource =
                [&self, &form](std::intptr_t kind, orderpanels::TPriceTableSource& source) {
                    form.EnsureBookKeep();
                    char letter = 0;
                    char side = 0;
                    TEdit* priceEdit = nullptr;
                    TEdit* secondEdit = nullptr;
                    records::SymbolRecord* symbol = nullptr;
                    records::SymbolRecord* secondLeg = nullptr;
                    std::int32_t priceMode = 0;
                    bool complexOption = false;
                    std::string code;
                    switch (kind) {
                    case 0: {
                        // No session row gives letter 0, which still goes on to the symbol
                        // look-up; only 'F' stops here.
                        const std::string session = TOrderAlertForm::SelectedRowCode(form.ComboBox002);
                        letter = session.empty() ? 0 : session[0];
                        // The fixed-price session has no table of prices.
                        if (letter == 'F')
                            return false;
                        priceEdit = form.Edit002;
                        if (!form.FStockPanel->ResolveStockSymbol(form.ComboBox004, letter, code))
                            return false;
                        // Read after the resolve has succeeded, since the Tag is the only place
                        // the symbol record is taken from; code is not used further.
                        symbol = TagSymbol(form.ComboBox004);
                        // Only the stock panel reports a side; for the other kinds it stays 0.
                        side = form.FStockPanel->Side == 1 ? 'S' : 'B';
                        if (letter == 'C' && form.CfgCover && form.CfgCover->GetEnableStockFunction20200323())
                            priceMode = 2;
                        break;
                    }
                    case 1: {
                        letter = 'T';
                        priceEdit = form.FutPriceEdit;
                        if (form.FutLayoutB()) {
                            // With no row chosen the first one is taken, so that the compose below
                            // has a selection to work from. An empty list is left alone.
                            if (form.ComboBox102B->ItemIndex() < 0 && form.ComboBox102B->ItemCount() > 0)
                                form.ComboBox102B->SetItemIndex(0);
                            if (!form.FFuturesPanel->ComposeFuturesSymbol(1, code))
                                return false;
                            symbol = TagSymbol(form.ComboBox102B);
                        } else {
                            if (!form.FSymbols->ResolveContractSymbol(form.ComboBox102, code))
                                return false;
                            symbol = TagSymbol(form.ComboBox102);
                        }
                        break;
                    }
                    case 3:
                    case 4: {
                        // The chosen row's object comes first; the Tag stands in only when no row
                        // is selected. A selected row without an object is therefore refused, even
                        // if the Tag still holds a symbol.
                        auto* chosen = static_cast<records::SymbolRecord*>(form.ComboBox303->SelectedObject());
                        if (!chosen && form.ComboBox303->ItemIndex() < 0)
                            chosen = TagSymbol(form.ComboBox303);
                        if (!chosen)
                            return false;
                        letter = 'S';
                        // The two foreign kinds share one symbol and differ only in the pair of
                        // edits: 303 with 305, or 304 with 306. No other kind sets a second edit.
                        priceEdit = kind == 3 ? form.Edit303 : form.Edit304;
                        secondEdit = kind == 3 ? form.Edit305 : form.Edit306;
                        if (!form.FSymbols->ResolveContractSymbol(form.ComboBox303, code))
                            return false;
                        symbol = TagSymbol(form.ComboBox303);
                        priceMode = self.ForeignPriceMode;
                        break;
                    }
                    case 2:
                    case 5: {
                        letter = 'O';
                        // The radio button decides between simple and complex, not kind: kind 2
                        // with the button off takes the complex path too.
                        if (form.RadioButtonSimple->Checked()) {
                            priceEdit = form.Edit202;
                            if (!form.FSymbols->ComposeOptionSymbol(form.ComboBox200, form.ComboBox212, false, code,
                                                                    form.FOptionPanel->Side, form.ComboBox213))
                                return false;
                            symbol = TagSymbol(form.ComboBox212);
                            break;
                        }
                        complexOption = true;
                        priceEdit = form.Edit502;
                        if (!form.FSymbols->ComposeOptionLegSymbol(form.ComboBox500, form.ComboBox512, false, code,
                                                                   form.ComboBox514, form.ComboBox513))
                            return false;
                        symbol = TagSymbol(form.ComboBox512);
                        // The strategy comes from ComboBox501, or from ComboBox504 when the first
                        // has no selected object.
                        std::string strategy = TOrderAlertForm::SelectedRowCode(form.ComboBox501);
                        if (!form.ComboBox501->SelectedObject())
                            strategy = TOrderAlertForm::SelectedRowCode(form.ComboBox504);
                        // Drops the symbol left from an earlier opening, so the second leg's month
                        // combo cannot pass on a stale one.
                        form.ComboBox522->SetTag(0);
                        // The strategy decides which of the two legs' combos supply the second
                        // leg's month, call/put and strike; legs receives that choice. An empty
                        // strategy is passed as a blank.
                        orderpanels::TLegLists legs;
                        if (!orderpanels::SecondLegLists(strategy.empty() ? ' ' : strategy[0],
                                                         {form.ComboBox512, form.ComboBox514, form.ComboBox513},
                                                         {form.ComboBox522, form.ComboBox524, form.ComboBox523}, legs))
                            return false; // a strategy without a second-leg rule opens nothing
                        std::string secondCode;
                        // The null check must stay ahead of the key copy below, which reads
                        // through symbol.
                        if (!symbol ||
                            !form.FSymbols->ComposeOptionLegSymbol(form.ComboBox500, legs.Month, false, secondCode,
                                                                   legs.CallPut, legs.Strike))
                            return false;
                        // The second leg borrows the first leg's key and changes only the code, so
                        // both are looked up under the same exc and sexc. Clearing sno first keeps
                        // its last byte zero, as strncpy stops one short of the end; a longer code
                        // would be cut.
                        records::TSymbolKey key = symbol->Key;
                        std::memset(key.sno, 0, sizeof key.sno);
                        std::strncpy(key.sno, secondCode.c_str(), sizeof key.sno - 1);
                        // A second leg that is not found stays null and does not refuse the
                        // opening.
                        secondLeg = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
                        break;
                    }
                    default:
                        return false;
                    }

                    // Runs after the switch because it replaces the symbol found there, for
                    // futures with 7 and for options with 8. These kinds arrive with price mode 0,
                    // so mode 1 overwrites nothing; stock and foreign kinds keep the mode set in
                    // their case.
                    if (kind == 1 || kind == 2 || kind == 5) {
                        if (symbol)
                            symbol = orderpanels::ContinuousNightTwin(symbol, kind == 1 ? 7 : 8);
                        if (form.CfgCover && form.CfgCover->GetEnabledMarketToLimit())
                            priceMode = 1;
                    }
                    source.Letter = letter;
                    source.Side = side;
                    source.PriceEdit = priceEdit;
                    source.SecondEdit = secondEdit;
                    source.Symbol = symbol;
                    source.SecondLeg = secondLeg;
                    source.Compound = complexOption ? 1 : 0;
                    source.MarketMode = priceMode;
                    source.ComplexOption = complexOption;
                    return true;
                },
            .ExchangeFor =
                [](char letter, records::SymbolRecord* symbol) {
                    return bookkeep::GetOrdExchangeEx ? bookkeep::GetOrdExchangeEx(letter, symbol) : nullptr;
                },
            .EnsureTicketKit = [&form] { form.EnsureTicketKit(); },
            .Owner = [&form]() -> TComponent* { return form.Owner() ? form.Owner() : &form; },
            .RequestOwner = {},
            .ReturnDigital = [&form] { return form.CfgCover && form.CfgCover->GetReturnDigital(); },
            .PriceLevels =
                [&form] {
                    // Without a bookkeeping link, or with a set-up text that is no whole number,
                    // the answer is 0.
                    return form.BookKeepLink
                        ? IntegerOr0(form.BookKeepLink->GetOrderSetupValues(kSetupPriceLevels, "0"))
                        : 0;
                },
            .ShownStrategy =
                [&self, &form](std::uint8_t& type) {
                    // On any other tab type is not written and StrategyCode keeps its last value.
                    if (form.PageControl1->ActivePageIndex() != 3)
                        return false;
                    self.StrategyCode =
                        static_cast<std::uint8_t>(reinterpret_cast<std::intptr_t>(form.ComboBox504->SelectedObject()));
                    type = self.StrategyCode;
                    return true;
                },
            .ReferenceCentre = [](TEdit* priceEdit, records::SymbolRecord*) { return NumberOr0(priceEdit->Text()); },
            .Edit305 = form.Edit305};
}

} // namespace triggerpad
