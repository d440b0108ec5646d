// TOptStrategyQuote: the option strategy board ("選擇權策略看板"). It lists one month of a
// product's option chain, calls left and puts right of each strike, around the strike nearest
// the underlying's price. A strategy picked on the strategy buttons (window-link item 3, record
// kind 1: a template without legs) takes its legs from the chain: the strike at the money, the
// second leg a strike step above or below as the strategy asks, or the same strike in the next
// month for a time spread. The board shows the legs with their prices and the strategy's
// break-evens, profit, loss and margin, and describes the strategy to the linked windows
// (item 3, record kind 2) for the explanation and the chart beside it. Product, month and
// strategy are kept in its saved state. Everything is drawn; there are no controls.
#pragma once

#include "mdichild/mdichild.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QPainter;
class TStream;
class TSyncCtrl;
struct TSyncItem;
struct TWMKey;
struct TStrategyDescription;

namespace records {
struct TQuoteSymbolRecord;
} // namespace records

class TOptStrategyQuote : public TMDIChild {
public:
    static constexpr const char* kDefaultProduct = "TXO";
    static constexpr const char* kAdvice =
        "請按選擇權策略按鈕選擇策略（以連結群組連結策略按鈕），策略的各腳即由本看板帶入";

    // One strike of a month: its call and put.
    struct Row {
        double strike = 0;
        records::TQuoteSymbolRecord* call = nullptr;
        records::TQuoteSymbolRecord* put = nullptr;
    };
    struct Leg {
        records::TQuoteSymbolRecord* record = nullptr;
        std::uint8_t side = 0; // 1 buy, 2 sell
        std::uint8_t right = 0; // 1 call, 2 put
        double strike = 0;
        double premium = 0;
    };

    explicit TOptStrategyQuote(TComponent* owner);
    ~TOptStrategyQuote() override;

    void ImportParam(TStream* params);
    void ExportParam(TStream* params);
    void GoSleep() { }
    void WakeUp() { }
    void ShortCutEvent(TWMKey*, bool*) { }

    // Reads the product's chain from the quote link; false while it has none.
    bool LoadChain();
    // The strategy of a type (1 to 16; any other clears it): its legs from the chain, described
    // to the linked windows.
    void ChooseStrategy(int type);

    const std::string& Product() const { return product_; }
    // The months of the chain (yyyymm), the shown one, its rows by strike and the one at the money.
    std::vector<std::uint32_t> Months() const;
    std::uint32_t Month() const { return month_; }
    const std::vector<Row>& Rows() const { return rows_; }
    int MoneyRow() const { return moneyRow_; }
    int StrategyType() const { return type_; }
    const std::vector<Leg>& Legs() const { return legs_; }
    // The strategy's description as the board last sent it.
    const TStrategyDescription& Description() const { return *description_; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void OnSyncData(TSyncItem* item);
    void ShowMonth(std::uint32_t month);
    void PickLegs();
    void Describe();
    void Register(bool on);
    void DrawStrategy(QPainter& painter, QRect& area);
    void DrawChain(QPainter& painter, const QRect& area);
    int RowOf(double strike) const;
    // True when a leg on the record now trades at another premium than the one described.
    bool LegPremiumMoved(const records::TQuoteSymbolRecord* record);

    std::string product_ = kDefaultProduct;
    // Every option of the product: month, strike, right.
    std::map<std::uint32_t, std::map<double, Row>> chain_;
    std::uint32_t month_ = 0;
    std::vector<Row> rows_;
    int moneyRow_ = -1;
    int type_ = 0;
    std::vector<Leg> legs_;
    std::vector<records::TQuoteSymbolRecord*> registered_;
    std::unique_ptr<TStrategyDescription> description_;
    std::unique_ptr<TSyncCtrl> sync_;
    std::string figures_;
};

extern "C" TOptStrategyQuote* _OptStrategyQuote;
