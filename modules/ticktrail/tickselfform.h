// TTickSelfForm: one symbol's trades of the day ("量價走勢"): under a line of its last price,
// change and volume, its price through the day as a line over the reference price with each
// tick's size as a bar below, and, when the window is tall enough, its latest ticks (time, price,
// size). The window follows the symbol typed into it or sent to it (the host's symbol message, a
// linked window's symbol, the composite window that hosts it) and keeps it in its saved state;
// without one it says what to type. The ticks come from the quote link's history of the day.
#pragma once

#include "mdichild/mdichild.h"

#include <QtCore/QRect>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QFontMetrics;
class QPainter;
class TFollowedSymbol;
class THistData;
class TStream;
class TSymbol;
struct TWMKey;

namespace records {
struct THistRecord;
} // namespace records

class TTickSelfForm : public TMDIChild {
public:
    static constexpr const char* kAdvice = "請輸入商品代碼，顯示其當日成交價量走勢";

    struct Tick {
        std::uint32_t time = 0; // hhmmss
        double price = 0;
        std::uint32_t size = 0;
    };

    explicit TTickSelfForm(TComponent* owner);
    ~TTickSelfForm() override;

    void ImportParam(TStream* params);
    void ExportParam(TStream* params);
    void GoSleep() { }
    void WakeUp() { }
    void ShortCutEvent(TWMKey*, bool*) { }

    TFollowedSymbol& Followed() { return *followed_; }
    const std::vector<Tick>& Ticks() const { return ticks_; }
    // Reads the ticks the history gained since the last look.
    void ReadNewTicks();

    // Where the chart draws its prices, its volume bars and the times under the bars.
    struct TChartLayout {
        QRect prices, volumes, times;
    };
    static TChartLayout ChartLayout(const QRect& area, const QFontMetrics& metrics);

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SymbolChanged();
    void CloseHistory();
    void DrawChart(QPainter& painter, const QRect& area);
    void DrawList(QPainter& painter, const QRect& area);
    // The decimals the day's prices need.
    int Decimals() const;

    std::unique_ptr<TFollowedSymbol> followed_;
    std::unique_ptr<TSymbol> symbol_;
    std::unique_ptr<THistData> history_;
    records::THistRecord* historyRecord_ = nullptr;
    std::vector<Tick> ticks_;
    bool traced_ = false;
};

extern "C" TTickSelfForm* _TickSelfForm;
