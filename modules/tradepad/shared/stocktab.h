// The stock tab of both order windows (its odd-lot page too): the stock panel with its sessions and
// trade methods, the trade-method quick buttons, the sides, the trading unit, the price-type
// buttons, the symbol box's choice from its list, its order and its clears, and what a linked
// window's symbol and prepared orders ask of it (stocktab_links.cpp). Each window names its
// controls, its style and its own steps (TStockTabLinks); the window's other parts are reached only
// through those. What the order form's keys ask of the tab is stocktab_keys.cpp.
// What the order form's side buttons and condition bar ask of the tab: stocktab_sides.cpp, stocktab_emerging.cpp.
// What the order form's symbol resolver and margin trial ask of the tab: stocktab_symbols.cpp.
// What the order form's accounts and product lists ask of the tab: stocktab_accounts.cpp, stocktab_batch.cpp, stocktab_lists.cpp.
#pragma once

#include "modules/tradepad/shared/producttab.h"
#include "modules/tradepad/shared/stockpanel.h"

#include "platform/core/wintypes.h"
#include "platform/ui/colors.h"
#include "platform/ui/mousebutton.h"
#include "platform/ui/uitypes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBITBTNCOLORHOOK;
class QPainter;
class QRect;
class TBitBtn;
class TComboBox;
class TComponent;
class TLabel;
class TOrderConfigInterface;
class TPageControles;
class TPanel;
class TSpeedButton;
class TTabSheetes;
class TUpDown;

namespace records {
struct AccountPairRecord;
struct SymbolRecord;
struct TQuoteSymbolRecord;
struct TSymbolKey;
} // namespace records

namespace orderpanels {

class TOrderWindowLinks;
struct TPriceTableSource;

// A symbol's code and name as the symbol lists show them, in code page 950: "code name", cut to
// the 63 bytes of its buffer on a character.
std::string SymbolDisplayText(const std::string& code, const std::string& name);

// The window's controls of the tab beside the panel's own; null where the window has none.
struct TStockTabControls {
    TStockControls Panel;
    TComboBox* Account = nullptr; // the account box, its items' objects the account pairs
    TUpDown* UpDown001 = nullptr;
    TLabel* Label17 = nullptr; // the quantity's unit
    TLabel* Label6 = nullptr; // "元"
    TSpeedButton* SpeedButton2 = nullptr; // the price list's arrow
    TBitBtn* KVSpeedButton3 = nullptr; // buy (Tag 0)
    TBitBtn* KVSpeedButton4 = nullptr; // sell (Tag 1)
    TPageControles* PageControl1 = nullptr;
    // The order form's own: its stock page, the symbol list's button the row starts after, the
    // trade-method quick buttons (cash, margin purchase, short sale), the fast order button, the
    // scale-order strip, the trading-unit line and the emerging tab's symbol and unit boxes.
    TTabSheetes* TabSheet1 = nullptr;
    TSpeedButton* KVSpeedButton10 = nullptr;
    std::array<TSpeedButton*, 3> MethodButtons{};
    TBitBtn* BtnOrderFast = nullptr;
    TPanel* PanelScaleOrder = nullptr;
    TLabel* LabelTradeUnit = nullptr;
    TComboBox* cbbName1 = nullptr;
    TComboBox* cbbShare1 = nullptr;
    // What the order form's keys ask of the tab: the stock panel, in the colour of the side.
    TPanel* PanelStock = nullptr;
};

// How the session's row of controls is laid out.
enum class TStockRowLayout {
    // The order form: by the condition mode, the limit and the open-close buttons' settings.
    OrderForm,
    // The alert-order form: the quantity after the condition box, the price buttons when shown.
    AlertForm,
};

// Where the two windows' stock tabs differ beyond the panel.
struct TStockTabStyle {
    TStockPanelStyle Panel;
    // The configuration covers and the order data store are made on first use.
    bool MakesItsLinks = false;
    // The regular and the fixed-price session select their own rows (0 and 1) again.
    bool ReselectSessionRow = true;
    // The session's colour paints the condition box too.
    bool ColoursCondition = false;
    // The quantity's unit of a session in lots.
    std::string LotWord = "張";
    // An odd-lot session's first trade method is applied (its change handler run) again.
    bool OddLotRechangesMethod = true;
    // Outside the regular session the condition box is hidden; else it shows its first row,
    // disabled.
    bool ConditionHiddenOutsideRegular = true;
    TStockRowLayout RowLayout = TStockRowLayout::OrderForm;
    // A regular session without a default quantity empties the quantity.
    bool ClearsQuantityWithoutDefault = true;
    // In the fixed-price session the four price-type buttons stay pressed.
    bool PressPriceButtonsWhenFixed = false;
    // The market button shows by the configuration's stock functions.
    bool MarketButtonByStockFunctions = true;
    // The sell-first day trade turns the side to sell on the stock page only (not on odd lots).
    bool SellFirstOnStockPageOnly = true;
    // A buy under the day-trade method turns the method to cash where the configuration says so
    // (OrderFormQMRX).
    bool DayTradeBuyTurnsCash = true;
    // The symbol box's list holds quote records; else order symbols.
    bool ListHoldsQuotes = true;
    // The session letter a symbol is resolved for when no session is chosen (0: none).
    char ResolveWithoutSession = 0;
    // The debug trace's tag of the trade methods listed (empty: none).
    std::string TradeTypesTrace;
    // Resolving a typed symbol: a code listed on the emerging market alone resolves (to no order
    // symbol); the boxes carry their icons; a cancelled unknown code is emptied only from a
    // visible box.
    bool AcceptsEmerging = true;
    bool SymbolBoxIcons = true;
    bool CancelClearsOnlyVisible = true;
    // Leaving the stock entry: a refused code empties the entry and keeps the focus there (else
    // only an unknown code drops its symbol); the order data store tells an index code with its
    // own box; the quote of a symbol is also looked for under any sub-exchange; the recent list's
    // move runs the entry's change handler.
    bool ExitRefusalEmptiesEntry = false;
    bool IndexSymbolShowsBox = true;
    bool QuoteUnderAnySubExchange = false;
    bool RecentListRunsChange = true;
};

// The alert-order form's style over its controls (the order form's is the default).
TStockTabStyle AlertFormStockTabStyle(const TStockControls& controls);

// What the tab asks of its window. A step the window has none of stays empty.
struct TStockTabLinks {
    TOrderWindowLinks& Bindings;
    // A language text by number; empty when there is none (the tab's own words stand then).
    std::function<std::string(std::int32_t number)> Text = {};
    std::function<int()> ActivePageNumber = {};
    // A clear in progress keeps the price and the quantity a session would put; StartClear marks
    // one (the session's clear).
    std::function<bool()> ClearInProgress = {};
    std::function<void()> StartClear = {};
    // The session's change: the window's step before it applies (false: it does not), after the
    // button drawing (the quantity limits), after it applied and at the change's end.
    std::function<bool()> SessionStart = {};
    std::function<void()> SessionLimits = {};
    std::function<void()> SessionApplied = {};
    std::function<void()> SessionChanged = {};
    // The order set-up's condition mode 2: the condition is asked for last.
    std::function<bool()> ConditionLast = {};
    // The trade method changed: the window's hint line.
    std::function<void()> RefreshHint = {};
    // The order set-up's single-order amount limit; false after a refusal.
    std::function<bool()> AmountWithinLimit = {};
    // The sides: the side buttons' hooks for the pressed one, the window's colours of a side and
    // the default order price of a symbol for 'B' or 'S'.
    std::function<void(TBitBtn* button)> MarkSideButtons = {};
    std::function<void(std::int32_t side)> PaintSide = {};
    std::function<std::string(records::SymbolRecord* symbol, char side)> DefaultOrderPrice = {};
    // A symbol chosen from the list (after the box took it), and the choice's end.
    std::function<void(records::SymbolRecord* symbol)> SymbolChosen = {};
    std::function<void()> SymbolChoiceDone = {};
    // The window's order box (a quiet one shows only while no other order box is up; 0 when it
    // was left out), the slot of the quote symbol it keeps its registration on, and its move of
    // the focus to the next (or previous) control.
    std::function<int(const std::string& text, const std::string& caption, UINT flags, bool quiet)> OrderBox = {};
    std::function<records::TQuoteSymbolRecord*&()> QuoteSlot = {};
    std::function<void(bool forward)> NextControl = {};
    // Leaving the stock entry: an emerging-market stock is refused with the window's box, or taken
    // over by the window (its question, its own tab) with its key and display text; the window
    // told of the symbol before the recent list takes it (the linked windows), and after.
    std::function<void(records::SymbolRecord* symbol)> RefuseEmerging = {};
    std::function<void(const records::TSymbolKey& key, const std::string& display)> TakeEmerging = {};
    std::function<void(const records::TSymbolKey& key)> SymbolEntered = {};
    std::function<void()> EntryTaken = {};
    // The order form's linked-side preset: the order set-up's BSConvertPrice, and the symbol exit
    // skipped once the quantity takes the focus.
    std::function<std::string()> SideConvertMode = {};
    std::function<void()> SkipSymbolExit = {};
};

class TStockTab final : public TStockPanel, public TProductTab {
public:
    TStockTab(const TStockTabControls& controls, TStockTabStyle style, TStockTabLinks links);

    // The stock or odd-lot order of the tab's panel, resolved and amount-checked by the window.
    bool Compose(TComposeWindow& window, records::TOrderInfoRecord& r) override;
    // The tab's items the clear's mask names.
    void Clear(TClearCause cause, int mask) override;
    // A linked window's side, and where its price goes.
    TLinkedPriceEntry ApplyLinkedSide(std::int16_t side, char session, const records::TSymbolKey& key,
                                      const std::string& strike) override;
    // The tab's lines of the window's saved state.
    bool WriteState(std::vector<std::string>& lines, records::SymbolRecord*& symbol) override;

    // The session changed: the price buttons' faces, the quantity limits, then the session's
    // layout.
    void ComboBox002Change(TComponent* sender);
    // The session's colours, price entry, trade methods and row of controls, and its default
    // quantity (the panel's resize runs it too).
    void ComboBox002ChangeEx(TComponent* sender);
    // The trade method changed: the sell-first day trade takes the sell side; the hint line.
    void ComboBox003Change(TComponent* sender);
    // The trade methods of the session shown for the account pair (null: no day trade), then the
    // method's change.
    void FillStockTradeTypes(records::AccountPairRecord* pair);
    // The pair the session's trade methods are for: none in the fixed-price session or without a
    // chosen account.
    records::AccountPairRecord* SessionAccountPair() const;
    // The symbol chosen from the box's list.
    void ComboBox004Select(TComponent* sender);
    // The typed stock code of combo resolved for the session letter: the order symbol into its
    // Tag, the code into code and its quote registered with the window; false after a box.
    bool ResolveStockSymbol(TComboBox* combo, char session, std::string& code);
    // The stock entry left: a typed code resolved for the regular session and put into the recent
    // list, the window told; an index code is not taken and an emerging one goes the window's way.
    void ComboBox004Exit(TComponent* sender);
    // The buy and sell buttons (the pressed one the sender); the sell-first day trade takes no buy.
    void KVSpeedButton3Click(TComponent* sender);

    // The trade-method quick buttons: the method of the table's row (0 cash, 1 margin purchase, 2
    // short sale) by its current name, else the first.
    void SelectTradeMethod(int row);
    void SpeedButton8Click(TComponent* sender);
    void SpeedButton9Click(TComponent* sender);
    void SpeedButton10Click(TComponent* sender);
    // A linked window's side preset on the trade method (the order set-up's BSConvertPrice).
    bool PresetStockMethod(std::int32_t side);
    // The odd-lot session when the set-up trades odd lots intraday and that session is open.
    void SelectDefaultStockSession();
    // The trading unit of the active tab's symbol under the panels.
    void ShowTradeUnit();
    // The price-type buttons grey (fixed-price session) or live, with the trade-method buttons.
    void DrawStockButtons();
    void DrawStockButtonsEx();
    void ShowMarketButton();
    // The limit-up and limit-down buttons put their words.
    void PutLimitUp();
    void PutLimitDown();
    // The quantity edit's whole text selected at the first click after it took the focus.
    void Edit001MouseUp(TComponent* sender, TMouseButton button, TShiftState shift, int x, int y);
    void Edit001Exit(TComponent* sender);

    // The day-trade row the trade methods last listed: 1 "現沖賣" (sell first), 2 "現沖".
    std::int32_t StockDayTradeMode = 0;
    // The last answer to the stock risk question: 0 none, 1 yes, 2 no.
    std::int32_t StockRiskAnswer = 0;
    // Refreshing the stock hint line on a tab change names the flag it runs with.
    bool StockHintFlag = false;
    // The selection length of the quantity edit when the stock symbol's Enter selected it.
    std::int32_t QuantitySelectionLength = 0;
    bool LinkedIsStock = false;
    // The quantity edit's select-once mark.
    int Edit001Mark = 0;
    // Set once the odd-lot notice of the order button has been shown in this process.
    static bool OddLotNoticeShown;

    // What the order form's keys ask of the tab.
    // The walk over the side buttons, the session, the symbol and the condition; from the account
    // box to the side button of the tab's side.
    bool WalkKey(QWidget* focused, const TKeyWalk& walk) override;
    void FocusSideEntry() override;
    // Out of the quantity: its trading unit, the quantity checked, then on to the next control.
    void StepOutOfQuantity(std::unique_ptr<TOrderConfigInterface>& config, std::function<bool(std::string& text)> check,
                           std::function<void(bool forward)> next);
    // The symbol box holds a resolved symbol under a text.
    bool HasEnteredSymbol() const;
    bool ConditionUsable() const;
    // Which of the tab's entries a control is: the price, the quantity or the price, a side
    // button, the session or trade-method box (the condition box with them), the condition box,
    // the symbol box.
    bool IsPriceEntry(const TComponent* control) const;
    bool IsQuantityOrPrice(const TComponent* control) const;
    bool IsSideButton(const TComponent* control) const;
    bool IsChoiceBox(const TComponent* control, bool withCondition) const;
    bool IsConditionBox(const TComponent* control) const;
    bool IsSymbolEntry(const TComponent* control) const;
    // The session box's chosen row is the fixed-price session's.
    bool FixedPriceRowChosen() const;
    // A price word into the price edit, its text selected when asked.
    void PutPriceWord(const std::string& word, bool selectAll);
    // M in the quantity or the price: outside the fixed-price session the limit word of the side
    // whose colour (sideColour of 0 buy, 1 sell) the panel shows; false when it shows neither.
    bool PutSideLimitWord(const std::function<TColor(std::int32_t side)>& sideColour);
    // The form's short cuts on the side buttons (Enter presses, Left goes to the account box) and
    // on the price (the keypad's signs handled outside the odd-lot session).
    void ShortCutKey(const QWidget* active, WORD key, bool& handled, const std::function<void()>& focusAccount);
    // The buy or the sell button pressed.
    void PressSideButton(bool buy);
    // The panels' own keys: Enter or Right in the price (the order, or on to a condition asked
    // last), the condition and the quantity (its step), Enter on a side button.
    bool PanelKey(TComponent* sender, const TPanelKey& key) override;

    // What the order form's links ask of the tab (stocktab_links.cpp).
    // The symbol entry's or the price's text emptied.
    void ClearSymbolText();
    void ClearPriceText();
    // A linked symbol chosen in the symbol box: its item (added, activate running first, where no
    // item holds it), taken running before the box takes it with its display text.
    void PutLinkedSymbol(records::SymbolRecord* order, const std::string& text, const std::function<void()>& activate,
                         const std::function<void()>& taken);
    // The quantity edit takes the focus.
    void FocusQuantityEntry();
    // A linked window's prepared order: its side, the session (the odd-lot one or the first), the
    // trade method of that row and the side's button, then the session's change.
    void PresetLinkedOrder(bool sell, bool oddLots, int method);
    // The order symbol's item moved to the end of the symbol box and chosen, activate running
    // after it is added.
    void AppendLinkedSymbol(records::SymbolRecord* symbol, const std::string& text,
                            const std::function<void()>& activate);
    // A prepared order's quantity and price.
    void PutLinkedOrder(const std::string& quantity, const std::string& price);
    // The price emptied and given the focus.
    void FocusEmptyPrice();
    // The symbol and price for the trace.
    std::string LinkedEntryTrace() const override;

    // What the order form's side buttons, condition bar and emerging tab ask of the tab.
    // The place over the buy and sell buttons a cover takes (in their panel), and the buttons
    // turned on or off under it.
    QRect SideCoverBounds() const;
    void EnableSideButtons(bool enabled);
    // The side the cover chose (0 buy, 1 sell) pressed, the session box focused.
    void ChooseCoveredSide(std::int32_t side);
    // A market word into the price edit, and the price edit focused (with onlyWhenLive only
    // while it shows and takes input).
    void PutPriceText(const char* text);
    void FocusPriceEntry(bool onlyWhenLive);
    // The buy and sell buttons watched by their colour hooks.
    void AttachSideButtonHooks(CBITBTNCOLORHOOK* buy, CBITBTNCOLORHOOK* sell);
    // The order symbol of the symbol box (null when none resolved); false without a symbol box.
    bool EntryOrderSymbol(records::SymbolRecord*& symbol) const;
    // A listed stock the emerging tab hands over: its display text and order symbol into the
    // symbol box, the box's exit run, then the session box focused.
    void TakeOverEntry(const std::string& display, records::SymbolRecord* symbol);

    // What the order form's symbol resolver asks of the tab.
    // The price table's source: the symbol resolved for the session chosen (the regular, odd-lot
    // and after-hours ones have a table), the price edit and the tab's side; false for another
    // session, a symbol that does not resolve or one that also trades as an emerging stock.
    bool PriceTableSource(TPriceTableSource& source);
    // The symbol entry emptied (its symbol forgotten), and given the focus.
    void EmptySymbolEntry();
    void FocusSymbolEntry();
    // The quantity edit focused with its text selected, the selection's length kept.
    void FocusQuantitySelected();

    // What the order form's accounts ask of the tab.
    // The order symbol the symbol box resolved to (its Tag), null for none; forgotten when the
    // order link's records go.
    records::SymbolRecord* ChosenStockSymbol() const;
    void ForgetStockSymbol();
    // After the order link came back, a typed code whose symbol went with the drop looked up
    // again as leaving the box does, when the link knows it (so that no question comes up).
    void LookUpTypedSymbolAgain();

    // What the order form's batch add asks of the tab.
    // The symbol box's and the price edit's texts as they stand.
    std::string SymbolEntryText() const;
    std::string PriceEntryText() const;
    // The code of the session chosen, as its list row names it (empty for none).
    std::string SessionRowCode() const;
    // The symbol box given text and resolved for the session letter; a text that resolves to no
    // symbol is emptied again (false). The box emptied for the next one.
    bool ResolveSymbolText(const std::string& text, char session);
    void EmptySymbolText();

    // What the order form's product lists ask of the tab.
    // The session box given its rows (text and row object), the first chosen, and the trade
    // methods listed for no account.
    void ListSessions(const std::vector<std::pair<std::string, void*>>& rows);

private:
    std::string TextOr(std::int32_t number, const char* fallback) const;
    TPriceMarks PriceMarks() const;
    // The session's row of controls, left to right, by the window's layout.
    void PlaceOrderFormRow(char session);
    void PlaceAlertFormRow();
    // The default quantity of the session letter's kind into the quantity edit (empty for none).
    void PutDefaultQuantity(const char* key);

    TStockTabControls tab_;
    TStockTabStyle style_;
    TStockTabLinks links_;
};

} // namespace orderpanels
