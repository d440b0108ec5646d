// The stock tab's hint lines under the stock panel (the risk line and the reference quote line) and
// their clearing, as both order windows keep them; each window names its own controls and the quote
// line it shows with no values.
#pragma once

#include <functional>
#include <string>

class TComboBox;
class TComponent;
class TLabel;

namespace orderpanels {

// The window's controls, read when used (the window makes them after the hint lines).
struct TStockHintLinks {
    TComboBox* const& Symbol; // the stock entry
    TLabel* const& RiskLabel; // none in a window without a risk line
    TLabel* const& QuoteLine;
    std::function<std::string()> QuotePlaceholder; // the quote line with a double dash in every value
};

class TStockHintLines {
public:
    explicit TStockHintLines(TStockHintLinks links);

    // Empties the hint lines when the stock entry is empty or force is set; false when kept.
    bool ClearStockHints(bool force);

private:
    TStockHintLinks links_;
};

// The stock entry's change while the order link is on line: the window's own step first (the order
// form's default quantity and trading unit), the risk line emptied, and for an empty entry the hint
// lines cleared and the symbol it held forgotten.
struct TStockEntryChangeLinks {
    TComboBox* const& Symbol; // its Tag the symbol record
    TLabel* const& RiskLabel; // none in a window without a risk line
    std::function<bool()> ClearHints; // the hint lines' ClearStockHints(false)
    std::function<void()> WindowStep; // none when the window has none
};

class TStockEntryChange {
public:
    explicit TStockEntryChange(TStockEntryChangeLinks links);

    void ComboBox004Change(TComponent* sender);

private:
    TStockEntryChangeLinks links_;
};

} // namespace orderpanels
