// History, margin and price-table records of the quote store: opening from files, the insertion
// rules, saving, the tick-date error log and its rotation, and file names from server codes.
#include "quote/quotemanager.h"
#include "quote/histrequest.h"
#include "quote/storefiles.h"

#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

namespace history_test {

using records::TBarEntry;
using records::THistRecord;
using records::TTickEntry;

namespace {

TTickEntry Tick(std::uint32_t vd, std::uint32_t time, double last, std::uint32_t size, std::uint32_t volume)
{
    TTickEntry t;
    std::memset(&t, 0xFF, sizeof t);
    t.vdDate = vd;
    t.dtDate = vd;
    t.dtTime = time;
    t.Last = last;
    t.Size = size;
    t.Volume = volume;
    t.Repeat = 0;
    return t;
}

TBarEntry Bar(std::uint32_t date, std::uint32_t time, double close)
{
    TBarEntry b;
    std::memset(&b, 0xFF, sizeof b);
    b.Date = date;
    b.vdDate = date;
    b.Time = time;
    b.Close = close;
    return b;
}

struct HistoryFixture : ::testing::Test {
    plat::test::TempAppRoot root;
    std::unique_ptr<TQuoteManager> store = std::make_unique<TQuoteManager>(0, root.Path());

    THistRecord* Open(const char* code, std::uint8_t kind, std::uint16_t period = 1, int exchange = 1)
    {
        return store->OpenHistory(TQuoteManager::MakeKey(static_cast<std::uint16_t>(exchange), 0xFFFF), code, nullptr,
                                  nullptr, period, kind);
    }
    static const TTickEntry& TickAt(const THistRecord* r, int i)
    {
        return *static_cast<TTickEntry*>(r->Entries->Items[i]);
    }
};

} // namespace

using QuoteHistory = HistoryFixture;

TEST_F(QuoteHistory, TickDatesAreCheckedAndBadOnesLogged)
{
    THistRecord* r = Open("2330", 0);
    ASSERT_NE(r, nullptr);
    struct Case {
        std::uint32_t date;
        bool kept;
    } cases[] = {{20991231, true},  {19991231, false}, {20241301, false},
                 {20240132, false}, {21000101, false}, {20240100, true}};
    for (const Case& c : cases)
        EXPECT_EQ(store->InsertTick(r, Tick(c.date, 90000, 10, 1, 1), true), c.kept) << c.date;
    EXPECT_EQ(r->Entries->Count, 2);
    EXPECT_EQ(r->LastDate, 20240100u); // the last tick taken
    TTickEntry noPrice = Tick(20240102, 90000, std::numeric_limits<double>::quiet_NaN(), 1, 1);
    EXPECT_FALSE(store->InsertTick(r, noPrice, true));
    EXPECT_FALSE(store->InsertTick(r, Tick(20240102, 0xFFFFFFFF, 1, 1, 1), true));
    store.reset(); // closes the log
    const std::string log = root.Read("Quote/Log/Exception/TickDateErr.Log");
    EXPECT_NE(log.find("sno=2330;vdDate=19991231;dtDate=19991231;dtTime=90000;Last=10.00;Size=1;Vol=1;\r\n"),
              std::string::npos);
    EXPECT_NE(log.find("vdDate=20241301"), std::string::npos);
}

TEST_F(QuoteHistory, TicksAreOrderedRepeatsCountedAndSizesCut)
{
    THistRecord* r = Open("2330", 0);
    ASSERT_TRUE(store->InsertTick(r, Tick(20240102, 90002, 10, 5, 105), true));
    ASSERT_TRUE(store->InsertTick(r, Tick(20240102, 90001, 10, 5, 100), true));
    ASSERT_TRUE(store->InsertTick(r, Tick(20240102, 90003, 10, 50, 120), true)); // more than came: cut to 15
    ASSERT_TRUE(store->InsertTick(r, Tick(20240102, 90001, 11, 5, 100), true)); // the same tick again
    ASSERT_EQ(r->Entries->Count, 3);
    EXPECT_EQ(TickAt(r, 0).dtTime, 90001u);
    EXPECT_EQ(TickAt(r, 0).Repeat, 1);
    EXPECT_DOUBLE_EQ(TickAt(r, 0).Last, 11);
    EXPECT_EQ(TickAt(r, 1).Size, 5u);
    EXPECT_EQ(TickAt(r, 2).Size, 15u);
    // A volume that went down changes nothing.
    ASSERT_TRUE(store->InsertTick(r, Tick(20240102, 90004, 10, 7, 90), true));
    EXPECT_EQ(TickAt(r, 3).Size, 7u);
}

TEST_F(QuoteHistory, BarsReplaceTheirPeriodAndFilesComeBack)
{
    THistRecord* minutes = Open("2330", 1, 5);
    ASSERT_NE(minutes, nullptr);
    EXPECT_FALSE(store->InsertBar(Open("2330", 0), Bar(20240102, 90000, 10), 20240102)); // not a bar record
    EXPECT_FALSE(store->InsertBar(minutes, Bar(20240102, 90000, std::numeric_limits<double>::quiet_NaN()), 20240102));
    ASSERT_TRUE(store->InsertBar(minutes, Bar(20240102, 90000, 10), 20240102));
    ASSERT_TRUE(store->InsertBar(minutes, Bar(20240102, 90500, 11), 20240102));
    ASSERT_TRUE(store->InsertBar(minutes, Bar(20240102, 90500, 12), 20240102)); // sent again: replaced
    ASSERT_EQ(minutes->Entries->Count, 2);
    EXPECT_DOUBLE_EQ(static_cast<TBarEntry*>(minutes->Entries->Items[1])->Close, 12);
    EXPECT_EQ(minutes->LastTime, 90500u);
    store->SaveHistory(minutes);
    const std::string bytes = root.Read("Quote/HistData/Minute/01_05_2330.dat");
    ASSERT_EQ(bytes.size(), 48u + 2 * 80);
    // Kinds 1 and 5 share the folder: the same file comes back for kind 5.
    store.reset();
    store = std::make_unique<TQuoteManager>(0, root.Path());
    THistRecord* again = Open("2330", 5, 5);
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->Entries->Count, 2);
    EXPECT_DOUBLE_EQ(static_cast<TBarEntry*>(again->Entries->Items[1])->Close, 12);
    EXPECT_EQ(again->Kind, 5);
    EXPECT_EQ(Open("2330", 5, 5), again);
    EXPECT_NE(Open("2330", 5, 1), again);
}

TEST_F(QuoteHistory, SavingTicksDropsEarlierDaysAndAnEmptyHistoryHasNoFile)
{
    records::TQuoteSymbolRecord* s = store->CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "2330");
    s->VDATE = 20240103;
    s->PDATE = 20240103;
    THistRecord* match = nullptr;
    THistRecord* r = store->OpenHistory(TQuoteManager::MakeKey(1, 0xFFFF), "2330", &match, nullptr, 1, 0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(s->Relation->HistData, r);
    EXPECT_EQ(s->Relation->HistMatch, match);
    ASSERT_NE(match, nullptr);
    store->InsertTick(r, Tick(20240102, 90000, 10, 1, 1), true);
    store->InsertTick(r, Tick(20240103, 90000, 10, 1, 1), true);
    store->SaveHistory(r);
    EXPECT_EQ(r->Entries->Count, 1);
    EXPECT_EQ(root.Read("Quote/HistData/Tick/01_01_2330.dat").size(), 48u + 96);
    store->ReleaseHistory(r, false);
    store->SaveHistory(r);
    EXPECT_FALSE(std::filesystem::exists(root.Path() + "Quote/HistData/Tick/01_01_2330.dat"));
    // Trial-match ticks are keyed by trade date and time alone.
    EXPECT_TRUE(store->InsertMatchTick(match, Tick(19990101, 90000, 10, 1, 1)));
    EXPECT_TRUE(store->InsertMatchTick(match, Tick(19990101, 90000, 11, 1, 2)));
    EXPECT_EQ(match->Entries->Count, 1);
    EXPECT_EQ(TickAt(match, 0).Repeat, 1);
}

TEST_F(QuoteHistory, CodesThatWouldLeaveTheirFolderNameNoFile)
{
    for (const char* code : {"../../etc", "a/b", "a\\b", "a\nb"}) {
        EXPECT_EQ(Open(code, 0), nullptr) << code;
        EXPECT_EQ(store->MakeAboardData(1, code), nullptr) << code;
        EXPECT_EQ(store->MakePriceTable(1, code), nullptr) << code;
    }
    EXPECT_EQ(store->HistoryFileName(0, 1, 1, "2330"), root.Path() + "Quote/HistData/Tick/01_01_2330.dat");
}

TEST_F(QuoteHistory, MarginDaysInKeyOrderAndPriceTablesThroughTheirFiles)
{
    records::TAboardRecord* a = store->MakeAboardData(1, "2330");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(store->MakeAboardData(1, "2330"), a);
    for (std::uint32_t key : {20240103u, 20240101u, 20240102u, 20240101u}) {
        records::TAboardDay day{};
        day.Key = key;
        day.Values[0] = static_cast<std::uint8_t>(key % 100);
        store->InsertAboardNode(a, day);
    }
    ASSERT_EQ(a->Days->Count, 3);
    EXPECT_EQ(static_cast<records::TAboardDay*>(a->Days->Items[0])->Key, 20240101u);
    EXPECT_EQ(static_cast<records::TAboardDay*>(a->Days->Items[2])->Key, 20240103u);
    store->SaveAboard(a);
    EXPECT_EQ(root.Read("Quote/HistData/Aboard/01_2330.dat").size(), 32u + 3 * 72);

    records::TPriceTableRecord* t = store->MakePriceTable(1, "2330");
    auto* entry = static_cast<records::TPriceEntry*>(std::calloc(1, sizeof(records::TPriceEntry)));
    entry->Price = 580;
    entry->Volume = 12;
    records::RecordListAppend(t->Entries, entry);
    store->SavePriceTable(t);
    store.reset();
    store = std::make_unique<TQuoteManager>(0, root.Path());
    EXPECT_EQ(store->MakeAboardData(1, "2330")->Days->Count, 3);
    records::TPriceTableRecord* back = store->MakePriceTable(1, "2330");
    ASSERT_EQ(back->Entries->Count, 1);
    EXPECT_DOUBLE_EQ(static_cast<records::TPriceEntry*>(back->Entries->Items[0])->Price, 580);
    // An unreadable file raises from the open call.
    std::filesystem::create_directory(root.Path() + "Quote/HistData/Aboard/01_2454.dat");
    EXPECT_THROW(store->MakeAboardData(1, "2454"), std::exception);
}

TEST_F(QuoteHistory, AWindowsRequestEmptiesOnReloadAndAsksForAnEmptyMargin)
{
    const struct {
        const char* name;
        std::uint8_t kind;
        std::uint32_t flags; // of the window's request
        bool marginHeld; // the store holds the symbol's margin record
        int marginDays; // days in it
        bool emptied; // the history (and a tick history's trial-match record) is emptied
        int daysAfter;
        bool marginWithoutData;
    } cases[] = {
        {"ticks, no reload: kept", 0, 0, true, 2, false, 2, false},
        {"ticks, reload: emptied with the trial-match ticks", 0, hrReload, false, 0, true, 0, false},
        {"ticks, reload with margin: a tick history has no margin", 0, hrReload | hrMargin, true, 2, true, 2, false},
        {"days, reload without margin bit: margin kept", 2, hrReload, true, 2, true, 2, false},
        {"days, margin held with days: nothing more needed", 2, hrMargin, true, 2, false, 2, false},
        {"days, margin held without days: asked again", 2, hrMargin, true, 0, false, 0, true},
        {"days, margin not held: nothing to find", 2, hrMargin, false, 0, false, 0, false},
        {"days, reload with margin: both emptied", 2, hrReload | hrMargin, true, 3, true, 0, true},
        {"days of kind 6 with margin", 6, hrMargin, true, 0, false, 0, true},
        {"minutes: the margin bit is not theirs", 1, hrReload | hrMargin, true, 2, true, 2, false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string code = "S" + std::to_string(++n);
        const std::uint32_t key = TQuoteManager::MakeKey(1, 0xFFFF);
        store->CreateSymbol(key, code.c_str());
        THistRecord* match = nullptr;
        THistRecord* r = store->OpenHistory(key, code.c_str(), &match, nullptr, 1, c.kind);
        ASSERT_NE(r, nullptr);
        if (c.kind == 0) {
            ASSERT_NE(match, nullptr);
            ASSERT_TRUE(store->InsertTick(r, Tick(20240103, 90000, 10, 1, 1), true));
            ASSERT_TRUE(store->InsertMatchTick(match, Tick(20240103, 85900, 10, 1, 1)));
        } else {
            ASSERT_TRUE(store->InsertBar(r, Bar(20240103, 0, 10), 20240103));
        }
        r->Flags = HistRequested | 2;
        records::TAboardRecord* margin = nullptr;
        if (c.marginHeld) {
            margin = store->MakeAboardData(1, code.c_str());
            ASSERT_NE(margin, nullptr);
            margin->Complete = 1;
            for (int d = 0; d < c.marginDays; ++d) {
                records::TAboardDay day{};
                day.Key = 20240101u + static_cast<std::uint32_t>(d);
                store->InsertAboardNode(margin, day);
            }
        }
        EXPECT_EQ(store->FindAboardData(1, code.c_str()), margin);

        EXPECT_EQ(store->PrepareHistoryRequest(r, c.flags), c.marginWithoutData);
        EXPECT_EQ(r->Entries->Count, c.emptied ? 0 : 1);
        EXPECT_EQ(r->LastDate, c.emptied ? 0u : 20240103u);
        EXPECT_EQ(r->Flags, c.emptied ? 0 : HistRequested | 2);
        if (match) {
            EXPECT_EQ(match->Entries->Count, c.emptied ? 0 : 1);
        }
        if (margin) {
            EXPECT_EQ(margin->Days->Count, c.daysAfter);
            EXPECT_EQ(margin->Complete, c.daysAfter == c.marginDays ? 1 : 0);
        }
    }
    EXPECT_FALSE(store->PrepareHistoryRequest(nullptr, hrReload | hrMargin));
}

TEST_F(QuoteHistory, TheTickDateLogRotatesOnlyPastItsLimit)
{
    for (std::int64_t size : {TQuoteManager::TickDateLogLimit - 80, TQuoteManager::TickDateLogLimit - 79}) {
        SCOPED_TRACE(size);
        std::filesystem::remove(root.Path() + "Quote/Log/Exception/TickDateErrLast.Log");
        // One rejected tick appends exactly 80 bytes to the log.
        root.Write("Quote/Log/Exception/TickDateErr.Log", std::string(static_cast<std::size_t>(size), 'x'));
        store = std::make_unique<TQuoteManager>(0, root.Path());
        store->InsertTick(Open("2330", 0), Tick(19990101, 90000, 10, 1, 1), false);
        store.reset();
        const bool rotated = std::filesystem::exists(root.Path() + "Quote/Log/Exception/TickDateErrLast.Log");
        EXPECT_EQ(rotated, size + 80 > TQuoteManager::TickDateLogLimit);
    }
}

} // namespace history_test
