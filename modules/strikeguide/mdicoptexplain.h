// TMDICOptExplain ("選擇權 策略文字說明"): explains an option position of one or two legs in words
// and figures: the strategy and its market view, the maximum profit and loss, the break-evens at
// expiry, the strikes and the margin, with each leg's symbol, side and premium. It learns its
// legs from the host's symbol message (one option), from a strategy description a linked window
// sends (item 3, record kind 2) or from its saved state. The explanation texts by strategy type
// are in mdicoptexplain_texts.cpp. Settings: System/StrikeGuide.Ini, section Config.
#pragma once

#include "mdichild/mdichild.h"

#include <QtCore/QRect>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class TAdvStringGrid;
class TLabel;
class TOption;
class TStream;
class TSyncCtrl;
struct TStrategyDescription;
struct TSyncItem;

namespace records {
struct TQuoteSymbolRecord;
} // namespace records

// 1 call, 2 put, 0 none: the first character from the code's fourth on that is 'A' or above
// decides ('A' to 'L' a call, above 'L' a put).
std::uint8_t OptionRightFromCode(const std::string& code);
// Thousandths of a point as a short decimal text: empty for 0, else to 0.01 without trailing
// zeros ("1.5", "21", "0.05").
std::string FormatThousandths(std::int32_t thousandths);
// The shortest general decimal text of a value (no separators, no trailing zeros).
std::string FormatFloatText(double value);

class TMDICOptExplain : public TMDIChild {
public:
    // What the window says while it explains nothing.
    static const char* const kAdvice;
    static constexpr int kLabelCount = 10;

    explicit TMDICOptExplain(TComponent* owner);
    ~TMDICOptExplain() override;

    TLabel* LabelSymBS00 = nullptr;
    TLabel* LabelSymBS01 = nullptr;
    TLabel* LabelSymbol00 = nullptr;
    TLabel* LabelSymbol01 = nullptr;
    TLabel* LabelSymCP00 = nullptr;
    TLabel* LabelSymCP01 = nullptr;
    TLabel* LabelStrategy = nullptr;
    TLabel* LabelMaxProfit = nullptr;
    TLabel* LabelMaxProfit00 = nullptr;
    TLabel* LabelMaxProfit01 = nullptr;
    TLabel* LabelMaxLose = nullptr;
    TLabel* LabelMaxLose00 = nullptr;
    TLabel* LabelMaxLose01 = nullptr;
    TLabel* LabelDue = nullptr;
    TLabel* LabelDue00 = nullptr;
    TLabel* LabelDue01 = nullptr;
    TAdvStringGrid* StringGrid1 = nullptr;

    void LabelSymBS00Click(TComponent* sender);

    void SetLeg(records::TQuoteSymbolRecord* record, int index);
    void ClearLegs();
    void RefreshSingleLeg();
    void ShowSides();
    void ApplyStrategyRecord(const TStrategyDescription& description);
    void ImportParam(TStream* params) { LoadParam(params); }
    void ExportParam(TStream* params) { SaveParam(params); }
    void LoadParam(TStream* params);
    void SaveParam(TStream* params);

    void ClearTexts();
    void Recalculate();
    void ExplainStrategy(int type);

    // What the window holds, for its container and tests.
    records::TQuoteSymbolRecord* LegRecord(int index) const;
    std::uint8_t LegSide(int index) const { return sides_[Leg(index)]; }
    int StrategyType() const { return type_; }
    bool ShowGurantee() const { return showGurantee_; }
    bool ShowRealTimeQuote() const { return showRealTimeQuote_; }
    bool AllowBSChange() const { return allowBSChange_; }
    std::string Cell(int col, int row) const;
    // The premium of a leg as it is drawn: the integer text and the small decimals.
    std::pair<std::string, std::string> PremiumTexts(int index);
    int PremiumPaints() const { return premiumPaints_; }
    TLabel* TextLabel(int index) const { return labels_[static_cast<std::size_t>(index)]; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static std::size_t Leg(int index) { return index == 1 ? 1 : 0; }
    void MDIChildCreate();
    void MDIChildDestroy();
    void MDIChildResize();
    void MDIChildHandleChanged(HWND newHandle);
    void OnSyncData(TSyncItem* item);
    void OnQuote(records::TQuoteSymbolRecord* record, int format);
    void SetCell(int col, int row, const std::string& text);
    void DrawPremium(class QPainter& painter, int index);
    double PremiumValue(int index, bool* live);
    double GetLegPrice(int index, int side);
    // Both legs hold a premium above 0; their net cost in points (negative: a net income).
    bool HeldPremiums() const;
    double NetPremiumPaid() const;
    // The premium a leg takes when it comes without one: its trade premium for the side, as the
    // strategy board and the chart take it.
    double TradePremium(int index);
    void Register(records::TQuoteSymbolRecord* record);
    void Unregister(records::TQuoteSymbolRecord* record);
    std::string Amount(double money, bool blank) const;
    std::string UnitText(bool blank) const;

    std::unique_ptr<TSyncCtrl> sync_;
    std::array<std::unique_ptr<TOption>, 2> legs_;
    std::array<std::uint8_t, 2> sides_{{1, 2}};
    std::array<std::uint8_t, 2> rights_{{0, 0}};
    std::array<TLabel*, kLabelCount> labels_{};
    std::array<double, 2> strikes_{{0, 0}};
    std::array<std::int32_t, 2> ratios_{{0, 0}};
    std::int32_t lowBreakEven_ = 0;
    std::int32_t highBreakEven_ = 0;
    std::array<std::int32_t, 2> balances_{{0, 0}};
    std::array<std::uint8_t, 2> descriptions_{{0, 0}};
    std::int32_t lossFigure_ = 0;
    std::int32_t profitFigure_ = 0;
    int type_ = 0;
    std::array<QRect, 2> premiumAreas_;
    HWND handle_ = 0;
    std::string root_;
    bool showGurantee_ = true;
    bool showRealTimeQuote_ = false;
    bool allowBSChange_ = false;
    std::array<double, 2> premiums_{{0, 0}};
    int premiumPaints_ = 0;
    bool destroyed_ = false;
};
