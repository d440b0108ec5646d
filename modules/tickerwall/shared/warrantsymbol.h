// TWarrantSymbol: the quote symbol of a warrant. Besides the warrant's own fields it answers the
// warrant fields 351 to 374 (terms, moneyness, leverage, premium, the underlying's quote, the
// Greeks, implied and historical volatilities, intrinsic and time value): it reads the terms
// from PriceLink's warrant information, finds the underlying, keeps a historical-volatility
// calculator on it and prices the warrant with the common option formulas. Every attach
// reloads terms, underlying and kind.
#pragma once

#include "common/quotes/symbol.h"

#include <cstdint>
#include <memory>
#include <string>

class THistVola;

class TWarrantSymbol : public TOptSym {
public:
    // Throws EAbort with the missing export's text when PriceLink lacks GetDerivSheet or
    // GetWarrants (the board catches it and shows no warrant fields).
    explicit TWarrantSymbol(records::TQuoteSymbolRecord* record = nullptr);
    ~TWarrantSymbol() override;

    void Attach(void* record) override;
    double GetValue(int id) override;
    records::CodePageText GetText(int id) override;

    double GetUnderlyingPrice();
    double GetOwnPrice();
    double GetDelta();
    double UpdateVolatility();

    // 0 not a warrant, 1 call (認購), 2 put (認售).
    std::int32_t GetKind() const { return FKind; }
    records::TQuoteSymbolRecord* GetUnderlyingRecord() const { return FUnderlyingRecord; }
    TSymbol& Underlying() { return *FUnderlying; }
    THistVola& Volatility() { return *FVolatility; }
    std::int32_t GetIssueSize() const { return FIssueSize; }
    double GetStrikePrice() const { return FStrikePrice; }
    double GetExerciseRatio() const { return FExerciseRatio; }
    double GetCurrentVolatility() const { return FVolatility252; }

    static constexpr double kRisklessRate = 0.01875;
    static constexpr double kDividendYield = 0;
    static constexpr const char* kNoDerivSheetText =
        "PriceLink::GetDerivSheet can not be calling in the class of TWarrantSymbol.";
    static constexpr const char* kNoWarrantsText =
        "PriceLink::GetWarrants can not be calling in the class of TWarrantSymbol.";

private:
    void Load();
    double Years() const;
    double HistoricalVolatility(int days) const;
    // D of the intrinsic value: underlying less strike for a call, the reverse otherwise.
    double Moneyness(double underlying) const;

    records::TQuoteSymbolRecord* FUnderlyingRecord = nullptr;
    std::unique_ptr<TSymbol> FUnderlying;
    std::unique_ptr<THistVola> FVolatility;
    std::int32_t FKind = 0;
    std::string FIssueText, FStrikeText, FRatioText;
    std::int32_t FIssueSize = -1;
    double FStrikePrice;
    double FExerciseRatio;
    double FVolatility252 = 0.3;
};
