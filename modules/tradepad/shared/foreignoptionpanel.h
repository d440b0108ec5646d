// The foreign option tab of the order form: its entries as a foreign option order draft, the side
// list of the four side buttons and the order of its strikes.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace records {
struct SymbolRecord;
struct TExchCateData;
} // namespace records

class TComboBox;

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
};

struct TForeignOptionDraft {
    records::TExchCateData* Product = nullptr;
    records::SymbolRecord* PriceSymbol = nullptr;
    // The chosen strike's contract: the one the strike list keeps in its Tag, else its chosen item.
    records::SymbolRecord* Contract = nullptr;
    bool MethodChosen = false;
    bool ConditionChosen = false;
    std::string Method;    // the order type's code
    std::string Condition; // the trust type's (time in force) code

    bool MethodAndConditionChosen() const { return MethodChosen && ConditionChosen; }
};

// Which contracts the strike list shows for a side button (0 to 3).
enum class TForeignOptionSide { None, Calls, Puts };

class TForeignOptionPanel {
public:
    explicit TForeignOptionPanel(const TForeignOptionControls& controls);

    const TForeignOptionControls& Controls() const { return controls_; }
    TForeignOptionDraft Draft() const;

    // Buttons 0 and 2 (buy and sell a call) list the calls, 1 and 3 the puts, any other none.
    static TForeignOptionSide SideOf(int sideButton);
    // Strike texts with their contracts, by strike value from low to high; texts that read as no
    // number count as 0, and equal strikes keep their order.
    static void OrderStrikes(std::vector<std::pair<std::string, void*>>& strikes);

private:
    TForeignOptionControls controls_;
};

} // namespace orderpanels
