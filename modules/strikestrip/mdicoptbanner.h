// TMDICOptBanner: a one-line ticker strip for the top of the option boards. Three quote items
// side by side (by default the weighted index, the index futures and a second futures
// contract), each with its name, its last price coloured against the previous close, the change
// with an arrow and, for the first, the volume or amount; the trade time of the item drawn last
// stands at the left. A linked window can swap the items for the members of another product's
// relation; a click selects an item for the host's symbol message; a double click sends the
// item's symbol to linked windows. Everything is drawn on the form; there are no controls.
#pragma once

#include "mdichild/mdichild.h"

#include <QtGui/QColor>
#include <QtGui/QCursor>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class QTimer;
class TStream;
class TSymbol;
class TSyncCtrl;
struct TSyncItem;

namespace records {
struct TQuoteSymbolRecord;
} // namespace records

class TMDICOptBanner : public TMDIChild {
public:
    static constexpr int kItems = 3;
    // One item's key as it is saved: market in the low 16 bits of the head, kind in the high.
    struct ItemKey {
        std::int32_t head = 0;
        char code[20] = {};
    };
    // One piece of text as it was drawn last (for the window's tests and containers).
    struct Run {
        std::string text;
        QColor colour;
        bool small = false;
    };

    explicit TMDICOptBanner(TComponent* owner);
    ~TMDICOptBanner() override;

    void ImportParam(TStream* params) { LoadParam(params); }
    void ExportParam(TStream* params) { SaveParam(params); }
    void LoadParam(TStream* params);
    void SaveParam(TStream* params) const;
    void Layout();
    void SetSymbolsFromRelation(records::TQuoteSymbolRecord* record);
    void SendSymbolLink(int item);

    int Count() const { return count_; }
    int FontHeight() const { return h_; }
    int Selected() const { return selected_; }
    int ItemStart(int item) const { return starts_[static_cast<std::size_t>(item)]; }
    int ItemRight(int item) const { return rights_[static_cast<std::size_t>(item)]; }
    records::TQuoteSymbolRecord* ItemRecord(int item) const { return records_[static_cast<std::size_t>(item)]; }
    const ItemKey& Key(int item) const { return keys_[static_cast<std::size_t>(item)]; }
    const std::vector<Run>& Runs(int item) const { return runs_[static_cast<std::size_t>(item)]; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void MDIChildHandleChanged(HWND oldHandle, HWND newHandle);
    void DrawTime(QPainter& painter, int item);
    void DrawLines(QPainter& painter, int item);
    void DrawNumber(QPainter& painter, int mode, int width, int& x, int decimals, double value, int item);
    void OnSyncData(TSyncItem* item);
    void Register(records::TQuoteSymbolRecord* record);
    void Unregister(records::TQuoteSymbolRecord* record);
    void TakeRecord(int item, records::TQuoteSymbolRecord* record);
    void OpenMissing();

    int count_ = 0;
    int timeWidth_ = 0;
    int y_ = 0;
    int h_ = 0;
    int selected_ = -1;
    QColor rise_{255, 0, 0};
    QColor fall_{0, 255, 0};
    QColor same_{255, 255, 255};
    QColor amount_{255, 255, 0};
    std::array<int, kItems> starts_{};
    std::array<int, kItems> widths_{};
    std::array<int, kItems> rights_{};
    std::array<ItemKey, kItems> keys_{};
    std::array<records::TQuoteSymbolRecord*, kItems> records_{};
    std::array<std::unique_ptr<TSymbol>, kItems> symbols_;
    std::array<std::vector<Run>, kItems> runs_;
    std::unique_ptr<TSyncCtrl> sync_;
    QCursor pressed_;
    HWND handle_ = 0;
    QTimer* retry_ = nullptr; // reopens saved symbols the quote data did not hold yet
};
