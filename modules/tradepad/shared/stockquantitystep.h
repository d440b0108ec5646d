// The key walk's step out of the stock quantity: the trading unit of the symbol put on the quantity
// edit, the quantity checked by the window's rule, then on to the next control (and, for an
// ordinary trade, the order settings marked changed). Each window names its controls, its check
// and its focus move.
#pragma once

#include <functional>
#include <memory>
#include <string>

class TComboBox;
class TEdit;
class TOrderConfigInterface;

namespace orderpanels {

struct TStockQuantityStepLinks {
    TComboBox* const& Symbol; // its Tag the symbol record
    TEdit* const& Quantity; // its Tag the trading unit
    TComboBox* const& TradeType; // item 0 the ordinary trade
    std::unique_ptr<TOrderConfigInterface>& OrderConfig;
    std::function<bool(std::string& text)> CheckQuantity; // false: refused, the focus stays
    std::function<void(bool forward)> NextControl;
};

class TStockQuantityStep {
public:
    explicit TStockQuantityStep(TStockQuantityStepLinks links);

    void StockQuantityStep();

private:
    TStockQuantityStepLinks links_;
};

} // namespace orderpanels
