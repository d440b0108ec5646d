// The quote store: symbol records and their tables, odd-lot twins, look-ups, the new-day reset,
// and the real-time quote handler with its two notices and its ring entry. A stress test runs
// look-ups on several threads while symbols are inserted (clean under ThreadSanitizer).
#include "quote/quotemanager.h"

#include "platform/core/messages.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace quotestore_test {

using plat::test::QuoteServer;
using records::TQuoteSymbolRecord;

namespace {

struct Notice {
    WPARAM wParam;
    LPARAM lParam;
};

// The store posts its notices to this test's thread; Notices() takes them.
struct StoreFixture : ::testing::Test {
    plat::test::TempAppRoot root;
    TQuoteManager store{GetCurrentThreadId(), root.Path()};

    std::vector<Notice> Notices()
    {
        std::vector<Notice> out;
        MSG msg{};
        while (PeekMessage(&msg, static_cast<HWND>(-1), WM_QUOTEUPDATE, WM_QUOTEUPDATE, PM_REMOVE))
            out.push_back({msg.wParam, msg.lParam});
        return out;
    }

    // Feeds a server frame's content (without FF, length and final byte) to the real-time
    // handler as the router would.
    int Apply(const std::string& frame)
    {
        const auto* content = reinterpret_cast<const std::uint8_t*>(frame.data()) + 2;
        const std::size_t size = frame.size() - 3;
        std::size_t k = 0;
        while (1 + k < size && content[1 + k] >= 0x20 && content[1 + k] <= 0x7E)
            ++k;
        const std::string code(reinterpret_cast<const char*>(content) + 1, k);
        return store.RealTimeQuote(content[0], code.c_str(), content + 1 + k, static_cast<std::uint32_t>(size - 2 - k));
    }

    TQuoteSymbolRecord* Symbol(int exchange, const char* code, int sub = 0xFFFF)
    {
        return store.LookupSymbol(
            TQuoteManager::MakeKey(static_cast<std::uint16_t>(exchange), static_cast<std::uint16_t>(sub)), code);
    }
};

std::string F(int id, std::uint32_t value, int bytes = 0)
{
    return QuoteServer::Field(id, value, bytes);
}

} // namespace

using QuoteStore = StoreFixture;

TEST_F(QuoteStore, CreatesTheFolderTree)
{
    for (const char* folder :
         {"Quote/Config", "Quote/Symbols", "Quote/HistData/Tick", "Quote/HistData/Month", "Quote/Relation",
          "Quote/HistData/Aboard", "Quote/HistData/PriceTable", "Quote/Message", "Quote/Billboard", "Quote/BoardGroup"})
        EXPECT_TRUE(std::filesystem::is_directory(root.Path() + folder)) << folder;
    EXPECT_FALSE(store.HasSymbols());
    EXPECT_STREQ(TQuoteManager::QuotePath(2), "Quote\\Config");
    EXPECT_EQ(TQuoteManager::QuotePath(9), nullptr);
}

TEST_F(QuoteStore, LoadAndSaveRunOnceEachInTurn)
{
    static std::vector<std::string> steps;
    steps.clear();
    store.SetProgressCallback(
        [](std::int32_t phase, const char* text) { steps.push_back(std::to_string(phase) + text); });
    store.SaveStore();
    EXPECT_TRUE(steps.empty()); // save without load does nothing
    store.LoadStore();
    const std::size_t loaded = steps.size();
    EXPECT_EQ(steps.front(), "0Loading Version Info.");
    store.LoadStore();
    EXPECT_EQ(steps.size(), loaded);
    store.SaveStore();
    EXPECT_EQ(steps[loaded], "1Saving Broker Quotes");
    EXPECT_EQ(steps.back(), "1Saving History Data");
    store.SetProgressCallback(nullptr);
}

TEST_F(QuoteStore, RecordsTablesAndKeys)
{
    TQuoteSymbolRecord* a = store.CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330");
    ASSERT_NE(a, nullptr);
    // Every value starts at its no-value mark, the header at zero.
    EXPECT_TRUE(std::isnan(a->LAST));
    EXPECT_EQ(a->VOLUME, 0xFFFFFFFFu);
    EXPECT_EQ(a->WARN, 0xFFFF);
    EXPECT_EQ(a->UpdateCount, 0u);
    ASSERT_NE(a->Relation, nullptr);
    EXPECT_STREQ(a->Relation->Key.sno, "2330");
    EXPECT_NE(TQuoteManager::QuoteList(a), nullptr);

    TQuoteSymbolRecord* b = store.CreateSymbol(TQuoteManager::MakeKey(1, 4), "2330");
    TQuoteSymbolRecord* c = store.CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "1101");
    ASSERT_TRUE(b && c);
    // An existing key gives the existing record back and inserts nothing (with any
    // sub-exchange, any record of the code is that key).
    EXPECT_EQ(store.CreateSymbol(TQuoteManager::MakeKey(1, 4), "2330"), b);
    EXPECT_NE(store.CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330"), nullptr);
    // Sorted by key: code first, then sub-exchange.
    const auto table = store.CollectSymbols(1);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0], c);
    EXPECT_EQ(table[1], b);
    EXPECT_EQ(table[2], a);
    // Sub-exchange 0xFFFF finds a record whatever its sub-exchange; an exact one only its own.
    EXPECT_NE(Symbol(1, "2330"), nullptr);
    EXPECT_EQ(Symbol(1, "2330", 4), b);
    EXPECT_EQ(Symbol(1, "2330", 7), nullptr);
    EXPECT_EQ(Symbol(2, "2330"), nullptr);
    // Exchanges outside 1..30 and codes that do not fit have no record.
    EXPECT_EQ(store.CreateSymbol(TQuoteManager::MakeKey(0, 0xFFFF), "X"), nullptr);
    EXPECT_EQ(store.CreateSymbol(TQuoteManager::MakeKey(31, 0xFFFF), "X"), nullptr);
    EXPECT_EQ(store.CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "ABCDEFGHIJKLMNOPQRST"), nullptr);
    EXPECT_TRUE(store.HasSymbols());

    // The file image never carries the heap address of the relation block.
    const TQuoteSymbolRecord image = TQuoteManager::FileImageOf(*a);
    EXPECT_EQ(image.Relation, nullptr);
    EXPECT_EQ(std::memcmp(&image, a, offsetof(TQuoteSymbolRecord, Relation)), 0);
}

// The frame thread's hash look-up answers what the sorted search answers, whatever the key.
TEST_F(QuoteStore, HashLookupAgreesWithTheSortedSearch)
{
    const struct {
        int exchange, sub;
        const char* code;
    } made[] = {{1, 4, "2330"}, {1, 0xFFFF, "2330"}, {1, 2, "2330"},    {1, 0xFFFF, "2303"},
                {2, 3, "TXF"},  {1, 7, "A"},         {30, 0xFFFF, "Z9"}};
    for (const auto& m : made)
        ASSERT_NE(store.CreateSymbol(
                      TQuoteManager::MakeKey(static_cast<std::uint16_t>(m.exchange), static_cast<std::uint16_t>(m.sub)),
                      m.code),
                  nullptr);
    for (int exchange : {1, 2, 3, 30}) {
        for (int sub : {0, 2, 3, 4, 7, 0xFFFF}) {
            for (const char* code : {"2330", "2303", "TXF", "A", "A ", "Z9", "233", "23300", ""}) {
                const std::uint32_t key =
                    TQuoteManager::MakeKey(static_cast<std::uint16_t>(exchange), static_cast<std::uint16_t>(sub));
                EXPECT_EQ(store.FindSymbolUnlocked(key, code), store.LookupSymbol(key, code))
                    << exchange << "/" << sub << "/'" << code << "'";
            }
        }
    }
    // Any sub-exchange finds the lowest one, as the sorted search meets it first.
    EXPECT_EQ(store.FindSymbolUnlocked(TQuoteManager::MakeKey(1, 0xFFFF), "2330")->Key.sexc, 2);
}

// Codes of every length, each beside codes that differ from it in one character only: the hash
// look-up tells every byte apart, and a code that is one longer, one shorter or padded with
// spaces finds what the sorted search finds.
TEST_F(QuoteStore, HashLookupOverCodesOfEveryLength)
{
    // Each code is made, with its variants changed at an even position; those changed at an odd
    // one are only asked for.
    const std::string letters = "ABCDEFGHIJKLMNOPQRS";
    std::vector<std::string> codes;
    for (std::size_t length = 1; length <= letters.size(); ++length) {
        const std::string code = letters.substr(0, length);
        codes.push_back(code);
        ASSERT_NE(store.CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), code.c_str()), nullptr) << code;
        for (std::size_t at = 0; at < length; ++at) {
            std::string other = code;
            other[at] = 'z';
            codes.push_back(other);
            if (at % 2 == 0) {
                ASSERT_NE(store.CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), other.c_str()), nullptr) << other;
            }
        }
    }
    // A record whose code fills its whole key, as a symbol file may hold it.
    auto* full = static_cast<TQuoteSymbolRecord*>(std::calloc(1, sizeof(TQuoteSymbolRecord)));
    full->Key.exc = 1;
    full->Key.sexc = 5;
    std::memcpy(full->Key.sno, "ABCDEFGHIJKLMNOPQRST", sizeof full->Key.sno);
    ASSERT_EQ(store.AddSymbol(full), full);
    codes.push_back("ABCDEFGHIJKLMNOPQRST");

    for (const std::string& code : codes) {
        for (const std::string& asked : {code, code + " ", code + "   ", code.substr(0, code.size() - 1), code + "Z"}) {
            if (asked.size() > sizeof full->Key.sno)
                continue; // the sorted search compares the first 20 characters only
            for (int sub : {0xFFFF, 5}) {
                const std::uint32_t key = TQuoteManager::MakeKey(1, static_cast<std::uint16_t>(sub));
                EXPECT_EQ(store.FindSymbolUnlocked(key, asked.c_str()), store.LookupSymbol(key, asked.c_str()))
                    << "'" << asked << "' sub " << sub;
            }
        }
    }
}

TEST_F(QuoteStore, OddLotTwins)
{
    EXPECT_EQ(store.CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "_2330"), nullptr); // no board lot yet
    TQuoteSymbolRecord* board = store.CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330");
    std::strcpy(board->name, "TSMC");
    board->unit = 1000;
    TQuoteSymbolRecord* odd = store.CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "_2330");
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->unit, 1000u);
    EXPECT_STREQ(odd->name, "TSMC(\xB9\x73\xAA\xD1)");
    EXPECT_EQ(odd->Relation->Twin, board);
    EXPECT_EQ(board->Relation->Twin, odd);
    EXPECT_NE(TQuoteManager::QuoteList(odd), TQuoteManager::QuoteList(board));
}

TEST_F(QuoteStore, LookupsOfTheExports)
{
    for (const char* code : {"21234", "FI01", "1234", "2330", "2303", "2412"})
        store.CreateSymbol(TQuoteManager::MakeKey(code[0] == '2' && std::strlen(code) == 5 ? 16 : 1, 0xFFFF), code);
    store.CreateSymbol(TQuoteManager::MakeKey(16, 0xFFFF), "FI01");
    records::TSymbolKey key{16, 0xFFFF, "1234"};
    ASSERT_NE(store.FindSymbol(key), nullptr);
    EXPECT_STREQ(store.FindSymbol(key)->Key.sno, "21234"); // exchange 16 adds the leading 2
    records::TSymbolKey fi{16, 0xFFFF, "FI01"};
    EXPECT_NE(store.FindSymbol(fi), nullptr); // searched unchanged

    // Prefix search over every table, sorted by code.
    std::vector<std::string> codes;
    for (TQuoteSymbolRecord* r : store.SymbolBoard("23"))
        codes.push_back(r->Key.sno);
    EXPECT_EQ(codes, (std::vector<std::string>{"2303", "2330"}));
    // No code starts with it: the names are searched.
    std::strcpy(store.FindSymbol(records::TSymbolKey{1, 0xFFFF, "2412"})->name, "Zeta");
    std::strcpy(store.FindSymbol(records::TSymbolKey{1, 0xFFFF, "1234"})->name, "Zebra");
    codes.clear();
    for (TQuoteSymbolRecord* r : store.SymbolBoard("Ze"))
        codes.push_back(r->Key.sno);
    EXPECT_EQ(codes, (std::vector<std::string>{"1234", "2412"}));
    EXPECT_TRUE(store.SymbolBoard("").empty());
    EXPECT_TRUE(store.CollectSymbols(5).empty());
}

TEST_F(QuoteStore, ClearQuotesKeepsTheLastPriceAsPrevious)
{
    TQuoteSymbolRecord* r = store.CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330");
    TQuoteSymbolRecord* quiet = store.CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "1101");
    r->LAST = 580;
    r->PREV = 575;
    r->VOLUME = 10;
    quiet->PREV = 40;
    store.ClearQuotes(1, nullptr, true);
    EXPECT_EQ(r->PREV, 580);
    EXPECT_TRUE(std::isnan(r->LAST));
    EXPECT_EQ(r->VOLUME, 0xFFFFFFFFu);
    EXPECT_EQ(quiet->PREV, 40); // no last price: the previous close stays
    store.MarkSymbolsWithdrawn(-1);
    EXPECT_EQ(r->flag, 999);
}

TEST_F(QuoteStore, RealTimeFrameUpdatesTheRecordWithTwoNotices)
{
    // Exchange 1, "2330", LAST 123.45 (tag 0x13, four bytes, two decimals).
    ASSERT_EQ(Apply(QuoteServer::RealTimeFrame(1, "2330", 2, F(4, 12345, 4))), 1);
    TQuoteSymbolRecord* r = Symbol(1, "2330");
    ASSERT_NE(r, nullptr); // created on first mention
    EXPECT_DOUBLE_EQ(r->LAST, 123.45);
    EXPECT_EQ(r->PriceDecimals, 2);
    EXPECT_EQ(r->UpdateCount, 1u);
    const std::vector<Notice> notices = Notices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].wParam, reinterpret_cast<WPARAM>(r));
    EXPECT_EQ(notices[0].lParam, 0x0159);
    EXPECT_EQ(notices[1].lParam & 0xFFFF, 0x0201); // format 1, the frame's decimals byte
    const std::int32_t position = static_cast<std::int32_t>((notices[1].lParam >> 16) & 0xFFFF);
    TRealTimeEntry entry{};
    ASSERT_TRUE(store.GetRealTimeField(position, entry));
    EXPECT_EQ(entry.Kind, 0);
    EXPECT_EQ(entry.Count, 1);
    EXPECT_EQ(entry.Ids[0], 4);
}

TEST_F(QuoteStore, ATradeGoesIntoTheHistoryAWindowOpenedAndATrialMatchIntoItsTwin)
{
    TQuoteSymbolRecord* s = store.CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330");
    s->VDATE = s->PDATE = 20240103;
    s->TTIME = 90000;
    const std::string trade = F(4, 12345, 4) + F(8, 2) + F(10, 7);
    // No window holds a history yet: the trade is applied and kept nowhere else.
    ASSERT_EQ(Apply(QuoteServer::RealTimeFrame(1, "2330", 2, trade)), 1);
    records::THistRecord* match = nullptr;
    records::THistRecord* ticks = store.OpenHistory(TQuoteManager::MakeKey(1, 0xFFFF), "2330", &match, nullptr, 1, 0);
    ASSERT_NE(ticks, nullptr);
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(ticks->Entries->Count, 0);
    s->TTIME = 90001;
    ASSERT_EQ(Apply(QuoteServer::RealTimeFrame(1, "2330", 2, trade)), 1);
    ASSERT_EQ(ticks->Entries->Count, 1);
    EXPECT_DOUBLE_EQ(static_cast<records::TTickEntry*>(ticks->Entries->Items[0])->Last, 123.45);
    // A trial match (match type bit 4) goes to the trial history only.
    s->TTIME = 90002;
    ASSERT_EQ(Apply(QuoteServer::RealTimeFrame(1, "2330", 2, trade + F(38, 4))), 1);
    EXPECT_EQ(ticks->Entries->Count, 1);
    EXPECT_EQ(match->Entries->Count, 1);
    // Tick control 1 keeps a trade out; 2 makes a tick of a frame without size or volume.
    s->TTIME = 90003;
    ASSERT_EQ(Apply(QuoteServer::RealTimeFrame(1, "2330", 2, trade + F(20, 1))), 1);
    EXPECT_EQ(ticks->Entries->Count, 1);
    s->TTIME = 90004;
    ASSERT_EQ(Apply(QuoteServer::RealTimeFrame(1, "2330", 2, F(4, 12350, 4) + F(20, 2))), 1);
    EXPECT_EQ(ticks->Entries->Count, 2);
}

TEST_F(QuoteStore, RealTimeApplyRules)
{
    const double nan = std::nan("");
    struct Case {
        const char* name;
        int exchange;
        std::string fields;
        double prev; // set before the frame (NaN: leave)
        std::uint32_t vdate; // set before the frame
        double last, net, netpct, ceil, floor;
        std::uint32_t vdateAfter;
    } cases[] = {
        {"net from last", 1, F(4, 10150), 100, 0, 101.5, 1.5, 1.5, nan, nan, 0},
        {"previous zero", 1, F(4, 10150), 0, 0, 101.5, 101.5, nan, nan, nan, 0},
        {"ceil without floor", 2, F(43, 11000), nan, 0, nan, nan, nan, nan, nan, 0},
        {"wide limits on exchange 1", 1, F(43, 1000000) + F(44, 50000), nan, 0, nan, nan, nan, nan, nan, 0},
        {"wide limits on exchange 2", 2, F(43, 1000000) + F(44, 50000), nan, 0, nan, nan, nan, 10000, 500, 0},
        {"valid date never moves back", 1, F(62, 20240101), nan, 20240301, nan, nan, nan, nan, nan, 20240301},
        {"valid date moves on", 1, F(62, 20240401), nan, 20240301, nan, nan, nan, nan, nan, 20240401},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string code = "C" + std::to_string(n++);
        TQuoteSymbolRecord* r =
            store.CreateSymbol(TQuoteManager::MakeKey(static_cast<std::uint16_t>(c.exchange), 0xFFFF), code.c_str());
        ASSERT_NE(r, nullptr);
        if (!std::isnan(c.prev))
            r->PREV = c.prev;
        r->VDATE = c.vdate;
        ASSERT_EQ(Apply(QuoteServer::RealTimeFrame(static_cast<std::uint8_t>(c.exchange), code, 2, c.fields)), 1)
            << c.name;
        auto same = [](double a, double b) { return (std::isnan(a) && std::isnan(b)) || std::fabs(a - b) < 1e-9; };
        EXPECT_TRUE(same(r->LAST, c.last)) << c.name << " LAST " << r->LAST;
        EXPECT_TRUE(same(r->NET, c.net)) << c.name << " NET " << r->NET;
        EXPECT_TRUE(same(r->NETPCT, c.netpct)) << c.name << " NETPCT " << r->NETPCT;
        EXPECT_TRUE(same(r->CEIL, c.ceil)) << c.name << " CEIL " << r->CEIL;
        EXPECT_TRUE(same(r->FLOOR, c.floor)) << c.name << " FLOOR " << r->FLOOR;
        EXPECT_EQ(r->VDATE, c.vdateAfter) << c.name;
    }
    Notices();
}

TEST_F(QuoteStore, RealTimeSpecialFields)
{
    // TTIME goes through the exchange clock; Value21 is seconds x 1000 plus milliseconds; SVAL
    // twice gives the multiples of 10^9, then the rest; SEXCH picks the sub-exchange.
    const std::string fields =
        F(15, 93015) + F(21, 34215) + F(21, 250) + F(54, 3) + F(54, 123456789) + F(58, 4) + F(8, 1200) + F(23, 0x10002);
    ASSERT_EQ(Apply(QuoteServer::RealTimeFrame(1, "2330", 0, fields)), 1);
    TQuoteSymbolRecord* r = Symbol(1, "2330", 4);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->TTIME, 93015u);
    EXPECT_EQ(store.ExchangeClock(1), 93015);
    EXPECT_EQ(r->Value21, 34215250u);
    EXPECT_EQ(r->SvalHigh, 3u);
    EXPECT_EQ(r->SvalLow, 123456789u);
    EXPECT_EQ(r->VOLUME, 1200u);
    EXPECT_EQ(r->FUTTRDSTAT, 2);
    // SVAL once: no high part.
    ASSERT_EQ(Apply(QuoteServer::RealTimeFrame(1, "2303", 0, F(54, 77))), 1);
    EXPECT_EQ(Symbol(1, "2303")->SvalHigh, 0xFFFFFFFFu);

    // More fields than the update list holds: the list stops at 102, nothing is overrun.
    std::string many;
    for (int i = 0; i < 150; ++i)
        many += F(10, static_cast<std::uint32_t>(i));
    Notices();
    ASSERT_EQ(Apply(QuoteServer::RealTimeFrame(1, "2412", 0, many)), 1);
    const std::vector<Notice> notices = Notices();
    ASSERT_EQ(notices.size(), 2u);
    TRealTimeEntry entry{};
    ASSERT_TRUE(store.GetRealTimeField(static_cast<std::int32_t>((notices[1].lParam >> 16) & 0xFFFF), entry));
    EXPECT_EQ(entry.Count, 102);
    EXPECT_EQ(Symbol(1, "2412")->SIZE, 101u);

    // The list can fill on a field that is more than a slot (SVAL), with plain ones after it.
    std::string mixed;
    for (int i = 0; i < 100; ++i)
        mixed += F(10, static_cast<std::uint32_t>(i));
    mixed += F(54, 5) + F(21, 7) + F(10, 999) + F(8, 999);
    ASSERT_EQ(Apply(QuoteServer::RealTimeFrame(1, "2413", 0, mixed)), 1);
    const std::vector<Notice> mixedNotices = Notices();
    ASSERT_EQ(mixedNotices.size(), 2u);
    ASSERT_TRUE(store.GetRealTimeField(static_cast<std::int32_t>((mixedNotices[1].lParam >> 16) & 0xFFFF), entry));
    EXPECT_EQ(entry.Count, 102);
    EXPECT_EQ(entry.Ids[101], 21);
    EXPECT_EQ(Symbol(1, "2413")->SIZE, 99u);
    EXPECT_EQ(Symbol(1, "2413")->SvalLow, 5u);
    EXPECT_EQ(Symbol(1, "2413")->VOLUME, 0xFFFFFFFFu);

    // A frame for an exchange without a table changes nothing and is not announced.
    EXPECT_EQ(Apply(QuoteServer::RealTimeFrame(40, "9999", 0, F(4, 1))), 0);
    EXPECT_TRUE(Notices().empty());
    // A code no record can take is not applied either, but its exchange's clock moves.
    EXPECT_EQ(Apply(QuoteServer::RealTimeFrame(1, "012345678901234567890", 0, F(15, 101500))), 0);
    EXPECT_EQ(store.ExchangeClock(1), 101500);
    EXPECT_TRUE(Notices().empty());
}

TEST_F(QuoteStore, TwoByteTagFormat19AndOddLotQuote)
{
    // Format 19 subtype 1: default decimals 2, then two-byte tags with their own decimals.
    std::string payload;
    payload += '\x01';
    payload += '\x02';
    payload += QuoteServer::Field2(4, 5805, 1); // LAST 580.5
    payload += QuoteServer::Field2(18, 25, 1, 1); // NET -2.5
    ASSERT_EQ(Apply(QuoteServer::Frame(1, "2330", 19, payload)), 1);
    TQuoteSymbolRecord* r = Symbol(1, "2330");
    EXPECT_DOUBLE_EQ(r->LAST, 580.5);
    EXPECT_DOUBLE_EQ(r->NET, -2.5);
    const auto notices = Notices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1].lParam & 0xFFFF, 0x0113); // format 19, subtype 1

    std::string odd;
    odd += '\x06';
    odd += '\x02';
    odd += F(4, 57950) + F(8, 321) + F(15, 132500);
    ASSERT_EQ(store.OddLotQuote(1, "2330", reinterpret_cast<const std::uint8_t*>(("\x13" + odd).data()),
                                static_cast<std::uint32_t>(odd.size())),
              1);
    EXPECT_DOUBLE_EQ(r->BT_LAST, 579.5);
    EXPECT_EQ(r->BT_VOLUME, 321u);
    EXPECT_EQ(r->BT_TIME, 132500u);
    const auto oddNotices = Notices();
    ASSERT_EQ(oddNotices.size(), 1u);
    EXPECT_EQ(oddNotices[0].lParam, 0x0613);
}

// Look-ups from several threads while the frame thread inserts: every answer is null or the
// record asked for, and no table is read while it grows.
TEST(QuoteStoreStress, LookupsAgainstInserts)
{
    plat::test::TempAppRoot root;
    TQuoteManager store(0, root.Path());
    constexpr int kSymbols = 3000;
    std::atomic<bool> done{false};
    std::atomic<int> found{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&, t] {
            unsigned i = static_cast<unsigned>(t);
            while (!done.load()) {
                const std::string code = std::to_string(1000 + (i % kSymbols) * 7919u % kSymbols);
                records::TSymbolKey key{static_cast<std::uint16_t>(1 + i % 3), 0xFFFF, {}};
                std::strcpy(key.sno, code.c_str());
                if (TQuoteSymbolRecord* r = store.FindSymbol(key)) {
                    ++found;
                    if (std::strcmp(r->Key.sno, key.sno) != 0 || r->Key.exc != key.exc)
                        ++wrong;
                }
                store.HasSymbols();
                if (i % 97 == 0)
                    store.SymbolBoard("12");
                ++i;
            }
        });
    }
    for (int i = 0; i < kSymbols; ++i)
        for (int e = 1; e <= 3; ++e)
            ASSERT_NE(store.CreateSymbol(TQuoteManager::MakeKey(static_cast<std::uint16_t>(e), 0xFFFF),
                                         std::to_string(1000 + i).c_str()),
                      nullptr);
    done = true;
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(store.CollectSymbols(2).size(), static_cast<std::size_t>(kSymbols));
}

// Records as a symbol file gives them: withdrawn ones are dropped, the rest get fresh relation
// blocks (the stored pointer is never followed), their odd-lot twins, and form the table.
TEST_F(QuoteStore, LinkingPassOverLoadedRecords)
{
    auto loaded = [](const char* code, std::uint16_t sub = 0xFFFF) {
        auto* r = static_cast<TQuoteSymbolRecord*>(std::calloc(1, sizeof(TQuoteSymbolRecord)));
        r->Key.exc = 1;
        r->Key.sexc = sub;
        std::strcpy(r->Key.sno, code);
        r->PDATE = 20240102;
        r->Relation = reinterpret_cast<records::TSymbolRelation*>(0xDEADBEEF); // from another run
        return r;
    };
    TQuoteManager::TSymbolTable file;
    file.push_back(loaded("2330"));
    file.push_back(loaded("_2330"));
    file.push_back(loaded("1101"));
    file.push_back(loaded("9999", 4));
    TQuoteSymbolRecord* t = loaded("T001");
    t->tsts = 'T';
    TQuoteSymbolRecord* w = loaded("W001");
    w->flag = 999;
    TQuoteSymbolRecord* n = loaded("N001");
    n->flag = -1;
    TQuoteSymbolRecord* e = loaded("E001");
    e->ldate = 20240101; // expired before the trade date
    for (TQuoteSymbolRecord* r : {t, w, n, e})
        file.push_back(r);
    file.push_back(loaded("2330")); // the same key again: the first stays
    EXPECT_EQ(store.ResetSymbolRelations(1, file), 4);

    std::vector<std::string> codes;
    for (TQuoteSymbolRecord* r : store.CollectSymbols(1)) {
        codes.push_back(r->Key.sno);
        ASSERT_NE(r->Relation, reinterpret_cast<records::TSymbolRelation*>(0xDEADBEEF));
        EXPECT_STREQ(r->Relation->Key.sno, r->Key.sno);
        EXPECT_NE(TQuoteManager::QuoteList(r), nullptr);
    }
    EXPECT_EQ(codes, (std::vector<std::string>{"1101", "2330", "9999", "_2330"}));
    TQuoteSymbolRecord* board = Symbol(1, "2330");
    TQuoteSymbolRecord* odd = Symbol(1, "_2330");
    EXPECT_EQ(board->Relation->Twin, odd);
    EXPECT_EQ(odd->Relation->Twin, board);
    EXPECT_EQ(Symbol(1, "9999", 4)->Relation->Twin, nullptr);
    EXPECT_EQ(store.FindSymbolUnlocked(TQuoteManager::MakeKey(1, 0xFFFF), "1101"), Symbol(1, "1101"));
}

} // namespace quotestore_test
