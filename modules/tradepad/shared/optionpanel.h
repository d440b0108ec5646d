// The single-option tab of the order windows: its entries as an option order draft, and the
// attribute an option order carries.
#pragma once

#include "modules/tradepad/shared/ordercompose.h"
#include "modules/tradepad/shared/orderprice.h"

#include <cstdint>
#include <functional>
#include <string>

namespace records {
struct SymbolRecord;
}

class TBitBtn;
class TComboBox;
class TEdit;

namespace orderpanels {

// The single-option controls. Product's items point at the products and its Tag holds the
// product's order symbol; Month's Tag holds the chosen contract (records::SymbolRecord*); items of
// Position and Condition point at code rows.
struct TOptionControls {
    TComboBox* Product = nullptr;
    TComboBox* Month = nullptr;
    TComboBox* Position = nullptr; // "0" open, "1" close, "9" auto
    TComboBox* Condition = nullptr; // ROD, IOC, FOK
    TEdit* Quantity = nullptr;
    TEdit* Price = nullptr;
};

// The symbol an option price is formatted against.
enum class TOptionPriceSymbol {
    Product, // the order form: the product's symbol
    Contract, // the alert-order form: the chosen contract
};

// Where the two forms' option tabs differ.
struct TOptionPanelStyle {
    // A list item without a code row gives its text's first word as its code.
    bool CodesFromText = true;
    TOptionPriceSymbol PriceSymbol = TOptionPriceSymbol::Product;
};

struct TOptionOrderDraft {
    bool HasProduct = false; // a product is chosen (the tab composes nothing without one)
    records::SymbolRecord* PriceSymbol = nullptr;
    records::SymbolRecord* Contract = nullptr;
    std::string Quantity; // as typed
    std::string Price; // as typed
    std::string Position;
    std::string TimeInForce;
};

class TOptionPanel {
public:
    TOptionPanel(const TOptionControls& controls, TOptionPanelStyle style = {});

    const TOptionControls& Controls() const { return controls_; }
    TOptionOrderDraft Draft() const;
    // The price edit's price for the draft's price symbol.
    bool OrderPrice(const TOptionOrderDraft& draft, TOrderPrice& price) const;
    // The single-option order of the tab's entries (the contract the symbol's composing chose),
    // into r as the stock panel's Order; false without a product.
    bool Order(TComposeWindow& window, const TDerivativeOrderInputs& inputs, records::TOrderInfoRecord& r) const;

private:
    TOptionControls controls_;
    TOptionPanelStyle style_;
};

// The attribute of a single-option order of position, with the order's combination code and
// spread mark.
std::string OptionOrderAttribute(const std::string& position, const std::string& combination,
                                 const std::string& spreadMark);

// The single-option tab's four side buttons pressed for a side a linked window or a message hands
// over: a letter up to 'L' a call month, the rest a put; a side index 0 and 1 a buy, else side 0 a
// buy. The button's Tag becomes the tab's side and the window presses it its own way.
struct TOptionSideButtonLinks {
    TBitBtn* const& CallBuy;
    TBitBtn* const& PutBuy;
    TBitBtn* const& CallSell;
    TBitBtn* const& PutSell;
    std::function<void(std::int32_t side)> SetSide;
    std::function<void(TBitBtn* button)> Press;
};

class TOptionSideButtons {
public:
    explicit TOptionSideButtons(TOptionSideButtonLinks links);

    void PressOptionSideButton(char letter, std::int32_t side, bool sideIndex);

private:
    TOptionSideButtonLinks links_;
};

} // namespace orderpanels
