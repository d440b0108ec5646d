// The option contracts and the foreign contract both order windows compose.
#include "modules/tradepad/shared/symbolcomposer.h"

#include "modules/tradepad/shared/ordersymbols.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace orderpanels {

namespace {

// Cuts blanks, tabs and line ends from both ends; text made of nothing else gives an empty string,
// because no first character is then found.
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Takes the trimmed text only when strtod consumes it to its last character, so "12.5" passes and
// "12.5x" fails, as do empty text, infinity and NaN. The value may be written even when the answer
// is false, so callers use it only after true.
bool NumberText(const std::string& text, bool singlePrecision, double& value)
{
    const std::string t = Trimmed(text);
    if (t.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(t.c_str(), &end);
    // Narrowing to float and back keeps the float's rounding: 0.1 is handed on as about
    // 0.1000000015.
    if (singlePrecision)
        value = static_cast<float>(value);
    return end && *end == '\0' && std::isfinite(value);
}

// Does no trimming of the end itself, so the caller passes trimmed text. "202406" passes;
// "202406.5" stops at the point and fails.
bool WholeNumberText(const std::string& text)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an older error would otherwise refuse
    // a good number.
    errno = 0;
    std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0' && end != text.c_str();
}

std::string CodeOf(const records::TSymbolKey& key)
{
    return records::FieldText(key.sno).bytes;
}

// The lookup goes through a binding that may be unset; an unset one counts as a symbol not found.
records::SymbolRecord* FindOrderSymbol(const records::TSymbolKey& key)
{
    return brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
}

records::TQuoteSymbolRecord* FindQuoteSymbol(const records::TSymbolKey& key)
{
    return pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
}

// The selected object is read only when a row is selected; a null combo or no selection gives no
// product.
records::ProductRecord* SelectedProduct(TComboBox* combo)
{
    return combo && combo->ItemIndex() >= 0 ? static_cast<records::ProductRecord*>(combo->SelectedObject()) : nullptr;
}

} // namespace

TSymbolComposerStyle OrderFormSymbolComposerStyle()
{
    return {};
}

// Every field here is the opposite of its default, and the order form takes the defaults as they
// are.
TSymbolComposerStyle AlertFormSymbolComposerStyle()
{
    return {
        .MiniOptionWeekly = false, .LegUnderAnySubKind = false, .SinglePrecisionStrike = true, .WholeComboMonth = true};
}

TSymbolComposer::TSymbolComposer(TSymbolComposerLinks links, TSymbolComposerStyle style)
    : composer_(std::move(links)), style_(style)
{
}

bool TSymbolComposer::ComposeOptionSymbol(TComboBox* product, TComboBox* month, bool quiet, std::string& code,
                                          std::int32_t side, TComboBox* strike)
{
    // Must come before the side's contracts are asked for, as those are fetched while the next
    // call's arguments are built.
    composer_.EnsureBookKeep();
    return ComposeOption(product, month, quiet, code, composer_.SideContracts(side), false, strike);
}

bool TSymbolComposer::ComposeOptionLegSymbol(TComboBox* product, TComboBox* month, bool quiet, std::string& code,
                                             TComboBox* callPut, TComboBox* strike)
{
    composer_.EnsureBookKeep();
    return ComposeOption(product, month, quiet, code, composer_.LegContracts(callPut), true, strike);
}

// Found in the side's listed contracts, else composed into the exchange's contract code and
// looked up by it.
bool TSymbolComposer::ComposeOption(TComboBox* product, TComboBox* month, bool quiet, std::string& code,
                                    const TOptionContracts& side, bool leg, TComboBox* strike)
{
    records::ProductRecord* info = SelectedProduct(product);
    const records::TSymbolKey productKey = info ? info->Key : records::TSymbolKey{};
    const std::string productCode = CodeOf(productKey);
    // Only a single option can be mini weekly; a leg of the same product reads its month the
    // ordinary way and gets the "TX" lead.
    const bool miniWeekly = style_.MiniOptionWeekly && !leg && productCode == "OTX";
    const std::string monthText = month ? month->Text() : std::string();
    const ordersymbols::MonthText m = ordersymbols::ReadMonth(monthText, productCode == "TXO" || miniWeekly);
    // The value -1 marks a month that could not be read. Month and strike are both checked before
    // any list is searched, so bad text never reaches the comparison.
    if (m.value == -1) {
        if (!quiet)
            composer_.Report(TSymbolFault::OptionMonth, leg);
        return false;
    }
    const std::string strikeText = strike ? strike->Text() : std::string();
    double strikeValue = 0;
    if (!NumberText(strikeText, style_.SinglePrecisionStrike, strikeValue)) {
        if (!quiet)
            composer_.Report(TSymbolFault::OptionStrike, leg);
        return false;
    }

    // symbol and key are filled together, by the list search or by the composed code, since the
    // quote lookup at the end goes by the key.
    records::SymbolRecord* symbol = nullptr;
    records::TSymbolKey key{};
    if (side.Contracts) {
        // The contract's texts are compared byte for byte, so the box texts are first turned into
        // code page 950. The match is on text, not on value: a listed "100" is missed by a typed
        // "100.0", which then goes on to the composed code.
        const std::string wantedMonth = plat::Utf8ToCp950(monthText);
        const std::string wantedStrike = plat::Utf8ToCp950(strikeText);
        for (void* item : *side.Contracts) {
            auto* contract = static_cast<records::SymbolRecord*>(item);
            const TOrdSym sym(contract);
            if (sym.GetContractMonthText().bytes == wantedMonth && sym.GetStrikeText().bytes == wantedStrike) {
                symbol = contract;
                key = contract->Key;
                code = CodeOf(key);
                break;
            }
        }
    }
    if (!symbol) {
        // The strike is written with the product's decimals; without a selected product none are
        // used.
        const int decimals = info ? TAdvSymInfo(info).GetDecimalPoint() : 0;
        code = ordersymbols::OptionCode(productCode, decimals, m, strikeValue, side.Put, miniWeekly ? "OTX" : "TX");
        // A longer code names no symbol and is never cut to fit.
        if (code.size() <= ordersymbols::MaxCodeLength) {
            // The market and sub-kind come from the product, so the composed code is looked up
            // only beside its own product at first.
            key.exc = productKey.exc;
            key.sexc = productKey.sexc;
            records::CopyFixedText(key.sno, code.data(), code.size());
            symbol = FindOrderSymbol(key);
            if (!symbol && leg && style_.LegUnderAnySubKind) {
                // 0xFFFF stands for any sub-kind. It stays in the key, so the quote lookup below
                // uses it too.
                key.sexc = 0xFFFF;
                symbol = FindOrderSymbol(key);
            }
        }
    }
    if (!symbol) {
        // A choice without a product still fails, only without a box. By now code may hold the
        // composed text although the answer is false.
        const bool productless = composer_.ProductlessChoice && composer_.ProductlessChoice(product);
        if (!quiet && !productless)
            composer_.Report(TSymbolFault::NoOptionContract, leg);
        return false;
    }
    // The quote may be null when the order symbol has none; composing succeeds all the same.
    composer_.RegisterQuote(FindQuoteSymbol(key));
    // The Tag carries the record's address as an integer, for readers that cast it back. It is
    // written only on success, so a refused composing leaves the Tags as they were.
    if (product)
        product->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    if (month)
        month->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    return true;
}

bool TSymbolComposer::ResolveComboSymbol(TComboBox* combo, const std::string& text, std::string& code)
{
    composer_.EnsureBookKeep();
    if (!combo)
        return false;
    const std::string trimmed = Trimmed(text);
    // The month is the text before the first blank: "202406 ABC" gives "202406", and text without
    // a blank is taken whole because find then answers npos.
    const std::string monthPart = Trimmed(trimmed.substr(0, trimmed.find(' ')));
    double number = 0;
    if (style_.WholeComboMonth ? !WholeNumberText(monthPart) : !NumberText(monthPart, false, number)) {
        composer_.Report(TSymbolFault::ComboMonth, false);
        return false;
    }
    // A combo without rows can still name a contract through its Tag, which the end of this method
    // writes; with rows, only the selected row counts.
    auto* symbol = combo->ItemCount() == 0 ? reinterpret_cast<records::SymbolRecord*>(combo->Tag())
                                           : static_cast<records::SymbolRecord*>(combo->SelectedObject());
    if (!symbol) {
        composer_.Report(TSymbolFault::NoComboSymbol, false);
        combo->SetFocus();
        return false;
    }
    if (composer_.ComboSymbolTaken)
        composer_.ComboSymbolTaken(symbol);
    // Exchange numbers up to 2, and 12, are refused as domestic: 3 passes, 12 does not.
    if (symbol->Key.exc <= 2 || symbol->Key.exc == 12) {
        composer_.Report(TSymbolFault::ComboMarket, false);
        combo->SetFocus();
        return false;
    }
    code = CodeOf(symbol->Key);
    records::TQuoteSymbolRecord* quote = composer_.ComboQuoteOf(symbol->Key);
    // An unknown quote keeps the current registration, and the same quote is not registered a
    // second time.
    if (quote && quote != composer_.CurrentQuote())
        composer_.RegisterQuote(quote);
    combo->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    return true;
}

} // namespace orderpanels
