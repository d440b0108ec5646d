// The quote store's files: golden relation files built with Python's struct from the published
// offsets read back and are written again byte for byte; Version.ini checked with configparser;
// the first start, key normalisation, symbol files, the K-chart conversion, damaged files, and an
// aborted load that must leave every file it did not load as it was.
#include "quote/quotemanager.h"
#include "quote/storefiles.h"

#include "common/quotes/format009.h"
#include "platform/core/stringlist.h"
#include "testsupport/pythonini.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace storefiles_test {

using records::TQuoteSymbolRecord;

namespace {

// Writes the golden files with struct.pack from the published layouts.
const char* const kGoldenScript = R"PY(
import os, struct, sys
root, what = sys.argv[1], sys.argv[2]
def put(rel, data):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)
if what == 'relations':
    div = struct.pack('<HH20sB3xi', 1, 0xFFFF, b'1101', 0, 2) + struct.pack('<6i', 7, 1, 2, 3, 4, 5) + struct.pack('<6i', 9, 6, 5, 4, 3, 2)
    div += struct.pack('<HH20sB3xi', 1, 0xFFFF, b'2330', 0, 1) + struct.pack('<6i', 1, 0, 0, 0, 0, -1)
    put('Quote/Relation/Dividend.dat', div)
    cat = struct.pack('<Hhi20s64s20sii', 1, -1, 11, b'M01', 'Cement'.encode(), b'0', 11, 20240101)
    cat += struct.pack('<Hhi20s64s20sii', 1, 2, 12, b'M02', b'Food', b'X', 30, 20240101)
    put('Quote/Relation/Category.dat', cat)
    text = b'2330\r\n2454\r\n'
    prop = struct.pack('<iihh20s48siB3xi', 5, 6, 1, -1, b'P56', b'Semis', 3, 1, len(text)) + text
    prop += struct.pack('<iihh20s48siB3xi', 8, 9, 1, 4, b'P89', b'Empty', 0, 1, 0)
    put('Quote/Relation/Property_20081021.dat', prop)
    rel = struct.pack('<hh20s20sBBBBB3xii8siiiI20sd8xi4x', 2, -1, b'TXO', b'TXO name', 1, 2, 3, 4, 5, 50, 1,
                      b'NTD', 10, 20, 30, (0xFFFF << 16) | 2, b'TXF', 17000.5, 2)
    rel += struct.pack('<hh20sd8x', 2, 3, b'TXO17000C', 17000.0) + struct.pack('<hh20sd8x', 2, 3, b'TXO17000P', 17000.0)
    put('Quote/Relation/Relation_20170901.dat', rel)
elif what == 'symbols':
    def record(code, name, pdate, exc=1):
        r = bytearray(1000)
        struct.pack_into('<HH20s', r, 0, exc, 0xFFFF, code)
        struct.pack_into('<40s', r, 28, name)
        struct.pack_into('<II', r, 120, pdate, pdate)
        r[312:992] = b'\xff' * 680
        struct.pack_into('<d', r, 360, 52.3)
        struct.pack_into('<Q', r, 992, 0xDEADBEEF)
        return bytes(r)
    put('Quote/Symbols/Exchange01.dat', record(b'1101', b'Cement', 20240102) + record(b'2330', b'Semis', 20240102))
    put('Quote/Symbols/Exchange02.dat', record(b'TXF', b'Futures', 20240102, 2)[:700])
elif what == 'kchart':
    head = struct.pack('<I20sBxHIB3xIII', 1 | (0xFFFF << 16), b'2330', 5, 1, 0, 0, 20100105, 90000, 2)
    bars = b''.join(struct.pack('<III4sddddII', 20100104 + i, 20100104 + i, 90000, b'\x00' * 4,
                                10.0 + i, 11.0 + i, 9.0 + i, 10.5 + i, 100 + i, 7) for i in range(2))
    for folder in ('Minute', 'Week', 'Day'):
        put('Quote/HistData/%s/01_01_2330.dat' % folder, head + bars)
    put('Quote/HistData/Month/01_01_evil.dat', struct.pack('<I20sBxHIB3xIII', 1, b'../../x', 8, 1, 0, 0, 0, 0, 1) + bars[:56])
)PY";

// Runs a Python script with arguments; its standard output lines.
std::vector<std::string> Python(const std::string& folder, const char* script, const std::vector<std::string>& args)
{
    return plat::test::RunPythonScript(folder, script, args);
}

struct StoreFilesFixture : ::testing::Test {
    plat::test::TempAppRoot root;
    std::unique_ptr<TQuoteManager> store = std::make_unique<TQuoteManager>(0, root.Path());

    void Golden(const char* what) { Python(root.Path(), kGoldenScript, {root.Path(), what}); }
    std::vector<std::string> Ini(const std::string& relative, const std::vector<std::string>& items)
    {
        return plat::test::PythonIni(root.Path() + relative).Values(items, "<none>");
    }
    // A second store on the same root, as the next start of the program.
    void Restart()
    {
        store.reset();
        store = std::make_unique<TQuoteManager>(0, root.Path());
    }
    std::map<std::string, std::string> Snapshot()
    {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root.Path()))
            if (e.is_regular_file())
                files[e.path().string()] = root.Read(std::filesystem::relative(e.path(), root.Path()).string());
        return files;
    }
};

} // namespace

using QuoteStoreFiles = StoreFilesFixture;

TEST_F(QuoteStoreFiles, FirstStartWritesTheCurrentHistoryLayouts)
{
    store->LoadStore();
    EXPECT_EQ(store->SymbolInfoFormat(), 0u);
    EXPECT_TRUE(store->Dividends().empty());
    ASSERT_EQ(store->Software().size(), 1u); // an empty Software.ini gives the default entry
    EXPECT_STREQ(store->Software()[0]->Key, "murzo");
    EXPECT_STREQ(store->Software()[0]->Name, "Vantoro Window");
    store->SaveStore();
    EXPECT_EQ(Ini("Quote/Config/Version.ini",
                  {"HistData/Tick", "HistData/KChart", "HistData/Aboard", "SymbolRelation/Dividend",
                   "SymbolRelation/RdBroker"}),
              (std::vector<std::string>{"20120301", "20150813", "20091110", "0", "0"}));
}

TEST_F(QuoteStoreFiles, VersionKeysAndWhatTheyLoad)
{
    root.Write("Quote/Config/Version.ini",
               "[SymbolInfo.20210702]\n1002=20240115083000\n000001=20240115083001\n"
               "000003=2024011508300\n000004=202401150830000\n"
               "[AdvSymInfo.20210702]\n000001=20240115\n"
               "[SymbolRelation]\nDividend=7\nRelation=20240101\n"
               "[HistData]\nTick=20120301\nKChart=20150813\nAboard=20091110\n");
    Golden("symbols");
    // Exchange 3 and 4 lines have 13 and 15 characters: their files are never read.
    root.Write("Quote/Symbols/Exchange03.dat", std::string(1000, 'x'));
    store->LoadStore();
    EXPECT_EQ(store->SymbolInfoLines(),
              (std::vector<std::string>{"001002=20240115083000", "000001=0", "000003=2024011508300",
                                        "000004=202401150830000"}));
    EXPECT_EQ(store->SymbolInfoVersion(2, 1), "20240115083000");
    EXPECT_EQ(store->SymbolInfoFormat(), TQuoteManager::SymbolInfoFormatCurrent);
    // No Dividend.dat: its version and exchange 1's symbol information are asked for again.
    EXPECT_EQ(store->RelationVersion(TQuoteManager::rkDividend), 0);
    EXPECT_EQ(store->SymbolInfoVersion(1, -1), "0");
    EXPECT_EQ(store->RelationVersion(TQuoteManager::rkRelation), 0); // no relation file either
    // Exchange 1's file gave its two records (the file's pointer never followed); exchange 2's
    // short file a record with a zero tail.
    const auto symbols = store->CollectSymbols(1);
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_STREQ(symbols[0]->Key.sno, "1101");
    EXPECT_NE(reinterpret_cast<std::uintptr_t>(symbols[0]->Relation), 0xDEADBEEFu);
    EXPECT_DOUBLE_EQ(symbols[1]->LAST, 52.3);
    ASSERT_EQ(store->CollectSymbols(2).size(), 1u);
    EXPECT_TRUE(store->CollectSymbols(3).empty());

    // Setting a version without adding leaves a missing key missing.
    store->SetSymbolInfoVersion(9, -1, false, "1");
    EXPECT_EQ(store->SymbolInfoLines().size(), 4u);
}

// A symbol file that cannot be rewritten (a full disk, here a file-size limit) keeps what it held,
// and its exchange's symbol information is asked for again: the next start does not read the
// old file as the current one.
TEST_F(QuoteStoreFiles, ASymbolFileThatCannotBeRewrittenIsKeptAndNotReadAsCurrent)
{
    root.Write("Quote/Config/Version.ini", "[SymbolInfo.20210702]\n000002=20240115083002\n");
    Golden("symbols");
    store->LoadStore();
    ASSERT_EQ(store->CollectSymbols(2).size(), 1u);
    for (const char* code : {"TXF1", "TXF2", "TXF3"})
        ASSERT_NE(store->CreateSymbol(TQuoteManager::MakeKey(2, 0xFFFF), code), nullptr);
    const std::string before = root.Read("Quote/Symbols/Exchange02.dat");
    {
        // Writes past 2000 bytes fail (four records take 4000).
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit small = old;
        small.rlim_cur = 2000;
        ::setrlimit(RLIMIT_FSIZE, &small);
        store->SaveStore();
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, previous);
    }
    EXPECT_EQ(root.Read("Quote/Symbols/Exchange02.dat"), before);
    EXPECT_EQ(Ini("Quote/Config/Version.ini", {"SymbolInfo.20210702/000002"}), std::vector<std::string>{"0"});
    Restart();
    store->LoadStore();
    EXPECT_TRUE(store->CollectSymbols(2).empty());
    EXPECT_EQ(store->SymbolInfoVersion(2, -1), "0");
    EXPECT_EQ(root.Read("Quote/Symbols/Exchange02.dat"), before);
}

TEST_F(QuoteStoreFiles, AnOldSymbolSectionLoadsNothingAndAsksForEverything)
{
    root.Write("Quote/Config/Version.ini",
               "[SymbolInfo.20200101]\n000001=20240115083000\n[AdvSymInfo.20210702]\n000001=20240115083000\n");
    Golden("symbols");
    store->LoadStore();
    EXPECT_EQ(store->SymbolInfoFormat(), 0u);
    EXPECT_TRUE(store->CollectSymbols(1).empty());
    EXPECT_EQ(store->AdvSymInfoVersion(1, -1), "0");
}

TEST_F(QuoteStoreFiles, GoldenRelationFilesReadAndWriteBackByteForByte)
{
    Golden("relations");
    const std::string relation = "Quote/Relation/";
    for (const char* name : {"Dividend.dat", "Category.dat", "Property_20081021.dat", "Relation_20170901.dat"}) {
        SCOPED_TRACE(name);
        const std::string bytes = root.Read(relation + name);
        ASSERT_FALSE(bytes.empty());
        std::string again;
        if (std::strcmp(name, "Dividend.dat") == 0) {
            auto list = storefiles::DecodeDividends(bytes);
            again = storefiles::EncodeDividends(list);
            for (auto* r : list)
                storefiles::FreeDividend(r);
        } else if (std::strcmp(name, "Category.dat") == 0) {
            auto list = storefiles::DecodeCategories(bytes);
            again = storefiles::EncodeCategories(list);
            for (auto* r : list)
                std::free(r);
        } else if (name[0] == 'P') {
            auto list = storefiles::DecodeProperties(bytes);
            again = storefiles::EncodeProperties(list);
            for (auto* r : list)
                storefiles::FreeProperty(r);
        } else {
            auto list = storefiles::DecodeRelations(bytes);
            again = storefiles::EncodeRelations(list);
            for (auto* r : list)
                storefiles::FreeRelation(r);
        }
        EXPECT_EQ(again, bytes);
    }

    store->LoadStore();
    auto* dividend = store->FindDividend("1101");
    ASSERT_NE(dividend, nullptr);
    ASSERT_EQ(records::RecordListCount(dividend->Items), 2);
    EXPECT_EQ(static_cast<records::TDividendItem*>(dividend->Items->Items[1])->Values[0], 9);
    ASSERT_EQ(store->Categories().size(), 2u);
    EXPECT_STREQ(store->Categories()[1]->Name, "Food");
    const auto properties = store->Properties();
    ASSERT_EQ(properties.size(), 2u);
    EXPECT_EQ(properties[0]->Members->Count(), 2);
    EXPECT_EQ(properties[1]->HasMembers, 1); // a loaded property always has the flag
    records::TRelInfoRecord* txo = store->FindRelation(2, 0xFFFF, "TXO");
    ASSERT_NE(txo, nullptr);
    EXPECT_EQ(txo->K4, 4);
    EXPECT_EQ(txo->seq, 1);
    EXPECT_DOUBLE_EQ(txo->UnderlyingPrice, 17000.5);
    ASSERT_EQ(records::RecordListCount(txo->Members), 2);
    EXPECT_STREQ(static_cast<records::TRelInfoMember*>(txo->Members->Items[1])->Code, "TXO17000P");
}

TEST_F(QuoteStoreFiles, DamagedFilesYieldWhatTheyHold)
{
    // Counts and lengths far beyond the bytes that follow: nothing is allocated for them.
    std::string dividend(28, '\0');
    std::memcpy(dividend.data() + 4, "1101", 4);
    const std::int32_t huge = 0x7FFFFFFF;
    dividend.append(reinterpret_cast<const char*>(&huge), 4);
    dividend.append(30, '\x01'); // one whole item and a piece of a second
    auto dividends = storefiles::DecodeDividends(dividend);
    ASSERT_EQ(dividends.size(), 1u);
    EXPECT_EQ(records::RecordListCount(dividends[0]->Items), 2);
    storefiles::FreeDividend(dividends[0]);

    std::string property(88, '\0');
    property.append(reinterpret_cast<const char*>(&huge), 4);
    property += "2330\r\n";
    auto properties = storefiles::DecodeProperties(property);
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(properties[0]->Members->Strings(0), "2330");
    storefiles::FreeProperty(properties[0]);

    std::string relation(120, '\0');
    const std::int32_t negative = -5;
    relation.append(reinterpret_cast<const char*>(&negative), 4);
    relation.append(4, '\0');
    relation.append(40, '\x02'); // members the negative count never announced
    auto relations = storefiles::DecodeRelations(relation);
    ASSERT_EQ(relations.size(), 2u); // the bytes after the head read as a short second record
    EXPECT_EQ(records::RecordListCount(relations[0]->Members), 0);
    for (auto* r : relations)
        storefiles::FreeRelation(r);

    const auto categories = storefiles::DecodeCategories(std::string(7, 'c'));
    EXPECT_EQ(categories.size(), 1u);
    for (auto* r : categories)
        std::free(r);
}

TEST_F(QuoteStoreFiles, SavesDropWhatTheLatestTransferDidNotConfirm)
{
    Golden("relations");
    root.Write("Quote/Config/Version.ini", "[SymbolRelation]\nCategory=5\n");
    store->LoadStore();
    // A full transfer of categories and properties starts; nothing is confirmed again.
    store->ResetReferenceList(TQuoteManager::rkCategory);
    store->ResetReferenceList(TQuoteManager::rkProperty);
    // Only a relation's K4 of 0 removes it: the one relation goes, the file stays as it was.
    const std::string relationBefore = root.Read("Quote/Relation/Relation_20170901.dat");
    const std::uint8_t body[] = {9,   8,   '2', ',', '-', '1', ',', 'T', 'X', 'O', ',', ',',
                                 '0', ',', '3', ',', '0', ',', '0', ',', ',', '3', ',', '0'};
    EXPECT_EQ(store->ReferenceFormat(2, "", body, sizeof body - 1), 1);
    const std::uint8_t category[] = "\x09\x06x,1,1,Nm,-1,";
    EXPECT_EQ(store->ReferenceFormat(1, "M01", category, sizeof category - 2), 1);
    const std::uint8_t property[] = "\x09\x07"
                                    "1,1,9,Name,";
    EXPECT_EQ(store->ReferenceFormat(1, "P11", property, sizeof property - 2), 1);
    store->SaveStore();
    EXPECT_EQ(root.Read("Quote/Relation/Category.dat").size(), 0u); // every mark negative: an empty file
    EXPECT_EQ(root.Read("Quote/Relation/Relation_20170901.dat"), relationBefore);
    EXPECT_TRUE(root.Read("Quote/Relation/Property_20081021.dat").size() > 0); // empty list: the old file stays
    Restart();
    store->LoadStore();
    EXPECT_TRUE(store->Categories().empty());
}

TEST_F(QuoteStoreFiles, ExchangeAndSoftwareFiles)
{
    root.Write("Quote/Relation/ExchData.ini", "[05.02]\nShortName=TWSE\nTimeZoneOffset=480\n[05.xx]\n[05]\n");
    root.Write("Quote/Relation/ExchInfo.ini", "[01.65535.-]\ndtDate=20240115\n[02.03]\n");
    root.Write("Quote/Config/Software.ini", "[kx640]\nName=K\n[mine]\nDoRegister=0\n[other]\nStringID=4\n");
    store->LoadStore();
    const auto zones = store->TimeZones();
    ASSERT_EQ(zones.size(), 2u);
    EXPECT_EQ(zones[0]->Exchange, 5);
    EXPECT_EQ(zones[0]->SubExchange, 2);
    EXPECT_STREQ(zones[0]->ShortName, "TWSE");
    EXPECT_EQ(zones[0]->SerialNo, 999999);
    EXPECT_EQ(zones[1]->SubExchange, 0xFFFF);
    const auto classes = store->ExchangeClassCopies();
    ASSERT_EQ(classes.size(), 1u);
    EXPECT_EQ(classes[0].vdDate, 20240115u);
    EXPECT_EQ(classes[0].exDate, 20240115u);
    EXPECT_EQ(classes[0].DoClear, 'Y');
    EXPECT_EQ(store->SoftwareDoRegister("kx640"), 0);
    EXPECT_EQ(store->SoftwareDoRegister("mine"), 0);
    EXPECT_EQ(store->SoftwareDoRegister("other"), 1);
    EXPECT_EQ(store->SoftwareDoRegister("absent"), 1);
    store->SaveStore();
    EXPECT_EQ(Ini("Quote/Relation/ExchInfo.ini", {"01.65535.-/dtDate", "01.65535.-/DoClear"}),
              (std::vector<std::string>{"20240115", "89"}));
    EXPECT_EQ(Ini("Quote/Relation/ExchData.ini", {"05.02/ShortName", "05.65535/SerialNo"}),
              (std::vector<std::string>{"TWSE", "999999"}));
}

TEST_F(QuoteStoreFiles, OldKChartFilesBecomeBarsAndDayFilesGo)
{
    root.Write("Quote/Config/Version.ini", "[HistData]\nTick=20120301\nKChart=20100101\nAboard=20091110\n");
    Golden("kchart");
    static std::vector<std::string> steps;
    steps.clear();
    store->SetProgressCallback([](std::int32_t, const char* text) { steps.push_back(text); });
    store->LoadStore();
    store->SetProgressCallback(nullptr);
    EXPECT_NE(std::find(steps.begin(), steps.end(), "Reset Old KChart Data"), steps.end());
    EXPECT_FALSE(std::filesystem::exists(root.Path() + "Quote/HistData/Day/01_01_2330.dat"));
    // A code that would leave its folder is refused and its old file goes.
    EXPECT_FALSE(std::filesystem::exists(root.Path() + "Quote/HistData/Month/01_01_evil.dat"));
    EXPECT_FALSE(std::filesystem::exists(root.Path() + "Quote/x.dat"));
    for (const char* folder : {"Minute", "Week"}) {
        SCOPED_TRACE(folder);
        const std::string bytes = root.Read(std::string("Quote/HistData/") + folder + "/01_01_2330.dat");
        ASSERT_EQ(bytes.size(), 48u + 2 * 80);
        std::uint32_t count = 0;
        std::memcpy(&count, bytes.data() + 44, 4);
        EXPECT_EQ(count, 2u);
        double close = 0;
        std::memcpy(&close, bytes.data() + 48 + 80 + 40, 8);
        EXPECT_DOUBLE_EQ(close, 11.5);
        EXPECT_EQ(bytes.substr(48 + 12, 4), std::string(4, '\xFF'));
        EXPECT_EQ(bytes.substr(48 + 56, 24), std::string(24, '\xFF')); // limit up, down, previous close
    }
    // The version is brought up to date at once.
    EXPECT_EQ(Ini("Quote/Config/Version.ini", {"HistData/KChart"}), std::vector<std::string>{"20150813"});
}

TEST_F(QuoteStoreFiles, AKChartVersionOutsideTheBoundsConvertsNothing)
{
    root.Write("Quote/Config/Version.ini", "[HistData]\nTick=20120301\nKChart=20081104\nAboard=1\n");
    Golden("kchart");
    root.Write("Quote/HistData/Aboard/01_2330.dat", "old");
    store->LoadStore();
    EXPECT_TRUE(std::filesystem::exists(root.Path() + "Quote/HistData/Day/01_01_2330.dat"));
    EXPECT_EQ(root.Read("Quote/HistData/Minute/01_01_2330.dat").size(), 48u + 2 * 56);
    EXPECT_FALSE(std::filesystem::exists(root.Path() + "Quote/HistData/Aboard/01_2330.dat"));
    EXPECT_EQ(Ini("Quote/Config/Version.ini", {"HistData/KChart"}), std::vector<std::string>{"20150813"});
    EXPECT_EQ(store->SafeFileCode("2330"), true);
    for (const char* bad : {"", "..", "a/b", "a\\b", "a\x01", "x..y"})
        EXPECT_FALSE(TQuoteManager::SafeFileCode(bad)) << bad;
}

// The fault: an unreadable file stopped the load with the loaded flag set, and the save then
// rewrote every list from empty while Version.ini kept claiming the data was cached.
TEST_F(QuoteStoreFiles, AnAbortedLoadLeavesEveryFileItDidNotLoadAsItWas)
{
    root.Write("Quote/Config/Version.ini",
               "[SymbolInfo.20210702]\n000001=20240115083000\n"
               "[SymbolRelation]\nDividend=7\nCategory=5\nProperty=6\nRelation=9\n"
               "[HistData]\nTick=20120301\nKChart=20150813\nAboard=20091110\n");
    Golden("relations");
    Golden("symbols");
    // The relation-info file cannot be read (a folder stands where it belongs).
    std::filesystem::remove(root.Path() + "Quote/Relation/Relation_20170901.dat");
    std::filesystem::create_directory(root.Path() + "Quote/Relation/Relation_20170901.dat");
    const auto before = Snapshot();
    EXPECT_THROW(store->LoadStore(), std::exception);
    EXPECT_TRUE(store->Loaded());
    // What did not load is not claimed while the store runs either.
    EXPECT_EQ(store->SymbolInfoVersion(1, -1), "0");
    EXPECT_EQ(store->RelationVersion(TQuoteManager::rkCategory), 0);
    // The session goes on: a symbol arrives and the reference formats change the lists.
    store->CreateSymbol(TQuoteManager::MakeKey(1, 0xFFFF), "9999");
    const std::uint8_t category[] = "\x09\x06x,1,1,";
    store->ReferenceFormat(1, "M09", category, sizeof category - 2);
    store->SaveStore();
    const auto after = Snapshot();
    for (const auto& [path, bytes] : before) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(after.count(path));
        EXPECT_EQ(after.at(path), bytes);
    }
}

// A history file too short for its header reads as an empty record of the kind asked for, and
// what it writes back reads the same: the kind came back as 0 from the short file only.
TEST(StoreFileCodecs, AShortHistoryFileKeepsTheKindAskedFor)
{
    for (const std::string& bytes : {std::string(), std::string(20, '\x01')}) {
        records::THistRecord* r = storefiles::DecodeHistory(bytes, 3);
        EXPECT_EQ(r->Kind, 3);
        const std::string once = storefiles::EncodeHistory(*r);
        records::THistRecord* again = storefiles::DecodeHistory(once, 3);
        EXPECT_EQ(storefiles::EncodeHistory(*again), once);
        storefiles::FreeHistory(r);
        storefiles::FreeHistory(again);
    }
}

} // namespace storefiles_test
