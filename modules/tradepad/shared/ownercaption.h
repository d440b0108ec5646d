// The caption notice of both order windows to the window that hosts them: the account and the
// symbol of the active tab. Each window names its boxes and its followed quote record as function
// objects (read when a caption is sent) and, where the windows differ, a style.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class TComboBox;
class TForm;

namespace records {
struct SymbolRecord;
struct TQuoteSymbolRecord;
} // namespace records

namespace orderpanels {

struct TOwnerCaptionLinks {
    // The window is embedded (its child status 4) and tells its host.
    std::function<bool()> Embedded;
    std::function<TComboBox*()> Accounts;
    std::function<int()> ActiveTab;
    // The account lists are being reloaded: a caption for the tab reported last is not repeated.
    std::function<bool()> Reloading;
    // The tab reported last, kept by the window (-1 at first and after a reload).
    std::function<std::int32_t&()> ReportedTab;
    // The box whose Tag holds the order symbol of a stock, emerging-stock or futures tab (none: the
    // tab names no symbol, the account alone is sent).
    std::function<TComboBox*(int tab)> SymbolBox;
    // The quote record of a tab's symbol becomes the window's followed one (null: the tab has no
    // symbol); the window compares it with the one it follows.
    std::function<void(records::TQuoteSymbolRecord* quote)> FollowQuote;
    // The options tab: its simple mode chosen, the option composed (the symbol is then the month
    // box's Tag), the combination's text (none or empty: the account alone).
    std::function<bool()> SimpleOptions;
    std::function<bool()> ComposeOption;
    std::function<TComboBox*()> OptionMonths;
    std::function<std::string()> ComplexText;
    // The foreign futures tab: the exchange and contract boxes, the contract resolved from a text.
    std::function<TComboBox*()> ForeignExchanges;
    std::function<TComboBox*()> ForeignContracts;
    std::function<bool(const std::string& text)> ResolveForeign;
    // The host told (none: nobody is told).
    std::function<TForm*()> Owner;

    // A window whose tabs answer for themselves names what the boxes above hold instead: the
    // order symbol of a tab (false: the tab names no symbol), the option's (the month box's), the
    // foreign contract's text and symbol and its exchange's text. Left empty, they are read from
    // the boxes.
    std::function<bool(int tab, records::SymbolRecord*& symbol)> TabSymbol;
    std::function<records::SymbolRecord*()> OptionSymbol;
    std::function<std::string()> ForeignContractText;
    std::function<records::SymbolRecord*()> ForeignContractSymbol;
    std::function<std::string()> ForeignExchangeText;
};

// Where the two windows' captions differ.
struct TOwnerCaptionStyle {
    // The option's quote record is looked up under any sub-exchange and not followed (else under
    // its own and followed).
    bool OptionQuoteOfAnySubExchange = false;
    // The foreign futures caption is the contract's text alone, without the account, and with the
    // contract resolved the exchange and name alone (else the account, then the exchange and name).
    bool ForeignWithoutAccount = false;
};

// The alert-order form's style: the option's quote of any sub-exchange, the foreign contract alone.
TOwnerCaptionStyle AlertFormOwnerCaptionStyle();

class TOwnerCaption {
public:
    explicit TOwnerCaption(TOwnerCaptionLinks links, TOwnerCaptionStyle style = {});

    // Sends the host the caption of the given tab when it is the active one.
    void NotifyOwnerCaption(std::int32_t tab);
    // The caption of the given tab as it would be sent.
    std::string CaptionText(int tab);

private:
    TOwnerCaptionLinks links_;
    TOwnerCaptionStyle style_;
};

} // namespace orderpanels
