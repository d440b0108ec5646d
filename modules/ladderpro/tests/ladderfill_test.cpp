// The ladder's fill over fixture quote records on a grid of 13 rows (centre row 6): the marks of
// the last price, the limits, the prices beyond them and the market rows with their sizes; the
// centre from BID, ASK or PREV without a trade and the grid cleared without any; the centre on
// the limit-down price; the footer's book totals; scrolling that stops short of the limits.
#include "modules/ladderpro/laddermodule.h"
#include "modules/ladderpro/pointexpertform.h"
#include "modules/ladderpro/tests/ladderfixture.h"
#include "modules/ladderpro/shared/pointersymbol.h"

#include "common/bindings/quoteinterface.h"
#include "common/forms/stalebanner.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/records/recordtypes.h"
#include "common/records/tradeinforecords.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/label.h"
#include "testsupport/testkit.h"

#include <QtWidgets/QLabel>

#include <gtest/gtest.h>

#include <cstdio>

#include <fstream>

#include <filesystem>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace ladderfill_test {

namespace {

class LadderFill : public laddertest::LadderForm {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(OpenForm());
        relation_.TickSize = &tick_;
    }
    void TearDown() override { CloseForm(); }

    void Hold(std::uint16_t market, double last, double ceil, double floor, double matchType = NAN)
    {
        EmptyQuoteValues();
        quote_.Key.exc = market;
        std::strcpy(quote_.Key.sno, market == 1 ? "2330" : "TXFA7");
        quote_.Relation = &relation_;
        quote_.LAST = last;
        quote_.CEIL = ceil;
        quote_.FLOOR = floor;
        if (!std::isnan(matchType))
            quote_.MATCHTYPE = static_cast<std::uint32_t>(matchType);
        TradeIn(market == 1 ? 1000 : 1);
        HoldRecords();
        form_->GridQuote->SetRowCount(13);
    }
    void Level(bool bid, int level, double price, std::uint32_t size)
    {
        (bid ? quote_.Book[level].Bid : quote_.Book[level].Ask) = price;
        (bid ? quote_.Book[level].BidSize : quote_.Book[level].AskSize) = size;
    }
    std::vector<std::string> Prices() const
    {
        std::vector<std::string> prices;
        for (int r = 1; r <= 11; ++r)
            prices.push_back(form_->GridQuote->Cells(5, r));
        return prices;
    }
    std::vector<unsigned> Marks() const
    {
        std::vector<unsigned> marks;
        for (int r = 1; r <= 11; ++r)
            marks.push_back(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(form_->GridQuote->Objects(5, r))));
        return marks;
    }

    records::TSymbolRelation relation_{};
};

TEST_F(LadderFill, MarksOfTheLastPriceTheLimitsAndTheMarketRows)
{
    const struct {
        const char* name;
        std::uint16_t market;
        double last, ceil, floor, matchType;
        std::vector<std::string> prices;
        std::vector<unsigned> marks;
    } cases[] = {
        // Futures: the limits are marked where the walk meets them, and every row beyond.
        {"futures",
         2,
         100,
         103,
         97,
         NAN,
         {"105", "104", "103", "102", "101", "100", "99", "98", "97", "96", "95"},
         {0xF00, 0xF00, 0x100, 0, 0, 0x1F, 0, 0, 0x200, 0xF00, 0xF00}},
        // A stock with a MATCHTYPE: market rows at both ends, the limits next to them.
        {"stock market rows",
         1,
         100,
         110,
         90,
         0x11,
         {"市價", "110", "103", "102", "101", "100", "99", "98", "97", "90", "市價"},
         {0x300, 0x100, 0, 0, 0, 0x12, 0, 0, 0, 0x200, 0x300}},
        // The centre on the limit-down price: every row below is beyond it.
        {"centre on floor",
         1,
         90,
         110,
         90,
         NAN,
         {"110", "94", "93", "92", "91", "90", "89", "88", "87", "86", "85"},
         {0x100, 0, 0, 0, 0, 0x21F, 0xF00, 0xF00, 0xF00, 0xF00, 0xF00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Hold(c.market, c.last, c.ceil, c.floor, c.matchType);
        form_->FillLadder();
        EXPECT_EQ(c.prices, Prices());
        EXPECT_EQ(c.marks, Marks());
    }
}

TEST_F(LadderFill, BookSizesAtTheirPricesAndOnTheMarketRows)
{
    Hold(1, 100, 110, 90, 0x31);
    Level(true, 0, 100, 7);
    Level(true, 1, 99, 2500);
    Level(false, 0, 101, 4);
    form_->FillLadder();
    EXPECT_EQ("7", form_->GridQuote->Cells(4, 6));
    EXPECT_EQ("2500", form_->GridQuote->Cells(4, 7));
    EXPECT_EQ("4", form_->GridQuote->Cells(6, 5));
    EXPECT_EQ("7", form_->GridQuote->Cells(4, 1)) << "the bid's market orders on the top market row";
    EXPECT_EQ("4", form_->GridQuote->Cells(6, 11)) << "the ask's on the bottom one";
    EXPECT_EQ("2507", form_->GridQuote->Cells(4, 12));
    EXPECT_EQ("4", form_->GridQuote->Cells(6, 12));
}

TEST_F(LadderFill, TheCentreWithoutATradeAndTheClearedGrid)
{
    Hold(2, NAN, NAN, NAN);
    quote_.ASK = 98;
    quote_.PREV = 97;
    form_->FillLadder();
    EXPECT_EQ("98", form_->Symbol()->CenterPrice) << "ASK before PREV";
    EXPECT_EQ("98", form_->GridQuote->Cells(5, 6));

    Hold(2, NAN, NAN, NAN);
    form_->GridQuote->SetCells(5, 3, "stale");
    form_->FillLadder();
    EXPECT_EQ("--", form_->Symbol()->CenterPrice);
    EXPECT_EQ("", form_->GridQuote->Cells(5, 3));
    EXPECT_EQ("--:--:--", form_->LabelQuoteTime->Caption());
}

TEST_F(LadderFill, ScrollingStopsShortOfTheLimits)
{
    Hold(1, 100, 110, 90);
    form_->CheckBoxLastPriceInView->SetChecked(false);
    form_->CheckBoxLastPriceInViewClick(nullptr);
    form_->FillLadder();
    form_->Symbol()->CenterPrice = "109";
    form_->ScrollLadder(+1);
    EXPECT_EQ("109", form_->Symbol()->CenterPrice);
    form_->ScrollLadder(-1);
    EXPECT_EQ("108", form_->Symbol()->CenterPrice);
    EXPECT_EQ("108", form_->GridQuote->Cells(5, 6));
    form_->Symbol()->CenterPrice = "91";
    form_->ScrollLadder(-1);
    EXPECT_EQ("91", form_->Symbol()->CenterPrice);
}

TEST_F(LadderFill, TickRowsAcrossABandBoundaryAgreeWithAnOracle)
{
    // Ticks of 1 below 1000, 5 from 1000 and 10 from 1050: the centre on a boundary and the
    // rows up across another. The expected rows come from a separate model in Python: a step up
    // from p takes the tick of the band p lies in, a step down the tick of the band just below p.
    records::TTickBand bands[] = {{0, 1000, 1}, {1000, 1050, 5}, {1050, 100000, 10}};
    records::TRecordList* list = records::NewRecordList();
    for (records::TTickBand& b : bands)
        records::RecordListAppend(list, &b);
    tick_.Bands = list;
    const char* script = "import sys\n"
                         "bands=[(0,1000,1),(1000,1050,5),(1050,100000,10)]\n"
                         "def up(p):\n"
                         "  return p+[t for lo,hi,t in bands if lo<=p<hi][0]\n"
                         "def down(p):\n"
                         "  return p-[t for lo,hi,t in bands if lo<p<=hi][0]\n"
                         "for centre in (1000,1045):\n"
                         "  rows=[centre]\n"
                         "  for i in range(4): rows.insert(0,up(rows[0]))\n"
                         "  for i in range(4): rows.append(down(rows[-1]))\n"
                         "  print(','.join(str(r) for r in rows))\n";
    const std::string path = (std::filesystem::temp_directory_path() / "ladder_tick_oracle.py").string();
    std::ofstream(path) << script;
    std::string expected;
    if (FILE* pipe = popen(("python3 " + path + " 2>&1").c_str(), "r")) {
        char buffer[256];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            expected.append(buffer, n);
        pclose(pipe);
    }
    std::filesystem::remove(path);
    std::string shown;
    for (const double centre : {1000.0, 1045.0}) {
        Hold(1, centre, 1200, 900);
        form_->Symbol()->CenterPrice = "--";
        form_->FillLadder();
        // The first and last rows hold the limit prices; the tick rows lie between.
        const std::vector<std::string> prices = Prices();
        EXPECT_EQ("1200", prices.front());
        EXPECT_EQ("900", prices.back());
        std::string line;
        for (std::size_t i = 1; i + 1 < prices.size(); ++i)
            line += (line.empty() ? "" : ",") + prices[i];
        shown += line + "\n";
    }
    EXPECT_EQ(expected, shown);
    tick_.Bands = bands_;
    records::FreeRecordList(list);
}

TEST_F(LadderFill, AQuoteNoticeWithoutANewUpdateFillsNothing)
{
    Hold(2, 100, NAN, NAN);
    quote_.UpdateCount = 5;
    quote_.VOLUME = 10;
    const auto notice = [&] { form_->OnQuoteNotice(reinterpret_cast<WPARAM>(&quote_), 1); };
    notice();
    EXPECT_EQ("100", form_->GridQuote->Cells(5, 6));
    form_->GridQuote->SetCells(5, 6, "stale");
    notice();
    EXPECT_EQ("stale", form_->GridQuote->Cells(5, 6)) << "the same update: no fill";
    records::TQuoteSymbolRecord other = quote_;
    other.UpdateCount = 9;
    form_->OnQuoteNotice(reinterpret_cast<WPARAM>(&other), 1);
    EXPECT_EQ("stale", form_->GridQuote->Cells(5, 6)) << "another record: no fill";
    quote_.UpdateCount = 6;
    quote_.VOLUME = 11;
    notice();
    EXPECT_EQ("100", form_->GridQuote->Cells(5, 6)) << "a new update with a new volume";
}

// The ladder's prices are marked not live while the quote link is down, and with the link up
// until the symbol's first fresh quote; another symbol's quote clears nothing.
TEST_F(LadderFill, ThePricesAreMarkedNotLiveUntilAFreshQuoteOnALiveLink)
{
    static bool up = false;
    up = false;
    const auto saved = pricelink::OnLine;
    pricelink::OnLine = []() -> BYTE { return up ? 1 : 0; };
    Hold(2, 100, NAN, NAN);
    auto* band = form_->GridQuote->findChild<QLabel*>("LabelStaleQuotes");
    ASSERT_NE(band, nullptr);
    ASSERT_NE(form_->StaleMark, nullptr);
    form_->StaleMark->Check();
    EXPECT_TRUE(band->isVisible());
    EXPECT_EQ(band->text(), QString::fromUtf8(TStaleBanner::LinkDownText));
    quote_.UpdateCount = 5;
    form_->OnQuoteNotice(reinterpret_cast<WPARAM>(&quote_), 1);
    EXPECT_TRUE(band->isVisible());
    up = true;
    form_->StaleMark->Check();
    EXPECT_EQ(band->text(), QString::fromUtf8(TStaleBanner::NotLiveText));
    records::TQuoteSymbolRecord other = quote_;
    form_->OnQuoteNotice(reinterpret_cast<WPARAM>(&other), 1);
    EXPECT_TRUE(band->isVisible());
    quote_.UpdateCount = 6;
    form_->OnQuoteNotice(reinterpret_cast<WPARAM>(&quote_), 1);
    EXPECT_FALSE(band->isVisible());
    pricelink::OnLine = saved;
}

} // namespace

} // namespace ladderfill_test
