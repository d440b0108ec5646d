// The complex-option tab of the order form: its entries as a two-leg option order draft, the
// controls each strategy reads its second leg from, and the texts a complex order carries.
#pragma once

#include <cstdint>
#include <string>

struct TAG_OPTPOLICY;

namespace records {
struct SymbolRecord;
}

class TComboBox;

namespace orderpanels {

// One leg's contract controls: its month, call/put and strike lists, and its side list (code rows
// "B" and "S"; call/put rows "C" and "P").
struct TComplexLegControls {
    TComboBox* Month = nullptr;
    TComboBox* CallPut = nullptr;
    TComboBox* Strike = nullptr;
    TComboBox* Side = nullptr;
};

// The complex-option controls. Product's items point at the products and its Tag holds the
// symbol its prices are read for; Kind lists the strategy families (code rows; an item without a
// row is the general kind, whose strategy Strategy holds); items of OpenClose and Condition point
// at code rows or are plain texts.
struct TComplexOptionControls {
    TComboBox* Product = nullptr;
    TComboBox* Kind = nullptr;
    TComboBox* Strategy = nullptr;
    TComboBox* OpenClose = nullptr;
    TComboBox* Condition = nullptr;
    TComplexLegControls FirstLeg;
    TComplexLegControls SecondLeg;
};

struct TComplexOptionDraft {
    bool HasProduct = false; // a product is chosen (the tab composes nothing without one)
    records::SymbolRecord* PriceSymbol = nullptr;
    // "1" a price spread, "2" a time spread, "3" and "5" straddles, "4" a strangle, " " one leg.
    std::string Strategy;
    std::string OpenClose;
    std::string TimeInForce;

    bool OneLeg() const { return Strategy == " "; }
};

class TComplexOptionPanel {
public:
    explicit TComplexOptionPanel(const TComplexOptionControls& controls);

    const TComplexOptionControls& Controls() const { return controls_; }
    TComplexOptionDraft Draft() const;

    // No strategy family is chosen: the general kind, whose strategy the strategy list holds.
    bool GeneralMode() const;
    // The strategy's number: the family's, or the general kind's chosen strategy; 0 without families.
    std::int32_t Category() const;
    // The leg rule the leg controls stand for: each leg's call/put and side (a hidden second
    // call/put and a disabled second side follow the first leg's), and the strikes' relation:
    // 101 for a time spread (category 2), else with a second strike 3 (first above) or 4, else 1.
    void RuleOfLegs(TAG_OPTPOLICY& rule) const;
    // A rule's sides and call/puts put on both legs: equal sides pick the same side on both and
    // lock the second, different ones pick the opposite words; an equal call/put hides the
    // second leg's list, different ones show it with the other kind.
    void ApplyRule(const TAG_OPTPOLICY& rule) const;
    // The other leg's side opposite to the first leg's (fromFirst) or the second leg's: it sells
    // when that leg buys, and buys otherwise.
    void SetOppositeSide(bool fromFirst) const;

    // The controls the second leg's contract is composed from under strategy: a price spread
    // takes the first leg's month and call/put with its own strike, a time spread its own month
    // with the first leg's call/put and strike, a straddle its own call/put on the first leg's
    // month and strike, a strangle its own call/put and strike on the first leg's month. False
    // for any other strategy.
    bool SecondLegControls(const std::string& strategy, TComplexLegControls& leg) const;

private:
    TComplexOptionControls controls_;
};

// The order's second-leg text: "O_<code>_<side>_<quantity>".
std::string ComplexSecondLegText(const std::string& legCode, const std::string& legSide, const std::string& quantity);

// The attribute of a complex option order.
std::string ComplexOrderAttribute(const std::string& openClose, const std::string& strategy,
                                  const std::string& combination, const std::string& spreadMark);

} // namespace orderpanels
