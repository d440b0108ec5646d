// The exchanges' trade-time and tick-size tables: defaults without files, look-ups by period,
// session and band texts, the server's tick-size lines and stamps, and the files (read back with
// Python's configparser).
#include "common/quotes/format009.h"

#include "common/records/tradeinforecords.h"
#include "testsupport/pythonini.h"
#include "testsupport/testkit.h"

#include "platform/core/textcodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace format009_test {

namespace {

using records::TTickBand;
using records::TTickBeatEntry;
using records::TTradeSession;
using records::TTradeTimeEntry;

// The list holds untyped pointers, so the cast is right only for the Bands of a tick entry. The
// tests assert the count first, because the result is dereferenced unchecked. The reference points
// into the entry and lasts no longer than it does.
const TTickBand& Band(const TTickBeatEntry* e, int i)
{
    return *static_cast<const TTickBand*>(records::RecordListItem(e->Bands, i));
}

const TTradeSession& Session(const TTradeTimeEntry* e, int i)
{
    return *static_cast<const TTradeSession*>(records::RecordListItem(e->Sessions, i));
}

// Gives each test its own temporary root. Files a test wants loaded must be written before Make(),
// and a table that should save at destruction must go out of scope before the file is read.
class Format009Tables : public ::testing::Test {
protected:
    std::string Folder() const { return root_.Path() + "Order"; }
    std::unique_ptr<TFormat009> Make() { return std::make_unique<TFormat009>(Folder(), "Config"); }

    // A member outlives the test body's local variables, so a table destroyed at the end of a test
    // still finds its folder.
    plat::test::TempAppRoot root_;
};

TEST_F(Format009Tables, WithoutFilesOnlyTheDefaultsExistAndAnswerEveryQuestion)
{
    auto table = Make();
    const TTradeTimeEntry* trade = table->GetDefaultTrade();
    ASSERT_NE(trade, nullptr);
    // 1440 is 24 times 60, the whole day that the single session from 0 to 2359 stands for.
    EXPECT_EQ(trade->TTLMins, 1440);
    ASSERT_EQ(records::RecordListCount(trade->Sessions), 1);
    EXPECT_EQ(Session(trade, 0).Start, 0);
    EXPECT_EQ(Session(trade, 0).End, 2359);
    // The entry holds its comment in code page 950, so it is decoded before it is compared with
    // the UTF-8 literal.
    EXPECT_EQ(plat::Cp950ToUtf8(trade->Comment), "股市交易時間預設值");
    EXPECT_EQ(trade->SubExchange, -1);

    TTickBeatEntry* tick = table->GetDefaultTick();
    ASSERT_NE(tick, nullptr);
    EXPECT_EQ(tick->DecimalPoint, 2);
    ASSERT_EQ(records::RecordListCount(tick->Bands), 6);
    EXPECT_DOUBLE_EQ(Band(tick, 0).Low, 0.01);
    EXPECT_DOUBLE_EQ(Band(tick, 5).High, 9999.0);
    EXPECT_DOUBLE_EQ(Band(tick, 5).Tick, 5.0);
    // FindTickBeat falls back to the default entry for any exchange without a match, while
    // FindOwnTickBeat reports the miss as null. The same arguments are given to both to show the
    // difference.
    EXPECT_EQ(table->FindTickBeat(1, 0, 20240101), tick);
    EXPECT_EQ(table->FindTickBeat(2, 5, 20230101), tick);
    EXPECT_EQ(table->FindOwnTickBeat(2, 5, 20230101), nullptr);
    EXPECT_EQ(table->GetTickBeatStamp(2), "0");
    EXPECT_TRUE(table->TickEntries().empty());
    EXPECT_TRUE(table->TradeEntries().empty());
}

TEST_F(Format009Tables, EntriesAreFoundInsideTheirPeriodOnly)
{
    // A section name is made of exchange, tick-table id and start date, so 002.005.20230101
    // answers for exchange 2 and id 5 from that day on. The RKMQ section holds the stamps by
    // exchange.
    root_.Write("Order/Config/TickBeat.ini",
                "[RKMQ]\n2=20230101083000\n"
                "[002.005.20230101]\ndtFinal=20231231\nDecimalPoint=1\n"
                "Sections=0.1:50.0:0.1|50.0:9999.0:0.5|\n"
                "[0.0.0]\nDecimalPoint=3\n");
    root_.Write("Order/Config/TradeInfo.ini",
                "[RKMQ_20220315]\n1=20230101\n"
                "[001.000.20230101]\nTTLMins=0\nSections=0845:1345:0:|\n"
                "[002.000.20230101]\nSections=0000:0000:0:|\n"
                "[RKMQ]\nx=y\n");
    auto table = Make();
    const TTickBeatEntry* own = table->FindOwnTickBeat(2, 5, 20230101);
    ASSERT_NE(own, nullptr);
    // Both ends of the period belong to it: 20230101 and 20231231 find the entry, the day before
    // and the day after get the default.
    EXPECT_EQ(table->FindTickBeat(2, 5, 20231231), own);
    EXPECT_EQ(table->FindTickBeat(2, 5, 20240101), table->GetDefaultTick());
    EXPECT_EQ(table->FindTickBeat(2, 5, 20221231), table->GetDefaultTick());
    EXPECT_EQ(own->DecimalPoint, 1);
    ASSERT_EQ(records::RecordListCount(own->Bands), 2);
    EXPECT_DOUBLE_EQ(Band(own, 1).Tick, 0.5);
    // The 0.0.0 section changes the default entry itself, here from 2 decimals to 3.
    EXPECT_EQ(table->GetDefaultTick()->DecimalPoint, 3);
    EXPECT_EQ(records::RecordListCount(table->GetDefaultTick()->Bands), 6); // empty Sections: the defaults
    EXPECT_EQ(table->GetTickBeatStamp(2), "20230101083000");

    const std::vector<TTradeTimeEntry*> trades = table->TradeEntries();
    ASSERT_EQ(trades.size(), 2u); // "RKMQ" is no entry of this file
    ASSERT_EQ(records::RecordListCount(trades[0]->Sessions), 1);
    EXPECT_EQ(Session(trades[0], 0).Minutes, 301); // 08:45 to 13:45 and the closing minute
    // The file says TTLMins=0, yet the entry holds 301, the minutes of its only session.
    EXPECT_EQ(trades[0]->TTLMins, 301);
    EXPECT_EQ(records::RecordListCount(trades[1]->Sessions), 0); // 0000:0000 is no session
}

TEST_F(Format009Tables, SessionAndBandTexts)
{
    struct SessionCase {
        const char* text;
        int count;
        int firstMinutes;
        bool nextDay;
    } sessions[] = {
        {"0845:1345:0:|", 1, 301, false},
        {"0845:1345:300:|1500:0500:0:T1:|", 2, 300, false},
        {"0000:0000:0:|", 0, 0, false},
        {"abc:1200:0:|", 1, 721, false},
        {"0830:0870:0:|", 0, 0, false}, // a minute part above 59 is no time
        {"", 0, 0, false},
    };
    // A third part of 0 has the minutes computed, closing minute included: 0845 to 1345 is 300 +
    // 1. A given 300 is kept as it is. The text abc reads as 0000, so the session to 1200 gets 720
    // + 1 = 721.
    for (const SessionCase& c : sessions) {
        records::TRecordList* list = records::NewRecordList();
        TFormat009::ParseSessions(list, c.text);
        EXPECT_EQ(list->Count, c.count) << c.text;
        if (c.count > 0) {
            EXPECT_EQ(static_cast<TTradeSession*>(list->Items[0])->Minutes, c.firstMinutes) << c.text;
        }
        // The items are separate allocations that the test frees itself, and it must do so while
        // the list still exists, because their pointers are read from it.
        for (int i = 0; i < list->Count; ++i)
            std::free(list->Items[i]);
        records::FreeRecordList(list);
    }
    records::TRecordList* overnight = records::NewRecordList();
    TFormat009::ParseSessions(overnight, "1500:0500:0:T1:|");
    ASSERT_EQ(overnight->Count, 1);
    EXPECT_TRUE(static_cast<TTradeSession*>(overnight->Items[0])->NextDay);
    // From 15:00 to midnight is 9 hours and on to 05:00 another 5, so 840 minutes and the closing
    // one make 841. The formatted text below carries this figure in place of the 0 that was
    // parsed.
    EXPECT_EQ(static_cast<TTradeSession*>(overnight->Items[0])->Minutes, 14 * 60 + 1);
    EXPECT_EQ(TFormat009::FormatSessions(overnight), "1500:0500:841:T1:|");
    std::free(overnight->Items[0]);
    records::FreeRecordList(overnight);

    // Bands: a missing part stays 0; the formatted text keeps the leading bands below 256.
    records::TRecordList* bands = records::NewRecordList();
    // The lone 3 becomes a band with High and Tick 0, whereas the empty piece between the two bars
    // makes no band. That leaves three.
    TFormat009::ParseBands(bands, "1:2|3||4:5:6|");
    ASSERT_EQ(bands->Count, 3);
    EXPECT_DOUBLE_EQ(static_cast<TTickBand*>(bands->Items[1])->Low, 3.0);
    EXPECT_DOUBLE_EQ(static_cast<TTickBand*>(bands->Items[1])->High, 0.0);
    EXPECT_EQ(TFormat009::FormatBands(bands, 2), "1.00:2.00:0.00|3.00:0.00:0.00|4.00:5.00:6.00|");
    for (int i = 0; i < 40; ++i) {
        // Allocated with malloc because the clean-up below releases every item with free.
        auto* b = static_cast<TTickBand*>(std::malloc(sizeof(TTickBand)));
        *b = {1000.0 + i, 2000.0 + i, 0.5};
        records::RecordListAppend(bands, b);
    }
    // All 43 bands would need 45 + 40 * 21 = 885 characters, so the limit must cut the text. The
    // checks below want the first band intact and a bar as the last character.
    const std::string text = TFormat009::FormatBands(bands, 2);
    EXPECT_LT(text.size(), 256u);
    EXPECT_EQ(text.rfind("1.00:2.00:0.00|", 0), 0u);
    EXPECT_EQ(text.back(), '|');
    for (int i = 0; i < bands->Count; ++i)
        std::free(bands->Items[i]);
    records::FreeRecordList(bands);
}

TEST_F(Format009Tables, ServerLinesUpdateTheTableAndAStampWritesTheFileAtOnce)
{
    auto table = Make();
    // "decp" 10 is stored as 0; a start date of -1 or exchange 0 changes nothing.
    EXPECT_EQ(table->UpdateTickBeat("  exc=2,prctp=5,dp=1,sd=20230101,ed=20231231,decp=10,dpfmt=2,showdp=3,"
                                    "fmtprc=0.1:50:0.1|50:9999:0.5|,cmt=first,"),
              1);
    // The return value is 1 here too, so it does not tell whether a line changed the table; the
    // entry count below does.
    EXPECT_EQ(table->UpdateTickBeat("  exc=2,prctp=6,sd=-1,fmtprc=1:2:3|,"), 1);
    EXPECT_EQ(table->UpdateTickBeat("  exc=0,prctp=6,sd=20230101,fmtprc=1:2:3|,"), 1);
    std::vector<TTickBeatEntry*> entries = table->TickEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->Denominator, 0);
    EXPECT_EQ(entries[0]->NumeratorDP, 2);
    EXPECT_EQ(entries[0]->DisplayDP, 3);
    EXPECT_STREQ(entries[0]->Comment, "first");

    // The same exchange, tick-table id and start date: one entry, the second update's values.
    EXPECT_EQ(table->UpdateTickBeat("  exc=2,prctp=5,dp=2,sd=20230101,ed=20231231,fmtprc=1:2:0.01|,cmt=second,"), 1);
    entries = table->TickEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_STREQ(entries[0]->Comment, "second");
    EXPECT_EQ(records::RecordListCount(entries[0]->Bands), 1);
    // The band updates have only marked the table as changed. The stamp line further down writes
    // the file and clears the mark.
    EXPECT_TRUE(table->IsTickChanged());

    // The end line's own exchange key is not read: the stamp goes to exchange 2 of the lines
    // before it, and the file is rewritten at once.
    EXPECT_EQ(table->UpdateTickBeat("exc=9,xtime=20230102083000,"), 1);
    EXPECT_EQ(table->GetTickBeatStamp(2), "20230102083000");
    EXPECT_EQ(table->GetTickBeatStamp(9), "0");
    EXPECT_FALSE(table->IsTickChanged());
    const std::string file = root_.Read("Order/Config/TickBeat.ini");
    EXPECT_NE(file.find("[002.005.20230101]"), std::string::npos);

    const plat::test::PythonIni ini(root_.Path() + "Order/Config/TickBeat.ini");
    const std::string check = ini.Value("RKMQ", "2") + "\n" + ini.Value("002.005.20230101", "dtFinal") + "\n" +
        ini.Value("002.005.20230101", "Sections") + "\n" + ini.Value("0.0.0", "Comment") + "\n";
    // Reading the file with Python's parser checks its format independently of the class that
    // wrote it. The band 1:2:0.01 comes back with two decimals in each part, and the comment of
    // the default entry is written as well.
    EXPECT_EQ(check, "20230102083000\n20231231\n1.00:2.00:0.01|\n價格跳動檔位預設值\n");
}

TEST_F(Format009Tables, StampsKeepTheirExchangeAndTheFileKeepsNoStampWithoutEntries)
{
    {
        // The inner block ends this table's life before the test writes its own file below, so a
        // save at destruction cannot overwrite that file.
        auto table = Make();
        // A stamp before any band update records nothing; the file is still written.
        EXPECT_EQ(table->UpdateTickBeat("exc=2,xtime=20230102083000,"), 1);
        EXPECT_EQ(table->GetTickBeatStamp(2), "0");
        EXPECT_NE(root_.Read("Order/Config/TickBeat.ini").find("[0.0.0]"), std::string::npos);
    }
    root_.Write("Order/Config/TickBeat.ini",
                "[RKMQ]\n2=20230101083000\n7=20230101083000\n"
                "[002.005.20230101]\nSections=1:2:3|\n");
    {
        auto table = Make();
        // No stamp line follows this update, so the new entry reaches the file only through the
        // save at destruction. The stamp of exchange 2 comes from the loaded file and must survive
        // it.
        table->UpdateTickBeat("  exc=2,prctp=9,sd=20240101,fmtprc=1:2:3|,");
    } // saved at destruction
    const std::string file = root_.Read("Order/Config/TickBeat.ini");
    EXPECT_NE(file.find("2=20230101083000"), std::string::npos);
    EXPECT_EQ(file.find("7=20230101083000"), std::string::npos); // exchange 7 has no entry
    EXPECT_NE(file.find("[002.009.20240101]"), std::string::npos);
}

TEST_F(Format009Tables, ClonesAreDeepAndBothTablesShareTheProcessLocks)
{
    auto table = Make();
    TTickBeatEntry* copy = TFormat009::CloneTickBeat(table->GetDefaultTick());
    ASSERT_NE(copy, nullptr);
    // A deep copy needs a list of its own and items of its own, so both pointers are compared.
    // Otherwise, freeing the copy would take the default entry's bands with it.
    EXPECT_NE(copy->Bands, table->GetDefaultTick()->Bands);
    EXPECT_EQ(copy->Bands->Count, 6);
    EXPECT_NE(copy->Bands->Items[0], table->GetDefaultTick()->Bands->Items[0]);
    TFormat009::FreeTickBeat(copy);

    // A second table on another folder must still use locks of the same names, since a named lock
    // is shared by its name. The last check confirms that the two folders really differ.
    auto second = std::make_unique<TFormat009>(root_.Path() + "Quote/Relation", "");
    EXPECT_EQ(second->TickBeatLock().Name(), table->TickBeatLock().Name());
    EXPECT_EQ(table->TickBeatLock().Name(), ModuleLockName("KVRTQ_TickBeatSyncObject"));
    EXPECT_EQ(second->TradeInfoLock().Name(), table->TradeInfoLock().Name());
    EXPECT_NE(second->GetDataFolder(), table->GetDataFolder());
}

} // namespace

} // namespace format009_test
