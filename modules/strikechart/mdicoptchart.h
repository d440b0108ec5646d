// TMDICOptChart: the option chart ("選擇權圖型"): the profit and loss at expiry of an option
// position of one or two legs, in points, against the underlying's settlement price, with the
// strikes, the break-even points and the underlying's price now marked. It shows one option
// typed into it or sent to it (the host's symbol message; bought, unless a side message says
// otherwise) and the strategy a linked window describes (window-link item 3, record kind 2, as
// the strategy board sends it). The legs it shows are kept in its saved state; without any it
// says what to type or link. Everything is drawn; there are no controls.
#pragma once

#include "mdichild/mdichild.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class TStream;
class TSyncCtrl;
struct TStrategyDescription;
struct TSyncItem;
struct TWMKey;

namespace records {
struct TQuoteSymbolRecord;
} // namespace records

class TMDICOptChart : public TMDIChild {
public:
    static constexpr const char* kAdvice = "請輸入選擇權代碼，或以連結群組連結選擇權策略看板，顯示到期損益圖";
    static constexpr UINT kSideMessage = 1043; // WM_USER + 19, lParam 1 buy, 2 sell

    struct Leg {
        records::TQuoteSymbolRecord* record = nullptr;
        std::uint8_t side = 1; // 1 buy, 2 sell
        std::uint8_t right = 1; // 1 call, 2 put
        double strike = 0;
        double premium = 0; // points
    };

    explicit TMDICOptChart(TComponent* owner);
    ~TMDICOptChart() override;

    void ImportParam(TStream* params);
    void ExportParam(TStream* params);
    void GoSleep() { }
    void WakeUp() { }
    void ShortCutEvent(TWMKey*, bool*) { }

    const std::vector<Leg>& Legs() const { return legs_; }
    // The position's profit or loss in points at a settlement price.
    double ProfitAt(double settlement) const;
    // Where the profit or loss crosses zero between the legs' strikes widened by a margin.
    std::vector<double> BreakEvens() const;

    // One option, bought or sold; the strategy of a description.
    void ShowOption(records::TQuoteSymbolRecord* record, std::uint8_t side);
    void ShowStrategy(const TStrategyDescription& description);

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnSyncData(TSyncItem* item);
    void Changed();
    void Register(bool on);
    // The price range the chart spans: the strikes with room on both sides.
    void Range(double& low, double& high) const;

    std::vector<Leg> legs_;
    std::unique_ptr<TSyncCtrl> sync_;
    std::string title_;
};

extern "C" TMDICOptChart* _MDICOptChart;
