// The named file boards over System/LoadFileBoard.ini in a temporary application root and a
// stand-in quote library: the boards of a set, their symbol keys, and the names the file's
// widths cannot hold.
#include "modules/tickerwall/shared/newloadfileobj.h"

#include "modules/tickerwall/tests/fakepricelink.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace newloadfileobj_test {

using boardtest::FakeQuoteLibrary;
using boardtest::InitSymbol;

namespace {

// Appends a board as number:name, so one vector comparison checks numbering and order together.
// The cast is unchecked: list must point to a std::vector<std::string>.
void CollectDefine(tagQBDefineStruct* define, void* list)
{
    static_cast<std::vector<std::string>*>(list)->push_back(std::to_string(define->Number) + ":" + define->Name);
}

void CollectKey(records::TQuoteSymbolRecord* symbol, void* list)
{
    static_cast<std::vector<std::string>*>(list)->push_back(std::string(symbol->Key.sno));
}

struct NamedBoardFixture : ::testing::Test {
    plat::test::TempAppRoot root;
    FakeQuoteLibrary fake;
    records::TQuoteSymbolRecord stocks[2];
    NamedBoardFixture()
    {
        InitSymbol(stocks[0], 1, "2330");
        InitSymbol(stocks[1], 1, "2317");
        // The fake gets the addresses of the fixture's own records, so these must stay in place
        // while a board can look them up.
        fake.symbols = {&stocks[0], &stocks[1]};
    }
};

} // namespace

using NamedFileBoards = NamedBoardFixture;

TEST_F(NamedFileBoards, BoardsOfTheSetAndTheirKeys)
{
    // Board numbers run on across the groups: A and B in group 0 take 0 and 1, so C in group 1
    // becomes 2. The value after B= plays no part in its name.
    root.Write("System/LoadFileBoard.ini",
               "[Brassway]\nComboBoxCount=2\n[Brassway_ComboBox_0]\nA=\nB=x\n"
               "[Brassway_ComboBox_1]\nC=\n"
               "[Brassway_A]\n1_0_2330=\n1_2317=\nx_1_2330=\n2330=\n1_0_2330=\n"
               "[Other_ComboBox_0]\nZ=\n");
    TNewLoadFileObj board("Brassway", nullptr, nullptr);
    std::vector<std::string> items;
    EXPECT_TRUE(board.ListItems(CollectDefine, &items));
    EXPECT_EQ((std::vector<std::string>{"0:A", "1:B", "2:C"}), items);
    std::vector<std::string> codes;
    // Checked before the first ListSymbols, so the lookups must already be done by then. A key
    // without its middle part, 1_2317, is looked up with 65535 in that place.
    EXPECT_EQ((std::vector<std::string>{"Find 1 0 2330", "Find 1 65535 2317", "Find 1 0 2330"}), fake.calls)
        << "x_1_2330 and 2330 are skipped";
    EXPECT_TRUE(board.ListSymbols(CollectKey, 0, &codes));
    EXPECT_EQ((std::vector<std::string>{"2330", "2317", "2330"}), codes) << "a repeated key adds the record again";
    codes.clear();
    EXPECT_TRUE(board.ListSymbols(CollectKey, 1, &codes)) << "a board without a section lists nothing";
    EXPECT_TRUE(codes.empty());
    // Three boards make 0 to 2 the valid range; 3 is the first index past it.
    EXPECT_FALSE(board.ListSymbols(CollectKey, 3, &codes));
    EXPECT_FALSE(board.ListSymbols(CollectKey, -1, &codes));
    EXPECT_TRUE(codes.empty());
}

TEST_F(NamedFileBoards, NamesTheFileCannotHold)
{
    const std::string longBoard(64, 'B');
    const std::string longSet(250, 'S');
    // The count promises two billion groups but only group 0 has a section, and the listing must
    // still end with that group's boards.
    root.Write("System/LoadFileBoard.ini",
               "[Brassway]\nComboBoxCount=2000000000\n[Brassway_ComboBox_0]\n" + longBoard + "=\nOK=\n" +
                   std::string(240, 'N') + "=\n[Brassway_OK]\n1_0_2330=\n1_0_" + std::string(20, '2') +
                   "=\n[Brassway_" + longBoard + "]\n1_0_2330=\n[" + longSet + "]\nComboBoxCount=1\n[" + longSet +
                   "_ComboBox_0]\nX=\n");
    TNewLoadFileObj board("Brassway", nullptr, nullptr);
    std::vector<std::string> items;
    board.ListItems(CollectDefine, &items);
    ASSERT_EQ(1u, items.size()) << "a 64-byte board name and a section of 256 characters name nothing";
    // OK is the second key in its group yet gets number 0, so a rejected name uses up no number.
    EXPECT_EQ("0:OK", items[0]);
    std::vector<std::string> codes;
    board.ListSymbols(CollectKey, 0, &codes);
    EXPECT_EQ(std::vector<std::string>{"2330"}, codes) << "a 20-byte code is never cut into another";
    // The set's own section name has 250 characters; the suffix _ComboBox_0 adds 11.
    TNewLoadFileObj longOne(longSet, nullptr, nullptr);
    items.clear();
    longOne.ListItems(CollectDefine, &items);
    EXPECT_TRUE(items.empty()) << "the group section's name would be 261 characters";
}

} // namespace newloadfileobj_test
