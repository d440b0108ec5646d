// The book and history-transfer formats of the quote store: the order book (5, 19/5), a
// transfer's start and ends (7), its ticks and bars (8, 19/7), compact tick runs (12/2, 19/2),
// margin figures (12/8, 19/12), minute ticks (19/9) and price tables (19/10).
#include "quote/quotemanager.h"

#include "common/contracts/quotenotices.h"
#include "platform/core/fileutils.h"
#include "platform/core/messages.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace transfer_test {

using plat::test::QuoteServer;
using records::TAboardDay;
using records::TBarEntry;
using records::THistRecord;
using records::TTickEntry;

namespace {

// Packs one field under a one-byte tag. The number alone does not fix the meaning: 43 is a derived
// bid in a book frame and the upper limit price in a daily bar.
std::string F(int id, std::uint32_t value)
{
    return QuoteServer::Field(id, value);
}

// The two-byte tag form. The last argument to Field2 is 0 here, so F2 suits whole numbers. The
// book test calls Field2 directly with 2 to send the price 13.00 as 1300.
std::string F2(int id, std::uint32_t value)
{
    return QuoteServer::Field2(id, value, 0);
}

// Reads one 32-bit margin figure from byte offset index * 4, so slot 14 starts at byte 56. The
// copy avoids any demand on alignment. The index is not checked and must lie within Values.
std::uint32_t Figure(const TAboardDay& day, int index)
{
    std::uint32_t v = 0;
    std::memcpy(&v, day.Values + index * 4, 4);
    return v;
}

// Google Test builds a new fixture for each test, so each starts with its own root and store. The
// store is declared after the root, so it is destroyed first, while its directory object still
// exists.
struct TransferFixture : ::testing::Test {
    plat::test::TempAppRoot root;
    std::unique_ptr<TQuoteManager> store = std::make_unique<TQuoteManager>(GetCurrentThreadId(), root.Path());

    // The thread's message queue outlives the fixture. Draining it here keeps notices that one
    // test did not read from being counted by the next.
    ~TransferFixture() override { Notices(); }

    // Takes the pending notices off the queue in the order they were posted, so a second call
    // returns only what came in between. The window handle -1 limits PeekMessage to messages
    // posted to the thread itself, not to a window.
    std::vector<std::pair<WPARAM, LPARAM>> Notices()
    {
        std::vector<std::pair<WPARAM, LPARAM>> out;
        MSG msg{};
        while (PeekMessage(&msg, static_cast<HWND>(-1), WM_QUOTEUPDATE, WM_QUOTEUPDATE, PM_REMOVE))
            out.emplace_back(msg.wParam, msg.lParam);
        return out;
    }
    static std::string Body(int format, int second, const std::string& rest)
    {
        return std::string(1, static_cast<char>(format)) + static_cast<char>(second) + rest;
    }
    static const std::uint8_t* B(const std::string& body) { return reinterpret_cast<const std::uint8_t*>(body.data()); }
    // The length passed to the store is one less than the body's size. An end frame of four bytes
    // (7, 242, 0, 0) is passed with 3.
    static std::uint32_t N(const std::string& body) { return static_cast<std::uint32_t>(body.size() - 1); }

    // A start frame: subtype, two unused bytes, PDATE and the kind + 10 and period bytes.
    int Start(int subtype, std::uint32_t date, int kind, int period = 1, const char* code = "2330")
    {
        std::string rest = std::string(2, '\0') + F(37, date);
        // The kind travels with 10 added, so kind 0 is byte 10 and kind 2 is byte 12. Kind -10
        // gives byte 0, which the start test uses as a kind without a record.
        rest += static_cast<char>(kind + 10);
        rest += static_cast<char>(period);
        const std::string body = Body(7, subtype, rest);
        return store->HistoryControl(1, code, B(body), N(body));
    }
    int End(const char* code = "2330")
    {
        const std::string body = Body(7, 242, std::string(2, '\0'));
        return store->HistoryControl(1, code, B(body), N(body));
    }
    // The second byte of a format 8 frame is the number of decimals for its prices: with 2, a LAST
    // of 1000 is 10.00. Volumes and times are not scaled.
    int Data(const std::string& fields, int decimals = 2)
    {
        const std::string body = Body(8, decimals, fields);
        return store->HistoryData(1, "2330", B(body), N(body));
    }
    // Subtype 8 holds margin figures, other subtypes tick runs, and each has its own entry point
    // in the store. The byte 2 goes in front of the fields in both cases.
    int Compact(int format, int subtype, const std::string& fields)
    {
        const std::string body = Body(format, subtype, std::string(1, '\2') + fields);
        return subtype == 8 ? store->MarginFigures(1, "2330", B(body), N(body))
                            : store->CompactTicks(1, "2330", B(body), N(body));
    }
    int Text19(int subtype, const std::string& text)
    {
        // Minute ticks and price tables carry their text from byte 3, margin texts from byte 2.
        const std::string body = Body(19, subtype, subtype == 12 ? text : "\x02" + text);
        if (subtype == 9)
            return store->MinuteTick(1, "2330", B(body), N(body));
        if (subtype == 10)
            return store->PriceTableText(1, "2330", B(body), N(body));
        return store->MarginText(1, "2330", B(body), N(body));
    }
    // Entries holds untyped pointers, so this cast is right only for a record of ticks. The items
    // of a daily record are read as TBarEntry instead.
    static const TTickEntry& TickAt(const THistRecord* r, int i)
    {
        return *static_cast<TTickEntry*>(r->Entries->Items[i]);
    }
};

} // namespace

using QuoteTransfer = TransferFixture;

TEST_F(QuoteTransfer, BookFrameChangesItsLevelsAndCountsTheUpdate)
{
    // BID1 12.50, BIDSIZE1 30, then BIDASKTIME (wire 21) and a derived level-4 bid (wire 43): listed only.
    const std::string fields = F(1, 1250) + F(6, 30) + F(21, 5) + F(43, 777);
    const std::string body = Body(5, 2, fields);
    ASSERT_EQ(store->BookFormat(1, "2330", B(body), N(body)), 1);
    records::TQuoteSymbolRecord* r = store->LookupSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330");
    ASSERT_NE(r, nullptr);
    EXPECT_DOUBLE_EQ(r->Book[0].Bid, 12.5);
    EXPECT_EQ(r->Book[0].BidSize, 30u);
    // NaN marks a price that has not been received, which keeps it apart from a real price of 0.
    EXPECT_TRUE(std::isnan(r->Book[0].Ask));
    EXPECT_TRUE(std::isnan(r->Book[1].Bid));
    EXPECT_TRUE(std::isnan(r->DeriBook[3].Bid));
    // The value is taken after the first frame because the second check is relative: the next book
    // frame must raise it by exactly one.
    const std::uint32_t counter = r->BIDASKTIME;

    const auto notices = Notices();
    // One book frame posts two notices: a fixed one, 89/5, and one for the frame's own format
    // whose extra part is the key to the list of changed fields.
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].second, QuoteNotice(89, 5));
    EXPECT_EQ(QuoteNoticeFormat(notices[1].second), 5);
    TRealTimeEntry entry{};
    ASSERT_TRUE(store->GetRealTimeField(QuoteNoticeExtra(notices[1].second), entry));
    EXPECT_EQ(entry.Kind, 255);
    ASSERT_EQ(entry.Count, 4);
    // Listed ids are the wire number plus 255: 1 becomes 256, 6 becomes 261, 21 becomes 276 and 43
    // becomes 298. Field 43 is listed although its derived bid is still NaN.
    EXPECT_EQ(entry.Ids[0], 256);
    EXPECT_EQ(entry.Ids[1], 261);
    EXPECT_EQ(entry.Ids[2], 276);
    EXPECT_EQ(entry.Ids[3], 298);

    // 19/5 with two-byte tags: level 6's ask and a derived level-2 ask size; the counter moves on.
    const std::string body19 = std::string("\x13\x05\x02", 3) + QuoteServer::Field2(32, 1300, 2) + F2(58, 9);
    ASSERT_EQ(store->BookFormat(1, "2330", B(body19), N(body19)), 1);
    EXPECT_DOUBLE_EQ(r->Book[5].Ask, 13.0);
    EXPECT_EQ(r->DeriBook[1].AskSize, 9u);
    EXPECT_EQ(r->BIDASKTIME, counter + 1);
    // The low word holds format and subtype. The mask removes the extra part, which differs from
    // one update to the next.
    EXPECT_EQ(Notices().back().second & 0xFFFF, QuoteNotice(19, 5));
}

TEST_F(QuoteTransfer, OnlyTheSecondEndSavesAndAnnounces)
{
    ASSERT_EQ(Start(0, 20240115, 0), 1);
    THistRecord* r = store->CurrentHistory();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Exchange, TQuoteManager::MakeKey(1, 0));
    EXPECT_EQ(store->TransferDate(), 20240115u);
    ASSERT_EQ(Data(F(15, 90000) + F(4, 1000) + F(8, 10) + F(10, 10)), 1);
    // The name is fetched before either end, so both existence checks look at the same path.
    const std::string file = store->HistoryFileName(0, r->Exchange, 1, "2330");
    ASSERT_EQ(End(), 1);
    EXPECT_FALSE(FileExists(file));
    EXPECT_EQ(r->Flags & 2, 0);
    EXPECT_TRUE(Notices().empty());
    ASSERT_EQ(End(), 1);
    EXPECT_TRUE(FileExists(file));
    EXPECT_EQ(r->Flags & 2, 2);
    const auto notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    // The notice carries the record's address, not a copy, so a receiver can use it only while the
    // store keeps that record.
    EXPECT_EQ(notices[0].first, reinterpret_cast<WPARAM>(r));
    // Format 7 is in the low byte and subtype 242 (0xF2) in the high byte.
    EXPECT_EQ(notices[0].second, 0xF207);
    // An end of another symbol finishes nothing of this one.
    Start(0, 20240115, 0);
    End("1101");
    End("1101");
    EXPECT_TRUE(Notices().empty());
}

// The subtype picks the lower part of the key: 255 stands for 0xFFFF, while 0 and 3 are used as
// they are. Kinds 9 and -10 are refused.
TEST_F(QuoteTransfer, StartFramesSelectTheirRecord)
{
    struct Case {
        int subtype;
        int kind;
        int period;
        bool record;
        std::uint32_t key;
    } cases[] = {
        {255, 0, 1, true, TQuoteManager::MakeKey(1, 0xFFFF)},
        {3, 2, 1, true, TQuoteManager::MakeKey(1, 3)},
        {0, 1, 5, true, TQuoteManager::MakeKey(1, 0)},
        {0, 9, 1, false, 0},
        {0, -10, 1, false, 0},
    };
    // The cases share one store and their order counts: kind 9 follows a start that selected a
    // record, so a refused start must also drop the earlier selection.
    for (const Case& c : cases) {
        Start(c.subtype, 20240115, c.kind, c.period);
        THistRecord* r = store->CurrentHistory();
        ASSERT_EQ(r != nullptr, c.record) << c.subtype << "/" << c.kind;
        if (r) {
            EXPECT_EQ(r->Exchange, c.key);
            EXPECT_EQ(r->Kind, c.kind);
            EXPECT_NE(store->CurrentAboard(), nullptr);
            EXPECT_NE(store->CurrentPriceTable(), nullptr);
        }
    }
    // A start cut after its PDATE selects nothing; data without a record is refused.
    const std::string cut = Body(7, 0, std::string(2, '\0') + F(37, 20240115));
    store->HistoryControl(1, "2330", B(cut), N(cut));
    EXPECT_EQ(store->CurrentHistory(), nullptr);
    EXPECT_EQ(Data(F(15, 90000) + F(4, 1000)), 0);
    EXPECT_EQ(Compact(12, 2, F(59, 0)), 0);
}

TEST_F(QuoteTransfer, FormatEightTicksAndBars)
{
    Start(0, 20240115, 0);
    THistRecord* r = store->CurrentHistory();
    // Two TTIME fields: the tick begins again at the second.
    ASSERT_EQ(Data(F(15, 90000) + F(4, 1000) + F(8, 10) + F(15, 90100) + F(4, 1010) + F(8, 20) + F(10, 10)), 1);
    ASSERT_EQ(r->Entries->Count, 1);
    EXPECT_EQ(TickAt(r, 0).dtTime, 90100u);
    EXPECT_DOUBLE_EQ(TickAt(r, 0).Last, 10.1);
    EXPECT_EQ(TickAt(r, 0).vdDate, 20240115u);
    // Ticks from a transfer move LastTime forward, unlike minute and real-time ticks.
    EXPECT_EQ(r->LastTime, 90100u);
    // A trial match (MATCHTYPE bit 4) goes to the twin record, which a symbol the store does not
    // know has none; VDATE dates the tick, PDATE stays the transfer's.
    ASSERT_EQ(Data(F(15, 90200) + F(4, 1020) + F(8, 30) + F(62, 20240116) + F(38, 4)), 1);
    // The frame was accepted with 1 although no tick was stored, so the return value does not tell
    // whether the record grew.
    EXPECT_EQ(r->Entries->Count, 1);
    ASSERT_EQ(Data(F(15, 90300) + F(4, 1030) + F(8, 40) + F(62, 20240116)), 1);
    ASSERT_EQ(r->Entries->Count, 2);
    EXPECT_EQ(TickAt(r, 1).vdDate, 20240116u);
    EXPECT_EQ(TickAt(r, 1).dtDate, 20240115u);

    Start(0, 20240115, 2); // daily bars
    THistRecord* days = store->CurrentHistory();
    ASSERT_NE(days, nullptr);
    ASSERT_EQ(Data(F(37, 20240112) + F(1, 1000) + F(2, 1100) + F(3, 990) + F(4, 1050) + F(8, 500) + F(43, 1100)), 1);
    ASSERT_EQ(days->Entries->Count, 1);
    const TBarEntry& bar = *static_cast<TBarEntry*>(days->Entries->Items[0]);
    EXPECT_EQ(bar.Date, 20240112u);
    // The bar takes its date from the PDATE in its own data, not from the start frame's 20240115.
    // With no VDATE sent, vdDate gets the same day.
    EXPECT_EQ(bar.vdDate, 20240112u);
    EXPECT_DOUBLE_EQ(bar.Close, 10.5);
    EXPECT_DOUBLE_EQ(bar.LimitUp, 11.0);
    EXPECT_EQ(bar.Volume, 500u);
    EXPECT_TRUE(std::isnan(bar.PrevClose));
}

// SECDIFF counts seconds and adds up: 32400 is 9:00:00, stored as 90000, and 60 more gives 90100.
// Volume 100 plus VOLDIFF 5 is 105. The second tick sends no VOLDIFF, so the 5 applies again and
// gives 110.
TEST_F(QuoteTransfer, CompactRunsAddVolumeDifferences)
{
    for (int format : {12, 19}) {
        const int subtype = 2;
        Start(0, 20240115, 0);
        THistRecord* r = store->CurrentHistory();
        // The second round expects two entries again, not four, so no ticks of the first run may
        // remain in the record when the next run arrives.
        store->ReleaseHistory(r, false);
        // SECDIFF 32400, VOLUME 100, LAST, VOLDIFF 5, DATAEND, SECDIFF 60, DATAEND.
        const std::string run = format == 12
            ? F(60, 32400) + F(8, 100) + F(4, 1000) + F(61, 5) + F(59, 0) + F(60, 60) + F(59, 0)
            : F2(60, 32400) + F2(8, 100) + F2(4, 1000) + F2(61, 5) + F2(59, 0) + F2(60, 60) + F2(59, 0);
        ASSERT_EQ(Compact(format, subtype, run), 1) << format;
        ASSERT_EQ(r->Entries->Count, 2) << format;
        EXPECT_EQ(TickAt(r, 0).dtTime, 90000u);
        EXPECT_EQ(TickAt(r, 0).Volume, 105u);
        EXPECT_EQ(TickAt(r, 0).Size, 5u);
        EXPECT_EQ(TickAt(r, 1).dtTime, 90100u);
        EXPECT_EQ(TickAt(r, 1).Volume, 110u);
        EXPECT_EQ(TickAt(r, 1).Size, 5u);
        EXPECT_EQ(TickAt(r, 1).vdDate, 20240115u);
    }
    // A bar record takes no compact ticks.
    Start(0, 20240115, 2);
    // The run is accepted with 1 yet adds nothing, because the start above selected daily bars.
    EXPECT_EQ(Compact(12, 7, F(60, 32400) + F(4, 1000) + F(59, 0)), 1);
    EXPECT_EQ(store->CurrentHistory()->Entries->Count, 0);
}

TEST_F(QuoteTransfer, MarginFiguresAndTheLastingInstitutionalQuantity)
{
    EXPECT_EQ(Compact(12, 8, F2(37, 20240110)), 0); // no margin record yet
    Start(0, 20240115, 0);
    records::TAboardRecord* margin = store->CurrentAboard();
    ASSERT_NE(margin, nullptr);
    // Builds its own body because the byte before the fields is 0 here, where Compact would send
    // 2.
    auto f128 = [&](const std::string& fields) {
        const std::string body = Body(12, 8, std::string(1, '\0') + fields);
        return store->MarginFigures(1, "2330", B(body), N(body));
    };
    // Wire numbers do not map to slots by one offset: 71 and 78 go to slots 0 and 7, 81 and 86 to
    // 8 and 13, 90 and 91 to 14 and 15.
    ASSERT_EQ(f128(F2(37, 20240110) + F2(71, 11) + F2(78, 18) + F2(81, 21) + F2(86, 26) + F2(90, 900) + F2(91, 91)), 1);
    ASSERT_EQ(f128(F2(37, 20240111) + F2(90, 0) + F2(92, 92)), 1);
    ASSERT_EQ(margin->Days->Count, 2);
    const TAboardDay& first = *static_cast<TAboardDay*>(margin->Days->Items[0]);
    const TAboardDay& second = *static_cast<TAboardDay*>(margin->Days->Items[1]);
    EXPECT_EQ(first.Key, 20240110u);
    EXPECT_EQ(Figure(first, 0), 11u);
    EXPECT_EQ(Figure(first, 7), 18u);
    EXPECT_EQ(Figure(first, 8), 21u);
    EXPECT_EQ(Figure(first, 13), 26u);
    EXPECT_EQ(Figure(first, 14), 900u);
    EXPECT_EQ(Figure(first, 15), 91u);
    EXPECT_EQ(Figure(second, 14), 900u); // K_IQTY 0 keeps the lasting value
    EXPECT_EQ(Figure(second, 16), 92u);
    // Only slot 14 lasts from day to day. Field 91 was not sent for the second day, so its slot 15
    // is 0 and not the first day's 91.
    EXPECT_EQ(Figure(second, 15), 0u);

    // The text form: thousands cut, v_t_ml only into an empty K_TCL, "e" adds the day.
    struct Case {
        const char* tiss;
        std::uint32_t iqty;
    } cases[] = {{"123456789", 123456}, {"999", 0}, {"1000", 1}};
    // The three texts carry the same date and must rewrite one day at index 2 rather than add
    // three, since the next date is expected at index 3. For "999" the result 0 stands: the text
    // form does not fall back on an earlier quantity.
    for (const Case& c : cases) {
        ASSERT_EQ(
            Text19(12, std::string("clrd=20240112,t_mb=5,tiss=") + c.tiss + ",v_t_ml=7,t_cl=3,cish=12345,bogus=1,e=1"),
            1);
        const TAboardDay& day = *static_cast<TAboardDay*>(margin->Days->Items[2]);
        EXPECT_EQ(day.Key, 20240112u);
        EXPECT_EQ(Figure(day, 14), c.iqty) << c.tiss;
        EXPECT_EQ(Figure(day, 0), 5u);
        EXPECT_EQ(Figure(day, 6), 3u); // v_t_ml filled the empty K_TCL, then t_cl set it
        EXPECT_EQ(Figure(day, 15), 12u);
    }
    // The reverse order of the texts above: t_cl has already filled the slot with 4, so v_t_ml=7
    // leaves it alone.
    ASSERT_EQ(Text19(12, "clrd=20240113,t_cl=4,v_t_ml=7,e=1"), 1);
    EXPECT_EQ(Figure(*static_cast<TAboardDay*>(margin->Days->Items[3]), 6), 4u);
}

TEST_F(QuoteTransfer, PriceTablesAndMinuteTicks)
{
    Start(0, 20240115, 0);
    records::TPriceTableRecord* table = store->CurrentPriceTable();
    ASSERT_NE(table, nullptr);
    // The text behind the last "," is no item: "p=12.0:3:x" at the end is ignored.
    ASSERT_EQ(Text19(10, "scnt=1,p=10.5:100:1,p=10.6:0:1,p=11.0:20:2,p=12.0:3:x"), 1);
    // The item 10.6 has quantity 0 and is left out, so 11.0 moves up to index 1.
    ASSERT_EQ(table->Entries->Count, 2);
    EXPECT_DOUBLE_EQ(static_cast<records::TPriceEntry*>(table->Entries->Items[1])->Price, 11.0);
    // With scnt=0 the items join the existing table, two plus one making three. The closing comma
    // is needed for vol=127 to count.
    ASSERT_EQ(Text19(10, "scnt=0,p=11.5:7:1,clrd=20240115,ttime=133000,vol=127,"), 1);
    EXPECT_EQ(table->Entries->Count, 3);
    EXPECT_EQ(table->ClearingDate, 20240115u);
    EXPECT_EQ(table->Time, 133000u);
    EXPECT_EQ(table->Volume, 127u);
    // A text with scnt=1 starts the table afresh, so one without prices leaves it empty.
    ASSERT_EQ(Text19(10, "scnt=1,"), 1);
    EXPECT_EQ(table->Entries->Count, 0);

    THistRecord* r = store->CurrentHistory();
    ASSERT_EQ(Text19(9, "trdd=20240115,clrd=20240115,tm=90100,la=10.5,uv=3,vo=30,op=10,hi=11,lo=9.5"), 1);
    ASSERT_EQ(Text19(9, "tm=90200,la=10.6,uv=2,vo=32"), 1); // the dates carry over
    ASSERT_EQ(r->Entries->Count, 2);
    EXPECT_EQ(TickAt(r, 1).vdDate, 20240115u);
    EXPECT_EQ(TickAt(r, 1).FromMinute, 1);
    // The second text has no hi, so the high of the first is still in force.
    EXPECT_DOUBLE_EQ(store->MinuteHigh(), 11.0);
    EXPECT_EQ(r->LastTime, 0u); // minute ticks leave the last date and time alone
}

TEST_F(QuoteTransfer, RealTimeUpdatesRecordTheirTicks)
{
    // The symbol is created before its history is opened, because a symbol unknown to the store
    // has no twin record for trial matches.
    records::TQuoteSymbolRecord* symbol = store->CreateSymbol(TQuoteManager::MakeKey(1, 0), "2330");
    ASSERT_NE(symbol, nullptr);
    // The frames below carry no date, so their ticks are dated from the symbol's PDATE.
    symbol->PDATE = 20240115;
    THistRecord* match = nullptr;
    // Opened under sub-exchange 0xFFFF although the symbol is under 0; its real-time ticks still
    // land here. The twin for trial matches comes back through the pointer argument.
    THistRecord* ticks = store->OpenHistory(TQuoteManager::MakeKey(1, 0xFFFF), "2330", &match, nullptr, 1, 0);
    ASSERT_NE(ticks, nullptr);
    ASSERT_NE(match, nullptr);
    struct Case {
        std::uint32_t group;
        std::string fields;
        int ticks;
        int matches;
    } cases[] = {
        {0, F(10, 0), 0, 0}, // SIZE 0 and no VOLUME
        {0, F(10, 0) + F(20, 2), 1, 0}, // field 20 bit 1: a tick in any case
        {0, F(10, 5) + F(20, 1), 0, 0}, // field 20 bit 0: not a trade
        {0, F(8, 10), 1, 0},
        {0, F(10, 3) + F(38, 4), 0, 1}, // a trial match
        {998, F(10, 3) + F(38, 4), 1, 0}, // group 998 has no trial matches
    };
    std::uint32_t time = 90000;
    for (const Case& c : cases) {
        symbol->grp = c.group;
        // Both records keep growing over the cases, so each case is judged by the difference it
        // makes and not by the total.
        const int before = ticks->Entries->Count;
        const int matchesBefore = match->Entries->Count;
        // The time goes up by one per frame, so ticks cannot be confused. The last case, at 90006,
        // records a tick, which is why the final entry must carry that time.
        const std::string body = Body(1, 2, F(15, ++time) + F(4, 1000) + c.fields);
        ASSERT_EQ(store->RealTimeQuote(1, "2330", B(body), N(body)), 1);
        EXPECT_EQ(ticks->Entries->Count - before, c.ticks) << c.group << " " << c.fields.size();
        EXPECT_EQ(match->Entries->Count - matchesBefore, c.matches) << c.group << " " << c.fields.size();
    }
    const TTickEntry& last = TickAt(ticks, ticks->Entries->Count - 1);
    EXPECT_EQ(last.dtTime, time);
    EXPECT_EQ(last.vdDate, 20240115u);
    EXPECT_DOUBLE_EQ(last.Last, 10.0);
    EXPECT_EQ(ticks->LastTime, 0u); // real-time ticks leave the last date and time alone
}

TEST_F(QuoteTransfer, StartUpMarksSubExchangeFourWithoutASavedOne)
{
    records::TQuoteSymbolRecord* four = store->CreateSymbol(TQuoteManager::MakeKey(1, 4), "5274");
    records::TQuoteSymbolRecord* zero = store->CreateSymbol(TQuoteManager::MakeKey(1, 0), "2330");
    records::TQuoteSymbolRecord* other = store->CreateSymbol(TQuoteManager::MakeKey(2, 4), "TXF");
    ASSERT_TRUE(four && zero && other);
    // The mark depends on both parts of the key: sub-exchange 4 of exchange 1 gets flag 999, while
    // sub-exchange 0 there and sub-exchange 4 of exchange 2 do not.
    store->MarkSubExchange4();
    EXPECT_EQ(four->flag, 999);
    EXPECT_NE(zero->flag, 999);
    EXPECT_NE(other->flag, 999);
}

} // namespace transfer_test
