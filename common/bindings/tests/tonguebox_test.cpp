// TongueBox against its own text files: every number the host asks for has a text, every
// language keeps the placeholders of the default texts, a language change reaches every
// registered window once, and the language record carries the identifier at offset 296.
#include "common/bindings/tongueboxinterface.h"

#include "platform/core/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tonguebox_test {

namespace fs = std::filesystem;

namespace {

// The conversions of a printf format (its % places), in order ("%s%d" for "a %s b %d").
std::string Placeholders(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%')
            continue;
        while (*p && std::strchr("-+ #0123456789.l", *p))
            ++p;
        if (!*p)
            break;
        out += '%';
        out += *p;
    }
    return out;
}

// A fresh copy of TongueBox (its own instance) over a temporary application root that holds
// the shipped language files.
class LanguageLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vantoro_tonguebox_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        Root = pattern;
        const fs::path app = std::getenv("VANTORO_APP_ROOT") ? std::getenv("VANTORO_APP_ROOT") : "";
        fs::create_directories(Root / "Config");
        fs::copy(app / "Language", Root / "Language", fs::copy_options::recursive);
        plat::SetAppRoot(Root.string());
        Library = Bind("CommonLib");
        ASSERT_NE(0u, Library->Handle());
    }

    void TearDown() override
    {
        Library.reset();
        plat::SetAppRoot(std::string());
        std::error_code ignored;
        fs::remove_all(Root, ignored);
    }

    std::unique_ptr<TTongueBoxInterface> Bind(const char* folder)
    {
        const fs::path app = std::getenv("VANTORO_APP_ROOT") ? std::getenv("VANTORO_APP_ROOT") : "";
        fs::create_directories(Root / folder);
        fs::copy_file(app / "CommonLib" / "TongueBox.so", Root / folder / "TongueBox.so",
                      fs::copy_options::overwrite_existing);
        return std::make_unique<TTongueBoxInterface>((Root / folder).string());
    }

    // The numbers the default language file holds.
    std::vector<int> DefaultNumbers() const
    {
        std::vector<int> numbers;
        std::ifstream in(Root / "Language" / "0404.txt");
        std::string line;
        bool inLanguage = false;
        while (std::getline(in, line)) {
            if (!line.empty() && line[0] == '[')
                inLanguage = line.rfind("[Language]", 0) == 0;
            else if (!inLanguage && !line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
                numbers.push_back(std::atoi(line.c_str()));
        }
        return numbers;
    }

    static WORD LanguageIdAt296()
    {
        unsigned char record[312];
        std::memset(record, 0xCC, sizeof record);
        EXPECT_TRUE(tonguebox::GetLanguageInfo(reinterpret_cast<TLanguageInfo*>(record)));
        WORD id = 0;
        std::memcpy(&id, record + 296, sizeof id);
        return id;
    }

    fs::path Root;
    std::unique_ptr<TTongueBoxInterface> Library;
};

struct Counter {
    int Calls = 0;
    static void Notice(void* data) { ++static_cast<Counter*>(data)->Calls; }
};

} // namespace

TEST_F(LanguageLibrary, AnswersEveryTextTheHostAsksForWithItsPlaceholders)
{
    // Texts of the host and the frames' close protocol, with the arguments the callers pass.
    const std::map<int, const char*> host = {
        {32745, ""}, {33146, ""},         {33148, ""}, {33713, ""},   {33743, ""},     {33705, ""},   {33737, ""},
        {33712, ""}, {20395, "%s"},       {33707, ""}, {33106, ""},   {33699, ""},     {32204, ""},   {32198, ""},
        {33711, ""}, {33706, ""},         {33742, ""}, {33493, "%s"}, {34140, ""},     {20349, "%s"}, {34027, ""},
        {34054, ""}, {34187, ""},         {34183, ""}, {34185, ""},   {34184, ""},     {34186, ""},   {33562, ""},
        {34033, ""}, {20502, "%s%s%s%s"}, {32203, ""}, {33880, ""},   {20294, "%s%d"}, {20289, "%d"}, {32617, ""},
        {32615, ""}, {32616, ""},         {33651, ""}, {32962, ""},   {33476, ""},     {33480, ""},   {33798, ""},
        {34457, ""}, {34458, ""},         {34459, ""}, {33200, ""},   {34071, ""},     {34069, ""},   {34065, ""},
        {34070, ""}, {32959, ""},         {32958, ""}, {32960, ""}};
    for (const auto& [id, placeholders] : host) {
        const char* text = tonguebox::GetString(id, 0);
        ASSERT_NE(nullptr, text) << id;
        EXPECT_STRNE("", text) << id;
        EXPECT_EQ(placeholders, Placeholders(text)) << id << ": " << text;
    }
    EXPECT_STREQ("分割設定", tonguebox::GetString(32617, 0));
}

TEST_F(LanguageLibrary, EveryLanguageKeepsThePlaceholdersOfTheDefaultTexts)
{
    const std::vector<int> numbers = DefaultNumbers();
    ASSERT_GT(numbers.size(), 1000u);
    std::map<int, std::string> expected;
    for (int id : numbers) {
        EXPECT_STRNE("", tonguebox::GetString(id, 0)) << id;
        expected[id] = Placeholders(tonguebox::GetString(id, 0));
    }
    for (std::int32_t language : {0x804, 0xC04, 0x409}) {
        ASSERT_TRUE(tonguebox::LanguageChange(language)) << language;
        for (int id : numbers)
            EXPECT_EQ(expected[id], Placeholders(tonguebox::GetString(id, 0))) << language << " " << id;
    }
}

TEST_F(LanguageLibrary, TextLookupsOfEveryKind)
{
    EXPECT_STREQ("", tonguebox::GetString(7, 0)); // no such number: an empty text, never null
    EXPECT_EQ(nullptr, tonguebox::GetSector(7));
    EXPECT_STREQ("Host", tonguebox::GetSector(32617));

    char buffer[5];
    const std::int32_t length = tonguebox::_QueryString(32617, buffer, sizeof buffer);
    EXPECT_EQ(static_cast<std::int32_t>(std::strlen("分割設定")), length);
    EXPECT_EQ(4u, std::strlen(buffer)); // cut to the buffer
    EXPECT_EQ(length, tonguebox::_QueryString(32617, nullptr, 0));

    // A text handed out before a switch stays readable; the English table falls back to the
    // default language for a number it does not hold.
    const char* before = tonguebox::GetString(33146, 0);
    ASSERT_TRUE(tonguebox::LanguageChange(0x409));
    EXPECT_STREQ("啟動報價及下單元件…", before);
    EXPECT_STREQ("Starting the quote and order links...", tonguebox::GetString(33146, 0));
    EXPECT_STREQ("證券", tonguebox::GetString(3843, 0));
}

TEST_F(LanguageLibrary, LanguageChangeCallsEveryRegistrationOnce)
{
    Counter first, second, third, gone;
    int owners[3];
    ASSERT_TRUE(tonguebox::OpenTongueBoxEx(&owners[0], Counter::Notice, &gone));
    ASSERT_TRUE(tonguebox::OpenTongueBoxEx(&owners[0], Counter::Notice, &first)); // replaces
    ASSERT_TRUE(tonguebox::OpenTongueBoxEx(&owners[1], Counter::Notice, &second));
    ASSERT_TRUE(tonguebox::OpenTongueBox(Counter::Notice, &third));
    ASSERT_TRUE(tonguebox::OpenTongueBoxEx(&owners[2], Counter::Notice, &gone));
    ASSERT_TRUE(tonguebox::CloseTongueBoxEx(&owners[2]));
    EXPECT_FALSE(tonguebox::OpenTongueBoxEx(nullptr, Counter::Notice, &gone));

    ASSERT_TRUE(tonguebox::LanguageChange(0x804));
    EXPECT_EQ(1, first.Calls);
    EXPECT_EQ(1, second.Calls);
    EXPECT_EQ(1, third.Calls);
    EXPECT_EQ(0, gone.Calls);

    // The same language again, and a language without texts, change nothing and call nobody.
    EXPECT_TRUE(tonguebox::LanguageChange(0x804));
    EXPECT_FALSE(tonguebox::LanguageChange(0x411));
    EXPECT_EQ(1, first.Calls);

    ASSERT_TRUE(tonguebox::CloseTongueBox(Counter::Notice));
    ASSERT_TRUE(tonguebox::CloseTongueBoxEx(&owners[1]));
    ASSERT_TRUE(tonguebox::LanguageChange(0x404));
    EXPECT_EQ(2, first.Calls);
    EXPECT_EQ(1, second.Calls);
    EXPECT_EQ(1, third.Calls);
    tonguebox::CloseTongueBoxEx(&owners[0]);
}

TEST_F(LanguageLibrary, LanguageRecordCarriesTheIdentifierAtOffset296)
{
    EXPECT_EQ(0x404, LanguageIdAt296());
    TLanguageInfo info{};
    ASSERT_TRUE(tonguebox::GetLanguageInfo(&info));
    EXPECT_EQ(136, info.Charset);
    EXPECT_EQ(1028, info.LocaleId);
    EXPECT_FALSE(tonguebox::GetLanguageInfo(nullptr));

    const struct {
        std::int32_t language;
        std::int32_t charset;
    } cases[] = {{0x804, 134}, {0x409, 1}, {0xC04, 136}, {0x404, 136}};
    for (const auto& c : cases) {
        ASSERT_TRUE(tonguebox::LanguageChange(c.language));
        EXPECT_EQ(c.language, LanguageIdAt296());
        ASSERT_TRUE(tonguebox::GetLanguageInfo(&info));
        EXPECT_EQ(c.charset, info.Charset) << c.language;
        EXPECT_EQ(c.language, info.LocaleId) << c.language;
    }
}

TEST_F(LanguageLibrary, TheChosenLanguageIsKeptForTheNextStart)
{
    ASSERT_TRUE(tonguebox::LanguageChange(0x804));
    // A second copy of the library stands for the next start of the program.
    Library.reset();
    auto next = Bind("Next");
    ASSERT_NE(0u, next->Handle());
    EXPECT_EQ(0x804, LanguageIdAt296());
    EXPECT_STREQ("分割设定", tonguebox::GetString(32617, 0));
    next.reset();

    // A settings file naming a language without texts falls back to the default.
    std::ofstream(Root / "Config" / "TongueBox.ini") << "[Language]\nLanguageID=1041\n";
    Library = Bind("Third");
    EXPECT_EQ(0x404, LanguageIdAt296());
}

} // namespace tonguebox_test
