#include "common/options/option.h"

#include "common/options/optionpricing.h"
#include "common/quotes/relinfo.h"
#include "common/records/quoterecords.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Field ids of the plain quote fields the option model reads.
constexpr int kFieldLast = 4;
constexpr int kFieldPrev = 5;
constexpr int kFieldBid = 6;
constexpr int kFieldAsk = 7;

// Remaining calendar days to years, with the day fraction kept in extended precision.
constexpr long double kYearPerDay = 1.0L / 365.0L;

bool IsUnset(double price)
{
    return price == 0.0 || IsNoNumber(price);
}

// One member of a relation as the underlying search collects it.
struct RelationMember {
    std::int32_t id;
    char code[20];
    double value;
};
static_assert(sizeof(RelationMember) == 32);

void AddRelationMember(std::int32_t id, const char* code, std::int32_t value1, std::int32_t value2, void* list)
{
    RelationMember member{};
    member.id = id;
    if (code)
        std::memcpy(member.code, code, strnlen(code, sizeof member.code));
    // The member's value is a double stored as two int32 halves, low half first.
    const std::int32_t halves[2] = {value1, value2};
    std::memcpy(&member.value, halves, sizeof member.value);
    static_cast<std::vector<RelationMember>*>(list)->push_back(member);
}

} // namespace

TOption::TOption(records::TQuoteSymbolRecord* record)
    : TOptSym(record), FUnderlyingSymbol(std::make_unique<TSymbol>()), FRelation(std::make_unique<TRelInfo>())
{
    ResetParameters();
    FConfiguredUnderlying = nullptr;
    Attach(record);
}

TOption::~TOption()
{
    FRelation.reset();
    FUnderlyingSymbol.reset();
}

void TOption::ResetParameters()
{
    FRisklessRate = 0.03;
    FDividendYield = 0;
    FVolatility = 0.3;
    FTradeDays = 250;
    FSamplingDays = 0;
}

void TOption::Attach(void* record)
{
    TOptSym::Attach(record);
    LoadUnderlying();
}

bool TOption::IsOptionSymbol() const
{
    const records::TSymbolKey& key = GetKey();
    return (key.exc == 2 || key.exc == 12) && key.sexc == 3;
}

void TOption::LoadUnderlying()
{
    FUnderlyingSymbol->Attach(nullptr);
    FUnderlying = nullptr;

    void* relationData = GetRelationData();
    if (!relationData || !IsOptionSymbol())
        return;

    FRelation->Attach(relationData);
    records::TQuoteSymbolRecord* chosen = FRelation->GetUnderlyingRecord();
    if (!chosen) {
        // No named underlying: the member with the largest value; among equals the later one.
        std::vector<RelationMember> members;
        FRelation->ForEachMember(AddRelationMember, &members);
        double best = 0.0;
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (members[i].value >= best) {
                best = members[i].value;
                chosen = FRelation->GetMemberRecord(static_cast<std::int32_t>(i));
            }
        }
    }

    FConfigSection = std::to_string(FRelation->GetId()) + "." + FRelation->GetCode().bytes;
    FRelationKind = FRelation->GetKind();

    FUnderlying = chosen;
    FUnderlyingSymbol->Attach(chosen);

    if (FUnderlying != FConfiguredUnderlying)
        LoadConfig();
}

void TOption::LoadConfig()
{
    if (!IsOptionSymbol())
        return;

    const TMemIniFile ini(plat::ResolvePath(plat::AppFolder(plat::kFolderConfig) + kStrikePrefsFile));
    const std::string& section = FConfigSection;
    FTradeDays = ini.ReadInteger(section, "TradeDays", 250);
    FRisklessRate = ini.ReadFloat(section, "RisklessInterestRatio", 1.5) * 0.01;
    FDividendYield = ini.ReadFloat(section, "DividendYield", 0) * 0.01;
    FSamplingDays = ini.ReadInteger(section, "CustomHVSamplingDays", 30);
    const bool usedMode = ini.ReadBool(section, "UsedMode", false);
    FVolatility = ini.ReadFloat(section, "CustomSwingMeter", usedMode ? 30.0 : 15.0) * 0.01;
    if (usedMode)
        FSamplingDays = ini.ReadInteger(section, "CustomHVSamplingDays", 30);
    else
        FSamplingDays = 0;
    if (FVolatility == 0.0 || IsNoNumber(FVolatility))
        FVolatility = 0.3;

    FConfiguredUnderlying = FUnderlying;
}

double TOption::GetUnderlyingPrice()
{
    if (!Record() || !FUnderlying || !(GetRemainDays() > 0))
        return 0;
    const double last = FUnderlyingSymbol->GetValue(kFieldLast);
    if (last == 0.0 || IsNoNumber(last))
        return FUnderlyingSymbol->GetValue(kFieldPrev);
    return last;
}

double TOption::GetBidPremium()
{
    double premium = TSymbol::GetValue(kFieldBid);
    if (IsNoNumber(premium))
        premium = TSymbol::GetValue(kFieldLast);
    if (IsNoNumber(premium))
        premium = TSymbol::GetValue(kFieldPrev);
    return premium;
}

double TOption::GetAskPremium()
{
    double premium = TSymbol::GetValue(kFieldAsk);
    if (IsNoNumber(premium))
        premium = TSymbol::GetValue(kFieldLast);
    if (IsNoNumber(premium))
        premium = TSymbol::GetValue(kFieldPrev);
    return premium;
}

namespace {

// Inputs are the same when their bits are: a NaN matches itself, and 0 and -0 stay apart.
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The call and the put of one strike and expiry share every term, and a board asks for them one
// after the other (the two sides of a chain's row): the pair priced last on this thread is kept
// for the other side. Each side's figures are the bits BlackScholesFigures gives it.
struct PricedPair {
    bool valid = false;
    double S = 0, K = 0, T = 0, r = 0, q = 0, sigma = 0;
    TBlackScholesCallPut figures{};
};

const TBlackScholesFigures& PairFigures(std::uint8_t flag, double S, double K, double T, double r, double q,
                                        double sigma)
{
    thread_local PricedPair last;
    if (!last.valid || !SameBits(last.S, S) || !SameBits(last.K, K) || !SameBits(last.T, T) ||
        !SameBits(last.r, r) || !SameBits(last.q, q) || !SameBits(last.sigma, sigma)) {
        last.figures = BlackScholesCallPut(S, K, T, r, q, sigma);
        last.S = S;
        last.K = K;
        last.T = T;
        last.r = r;
        last.q = q;
        last.sigma = sigma;
        last.valid = true;
    }
    // Any flag but 1 prices a put.
    return flag == 1 ? last.figures.call : last.figures.put;
}

} // namespace

const TBlackScholesFigures& TOption::ModelFigures(std::uint8_t flag, double S, double K, double T, double r, double q,
                                                  double sigma)
{
    const ModelInputs& in = FModelInputs;
    if (!FModelValid || in.flag != flag || !SameBits(in.S, S) || !SameBits(in.K, K) || !SameBits(in.T, T) ||
        !SameBits(in.r, r) || !SameBits(in.q, q) || !SameBits(in.sigma, sigma)) {
        FModelFigures = PairFigures(flag, S, K, T, r, q, sigma);
        FModelInputs = ModelInputs{flag, S, K, T, r, q, sigma};
        FModelValid = true;
    }
    return FModelFigures;
}

double TOption::YearsToExpiry()
{
    const double days = GetRemainDays();
    if (!FYearsValid || !SameBits(FYearsDays, days)) {
        FYears = static_cast<double>(days * kYearPerDay);
        FYearsDays = days;
        FYearsValid = true;
    }
    return FYears;
}

double TOption::ModelValue(int id, double S)
{
    const std::uint8_t flag = GetSide();
    const double K = GetStrike();
    const double T = YearsToExpiry();
    const double r = FRisklessRate;
    const double q = FDividendYield;
    const double sigma = FVolatility;
    const bool unset = IsUnset(S);

    switch (id) {
    case kFieldBlackScholes:
        return unset ? 0 : ModelFigures(flag, S, K, T, r, q, sigma).price;
    case kFieldDelta:
        return unset ? 0 : ModelFigures(flag, S, K, T, r, q, sigma).delta;
    case kFieldGamma:
        return unset ? 0 : ModelFigures(flag, S, K, T, r, q, sigma).gamma;
    case kFieldTheta:
        return unset ? 0 : ModelFigures(flag, S, K, T, r, q, sigma).theta;
    case kFieldVega:
        return unset ? 0 : ModelFigures(flag, S, K, T, r, q, sigma).vega;
    case kFieldRho:
        return unset ? 0 : ModelFigures(flag, S, K, T, r, q, sigma).rho;
    case kFieldIV: {
        const double m = TSymbol::GetValue(kFieldLast);
        if (IsNoNumber(m) || unset || m == 0.0)
            return 0;
        return ImpliedVolatility(flag, S, K, T, r, q, m) * 100;
    }
    case kFieldIntrinsicValue: {
        if (unset)
            return 0;
        const double v = flag == 1 ? S - K : K - S;
        return v < 0 ? 0 : v;
    }
    case kFieldTimeValue: {
        if (unset)
            return 0;
        return TSymbol::GetValue(kFieldLast) - ModelValue(kFieldIntrinsicValue, S);
    }
    case kFieldTurnover:
        if (flag == 1)
            return K + GetAskPremium();
        if (flag == 2)
            return K - GetAskPremium();
        return 0;
    case kFieldProbability: {
        if (unset)
            return 0;
        const double P = TSymbol::GetValue(kFieldLast);
        if (flag == 1) {
            const double z = (K + P - S) / (S * sigma);
            return IsNoNumber(z) ? 0 : (1 - NormalCdf(z)) * 100;
        }
        const double z = (K - P - S) / (S * sigma);
        return IsNoNumber(z) ? 0 : NormalCdf(z) * 100;
    }
    case kFieldRemainDays:
        return GetRemainDays();
    case kFieldIIRate:
        return FRisklessRate * 100;
    case kFieldSIRate:
        return FDividendYield * 100;
    case kFieldSV:
        return FVolatility * 100;
    case kFieldTurnoverSell:
        if (flag == 1)
            return K + GetBidPremium();
        if (flag == 2)
            return K - GetBidPremium();
        return 0;
    default:
        return TOptSym::GetValue(id);
    }
}

double TOption::GetValue(int id)
{
    if (!Record())
        return 0;
    if (id < kFieldBlackScholes || id > kFieldTurnoverSell || id == kFieldDueDate)
        return TOptSym::GetValue(id);
    return ModelValue(id, GetUnderlyingPrice());
}

records::CodePageText TOption::GetText(int id)
{
    const records::CodePageText empty(EmptyText);
    if (!Record())
        return empty;
    double S = 0;
    if (id >= 480) {
        S = GetUnderlyingPrice();
        if (IsUnset(S))
            return empty;
    }
    if (id < kFieldBlackScholes || id > kFieldTurnoverSell || id == kFieldDueDate)
        return TOptSym::GetText(id);

    int decimals = GetDecimalPoint();
    switch (id) {
    case kFieldDelta:
    case kFieldGamma:
    case kFieldTheta:
    case kFieldVega:
    case kFieldRho:
        decimals = 4;
        break;
    case kFieldIV:
    case kFieldProbability:
        decimals = 2;
        break;
    case kFieldIntrinsicValue:
    case kFieldTimeValue:
        decimals = FUnderlyingSymbol->GetDecimalPoint();
        break;
    case kFieldRemainDays:
        decimals = 0;
        break;
    default:
        break;
    }

    const double value = ModelValue(id, S);
    if (value == 0.0 || IsNoNumber(value))
        return empty;
    const int length = std::snprintf(nullptr, 0, "%.*f", decimals, value);
    std::string text(static_cast<std::size_t>(length), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, value);
    if (FTrimZeros && decimals > 0)
        text = TrimTrailingZeros(text);
    return records::CodePageText(std::move(text));
}

std::int32_t TOption::GetContractMultiplier() const
{
    return FRelation ? FRelation->GetMultiplier() : 1;
}
std::int32_t TOption::GetRiskMarginA() const
{
    return FRelation ? FRelation->GetMarginA() : 0;
}
std::int32_t TOption::GetRiskMarginB() const
{
    return FRelation ? FRelation->GetMarginB() : 0;
}
std::int32_t TOption::GetFuturesClearingMargin() const
{
    return FRelation ? FRelation->GetFutureMargin() : 0;
}
