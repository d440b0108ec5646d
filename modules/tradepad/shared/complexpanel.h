// The complex-option tab of the order form: its entries as a two-leg option order draft, the
// controls each strategy reads its second leg from, and the texts a complex order carries; its
// change handlers: the strategy kind and strategy lists, the legs' sides and call/puts coupled by
// the strategy's category, the strategy found again from the legs, the legs' colours, and the
// lists of the legs (the product's option chain, both legs' months and strikes).
#pragma once

#include "modules/tradepad/shared/ordercompose.h"
#include "modules/tradepad/shared/orderprice.h"

#include "common/records/optpolicy.h"
#include "platform/ui/colors.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct TStrategyTemplate;

namespace records {
struct SymbolRecord;
}

class TComboBox;
class TComponent;
class TEdit;
class TPanel;
class TSpeedButton;
class TUpDown;

namespace orderpanels {

// One leg's contract controls: its month, call/put and strike lists, and its side list (code rows
// "B" and "S"; call/put rows "C" and "P").
struct TComplexLegControls {
    TComboBox* Month = nullptr;
    TComboBox* CallPut = nullptr;
    TComboBox* Strike = nullptr;
    TComboBox* Side = nullptr;
};

// What composing a complex option order asks of the window beside the tab's controls.
struct TComplexOrderInputs {
    // A leg's side list's code ("B" or "S"), refused with its message naming the leg.
    std::function<bool(TComboBox* sides, std::string& code)> SideCode;
    // A leg's contract code from its month, call/put and strike lists (the contract into the
    // month list's Tag); false after a refusal.
    std::function<bool(TComboBox* month, TComboBox* callPut, TComboBox* strike, std::string& code)> LegSymbol;
    // The window's quantity check of the tab's quantity edit; false after a refusal.
    std::function<bool(std::string& quantity)> CheckQuantity;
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
    // The handlers' further controls: the session list (its third item is the night session),
    // the quantity and price edits with the quantity's up-down, the option list button, and the
    // legs' panel, coloured by the first leg's side.
    TComboBox* Session = nullptr;
    TEdit* Quantity = nullptr;
    TEdit* Price = nullptr;
    TUpDown* QuantityStep = nullptr;
    TSpeedButton* ListButton = nullptr;
    TPanel* LegPanel = nullptr;
};

// The lists the handlers keep between changes, owned by the form.
struct TComplexOptionLists {
    // The strategy types of each strategy family, by the family's number.
    std::map<std::int32_t, std::vector<std::int32_t>>* StrategyTypes = nullptr;
    // The leg rules of the strategies of one family at a time, by the family's number.
    std::map<std::int32_t, std::vector<TAG_OPTPOLICY>>* Rules = nullptr;
    // The chosen product's contracts, the legs' contracts the sorter chose and its calls and puts.
    std::vector<void*>* Chain = nullptr;
    void** LegSymbol1 = nullptr;
    void** LegSymbol2 = nullptr;
    std::vector<void*>* Calls = nullptr;
    std::vector<void*>* Puts = nullptr;
    // A family change asks the next leg change to couple the legs as the first leg's side does.
    bool* TypeChangePending = nullptr;
};

// What the complex-option handlers need from their window.
class TComplexOptionServices {
public:
    virtual ~TComplexOptionServices() = default;
    // The order link is on line: the handlers change nothing off line.
    virtual bool OnLine() const = 0;
    // The general kind's strategy names into box; the complex (and simple) condition lists; the
    // leg words and rules of the general kind's chosen strategy.
    virtual void FillStrategyNames(TComboBox* box) = 0;
    virtual void FillConditions(TComponent* sender) = 0;
    virtual void SetupStrategyLegs(TComponent* sender) = 0;
    // The window's caption follows the tab's entries.
    virtual void EntriesChanged() = 0;
    // The colour of a side (0 buy, 1 sell), and of a side list by its text.
    virtual TColor SideColor(int side) = 0;
    virtual TColor ListSideColor(TComboBox* combo) = 0;
    // The tab shows the complex panel (its colours are painted only then); the window's panels
    // take the second leg's colour and the tabs are repainted.
    virtual bool LegColorsShown() = 0;
    virtual void PaintWindow(TColor secondLeg) = 0;
    // A leg list's font fits its items.
    virtual void FitLegList(TComboBox* box) = 0;
    // The leg contract of month, call/put and strike on the product's chain: its code, and the
    // contract in the product list's Tag. False when there is none.
    virtual bool ComposeLegSymbol(TComboBox* month, TComboBox* callPut, TComboBox* strike, std::string& code) = 0;
    // A product was taken: before its legs are coupled the quantity goes to its default (kept
    // while the window clears), afterwards the quantity's and the symbol's followers run.
    virtual void ProductQuantity() = 0;
    virtual void ProductTaken() = 0;
};

// The legs' month and strike lists when the window builds them its own way; the panel's
// handlers run these where they would build their own.
class TComplexLegLists {
public:
    virtual ~TComplexLegLists() = default;
    // The leg controls usable when a product is chosen; false without product or strategy.
    virtual bool EnableByProduct() = 0;
    // The lists for the chosen product (sender set: its strikes and contracts too).
    virtual void ProductLists(TComponent* sender) = 0;
    // The lists after a strategy change (sender set: the strikes too).
    virtual void StrategyLists(TComponent* sender) = 0;
};

// Where the windows composing the panel differ in its handlers.
struct TComplexOptionRules {
    // A family chosen couples the legs as the first leg's side list changed. Without it the
    // family's sender runs the leg change, whose tag is then the first leg's (TypeChangePending).
    bool KindCouplesFromFirstSide = false;
    // A leg's side or call/put changed in a family refills the legs' lists as a strategy change
    // does (strikes included).
    bool LegChangeRefillsLists = false;
    // A strategy a leg change picks (straddle, strangle, conversion) runs the strategy change as
    // a chosen one, lists included; the strangle's absent strategy clears the choice, and the
    // conversion's change runs even when its strategy is absent.
    bool LegStrategyRunsAsChosen = false;
    // A product heading in the general kind leaves the legs' panel disabled too.
    bool HeadingDisablesLegPanel = false;
    // The window's own leg lists; null: the panel's (months and strikes kept where they remain).
    TComplexLegLists* LegLists = nullptr;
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
    // With the window's lists and services, for the handlers below.
    TComplexOptionPanel(const TComplexOptionControls& controls, const TComplexOptionLists& lists,
                        TComplexOptionServices* services, const TComplexOptionRules& rules = {});

    const TComplexOptionControls& Controls() const { return controls_; }
    TComplexOptionDraft Draft() const;
    // The price edit's price for the draft's price symbol: a complex option price is never
    // checked against ticks and ranges.
    bool OrderPrice(const TComplexOptionDraft& draft, TOrderPrice& price) const;
    // The complex option order of the tab's entries (one leg, or two with the strategy's second
    // leg; a second leg on the first's contract is refused), into r as the stock panel's Order.
    bool Order(TComposeWindow& window, const TComplexOrderInputs& inputs, records::TOrderInfoRecord& r) const;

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

    // ---- the handlers (they need the lists and services) ----
    // The chosen family's rule at the strategy list's place (the general kind's only rule); null
    // without one.
    const TAG_OPTPOLICY* SelectedRule() const;
    // The strategy family changed: its strategies with their leg words and rules, the first one
    // chosen, the condition lists, and the legs coupled (sender null: as the first leg's side
    // asks, without the caption).
    void KindChanged(TComponent* sender);
    // The strategy changed: its rule on the legs, the leg controls each family lets the user
    // change, and (sender set) the legs' lists.
    void StrategyChanged(TComponent* sender);
    // The legs' controls reset for the chosen category (the general kind's first rule on them);
    // false without a strategy.
    bool ResetLegs();
    // The general kind's legs reset, and the product's lists refilled (sender set).
    void RefreshGeneralLegs(TComponent* sender);
    // A side list's colour: its row's side, else its text's.
    TColor LegSideColor(TComboBox* combo) const;
    // The legs' panel and the window's panels coloured by the legs' sides.
    void PaintLegColors() const;
    // A leg's side or call/put changed (sender, Tag 0 to 3: the first side, the second side, the
    // first call/put, the second call/put): the other leg follows, the strategy follows the legs.
    void LegChanged(TComponent* sender);
    // As LegChanged without the colours and the caption; false off line.
    bool ApplyLegChange(TComponent* sender);
    // The other leg's side or call/put follows sender's by the category: the same or the other
    // item (tag as sender's Tag).
    void CoupleLegs(TComponent* sender, std::int32_t tag);
    // The conversion's strategy by the first leg's side: 11 when it buys, else 12.
    void SelectConversionStrategy();
    // The strategy whose rule the legs stand for chosen (a time spread's legs in order).
    void MatchStrategyToLegs();
    // The general kind's legs coupled by its rule after sender changed.
    void CoupleGeneralLegs(TComponent* sender);

    // ---- the lists of the legs ----
    // The leg controls usable when a product is chosen; false without product or strategy.
    bool EnableLegsByProduct();
    void EnableLegControls(bool on);
    // The product changed: its legs' months (and strikes, sender set) from a fresh chain.
    void ProductListsChanged(TComponent* sender);
    // The strategy changed: the legs' lists refilled on the chain of contracts still trading.
    void StrategyListsChanged(TComponent* sender);
    // The product list's change: its lists, the legs reset, the quantity and the caption.
    void ProductChanged(TComponent* sender);
    // The product typed: the first item holding the typed text, or the product of that code.
    void ProductTyped();
    // A leg's month changed (sender the first or the second month list).
    void MonthChanged(TComponent* sender);
    // A leg's strike changed (sender the first or the second strike list).
    void StrikeChanged(TComponent* sender);

private:
    bool Online() const;
    void BuildChain(bool productChange);
    TStrategyTemplate SortTemplate() const;
    bool FillLists(TComponent* sender, bool productChange);
    void RefreshGeneralMonth(TComponent* sender);
    void RefreshGeneralStrike(TComponent* sender);
    void SelectStrategyType(std::intptr_t type);

    TComplexOptionControls controls_;
    TComplexOptionLists lists_;
    TComplexOptionServices* services_ = nullptr;
    TComplexOptionRules rules_;
};

// The legs' lists of a window that takes each list's first month and strike (the alert-order
// form's): the product's contracts are those whose code begins with the product's, listed from
// both sessions' regular market alike, none dropped as expired, and every list restarts at its
// first item; the sorter's template carries the family's last strategy.
class TFirstItemLegLists final : public TComplexLegLists {
public:
    TFirstItemLegLists(const TComplexOptionControls& controls, const TComplexOptionLists& lists,
                       TComplexOptionServices* services);

    // The leg controls enabled by the product chosen, and (a product chosen) its months and
    // strikes emptied; false without product or strategy.
    bool EnableByProduct() override;
    // The product's contracts and the legs' lists afresh, the controls enabled by the product;
    // with data the strikes and the call and put lists too. True once built for a product.
    bool ProductListsBuilt(TComponent* data);
    void ProductLists(TComponent* data) override { ProductListsBuilt(data); }
    // The product's contracts again and the lists that are not empty taken (sender set: the
    // strikes too); the call and put lists stay.
    void StrategyLists(TComponent* sender) override;
    // A leg's month or strike changed (sender the first or the second leg's list): the lists
    // again with the changed one kept.
    void MonthChanged(TComponent* sender);
    void StrikeChanged(TComponent* sender);

private:
    class TSort;
    TComplexOptionPanel Panel() const;
    void CollectContracts();
    bool RebuildRule(const TAG_OPTPOLICY*& rule) const;
    void RebuildForMonth(TComboBox* changed, const TAG_OPTPOLICY* rule);
    bool RebuildForStrike(TComboBox* changed, const TAG_OPTPOLICY* rule);

    TComplexOptionControls controls_;
    TComplexOptionLists lists_;
    TComplexOptionServices* services_ = nullptr;
};

// The order's second-leg text: "O_<code>_<side>_<quantity>".
std::string ComplexSecondLegText(const std::string& legCode, const std::string& legSide, const std::string& quantity);

// The attribute of a complex option order.
std::string ComplexOrderAttribute(const std::string& openClose, const std::string& strategy,
                                  const std::string& combination, const std::string& spreadMark);

} // namespace orderpanels
