// The per-order caps of the futures and option quantity edits, which both order windows run
// alike: a quantity edit's change caps its quantity at its product's per-order limit of the order
// set-up and sets its up-down's maximum to that limit.
#pragma once

#include <functional>

class TComboBox;
class TComponent;
class TEdit;
class TUpDown;

namespace records {
struct ProductRecord;
}

namespace orderpanels {

class TOrderWindowLinks;

// The window's controls the caps read, as references to the window's own control members (the
// caps are made before the controls are built). The items of the product lists carry product
// records; those of layout A's contract list carry order symbols.
struct TQuantityCapControls {
    TComboBox* const& FuturesContract; // layout A's contracts
    TComboBox* const& FuturesProduct; // layout B's products
    TComboBox* const& OptionProduct;
    TComboBox* const& ComplexProduct;
    TEdit* const& FuturesQuantity; // the quantity edit of the futures layout shown
    TEdit* const& OptionQuantity;
    TEdit* const& ComplexQuantity;
    TUpDown* const& FuturesUpDownA;
    TUpDown* const& FuturesUpDownB;
    TUpDown* const& OptionUpDown;
    TUpDown* const& ComplexUpDown;
};

class TQuantityCaps {
public:
    TQuantityCaps(TOrderWindowLinks& links, const TQuantityCapControls& controls);

    // Layout A's quantity by its chosen contract's product, only while layout A is the one set up
    // (futures panel mode 0).
    void Edit101AChange(TComponent* sender);
    // Layout B's quantity by its chosen product (none: the rule for other futures).
    void Edit101BChange(TComponent* sender);
    // The single and complex option quantities by their chosen products.
    void Edit201Change(TComponent* sender);
    void Edit501Change(TComponent* sender);

private:
    void Cap(records::ProductRecord* product, bool option, TEdit* edit, TUpDown* upDown);

    TOrderWindowLinks& links_;
    TQuantityCapControls controls_;
};

// Layout A's contract box: a chosen contract is kept in its Tag and the quantity capped by it. The
// order form puts the contract's default quantity first and tells linked windows after.
struct TFuturesContractBoxLinks {
    TComboBox* const& Contract;
    std::function<TQuantityCaps&()> Caps;
    std::function<void()> DefaultQuantity; // none: the typed quantity stays
    std::function<void()> SymbolChanged; // none: no linked window is told
};

class TFuturesContractBox {
public:
    explicit TFuturesContractBox(TFuturesContractBoxLinks links);

    void ComboBox102Change(TComponent* sender);

private:
    TFuturesContractBoxLinks links_;
};

} // namespace orderpanels
