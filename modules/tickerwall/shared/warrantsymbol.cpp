/*
 * Answers a warrant's value and text requests by combining three inputs: the terms read from
 * PriceLink, the quote of the underlying and the historical volatility worked out on that
 * underlying. Load gathers terms, underlying and kind in one pass, from the constructor and again
 * on a later Attach, and the getters work from that shared state. GetValue and GetText pass ids
 * outside the warrant range to TOptSym. Missing input travels as NaN through the numbers and turns
 * into "--" in the texts. UpdateVolatility, which the Greeks other than delta also run, overwrites
 * the stored 252-day volatility, so reading a value can change state.
 */
#include "modules/tickerwall/shared/warrantsymbol.h"

#include "common/bindings/quoteinterface.h"
#include "common/options/optionpricing.h"
#include "common/quotes/symbolfields.h"
#include "common/records/quoterecords.h"
#include "modules/tickerwall/shared/derivsheet.h"
#include "modules/tickerwall/shared/histvola.h"
#include "modules/tickerwall/shared/warrants.h"
#include "platform/core/exceptions.h"
#include "platform/core/textcodec.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

// NaN marks a missing number, so arithmetic on it stays missing; test it with isnan or IsPrice,
// because comparing with == is false.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();
// One day as a share of a 365-day year: 73 remaining days give 0.2 years.
constexpr double kDayInYears = 0.002739726027397260274;

// A price: a value that is there and not exactly 0 (nor an overflow of the formulas).
bool IsPrice(double v)
{
    return std::isfinite(v) && v != 0;
}

// The whole text as a number; NaN when it is not one.
double TextNumber(const std::string& text)
{
    // strtod would report no conversion here as well; the early return keeps the empty text out of
    // the parsing rules below.
    if (text.empty())
        return kNoValue;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // Three refusals: nothing parsed, something left over ("12.5x" stops at the x), or a value out
    // of the range of double.
    if (end == text.c_str() || *end != '\0' || errno == ERANGE)
        return kNoValue;
    return v;
}

// Whole text as a decimal integer, with -1 for anything that is not one; "1,000" stops at the
// comma and gives -1. A text of "-1" therefore looks the same as a missing one.
std::int32_t TextInteger(const std::string& text)
{
    if (text.empty())
        return -1;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The explicit bounds matter where long is wider than 32 bits: strtol accepts 3000000000
    // there, and the cast would change it.
    if (end == text.c_str() || *end != '\0' || errno == ERANGE || v < INT32_MIN || v > INT32_MAX)
        return -1;
    return static_cast<std::int32_t>(v);
}

// Negative decimals are raised to 0, because printf treats a negative precision as absent and
// would print six places. The buffer keeps at most 63 characters.
std::string Fixed(int decimals, double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals < 0 ? 0 : decimals, v);
    return text;
}

// The literals in this file are UTF-8 while the quote texts are code page 950, so any non-ASCII
// text must pass through here.
records::CodePageText Cp(const std::string& utf8)
{
    return records::CodePageText(plat::Utf8ToCp950(utf8));
}

const records::CodePageText& NoValueText()
{
    static const records::CodePageText text("--");
    return text;
}

} // namespace

// Both exports are checked before Load runs, so a missing one ends construction with EAbort
// instead of leaving a symbol without terms. The members start empty or NaN until Load fills them.
TWarrantSymbol::TWarrantSymbol(records::TQuoteSymbolRecord* record)
    : TOptSym(record),
      FUnderlying(std::make_unique<TSymbol>()),
      FVolatility(std::make_unique<THistVola>()),
      FStrikePrice(kNoValue),
      FExerciseRatio(kNoValue)
{
    if (!pricelink::GetDerivSheet)
        throw EAbort(kNoDerivSheetText);
    if (!pricelink::GetWarrants)
        throw EAbort(kNoWarrantsText);
    Load();
}

// Defined here and not in the header, because unique_ptr needs the complete THistVola to delete it
// and the header only declares the name.
TWarrantSymbol::~TWarrantSymbol() = default;

void TWarrantSymbol::Attach(void* record)
{
    TOptSym::Attach(record);
    // The base constructor attaches before the members exist; its Load runs in our constructor.
    if (FVolatility)
        Load();
}

// Rebuilds all the state that depends on the attached record, in order: terms, underlying,
// volatility source, kind. It tests the record and the export pointers itself, so a null record
// takes the fallback branches and leaves no old terms behind.
void TWarrantSymbol::Load()
{
    FIssueText.clear();
    FStrikeText.clear();
    FRatioText.clear();
    const records::TSymbolKey key = GetKey();
    const char* sheet = Record() && pricelink::GetDerivSheet ? pricelink::GetDerivSheet(&key) : nullptr;
    if (sheet) {
        TDerivSheet terms(sheet);
        // The raw texts are kept beside the parsed numbers because GetText shows the issue size
        // and strike exactly as the sheet spells them.
        FIssueText = terms.Text1;
        FStrikeText = terms.Text2;
        FRatioText = terms.Text3;
        FIssueSize = TextInteger(FIssueText);
        FStrikePrice = TextNumber(FStrikeText);
        const double ratio = TextNumber(FRatioText);
        // The sheet's ratio is scaled by a thousandth: a text of "500" becomes 0.5.
        FExerciseRatio = std::isnan(ratio) ? kNoValue : ratio * 0.001;
    } else {
        // The fallback sets texts and numbers together, so GetText shows "--" where GetValue gives
        // NaN, or -1 for the issue size.
        FIssueText = FStrikeText = FRatioText = "--";
        FIssueSize = -1;
        FStrikePrice = kNoValue;
        FExerciseRatio = kNoValue;
    }

    // Cleared first, so that a failed lookup below cannot leave the previous warrant's underlying
    // in place.
    FUnderlyingRecord = nullptr;
    const char* list = Record() && pricelink::GetWarrants ? pricelink::GetWarrants(&key) : nullptr;
    if (list) {
        TWarrants warrants(list);
        // Part 0 of the list is taken as the underlying. GetWarrantKey returns a zero key for an
        // unusable code, which the empty sno test then catches.
        const records::TSymbolKey underlying = warrants.GetWarrantKey(0);
        if (underlying.sno[0] && pricelink::FindSymbol)
            FUnderlyingRecord = pricelink::FindSymbol(&underlying);
    }
    // Runs even when the lookup found nothing, passing null in place of the earlier record.
    FUnderlying->Attach(FUnderlyingRecord);
    // An unchanged underlying is not set again, so reloading the same warrant leaves the
    // calculator as it is; a null record is passed on every time.
    if (FVolatility->Symbol() != FUnderlyingRecord || !FUnderlyingRecord)
        FVolatility->SetSymbol(FUnderlyingRecord);

    // Kind 0 makes the moneyness percentage unavailable, so a symbol of another class gets no in
    // or out of the money figure.
    if (!(GetClassCode() == std::string_view("OPTS"))) {
        FKind = 0;
        return;
    }
    const std::string code = records::FieldString(key.sno);
    // The letter is tested before the length, and anywhere in the code: "03001P" is a put (2),
    // while "030001" has no P and at least five characters, so it is a call (1).
    if (code.find_first_of("pP") != std::string::npos)
        FKind = 2;
    else if (code.size() >= 5)
        FKind = 1;
}

double TWarrantSymbol::Years() const
{
    return GetRemainDays() * kDayInYears;
}

// The number of days varies by caller; the second argument stays 252 for all of them.
double TWarrantSymbol::HistoricalVolatility(int days) const
{
    return FVolatility->Calculate(days, 252);
}

// Stores the result before anyone checks it, so GetCurrentVolatility returns whatever the last
// calculation gave, and 0.3 before the first one.
double TWarrantSymbol::UpdateVolatility()
{
    FVolatility252 = HistoricalVolatility(252);
    return FVolatility252;
}

// Falls back to the previous close when there is no usable last trade. That close can be missing
// or 0 too, so callers still test the result with IsPrice.
double TWarrantSymbol::GetUnderlyingPrice()
{
    if (!Record() || !FUnderlyingRecord)
        return kNoValue;
    const double last = FUnderlying->GetValue(fields::LAST);
    return IsPrice(last) ? last : FUnderlying->GetValue(fields::PREV);
}

// Order of preference: last trade, mean of bid and ask, the one side that exists, previous close.
// With no trade, a bid of 1.20 and an ask of 1.30 give 1.25.
double TWarrantSymbol::GetOwnPrice()
{
    if (!Record())
        return kNoValue;
    const double last = TOptSym::GetValue(fields::LAST);
    if (IsPrice(last))
        return last;
    // The quotes are tested for NaN only, unlike the last trade, which must also differ from 0.
    const double bid = TOptSym::GetValue(fields::BID);
    const double ask = TOptSym::GetValue(fields::ASK);
    if (!std::isnan(bid) && !std::isnan(ask))
        return (bid + ask) / 2;
    if (!std::isnan(bid))
        return bid;
    if (!std::isnan(ask))
        return ask;
    return TOptSym::GetValue(fields::PREV);
}

// Delta uses the 20-day volatility, whereas the other Greeks use the 252-day one, and it leaves
// FVolatility252 untouched. Gearing depends on this value too.
double TWarrantSymbol::GetDelta()
{
    const double s = GetUnderlyingPrice();
    const double vol20 = HistoricalVolatility(20);
    if (!IsPrice(s) || !IsPrice(FStrikePrice) || !IsPrice(vol20))
        return kNoValue;
    const double delta = BlackScholesDelta(static_cast<unsigned char>(FKind), s, FStrikePrice, Years(), kRisklessRate,
                                           kDividendYield, vol20);
    return std::isfinite(delta) ? delta : kNoValue;
}

// With a strike of 100 and an underlying at 110, a call gives 10 and a put gives -10. Any kind
// other than 1 takes the put side.
double TWarrantSymbol::Moneyness(double underlying) const
{
    return FKind == 1 ? underlying - FStrikePrice : FStrikePrice - underlying;
}

// The result starts as NaN and a case replaces it only when its inputs are usable. Ids within the
// range that have no case, such as the underlying's name, end as NaN.
double TWarrantSymbol::GetValue(int id)
{
    if (id < fields::WARR_ISSUE || id > fields::WARR_RHO)
        return TOptSym::GetValue(id);
    const bool underlying = FUnderlyingRecord != nullptr;
    const double s = GetUnderlyingPrice();
    double result = kNoValue;
    // The Greeks share their conditions; each takes the 252-day volatility first.
    auto greek = [&](auto formula) {
        // Prices are tested before the volatility, so a warrant without a strike or underlying
        // price skips that calculation and leaves the stored figure alone.
        if (!IsPrice(s) || !IsPrice(FStrikePrice))
            return kNoValue;
        const double vol = UpdateVolatility();
        if (!IsPrice(vol))
            return kNoValue;
        const double v = formula(vol);
        return std::isfinite(v) ? v : kNoValue;
    };
    const auto flag = static_cast<unsigned char>(FKind);
    switch (id) {
    case fields::WARR_ISSUE:
        // A missing issue size comes out as -1, not as NaN.
        result = FIssueSize;
        break;
    case fields::WARR_EXEPRC:
        result = FStrikePrice;
        break;
    case fields::WARR_EXERAT:
        result = FExerciseRatio;
        break;
    case fields::WARR_PRCRATIO:
        // Percent of the strike, positive in the money: strike 100 and underlying 110 give 10 for
        // a call and -10 for a put.
        if (underlying && IsPrice(FStrikePrice) && IsPrice(s) && FKind != 0)
            result = (FKind == 1 ? s - FStrikePrice : FStrikePrice - s) / FStrikePrice * 100;
        break;
    case fields::WARR_LEVERAGE:
    case fields::WARR_GEARING: {
        const double own = GetOwnPrice();
        // IsPrice on the own price also keeps the division below from dividing by 0.
        if (!underlying || !IsPrice(s) || !IsPrice(own))
            break;
        result = s / own;
        if (id == fields::WARR_GEARING) {
            const double delta = GetDelta();
            result = IsPrice(delta) ? result * delta : kNoValue;
        }
        break;
    }
    case fields::WARR_PREMIUMRATIO: {
        const double own = GetOwnPrice();
        // The own price is brought to one unit of the underlying first: 2 / 0.1 / 100 = 0.2.
        if (underlying && IsPrice(FExerciseRatio) && IsPrice(s) && !std::isnan(own))
            result = own / FExerciseRatio / s;
        break;
    }
    case fields::WARR_TARGETNET:
        if (underlying)
            result = FUnderlying->GetValue(fields::NET);
        break;
    case fields::WARR_TARGETNETPCT:
        if (underlying)
            result = FUnderlying->GetValue(fields::NETPCT);
        break;
    case fields::WARR_TARGETLAST:
        if (underlying)
            result = s;
        break;
    case fields::WARR_DELTA:
        result = GetDelta();
        break;
    case fields::WARR_GAMMA:
        result = greek([&](double vol) {
            return BlackScholesGamma(s, FStrikePrice, Years(), kRisklessRate, kDividendYield, vol);
        });
        break;
    case fields::WARR_THETA:
        result = greek([&](double vol) {
            return BlackScholesTheta(flag, s, FStrikePrice, Years(), kRisklessRate, kDividendYield, vol);
        });
        break;
    case fields::WARR_VEGA:
        result = greek(
            [&](double vol) { return BlackScholesVega(s, FStrikePrice, Years(), kRisklessRate, kDividendYield, vol); });
        break;
    case fields::WARR_RHO:
        result = greek([&](double vol) {
            return BlackScholesRho(flag, s, FStrikePrice, Years(), kRisklessRate, kDividendYield, vol);
        });
        break;
    case fields::WARR_IV: {
        const double own = GetOwnPrice();
        // The formula returns a fraction and the field is a percentage: 0.35 becomes 35, and NaN
        // stays NaN.
        if (IsPrice(own) && IsPrice(s) && IsPrice(FStrikePrice))
            result = ImpliedVolatility(flag, s, FStrikePrice, Years(), kRisklessRate, kDividendYield, own) * 100;
        break;
    }
    case fields::WARR_INTRINSICVAL:
    case fields::WARR_TIMEVALUE: {
        if (!IsPrice(s) || !IsPrice(FStrikePrice) || !IsPrice(FExerciseRatio))
            break;
        const double d = Moneyness(s);
        // Out of the money counts as 0. A call with strike 100, underlying 110 and ratio 0.1 has
        // an intrinsic value of 1; at an own price of 1.5 the time value is 0.5.
        const double intrinsic = d >= 0 ? d * FExerciseRatio : 0;
        if (id == fields::WARR_INTRINSICVAL) {
            result = intrinsic;
        } else {
            const double own = GetOwnPrice();
            // Without an own price the time value is 0, not NaN.
            result = IsPrice(own) ? own - intrinsic : 0;
        }
        break;
    }
    case fields::WARR_SV:
        // Refreshes the stored 252-day figure as well; the 30, 60 and 90-day cases below leave it
        // alone.
        result = UpdateVolatility() * 100;
        break;
    case fields::WARR_SV30:
    case fields::WARR_SV60:
    case fields::WARR_SV90:
        if (underlying)
            result = HistoricalVolatility(id == fields::WARR_SV30 ? 30 : id == fields::WARR_SV60 ? 60 : 90) * 100;
        break;
    default:
        break;
    }
    return result;
}

// Several cases work out their own figures from the same inputs instead of formatting GetValue, so
// a change to a formula has to be considered in both methods.
records::CodePageText TWarrantSymbol::GetText(int id)
{
    if (id < fields::WARR_ISSUE || id > fields::WARR_RHO)
        return TOptSym::GetText(id);
    const int decimals = GetDecimalPoint();
    const bool underlying = FUnderlyingRecord != nullptr;
    auto shown = [&](double v, int places) {
        // A value of exactly 0 shows "--" as well, so cases that want a visible zero return "0"
        // themselves.
        return IsPrice(v) ? records::CodePageText(Fixed(places, v)) : NoValueText();
    };
    switch (id) {
    case fields::WARR_ISSUE:
        return records::CodePageText(FIssueText);
    case fields::WARR_EXEPRC:
        return records::CodePageText(FStrikeText);
    case fields::WARR_EXERAT:
        return shown(FExerciseRatio, 3);
    case fields::WARR_PRCRATIO: {
        if (!underlying || (FKind != 1 && FKind != 2))
            return NoValueText();
        // Only the underlying's last trade counts here; without one the cell shows "--".
        const double p = FUnderlying->GetValue(fields::LAST);
        if (!IsPrice(p) || !IsPrice(FStrikePrice))
            return NoValueText();
        const double v = (FKind == 1 ? p - FStrikePrice : FStrikePrice - p) / FStrikePrice * 100;
        if (v == 0)
            return records::CodePageText("0");
        // The prefix carries the sign, so the number is printed without one: with two decimals, 10
        // percent in the money shows "內 10.00" and 10 percent out shows "外 10.00".
        return Cp((v > 0 ? "內 " : "外 ") + Fixed(decimals, std::fabs(v)));
    }
    case fields::WARR_LEVERAGE:
    case fields::WARR_GEARING: {
        if (!underlying)
            return NoValueText();
        const double s = GetUnderlyingPrice();
        const double own = GetOwnPrice();
        if (!IsPrice(s) || !IsPrice(own))
            return NoValueText();
        // With an underlying at 100, an own price of 2 and a ratio of 0.1 the leverage is 5. A NaN
        // ratio makes the product NaN, which ends as "--".
        double v = s / own * FExerciseRatio;
        if (id == fields::WARR_GEARING) {
            const double delta = GetDelta();
            if (!IsPrice(delta))
                return NoValueText();
            v *= delta;
        }
        return shown(v, decimals);
    }
    case fields::WARR_PREMIUMRATIO: {
        if (!underlying)
            return NoValueText();
        const double own = TOptSym::GetValue(fields::LAST);
        const double last = FUnderlying->GetValue(fields::LAST);
        if (!IsPrice(FExerciseRatio) || !IsPrice(last))
            return NoValueText();
        // The own price has no test of its own: NaN or 0 carries through the division and is shown
        // as "--".
        return shown(own / FExerciseRatio / last, decimals);
    }
    case fields::WARR_TARGETNAME:
        return underlying ? FUnderlying->GetText(fields::NAME) : NoValueText();
    case fields::WARR_TARGETSYMBOL:
        return underlying ? FUnderlying->GetText(fields::SYMBOL) : NoValueText();
    case fields::WARR_TARGETLAST:
        return underlying ? FUnderlying->GetText(fields::LAST) : NoValueText();
    case fields::WARR_TARGETNET:
    case fields::WARR_TARGETNETPCT: {
        const int field = id == fields::WARR_TARGETNET ? fields::NET : fields::NETPCT;
        // An unchanged price has a net change of 0, so it shows "--" too.
        if (!underlying || !IsPrice(FUnderlying->GetValue(field)))
            return NoValueText();
        // Text mode 1: the change with its sign, as the board's change columns show it.
        FUnderlying->SetTextMode(1);
        // The sign style applies only to this text. It is set back to 0 before returning because
        // the same FUnderlying object also serves the name, symbol and last price cells.
        FUnderlying->SetSignStyle(1);
        records::CodePageText text = FUnderlying->GetText(field);
        FUnderlying->SetSignStyle(0);
        return text;
    }
    case fields::WARR_DELTA:
    case fields::WARR_GAMMA:
    case fields::WARR_THETA:
    case fields::WARR_VEGA:
    case fields::WARR_RHO:
        return shown(GetValue(id), 4);
    case fields::WARR_IV:
    case fields::WARR_SV:
    case fields::WARR_SV30:
    case fields::WARR_SV60:
    case fields::WARR_SV90:
        return shown(GetValue(id), decimals);
    case fields::WARR_INTRINSICVAL:
    case fields::WARR_TIMEVALUE: {
        const double s = GetUnderlyingPrice();
        if (!IsPrice(s) || !IsPrice(FStrikePrice))
            return NoValueText();
        const double d = Moneyness(s);
        // Out of the money is a plain "0", decided before the ratio is used, so it shows even when
        // the ratio is missing.
        if (id == fields::WARR_INTRINSICVAL && d < 0)
            return records::CodePageText("0");
        const double intrinsic = d < 0 ? 0 : d * FExerciseRatio;
        if (id == fields::WARR_INTRINSICVAL)
            return shown(intrinsic, decimals);
        const double own = GetOwnPrice();
        // Matches GetValue, which also gives 0 for the time value when there is no own price.
        if (!IsPrice(own))
            return records::CodePageText("0");
        return shown(own - intrinsic, decimals);
    }
    default:
        return NoValueText();
    }
}
