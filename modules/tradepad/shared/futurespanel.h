// The futures tab of the order windows: the entries of the chosen layout (A or B) as a futures
// order draft, and the fields a futures order derives from them (the trade type and day-trade
// mark of the position, a time spread's second leg and marks, the order attribute).
#pragma once

#include "modules/tradepad/shared/ordercompose.h"
#include "modules/tradepad/shared/orderprice.h"

#include <string>
#include <vector>

class TComboBox;

namespace records {
struct SymbolRecord;
}

class TComboBox;
class TEdit;

namespace orderpanels {

// The futures controls of the layout shown. List items of Kind, Condition and Position point at
// code rows; Product's Tag holds the contract (records::SymbolRecord*).
struct TFuturesControls {
    TComboBox* Kind = nullptr; // "1" single contract, "2" time spread
    TComboBox* Product = nullptr;
    TComboBox* Condition = nullptr; // ROD, IOC, FOK
    TComboBox* Position = nullptr; // "0" open, "1" close, "9" auto, "Y" day trade
    TEdit* Quantity = nullptr;
    TEdit* Price = nullptr;
};

// Where the two forms' futures tabs differ.
struct TFuturesPanelStyle {
    // A list item without a code row gives its text's first word as its code.
    bool CodesFromText = true;
    // What the order attribute carries in the kind's place when no kind is chosen.
    std::string NoKindMark;
};

// The alert-order form's style: its lists are code rows only, and an order without a kind
// carries a blank in its attribute.
TFuturesPanelStyle AlertFormFuturesStyle();

struct TFuturesOrderDraft {
    std::string Kind;
    records::SymbolRecord* Symbol = nullptr;
    std::string Quantity; // as typed
    std::string Price; // as typed
    std::string TimeInForce;
    std::string Position;

    bool Spread() const { return Kind == "2"; }
};

// What a futures order derives from its draft.
struct TFuturesOrderFields {
    std::string TradeType; // the position, a day trade opening ("0")
    char DayTrade = 'N'; // 'Y' for a day trade
    std::string Combination; // "00" one contract, "01" a time spread
    std::string LegSide; // a spread's second leg: the other side
    std::string SecondLeg; // "F__<side>_<quantity>"
    char SpreadMark = '1'; // '2' for a spread priced as a difference ("-" in its price)
    std::string Attribute;
};

class TFuturesPanel {
public:
    TFuturesPanel(const TFuturesControls& controls, TFuturesPanelStyle style = {});

    const TFuturesControls& Controls() const { return controls_; }
    TFuturesOrderDraft Draft() const;
    // The price edit's price for the draft's symbol; a time spread's is a difference of two
    // months, with no tick, range or confirmation check.
    bool OrderPrice(const TFuturesOrderDraft& draft, TOrderPrice& price) const;
    // The fields of an order of draft on side ("B" or "S") for the checked quantity, priceText
    // being the price the spread mark is read from.
    TFuturesOrderFields Fields(const TFuturesOrderDraft& draft, const std::string& side, const std::string& quantity,
                               const std::string& priceText) const;
    // The futures order (one contract or a time spread) of the tab's entries, into r as the stock
    // panel's Order.
    bool Order(TComposeWindow& window, const TDerivativeOrderInputs& inputs, records::TOrderInfoRecord& r) const;

private:
    TFuturesControls controls_;
    TFuturesPanelStyle style_;
};

// Appends the futures products (their records as the items' objects) to combo, with the window's
// separator item (no object) between two neighbours of different sub-kinds; combo is not emptied.
void FillFuturesProducts(const std::vector<void*>& products, TComboBox* combo, const std::string& separator);

} // namespace orderpanels
