// The board message's pieces without a window: the symbol list read from a body (the Part's
// items, long codes, cut items), the page against its golden file (code page 950, which iconv
// reads), the colour of a price, the default board names, the head ids that may name files, and
// INVEST.ini as the quote board's reader (Python's configparser) sees it.
#include "modules/noticeboard/boardpage.h"

#include "modules/noticeboard/noticetexts.h"
#include "platform/core/meminifile.h"
#include "platform/core/textcodec.h"
#include "testsupport/pythonini.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace boardpage_test {

namespace {

using namespace noticeboard;

std::string KeyText(const records::TSymbolKey& k)
{
    return std::to_string(k.exc) + "," + std::to_string(k.sexc) + "," + std::string(k.sno);
}

std::vector<std::string> Keys(std::string_view body)
{
    std::vector<std::string> out;
    for (const auto& k : ReadBoardKeys(body))
        out.push_back(KeyText(k));
    return out;
}

TEST(BoardBody, ItemsAreReadUpToTheFirstBrokenOne)
{
    const std::string code19(19, 'A');
    const std::string code20(20, 'B');
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"sno=1:0:2330|1:0:2317|", {"1,0,2330", "1,0,2317"}},
        {"subject=x,sno=2:3:TXO20000C6|", {"2,3,TXO20000C6"}},
        // A code of 20 bytes is skipped; the next item is still read. 19 bytes fit.
        {"sno=1:0:" + code20 + "|1:0:2317|1:0:" + code19 + "|", {"1,0,2317", "1,0," + code19}},
        // The last item without its "|" yields nothing.
        {"sno=1:0:2330|1:0:2317", {"1,0,2330"}},
        // An item without its second ":" ends the list.
        {"sno=1:0:2330|1:2317|1:0:2303|", {"1,0,2330"}},
        {"sno=|", {}},
        {"no list here", {}},
        {"", {}},
        // Numbers that are no numbers read as 0.
        {"sno=x:y:2330|", {"0,0,2330"}},
    };
    for (const auto& [body, expected] : cases)
        EXPECT_EQ(Keys(body), expected) << body;
}

TEST(BoardBody, HeadIdsThatNameNoFile)
{
    const std::pair<std::string, bool> cases[] = {
        {"M20260310001", true},
        {"BRD 7", true},
        {"", false},
        {"..", false},
        {"a..b", false},
        {"a/b", false},
        {"a\\b", false},
        {"c:", false},
        {"a\nb", false},
        {std::string(64, 'x'), true},
        {std::string(65, 'x'), false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& [id, safe] : cases)
        EXPECT_EQ(SafeHeadId(id), safe) << id;
}

TEST(BoardPage, PricesAreRedAboveGreenBelowAndWhiteOtherwise)
{
    const double none = std::nan("");
    EXPECT_EQ(PriceOpener(101, 100), RedOpener);
    EXPECT_EQ(PriceOpener(99, 100), GreenOpener);
    EXPECT_EQ(PriceOpener(100, 100), WhiteOpener);
    EXPECT_EQ(PriceOpener(0, 100), WhiteOpener);
    EXPECT_EQ(PriceOpener(100, 0), WhiteOpener);
    EXPECT_EQ(PriceOpener(none, 100), WhiteOpener);
    EXPECT_EQ(PriceOpener(100, none), WhiteOpener);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The golden file lies beside this source; a relative __FILE__ is relative to the build tree's
// root, the parent of the application root (read before any fixture moves it).
std::string GoldenFile()
{
    std::filesystem::path source(__FILE__);
    if (source.is_relative()) {
        const char* appRoot = std::getenv("VANTORO_APP_ROOT");
        source = std::filesystem::path(appRoot ? appRoot : ".").parent_path() / source;
    }
    return (source.parent_path() / "golden" / "board-page.htm").string();
}
const std::string Golden = GoldenFile();

TEST(BoardPage, EqualsItsGoldenFileInCodePage950)
{
    const TNoticeTexts& t = Texts();
    const std::vector<TBoardRow> rows = {
        {"2330", plat::Utf8ToCp950("台積電"), 600, 590},
        {"2317", plat::Utf8ToCp950("鴻海"), 100, 100},
        {"2303", plat::Utf8ToCp950("聯電"), std::nan(""), 50},
        {"A<B", "R&D", 40, 45},
    };
    const std::string page =
        BoardPageText("20260310 093015", plat::Utf8ToCp950("今日看盤 <精選> & 追蹤"), rows, "2026/03/10 09:31:00", t);
    if (std::getenv("VANTORO_WRITE_GOLDEN"))
        std::ofstream(Golden, std::ios::binary) << page;
    EXPECT_EQ(page, ReadFile(Golden));
    EXPECT_NE(page.find("2026.03.10    "), std::string::npos);
    EXPECT_NE(page.find(plat::Utf8ToCp950("&lt;精選&gt; &amp; 追蹤")), std::string::npos);
    EXPECT_NE(page.find(std::string(RedOpener) + "600.00\r\n"), std::string::npos);
    EXPECT_NE(page.find(std::string(WhiteOpener) + "100.00\r\n"), std::string::npos);
    EXPECT_NE(page.find(std::string(WhiteOpener) + "--\r\n"), std::string::npos);
    EXPECT_NE(page.find("A&lt;B<TD> R&amp;D"), std::string::npos);
    EXPECT_EQ(page.rfind("</BODY>"), page.size() - 7);

    plat::test::TempAppRoot root;
    const std::string file = root.Write("page.htm", page);
    const std::string command = "iconv -f CP950 -t UTF-8 '" + file + "' > '" + file + ".txt'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_NE(ReadFile(file + ".txt").find("台積電"), std::string::npos);
}

TEST(BoardPage, AnEmptyBoardHasOnlyItsEmptyLine)
{
    const std::string page = BoardPageText("20260310 093015", "Boards", {}, "now", Texts());
    EXPECT_EQ(page, "<BODY BGCOLOR=#000020 TEXT=#FFFFFF>\r\n" + plat::Utf8ToCp950("Boards：沒有看盤資料") + "</BODY>");
    // The closing line is cut at 255 bytes, never inside a character.
    const std::string longSubject =
        plat::Utf8ToCp950(std::string(200, 'x') + "中文字中文字中文字中文字中文字中文字中文字中文字中文字");
    const std::string cut = BoardPageText("", longSubject, {}, "now", Texts());
    const std::string line = cut.substr(std::string("<BODY BGCOLOR=#000020 TEXT=#FFFFFF>\r\n").size());
    EXPECT_LE(line.size() - 7, 255u);
    EXPECT_EQ(plat::Utf8ToCp950(plat::Cp950ToUtf8(line)), line);
}

TEST(InvestBoards, DefaultNamesTakeThePrefixAndTheBoardsText)
{
    const TNoticeTexts& t = Texts();
    EXPECT_EQ(DefaultBoardName(0, t), t.BoardNamePrefixText + t.BoardNames[0]);
    EXPECT_EQ(DefaultBoardName(3, t), t.BoardNamePrefixText + t.BoardNames[3]);
    EXPECT_EQ(DefaultBoardName(10, t), t.BoardNamePrefixText + t.BoardNames[0]);
    EXPECT_EQ(DefaultBoardName(12, t), t.BoardNamePrefixText + t.BoardNames[9] + t.BoardNames[2]);
    EXPECT_EQ(DefaultBoardName(12, t), "看盤十三");
}

records::TSymbolKey Key(const char* code)
{
    records::TSymbolKey k{1, 0, {}};
    std::snprintf(k.sno, sizeof k.sno, "%s", code);
    return k;
}

TEST(InvestBoards, TheFirstMessageMakesTenBoardsAndALaterOneReplacesItsList)
{
    plat::test::TempAppRoot root;
    const std::string path = root.Path() + "INVEST.ini";
    {
        TMemIniFile ini(path);
        EXPECT_TRUE(EnsureInvestHead(ini, Texts()));
        UpdateInvestBoard(ini, 3, "電子\r\n[Head]\ncCount=0", {Key("2330"), Key("2317")}, Texts());
        ini.UpdateFile();
    }
    {
        TMemIniFile ini(path);
        EXPECT_FALSE(EnsureInvestHead(ini, Texts()));
        UpdateInvestBoard(ini, 3, "半導體", {Key("2303")}, Texts());
        UpdateInvestBoard(ini, 12, "外", {Key("2454")}, Texts());
        UpdateInvestBoard(ini, 5, "空", {}, Texts());
        ini.UpdateFile();
    }
    plat::test::PythonIni py(path);
    ASSERT_EQ(py.Error(), "");
    EXPECT_EQ(py.Find("Head", "cCount"), "10");
    EXPECT_EQ(py.Find("Head", "cName_9"), "FreeBoard_9");
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(py.Find("FreeBoard_" + std::to_string(i), "cWhichKind"), "INVEST") << i;
    EXPECT_EQ(py.Find("FreeBoard_0", "cName"), "看盤一");
    EXPECT_EQ(py.Find("FreeBoard_0", "cList"), "NULL");
    EXPECT_EQ(py.Find("FreeBoard_3", "cName"), "半導體");
    EXPECT_EQ(py.Find("FreeBoard_3", "cList"), "SymList_3");
    EXPECT_EQ(py.Find("FreeBoard_3", "iIndex"), "3");
    EXPECT_EQ(py.ItemsOf("SymList_3"), (plat::test::PythonIni::Items{{"sCount", "1"}, {"Item_000", "1,0,2303"}}));
    // A board past the ten gets its section, and the head stays as it was made.
    EXPECT_EQ(py.Find("FreeBoard_12", "cName"), "外");
    EXPECT_EQ(py.Find("FreeBoard_5", "cList"), "NULL");
    EXPECT_TRUE(py.ItemsOf("SymList_5").empty());
    // The first name, with its line ends, never split a line or made a section.
    EXPECT_EQ(py.Sections().size(), 1u + 11u + 2u);
}

TEST(InvestBoards, TwoSymbolsGiveItems000And001)
{
    plat::test::TempAppRoot root;
    TMemIniFile ini(root.Path() + "INVEST.ini");
    EnsureInvestHead(ini, Texts());
    UpdateInvestBoard(ini, 0, "x", ReadBoardKeys("sno=1:0:2330|1:0:2317|"), Texts());
    EXPECT_EQ(ini.ReadString("SymList_0", "Item_000", ""), "1,0,2330");
    EXPECT_EQ(ini.ReadString("SymList_0", "Item_001", ""), "1,0,2317");
    EXPECT_EQ(ini.ReadInteger("SymList_0", "sCount", 0), 2);
}

} // namespace

} // namespace boardpage_test
