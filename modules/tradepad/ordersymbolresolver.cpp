// Symbol resolving: the order symbol of what a panel's entry names, composed from product, month
// and strike when the panel's lists do not hold it, and the quote symbol the form keeps its
// registration on.
#include "modules/tradepad/ordersymbolresolver.h"
#include "modules/tradepad/orderformtexts.h"
#include "modules/tradepad/quantityedits.h"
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

using ordersymbols::MaxCodeLength;
constexpr std::size_t kMaxCodeLength = MaxCodeLength;

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool WholeFloat(const std::string& text, double& value)
{
    const std::string t = Trimmed(text);
    if (t.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(t.c_str(), &end);
    return end && *end == '\0' && std::isfinite(value);
}

records::TSymbolKey MakeKey(std::uint16_t exchange, std::uint16_t subExchange, const std::string& code)
{
    records::TSymbolKey key{};
    key.exc = exchange;
    key.sexc = subExchange;
    records::CopyFixedText(key.sno, code.data(), std::min(code.size(), kMaxCodeLength));
    return key;
}

records::SymbolRecord* FindOrderSymbolByKey(const records::TSymbolKey& key)
{
    return brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
}

records::TQuoteSymbolRecord* FindQuoteSymbol(const records::TSymbolKey& key)
{
    return pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
}

std::string SymbolCode(records::SymbolRecord* symbol)
{
    return symbol ? records::FieldText(symbol->Key.sno).bytes : std::string();
}

using ordersymbols::MonthText;
using ordersymbols::ReadMonth;

records::ProductRecord* SelectedProduct(TComboBox* combo)
{
    return combo ? static_cast<records::ProductRecord*>(combo->SelectedObject()) : nullptr;
}

} // namespace

TOrderSymbolResolver::TOrderSymbolResolver(TOrderSymbolResolverLinks links)
    : PriceTables([this](std::intptr_t kind, bool show) { ShowPriceTable(kind, show, false); }),
      StockEntry({links.ComboBox004, links.RiskLabel,
                  [this] { return form_.FTexts->StockHints.ClearStockHints(false); },
                  [this] {
                      form_.FQuantities->KeepQuantityWhileClearing();
                      form_.FQuantities->SetDefaultQuantity(form_.Edit001);
                      form_.ShowTradeUnit();
                  }}),
      form_(std::move(links))
{
}

bool TOrderSymbolResolver::ResolveFuturesProduct(TComboBox* combo, std::string& code)
{
    form_.EnsureBookKeep();
    if (!combo)
        return false;
    const auto focusCombo = [&] {
        if (form_.FutPanel && form_.FutPanel->Enabled() && combo->Visible() && combo->Enabled())
            combo->SetFocus();
    };
    if (Trimmed(combo->Text()).empty() && combo->Tag() == 0) {
        form_.ShowOrderBox(form_.LanguageText(30186), form_.LanguageText(30187), MB_OK | MB_ICONWARNING, true);
        focusCombo();
        return false;
    }
    auto* symbol = combo->ItemCount() == 0 ? reinterpret_cast<records::SymbolRecord*>(combo->Tag())
                                           : static_cast<records::SymbolRecord*>(combo->SelectedObject());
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
        combo->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    }
    if (symbol)
        code = SymbolCode(symbol);
    return true;
}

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
    if (product && product->Tag() != reinterpret_cast<std::intptr_t>(symbol)) {
        if (quote && bookkeep::ActivateSymbol)
            bookkeep::ActivateSymbol(&form_.CurrentQuoteSymbol, quote, 0);
        product->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    }
    code = SymbolCode(symbol);
    return true;
}

namespace {

// How the option resolvers differ: which products read a weekly month, the contract list, the
// month letter's offset, the weekly code's prefix and the text of a strike that is no number.
struct OptionLeg {
    bool putSide = false;
    TItemList* contracts = nullptr;
    bool legForm = false;
};

} // namespace

// The option contract of product, month and strike: found in the shown month's lists, else
// composed into the exchange's contract code and looked up by it.
static bool ComposeOption(TOrderSymbolResolverLinks& form, TComboBox* product, TComboBox* month, bool quiet,
                          std::string& code, const OptionLeg& leg, TComboBox* strike)
{
    records::ProductRecord* info = SelectedProduct(product);
    const records::TSymbolKey productKey = info ? info->Key : records::TSymbolKey{};
    const std::string productCode = records::FieldText(productKey.sno).bytes;
    const bool weeklyProduct = productCode == "TXO" || (!leg.legForm && productCode == "OTX");
    const std::string monthText = month ? month->Text() : std::string();
    const MonthText m = ReadMonth(monthText, weeklyProduct);
    if (m.value == -1) {
        if (!quiet)
            form.ShowOrderBox(form.LanguageText(30188), form.LanguageText(30189), MB_OK | MB_ICONWARNING, true);
        return false;
    }
    const std::string strikeText = strike ? strike->Text() : std::string();
    double strikeValue = 0;
    if (!WholeFloat(strikeText, strikeValue)) {
        if (!quiet)
            form.ShowOrderBox(form.LanguageText(leg.legForm ? 30195 : 30192), form.LanguageText(30193),
                              MB_OK | MB_ICONWARNING, false);
        return false;
    }

    records::SymbolRecord* symbol = nullptr;
    records::TSymbolKey key{};
    if (leg.contracts) {
        const std::string wantedMonth = plat::Utf8ToCp950(monthText);
        const std::string wantedStrike = plat::Utf8ToCp950(strikeText);
        for (void* item : *leg.contracts) {
            auto* contract = static_cast<records::SymbolRecord*>(item);
            TOrdSym sym(contract);
            if (sym.GetContractMonthText().bytes == wantedMonth && sym.GetStrikeText().bytes == wantedStrike) {
                symbol = contract;
                key = contract->Key;
                code = SymbolCode(contract);
                break;
            }
        }
    }
    if (!symbol) {
        const int decimals = info ? TAdvSymInfo(info).GetDecimalPoint() : 0;
        const char* prefix = leg.legForm || productCode == "TXO" ? "TX" : "OTX";
        code = ordersymbols::OptionCode(productCode, decimals, m, strikeValue, leg.putSide, prefix);
        key = MakeKey(productKey.exc, productKey.sexc, code);
        if (code.size() <= kMaxCodeLength) {
            symbol = FindOrderSymbolByKey(key);
            if (!symbol && leg.legForm) {
                key.sexc = 0xFFFF;
                symbol = FindOrderSymbolByKey(key);
            }
        }
    }
    records::TQuoteSymbolRecord* quote = FindQuoteSymbol(key);
    if (symbol) {
        if (quote && bookkeep::ActivateSymbol)
            bookkeep::ActivateSymbol(&form.CurrentQuoteSymbol, quote, 0);
        if (product)
            product->SetTag(reinterpret_cast<std::intptr_t>(symbol));
        if (month)
            month->SetTag(reinterpret_cast<std::intptr_t>(symbol));
        return true;
    }
    // On the options tab a chosen product item without a product is the user's own doing.
    const bool productless = product && product->ItemIndex() >= 0 && !info;
    if (!quiet && !productless)
        form.ShowOrderBox(form.LanguageText(30191), form.LanguageText(30194), MB_OK | MB_ICONWARNING, false);
    return false;
}

bool TOrderSymbolResolver::ComposeOptionSymbol(TComboBox* product, TComboBox* month, bool quiet, std::string& code,
                                               std::int32_t side, TComboBox* strike)
{
    form_.EnsureBookKeep();
    OptionLeg leg;
    leg.putSide = side == 1 || side == 3;
    leg.contracts = leg.putSide ? &form_.PutContracts() : &form_.CallContracts();
    return ComposeOption(form_, product, month, quiet, code, leg, strike);
}

bool TOrderSymbolResolver::ComposeOptionLegSymbol(TComboBox* product, TComboBox* month, bool quiet, std::string& code,
                                                  TComboBox* callPut, TComboBox* strike)
{
    form_.EnsureBookKeep();
    const std::string kind = orderpanels::SelectedListCode(callPut, false);
    OptionLeg leg;
    leg.legForm = true;
    leg.putSide = kind == "P";
    if (!kind.empty() && kind[0] == 'C')
        leg.contracts = &form_.CallContracts();
    else if (!kind.empty() && kind[0] == 'P')
        leg.contracts = &form_.PutContracts();
    return ComposeOption(form_, product, month, quiet, code, leg, strike);
}

bool TOrderSymbolResolver::ResolveComboSymbol(TComboBox* combo, const std::string& text, std::string& code)
{
    form_.EnsureBookKeep();
    double number = 0;
    if (!WholeFloat(Trimmed(text).substr(0, Trimmed(text).find(' ')), number)) {
        form_.ShowOrderBox(form_.LanguageText(30188), form_.LanguageText(30189), MB_OK | MB_ICONWARNING, false);
        return false;
    }
    if (!combo)
        return false;
    auto* symbol = combo->ItemCount() == 0 ? reinterpret_cast<records::SymbolRecord*>(combo->Tag())
                                           : static_cast<records::SymbolRecord*>(combo->SelectedObject());
    if (!symbol) {
        form_.ShowOrderBox(std::string(), form_.LanguageText(30183), MB_OK | MB_ICONWARNING, false);
        combo->SetFocus();
        return false;
    }
    if (symbol->Key.exc <= 2 || symbol->Key.exc == 12) {
        form_.ShowOrderBox(std::string(), form_.LanguageText(30190), MB_OK | MB_ICONWARNING, false);
        combo->SetFocus();
        return false;
    }
    code = SymbolCode(symbol);
    records::TQuoteSymbolRecord* quote = FindQuoteSymbol(symbol->Key);
    if (quote && quote != form_.CurrentQuoteSymbol && bookkeep::ActivateSymbol)
        bookkeep::ActivateSymbol(&form_.CurrentQuoteSymbol, quote, 0);
    combo->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    return true;
}

bool TOrderSymbolResolver::ResolveForeignOptionSymbol(std::string& code, bool show)
{
    form_.EnsureBookKeep();
    code.clear();
    if (!form_.cbx613 || form_.cbx613->ItemIndex() < 0)
        return false;
    auto* symbol = static_cast<records::SymbolRecord*>(form_.cbx613->SelectedObject());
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
