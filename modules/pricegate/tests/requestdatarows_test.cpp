// The reference-data rows: start and completion notices per exchange, the pending mask in the
// status text, the time-out of a row still downloading, and exchange numbers outside 0 to 31.
#include "modules/pricegate/requestdatarows.h"

#include <gtest/gtest.h>

#include <string>

namespace requestdatarows_test {

namespace {

std::string TextOf(int number)
{
    return "<" + std::to_string(number) + ">";
}

constexpr std::int32_t kTickSizes = 9 + 256 * 12;

} // namespace

TEST(RequestDataRows, TickSizesOfTwoExchangesThenOneCompletesThenTimesOut)
{
    TRequestDataRows rows;
    const int row = rows.RowOf(kTickSizes);
    ASSERT_EQ(row, 5);
    EXPECT_EQ(rows.StatusText(row, TextOf), "--");

    EXPECT_EQ(rows.Update(kTickSizes, 0, false).Timer, TRequestDataRows::taSetTimer);
    rows.Update(kTickSizes, 5, false);
    EXPECT_EQ(rows.StatusText(row, TextOf), "<32954>(0x00000021)");

    // Exchange 5 still pending: the timer keeps running so that it can time out.
    EXPECT_EQ(rows.Update(kTickSizes, 0, true).Timer, TRequestDataRows::taNone);
    EXPECT_EQ(rows.Row(row).State, TRequestDataRows::rsDownloading);
    EXPECT_EQ(rows.StatusText(row, TextOf), "<32954>(0x00000020)");
    EXPECT_TRUE(rows.AnyDownloading());

    ASSERT_TRUE(rows.TimedOut(row));
    EXPECT_EQ(rows.StatusText(row, TextOf), "<32343>(0x00000020)");
    EXPECT_FALSE(rows.AnyDownloading());
    EXPECT_FALSE(rows.TimedOut(row)); // only a downloading row times out
}

TEST(RequestDataRows, CompletionFinishesTheRowAndUnknownKindsChangeNothing)
{
    TRequestDataRows rows;
    const std::int32_t news = 4 + 256 * 3;
    rows.Update(news, 1, false);
    EXPECT_EQ(rows.Update(news, 1, true).Timer, TRequestDataRows::taKillTimer);
    EXPECT_EQ(rows.Row(8).State, TRequestDataRows::rsFinished);
    EXPECT_EQ(rows.StatusText(8, TextOf).rfind("<32956> (", 0), 0u);
    EXPECT_FALSE(rows.TimedOut(8));

    // 9/1 and 9/17 have no row.
    for (std::int32_t kind : {9 + 256 * 1, 9 + 256 * 17})
        EXPECT_EQ(rows.Update(kind, 0, false).Row, 0);
    EXPECT_FALSE(rows.AnyDownloading());
}

TEST(RequestDataRows, ExchangeNumbersOutsideTheMaskWrap)
{
    struct Case {
        std::int32_t exchange;
        std::uint32_t bit;
    } cases[] = {{0, 0x1u}, {31, 0x80000000u}, {32, 0x1u}, {37, 0x20u}, {-1, 0x80000000u}, {-32, 0x1u}};
    for (const Case& c : cases)
        EXPECT_EQ(TRequestDataRows::ExchangeBit(c.exchange), c.bit) << c.exchange;
}

TEST(RequestDataRows, NoticesThatReachTheList)
{
    struct Case {
        int format;
        int subtype;
        bool completion; // by the quote notification
        bool start; // by the request-status notice
    } cases[] = {
        {4, 3, true, true},    {9, 1, false, true},   {9, 2, true, true},   {9, 8, true, true},
        {9, 11, true, true},   {9, 14, true, true},   {9, 16, true, true},  {9, 17, true, true},
        {9, 15, false, false}, {9, 10, false, false}, {4, 2, false, false}, {14, 25, false, false},
        {90, 2, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TRequestDataRows::FollowsCompletion(c.format, c.subtype), c.completion)
            << c.format << "/" << c.subtype;
        EXPECT_EQ(TRequestDataRows::FollowsStart(c.format, c.subtype), c.start) << c.format << "/" << c.subtype;
    }
}

} // namespace requestdatarows_test
