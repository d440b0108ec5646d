// Symbol resolving: the order symbol of what a panel's entry names, composed from product, month
// and strike when the panel's lists do not hold it, and the quote symbol the form keeps its
// registration on.
#include "modules/tradepad/ordersymbolresolver.h"
#include "modules/tradepad/orderformtexts.h"
#include "modules/tradepad/coderow.h"
#include "modules/tradepad/shared/ordercompose.h"
#include "platform/ui/form.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/ordersymbols.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"

#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

// Cuts spaces, tabs, carriage returns and line feeds from both ends and keeps those inside. Text
// made only of these gives an empty string; past that check the second search must find a
// character, so the length cannot underflow. For " AB " first is 1 and last is 2, which takes 2
// characters.
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The quote library's lookup is a function pointer that may be unset, and then the answer is null
// just as for an unknown key. Callers therefore test the result before they move the quote
// registration.
records::TQuoteSymbolRecord* FindQuoteSymbol(const records::TSymbolKey& key)
{
    return pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
}

std::string SymbolCode(records::SymbolRecord* symbol)
{
    return symbol ? records::FieldText(symbol->Key.sno).bytes : std::string();
}

} // namespace

// The two bases are built before form_, so the static link builders get the caller's links for
// what they copy at once, while their lambdas keep a reference to the resolver and read form_ only
// when called. The move into form_ has to stay last, since the initialisers before it still read
// links.
TOrderSymbolResolver::TOrderSymbolResolver(TOrderSymbolResolverLinks links)
    : TSymbolComposer(ComposerLinks(*this, links), orderpanels::OrderFormSymbolComposerStyle()),
      TPriceTable(PriceTableLinks(*this, links), orderpanels::OrderFormPriceTableStyle()),
      PriceTables([this](std::intptr_t kind, bool show) { ShowPriceTable(kind, show, false); }),
      StockEntry(links.StockEntryLinks),
      form_(std::move(links))
{
}

// The combo's Tag remembers the last resolved symbol record, so the quote registration moves only
// when the symbol changes. A true result does not promise a code: when the user accepts going on
// without a symbol, code keeps what the caller passed in.
bool TOrderSymbolResolver::ResolveFuturesProduct(TComboBox* combo, std::string& code)
{
    form_.EnsureBookKeep();
    if (!combo)
        return false;
    // Focus returns to the box only while the futures panel is enabled and the box itself is
    // visible and enabled; otherwise the refusal leaves focus alone.
    const auto focusCombo = [&] {
        if (form_.FutPanel && form_.FutPanel->Enabled() && combo->Visible() && combo->Enabled())
            combo->SetFocus();
    };
    // Blank text alone is not refused: a non-zero Tag still names a symbol that was put there
    // earlier.
    if (Trimmed(combo->Text()).empty() && combo->Tag() == 0) {
        form_.ShowOrderBox(form_.LanguageText(30186), form_.LanguageText(30187), MB_OK | MB_ICONWARNING, true);
        focusCombo();
        return false;
    }
    // A combo without items carries its symbol record in the Tag itself; one with items carries it
    // as the selected item's object.
    auto* symbol = combo->ItemCount() == 0 ? reinterpret_cast<records::SymbolRecord*>(combo->Tag())
                                           : static_cast<records::SymbolRecord*>(combo->SelectedObject());
    // OK carries on with a null symbol, which resets the Tag to 0 below and still returns true;
    // any other answer stops the resolving.
    if (!symbol) {
        if (form_.ShowOrderBox(form_.LanguageText(30182), form_.LanguageText(30183), MB_OKCANCEL | MB_ICONQUESTION,
                               false) != IDOK) {
            focusCombo();
            return false;
        }
    }
    if (combo->Tag() != reinterpret_cast<std::intptr_t>(symbol)) {
        if (symbol) {
            records::TQuoteSymbolRecord* quote = FindQuoteSymbol(symbol->Key);
            if (quote && bookkeep::ActivateSymbol)
                bookkeep::ActivateSymbol(&form_.CurrentQuoteSymbol, quote, 0);
        }
        // The Tag is set even when no quote symbol was found, so it tracks the order symbol and
        // not the registration.
        combo->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    }
    if (symbol)
        code = SymbolCode(symbol);
    return true;
}

// The month item carries the whole contract, and the product box only lends its Tag to remember
// it. On failure code stays unchanged, and the message appears only when show is exactly 1.
bool TOrderSymbolResolver::ComposeSpreadSymbol(TComboBox* product, TComboBox* month, std::int32_t show,
                                               std::string& code)
{
    form_.EnsureBookKeep();
    auto* symbol = month ? static_cast<records::SymbolRecord*>(month->SelectedObject()) : nullptr;
    if (!symbol) {
        if (show == 1)
            form_.ShowOrderBox(form_.LanguageText(30191), form_.LanguageText(32450), MB_OKCANCEL | MB_ICONQUESTION,
                               true);
        return false;
    }
    records::TQuoteSymbolRecord* quote = FindQuoteSymbol(symbol->Key);
    // Without a product box there is no Tag to compare: the registration stays where it is, yet
    // code is still filled.
    if (product && product->Tag() != reinterpret_cast<std::intptr_t>(symbol)) {
        if (quote && bookkeep::ActivateSymbol)
            bookkeep::ActivateSymbol(&form_.CurrentQuoteSymbol, quote, 0);
        product->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    }
    code = SymbolCode(symbol);
    return true;
}

orderpanels::TSymbolComposerLinks TOrderSymbolResolver::ComposerLinks(TOrderSymbolResolver& self,
                                                                      const TOrderSymbolResolverLinks& links)
{
    using orderpanels::TSymbolFault;
    return {.EnsureBookKeep = links.EnsureBookKeep,
            .SideContracts =
                [&self](std::int32_t side) {
                    // Sides 1 and 3 are puts and any other number counts as a call, so side 2
                    // reads the call list.
                    const bool put = side == 1 || side == 3;
                    return orderpanels::TOptionContracts{put ? &self.form_.PutContracts() : &self.form_.CallContracts(),
                                                         put};
                },
            // The list by the first letter of the leg's call/put code, the put letter for "P" alone.
            .LegContracts =
                [&self](TComboBox* callPut) {
                    // An empty code, or one starting with another letter, leaves Contracts at its
                    // default.
                    const std::string kind = orderpanels::SelectedListCode(callPut, false);
                    orderpanels::TOptionContracts side;
                    side.Put = kind == "P";
                    if (!kind.empty() && kind[0] == 'C')
                        side.Contracts = &self.form_.CallContracts();
                    else if (!kind.empty() && kind[0] == 'P')
                        side.Contracts = &self.form_.PutContracts();
                    return side;
                },
            .ComboQuoteOf = [](const records::TSymbolKey& key) { return FindQuoteSymbol(key); },
            .CurrentQuote = [&self] { return self.form_.CurrentQuoteSymbol; },
            .RegisterQuote =
                [&self](records::TQuoteSymbolRecord* quote) {
                    // The address of the form's pointer is passed, not its value, so the call
                    // works on the form's own registration.
                    if (quote && bookkeep::ActivateSymbol)
                        bookkeep::ActivateSymbol(&self.form_.CurrentQuoteSymbol, quote, 0);
                },
            .ComboSymbolTaken = {},
            .Report =
                [&self](TSymbolFault fault, bool leg) {
                    TOrderSymbolResolverLinks& f = self.form_;
                    constexpr UINT warning = MB_OK | MB_ICONWARNING;
                    // The last argument is ShowOrderBox's quiet flag: among these faults only
                    // OptionMonth sets it, though it shares its texts with ComboMonth. The leg
                    // flag matters for OptionStrike alone, where it picks text 30195 instead of
                    // 30192.
                    switch (fault) {
                    case TSymbolFault::ComboMonth:
                        f.ShowOrderBox(f.LanguageText(30188), f.LanguageText(30189), warning, false);
                        break;
                    case TSymbolFault::NoComboSymbol:
                        f.ShowOrderBox(std::string(), f.LanguageText(30183), warning, false);
                        break;
                    case TSymbolFault::ComboMarket:
                        f.ShowOrderBox(std::string(), f.LanguageText(30190), warning, false);
                        break;
                    case TSymbolFault::OptionMonth:
                        f.ShowOrderBox(f.LanguageText(30188), f.LanguageText(30189), warning, true);
                        break;
                    case TSymbolFault::OptionStrike:
                        f.ShowOrderBox(f.LanguageText(leg ? 30195 : 30192), f.LanguageText(30193), warning, false);
                        break;
                    case TSymbolFault::NoOptionContract:
                        f.ShowOrderBox(f.LanguageText(30191), f.LanguageText(30194), warning, false);
                        break;
                    }
                },
            // On the options tab a chosen product item without a product is the user's own doing.
            .ProductlessChoice =
                [](TComboBox* product) { return product && product->ItemIndex() >= 0 && !product->SelectedObject(); }};
}

// Clears code first, so unlike the two resolvers above a failure always leaves it empty. There is
// no Tag check here either: each success with a known quote symbol registers it again.
bool TOrderSymbolResolver::ResolveForeignOptionSymbol(std::string& code, bool show)
{
    form_.EnsureBookKeep();
    code.clear();
    records::SymbolRecord* symbol = nullptr;
    // No item chosen ends silently even with show set; only a choice that leads to no contract is
    // reported.
    if (!form_.ForeignOptionContract(symbol))
        return false;
    if (!symbol) {
        if (show)
            form_.ShowOrderBox(form_.LanguageText(30191), form_.LanguageText(160), MB_OK | MB_ICONWARNING, false);
        return false;
    }
    code = SymbolCode(symbol);
    records::TQuoteSymbolRecord* quote = FindQuoteSymbol(symbol->Key);
    if (quote && bookkeep::ActivateSymbol)
        bookkeep::ActivateSymbol(&form_.CurrentQuoteSymbol, quote, 0);
    return true;
}
