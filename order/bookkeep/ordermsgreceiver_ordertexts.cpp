// TOrderMsgReceiver: orders in words: the trigger condition of a conditional order, comparison
// and condition words, the symbol with its name, quantities and amounts with thousands
// separators, and the strike of an option order symbol.
#include "order/bookkeep/ordermsgreceiver.h"

#include "order/bookkeep/frameexports.h"
#include "order/bookkeep/reportcolumns.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/entrust.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "common/orders/orderreport.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Texts taken from order records pass through here before they are joined with UTF-8 labels.
std::string U(const records::CodePageText& text)
{
    return Utf8Of(text.bytes);
}

// The key is zeroed before its fields are set, so nothing stray takes part in the lookup. An unset
// lookup binding gives null just as a symbol that is not found does, so callers need one test for
// both.
records::TQuoteSymbolRecord* FindQuote(std::uint16_t exchange, std::uint16_t subExchange, const std::string& code)
{
    if (!pricelink::FindSymbol)
        return nullptr;
    records::TSymbolKey key{};
    key.exc = exchange;
    key.sexc = subExchange;
    records::PutField(key.sno, code);
    return pricelink::FindSymbol(&key);
}

records::SymbolRecord* FindOrder(std::uint16_t exchange, std::uint16_t subExchange, const std::string& code)
{
    if (!brokerlink::FindOrderSymbol)
        return nullptr;
    records::TSymbolKey key{};
    key.exc = exchange;
    key.sexc = subExchange;
    records::PutField(key.sno, code);
    return brokerlink::FindOrderSymbol(&key);
}

// No record gives an empty string, so a caller can join the names of two legs without testing the
// second one.
std::string QuoteName(const records::TQuoteSymbolRecord* quote)
{
    return quote ? Utf8Of(records::FieldView(quote->name)) : std::string();
}

std::string QuoteCode(const records::TQuoteSymbolRecord* quote)
{
    return quote ? Utf8Of(records::FieldView(quote->Key.sno)) : std::string();
}

struct TConditionRow {
    const char* Code;
    const char* Text;
};

// TransOrderCondition walks this table with an exact, case-sensitive comparison; a new condition
// word needs just a new row here.
constexpr TConditionRow OrderConditions[] = {
    {"ROD", "ROD當日有效"},   {"FOK", "FOK成交否則取消"}, {"FAK", "FAK成交後取消原委託單"},
    {"MTL", "MTL最佳委託價"}, {"MIT", "MIT觸價轉市價"},   {"SLO", "SLO觸價委託"},
};

} // namespace

// The condition is a list of items split at '*'. An item's first character selects how it is read,
// its second is skipped, and its value starts at the third. With "2=LAST*3=500" the first item
// gives text 304 and the second gives "500", each followed by a blank, so the result ends in a
// blank as well.
std::string TOrderMsgReceiver::ParseCondition(std::int32_t productClass, const char* condition, char*) const
{
    const std::string text = condition ? condition : "";
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t cut = text.find('*', start);
        const std::string item = text.substr(start, cut == std::string::npos ? std::string::npos : cut - start);
        // Past the last star the start moves to the end of the text, which ends the loop.
        start = cut == std::string::npos ? text.size() : cut + 1;
        // Leading or doubled stars make empty items; they are passed over before item[0] is read
        // and add no blank.
        if (item.empty())
            continue;
        // The length test matters for a one-character item, where substr(2) would throw
        // out_of_range.
        const std::string value = item.size() > 2 ? item.substr(2) : std::string();
        switch (item[0]) {
        case '1': {
            std::int16_t exchange = 0, subExchange = -1;
            GetExchangeByTran(static_cast<char>(productClass), &exchange, &subExchange, 0);
            // The symbol keys hold code page bytes, so the lookups take the converted code, while
            // the fallback further down shows the value as it came.
            const std::string code = plat::Utf8ToCp950(value);
            const auto exc = static_cast<std::uint16_t>(exchange);
            records::TQuoteSymbolRecord* quote = FindQuote(exc, 0xFFFF, code);
            records::SymbolRecord* order = FindOrder(exc, 0xFFFF, code);
            // The retry with sub-exchange 3 depends on the quote lookup alone and fills both
            // pointers again.
            if (!quote) {
                quote = FindQuote(exc, 3, code);
                order = FindOrder(exc, 3, code);
            }
            // The quote's name goes first, then the order symbol's name, and last the bare code,
            // so the item is not dropped for want of a record.
            if (quote)
                out += QuoteName(quote);
            else if (order)
                out += U(TOrdSym(order).GetName());
            else
                out += value;
            break;
        }
        case '2':
            // LAST, BID and ASK become language texts; another word is shown as it stands.
            out += value == "LAST" ? LanguageText(304)
                : value == "BID"   ? LanguageText(306)
                : value == "ASK"   ? LanguageText(307)
                                   : value;
            break;
        case '3':
            out += value;
            break;
        default:
            break;
        }
        out += ' ';
    }
    return out;
}

// The whole operator is compared, so the order of the tests does not matter. An unknown operator
// comes back unchanged and null comes back empty.
std::string TOrderMsgReceiver::TransCompareSymbol(const char* text, char*) const
{
    const std::string op = text ? text : "";
    if (op == ">=")
        return LanguageText(3097);
    if (op == "<=")
        return LanguageText(3103);
    if (op == "==")
        return LanguageText(3633);
    if (op == ">")
        return LanguageText(3096);
    if (op == "<")
        return LanguageText(3102);
    return op;
}

// A code without a row in OrderConditions is returned as it came, and null as an empty text.
std::string TOrderMsgReceiver::TransOrderCondition(const char* text, char*) const
{
    const std::string code = text ? text : "";
    for (const TConditionRow& row : OrderConditions)
        if (code == row.Code)
            return row.Text;
    return code;
}

// A '\r' parts the lines of the result. Each product group tries the order symbol's own name where
// it differs, then the quote record, then the plain codes of the order.
std::string TOrderMsgReceiver::TransSymbolNameA(records::ReportEntry* entry, char*) const
{
    const TOrderReport item(entry);
    const TEntrust order(item.GetEntrustRecord());
    records::SymbolRecord* first = item.GetLegSymbolRecord(0);
    records::SymbolRecord* second = item.GetLegSymbolRecord(1);
    const TOrdSym leg(first);
    const bool named = leg.IsNameDifferent();
    records::TQuoteSymbolRecord* quote =
        first ? FindQuote(first->Key.exc, 0xFFFF, std::string(records::FieldView(first->Key.sno))) : nullptr;
    const std::string code = U(order.GetSymbol());
    // The last resort for one symbol: its code on the first line and "--" where the name would
    // stand.
    const std::string lined = code + "\r--";
    switch (order.GetProductClass()) {
    case 'C':
    case 'D':
    case 'F':
    case 'L':
        if (named)
            return Utf8Of(records::FieldView(first->Key.sno)) + "\r" + U(leg.GetName());
        return quote ? QuoteCode(quote) + "\r" + QuoteName(quote) : lined;
    case 'O': {
        // An empty second leg marks a single option, shown by one name; otherwise both legs are
        // named, one per line.
        const std::string secondLeg = U(order.GetSecondLeg());
        if (secondLeg.empty()) {
            if (named)
                return U(leg.GetName());
            return quote ? QuoteName(quote) : lined;
        }
        if (named)
            return U(leg.GetName()) + "\r" + U(TOrdSym(second).GetName());
        if (quote) {
            records::TQuoteSymbolRecord* other =
                second ? FindQuote(second->Key.exc, 0xFFFF, std::string(records::FieldView(second->Key.sno))) : nullptr;
            // The second leg's quote may be missing; QuoteName then leaves its line empty while
            // the first name still shows.
            return QuoteName(quote) + "\r" + QuoteName(other);
        }
        return code + "\r" + secondLeg;
    }
    case 'S':
    case 'T':
        if (named)
            return U(leg.GetName());
        return quote ? QuoteName(quote) : lined;
    default:
        return code + "\r??";
    }
}

std::string TOrderMsgReceiver::TransSymbolNameB(TOrderForm* ticket, char*) const
{
    if (!ticket)
        return {};
    const auto exchange = static_cast<std::uint16_t>(ticket->Exchange);
    // On exchange 16 the lookup key is the code with "2" before it, so "ABC" is searched as
    // "2ABC". The fallback texts use the ticket's code without that prefix.
    auto keyCode = [&](const std::string& code) { return ticket->Exchange == 16 ? "2" + code : code; };
    const std::string code = ticket->Symbol.bytes;
    records::TQuoteSymbolRecord* quote = FindQuote(exchange, 0xFFFF, keyCode(code));
    const std::string secondLeg = ticket->SecondLeg.bytes;
    switch (ticket->ProductClass) {
    case 'C':
    case 'D':
    case 'F':
    case 'L':
        return quote ? QuoteCode(quote) + "\r" + QuoteName(quote) : Utf8Of(code);
    case 'O': {
        if (quote) {
            if (!secondLeg.empty()) {
                // The second code lies between the first two characters and the underscore:
                // "AAXYZ_1" gives "XYZ". Without an underscore the whole rest is taken. If the
                // quote is not found, the first leg's name stands alone.
                const std::string rest = secondLeg.size() > 2 ? secondLeg.substr(2) : std::string();
                const std::string secondCode = rest.substr(0, rest.find('_'));
                if (records::TQuoteSymbolRecord* other = FindQuote(exchange, 0xFFFF, keyCode(secondCode)))
                    return QuoteName(quote) + "\r" + QuoteName(other);
            }
            return QuoteName(quote);
        }
        if (!secondLeg.empty())
            return Utf8Of(secondLeg);
        std::string text = Utf8Of(code);
        // The first blank becomes the line break, so "ABC 100" turns into "ABC\r100"; a code
        // without a blank gets the break at its end.
        const std::size_t blank = text.find(' ');
        if (blank == std::string::npos)
            text += '\r';
        else
            text[blank] = '\r';
        return text;
    }
    case 'S':
    case 'T':
        return quote ? QuoteName(quote) : Utf8Of(code);
    default:
        return Utf8Of(code);
    }
}

// The text is returned and the buffer argument is not used; a null suffix adds nothing.
std::string TOrderMsgReceiver::FormatQty(std::int32_t quantity, char*, const char* suffix) const
{
    return GroupedQuantity(quantity) + (suffix ? suffix : "");
}

std::string TOrderMsgReceiver::FormatdbValue(double value, char*, const char* suffix) const
{
    return GroupedAmount(value) + (suffix ? suffix : "");
}

// The strike text of the record wins; without one the strike is read out of the symbol code and
// scaled by the product's decimal places. The result tells whether a strike was found, and
// "Unknown" is written when it was not. The buffer may be null, but its length is not passed, so
// the caller must provide the room.
bool TOrderMsgReceiver::GetPriceFromSymbol(records::SymbolRecord* orderSymbol, char* buffer) const
{
    auto answer = [&](const std::string& text, bool ok) {
        if (buffer)
            CopyOutText(text, buffer);
        return ok;
    };
    if (!orderSymbol)
        return answer("Unknown", false);
    const TOrdSym symbol(orderSymbol);
    if (!symbol.GetStrikeText().empty())
        return answer(U(symbol.GetStrikeText()), true);
    const std::string code(records::FieldView(orderSymbol->Key.sno));
    records::ProductRecord* product = symbol.GetAdvSymInfoRecord();
    // Fewer than seven characters would make size() - 7 wrap around to a huge position.
    if (!product || code.size() < 7)
        return answer("Unknown", false);
    const int decimals = TAdvSymInfo(product).GetDecimalPoint();
    // Five digits are taken, starting seven characters from the end: "ABC18000A5" gives "18000",
    // which prints as "18000" with no decimals and as "1800.0" with one.
    const std::string digits = code.substr(code.size() - 7, 5);
    const double value = std::strtol(digits.c_str(), nullptr, 10) / std::pow(10.0, decimals);
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return answer(text, true);
}
