// The price an order panel's edit holds, taken by the price rule (common/orders/pricerule.h) with
// the order data store's tables of the symbol: the rule's question or refusal answered on the
// edit (common/forms/priceedit.h), the order code and price type given back. The panels call
// these instead of the data store's exports that read an edit.
#pragma once

#include <string>

namespace records {
struct ExchangeInfoRecord;
struct SymbolRecord;
} // namespace records

class QLineEdit;

namespace orderpanels {

// The price an order goes out with: its code (" 12.5", "S0", a keyword's code) and price type.
struct TOrderPrice {
    std::string Code;
    std::string PriceType = "LMT";
};

// A stock or emerging-stock ticket's price of the given market; limitKeywords allows the
// limit-up and limit-down names. False when it is refused or its question declined, or the order
// data store is not at hand.
bool TicketPrice(records::SymbolRecord* symbol, char market, bool limitKeywords, QLineEdit* edit, TOrderPrice& price);

// A futures or options price; skipChecks for a time spread's price (a difference of two months).
bool DerivativePrice(records::SymbolRecord* symbol, char market, bool skipChecks, QLineEdit* edit, TOrderPrice& price);

// A foreign futures price typed as a decimal, or as an integer and a numerator where the
// numerator edit shows.
bool ForeignPrice(records::SymbolRecord* symbol, records::ExchangeInfoRecord* exchange, QLineEdit* integer,
                  QLineEdit* numerator, TOrderPrice& price);

} // namespace orderpanels
