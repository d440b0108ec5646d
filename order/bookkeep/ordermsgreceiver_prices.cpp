// TOrderMsgReceiver: fraction prices and the display shift, the price-limit checks with their
// warnings, and the price texts of orders, tickets and quotes.
#include "order/bookkeep/frameexports.h"
#include "order/bookkeep/ordermsgreceiver.h"
#include "common/orders/pricetexts.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/entrust.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "common/orders/orderreport.h"
#include "common/quotes/symbol.h"
#include "common/quotes/tickbeat.h"
#include "common/records/orderrecords.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using records::CodePageText;
using records::FieldText;

namespace {

// Market kinds whose exchanges have a daily price range without one of their own.
std::string DefaultRange(std::uint8_t marketKind)
{
    // The ending decides how RangeMessage reads the answer: "7.0%" is a percentage of the
    // reference price, while the bare "30" is a distance in points. An empty text means that no
    // range is checked.
    switch (marketKind) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 7:
        return "7.0%";
    case 8:
        return "30";
    default:
        return {};
    }
}

// The value is rounded to the given decimals, not cut, and callers rely on that to remove binary
// noise.
std::string Printed(double value, int decimals)
{
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    return buffer;
}

// substr stops at the end of the text, so a text shorter than the head simply does not match. An
// empty head matches everything, which is why the keyword loops below stop at the row with an
// empty code before they compare.
bool StartsWith(std::string_view text, std::string_view head)
{
    return text.substr(0, head.size()) == head;
}

// The symbol has no points step of the release check: sub-exchange 4, code beginning "AU".
bool WithoutPointsStep(const TOrdSym& symbol)
{
    return symbol.GetKey().sexc == 4 && StartsWith(records::FieldView(symbol.GetKey().sno), "AU");
}

// The names are copied once, and the reference stays valid for the rest of the program. The row is
// not checked, so it must be one of the table's row constants. A row added to the keyword table
// needs an entry here too, or its name comes out empty.
const std::string& KeywordName(int row)
{
    static const std::string names[PriceKeywordCount] = {
        PriceKeywords()[0].Name, PriceKeywords()[1].Name, PriceKeywords()[2].Name,
        PriceKeywords()[3].Name, PriceKeywords()[4].Name, PriceKeywords()[5].Name,
        PriceKeywords()[6].Name, PriceKeywords()[7].Name, PriceKeywords()[8].Name,
    };
    return names[row];
}

std::string TrimBoth(const std::string& text)
{
    return Trim(text);
}

} // namespace

// ---- helpers ----

int TOrderMsgReceiver::ShowPriceBox(const std::string& text, const std::string& caption, UINT flags, bool guarded)
{
    // A guarded box is dropped while another one is up, and the answer is then 0, which is no
    // button's id. A caller that tests for "not IDCANCEL" would take it for consent.
    if (guarded && GetErrMsgStatus())
        return 0;
    // The former status is put back instead of 0, so a box opened from within another does not
    // clear the mark of the outer one.
    const BYTE before = GetErrMsgStatus();
    SetErrMsgStatus(1);
    const HWND owner = application_ ? application_->Handle() : HWND(0);
    const int result = MessageBox(owner, text.c_str(), caption.c_str(), flags | MB_TOPMOST);
    SetErrMsgStatus(before);
    return result;
}

// ---- fraction prices and the display shift ----

bool TOrderMsgReceiver::IsOrderFraction(records::SymbolRecord* orderSymbol) const
{
    if (!orderSymbol)
        return false;
    const TOrdSym symbol(orderSymbol);
    // A shift takes precedence over a denominator: a symbol that has both is treated as a shifted
    // price, not as a fraction.
    return symbol.GetFractionShift() == 0 && symbol.GetDenominator() != 0;
}

// The same rule as IsOrderFraction, read from the quote side, where the shift is the display
// shift.
bool TOrderMsgReceiver::IsQuoteFraction(records::TQuoteSymbolRecord* quote) const
{
    if (!quote)
        return false;
    TFractionSymbol symbol(quote);
    return symbol.GetDisplayShift() == 0 && symbol.GetDenominator() != 0;
}

namespace {

// Splits a coded fraction price into its integer and numerator texts.
void SplitFraction(double price, int decimals, int numeratorDP, std::string* whole, std::string* fraction)
{
    // The digits after the point hold the numerator. With 2 decimals and a numerator of 0
    // decimals, 110.16 gives an epsilon of 0.001 and a factor of 100, so (0.16 + 0.001) * 100 =
    // 16.1 prints as "16" beside the whole "110". The epsilon makes up for a fraction stored
    // slightly too low, and amounts to a tenth of the last printed digit, too little to round it
    // up.
    const double epsilon = 1 / std::pow(10.0, decimals + 1);
    const double factor = std::pow(10.0, std::abs(numeratorDP - decimals));
    const double integer = std::trunc(price);
    const double numerator = (price - integer + epsilon) * factor;
    // Either output may be null when the caller wants just the other part.
    if (whole)
        *whole = Printed(integer, 0);
    if (fraction)
        *fraction = Printed(numerator, numeratorDP);
}

} // namespace

bool TOrderMsgReceiver::TransformOrderFraction(records::SymbolRecord* orderSymbol, double price, std::string* whole,
                                               std::string* fraction) const
{
    if (!orderSymbol)
        return false;
    const TOrdSym symbol(orderSymbol);
    const TFractionString& f = symbol.GetFractionString();
    // Without a fraction the price goes into whole as a plain number. The fraction output is not
    // written, so the caller should have emptied it beforehand; the answer is still true, since
    // false stands for a missing symbol.
    if (symbol.GetFractionShift() != 0 || f.Denominator() == 0) {
        if (whole)
            *whole = FloatToStr(price);
        return true;
    }
    SplitFraction(price, f.DecimalPoint(), f.NumeratorDP(), whole, fraction);
    return true;
}

// Works as TransformOrderFraction does, with the decimals and the shift taken from the quote
// record. Here too the fraction output stays untouched for a price that is not a fraction.
bool TOrderMsgReceiver::TransformQuoteFraction(records::TQuoteSymbolRecord* quote, double price, std::string* whole,
                                               std::string* fraction) const
{
    if (!quote)
        return false;
    TFractionSymbol symbol(quote);
    if (symbol.GetDisplayShift() != 0 || symbol.GetDenominator() == 0) {
        if (whole)
            *whole = FloatToStr(price);
        return true;
    }
    SplitFraction(price, symbol.GetDecimalPoint(), symbol.GetNumeratorDP(), whole, fraction);
    return true;
}

namespace {

// A display price text back in exchange units; nothing for a text that is no number. Written
// without an exponent, so that cutting it to its field can only drop trailing decimals.
std::optional<std::string> Recovered(const TOrdSym& symbol, const std::string& text)
{
    // An empty optional tells the callers to leave their field as it is, so keyword prices pass
    // through unchanged.
    const auto value = PriceValue(text);
    if (!value)
        return std::nullopt;
    return PlainNumberText(symbol.RecoverPoint(*value));
}

// The signed numbers are cast to the key's unsigned fields, so a sub-exchange of -1 is searched as
// 0xFFFF.
records::SymbolRecord* LookUpOrderSymbol(std::int16_t exchange, std::int16_t subExchange, std::string_view code)
{
    if (!brokerlink::FindOrderSymbol)
        return nullptr;
    records::TSymbolKey key{};
    key.exc = static_cast<std::uint16_t>(exchange);
    key.sexc = static_cast<std::uint16_t>(subExchange);
    records::PutField(key.sno, code);
    return brokerlink::FindOrderSymbol(&key);
}

} // namespace

// Turns the prices of a stock ticket from display units back into exchange units, in place. It
// must run once per ticket, because a second run would convert the converted price again.
void TOrderMsgReceiver::ShiftPointRecoveryA(TOrderForm* ticket) const
{
    if (!ticket || ticket->ProductClass != 'S')
        return;
    // Local copies are filled in when the ticket names no exchange, so the ticket's own exchange
    // fields stay as they were.
    std::int16_t exchange = ticket->Exchange, subExchange = ticket->SubExchange;
    if (exchange == 0)
        GetExchangeByTran('S', &exchange, &subExchange, 0);
    const TOrdSym symbol(LookUpOrderSymbol(exchange, subExchange, ticket->Symbol.bytes));
    // Symbols that are unknown or not shifted leave here, and their price texts keep their exact
    // spelling.
    if (!symbol.Record() || symbol.GetFractionShift() == 0)
        return;
    const std::string price = ticket->Price.bytes;
    // The codes "S0" and "T0" are excluded by name before any number is read. A converted price is
    // written with one blank in front, the character that FractionDPText drops again for display;
    // the stop price gets none.
    if (price != "S0" && price != "T0")
        if (const auto text = Recovered(symbol, price))
            ticket->Price = CodePageText(" " + *text);
    if (const auto text = Recovered(symbol, ticket->StopPrice.bytes))
        ticket->StopPrice = CodePageText(*text);
}

// The same conversion as ShiftPointRecoveryA for an order record. The pointer is cast without a
// check, so it must point to a TOrderRecord.
void TOrderMsgReceiver::ShiftPointRecoveryB(void* data) const
{
    auto* record = static_cast<records::TOrderRecord*>(data);
    if (!record || record->ProductClass != 'S')
        return;
    std::int16_t exchange = record->Exchange, subExchange = record->SubExchange;
    if (exchange == 0)
        GetExchangeByTran('S', &exchange, &subExchange, 0);
    const TOrdSym symbol(LookUpOrderSymbol(exchange, subExchange, records::FieldView(record->Symbol)));
    if (!symbol.Record() || symbol.GetFractionShift() == 0)
        return;
    const std::string price(records::FieldView(record->Price));
    // The prices here are fixed-width fields, read through FieldView and written through PutField,
    // but follow the same rules as on the ticket.
    if (price != "S0" && price != "T0")
        if (const auto text = Recovered(symbol, price))
            records::PutField(record->Price, " " + *text);
    if (const auto text = Recovered(symbol, std::string(records::FieldView(record->StopPrice))))
        records::PutField(record->StopPrice, *text);
}

// ---- price-limit checks ----

BYTE TOrderMsgReceiver::PercentCheck(TOrderExch* exchange, TOrdSym* orderSymbol, const char* price,
                                     std::int32_t upPercent, std::int32_t downPercent, BYTE beyond) const
{
    const std::string text = price ? price : "";
    const auto value = PriceValue(text);
    // A keyword price has no number to measure and passes with 0; a text that is neither number
    // nor keyword answers 3, meaning that it could not be checked.
    if (!value)
        return PriceKeywordByName(text) >= 0 ? 0 : 3;
    if (!orderSymbol)
        return 3;
    const TTickBeat tick(orderSymbol->GetTickBeatRecord());
    const int decimals = orderSymbol->GetFractionString().DecimalPoint();
    // Price and limits are compared as integers at the symbol's decimals, so noise in the doubles
    // cannot push a price that sits on the limit over it.
    const std::int64_t p = PriceAsInteger(*value, decimals);
    const double ref = orderSymbol->GetReferencePrice();
    // Both percentages are positive distances from the reference price. With a reference of 50 and
    // 7 percent each way the limits are 53.5 and 46.5 before they are moved to the nearest tick.
    const double up = tick.OffsetTicks(ref * (1 + upPercent * 0.01), TTickBeat::AlignNearest, 0);
    const double down = tick.OffsetTicks(ref * (1 - downPercent * 0.01), TTickBeat::AlignNearest, 0);
    // The limits themselves still pass. The caller chooses the code for a price beyond them, so
    // the release check can answer 1 and the over-limit check 2.
    if (p > PriceAsInteger(up, decimals) || p < PriceAsInteger(down, decimals))
        return beyond;
    (void)exchange;
    return 0;
}

// Answers 0 for a price that passes or has no rule, 1 for one beyond the release limits, and 3 for
// one that cannot be checked.
BYTE TOrderMsgReceiver::CheckReleaseLimit(TOrderExch* exchange, TOrdSym* orderSymbol, const char* price) const
{
    if (!exchange)
        return 3;
    const std::int32_t up = exchange->GetReleaseUpPercent(), down = exchange->GetReleaseDownPercent();
    // One percentage of 0 is enough to switch the whole check off, the points step included.
    if (!exchange->Record() || up == 0 || down == 0)
        return 0;
    const BYTE result = PercentCheck(exchange, orderSymbol, price, up, down, 1);
    // Keyword prices end here: PercentCheck gave them 0, but they have no number. The step below
    // dereferences PriceValue without a test and depends on this return. It can also rely on the
    // symbol, because a numeric price without one has already come back as 3.
    if (result != 0 || !PriceValue(price ? price : ""))
        return result;
    const std::int32_t points = exchange->GetReleaseAmount();
    if (points != 0 && !WithoutPointsStep(*orderSymbol)) {
        const int decimals = orderSymbol->GetFractionString().DecimalPoint();
        // With a reference price of 100 and 5 points, 105 passes and 105.5 answers 1, even where
        // the percentage limits would have let it through.
        if (PriceAsInteger(*PriceValue(price), decimals) >
            PriceAsInteger(orderSymbol->GetReferencePrice() + points, decimals))
            return 1;
    }
    return 0;
}

// A price beyond the limits answers 2. An exchange without a record answers 3 here, while
// CheckReleaseLimit lets it pass with 0.
BYTE TOrderMsgReceiver::CheckOverLimit(TOrderExch* exchange, TOrdSym* orderSymbol, const char* price) const
{
    if (!exchange || !exchange->Record())
        return 3;
    const std::int32_t up = exchange->GetOverLimitUpPercent(), down = exchange->GetOverLimitDownPercent();
    if (up == 0 || down == 0)
        return 0;
    return PercentCheck(exchange, orderSymbol, price, up, down, 2);
}

// Returns whether the order may go on, and stores the code of the deciding check in level. The
// over-limit check runs after the release check has passed with 0, so one call shows at most one
// box. A release result of 3 skips both branches and refuses without a box.
bool TOrderMsgReceiver::CheckOrdWarn(TOrderExch* exchange, records::AccountRecord* account, TOrdSym* orderSymbol,
                                     BYTE* level, const char* price)
{
    BYTE a = CheckReleaseLimit(exchange, orderSymbol, price);
    bool result = false;
    if (a == 1) {
        // Bit 8 of the account's authority decides whether the user may confirm a price beyond the
        // release limits. Without an account the answer is no.
        const bool allowed = account && (account->Authority & 8) != 0;
        std::string lines = Format("1.下單委託價格高於平盤價 %d%%。\n", exchange->GetReleaseUpPercent()) +
            Format("2.下單委託價格低於平盤價 %d%%。\n", exchange->GetReleaseDownPercent());
        const std::int32_t points = exchange->GetReleaseAmount();
        // The third line follows the same symbol rule as CheckReleaseLimit, so the user is not
        // told of a points limit that was not applied.
        if (points > 0 && !WithoutPointsStep(*orderSymbol))
            lines += Format("3.下單委託價格超過平盤價上、下 %d 元。\n", points);
        std::string text;
        int answer;
        if (allowed) {
            text = "您所輸入的個股下單委託價格已超出以下標準:\n" + lines + "(請確認是否已向主管機關申請放行)\n" +
                "若點選「確定」則繼續進行下單委託，點選「取消」則取消下單委託。";
            // The box is not guarded on purpose of the test below: a suppressed box would return
            // 0, and since that differs from IDCANCEL it would count as consent.
            answer = ShowPriceBox(text, "下單訊息 - 放行單", MB_OKCANCEL, false);
        } else {
            text = "您所輸入的個股下單委託價格已超出以下標準:\n(需本公司營業員向主管機關提出申請放行下單)\n" + lines +
                "(請電洽您的營業員申請放行下單)\n";
            answer = ShowPriceBox(text, "下單訊息 - 放行單", MB_OK, false);
        }
        // Without the authority the box has just an OK button and merely informs; the order is
        // refused whatever is pressed.
        result = allowed && answer != IDCANCEL;
    } else if (a == 0) {
        // From here on a holds the over-limit result, and that is what level receives.
        a = CheckOverLimit(exchange, orderSymbol, price);
        if (a == 2) {
            const std::string text = Format("您所輸入的個股下單委託價格，高於平盤價 %d%% 或低於平盤價 %d%%\n",
                                            exchange->GetOverLimitUpPercent(), exchange->GetOverLimitDownPercent()) +
                "若點選「確定」則繼續進行下單委託, 點選「取消」則取消下單委託。";
            result = ShowPriceBox(text, "下單訊息 - 超限單", MB_OKCANCEL, false) != IDCANCEL;
        } else {
            // A 0 lets the order go on without a box; a 3, for a price that could not be checked,
            // refuses it.
            result = a != 3;
        }
    }
    if (level)
        *level = a;
    return result;
}

// The result does not tell whether values were written but whether they are current: session state
// 1 and a price date equal to the trade date. The limits are written in either case, and
// TicketPriceRequest uses them without looking at the result. A missing exchange or symbol leaves
// both outputs untouched.
bool TOrderMsgReceiver::AssignCeilFloor(records::SymbolRecord* orderSymbol, double* ceiling, double* floor,
                                        records::ExchangeInfoRecord* exchange) const
{
    if (!exchange || !orderSymbol)
        return false;
    const TOrdSym symbol(orderSymbol);
    const TOrderExch exch(exchange);
    if (ceiling)
        *ceiling = symbol.GetCeiling();
    if (floor)
        *floor = symbol.GetFloor();
    return exch.GetSessionState() == 1 && symbol.GetPriceDate() == exch.GetTradeDate();
}

bool TOrderMsgReceiver::IsInitialPublicOffering(records::SymbolRecord* orderSymbol) const
{
    if (!orderSymbol)
        return false;
    const TOrdSym symbol(orderSymbol);
    // A spread this wide is taken as a sign that no real price limits apply: a ceiling of 9999
    // over a floor of 0.01 leaves 9998.99, which is more than 9000. TicketPriceRequest then sets
    // no limits. A ceiling of 0 does not count.
    return symbol.GetCeiling() != 0 && symbol.GetCeiling() - symbol.GetFloor() > 9000;
}

// An empty answer means that the price is inside the range or that there is nothing to measure it
// by; otherwise the answer is the warning in UTF-8. The price rule requests and InsideUpDownRange
// share this method.
std::string TOrderMsgReceiver::RangeMessage(records::ExchangeInfoRecord* exchange, records::SymbolRecord* orderSymbol,
                                            double price) const
{
    if (!exchange)
        return {};
    const TOrderExch exch(exchange);
    std::string range = plat::Cp950ToUtf8(exch.GetLimitRangeText().bytes);
    // The exchange's own text comes first and the default for its market kind fills in for an
    // empty one.
    if (range.empty())
        range = DefaultRange(exch.GetMarketKind());
    range = Trim(range);
    // A text of "0" switches the range off, and because it is not empty it also keeps the default
    // from taking its place.
    if (range.empty() || range == "0")
        return {};
    const bool percent = range.back() == '%';
    if (percent)
        range.pop_back();
    const auto limit = PriceValue(range);
    if (!limit) // a rule the exchange record does not spell as a number sets no range
        return {};
    // The reference stays 0 without a symbol, which ends the check further down with no message.
    double ref = 0;
    if (orderSymbol) {
        const TOrdSym symbol(orderSymbol);
        // A range in points is measured from the last price, unless the quote record offers a
        // usable value in field 53.
        if (!percent) {
            ref = symbol.GetLastPrice();
            if (pricelink::FindSymbol) {
                // GetKey's result is copied, so setting the sub-exchange for the quote lookup does
                // not alter the symbol's own key.
                records::TSymbolKey key = symbol.GetKey();
                key.sexc = 0xFFFF;
                if (records::TQuoteSymbolRecord* quote = pricelink::FindSymbol(&key)) {
                    TSymbol quoteSymbol(quote);
                    const double settlement = quoteSymbol.GetValue(53);
                    // Values that are not finite, or are practically 0, are ignored and the last
                    // price stays in force.
                    if (std::isfinite(settlement) && settlement >= 0.001)
                        ref = settlement;
                }
            }
        } else if (exch.GetSessionState() == 3 || symbol.GetPriceDate() < exch.GetTradeDate()) {
            // In session state 3, or while the record's price date is older than the trade date, a
            // percentage is measured from the last price; otherwise the reference price applies.
            ref = symbol.GetLastPrice();
        } else {
            ref = symbol.GetReferencePrice();
        }
    }
    // Written as a negation so that NaN is turned away together with 0 and negative values; this
    // also keeps the division below from dividing by 0.
    if (!(ref > 0))
        return {};
    // With a reference of 50, a price of 54 deviates by 4 / 50 * 100 = 8 percent and exceeds a
    // limit of 7. In points the same price deviates by 4.
    const double deviation = percent ? std::fabs(price - ref) / ref * 100 : std::fabs(price - ref);
    // A price right at the limit stays inside it: 53.5 against 50 is 7.000000000000001 %.
    if (deviation <= *limit + 1e-9 * std::max(1.0, *limit))
        return {};
    return percent ? Format("超過價格幅度：%.2f%%！\n\n", *limit) : Format("超過價差範圍：%.2f 點！\n\n", *limit);
}

// Also true when no range could be determined. The buffer is written just for a price outside the
// range, and then in the code page, not in UTF-8.
bool TOrderMsgReceiver::InsideUpDownRange(records::ExchangeInfoRecord* exchange, records::SymbolRecord* orderSymbol,
                                          double price, char* buffer) const
{
    const std::string message = RangeMessage(exchange, orderSymbol, price);
    if (message.empty())
        return true;
    if (buffer)
        CopyOutText(plat::Utf8ToCp950(message), buffer);
    return false;
}

// ---- price texts ----

std::string TOrderMsgReceiver::FractionDPText(const std::string& price, records::SymbolRecord* orderSymbol,
                                              BYTE mode) const
{
    // Keywords and prices without a symbol come back exactly as they were, any leading blank
    // included.
    if (!orderSymbol || !IsNumericPrice(price))
        return price;
    std::string working = price;
    // At most one leading character is dropped, such as the blank that stands before a stored
    // price: " 53.5" becomes "53.5".
    if (!working.empty() && !(working[0] >= '1' && working[0] <= '9'))
        working.erase(0, 1);
    const TOrdSym symbol(orderSymbol);
    const TFractionString& f = symbol.GetFractionString();
    if (symbol.GetFractionShift() == 0 && f.Denominator() != 0) {
        const auto value = PriceValue(working);
        if (!value)
            return {};
        // The price is rounded to the symbol's decimals first and the fraction is judged on that
        // text. With 2 decimals, 110.0000001 becomes "110.00" and is shown as "110" rather than as
        // a fraction with a numerator of 0.
        const std::string printed = Printed(*value, f.DecimalPoint());
        const double whole = std::trunc(*PriceValue(printed));
        if (*PriceValue(printed) - whole > 0) {
            // The formatter is a copy because the symbol's own fraction settings are held through
            // a const reference.
            TFractionString formatter = f;
            working = formatter.FormatText(printed);
        } else {
            working = Printed(whole, 0);
        }
    } else if (symbol.GetFractionShift() != 0) {
        const auto value = PriceValue(working);
        if (!value)
            return {};
        // Mode 0 turns exchange units into display units and mode 1 does the reverse. Another mode
        // keeps the value, though it is still printed anew.
        const double shown = mode == 0 ? symbol.ShiftPoint(*value) : mode == 1 ? symbol.RecoverPoint(*value) : *value;
        working = PlainNumberText(shown);
    }
    return working;
}

std::string TOrderMsgReceiver::OrdPriceText(const std::string& price, records::SymbolRecord* orderSymbol,
                                            BYTE mode) const
{
    if (IsNumericPrice(price))
        return FractionDPText(price, orderSymbol, mode);
    // A text with a point that is still no number cannot be a keyword, so it is given up before
    // the table is searched.
    if (price.find('.') != std::string::npos)
        return "--";
    const TPriceKeyword* rows = PriceKeywords();
    // The first matching row wins, so the order of the table counts. A row matches by its code at
    // the start of the price or by its full name.
    for (int i = 0; rows[i].Code[0]; ++i)
        if (StartsWith(price, rows[i].Code) || price == rows[i].Name)
            return rows[i].Name;
    return "--";
}

std::string TOrderMsgReceiver::OrdLimitPriceText(const std::string& price, records::SymbolRecord* orderSymbol,
                                                 BYTE mode) const
{
    if (IsNumericPrice(price))
        return FractionDPText(price, orderSymbol, mode);
    std::string text = price;
    const TPriceKeyword* rows = PriceKeywords();
    // The two market rows are left out, so their codes stay visible as written. The loop does not
    // stop at a match, so the last matching row wins. It compares against price and not text, so a
    // name already put in cannot match again. Unlike OrdPriceText, an unknown text is returned
    // instead of "--".
    for (int i = 0; rows[i].Code[0]; ++i)
        if (i != KeywordMarket && i != KeywordMarketBlank && StartsWith(price, rows[i].Code))
            text = rows[i].Name;
    return text;
}

// Null counts as an empty price, and the result is returned without touching the buffer argument.
// The next two methods work the same way.
std::string TOrderMsgReceiver::FormatOrdPrice(const char* price, char*, records::SymbolRecord* orderSymbol,
                                              BYTE mode) const
{
    return OrdPriceText(price ? price : "", orderSymbol, mode);
}

std::string TOrderMsgReceiver::FormatOrdLimitPrice(const char* price, char*, records::SymbolRecord* orderSymbol,
                                                   BYTE mode) const
{
    return OrdLimitPriceText(price ? price : "", orderSymbol, mode);
}

std::string TOrderMsgReceiver::GetOrdFractionDPFormatPrice(const char* price, char*, records::SymbolRecord* orderSymbol,
                                                           BYTE mode) const
{
    return FractionDPText(price ? price : "", orderSymbol, mode);
}

std::string TOrderMsgReceiver::FormatQuotePriceEx(const char* price, char*, const char* priceType,
                                                  records::SymbolRecord* orderSymbol, BYTE mode) const
{
    const std::string text = price ? price : "";
    // Numbers go through the symbol's fraction and shift rules whatever the price type says.
    if (IsNumericPrice(text))
        return FractionDPText(text, orderSymbol, mode);
    const std::string type = priceType ? priceType : "";
    // What is left is no number, so the symbol is not needed and null is passed. An empty type is
    // treated as a limit price, which keeps unknown texts, while the other types show "--" for
    // them.
    return type.empty() || type == kPriceTypeLMT ? OrdLimitPriceText(text, nullptr, 0) : OrdPriceText(text, nullptr, 0);
}

std::string TOrderMsgReceiver::GetQuoteFractionDPFormatPrice(const char* price, char*,
                                                             records::TQuoteSymbolRecord* quote) const
{
    const std::string text = price ? price : "";
    if (!quote || !IsNumericPrice(text))
        return text;
    std::string working = text;
    if (!working.empty() && !(working[0] >= '1' && working[0] <= '9'))
        working.erase(0, 1);
    TFractionSymbol symbol(quote);
    // A shifted quote price is not converted here, unlike in FractionDPText; it just loses its
    // leading character.
    if (symbol.GetDisplayShift() != 0 || symbol.GetDenominator() == 0)
        return working;
    const auto value = PriceValue(working);
    if (!value)
        return {};
    // Rounding comes before the test for a fraction, for the same reason as in FractionDPText.
    const std::string printed = Printed(*value, symbol.GetDecimalPoint());
    const double whole = std::trunc(*PriceValue(printed));
    if (*PriceValue(printed) - whole > 0)
        return symbol.Fraction().FormatText(printed);
    return Printed(whole, 0);
}

// The quote-side twin of FormatQuotePriceEx: numbers are formatted by the quote record, keywords
// by the same choice of price type.
std::string TOrderMsgReceiver::FormatQuotePrice(const char* price, char* buffer, const char* priceType,
                                                records::TQuoteSymbolRecord* quote) const
{
    const std::string text = price ? price : "";
    if (IsNumericPrice(text))
        return GetQuoteFractionDPFormatPrice(price, buffer, quote);
    const std::string type = priceType ? priceType : "";
    return type.empty() || type == kPriceTypeLMT ? OrdLimitPriceText(text, nullptr, 0) : OrdPriceText(text, nullptr, 0);
}

std::string TOrderMsgReceiver::OrderKeywordPriceText(records::EntrustRecord* report, records::SymbolRecord* orderSymbol,
                                                     BYTE mode) const
{
    const TEntrust order(report);
    const std::string price = order.GetPrice().bytes;
    if (IsNumericPrice(price))
        return FractionDPText(price, orderSymbol, mode);
    const TPriceKeyword* rows = PriceKeywords();
    for (int i = 0; rows[i].Code[0]; ++i) {
        if (!StartsWith(price, rows[i].Code) && price != rows[i].Name)
            continue;
        // This row's name is shown just for an order of the MKT type; for another type the stored
        // price comes back unchanged.
        if (i == KeywordMarketBlank && order.GetPriceType().bytes != kPriceTypeMKT)
            return price;
        return rows[i].Name;
    }
    return "--";
}

// Copies the text as it stands and compares it with no limit; null writes an empty text.
void TOrderMsgReceiver::CheckFloorCeilPrice(const char* text, char* buffer) const
{
    if (!buffer)
        return;
    CopyOutText(text ? text : "", buffer);
}

// Works in two stages: the product class may settle the text alone, and if it leaves nothing, the
// price type decides.
std::string TOrderMsgReceiver::FormatOrdPriceExA(records::EntrustRecord* report, char*, std::int32_t flag) const
{
    const TEntrust order(report);
    // With the flag set, an order that has no filled quantity shows "--" whatever its price is.
    if (flag != 0 && order.GetFilledQty() == 0)
        return "--";
    const std::string price = order.GetPrice().bytes;
    std::string out;
    if (order.GetProductClass() == 'F') {
        out = KeywordName(KeywordFixed);
    } else if (order.GetProductClass() == 'S') {
        if (const auto value = PriceValue(price)) {
            // The symbol is reached through the report entry that owns the record, so a record
            // without an owner gets no fraction or shift treatment from here.
            const TOrderReport item(report ? static_cast<records::ReportEntry*>(report->Owner) : nullptr);
            if (records::SymbolRecord* leg = item.GetLegSymbolRecord(0)) {
                const TOrdSym symbol(leg);
                TFractionString f = symbol.GetFractionString();
                if (symbol.GetFractionShift() == 0 && f.Denominator() != 0) {
                    f.SetTrimZeros(1);
                    out = f.FormatText(Printed(*value, f.DecimalPoint()));
                } else if (symbol.GetFractionShift() != 0) {
                    out = PlainNumberText(symbol.ShiftPoint(*value));
                }
            }
        } else {
            out = OrderKeywordPriceText(report, nullptr, 0);
        }
    }
    // A stock price with neither fraction nor shift has produced nothing so far and goes on to the
    // price type, as do the product classes not handled above.
    if (!out.empty())
        return out;
    const std::string compound = order.GetCompoundCode().bytes;
    // A compound code of ten characters that ends in '-' puts a minus before a positive price.
    if (compound.size() == 10 && compound[9] == '-' && PriceValue(price).value_or(0) > 0)
        out = "-";
    const std::string type = order.GetPriceType().bytes;
    std::string second;
    if (type == kPriceTypeLMT) {
        second = OrdLimitPriceText(price.empty() ? "--" : price, nullptr, 0);
    } else if (type == kPriceTypeMKT || (type.empty() && price == " 0")) {
        // The keyword name is assigned, not appended, so it replaces a minus set above.
        out = KeywordName(KeywordMarket);
    } else if (type == kPriceTypeMTL) {
        out = KeywordName(KeywordRangeMarket);
    } else {
        std::string text = price;
        // A record with an empty price borrows the price of the main order in its report entry.
        if (text.empty() && report && report->Owner)
            text = TEntrust(TOrderReport(static_cast<records::ReportEntry*>(report->Owner)).GetEntrustRecord())
                       .GetPrice()
                       .bytes;
        second = OrdPriceText(text, nullptr, 0);
    }
    // Trimming removes the leading blank of a stored price, so a minus and " 12.5" join to
    // "-12.5".
    return out + TrimBoth(second);
}

// Without a ticket the answer is null and the buffer is not written. The order of decisions
// resembles FormatOrdPriceExA, but the symbol is looked up from the ticket's fields.
char* TOrderMsgReceiver::FormatOrdPriceExB(TOrderForm* ticket, char* buffer) const
{
    if (!ticket)
        return nullptr;
    const std::string price = ticket->Price.bytes;
    if (ticket->ProductClass == 'F')
        return CopyOutText(price == " 0" ? KeywordName(KeywordFixed) : price, buffer);
    if (ticket->ProductClass == 'S') {
        if (records::SymbolRecord* found =
                LookUpOrderSymbol(ticket->Exchange, ticket->SubExchange, ticket->Symbol.bytes)) {
            const TOrdSym symbol(found);
            TFractionString f = symbol.GetFractionString();
            if (symbol.GetFractionShift() == 0 && f.Denominator() != 0) {
                const auto value = PriceValue(price);
                return CopyOutText(value ? f.FormatText(Printed(*value, f.DecimalPoint())) : std::string(), buffer);
            }
            // A symbol that is not found, or has neither fraction nor shift, falls through to the
            // price type rules below.
            if (symbol.GetFractionShift() != 0) {
                const auto value = PriceValue(price);
                return CopyOutText(value ? PlainNumberText(symbol.ShiftPoint(*value)) : std::string(), buffer);
            }
        }
    }
    std::string out, second;
    const std::string leg = ticket->SecondLeg.bytes;
    // The sign comes from the last character of the second leg, '2' or '-', and applies to
    // positive prices; an empty leg is tested first because back() needs a character.
    const bool minus = !leg.empty() && (leg.back() == '2' || leg.back() == '-') && PriceValue(price).value_or(0) > 0;
    const std::string type = ticket->PriceType.bytes;
    if (type == kPriceTypeLMT) {
        if (minus)
            out = "-";
        second = OrdLimitPriceText(price, nullptr, 0);
    } else if (type == kPriceTypeMTL) {
        // The keyword name stands alone here, without the minus the other branches may add.
        out = KeywordName(KeywordRangeMarket);
    } else {
        if (minus)
            out = "-";
        second = OrdPriceText(price, nullptr, 0);
    }
    return CopyOutText(out + TrimBoth(second), buffer);
}

// Shows what an order was filled at: the record's own match price for a filled stock order with
// one symbol, one average per leg for an order with two symbols, and a single average otherwise.
// "--" stands for a missing price.
std::string TOrderMsgReceiver::TrimMaPrice(records::ReportEntry* entry, char*) const
{
    const TOrderReport item(entry);
    records::EntrustRecord* main = item.GetEntrustRecord();
    if (!main)
        return "--";
    const TEntrust order(main);
    const TOrdSym symbol(item.GetLegSymbolRecord(0));
    const int decimals = symbol.GetFractionString().DecimalPoint();
    const bool stock = order.GetProductClass() == 'S';
    const bool shifted = symbol.GetFractionShift() != 0;
    const bool fraction = !shifted && symbol.GetDenominator() != 0;
    auto fractionText = [&](double value) {
        TFractionString f = symbol.GetFractionString();
        f.SetTrimZeros(1);
        return f.FormatText(Printed(value, decimals));
    };
    // For a single stock the match price in the record is used as it is and the list of fills is
    // not read.
    if (stock && order.GetFilledQty() > 0 && !entry->SecondSymbolRecord) {
        const std::string fill = Trim(order.GetMatchPrice().bytes);
        if (shifted) {
            const auto value = PriceValue(fill);
            return value ? PlainNumberText(symbol.ShiftPoint(*value)) : std::string();
        }
        if (!fraction)
            return OrdPriceText(fill, nullptr, 0);
        if (fill.empty())
            return {};
        const auto value = PriceValue(fill);
        return value ? fractionText(*value) : std::string();
    }
    const std::int32_t fills = records::RecordListCount(entry->Fills);
    auto fillPrice = [](const records::EntrustRecord* r) {
        // The price in Price113 is preferred and Price is used when that field is blank. A text
        // that cannot be read counts as 0 in the sums.
        const std::string text = Trim(std::string(records::FieldView(r->Price113)));
        return PriceValue(text.empty() ? std::string(records::FieldView(r->Price)) : text).value_or(0);
    };
    const std::string secondLeg = order.GetSecondLeg().bytes;
    if (entry->SecondSymbolRecord && !secondLeg.empty()) {
        // Without any fill records a filled stock order still shows its match price; otherwise
        // both lines get their dashes.
        if (fills == 0) {
            if (stock && order.GetFilledQty() > 0)
                return OrdPriceText(Trim(order.GetMatchPrice().bytes), nullptr, 0);
            return "--\r--";
        }
        const std::string firstCode = order.GetSymbol().bytes;
        const std::size_t cut = secondLeg.find('_');
        // The second code is what follows the underscore; without one it stays empty and no fill
        // can be assigned to the second leg.
        const std::string secondCode = cut == std::string::npos ? std::string() : secondLeg.substr(cut + 1);
        double qty[2] = {0, 0}, amount[2] = {0, 0};
        for (std::int32_t i = 0; i < fills; ++i) {
            const auto* r = static_cast<const records::EntrustRecord*>(records::RecordListItem(entry->Fills, i));
            if (!r)
                continue;
            const std::string code(records::FieldView(r->Symbol));
            // The first leg needs an equal code, while for the second the fill's code must begin
            // the text after the underscore, so "PQR" fits "PQR2". An empty code would begin any
            // text and is ruled out. Fills that fit neither leg are left out of the sums.
            const int leg = code == firstCode ? 0 : StartsWith(secondCode, code) && !code.empty() ? 1 : -1;
            if (leg < 0)
                continue;
            qty[leg] += r->MatchedQty;
            amount[leg] += fillPrice(r) * r->MatchedQty;
        }
        // The average is weighted by quantity: 2 at 10 and 1 at 13 give 33 / 3 = 11. A leg without
        // quantity shows dashes, which also avoids dividing by 0.
        auto average = [&](int leg) { return qty[leg] > 0 ? Printed(amount[leg] / qty[leg], decimals) : "--"; };
        return average(0) + "\r" + average(1);
    }
    if (fills == 0)
        return "--";
    const bool compound = IsCompoundEntrustB(main);
    double qty = 0, amount = 0;
    for (std::int32_t i = 0; i < fills; ++i) {
        const auto* r = static_cast<const records::EntrustRecord*>(records::RecordListItem(entry->Fills, i));
        if (!r)
            continue;
        const double value = fillPrice(r) * r->MatchedQty;
        // For a compound order the average is the price of leg 2 minus that of leg 1, and the
        // quantity is counted on leg 1 alone. Fills of 2 at 10 on leg 1 and 2 at 13 on leg 2 give
        // -20 + 26 = 6, divided by 2, so 3.
        if (compound && r->LegNo == 1) {
            qty += r->MatchedQty;
            amount -= value;
        } else if (compound && r->LegNo == 2) {
            amount += value;
        } else {
            qty += r->MatchedQty;
            amount += value;
        }
    }
    // The quantity can be 0 although fills exist, for instance when a compound order has fills on
    // leg 2 but none on leg 1 yet.
    if (!(qty > 0))
        return "--";
    const double avg = amount / qty;
    if (symbol.GetDenominator() != 0)
        return fractionText(avg);
    if (shifted)
        return PlainNumberText(symbol.ShiftPoint(avg));
    // Four decimals are printed so that a point is present; the loop stops there at the latest,
    // and the zeros of a whole number survive. "100.0000" shrinks to "100." and then to "100", and
    // "12.5000" to "12.5".
    std::string text = Printed(avg, 4);
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

std::string TOrderMsgReceiver::FormatFloat(float value, char*) const
{
    return FloatFigureText(value);
}

// The text is assigned to the caller's string, replacing what it held; with a null result nothing
// is done.
void TOrderMsgReceiver::BindNatureNumber(std::string* result, BYTE power, BYTE width, std::int32_t integer,
                                         double fraction) const
{
    if (result)
        *result = BindNatureText(power, width, integer, fraction);
}
