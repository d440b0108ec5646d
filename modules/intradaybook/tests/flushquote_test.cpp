// The price-condition engine over a quote record and its tick history: every tick of a notice
// replayed in order from the baseline, re-armed and removed conditions, one registration per
// symbol, and the notices that move the baseline.
#include "modules/intradaybook/flushquote.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/records/quoterecords.h"
#include "common/records/recordtypes.h"
#include "common/records/storerecords.h"
#include "platform/core/messages.h"
#include "platform/core/namedlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace flushquote_test {

namespace {

records::THistRecord* g_history = nullptr;
int g_registered = 0;
int g_closed = 0;

class Quote : public ::testing::Test {
protected:
    Quote()
    {
        auto* bytes = reinterpret_cast<unsigned char*>(&record);
        // A double with all bytes 0xFF is a NaN, so a price that no test has set cannot meet a
        // comparison.
        std::memset(bytes + records::kQuoteValuesBegin, 0xFF, records::kQuoteValuesEnd - records::kQuoteValuesBegin);
        record.Key.exc = 1;
        std::strcpy(record.Key.sno, "2330");
        // Same start as the volume member, so the first tick made by Ticks has volume 101 and lies
        // after what the record has already traded.
        record.VOLUME = 100;
        record.Relation = &relation;
        relation.QuoteSubscribed = 1;
        history.Entries = records::NewRecordList();
        g_history = &history;
        g_registered = g_closed = 0;
        pricelink::OpenHistData = [](HWND, const records::THistRequest*) { return g_history; };
        pricelink::RegisterSymbol = [](HWND, records::TQuoteSymbolRecord*) { ++g_registered; };
        pricelink::CloseSymbol = [](HWND, records::TQuoteSymbolRecord*) { ++g_closed; };
        engine = std::make_unique<TFlushQuote>([this](TFlushCondition& c, std::int32_t& state, std::uint8_t& remove,
                                                      std::uint8_t& fired, std::uint8_t& update, double value) {
            // Recorded before onTrigger runs, because the trigger may change the state it gets by
            // reference; calls therefore holds the state the condition fired with.
            calls.push_back({state, value});
            if (onTrigger)
                onTrigger(c, state, remove, fired, update);
        });
    }
    ~Quote() override
    {
        engine.reset();
        pricelink::OpenHistData = nullptr;
        pricelink::RegisterSymbol = nullptr;
        pricelink::CloseSymbol = nullptr;
        records::FreeRecordList(history.Entries);
    }

    void Ticks(std::initializer_list<double> prices)
    {
        // Appends the ticks with volumes rising by one and sets the record's volume to the last,
        // but sends no notice. A test calls OnQuote itself, so several prices given here are
        // replayed by one notice.
        for (double p : prices) {
            auto t = std::make_unique<records::TTickEntry>();
            std::memset(t.get(), 0, sizeof *t);
            t->Last = p;
            t->Volume = ++volume;
            TLockGuard guard(lock);
            records::RecordListAppend(history.Entries, t.get());
            // The history list holds bare pointers; the ticks stay owned here and are freed only
            // after the destructor has freed the list.
            ticks.push_back(std::move(t));
        }
        record.VOLUME = volume;
    }

    // The state is handed to the trigger and shows up as UserValue of the flusher; the owner is
    // part of what tells two conditions apart.
    TFlusher* Add(std::uint8_t compare, double threshold, std::int32_t state = 1, void* owner = &owner1)
    {
        TFlushCondition c;
        c.Owner = owner;
        c.Record = &record;
        c.FieldId = 4;
        c.Compare = compare;
        c.Threshold = threshold;
        return engine->AddFlusher(c, state);
    }

    struct Call {
        std::int32_t state;
        double value;
    };
    records::TQuoteSymbolRecord record{};
    records::TSymbolRelation relation{};
    records::THistRecord history{};
    TNamedLock lock{"KVRTQ_HistoryDataSyncObject"};
    std::vector<std::unique_ptr<records::TTickEntry>> ticks;
    std::uint32_t volume = 100;
    std::unique_ptr<TFlushQuote> engine;
    std::vector<Call> calls;
    std::function<void(TFlushCondition&, std::int32_t&, std::uint8_t&, std::uint8_t&, std::uint8_t&)> onTrigger;
    // Only the addresses matter, as two distinct owners. They are static because a default
    // argument, as in Add, cannot name a non-static member.
    static inline int owner1 = 0;
    static inline int owner2 = 0;
};

TEST_F(Quote, ReplaysEveryTickOfANoticeAndRearmedConditionsSeeOnlyLaterTicks)
{
    onTrigger = [](TFlushCondition& c, std::int32_t& state, std::uint8_t&, std::uint8_t& fired, std::uint8_t& update) {
        if (state == 1) {
            c.Compare = fcLessEqual;
            c.Threshold = 100;
            state = 2;
            // Clearing fired arms the condition again, and update goes with the changed comparison
            // and threshold, which the flusher is then expected to hold.
            fired = 0;
            update = 1;
        }
    };
    TFlusher* f = Add(fcGreaterEqual, 101.5);
    ASSERT_NE(f, nullptr);
    // The 99 would meet the new condition of at most 100, but it traded before the 102 that fired
    // the old one, so a single call is expected. The 100 of the next notice makes the second.
    Ticks({101, 99, 102});
    engine->OnQuote(&record);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_DOUBLE_EQ(calls[0].value, 102);
    EXPECT_EQ(f->UserValue, 2);
    EXPECT_EQ(f->Condition.Compare, fcLessEqual);
    Ticks({100});
    engine->OnQuote(&record);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_DOUBLE_EQ(calls[1].value, 100);
}

TEST_F(Quote, SameConditionOnceAndOneRegistrationPerSymbol)
{
    TFlusher* a = Add(fcGreaterEqual, 101);
    EXPECT_EQ(Add(fcGreaterEqual, 101), a);
    TFlusher* b = Add(fcLessEqual, 99, 5, &owner2);
    EXPECT_NE(a, b);
    EXPECT_EQ(engine->Symbols().size(), 1u);
    EXPECT_EQ(g_registered, 1);
    // The symbol stays registered while the second owner's condition needs it; only the removal of
    // the last condition closes it.
    engine->RemoveFlusher(a);
    EXPECT_EQ(g_closed, 0);
    EXPECT_EQ(engine->Symbols().size(), 1u);
    engine->RemoveFlusher(b);
    EXPECT_EQ(g_closed, 1);
    EXPECT_TRUE(engine->Symbols().empty());
    // A condition without a quote record has no symbol to watch and is turned down with a null
    // pointer.
    TFlushCondition none;
    EXPECT_EQ(engine->AddFlusher(none, 1), nullptr);
}

TEST_F(Quote, ADoneConditionGoesAndTheNextStillRuns)
{
    onTrigger = [](TFlushCondition&, std::int32_t&, std::uint8_t& remove, std::uint8_t&, std::uint8_t&) { remove = 1; };
    Add(fcGreaterEqual, 101, 1);
    Add(fcGreaterEqual, 101.5, 2, &owner2);
    // One tick of 102 meets both 101 and 101.5. The first condition is removed while the
    // conditions are being walked, and the second must still get its call.
    Ticks({102});
    engine->OnQuote(&record);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_TRUE(engine->Symbols().empty());
    EXPECT_EQ(g_closed, 1);
}

TEST_F(Quote, TheBaselineFollowsTheNotices)
{
    // Without a subscription the symbol starts at -1, meaning no baseline yet. The first notice
    // then only records the volume of 101 and evaluates nothing, although 102 meets the condition.
    relation.QuoteSubscribed = 0;
    Add(fcGreaterEqual, 101);
    TFlushSymbol* symbol = engine->SymbolOf(&record);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->Baseline(), -1);
    Ticks({102});
    engine->OnQuote(&record); // takes the baseline only
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(symbol->Baseline(), 101);
    PostMessage(engine->Window(), WM_QUOTEUPDATE, 1, QuoteNotice(10, 0));
    plat::PumpMessages();
    EXPECT_EQ(symbol->Baseline(), 0);
    PostMessage(engine->Window(), WM_QUOTEUPDATE, 0, QuoteNotice(90, 2));
    plat::PumpMessages();
    EXPECT_EQ(symbol->Baseline(), -1);
    // A tick at the baseline is not evaluated.
    symbol->SetBaseline(volume + 1);
    Ticks({103});
    engine->OnQuote(&record);
    EXPECT_TRUE(calls.empty());
    // The 104 arrives with volume 103 during the pause. After Resume the scan starts there and
    // fires on 104; the 105 behind it makes no further call, as the condition has fired already.
    engine->Pause();
    Ticks({104});
    engine->OnQuote(&record);
    EXPECT_TRUE(calls.empty());
    engine->Resume();
    Ticks({105});
    engine->OnQuote(&record);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_DOUBLE_EQ(calls[0].value, 104); // ticks traded while paused come with the next scan
}

TEST_F(Quote, AThrowingTriggerLeavesTheConditionFired)
{
    onTrigger = [](TFlushCondition&, std::int32_t&, std::uint8_t&, std::uint8_t&, std::uint8_t&) {
        throw std::runtime_error("trigger");
    };
    TFlusher* f = Add(fcGreaterEqual, 101);
    // Both ticks meet the condition, but the exception from the first must neither leave OnQuote
    // nor let the 103 trigger again.
    Ticks({102, 103});
    engine->OnQuote(&record);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(f->Fired, 1);
}

} // namespace

} // namespace flushquote_test
