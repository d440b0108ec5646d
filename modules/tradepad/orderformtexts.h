// TOrderFormTexts: the order window's texts. The captions, hints and kept message texts from the
// language library, the long or one-word captions of the first product tabs, the stock panel's
// risk-control hint lines and reference quote line, the emerging panel's quote line, and the
// stock hints (the order server's risk notes and the risk-alarm question).
#pragma once

#include "modules/tradepad/shared/stockhints.h"
#include "platform/core/wintypes.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class TComboBox;
class TComponent;
class TLabel;
class TPageControles;
class TSpeedButton;
class TTabSheetes;
struct TRCOption;

namespace orderpanels {
class TOrderWindowLinks;
} // namespace orderpanels

// What the texts reach of their window. The controls are the window's own members, read when
// used: the window makes them after the texts (the risk label is the one of the layout shown).
struct TOrderFormTextLinks {
    TComponent* Window = nullptr; // the controls captioned by name are found in it
    orderpanels::TOrderWindowLinks& Bindings; // the order set-up and the order data store
    const std::int32_t& ChildStatus; // 4 inside the full order container
    std::function<std::string(std::int32_t number)> LanguageText;
    // A topmost box of the window (not a quiet one); the button chosen.
    std::function<int(const std::string& text, const std::string& caption, UINT flags)> ShowBox;
    std::function<int()> ActivePage; // the active tab's number
    std::function<void()> ApplyTableNames; // the item lists' code-table names
    std::function<std::int32_t()> SyncDepth; // above 0 while a window-sync record is applied
    // The stock tab's hint state: the risk alarms are to be asked about, and the answer given.
    std::function<bool&()> StockHintFlag;
    std::function<std::int32_t&()> StockRiskAnswer;
    TLabel* const& RiskLabel;
    TLabel* const& RiskLabelB; // the risk label of layout B
    TLabel* const& StockQuoteLine; // the stock panel's reference quote line
    TLabel* const& EmergingQuoteLine;
    TComboBox* const& LoginAccount;
    TComboBox* const& StockTradeType;
    TComboBox* const& StockMethod;
    TComboBox* const& StockSymbol; // its Tag the symbol record
    TComboBox* const& StockCondition;
    TComboBox* const& EmergingSymbol; // its Tag the symbol record
    TSpeedButton* const& StockMarketPrice;
    TPageControles* const& Pages;
    // The first three product tabs: stock, emerging and futures.
    std::array<TTabSheetes* const*, 3> FirstSheets;
};

class TOrderFormTexts {
public:
    explicit TOrderFormTexts(TOrderFormTextLinks links);
    ~TOrderFormTexts();

    // orderformtexts.cpp: the language's texts on the controls, the kept message texts and the
    // product tabs' captions.
    void ApplyLanguage();
    void ApplyTabCaptions();
    // A kept message text by its number (empty for a number not kept).
    std::string KeptText(std::int32_t number) const;

    // orderformtexts_hintlines.cpp: the hint lines of the stock and emerging panels.
    void ShowEmergingQuoteLine(std::intptr_t symbolRecord);
    void RefreshEmergingHint(bool flag);
    // The emerging panel's quote line back to its placeholder when the symbol box is empty or on
    // force; true when it was reset.
    bool ResetEmergingQuoteLine(bool force);

    // orderformtexts_stockhints.cpp: the stock hints. The stock hint lines (their clearing answers
    // true when the lines were emptied, their refresh by HintType and the risk notes) are the
    // shared ones.
    orderpanels::TStockHintLines StockHints;

    // The risk-control options the stock hints read, until the window is released.
    std::unique_ptr<TRCOption> RiskOption;

private:
    // The stock condition box's font, small enough for its codes to show whole.
    void FitConditionBoxFont();
    // The risk-alarm question (hint type 4), and the quote line with a double dash in every value
    // place.
    void ConfirmRiskAlarms();
    std::string QuoteLinePlaceholder();

    TOrderFormTextLinks links_;
    // Message texts by number, filled by ApplyLanguage: three runs and one further text.
    std::array<std::string, 44> messageTextsA_;
    std::array<std::string, 64> messageTextsB_;
    std::array<std::string, 34> messageTextsC_;
    std::string messageTextD_;
    // The captions of the design, for the numbers the language has no text for.
    std::map<std::string, std::string> designCaptions_;
};
