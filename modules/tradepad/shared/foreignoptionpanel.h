// The foreign option tab of the order form: its entries as a foreign option order draft, the side
// list of the four side buttons and the order of its strikes; its handlers: the exchange, product,
// month and strike chain from the order server's exchange categories, the side buttons, the
// product's order methods and conditions, and the condition list at set-up.
#pragma once

#include "modules/tradepad/shared/ordercompose.h"
#include "modules/tradepad/shared/orderprice.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace records {
struct SymbolRecord;
struct TExchCateData;
} // namespace records

class TBitBtn;
class TComboBox;
class TComponent;
class TEdit;

namespace orderpanels {

// The foreign option controls. Product's items point at product categories
// (records::TExchCateData*) and its Tag at the symbol its prices are read for; Strike's items and
// its Tag at contracts; Method's items at order types (records::TOrderTypeData*), Condition's at
// trust types (records::TTrustTypeData*).
struct TForeignOptionControls {
    TComboBox* Product = nullptr;
    TComboBox* Strike = nullptr;
    TComboBox* Method = nullptr;
    TComboBox* Condition = nullptr;
    // The handlers' further controls: the exchange list (items at top-level categories), the
    // month list (texts), the quantity and price edits.
    TComboBox* Exchange = nullptr;
    TComboBox* Month = nullptr;
    TEdit* Quantity = nullptr;
    TEdit* Price = nullptr;
    // The side buttons by their Tag: 0 buy call, 1 buy put, 2 sell call, 3 sell put.
    std::array<TBitBtn*, 4> Sides{};
};

// The lists the handlers keep between changes, owned by the form: the chosen product's
// contracts, of its chosen month the calls and puts, and the side button pressed last (-1 none).
struct TForeignOptionLists {
    std::vector<void*>* Contracts = nullptr;
    std::vector<void*>* Calls = nullptr;
    std::vector<void*>* Puts = nullptr;
    std::int32_t* SideIndex = nullptr;
};

// What the foreign option handlers need from their window.
class TForeignOptionServices {
public:
    virtual ~TForeignOptionServices() = default;
    // The order link is on line.
    virtual bool OnLine() const = 0;
    // The order server's exchange categories (records::TExchCateData*), null before they came.
    virtual const std::vector<void*>* Categories() = 0;
    // The order set-up admits condition row bit (0 ROD, 1 IOC, 2 FOK) on the panel.
    virtual bool ConditionAdmitted(int bit) = 0;
    // The contracts of a product category still trading, and their months' texts in order.
    virtual void ListContracts(records::TExchCateData* product, std::vector<void*>& contracts,
                               std::vector<std::string>& months) = 0;
    // A strike's contract was put in the strike list's Tag (the quantity stays while the window
    // clears); chosen by the user, linked windows follow the contract (when there is one) and the
    // quantity goes to its default.
    virtual void StrikeTaken() = 0;
    virtual void ContractChosen(records::SymbolRecord* contract) = 0;
    // A market price in price makes the conditions' choice IOC.
    virtual void MarketPriceCondition(TEdit* price, TComboBox* conditions) = 0;
    // The side buttons show button side (0 to 3) pressed; the panel takes the colour of a buy
    // (0) or a sell (1) while its tab is shown.
    virtual void ShowPressedSide(int side) = 0;
    virtual void PaintSide(int side) = 0;
};

struct TForeignOptionDraft {
    records::TExchCateData* Product = nullptr;
    records::SymbolRecord* PriceSymbol = nullptr;
    // The chosen strike's contract: the one the strike list keeps in its Tag, else its chosen item.
    records::SymbolRecord* Contract = nullptr;
    bool MethodChosen = false;
    bool ConditionChosen = false;
    std::string Method; // the order type's code
    std::string Condition; // the trust type's (time in force) code

    bool MethodAndConditionChosen() const { return MethodChosen && ConditionChosen; }
};

// Which contracts the strike list shows for a side button (0 to 3).
enum class TForeignOptionSide { None, Calls, Puts };

class TForeignOptionPanel {
public:
    explicit TForeignOptionPanel(const TForeignOptionControls& controls);
    // With the window's lists and services, for the handlers below.
    TForeignOptionPanel(const TForeignOptionControls& controls, const TForeignOptionLists& lists,
                        TForeignOptionServices* services);

    const TForeignOptionControls& Controls() const { return controls_; }
    TForeignOptionDraft Draft() const;
    // The price edit's price for the draft's price symbol.
    bool OrderPrice(const TForeignOptionDraft& draft, TOrderPrice& price) const;
    // The foreign option order of the tab's entries as they stand before the symbol's composing,
    // into r as the stock panel's Order; false without a product or without a chosen method and
    // condition.
    bool Order(TComposeWindow& window, const TDerivativeOrderInputs& inputs, records::TOrderInfoRecord& r) const;

    // Buttons 0 and 2 (buy and sell a call) list the calls, 1 and 3 the puts, any other none.
    static TForeignOptionSide SideOf(int sideButton);
    // Strike texts with their contracts, by strike value from low to high; texts that read as no
    // number count as 0, and equal strikes keep their order.
    static void OrderStrikes(std::vector<std::pair<std::string, void*>>& strikes);

    // ---- the handlers (they need the lists and services) ----
    // The condition list as the order set-up admits its rows, the first chosen.
    void FillConditions();
    // The option exchanges (top-level categories of class NAT-OPT), the first chosen.
    void FillExchanges();
    // The exchange changed: its products, the first chosen (sender the exchange list: the
    // product's change as the user's).
    void ExchangeChanged(TComponent* sender);
    // The product changed: its months (the shown one kept), its methods and conditions (its own,
    // else its exchange's; the chosen ones kept by text).
    void ProductChanged(TComponent* sender);
    // The month changed: its calls and puts, and the strikes of the pressed side.
    void MonthChanged(TComponent* sender);
    // The strikes of the pressed side by value; centre: the middle one chosen as by the user,
    // else the shown one kept.
    void FillStrikes(bool centre);
    // The strike changed: its contract in the strike list's Tag (sender the strike list: the
    // user's choice).
    void StrikeChanged(TComponent* sender);
    void PriceChanged();
    // A side button (Tag 0 to 3) pressed: its side's strikes.
    void SideClicked(TComponent* sender);
    // A contract chosen through the chain: the exchange and product categories that list its
    // commodity, its month, the side button of side (0 buy, 1 sell, the other with swapSides;
    // else the side pressed last, nothing when none was) for its call or put, and its strike.
    // Stops at the first link the lists do not hold.
    void SelectContract(records::SymbolRecord* contract, std::int32_t side, bool swapSides);

private:
    bool Online() const;

    TForeignOptionControls controls_;
    TForeignOptionLists lists_;
    TForeignOptionServices* services_ = nullptr;
};

} // namespace orderpanels
