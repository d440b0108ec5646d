// Risk control: the option record read from the user's settings merged with their defaults,
// the failure that no longer passes silently, and the hint record's slots in code page 950.
#include "common/orders/riskcontrol.h"

#include "common/records/orderrecords.h"
#include "platform/core/folders.h"
#include "platform/core/textcodec.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

namespace riskcontrol_test {

namespace fs = std::filesystem;

namespace {

// The target must keep its own key while the settings are taken over, and a null source must leave
// it untouched.
TEST(RCOptionRecord, AssignCopiesAllButTheKey)
{
    TRCOption option;
    EXPECT_EQ("None", option.Key);
    EXPECT_EQ(0, option.Enabled);
    EXPECT_EQ("", option.MarginPieces);

    TRCOption source;
    // Differs from the default "None", so a key copied by mistake would show.
    source.SetKey("B");
    source.Enabled = 6;
    source.MarginPieces = "10";
    source.ShortPieces = "5";
    option.Assign(&source);
    EXPECT_EQ("None", option.Key);
    EXPECT_EQ(6, option.Enabled);
    EXPECT_EQ("10", option.MarginPieces);
    EXPECT_EQ("5", option.ShortPieces);
    option.Assign(nullptr);
    EXPECT_EQ(6, option.Enabled);
}

// Gives each test its own root folder and helpers to lay settings files there and load them.
class RiskCtrlFiles : public ::testing::Test {
protected:
    // Tests lay the same name more than once and rely on the new text replacing the whole file.
    void Lay(const char* name, const std::string& text) { root.Write("OrderInitialSetup/" + std::string(name), text); }
    // Builds a new setup for each call, so the result comes from the files as they are now and not
    // from a record held earlier.
    TRCOption Loaded(bool expectOk = true)
    {
        TRiskCtrlSetup setup(root.Path());
        EXPECT_EQ(expectOk, setup.Load());
        TRCOption option;
        setup.GetOption(&option);
        // Taken from the held record, so that a test can also see which section was read.
        option.Key = setup.Current().Key;
        return option;
    }

    plat::test::TempAppRoot root;
};

TEST_F(RiskCtrlFiles, TheLastSectionIsInForce)
{
    // The file's key is MarginPiece, without the s of the field. Only [A] has one, so a value
    // carried over would show as 3.
    Lay("RiskCtrlList.ini", "[A]\nEnabled=1\nMarginPiece=3\n[B]\nEnabled=6\n");
    const TRCOption option = Loaded();
    EXPECT_EQ("B", option.Key);
    EXPECT_EQ(6, option.Enabled);
    // A key missing from the last section reads as 0, not as the earlier section's value.
    EXPECT_EQ("0", option.MarginPieces);
    EXPECT_EQ("0", option.ShortPieces);
}

// The fields are strings, but the stored text passes through an integer: "007" comes back as "7",
// and text without a number as "0".
TEST_F(RiskCtrlFiles, PiecesAreIntegersWrittenBack)
{
    const std::pair<const char*, const char*> cases[] = {
        {"abc", "0"}, {"12", "12"}, {"007", "7"}, {"-3", "-3"}, {"", "0"},
    };
    for (const auto& [stored, pieces] : cases) {
        Lay("RiskCtrlList.ini", std::string("[R]\nEnabled=4\nMarginPiece=") + stored + "\nShortPiece=" + stored + "\n");
        const TRCOption option = Loaded();
        EXPECT_EQ(pieces, option.MarginPieces) << stored;
        EXPECT_EQ(pieces, option.ShortPieces) << stored;
    }
}

// With only the default file there, a load takes its values and also creates the user's file.
// Later loads fill gaps section by section, which is why both files use the name [Default].
TEST_F(RiskCtrlFiles, TheDefaultFileProvidesAndCompletesTheUsersFile)
{
    Lay("RiskCtrlList_D.ini", "[Default]\nEnabled=15\nMarginPiece=499\nShortPiece=99\n");
    TRCOption option = Loaded();
    EXPECT_EQ("Default", option.Key);
    EXPECT_EQ(15, option.Enabled);
    EXPECT_EQ("499", option.MarginPieces);
    EXPECT_TRUE(fs::exists(root.Path() + "OrderInitialSetup/RiskCtrlList.ini"));

    // The user's own value stays; what the user lacks comes from the default.
    Lay("RiskCtrlList.ini", "[Default]\nEnabled=1\n");
    option = Loaded();
    EXPECT_EQ(1, option.Enabled);
    EXPECT_EQ("499", option.MarginPieces);
    EXPECT_EQ("99", option.ShortPieces);
}

// A failed load returns false, leaves a trace and keeps the last good record, here 7 and 20 from
// [A].
TEST_F(RiskCtrlFiles, UnreadableSettingsReportFailureAndKeepTheRecord)
{
    TRiskCtrlSetup setup(root.Path());
    Lay("RiskCtrlList.ini", "[A]\nEnabled=7\nMarginPiece=20\n");
    ASSERT_TRUE(setup.Load());
    fs::remove(root.Path() + "OrderInitialSetup/RiskCtrlList.ini");

    // Must exist before the load whose output it is to catch.
    plat::test::DebugCapture trace;
    EXPECT_FALSE(setup.Load()); // neither file
    EXPECT_TRUE(trace.Contains("[TRiskCtrlSetup]"));
    EXPECT_EQ(7, setup.Current().Enabled);
    EXPECT_EQ("20", setup.Current().MarginPieces);

    // A user "file" that is a folder cannot be read either.
    fs::create_directories(root.Path() + "OrderInitialSetup/RiskCtrlList.ini");
    // This default is readable, yet the load still fails: a user path that cannot be read is not
    // treated like a missing file, and Enabled stays 7 instead of becoming 1.
    Lay("RiskCtrlList_D.ini", "[D]\nEnabled=1\n");
    EXPECT_FALSE(setup.Load());
    EXPECT_EQ(7, setup.Current().Enabled);

    // A file without sections is read and changes nothing.
    fs::remove(root.Path() + "OrderInitialSetup/RiskCtrlList.ini");
    // The default has to go as well, since a load completes the user's file from it and could
    // bring in [D].
    fs::remove(root.Path() + "OrderInitialSetup/RiskCtrlList_D.ini");
    Lay("RiskCtrlList.ini", "; nothing yet\n");
    EXPECT_TRUE(setup.Load());
    EXPECT_EQ(7, setup.Current().Enabled);
    EXPECT_EQ("A", setup.Current().Key);
}

// Save writes to the file under the held key and leaves the held record alone; only Load, or
// SetRoot with a different path, refreshes it.
TEST_F(RiskCtrlFiles, SaveWritesIntoTheSectionReadAndTheRootReloadsOnlyOnChange)
{
    TRiskCtrlSetup setup(std::string("/nonexistent"));
    TRCOption option;
    option.Enabled = 5;
    option.MarginPieces = "30";
    option.ShortPieces = "40";
    // Nothing read yet: the key is "None" and a save goes to that section.
    setup.SetRoot(root.Path());
    EXPECT_EQ("None", setup.Current().Key);
    EXPECT_TRUE(setup.Save(&option));
    EXPECT_NE(std::string::npos, root.Read("OrderInitialSetup/RiskCtrlList.ini").find("[None]"));

    // Two sections show that the save goes to [B], the one last read, and not to the first.
    Lay("RiskCtrlList.ini", "[A]\nEnabled=1\n[B]\nEnabled=2\nMarginPiece=7\n");
    ASSERT_TRUE(setup.Load());
    ASSERT_EQ("B", setup.Current().Key);
    EXPECT_TRUE(setup.Save(&option));
    EXPECT_FALSE(setup.Save(nullptr));
    // The held record changes at the next load only.
    EXPECT_EQ(2, setup.Current().Enabled);
    ASSERT_TRUE(setup.Load());
    EXPECT_EQ(5, setup.Current().Enabled);
    EXPECT_EQ("30", setup.Current().MarginPieces);
    EXPECT_EQ("40", setup.Current().ShortPieces);
    const std::string text = root.Read("OrderInitialSetup/RiskCtrlList.ini");
    EXPECT_NE(std::string::npos, text.find("[A]"));
    // Only [A] can match here, because Enabled in [B] was 2 and is now 5.
    EXPECT_NE(std::string::npos, text.find("Enabled=1")); // A left as it was

    // The same root reads nothing again; another one does.
    Lay("RiskCtrlList.ini", "[C]\nEnabled=9\n");
    // The file now holds [C], so the key "B" below proves that nothing was read.
    setup.SetRoot(root.Path());
    EXPECT_EQ("B", setup.Current().Key);
    plat::test::TempAppRoot other;
    other.Write("OrderInitialSetup/RiskCtrlList_D.ini", "[D]\nEnabled=3\n");
    setup.SetRoot(other.Path());
    EXPECT_EQ("D", setup.Current().Key);
    EXPECT_EQ(3, setup.Current().Enabled);
}

// Compares paths only and so needs no settings files in that folder.
TEST_F(RiskCtrlFiles, WithoutARootTheCommonLibFolderIsUsed)
{
    TRiskCtrlSetup setup;
    EXPECT_EQ(plat::AppFolder(plat::kFolderCommonLib), setup.RootFolder());
    EXPECT_EQ(plat::AppFolder(plat::kFolderCommonLib) + "OrderInitialSetup/RiskCtrlList.ini", setup.UserPath());
}

// ---- hints ----

template <std::size_t N>
void PutCp950(char (&field)[N], const std::string& utf8)
{
    const std::string text = plat::Utf8ToCp950(utf8);
    // The text may fill the field exactly, leaving no terminator. On failure ASSERT leaves only
    // this helper, before the copy could overrun the field; the calling test goes on.
    ASSERT_LE(text.size(), N);
    std::memcpy(field, text.data(), text.size());
}

TEST(RiskControlHints, SlotsReadInPlaceInCodePage950)
{
    // Zeroed first, because PutCp950 copies no terminator and relies on the zero bytes behind the
    // text.
    records::RiskHintRecord record{};
    record.Exchange = 1;
    std::strcpy(record.Code, "2330");
    PutCp950(record.Title, "台積電 風險提示");
    PutCp950(record.CashHint1, "現股一");
    PutCp950(record.CashHint2, "現股二");
    PutCp950(record.CashHint3, "現股三");
    PutCp950(record.MarginHint1, "融資一");
    PutCp950(record.ShortHint1, "融券一");
    PutCp950(record.MarginHint2, "融資二");
    PutCp950(record.ShortHint2, "融券二");
    // A slot filled to its last byte (no terminator) ends at the slot's edge.
    std::memset(record.ShortHint3, 'x', sizeof record.ShortHint3);

    TRiskControl hints(&record);
    using Getter = records::CodePageText (TRiskControl::*)() const;
    // Pairs each getter with its own text, so two slots mixed up would be noticed. ShortHint3 is
    // checked apart, as it holds no terminator.
    const std::pair<Getter, const char*> cases[] = {
        {&TRiskControl::GetTitle, "台積電 風險提示"}, {&TRiskControl::GetCashHint1, "現股一"},
        {&TRiskControl::GetCashHint2, "現股二"},      {&TRiskControl::GetCashHint3, "現股三"},
        {&TRiskControl::GetMarginHint1, "融資一"},    {&TRiskControl::GetShortHint1, "融券一"},
        {&TRiskControl::GetMarginHint2, "融資二"},    {&TRiskControl::GetShortHint2, "融券二"},
    };
    for (const auto& [get, text] : cases) {
        EXPECT_EQ(plat::Utf8ToCp950(text), (hints.*get)().bytes);
        EXPECT_EQ(text, plat::Cp950ToUtf8((hints.*get)().bytes));
    }
    // 101 is the full size of the slot; a read that looked for a terminator would run past it.
    EXPECT_EQ(std::string(101, 'x'), hints.GetShortHint3().bytes);

    // Without a record the getters give empty texts, and after Attach the same object reads the
    // record's slots.
    TRiskControl none;
    for (const auto& [get, text] : cases)
        EXPECT_TRUE((none.*get)().empty());
    EXPECT_TRUE(none.GetShortHint3().empty());
    none.Attach(&record);
    EXPECT_EQ(plat::Utf8ToCp950("現股一"), none.GetCashHint1().bytes);
}

} // namespace

} // namespace riskcontrol_test
