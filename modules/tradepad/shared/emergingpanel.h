// The emerging-stock tab of the order form: its entries as an order draft, the trading unit a
// quantity counts in and the quantity rule, by the order set-up's lot mode (0 lots only, 1 lots
// or shares to choose, 2 shares only).
#pragma once

#include "modules/tradepad/shared/ordercompose.h"
#include "modules/tradepad/shared/orderprice.h"

#include <cstdint>
#include <string>

namespace records {
struct SymbolRecord;
}

class TComboBox;
class TEdit;

// A recommended broker's details, kept as the item object of the broker list; empty when made.
struct TAG_RECOMMANDINFO {
    std::string Texts[5];
};

namespace orderpanels {

// The emerging-stock controls. LotKind's items point at code rows ("C" lots, "D" or "L" shares);
// Symbol's Tag holds the order symbol (records::SymbolRecord*).
struct TEmergingControls {
    TComboBox* LotKind = nullptr;
    TComboBox* Symbol = nullptr;
    TEdit* Quantity = nullptr;
    TEdit* Price = nullptr;
    TComboBox* Holder = nullptr; // the recommended brokers (items point at TAG_RECOMMANDINFO)
};

struct TEmergingOrderDraft {
    std::string Session; // the lot kind's code with a choice of lot kinds, else "D"
    records::SymbolRecord* Symbol = nullptr;
    std::string Quantity; // as typed
    std::string Price; // as typed

    char SessionLetter() const { return Session.empty() ? 0 : Session[0]; }
};

// The quantity of an emerging order: refused below one, and above the session's limit when lot
// kinds are to be chosen; counted as typed for shares (an odd-lot kind, or the shares-only mode),
// else times the trading unit.
struct TEmergingQuantity {
    bool Accepted = false;
    long Limit = 0;
    long long Order = 0;
};
TEmergingQuantity EmergingQuantity(int lotMode, const std::string& lotKind, const std::string& limitText,
                                   std::intptr_t unit, long typed);

class TEmergingPanel {
public:
    TEmergingPanel(const TEmergingControls& controls, int lotMode);

    const TEmergingControls& Controls() const { return controls_; }
    int LotMode() const { return lotMode_; }
    // The chosen lot kind's code (empty without a choice of lot kinds or without a row).
    std::string LotKind() const;
    TEmergingOrderDraft Draft() const;
    // The price edit's price for an order of symbol in market (no limit names).
    bool OrderPrice(records::SymbolRecord* symbol, char market, TOrderPrice& price) const;
    // The unit a quantity of draft counts in: the symbol's trading unit, without a symbol 1000
    // for whole lots chosen among lot kinds, else 1.
    std::intptr_t TradeUnit(const TEmergingOrderDraft& draft) const;
    // The chosen broker's code (empty for the whole market); false without a choice.
    bool HolderCode(std::string& text) const;
    // The quantity edit by EmergingQuantity (the edit's Tag the trading unit; the set-up's limit of
    // the lot kind with lot kinds to choose), refused with its message, the edit cleared and
    // focused; text the quantity the order carries.
    bool CheckQuantity(TComposeWindow& window, std::string& text) const;
    // The emerging-stock order of the tab's entries with the data store's price warning, into r
    // as the stock panel's Order.
    bool Order(TComposeWindow& window, const TStockOrderInputs& inputs, records::TOrderInfoRecord& r) const;

private:
    TEmergingControls controls_;
    int lotMode_ = 0;
};

} // namespace orderpanels
