// The ladder's strategy records: one price condition (TFlushUnit), a price-check setting with one
// or two conditions (TFlushSetting: touch price, OCO, stop-loss/take-profit, moving stop-loss) and
// a ladder order sent with stop ticks attached (TStopOrderSetting), with the vocabulary texts the
// strategy log and the ladder's hints print. Texts are UTF-8; prices as the ladder shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace records {
struct ReportEntry;
struct EntrustRecord;
struct TTickBeatEntry;
} // namespace records

// Strategy kinds, also the ladder window's strategy modes.
enum : std::int8_t { skLadder = 0, skTouch = 1, skOco = 2, skStopLimit = 3, skMovingStop = 4 };
// Condition operators; only opGreaterEqual and opLessEqual trigger, opGreater and opLess are the
// moving stop's adjustment test.
enum : std::uint8_t { opNone = 0, opGreater = 1, opLess = 2, opEqual = 3, opGreaterEqual = 4, opLessEqual = 5 };
// Price kinds of the order a setting sends.
enum : std::uint8_t { pkLimit = 0, pkMarket = 1, pkRangeMarket = 2 };

class TFlushUnit {
public:
    TFlushUnit() = default;
    void Reset();
    void Assign(const TFlushUnit& source) { *this = source; }
    // Operator, trigger price text and side are equal.
    bool SameCondition(const TFlushUnit& other) const;

    std::string StatusText = "--";
    double ReachedPrice = 0;
    std::string ReachedPriceText;
    std::uint8_t Operator = opNone;
    double TriggerPrice = 0;
    std::string TriggerPriceText;
    char Side = 0;
};

class TFlushSetting {
public:
    TFlushSetting() = default;
    void Reset();
    void Assign(const TFlushSetting& source) { *this = source; }

    // 0 on waiting, 1 or 2 when that condition is reached now (final), -1 when a moving stop's
    // basis and stop move up to the price (still waiting). decimals scale both sides to integers.
    std::int8_t Evaluate(std::int32_t time, int decimals, double price);
    // The trigger price of condition 1 or 2 for a limit kind; false for market kinds.
    bool GetOrderTriggerPrice(int condition, double& price) const;
    // Waiting: state 0 or -1 and not dropped.
    bool IsWaiting() const { return (State == 0 || State == -1) && !Removed; }
    const TFlushUnit& Condition(int c) const { return c == 2 ? Cond2 : Cond1; }
    TFlushUnit& Condition(int c) { return c == 2 ? Cond2 : Cond1; }

    std::int8_t State = 0;
    std::string Number;
    std::string CostPriceText;
    std::string OrderPriceText;
    std::uint16_t StopLossTicks = 0;
    std::uint16_t TakeProfitTicks = 0;
    std::int8_t Kind = 0;
    std::uint8_t PriceKind = 0;
    std::uint16_t OffsetTicks = 0;
    char ProductClass = 0;
    char TradeType = 0;
    std::int32_t Quantity = 0;
    TFlushUnit Cond1;
    TFlushUnit Cond2;
    // The hand-over of a reached setting failed (the owner's handler refused or threw): it stays
    // reached, is never sent again and shows as failed.
    bool Failed = false;
    // Deleted while the engine walked its ticks: gone for every query, freed after the walk.
    bool Removed = false;
};

class TStopOrderSetting {
public:
    TStopOrderSetting() = default;
    // Everything but the done flag back to its first value; the orders are forgotten, not freed.
    void Reset();

    // A report of one of its orders (or, while it waits for an order sent for it, of a matching
    // order, which it takes): keeps its price and open quantity. False when it is not its order.
    bool OnOrderReport(records::ReportEntry* node, bool noAttach);
    // A fill of one of its orders: its price text (a spread fill's leg 2 minus leg 1) and lots.
    bool OnFill(records::EntrustRecord* fill, std::string& priceText, records::TTickBeatEntry* tick,
                std::int32_t& lots);
    // The sum of its orders' working quantities, in lots.
    std::int32_t OpenQuantity() const;
    // Deletes the working rest of each order; text lists "sheet:order:lots," per order ("--"
    // without orders). False without orders. refused counts the deletes the link refused; code
    // holds the last refusal's code.
    bool CancelOrders(std::string& text, int* refused = nullptr, std::int32_t* code = nullptr);
    bool HasOrder(const records::ReportEntry* node) const;

    std::uint8_t Done = 0;
    std::int32_t OpenQty = 0;
    std::string Number;
    std::vector<records::ReportEntry*> Orders;
    std::int8_t Kind = 0;
    char Side = 0;
    std::uint8_t PriceKind = 0;
    std::uint16_t OffsetTicks = 0;
    std::string PriceText;
    char ProductClass = 0;
    char TradeType = 0;
    std::uint16_t StopLossTicks = 0;
    std::uint16_t TakeProfitTicks = 0;
    std::int32_t Unit = 1;
    // Orders sent for it whose reports it has not taken yet. Only then does it take a report it
    // does not hold: another window's order at the same price is never its own.
    std::int32_t Awaiting = 0;
    // Its deletes went out (or were refused); it waits for the reports to show nothing left.
    bool Cancelling = false;
};

// The working rest of a node's order deleted through BrokerLink's RecoverOrder: the quantity
// asked to be deleted (0 sends nothing). code takes RecoverOrder's answer (0 sent).
std::int32_t CancelRemaining(records::ReportEntry* node, std::int32_t* code = nullptr);

// Vocabulary texts.
const char* KindName(int kind); // "搶價下單" .. "移動停損"; "" for another kind
std::string OperatorText(int op);
std::string SideText(char side);
std::string TradeTypeText(char productClass, char tradeType);
std::string StateText(int state);
std::string TimeText(std::int32_t hhmmss);
std::string TimeInForceText(char productClass, int index);
char CloseTradeType(char productClass, char tradeType);
// n in letters: 0 A, 25 Z, 26 AA, 675 YZ, 676 AAA.
std::string StrategyNumber(std::int32_t n);
bool IsNoValue(std::int32_t value);
bool IsNoPrice(double price);
// The price scaled to an integer at the decimals (0 to 9), rounded half up.
std::int64_t ScaledPrice(double price, int decimals);
