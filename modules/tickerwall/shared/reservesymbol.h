// The reserve board's rows: BuildReserveRow turns one reserve of the account and one row kind
// (cash long, day-trade sell, margin, short, odd lots, futures long and short) into a reserve row
// with its quantity in trading units, cost, hint and unit factor; TReserveSymbol is the quote
// symbol that carries its row and answers the position fields 375 and 377 to 380 (the profit
// follows the symbol's prices). The owner fills the figures from the account's reserve data.
#pragma once

#include "common/quotes/symbol.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace records {
struct ReserveRecord;
} // namespace records

struct TStockPositionSummary;
struct TFuturesPositionSummary;

// A stock reserve's figures (shares; prices as floating values).
struct TReserveFigures {
    std::int32_t OddLotShares = 0;
    double OddLotCost = 0;
    std::int32_t CashLong = 0; // 現餘買
    std::int32_t DayTradeSell = 0; // 沖賣
    std::int32_t CashBuyOrdered = 0; // 現委買
    std::int32_t CashSellOrdered = 0; // 現委賣
    std::int32_t CashBought = 0; // 現買成
    std::int32_t CashSold = 0; // 現賣成
    double CashLongCost = 0;
    double DayTradeSellCost = 0;
    std::int32_t MarginBalance = 0; // 資昨餘
    std::int32_t MarginBuyOrdered = 0; // 資委買
    std::int32_t MarginSellOrdered = 0; // 資委賣
    std::int32_t MarginBought = 0; // 資買成
    double MarginCost = 0;
    std::int32_t ShortBalance = 0; // 券昨餘
    std::int32_t ShortBuyOrdered = 0; // 券委買
    std::int32_t ShortSellOrdered = 0; // 券委賣
    std::int32_t ShortSold = 0; // 券賣成
    double ShortCost = 0;
};

// A futures reserve's position figures.
struct TFuturesFigures {
    std::int32_t LongQty = 0;
    std::int32_t ShortQty = 0;
    double LongPrice = 0;
    double ShortPrice = 0;
};

// The figures from the position summaries of a reserve.
TReserveFigures ReserveFiguresOf(const TStockPositionSummary& summary);
TFuturesFigures FuturesFiguresOf(const TFuturesPositionSummary& summary);

// One row, copied whole into its row symbol and handed back whole (176 bytes, natural
// alignment; label, unit name and hint are zero-terminated code page 950 texts).
struct TReserveRow {
    std::int32_t Kind; // 0
    char Label[20]; // 4
    std::int32_t Quantity; // 24: trading units
    char UnitName[20]; // 28
    char Hint[104]; // 48
    double CostPrice; // 152: NaN for kinds 7 and 11
    double UnitFactor; // 160
    std::int32_t OrderQty; // 168
    std::int32_t BaseQty; // 172: shares (or contracts) the row starts from
};
static_assert(sizeof(TReserveRow) == 176);
static_assert(offsetof(TReserveRow, Quantity) == 24);
static_assert(offsetof(TReserveRow, UnitName) == 28);
static_assert(offsetof(TReserveRow, Hint) == 48);
static_assert(offsetof(TReserveRow, CostPrice) == 152);
static_assert(offsetof(TReserveRow, UnitFactor) == 160);
static_assert(offsetof(TReserveRow, OrderQty) == 168);
static_assert(offsetof(TReserveRow, BaseQty) == 172);

// The row kinds (1, 4, 5, 8 and 10 give no row).
namespace reservekind {
inline constexpr std::int32_t CashLong = 2, DayTradeSell = 3, Margin = 6, MarginBought = 7, Short = 9, ShortSold = 11,
                              OddLot = 12, FuturesLong = 101, FuturesShort = 102;
} // namespace reservekind

// Fills the row and returns the quote record of the reserve's symbol; null (the row then carries
// nothing) without record or when the quantity is 0 or less.
records::TQuoteSymbolRecord* BuildReserveRow(const records::ReserveRecord* reserve, std::int32_t kind,
                                             const TReserveFigures* figures, TReserveRow* row,
                                             const TFuturesFigures* futures);

class TReserveSymbol : public TSymbol {
public:
    TReserveSymbol(records::TQuoteSymbolRecord* record, const TReserveRow& row);

    double GetValue(int id) override;
    records::CodePageText GetText(int id) override;
    virtual void Reattach(records::TQuoteSymbolRecord* record, const TReserveRow& row);

    void GetReserveData(TReserveRow* buffer) const;
    const TReserveRow& Row() const { return FRow; }
    records::TQuoteSymbolRecord* GetRecord() const { return static_cast<records::TQuoteSymbolRecord*>(Record()); }

private:
    TReserveRow FRow;
};

using TReserveSymbolList = std::vector<std::unique_ptr<TReserveSymbol>>;

// Deletes every row symbol, from the front.
void FreeReserveSymbols(TReserveSymbolList& list);
// The quote record of each row symbol, in order.
std::vector<records::TQuoteSymbolRecord*> ReserveSymbolRecords(const TReserveSymbolList& list);
