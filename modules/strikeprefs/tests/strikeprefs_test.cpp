// TStrikePrefs over fixture application roots: its file read back with Python's configparser,
// and the record it stores read again by the option pricing's own configuration reader.
#include "modules/strikeprefs/strikeprefs.h"

#include "common/options/option.h"
#include "common/records/quoterecords.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/folders.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

namespace strikeprefs_test {

namespace fs = std::filesystem;

namespace {

// section -> key -> value, as Python's configparser reads the file (keys keep their case).
using TIniImage = std::map<std::string, std::map<std::string, std::string>>;

// Runs a small script over the file and splits what it prints. A failure on the way gives an empty
// image rather than an exception, so callers check the section count before they look up keys.
TIniImage ReadWithPython(const std::string& path)
{
    const char* python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    // Without optionxform=str the keys would be lowered to "tradedays", and without
    // interpolation=None a "%" in a value would be expanded. The script prints one line per key,
    // its fields parted by tabs.
    const std::string script = "import configparser,sys\n"
                               "c=configparser.ConfigParser(interpolation=None)\n"
                               "c.optionxform=str\n"
                               "c.read(sys.argv[1],encoding='utf-8')\n"
                               "for s in c.sections():\n"
                               "  for k,v in c[s].items(): print(s+'\\t'+k+'\\t'+v)\n";
    // mkstemp writes the final name into this buffer, so it has to be a writable array and not a
    // pointer to a literal.
    char name[] = "/tmp/vantoro_ini_XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0)
        return {};
    const bool written = write(fd, script.data(), script.size()) == static_cast<ssize_t>(script.size());
    close(fd);
    TIniImage image;
    if (!written)
        return image;
    // The single quotes keep a path with spaces as one argument.
    const std::string command = std::string(python) + " " + name + " '" + path + "'";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[4096];
        // The chunk has no terminator, so it is appended by the count read; a count of 0 ends the
        // loop.
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;)
            output.append(chunk, got);
        pclose(pipe);
    }
    unlink(name);
    std::size_t start = 0;
    while (start < output.size()) {
        const std::size_t end = output.find('\n', start);
        // On a last line without a newline, end is npos and the length runs past the text; substr
        // cuts it at the end.
        const std::string line = output.substr(start, end - start);
        start = end == std::string::npos ? output.size() : end + 1;
        // "12.TXO\tTradeDays\t245" becomes image["12.TXO"]["TradeDays"] = "245". Only the first
        // two tabs divide, so a tab inside the value stays. A line with no tab makes a + 1 wrap to
        // 0, the second search fails too, and the line is skipped.
        const std::size_t a = line.find('\t');
        const std::size_t b = line.find('\t', a + 1);
        if (a != std::string::npos && b != std::string::npos)
            image[line.substr(0, a)][line.substr(a + 1, b - a - 1)] = line.substr(b + 1);
    }
    return image;
}

// A relation record as the quote store keeps it: id and code, no underlying, no members.
struct Relation {
    // rec.Members points at the list in the same object, so a copy would still refer to the first
    // one's list. The tests therefore keep relations as locals and store pointers to them.
    records::TRelInfoRecord rec{};
    records::TRecordList list{};
    Relation(std::int16_t id, const char* code)
    {
        rec.Exchange = id;
        // One byte less than the field is copied, and rec starts zeroed, so a code that is too
        // long is cut but still terminated.
        std::strncpy(rec.Code, code, sizeof rec.Code - 1);
        rec.K4 = 1;
        rec.UnderlyingKey = 0xFFFFFFFFu;
        rec.Members = &list;
    }
};

// The quote store of a test: the relations the lookup knows.
std::vector<Relation*> g_store;

// Takes the first four bytes of the key as one integer, so id 12 matches only if all four together
// make 12. The code is compared up to the field's length, since it may fill the field without a
// terminator.
records::TRelInfoRecord* Lookup(const records::TSymbolKey* key)
{
    std::int32_t id = 0;
    std::memcpy(&id, key, sizeof id);
    for (Relation* r : g_store)
        if (r->rec.Exchange == id && std::strncmp(r->rec.Code, key->sno, sizeof key->sno) == 0)
            return &r->rec;
    return nullptr;
}

// Collects the notices in the order they arrive, which lets a test check both who was called and
// when.
struct Heard {
    std::vector<std::string> calls;
};

// With a null user it hears nothing, for tests where only the registration matters.
void First(TStrikePrefsItem* record, void* user)
{
    if (user)
        static_cast<Heard*>(user)->calls.push_back(std::string("first:") + record->ProductCode);
}
void Second(TStrikePrefsItem* record, void* user)
{
    if (user)
        static_cast<Heard*>(user)->calls.push_back(std::string("second:") + record->ProductCode);
}
// Registered between two other clients to show that an exception from one doesn't keep the next
// from being called.
void Throws(TStrikePrefsItem*, void*)
{
    throw std::runtime_error("a client's own fault");
}

class StrikePrefsFixture : public ::testing::Test {
protected:
    // g_store is global while the relations are locals of a test body, so pointers left here would
    // dangle in the next test.
    void TearDown() override { g_store.clear(); }
    // Path() is joined to the folder name with no separator in between, so it has to end in one.
    std::string Config() const { return root_.Path() + "Config/"; }
    std::string System() const { return root_.Path() + "System/"; }
    std::string ConfigFile() const { return Config() + "StrikePrefs.Ini"; }
    void WriteConfig(const std::string& text) { root_.Write("Config/StrikePrefs.Ini", text); }
    // Each call gives a fresh object over the same folders. Lookup reads g_store when it is
    // called, so a test may fill the store before or after this.
    std::unique_ptr<TStrikePrefs> Make() { return std::make_unique<TStrikePrefs>(System(), Config(), &Lookup); }

    plat::test::TempAppRoot root_;
};

} // namespace

using StrikePrefsStore = StrikePrefsFixture;

// Eight sections go in and four items come out. A section needs a dot with a code after it, and
// the code has to fit its field.
TEST_F(StrikePrefsStore, SectionsLoadAsIdAndCodeAndOddNamesAreRefused)
{
    WriteConfig("[12.TXO]\nTradeDays=245\n[12.TX.W]\nDividendYield=2.5\n[12]\n[12.]\n[abc.TEO]\n"
                "[1.ABCDEFGHIJKLMNOPQRST]\n[1." +
                std::string(70, 'Q') + "]\n[7.XYZ]\nCustomSwingMeter=22.5\nUsedMode=1\nRisklessInterestRatio=2\n");
    // These two values stand in for keys a section lacks: 12.TX.W has no TradeDays and gets 240,
    // while 12.TXO keeps its own 245. In the same way 7.XYZ keeps its rate of 2 over 1.75.
    root_.Write("System/StrikeTune.ini", "[Options]\n無風險利率=1.75\n年度交易天數=240\n");
    const auto prefs = Make();
    // Null means that no items are loaded, which differs from an empty list, so it is checked
    // before the dereference.
    ASSERT_NE(nullptr, prefs->Items());
    const auto& items = *prefs->Items();
    ASSERT_EQ(4u, items.size()) << "12, 12., a 20-character code and a 72-character name are skipped";
    struct Row {
        std::int32_t id;
        const char* code;
        double yield, rate, swing;
        int sampling, mode, tradeDays;
    };
    // The swing of 15.0 and the sampling of 30 appear in neither file, so they are built-in
    // defaults.
    const Row rows[] = {
        {12, "TXO", 0, 1.75, 15.0, 30, 0, 245},
        {12, "TX.W", 2.5, 1.75, 15.0, 30, 0, 240}, // everything after the first dot
        {0, "TEO", 0, 1.75, 15.0, 30, 0, 240}, // an id that does not parse is 0
        {7, "XYZ", 0, 2, 22.5, 30, 1, 240},
    };
    // Compared by index, so the items must also keep the order of the sections in the file.
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].code);
        EXPECT_EQ(rows[i].id, items[i].ProductId);
        EXPECT_STREQ(rows[i].code, items[i].ProductCode);
        EXPECT_DOUBLE_EQ(rows[i].yield, items[i].DividendYield);
        EXPECT_DOUBLE_EQ(rows[i].rate, items[i].RisklessInterestRatio);
        EXPECT_DOUBLE_EQ(rows[i].swing, items[i].CustomSwingMeter);
        EXPECT_EQ(rows[i].sampling, items[i].CustomHVSamplingDays);
        EXPECT_EQ(rows[i].mode, items[i].UsedMode);
        EXPECT_EQ(rows[i].tradeDays, items[i].TradeDays);
        EXPECT_EQ(nullptr, items[i].RelationHandle) << "the quote store knows none of them";
        EXPECT_EQ(0.0f, items[i].ComputedVolatility);
    }
}

// Walks one object through two kinds of release: one with nothing stored, which must leave the
// file byte for byte, and one after a store, which must rewrite it.
TEST_F(StrikePrefsStore, SavingFollowsTheChangedFlag)
{
    Relation txo(12, "TXO");
    Relation teo(13, "TEO");
    // 99.GONE is left out of the store, so its section belongs to a product without a relation and
    // must survive the rewrite all the same.
    g_store = {&txo, &teo};
    // Unusual spacing: a rewrite would normalise it.
    const std::string original = "[12.TXO]\nTradeDays = 245\n\n[13.TEO]\nDividendYield = 1\n[99.GONE]\nName=x\n";
    WriteConfig(original);
    Heard heard;
    {
        const auto prefs = Make();
        prefs->OpenStrikePrefs(&First, &heard);
        TStrikePrefsItem item{};
        ASSERT_TRUE(prefs->GetStrikePrefsByHandle(&txo.rec, &item));
        EXPECT_EQ(245, item.TradeDays);
        prefs->CloseStrikePrefs(&Second); // never registered: still saves, nothing changed
        EXPECT_EQ(original, root_.Read("Config/StrikePrefs.Ini")) << "an unchanged file is not rewritten";
        prefs->CloseStrikePrefs(&First);
        EXPECT_EQ(nullptr, prefs->Items()) << "the last registration releases the items";
        EXPECT_EQ(original, root_.Read("Config/StrikePrefs.Ini"));

        // After a release the next lookup reloads; one store marks the library changed for good.
        prefs->OpenStrikePrefs(&First, &heard);
        // The lookup fills the whole item, RelationHandle included; SetStrikePrefs finds the
        // product by that handle, so the record has to come from here.
        ASSERT_TRUE(prefs->GetStrikePrefsByHandle(&teo.rec, &item));
        item.TradeDays = 200;
        prefs->SetStrikePrefs(&item);
        prefs->CloseStrikePrefs(&First);
        // Another round over the file just rewritten: loading and saving its own output must not
        // lose or double anything.
        prefs->OpenStrikePrefs(&First, &heard);
        prefs->CloseStrikePrefs(&First);
    }
    // Read after the object is gone, so whatever its destructor does is covered too. configparser
    // is strict by default: a section or key written twice would make the script fail and leave
    // the image empty.
    const TIniImage image = ReadWithPython(ConfigFile());
    ASSERT_EQ(3u, image.size());
    for (const char* section : {"12.TXO", "13.TEO", "99.GONE"}) {
        SCOPED_TRACE(section);
        ASSERT_EQ(1u, image.count(section));
        // 12.TXO came in with TradeDays alone, so a save writes out all six parameters, defaults
        // included.
        for (const char* key : {"DividendYield", "RisklessInterestRatio", "CustomSwingMeter", "CustomHVSamplingDays",
                                "UsedMode", "TradeDays"})
            EXPECT_EQ(1u, image.at(section).count(key)) << key;
    }
    EXPECT_EQ("200", image.at("13.TEO").at("TradeDays"));
    EXPECT_EQ("245", image.at("12.TXO").at("TradeDays"));
    EXPECT_EQ("x", image.at("99.GONE").at("Name")) << "other keys stay";
}

// Follows one product from an empty list, through creation by lookup, to a close that still writes
// nothing.
TEST_F(StrikePrefsStore, AnEmptyListDeletesTheFileAndNewProductsTakeTheDefaults)
{
    Relation txo(12, "TXO");
    g_store = {&txo};
    // The section has no code, so it is refused; the file exists, yet it yields a list that is
    // loaded and empty.
    WriteConfig("[12]\nTradeDays=1\n");
    const auto prefs = Make();
    ASSERT_TRUE(prefs->Items() && prefs->Items()->empty());
    // First was never registered here, and the close still runs the save.
    prefs->CloseStrikePrefs(&First);
    EXPECT_FALSE(fs::exists(ConfigFile())) << "an empty item list deletes the file";

    TStrikePrefsItem item{};
    // The relation is known but has no item yet, so the lookup creates one and returns true.
    ASSERT_TRUE(prefs->GetStrikePrefsByHandle(&txo.rec, &item));
    EXPECT_EQ(12, item.ProductId);
    EXPECT_STREQ("TXO", item.ProductCode);
    EXPECT_EQ(&txo.rec, item.RelationHandle);
    EXPECT_DOUBLE_EQ(15.0, item.CustomSwingMeter);
    EXPECT_EQ(30, item.CustomHVSamplingDays);
    EXPECT_EQ(0, item.UsedMode);
    EXPECT_DOUBLE_EQ(1.5, item.RisklessInterestRatio) << "no StrikeTune.ini: 1.5";
    EXPECT_EQ(250, item.TradeDays);
    EXPECT_NE(0u, item.Estimator);
    EXPECT_FALSE(prefs->Changed()) << "a created product does not mark the library changed";
    prefs->OpenStrikePrefs(&First, nullptr);
    // The list now holds an item, so there is nothing to delete, and the changed flag is unset, so
    // there is nothing to write.
    prefs->CloseStrikePrefs(&First);
    EXPECT_FALSE(fs::exists(ConfigFile())) << "it reaches the file only after a store";
}

// Covers what a store may touch: the parameters of the product its handle names, and nothing else,
// either in the list or through a listing.
TEST_F(StrikePrefsStore, StoresKeepTheProductAndZeroHandlesNameNone)
{
    Relation txo(12, "TXO");
    Relation unresolved(40, "NOPE");
    WriteConfig("[40.NOPE]\nTradeDays=111\n[12.TXO]\nTradeDays=222\n");
    // Only TXO is in the store, so 40.NOPE loads with a null RelationHandle, the very value a null
    // argument could match by mistake.
    g_store = {&txo};
    const auto prefs = Make();
    Heard heard;
    EXPECT_EQ(0, prefs->OpenStrikePrefs(&First, &heard));
    EXPECT_EQ(1, prefs->OpenStrikePrefs(&Throws, nullptr));
    EXPECT_EQ(2, prefs->OpenStrikePrefs(&Second, nullptr));
    // The entry keeps its number but takes the new user pointer: Second began with null, yet its
    // call shows up in the list checked below.
    EXPECT_EQ(2, prefs->OpenStrikePrefs(&Second, &heard)) << "a repeated registration keeps its entry";

    // A zero handle names no product, not "the first unresolved one" (40.NOPE here).
    TStrikePrefsItem item{};
    EXPECT_FALSE(prefs->GetStrikePrefsByHandle(nullptr, &item));
    // The item is still zeroed, so its handle is null and the store must be dropped without a
    // change or a notice.
    item.TradeDays = 5;
    prefs->SetStrikePrefs(&item);
    EXPECT_EQ(111, (*prefs->Items())[0].TradeDays);
    EXPECT_FALSE(prefs->Changed());
    EXPECT_TRUE(heard.calls.empty());
    EXPECT_EQ(0.0L, prefs->CalculatingSV(nullptr, 20, 250));

    // Another code in the record: only the parameters travel; every client hears it, in order,
    // the throwing one in between.
    ASSERT_TRUE(prefs->GetStrikePrefsByHandle(&txo.rec, &item));
    // The handle from the lookup still names TXO, so OTHER and 77 are overwritten with TXO and 12,
    // the 9 goes back to 0, and only the 180 is kept.
    std::strcpy(item.ProductCode, "OTHER");
    item.ProductId = 77;
    item.TradeDays = 180;
    item.ComputedVolatility = 9;
    prefs->SetStrikePrefs(&item);
    EXPECT_STREQ("TXO", item.ProductCode) << "the caller's record is completed in place";
    EXPECT_EQ(12, item.ProductId);
    EXPECT_EQ(0.0f, item.ComputedVolatility);
    // Throws was registered between these two, so its exception is stopped before it can end the
    // round.
    EXPECT_EQ((std::vector<std::string>{"first:TXO", "second:TXO"}), heard.calls);
    // Index 1, because 40.NOPE comes first in the file.
    const TStrikePrefsItem& stored = (*prefs->Items())[1];
    EXPECT_STREQ("TXO", stored.ProductCode);
    EXPECT_EQ(180, stored.TradeDays);

    // Listing hands out copies.
    struct Lister {
        static void Each(TStrikePrefsItem* record, void* user)
        {
            static_cast<std::vector<std::string>*>(user)->push_back(record->ProductCode);
            // Spoils the record on purpose; the stored 180 checked at the end shows that the list
            // was out of reach.
            record->TradeDays = -1;
        }
    };
    std::vector<std::string> listed;
    // Nothing may be listed without a callback; the two names expected after the next call would
    // otherwise be more.
    EXPECT_FALSE(prefs->ListConfigItems(nullptr, &listed));
    EXPECT_TRUE(prefs->ListConfigItems(&Lister::Each, &listed));
    EXPECT_EQ((std::vector<std::string>{"NOPE", "TXO"}), listed);
    EXPECT_EQ(180, (*prefs->Items())[1].TradeDays);
}

// Ties the writer to a second reader: values go in through SetStrikePrefs, pass through the file,
// and come out of TOption, so a change of section name, key or unit on one side fails here.
TEST_F(StrikePrefsStore, AStoredRecordIsWhatTheOptionPricingReads)
{
    Relation txo(12, "TXO");
    g_store = {&txo};
    {
        const auto prefs = Make();
        prefs->OpenStrikePrefs(&First, nullptr);
        TStrikePrefsItem item{};
        ASSERT_TRUE(prefs->GetStrikePrefsByHandle(&txo.rec, &item));
        // Each value differs from its default (250, 1.5, 0, 15, 30 and 0), so a reader that missed
        // the file could not pass.
        item.TradeDays = 244;
        item.RisklessInterestRatio = 1.25;
        item.DividendYield = 0.5;
        item.CustomSwingMeter = 22.5;
        item.CustomHVSamplingDays = 20;
        item.UsedMode = 1;
        prefs->SetStrikePrefs(&item);
        // Closing the last registration after a store is what writes the file; TOption below
        // depends on it.
        prefs->CloseStrikePrefs(&First);
    }
    // The option pricing reads the same section through the option's relation.
    records::TQuoteSymbolRecord underlying{};
    records::TQuoteSymbolRecord option;
    std::memset(&option, 0, sizeof option);
    // Bytes of 0xFF read as NaN in a floating-point field, where zero bytes would read as a price
    // of 0.
    std::memset(reinterpret_cast<char*>(&option) + records::kQuoteValuesBegin, 0xFF,
                records::kQuoteValuesEnd - records::kQuoteValuesBegin);
    records::TSymbolRelation block{};
    records::TTickBeatEntry tick{};
    block.TickSize = &tick;
    option.Relation = &block;
    option.Key.exc = 2;
    option.Key.sexc = 3;
    std::strcpy(option.Key.sno, "TXO7800C");
    std::strcpy(option.eprc, "7800");
    option.poc[0] = 'C';
    option.PDATE = 20240101;
    option.ldate = 20240131;
    // The low half holds 2 and the high half 3, the same numbers as exc and sexc in the option's
    // key.
    txo.rec.UnderlyingKey = 0x00030002u;
    txo.rec.Underlying = &underlying;
    block.RelInfo = &txo.rec;
    // The record points to locals declared before this object, so they outlive it.
    TOption o(&option);
    EXPECT_EQ("12.TXO", o.GetConfigSection());
    EXPECT_EQ(244, o.GetTradeDays());
    // The file holds percentages and TOption returns fractions: 1.25 becomes 0.0125, 0.5 becomes
    // 0.005 and, with UsedMode 1, the swing of 22.5 becomes a volatility of 0.225.
    EXPECT_DOUBLE_EQ(0.0125, o.GetRisklessRate());
    EXPECT_DOUBLE_EQ(0.005, o.GetDividendYield());
    EXPECT_DOUBLE_EQ(0.225, o.GetVolatility());
    EXPECT_EQ(20, o.GetSamplingDays());
}

} // namespace strikeprefs_test
