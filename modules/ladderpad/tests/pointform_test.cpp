// The ladder window as a real widget under the offscreen platform, on a symbol the test holds:
// its layout and screenshot, the rows around the centre, the centre's choice, scrolling and
// recentring, the tickets the clicks and buttons send (codes, kinds, limits and refusals), the
// own working orders and fills by price, deletes, close-out, the floating profit, the quantity
// strip, the symbol set, the selector's owner and the saved state.
#include "modules/ladderpad/ladderrules.h"
#include "modules/ladderpad/pointform.h"
#include "modules/ladderpad/tests/padfixture.h"
#include "modules/ladderpro/shared/pointersymbol.h"
#include "modules/ladderpro/shared/pricewithreport.h"

#include "common/contracts/ordernotices.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/orders/orderform.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/formsymbolselector.h"
#include "common/forms/stalebanner.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "components/colorbutton.h"
#include "components/forms/formbuilder.h"
#include "components/message.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/colors.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "testsupport/pythonini.h"

#include <QtWidgets/QLabel>
#include <QtGui/QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <set>

#include <cmath>
#include <filesystem>
#include <fstream>

// Drives a real ladder window and checks what reaches the screen and what goes out on the order
// link. The fixture holds one quote, one order symbol and one account; a test writes to these
// records, tells the form through a redraw, a notice or a click, then reads grid cells, captions
// or message boxes. Outgoing orders, changes and batch deletes land in FakeLink's static lists,
// which several tests clear between cases so that the first entry belongs to the current case.
// Tests that swap a link function put the former value back, because those pointers are shared by
// the whole process.
extern "C" symbolselector::TFormSymbolSelector* FormSymbolSelector;

namespace pointform_test {

namespace {

namespace fs = std::filesystem;
using padtest::FakeLink;
using padtest::TestOrder;

// The folder above the library folder, so "/b/libs" gives "/b". Without the variable the path is
// the bare "libs", whose parent is empty, and the screenshot then goes to the working directory.
fs::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return fs::path(libs ? libs : "libs").parent_path();
}

// Turns a record's character array into a string so that EXPECT_EQ compares text rather than
// addresses. It reads up to the first zero byte, so the field must be terminated.
std::string Field(const char* text)
{
    return text;
}

// Adds nothing to the fixture and only names the suite. GoogleTest builds a new object for each
// test, so member state does not carry over, while static state does.
class Ladder : public padtest::PadWindow { };

TEST_F(Ladder, ShowsFiveColumnsAndEveryControlIsLive)
{
    EXPECT_EQ("期權搶價下單", form_->Caption());
    EXPECT_EQ(450, form_->minimumWidth());
    EXPECT_EQ(400, form_->minimumHeight());
    EXPECT_EQ(98, form_->PanelLeft->width());
    ASSERT_EQ(5, form_->GridQuote->ColCount());
    const char* headers[] = {"委買", "買量", "價格", "賣量", "委賣"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(headers[c], form_->GridQuote->Cells(c, 0)) << c;
    EXPECT_TRUE(formbuilder::UnboundHandlers(form_).empty());
    form_->resize(450, 435);
    HoldSymbol();
    quote_.LAST = 17000;
    quote_.PREV = 16990;
    // A level is bid price, ask price, bid size, ask size, in that order.
    quote_.Book[0] = {16999, 17001, 12, 7};
    quote_.Book[1] = {16998, 17002, 20, 9};
    // The time is a plain number whose digits read as hours, minutes and seconds: 101502 shows as
    // 10:15:02.
    quote_.TTIME = 101502;
    // The values above were written straight into the record, which raises no notice, so the
    // redraw has to be asked for.
    form_->FillLadder();
    QImage shot(form_->size(), QImage::Format_ARGB32);
    form_->render(&shot);
    shot.save(QString::fromStdString((TestsFolder() / "ladderpad.png").string()));
    EXPECT_EQ("10:15:02", form_->LabelQuoteTime->Caption());
    // A taller window: the panels follow and the grid takes as many rows as fit.
    const int before = form_->GridQuote->RowCount();
    form_->resize(460, 700);
    // The panels take their new size while events are handled, so the test waits for the left
    // panel to reach 700 before it measures anything else.
    ASSERT_TRUE(plat::test::PumpUntil([&] { return form_->PanelLeft->height() == 700; }));
    EXPECT_EQ(700, form_->PanelClientBottom->y() + form_->PanelClientBottom->height());
    // Whole rows only, and never fewer than three: a heading, one price and the footer.
    EXPECT_EQ(std::max(3, form_->GridQuote->ClientHeight() / form_->RowHeight()), form_->GridQuote->RowCount());
    EXPECT_GT(form_->GridQuote->RowCount(), before + 8);
    // Resizing moves the centre row, so the last price has to be found at the row worked out from
    // the new count.
    EXPECT_EQ("17000", Cell(2, ladderpad::CentreRow(form_->GridQuote->RowCount())));
}

TEST_F(Ladder, RowsSitAroundTheCentreTheLowerMiddleForEvenCounts)
{
    // The symbol comes first, then the price, then the row count, so that the ladder is laid out
    // with a symbol and a last price already in place.
    HoldSymbol();
    quote_.LAST = 17000;
    SetRows(3);
    EXPECT_EQ("17000", Cell(2, 1));
    // Six rows are numbered 0 to 5. Row 0 is the heading and row 5 the footer, which leaves 1 to 4
    // for prices; the centre is row 3, so two prices lie above 17000 and only one below it.
    SetRows(6);
    const char* prices[] = {"17002", "17001", "17000", "16999"};
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(prices[r - 1], Cell(2, r)) << r;
    // The last price's row carries the mark; only that row.
    EXPECT_NE(nullptr, form_->GridQuote->Objects(2, 3));
    EXPECT_EQ(nullptr, form_->GridQuote->Objects(2, 2));
    struct Case {
        int rows;
        int centre;
    };
    // The centre is half the row count, rounded down: 5 / 2 gives 2 and 42 / 2 gives 21. With
    // three rows it is row 1, the only price row.
    for (const Case c : {Case{3, 1}, Case{4, 2}, Case{5, 2}, Case{6, 3}, Case{42, 21}})
        EXPECT_EQ(c.centre, ladderpad::CentreRow(c.rows)) << c.rows;
}

TEST_F(Ladder, CentresOnTheLastElseBidAskPreviousElseShowsNoPrices)
{
    HoldSymbol();
    SetRows(5);
    // No last price has been set, so the bid is next in line and the ask must not be chosen
    // although it is there too.
    quote_.BID = 16950;
    quote_.ASK = 16960;
    form_->FillLadder();
    EXPECT_EQ("16950", Cell(2, 2));
    // NaN is how a quote says it has no such price. Zero would not do for this.
    quote_.BID = std::nan("");
    form_->ButtonRecallLastPriceClick(nullptr);
    EXPECT_EQ("16960", Cell(2, 2));
    quote_.ASK = std::nan("");
    form_->ButtonRecallLastPriceClick(nullptr);
    // With no price left to centre on, the price cell is blank rather than "--" or 0.
    EXPECT_EQ("", Cell(2, 2));
    EXPECT_EQ("--:--:--", form_->LabelQuoteTime->Caption());
    EXPECT_EQ("--", ladderpad::ChooseCentre("--", "--", "--", "--"));
    // The last argument counts only when the three before it are all "--".
    EXPECT_EQ("16900", ladderpad::ChooseCentre("--", "--", "--", "16900"));
}

TEST_F(Ladder, TheWheelMovesTheCentreUntilRecalledWhenNotFollowingTheLast)
{
    HoldSymbol();
    quote_.LAST = 17000;
    SetRows(5);
    // Recalling has no use while the ladder follows the last price by itself, so the button is
    // off.
    EXPECT_FALSE(form_->ButtonRecallLastPrice->isEnabled());
    // Following the last price, a notch lasts until the next quote.
    form_->GridQuoteMouseWheelUp();
    // The quote still says 17000, so the notice alone brings the centre back from where the wheel
    // put it.
    form_->OnQuoteNotice(reinterpret_cast<WPARAM>(&quote_), 1);
    EXPECT_EQ("17000", Cell(2, 2));
    // The box starts checked; this click unchecks it and the ladder stops following.
    form_->CheckBoxLastPriceInView->click();
    EXPECT_TRUE(form_->ButtonRecallLastPrice->isEnabled());
    form_->GridQuoteMouseWheelUp();
    form_->GridQuoteMouseWheelUp();
    // Two notches up and one down leave the centre one tick higher, at 17001. It has to stay there
    // although the next quote trades at 17005.
    form_->GridQuoteMouseWheelDown();
    quote_.LAST = 17005;
    form_->OnQuoteNotice(reinterpret_cast<WPARAM>(&quote_), 1);
    EXPECT_EQ("17001", Cell(2, 2));
    form_->ButtonRecallLastPriceClick(nullptr);
    EXPECT_EQ("17005", Cell(2, 2));
    form_->GridQuoteMouseWheelDown();
    // A right click recalls the last price just as the button does: the notch down left the centre
    // at 17004, and the click returns it to 17005.
    Click(2, 1, Qt::RightButton);
    EXPECT_EQ("17005", Cell(2, 2));
}

// Not following the last price, the rows stay and a new trade moves the mark: the row it left
// and the row it reached are drawn again in every column, so the red line under the old price
// goes and the price cell's colour follows the trade.
TEST_F(Ladder, WithTheCentreHeldTheMarkMovesAndBothRowsAreDrawnAgain)
{
    HoldSymbol();
    quote_.LAST = 17000;
    SetRows(7);
    form_->CheckBoxLastPriceInView->click();
    ASSERT_FALSE(form_->CheckBoxLastPriceInView->Checked());
    const int was = RowOf("17000");
    const int now = RowOf("17001");
    // Both prices must be on screen. Otherwise the later checks would ask for the colours and
    // redraws of a row that does not exist.
    ASSERT_GT(was, 0);
    ASSERT_GT(now, 0);
    std::int32_t brush = 0, font = 0;
    form_->GridQuoteGetCellColor(was, 2, brush, font);
    EXPECT_EQ(clRed, font);
    TAdvStringGrid* grid = form_->GridQuote;
    // Collects the grid cells the model reports as changed, as row and column pairs. A set is
    // enough, since a cell may be reported more than once.
    std::set<std::pair<int, int>> redrawn;
    const auto connection = QObject::connect(grid->model(), &QAbstractItemModel::dataChanged,
                                             [&](const QModelIndex& from, const QModelIndex& to) {
                                                 for (int r = from.row(); r <= to.row(); ++r)
                                                     for (int c = from.column(); c <= to.column(); ++c)
                                                         redrawn.insert({r + (grid->FixedRows() > 0 ? 1 : 0), c});
                                             });
    quote_.LAST = 17001;
    quote_.UpdateCount += 1;
    form_->OnQuoteNotice(reinterpret_cast<WPARAM>(&quote_), 1);
    // The handler holds references to local variables, so it is taken off as soon as the notice
    // has been handled.
    QObject::disconnect(connection);
    EXPECT_EQ(was, RowOf("17000")) << "the rows hold";
    for (int row : {was, now})
        for (int col = 0; col < 5; ++col)
            EXPECT_TRUE(redrawn.count({row, col})) << "row " << row << " column " << col;
    form_->GridQuoteGetCellColor(now, 2, brush, font);
    EXPECT_EQ(clRed, font);
    // Cleared first, since the colour call may leave the value alone for a plain cell; the red
    // from the call before would then still be there and fail the check.
    font = 0;
    form_->GridQuoteGetCellColor(was, 2, brush, font);
    EXPECT_NE(clRed, font);
}

// The ladder says when its prices are not live: with the quote link down (a quote still in hand
// clears nothing then), and with the link up until the symbol's first fresh quote.
TEST_F(Ladder, PricesAreMarkedNotLiveWhileTheLinkIsDownAndUntilAFreshQuote)
{
    // Static because the link takes a plain function pointer, and a lambda can become one only if
    // it captures nothing. It is set again on the next line since a static keeps its value if the
    // test is repeated in one process.
    static bool up = false;
    up = false;
    const auto saved = pricelink::OnLine;
    pricelink::OnLine = []() -> BYTE { return up ? 1 : 0; };
    HoldSymbol();
    quote_.LAST = 17000;
    SetRows(5);
    auto* band = form_->GridQuote->findChild<QLabel*>("LabelStaleQuotes");
    ASSERT_NE(band, nullptr);
    ASSERT_NE(form_->StaleMark, nullptr);
    // The check is called directly, so the test need not wait for the form to look at the link by
    // itself.
    form_->StaleMark->Check();
    EXPECT_TRUE(band->isVisible());
    EXPECT_EQ(band->text(), QString::fromUtf8(TStaleBanner::LinkDownText));
    EXPECT_EQ(band->height(), form_->GridQuote->FixedRowHeight()) << "it covers the heading row, no price";
    form_->OnQuoteNotice(reinterpret_cast<WPARAM>(&quote_), 1);
    EXPECT_TRUE(band->isVisible());

    // The link coming back is not enough. The band stays and only its text changes, because the
    // prices on screen may date from before the break.
    up = true;
    form_->StaleMark->Check();
    EXPECT_EQ(band->text(), QString::fromUtf8(TStaleBanner::NotLiveText));
    EXPECT_TRUE(band->isVisible());
    // Another symbol's quote is not this ladder's.
    records::TQuoteSymbolRecord other{};
    form_->OnQuoteNotice(reinterpret_cast<WPARAM>(&other), 1);
    EXPECT_TRUE(band->isVisible());
    // The same notice that changed nothing while the link was down now takes the band off.
    form_->OnQuoteNotice(reinterpret_cast<WPARAM>(&quote_), 1);
    EXPECT_FALSE(band->isVisible());
    EXPECT_EQ("17000", Cell(2, 2));

    // A second break has to bring the band back with the link-down text, even after a fresh quote
    // had cleared it.
    up = false;
    form_->StaleMark->Check();
    EXPECT_TRUE(band->isVisible());
    EXPECT_EQ(band->text(), QString::fromUtf8(TStaleBanner::LinkDownText));
    pricelink::OnLine = saved;
}

TEST_F(Ladder, BookSizesMatchTheirRowsByTextAndTheFooterSumsThem)
{
    // A tick of 0.5 with one decimal. Rows are then labelled "17001.0", so a book price of 17001
    // finds its row only if it is written with the same decimals.
    HoldSymbol(2, 2, "TXFC6", 0.5, 1);
    quote_.LAST = 17000;
    quote_.Book[0] = {16999.5, 17000.5, 12, 7};
    quote_.Book[1] = {16999, 17001, 20, 9};
    SetRows(7);
    EXPECT_EQ("17000.0", Cell(2, 3));
    EXPECT_EQ("12", Cell(1, RowOf("16999.5")));
    EXPECT_EQ("9", Cell(3, RowOf("17001.0")));
    // The footer is the last row, here row 6 of 7. It adds up the book sizes by side: 12 + 20 = 32
    // for the bids and 7 + 9 = 16 for the asks.
    EXPECT_EQ("32", Cell(1, 6));
    EXPECT_EQ("16", Cell(3, 6));
    EXPECT_NE(nullptr, form_->GridQuote->Objects(2, 3));
}

// ---- orders ----

TEST_F(Ladder, AClickInTheBidColumnSendsAPriceGrabBuyAtTheRowsPrice)
{
    HoldSymbol();
    quote_.LAST = 17000;
    SetRows(5);
    // With five rows the centre, 17000, is row 2, so row 1 is 17001. Column 1 is the bid size
    // column, and it buys at the price of the row clicked, not at the best price.
    Click(1, 1);
    ASSERT_EQ(1u, FakeLink::Orders.size());
    const records::TOrderRecord& o = FakeLink::Orders[0].Order;
    EXPECT_EQ('B', o.Side);
    // The price text carries a leading blank. Comparing it with "17001" would fail.
    EXPECT_EQ(" 17001", Field(o.Price));
    EXPECT_EQ("LMT", Field(o.PriceType));
    EXPECT_EQ("IN0  9 001", Field(o.CompoundCode));
    EXPECT_EQ("H1", Field(o.OrderKind));
    EXPECT_EQ("ROD", Field(o.TimeInForce));
    EXPECT_EQ('T', o.ProductClass);
    EXPECT_EQ('9', o.TradeType);
    EXPECT_EQ(1u, o.OrderQty);
    EXPECT_EQ("9A95", Field(FakeLink::Orders[0].Header.BranchCode));
    EXPECT_EQ('F', FakeLink::Orders[0].Header.AccountType);
    // Column 3 is the sell side, and row 3 lies one tick below the centre.
    Click(3, 3);
    ASSERT_EQ(2u, FakeLink::Orders.size());
    EXPECT_EQ('S', FakeLink::Orders[1].Order.Side);
    EXPECT_EQ(" 16999", Field(FakeLink::Orders[1].Order.Price));
    // The price column must not trade: the count stays at two.
    Click(2, 2);
    EXPECT_EQ(2u, FakeLink::Orders.size());
}

TEST_F(Ladder, OrderTypesAndMarketsGiveTheirCodes)
{
    // One row of the table: the symbol's sub-exchange, the index of the order type button, whether
    // the market button is used, and the ticket fields expected from them.
    struct Case {
        std::uint16_t sub;
        int type;
        bool market;
        const char* code;
        char productClass;
        char tradeType;
        const char* price;
        const char* tif;
    };
    const Case cases[] = {
        {2, 1, false, "IN0  0 001", 'T', '0', " 17000", "ROD"}, {2, 2, false, "IN0  1 001", 'T', '1', " 17000", "ROD"},
        {2, 3, false, "IY0  0 001", 'T', '0', " 17000", "ROD"}, {3, 0, false, "IN0  9 001", 'O', '9', " 17000", "ROD"},
        {5, 0, true, "IN0  9201", 'T', '9', "S0", "IOC"},       {2, 0, true, "IN0  9 001", 'T', '9', "S0", "IOC"},
    };
    for (const Case& c : cases) {
        // The checks read Orders[0], so the last case's ticket must be gone first.
        FakeLink::Orders.clear();
        HoldSymbol(2, c.sub, c.sub == 3 ? "TXO17000C6" : c.sub == 5 ? "TXFC6/D6" : "TXFC6");
        // The order of this array gives the table's type numbers: 0 auto, 1 open, 2 close, 3 day
        // trade.
        TRadioButton* types[] = {form_->OrderTypeAuto, form_->OrderTypeOpen, form_->OrderTypeClose,
                                 form_->OrderTypeDayTrade};
        types[c.type]->SetChecked(true);
        // Market orders go through their own button, while limit orders call SendOrder with a
        // price. That is why the market rows expect "S0" and IOC and the others " 17000" and ROD.
        if (c.market)
            form_->CBBtnMarketBuy->click();
        else
            form_->SendOrder('B', false, 0, "17000");
        ASSERT_EQ(1u, FakeLink::Orders.size()) << c.code;
        const records::TOrderRecord& o = FakeLink::Orders[0].Order;
        const std::string code = Field(o.CompoundCode);
        // Only the start is compared, since the table leaves off the last character of the two-leg
        // code. The full code is checked further down.
        EXPECT_EQ(0u, code.find(c.code)) << code;
        EXPECT_EQ(c.productClass, o.ProductClass) << c.code;
        EXPECT_EQ(c.tradeType, o.TradeType) << c.code;
        EXPECT_EQ(c.price, Field(o.Price)) << c.code;
        EXPECT_EQ(c.tif, Field(o.TimeInForce)) << c.code;
        // Open and day trade share the trade type '0'. This mark, together with the Y in the code,
        // is what tells them apart.
        EXPECT_EQ(c.type == 3 ? 'Y' : 'N', o.TradeTypeMark) << c.code;
        if (c.sub == 5) {
            EXPECT_EQ("IN0  9201" + std::string("1"), code);
            // The second leg takes the side opposite to the order: the buy above sells it.
            EXPECT_EQ('S', o.SecondLegSide);
        }
    }
    // The last digit follows the sign of the final argument: -5 ends the code in 2, and 0 ends it
    // in 1.
    EXPECT_EQ("IY0  02012", ladderpad::SpreadOrderCodeText('Y', '0', false, -5));
    EXPECT_EQ("IN0  12011", ladderpad::SpreadOrderCodeText('N', '1', false, 0));
    // The side is turned round here as well, S to B, and the 3 ends the text.
    EXPECT_EQ("F__B_3", ladderpad::SpreadSecondLeg('S', 3));
}

TEST_F(Ladder, RefusedInputsShowOneBoxAndSendNothing)
{
    // One case: what is typed as quantity, the product's variant, and whether the price is typed
    // into the box or handed over as a row's text. The two ways in give different messages for a
    // bad price.
    struct Case {
        const char* quantity;
        std::int32_t variant; // -1: no product record
        bool typedPrice;
        const char* price;
        const char* box; // nullptr: sent
    };
    const Case cases[] = {
        {"500", -1, false, "17000", "超過最大數量！"}, // the futures default of 100 holds without a product
        {"100", -1, false, "17000", nullptr},
        {"499", 6, false, "17000", nullptr},
        {"500", 6, false, "17000", "超過最大數量！"},
        {"", 0, false, "17000", "請填入下單數量！"},
        {"a", 0, false, "17000", "請填入正確數值格式！"},
        {"-3", 0, false, "17000", "請填入正確數值格式！"},
        {"0", 0, false, "17000", "請填入正確數值格式！"},
        {"1", 0, false, "", "未指定委託價格！"},
        {"1", 0, false, "x1", "委託價格錯誤！ (x1)"},
        {"1", 0, true, "17001", "價格檔位錯誤，請輸入正確委託價格！"},
        {"1", 0, true, "abc", "請輸入正確委託價格！"},
        {"1", 0, true, "17005", nullptr},
    };
    // Declared outside the loop because the order symbol keeps a pointer to it, not a copy.
    records::ProductRecord product{};
    for (const Case& c : cases) {
        // The tick is 5, which is why a typed 17001 is off the grid and refused while 17005 goes
        // through. Limits are inclusive: 100 passes without a product and 499 passes with variant
        // 6, but 500 fails with both.
        HoldSymbol(2, 2, "TXFC6", 5);
        product.Variant = c.variant;
        order_.ProductInfo = c.variant >= 0 ? &product : nullptr;
        // The wrapper is attached again after the product was changed, so that the order symbol it
        // works with carries this case's product or none.
        form_->Symbol()->OrderWrapper()->Attach(&order_);
        FakeLink::Orders.clear();
        // A new recorder for each case, so that the count of boxes starts from zero.
        plat::test::MessageBoxRecorder boxes(IDOK);
        form_->EditOrderQty->SetText(c.quantity);
        if (c.typedPrice) {
            form_->EditOrderPrc->SetText(c.price);
            form_->CBBtnBuy->click();
        } else {
            form_->SendOrder('B', false, 0, c.price);
        }
        if (c.box) {
            // Exactly one box: the first failed check must end the order, with no second complaint
            // after it.
            EXPECT_EQ(1, boxes.Count()) << c.quantity << " " << c.price;
            EXPECT_EQ(c.box, boxes.Last().text);
            EXPECT_EQ("期權搶價下單", boxes.Last().caption);
            EXPECT_TRUE(FakeLink::Orders.empty()) << c.box;
        } else {
            EXPECT_EQ(0, boxes.Count()) << boxes.Last().text;
            EXPECT_EQ(1u, FakeLink::Orders.size()) << c.quantity;
        }
    }
    // No symbol: the typed price has nothing to order.
    HoldSymbol();
    TPointerSymbol none;
    // Switches from a held symbol to an empty one, so the refusal also shows that nothing of the
    // former symbol is left to order.
    form_->SwitchSymbol(none);
    plat::test::MessageBoxRecorder boxes(IDOK);
    form_->CBBtnSell->click();
    EXPECT_EQ("無法下單！請先確認已登入下單主機並選擇可下單商品。", boxes.Last().text);
}

TEST_F(Ladder, OptionLimitsAndTheirVariant)
{
    // The key is a letter for options (O) or futures (T), and some variants add a 1: options
    // variant 2 gives "O1" and futures variant 6 gives "T1". Each key comes with the limit to use
    // when none is configured.
    EXPECT_STREQ("O", ladderpad::LotLimitKey(true, 0).Key);
    EXPECT_EQ(200, ladderpad::LotLimitKey(true, 0).Default);
    EXPECT_STREQ("O1", ladderpad::LotLimitKey(true, 2).Key);
    EXPECT_STREQ("T1", ladderpad::LotLimitKey(false, 6).Key);
    EXPECT_EQ(100, ladderpad::LotLimitValue("", 100));
    // A limit that is not a number counts like an empty one and falls back to the default, so a
    // bad entry never turns into a limit of zero.
    EXPECT_EQ(100, ladderpad::LotLimitValue("abc", 100));
    EXPECT_EQ(30, ladderpad::LotLimitValue("30", 100));
}

// The trading-period question of a regular-hours futures symbol: asked only while its session is
// closed and the after-hours one is open; "Cancel" sends nothing.
namespace period {
// Kept at namespace scope because the two functions below are installed as plain function pointers
// and have no other way to reach a test's data.
records::ExchangeInfoRecord regular{}, night{};
records::TQuoteSymbolRecord* nightQuote = nullptr;
// Answers with the night record for exchange 12 and the regular one for any other key. The link
// passes the key untyped, so it is cast back here.
records::ExchangeInfoRecord* Info(const void* key)
{
    return static_cast<const records::ExchangeInfoKey*>(key)->Exchange == 12 ? &night : &regular;
}
// Knows only the after-hours symbol and gives null for every other exchange.
records::TQuoteSymbolRecord* Find(const records::TSymbolKey* key)
{
    return key->exc == 12 ? nightQuote : nullptr;
}
} // namespace period

TEST_F(Ladder, TheTradingPeriodQuestionComesOnlyOutsideTheSymbolsSession)
{
    HoldSymbol();
    // Copied after the symbol is held, so both quotes name the same contract and differ only in
    // the exchange.
    records::TQuoteSymbolRecord night = quote_;
    night.Key.exc = 12;
    period::nightQuote = &night;
    const auto savedInfo = brokerlink::OrderExchangeInfo;
    const auto savedFind = pricelink::FindSymbol;
    brokerlink::OrderExchangeInfo = &period::Info;
    pricelink::FindSymbol = &period::Find;
    struct Case {
        std::uint8_t regular, night;
        int answer;
        bool asked, sent;
    };
    // In these cases 1 stands for an open session and 9 for a closed one. Both closed asks nothing
    // and still sends, since there is no other session to point to; only 9 with 1 brings the
    // question, and then the answer decides.
    for (const Case& c : {Case{1, 9, IDOK, false, true}, Case{9, 9, IDOK, false, true},
                          Case{9, 1, IDCANCEL, true, false}, Case{9, 1, IDOK, true, true}}) {
        period::regular.SessionState = c.regular;
        period::night.SessionState = c.night;
        FakeLink::Orders.clear();
        plat::test::MessageBoxRecorder boxes(c.answer);
        form_->SendOrder('B', false, 0, "17000");
        EXPECT_EQ(c.asked ? 1 : 0, boxes.Count()) << int(c.regular) << int(c.night);
        if (c.asked) {
            EXPECT_EQ("下單訊息(M) - 價格錯誤", boxes.Last().caption);
        }
        EXPECT_EQ(c.sent ? 1u : 0u, FakeLink::Orders.size()) << int(c.regular) << int(c.night);
    }
    // Put back for the tests that follow, which share these pointers.
    brokerlink::OrderExchangeInfo = savedInfo;
    pricelink::FindSymbol = savedFind;
}

TEST_F(Ladder, ClosingSendsAMarketOrderPerSideWithTheClosingCode)
{
    HoldSymbol();
    // Day trade is selected on purpose. The closing orders must ignore it and carry the closing
    // type '1' and the mark 'N'.
    form_->OrderTypeDayTrade->SetChecked(true);
    form_->Symbol()->FuturesPosition.NetLong = 3;
    form_->Symbol()->FuturesPosition.NetShort = 1;
    // Both sides are open, so two orders go out, each against its own side: 3 long are sold first,
    // then 1 short is bought. They are not netted to 2.
    form_->ButtonClosePos->Click();
    ASSERT_EQ(2u, FakeLink::Orders.size());
    const records::TOrderRecord& sell = FakeLink::Orders[0].Order;
    const records::TOrderRecord& buy = FakeLink::Orders[1].Order;
    EXPECT_EQ('S', sell.Side);
    EXPECT_EQ(3u, sell.OrderQty);
    EXPECT_EQ('B', buy.Side);
    EXPECT_EQ(1u, buy.OrderQty);
    for (const records::TOrderRecord* o : {&sell, &buy}) {
        EXPECT_EQ('1', o->TradeType);
        EXPECT_EQ("S0", Field(o->Price));
        EXPECT_EQ("MKT", Field(o->PriceType));
        EXPECT_EQ("IN0  1 001", Field(o->CompoundCode));
        EXPECT_EQ('N', o->TradeTypeMark);
    }
}

TEST_F(Ladder, TheConfirmationTicketMissingSendsNothing)
{
    HoldSymbol();
    // The first switch asks for a ticket before an order, the second asks before a delete. With
    // the ticket wanted but not to be had, the order is dropped rather than sent unconfirmed.
    form_->SetConfirmSwitches(true, false);
    form_->SendOrder('B', false, 0, "17000");
    EXPECT_TRUE(FakeLink::Orders.empty());
}

// The confirmation ticket of an option order carries the options mark; a futures ticket none.
TEST_F(Ladder, AnOptionTicketCarriesTheOptionsMark)
{
    // Static so that the lambda below captures nothing and can serve as a function pointer;
    // cleared at once because it outlives the test.
    static std::vector<char> marks;
    marks.clear();
    ticketkit::CreateGenEntrustForm = [](TComponent*, TOrderForm* ticket) -> std::int32_t {
        marks.push_back(ticket->OpenClose);
        // The 1 stands for a confirmed ticket, and the order then goes out, as the count after
        // each send shows.
        return 1;
    };
    form_->SetConfirmSwitches(true, false);
    for (const auto& [sub, code] : {std::pair<std::uint16_t, const char*>{3, "TXO17000C6"}, {2, "TXFC6"}}) {
        FakeLink::Orders.clear();
        HoldSymbol(2, sub, code);
        form_->OrderTypeAuto->SetChecked(true);
        form_->SendOrder('B', false, 0, "17000");
        EXPECT_EQ(1u, FakeLink::Orders.size()) << code;
    }
    // The hook is taken out again, so later tests find no ticket.
    ticketkit::CreateGenEntrustForm = nullptr;
    // One mark per ticket in the order sent: 'O' for the option, a zero byte for the futures.
    EXPECT_EQ((std::vector<char>{'O', 0}), marks);
}

// ---- own orders, fills, deletes ----

TEST_F(Ladder, AWorkingBuyShowsItsLeftAndFilledQuantityAndMovesWithAPriceChange)
{
    HoldSymbol();
    quote_.LAST = 17005;
    TestOrder buy(&account_, &order_, 'B', "17000", 5);
    buy.AddFill("17000", 2);
    // The left quantity is supplied by the fake apart from the report: 5 ordered less 2 filled
    // leaves 3.
    FakeLink::Left = {{&buy.Entry, 3}};
    FakeLink::Reports = {&buy.Entry};
    // Fourteen rows put 17005 on row 7, so 17000 is row 12, the last above the footer, and 17010
    // is row 2. Both the old and the new price stay in view.
    SetRows(14);
    form_->RebuildReports();
    const int at = RowOf("17000");
    ASSERT_GT(at, 0);
    // Left quantity first, filled quantity in brackets. The footer shows the same form for the
    // whole side, with dashes where a side has nothing.
    EXPECT_EQ("3(2)", Cell(0, at));
    EXPECT_EQ("3(2)", Cell(0, 13));
    EXPECT_EQ("--(--)", Cell(4, 13));
    EXPECT_NE(nullptr, form_->GridQuote->Objects(0, at));
    EXPECT_NE(nullptr, form_->GridQuote->Objects(1, at));
    form_->CheckBoxShowMatchQty->click();
    EXPECT_EQ("3", Cell(0, at));
    EXPECT_EQ("3", Cell(0, 13));
    form_->CheckBoxShowMatchQty->click();
    // The price changes to 17010: the left quantity moves, the 17000 row keeps only its fill.
    std::strcpy(buy.Main.Price, " 17010");
    // The same report entry is changed in place and announced again, so the form has to move its
    // quantity instead of adding a second order.
    buy.Main.FunctionCode = 'C';
    buy.Main.PriceChange = 'Y';
    buy.Main.Status = 'Y';
    form_->OnOrderNotice(NoticeKind(1, 1), reinterpret_cast<LPARAM>(&buy.Entry));
    EXPECT_EQ("(2)", Cell(0, RowOf("17000")));
    EXPECT_EQ("3", Cell(0, RowOf("17010")));
    // The old price must leave the map, not stay with a quantity of zero.
    EXPECT_EQ(0u, form_->WorkingRows().count("17000"));
    // A market order counts in the footer only.
    TestOrder market(&account_, &order_, 'S', "0", 2);
    std::strcpy(market.Main.PriceType, "MKT");
    FakeLink::Left.push_back({&market.Entry, 2});
    form_->OnOrderNotice(NoticeKind(1, 1), reinterpret_cast<LPARAM>(&market.Entry));
    // A market order has no price row, so it is kept under "S0", the price text such orders carry,
    // and still reaches the sell total.
    EXPECT_EQ(1u, form_->WorkingRows().count("S0"));
    EXPECT_EQ("2(--)", Cell(4, 13));
    // Another account's report is not this ladder's.
    records::AccountRecord other{};
    TestOrder foreign(&other, &order_, 'B', "17000", 1);
    form_->OnOrderNotice(NoticeKind(1, 1), reinterpret_cast<LPARAM>(&foreign.Entry));
    // Two reports remain, the buy and the market sell.
    EXPECT_EQ(2u, form_->Reports().size());
}

TEST_F(Ladder, TwoLegFillsAreBookedAtTheSecondLegLessTheFirst)
{
    HoldSymbol(2, 5, "TXFC6/D6");
    TestOrder spread(&account_, &order_, 'B', "25", 2);
    std::strcpy(spread.Main.CompoundCode, "IN0  92011");
    spread.AddFill("17000", 1, 1, "A1");
    // Both fills carry the number "A1", one for each leg. 17030 - 17000 = 30, so the fill is
    // booked at 30 and not at the order's price of 25, and neither leg gets a row of its own.
    spread.AddFill("17030", 1, 2, "A1");
    FakeLink::Reports = {&spread.Entry};
    form_->RebuildReports();
    ASSERT_EQ(1u, form_->FillRows().count("30"));
    EXPECT_EQ(1, form_->FillRows().at("30")->BuyQty);
    EXPECT_EQ(1u, form_->FillRows().size());
}

TEST_F(Ladder, DeletesByPriceBySideAndAllAskFirstWhenSetTo)
{
    HoldSymbol();
    quote_.LAST = 17000;
    SetRows(7);
    TestOrder buy(&account_, &order_, 'B', "17000", 5);
    TestOrder sell(&account_, &order_, 'S', "17001", 1);
    FakeLink::Left = {{&buy.Entry, 3}, {&sell.Entry, 1}};
    FakeLink::Reports = {&buy.Entry, &sell.Entry};
    form_->RebuildReports();
    // A click in 委買 on the working row deletes the left quantity of that price's buys.
    Click(0, RowOf("17000"));
    ASSERT_EQ(1u, FakeLink::Changes.size());
    EXPECT_EQ(&buy.Entry, FakeLink::Changes[0].first);
    EXPECT_EQ('D', FakeLink::Changes[0].second.FunctionCode);
    // A delete is sent as a change to nothing: the order quantity becomes 0 and the 3 still
    // working are cancelled, not the 5 first ordered.
    EXPECT_EQ(0, FakeLink::Changes[0].second.OrderQty);
    EXPECT_EQ(3, FakeLink::Changes[0].second.CancelQty);
    // 17001 holds only a sell, so a click in the buy column has nothing to delete and the count
    // stays at one.
    Click(0, RowOf("17001"));
    EXPECT_EQ(1u, FakeLink::Changes.size());
    form_->ButtonDelAllOrder->Click();
    ASSERT_EQ(1u, FakeLink::Deletes.size());
    EXPECT_EQ(&account_, FakeLink::Deletes[0].Account);
    EXPECT_EQ(&order_, FakeLink::Deletes[0].Symbol);
    // A side of 0 means both sides; the buttons for one side give its letter.
    EXPECT_EQ(0, FakeLink::Deletes[0].Side);
    form_->ButtonDelSellOrder->Click();
    EXPECT_EQ('S', FakeLink::Deletes.back().Side);
    // Asked first: "No" deletes nothing.
    form_->SetConfirmSwitches(false, true);
    plat::test::MessageBoxRecorder boxes(IDNO);
    form_->ButtonDelBuyOrder->Click();
    Click(0, RowOf("17000"));
    // Both counts are as before the question, although it was put twice: once for the batch and
    // once for the click on a row.
    EXPECT_EQ(2u, FakeLink::Deletes.size());
    EXPECT_EQ(1u, FakeLink::Changes.size());
    EXPECT_EQ(2, boxes.Count());
    EXPECT_EQ("是否執行刪單？", boxes.Last().text);
    // A refused batch names its code.
    boxes.AnswerNext({IDYES, IDOK});
    FakeLink::BatchAnswer = 2;
    form_->ButtonDelBuyOrder->Click();
    EXPECT_EQ("整批刪單發生錯誤！(2)", boxes.Last().text);
}

TEST_F(Ladder, FloatingProfitAtSettlementInTheBuyColour)
{
    HoldSymbol(2, 2, "TXFC6", 1, 0);
    records::ProductRecord product{};
    // Number56 is what one point is worth, here 50.
    product.Number56 = 50;
    order_.ProductInfo = &product;
    form_->Symbol()->OrderWrapper()->Attach(&order_);
    quote_.SETTP = 17010;
    // Set far from settlement so that a wrong choice shows: from the last price the profit would
    // be -100050 instead of 950.
    quote_.LAST = 16000;
    TFuturesPositionSummary& p = form_->Symbol()->FuturesPosition;
    p.NetLong = 2;
    p.AvgLongPrice = 17000.5;
    form_->ShowPosition();
    // (17010 - 17000.5) x 2 x 50 = 950.
    EXPECT_EQ("950", form_->LabelFloatProfit->Caption());
    EXPECT_EQ(form_->CBBtnMarketBuy->BackColor(), form_->LabelFloatProfit->FontColor());
    EXPECT_EQ("多 2", form_->LabelLongPos->Caption());
    EXPECT_EQ("空  --", form_->LabelShortPos->Caption());
    // The average keeps its half point although the symbol itself shows no decimals.
    EXPECT_EQ("17000.5", form_->LabelLongAvgPrice->Caption());
    p.NetLong = 0;
    p.NetShort = 1;
    p.AvgShortPrice = 17000;
    form_->ShowPosition();
    // For a short the difference is turned round: (17000 - 17010) x 1 x 50 = -500. The long
    // average is still set, but with no long quantity it must not count.
    EXPECT_EQ("-500", form_->LabelFloatProfit->Caption());
}

TEST_F(Ladder, OnlyFuturesAccountsAreListedInBranchAndAccountOrder)
{
    records::AccountRecord stock{}, second{};
    std::strcpy(stock.BranchCode, "9A95");
    std::strcpy(stock.AccountNo, "0000001");
    stock.AccountType = 'T';
    std::strcpy(second.BranchCode, "9A95");
    std::strcpy(second.AccountNo, "0000002");
    second.AccountType = 'F';
    // The order given is not the order wanted: account_ comes first here but has the higher
    // number, so it must end up second. The stock account must drop out.
    FakeLink::Accounts = {&account_, &stock, &second};
    form_->LoadAccounts();
    ASSERT_EQ(2, form_->ComboBoxAccount->ItemCount());
    EXPECT_EQ(&second, form_->ComboBoxAccount->ItemObject(0));
    // The first account after sorting is also the one selected.
    EXPECT_EQ(&second, form_->Account());
    EXPECT_EQ("(期貨)9A95-0000002", form_->ComboBoxAccount->ItemText(0));
}

// ---- quantity strip, symbol set, stay on top ----

TEST_F(Ladder, TheQuantityStripHoldsWhatFitsAndEditsInPlace)
{
    form_->PanelQtySelector->resize(340, 26);
    // Called directly so that the check does not depend on when the resize event arrives.
    form_->PanelQtySelectorResize();
    int shown = 0;
    for (TSpeedButton* b : form_->QtyButtons)
        shown += b->isVisible();
    // Only whole buttons are shown, and 340 pixels leave room for four. Hidden ones stay in the
    // list.
    EXPECT_EQ(4, shown);
    form_->QtyButtons[2]->Click();
    EXPECT_EQ("5", form_->EditOrderQty->Text());
    // Set-up: the edited button stays at 10 while the others blink 8, 10, 12, 10, 8.
    form_->ButtonOrderQtySetup->Click();
    EXPECT_EQ("完成", form_->ButtonOrderQtySetup->Caption());
    // During set-up a click picks the button to edit instead of setting the order quantity.
    form_->QtyButtons[1]->Click();
    EXPECT_TRUE(form_->PanelQtySetup->isVisible());
    for (int size : {8, 10, 12, 10, 8}) {
        form_->TimerQtySetupTimer();
        EXPECT_EQ(size, form_->QtyButtons[0]->font().pointSize());
        EXPECT_EQ(10, form_->QtyButtons[1]->font().pointSize());
    }
    // Below the range, above it, and no number at all. Each is replaced by 1 rather than kept or
    // left blank.
    for (const char* typed : {"0", "101", "x"}) {
        form_->EditQtySetup->SetText(typed);
        form_->EditQtySetupChange(nullptr);
        EXPECT_EQ("1", form_->EditQtySetup->Text()) << typed;
    }
    form_->EditQtySetup->SetText("42");
    form_->EditQtySetupChange(nullptr);
    EXPECT_EQ("42", form_->QtyButtons[1]->Caption());
    form_->ButtonQtyClearClick(nullptr);
    form_->ButtonOrderQtySetup->Click();
    EXPECT_EQ("設定", form_->ButtonOrderQtySetup->Caption());
    EXPECT_FALSE(form_->PanelQtySetup->isVisible());
    // The list is written from the buttons, so the cleared one keeps its place as "--" and those
    // after it do not move up.
    EXPECT_EQ("1,--,5,10", form_->OrderQtySets());
    // A "--" button opens the editor.
    form_->QtyButtons[1]->Click();
    EXPECT_TRUE(form_->PanelQtySetup->isVisible());
}

TEST_F(Ladder, SymbolSetItemsAreReadStrictly)
{
    records::TSymbolKey key{};
    key.exc = 2;
    key.sexc = 2;
    std::strcpy(key.sno, "TXFC6");
    // The number packs two values: the sub-exchange in the upper half and the exchange in the
    // lower.
    EXPECT_EQ("0x00020002.TXFC6", ladderpad::SymbolSetItem(key));
    struct Case {
        const char* item;
        bool read;
        std::uint16_t exchange;
        std::uint16_t sub;
    };
    // 0x0002000C splits into sub-exchange 2 and exchange 12. 131074 is 2 x 65536 + 2, the same as
    // 0x00020002, so decimal is read too. Refused are an exchange of 0, an empty symbol, a missing
    // dot, a number that cannot be read and a symbol of 20 characters.
    for (const Case& c :
         {Case{"0x0002000C.TXFC6", true, 12, 2}, Case{"0x00020002.TXFC6", true, 2, 2}, Case{"131074.TXFC6", true, 2, 2},
          Case{"0x00020000.TXFC6", false, 0, 0}, Case{"0x00020002.", false, 0, 0}, Case{"0x00020002TXFC6", false, 0, 0},
          Case{"zz.TXFC6", false, 0, 0}, Case{"0x00020002.01234567890123456789", false, 0, 0}}) {
        records::TSymbolKey read{};
        EXPECT_EQ(c.read, ladderpad::ParseSymbolSetItem(c.item, read)) << c.item;
        // The key is looked at only after a successful read; nothing is expected of it otherwise.
        if (c.read) {
            EXPECT_EQ(c.exchange, read.exc) << c.item;
            EXPECT_EQ(c.sub, read.sexc) << c.item;
        }
    }
}

TEST_F(Ladder, TheSelectorGoesWithTheWindowThatMadeIt)
{
    form_->ButtonSymbolSetupClick(nullptr);
    ASSERT_NE(nullptr, symbolselector::FormSymbolSelector);
    EXPECT_EQ(form_, symbolselector::FormSymbolSelector->Owner());
    // The same window is reachable through two pointers, one in the namespace and one with C
    // linkage, and they have to agree at all times.
    EXPECT_EQ(symbolselector::FormSymbolSelector, ::FormSymbolSelector);
    // Above the others even while the ladder itself does not stay on top.
    EXPECT_FALSE(form_->ckbStayOnTop->Checked());
    EXPECT_TRUE(symbolselector::FormSymbolSelector->windowFlags() & Qt::WindowStaysOnTopHint);
    form_->Free();
    // Freed by the test itself, so the fixture's pointer is cleared and a new form put in its
    // place below.
    form_ = nullptr;
    EXPECT_EQ(nullptr, symbolselector::FormSymbolSelector);
    // Both pointers must be null once the owner is gone, or the next ladder would take a destroyed
    // selector for a live one instead of making its own.
    EXPECT_EQ(nullptr, ::FormSymbolSelector);
    form_ = CreateForm<TPointForm>(Application);
    form_->ButtonSymbolSetupClick(nullptr);
    ASSERT_NE(nullptr, symbolselector::FormSymbolSelector);
    EXPECT_EQ(form_, symbolselector::FormSymbolSelector->Owner());
}

// ---- saved state ----

TEST_F(Ladder, TheStateRoundTripsAndReadsAsIni)
{
    HoldSymbol(2, 2);
    form_->OrderTypeClose->SetChecked(true);
    form_->TradeTypeFOK->SetChecked(true);
    form_->EditOrderQty->SetText("7");
    form_->CheckBoxLastPriceInView->click();
    TMemIniFile ini(root_.Path() + "Config/LadderPad.ini");
    form_->SaveState(ini);
    // Writes the memory copy to disk. The Python reader opens the file itself, so without this it
    // would not see the saved values.
    ini.UpdateFile();
    plat::test::PythonIni python(root_.Path() + "Config/LadderPad.ini");
    ASSERT_EQ("", python.Error());
    EXPECT_EQ("TPointForm", python.Find("System", "ClassName").value_or(""));
    EXPECT_EQ("20130527", python.Find("System", "ConfigVersion").value_or(""));
    EXPECT_EQ("0x00020002", python.Find("LastSymbol", "Exchange").value_or(""));
    EXPECT_EQ("TXFC6", python.Find("LastSymbol", "Symbol").value_or(""));
    EXPECT_EQ("9A95", python.Find("LastOrderAccount", "BranchNo").value_or(""));
    // The account type is stored as the number of its character: 'F' is 70.
    EXPECT_EQ("70", python.Find("LastOrderAccount", "AcctType").value_or(""));
    // Order type 2 is close, and the condition 2 is FOK.
    EXPECT_EQ("2", python.Find("LastStuff", "OrderType").value_or(""));
    EXPECT_EQ("2", python.Find("LastStuff", "OrderCond").value_or(""));
    EXPECT_EQ("7", python.Find("LastStuff", "OrderQuantity").value_or(""));
    EXPECT_EQ("0", python.Find("Property", "LastPriceInView").value_or(""));

    // A second window loads the file, so what it shows can only have come from there and not from
    // the first form's controls.
    auto* other = CreateForm<TPointForm>(Application);
    TMemIniFile back(root_.Path() + "Config/LadderPad.ini");
    other->LoadState(back);
    EXPECT_TRUE(other->OrderTypeClose->Checked());
    EXPECT_TRUE(other->TradeTypeFOK->Checked());
    EXPECT_EQ("7", other->EditOrderQty->Text());
    TMemIniFile again("");
    other->SaveState(again);
    EXPECT_EQ("9A95", again.ReadString("LastOrderAccount", "BranchNo", ""));
    EXPECT_EQ("1111111", again.ReadString("LastOrderAccount", "Account", ""));
    // The default given is 1, so a 0 proves the value was written and not merely missing.
    EXPECT_EQ(0, again.ReadInteger("Property", "LastPriceInView", 1));
    other->Free();
}

TEST_F(Ladder, AForeignOrOldStateIsIgnoredWhole)
{
    for (const char* head :
         {"[System]\nClassName=TPointForm\nConfigVersion=20130101\n", "[System]\nClassName=TPointForm\n",
          "[System]\nClassName=TOther\nConfigVersion=20130527\n"}) {
        TMemIniFile ini("");
        TStringList lines;
        // The body is the same and valid each time; only the heading differs: an older version, no
        // version, another class. Neither the 9 nor the "2,4" may get through.
        lines.SetText(std::string(head) + "[LastStuff]\nOrderQuantity=9\n[UserCollection]\nOrderQtySets=2,4\n");
        ini.SetStrings(&lines);
        form_->LoadState(ini);
        EXPECT_EQ("1", form_->EditOrderQty->Text()) << head;
        EXPECT_EQ(TPointForm::kDefaultQtySets, form_->OrderQtySets()) << head;
    }
}

TEST_F(Ladder, EnabledOrderTypesAndTheSavedTypeMeet)
{
    // Written before the form is made, since the new form takes its enabled types from this file.
    // The value is a bit mask: 6 is binary 110, so bits 1 and 2 switch on open and close, while
    // bit 0 (auto) and bit 3 (day trade) stay off.
    root_.Write("System/LadderPad.ini", "[Property]\nEnableOrderTypes=6\n");
    auto* form = CreateForm<TPointForm>(Application);
    EXPECT_FALSE(form->OrderTypeAuto->isEnabled());
    EXPECT_TRUE(form->OrderTypeOpen->isEnabled());
    EXPECT_TRUE(form->OrderTypeClose->isEnabled());
    EXPECT_FALSE(form->OrderTypeDayTrade->isEnabled());
    TMemIniFile ini("");
    TStringList lines;
    lines.SetText("[System]\nClassName=TPointForm\nConfigVersion=20130527\n[LastStuff]\nOrderType=0\n"
                  "[LastSymbol]\nExchange=0x0002000C\nSymbol=TXFC6\n");
    ini.SetStrings(&lines);
    form->LoadState(ini);
    // The saved type 0 is auto, which is switched off here, so the choice falls to open, the first
    // one enabled.
    EXPECT_TRUE(form->OrderTypeOpen->Checked());
    EXPECT_EQ(1, form->SelectedOrderType());
    form->Free();
}

TEST_F(Ladder, ShortCutsInAnEditBoxAreTheBoxs)
{
    TWMKey key{};
    // Starts as true so that the false expected below must have been written by the handler.
    bool handled = true;
    form_->EditOrderQty->setFocus();
    // Focus may arrive only once events are handled, and the handler decides by which control has
    // it.
    ASSERT_TRUE(plat::test::PumpUntil([&] { return form_->focusWidget() == form_->EditOrderQty; }));
    form_->ShortCutEvent(&key, &handled);
    EXPECT_EQ(1, key.Result);
    EXPECT_FALSE(handled);
    TWMKey other{};
    handled = true;
    form_->GridQuote->setFocus();
    ASSERT_TRUE(plat::test::PumpUntil([&] { return form_->focusWidget() == form_->GridQuote; }));
    form_->ShortCutEvent(&other, &handled);
    // On the grid the handler leaves both values as they came in, so the form's own shortcuts go
    // on working there.
    EXPECT_EQ(0, other.Result);
    EXPECT_TRUE(handled);
}

} // namespace

} // namespace pointform_test
