// The alert-order form's prices: the price words (market, market to limit, a ROD condition that
// empties a word), the default price of a side, the price pick-up beside the price boxes (the
// order tickets library's price table or reference-price window), the amount check of a stock
// order and the quantity edits' selection. The form holds it and binds the handlers straight to
// it; it reaches the window's controls through the form.
// Its members: alertprices.cpp the words, the default prices' quotes and the amount check;
// alertprices_pickup.cpp the price pick-up.
#pragma once

#include "modules/tradepad/shared/defaultprice.h"
#include "modules/tradepad/shared/marketwordbutton.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/pricetable.h"
#include "platform/ui/mousebutton.h"
#include "platform/ui/uitypes.h"

#include <cstdint>
#include <string>

class TComboBox;
class TComponent;
class TEdit;
class TOrderAlertForm;

namespace records {
struct SymbolRecord;
struct TQuoteSymbolRecord;
} // namespace records

namespace triggerpad {

// The default order price of a side is the shared one (only a price above 0), its quote looked up
// as the alert-order form looks up quotes (FindDefaultPriceQuote); the range-market button is the
// shared one, which only puts its word in.
class TAlertPrices : public orderpanels::TDefaultOrderPrice,
                     public orderpanels::TMarketToLimitButton,
                     public orderpanels::TPriceTable {
public:
    explicit TAlertPrices(TOrderAlertForm& form);
    TAlertPrices(const TAlertPrices&) = delete;
    TAlertPrices& operator=(const TAlertPrices&) = delete;

    // The market word into the active tab's price edit (the word only: the alert order is stored
    // by OK, never sent from here).
    void BtnMarketClick(TComponent* sender);
    // A ROD condition takes no price word: the word goes, a typed number stays.
    void ComboBox101BChange(TComponent* sender);
    void ComboBox203Change(TComponent* sender);
    // The quantity edits but the stock tab's (the sender): the whole text selected at the first
    // click after the edit took the focus, and the mark cleared as it loses it.
    void SelectEditOnce(TComponent* sender, TMouseButton button, TShiftState shift, int x, int y);
    void ClearEditSelectMark(TComponent* sender);
    // The "▼" beside a price box (its Tag the panel kind), the stock tab's one too, and the
    // simple option price edit's entering.
    orderpanels::TPriceTableOpeners PriceTables;

    // Price pick-up (ShowPriceTable) is the shared table's over this form's panels: kind 0 stock, 1
    // futures, 2 simple option, 3 foreign price, 4 foreign touch price, 5 complex option
    // (PriceTableLinks).
    // The order set-up's largest amount of one regular-session stock order (category 10, "X"),
    // priced from the quote record of the symbol combo's order symbol.
    bool CheckOrderAmount(TComboBox* session, TComboBox* symbol, TEdit* price, TEdit* quantity);
    // The quote record of an order symbol's key (under any sub-kind too), or null.
    records::TQuoteSymbolRecord* FindQuoteForOrderSymbol(records::SymbolRecord* symbol);

    // The foreign panel's price mode for the table (by its first trust type's mode text).
    std::int32_t ForeignPriceMode = 0;
    // The last complex strategy code handed to the price table.
    std::uint8_t StrategyCode = 0;

private:
    // A market-16 symbol's quote is kept under its code with "2" in front (false: too long for a
    // key); any symbol's under any sub-kind too.
    static bool FindDefaultPriceQuote(const records::SymbolRecord& symbol, records::TQuoteSymbolRecord*& quote);

    TOrderAlertForm& form_;
};

// The price table's links of this form's panels (alertprices_pickup.cpp).
orderpanels::TPriceTableLinks PriceTableLinks(TAlertPrices& prices, TOrderAlertForm& form);

} // namespace triggerpad
