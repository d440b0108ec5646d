// The stock tab's hint lines under the stock panel (the risk line and the reference quote line),
// their clearing, their refresh by the configuration's HintType and the risk notes, as both order
// windows keep them; each window names its own controls, the quote line it shows with no values and
// the lines it shows by its own rules.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class TComboBox;
class TComponent;
class TLabel;

namespace records {
struct RiskHintRecord;
struct SymbolRecord;
} // namespace records

namespace orderpanels {

// The window's controls, read when used (the window makes them after the hint lines), and the
// lines it shows by its own rules.
struct TStockHintLinks {
    TComboBox* const& Symbol; // the stock entry
    TLabel* const& RiskLabel; // none in a window without a risk line
    TLabel* const& QuoteLine;
    std::function<std::string()> QuotePlaceholder; // the quote line with a double dash in every value
    TComboBox* const& Session; // its items' objects code rows
    TComboBox* const& TradeType; // its items' objects code rows
    // The configuration's HintType; -1 without the configuration.
    std::function<std::int32_t()> HintType;
    std::function<std::int32_t()> ChildStatus;
    // The window's risk-control line (detailed or not) and the quote line of the entry's symbol.
    std::function<void(bool detailed)> ShowRiskLine;
    std::function<void()> ShowQuoteLine;
    // The risk-alarm question after the risk notes, when the refresh asks for it; PromptAllowed
    // none: always.
    std::function<bool()> PromptAllowed = {};
    std::function<void()> AskRiskAlarms = {};
    // The quote line's labels before the bid, the ask, the last price, the time and the net
    // change, and the window's active tab (6 the odd-lot one).
    std::function<std::array<std::string, 5>()> QuoteLabels = {};
    std::function<int()> ActivePage = {};
    // The risk-control line's wording of the cash hints (three "%s" places, a width allowed as in
    // "%-8s") and of the margin and short hints (four), in UTF-8; the risk label of the bottom
    // strip, whose detailed line starts with the hint record's title for a clerk's log-in.
    std::function<std::string(bool credit)> RiskWording = {};
    TLabel* const* RiskLabelB = nullptr;
    std::function<bool()> ClerkLogin = {};
};

// Where the two windows' hint lines differ.
struct TStockHintStyle {
    // The symbol box's selected item names the entry's symbol (its list holds order symbols).
    bool TagFromSelectedItem = false;
    // An odd-lot session shows and asks no risk notes.
    bool OddLotsTakeNoNotes = true;
    // The risk notes: each note right-aligned in eight places and two blanks, the line bounded to
    // 259 bytes (else each note and a blank); the symbol's disposition and abnormal flags noted
    // after them; without a symbol or when the order link lists none the line stays as it was
    // (else it shows empty); the line raised over the panel.
    bool PaddedNotes = false;
    bool FlagNotes = true;
    bool KeepsLineWithoutNotes = false;
    bool RaisesNotes = true;
    // The quote line: off line it stays as it was (else it shows the placeholder); a listed stock's
    // quote is looked for under its own key first and no other market's (else under any
    // sub-exchange of the symbol's market); the odd-lot tab quotes the round-lot symbol; the net
    // change ends it; it is bounded to 259 bytes of the code page.
    bool OffLineKeepsQuoteLine = false;
    bool ListedQuoteKeyFirst = true;
    bool OddLotQuotesRoundLot = true;
    bool QuoteShowsNetChange = true;
    bool BoundsQuoteLine = false;
    // The risk-control lines: the day trade ("7") shows the cash hints (else it leaves the line);
    // the margin line is also shown for the third short hint alone. The detailed line: its hints
    // and the title trimmed, the third cash hint followed by its gap, a first margin or short hint
    // left blank kept (with its gap) when the second is given, and another method's line emptied
    // (else it is left as it was).
    bool DayTradeTakesCashHints = true;
    bool CreditCountsThirdShortHint = false;
    bool DetailTrimsHints = false;
    bool DetailCashEndsWithGap = false;
    bool DetailKeepsBlankFirstHint = false;
    bool DetailOtherMethodsEmptyLine = false;
};

// The alert-order form's hint lines (the order form's are the default).
TStockHintStyle AlertFormStockHintStyle();

class TStockHintLines {
public:
    explicit TStockHintLines(TStockHintLinks links, TStockHintStyle style = {});

    // Empties the hint lines when the stock entry is empty or force is set; false when kept.
    bool ClearStockHints(bool force);
    // The stock hint line by HintType for the entry's symbol: 1 the risk-control line, 2 the quote
    // line, 3 the detailed risk line first when embedded (ChildStatus 4) then the quote line, 4 the
    // risk notes and, with prompt, the risk-alarm question.
    void RefreshStockHint(bool prompt = false);
    // The order link's risk-management notes of the entry's symbol for its trade method; false only
    // without a risk line.
    bool ShowStockRiskNotes();
    // The quote line of symbol (null for none), or its placeholder without a quote.
    void ShowReferencePriceLine(records::SymbolRecord* symbol);
    // The risk-control line of the entry's symbol for its trade method, and its detailed form;
    // emptied without a symbol, a method or a stock tab, left as it was without hints.
    void ShowRiskControlHint();
    void ShowRiskControlDetail();

private:
    // The order link's risk hints of the entry's symbol, method its trade method's code; null
    // without them (or off line, or after the line was emptied for want of a symbol, a method or a
    // stock tab).
    records::RiskHintRecord* RiskHints(char& method);
    // The risk line (code page 950) on the risk label, shown on the stock tabs only.
    void PutRiskLine(const std::string& cp950Line);

    TStockHintLinks links_;
    TStockHintStyle style_;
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
