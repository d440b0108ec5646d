// The order symbol of the order form's panels: resolved from what a panel's entry names
// (ordersymbolresolver.cpp), picked from the order tickets library's symbol list
// (ordersymbolresolver_picker.cpp), typed into the stock symbol box (ordersymbolresolver_entry.cpp),
// and shown with its reference prices in the library's price table
// (ordersymbolresolver_pricetable.cpp). It reaches the form's controls through the form.
#pragma once

#include <cstdint>
#include <string>

class TComboBox;
class TComponent;
class TTAccountForm;

namespace records {
struct TQuoteSymbolRecord;
} // namespace records

class TOrderSymbolResolver {
public:
    explicit TOrderSymbolResolver(TTAccountForm& form);
    TOrderSymbolResolver(const TOrderSymbolResolver&) = delete;
    TOrderSymbolResolver& operator=(const TOrderSymbolResolver&) = delete;

    // ---- resolving ----
    // Each resolver writes the order symbol code (at most 19 characters) into code, keeps the
    // order-server client's symbol record in the Tag of the combo it resolved and moves the
    // form's quote registration to the matching quote symbol.
    bool ResolveStockSymbol(TComboBox* combo, char sessionLetter, std::string& code);
    bool ResolveFuturesProduct(TComboBox* combo, std::string& code);
    bool ComposeFuturesSymbol(TComboBox* product, TComboBox* month, std::int32_t show, std::string& code,
                              TComboBox* orderKind);
    bool ComposeSpreadSymbol(TComboBox* product, TComboBox* month, std::int32_t show, std::string& code);
    bool ComposeOptionSymbol(TComboBox* product, TComboBox* month, bool quiet, std::string& code, std::int32_t side,
                             TComboBox* strike);
    bool ComposeOptionLegSymbol(TComboBox* product, TComboBox* month, bool quiet, std::string& code, TComboBox* callPut,
                                TComboBox* strike);
    bool ResolveComboSymbol(TComboBox* combo, const std::string& text, std::string& code);
    bool ResolveForeignOptionSymbol(std::string& code, bool show);

    // ---- the symbol picker ----
    // The order tickets library's symbol list beside an anchor, its list buttons, and the check
    // of a picked or sent price against the session trading now. The item is pointer-sized: the
    // option button hands the address of its product's key.
    void ShowSymbolPicker(TComponent* anchor, std::int32_t kind, std::intptr_t extra);
    void KVSpeedButton10Click(TComponent* sender);
    void KVSpeedButton9Click(TComponent* sender);
    void KVSpeedButton15Click(TComponent* sender);
    void KVSpeedButton20Click(TComponent* sender);
    bool ConfirmOffSessionPrice(records::TQuoteSymbolRecord* record);
    // The picker's choice: into the panels (and the linked windows), or into the condition bar
    // when the bar asked for it (false when it did not).
    void TakeQuoteSymbol(void* record);
    bool TakeConditionSymbol(void* record);

    // ---- the stock symbol box ----
    // The stock symbol typed and left (resolved, index symbols refused, emerging codes sent to
    // their tab, linked windows told), its recent list (20 items, newest first), the symbol box's
    // change and the price edit's click.
    void ComboBox004Exit(TComponent* sender);
    void ComboBox004Change(TComponent* sender);
    void AddRecentSymbol(TComboBox* combo, const std::string& text);
    void Edit002Click(TComponent* sender);
    // "code name" in code page 950, cut at 63 bytes without splitting a character.
    static std::string SymbolDisplayText(const std::string& code, const std::string& name);

    // ---- the price table ----
    // The reference-price table (show) or the price pick-up list (pickUp) of a panel's price box
    // by kind (0 stock, 1 futures, 2 and 5 options, 3 and 4 foreign futures, 7 emerging, 8
    // foreign options).
    void ShowPriceTable(std::intptr_t kind, bool show, bool pickUp);
    // The "▼" buttons and the Down arrow (the sender's Tag is the kind).
    void SBtnRefPriceClick(TComponent* sender);

    // Set by code that puts a symbol into the box by program: its next exit is not sent to the
    // linked windows through the Sync path.
    bool FSkipSymbolExit = false;

private:
    TTAccountForm& form_;
    // The open picker was asked for by the condition bar.
    bool pickForConditionBar_ = false;
    // Non-zero while a tab change runs: no symbol is sent to the linked windows meanwhile.
    std::int32_t tabChangeDepth_ = 0;
};
