// The ladder: its rows around the centre price with their marks, the five-level book placed on
// the rows by price, the account's working and matched lots, scrolling, and the grid's events.
#include "modules/quickflip/formfasttrader.h"

#include "modules/ladderpro/shared/laddergrid.h"
#include "modules/ladderpro/shared/pointersymbol.h"
#include "modules/ladderpro/shared/pricewithreport.h"

#include "common/orders/entrust.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderreport.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/quotes/tickbeat.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/colors.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Column 0 shows the account's own buys, 1 the bid sizes, 2 the prices, 3 the ask sizes and 4 the
// own sells; the same indexes choose the cell objects, the colours and what a click does.
constexpr int kColumns = 5;
constexpr TColor kBuyColour = 14803455;
constexpr TColor kPriceColour = 16773340;
constexpr TColor kSellColour = 15269868;
constexpr TColor kLastColour = 49344;
constexpr TColor kDarkGreen = 0x4000;

const char* const kHeaders[kColumns] = {"刪買進", "市場買", "全刪", "市場賣", "刪賣出"};
const TColor kColumnColours[kColumns] = {kBuyColour, kBuyColour, kPriceColour, kSellColour, kSellColour};

// Rows are matched to prices by this text, so both sides of a comparison need the same decimals:
// 52.5 is "52.50" with two and "52.5" with one, and those do not match.
std::string Fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A price text as a number; false for "--", "市價" and the like.
bool PriceValue(const std::string& text, double& value)
{
    // Without this test an empty text would pass as 0, since strtod stops at once on the closing
    // null character.
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The whole text must be used up, so "12.5x" fails, and isfinite turns down "inf" and "nan".
    // The value is overwritten even when the answer is false, so callers must not read it then.
    return end && *end == '\0' && std::isfinite(value);
}

// Higher or lower than the previous close, as the texts compare: a longer text is higher, texts
// of one length compare by characters.
int CompareWithPrevious(const std::string& key, const std::string& previous)
{
    // With equal decimals a longer text has more digits before the point: "100.00" is above
    // "99.95", though by characters "1" sorts before "9".
    if (key.size() != previous.size())
        return key.size() > previous.size() ? 1 : -1;
    const int c = key.compare(previous);
    return c > 0 ? 1 : c < 0 ? -1 : 0;
}

std::string LotsText(std::int64_t lots)
{
    return lots ? std::to_string(lots) : "--";
}

} // namespace

// Shapes the five columns and binds the grid to the window. The callback asks for no centre and no
// single part, so it redraws just when RefreshLadder itself finds that the rows must be rebuilt.
void TFormFastTrader::SetupLadderGrid()
{
    std::vector<TGridColumnItem> columns(kColumns);
    for (int c = 0; c < kColumns; ++c) {
        columns[c].Header = kHeaders[c];
        columns[c].Width = 70;
        columns[c].Alignment = c == 2 ? taCenter : taRightJustify;
        columns[c].Color = kColumnColours[c];
    }
    ladder::ShapeLadderGrid(GridQuote, columns, 5, false);
    ladder::BindLadderGrid(
        this, GridQuote, pointerOnRows_, [this] { RefreshLadder("", false, false, false); }, true);
}

// ---- building ----------------------------------------------------------------------------------

bool TFormFastTrader::PointerOnPriceRows() const
{
    return ladder::PointerOnPriceRows(GridQuote);
}

// The last price is formatted like the row keys and looked for among them. A ladder not yet
// anchored, moved by the wheel or without rows answers false, as does a missing last price, so
// none of these causes a recentring through this test.
bool TFormFastTrader::LastPriceOffRows() const
{
    if (!ladderAnchored_ || userScrolled_ || priceItems_.empty())
        return false;
    TSymbol* quote = symbol_->QuoteWrapper();
    const double last = quote && symbol_->QuoteRecord ? quote->GetValue(fields::LAST) : std::nan("");
    if (std::isnan(last))
        return false;
    const std::string key = Fixed(last, symbol_->Decimals);
    return std::none_of(priceItems_.begin(), priceItems_.end(),
                        [&](const TPriceItem* item) { return item->Key == key; });
}

// The one entry for redrawing. A given centre forces a rebuild, even under the pointer; with an
// empty one the state decides. The three flags ask for single parts when the rows stay, and a
// rebuild redraws those parts whatever the flags say.
void TFormFastTrader::RefreshLadder(const std::string& centre, bool last, bool orders, bool book)
{
    if (!GridQuote || !symbol_)
        return;
    bool rebuilt = false;
    if (!centre.empty()) {
        BuildLadder(centre);
        rebuilt = true;
    } else if (symbol_->CenterPrice == "--" ||
               ((lastPriceInView_ || !ladderAnchored_ || LastPriceOffRows()) && !PointerOnPriceRows())) {
        // The rows hold still under the pointer: a click orders at the price the user saw there.
        // Anchored, they follow the market only once its price has left every row (a small
        // window shows few), unless the user's wheel moved them there.
        BuildLadder("");
        rebuilt = true;
    }
    // BuildLadder leaves "--" when it finds no price to centre on. The rows and the footer are
    // then blanked, and the parts below, which need rows, are skipped.
    if (symbol_->CenterPrice == "--") {
        ClearLadderRows(1);
        return;
    }
    // The rows come first because ShowLadderRows blanks the own-order cells and drops the cell
    // objects; ShowOwnOrders and ShowBookSizes then fill the new rows.
    if (rebuilt)
        ShowLadderRows();
    if (rebuilt || last)
        MarkLastPrice();
    if (rebuilt || book)
        ShowBookSizes();
    if (rebuilt || orders)
        ShowOwnOrders();
}

// Blanks texts and objects from the given row down, footer included, but frees nothing. The
// footer's objects hold lot counts, so after this a click on the delete headers for one side finds
// zero and does nothing.
void TFormFastTrader::ClearLadderRows(int fromRow)
{
    for (int r = fromRow; r < GridQuote->RowCount(); ++r)
        for (int c = 0; c < kColumns; ++c) {
            GridQuote->SetCells(c, r, "");
            GridQuote->SetObjects(c, r, nullptr);
        }
    // The underline is painted, not part of a cell's text, so its row is redrawn here and
    // forgotten; otherwise ShowLastPriceRow would take the line as still shown.
    if (shownLastRow_ >= fromRow) {
        for (int c = 0; c < kColumns; ++c)
            GridQuote->RepaintCell(c, shownLastRow_);
        shownLastRow_ = -1;
    }
}

// Builds priceItems_ from the highest price to the lowest without writing texts to the grid;
// ShowLadderRows does that. An empty argument means that the centre is chosen here from the quote.
void TFormFastTrader::BuildLadder(const std::string& given)
{
    // These indexes point into the old list, so they are dropped before it is freed. ShowBookSizes
    // would otherwise blank cells of new rows by old positions.
    lastPriceRow_ = -1;
    for (int i = 0; i < 5; ++i)
        bidLevels_[i] = askLevels_[i] = -1;
    FreePriceItems();
    // Own orders and fills remember their ladder index; -1 makes ShowOwnOrders look it up again
    // among the new rows.
    for (int i = 0; i < orderRows_->Count(); ++i)
        static_cast<TPriceWithReport*>(orderRows_->Objects(i))->Row = -1;
    for (int i = 0; i < fillRows_->Count(); ++i)
        static_cast<TPriceWithReport*>(fillRows_->Objects(i))->Row = -1;
    if (!symbol_->HasBothRecords()) {
        symbol_->CenterPrice = "--";
        return;
    }
    TSymbol* quote = symbol_->QuoteWrapper();
    std::string centre = given;
    // The last price is the first choice, then the first present of bid, ask and previous close.
    // With none of them the centre stays "--" and the ladder is empty.
    if (centre.empty()) {
        const std::string last = quote->GetText(fields::LAST).bytes;
        if (last == quote->EmptyText) {
            centre = "--";
            for (int id : {fields::BID, fields::ASK, fields::PREV})
                if (!std::isnan(quote->GetValue(id))) {
                    centre = quote->GetText(id).bytes;
                    break;
                }
        } else {
            centre = last;
            // Centring on a real last price anchors the ladder and ends the wheel's hold. A centre
            // taken from bid, ask or previous close does not anchor, so later refreshes go on
            // recentring, unless the pointer is on the rows, until a trade price arrives.
            ladderAnchored_ = true;
            userScrolled_ = false;
        }
    }
    // Stored before the test below, as RefreshLadder reads it to tell whether there is anything to
    // show. On a centre that is no number the method ends with an empty list.
    symbol_->CenterPrice = centre;
    double p = 0;
    if (centre == "--" || !PriceValue(centre, p))
        return;

    const TTickBeat ticks(TOrdSym(symbol_->OrderSymbolRecord).GetTickBeatRecord());
    const int d = ticks.GetDecimalPoint();
    // Quote values get the same decimals as the row keys, so the marks can be found by comparing
    // texts. A missing value becomes "--", which no row key equals.
    const auto fieldText = [&](int id) {
        const double v = quote->GetValue(id);
        return std::isnan(v) ? std::string("--") : Fixed(v, d);
    };
    const std::string ceilText = fieldText(fields::CEIL);
    const std::string floorText = fieldText(fields::FLOOR);
    const std::string lastText = fieldText(fields::LAST);
    const std::string openText = fieldText(fields::OPEN);
    const std::string prevText = fieldText(fields::PREV);
    const double matchType = quote->GetValue(fields::MATCHTYPE);
    // The lowest bit of the match type plus 1: 0 gives 1, and 1 or 3 gives 2. A missing or too
    // large value gives 15 and is not cast, as the cast would be undefined beyond 32 bits.
    const std::uint32_t mark =
        std::isnan(matchType) || matchType >= 4294967295.0 ? 15u : (static_cast<std::uint32_t>(matchType) & 1u) + 1u;

    const int rows = GridQuote->RowCount();
    // The centre's grid row. With 21 rows it is 19 / 2 + 1 = 10: rows 1 to 10 are filled upwards
    // from the centre, 11 to 19 downwards, and row 20 is the footer. With 20 rows there are 10
    // above, centre included, and 8 below.
    const int c = (rows - 2) / 2 + 1;
    const double centreValue = p;
    TPriceItem* lastItem = nullptr;
    // One new row: its flags in the order the marks override each other.
    const auto makeItem = [&](const std::string& key, const std::string& display, bool& beyond,
                              const std::string& limitText, std::uint32_t limitFlag) {
        auto* item = new TPriceItem;
        item->Key = key;
        item->Display = display;
        std::uint32_t flags = 0;
        // This assigns instead of adding, so it has to stay the first mark. lastItem hands the row
        // back to the loops, which turn it into an index.
        if (key == lastText) {
            flags = mark | priceflags::Last;
            lastItem = item;
        }
        if (key == openText)
            flags |= priceflags::Open;
        // The caller's beyond flag lives through one walk away from the centre: the row at the
        // limit gets the limit's flag and sets it, and the later rows of that walk are marked
        // Beyond.
        if (key == limitText) {
            beyond = true;
            flags |= limitFlag;
        } else if (beyond) {
            flags |= priceflags::Beyond;
        }
        // The market row lies past the limits, so it may just have been marked Beyond; the mask
        // clears the limit bits before its own are set. It gets no trend, since its key is no
        // price.
        if (key == kMarketRow) {
            flags = (flags & 0xF0FF) | priceflags::MarketRow;
        } else if (prevText != "--") {
            const int side = CompareWithPrevious(key, prevText);
            flags |= side > 0 ? priceflags::AbovePrevious : side < 0 ? priceflags::BelowPrevious : 0;
        }
        item->Flags = flags;
        return item;
    };

    // The upper half is made from the centre upwards, because the limit is met in that direction,
    // and is turned round afterwards so that the list runs from top to bottom.
    std::vector<TPriceItem*> upper;
    bool beyond = false;
    std::string previous;
    for (int r = c; r >= 1; --r) {
        std::string key;
        std::string display;
        if (symbol_->StockQuote && r == 1) {
            key = display = kMarketRow;
        } else {
            // The first step is 0 ticks: it only aligns the centre to the nearest valid price.
            // Each later row starts from the price before it, so a tick size that changes on the
            // way is followed.
            p = ticks.OffsetTicks(p, TTickBeat::AlignNearest, r == c ? 0 : 1);
            key = Fixed(p, d);
            // The key keeps the symbol's fixed decimals for matching, while the shown text takes
            // those of the tick at this price. The two texts of a row may differ, so look rows up
            // by Key.
            display = Fixed(p, ticks.GetTickDecimals(p));
        }
        // A step that leaves the price text unchanged adds no row. The list can thus be shorter
        // than the grid, and an item's grid row is its index plus 1, not r.
        if (key == previous)
            continue;
        previous = key;
        upper.push_back(makeItem(key, display, beyond, ceilText, priceflags::Ceiling));
    }
    priceItems_.assign(upper.rbegin(), upper.rend());
    // The index is taken after the reversal, since an item's place in upper is not its place in
    // the list.
    if (lastItem)
        lastPriceRow_ =
            static_cast<int>(std::find(priceItems_.begin(), priceItems_.end(), lastItem) - priceItems_.begin());

    lastItem = nullptr;
    // The centre's row already exists from the upper walk. If the centre is the floor price, the
    // rows below it start out beyond the limit.
    beyond = Fixed(centreValue, d) == floorText;
    p = centreValue;
    // The centre price counts as already shown, so a first step down that cannot move does not
    // repeat its row.
    previous = ticks.FormatPrice(centreValue, nullptr, false);
    for (int r = c + 1; r <= rows - 2; ++r) {
        std::string key;
        std::string display;
        if (symbol_->StockQuote && r == rows - 2) {
            key = display = kMarketRow;
        } else {
            p = ticks.OffsetTicks(p, TTickBeat::AlignNearest, -1);
            key = Fixed(p, d);
            display = Fixed(p, ticks.GetTickDecimals(p));
        }
        if (key == previous)
            continue;
        previous = key;
        priceItems_.push_back(makeItem(key, display, beyond, floorText, priceflags::Floor));
        // Cleared once used, or each further row would overwrite the index with its own.
        if (lastItem) {
            lastPriceRow_ = static_cast<int>(priceItems_.size()) - 1;
            lastItem = nullptr;
        }
    }
}

// Puts item i on grid row i + 1, below the header. It relies on BuildLadder having run just
// before, as the price cells keep plain pointers to the items.
void TFormFastTrader::ShowLadderRows()
{
    const int footer = GridQuote->RowCount() - 1;
    const int count = static_cast<int>(priceItems_.size());
    for (int i = 0; i < count && i + 1 < footer; ++i) {
        TPriceItem* item = priceItems_[std::size_t(i)];
        const int row = i + 1;
        // Colouring, the underline and clicks read the row's item from this cell, whichever column
        // they are about.
        GridQuote->SetObjects(2, row, item);
        GridQuote->SetCells(2, row, item->Display);
        // After a rebuild the new items have no sizes yet, so this also wipes the old book from
        // the row until ShowBookSizes runs.
        GridQuote->SetCells(1, row, item->BidSize);
        GridQuote->SetCells(3, row, item->AskSize);
        for (int col : {0, 1, 3, 4})
            GridQuote->SetObjects(col, row, nullptr);
        GridQuote->SetCells(0, row, "");
        GridQuote->SetCells(4, row, "");
    }
    // Rows left over when the list is shorter than the grid are emptied; without an item they take
    // no orders on a click.
    for (int row = count + 1; row < footer; ++row)
        for (int col = 0; col < kColumns; ++col) {
            GridQuote->SetCells(col, row, "");
            GridQuote->SetObjects(col, row, nullptr);
        }
    // Where the rows are on the screen, for those who drive the window from outside.
    const QPoint origin = GridQuote->mapToGlobal(QPoint(0, 0));
    const TRect first = GridQuote->CellRect(0, 1);
    Trace("rows " +
              (count ? priceItems_.front()->Display + " .. " + priceItems_.back()->Display : std::string("none")) +
              " centre " + symbol_->CenterPrice + " grid " + std::to_string(origin.x() + first.Left) + "," +
              std::to_string(origin.y() + first.Top) + " cell " + std::to_string(first.Right - first.Left) + "x" +
              std::to_string(first.Bottom - first.Top),
          &lastRowsTrace_);
}

// Finds the row of the last price by its key and moves the Last flag there without rebuilding.
// When the price lies on no row, the index becomes -1 and the mark disappears.
void TFormFastTrader::MarkLastPrice()
{
    TSymbol* quote = symbol_->QuoteWrapper();
    const double last = quote ? quote->GetValue(fields::LAST) : std::nan("");
    int k = -1;
    if (!std::isnan(last)) {
        const std::string key = Fixed(last, symbol_->Decimals);
        for (std::size_t i = 0; i < priceItems_.size(); ++i)
            if (priceItems_[i]->Key == key) {
                k = static_cast<int>(i);
                break;
            }
    }
    // Traced as a grid row, so 0 means that the price is on none of them.
    Trace("last row " + std::to_string(k + 1), &lastMarkTrace_);
    if (k != lastPriceRow_) {
        if (lastPriceRow_ >= 0 && lastPriceRow_ < static_cast<int>(priceItems_.size()))
            priceItems_[std::size_t(lastPriceRow_)]->Flags &= ~priceflags::Last;
        lastPriceRow_ = k;
        if (k >= 0)
            priceItems_[std::size_t(k)]->Flags |= priceflags::Last;
    }
    ShowLastPriceRow();
}

void TFormFastTrader::ShowLastPriceRow()
{
    // The mark colours the price cell and underlines every cell of its row: the row it left and
    // the row it reached are drawn again whole, also after a rebuild that left the texts of
    // their other cells as they were, so no line stays under a row the price left.
    const int row = lastPriceRow_ >= 0 ? lastPriceRow_ + 1 : -1;
    // Both are grid rows, one more than the index in priceItems_. A trade at the price already
    // marked needs no painting.
    if (row == shownLastRow_)
        return;
    for (int r : {shownLastRow_, row})
        if (r > 0 && r < GridQuote->RowCount())
            for (int col = 0; col < kColumns; ++col)
                GridQuote->RepaintCell(col, r);
    shownLastRow_ = row;
}

// Places each side in one pass: the levels run away from the best price just as the rows do, so
// each search starts behind the row found before. A level whose price has no row keeps -1 and is
// not shown.
void TFormFastTrader::ShowBookSizes()
{
    TSymbol* quote = symbol_->QuoteWrapper();
    const int count = static_cast<int>(priceItems_.size());
    const int footer = GridQuote->RowCount() - 1;
    const auto sizeText = [&](int id) { return quote->GetText(id).bytes; };
    const auto keyValue = [&](int index, double& value) {
        return PriceValue(priceItems_[std::size_t(index)]->Key, value);
    };
    // The size goes into the item as well as the cell, since ShowLadderRows fills the cells from
    // the items.
    const auto write = [&](int index, int col, const std::string& text) {
        TPriceItem* item = priceItems_[std::size_t(index)];
        (col == 1 ? item->BidSize : item->AskSize) = text;
        if (index + 1 < footer)
            GridQuote->SetCells(col, index + 1, text);
    };

    // Bids: highest first from the top of the list down.
    int levels[5] = {-1, -1, -1, -1, -1};
    int start = 0;
    int first = 0;
    if (symbol_->StockQuote) {
        // Row 0 of a stock is the market row. If market buys are waiting they hold the first
        // level, so its size goes there and the price search starts with the second level.
        start = 1;
        if (symbol_->BidHasMarketOrders && count > 0) {
            levels[0] = 0;
            first = 1;
        }
    }
    for (int k = first; k < 5 && start < count; ++k) {
        const double bid = quote->GetValue(fields::BID1 + k);
        if (std::isnan(bid))
            continue;
        const std::string bidText = Fixed(bid, symbol_->Decimals);
        double P = 0;
        PriceValue(bidText, P);
        for (int i = start; i < count; ++i) {
            double key = 0;
            // A key that is no number, as on the market row, is passed over.
            if (!keyValue(i, key))
                continue;
            const std::string keyText = priceItems_[std::size_t(i)]->Key;
            // Keys fall from here on, so a bid above this one can match no later row. With rows
            // 101, 100.5 and 100, a bid of 102 stops at once and stays unplaced, while 100.5
            // passes 101 and lands on the second row. start is unchanged, so the next level
            // searches from the same place.
            if (P > key && bidText != keyText)
                break;
            // The number is compared too, so "52.5" and "52.50" count as the same price.
            if (bidText == keyText || P == key) {
                levels[k] = i;
                start = i + 1;
                break;
            }
        }
    }
    for (int k = 0; k < 5; ++k)
        if (levels[k] >= 0)
            write(levels[k], 1, sizeText(fields::BIDSIZE1 + k));
    // Rows that held a level at the last call but hold none now are blanked. This is why the
    // placed indexes are kept and why BuildLadder resets them.
    for (int old : bidLevels_)
        if (old >= 0 && old < count && std::find(std::begin(levels), std::end(levels), old) == std::end(levels))
            write(old, 1, "");
    std::copy(std::begin(levels), std::end(levels), bidLevels_);

    // Asks: lowest first from the bottom of the list up.
    int askLevels[5] = {-1, -1, -1, -1, -1};
    // A stock's bottom row is its market row, so the price search starts one above it. From here
    // the asks mirror the bids: keys rise on the way up, and the search stops once a key is above
    // the ask.
    start = symbol_->StockQuote ? count - 2 : count - 1;
    first = 0;
    if (symbol_->StockQuote && symbol_->AskHasMarketOrders && count > 0) {
        // Waiting market sells take the first ask level, on the bottom row.
        askLevels[0] = count - 1;
        first = 1;
    }
    for (int k = first; k < 5 && start >= 0; ++k) {
        const double ask = quote->GetValue(fields::ASK1 + k);
        if (std::isnan(ask))
            continue;
        const std::string askText = Fixed(ask, symbol_->Decimals);
        double P = 0;
        PriceValue(askText, P);
        for (int i = start; i >= 0; --i) {
            double key = 0;
            if (!keyValue(i, key))
                continue;
            const std::string keyText = priceItems_[std::size_t(i)]->Key;
            if (P < key && askText != keyText)
                break;
            if (askText == keyText || P == key) {
                askLevels[k] = i;
                start = i - 1;
                break;
            }
        }
    }
    for (int k = 0; k < 5; ++k)
        if (askLevels[k] >= 0)
            write(askLevels[k], 3, sizeText(fields::ASKSIZE1 + k));
    for (int old : askLevels_)
        if (old >= 0 && old < count &&
            std::find(std::begin(askLevels), std::end(askLevels), old) == std::end(askLevels))
            write(old, 3, "");
    std::copy(std::begin(askLevels), std::end(askLevels), askLevels_);

    // The footer: the best levels' totals.
    const auto total = [&](int id) {
        const double v = quote->GetValue(id);
        // A missing or zero total, or one of 4294967295 and more, leaves the footer cell empty.
        return std::isnan(v) || v == 0 || v >= 4294967295.0 ? std::string() : Fixed(v, 0);
    };
    GridQuote->SetCells(1, footer, total(fields::BESTBIDVOLUME));
    GridQuote->SetCells(3, footer, total(fields::BESTASKVOLUME));
}

// ---- own orders and fills ----------------------------------------------------------------------

void TFormFastTrader::AddOrderReport(records::ReportEntry* entry, bool withFills)
{
    // Files one order under its price in orderRows_ and, if asked, its fills in fillRows_. It
    // changes the lists, and drops cells of a freed row, but places nothing; ShowOwnOrders does
    // that.
    const TOrderReport report(entry);
    records::EntrustRecord* main = report.GetEntrustRecord();
    if (!main)
        return;
    const TEntrust order(main);
    const std::string priceText = order.GetPrice().bytes;
    // The first character is cut off before the number is read. If no number remains, the order
    // gets no row, but its fills are still looked at.
    const std::string P = priceText.empty() ? std::string() : priceText.substr(1);
    double value = 0;
    const TTickBeat ticks(TOrdSym(report.GetLegSymbolRecord(0)).GetTickBeatRecord());
    if (PriceValue(P, value)) {
        std::string key;
        // A market order has no price to match, so it gets a key of its own by side, which
        // OrderRowIndex turns into the top or bottom row for a stock.
        if (value == 0 && order.GetPriceType() == "MKT")
            key = order.GetSide() == 'B' ? "S0:B" : "S0:S";
        else
            key = ticks.FormatPrice(value, nullptr, false);
        if (order.IsPriceChange() == 'Y' && (order.GetStatus() == 'Y' || order.GetStatus() == 'X')) {
            // The order moved to its new price: out of the row of its old one first.
            const int before = orderRows_->Count();
            // The row pointers are noted before the removal. Afterwards a row missing from the
            // list may only be compared by address, because it no longer exists.
            std::vector<TPriceWithReport*> rows;
            for (int i = 0; i < before; ++i)
                rows.push_back(static_cast<TPriceWithReport*>(orderRows_->Objects(i)));
            RemoveOrderReport(&order, orderRows_.get());
            if (orderRows_->Count() < before)
                for (TPriceWithReport* row : rows)
                    if (orderRows_->IndexOfObject(row) < 0) {
                        // That row was freed; its cells forget it.
                        for (int r = 1; r < GridQuote->RowCount() - 1; ++r)
                            for (int col : {0, 4})
                                if (GridQuote->Objects(col, r) == row) {
                                    GridQuote->SetObjects(col, r, nullptr);
                                    GridQuote->SetCells(col, r, "");
                                }
                    }
        }
        int index = -1;
        // There is one row object per price key: a further order at the same price joins it. The
        // false given to a new row marks it as orders, where AddFill passes true.
        if (orderRows_->Find(key, index))
            static_cast<TPriceWithReport*>(orderRows_->Objects(index))->AddReport(order);
        else
            orderRows_->AddObject(key, new TPriceWithReport(false, key, order));
    }
    if (!withFills)
        return;
    std::vector<records::EntrustRecord*> fills;
    // The callback takes a plain pointer as its context and the lambda captures nothing, so the
    // list travels through that pointer and is cast back inside.
    report.ForEachFill(
        [](void* item, void* list) {
            if (item)
                static_cast<std::vector<records::EntrustRecord*>*>(list)->push_back(
                    static_cast<records::EntrustRecord*>(item));
        },
        &fills);
    if (fills.empty())
        return;
    // A fill's price text may carry the order's flag character before the number.
    const auto fillPrice = [](const TEntrust& fill, double& price) {
        const std::string text = fill.GetPrice().bytes;
        // The whole text is tried first, then the text without its first character, so both forms
        // give the same price.
        return PriceValue(text, price) || (text.size() > 1 && PriceValue(text.substr(1), price));
    };
    // Characters 7 and 8 being "00" also mean one leg. The length is tested first because substr
    // throws when it starts past the end of a shorter text.
    const std::string compound = order.GetCompoundCode().bytes;
    // An order without a compound code has one leg.
    const bool oneLeg = compound.size() < 9 || compound.substr(7, 2) == "00";
    if (oneLeg) {
        for (records::EntrustRecord* f : fills) {
            const TEntrust fill(f);
            double price = 0;
            if (fillPrice(fill, price))
                AddFill(ticks.FormatPrice(price, nullptr, false), f);
        }
        return;
    }
    // For two legs the price shown is the second minus the first: 100 and 101.5 file the fill at
    // 1.5. Only the first leg's record is added, so a pair is counted once.
    for (records::EntrustRecord* f1 : fills) {
        const TEntrust leg1(f1);
        double p1 = 0;
        if (leg1.GetMatchQty() == 0 || leg1.GetLegNo() != 1 || !fillPrice(leg1, p1))
            continue;
        for (records::EntrustRecord* f2 : fills) {
            const TEntrust leg2(f2);
            if (leg2.GetMatchQty() == 0 || leg2.GetLegNo() != 2 || !(leg2.GetMatchKey() == leg1.GetMatchKey()))
                continue;
            double p2 = 0;
            if (fillPrice(leg2, p2))
                AddFill(ticks.FormatPrice(p2 - p1, nullptr, false), f1);
            // The first second-leg fill with the same match key ends the search, even when its
            // price could not be read.
            break;
        }
    }
}

// Gathers fills by price key like the orders, but in their own list, so that working and matched
// lots at one price stay apart.
void TFormFastTrader::AddFill(const std::string& key, records::EntrustRecord* fill)
{
    const TEntrust record(fill);
    int index = -1;
    if (fillRows_->Find(key, index))
        static_cast<TPriceWithReport*>(fillRows_->Objects(index))->AddReport(record);
    else
        fillRows_->AddObject(key, new TPriceWithReport(true, key, record));
}

// Returns an index into priceItems_, one less than the grid row, or -1 when the price is not on
// the ladder. For stocks the market key of buys goes to the top row and that of sells to the
// bottom one.
std::int32_t TFormFastTrader::OrderRowIndex(const std::string& key) const
{
    if (symbol_->StockQuote && key.find("S0:") != std::string::npos) {
        if (priceItems_.empty())
            return -1;
        return key == "S0:B" ? 0 : static_cast<int>(priceItems_.size()) - 1;
    }
    for (std::size_t i = 0; i < priceItems_.size(); ++i)
        if (priceItems_[i]->Key == key)
            return static_cast<int>(i);
    return -1;
}

// Works in a fixed order: clear the rows, hang orders and fills on the cells, write the texts,
// then the totals. The texts read the cell objects, so both kinds must be hung first.
void TFormFastTrader::ShowOwnOrders()
{
    const int footer = GridQuote->RowCount() - 1;
    // Quantities are divided by the trade unit to give lots, and a remainder is dropped: with a
    // unit of 1000, a quantity of 2500 shows as 2.
    const std::int64_t u = TradeUnit();
    for (int r = 1; r < footer; ++r) {
        for (int col : {0, 4}) {
            GridQuote->SetCells(col, r, "");
            GridQuote->SetObjects(col, r, nullptr);
        }
        GridQuote->SetObjects(1, r, nullptr);
        GridQuote->SetObjects(3, r, nullptr);
    }
    // An index of -1, or one that would fall on the footer or below, is not drawn; its lots still
    // count in the totals.
    const auto placeable = [&](int row) { return row >= 0 && row + 1 < footer; };
    for (int i = 0; i < orderRows_->Count(); ++i) {
        auto* row = static_cast<TPriceWithReport*>(orderRows_->Objects(i));
        // The index is kept until the next rebuild. One that is still -1 is looked up again at
        // each call.
        if (row->Row < 0)
            row->Row = OrderRowIndex(orderRows_->Strings(i));
        if (!placeable(row->Row))
            continue;
        // A side without working quantity gets no object, so a click on that cell finds nothing to
        // delete.
        GridQuote->SetObjects(0, row->Row + 1, row->BuyQty ? row : nullptr);
        GridQuote->SetObjects(4, row->Row + 1, row->SellQty ? row : nullptr);
    }
    for (int i = 0; i < fillRows_->Count(); ++i) {
        auto* row = static_cast<TPriceWithReport*>(fillRows_->Objects(i));
        if (row->Row < 0)
            row->Row = OrderRowIndex(fillRows_->Strings(i));
        if (!placeable(row->Row))
            continue;
        if (row->BuyQty)
            GridQuote->SetObjects(1, row->Row + 1, row);
        if (row->SellQty)
            GridQuote->SetObjects(3, row->Row + 1, row);
    }
    // Reads the matched lots through the objects just hung on columns 1 and 3 of the same row.
    const auto matched = [&](int col, int gridRow, bool buy) -> std::int64_t {
        auto* fill = static_cast<TPriceWithReport*>(GridQuote->Objects(col, gridRow));
        return fill ? (buy ? fill->BuyQty : fill->SellQty) / u : 0;
    };
    for (int i = 0; i < orderRows_->Count(); ++i) {
        auto* row = static_cast<TPriceWithReport*>(orderRows_->Objects(i));
        if (!placeable(row->Row))
            continue;
        const int g = row->Row + 1;
        for (const bool buy : {true, false}) {
            const std::int64_t lots = (buy ? row->BuyQty : row->SellQty) / u;
            // Three working and two matched lots give "3(2)", two matched alone give "(2)", and
            // nothing at all leaves the cell empty.
            std::string text = lots ? std::to_string(lots) : std::string();
            if (showMatchQty_)
                if (const std::int64_t m = matched(buy ? 1 : 3, g, buy))
                    text += "(" + std::to_string(m) + ")";
            GridQuote->SetCells(buy ? 0 : 4, g, text);
        }
    }
    if (showMatchQty_)
        for (int i = 0; i < fillRows_->Count(); ++i) {
            auto* row = static_cast<TPriceWithReport*>(fillRows_->Objects(i));
            if (!placeable(row->Row))
                continue;
            const int g = row->Row + 1;
            // Covers prices where lots were matched but no order on that side is working now; a
            // cell with a working order already has its text from the loop above.
            if (const std::int64_t lots = row->BuyQty / u; lots && !GridQuote->Objects(0, g))
                GridQuote->SetCells(0, g, "(" + std::to_string(lots) + ")");
            if (const std::int64_t lots = row->SellQty / u; lots && !GridQuote->Objects(4, g))
                GridQuote->SetCells(4, g, "(" + std::to_string(lots) + ")");
        }
    // The totals run over the whole lists, including prices that are off the ladder, so they can
    // exceed the sum of the visible rows.
    std::int64_t tb = 0, ts = 0, fb = 0, fs = 0;
    for (int i = 0; i < orderRows_->Count(); ++i) {
        auto* row = static_cast<TPriceWithReport*>(orderRows_->Objects(i));
        tb += row->BuyQty / u;
        ts += row->SellQty / u;
    }
    if (showMatchQty_)
        for (int i = 0; i < fillRows_->Count(); ++i) {
            auto* row = static_cast<TPriceWithReport*>(fillRows_->Objects(i));
            fb += row->BuyQty / u;
            fs += row->SellQty / u;
        }
    GridQuote->SetCells(0, footer, showMatchQty_ ? LotsText(tb) + "(" + LotsText(fb) + ")" : LotsText(tb));
    GridQuote->SetCells(4, footer, showMatchQty_ ? LotsText(ts) + "(" + LotsText(fs) + ")" : LotsText(ts));
    Trace("orders " + std::to_string(tb) + "/" + std::to_string(ts) + " filled " + std::to_string(fb) + "/" +
              std::to_string(fs),
          &lastOrdersTrace_);
    // The footer's objects are numbers in the guise of pointers and must not be dereferenced. The
    // mouse handler reads them to see whether a side has anything to delete.
    GridQuote->SetObjects(0, footer, reinterpret_cast<void*>(static_cast<std::intptr_t>(tb)));
    GridQuote->SetObjects(4, footer, reinterpret_cast<void*>(static_cast<std::intptr_t>(ts)));
}

// priceItems_ owns its items. The price cells still point at them, and painting reads those
// pointers, so the cells are cleared along with the list.
void TFormFastTrader::FreePriceItems()
{
    for (TPriceItem* item : priceItems_)
        delete item;
    priceItems_.clear();
    if (GridQuote)
        for (int r = 1; r < GridQuote->RowCount() - 1; ++r)
            GridQuote->SetObjects(2, r, nullptr);
}

// The lists hold the rows as untyped objects, so each is deleted before the list is cleared. The
// cells then drop their pointers, the footer included, which sets its lot counts to zero; the cell
// texts stay until the next redraw.
void TFormFastTrader::FreeOrderRows()
{
    for (TStringList* list : {orderRows_.get(), fillRows_.get()}) {
        if (!list)
            continue;
        for (int i = 0; i < list->Count(); ++i)
            delete static_cast<TPriceWithReport*>(list->Objects(i));
        list->Clear();
    }
    if (GridQuote)
        for (int r = 1; r < GridQuote->RowCount(); ++r)
            for (int col : {0, 1, 3, 4})
                GridQuote->SetObjects(col, r, nullptr);
}

// ---- scrolling ---------------------------------------------------------------------------------

void TFormFastTrader::ScrollLadder(int direction)
{
    // Moves the centre by one tick, up for +1 and down for -1. A centre of "--" is no number, so
    // an empty ladder does not scroll.
    double centre = 0;
    if (!symbol_ || !symbol_->HasBothRecords() || !PriceValue(symbol_->CenterPrice, centre))
        return;
    const TTickBeat ticks(TOrdSym(symbol_->OrderSymbolRecord).GetTickBeatRecord());
    const double moved = ticks.OffsetTicks(centre, TTickBeat::AlignNearest, direction);
    const std::string next = ticks.FormatPrice(moved, nullptr, false);
    if (ladder::CentreAtPriceLimit(*symbol_, moved, direction))
        return;
    // A step that leaves the price text as it was needs no rebuild. Otherwise the new text goes in
    // as a given centre, which works although the pointer is on the rows.
    if (next != symbol_->CenterPrice)
        RefreshLadder(next, false, false, false);
}

// ---- grid events -------------------------------------------------------------------------------

void TFormFastTrader::GridQuoteMouseWheelDown()
{
    // Both flags are needed to keep the rows where the wheel puts them: the first stops the
    // recentring of a ladder not yet anchored, the second the one for a last price off the rows.
    // With lastPriceInView_ on, the rows still recentre once the pointer leaves them.
    ladderAnchored_ = true;
    userScrolled_ = true;
    ScrollLadder(-1);
}

void TFormFastTrader::GridQuoteMouseWheelUp()
{
    ladderAnchored_ = true;
    userScrolled_ = true;
    ScrollLadder(+1);
}

void TFormFastTrader::GridQuoteMouseDown(TMouseButton button, int x, int y)
{
    if (!symbol_ || !symbol_->HasBothRecords())
        return;
    if (button == mbRight) {
        ladderAnchored_ = true;
        // A right click brings the ladder back to the market. Setting "--" makes RefreshLadder
        // rebuild even though the pointer is on the rows. With lastPriceInView_ on, the ladder
        // recentres by itself, so nothing is done.
        if (!lastPriceInView_) {
            symbol_->CenterPrice = "--";
            RefreshLadder("", false, false, false);
        }
        return;
    }
    if (button != mbLeft)
        return;
    int col = -1;
    int row = -1;
    if (!GridQuote->MouseToCell(x, y, col, row))
        return;
    const int footer = GridQuote->RowCount() - 1;
    // Turns the footer's object back into the lot count that ShowOwnOrders stored in it.
    const auto footerLots = [&](int c) { return reinterpret_cast<std::intptr_t>(GridQuote->Objects(c, footer)); };
    if (row == 0) {
        // The count is tested before the question, so the user is not asked when that side has no
        // working lots. The centre header goes straight to DeleteAllOrders, and the headers of
        // columns 1 and 3 do nothing.
        if (col == 0 && footerLots(0) != 0 && ConfirmDelete())
            BatchDeleteSide('B');
        else if (col == 2)
            DeleteAllOrders();
        else if (col == 4 && footerLots(4) != 0 && ConfirmDelete())
            BatchDeleteSide('S');
        return;
    }
    if (row >= footer)
        return;
    // The row's item is null on blank rows, and then the order columns below send nothing.
    const auto* item = static_cast<const TPriceItem*>(GridQuote->Objects(2, row));
    const bool marketRow = item && (item->Flags & priceflags::LimitMask) == priceflags::MarketRow;
    switch (col) {
    case 0:
    case 4: {
        auto* orders = static_cast<TPriceWithReport*>(GridQuote->Objects(col, row));
        const char side = col == 0 ? 'B' : 'S';
        if (orders && (side == 'B' ? orders->BuyQty : orders->SellQty) != 0 && ConfirmDelete())
            DeleteOrdersAtPrice(side, orders);
        break;
    }
    case 1:
    case 3: {
        const char side = col == 1 ? 'B' : 'S';
        if (!item)
            break;
        // The market row sends price kind 1 with no price text. Other rows send the text shown in
        // the price cell, so the order carries the price the user clicked on.
        if (marketRow)
            SendOrder(side, 1, "", '0', 0);
        else
            SendOrder(side, 0, GridQuote->Cells(2, row), '0', 0);
        break;
    }
    default:
        break;
    }
}

void TFormFastTrader::GridQuoteResize()
{
    const int w = GridQuote->viewport()->width();
    // Each column gets a fifth of the width, rounded down: 352 pixels give 70 each and leave 2
    // over.
    for (int c = 0; c < kColumns; ++c)
        GridQuote->SetColWidths(c, w * 70 / 350);
    const int m = GridQuote->CellMargin();
    const int h = static_cast<int>(QFontMetrics(GridQuote->font()).height() * 1.2 + 2 * m);
    // At least five rows: header, footer and three for prices. A client height of 418 with rows of
    // 20 gives 420 / 20 = 21.
    const int rows = std::max(5, (GridQuote->ClientHeight() + 2) / std::max(h, 1));
    if (rows == GridQuote->RowCount())
        return;
    // Cleared while the old row count still holds. In a taller grid the old footer would become a
    // price row and keep its totals, with lot counts where row pointers are expected.
    ClearLadderRows(1);
    GridQuote->SetRowCount(rows);
    GridQuote->SetDefaultRowHeight(h);
    GridQuote->SetFixedRows(1);
    GridQuote->SetFixedFooters(1);
    if (symbol_) {
        // The rows are rebuilt around the same centre, so resizing does not shift the ladder; "--"
        // becomes empty, which has a centre looked up anew.
        const std::string centre = symbol_->CenterPrice == "--" ? std::string() : symbol_->CenterPrice;
        RefreshLadder(centre, false, false, false);
    }
}

void TFormFastTrader::GridQuoteGetAlignment(int row, int, int& hAlign)
{
    if (row == GridQuote->RowCount() - 1)
        hAlign = taRightJustify;
}

// Gives the background and font by row kind first, then by column; for the price column the flags
// of the row's item decide.
void TFormFastTrader::GridQuoteGetCellColor(int row, int col, std::int32_t& brush, std::int32_t& font)
{
    if (col < 0 || col >= kColumns)
        return;
    const int footer = GridQuote->RowCount() - 1;
    if (row == 0) {
        brush = col <= 1 ? kColumnColours[0] : col == 2 ? clYellow : kColumnColours[4];
        return;
    }
    if (row == footer) {
        if (col == 1) {
            brush = kColumnColours[0];
            font = clRed;
        } else if (col == 3) {
            brush = kColumnColours[4];
            font = clGreen;
        } else {
            brush = clWindow;
        }
        return;
    }
    brush = kColumnColours[col];
    if (col == 1)
        font = clRed;
    else if (col == 3)
        font = clGreen;
    if (col != 2)
        return;
    const auto* item = static_cast<const TPriceItem*>(GridQuote->Objects(2, row));
    if (!item)
        return;
    // The limit kinds share one field, so a row has at most one of them, and each returns at once:
    // a last price at the ceiling stays white on red and is told by its underline alone.
    switch (item->Flags & priceflags::LimitMask) {
    case priceflags::Ceiling:
        brush = clRed;
        font = clWhite;
        return;
    case priceflags::Floor:
        brush = clGreen;
        font = clWhite;
        return;
    case priceflags::MarketRow:
        // The same flag marks both market rows, so the row number tells the top one, for buys,
        // from the bottom one.
        brush = row == 1 ? clMaroon : kDarkGreen;
        font = clWhite;
        return;
    case priceflags::Beyond:
        brush = clGray;
        font = clSilver;
        return;
    default:
        break;
    }
    if (item->Flags & priceflags::Last)
        brush = kLastColour;
    else if (item->Flags & priceflags::Open)
        brush = clWhite;
    // No trend bit means that the price equals the previous close or that there is none; the font
    // is then black.
    const std::uint32_t trend = item->Flags & priceflags::TrendMask;
    if (trend == priceflags::AbovePrevious)
        font = clRed;
    else if (trend == priceflags::BelowPrevious)
        font = clGreen;
    else if (trend == 0)
        font = clBlack;
}

void TFormFastTrader::GridQuoteDrawCell(int col, int row, const TRect& rect, QPainter* canvas)
{
    // Header and footer are left out, so the column 2 object read below is a row's item or null.
    if (!canvas || row <= 0 || row >= GridQuote->RowCount() - 1 || col < 0)
        return;
    const auto* item = static_cast<const TPriceItem*>(GridQuote->Objects(2, row));
    if (!item || !(item->Flags & priceflags::Last))
        return;
    // Called cell by cell, each call draws its piece of one line under the row. That is why
    // ShowLastPriceRow repaints whole rows when the mark moves.
    canvas->setPen(QPen(QColor(255, 0, 0), 1));
    canvas->drawLine(rect.Left, rect.Bottom - 1, rect.Right + 1, rect.Bottom - 1);
}
