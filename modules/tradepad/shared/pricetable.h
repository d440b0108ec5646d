// The order tickets library's price table beside a panel's price box, and its reference-price
// window, for both order windows: each window hands over the panel's symbol and edits for a
// panel kind, its exchange record, owner and set-up values as function objects, and where the
// rules differ, a style.
#pragma once

#include <cstdint>
#include <functional>

class TComponent;
class TEdit;
class TForm;

namespace records {
struct ExchangeInfoRecord;
struct SymbolRecord;
} // namespace records

namespace orderpanels {

// What a panel hands the table: its market letter and side, its price edit (and a fraction's
// numerator edit), its order symbol (and a complex strategy's second leg), the request's
// compound mark (a compound price has no reference window) and market-price mode.
struct TPriceTableSource {
    char Letter = 0;
    char Side = 0;
    TEdit* PriceEdit = nullptr;
    TEdit* SecondEdit = nullptr;
    records::SymbolRecord* Symbol = nullptr;
    records::SymbolRecord* SecondLeg = nullptr;
    std::uint8_t Compound = 0;
    std::int32_t MarketMode = 0;
    bool ComplexOption = false;
};

struct TPriceTableLinks {
    // The panel of kind composed into source; false: no table (the panel refused, or has none).
    std::function<bool(std::intptr_t kind, TPriceTableSource& source)> PanelSource;
    std::function<records::ExchangeInfoRecord*(char letter, records::SymbolRecord* symbol)> ExchangeFor;
    std::function<void()> EnsureTicketKit;
    std::function<TComponent*()> Owner;
    // The form the table gives the focus back to when it closes; empty: the request names none.
    std::function<TForm*()> RequestOwner;
    std::function<bool()> ReturnDigital;
    std::function<std::int32_t()> PriceLevels;
    // The complex strategy the table prices (the window keeps it); false when none is shown.
    std::function<bool(std::uint8_t& type)> ShownStrategy;
    // The reference window's centre price for the panel's price edit.
    std::function<double(TEdit* priceEdit, records::SymbolRecord* symbol)> ReferenceCentre;
    TEdit* const& Edit305; // the reference window's second edit
};

struct TPriceTableStyle {
    // The tick-size entry is the symbol's own before the order link's table is asked.
    bool TickFromSymbol = true;
    // A fraction price takes the numerator edit only when the tick table does not mark its
    // numerator's decimals.
    bool NumeratorByTickTable = true;
};

TPriceTableStyle OrderFormPriceTableStyle();
TPriceTableStyle AlertFormPriceTableStyle();

class TPriceTable {
public:
    TPriceTable(TPriceTableLinks links, TPriceTableStyle style);
    TPriceTable(const TPriceTable&) = delete;
    TPriceTable& operator=(const TPriceTable&) = delete;

    // Price pick-up of panel kind (0 stock, 1 futures, 2 simple option, 3 foreign price, 4 foreign
    // touch price, 5 complex option; the order form also 7 emerging, 8 foreign option). With show
    // clear only the panel's symbol is composed; with pickUp the reference-price window opens
    // instead of the table.
    void ShowPriceTable(std::intptr_t kind, bool show, bool pickUp);

private:
    TPriceTableLinks table_;
    TPriceTableStyle style_;
};

} // namespace orderpanels
