// TOrderFormTexts: the order window's texts. The captions, hints and kept message texts from the
// language library, the long or one-word captions of the first product tabs, the stock panel's
// risk-control hint lines and reference quote line, the emerging panel's quote line, and the
// stock hints (the order server's risk notes and the risk-alarm question).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class TTAccountForm;
struct TRCOption;

class TOrderFormTexts {
public:
    explicit TOrderFormTexts(TTAccountForm& form);
    ~TOrderFormTexts();

    // orderformtexts.cpp: the language's texts on the controls, the kept message texts and the
    // product tabs' captions.
    void ApplyLanguage();
    void ApplyTabCaptions();
    // A kept message text by its number (empty for a number not kept).
    std::string KeptText(std::int32_t number) const;

    // orderformtexts_hintlines.cpp: the hint lines of the stock and emerging panels.
    void ShowRiskControlHint();
    void ShowRiskControlDetail();
    void RefreshStockHint(bool prompt);
    void ShowEmergingQuoteLine(std::intptr_t symbolRecord);
    void RefreshEmergingHint(bool flag);
    // The emerging panel's quote line back to its placeholder when the symbol box is empty or on
    // force; true when it was reset.
    bool ResetEmergingQuoteLine(bool force);
    void ShowReferencePriceLine(std::intptr_t symbolRecord);

    // orderformtexts_stockhints.cpp: the stock hints. ClearStockHints answers true when it
    // emptied the symbol box.
    bool ClearStockHints(bool force);
    void ShowStockRiskNotes();

    // The risk-control options the stock hints read, until the window is released.
    std::unique_ptr<TRCOption> RiskOption;

private:
    // The stock condition box's font, small enough for its codes to show whole.
    void FitConditionBoxFont();
    // The risk line of the selected method in code page 950 (false: leave the label as it is),
    // and its placing on the risk label.
    bool ComposeRiskLine(bool detailed, std::string& line);
    void PutRiskLine(const std::string& cp950Line);
    // The risk-alarm question (hint type 4), and the quote line with a double dash in every value
    // place.
    void ConfirmRiskAlarms();
    std::string QuoteLinePlaceholder();

    TTAccountForm& form_;
    // Message texts by number, filled by ApplyLanguage: three runs and one further text.
    std::array<std::string, 44> messageTextsA_;
    std::array<std::string, 64> messageTextsB_;
    std::array<std::string, 34> messageTextsC_;
    std::string messageTextD_;
    // The captions of the design, for the numbers the language has no text for.
    std::map<std::string, std::string> designCaptions_;
};
