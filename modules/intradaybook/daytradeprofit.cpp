/*
 * Turns an account's stock positions into open and closed profit rows, and keeps quote
 * registrations for the symbols of the open ones. A change of account rebuilds the book: each
 * reserve record is summarised and split by side, by carried over or today's, and by open or
 * realized. A row computes into a TStopEntry that the settings find or add under the row's key,
 * while the profit and ratio stay in the row. Quantity and opening price must be in the entry
 * before the fee rate is set, because the costs are derived from them.
 */
#include "modules/intradaybook/daytradeprofit.h"

#include "modules/intradaybook/stopparam.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderexch.h"
#include "common/orders/positionsummary.h"
#include "common/orders/reservedata.h"
#include "common/quotes/symbol.h"
#include "common/quotes/tickbeat.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>

namespace {

// Raises a small positive fee to the minimum. A zero fee stays zero, so a side that has no price
// or quantity yet is not charged.
void KeepMinimumFee(double& fee)
{
    if (fee > 0 && fee < kMinimumFee)
        fee = kMinimumFee;
}

} // namespace

// ---- one row ----

TRsvProfit::TRsvProfit(const TStopKey& key, TStopEntry* entry) : Key(key), Entry(entry) { }

// The rate enters both sides, so the fixed costs are computed again first and the last price is
// then applied once more, which also refreshes the profit.
void TRsvProfit::SetTradeFee(double rate)
{
    FeeRate = rate;
    ComputeCosts();
    SetPrice(Price);
}

// Fills only the sides whose price is already fixed: the opening side of an open row, both sides
// of a realized one. The closing side of an open row is left to SetPrice.
void TRsvProfit::ComputeCosts()
{
    TStopEntry& e = *Entry;
    const double q = e.Quantity;
    const double f = FeeRate;
    const auto buySide = [&] {
        e.BuyFee = q * e.BuyPrice * f;
        e.BuyAmount = q * e.BuyPrice * (1 + f);
        KeepMinimumFee(e.BuyFee);
    };
    const auto sellSide = [&] {
        e.SellFee = q * e.SellPrice * f;
        e.Tax = q * e.SellPrice * kTaxRate;
        e.SellAmount = q * e.SellPrice * (1 - f - kTaxRate);
        KeepMinimumFee(e.SellFee);
    };
    if (Key.Side == 'B') {
        buySide();
        if (Key.Realized)
            sellSide();
    } else if (Key.Side == 'S') {
        sellSide();
        if (Key.Realized)
            buySide();
    }
}

// Values an open row as if it were closed at x. For a short of 1000 at x = 50 and a rate of 0.001,
// BuyAmount becomes 50 * 1000 * 1.001 = 50050. A realized row keeps both its prices, so x is only
// remembered.
void TRsvProfit::SetPrice(double x)
{
    Price = x;
    TStopEntry& e = *Entry;
    const double q = e.Quantity;
    const double f = FeeRate;
    if (!Key.Realized) {
        if (Key.Side == 'B') {
            e.SellPrice = x;
            e.SellFee = x * q * f;
            e.Tax = x * q * kTaxRate;
            e.SellAmount = x * q * (1 - f - kTaxRate);
            KeepMinimumFee(e.SellFee);
        } else if (Key.Side == 'S') {
            e.BuyPrice = x;
            e.BuyFee = x * q * f;
            e.BuyAmount = x * q * (1 + f);
            KeepMinimumFee(e.BuyFee);
        }
    }
    ComputeProfit();
}

// Profit is sell amount less buy amount for both sides, but the ratio is taken on the opening
// amount: selling for 105 what cost 100 gives 5 and 0.05 on a 'B' row, while an 'S' row divides
// the 5 by 105. When the opening amount is zero the earlier values stay, which avoids a division
// by zero.
void TRsvProfit::ComputeProfit()
{
    const TStopEntry& e = *Entry;
    if (Key.Side == 'B' && e.BuyAmount != 0) {
        Profit = e.SellAmount - e.BuyAmount;
        Ratio = Profit / e.BuyAmount;
    } else if (Key.Side == 'S' && e.SellAmount != 0) {
        Profit = e.SellAmount - e.BuyAmount;
        Ratio = Profit / e.SellAmount;
    }
}

// Looks the reserve's symbol up in both the order and the quote tables. The order record is
// preferred for name, decimals, unit and key, and the quote record fills in when there is none.
void TRsvProfit::FillSymbolInfo()
{
    TStopEntry& e = *Entry;
    TReserveData reserve(const_cast<records::ReserveRecord*>(Key.Reserve));
    records::TSymbolKey key{};
    key.exc = static_cast<std::uint16_t>(reserve.GetCategory());
    key.sexc = 0xFFFF;
    records::PutField(key.sno, reserve.GetSymbol().bytes);
    records::SymbolRecord* order = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
    records::TQuoteSymbolRecord* quote = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
    // Kept even when the order record supplies the texts, since the quote registrations go by this
    // pointer. Null means the row gets none.
    e.QuoteRecord = quote;
    // The entry may have been filled before, so name, decimals and unit go back to defaults in
    // case neither lookup finds the symbol.
    std::memset(e.Name, 0, sizeof e.Name);
    e.Decimals = 2;
    e.Unit = 1000;
    e.SymbolKey = key;
    if (order) {
        TOrdSym sym(order);
        records::PutField(e.Name, sym.GetName().bytes);
        e.Decimals = TTickBeat(sym.GetTickBeatRecord()).GetDecimalPoint();
        const std::int32_t unit = sym.GetTradeUnit();
        e.Unit = unit > 0 ? static_cast<std::uint32_t>(unit) : 1000;
        e.SymbolKey = sym.GetKey();
    } else if (quote) {
        TSymbol sym(quote);
        records::PutField(e.Name, sym.GetText(0).bytes);
        e.Decimals = static_cast<std::uint8_t>(sym.GetDecimalPoint());
        const std::uint32_t unit = sym.GetTradeUnit();
        e.Unit = unit > 0 ? unit : 1000;
        e.SymbolKey = sym.GetKey();
    }
}

// ---- the book ----

TOpenQuantities OpenQuantitiesOf(const TStockPositionSummary& s)
{
    TOpenQuantities q;
    // Carried quantity is yesterday's less what was sold from it: 5 held and 2 sold leave 3. The
    // comparison comes first so that the unsigned result cannot wrap below zero.
    if (s.MarginYesterday > s.MarginItem1Sell)
        q.CarriedLong = static_cast<std::uint32_t>(s.MarginYesterday - s.MarginItem1Sell);
    if (s.ShortYesterday > s.ShortItem1Buy)
        q.CarriedShort = static_cast<std::uint32_t>(s.ShortYesterday - s.ShortItem1Buy);
    // Today's quantity is what the current holding has beyond the rest of yesterday's. With 5
    // yesterday, 2 sold today and 4 now, 5 - 2 = 3 is left over and 1 is new. If more was sold
    // than was held yesterday, it stays at its default.
    if (s.MarginYesterday - s.MarginSoldToday < s.MarginCurrent && s.MarginYesterday >= s.MarginSoldToday)
        q.TodayLong = static_cast<std::uint32_t>(s.MarginCurrent - (s.MarginYesterday - s.MarginSoldToday));
    if (s.ShortYesterday - s.ShortBoughtToday < s.ShortCurrent && s.ShortYesterday >= s.ShortBoughtToday)
        q.TodayShort = static_cast<std::uint32_t>(s.ShortCurrent - (s.ShortYesterday - s.ShortBoughtToday));
    return q;
}

TDayTradeProfit::TDayTradeProfit(HWND engineWindow, TStopSettings* settings, HWND window, TStopParam* param)
    : engineWindow_(engineWindow), window_(window), settings_(settings), param_(param)
{
}

TDayTradeProfit::~TDayTradeProfit()
{
    DropRows();
}

void TDayTradeProfit::SetAccount(records::AccountRecord* account)
{
    if (account == account_)
        return;
    // Called while account_ still holds the old account and the old rows still exist, so a handler
    // can work with both.
    if (OnAccountChange)
        OnAccountChange(this, account_, account);
    account_ = account;
    Rebuild();
}

void TDayTradeProfit::RequestReserve()
{
    // The user asks for fresh positions: asked for even when no report of the account has come
    // since the last reserve request (which the unforced request waits for, and so sent nothing
    // when the positions had just arrived).
    if (account_ && brokerlink::RequestReserve)
        brokerlink::RequestReserve(account_, true);
}

// Each record appears once even when several open rows share a symbol, so that it is registered
// and closed once.
std::vector<records::TQuoteSymbolRecord*> TDayTradeProfit::OpenRecords() const
{
    std::vector<records::TQuoteSymbolRecord*> set;
    for (const auto& row : open_)
        if (row->Entry->QuoteRecord && std::find(set.begin(), set.end(), row->Entry->QuoteRecord) == set.end())
            set.push_back(row->Entry->QuoteRecord);
    return set;
}

bool TDayTradeProfit::ShowsRecord(const records::TQuoteSymbolRecord* record) const
{
    return std::any_of(open_.begin(), open_.end(), [record](const auto& r) { return r->Entry->QuoteRecord == record; });
}

void TDayTradeProfit::DropRows()
{
    // The records are collected from the open rows, so this has to come before the rows are
    // cleared.
    for (records::TQuoteSymbolRecord* r : OpenRecords())
        if (pricelink::CloseSymbol)
            pricelink::CloseSymbol(engineWindow_, r);
    open_.clear();
    closed_.clear();
}

void TDayTradeProfit::Rebuild()
{
    // Taken before the rows go and the entries are refilled, as it is the only note of what is
    // registered now.
    const std::vector<records::TQuoteSymbolRecord*> before = OpenRecords();
    open_.clear();
    closed_.clear();
    if (account_ && brokerlink::ListHoldLedger) {
        std::list<const records::ReserveRecord*> reserves;
        brokerlink::ListHoldLedger(
            [](void* item, void* data) {
                // The callback captures nothing and reaches the list through its data argument.
                // Adding at the front reverses the order: records reported as A, B, C get their
                // rows as C, B, A.
                static_cast<std::list<const records::ReserveRecord*>*>(data)->push_front(
                    static_cast<const records::ReserveRecord*>(item));
            },
            account_, &reserves);
        for (const records::ReserveRecord* r : reserves)
            AddReserveRows(r);
    }
    // Only the differences are sent: with X and Y before and Y and Z after, Z is registered, X is
    // closed and Y keeps its registration without a break.
    const std::vector<records::TQuoteSymbolRecord*> after = OpenRecords();
    for (records::TQuoteSymbolRecord* r : after)
        if (std::find(before.begin(), before.end(), r) == before.end() && pricelink::RegisterSymbol)
            pricelink::RegisterSymbol(engineWindow_, r);
    for (records::TQuoteSymbolRecord* r : before)
        if (std::find(after.begin(), after.end(), r) == after.end() && pricelink::CloseSymbol)
            pricelink::CloseSymbol(engineWindow_, r);
}

void TDayTradeProfit::AddRow(const records::ReserveRecord* reserve, char side, std::uint8_t realized,
                             std::uint8_t today, std::uint32_t quantity, double buyPrice, double sellPrice)
{
    const TStopKey key{reserve, side, realized, today};
    TStopEntry* entry = settings_->FindOrAdd(key);
    auto row = std::make_unique<TRsvProfit>(key, entry);
    entry->Quantity = quantity;
    if (!realized) {
        // The whole quantity counts as remaining until the SettleRemaining hook, if one is set,
        // adjusts it.
        entry->Remaining = quantity;
        if (SettleRemaining)
            SettleRemaining(*entry);
        if (side == 'B')
            entry->BuyPrice = buyPrice;
        else
            entry->SellPrice = sellPrice;
    } else {
        entry->BuyPrice = buyPrice;
        entry->SellPrice = sellPrice;
    }
    row->FillSymbolInfo();
    row->SetTradeFee(param_ ? param_->TradeFee() : kDefaultTradeFee);
    if (!realized) {
        // Levels are computed for open rows only, once quantity, opening price and symbol details
        // are in the entry. Without a param object the default percents apply.
        entry->ComputeLevels(param_ ? param_->Percents() : TStopPercents{});
        open_.push_back(std::move(row));
    } else {
        closed_.push_back(std::move(row));
    }
}

// One reserve can give up to eight rows: long and short, carried and today's, open and realized.
// Parts with a zero quantity get none, and a reserve that cannot be summarised adds nothing.
void TDayTradeProfit::AddReserveRows(const records::ReserveRecord* reserve)
{
    TStockPositionSummary s{};
    if (!SummarizeStockPosition(reserve, &s))
        return;
    const TOpenQuantities q = OpenQuantitiesOf(s);
    if (q.CarriedLong)
        AddRow(reserve, 'B', 0, 0, q.CarriedLong, s.Item7CashMargin, 0);
    if (q.CarriedShort)
        AddRow(reserve, 'S', 0, 0, q.CarriedShort, 0, s.Item7Short);
    if (q.TodayLong)
        AddRow(reserve, 'B', 0, 1, q.TodayLong, s.Item8CashMargin, 0);
    if (q.TodayShort)
        AddRow(reserve, 'S', 0, 1, q.TodayShort, 0, s.Item8Short);
    if (s.Item9Margin != 0)
        AddRow(reserve, 'B', 1, 0, static_cast<std::uint32_t>(s.Item9Margin), s.Item9AmountMarginBuy,
               s.Item9AmountMarginSell);
    if (s.Item10Margin != 0)
        AddRow(reserve, 'B', 1, 1, static_cast<std::uint32_t>(s.Item10Margin), s.Item10AmountBuy, s.Item10AmountSell);
    if (s.Item9Short != 0)
        AddRow(reserve, 'S', 1, 0, static_cast<std::uint32_t>(s.Item9Short), s.Item9AmountShortBuy,
               s.Item9AmountShortSell);
    if (s.Item10Short != 0)
        AddRow(reserve, 'S', 1, 1, static_cast<std::uint32_t>(s.Item10Short), s.Item10AmountBuy, s.Item10AmountSell);
}

// An infinite or NaN amount is left out, as a single one would spoil the whole total; the two sums
// below do the same.
double TDayTradeProfit::SumBuyAmount(const std::vector<std::unique_ptr<TRsvProfit>>& list)
{
    double sum = 0;
    for (const auto& r : list)
        if (std::isfinite(r->Entry->BuyAmount))
            sum += r->Entry->BuyAmount;
    return sum;
}

double TDayTradeProfit::SumSellAmount(const std::vector<std::unique_ptr<TRsvProfit>>& list)
{
    double sum = 0;
    for (const auto& r : list)
        if (std::isfinite(r->Entry->SellAmount))
            sum += r->Entry->SellAmount;
    return sum;
}

double TDayTradeProfit::SumProfit(const std::vector<std::unique_ptr<TRsvProfit>>& list)
{
    double sum = 0;
    for (const auto& r : list)
        if (std::isfinite(r->Profit))
            sum += r->Profit;
    return sum;
}
