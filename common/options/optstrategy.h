#pragma once

// Two-leg option strategies: the fixed leg template of each strategy type, the strategy object
// with one option record per leg, and the option chain sorter that offers the months and
// strikes each leg may take.

#include "common/records/optpolicy.h"
#include "common/records/recordtypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TOption;
class TStrings;

// Strategy types are 1-16 (their legs are in FillStrategyTemplate); 255 marks no such type.
inline constexpr std::uint8_t kStrategyNone = 255;

// Sides and call/put bytes of a leg.
inline constexpr std::uint8_t kLegBuy = 1;
inline constexpr std::uint8_t kLegSell = 2;
inline constexpr std::uint8_t kLegCall = 1;
inline constexpr std::uint8_t kLegPut = 2;
inline constexpr std::uint8_t kNoLeg = 255;

// How the strikes of leg 1 (K1) and leg 2 (K2) must relate.
enum StrikeRelation : std::uint8_t {
    kRelationNone = 0, // no such type
    kRelationAny = 1,
    kRelationAtLeast = 2, // K1 >= K2
    kRelationAbove = 3, // K1 > K2
    kRelationBelow = 4, // K1 < K2
    kRelationAtMost = 5, // K1 <= K2
    kRelationTimeSpread = 101, // the legs differ in month
    kRelationOneLeg = 255,
};

// Strategy families.
enum StrategyFamily : std::uint8_t {
    kFamilySingleLeg = 0,
    kFamilyPriceSpread = 1,
    kFamilyTimeSpread = 2,
    kFamilyEqualStrikes = 3, // set by users for a straddle with equal strikes
    kFamilyStraddle = 4,
    kFamilySyntheticPair = 5,
    kFamilyNone = 255,
};

// The strategy template, exchanged whole between modules. Packed with the published field
// widths; the two leg slots are pointer-sized, so on a 64-bit build every field after them
// sits 4 or 8 bytes further on and the record is 80 bytes instead of 72.
#pragma pack(push, 1)
struct TStrategyTemplate {
    std::int32_t Valid; // 0: always 1
    std::uint8_t Type; // 4: 1-16, 255 = no such type
    std::uint8_t Reserved5[3]; // 5
    std::int32_t LegCount; // 8: 1 or 2
    void* Leg1Record; // 12: quote record of leg 1, filled by the users
    void* Leg2Record; // 16
    std::uint8_t Leg1Side; // 20: kLegBuy / kLegSell
    std::uint8_t Leg2Side; // 21: kNoLeg without a second leg
    std::uint8_t Leg1CallPut; // 22: kLegCall / kLegPut
    std::uint8_t Leg2CallPut; // 23
    std::uint8_t Relation; // 24: StrikeRelation
    std::uint8_t Reserved25[7]; // 25
    std::uint8_t Family; // 32: StrategyFamily
    std::uint8_t Reserved33[3]; // 33
    std::int32_t Codes[4]; // 36: codes A-D, fixed data for the template's readers
    std::uint8_t Reserved52[4]; // 52
    double FirstFigure; // 56: computed by the strategy windows
    double SecondFigure; // 64
};
#pragma pack(pop)
VANTORO_RECORD_OFFSET(TStrategyTemplate, Type, 4, 4);
VANTORO_RECORD_OFFSET(TStrategyTemplate, LegCount, 8, 8);
VANTORO_RECORD_OFFSET(TStrategyTemplate, Leg1Record, 12, 12);
VANTORO_RECORD_OFFSET(TStrategyTemplate, Leg2Record, 16, 20);
VANTORO_RECORD_OFFSET(TStrategyTemplate, Leg1Side, 20, 28);
VANTORO_RECORD_OFFSET(TStrategyTemplate, Leg2Side, 21, 29);
VANTORO_RECORD_OFFSET(TStrategyTemplate, Leg1CallPut, 22, 30);
VANTORO_RECORD_OFFSET(TStrategyTemplate, Leg2CallPut, 23, 31);
VANTORO_RECORD_OFFSET(TStrategyTemplate, Relation, 24, 32);
VANTORO_RECORD_OFFSET(TStrategyTemplate, Family, 32, 40);
VANTORO_RECORD_OFFSET(TStrategyTemplate, Codes, 36, 44);
VANTORO_RECORD_OFFSET(TStrategyTemplate, FirstFigure, 56, 64);
VANTORO_RECORD_OFFSET(TStrategyTemplate, SecondFigure, 64, 72);
VANTORO_RECORD_SIZE(TStrategyTemplate, 72, 80);

// A complete strategy a window sends for explanation (window-link item 3, record kind 2): the
// legs, their sides and the figures already worked out (points in thousandths). Packed with the
// published widths and pointer-sized leg slots, so on a 64-bit build the fields after them sit
// 8 bytes further on and the record is 96 bytes instead of 88.
#pragma pack(push, 1)
struct TStrategyDescription {
    std::int32_t Kind; // 0: 2
    std::uint8_t Type; // 4
    std::uint8_t Reserved5[7]; // 5
    void* Leg1Record; // 12
    void* Leg2Record; // 16
    std::uint8_t Leg1Side; // 20
    std::uint8_t Leg2Side; // 21
    std::uint8_t Reserved22[6]; // 22
    std::int32_t LegCount; // 28
    std::int32_t LowBreakEven; // 32: thousandths
    std::int32_t HighBreakEven; // 36
    std::int32_t Leg1Strike; // 40: thousandths
    std::int32_t Leg2Strike; // 44
    std::int32_t Leg1Balance; // 48: premium balance, thousandths
    std::int32_t Leg2Balance; // 52
    std::uint8_t Leg1Description; // 56: 1 profit above, 2 profit below
    std::uint8_t Leg2Description; // 57
    std::uint8_t Reserved58[2]; // 58
    std::int32_t LossFigure; // 60: thousandths, -1 unlimited
    std::int32_t ProfitFigure; // 64
    std::int32_t Margin; // 68: money; > 0 shown, 0 none, < 0 not computed
    double Leg1Premium; // 72
    double Leg2Premium; // 80
};
#pragma pack(pop)
inline constexpr std::int32_t kStrategyDescriptionKind = 2;
VANTORO_RECORD_OFFSET(TStrategyDescription, Leg1Record, 12, 12);
VANTORO_RECORD_OFFSET(TStrategyDescription, Leg2Record, 16, 20);
VANTORO_RECORD_OFFSET(TStrategyDescription, Leg1Side, 20, 28);
VANTORO_RECORD_OFFSET(TStrategyDescription, LegCount, 28, 36);
VANTORO_RECORD_OFFSET(TStrategyDescription, LowBreakEven, 32, 40);
VANTORO_RECORD_OFFSET(TStrategyDescription, Leg1Strike, 40, 48);
VANTORO_RECORD_OFFSET(TStrategyDescription, Leg1Balance, 48, 56);
VANTORO_RECORD_OFFSET(TStrategyDescription, Leg1Description, 56, 64);
VANTORO_RECORD_OFFSET(TStrategyDescription, LossFigure, 60, 68);
VANTORO_RECORD_OFFSET(TStrategyDescription, Margin, 68, 76);
VANTORO_RECORD_OFFSET(TStrategyDescription, Leg1Premium, 72, 80);
VANTORO_RECORD_OFFSET(TStrategyDescription, Leg2Premium, 80, 88);
VANTORO_RECORD_SIZE(TStrategyDescription, 88, 96);

// Zeroes the template and fills it with the legs of the strategy type; any other type gives
// the 255 template (type, sides, call/put bytes and family 255, relation 0).
void FillStrategyTemplate(std::uint8_t type, TStrategyTemplate* tmpl);

// The leg rule of a strategy type as the complex option panels keep it: the template's leg count,
// strike relation, and each leg's call/put and side (-1 for a leg the type does not have).
TAG_OPTPOLICY LegPolicyOf(std::uint8_t type);

// Where the strategy and family names come from: the language library's text by number.
// Null (or a library without the text) leaves the name empty.
using StrategyTextSource = std::string (*)(int textId);

// A two-leg option strategy: its template, display names and one option record per leg. The
// analysis members (SetLegRecord to CalcMargin) are in optstrategy_analysis.cpp.
class TOptStrategy {
public:
    static constexpr int kNameCount = 17;
    static constexpr int kFamilyNameCount = 7;

    explicit TOptStrategy(std::uint8_t type);
    ~TOptStrategy();
    TOptStrategy(const TOptStrategy&) = delete;
    TOptStrategy& operator=(const TOptStrategy&) = delete;

    void LoadNames();
    // Name of a strategy index 0-16; name 0 for any other index.
    std::string GetName(int index) const;
    // Name of a family 0-6; family name 0 for any other index.
    std::string GetSubName(int index) const;

    void SetStrategy(std::uint8_t type);
    // The template, with the straddle's strike relation chosen by the family the caller set:
    // 3 (equal strikes) gives relation 1, 4 (different strikes) relation 3.
    TStrategyTemplate* GetTemplate();

    std::uint8_t StrategyType() const { return type_; }
    std::uint8_t Family() const { return family_; }
    void SetFamily(std::uint8_t family) { family_ = family; }
    TOption* Leg1() const { return leg1_.get(); }
    TOption* Leg2() const { return leg2_.get(); }

    // The text source LoadNames uses; the language library's GetString when none is set.
    static void SetTextSource(StrategyTextSource source);

    // Analysis of the position the template describes, on the legs' live quotes. Each takes
    // the strategy's own template when given none and switches on the template's type byte.
    // Money results are truncated toward zero; a figure whose quote is without value is
    // unavailable: break-evens, income, cost and profit 0, margin -1.

    // Index 0 stores leg 1's record, 1 leg 2's; any other index is ignored.
    void SetLegRecord(int index, void* record);
    // Refills the own template from the current type (leg records and figures cleared).
    TStrategyTemplate* ResetTemplate();
    // Binds the template's records to the leg objects: false when a leg has no record or a
    // call/put that differs from the template's. Sets the straddle family byte to 4 (equal
    // strikes, compared at single precision) or 3.
    bool AttachLegs(TStrategyTemplate* tmpl = nullptr);
    // Writes the expiry break-evens into FirstFigure (lower or only) and SecondFigure.
    void CalcBreakEven(TStrategyTemplate* tmpl = nullptr);
    // Estimated maximum profit in money; open-ended strategies take the one-sigma move.
    std::int32_t CalcMaxProfit(TStrategyTemplate* tmpl = nullptr);
    std::int32_t CalcPremiumIncome(TStrategyTemplate* tmpl = nullptr);
    // Net premium paid; the margin for the time spreads.
    std::int32_t CalcPremiumCost(TStrategyTemplate* tmpl = nullptr);
    // Required margin: 0 none, -1 cannot be computed.
    std::int32_t CalcMargin(TStrategyTemplate* tmpl = nullptr);

private:
    TStrategyTemplate* TemplateOr(TStrategyTemplate* tmpl) const { return tmpl ? tmpl : template_.get(); }
    void BindLegs(const TStrategyTemplate* tmpl);
    double ShortMargin(TOption* leg, std::int32_t multiplier, double strike, double S, bool call) const;

    std::string names_[kNameCount];
    std::string familyNames_[kFamilyNameCount];
    std::uint8_t type_ = 0;
    std::uint8_t family_ = 0;
    std::unique_ptr<TStrategyTemplate> template_;
    std::unique_ptr<TOption> leg1_;
    std::unique_ptr<TOption> leg2_;
    float strikes_[2] = {0, 0}; // the legs' strikes as AttachLegs kept them
};

// Sorts one product's option chain into calls and puts, its settlement months and, for a
// strategy template, the strikes each leg may take. Never owns the records it lists.
class OptionSort {
public:
    // Record kind of a chain of order-symbol records; any other kind means quote records.
    static constexpr std::uint8_t kOrderSymbolRecords = 1;

    // recordKind 1: the list holds order-symbol records; any other value: quote records.
    OptionSort(const std::vector<void*>& symbols, std::uint8_t recordKind, TStrategyTemplate tmpl);
    ~OptionSort();
    OptionSort(const OptionSort&) = delete;
    OptionSort& operator=(const OptionSort&) = delete;

    // Keep a non-null record and return it; null leaves the leg as it is and returns null.
    void* SetLeg1Symbol(void* record);
    void* SetLeg2Symbol(void* record);
    std::string SetMonth1(const std::string& month);
    std::string SetMonth2(const std::string& month);

    // Each fills the caller's two lists (text, with the month number or the record as object)
    // and does nothing when either list is null.
    void FillLegMonths(TStrings* list1, TStrings* list2);
    void FillMonths(TStrings* list1, TStrings* list2);
    void FillLegStrikes(TStrings* list1, TStrings* list2);
    void FillStrikes(TStrings* list1, TStrings* list2);

    void* Leg1Symbol() const { return leg1_; }
    void* Leg2Symbol() const { return leg2_; }
    const std::string& Month1() const { return month1_; }
    const std::string& Month2() const { return month2_; }
    const TStrategyTemplate& Template() const { return template_; }

    // What Build found, for the callers that show the chain itself.
    const std::vector<void*>& Calls() const { return calls_; }
    const std::vector<void*>& Puts() const { return puts_; }

private:
    struct Entry; // one symbol as the sorter reads it
    struct Month {
        std::string text;
        int number;
    };
    struct Strike {
        std::string text;
        void* record;
    };

    void Build();
    void Rebuild();
    Entry ReadEntry(void* record) const;
    const Entry* Find(void* record) const;
    double StrikeOf(void* record) const;
    void DefaultMonths(bool second);
    void CollectStrikes(bool monthOneOnly);
    static void EmitMonths(TStrings* list, const std::vector<Month>& months);
    static void EmitStrikes(TStrings* list, const std::vector<Strike>& strikes);

    TStrategyTemplate template_;
    void* leg1_ = nullptr;
    void* leg2_ = nullptr;
    std::string month1_;
    std::string month2_;
    std::vector<void*> symbols_;
    std::vector<void*> calls_;
    std::vector<void*> puts_;
    std::vector<Month> months_;
    std::vector<Strike> strikes_;
    std::uint8_t recordKind_;
    std::vector<Entry> entries_; // read once per Build, in the order of the symbol list
    std::unordered_map<void*, std::size_t> entryIndex_;
};
