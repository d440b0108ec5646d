// The fast day-trade window as a real widget under the offscreen platform, with a stock's quote
// and order records held in the test: the layout and its handlers, the ladder's rows, marks and
// colours around the centre, the centre without trades, the book levels on their rows, scrolling
// at the limits, the symbol entry's short texts, the saved state (the exchange word, accounts and
// settings versions, outside input) and the module as the host loads it (exports, Execute's one
// or two windows).
#include "modules/quickflip/formfasttrader.h"

#include "modules/ladderpro/shared/pointersymbol.h"
#include "testsupport/loadedladder.h"

#include "common/contracts/plugincontract.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "components/forms/formbuilder.h"
#include "platform/core/library.h"
#include "platform/core/meminifile.h"
#include "platform/core/streams.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/colors.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/edit.h"
#include "platform/core/stringlist.h"
#include "platform/ui/label.h"
#include "platform/ui/updown.h"
#include "platform/ui/vkeys.h"
#include "testsupport/elfsymbols.h"
#include "testsupport/testkit.h"
#include "testsupport/ticktable.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace formfasttrader_test {

namespace {

// Without the variable the path is "libs", which has no slash: `find_last_of` then gives `npos`
// and `substr` returns the whole string, so the folder is "libs" itself. With "/b/tests/libs" it
// is "/b/tests".
std::string TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    const std::string folder = libs ? libs : "libs";
    return folder.substr(0, folder.find_last_of('/'));
}

// Fixture for one shown window and the two records it reads. The window keeps pointers into
// `quote_` and `order_`, so a test changes a field and calls `RefreshLadder` to make the window
// see it. TearDown frees the window before the members go, so those pointers never outlive their
// records.
class TraderWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        form_ = CreateForm<TFormFastTrader>(Application);
        form_->resize(370, 640);
        form_->show();
        // The twelve rows set next are what the tests count on: row 0 is the header, rows 1 and 10
        // the market rows, row 6 the centre and row 11 the footer.
        ASSERT_TRUE(plat::test::PumpUntil([&] { return form_->isVisible(); }));
        // Twelve rows: ten body rows between the header and the footer.
        form_->GridQuote->SetRowCount(12);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion in SetUp, when there may be no window yet.
        if (form_)
            form_->Free();
    }

    // The stock 2330 with both records on the exchange's tick bands, the last price, the limits
    // and the previous close given (NaN: no value).
    void Hold(double last, double ceil, double floor, double prev)
    {
        // Zeroing comes first, so that the key and the name are terminated and zero behind their
        // ends after the copies below.
        std::memset(&quote_, 0, sizeof quote_);
        // A double with all bits set is a NaN, the records' "no value". Every price a test does
        // not give, bid, ask and book included, therefore counts as absent; a zero there would be
        // a price.
        std::memset(reinterpret_cast<char*>(&quote_) + records::kQuoteValuesBegin, 0xFF,
                    records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        // The two halves of the exchange word: a state saved with this key says 0xFFFF0001, `sexc`
        // in the upper 16 bits and `exc` in the lower.
        quote_.Key.exc = 1;
        quote_.Key.sexc = 0xFFFF;
        std::strcpy(quote_.Key.sno, "2330");
        std::strcpy(quote_.name, "TSMC");
        relation_ = {};
        // Both records point to the same tick entry, so the quote side and the order side step
        // prices alike.
        relation_.TickSize = &ticks_.entry;
        quote_.Relation = &relation_;
        quote_.LAST = last;
        quote_.CEIL = ceil;
        quote_.FLOOR = floor;
        quote_.PREV = prev;
        quote_.UpdateCount = 1;
        order_ = {};
        order_.Key = quote_.Key;
        order_.TradeUnit = 1000;
        order_.TickBeat = &ticks_.entry;
        // With this code the ladder test expects 可現股當沖 on the day-trade label.
        order_.StatusChar = '3';
        TPointerSymbol next;
        next.Key = quote_.Key;
        next.QuoteRecord = &quote_;
        next.OrderSymbolRecord = &order_;
        form_->AttachSymbol(next);
    }
    // The texts of column 2, rows 1 to 10.
    std::vector<std::string> Prices() const
    {
        // Includes both market rows and leaves out the header (row 0) and the footer (row 11).
        std::vector<std::string> prices;
        for (int r = 1; r <= 10; ++r)
            prices.push_back(form_->GridQuote->Cells(2, r));
        return prices;
    }
    std::uint32_t Flags(int row) const
    {
        // Column 2 carries a `TPriceItem` behind each price cell. All bits set stands for a row
        // without an item, which keeps it apart from an item whose flags are 0.
        const auto* item = static_cast<const TPriceItem*>(form_->GridQuote->Objects(2, row));
        return item ? item->Flags : 0xFFFFFFFF;
    }
    // Names the pair's type for the comparisons: a braced pair cannot be written straight into an
    // EXPECT_EQ argument.
    static std::pair<std::int32_t, std::int32_t> Pair(std::int32_t brush, std::int32_t font) { return {brush, font}; }
    std::pair<std::int32_t, std::int32_t> Colours(int row, int col) const
    {
        // The -1 shows a colour the handler left untouched. Mind the order of arguments: this
        // handler takes row, then column, while `Cells` and `CellRect` take column, then row.
        std::int32_t brush = -1, font = -1;
        form_->GridQuoteGetCellColor(row, col, brush, font);
        return {brush, font};
    }

    // Declared first, so the application root exists before SetUp makes the window and is removed
    // after every other member.
    plat::test::TempAppRoot root_;
    TFormFastTrader* form_ = nullptr;
    // The steps the expected rows rely on: 0.01 below 10.00 and 0.05 from 10.00 up.
    ticktest::TickTable ticks_{2};
    records::TSymbolRelation relation_{};
    records::TQuoteSymbolRecord quote_{};
    records::SymbolRecord order_{};
};

TEST_F(TraderWindow, OpensWithItsLayoutAndEveryHandlerBound)
{
    // 商品名稱 holds the place of the symbol's code and name until one is attached; `Hold` turns it
    // into "2330 TSMC".
    EXPECT_EQ("快速當沖 : 商品名稱", form_->Caption());
    EXPECT_EQ(std::string("v") + TFormFastTrader::kVersion, form_->LabelVersion->Caption());
    // A handler named in the layout but not bound would otherwise show only as a control that does
    // nothing.
    EXPECT_TRUE(formbuilder::UnboundHandlers(form_).empty());
    const char* headers[] = {"刪買進", "市場買", "全刪", "市場賣", "刪賣出"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(headers[c], form_->GridQuote->Cells(c, 0));
    EXPECT_EQ("成交", form_->GridPosition->Cells(0, 0));
    EXPECT_EQ("今餘", form_->GridPosition->Cells(2, 3));
    EXPECT_EQ("--", form_->GridBoard->Cells(0, 1));
    EXPECT_FALSE(form_->CheckBoxLastPriceInView->isVisible());
    EXPECT_EQ(1, form_->UpDownQty->Min());
    // The up-down's range is also the range of typed quantities: the order test types 500 and is
    // refused.
    EXPECT_EQ(499, form_->UpDownQty->Max());
    // Without BookKeep its set-up answers empty: both confirmations are on.
    EXPECT_TRUE(form_->ConfirmOrders());
    EXPECT_TRUE(form_->ConfirmDeletes());
    // The quantity buttons share the space right of the up-down.
    form_->BtnQty10->click();
    EXPECT_EQ("10", form_->EditOrderQty->Text());
}

TEST_F(TraderWindow, TwelveRowsCentreOnTheLastPriceBetweenTwoMarketRows)
{
    // The last price takes row 6. Four ticks of 0.05 above it reach 10.70 in row 2, three below
    // reach 10.35 in row 9, and the market rows close both ends.
    Hold(10.50, 11.55, 9.45, 10.45);
    EXPECT_EQ((std::vector<std::string>{"市價", "10.70", "10.65", "10.60", "10.55", "10.50", "10.45", "10.40", "10.35",
                                        "市價"}),
              Prices());
    EXPECT_EQ("10.50", form_->Symbol()->CenterPrice);
    EXPECT_TRUE(form_->LadderAnchored());
    // `LastPriceRow` counts body rows from 0, so it is one less than the grid row.
    EXPECT_EQ(5, form_->LastPriceRow()) << "the item of grid row 6";
    EXPECT_EQ(priceflags::MarketRow, Flags(1) & priceflags::LimitMask);
    EXPECT_EQ(priceflags::MarketRow, Flags(10) & priceflags::LimitMask);
    EXPECT_EQ(priceflags::Last | 15u, Flags(6) & 0xFF) << "no match kind yet";
    // The trend compares each row's price with the previous close of 10.45: 10.70 is above, 10.45
    // itself gets no trend bit, 10.40 is below.
    EXPECT_EQ(priceflags::AbovePrevious, Flags(2) & priceflags::TrendMask);
    EXPECT_EQ(0u, Flags(7) & priceflags::TrendMask) << "10.45 is the previous close";
    EXPECT_EQ(priceflags::BelowPrevious, Flags(8) & priceflags::TrendMask);
    // The market rows: maroon on top, dark green below; the last price's row.
    EXPECT_EQ(Pair(clMaroon, clWhite), Colours(1, 2));
    EXPECT_EQ(Pair(0x4000, clWhite), Colours(10, 2));
    EXPECT_EQ(49344, Colours(6, 2).first);
    EXPECT_EQ(Pair(14803455, clRed), Colours(3, 1));
    EXPECT_EQ(Pair(15269868, clGreen), Colours(3, 3));
    EXPECT_EQ(clYellow, Colours(0, 2).first);
    // Only the leading digit is compared, so the number of decimals on the board is left open
    // here.
    EXPECT_EQ("1", form_->GridBoard->Cells(0, 1).substr(0, 1));
    EXPECT_EQ("可現股當沖", form_->LabelDayTradeStock->Caption());
    EXPECT_EQ("快速當沖 : 2330 TSMC", form_->Caption());

    // The picture is for looking at: nothing compares it, and the result of `save` does not decide
    // the test.
    QImage shot(form_->size(), QImage::Format_ARGB32);
    form_->render(&shot);
    shot.save(QString::fromStdString(TestsFolder() + "/quickflip_ladder.png"));
}

TEST_F(TraderWindow, AtTheCeilingTheRowsAboveAreGrayAndTheCeilingRowRed)
{
    // With the last price on the ceiling, rows 2 to 5 lie one to four ticks past it, where no
    // order price is valid.
    Hold(11.55, 11.55, 9.45, 10.50);
    EXPECT_EQ("11.55", form_->GridQuote->Cells(2, 6));
    EXPECT_EQ(priceflags::Ceiling, Flags(6) & priceflags::LimitMask);
    EXPECT_EQ(Pair(clRed, clWhite), Colours(6, 2));
    for (int r = 2; r <= 5; ++r) {
        EXPECT_EQ(priceflags::Beyond, Flags(r) & priceflags::LimitMask) << r;
        EXPECT_EQ(Pair(clGray, clSilver), Colours(r, 2)) << r;
    }
    EXPECT_EQ(priceflags::MarketRow, Flags(1) & priceflags::LimitMask) << "the market row stays a market row";
    // Scrolling stops one tick below the ceiling and one above the floor.
    form_->GridQuoteMouseWheelUp();
    EXPECT_EQ("11.55", form_->Symbol()->CenterPrice);
    // The last price changes without a refresh, to show that the wheel steps from the ladder's
    // centre and not from the trade: 11.55 goes to 11.50, far from 9.50.
    quote_.LAST = 9.50;
    form_->GridQuoteMouseWheelDown();
    EXPECT_EQ("11.50", form_->Symbol()->CenterPrice);
    // A price text as first argument puts the centre there directly. 9.46 is one 0.01 tick above
    // the floor, so the next step down would reach 9.45 and is refused, while a step up gives
    // 9.47.
    form_->RefreshLadder("9.46", false, false, false);
    form_->GridQuoteMouseWheelDown();
    EXPECT_EQ("9.46", form_->Symbol()->CenterPrice) << "9.45 is the floor";
    form_->GridQuoteMouseWheelUp();
    EXPECT_EQ("9.47", form_->Symbol()->CenterPrice);
}

TEST_F(TraderWindow, WithoutATradeTheLadderCentresOnBidAskOrPreviousAndFollowsEveryQuote)
{
    // Last and previous are NaN here, and `Hold` leaves bid and ask NaN too, so no price is left
    // to centre on.
    Hold(std::nan(""), 11.55, 9.45, std::nan(""));
    EXPECT_EQ("--", form_->Symbol()->CenterPrice);
    EXPECT_EQ("", form_->GridQuote->Cells(2, 6)) << "nothing to centre on: an empty ladder";
    struct Case {
        double bid, ask, prev;
        const char* centre;
    };
    // The order of choice without a trade: bid, then ask, then previous close. Each case removes
    // the price that won before it.
    const Case cases[] = {{10.20, 10.25, 10.00, "10.20"}, {NAN, 10.25, 10.00, "10.25"}, {NAN, NAN, 10.00, "10.00"}};
    for (const Case& c : cases) {
        quote_.BID = c.bid;
        quote_.ASK = c.ask;
        quote_.PREV = c.prev;
        // An empty centre text leaves the choice of centre to the window. As nothing anchors the
        // ladder yet, every call may move it.
        form_->RefreshLadder("", true, false, false);
        EXPECT_EQ(c.centre, form_->Symbol()->CenterPrice);
        EXPECT_EQ(c.centre, form_->GridQuote->Cells(2, 6));
        EXPECT_FALSE(form_->LadderAnchored()) << "no trade anchors it yet";
    }
    // The first trade moves the centre from 10.00 to 10.05 and anchors the ladder, so later trades
    // on a visible row leave the rows where they are.
    quote_.LAST = 10.05;
    form_->RefreshLadder("", true, false, false);
    EXPECT_EQ("10.05", form_->Symbol()->CenterPrice);
    EXPECT_TRUE(form_->LadderAnchored());
    // Anchored, a new trade only moves the mark; the row it left and the row it reached are
    // drawn again in every column, so the underline goes with it.
    std::set<std::pair<int, int>> redrawn;
    TAdvStringGrid* grid = form_->GridQuote;
    // Collects the cells the grid's model reports as changed. The lambda holds references to
    // locals of this test, so it is disconnected before they go.
    const auto connection = QObject::connect(grid->model(), &QAbstractItemModel::dataChanged,
                                             [&](const QModelIndex& from, const QModelIndex& to) {
                                                 // The model's rows start below the fixed header,
                                                 // hence the one added to get grid rows.
                                                 for (int r = from.row(); r <= to.row(); ++r)
                                                     for (int c = from.column(); c <= to.column(); ++c)
                                                         redrawn.insert({r + (grid->FixedRows() > 0 ? 1 : 0), c});
                                             });
    quote_.LAST = 10.10;
    form_->RefreshLadder("", true, false, false);
    QObject::disconnect(connection);
    EXPECT_EQ("10.05", form_->Symbol()->CenterPrice);
    // Around 10.05 in row 6, the price 10.10 is in grid row 5, counted from 0 as 4.
    EXPECT_EQ(4, form_->LastPriceRow());
    EXPECT_TRUE(Flags(5) & priceflags::Last);
    EXPECT_FALSE(Flags(6) & priceflags::Last);
    for (int row : {5, 6})
        for (int col = 0; col < 5; ++col)
            EXPECT_TRUE(redrawn.count({row, col})) << "row " << row << " column " << col;
    // The right button centres on it once more.
    const TRect cell = form_->GridQuote->CellRect(2, 3);
    // The place of the click does not matter for the centre: row 3 shows 10.20, yet the ladder
    // centres on the last price, 10.10.
    form_->GridQuoteMouseDown(mbRight, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
    EXPECT_EQ("10.10", form_->Symbol()->CenterPrice);
    // A trade on none of the rows shown (a small window shows few) centres the rows on it; once
    // the wheel moved them, they stay where the user put them.
    quote_.LAST = 10.60;
    // Around 10.10 the rows run from 10.30 down to 9.99, so 10.60 is on none of them and the
    // anchored ladder moves after all.
    form_->RefreshLadder("", true, false, false);
    EXPECT_EQ("10.60", form_->Symbol()->CenterPrice) << "the trade left every row";
    EXPECT_TRUE(Flags(6) & priceflags::Last);
    form_->GridQuoteMouseWheelUp();
    EXPECT_EQ("10.65", form_->Symbol()->CenterPrice);
    // Around 10.65 the top price row is 10.85, so 11.00 is off the rows as well. Only the wheel
    // before it makes the difference from the case above.
    quote_.LAST = 11.00;
    form_->RefreshLadder("", true, false, false);
    EXPECT_EQ("10.65", form_->Symbol()->CenterPrice) << "the user's wheel put the rows there";
    form_->GridQuoteMouseDown(mbRight, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
    EXPECT_EQ("11.00", form_->Symbol()->CenterPrice);
    // The right button ended the hold of the wheel. Around 11.00 the lowest price row is 10.85, so
    // 10.60 is out of view and is followed again.
    quote_.LAST = 10.60;
    form_->RefreshLadder("", true, false, false);
    EXPECT_EQ("10.60", form_->Symbol()->CenterPrice) << "centred on the last again, the rows follow it once more";
    // A rebuild around another centre moves the last price's row: both rows are drawn again in
    // every column, also where their texts stayed.
    redrawn.clear();
    const auto again = QObject::connect(grid->model(), &QAbstractItemModel::dataChanged,
                                        [&](const QModelIndex& from, const QModelIndex& to) {
                                            for (int r = from.row(); r <= to.row(); ++r)
                                                for (int c = from.column(); c <= to.column(); ++c)
                                                    redrawn.insert({r + (grid->FixedRows() > 0 ? 1 : 0), c});
                                        });
    // With 10.50 in the centre, the last price 10.60 is two ticks up and its mark goes from row 6
    // to row 4. Texts alone would not report every column of both rows.
    form_->RefreshLadder("10.50", false, false, false);
    QObject::disconnect(again);
    EXPECT_TRUE(Flags(4) & priceflags::Last);
    for (int row : {4, 6})
        for (int col = 0; col < 5; ++col)
            EXPECT_TRUE(redrawn.count({row, col})) << "row " << row << " column " << col;
}

TEST_F(TraderWindow, BookLevelsAcrossAPowerOfTenLandOnTheirRows)
{
    // Above 10.00 the rows step by 0.05 and below it by 0.01, so a row cannot be found by dividing
    // a price distance by one tick size.
    Hold(10.00, 11.00, 9.00, 10.00);
    EXPECT_EQ(
        (std::vector<std::string>{"市價", "10.20", "10.15", "10.10", "10.05", "10.00", "9.99", "9.98", "9.97", "市價"}),
        Prices());
    // Each level is bid price, ask price, bid size, ask size. Bids 9.90 and 9.89 lie below the
    // last row, 9.97, and ask 10.25 above the first, 10.20, so these three have no row.
    quote_.Book[0] = {10.00, 10.05, 11, 21};
    quote_.Book[1] = {9.99, 10.10, 12, 22};
    quote_.Book[2] = {9.98, 10.15, 13, 23};
    quote_.Book[3] = {9.90, 10.20, 14, 24};
    quote_.Book[4] = {9.89, 10.25, 15, 25};
    // These tests set the last flag when the book has changed and the second when a trade or quote
    // has.
    form_->RefreshLadder("", false, false, true);
    const std::vector<std::pair<int, const char*>> bids = {{6, "11"}, {7, "12"}, {8, "13"}, {9, ""}};
    for (const auto& [row, size] : bids)
        EXPECT_EQ(size, form_->GridQuote->Cells(1, row)) << row;
    const std::vector<std::pair<int, const char*>> asks = {{5, "21"}, {4, "22"}, {3, "23"}, {2, "24"}, {6, ""}};
    for (const auto& [row, size] : asks)
        EXPECT_EQ(size, form_->GridQuote->Cells(3, row)) << row;
    // The footer adds up all five levels, those without a row included: 11 + 12 + 13 + 14 + 15 =
    // 65 bids and 21 + 22 + 23 + 24 + 25 = 115 asks.
    EXPECT_EQ("65", form_->GridQuote->Cells(1, 11));
    EXPECT_EQ("115", form_->GridQuote->Cells(3, 11));
    // A level that leaves the book clears its row.
    quote_.Book[1].Bid = std::nan("");
    // Only the price became NaN and the size 12 is still in the record: a level counts by its
    // price, not by its size.
    form_->RefreshLadder("", false, false, true);
    EXPECT_EQ("", form_->GridQuote->Cells(1, 7));
    // Market orders at the best bid show on the top market row.
    form_->Symbol()->BidHasMarketOrders = true;
    form_->RefreshLadder("", false, false, true);
    EXPECT_EQ("11", form_->GridQuote->Cells(1, 1));
}

TEST_F(TraderWindow, ShortSymbolTextsDoNothingAndTheFooterShowsNoOrders)
{
    // An accepted code empties the entry, so the text still standing there shows that Enter was
    // not acted on.
    form_->EditSymbol->SetText("123");
    WORD key = VK_RETURN;
    form_->EditSymbolKeyDown(form_->EditSymbol, key, {});
    EXPECT_EQ("123", form_->EditSymbol->Text());
    Hold(10.50, 11.55, 9.45, 10.45);
    // The footer shows the working quantity with the matched one in brackets, "--" for none. The
    // check box takes the brackets away, and the quantity stays.
    EXPECT_EQ("--(--)", form_->GridQuote->Cells(0, 11));
    form_->CheckBoxShowMatchQty->click();
    EXPECT_FALSE(form_->ShowMatchQty());
    EXPECT_EQ("--", form_->GridQuote->Cells(0, 11));
    EXPECT_EQ("--", form_->GridQuote->Cells(4, 11));
    // No account: clicks send nothing and ask nothing.
    plat::test::MessageBoxRecorder boxes(IDYES);
    // A buy cell on a price row, where a click would order if there were an account. The count of
    // 0 boxes covers this click and the delete of all orders.
    const TRect cell = form_->GridQuote->CellRect(1, 4);
    form_->GridQuoteMouseDown(mbLeft, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
    form_->DeleteAllOrders();
    EXPECT_EQ(0, boxes.Count());
}

// ---- saved state -------------------------------------------------------------------------------

std::string Exported(TFormFastTrader* form)
{
    TMemIniFile ini("");
    form->WriteState(ini);
    TStringList lines;
    ini.GetStrings(&lines);
    return lines.Text();
}

// The way back from `Exported`: the text becomes lines, the lines an ini in memory, and the window
// reads that. No file is involved, so a test can hand in any text.
void Import(TFormFastTrader* form, const std::string& text)
{
    TStringList lines;
    lines.SetText(text);
    TMemIniFile ini("");
    ini.SetStrings(&lines);
    form->ReadState(ini);
}

TEST_F(TraderWindow, TheSavedStateCarriesTheExchangeWordAndReadsItBack)
{
    Hold(10.50, 11.55, 9.45, 10.45);
    form_->UpDownQty->SetPosition(7);
    const std::string text = Exported(form_);
    EXPECT_NE(std::string::npos, text.find("ClassName=TFormFastTrader"));
    EXPECT_NE(std::string::npos, text.find("ConfigVersion=20200525"));
    EXPECT_NE(std::string::npos, text.find("Exchange=0xFFFF0001"));
    EXPECT_NE(std::string::npos, text.find("Symbol=2330"));
    EXPECT_NE(std::string::npos, text.find("OrderQuantity=7"));
    EXPECT_EQ(std::string::npos, text.find("[LastOrderAccount]")) << "no account, no remembered key";

    // The second window has no records attached, so what it shows of the symbol can only come from
    // the text.
    TFormFastTrader* other = CreateForm<TFormFastTrader>(Application);
    Import(other, text);
    EXPECT_EQ(1, other->Symbol()->Key.exc);
    EXPECT_EQ(0xFFFF, other->Symbol()->Key.sexc);
    EXPECT_STREQ("2330", other->Symbol()->Key.sno);
    EXPECT_EQ(7, other->UpDownQty->Position());
    // This window is not the fixture's, so the test frees it. The checks above are EXPECTs, which
    // let the test run on to this line.
    other->Free();
}

TEST_F(TraderWindow, AnotherClassOrVersionIsIgnoredWholeAndBadKeysAreRefused)
{
    struct Case {
        std::string text;
        // 0 is expected where no symbol was taken.
        std::uint16_t exchange;
        const char* branch;
        bool topMost;
    };
    // TopMost=1 is the witness in every case: it stays off when class or version turns the whole
    // state away, and comes on when only a single key is refused.
    const std::string head = "[System]\nClassName=TFormFastTrader\nConfigVersion=20200525\n[Property]\nTopMost=1\n";
    const std::string account = "[LastOrderAccount]\nBranchNo=9A95\nAccount=1111111\nAcctType=84\n";
    // In the case with 0x00020002 the lower 16 bits give exchange 2. The twenty digits do not fit
    // the key's code field, so that symbol is refused whole, exchange included.
    const std::vector<Case> cases = {
        {"[System]\nClassName=TPointExpertForm\nConfigVersion=20200525\n[Property]\nTopMost=1\n", 0, "", false},
        {"[System]\nClassName=TFormFastTrader\nConfigVersion=20190101\n[Property]\nTopMost=1\n", 0, "", false},
        // A value that is no integer leaves the symbol unset; the rest is read.
        {(head + "[LastSymbol]\nExchange=0xZZ\nSymbol=2330\n" + account), 0, "9A95", true},
        {(head + "[LastSymbol]\nExchange=1\nSymbol=" + std::string(20, '9') + "\n" + account), 0, "9A95", true},
        {(head + "[LastSymbol]\nExchange=0x00020002\nSymbol=TXF\n" + account), 2, "9A95", true},
        // A branch longer than its field is dropped, never cut into another one.
        {(head + "[LastOrderAccount]\nBranchNo=" + std::string(16, 'B') + "\nAccount=1111111\n"), 0, "", true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // A fresh window for each case, so nothing read by one can pass for a result of the next.
        TFormFastTrader* form = CreateForm<TFormFastTrader>(Application);
        Import(form, cases[i].text);
        EXPECT_EQ(cases[i].exchange, form->Symbol()->Key.exc) << i;
        EXPECT_STREQ(cases[i].branch, form->RememberedAccount().BranchCode) << i;
        EXPECT_EQ(cases[i].topMost, form->TopMost()) << i;
        // The remembered account is written out again with its type although no such account is
        // logged in; otherwise saving before a login would lose it.
        if (std::string(cases[i].branch) == "9A95") {
            EXPECT_NE(std::string::npos, Exported(form).find("AcctType=84")) << i;
        }
        form->Free();
    }
}

// ---- the module as the host loads it -----------------------------------------------------------

class QuickFlipModule : public ladder::test::LoadedLadder {
protected:
    // The library's name and the name of its exported window pointer, which the tests read through
    // `shared_`.
    QuickFlipModule() : LoadedLadder("QuickFlip", "FormFastTrader") { }
};

TEST_F(QuickFlipModule, ExportsItsEntryPointsAndReusesTheLaunchWindow)
{
    // Read from the built library itself. The sets must be equal, so an extra export fails the
    // test as much as a missing one.
    const std::set<std::string> names = plat::test::DefinedDynamicSymbols(root_.Path() + "/ChildForms/QuickFlip.so");
    EXPECT_EQ((std::set<std::string>{"ChildCreate", "ChildDestroy", "Execute", "ExportParam", "FormFastTrader",
                                     "GoSleep", "ImportParam", "Initialize", "ShortCutEvent", "Terminate", "WakeUp"}),
              names);
    TForm* first = Execute("");
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, Execute(""));
    EXPECT_EQ(first, *shared_);
    // CL_NEWWINDOW=1 asks for a window of its own; the shared pointer stays on the first, which
    // later launches reuse.
    TForm* other = Execute("CL_NEWWINDOW=1");
    ASSERT_NE(nullptr, other);
    EXPECT_NE(first, other);
    EXPECT_EQ(first, *shared_);
    // Terminate saves the state to Config and frees the window; the next launch makes a new one.
    made_.erase(std::find(made_.begin(), made_.end(), first));
    // The window was taken out of `made_` just before, so the fixture's list keeps no pointer to a
    // window that Terminate has freed.
    terminate_(first);
    EXPECT_EQ(nullptr, *shared_);
    // Read after the window is gone: Terminate has to save before it frees, and clears the shared
    // pointer only because this was the launch window.
    TMemIniFile saved(root_.Path() + "/Config/QuickFlip.ini");
    EXPECT_EQ("TFormFastTrader", saved.ReadString("System", "ClassName", ""));
    EXPECT_NE(nullptr, Execute(""));
}

TEST_F(QuickFlipModule, ASavedStateOfAnotherVersionOpensWithTheDefaults)
{
    root_.Write("Config/QuickFlip.ini",
                "[System]\nClassName=TFormFastTrader\nConfigVersion=20200525\n[Property]\n"
                "Caption=我的當沖\n");
    // The launch names the window too, but a saved caption of the right version wins over CL_NAME.
    TForm* form = Execute("CL_NAME=夜盤");
    ASSERT_NE(nullptr, form);
    EXPECT_EQ("我的當沖 : 商品名稱", form->Caption());
    // The window has to go before the next launch: a living launch window is reused, and the
    // rewritten file would not be read.
    childDestroy_(form);
    made_.clear();
    root_.Write("Config/QuickFlip.ini",
                "[System]\nClassName=TFormFastTrader\nConfigVersion=20100101\n[Property]\n"
                "Caption=我的當沖\n");
    // The version does not match, so the saved caption is ignored with the rest and the name from
    // the launch shows.
    form = Execute("CL_NAME=夜盤");
    EXPECT_EQ("夜盤 : 商品名稱", form->Caption());
}

} // namespace

} // namespace formfasttrader_test
