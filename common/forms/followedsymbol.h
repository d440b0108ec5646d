// TFollowedSymbol: the one symbol a quote window follows, for the small quote windows that the
// composite windows host (ticks, best bids and asks, the option chart). The window takes its
// symbol from the host's symbol message (0x87D2 with wParam 1: the symbol search's choice and the
// composites' routing), from a linked window's symbol item (item 0, a TSymbolKey) and from its
// saved state ([Symbol] Exchange, SubExchange, Code); the helper registers the symbol's quote
// notices (and its book when asked) under the window's handle and says when the symbol changed.
#pragma once

#include "common/records/recordtypes.h"
#include "platform/core/wintypes.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QColor;
class QPainter;
class QRect;
class TForm;
class QWidget;
class TMemIniFile;
class TStream;
class TSymbol;
class TSyncCtrl;
struct TSyncItem;

namespace records {
struct TQuoteSymbolRecord;
} // namespace records

class TFollowedSymbol {
public:
    // book: the window shows the symbol's bids and asks, which are registered apart.
    TFollowedSymbol(TForm* window, bool book);
    ~TFollowedSymbol();
    TFollowedSymbol(const TFollowedSymbol&) = delete;
    TFollowedSymbol& operator=(const TFollowedSymbol&) = delete;

    records::TQuoteSymbolRecord* Record() const { return record_; }
    // Follows the record (null: none) and says so through OnChanged; nothing for the one
    // already followed.
    void Follow(records::TQuoteSymbolRecord* record);
    // The record of the key (under any kind when the key's own is not filed), or none.
    static records::TQuoteSymbolRecord* Find(const records::TSymbolKey& key);

    // The window's messages about its symbol: 0x87D2 (wParam 1) and a link notice (0x87D1).
    // True when the message was one of them.
    bool Handle(UINT msg, WPARAM wParam, LPARAM lParam);
    // The quote notice (0x82F4) is about the followed record.
    bool IsFor(WPARAM wParam) const { return record_ && reinterpret_cast<void*>(wParam) == record_; }

    // The saved symbol of an INI state, and the followed one into it.
    void Load(const TMemIniFile& ini);
    void Save(TMemIniFile& ini) const;
    // The same as a window's saved state (INI text), for its ImportParam and ExportParam.
    void Import(TStream* params);
    void Export(TStream* params) const;

    // The symbol's code ("" without one), for traces.
    std::string Code() const;

    // Called after the followed symbol changed.
    std::function<void()> OnChanged;

private:
    void OnSyncData(TSyncItem* item);
    void Register(bool on);

    TForm* window_;
    bool book_;
    HWND handle_ = 0;
    records::TQuoteSymbolRecord* record_ = nullptr;
    std::unique_ptr<TSyncCtrl> sync_;
};

// The drawing the small quote windows share: black ground, prices red above the reference, green
// below, white at it.
namespace quotedraw {

// The colour of a price against its reference (no colour for a value without a number).
QColor PriceColour(double value, double reference);
// One line of the symbol's code and name, last price, change with an arrow and volume across the
// top of the area; the height it took.
int Head(QPainter& painter, const QRect& area, TSymbol& symbol);
// A line of advice in the middle of the area (what to type or link while nothing is shown).
void Advice(QPainter& painter, const QRect& area, const std::string& text);
// The symbol's field as display text (UTF-8); "" without a value; a whole number without its
// zero decimals.
std::string Text(TSymbol& symbol, int field);
// The fewest decimals (up to most) that print every price as it is, for a column of them
// (3.10 beside 3.11, 1060 beside 1055).
int CommonDecimals(const std::vector<double>& prices, int most = 4);
// A price with that many decimals.
std::string Price(double value, int decimals);
// A number with at most two decimals and no trailing zeros ("22800", "22834.5"); "--" for none.
std::string ShortNumber(double value);
// The window's ground black, as the quote windows draw on it.
void Blacken(QWidget* window);

} // namespace quotedraw
