// Host utilities: the checked substitution of language texts, the debug-text buffer, the
// launch-parameter readers, the speed setting and the language library's host entry points.
#include "host/base/debugstring.h"
#include "host/base/hostparams.h"
#include "host/base/langtext.h"
#include "host/controller/langsetter.h"
#include "host/controller/speedmode.h"
#include "platform/core/debugoutput.h"
#include "platform/core/stringlist.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

namespace hostutils_test {

namespace {

// The text numbers of a language file by section.
std::map<std::string, std::set<int>> TextIds(const std::string& file)
{
    std::map<std::string, std::set<int>> ids;
    std::ifstream in(file);
    std::string section;
    for (std::string line; std::getline(in, line);) {
        // A file with CRLF line ends leaves the '\r' on the line after getline. Were it kept,
        // "[Host]\r" would not end in ']', and its texts would be filed under the section before
        // it.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A bare "[]" is too short to be a section and has no '=', so it is skipped. Other lines
        // count as texts if they start with a digit and have an '=' after it; atoi stops at the
        // first non-digit, so "33711=abc" gives 33711. Texts ahead of the first section go under
        // the empty name.
        if (line.size() > 2 && line.front() == '[' && line.back() == ']')
            section = line.substr(1, line.size() - 2);
        else if (const auto eq = line.find('='); eq != std::string::npos && eq > 0 && std::isdigit(line[0]))
            ids[section].insert(std::atoi(line.c_str()));
    }
    return ids;
}

// English has every text the host and its frames show; the texts added for the host's own
// messages are there in every language.
TEST(HostLanguageTexts, EveryHostTextIsThereInEnglish)
{
    const char* root = std::getenv("VANTORO_APP_ROOT");
    // Building a std::string from a null pointer is undefined, so the test has to end here when
    // the variable is not set.
    ASSERT_NE(root, nullptr);
    const std::string folder = std::string(root) + "/Language/";
    const auto traditional = TextIds(folder + "0404.txt");
    const auto english = TextIds(folder + "0409.txt");
    // The English numbers of all sections are pooled, so a text may stand in another section than
    // in 0404.txt and still count as present.
    std::set<int> all;
    for (const auto& [section, ids] : english)
        all.insert(ids.begin(), ids.end());
    // The two sections of 0404.txt are the reference list. The count is asserted first because
    // at() throws for a section that is not there.
    for (const char* section : {"Host", "Frames"}) {
        ASSERT_TRUE(traditional.count(section)) << section;
        for (int id : traditional.at(section))
            EXPECT_TRUE(all.count(id)) << section << " " << id;
    }
    for (const char* language : {"0404.txt", "0804.txt", "0409.txt"}) {
        std::set<int> ids;
        // The map returned by TextIds is a temporary that the range-for keeps alive until the loop
        // ends. A file that can't be opened gives an empty map, so each number below is reported
        // for it.
        for (const auto& [section, inSection] : TextIds(folder + language))
            ids.insert(inSection.begin(), inSection.end());
        for (int id : {33114, 33714, 33715, 33716, 33717, 33718, 33719})
            EXPECT_TRUE(ids.count(id)) << language << " " << id;
    }
}

TEST(FillText, ValuesGoIntoPlacesAndNothingElseIsInterpreted)
{
    struct Case {
        const char* pattern;
        std::initializer_list<std::string> values;
        const char* expected;
    };
    // "%%" becomes one percent sign and takes no value, and a value nobody asks for is ignored.
    // Flags and widths are swallowed with their place, without padding: "%-10s|%5d" with "a" and
    // "7" gives "a|7". The letter of a place does not matter either, since the values are texts
    // already.
    const Case cases[] = {
        {"啟動自動執行項目：%s", {"Regulator"}, "啟動自動執行項目：Regulator"},
        {"%s - %d", {"Vantoro", "12"}, "Vantoro - 12"},
        {"100%% %s", {"done"}, "100% done"},
        {"%-10s|%5d", {"a", "7"}, "a|7"},
        // More places than values: the rest stay as written, nothing is read past the values.
        {"%s %s %s %n %p", {"one"}, "one %s %s %n %p"},
        {"no places", {"unused"}, "no places"},
        {"trailing %", {"x"}, "trailing %"},
        {"%x%X%c%u%i", {"1", "2", "3", "4", "5"}, "12345"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FillText(c.pattern, c.values), c.expected) << c.pattern;
}

TEST(DebugString, GrowsForLongTextsAndModeZeroDoesNothing)
{
    plat::DebugCapture capture;
    // The fixed part of the output below has 18 characters, so with 300 x's and the zero it needs
    // 319 bytes. That is more than the 256 given here, so the text is whole only if the buffer
    // grows.
    TDebugString debug(256);
    const std::string longText(300, 'x');
    EXPECT_TRUE(debug.Output("<DeskHost><Test><%s>", longText.c_str()));
    EXPECT_EQ(debug.Text(), "<DeskHost><Test><" + longText + ">");
    EXPECT_EQ(debug.Size(), 300u + 19u); // the text and its terminating zero
    EXPECT_TRUE(capture.Contains(longText));

    // In mode 0 a call still reports success but leaves the buffer alone, so the text of the
    // previous call is what Text() gives afterwards.
    debug.SetMode(0);
    EXPECT_TRUE(debug.Output("<other %d>", 1));
    EXPECT_EQ(debug.Text(), "<DeskHost><Test><" + longText + ">");

    debug.SetMode(1); // formats without writing
    // The first output is still in the capture; without clearing it the check for no lines would
    // fail whatever mode 1 does.
    capture.Clear();
    EXPECT_TRUE(debug.Output("<quiet %d>", 2));
    EXPECT_EQ(debug.Text(), "<quiet 2>");
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(HostParams, LaunchKeysAndTheirReaders)
{
    // The spellings differ in case on purpose: a launch key is recognised in any of them.
    for (const char* key : {"CL_FILE", "cl_runmode", "Cl_ProductId", "CL_EXEPARAM"})
        EXPECT_TRUE(IsLaunchKey(key)) << key;
    // The first two and the last of these begin with "CL_" as well, so the prefix alone does not
    // make a launch key.
    for (const char* other : {"CL_EXETIME", "CL_SHUTTIME", "", "CL_"})
        EXPECT_FALSE(IsLaunchKey(other)) << other;
    TStringList list;
    list.Add("CL_FILE=Board.dll");
    list.Add("cl_runmode=3");
    list.Add("CL_EXEPARAM=-x");
    // The second argument is the value to return when nothing usable is found. The key is in small
    // letters in the list and is still read.
    EXPECT_EQ(GetRunModeParam(&list, 0), 3);
    EXPECT_EQ(GetFileParam(&list, ""), "Board.dll");
    EXPECT_EQ(GetExeParam(&list, ""), "-x");
    // "fast" is not a number, so the reader falls back to the 5 it was given.
    TStringList bad;
    bad.Add("CL_RUNMODE=fast");
    EXPECT_EQ(GetRunModeParam(&bad, 5), 5);
}

TEST(SpeedMode, RealTimeBecomesTheHighestPriorityAUserMaySet)
{
    struct Case {
        int mode;
        int lowest;
        std::optional<int> nice;
    };
    // A lower nice value means a higher priority. Modes 1, 2 and 3 ask for -5, -10 and -20, and
    // the result is the larger of that and the lowest value allowed: mode 3 with -8 gives -8, mode
    // 2 with 5 gives 5. Modes outside 0 to 3 give no value at all.
    const Case cases[] = {
        {0, 0, 0},
        {1, 0, 0},
        {2, 0, 0},
        {3, 0, 0}, // an ordinary user: nothing above normal
        {1, -20, -5},
        {2, -20, -10},
        {3, -20, -20}, // a user allowed everything
        {3, -8, -8},
        {2, 5, 5}, // limited, or started lower
        {4, -20, std::nullopt},
        {-1, -20, std::nullopt}, // other values change nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(SpeedModeNice(c.mode, c.lowest), c.nice) << c.mode << " " << c.lowest;
    // 19 is the weakest priority nice knows, so no limit can lie above it.
    EXPECT_LE(LowestAllowedNice(), 19);
    EXPECT_FALSE(ApplySpeedMode(9));
}

TEST(LangSetter, BindsTheHostEntryPointsAndForgetsThemWithTheLibrary)
{
    plat::test::TempAppRoot root;
    ASSERT_TRUE(root.CopyFromBuildRoot("CommonLib/TongueBox.so"));
    ASSERT_TRUE(root.CopyFromBuildRoot("Language"));
    {
        TLangSetterInterface language(root.Path() + "CommonLib");
        // The entry points are global pointers that the interface object fills in. This one is
        // asserted because the test calls through it below, and a null pointer would end the whole
        // run.
        ASSERT_NE(langsetter::CreateTongueBox, nullptr);
        ASSERT_NE(langsetter::SetLanguageID, nullptr);
        EXPECT_NE(langsetter::SetLangInstance, nullptr);
        EXPECT_NE(langsetter::SetLangFileName, nullptr);
        EXPECT_TRUE(langsetter::CreateTongueBox(0, 0, 0x404));
        EXPECT_FALSE(LangText(33711).empty());
    }
    // The inner scope has destroyed the interface object by now, and its destructor must have
    // reset the pointers; left as they were, they would point into a library that may be gone.
    EXPECT_EQ(langsetter::CreateTongueBox, nullptr);
    EXPECT_EQ(langsetter::SetLanguageID, nullptr);
    EXPECT_EQ(LangText(33711), ""); // no library, no text
    // A folder without the library binds nothing.
    TLangSetterInterface none(root.Path() + "Temp");
    EXPECT_EQ(langsetter::SetLanguageID, nullptr);
}

} // namespace

} // namespace hostutils_test
