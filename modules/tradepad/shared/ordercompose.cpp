/*
 * Turns a panel's inputs into the opening fields of an order record, checking each one on the way.
 * Composing starts from NewOrderRecord; PutStockHead or PutDerivativeHead then writes side, symbol
 * and, for derivatives, quantity into fixed-size slots through Put and PutText. The checks run in
 * sequence and the first failure returns false, so a caller must drop the record then: earlier
 * slots may already be filled. Slot text is in code page 950, while message boxes take UTF-8.
 * Messages, set-up and account come through TComposeWindow.
 */
#include "modules/tradepad/shared/ordercompose.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/orders/orderexch.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace orderpanels {

records::TOrderInfoRecord NewOrderRecord()
{
    records::TOrderInfoRecord record;
    // Zeroing first lets the later text copies leave out a terminator, and an unset field reads as
    // empty.
    std::memset(&record, 0, sizeof record);
    std::memcpy(record.CombinationCode, "00", 2);
    record.SpreadMark[0] = '1';
    return record;
}

std::string FillText(const std::string& text, std::initializer_list<FormatArg> args)
{
    try {
        return Format(text, args);
    } catch (...) {
        // A text whose placeholders do not fit the arguments makes Format throw; the raw text
        // still gives the user a message.
        return text;
    }
}

bool PutText(TComposeWindow& window, char* slot, std::size_t size, const std::string& text, const char* field)
{
    // Strictly less keeps one byte for the terminator: an 8-byte slot takes at most 7 bytes, and a
    // Chinese character in code page 950 counts as two.
    if (text.size() < size) {
        std::memcpy(slot, text.data(), text.size());
        // The rest of the slot is cleared so that nothing of a longer earlier text stays behind
        // the new one.
        std::memset(slot + text.size(), 0, size - text.size());
        return true;
    }
    window.ShowBox(Format("「%s」的內容過長（%s），無法下單。", {FormatArg(field), FormatArg(plat::Cp950ToUtf8(text))}),
                   "下單訊息(M) - 無法下單", MB_OK | MB_ICONERROR, false);
    return false;
}

bool SideCode(TComposeWindow& window, std::int32_t index, std::string& code)
{
    if (index == 0 || index == 1) {
        code.assign(1, index == 0 ? 'B' : 'S');
        return true;
    }
    // Reached by -1, the inputs' starting value, when no side has been chosen; code is left
    // untouched.
    window.ShowBox(window.Text(30176), window.Text(30177), MB_OK | MB_ICONWARNING, false);
    return false;
}

bool OptionSideCode(TComposeWindow& window, std::int32_t index, std::string& code)
{
    if (index >= 0 && index <= 3) {
        code.assign(1, index <= 1 ? 'B' : 'S');
        return true;
    }
    window.ShowBox(window.Text(30176), window.Text(30177), MB_OK | MB_ICONWARNING, false);
    return false;
}

bool DayOrderPriceAllowed(TComposeWindow& window, const std::string& timeInForce, const std::string& priceType,
                          std::int32_t market, std::int32_t marketToLimit)
{
    // Only the pairs ROD with MKT and ROD with MTL are refused; either price type with another
    // time in force passes.
    if (timeInForce != "ROD" || (priceType != "MKT" && priceType != "MTL"))
        return true;
    window.ShowBox(window.Text(priceType == "MKT" ? market : marketToLimit), window.Text(157), MB_OK | MB_ICONWARNING,
                   false);
    return false;
}

bool PutStockHead(TComposeWindow& window, const TStockOrderInputs& inputs, const std::string& session,
                  records::TOrderInfoRecord& r)
{
    if (!Put(window, r.ProductClass, session, kFieldMarket))
        return false;
    std::string text;
    if (!SideCode(window, inputs.Side, text) || !Put(window, r.Side, text, kFieldSide))
        return false;
    std::string code;
    // An unset resolver counts as a refusal, without a message from here. An empty session fits
    // its slot and reaches the resolver as character 0.
    return inputs.ResolveSymbol && inputs.ResolveSymbol(session.empty() ? 0 : session[0], code) &&
        Put(window, r.SymbolCode, code, kFieldSymbol);
}

bool PutDerivativeHead(TComposeWindow& window, const TDerivativeOrderInputs& inputs, bool optionSides,
                       records::TOrderInfoRecord& r, std::string& side, std::string& quantity)
{
    // The order of side, symbol, quantity decides which message the user sees, as the later checks
    // do not run after a refusal.
    const bool sided = optionSides ? OptionSideCode(window, inputs.Side, side) : SideCode(window, inputs.Side, side);
    if (!sided || !Put(window, r.Side, side, kFieldSide))
        return false;
    std::string code;
    if (!inputs.ResolveSymbol || !inputs.ResolveSymbol(code) || !Put(window, r.SymbolCode, code, kFieldSymbol))
        return false;
    return inputs.CheckQuantity && inputs.CheckQuantity(quantity) && Put(window, r.Quantity, quantity, kFieldQuantity);
}

bool RefuseQuantity(TComposeWindow& window, TEdit* edit, long limit, std::int32_t caption, bool clear)
{
    window.ShowBox(FillText(window.Text(20025), {limit}), window.Text(caption), MB_OK | MB_ICONWARNING, true);
    if (clear)
        edit->Clear();
    // Clearing and focusing happen even when the quiet box was left out because another message is
    // up. The edit must not be null.
    edit->SetFocus();
    return false;
}

bool PriceWarning(TComposeWindow& window, records::ExchangeInfoRecord* exchange, records::SymbolRecord* symbol,
                  const TEdit* price, std::uint8_t& level)
{
    TOrderExch exchangeInfo(exchange);
    TOrdSym orderSymbol(symbol);
    BYTE found = 0;
    const std::string typed = plat::Utf8ToCp950(price->Text());
    // The binding is tested before it is called, since it may be unset. level is written only
    // after the check succeeds, so on false the caller's value stands.
    if (!bookkeep::CheckOrdWarn ||
        !bookkeep::CheckOrdWarn(&exchangeInfo, window.User(), &orderSymbol, &found, typed.c_str()))
        return false;
    level = found;
    return true;
}

long EditNumber(const TEdit* edit, long fallback)
{
    if (!edit)
        return fallback;
    const std::string text = edit->Text();
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    if (first == std::string::npos)
        return fallback;
    const std::string t = text.substr(first, last - first + 1);
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(t.c_str(), &end, 10);
    // The whole trimmed text must be the number: " 12 " gives 12, while "12a", a lone "-" together
    // with other text, or a value too large for long gives fallback.
    return errno == 0 && end && *end == '\0' ? value : fallback;
}

} // namespace orderpanels
