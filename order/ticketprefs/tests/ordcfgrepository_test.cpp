// The order configuration repository over fixture application roots: the default merge and the
// forced update at load, the four tables, reads, writes, saves (read back with Python's
// configparser), section copy and restore, the button records, and every entry point's answer
// without a repository.
#include "order/ticketprefs/ordcfgrepository.h"
#include "order/ticketprefs/prefsapi.h"

#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "testsupport/pythonini.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace ordcfgrepository_test {

namespace {

constexpr const char* UserPath = "CommonLib/OrderInitialSetup/OrdConfig.ini";
constexpr const char* DefaultPath = "CommonLib/OrderInitialSetup/OrdConfig_d.ini";
constexpr const char* TempPath = "CommonLib/OrderInitialSetup/TempOrdConfig.ini";
constexpr const char* SetupPath = "CommonLib/OrderInitialSetup/SetupCfg.ini";

// The file as Python's configparser reads it (keys as written, no interpolation): one
// "section|key=value" line per key, or the name of the parser's error.
std::string ReadWithConfigParser(const std::string& path)
{
    const plat::test::PythonIni ini(path);
    // The error text is returned in place of the lines, so a file the parser refuses fails the
    // comparison and shows the reason.
    if (!ini.Error().empty())
        return ini.Error();
    std::string out;
    for (const std::string& section : ini.Sections())
        for (const auto& [key, value] : ini.ItemsOf(section))
            out += section + "|" + key + "=" + value + "\n";
    return out;
}

// Each test gets its own temporary application root. Fixture files have to be written before Load,
// because the repository reads them in its constructor.
class OrdCfgRepository : public ::testing::Test {
protected:
    std::unique_ptr<ORDCFGREPOSITORY> Load()
    {
        // Uses the public constructor rather than CreateFromPlatform, so no DeskApi is needed and
        // the CommonLib folder is simply one under the temporary root.
        return std::make_unique<ORDCFGREPOSITORY>(Root.Path(), Root.Path() + "CommonLib");
    }
    std::string Parsed(const char* relative) { return ReadWithConfigParser(Root.Path() + relative); }

    plat::test::TempAppRoot Root;
};

// The user file has the same version as the defaults but lacks HintType and the whole System
// section. Both must be added on disk and show in the tables, while the user's ShowOCTPO=1 must
// not become 0.
TEST_F(OrdCfgRepository, AUserFileLackingKeysGainsThemFromTheDefaults)
{
    Root.Write(DefaultPath,
               "[Version]\nFileVersion=20240101\n[Property]\nShowOCTPO=0\nHintType=2\n"
               "[System]\nBrokerName=測試\n");
    Root.Write(UserPath, "[Version]\nFileVersion=20240101\n[Property]\nShowOCTPO=1\n");
    auto repo = Load();

    const std::string file = Parsed(UserPath);
    EXPECT_NE(std::string::npos, file.find("Property|ShowOCTPO=1")) << file; // the user's value stays
    EXPECT_NE(std::string::npos, file.find("Property|HintType=2")) << file;
    EXPECT_NE(std::string::npos, file.find("System|BrokerName=測試")) << file;
    TSectionTable* order = repo->Table(1);
    // The default 7 differs from both stored values, so a failed lookup cannot pass as a hit.
    EXPECT_EQ(1, repo->ReadInt("Property", "ShowOCTPO", 7, order));
    EXPECT_EQ(2, repo->ReadInt("Property", "HintType", 7, order));
    // Read through table 0, which shows that the merge ran before the layout sections were loaded
    // as well.
    EXPECT_EQ("測試", repo->ReadText("System", "BrokerName", "", repo->Table(0)));
}

TEST_F(OrdCfgRepository, AMissingUserFileIsCopiedFromTheDefaults)
{
    Root.Write(DefaultPath, "[Property]\nHintType=3\n");
    auto repo = Load();
    // Compares the whole parsed file, so an extra key or section would fail too.
    EXPECT_EQ("Property|HintType=3\n", Parsed(UserPath));
    EXPECT_EQ(3, repo->ReadInt("Property", "HintType", 0, repo->Table(1)));
}

// The update file is newer than the user file (20240101 against 20230101) and names ShowOCTPO with
// an empty value. The forced value 0 therefore comes from the defaults file, and HintType, which
// the update file does not name, keeps the user's 5.
TEST_F(OrdCfgRepository, ANewerUpdateFileForcesTheKeysItNames)
{
    Root.Write(DefaultPath, "[Version]\nFileVersion=20240101\n[Property]\nShowOCTPO=0\nHintType=2\n");
    Root.Write(UserPath, "[Version]\nFileVersion=20230101\n[Property]\nShowOCTPO=1\nHintType=5\n");
    Root.Write(TempPath, "[Version]\nFileVersion=20240101\n[Property]\nShowOCTPO=\n");
    auto repo = Load();

    const std::string file = Parsed(UserPath);
    EXPECT_NE(std::string::npos, file.find("Version|FileVersion=20240101")) << file;
    EXPECT_NE(std::string::npos, file.find("Property|ShowOCTPO=0")) << file; // forced
    EXPECT_NE(std::string::npos, file.find("Property|HintType=5")) << file; // not named: kept
    // The default is true, so a false answer can only come from the forced 0 in the table.
    EXPECT_FALSE(repo->ReadBool("Property", "ShowOCTPO", true, repo->Table(1)));
}

// The same update file against a user file of version 20250101. The user's copy is the newer one,
// so ShowOCTPO stays 1 although the update file names it.
TEST_F(OrdCfgRepository, AnOlderUpdateFileChangesNothing)
{
    Root.Write(DefaultPath, "[Version]\nFileVersion=20240101\n[Property]\nShowOCTPO=0\n");
    Root.Write(UserPath, "[Version]\nFileVersion=20250101\n[Property]\nShowOCTPO=1\n");
    Root.Write(TempPath, "[Version]\nFileVersion=20240101\n[Property]\nShowOCTPO=\n");
    auto repo = Load();
    EXPECT_TRUE(repo->ReadBool("Property", "ShowOCTPO", false, repo->Table(1)));
}

TEST_F(OrdCfgRepository, WithoutBothFilesEveryReadGivesItsDefault)
{
    auto repo = Load();
    EXPECT_TRUE(std::filesystem::is_directory(Root.Path() + "CommonLib/OrderInitialSetup")) << "the folder is made";
    EXPECT_EQ("", Root.Read(UserPath)) << "no file is created";
    // Each default differs from what an empty or zero result would give, so the three reads prove
    // that the fallback was taken. In tables 0 and 3 the System section exists but is empty, and
    // the missing key still gives 9.
    for (int t = 0; t < 4; ++t) {
        EXPECT_EQ("x", repo->ReadText("Property", "ShowOCTPO", "x", repo->Table(t)));
        EXPECT_TRUE(repo->ReadBool("Property", "ShowOCTPO", true, repo->Table(t)));
        EXPECT_EQ(9, repo->ReadInt("System", "BrokerName", 9, repo->Table(t)));
    }
    EXPECT_TRUE(repo->Table(1)->Sections.empty());
    EXPECT_TRUE(repo->Table(2)->Sections.empty());
    // Tables 0 and 3 hold their four layout sections even without files, while tables 1 and 2,
    // which take only what a file contains, are empty.
    EXPECT_EQ(4u, repo->Table(0)->Sections.size());
    EXPECT_EQ(4u, repo->Table(3)->Sections.size());
    EXPECT_TRUE(repo->Buttons().empty());
    EXPECT_FALSE(repo->LoadSetupConfig());
    EXPECT_STREQ(Root.Path().c_str(), repo->RootPath());
}

// A user file does exist under the root, but the empty CommonLib folder keeps the repository from
// looking there. The read gives 0 and not 3.
TEST_F(OrdCfgRepository, WithoutAHostFolderNothingIsReadOrWritten)
{
    Root.Write(UserPath, "[Property]\nHintType=3\n");
    ORDCFGREPOSITORY repo(Root.Path(), "");
    EXPECT_EQ(0, repo.ReadInt("Property", "HintType", 0, repo.Table(1)));
    // Without the flag SaveOrderConfig would return at once, and the test would not reach the
    // check for an empty path.
    repo.SetValueChanged(true);
    repo.WriteText("Property", "HintType", "4", repo.Table(1));
    repo.SaveOrderConfig();
    repo.SaveCfgSetup();
    EXPECT_EQ("[Property]\nHintType=3\n", Root.Read(UserPath));
}

// The edge cases of the repository, each over a fresh load of the same fixture files.
struct EdgeCase {
    const char* name;
    // A plain function pointer, which the captureless lambdas in the table convert to. It returns
    // its findings joined into one text, so a single comparison with expected covers the whole
    // case.
    std::string (*run)(ORDCFGREPOSITORY& repo, plat::test::TempAppRoot& root);
    const char* expected;
};

std::string Lines(const TSectionTable* table, const char* section)
{
    const auto it = table->Sections.find(section);
    // "(none)" marks a section that is absent, while a section with an empty list gives an empty
    // text. Several cases depend on telling the two apart.
    if (it == table->Sections.end())
        return "(none)";
    std::string text;
    for (const auto& line : it->second)
        text += line + ";";
    return text;
}

// Holds the awkward inputs the cases need: a HintType that is not a number, button sections with
// number 3 left out, and a PopupWindow without Top. Changing a line here can alter the expected
// text of several cases.
const char* const FixtureUser = "[Version]\nFileVersion=1\n"
                                "[Property]\nShowOCTPO=1\nHintType=abc\nBatchOptionMode=1\nBatchCancelTrust=0\n"
                                "[PopupWindow]\nLeft=10\n"
                                "[System]\nBrokerName=Palvenor\n"
                                "[ButtonCollection1]\nBtnName=買進\nBtnIndex=3\nBtnVisible=1\n"
                                "[ButtonCollection2]\nBtnName=賣出\nBtnIndex=4\nBtnVisible=0\n"
                                "[ButtonCollection4]\nBtnName=Lost\nBtnIndex=9\nBtnVisible=1\n"
                                "[UntouchableSymbolOfFuture]\nTXF=1\nMXF=1\n";
// Has the same FileVersion as the user fixture. Its Top=0 is merged into the user's PopupWindow at
// load, so table 0 starts with Left=10 and Top=0 there.
const char* const FixtureDefault = "[Version]\nFileVersion=1\n[PopupWindow]\nLeft=0\nTop=0\n"
                                   "[UntouchableSymbolOfFuture]\nTXF=0\n";

const EdgeCase EdgeCases[] = {
    {"Property of table 0 gives the default",
     [](ORDCFGREPOSITORY& r, plat::test::TempAppRoot&) {
         return std::to_string(r.ReadInt("Property", "ShowOCTPO", 7, r.Table(0))) +
             r.ReadText("Property", "ShowOCTPO", "d", r.Table(0));
     },
     "7d"},
    {"the layout reader's Property keys come from table 1",
     [](ORDCFGREPOSITORY& r, plat::test::TempAppRoot&) {
         // The stored values are the opposite of the defaults passed in, 1 against false and 0
         // against true, so "10" shows that both came from table 1.
         const std::string read = std::to_string(r.ReadBool("Property", "BatchOptionMode", false, r.Table(0))) +
             std::to_string(r.ReadBool("Property", "BatchCancelTrust", true, r.Table(0)));
         // Written through table 0 and read back through table 1 as 0. Table 0 must still have no
         // Property section afterwards, hence "(none)".
         r.WriteText("Property", "BatchOptionMode", "0", r.Table(0));
         return read + r.ReadText("Property", "BatchOptionMode", "", r.Table(1)) + Lines(r.Table(0), "Property");
     },
     "100(none)"},
    {"a value that is no number: yes/no false, integer the default",
     [](ORDCFGREPOSITORY& r, plat::test::TempAppRoot&) {
         // Both reads meet the text "abc". The yes/no read gives 0 although its default is true,
         // and the integer read gives its default 5.
         return std::to_string(r.ReadBool("Property", "HintType", true, r.Table(1))) +
             std::to_string(r.ReadInt("Property", "HintType", 5, r.Table(1)));
     },
     "05"},
    {"keys are found without regard to case, sections only with it",
     [](ORDCFGREPOSITORY& r, plat::test::TempAppRoot&) {
         // The key in the wrong case finds 1, while the section in the wrong case finds nothing
         // and gives the default 0.
         return std::to_string(r.ReadInt("Property", "showoctpo", 0, r.Table(1))) +
             std::to_string(r.ReadInt("property", "ShowOCTPO", 0, r.Table(1)));
     },
     "10"},
    {"an empty value removes a key and adds key= for a new one",
     [](ORDCFGREPOSITORY& r, plat::test::TempAppRoot&) {
         // Left exists and is removed. Width does not exist, so the same empty value adds the line
         // "Width=" at the end.
         r.WriteText("PopupWindow", "Left", "", r.Table(0));
         r.WriteText("PopupWindow", "Width", "", r.Table(0));
         return Lines(r.Table(0), "PopupWindow");
     },
     "Top=0;Width=;"},
    {"a write replaces, appends, or starts a section; the flag is untouched",
     [](ORDCFGREPOSITORY& r, plat::test::TempAppRoot&) {
         // The replaced line takes the spelling of the new key, so "Left=10" becomes "LEFT=20" in
         // the same place. The final 0 is the changed flag, which writes do not set.
         r.WriteText("PopupWindow", "LEFT", "20", r.Table(0));
         r.WriteText("PopupWindow", "Top", "5", r.Table(0));
         r.WriteText("NewOne", "A", "1", r.Table(0));
         return Lines(r.Table(0), "PopupWindow") + Lines(r.Table(0), "NewOne") + std::to_string(r.ValueChanged());
     },
     "LEFT=20;Top=5;A=1;0"},
    {"a long appended key line is kept whole",
     [](ORDCFGREPOSITORY& r, plat::test::TempAppRoot&) {
         r.WriteText("System", "Long", std::string(400, 'x'), r.Table(1));
         return std::to_string(r.ReadText("System", "Long", "", r.Table(1)).size());
     },
     "400"},
    {"a save lets table 0's layout sections win",
     [](ORDCFGREPOSITORY& r, plat::test::TempAppRoot& root) {
         // Gives the same key two values, 99 in table 1 and 42 in table 0, to show which one
         // reaches the file. HintType is changed in table 1 alone and must reach it too.
         r.WriteText("PopupWindow", "Left", "99", r.Table(1));
         r.WriteText("PopupWindow", "Left", "42", r.Table(0));
         r.WriteText("Property", "HintType", "6", r.Table(1));
         r.SetValueChanged(true);
         r.SaveOrderConfig();
         const std::string parsed = ReadWithConfigParser(root.Path() + UserPath);
         // The four digits stand for the winning 42, the changed HintType, the untouched
         // BatchOptionMode, and the flag, which is still set after the save.
         return std::to_string(parsed.find("PopupWindow|Left=42") != std::string::npos) +
             std::to_string(parsed.find("Property|HintType=6") != std::string::npos) +
             std::to_string(parsed.find("Property|BatchOptionMode=1") != std::string::npos) +
             std::to_string(r.ValueChanged());
     },
     "1111"},
    {"the changed flag false writes nothing",
     [](ORDCFGREPOSITORY& r, plat::test::TempAppRoot& root) {
         // The table does change here; comparing the raw text shows that nothing reached the disk.
         const std::string before = root.Read(UserPath);
         r.WriteText("Property", "HintType", "6", r.Table(1));
         r.SaveOrderConfig();
         return std::to_string(root.Read(UserPath) == before);
     },
     "1"},
    {"an empty section list erases the section from the file",
     [](ORDCFGREPOSITORY& r, plat::test::TempAppRoot& root) {
         // Removes the only key, which leaves an empty System list in table 0. Table 1 still holds
         // the key and writes it first, then the save of table 0 erases the section.
         r.WriteText("System", "BrokerName", "", r.Table(0));
         r.SetValueChanged(true);
         r.SaveOrderConfig();
         const std::string parsed = ReadWithConfigParser(root.Path() + UserPath);
         return std::to_string(parsed.find("System|") != std::string::npos);
     },
     "0"},
    {"collections 1, 2 and 4 give two records",
     [](ORDCFGREPOSITORY& r, plat::test::TempAppRoot&) {
         // Section 4 is complete and visible, but number 3 is missing, so the count ends before it
         // is reached.
         std::string text;
         for (const auto& b : r.Buttons())
             text +=
                 std::string(b.BtnName) + ":" + std::to_string(b.BtnIndex) + ":" + std::to_string(b.BtnVisible) + ";";
         return text;
     },
     "買進:3:1;賣出:4:0;"},
    {"reloading tables 0 and 3 leaves table 1 and the buttons",
     [](ORDCFGREPOSITORY& r, plat::test::TempAppRoot& root) {
         // Changes the file behind the loaded repository. Table 0 must pick up 77, while table 1
         // keeps the old ShowOCTPO=1 and the two buttons stay, although the new file has none.
         root.Write(UserPath, "[PopupWindow]\nLeft=77\n[Property]\nShowOCTPO=0\n");
         r.LoadOrderConfig();
         return r.ReadText("PopupWindow", "Left", "", r.Table(0)) +
             r.ReadText("Property", "ShowOCTPO", "", r.Table(1)) + std::to_string(r.Buttons().size()) +
             Lines(r.Table(3), "PopupWindow");
     },
     "7712Left=0;Top=0;"},
    {"a section is restored from the defaults file",
     [](ORDCFGREPOSITORY& r, plat::test::TempAppRoot&) {
         // The user's TXF=1 and MXF=1 give way to the single default line, so MXF disappears. The
         // second section is in neither file and must not be created by the call.
         r.RestoreSection("UntouchableSymbolOfFuture", r.Table(1));
         r.RestoreSection("UntouchableSymbolOfOption", r.Table(1));
         return Lines(r.Table(1), "UntouchableSymbolOfFuture") + Lines(r.Table(1), "UntouchableSymbolOfOption");
     },
     "TXF=0;(none)"},
    {"table 3 copied over table 0 replaces its sections and keeps the others",
     [](ORDCFGREPOSITORY& r, plat::test::TempAppRoot&) {
         // Extra exists only in table 0 and must survive the copy. System is an empty list in
         // table 3, so it adds nothing to the text where a missing section would add "(none)".
         r.WriteText("Extra", "A", "1", r.Table(0));
         r.AssignTable(r.Table(3), r.Table(0));
         return Lines(r.Table(0), "PopupWindow") + Lines(r.Table(0), "System") + Lines(r.Table(0), "Extra");
     },
     "Left=0;Top=0;A=1;"},
};

TEST_F(OrdCfgRepository, EdgeCases)
{
    for (const EdgeCase& c : EdgeCases) {
        SCOPED_TRACE(c.name);
        // The cases share one root, and some of them save or overwrite the user file. Both files
        // are therefore written again and loaded into a new repository for each case.
        Root.Write(UserPath, FixtureUser);
        Root.Write(DefaultPath, FixtureDefault);
        auto repo = Load();
        EXPECT_EQ(c.expected, c.run(*repo, Root));
    }
}

TEST_F(OrdCfgRepository, SectionCopyAnswersWhetherTheSectionExists)
{
    Root.Write(UserPath, FixtureUser);
    auto repo = Load();
    TStringList lines;
    // Serves two checks: the line must survive the failed copy, and it must be gone after the good
    // one, where a count of 2 shows that the list was replaced and not added to.
    lines.Add("kept");
    EXPECT_FALSE(prefsapi::GetSectionValues(repo.get(), "Missing", &lines, repo->Table(1)));
    EXPECT_EQ("kept", lines[0]);
    EXPECT_TRUE(prefsapi::GetSectionValues(repo.get(), "UntouchableSymbolOfFuture", &lines, repo->Table(1)));
    ASSERT_EQ(2, lines.Count());
    EXPECT_EQ("MXF=1", lines[1]);
}

TEST_F(OrdCfgRepository, SetupFileIsReadAndWrittenWhateverTheFlag)
{
    Root.Write(SetupPath, "[APLAYOUT]\nTabSheetShow1=1\n");
    // The changed flag is never set in this test, yet SaveCfgSetup writes, because only
    // SaveOrderConfig asks for it.
    auto repo = Load();
    TSectionTable* setup = repo->Table(2);
    EXPECT_TRUE(repo->ReadBool("APLAYOUT", "TabSheetShow1", false, setup));
    prefsapi::SetKeyValueB(repo.get(), "APLAYOUT", "TabSheetShow2", true, setup);
    // A negative number goes through text to the file and comes back as "-12" in the parsed
    // result, after the keys that were there before it.
    prefsapi::SetKeyValueC(repo.get(), "APLAYOUT", "Count", -12, setup);
    EXPECT_EQ("1", prefsapi::GetKeyValueA(repo.get(), "APLAYOUT", "TabSheetShow2", "", setup));
    EXPECT_TRUE(prefsapi::GetKeyValueB(repo.get(), "APLAYOUT", "TabSheetShow2", false, setup));
    prefsapi::SaveCfgSetup(repo.get());
    EXPECT_EQ("APLAYOUT|TabSheetShow1=1\nAPLAYOUT|TabSheetShow2=1\nAPLAYOUT|Count=-12\n", Parsed(SetupPath));
}

TEST_F(OrdCfgRepository, LegacyCodePageFilesAreReadAndWrittenAsUtf8)
{
    // The fixture is stored in code page 950 rather than UTF-8. The name must read correctly
    // through both the table and the button record, and then survive a save.
    Root.Write(UserPath, plat::Utf8ToCp950("[System]\nBrokerName=元大\n[ButtonCollection1]\nBtnName=買進\n"));
    auto repo = Load();
    EXPECT_EQ("元大", repo->ReadText("System", "BrokerName", "", repo->Table(1)));
    EXPECT_STREQ("買進", repo->Buttons().at(0).BtnName);
    repo->SetValueChanged(true);
    repo->SaveOrderConfig();
    EXPECT_NE(std::string::npos, Parsed(UserPath).find("System|BrokerName=元大"));
}

TEST_F(OrdCfgRepository, OddButtonSectionsLoadWithoutFailing)
{
    // The first section has a bad index and no name, the second a name too long for its field and
    // a visible mark that is no number, and the third no keys at all. Each still counts as a
    // record, so the numbering does not break off.
    Root.Write(UserPath,
               "[ButtonCollection1]\nBtnIndex=x\n"
               "[ButtonCollection2]\nBtnName=一二三四五六七八九十\nBtnIndex=2\nBtnVisible=yes\n"
               "[ButtonCollection3]\n");
    auto repo = Load();
    ASSERT_EQ(3u, repo->Buttons().size());
    EXPECT_STREQ("", repo->Buttons()[0].BtnName);
    EXPECT_EQ(0, repo->Buttons()[0].BtnIndex);
    EXPECT_FALSE(repo->Buttons()[0].BtnVisible);
    // The full name has ten characters of three bytes, 30 in all, and the cut falls inside the
    // tenth, so nine are kept.
    EXPECT_STREQ("一二三四五六七八九", repo->Buttons()[1].BtnName); // 27 bytes: a tenth would split
    EXPECT_EQ(2, repo->Buttons()[1].BtnIndex);
    EXPECT_FALSE(repo->Buttons()[1].BtnVisible);
    std::vector<TAG_BUTTON_DATA> copy;
    EXPECT_TRUE(prefsapi::GetBtnRawData(repo.get(), &copy));
    EXPECT_EQ(3u, copy.size());
}

TEST_F(OrdCfgRepository, TableNumbersAndForeignHandles)
{
    auto repo = Load();
    TSectionTable* handle = nullptr;
    EXPECT_EQ(0, prefsapi::GetIniFileListPtr(repo.get(), 2, &handle));
    EXPECT_EQ(repo->Table(2), handle);
    EXPECT_EQ(0, prefsapi::GetIniFileListPtr(repo.get(), 4, &handle));
    EXPECT_EQ(repo->Table(2), handle) << "a number above 3 leaves the handle";
    TSectionTable foreign;
    // Writes with a foreign table and with no table are both dropped without touching the table
    // passed in.
    prefsapi::SetKeyValueA(repo.get(), "S", "K", "V", &foreign);
    prefsapi::SetKeyValueA(repo.get(), "S", "K", "V", nullptr);
    EXPECT_TRUE(foreign.Sections.empty());
    // With a repository but no table the caller's default 3 comes back; the fixed -1 is kept for a
    // missing repository.
    EXPECT_EQ(3, prefsapi::GetKeyValueC(repo.get(), "S", "K", 3, nullptr));
}

TEST(OrdCfgRepositoryMissing, EveryEntryPointAnswersItsFixedValue)
{
    // A made-up address that is only compared and never read through. It shows that the handle was
    // left alone, which a null start value could not tell from being set to null.
    TSectionTable* handle = reinterpret_cast<TSectionTable*>(0x10);
    EXPECT_EQ(0, prefsapi::GetIniFileListPtr(nullptr, 1, &handle));
    EXPECT_EQ(reinterpret_cast<TSectionTable*>(0x10), handle) << "table 1 leaves the handle";
    EXPECT_EQ(0, prefsapi::GetIniFileListPtr(nullptr, 4, &handle));
    EXPECT_EQ("", prefsapi::GetKeyValueA(nullptr, "S", "K", "d", nullptr));
    // The default is true and the answer is still false, so the fixed value wins over the caller's
    // default. The integer read below does the same with 5 and -1.
    EXPECT_FALSE(prefsapi::GetKeyValueB(nullptr, "S", "K", true, nullptr));
    EXPECT_EQ(-1, prefsapi::GetKeyValueC(nullptr, "S", "K", 5, nullptr));
    TStringList lines;
    lines.Add("kept");
    EXPECT_FALSE(prefsapi::GetSectionValues(nullptr, "S", &lines, nullptr)) << "no copy was made";
    EXPECT_EQ(1, lines.Count());
    EXPECT_EQ(0, prefsapi::SetKeyValueA(nullptr, "S", "K", "v", nullptr));
    EXPECT_EQ(0, prefsapi::SetKeyValueB(nullptr, "S", "K", true, nullptr));
    EXPECT_EQ(0, prefsapi::SetKeyValueC(nullptr, "S", "K", 1, nullptr));
    // Starts with one record, so the size check shows that the array was not cleared on the false
    // answer.
    std::vector<TAG_BUTTON_DATA> buttons(1);
    EXPECT_FALSE(prefsapi::GetBtnRawData(nullptr, &buttons));
    EXPECT_EQ(1u, buttons.size());
    EXPECT_FALSE(prefsapi::bLoadSetupConfig(nullptr));
    EXPECT_FALSE(prefsapi::bLoadOrderConfig(nullptr));
    EXPECT_FALSE(prefsapi::GetValueChanged(nullptr));
    EXPECT_EQ(nullptr, prefsapi::GetKMWCOLORPtr(nullptr));
    EXPECT_EQ(nullptr, prefsapi::GetOrderRootPath(nullptr));
    // These five return nothing, so the test only asks that they come back without using the null
    // repository.
    prefsapi::SaveCfgSetup(nullptr);
    prefsapi::vSaveOrderConfig(nullptr);
    prefsapi::SetValueChanged(nullptr, true);
    prefsapi::AssignDefRepos2UsingRepos(nullptr, nullptr, nullptr);
    prefsapi::RestoreOrderConfigSectionValues(nullptr, "S", nullptr);
}

} // namespace

} // namespace ordcfgrepository_test
