#include "common/orders/pricerule.h"

#include "common/orders/pricetexts.h"

#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"

#include <cmath>

namespace orders {

const char* const kPriceConfirmTail = "\n\n按\"確定\"繼續下單，按\"取消\"修改價格。";

namespace {

// Language texts of the refusals: the caption of a price that is no number, the "price text"
// line, the message of a price of 0 or below, and the question's caption.
constexpr int kTextBadPrice = 30175;
constexpr int kTextPriceLine = 20031;
constexpr int kTextNotPositive = 20408;
constexpr int kTextAskLine = 20286;
// The same refusal of a number typed in a second edit.
constexpr int kTextSecondBadPrice = 32257;
constexpr int kTextSecondPriceLine = 20284;
// The caption of a fraction price, and the numerator's refusals (below 0, not below the
// denominator).
constexpr int kTextFractionLine = 20285;
constexpr int kTextNumeratorNegative = 20411;
constexpr int kTextNumeratorTooLarge = 20410;
constexpr std::int32_t kNoInteger = -9999;

std::string Text(const TPriceRequest& request, int id)
{
    return request.Texts ? request.Texts(id) : std::string();
}

TPriceCheck Accepted(std::string code, std::optional<double> price = std::nullopt)
{
    TPriceCheck check;
    check.Verdict = TPriceVerdict::Accepted;
    check.Code = std::move(code);
    check.Price = price;
    return check;
}

TPriceCheck Refused(TPriceRefusal why, std::string message, std::string caption, bool clear = false,
                    bool guarded = true)
{
    TPriceCheck check;
    check.Refusal = why;
    check.Message = std::move(message);
    check.Caption = std::move(caption);
    check.ClearText = clear;
    check.FocusText = clear;
    check.Guarded = guarded;
    return check;
}

TPriceCheck Accepted(std::string code, const char* priceType)
{
    TPriceCheck check = Accepted(std::move(code));
    check.PriceType = priceType;
    return check;
}

// A number the derivatives' and the plain rule take: one not written with "+".
std::optional<double> UnsignedNumber(const std::string& text)
{
    if (text.empty() || text[0] == '+')
        return std::nullopt;
    return PriceValue(text);
}

// A text that is no number, refused with the texts of the edit it was typed in; cleared.
TPriceCheck NoNumber(const TPriceRequest& request, const std::string& t)
{
    return Refused(TPriceRefusal::NotNumber, Text(request, request.SecondTexts ? kTextSecondBadPrice : kTextBadPrice),
                   FillText(Text(request, request.SecondTexts ? kTextSecondPriceLine : kTextPriceLine), {t}), true);
}

// The accepted number as the order code carries it: the shortest decimal text, and for a small
// non-zero number at most eight decimals, never with an exponent.
std::string Reformatted(double value)
{
    if (value == 0 || std::fabs(value) >= 0.05)
        return PlainNumberText(value);
    return FormatFloat("0.########", value);
}

// The tick message of a number off its tick, numbered from counter; nothing for one on its tick.
// offTable: the line of a number the table has no band for.
std::string OffTickMessage(const TPriceTicks& ticks, double price, int& counter,
                           const char* offTable = "%d. 價格檔數錯誤！\n\n")
{
    if (ticks.IsOnTick(price))
        return {};
    double low = 0, high = 0, size = 0;
    // Only the band that holds the price is named.
    if (ticks.Band(price, low, high, size) && low <= price && price < high) {
        const int d = ticks.DecimalPoint();
        return Format("%d. 價格檔數錯誤：價格範圍(%.*f ~ %.*f)，跳動檔數(%.*f)\n\n", ++counter, d, low, d, high, d,
                      size);
    }
    return Format(offTable, ++counter);
}

std::string LimitMessage(const TPriceTicks& ticks, const TPriceLimits& limits, double price, int& counter)
{
    const double ceiling = ticks.Nearest(limits.Ceiling);
    const double floor = ticks.Nearest(limits.Floor);
    const int d = ticks.DecimalPoint();
    const std::int64_t p = PriceAsInteger(price, d);
    // Equal limits are no limits (a symbol without them).
    if (ceiling == floor || (p <= PriceAsInteger(ceiling, d) && p >= PriceAsInteger(floor, d)))
        return {};
    return Format("%d. 商品:%s,超過漲跌停價：%.*f ~ %.*f\n\n", ++counter, limits.SymbolName, d, floor, d, ceiling);
}

// The price stands, but the trader is asked first when any check had something to say.
TPriceCheck AskedWhenAny(TPriceCheck check, const std::string& messages, std::string caption)
{
    if (!messages.empty()) {
        check.Verdict = TPriceVerdict::Ask;
        check.Message = messages + kPriceConfirmTail;
        check.Caption = std::move(caption);
    }
    return check;
}

} // namespace

TPriceCheck CheckTicketPrice(const TPriceRequest& request)
{
    const std::string t = TrimLeft(request.Text);
    const std::string name = plat::Utf8ToCp950(t);
    const TPriceKeyword* rows = PriceKeywords();
    for (int i = 0; rows[i].Code[0]; ++i) {
        const bool byName = name == rows[i].Name;
        if (!byName && t != rows[i].Code)
            continue;
        if (i == KeywordMarket || i == KeywordMarketBlank) {
            if (request.Market == 'C')
                return Accepted(rows[KeywordMarket].Code);
            break; // the number test refuses it
        }
        // The range market price is no ticket price, and "0" is the number 0 rather than flat.
        if (i == KeywordRangeMarket || (i == KeywordFlat && !byName))
            break;
        if ((i == KeywordLimitUp || i == KeywordLimitDown) && byName && !request.LimitKeywords) {
            TPriceCheck check = Refused(TPriceRefusal::LimitKeyword, "價位不允許漲跌停價位!!", "ERROR", false, false);
            check.Code = rows[i].Name;
            return check;
        }
        return Accepted(rows[i].Code);
    }

    const std::string line = FillText(Text(request, kTextPriceLine), {t});
    const auto value = PriceValue(t);
    // A text that is no number is refused as such, not as a price below zero; the text stays for
    // the trader to mend.
    if (!value)
        return Refused(TPriceRefusal::NotNumber, Text(request, kTextBadPrice), line);
    if (*value <= 0)
        return Refused(TPriceRefusal::NotPositive, FillText(Text(request, kTextNotPositive), {PlainNumberText(*value)}),
                       line);
    if (t[0] == '+')
        return Refused(TPriceRefusal::LeadingPlus, Text(request, kTextBadPrice), line, true);

    // The number goes on as typed.
    TPriceCheck check = Accepted(" " + t, value);
    if (!request.Ticks)
        return check;
    int counter = 0;
    std::string messages = OffTickMessage(*request.Ticks, *value, counter);
    if (request.Limits)
        messages += LimitMessage(*request.Ticks, *request.Limits, *value, counter);
    return AskedWhenAny(check, messages, FillText(Text(request, kTextAskLine), {t}));
}

TPriceCheck CheckDerivativePrice(const TPriceRequest& request)
{
    const std::string t = TrimLeft(request.Text);
    const std::string name = plat::Utf8ToCp950(t);
    const TPriceKeyword* rows = PriceKeywords();
    for (int i = 0; rows[i].Code[0]; ++i) {
        if (name == rows[i].Name) {
            if (i == KeywordMarket)
                return Accepted(rows[i].Code, "MKT");
            // Limit-up, flat and limit-down are no derivatives' prices: the number test refuses them.
            if (i <= KeywordLimitDown)
                break;
            return Accepted(rows[i].Code, i == KeywordRangeMarket ? "MTL" : "LMT");
        }
        if (t == rows[i].Code && (i == KeywordLimitUp || i == KeywordLimitDown))
            return Refused(TPriceRefusal::LimitKeyword, Text(request, kTextBadPrice),
                           FillText(Text(request, kTextPriceLine), {t}), false, false);
    }
    const auto value = UnsignedNumber(t);
    if (!value)
        return NoNumber(request, t);
    TPriceCheck check = Accepted(" " + Reformatted(*value), value);
    if (request.SkipChecks)
        return check;
    if (*value <= 0) {
        TPriceCheck refused =
            Refused(TPriceRefusal::NotPositive, FillText(Text(request, kTextNotPositive), {PlainNumberText(*value)}),
                    FillText(Text(request, kTextPriceLine), {t}), false, false);
        refused.FocusText = true;
        return refused;
    }
    int counter = 0;
    std::string messages;
    if (request.Ticks)
        messages += OffTickMessage(*request.Ticks, *value, counter, "%d. 檔數錯誤！\n\n");
    if (request.Range) {
        const std::string range = request.Range(*value);
        if (!range.empty())
            messages += Format("%d. ", ++counter) + range;
    }
    return AskedWhenAny(check, messages, FillText(Text(request, kTextAskLine), {t}));
}

TPriceCheck CheckForeignPrice(const TPriceRequest& request)
{
    const std::string t0 = TrimLeft(request.Text);
    const std::string name = plat::Utf8ToCp950(t0);
    const TPriceKeyword* rows = PriceKeywords();
    for (int i = 0; rows[i].Code[0]; ++i) {
        if (name == rows[i].Name) {
            if (i == KeywordMarketBlank)
                continue;
            // The market kinds only where the symbol's exchange category offers them.
            if (i == KeywordMarket || i == KeywordRangeMarket) {
                if (request.MarketKinds && request.MarketKinds(rows[i].Code))
                    return Accepted(rows[i].Code, "MKT");
                continue;
            }
            if (i == KeywordLimitUp || i == KeywordLimitDown)
                break;
            return Accepted(rows[i].Code, "LMT");
        }
        if (t0 == rows[i].Code && (i == KeywordLimitUp || i == KeywordLimitDown)) {
            TPriceCheck check = NoNumber(request, t0);
            check.Refusal = TPriceRefusal::LimitKeyword;
            check.FocusText = false;
            check.Guarded = false;
            return check;
        }
    }

    std::string t = t0;
    std::string caption;
    if (const auto& f = request.Fraction) {
        std::int32_t integer = 0;
        if (!TryStrToInt(t0, integer) || integer == kNoInteger) {
            TPriceCheck check = Refused(TPriceRefusal::NotNumber, Text(request, kTextBadPrice),
                                        FillText(Text(request, kTextPriceLine), {t0}), true);
            check.FocusText = false;
            check.Silent = !f->IntegerAnswered;
            return check;
        }
        const std::string numeratorText = TrimLeft(f->Numerator);
        const auto numerator = PriceValue(numeratorText);
        if (!numerator) {
            TPriceCheck check = Refused(TPriceRefusal::NotNumber, Text(request, kTextBadPrice),
                                        FillText(Text(request, kTextPriceLine), {numeratorText}), true);
            check.Field = TPriceField::Numerator;
            check.Silent = !f->NumeratorAnswered;
            return check;
        }
        t = BindNatureText(f->NumeratorDigits, f->Width, integer, *numerator);
        caption = FillText(Text(request, kTextFractionLine), {t0, numeratorText, f->Denominator});
        if (*numerator >= f->Denominator || *numerator < 0) {
            TPriceCheck check =
                Refused(TPriceRefusal::BadNumerator,
                        FillText(Text(request, *numerator < 0 ? kTextNumeratorNegative : kTextNumeratorTooLarge),
                                 {f->Denominator}),
                        caption);
            check.Field = TPriceField::Numerator;
            return check;
        }
    } else {
        caption = FillText(Text(request, kTextAskLine), {t});
    }

    const auto value = UnsignedNumber(t);
    if (!value)
        return NoNumber(request, t0);
    if (*value <= 0 && !request.Spread) {
        TPriceCheck check =
            Refused(TPriceRefusal::NotPositive, FillText(Text(request, kTextNotPositive), {PlainNumberText(*value)}),
                    FillText(Text(request, kTextPriceLine), {t}), false, false);
        check.FocusText = true;
        return check;
    }
    // A fraction goes on as it was bound; a decimal in its shortest form.
    TPriceCheck check = Accepted(" " + (request.Fraction ? t : Reformatted(*value)), value);
    // Without a tick table nothing more is checked.
    if (!request.Ticks)
        return check;
    int counter = 0;
    std::string messages = OffTickMessage(*request.Ticks, *value, counter, "%d. 檔數錯誤！\n\n");
    if (request.Range) {
        const std::string range = request.Range(*value);
        if (!range.empty())
            messages += Format("%d. ", ++counter) + range;
    }
    return AskedWhenAny(check, messages, caption);
}

TPriceCheck CheckPlainPrice(const TPriceRequest& request)
{
    const std::string t = TrimLeft(request.Text);
    const std::string name = plat::Utf8ToCp950(t);
    const TPriceKeyword* rows = PriceKeywords();
    if (name == rows[KeywordMarket].Name)
        return Accepted("S0", "MKT");
    if (name == rows[KeywordRangeMarket].Name)
        return Accepted("T0", "MKT");
    const auto value = UnsignedNumber(t);
    if (!value)
        return NoNumber(request, t);
    // The price goes on as typed; this rule asks nothing.
    TPriceCheck check = Accepted(" " + t, value);
    return check;
}

} // namespace orders
