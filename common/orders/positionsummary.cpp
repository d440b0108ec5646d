/*
 * Folds the detail rows of a position record into totals for stocks and for futures, and works out
 * holdings, average cost and profit. The two Summarize functions clear the caller's summary, add
 * up the rows in use and then derive figures that no row supplied. CashHoldingOf and
 * ReserveCashFreeQty work on a stock summary filled that way. CashBookOf takes another route: it
 * sorts an account's fills by time and replays them through TMovingCost on top of an earlier
 * holding. EarlierCostOf backs such an earlier cost out of a current average.
 */
#include "common/orders/positionsummary.h"

#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// The three tests are disjoint: '0', then '1' and '3', then '2' and '4'. A row with another trade
// type belongs to no group, and the branches that choose by group skip it.
bool IsCash(char method)
{
    return method == '0';
}
bool IsMargin(char method)
{
    return method == '1' || method == '3';
}
bool IsShort(char method)
{
    return method == '2' || method == '4';
}

// The summing of one group (cash of markets 3 and 13, cash of other markets, margin, short):
// item 0 into yesterday, item 1 and item 2 per side.
void SumGroup(const records::PositionDetail& d, bool sell, std::int32_t quantity, std::int32_t& yesterday,
              std::int32_t& item1Buy, std::int32_t& item1Sell, std::int32_t& boughtToday, std::int32_t& soldToday)
{
    switch (d.ItemCode) {
    case 0:
        yesterday += quantity;
        break;
    case 1:
        (sell ? item1Sell : item1Buy) += quantity;
        break;
    case 2:
        (sell ? soldToday : boughtToday) += quantity;
        break;
    default:
        break;
    }
}

void AddDetail(const records::PositionDetail& d, TStockPositionSummary& s)
{
    const bool sell = d.Side == 'S';
    const bool market3Or13 = d.Market == 3 || d.Market == 13;
    const char method = d.TradeType;
    // Used for the quantity items; items 5, 7 and 8 below take d.Value directly instead.
    const auto quantity = static_cast<std::int32_t>(d.Value);

    // These items are assigned, not added, so of two rows for the same target the later one in the
    // list wins. Each listed case returns; only the remaining codes go on to the summing below.
    switch (d.ItemCode) {
    case 4:
        // Written before the trade type is looked at, so a margin or short row of these markets
        // sets it as well.
        if (market3Or13)
            s.CurrentQty3And13 = quantity;
        if (IsCash(method)) {
            if (market3Or13)
                (sell ? s.Cash3And13CurrentSell : s.Cash3And13CurrentBuy) = quantity;
            else
                (sell ? s.CashCurrentSell : s.CashCurrentBuy) = quantity;
        } else if (IsMargin(method)) {
            s.MarginCurrent = quantity;
        } else if (IsShort(method)) {
            s.ShortCurrent = quantity;
        }
        return;
    case 5:
        if (market3Or13) {
            s.Item5Of3And13 = d.Value;
            (sell ? s.Item5SellOf3And13 : s.Item5BuyOf3And13) = d.Value;
        } else {
            (sell ? s.Item5SellOther : s.Item5BuyOther) = d.Value;
        }
        return;
    case 7:
        if (IsCash(method) || IsMargin(method))
            s.Item7CashMargin = d.Value;
        else if (IsShort(method))
            s.Item7Short = d.Value;
        return;
    case 8:
        if (IsCash(method) || IsMargin(method))
            s.Item8CashMargin = d.Value;
        else if (IsShort(method))
            s.Item8Short = d.Value;
        return;
    case 9:
        if (IsMargin(method)) {
            s.Item9Margin = quantity;
            (sell ? s.Item9AmountMarginSell : s.Item9AmountMarginBuy) = d.Amount;
        } else if (IsShort(method)) {
            s.Item9Short = quantity;
            (sell ? s.Item9AmountShortSell : s.Item9AmountShortBuy) = d.Amount;
        }
        return;
    // Unlike item 9, the amount is kept for every trade type, cash included.
    case 10:
        if (IsMargin(method))
            s.Item10Margin = quantity;
        else if (IsShort(method))
            s.Item10Short = quantity;
        (sell ? s.Item10AmountSell : s.Item10AmountBuy) = d.Amount;
        return;
    case 12:
        s.Item12 = quantity;
        return;
    case 13:
        s.Item13 = quantity;
        return;
    case 14:
        if (sell)
            s.Item14 = quantity;
        return;
    case 15:
        if (sell)
            s.Item15 = quantity;
        return;
    default:
        break;
    }

    // Only cash is split by market; margin and short rows of markets 3 and 13 join those of the
    // other markets in one total.
    if (IsCash(method)) {
        if (market3Or13)
            SumGroup(d, sell, quantity, s.Cash3And13Yesterday, s.Cash3And13Item1Buy, s.Cash3And13Item1Sell,
                     s.Cash3And13BoughtToday, s.Cash3And13SoldToday);
        else
            SumGroup(d, sell, quantity, s.CashYesterday, s.CashItem1Buy, s.CashItem1Sell, s.CashBoughtToday,
                     s.CashSoldToday);
    } else if (IsMargin(method)) {
        SumGroup(d, sell, quantity, s.MarginYesterday, s.MarginItem1Buy, s.MarginItem1Sell, s.MarginBoughtToday,
                 s.MarginSoldToday);
    } else if (IsShort(method)) {
        SumGroup(d, sell, quantity, s.ShortYesterday, s.ShortItem1Buy, s.ShortItem1Sell, s.ShortBoughtToday,
                 s.ShortSoldToday);
    }
}

} // namespace

bool SummarizeStockPosition(const records::ReserveRecord* reserve, TStockPositionSummary* summary)
{
    if (!summary)
        return false;
    // Clearing by memset requires the summary to stay a plain struct of numbers; a member with a
    // constructor, such as std::string, would be corrupted.
    std::memset(summary, 0, sizeof *summary);
    if (!reserve)
        return false;
    // -1 stands for "no item 4 row seen". 0 cannot serve, since a reported current quantity of 0
    // is a real answer that must not be replaced by the derived one.
    summary->MarginCurrent = -1;
    summary->ShortCurrent = -1;
    for (std::int32_t i = 0; i < records::RecordListCount(reserve->Details); ++i) {
        const auto* detail = static_cast<const records::PositionDetail*>(records::RecordListItem(reserve->Details, i));
        if (detail && detail->InUse)
            AddDetail(*detail, *summary);
    }
    // A margin holding grows by buying: yesterday 5, bought 2, sold 1 gives 6. A short one grows
    // by selling, so the signs below are swapped: yesterday 5, sold 2, bought 1 gives 6.
    if (summary->MarginCurrent == -1)
        summary->MarginCurrent = summary->MarginYesterday + summary->MarginBoughtToday - summary->MarginSoldToday;
    if (summary->ShortCurrent == -1)
        summary->ShortCurrent = summary->ShortYesterday + summary->ShortSoldToday - summary->ShortBoughtToday;
    return true;
}

std::int32_t ReserveCashFreeQty(const TStockPositionSummary& summary)
{
    // Today's purchases and the cash of markets 3 and 13 are left out. The result is not held at
    // 0: 3 from yesterday against an item 1 sell quantity of 5 gives -2.
    return summary.CashYesterday - summary.CashItem1Sell;
}

TCashHolding CashHoldingOf(const TStockPositionSummary& s)
{
    // Widened to 64 bits before subtracting, so two 32-bit quantities cannot overflow.
    const std::int64_t whole = std::int64_t{s.CashCurrentBuy} - s.CashCurrentSell;
    const std::int64_t odd = std::int64_t{s.Cash3And13CurrentBuy} - s.Cash3And13CurrentSell;
    TCashHolding h;
    h.Shares = whole + odd;
    // The sign of the net holding picks the cost side for both parts: 1000 and -200 make 800, so
    // both are valued at buy-side costs.
    const bool sold = h.Shares < 0;
    const double wholeCost = sold ? s.Item5SellOther : s.Item5BuyOther;
    const double oddCost = sold ? s.Item5SellOf3And13 : s.Item5BuyOf3And13;
    double shares = 0;
    double money = 0;
    // Each part weighs in by its absolute size. A part without a positive cost is left out of both
    // sums, so it cannot pull the average down. 1000 at 50 and 200 at 53 give 60600 / 1200 = 50.5.
    for (const auto& [part, cost] : {std::pair{whole, wholeCost}, std::pair{odd, oddCost}})
        if (part != 0 && cost > 0) {
            shares += static_cast<double>(part < 0 ? -part : part);
            money += static_cast<double>(part < 0 ? -part : part) * cost;
        }
    // When no part could be weighed, a stored cost is still shown, the whole part's first; NaN
    // means that no cost is known, which 0 would not make clear.
    h.Cost = shares > 0 ? money / shares
        : wholeCost > 0 ? wholeCost
        : oddCost > 0   ? oddCost
                        : std::numeric_limits<double>::quiet_NaN();
    return h;
}

std::string HoldingQuantityText(std::int64_t shares, std::int32_t unit)
{
    // A unit of 0 or less counts as 1, which avoids a division by zero and sends every quantity
    // through the plain branch below.
    const std::int64_t lot = unit > 0 ? unit : 1;
    if (shares % lot == 0)
        return std::to_string(shares / lot);
    // With a unit of 1000, 3000 has already returned as "3", while -1500 comes here and becomes
    // "-1,500股". The sign is kept apart so that the grouping counts digits only.
    const std::string digits = std::to_string(shares < 0 ? -shares : shares);
    std::string text = shares < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before a digit when the digits still to come, itself included, are a
        // multiple of three; i > 0 prevents a leading comma.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text + "股";
}

namespace {

void AddFuturesDetail(const records::PositionDetail& d, TFuturesPositionSummary& s, bool& offsetSeen)
{
    const bool sell = d.Side == 'S';
    const auto quantity = static_cast<std::int32_t>(d.Value);
    switch (d.ItemCode) {
    case 0:
        (sell ? s.YesterdaySell : s.YesterdayBuy) += quantity;
        break;
    case 1:
        (sell ? s.Item1Sell : s.Item1Buy) += quantity;
        break;
    case 2:
        (sell ? s.FilledSell : s.FilledBuy) += quantity;
        break;
    case 3:
        s.OffsetQty = quantity;
        s.Item3Third = d.Value446;
        // Tells the caller that the record states its own offset quantity, so the net quantities
        // from item 4 rows are kept too.
        offsetSeen = true;
        break;
    case 4:
        (sell ? s.NetShort : s.NetLong) += quantity;
        break;
    case 5:
        (sell ? s.AvgShortPrice : s.AvgLongPrice) = d.Value;
        break;
    default:
        break;
    }
    // The switch above breaks instead of returning, so a row of any item code adds its amount; the
    // fallback averages rely on these sums.
    if (d.Amount != 0)
        (sell ? s.SellAmount : s.BuyAmount) += d.Amount;
}

} // namespace

void SummarizeFuturesPosition(const records::ReserveRecord* reserve, TFuturesPositionSummary* summary)
{
    if (!summary)
        return;
    std::memset(summary, 0, sizeof *summary);
    if (!reserve)
        return;
    // Only the low 16 bits decide the market. For a market other than these three the summary
    // stays all zero, OffsetQty included.
    const auto market = static_cast<std::int16_t>(reserve->Market & 0xFFFF);
    if (market != 7 && market != 8 && market != 16)
        return;
    TFuturesPositionSummary& s = *summary;
    s.OffsetQty = -1;
    bool offsetSeen = false;
    for (std::int32_t i = 0; i < records::RecordListCount(reserve->Details); ++i) {
        const auto* detail = static_cast<const records::PositionDetail*>(records::RecordListItem(reserve->Details, i));
        if (detail && detail->InUse)
            AddFuturesDetail(*detail, s, offsetSeen);
    }
    // Without an item 3 row the smaller side is the offset quantity and the surplus is the net
    // position: 8 long against 3 short gives OffsetQty 3 and NetLong 5. Net quantities gathered
    // from item 4 rows are discarded, so the three figures agree with each other.
    if (!offsetSeen) {
        const std::int64_t longQty = std::int64_t{s.YesterdayBuy} + s.FilledBuy;
        const std::int64_t shortQty = std::int64_t{s.YesterdaySell} + s.FilledSell;
        const std::int64_t d = longQty - shortQty;
        s.NetLong = 0;
        s.NetShort = 0;
        if (d < 0) {
            s.OffsetQty = static_cast<std::int32_t>(longQty);
            s.NetShort = static_cast<std::int32_t>(-d);
        } else if (d == 0) {
            s.OffsetQty = static_cast<std::int32_t>(longQty);
        } else {
            s.OffsetQty = static_cast<std::int32_t>(shortQty);
            s.NetLong = static_cast<std::int32_t>(d);
        }
    }
    // Used only when no item 5 row gave an average. It spreads the net money over the open
    // quantity: bought for 500, sold for 200, 3 net long gives 100. The result of trades already
    // offset is therefore contained in it.
    if (s.AvgLongPrice == 0 && s.NetLong != 0)
        s.AvgLongPrice = (s.BuyAmount - s.SellAmount) / s.NetLong;
    if (s.AvgShortPrice == 0 && s.NetShort != 0)
        s.AvgShortPrice = (s.SellAmount - s.BuyAmount) / s.NetShort;
}

void TMovingCost::Open(double quantity, double cost)
{
    // Cleared first, so a zero quantity or a non-finite input leaves an empty book. realised_ and
    // closed_ are not reset here.
    quantity_ = 0;
    cost_ = 0;
    if (quantity != 0 && std::isfinite(quantity) && std::isfinite(cost)) {
        quantity_ = quantity;
        cost_ = cost;
    }
}

// A positive quantity buys, a negative one sells, and one call may do both a close and an opening.
// With 10 held at 50, Add(-15, 60) at point value 1 closes 10, realises 100 and leaves 5 short at
// 60.
void TMovingCost::Add(double quantity, double price, double pointValue)
{
    if (quantity == 0 || !std::isfinite(quantity) || !std::isfinite(price))
        return;
    double left = std::fabs(quantity);
    const bool buying = quantity > 0;
    if (quantity_ != 0 && (quantity_ > 0) != buying) {
        // Against what is held: closes up to the held quantity at its cost.
        const double closed = std::min(left, std::fabs(quantity_));
        // Turns the price difference round for a short position: 5 short at 60 bought back at 55
        // gives (55 - 60) * 5 * -1 = 25.
        const double sign = quantity_ > 0 ? 1 : -1;
        realised_ += (price - cost_) * closed * sign * pointValue;
        closed_ = true;
        quantity_ -= sign * closed;
        left -= closed;
        if (quantity_ == 0)
            cost_ = 0;
    }
    // Reached with something left only when opening or enlarging, so a partial close keeps its
    // cost. 10 at 50 plus 10 at 60 averages 55; from an empty book, before is 0 and the price
    // becomes the cost.
    if (left > 0) {
        const double before = std::fabs(quantity_);
        cost_ = (cost_ * before + price * left) / (before + left);
        quantity_ += buying ? left : -left;
    }
}

double TMovingCost::Cost() const
{
    // NaN keeps an empty book apart from a position whose cost is really 0.
    return quantity_ == 0 ? std::numeric_limits<double>::quiet_NaN() : cost_;
}

double TMovingCost::Unrealised(double last, double pointValue) const
{
    if (quantity_ == 0 || !std::isfinite(last) || !std::isfinite(pointValue))
        return std::numeric_limits<double>::quiet_NaN();
    // quantity_ carries the sign, so a short position gains when the price falls.
    return (last - cost_) * quantity_ * pointValue;
}

double EarlierCostOf(double earlierShares, double holdingCost, double boughtToday, double boughtAmountToday)
{
    if (earlierShares <= 0 || !std::isfinite(holdingCost) || boughtToday <= 0 || boughtAmountToday <= 0)
        return holdingCost;
    // Undoes the averaging, so holdingCost must cover the earlier shares and today's purchases
    // together: 200 earlier shares, 100 bought for 5500 and an average of 52 give (15600 - 5500) /
    // 200 = 50.5.
    const double earlier = (holdingCost * (earlierShares + boughtToday) - boughtAmountToday) / earlierShares;
    // A result of 0 or below means the inputs do not fit together; the current average is returned
    // instead.
    return earlier > 0 && std::isfinite(earlier) ? earlier : holdingCost;
}

TDayFills DayFillsOf(const records::ReserveRecord* reserve, bool cashOnly)
{
    TDayFills d;
    if (!reserve)
        return d;
    for (std::int32_t i = 0; i < records::RecordListCount(reserve->Details); ++i) {
        const auto* detail = static_cast<const records::PositionDetail*>(records::RecordListItem(reserve->Details, i));
        // Item 2 is the code SumGroup books as bought or sold today. Here all markets go into one
        // total, and cashOnly keeps just trade type '0'.
        if (!detail || !detail->InUse || detail->ItemCode != 2 || (cashOnly && !IsCash(detail->TradeType)))
            continue;
        const auto shares = static_cast<std::int64_t>(detail->Value);
        if (detail->Side == 'S') {
            d.Sold += shares;
            d.SoldAmount += detail->Amount;
        } else {
            d.Bought += shares;
            d.BoughtAmount += detail->Amount;
        }
    }
    return d;
}

// Skips leading marks in any order and allows trailing spaces: "S 52.5 " gives 52.5, while "M" and
// "52.5x" are refused. price is written only on success, so a caller can go on to try a second
// text.
bool FillPrice(const std::string& text, double& price)
{
    std::size_t at = 0;
    while (at < text.size() && (text[at] == 'S' || text[at] == 'M' || text[at] == '+' || text[at] == ' '))
        ++at;
    if (at >= text.size())
        return false;
    const char* begin = text.c_str() + at;
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // strtod also accepts words such as "inf" and "nan", which the finite test turns away.
    if (end == begin || !std::isfinite(value))
        return false;
    while (*end == ' ')
        ++end;
    if (*end != '\0')
        return false;
    price = value;
    return true;
}

TMovingCost CashBookOf(const std::vector<records::ReportEntry*>& entries, const records::AccountRecord* account,
                       const std::string& code, double earlierShares, double earlierCost)
{
    struct TTimedFill {
        std::int64_t Time;
        double Quantity;
        double Price;
    };
    std::vector<TTimedFill> fills;
    for (const records::ReportEntry* entry : entries) {
        // Accounts are compared by pointer, so the caller must pass the very record the entries
        // refer to, not an equal copy. A null account matches nothing and leaves just the earlier
        // holding in the book.
        if (!entry || !entry->Main || !account || entry->Account != account)
            continue;
        const records::EntrustRecord& m = *entry->Main;
        for (std::int32_t i = 0; i < records::RecordListCount(entry->Fills); ++i) {
            const auto* fill = static_cast<const records::EntrustRecord*>(records::RecordListItem(entry->Fills, i));
            if (!fill || fill->MatchedQty <= 0 || (fill->Side != 'B' && fill->Side != 'S'))
                continue;
            // What a fill leaves blank is taken from its order's main record, here and for the
            // trade type and symbol below. A trade type blank in both is accepted.
            const char cls = fill->ProductClass ? fill->ProductClass : m.ProductClass;
            const char type = fill->TradeType ? fill->TradeType : m.TradeType;
            if (cls == 'T' || cls == 'O' || !(type == '0' || type == '7' || type == 0))
                continue;
            const std::string symbol = records::FieldString(fill->Symbol[0] ? fill->Symbol : m.Symbol);
            double price = 0;
            // Price113 is tried first and Price second; a fill with neither readable is left out.
            if (symbol != code ||
                (!FillPrice(records::FieldString(fill->Price113), price) &&
                 !FillPrice(records::FieldString(fill->Price), price)))
                continue;
            // Time4 times ten and OrderTime serve as one sort key; the product is formed in 64
            // bits so that it cannot overflow.
            fills.push_back({fill->Time4 > 0 ? fill->Time4 * std::int64_t(10) : std::int64_t(fill->OrderTime),
                             fill->Side == 'B' ? double(fill->MatchedQty) : -double(fill->MatchedQty), price});
        }
    }
    // Order matters because each sale is measured against the average cost held at that moment;
    // the stable sort keeps fills of equal time in list order.
    std::stable_sort(fills.begin(), fills.end(),
                     [](const TTimedFill& a, const TTimedFill& b) { return a.Time < b.Time; });
    TMovingCost book;
    // Opened before the first fill, otherwise a sale of earlier shares would be booked as a new
    // short position.
    book.Open(earlierShares, earlierCost);
    for (const TTimedFill& f : fills)
        book.Add(f.Quantity, f.Price);
    return book;
}
