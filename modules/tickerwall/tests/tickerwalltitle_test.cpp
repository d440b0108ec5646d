// The board title file: the self-edited boards expanded in place, computed page indexes, the
// kind table, the language captions, and titles the grid form could not hold.
#include "modules/tickerwall/tests/wallhost.h"

#include "modules/tickerwall/shared/tickerwalltitle.h"

#include "common/bindings/tongueboxinterface.h"
#include "platform/core/list.h"

#include <cstring>

namespace tickerwalltitle_test {

namespace {

// Writes small INI files into the test root, builds a TTickerWallTitle on that root and checks the
// titles it holds. The loader reads in its constructor, so the files have to be in place before it
// is made. The title file lists the boards, and a QJUSESELFBOARD entry is replaced by the boards
// of the profile file. The free functions for kinds, symbol count and categories are tested beside
// it.
constexpr const char* TitlePath = "ChildForms/TickerWall/QuoteSet.ini";
constexpr const char* ProfilePath = "ChildForms/TickerWall/AllBoard/PROFIL.ini";

class BoardTitles : public walltest::WallHost {
protected:
    // The caption test needs tonguebox::GetString bound, and asserts that it is.
    bool WithTongueBox() const override { return true; }

    std::vector<int> PageIndexes(const TTickerWallTitle& loader)
    {
        std::vector<int> indexes;
        for (int i = 0; i < loader.Count(); ++i)
            indexes.push_back(loader.Title(i)->iIndex);
        return indexes;
    }

    // The placeholder stands between two ordinary boards, and OPTION has index 7, which differs
    // from any computed place, so the tests can tell which index was used.
    static constexpr const char* ThreeBoards = "[TickerWall]\nQuoteCount=3\nBoardName_0=FUTURE\n"
                                               "BoardName_1=QJUSESELFBOARD\nBoardName_2=OPTION\n"
                                               "[FUTURE]\ncName=期貨\ncWhichKind=FUTURE\niIndex=0\nbTag=1\n"
                                               "[OPTION]\ncName=選擇權\ncWhichKind=OPTION\niIndex=7\nbTag=1\n";
};

TEST_F(BoardTitles, SelfEditedBoardsTakeTheirPlaceAndShiftTheIndexes)
{
    Root.Write(TitlePath, ThreeBoards);
    Root.Write(ProfilePath, "[Head]\ncCount=3\ncName_0=S1\ncName_1=S2\ncName_2=S3\n[S2]\ncName=自選二\n");
    TTickerWallTitle loader(Root.Path());
    ASSERT_EQ(5, loader.Count());
    // The indexes are renumbered: FUTURE 0, the three profile boards 1 to 3, and OPTION 4 instead
    // of its own 7.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), PageIndexes(loader));
    const TBoardTitle* self = loader.Title(2);
    EXPECT_STREQ("S2", self->BoardName);
    EXPECT_STREQ("自選二", self->cName);
    EXPECT_STREQ("QJUSESELFBOARD", self->cWhichKind);
    EXPECT_EQ(19, self->Kind);
    // Counted from 0 within the profile, so S2 is 1 although it is title 2 in the whole list.
    EXPECT_EQ(1, self->SelfBoardIndex);
    EXPECT_EQ(1, self->bTag);
    EXPECT_STREQ("", self->cFileName);
    EXPECT_EQ(boardkind::OPTION, loader.Title(4)->Kind);
    // An ordinary board without a file name in its section gets the text "NULL", while a
    // self-edited one gets an empty string.
    EXPECT_STREQ("NULL", loader.Title(4)->cFileName);
}

TEST_F(BoardTitles, WithoutTheProfileFileTheSelfBoardEntryIsDropped)
{
    Root.Write(TitlePath, ThreeBoards);
    TTickerWallTitle loader(Root.Path());
    ASSERT_EQ(2, loader.Count());
    EXPECT_STREQ("OPTION", loader.Title(1)->BoardName);
    EXPECT_EQ(7, loader.Title(1)->iIndex) << "its own index";
}

TEST_F(BoardTitles, AProfileWithoutHeadGivesFourUnnamedBoards)
{
    Root.Write(TitlePath, "[TickerWall]\nQuoteCount=1\nBoardName_0=QJUSESELFBOARD\n");
    Root.Write(ProfilePath, "[Other]\nx=1\n");
    TTickerWallTitle loader(Root.Path());
    // With no cCount to read, the count falls back to 4, and the missing names come out empty.
    ASSERT_EQ(4, loader.Count());
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ("", loader.Title(i)->BoardName);
}

TEST_F(BoardTitles, NoBoardsShowsTheMessageAndKeepsNoTitles)
{
    Root.Write(TitlePath, "[TickerWall]\nQuoteCount=0\n[SELFBOARDDEFINE]\nPAGEISBUTTON=1\n");
    TTickerWallTitle loader(Root.Path());
    EXPECT_EQ(0, loader.Count());
    EXPECT_EQ(1, loader.GetPageIsButton());
    ASSERT_EQ(1, Boxes().Count());
    EXPECT_EQ("看盤無法執行，請加入看盤參數檔", Boxes().Last().text);
    // With no titles there is nothing to visit, and the call reports false.
    EXPECT_FALSE(loader.ForEachTitle([](TBoardTitle*, TList*) {}, nullptr));

    TTickerWallTitle none(Root.Path() + "Temp/");
    EXPECT_EQ(0, none.Count()) << "no title file: nothing, and no message";
    // The count is still the 1 from the first loader, so the second one added no message.
    EXPECT_EQ(1, Boxes().Count());
}

TEST_F(BoardTitles, KindTable)
{
    // Names are matched by case: "FUTURE" is 0, but "future" gets 32, the same as an empty or null
    // name.
    const std::pair<const char*, int> cases[] = {
        {"FUTURE", 0},  {"INDUSTRY2", 11}, {"QuorOPTION", 33}, {"OPTSTK2018", 45},
        {"future", 32}, {"", 32},          {"TECHLINE", 41},   {"WARRANTBOARD", 26},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(kind, GetDefineKind(name)) << name;
    EXPECT_EQ(32, GetDefineKind(nullptr));
}

TEST_F(BoardTitles, LanguageCaptionsReplaceTheFileCaptions)
{
    Root.Write(TitlePath,
               walltest::TitleFile({{"A", "甲", "FUTURE", 0, 1},
                                    {"B", "乙", "OPTION", 1, 1},
                                    {"C", "丙", "WARN", 2, 1},
                                    {"D", "丁", "PROFILE", 3, 1}}));
    Root.Write("System/QuoteTilteName.ini", "[System]\nA=20349\nB=20349,abc\nC=\nD=20349,0\n");
    ASSERT_NE(nullptr, tonguebox::GetString);
    // The expected caption is fetched through the same binding, so the test does not depend on its
    // wording.
    const std::string text = tonguebox::GetString(20349, 0);
    ASSERT_FALSE(text.empty());
    TTickerWallTitle loader(Root.Path());
    ASSERT_EQ(4, loader.Count());
    EXPECT_EQ(text, loader.Title(0)->cName) << "a single number";
    EXPECT_STREQ("乙", loader.Title(1)->cName) << "a second part that is no number changes nothing";
    EXPECT_STREQ("丙", loader.Title(2)->cName) << "an empty value changes nothing";
    // A and D agree, so a number alone means the same as that number followed by 0.
    EXPECT_STREQ(loader.Title(0)->cName, loader.Title(3)->cName);
}

TEST_F(BoardTitles, TitlesTheGridCannotHoldAreDroppedAndLogged)
{
    // Page indexes run from 0 to 99: -1 and 100 lie just outside, 99 is the last one allowed.
    std::vector<walltest::TBoardLine> boards = {
        {"LOW", "負", "FUTURE", -1, 1}, {"HIGH", "百", "FUTURE", 100, 1}, {"TOP", "九九", "FUTURE", 99, 1}};
    std::string names[110];
    for (int i = 0; i < 110; ++i) {
        names[i] = "B" + std::to_string(i);
        // The remainder keeps these indexes within range, so such a board can be dropped only
        // because the list is full.
        boards.push_back({names[i].c_str(), "x", "FUTURE", i % 100, 1});
    }
    Root.Write(TitlePath, walltest::TitleFile(boards));
    plat::DebugCapture trace;
    TTickerWallTitle loader(Root.Path());
    // Of 113 boards, LOW and HIGH fail on their index. The 100 places go to TOP and B0 to B98,
    // which makes B99 the first one too many.
    ASSERT_EQ(100, loader.Count());
    EXPECT_STREQ("TOP", loader.Title(0)->BoardName);
    EXPECT_STREQ("B98", loader.Title(99)->BoardName);
    std::string lines;
    for (const std::string& line : trace.Lines())
        lines += line + "\n";
    EXPECT_NE(std::string::npos, lines.find("<TickerWall><Title><page index out of range><LOW><-1>"));
    EXPECT_NE(std::string::npos, lines.find("<HIGH><100>"));
    EXPECT_NE(std::string::npos, lines.find("<too many titles><B99>"));

    // Counts far beyond what the grid holds are not read entry by entry.
    Root.Write(TitlePath, "[TickerWall]\nQuoteCount=2000000000\nBoardName_0=QJUSESELFBOARD\n");
    Root.Write(ProfilePath, "[Head]\ncCount=2000000000\n");
    TTickerWallTitle huge(Root.Path());
    // Both counts claim two billion, yet loading stops at 100 titles, the last with index 99.
    EXPECT_EQ(100, huge.Count());
    EXPECT_EQ(99, huge.Title(99)->iIndex);
}

TEST_F(BoardTitles, LongTextsAreCutBetweenCharacters)
{
    // 1 + 14 × 3 bytes: the 39 bytes a caption keeps end inside the thirteenth character.
    std::string wide = "a";
    for (int i = 0; i < 14; ++i)
        wide += "看";
    Root.Write(TitlePath,
               "[TickerWall]\nQuoteCount=1\nBoardName_0=ABCDEFGHIJKLMNOPQRSTUVWXYZ\n"
               "[ABCDEFGHIJKLMNOPQRSTUVWXYZ]\ncName=" +
                   wide + "\ncWhichKind=FUTURE\n");
    TTickerWallTitle loader(Root.Path());
    ASSERT_EQ(1, loader.Count());
    std::string expected = "a";
    // One byte and twelve characters of three bytes make 37; a thirteenth would need 40, more than
    // the 39 that fit.
    for (int i = 0; i < 12; ++i)
        expected += "看";
    EXPECT_EQ(expected, loader.Title(0)->cName);
    // The name is cut to 19 letters, but the caption above was found, so the section was looked up
    // under the full name.
    EXPECT_STREQ("ABCDEFGHIJKLMNOPQRS", loader.Title(0)->BoardName);
}

TEST_F(BoardTitles, SelfBoardSymbolCountAndCategoryDefines)
{
    // Without the settings file the count is 30.
    EXPECT_EQ(30, GetSelfBoardSymbolCount(Root.Path()));
    Root.Write("System/SelfBoardEdit.ini", "[SelfBoardSet]\nSymbolCount=50\n");
    EXPECT_EQ(50, GetSelfBoardSymbolCount(Root.Path()));

    TList list;
    LoadCategoryDefines(&list, Root.Path() + "Temp/none.ini", "X");
    EXPECT_EQ(0, list.Count());
    // The entry number is the three-digit end of each key. Entry 001 has only its YCate, so its
    // other fields must read as 0.
    const std::string file = Root.Write(
        "Temp/cate.ini", "[FUT]\nHaveCate=2\nYmExch000=2\nYsExch000=2\nYCate000=5\nCount000=9\nYCate001=6\n");
    LoadCategoryDefines(&list, file, "FUT");
    ASSERT_EQ(2, list.Count());
    const auto* first = static_cast<TCategoryDefine*>(list.Items(0));
    const auto* second = static_cast<TCategoryDefine*>(list.Items(1));
    EXPECT_EQ((TCategoryDefine{2, 2, 5, 9}).YCate, first->YCate);
    EXPECT_EQ(9, first->Count);
    EXPECT_EQ(6, second->YCate);
    EXPECT_EQ(0, second->YmExch);
    // The list holds untyped pointers and the caller owns the entries; the cast is needed because
    // deleting through void* is undefined.
    for (void* e : list.Items())
        delete static_cast<TCategoryDefine*>(e);
}

} // namespace

} // namespace tickerwalltitle_test
