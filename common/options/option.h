// TOption: an option symbol that also finds its underlying, reads its product's option
// parameters and answers the option model quote fields (BLACKSCHOLES 481 to TURNOVERSELL 497)
// through the ordinary GetValue and GetText of the symbol wrappers.
#pragma once

#include "common/options/optionpricing.h"
#include "common/quotes/symbol.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class TRelInfo;
class TOption;

// Prices the options of a chain in one pass, as a board does when its chain is refreshed: each
// underlying read once, the call and the put of a strike listed one after the other priced
// together, and the figures kept on this thread until the next chain pass: GetValue and GetText
// of any TOption asked about the same inputs find them instead of pricing again.
// `out`, when given, receives each option's premium and Greeks (all zero where GetValue would
// answer 0: no record, no underlying price or no remaining days).
void PriceOptionChain(TOption* const* options, std::size_t count, TBlackScholesFigures* out = nullptr);

// A model figure (neither 0 nor NaN) as the option's texts print it: fixed with the given
// decimals, trailing zeros cut when trimZeros (and there are decimals).
records::CodePageText OptionFigureText(double value, int decimals, bool trimZeros);

// Quote field ids of the option model (the option group of the field dictionary).
enum OptionFieldId : int {
    kFieldBlackScholes = 481,
    kFieldDelta = 482,
    kFieldGamma = 483,
    kFieldTheta = 484,
    kFieldVega = 485,
    kFieldRho = 486,
    kFieldIV = 487,
    kFieldIntrinsicValue = 488,
    kFieldTimeValue = 489,
    kFieldTurnover = 490,
    kFieldProbability = 491,
    kFieldRemainDays = 492,
    kFieldIIRate = 493,
    kFieldSIRate = 494,
    kFieldSV = 495,
    kFieldDueDate = 496,
    kFieldTurnoverSell = 497,
};

// The option configuration file in the Config folder, one section per product named
// "<relation id>.<relation code>".
inline constexpr const char* kStrikePrefsFile = "StrikePrefs.Ini";

class TOption : public TOptSym {
public:
    explicit TOption(records::TQuoteSymbolRecord* record = nullptr);
    ~TOption() override;

    // Re-reads the option fields and finds the underlying; the configuration is read again only
    // when the underlying changed.
    void Attach(void* record) override;
    // Codes 481-497 are the option model; every other code is the option symbol's own field.
    double GetValue(int id) override;
    records::CodePageText GetText(int id) override;

    // The underlying's LAST (PREV when LAST is 0 or unset); 0 without option record, underlying
    // or remaining days.
    double GetUnderlyingPrice();
    // The option's BID (ASK), else LAST, else PREV.
    double GetBidPremium();
    double GetAskPremium();
    // The premium a trader pays to buy (side 1) or takes to sell (2): the last trade, else the
    // side's own quote (the ask to buy, the bid to sell), else the reference price.
    double GetTradePremium(std::uint8_t side);
    // Exchange 2 or 12, sub-exchange 3.
    bool IsOptionSymbol() const;
    // The product's contract multiplier (1 without relation) and its option risk margins A and
    // B and futures clearing margin (0 without relation).
    std::int32_t GetContractMultiplier() const;
    std::int32_t GetRiskMarginA() const;
    std::int32_t GetRiskMarginB() const;
    std::int32_t GetFuturesClearingMargin() const;

    void ResetParameters();
    void LoadUnderlying();
    void LoadConfig();

    records::TQuoteSymbolRecord* GetUnderlyingRecord() const { return FUnderlying; }
    TSymbol* GetUnderlyingSymbol() const { return FUnderlyingSymbol.get(); }
    TRelInfo* GetRelation() const { return FRelation.get(); }
    double GetRisklessRate() const { return FRisklessRate; }
    double GetDividendYield() const { return FDividendYield; }
    double GetVolatility() const { return FVolatility; }
    const std::string& GetConfigSection() const { return FConfigSection; }
    std::int32_t GetTradeDays() const { return FTradeDays; }
    std::int32_t GetSamplingDays() const { return FSamplingDays; }
    std::int32_t GetRelationKind() const { return FRelationKind; }

private:
    friend void PriceOptionChain(TOption* const*, std::size_t, TBlackScholesFigures*);
    friend class TOptionChain;

    double ModelValue(int id, double underlyingPrice);
    // The premium and the five Greeks of these inputs, computed in one pass when they differ
    // from the last ones: a board asks for the six field by field, and each would otherwise
    // compute the terms all six share again.
    const TBlackScholesFigures& ModelFigures(std::uint8_t flag, double S, double K, double T, double r, double q,
                                             double sigma);

    // The remaining days in years, kept for the days it was computed for.
    double YearsToExpiry();
    bool FYearsValid = false;
    double FYearsDays = 0;
    double FYears = 0;

    struct ModelInputs {
        std::uint8_t flag = 0;
        double S = 0, K = 0, T = 0, r = 0, q = 0, sigma = 0;
    };
    bool FModelValid = false;
    ModelInputs FModelInputs;
    TBlackScholesFigures FModelFigures{};

    records::TQuoteSymbolRecord* FUnderlying = nullptr;
    records::TQuoteSymbolRecord* FConfiguredUnderlying = nullptr;
    std::unique_ptr<TSymbol> FUnderlyingSymbol;
    std::unique_ptr<TRelInfo> FRelation;
    double FRisklessRate = 0.03;
    double FDividendYield = 0;
    double FVolatility = 0.3;
    std::string FConfigSection;
    std::int32_t FTradeDays = 250;
    std::int32_t FSamplingDays = 0;
    std::int32_t FRelationKind = 0;
};
