// The alert-order form's typed prices through the price rule (common/orders/pricerule.h): what the
// order data store knows of the symbol, the edits' text, the rule's verdict answered on the edits
// (its question or refusal shown, the edit cleared or given the caret). Each answers the order's
// price code and price type, or nothing once the price is refused or the question declined.
// The order form's panels price the same way; this unit belongs beside them once they compose.
#pragma once

#include <optional>
#include <string>

namespace records {
struct ExchangeInfoRecord;
struct SymbolRecord;
}

class QLineEdit;
class TBookKeepInterface;

namespace alertprices {

struct TPriceCode {
    std::string Code; // in the order server's code page
    std::string PriceType = "LMT"; // LMT, MKT or MTL
};

// A stock price for the market letter: a price word or a positive number on the symbol's tick
// and, where the store checks them, inside the day's limits; the limit words are taken.
std::optional<TPriceCode> StockPrice(TBookKeepInterface& store, records::SymbolRecord* symbol, char market,
                                     QLineEdit* edit);

// A futures ('T') or options ('O') price; a spread's price skips the tick and range checks.
std::optional<TPriceCode> DerivativePrice(TBookKeepInterface& store, records::SymbolRecord* symbol, char market,
                                          bool spread, QLineEdit* edit);

// A foreign futures price, typed as a decimal or, where the numerator edit shows and the contract
// has a denominator, as an integer and a numerator.
std::optional<TPriceCode> ForeignPrice(TBookKeepInterface& store, records::SymbolRecord* contract,
                                       records::ExchangeInfoRecord* exchange, QLineEdit* integer,
                                       QLineEdit* numerator);

} // namespace alertprices
