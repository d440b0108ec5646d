// The tab change of both order windows: the checks of a tab picked, the switch of the input panels
// with the tab's defaults, the panel of the active tab shown and placed between the option mode's
// panel and the order buttons, and the exchange record of the active tab. Each window hands it its
// controls, its own steps as function objects (each tab's panel and buttons, the broadcasts after a
// change) and, where the windows differ, a style.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;
class TComponent;
class TPageControles;
class TPanel;
class TTabSheetes;

namespace records {
struct ExchangeInfoRecord;
struct SymbolRecord;
} // namespace records

namespace orderpanels {

struct TTabPagesLinks {
    TPageControles* const& Pages;
    // The option mode's panel (the tab's panel stands right of it where it shows) and the row of
    // the input panels, enabled once a panel shows.
    TPanel* const& Panel3;
    TPanel* const& OrderRow;
    // The input panel of the active tab, kept by the window (none before the first panel shows).
    TPanel*& CurrentPanel;
    // The number of the active tab.
    std::function<int()> ActiveTab;
    // The tab left behind, kept by the window's tab walk: a refused tab goes back to it (none or
    // null: the refused tab stays).
    std::function<TTabSheetes*()> Previous;

    // ---- the tab picked ----
    // First of all, before the order link is asked (none: nothing).
    std::function<void()> Picked;
    // The chosen account may not trade on the tab: the window has told the user (none: every tab
    // may trade).
    std::function<bool(int tab)> Refused;
    // The window's step before the panels switch; what it answers runs right after the switch
    // (none: nothing either side).
    std::function<std::function<void()>(int tab)> Switching;
    // After the switch: what the window tells linked windows, its hints.
    std::function<void(int tab)> Switched;

    // ---- the switch ----
    // Raised while the switch runs (none: the window counts nothing).
    std::function<std::int32_t*()> ChangeDepth;
    // The tab coloured and the account pair of the tab told; the tab's defaults written.
    std::function<void()> ActivateAccountTab;
    std::function<void()> ApplyDefaults;

    // ---- the panel ----
    // No panel may show: the window shows why (none: never).
    std::function<bool()> Blocked;
    // The panels and buttons hidden before the active tab's show.
    std::function<std::vector<QWidget*>()> Hidden;
    // The window's step of each tab: shows the tab's panel with its buttons and colours and names
    // the panel (none: a tab without a panel, every panel stays hidden and the current one kept).
    std::function<TPanel*(int tab)> ShowTab;
    // The order buttons (and what stands between) placed right of the panel shown.
    std::function<void(TPanel* panel)> PlaceButtons;

    // ---- the exchange ----
    // The market letter of a tab (0: none).
    std::function<char(int tab)> MarketLetter;
    // The contract of a tab whose exchange record goes by its contract (none: no contract).
    std::function<records::SymbolRecord*(int tab)> TabContract;
    std::function<records::ExchangeInfoRecord*(char letter, records::SymbolRecord* contract)> Exchange;
    // The contract and exchange record of the active tab kept by the window.
    std::function<void(records::SymbolRecord* contract, records::ExchangeInfoRecord* exchange)> KeepExchange;
};

// Where the two windows' tab changes differ.
struct TTabPagesStyle {
    // The panel shown is repainted on every change (else only when it takes another's place).
    bool RepaintShownPanel = true;
    // The odd-lot tab (6) whose session is over answers with the intraday odd-lot record ('L')
    // unless the stock trade mode is 1 (the window answers the mode).
    std::function<bool()> IntradayOddLotAfterSession;
};

// The alert-order form's style: the panel repainted only when it changes, no intraday record.
TTabPagesStyle AlertFormTabPagesStyle();

class TTabPages {
public:
    TTabPages(TTabPagesLinks links, TTabPagesStyle style = {});

    // The tab the user picked: nothing off line; a tab the account may not trade goes back to the
    // tab left behind; otherwise the panels switch and the window tells its linked windows.
    void PageControl1Change(TComponent* sender);
    // The switch without the checks: account tab, panel, defaults.
    void PageControl1ChangeEx(TComponent* sender);
    // Shows, enables and places the panel of the active tab, the previous one disabled.
    void ShowPagePanel();
    // The contract and exchange record of the active tab.
    void UpdateCurrentExchange();

private:
    TTabPagesLinks links_;
    TTabPagesStyle style_;
    // While a refused tab goes back, the tab control's change is no pick.
    bool restoring_ = false;
};

} // namespace orderpanels
