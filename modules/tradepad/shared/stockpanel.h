// The stock tab of the order windows: its session, trade method, symbol, quantity and price
// controls with the price-type buttons, the price words those buttons put, the order draft the
// tab's entries make and the quantity rule of a stock order. Both the order form and the
// alert-order form keep one; the controls stay theirs (built by their control tables).
#pragma once

#include "modules/tradepad/shared/ordercompose.h"
#include "modules/tradepad/shared/orderprice.h"

#include "common/orders/orderconfigcover.h"
#include "platform/core/wintypes.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/uitypes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace records {
struct AccountPairRecord;
struct SymbolRecord;
struct TQuoteSymbolRecord;
} // namespace records

class QColor;
class QPainter;
class QRect;
class TComponent;
class TComboBox;
class TEdit;
class TSpeedButton;

namespace orderpanels {

// The stock tab's controls. Each list item of Session and TradeType points at a code row (a
// 30-byte code, then its name); Symbol's Tag holds the order symbol (records::SymbolRecord*).
struct TStockControls {
    TComboBox* Session = nullptr;
    TComboBox* TradeType = nullptr;
    TComboBox* Symbol = nullptr;
    TComboBox* Condition = nullptr; // ROD, IOC, FOK
    TEdit* Quantity = nullptr;
    TEdit* Price = nullptr;
    // The price-type buttons: limit up, last, limit down and market.
    TSpeedButton* LimitUp = nullptr;
    TSpeedButton* Last = nullptr;
    TSpeedButton* LimitDown = nullptr;
    TSpeedButton* Market = nullptr;
};

// What the market button does.
enum class TMarketButtonRule {
    // The order form: nothing in the fixed-price session, the price emptied in an odd-lot
    // session, else the market word once a symbol is chosen; the price edit takes the focus.
    OddLotsEmptyPrice,
    // The alert-order form: the market word in the regular session only, the focus stays.
    RegularSessionOnly,
};

// Where the two forms' stock tabs differ.
struct TStockPanelStyle {
    // A session whose text holds FixedMark prices at the fixed price: no price words; one whose
    // text holds OddLotMark trades odd lots; one whose text holds RegularMark is the regular one.
    std::string FixedMark = "定盤";
    std::string OddLotMark = "零";
    std::string RegularMark = "普";
    TMarketButtonRule MarketRule = TMarketButtonRule::OddLotsEmptyPrice;
    // A limit word takes the price edit's focus too.
    bool FocusAfterLimitWord = true;
    // The price edit is focused only when it shows on screen (else: when it is not hidden).
    bool FocusOnlyWhenShown = true;
    // The last price is put only from a quote at hand (odd lots: the round-lot symbol's); else
    // the price shows what the quote has, empty without one.
    bool LastNeedsQuote = false;
    // A trade method list item without a code row gives its text's first word as its code.
    bool TradeTypeFromText = true;
    // The condition list's rows in a font lowered until the row holds it, only IOC and FOK filled
    // (not while selected); else painted as every list row (PaintListRow).
    bool ConditionRowsFitFont = false;
    // The button whose size each price glyph is painted at (limit up, last, limit down, market);
    // null: the button's own.
    std::array<TSpeedButton*, 4> GlyphSizeOf{};

    // Composing an order.
    // A typed price is checked before the price rule: a number above 0 or one of the price words.
    bool PriceWordsChecked = false;
    // A price of "0" goes as the reference price's word, "平盤".
    bool ZeroAsReference = false;
    // An order whose symbol the window did not turn into an order symbol is refused with a box.
    bool RefuseWithoutSymbol = false;
    // The quantity limit of the odd-lot session ("L") is the after-close one's ("D"); else each
    // session's own.
    bool OddLotLimitOfAfterClose = true;
    // A market price is typed "MKT" in every session; else in the regular session only.
    bool MarketTypeInEverySession = false;
    // The chosen condition goes with a regular-session order of a symbol on any sub-exchange; else
    // not with one on sub-exchange 4, which takes ROD only.
    bool ConditionOnEverySubExchange = true;
    // The exchange asked about the session and a new listing is the order symbol's; else the
    // market's.
    bool ExchangeOfSymbol = false;
    // A new listing (no daily limit) refuses the limit words, and its price warning comes before
    // the questions asked outside continuous trading; else after them, the words left to the
    // price rule.
    bool NewListingFirst = false;
    // The icon of the questions asked outside continuous trading.
    UINT SessionQuestionIcon = MB_ICONQUESTION;
};

// The alert-order form's style over its controls (the order form's is the default).
TStockPanelStyle AlertFormStockStyle(const TStockControls& controls);

// The marks the price-type buttons carry.
struct TPriceMarks {
    std::string LimitUp = "漲";
    std::string Last = "現";
    std::string LimitDown = "跌";
    std::string Market = "市";
};

// The stock order the tab's entries make, before any check.
struct TStockOrderDraft {
    std::string Session; // "C" regular, "F" fixed price, "D" odd lots after the close, "L" odd lots
    std::string TradeType; // the trade method's code (Big-5 bytes)
    records::SymbolRecord* Symbol = nullptr;
    std::string SymbolText;
    std::string Quantity; // as typed
    std::string Price; // as typed
    int Condition = -1; // 0 ROD, 1 IOC, 2 FOK; -1 none chosen

    char SessionLetter() const { return Session.empty() ? 0 : Session[0]; }
    bool OddLots() const { return Session == "D" || Session == "L"; }
    // The chosen condition's word, or "ROD" without one.
    const char* TimeInForce() const;
};

// The largest quantity of one stock order and what it counts. An odd-lot session counts shares,
// up to 999 and one share less than the trading unit; the others count lots, up to 499. The
// order set-up's limit (limitText) lowers these when it is a whole number.
struct TStockQuantityLimit {
    long Limit = 0;
    bool Shares = false;
};
TStockQuantityLimit StockQuantityLimit(const std::string& session, const std::string& limitText, std::intptr_t unit);
// The quantity an order carries: shares as typed, lots times the trading unit.
long long StockOrderQuantity(long typed, const TStockQuantityLimit& limit, std::intptr_t unit);

// The stock trade methods, one code row each: the plain table ("0" 現股, "1" 融資, "2" 融券), the
// agency table of the configuration's StockOCTP ("0" 現股, "1" 資代, "2" 券代, "3" 資自, "4" 券自)
// and the two day-trade rows of code "7", "現沖賣" (sell first) and "現沖". Each module keeps its
// own copy, whose names a form may write in its language; the lists' items point at these rows.
struct TTradeTypeRows {
    TOpenCloseRow Plain[4];
    TOpenCloseRow Agency[6];
    TOpenCloseRow DayTradeSell;
    TOpenCloseRow DayTrade;
};
TTradeTypeRows& TradeTypeRows();

// The order configuration's part in the trade methods.
struct TTradeTypeRule {
    bool Agency = false; // StockOCTP: the agency table
    bool OddLotDayTrade = false; // CanBitsDayTrade: odd lots may day-trade
    std::int32_t DayTrade = 0; // StockDayTrade: 1 sell first, 2 day trade, 0 by the account
};
TTradeTypeRule TradeTypeRule(const COrderCfgTypeCover& config);

// The quote record of an order symbol filed under any sub-exchange, or null.
records::TQuoteSymbolRecord* AnySubExchangeQuote(records::SymbolRecord* symbol);

// A set-up limit text as a whole number; false when it is none.
bool SetUpNumber(const std::string& text, long& value);

class TStockPanel {
public:
    // The stock symbol's quote (null when none); called after the resolve hook. Without one, the
    // symbol box's order symbol's quote under any sub-exchange.
    using QuoteLookup = std::function<records::TQuoteSymbolRecord*()>;

    TStockPanel(const TStockControls& controls, TStockPanelStyle style = {});

    const TStockControls& Controls() const { return controls_; }
    const TStockPanelStyle& Style() const { return style_; }
    // Before a price word: the form's own resolving of a typed symbol into the symbol box's Tag.
    void SetSymbolResolver(std::function<void()> resolve) { resolve_ = std::move(resolve); }
    void SetQuoteLookup(QuoteLookup lookup) { quote_ = std::move(lookup); }
    // The window's clearing of the stock hint lines (force: even with a symbol typed); true when
    // it cleared them.
    void SetHintClearer(std::function<bool(bool force)> clear) { clearHints_ = std::move(clear); }
    // The window's clearing of the stock hint lines; false when it kept them or has none.
    bool ClearHints(bool force) const { return clearHints_ && clearHints_(force); }

    // The selected session's code letter, 0 without one.
    char SessionCode() const;
    bool OddLotSession() const;

    // The price-type buttons at the quantity edit's height: live faces (the market one grey
    // while the session text holds oddLotMark), or all grey.
    void PaintPriceButtons(bool live, const TPriceMarks& marks = {}, const std::string& oddLotMark = "零");

    // The price-type buttons' clicks: true when the price edit was written.
    bool PutLimitWord(const std::string& word);
    bool PutLastPrice();
    bool PutMarketWord();

    // A key let go in the symbol box: once the box is emptied (nothing selected in it), the hints go
    // and the box keeps no symbol.
    void ComboBox004KeyUp(TComponent* sender, WORD& key, TShiftState shift);
    // The trade-method list's rows, a day-trade row (code 7) on a light green.
    void ComboBox003DrawItem(TComponent* sender, QPainter& canvas, int index, const QRect& rect, unsigned state) const;
    // The condition list's rows (ROD, IOC, FOK), IOC and FOK on a light yellow.
    void ComboBox005DrawItem(TComponent* sender, QPainter& canvas, int index, const QRect& rect, unsigned state) const;

    // The trade methods of the session shown for the account (none: no day trade): the rule's
    // table (cash only in an odd-lot session) and, where day trade applies, the day-trade row of
    // the configuration, or of the account's authority (bit 15: sell first) when it names none;
    // dayTradeMode keeps the mode that decided it (unchanged where day trade does not apply). The
    // method shown before stays chosen when listed, else the first.
    void FillTradeTypes(records::AccountPairRecord* pair, const TTradeTypeRule& rule, std::int32_t& dayTradeMode);

    TStockOrderDraft Draft() const;
    // The price edit's price for an order of symbol in market (the limit names allowed).
    bool OrderPrice(records::SymbolRecord* symbol, char market, TOrderPrice& price) const;

    // The quantity edit within the order set-up's limit of the session (StockQuantityLimit; the
    // edit's Tag the trading unit), refused with its message outside 1 to the limit, the edit
    // cleared and focused; text the quantity the order carries.
    bool CheckQuantity(TComposeWindow& window, std::string& text) const;
    // The stock or odd-lot order of the tab's entries, checked by its session's rules (outside
    // continuous trading IOC, FOK and market orders are asked about; an initial public offering's
    // price warning is the data store's), into r, a fresh order record (NewOrderRecord); false
    // after a refusal, its message shown and r holding what was filled before it.
    bool Order(TComposeWindow& window, const TStockOrderInputs& inputs, records::TOrderInfoRecord& r) const;
    // The typed price a number above 0 or a price word (PriceWordsChecked), refused with its box
    // and the price edit focused.
    bool CheckTypedPrice(TComposeWindow& window) const;

private:
    records::TQuoteSymbolRecord* CurrentQuote();
    void FocusPrice();

    TStockControls controls_;
    TStockPanelStyle style_;
    std::function<void()> resolve_;
    std::function<bool(bool)> clearHints_;
    QuoteLookup quote_;
};

} // namespace orderpanels
