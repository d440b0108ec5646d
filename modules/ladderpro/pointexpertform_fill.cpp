// The ladder's price rows: FillLadder rebuilds every row around the centre price (market rows,
// limit marks, the book's sizes, the account's working and filled lots, the strategy cells) and
// the footer's totals; ScrollLadder moves the centre a tick.
#include "modules/ladderpro/pointexpertform.h"

#include "modules/ladderpro/shared/ladderwindow.h"
#include "modules/ladderpro/shared/pointersymbol.h"
#include "modules/ladderpro/shared/pricewithreport.h"
#include "modules/ladderpro/strategy/flushsetting.h"
#include "modules/ladderpro/strategy/quoteflusher.h"

#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/quotes/tickbeat.h"
#include "common/records/tradeinforecords.h"
#include "components/colorbutton.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/label.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr int kBidLevels[5][2] = {{256, 261}, {257, 262}, {258, 263}, {259, 264}, {260, 265}};
constexpr int kAskLevels[5][2] = {{266, 271}, {267, 272}, {268, 273}, {269, 274}, {270, 275}};
constexpr const char* kMarketRow = "市價";

std::string Fixed(double value, int decimals)
{
    if (std::isnan(value))
        return "--";
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A count field as the store keeps it: 32 bits, all ones for no value.
bool HasCount(double value)
{
    return !std::isnan(value) && value >= -1 && value <= 4294967295.0 &&
        IsValidCount(static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(value))));
}

std::string Count(double value)
{
    if (!HasCount(value))
        return "--";
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

void* AsObject(std::uintptr_t value)
{
    return reinterpret_cast<void*>(value);
}

// Repaints the grid once, when the fill ends by any way.
class TOneRepaint {
public:
    explicit TOneRepaint(QWidget* grid) : grid_(grid) { grid_->setUpdatesEnabled(false); }
    ~TOneRepaint()
    {
        grid_->setUpdatesEnabled(true);
        grid_->update();
    }

private:
    QWidget* grid_;
};

} // namespace

bool IsValidCount(std::int64_t value)
{
    return value != -1;
}

void TPointExpertForm::ClearLadderRows()
{
    const int rows = GridQuote->RowCount();
    for (int r = 1; r < rows; ++r)
        for (int c = 0; c < 11; ++c) {
            GridQuote->SetCells(c, r, "");
            GridQuote->SetObjects(c, r, nullptr);
        }
    LabelQuoteTime->SetCaption("--:--:--");
}

bool TPointExpertForm::PointerOnPriceRows() const
{
    return ladder::PointerOnPriceRows(GridQuote);
}

void TPointExpertForm::FillLadder()
{
    if (!GridQuote)
        return;
    // The quote and order symbols and the tick table the rows step by.
    TSymbol* quote = symbol_ && symbol_->QuoteRecord ? symbol_->QuoteWrapper() : nullptr;
    TOrdSym* order = symbol_ && symbol_->OrderSymbolRecord ? symbol_->OrderWrapper() : nullptr;
    records::TTickBeatEntry* entry = quote ? static_cast<records::TTickBeatEntry*>(quote->GetTickBeatEntry()) : nullptr;
    if (!entry && order)
        entry = order->GetTickBeatRecord();
    const TTickBeat ticks(entry);
    const int decimals = entry ? ticks.GetDecimalPoint() : symbol_ ? symbol_->Decimals : 0;
    const double last = quote ? quote->GetValue(fields::LAST) : NAN;
    const std::string lastText = Fixed(last, decimals);
    // The rows hold still under the pointer: a click orders at the price the user saw there.
    if (quote && (symbol_->CenterPrice == "--" || ((lastPriceInView_ || !centrePlaced_) && !PointerOnPriceRows()))) {
        if (lastText == "--") {
            symbol_->CenterPrice = "--";
            for (int field : {fields::BID, fields::ASK, fields::PREV})
                if (const double v = quote->GetValue(field); !std::isnan(v)) {
                    symbol_->CenterPrice = Fixed(v, decimals);
                    break;
                }
        } else {
            symbol_->CenterPrice = lastText;
            centrePlaced_ = true;
        }
    }
    const TOneRepaint repaint(GridQuote);
    const int rows = GridQuote->RowCount();
    const int footer = rows - 1;
    double centre = 0;
    // Without a quote or a centre price the ladder is empty.
    if (!quote || !TryStrToFloat(symbol_->CenterPrice, centre)) {
        ClearLadderRows();
        return;
    }
    // Which rows the market has: stocks with price limits and a match type show the market rows.
    const bool stock = symbol_->Key.exc == 1;
    const bool hasLimits = stock && quote->HasPriceLimits();
    const double matchType = quote->GetValue(fields::MATCHTYPE);
    const bool hasMatchType = HasCount(matchType);
    const bool marketRows = stock && hasMatchType;
    std::uintptr_t sideCode = 15;
    bool bidMarket = false;
    bool askMarket = false;
    if (hasMatchType) {
        const auto bits = static_cast<std::uint32_t>(matchType);
        sideCode = (bits & 1) + 1;
        bidMarket = marketRows && (bits & 0x10);
        askMarket = marketRows && (bits & 0x20);
    }
    const int centreRow = (rows - 2) / 2 + 1;
    const double ceil = quote->GetValue(fields::CEIL);
    const double floor = quote->GetValue(fields::FLOOR);
    const std::string ceilText = Fixed(ceil, decimals);
    const std::string floorText = Fixed(floor, decimals);
    const std::int32_t unit = TradeUnit();
    std::string levelPrice[2][5];
    std::string levelSize[2][5];
    for (int i = 0; i < 5; ++i) {
        levelPrice[0][i] = Fixed(quote->GetValue(kBidLevels[i][0]), decimals);
        levelSize[0][i] = Count(quote->GetValue(kBidLevels[i][1]));
        levelPrice[1][i] = Fixed(quote->GetValue(kAskLevels[i][0]), decimals);
        levelSize[1][i] = Count(quote->GetValue(kAskLevels[i][1]));
    }
    const bool ocoPending =
        strategyMode_ == 2 && ocoHolder_ && ocoHolder_->Cond1.Side != 0 && !ocoHolder_->Cond1.TriggerPriceText.empty();

    // 6c to 6g for one row; passed says a limit price lies between the centre and the row.
    const auto fillRow = [&](int r, bool market, double price, std::string& previousKey, bool& passed,
                             const std::string& limitText, std::uintptr_t limitMark) {
        for (int c = 0; c < 11; ++c)
            GridQuote->SetObjects(c, r, nullptr);
        const std::string key = market ? kMarketRow : Fixed(price, decimals);
        const std::string display = market ? kMarketRow : Fixed(price, ticks.GetTickDecimals(price));
        if (!market && key == previousKey) {
            for (int c = 1; c <= 9; ++c)
                GridQuote->SetCells(c, r, "");
            return;
        }
        previousKey = key;
        std::uintptr_t mark = 0;
        if (key == lastText)
            mark = sideCode | 0x10;
        if (key == limitText) {
            passed = true;
            mark |= limitMark;
        } else if (passed) {
            mark |= 0xF00;
        }
        if (market)
            mark = (mark & 0xF0FF) | 0x300;
        GridQuote->SetObjects(5, r, AsObject(mark));
        GridQuote->SetCells(5, r, display);
        std::string sizes[2];
        for (int side = 0; side < 2; ++side)
            for (int i = 0; i < 5; ++i)
                if (levelPrice[side][i] == key)
                    sizes[side] += levelSize[side][i];
        if (r == 1 && bidMarket)
            sizes[0] += levelSize[0][0];
        if (r == rows - 2 && askMarket)
            sizes[1] += levelSize[1][0];
        GridQuote->SetCells(4, r, sizes[0]);
        GridQuote->SetCells(6, r, sizes[1]);
        if (market) {
            for (int c : {1, 3, 7, 9})
                GridQuote->SetCells(c, r, "");
            return;
        }
        std::int32_t work[2] = {0, 0};
        std::int32_t filled[2] = {0, 0};
        int at = 0;
        if (OrderRows()->Find(key, at)) {
            auto* row = static_cast<TPriceWithReport*>(OrderRows()->Objects(at));
            work[0] = row->BuyQty / unit;
            work[1] = row->SellQty / unit;
            GridQuote->SetObjects(3, r, work[0] ? row : nullptr);
            GridQuote->SetObjects(7, r, work[1] ? row : nullptr);
        }
        if (showMatchQty_ && FillRows()->Find(key, at)) {
            auto* row = static_cast<TPriceWithReport*>(FillRows()->Objects(at));
            filled[0] = row->BuyQty / unit;
            filled[1] = row->SellQty / unit;
            GridQuote->SetObjects(4, r, filled[0] ? row : nullptr);
            GridQuote->SetObjects(6, r, filled[1] ? row : nullptr);
        }
        for (int side = 0; side < 2; ++side) {
            std::string cell = work[side] ? std::to_string(work[side]) : std::string();
            if (filled[side])
                cell += "(" + std::to_string(filled[side]) + ")";
            GridQuote->SetCells(side == 0 ? 3 : 7, r, cell);
        }
        std::string strategy[2];
        for (int side = 0; side < 2; ++side) {
            const char code = side == 0 ? 'B' : 'S';
            if (!engine_)
                break;
            switch (strategyMode_) {
            case 1:
                if (const std::int32_t n = engine_->QuantityAt(1, code, key))
                    strategy[side] = std::to_string(n);
                break;
            case 2:
                strategy[side] = engine_->NumbersAt(2, code, key);
                if (ocoPending && ocoHolder_->Cond1.Side == code && ocoHolder_->Cond1.TriggerPriceText == key) {
                    strategy[side] = "(腳一)" + strategy[side];
                    GridQuote->SetObjects(side == 0 ? 1 : 9, r, ocoHolder_.get());
                }
                break;
            case 3:
            case 4:
                strategy[side] = engine_->LabelsAt(strategyMode_, code, key);
                break;
            default:
                break;
            }
        }
        GridQuote->SetCells(1, r, strategy[0]);
        GridQuote->SetCells(9, r, strategy[1]);
        GridQuote->SetObjects(0, r, strategy[0].empty() ? nullptr : AsObject('B'));
        GridQuote->SetObjects(10, r, strategy[1].empty() ? nullptr : AsObject('S'));
    };

    // Upward from the centre row.
    bool passed = false;
    double price = centre;
    std::string previousKey;
    for (int r = centreRow, walked = 0; r >= 1; --r, ++walked) {
        bool market = false;
        if (marketRows && r == 1) {
            market = true;
        } else if (hasLimits && !passed && r == (marketRows ? 2 : 1)) {
            price = ceil;
        } else {
            price = ticks.OffsetTicks(price, 1, walked == 0 ? 0 : 1);
        }
        fillRow(r, market, price, previousKey, passed, ceilText, 0x100);
    }
    // The centre row.
    const double centreValue = ticks.OffsetTicks(centre, 1, 0);
    passed = false;
    if (Fixed(centreValue, decimals) == floorText) {
        passed = true;
        const auto mark = reinterpret_cast<std::uintptr_t>(GridQuote->Objects(5, centreRow));
        GridQuote->SetObjects(5, centreRow, AsObject(mark | 0x200));
    }
    // Downward.
    price = centreValue;
    previousKey = Fixed(centreValue, decimals);
    for (int r = centreRow + 1; r <= rows - 2; ++r) {
        bool market = false;
        if (marketRows && r == rows - 2) {
            market = true;
        } else if (hasLimits && !passed && r == (marketRows ? rows - 3 : rows - 2)) {
            price = floor;
        } else {
            price = ticks.OffsetTicks(price, 1, -1);
        }
        fillRow(r, market, price, previousKey, passed, floorText, 0x200);
    }

    // The footer.
    std::int32_t work[2] = {0, 0};
    std::int32_t filled[2] = {0, 0};
    for (int i = 0; i < OrderRows()->Count(); ++i) {
        const auto* row = static_cast<const TPriceWithReport*>(OrderRows()->Objects(i));
        work[0] += row->BuyQty / unit;
        work[1] += row->SellQty / unit;
    }
    if (showMatchQty_)
        for (int i = 0; i < FillRows()->Count(); ++i) {
            const auto* row = static_cast<const TPriceWithReport*>(FillRows()->Objects(i));
            filled[0] += row->BuyQty / unit;
            filled[1] += row->SellQty / unit;
        }
    const auto orDash = [](std::int32_t n) { return n ? std::to_string(n) : std::string("--"); };
    for (int side = 0; side < 2; ++side) {
        const int col = side == 0 ? 3 : 7;
        GridQuote->SetCells(col, footer,
                            showMatchQty_ ? orDash(work[side]) + "(" + orDash(filled[side]) + ")" : orDash(work[side]));
        GridQuote->SetObjects(col, footer, AsObject(static_cast<std::uintptr_t>(work[side])));
        double sum = 0;
        for (const auto& level : side == 0 ? kBidLevels : kAskLevels) {
            const double size = quote->GetValue(level[1]);
            if (HasCount(size))
                sum += size;
        }
        GridQuote->SetCells(side == 0 ? 4 : 6, footer, sum != 0 ? Count(sum) : "");
        const std::int32_t strategies = engine_ ? engine_->TotalBySide(strategyMode_, side == 0 ? 'B' : 'S') : 0;
        GridQuote->SetCells(side == 0 ? 1 : 9, footer, strategies ? std::to_string(strategies) : "");
    }
    for (int c : {0, 5, 10})
        GridQuote->SetCells(c, footer, "");

    // Where the centre row's "委買" cell, the buttons and the mode radio are on the screen, for the
    // desktop tests.
    const TRect cell = GridQuote->CellRect(3, centreRow);
    const QPoint at = GridQuote->mapToGlobal(QPoint((cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2));
    const QPoint del = ButtonDelAllOrder->mapToGlobal(ButtonDelAllOrder->rect().center());
    const QPoint buy = CBBtnMarketBuy->mapToGlobal(CBBtnMarketBuy->rect().center());
    const QPoint close = ButtonClosePos->mapToGlobal(ButtonClosePos->rect().center());
    const TRect strategyCell = GridQuote->CellRect(1, centreRow);
    const int strategyX = GridQuote->mapToGlobal(QPoint((strategyCell.Left + strategyCell.Right) / 2, 0)).x();
    const QPoint touch = RBtnTouchPrice->mapToGlobal(RBtnTouchPrice->rect().center());
    const QPoint history = ButtonHistoryLog->mapToGlobal(ButtonHistoryLog->rect().center());
    const std::string rowsTrace = "rows " + GridQuote->Cells(5, 1) + " .. " + GridQuote->Cells(5, footer - 1) +
        " centre " + symbol_->CenterPrice + " cell " + std::to_string(at.x()) + "," + std::to_string(at.y()) +
        " step " + std::to_string(cell.Bottom - cell.Top) + " delete " + std::to_string(del.x()) + "," +
        std::to_string(del.y()) + " market " + std::to_string(buy.x()) + "," + std::to_string(buy.y()) + " close " +
        std::to_string(close.x()) + "," + std::to_string(close.y()) + " strategy " + std::to_string(strategyX) +
        " touch " + std::to_string(touch.x()) + "," + std::to_string(touch.y()) + " log " +
        std::to_string(history.x()) + "," + std::to_string(history.y());
    if (rowsTrace != lastRowsTrace_) {
        lastRowsTrace_ = rowsTrace;
        Trace(rowsTrace);
    }
    // The time of the last match in the caption line.
    const double time = quote->GetValue(fields::TTIME);
    // An unset time reads as the field's all-ones mark, which is no time of day.
    if (!std::isnan(time) && time >= 0 && time <= 235959) {
        const int t = static_cast<int>(time);
        char text[16];
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", t / 10000 % 100, t / 100 % 100, t % 100);
        LabelQuoteTime->SetCaption(text);
    } else {
        LabelQuoteTime->SetCaption("--:--:--");
    }
}

void TPointExpertForm::ScrollLadder(int direction)
{
    if (!symbol_ || !symbol_->HasBothRecords())
        return;
    double centre = 0;
    if (!TryStrToFloat(symbol_->CenterPrice, centre))
        return;
    const TTickBeat ticks(symbol_->OrderWrapper()->GetTickBeatRecord());
    const double moved = ticks.OffsetTicks(centre, 1, direction);
    // Scrolling never puts the centre on a limit price.
    if (ladder::CentreAtPriceLimit(*symbol_, moved, direction))
        return;
    const std::string text = ticks.FormatPrice(moved, nullptr, false);
    if (text == symbol_->CenterPrice)
        return;
    symbol_->CenterPrice = text;
    centrePlaced_ = true;
    FillLadder();
}
