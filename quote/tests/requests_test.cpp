// The request encoders, byte for byte: subscriptions, reference data by exchange with their
// stamps, status notices and reset marks, boards, hints, messages, news, the log-in text and
// stamp, and the history request with its date rules.
#include "quote/quoterequests.h"

#include "common/records/quoterecords.h"
#include "quote/histrequest.h"
#include "quote/quotemanager.h"
#include "quote/requeststore.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace requests_test {

namespace {

// The frame bytes written out by hand: FF, format, group, [subtype,] text, EF, FE.
std::string Req(int format, int group, int subtype, const std::string& text)
{
    // Built from a brace list, so a zero group still takes its byte; text up to a NUL would end
    // there.
    std::string f = {'\xFF', static_cast<char>(format), static_cast<char>(group)};
    // A subtype of -1 leaves the byte out, as format 1 and 2 frames need. Subtype 0 would still be
    // written.
    if (subtype >= 0)
        f += static_cast<char>(subtype);
    return f + text + "\xEF\xFE";
}

// News frames have no format or group byte. The text starts right after FF, and the closing pair
// is F0 FE where the other requests end in EF FE.
std::string News(const std::string& text)
{
    return "\xFF" + text + "\xF0\xFE";
}

// The equality operator is what lets the tests compare whole notice lists with EXPECT_EQ, so a
// missing, extra or misplaced notice fails.
struct Notice {
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Notice& o) const { return wParam == o.wParam && lParam == o.lParam; }
};

// The high-half form of an exchange in a request-status notice.
WPARAM High(int exchange)
{
    // The cast to a signed 32-bit value comes first so that widening extends the sign. With a
    // 64-bit WPARAM, exchange 1 goes from 0xFFFF0001 to 0xFFFFFFFFFFFF0001; widening the unsigned
    // value would leave the upper half zero and the comparison would fail.
    return static_cast<WPARAM>(static_cast<std::intptr_t>(static_cast<std::int32_t>(0xFFFF0000u | exchange)));
}

// A store with its stamps, and the encoders writing into two lists.
struct Rig {
    // Members are built in declaration order: the store needs the root's path, the stamps need the
    // store, and the encoders at the end need all that their callbacks and arguments refer to.
    // Keep requests last.
    plat::test::TempAppRoot root;
    TQuoteManager store{0, root.Path()};
    TStoreStamps stamps{store};
    std::vector<std::string> frames;
    std::vector<Notice> notices;
    // A bit mask by exchange number: bit n is set while a full symbol list is awaited for exchange
    // n.
    std::atomic<std::uint32_t> pending{0};
    // Set to false, it makes the send callback refuse the frame: nothing is recorded, and the
    // encoder gets false back.
    bool accept = true;
    TQuoteRequests requests{stamps,
                            [this](const std::string& f) {
                                if (accept)
                                    frames.push_back(f);
                                return accept;
                            },
                            [this](WPARAM w, LPARAM l) {
                                notices.push_back({w, l});
                            },
                            pending};

    void AddClass(int exchange, const char* text, std::int32_t flag)
    {
        records::TExchClassEntry e{};
        e.Exchange = static_cast<std::uint16_t>(exchange);
        e.SubExchange = 0xFFFF;
        // The entry was zeroed above and one byte is held back from the copy, so a class text that
        // is too long is cut but still ends in a NUL.
        std::strncpy(e.ClassText, text, sizeof e.ClassText - 1);
        e.Flag = flag;
        store.AddExchangeClass(e);
    }
};

} // namespace

// Each case states its calls, the exact frames and the exact notices. In a notice's LPARAM the low
// byte is the format and the next byte the subtype, so 0x0209 belongs to a 9/2 request.
TEST(QuoteRequests, SingleFramesByteForByte)
{
    const struct {
        const char* name;
        std::function<void(Rig&)> act;
        std::vector<std::string> frames;
        std::vector<Notice> notices;
    } cases[] = {
        {"subscribe quotes",
         [](Rig& r) {
             // Sub-exchange 0xFFFF adds no sexc field, and a second argument of 1 gives ba5=0.
             r.requests.Subscribe({1, 0xFFFF, "2330"}, 1, 0);
         },
         {Req(1, 1, -1, "2330,0,ba5=0,gbg=0")},
         {}},
        {"unsubscribe bid/ask with sub-exchange, gbg moves on",
         [](Rig& r) {
             // Here the second argument 2 gives ba5=1, sub-exchange 3 appears as sexc=3, and the
             // last argument, 0 or -1, is copied into the second field. Both calls need the same
             // Rig for gbg to go from 0 to 1.
             r.requests.Subscribe({2, 3, "TXF"}, 2, 0);
             r.requests.Subscribe({2, 3, "TXF"}, 2, -1);
         },
         {Req(1, 2, -1, "TXF,0,ba5=1,sexc=3,gbg=0"), Req(1, 2, -1, "TXF,-1,ba5=1,sexc=3,gbg=1")},
         {}},
        {"billboard with an 8-character time",
         [](Rig& r) { r.requests.RequestBillboard(1, 3, 7, 12, "20240115", 1); },
         {Req(12, 1, 12, "ctype=3,cid=7,cpos=12,xtime=20240115,reg=1,")},
         {}},
        {"billboard with a 7-character time",
         [](Rig& r) { r.requests.RequestBillboard(1, 3, 7, 12, "2024011", 0); },
         {Req(12, 1, 12, "ctype=3,cid=7,cpos=12,xtime=0,reg=0,")},
         {}},
        {"board contents: kept time, forced zero, short time, negative group",
         [](Rig& r) {
             // Four calls but three frames: a group of -1 sends nothing. The stamp of seven
             // characters falls back to xtime=0, the same text as the forced reset.
             r.requests.RequestBoardContents(2, 1, 4, 9, 3, "20240115093000", false);
             r.requests.RequestBoardContents(2, 1, 4, 9, 3, "20240115093000", true);
             r.requests.RequestBoardContents(2, 1, 4, 9, 3, "2024011", false);
             r.requests.RequestBoardContents(2, 1, 4, -1, 3, "20240115093000", false);
         },
         {Req(12, 2, 14, "grptp=1,sgrp=4,grpid=9,cpos=3,xtime=20240115093000,"),
          Req(12, 2, 14, "grptp=1,sgrp=4,grpid=9,cpos=3,xtime=0,"),
          Req(12, 2, 14, "grptp=1,sgrp=4,grpid=9,cpos=3,xtime=0,")},
         {}},
        {"hint configuration: a number is sent, anything else as 1",
         [](Rig& r) {
             // The text "0" is a number but is sent as 1 too, so a value of zero never goes out in
             // these three calls.
             r.requests.ModifyHintConfig(1, 2, 5, "30", 1);
             r.requests.ModifyHintConfig(1, 2, 5, "abc", 0);
             r.requests.ModifyHintConfig(1, 2, 5, "0", 1);
         },
         {Req(12, 1, 11, "ctype=2,cid=5,val=30,enable=1,"), Req(12, 1, 11, "ctype=2,cid=5,val=1,enable=0,"),
          Req(12, 1, 11, "ctype=2,cid=5,val=1,enable=1,")},
         {}},
        {"message", [](Rig& r) { r.requests.RequestMessage(1, "M0042"); }, {Req(12, 1, 13, "msgid=M0042,")}, {}},
        {"news story, headers, headers by lots",
         [](Rig& r) {
             // The held id 99 is the starting point. Asking with true sends 0 for that one request
             // but keeps the id, since the request by lots after it still sends 99. A lot count of
             // 0 becomes 20.
             r.stamps.SetMaxNewsId(99);
             r.requests.RequestNews(42);
             r.requests.RequestNewsHeader(false);
             r.requests.RequestNewsHeader(true);
             r.requests.RequestNewsHeaderByLots(0);
             r.requests.RequestNewsHeaderByLots(5);
         },
         {News("1,0,42"), News("2,0,99"), News("2,0,0"), Req(4, 30, 2, "0,99,lots=20,"), Req(4, 30, 2, "0,99,lots=5,")},
         {}},
        {"news categories: nothing held posts the notice",
         [](Rig& r) {
             // The order matters: the first call has no serial and posts the notice, the second
             // sends serial 8 and posts none. That leaves one notice for two frames.
             r.requests.RequestNewsCategory(false);
             r.stamps.SetMaxNewsSerial(8);
             r.requests.RequestNewsCategory(false);
         },
         {News("3,-1,0"), News("3,-1,8")},
         {{static_cast<WPARAM>(-1), 0x0304}}},
        {"dividends: held, then reset to 0 with its notice",
         [](Rig& r) {
             // The third call is not a reset, yet it sends 0 and posts again, because the reset
             // before it cleared the held version 5. Compare the news headers, where the held id
             // survives.
             r.stamps.SetVersion(TRequestStore::vkDividend, 5);
             r.requests.RequestDividend(false);
             r.requests.RequestDividend(true);
             r.requests.RequestDividend(false);
         },
         {Req(9, 1, 2, "5"), Req(9, 1, 2, "0"), Req(9, 1, 2, "0")},
         {{High(1), 0x0209}, {High(1), 0x0209}}},
        {"future relations",
         [](Rig& r) {
             // The same rule seen from the other side: no version posts, version 3 does not, a
             // reset does. The notice carries -1 here and not an exchange in its high-half form.
             r.requests.RequestFutureRelation(false);
             r.stamps.SetVersion(TRequestStore::vkRelation, 3);
             r.requests.RequestFutureRelation(false);
             r.requests.RequestFutureRelation(true);
         },
         {Req(9, 2, 8, "0"), Req(9, 2, 8, "3"), Req(9, 2, 8, "0")},
         {{static_cast<WPARAM>(-1), 0x0809}, {static_cast<WPARAM>(-1), 0x0809}}},
        {"current date",
         [](Rig& r) {
             r.store.SetServerDate(20240115);
             r.requests.RequestCurrentDate();
         },
         {Req(9, 1, 9, "20240115")},
         {}},
        {"exchange-data version: the default below 14 characters",
         [](Rig& r) {
             // A stamp of 10 characters is treated like no stamp at all and gives the default
             // time; the 14-character one is sent as it stands.
             r.requests.RequestExchangeDataVersion();
             r.stamps.SetExchangeDataVersion("2024011509");
             r.requests.RequestExchangeDataVersion();
             r.stamps.SetExchangeDataVersion("20240115093000");
             r.requests.RequestExchangeDataVersion();
         },
         {Req(9, 48, 15, "xtime=20071231235959,"), Req(9, 48, 15, "xtime=20071231235959,"),
          Req(9, 48, 15, "xtime=20240115093000,")},
         {}},
        {"trade times: a full stamp, nothing held, reset",
         [](Rig& r) {
             // The first field is the date cut from the front of the stamp: 20240115083000 gives
             // 20240115. A reset and an exchange without a stamp both send zeros, and both post a
             // notice.
             r.stamps.SetTradeTimeVersion(3, "20240115083000");
             r.requests.RequestExchTradeInfo(3, false);
             r.requests.RequestExchTradeInfo(3, true);
             r.requests.RequestExchTradeInfo(4, false);
         },
         {Req(9, 3, 11, "20240115,xtime=20240115083000,"), Req(9, 3, 11, "00000000,xtime=0,"),
          Req(9, 4, 11, "00000000,xtime=0,")},
         {{High(3), 0x0B09}, {High(4), 0x0B09}}},
        {"tick sizes, group heads, board index",
         [](Rig& r) {
             // The short stamp is still sent as xtime, but the date field stays zero and the
             // notice is posted as if nothing were held. The group-head stamp has 14 characters,
             // so it yields a date and no notice.
             r.stamps.SetTickBeatVersion(2, "20240115"); // 8 characters: no date in it
             r.requests.RequestTickBeat(2, false);
             r.stamps.SetGroupHeadVersion(1, "20240110120000");
             r.requests.RequestGroupHead(1, false);
             r.requests.RequestBoardIndex(5, false);
         },
         {Req(9, 2, 12, "00000000,xtime=20240115,"), Req(9, 1, 13, "20240110,xtime=20240110120000,"),
          Req(9, 5, 14, "00000000,xtime=0,")},
         {{High(2), 0x0C09}, {High(5), 0x0E09}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Rig for each case keeps held versions and the gbg number from leaking into the
        // next one.
        Rig rig;
        c.act(rig);
        // Whole lists are compared, so the order of the frames counts as well as their bytes.
        EXPECT_EQ(rig.frames, c.frames);
        EXPECT_EQ(rig.notices, c.notices);
    }
}

// An exchange of -1 means all that qualify: those with a default class "-" whose flag is not 999.
// Exchange 2 has flag 0 and still counts as in use.
TEST(QuoteRequests, SymbolInfoForEveryExchangeInUse)
{
    Rig rig;
    rig.AddClass(1, "-", 1);
    rig.AddClass(2, "-", 0);
    rig.AddClass(3, "-", 999); // switched off
    rig.AddClass(4, "A", 1); // no default class
    rig.AddClass(5, "-", 1);
    // Only exchange 2 gets stamps, so it asks for changes while exchanges 1 and 5 must ask for
    // everything.
    rig.stamps.SetSymbolInfoVersion(2, -1, "20240115083000");
    rig.stamps.SetAdvSymbolInfoVersion(2, -1, "20240115083001");
    // These two versions are not kept by exchange: 11 and 12 go out again for each of the three
    // exchanges.
    rig.stamps.SetVersion(TRequestStore::vkCategory, 11);
    rig.stamps.SetVersion(TRequestStore::vkProperty, 12);
    rig.requests.RequestSymbolInfo(-1, false);
    // The 9/16 and 9/17 pairs for all the exchanges come first, and only then the category and
    // property pairs.
    EXPECT_EQ(rig.frames,
              (std::vector<std::string>{Req(9, 1, 16, "xtime=0,"), Req(9, 1, 17, "xtime=0,"),
                                        Req(9, 2, 16, "xtime=20240115083000,"), Req(9, 2, 17, "xtime=20240115083001,"),
                                        Req(9, 5, 16, "xtime=0,"), Req(9, 5, 17, "xtime=0,"), Req(9, 1, 6, "11"),
                                        Req(9, 1, 7, "12"), Req(9, 2, 6, "11"), Req(9, 2, 7, "12"), Req(9, 5, 6, "11"),
                                        Req(9, 5, 7, "12")}));
    // A full download only where nothing is held: exchanges 1 and 5.
    EXPECT_EQ(rig.pending.load(), (1u << 1) | (1u << 5));
    // 0x1009 is subtype 16 of format 9. Exchange 2 posts nothing because its stamp is held.
    EXPECT_EQ(rig.notices, (std::vector<Notice>{{High(1), 0x1009}, {High(5), 0x1009}}));

    // The board index asks every class entry that is not switched off.
    rig.frames.clear();
    // Exchange 4 now appears although it has no default class, and exchange 3 is still left out by
    // its flag of 999.
    rig.requests.RequestBoardIndex(-1, false);
    EXPECT_EQ(rig.frames,
              (std::vector<std::string>{Req(9, 1, 14, "00000000,xtime=0,"), Req(9, 2, 14, "00000000,xtime=0,"),
                                        Req(9, 4, 14, "00000000,xtime=0,"), Req(9, 5, 14, "00000000,xtime=0,")}));
}

TEST(QuoteRequests, SymbolInfoResetAndTheOtcListsOfExchangeOne)
{
    Rig rig;
    // With the first option on, exchange 1 also sends the sexc=4 pair and a 9/18 request, neither
    // of which it sent in the test before. The second option is the minute-tick setting, off here.
    rig.requests.SetOptions(true, 0);
    records::TQuoteSymbolRecord* listed = rig.store.CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330");
    // A symbol on another exchange, there to show that the reset below stays within exchange 1.
    records::TQuoteSymbolRecord* other = rig.store.CreateSymbol(TQuoteManager::MakeKey(2, 0xFFFF), "TXF");
    ASSERT_TRUE(listed && other);
    rig.stamps.SetSymbolInfoVersion(1, -1, "20240115083000");
    // Sub-exchange 4 has its own stamp beside the one for the whole exchange, which is kept under
    // -1. The two differ in the last digit so that a mix-up shows in the frames.
    rig.stamps.SetSymbolInfoVersion(1, 4, "20240115083004");
    rig.stamps.SetVersion(TRequestStore::vkCategory, 11);
    rig.requests.RequestSymbolInfo(1, false);
    EXPECT_EQ(rig.frames,
              (std::vector<std::string>{Req(9, 1, 16, "xtime=20240115083000,"), Req(9, 1, 17, "xtime=0,"),
                                        Req(9, 1, 16, "xtime=20240115083004,sexc=4,"), Req(9, 1, 17, "xtime=0,sexc=4,"),
                                        Req(9, 1, 18, "xtime=0,"), Req(9, 1, 6, "11"), Req(9, 1, 7, "0")}));
    // The 9/17 and 9/18 requests went out with xtime=0, yet nothing is pending: what counts is the
    // 9/16 stamp, and that was held.
    EXPECT_EQ(rig.pending.load(), 0u);
    EXPECT_TRUE(rig.notices.empty());

    // A reset withdraws the exchange's symbols (the full list names the living ones again),
    // sends "0" everywhere and forgets the category version.
    rig.frames.clear();
    rig.requests.RequestSymbolInfo(1, true);
    // Withdrawing marks the record and does not delete it, so the pointer taken before the reset
    // can still be read here.
    EXPECT_EQ(listed->flag, 999);
    EXPECT_EQ(other->flag, 0);
    EXPECT_EQ(rig.frames,
              (std::vector<std::string>{Req(9, 1, 16, "xtime=0,"), Req(9, 1, 17, "xtime=0,"),
                                        Req(9, 1, 16, "xtime=0,sexc=4,"), Req(9, 1, 17, "xtime=0,sexc=4,"),
                                        Req(9, 1, 18, "xtime=0,"), Req(9, 1, 6, "0"), Req(9, 1, 7, "0")}));
    EXPECT_EQ(rig.stamps.Version(TRequestStore::vkCategory), 0);
    // The exchange has one bit, whatever the number of lists asked for: 1 << 1 is 2, with the
    // sexc=4 list included.
    EXPECT_EQ(rig.pending.load(), 1u << 1);
}

// Group 0 puts a NUL inside the frame, so an encoder that handled the frame as a C string would
// cut it after two bytes.
TEST(QuoteRequests, ExchangeZeroFramesKeepEveryByte)
{
    Rig rig;
    rig.requests.RequestSymbolLists(0, false);
    rig.requests.RequestExchTradeInfo(0, false);
    // The symbol lists make two frames and the trade times one. This must be an ASSERT, since the
    // lines below index the list.
    ASSERT_EQ(rig.frames.size(), 3u);
    // The explicit length is needed, as the constructor would otherwise stop at the NUL: 4 head
    // bytes, 8 of text and 2 closing bytes make 14.
    EXPECT_EQ(rig.frames[0], std::string("\xFF\x09\x00\x10xtime=0,\xEF\xFE", 14));
    // The literal is split after \x0B because the zeros that follow are hex digits and would be
    // read as part of the escape. The length is 4 + 17 + 2 = 23.
    EXPECT_EQ(rig.frames[2],
              std::string("\xFF\x09\x00\x0B"
                          "00000000,xtime=0,\xEF\xFE",
                          23));
}

TEST(QuoteRequests, LogInStampAndText)
{
    const struct {
        int h, m, s, ms;
        std::int32_t stamp;
    } stamps[] = {{9, 5, 7, 250, 1050950}, {23, 59, 59, 999, 1596899}, {0, 0, 0, 0, 1000000}, {17, 0, 1, 5, 1000105}};
    // All four rows fit 1000000 + minutes * 10000 + seconds * 100 + milliseconds, with the hour
    // left out. For 9:05:07.250 that is 1000000 + 50000 + 700 + 250 = 1050950. Milliseconds run
    // over into the seconds' digits: 59 * 100 + 999 gives 6899.
    for (const auto& c : stamps)
        EXPECT_EQ(TQuoteRequests::LoginStamp(EncodeDate(2024, 1, 15) + EncodeTime(c.h, c.m, c.s, c.ms)), c.stamp)
            << c.h << ":" << c.m << ":" << c.s << "." << c.ms;

    records::TQuoteLoginRecord login{};
    std::strcpy(login.UserId, "A123456789");
    std::strcpy(login.Password, "secret!1");
    std::strcpy(login.Software, "SW01");
    std::strcpy(login.Version, "3.0");
    std::strcpy(login.Company, "KVTR");
    std::strcpy(login.Branch, "B01");
    // The version comes before the software code, unlike the order in which the fields are filled
    // above. pswdln is the length of the password, 8 characters here.
    EXPECT_EQ(TQuoteRequests::LoginText(login),
              "A123456789,secret!1,3.0,SW01,KVTR,dupfut=1,otc4=Y,bhno=B01,pswdln=8,rlot=1,");
    const std::string frame = TQuoteRequests::LoginFrame(TQuoteRequests::LoginText(login), 1050950);
    // The stamp is padded to eight digits, so the head is always 3 + 8 = 11 bytes. The literal is
    // split so that the digits do not join the \x07 escape.
    EXPECT_EQ(frame.substr(0, 11),
              "\xFF\x06\x07"
              "01050950");
    EXPECT_EQ(frame.substr(frame.size() - 2), "\xEF\xFE");
    // The body is as long as the plain text, though the next check shows that the password cannot
    // be read in it.
    EXPECT_EQ(frame.size(), 11 + TQuoteRequests::LoginText(login).size() + 2);
    EXPECT_EQ(frame.find("secret"), std::string::npos);
}

namespace {

// The upper 16 bits of the flags carry a count, as in 500u << 16; the lower bits hold the hr
// options.
records::THistRequest Ask(std::uint8_t kind, std::uint32_t flags = 0)
{
    records::THistRequest q{};
    q.Key = {1, 0xFFFF, "2330"};
    q.Kind = kind;
    q.Period = 1;
    q.Flags = flags;
    return q;
}

// Minutes get period 5 while Ask uses 1 throughout. The expected minute texts contain 5, which
// shows that the period is taken from the held record and not from the request.
THistoryTarget Held(std::uint8_t kind, std::uint8_t flags = 0, std::uint32_t date = 0, std::uint32_t time = 0,
                    std::uint16_t sub = 0xFFFF)
{
    THistoryTarget r;
    r.Exchange = 1;
    r.SubExchange = sub;
    std::strcpy(r.Code, "2330");
    r.Kind = kind;
    r.Period = kind == 1 ? 5 : 1;
    r.Flags = flags;
    r.LastDate = date;
    r.LastTime = time;
    return r;
}

// The three dates differ on purpose, so an expected text shows which of them a rule used.
THistoryContext WithExchange(std::int32_t minTick = 0)
{
    THistoryContext c;
    c.HasExchange = true;
    c.TradeDate = 20240115;
    c.ValidDate = 20240116;
    c.CurrentDate = 20240117;
    c.EnableMinTick = minTick;
    return c;
}

// Only the current date is filled in, so both the end of the range and the point to count back
// from must fall back to 20240117.
THistoryContext WithoutExchange()
{
    THistoryContext c;
    c.CurrentDate = 20240117;
    return c;
}

} // namespace

// The text is code, 10 + kind, period, then start and end as date and time. Minutes start at
// 16600001 with the count in the time field, 2000 unless given. Days go back ten years from the
// valid date, weeks fifteen and months twenty; a count of 3 turns 20240116 into 20210116. A held
// day date later than the valid date is used for both ends.
TEST(QuoteRequests, HistoryRequestDateRules)
{
    const struct {
        const char* name;
        records::THistRequest q;
        THistoryTarget r;
        THistoryContext c;
        const char* text; // null: nothing is sent
    } cases[] = {
        {"ticks, nothing held, exchange entry", Ask(0), Held(0), WithExchange(),
         "2330,10,1,20240115,000000,20240116,235959,tckflag=1,"},
        {"ticks with minute ticks", Ask(0), Held(0), WithExchange(3),
         "2330,10,1,20240115,000000,20240116,235959,mtck=3,tckflag=1,"},
        {"ticks, minute ticks refused by the request", Ask(0, hrNoMinuteTick), Held(0), WithExchange(3),
         "2330,10,1,20240115,000000,20240116,235959,tckflag=1,"},
        {"ticks without exchange entry: the current date", Ask(0), Held(0), WithoutExchange(),
         "2330,10,1,20240117,000000,20240117,235959,tckflag=1,"},
        {"ticks held and requested: nothing", Ask(0), Held(0, HistRequested, 20240115, 93000), WithExchange(), nullptr},
        {"ticks released: from the last tick on", Ask(0), Held(0, HistRequested | HistReleased, 20240115, 93000),
         WithExchange(), "2330,10,1,20240115,093000,20240116,235959,tckflag=1,"},
        {"minutes, nothing held: counted back from the beginning", Ask(1), Held(1), WithExchange(),
         "2330,11,5,16600001,002000,20240116,235959,"},
        {"minutes with a count", Ask(1, 500u << 16), Held(1), WithExchange(),
         "2330,11,5,16600001,000500,20240116,235959,"},
        {"minutes held, from the beginning asked", Ask(1, hrFromStart | hrReload),
         Held(1, HistRequested, 20240112, 133000), WithExchange(), "2330,11,5,16600001,002000,20240116,235959,"},
        {"days, nothing held: ten years back", Ask(2), Held(2), WithExchange(),
         "2330,12,1,20140116,000000,20240116,235959,"},
        {"days with a count of 3 years and the margin", Ask(2, (3u << 16) | hrMargin), Held(2), WithExchange(),
         "2330,12,1,20210116,000000,20240116,235959,rdkarg=2,"},
        {"weeks and months", Ask(3), Held(3), WithoutExchange(), "2330,13,1,20090117,000000,20240117,235959,"},
        {"months without exchange entry", Ask(8), Held(8), WithoutExchange(),
         "2330,18,1,20040117,000000,20240117,235959,"},
        {"days held: the later of the held date and the valid date", Ask(2, hrReload),
         Held(2, HistRequested, 20240119, 0xFFFFFFFF), WithExchange(), "2330,12,1,20240119,000000,20240119,235959,"},
        {"days held and requested: nothing", Ask(2), Held(2, HistRequested, 20240112, 0), WithExchange(), nullptr},
        {"sub-exchange form", Ask(0), Held(0, 0, 0, 0, 4), WithExchange(),
         "2330,10,1,20240115,000000,20240116,235959,4,sexc=4,drwm=1,tckflag=1,"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string frame = BuildHistoryRequest(c.q, c.r, c.c);
        // A null text expects an empty frame, which is how BuildHistoryRequest reports that
        // nothing needs to be sent.
        if (!c.text)
            EXPECT_EQ(frame, "");
        else
            EXPECT_EQ(frame, Req(2, 1, -1, c.text));
    }
    // A margin record still empty makes a held day history needed again.
    THistoryContext margin = WithExchange();
    // The table has the same held record with a plain request, and there nothing is sent; the
    // margin option together with this field makes the difference.
    margin.MarginWithoutData = true;
    EXPECT_NE(BuildHistoryRequest(Ask(2, hrMargin), Held(2, HistRequested, 20240112, 0), margin), "");
}

TEST(QuoteRequests, HistoryMarksTheRecordOnlyWhenQueued)
{
    Rig rig;
    rig.requests.SetOptions(false, 2);
    // A released record is needed again, so both calls below have something to send and differ
    // only in whether the frame is accepted.
    THistoryTarget r = Held(0, HistReleased, 20240115, 93000);
    rig.accept = false;
    EXPECT_FALSE(rig.requests.RequestHistory(Ask(0), r, WithExchange()));
    EXPECT_EQ(r.Flags, HistReleased); // the next opening asks again
    rig.accept = true;
    EXPECT_TRUE(rig.requests.RequestHistory(Ask(0), r, WithExchange()));
    // Success sets the requested mark and clears the released one. Doing so before the send was
    // accepted would leave a refused history marked as requested, and it would not be asked for
    // again.
    EXPECT_EQ(r.Flags, HistRequested);
    // One frame for two attempts: the refused one was never recorded.
    ASSERT_EQ(rig.frames.size(), 1u);
    // The context passed in has a minute-tick setting of 0, so the 2 can only come from
    // SetOptions.
    EXPECT_NE(rig.frames[0].find("mtck=2,tckflag=1,"), std::string::npos); // the kernel's setting
    // False therefore has two meanings: the frame was refused, or the record is already requested
    // and not released.
    EXPECT_FALSE(rig.requests.RequestHistory(Ask(0), r, WithExchange())); // nothing needed now
}

} // namespace requests_test
