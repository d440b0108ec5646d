// The foreign futures tab of the order windows: its entries as a foreign futures order draft, with
// the order kinds that carry a stop price and the order's attribute, and its fraction price edits.
#pragma once

#include "modules/tradepad/shared/ordercompose.h"
#include "modules/tradepad/shared/orderprice.h"

#include <functional>
#include <string>
#include <vector>

namespace records {
struct ExchangeInfoRecord;
struct SymbolRecord;
} // namespace records

class TComboBox;
class TComponent;
class TEdit;
class TLabel;

namespace orderpanels {

// The foreign futures controls. Items of OrderType, Method and StopType point at code rows;
// Contract's Tag holds the contract (records::SymbolRecord*).
struct TForeignFuturesControls {
    TComboBox* OrderType = nullptr; // "LMT", "MKT", "SLO" stop limit, "STI" stop, ...
    TComboBox* Method = nullptr; // the trade type; "2" a day trade
    TComboBox* Contract = nullptr;
    TComboBox* StopType = nullptr; // a stop-limit order's stop kind
    // The price and stop price, each an integer (or decimal) edit and a numerator edit that shows
    // for a fraction price.
    TEdit* Price = nullptr;
    TEdit* PriceNumerator = nullptr;
    TEdit* StopPrice = nullptr;
    TEdit* StopNumerator = nullptr;
};

// Where the two forms' foreign futures tabs differ.
struct TForeignFuturesPanelStyle {
    // A list item without a code row gives its text's first word as its code, and an order type
    // without a code its shown text.
    bool CodesFromText = true;
    // A stop-limit order's price type is the stop price's; else the price's.
    bool StopLimitPriceType = true;
    // The exchange list shows the top-level categories whose class names "NAT-FUT"; else those of
    // the foreign market (16).
    bool ExchangesByClass = true;
};

// The alert-order form's style: its lists are code rows only, a stop-limit order keeps its
// price's type, and its exchanges are the foreign market's.
TForeignFuturesPanelStyle AlertFormForeignFuturesStyle();

// The exchange list (exchanges) of the tab's exchange categories (records::TExchCateData*) by the
// style, each item's object its category, the first chosen.
void FillForeignExchanges(TComboBox* exchanges, const std::vector<void*>& categories,
                          const TForeignFuturesPanelStyle& style);

struct TForeignFuturesDraft {
    std::string Method;
    std::string OrderType;
    std::string StopType;
    records::SymbolRecord* Contract = nullptr;

    bool DayTrade() const { return Method == "2"; }
    bool StopLimit() const { return OrderType == "SLO"; }
    // The order kinds whose order carries a stop price.
    bool CarriesStopPrice() const { return OrderType == "SLO" || OrderType == "STI"; }
    // "IY" for a day trade, "IN" otherwise.
    std::string Attribute() const { return std::string("I") + (DayTrade() ? 'Y' : 'N'); }
};

class TForeignFuturesPanel {
public:
    TForeignFuturesPanel(const TForeignFuturesControls& controls, TForeignFuturesPanelStyle style = {});

    const TForeignFuturesControls& Controls() const { return controls_; }
    TForeignFuturesDraft Draft() const;
    // The price and the stop price for the draft's contract on exchange.
    bool OrderPrice(const TForeignFuturesDraft& draft, records::ExchangeInfoRecord* exchange, TOrderPrice& price) const;
    bool StopPrice(const TForeignFuturesDraft& draft, records::ExchangeInfoRecord* exchange, TOrderPrice& price) const;
    // The foreign futures order of the tab's entries (a stop-limit one needs its stop kind), into r
    // as the stock panel's Order; the quantity goes in both quantity slots.
    bool Order(TComposeWindow& window, const TDerivativeOrderInputs& inputs, records::TOrderInfoRecord& r) const;

private:
    TForeignFuturesControls controls_;
    TForeignFuturesPanelStyle style_;
};

// The fraction price edits of the foreign futures tab: the numerator edits and their "/n" labels
// show for a contract quoted in fractions, and the four price edits are cleared when the product
// chosen changes. The controls are references to the window's own control members (made before
// the controls are built).
struct TFractionControls {
    TEdit* const& Price;
    TEdit* const& PriceNumerator;
    TEdit* const& StopPrice;
    TEdit* const& StopNumerator;
    TLabel* const& PriceDenominator;
    TLabel* const& StopDenominator;
    TComboBox* const& Product;
};

class TFractionEdits {
public:
    explicit TFractionEdits(const TFractionControls& controls);

    // The edits for contract; unless forced, nothing when it is the contract they were last set up
    // for (each window keeps its own).
    void SetupFractionEdits(records::SymbolRecord* contract, bool force);

private:
    TFractionControls controls_;
    records::SymbolRecord* contract_ = nullptr;
    // The product item for which the price edits were last cleared.
    int clearedItem_ = -1;
};

// The contract box of the foreign futures tab: a chosen contract is resolved by the window's rule,
// its fraction edits set up, and the window's own follow-up run (the order form tells linked
// windows and puts the default quantity; both name the order link's caption).
struct TForeignContractLinks {
    TComboBox* const& Contract; // its Tag the chosen contract (records::SymbolRecord*)
    std::function<bool(TComboBox* combo, const std::string& text, std::string& code)> ResolveSymbol;
    TFractionEdits& Fractions;
    std::function<void(records::SymbolRecord* contract)> ContractChosen;
};

class TForeignContractBox {
public:
    explicit TForeignContractBox(TForeignContractLinks links);

    void ComboBox303Change(TComponent* sender);

private:
    TForeignContractLinks links_;
};

} // namespace orderpanels
