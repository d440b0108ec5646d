// The tick chart's session clock: the built-in table, the field rule, keys and line numbers,
// merging two instruments' sessions, minute and time conversions, and a session table that is
// outside input (missing, outside the root, malformed).
#include "components/exchangetime.h"

#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <string>

namespace exchangetime_test {

namespace {

rec_symbol0 Symbol(DEXCH exchange, int subMarket = 0)
{
    rec_symbol0 r;
    r.exchange = exchange;
    r.subMarket = subMarket;
    return r;
}

TEST(ExchangeTimeTable, NikkeiSessionsCountAcrossTheLunchGap)
{
    ttkExchangeTime clock;
    const rec_symbol0 nk = Symbol(dexNK);
    ASSERT_TRUE(clock.MergeTime(&nk, nullptr));
    EXPECT_EQ(clock.Ranges(), (std::vector<ttkExchangeTime::TRange>{{755, 1015}, {1115, 1425}}));
    EXPECT_EQ(clock.get_count_after_start(1030), 95); // inside the gap: counts back from 11:15
    EXPECT_EQ(clock.get_count_after_start(700), -1);
    EXPECT_EQ(clock.get_count_after_start(1426), -1);
    EXPECT_EQ(clock.get_time_by_count(150), 1125);
    EXPECT_EQ(clock.get_time_by_count(0), 755);
    EXPECT_EQ(clock.get_time_by_count(331), 0); // past the axis
    EXPECT_EQ(clock.get_minutes(), 140 + 190);
    EXPECT_EQ(clock.getHeadTime(), 755);
    EXPECT_EQ(clock.getTailTime(), 1425);
    // Seconds are dropped, never rounded: 09:30:15 and 09:30 are one column.
    EXPECT_EQ(clock.get_count_after_start(93015), clock.get_count_after_start(930));
    EXPECT_EQ(clock.get_count_after_start(93059), clock.get_count_after_start(930));

    int head = 0;
    int tail = 0;
    ASSERT_TRUE(clock.getSymbolHeadTailTime(&nk, head, tail));
    EXPECT_EQ(head, 755);
    EXPECT_EQ(tail, 1425);
    EXPECT_EQ(clock.getSymbolTimeEnd(&nk), 1425);
    EXPECT_TRUE(clock.isSymbolTimeOut(&nk, 142600)); // ends 14:25:59
    EXPECT_FALSE(clock.isSymbolTimeOut(&nk, 142559));
}

TEST(ExchangeTimeTable, KeysLineNumbersAndTypeKey)
{
    ttkExchangeTime clock;
    struct Case {
        DEXCH exchange;
        int subMarket;
        std::string key; // the type key
        std::string line;
    };
    const Case cases[] = {
        {dexTX, 0, "", "TX,1,090000,133359,273,"},
        {dexTX, 4, "", "T4,1,090000,150059,375,"},
        {dexF6, 0, "", "F6,1,084500,181559,570,"},
        {dexUS0, 0, "", "T4,1,090000,150059,375,"}, // no key: line 7
        {dexNone, 0, "", "#exMarket, Section, sTime1, eTime1, sTime2, eTime2,Timer"},
        {dexEA0, 0, "", "F5,1,080000,161559,495,"}, // line 9
        {dexAA0, 0, "", "F6,1,084500,181559,570,"},
        {dexNK, 0, "FT", "FT,1,084500,134559,300,"}, // the type key wins
        {dexUS1, 0, "FT", "FT,1,084500,134559,300,"},
        {dexTX, 0, "FTX", ""}, // only two characters are compared
        {dexTX, 0, "ZZ", ""},
    };
    for (const Case& c : cases) {
        clock.SetType(c.key);
        EXPECT_EQ(clock.extract_string(c.exchange, c.subMarket), c.line) << int(c.exchange) << " " << c.key;
    }
    clock.SetType("");
    EXPECT_EQ(clock.extract_section(dexNK, 0), 2);
    EXPECT_EQ(clock.extract_section(dexUS0, 0), 1);
    EXPECT_EQ(clock.extract_section(dexNone, 0), 0); // "Section" is no number
}

TEST(ExchangeTimeTable, EveryFieldNeedsItsComma)
{
    const std::string line = "TX, 2 ,090000,133359,273";
    struct Case {
        int n;
        std::string field;
    };
    const Case cases[] = {{0, ""}, {1, "TX"}, {2, " 2 "}, {3, "090000"}, {4, "133359"}, {5, ""}, {9, ""}, {-3, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(ttkExchangeTime::extract_substr(line, c.n), c.field) << c.n;
    EXPECT_EQ(ttkExchangeTime::extract_substr("", 1), "");
    EXPECT_EQ(ttkExchangeTime::extract_substr(",,x,", 3), "x");
}

TEST(ExchangeTimeMerge, TwoInstrumentsShareOneAxis)
{
    ttkExchangeTime clock;
    const rec_symbol0 tx = Symbol(dexTX);
    const rec_symbol0 nk = Symbol(dexNK);
    ASSERT_TRUE(clock.MergeTime(&tx, &nk));
    EXPECT_EQ(clock.Ranges(), (std::vector<ttkExchangeTime::TRange>{{755, 1425}}));

    // The type key makes both instruments FT.
    ttkExchangeTime ft;
    ft.SetType("FT");
    ASSERT_TRUE(ft.MergeTime(&tx, &nk));
    EXPECT_EQ(ft.Ranges(), (std::vector<ttkExchangeTime::TRange>{{845, 1345}}));

    // Both exchanges 0: no axis, no minutes, no pixels per minute.
    ttkExchangeTime none;
    const rec_symbol0 a = Symbol(dexNone);
    const rec_symbol0 b = Symbol(dexNone);
    ASSERT_TRUE(none.MergeTime(&a, &b));
    EXPECT_TRUE(none.Ranges().empty());
    EXPECT_EQ(none.get_count_after_start(1030), 0);
    EXPECT_EQ(none.get_count_after_start(93015), 0);
    EXPECT_EQ(none.getMinuteOfPixel(800), 0.0);
    EXPECT_EQ(none.get_time_by_count(10), 0);
}

TEST(ExchangeTimeMerge, OnlyAChangedRecordOrExchangeMergesAgain)
{
    ttkExchangeTime clock;
    rec_symbol0 tx = Symbol(dexTX);
    ASSERT_TRUE(clock.MergeTime(&tx, nullptr));
    EXPECT_FALSE(clock.exchangeTimeChanged(&tx, nullptr));
    clock.clear_list_extime();
    clock.MergeTime(&tx, nullptr); // unchanged: nothing rebuilt
    EXPECT_TRUE(clock.Ranges().empty());
    tx.exchange = dexFT;
    EXPECT_TRUE(clock.exchangeTimeChanged(&tx, nullptr));
    clock.MergeTime(&tx, nullptr);
    EXPECT_EQ(clock.Ranges(), (std::vector<ttkExchangeTime::TRange>{{845, 1345}}));
}

class ExchangeTimeFile : public ::testing::Test {
protected:
    plat::test::TempAppRoot root;
};

TEST_F(ExchangeTimeFile, TableFromTheRootOrBuiltIn)
{
    {
        ttkExchangeTime clock; // no file: the built-in 11 lines
        EXPECT_EQ(clock.Lines(), ttkExchangeTime::BuiltInTable());
        EXPECT_EQ(clock.Lines().size(), 11u);
    }
    root.Write("cfg/exTime.DAT", "#heading\r\nTX,1,084500,134500,300,\r\nAA,2,080000,100000,\n");
    ttkExchangeTime clock;
    ASSERT_EQ(clock.Lines().size(), 3u);
    EXPECT_EQ(clock.Lines()[1], "TX,1,084500,134500,300,");
    const rec_symbol0 tx = Symbol(dexTX);
    ASSERT_TRUE(clock.MergeTime(&tx, nullptr));
    EXPECT_EQ(clock.Ranges(), (std::vector<ttkExchangeTime::TRange>{{845, 1345}}));

    // Another table by a relative path; a path out of the root is refused.
    root.Write("other/t.dat", "TX,1,100000,110000,\n");
    EXPECT_TRUE(clock.read_file_extreme("other\\t.dat"));
    EXPECT_EQ(clock.Lines(), std::vector<std::string>{"TX,1,100000,110000,"});
    for (const char* outside : {"..\\..\\etc\\passwd", "/etc/passwd", "cfg/../../x"}) {
        EXPECT_FALSE(clock.read_file_extreme(outside)) << outside;
        EXPECT_EQ(clock.Lines(), ttkExchangeTime::BuiltInTable()) << outside;
    }
    EXPECT_TRUE(clock.read_file_extreme("cfg\\missing.dat"));
    EXPECT_EQ(clock.Lines(), ttkExchangeTime::BuiltInTable());
}

TEST_F(ExchangeTimeFile, JoinedRangesLeaveNoOverlap)
{
    // The second instrument's session reaches over a gap and swallows a range that began later.
    root.Write("cfg/exTime.DAT",
               "TX,2,080000,083000,090000,100000,\nFT,1,075000,095000,\nWY,3,090000,093000,"
               "094500,100000,092000,095000,\n");
    ttkExchangeTime clock;
    const rec_symbol0 tx = Symbol(dexTX);
    const rec_symbol0 ft = Symbol(dexFT);
    ASSERT_TRUE(clock.MergeTime(&tx, &ft));
    EXPECT_EQ(clock.Ranges(), (std::vector<ttkExchangeTime::TRange>{{750, 1000}}));
    // Three sessions of one line, the third joining the first two.
    const rec_symbol0 wy = Symbol(dexWY);
    ASSERT_TRUE(clock.MergeTime(&wy, nullptr));
    EXPECT_EQ(clock.Ranges(), (std::vector<ttkExchangeTime::TRange>{{900, 1000}}));
}

TEST_F(ExchangeTimeFile, MalformedSessionsLeaveAnEmptyAxisOnce)
{
    const std::string longLine = "NT,1," + std::string(5000, '9') + "," + std::string(5000, 'x');
    root.Write("cfg/exTime.DAT",
               "TX,1,09a000,133359,273,\n"
               "FT,9,084500,134559,\n" // more sessions than fields
               "WY,abc,090000,133359,\n" // no count: no sessions
               "MG,1,084500\n" // the end has no comma
               "NK,2147483647,075500,\n"
               "T4,2,090000,100000,911500,142459,\n" + // a session that ends before it starts
                   longLine +
                   "\n");
    ttkExchangeTime clock;
    struct Case {
        DEXCH exchange;
        bool ok;
        bool timeOut; // its last session end (hhmmss) is before 23:59:59
        int subMarket = 0;
        bool ownSessions = false; // its own first start and last end read
    };
    const Case cases[] = {{dexTX, false, true},         {dexFT, false, false}, {dexWY, true, false},
                          {dexMG, false, false},        {dexNK, false, false}, {dexNT, false, false},
                          {dexTX, false, true, 4, true}};
    for (const Case& c : cases) {
        // A good axis first, so that a failed merge shows it was not left half-built.
        const rec_symbol0 good = Symbol(dexTX);
        clock.read_file_extreme("cfg/none.dat");
        ASSERT_TRUE(clock.MergeTime(&good, nullptr));
        ASSERT_FALSE(clock.Ranges().empty());
        clock.read_file_extreme(ttkExchangeTime::kDefaultTable);
        const rec_symbol0 r = Symbol(c.exchange, c.subMarket);
        EXPECT_EQ(clock.MergeTime(&r, nullptr), c.ok) << int(c.exchange);
        EXPECT_TRUE(clock.Ranges().empty()) << int(c.exchange);
        EXPECT_EQ(clock.MergeError().empty(), c.ok) << int(c.exchange);
        // The state is saved: the same records do not read the table again.
        EXPECT_FALSE(clock.exchangeTimeChanged(&r, nullptr));
        int head = -1;
        int tail = -1;
        EXPECT_EQ(clock.getSymbolHeadTailTime(&r, head, tail), c.ownSessions) << int(c.exchange);
        EXPECT_EQ(clock.isSymbolTimeOut(&r, 235959), c.timeOut) << int(c.exchange);
    }
    EXPECT_EQ(clock.getSymbolTimeEnd(nullptr), 0);
}

// A break longer than the sessions before it would count a time in it from before the axis's
// start (a negative minute): such a table is refused, one whose break fits is taken.
TEST_F(ExchangeTimeFile, ABreakLongerThanTheSessionsBeforeItIsRefused)
{
    root.Write("cfg/exTime.DAT", "NK,2,000700,010000,111500,142500,\nNT,2,000700,060000,111500,142500,\n");
    ttkExchangeTime clock;
    const rec_symbol0 nk = Symbol(dexNK);
    EXPECT_FALSE(clock.MergeTime(&nk, nullptr));
    EXPECT_TRUE(clock.Ranges().empty());
    EXPECT_NE(clock.MergeError().find("the break 0100-1115"), std::string::npos) << clock.MergeError();
    EXPECT_EQ(clock.get_count_after_start(900), 0);
    const rec_symbol0 nt = Symbol(dexNT);
    ASSERT_TRUE(clock.MergeTime(&nt, nullptr)) << clock.MergeError();
    EXPECT_GE(clock.get_count_after_start(600 + 1), 0);
    EXPECT_EQ(clock.get_count_after_start(1115), minutesBetween(7, 600));
}

} // namespace

} // namespace exchangetime_test
