// The alert-order form's symbols: the order symbol each panel's entry names (a typed stock code, a
// listed or foreign contract, a futures product and month, an option product, month, strike and
// side), resolved to its code for the order, kept in the Tag of the combo it resolved, with the
// form's quote registration moved to the matching quote symbol; and a quote-store symbol (the
// request's or a linked window's) applied to the panel of its market, with an account that may
// trade it.
// Its members: alertsymbols.cpp the order symbols of the entries; alertsymbols_apply.cpp a quote
// symbol applied to a panel.
#pragma once

#include "modules/tradepad/shared/symbolcomposer.h"

#include <string>

namespace records {
struct SymbolRecord;
struct TQuoteSymbolRecord;
} // namespace records

class TComboBox;
class TComponent;
class TOrderAlertForm;

namespace triggerpad {

// The option contracts and the foreign contract are the shared composer's, over this form's boxes
// and quote registration.
class TAlertSymbols : public orderpanels::TSymbolComposer {
public:
    explicit TAlertSymbols(TOrderAlertForm& form);
    TAlertSymbols(const TAlertSymbols&) = delete;
    TAlertSymbols& operator=(const TAlertSymbols&) = delete;

    // Each writes the order symbol code (at most 19 characters) into code. False after a message,
    // a refusal or the user's choice to change the contract.
    bool ResolveContractSymbol(TComboBox* combo, std::string& code);
    // Layout B's composing (the futures tab's) asks these: the month that is none, a weekly month
    // whose week is no number, a composed contract the order link does not list (true: go on).
    void ReportMonthError();
    void RefuseWeek(const std::string& month);
    bool GoOnWithoutContract(TComboBox* product);
    bool ResolveSpreadSymbol(TComboBox* product, TComboBox* month, int report, std::string& code);
    void RegisterQuote(records::TQuoteSymbolRecord* quote);

    // A quote symbol applied: mode 1 the request's, 0 another window's (taken only when it is the
    // quote store's own record for its key).
    bool ApplySymbol(records::TQuoteSymbolRecord* symbol, int mode);
    bool ApplyRequestSymbol(records::TQuoteSymbolRecord* symbol);
    void ApplyLinkedSymbol(records::TQuoteSymbolRecord* symbol);
    bool SymbolFitsPanels(records::TQuoteSymbolRecord* symbol);
    // Caption choice 0: the linked-symbol caption, 1: the alert set-up caption.
    bool ApplyQuoteSymbol(records::TQuoteSymbolRecord* symbol, int captionChoice);

    // Set by each futures symbol applied; the next account change keeps the futures tab.
    bool FuturesSymbolApplied = false;
    // The current symbol slot.
    records::TQuoteSymbolRecord* CurrentSymbol = nullptr;

    // The form's order message with OK and Cancel: 0 when another order message is showing, else
    // the button chosen.
    int AskOrderMessage(const std::string& text, const std::string& caption);

private:
    // Focuses combo when the active futures layout's panel is enabled and combo can take it.
    void FocusFuturesCombo(TComboBox* combo);
    void FillPanelFromQuote(records::TQuoteSymbolRecord* symbol);
    void SetPriceFromQuote(records::TQuoteSymbolRecord* symbol);
    // Selects the item whose object is orderSymbol; without one the quote is registered and an
    // item of text added for it.
    int SelectOrderSymbolIn(TComboBox* combo, records::SymbolRecord* orderSymbol, records::TQuoteSymbolRecord* record,
                            const std::string& text);
    bool FillFuturesFromQuote(records::TQuoteSymbolRecord* symbol, records::SymbolRecord* orderSymbol, bool single,
                              const std::string& code, const std::string& name);
    void FillOptionFromQuote(records::TQuoteSymbolRecord* symbol, records::SymbolRecord* orderSymbol);
    void FillForeignFromQuote(records::TQuoteSymbolRecord* symbol, records::SymbolRecord* orderSymbol);

    TOrderAlertForm& form_;
    // The symbol shown before the last one applied (a foreign contract that cannot be shown goes
    // back to it).
    records::TQuoteSymbolRecord* previousSymbol_ = nullptr;
};

} // namespace triggerpad
