// TOptStrategy's analysis of a position at expiry: break-evens, maximum profit, premiums and
// margin, read from the legs' live quotes at the moment of the call.
#include "common/options/option.h"
#include "common/options/optionpricing.h"
#include "common/options/optstrategy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

constexpr int kFieldLast = 4;
constexpr int kFieldPrev = 5;
constexpr int kFieldBid = 6;
constexpr int kFieldAsk = 7;

// Straddle family byte after AttachLegs.
constexpr std::uint8_t kSubTypeEqualStrikes = 4;
constexpr std::uint8_t kSubTypeDifferentStrikes = 3;

// Money figures are whole units truncated toward zero; a value without number (or beyond
// the range) is the caller's "unavailable" value, never an undefined conversion.
std::int32_t Truncate(double value, std::int32_t unavailable)
{
    if (!std::isfinite(value))
        return unavailable;
    const double t = std::trunc(value);
    // Both limits are exclusive: 2147483646.9 becomes 2147483646, while 2147483647 and -2147483648
    // themselves already give the unavailable value.
    if (t >= static_cast<double>(std::numeric_limits<std::int32_t>::max()) ||
        t <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return unavailable;
    return static_cast<std::int32_t>(t);
}

// The qualified call takes TSymbol's reading even where TOption declares a GetValue of its own;
// CalcBreakEven calls GetValue unqualified where it wants the option's version.
double Raw(TOption* leg, int id)
{
    return leg->TSymbol::GetValue(id);
}

// LAST, else ASK, else BID, else PREV, each next one when the previous has no value.
double LastWithFallbacks(TOption* leg)
{
    for (int id : {kFieldLast, kFieldAsk, kFieldBid}) {
        const double v = Raw(leg, id);
        if (!IsNoNumber(v))
            return v;
    }
    // PREV is returned untested, so the result can itself be without number; CalcBreakEven catches
    // that with its closing isfinite tests.
    return Raw(leg, kFieldPrev);
}

} // namespace

// Stores the pointer in the strategy's own template and nothing more: the leg objects see it at
// the next AttachLegs or BindLegs, and a template passed in by a caller is not touched.
void TOptStrategy::SetLegRecord(int index, void* record)
{
    if (index == 0)
        template_->Leg1Record = record;
    else if (index == 1)
        template_->Leg2Record = record;
}

TStrategyTemplate* TOptStrategy::ResetTemplate()
{
    SetStrategy(type_);
    return template_.get();
}

// Needed after AttachLegs, which skips leg 2 of a one-leg type: attaching null here keeps a second
// record from an earlier two-leg use out of the figures.
void TOptStrategy::BindLegs(const TStrategyTemplate* t)
{
    leg1_->Attach(t->Leg1Record);
    leg2_->Attach(t->LegCount >= 2 ? t->Leg2Record : nullptr);
}

// Beside the check, this keeps the strikes in strikes_, where the calculations read them. A
// one-leg type leaves strikes_[1] at its former value, so the cases for such types must not use
// kb.
bool TOptStrategy::AttachLegs(TStrategyTemplate* tmpl)
{
    TStrategyTemplate* t = TemplateOr(tmpl);
    bool ok = true;
    TOption* legs[2] = {leg1_.get(), leg2_.get()};
    void* records[2] = {t->Leg1Record, t->Leg2Record};
    const std::uint8_t rights[2] = {t->Leg1CallPut, t->Leg2CallPut};
    // The ok test ends the loop at the first leg that does not fit, so a failure on leg 1 leaves
    // leg 2 as it was attached before.
    for (int i = 0; i < t->LegCount && i < 2 && ok; ++i) {
        legs[i]->Attach(records[i]);
        if (!legs[i]->Record() || legs[i]->GetSide() != rights[i])
            ok = false;
        strikes_[i] = static_cast<float>(legs[i]->GetStrike());
    }
    if ((t->Type == 5 || t->Type == 6) && t->Leg1Record && t->Leg2Record)
        t->Family = strikes_[0] == strikes_[1] ? kSubTypeEqualStrikes : kSubTypeDifferentStrikes;
    return ok;
}

void TOptStrategy::CalcBreakEven(TStrategyTemplate* tmpl)
{
    TStrategyTemplate* t = TemplateOr(tmpl);
    // Cleared before the legs are checked, so a position that does not match its type reads as
    // having no break-even instead of keeping old figures.
    t->FirstFigure = 0;
    t->SecondFigure = 0;
    if (!AttachLegs(t))
        return;
    BindLegs(t);
    TOption* a = leg1_.get();
    TOption* b = leg2_.get();
    const double ka = strikes_[0];
    const double kb = strikes_[1];
    double low = 0, high = 0;
    switch (t->Type) {
    case 1:
    case 2:
        low = a->GetValue(kFieldTurnover);
        break;
    case 3:
    case 4:
        low = a->GetValue(kFieldTurnoverSell);
        break;
    case 5: {
        // Strikes 100 and 105 with asks 2 and 3 cost 5, which puts the points at 95 and 110.
        // Taking min and max makes the order of the legs irrelevant.
        const double paid = a->GetAskPremium() + b->GetAskPremium();
        low = std::min(ka, kb) - paid;
        high = std::max(ka, kb) + paid;
        break;
    }
    case 6: {
        const double received = a->GetBidPremium() + b->GetBidPremium();
        low = std::min(ka, kb) - received;
        high = std::max(ka, kb) + received;
        break;
    }
    case 7:
        low = ka + std::abs(b->GetBidPremium() - a->GetAskPremium());
        break;
    case 8:
        low = kb - (b->GetBidPremium() - a->GetAskPremium());
        break;
    case 9:
        low = kb + (b->GetBidPremium() - a->GetAskPremium());
        break;
    case 10:
        // The bracket is negative when leg 1 costs more than leg 2 brings: strike 110, ask 6 and
        // bid 2 give 110 - 4 = 106.
        low = ka + (b->GetBidPremium() - a->GetAskPremium());
        break;
    case 11:
        low = ka + a->GetAskPremium() - b->GetBidPremium();
        break;
    case 12:
        low = ka + a->GetBidPremium() - b->GetAskPremium();
        break;
    case 13: {
        // The near call's break-even is where the far call, priced at the near expiry, is
        // worth the premium difference paid.
        const double daysA = a->GetRemainDays();
        const double daysB = b->GetRemainDays();
        const std::int32_t tradeDays = a->GetTradeDays();
        // Guards the division below and keeps T positive. The negated comparison also leaves when
        // a day count is without number, which a plain daysB <= daysA would let through.
        if (!(daysB > daysA) || tradeDays == 0)
            break;
        // With 30 and 60 days left and 250 trade days, T is 30 / 250 = 0.12.
        const double T = (daysB - daysA) / tradeDays;
        const double S = a->GetUnderlyingPrice();
        const double call =
            BlackScholesPrice(1, S, ka, T, a->GetRisklessRate(), a->GetDividendYield(), a->GetVolatility());
        // A call value of 3, strike 100 and last prices 5 (far) and 2.5 (near) give 3 + 100 - 2.5
        // = 100.5.
        low = call + ka - (LastWithFallbacks(b) - LastWithFallbacks(a));
        break;
    }
    default:
        break;
    }
    // A quote without value leaves the point unknown, which reads as no point.
    t->FirstFigure = std::isfinite(low) ? low : 0;
    t->SecondFigure = std::isfinite(high) ? high : 0;
}

std::int32_t TOptStrategy::CalcMaxProfit(TStrategyTemplate* tmpl)
{
    TStrategyTemplate* t = TemplateOr(tmpl);
    // The underlying's price is read through leg 1, so the legs must be bound before the early
    // exit can be decided.
    BindLegs(t);
    TOption* a = leg1_.get();
    const double S = a->GetUnderlyingPrice();
    // A price spread's profit is fixed by its strikes and premiums, whatever the underlying
    // shows (without the underlying's quote a bull call spread read a profit of nothing); the
    // other positions are estimated only with the underlying's price.
    const bool priceSpread = t->Type >= 7 && t->Type <= 10;
    if (!priceSpread && (S == 0 || IsNoNumber(S)))
        return 0;
    const double sigma = a->GetVolatility();
    // Run first because several cases below build on its results. As a side effect it overwrites
    // both figures of the caller's template, also when CalcPremiumIncome gets here.
    CalcBreakEven(t);
    // A position whose legs do not match its type has no figures to estimate from.
    if (!AttachLegs(t))
        return 0;
    BindLegs(t);
    TOption* b = leg2_.get();
    const double bel = t->FirstFigure;
    const double beh = t->SecondFigure;
    const double ma = a->GetContractMultiplier();
    const double mb = b->GetContractMultiplier();
    const double ka = strikes_[0];
    const double kb = strikes_[1];
    double v = 0;
    switch (t->Type) {
    case 1:
    case 11:
        v = ma * (S * (1 + sigma) - bel);
        break;
    case 2:
    case 12:
        v = ma * (bel - S * (1 - sigma));
        break;
    case 3:
    case 4:
        v = a->GetBidPremium() * ma;
        break;
    case 5: {
        // Estimates how likely the price is to end outside each break-even and takes the profit of
        // the likelier side. With S 100, sigma 0.2 and points 90 and 115, pl is about 0.31 and ph
        // 0.23, so the result is ma * (90 - 80).
        double pl = NormalCdf((bel - S) / (S * sigma));
        double ph = 1 - NormalCdf((beh - S) / (S * sigma));
        if (IsNoNumber((bel - S) / (S * sigma)))
            pl = 0;
        // A ph without number would make pl > ph false and choose the upper side however likely
        // the lower one is.
        if (IsNoNumber((beh - S) / (S * sigma)))
            ph = 0;
        v = pl > ph ? ma * (bel - S * (1 - sigma)) : ma * (S * (1 + sigma) - beh);
        break;
    }
    case 6:
        v = a->GetBidPremium() * ma + b->GetBidPremium() * mb;
        break;
    case 7:
        // Strike distance less net cost: strikes 100 and 110 with a net cost of 3 leave 7 points,
        // times leg 2's multiplier.
        v = mb * (kb - ka - std::abs(b->GetBidPremium() - a->GetAskPremium()));
        break;
    case 8:
        v = mb * (kb - bel);
        break;
    case 9:
        v = (b->GetBidPremium() - a->GetAskPremium()) * mb;
        break;
    case 10:
        v = mb * (bel - kb);
        break;
    default:
        break;
    }
    return Truncate(v, 0);
}

std::int32_t TOptStrategy::CalcPremiumIncome(TStrategyTemplate* tmpl)
{
    TStrategyTemplate* t = TemplateOr(tmpl);
    if (!AttachLegs(t))
        return 0;
    BindLegs(t);
    TOption* a = leg1_.get();
    TOption* b = leg2_.get();
    const double ma = a->GetContractMultiplier();
    switch (t->Type) {
    case 3:
    case 4:
    case 6:
    case 8:
    case 9:
        // For these types the premium received is also the largest profit. CalcMaxProfit needs the
        // underlying's price for 3, 4 and 6, so their income reads 0 without it; 8 and 9 do not
        // depend on it.
        return CalcMaxProfit(t);
    case 11:
    case 12: {
        const double n = t->Type == 11 ? Raw(b, kFieldBid) - Raw(a, kFieldAsk) : Raw(a, kFieldBid) - Raw(b, kFieldAsk);
        const std::int32_t whole = Truncate(n, 0);
        // A negative net is a cost and is no income here; CalcPremiumCost clamps the opposite
        // sign, so a type 11 or 12 position never shows both.
        return whole < 0 ? 0 : Truncate(whole * ma, 0);
    }
    default:
        return 0;
    }
}

std::int32_t TOptStrategy::CalcPremiumCost(TStrategyTemplate* tmpl)
{
    TStrategyTemplate* t = TemplateOr(tmpl);
    if (!AttachLegs(t))
        return 0;
    BindLegs(t);
    TOption* a = leg1_.get();
    TOption* b = leg2_.get();
    double x = 0;
    switch (t->Type) {
    case 1:
    case 2:
        x = Raw(a, kFieldAsk);
        break;
    case 5:
        x = Raw(a, kFieldAsk) + Raw(b, kFieldAsk);
        break;
    case 7:
    case 10:
        x = Raw(a, kFieldAsk) - Raw(b, kFieldBid);
        break;
    case 11:
        x = Raw(a, kFieldAsk) - Raw(b, kFieldBid);
        if (x < 0)
            x = 0;
        break;
    case 12:
        x = Raw(b, kFieldAsk) - Raw(a, kFieldBid);
        if (x < 0)
            x = 0;
        break;
    case 13:
    case 14:
    case 15:
    case 16:
        // This path can return -1, unlike the others, which report an unavailable cost as 0.
        return CalcMargin(t);
    default:
        return 0;
    }
    return Truncate(a->GetContractMultiplier() * x, 0);
}

// Premium at LAST plus figure A less the out-of-the-money amount, with B as the floor. A sold call
// at 105 with S 100, multiplier 50, LAST 2, A 11000 and B 3200 needs 100 + max(11000 - 250, 3200)
// = 10850. A and B are read from leg 1 whichever leg is passed, so case 11 of CalcMargin does its
// own sum.
double TOptStrategy::ShortMargin(TOption* leg, std::int32_t multiplier, double strike, double S, bool call) const
{
    double outOfMoney = 0;
    if (call && strike > S)
        outOfMoney = multiplier * (strike - S);
    else if (!call && S > strike)
        outOfMoney = multiplier * (S - strike);
    const double aval = leg1_->GetRiskMarginA();
    const double bval = leg1_->GetRiskMarginB();
    const double r = aval - outOfMoney > bval ? aval - outOfMoney : bval;
    return multiplier * Raw(leg, kFieldLast) + r;
}

std::int32_t TOptStrategy::CalcMargin(TStrategyTemplate* tmpl)
{
    TStrategyTemplate* t = TemplateOr(tmpl);
    BindLegs(t);
    const double S = leg1_->GetUnderlyingPrice();
    // AttachLegs must run before the strikes are read below. An unknown type gives -1 here, so the
    // 0 of the default case keeps its meaning of no margin.
    if (S == 0 || IsNoNumber(S) || !AttachLegs(t) || t->Type == 0 || t->Type > 16)
        return -1;
    BindLegs(t);
    TOption* a = leg1_.get();
    TOption* b = leg2_.get();
    const std::int32_t ma = a->GetContractMultiplier();
    const std::int32_t mb = b->GetContractMultiplier();
    const double ka = strikes_[0];
    const double kb = strikes_[1];
    double v = 0;
    switch (t->Type) {
    case 3:
    case 12:
        v = ShortMargin(a, ma, ka, S, true);
        break;
    case 4:
        v = ShortMargin(a, ma, ka, S, false);
        break;
    case 11:
        // Leg B's own product figures for its margin.
        {
            double outOfMoney = S > kb ? mb * (S - kb) : 0;
            const double aval = b->GetRiskMarginA();
            const double bval = b->GetRiskMarginB();
            const double r = aval - outOfMoney > bval ? aval - outOfMoney : bval;
            v = mb * Raw(b, kFieldLast) + r;
        }
        break;
    case 6: {
        const double c = ShortMargin(a, ma, ka, S, true);
        const double p = ShortMargin(b, mb, kb, S, false);
        // The larger of the two margins plus the other leg's premium: 10850 against 9000, with the
        // put at LAST 3 and multiplier 50, gives 11000.
        v = c > p ? c + Raw(b, kFieldLast) * mb : p + Raw(a, kFieldLast) * ma;
        break;
    }
    case 8:
    case 9:
        v = std::abs(ka - kb) * ma;
        break;
    case 13:
    case 14:
    case 15:
    case 16: {
        const double x = 2 * std::abs(ka - kb) * ma;
        const double y = a->GetFuturesClearingMargin() / 10;
        // With equal strikes x is 0 and a tenth of the futures margin decides: 84000 gives 8400.
        v = y > x ? y : x;
        break;
    }
    default: // 1, 2, 5, 7, 10: paid in full, no margin
        v = 0;
        break;
    }
    return Truncate(v, -1);
}
