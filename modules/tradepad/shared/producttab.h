// One product tab of an order window (stock with odd lots, emerging stock, futures, options with
// the complex strategies, and so on) as the window's cross-tab parts see it: the tab composes its
// own order through the window interface, clears its own items, and keeps its own side. The window asks the active tab;
// no other part reads the tab's controls for these.
#pragma once

#include "modules/tradepad/shared/ordercompose.h"

#include <cstdint>
#include <string>
#include <vector>

class QWidget;
class TComponent;
class TEdit;

namespace records {
struct SymbolRecord;
struct TSymbolKey;
} // namespace records

namespace orderpanels {

struct TKeyWalk;
struct TPanelKey;

class TProductTab {
public:
    virtual ~TProductTab() = default;

    // The tab's order into r (a fresh record, NewOrderRecord, with the account filled in),
    // checked by its market's rules; false after a refusal, its message shown through window.
    virtual bool Compose(TComposeWindow& window, records::TOrderInfoRecord& r) = 0;

    // What a clear is for: after an order went out, or the clear button. Each cause has its own
    // mask of the tab's items from the order set-up (their bits differ).
    enum class TClearCause { AfterOrder, Button };
    // The tab's items the mask names reset for cause.
    virtual void Clear(TClearCause cause, int mask) = 0;

    // The tab's key lines of its window's saved state, after the account line; false ends the
    // state there. The tab's order symbol, when its entry resolved to one, goes to symbol. A tab
    // that keeps nothing writes nothing.
    virtual bool WriteState(std::vector<std::string>& lines, records::SymbolRecord*& symbol)
    {
        (void)lines;
        (void)symbol;
        return true;
    }

    // Where a linked window's price goes in the tab: the price edit, the fraction edit beside it
    // (foreign prices), and whether the session shows its price word rather than a number.
    struct TLinkedPriceEntry {
        TEdit* Price = nullptr;
        TEdit* Fraction = nullptr;
        bool PriceWord = false;
    };
    // A linked window's order hint for a symbol of the tab: side 1 buy, 2 sell, 0 none; session
    // the hint's session letter; strike the symbol's strike text (code page 950, empty for none).
    // The tab takes the side and what goes with it and answers where the price goes; a tab that
    // takes none answers no edit.
    virtual TLinkedPriceEntry ApplyLinkedSide(std::int16_t side, char session, const records::TSymbolKey& key,
                                              const std::string& strike)
    {
        (void)side;
        (void)session;
        (void)key;
        (void)strike;
        return {};
    }

    // The side the tab's side buttons (or a linked window) chose: futures and stock 0 buy, 1 sell;
    // options 0 to 3 (buy call, buy put, sell call, sell put); -1 none.
    std::int32_t Side = -1;

    // What the order form's keys ask of the tab.
    // Enter or an arrow in focused: when it is one of the tab's entries, the focus moved on along
    // the tab's walk and true; false leaves the key to the window.
    virtual bool WalkKey(QWidget* focused, const TKeyWalk& walk)
    {
        (void)focused;
        (void)walk;
        return false;
    }
    // From the account box to the tab's side entry (none: the focus stays).
    virtual void FocusSideEntry() { }

    // What the order form's links ask of the tab.
    // The tab's symbol and price as a linked symbol's trace reports them (" symbol X price Y",
    // either part left out where the tab has no such entry).
    virtual std::string LinkedEntryTrace() const { return {}; }

    // What the order form's keys ask of the tab, too.
    // The panels' own Enter, Right or Left in sender: when it is one of the tab's entries, its
    // step run and true; false leaves the key to the window's next control.
    virtual bool PanelKey(TComponent* sender, const TPanelKey& key)
    {
        (void)sender;
        (void)key;
        return false;
    }
};

} // namespace orderpanels
