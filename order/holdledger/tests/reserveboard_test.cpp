// The reserve file name, the board file, its copy and the reserve log, read back by Python's
// configparser as the quote board's tools read them.
#include "order/holdledger/tests/holdledgerfixture.h"

#include "common/records/orderrecords.h"

#include "platform/core/fileutils.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace reserveboard_test {

using holdledgertest::HoldLedgerWorld;
using holdledgertest::World;

namespace {

class ReserveBoardFiles : public HoldLedgerWorld {
protected:
    bool Has(const std::vector<std::string>& lines, const std::string& line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    bool Write(const TQuoteList& list, std::string* section = nullptr, std::string* listSection = nullptr)
    {
        TQuoteList written;
        std::string s;
        std::string l;
        const bool ok = Object().WriteBoardFile(list, "POSITION", 1, written, s, l);
        if (section)
            *section = s;
        if (listSection)
            *listSection = l;
        return ok;
    }
};

TEST_F(ReserveBoardFiles, ReserveFileName)
{
    char buffer[ReservePathCapacity] = "untouched";
    EXPECT_TRUE(Object().GetReserveFileName(buffer));
    EXPECT_STREQ(buffer, "9A950011223");

    LogInById("A123456789");
    EXPECT_TRUE(Object().GetReserveFileName(buffer));
    EXPECT_STREQ(buffer, "REdudavA123456789");
    World().brokerName.clear();
    EXPECT_TRUE(Object().GetReserveFileName(buffer));
    EXPECT_STREQ(buffer, "A123456789");

    // Names that would leave the board folder, or none at all, are no name: nothing is written.
    std::strcpy(buffer, "untouched");
    for (const char* bad : {"../x", "a/b", "a\\b", "..", "a\tb"}) {
        LogInByAccount(bad, "");
        EXPECT_FALSE(Object().GetReserveFileName(buffer)) << bad;
    }
    World().hasFirst = false;
    EXPECT_FALSE(Object().GetReserveFileName(buffer));
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_FALSE(Write({AddQuote(1, 0, "2330")}));
    EXPECT_FALSE(FileExists(BoardPath() + ".ini"));
    Object().RemoveReserveFile(buffer);
    EXPECT_STREQ(buffer, "");
}

TEST_F(ReserveBoardFiles, BoardFileItemsAndCopy)
{
    auto* tsmc = AddQuote(1, 0, "2330");
    auto* option = AddQuote(16, 5, "2TXO");
    auto* unknown = AddQuote(1, 0, "9999", false);
    std::string section;
    std::string listSection;
    ASSERT_TRUE(Write({tsmc, nullptr, tsmc, option, unknown}, &section, &listSection));
    EXPECT_EQ(section, "RESERVE_1");
    EXPECT_EQ(listSection, "RESLIST_1");
    const std::string board = BoardPath() + "9A950011223.ini";
    for (const std::string& path : {board, LogFolder() + "9A950011223.ini"}) {
        const auto lines = ConfigParse(path);
        EXPECT_TRUE(Has(lines, "Head/cCount=1")) << path;
        EXPECT_TRUE(Has(lines, "Head/cName_0=RESERVE_1"));
        EXPECT_TRUE(Has(lines, "RESERVE_1/cList=RESLIST_1"));
        EXPECT_TRUE(Has(lines, "RESERVE_1/bTag=1"));
        EXPECT_TRUE(Has(lines, "RESERVE_1/cWhichKind=POSITION"));
        EXPECT_TRUE(Has(lines, "RESLIST_1/Item_000=1,0,2330"));
        EXPECT_TRUE(Has(lines, "RESLIST_1/Item_001=16,5,TXO"));
        EXPECT_FALSE(Has(lines, "RESLIST_1/Item_002=1,0,9999"));
        EXPECT_TRUE(Has(lines, "RESLIST_1/sCount=2"));
    }

    // An empty list changes only the count of the head; the items stay.
    ASSERT_TRUE(Write({}, &section, &listSection));
    EXPECT_EQ(section, "");
    EXPECT_EQ(listSection, "NULL");
    const auto lines = ConfigParse(board);
    EXPECT_TRUE(Has(lines, "RESLIST_1/Item_001=16,5,TXO"));
    EXPECT_TRUE(Has(lines, "Head/cCount=1"));

    // Read back: both records once, in file order.
    TQuoteList loaded;
    EXPECT_TRUE(Object().LoadBoardList(loaded));
    EXPECT_EQ(loaded, (TQuoteList{tsmc, option}));

    // Erased: the file stays, without sections.
    char buffer[ReservePathCapacity];
    Object().RemoveReserveFile(buffer);
    EXPECT_EQ(buffer, board);
    EXPECT_TRUE(FileExists(board));
    EXPECT_TRUE(ConfigParse(board).empty());
}

TEST_F(ReserveBoardFiles, BoardItemsReadBack)
{
    auto* a = AddQuote(1, 0, "2330");
    auto* b = AddQuote(2, 3, "TXFA6");
    auto* c = AddQuote(3, 1, "AAPL");
    std::ofstream(BoardPath() + "9A950011223.ini") << "[RESLIST_1]\nItem_000=1,0,2330\nItem_001=2,3,TXFA6\n"
                                                      "Item_002=3,1,AAPL\nsCount=3\nItem_009=1,0,2330\n";
    TQuoteList loaded{a};
    EXPECT_TRUE(Object().LoadBoardList(loaded));
    EXPECT_EQ(loaded, (TQuoteList{a, b, c}));

    records::TSymbolKey key{};
    struct Case {
        const char* item;
        bool parses;
    };
    for (const Case& k : {Case{"1,0,2330", true}, Case{"1,-1,2330", true}, Case{"1,0", false}, Case{"x,0,2330", false},
                          Case{"1,,2330", false}, Case{"1,99999,2330", false}, Case{"", false}})
        EXPECT_EQ(ParseBoardItem(k.item, key), k.parses) << k.item;
    ASSERT_TRUE(ParseBoardItem("1,0,ABCDEFGHIJKLMNOPQRSTUVWXYZ", key));
    EXPECT_EQ(std::string(key.sno), "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(Object().FindBoardItemSymbol("1,65535,2330"), a);
    EXPECT_EQ(Object().FindBoardItemSymbol("1,0"), nullptr);

    // No board file: nothing read.
    DeleteFile(BoardPath() + "9A950011223.ini");
    EXPECT_FALSE(Object().LoadBoardList(loaded));
}

TEST_F(ReserveBoardFiles, MissingBoardFolderShowsOneBox)
{
    std::filesystem::remove_all(World().root + "ChildForms/TickerWall");
    boxes_->Clear();
    EXPECT_FALSE(Write({AddQuote(1, 0, "2330")}));
    EXPECT_TRUE(boxes_->Saw("Failed to load specify ini file!"));
    EXPECT_EQ(boxes_->Last().caption, "ERROR");
    EXPECT_FALSE(DirectoryExists(World().root + "ChildForms/TickerWall"));
}

TEST_F(ReserveBoardFiles, ReserveLog)
{
    AddQuote(1, 0, "2330");
    AddQuote(2, 4, "TXF", false);
    auto* account = AddAccount("9A95", "0011223", 'S');
    const TReserveList reserves{AddReserve(account, 1, 0, "2330"), AddReserve(account, 2, 0, "TXF"),
                                AddReserve(account, 1, 0, "0050")};
    std::filesystem::create_directories(LogFolder());
    std::ofstream(LogFolder() + "9A950011223.log") << "[OLD]\nkey=1\n";
    EXPECT_TRUE(Object().WriteReserveLog(reserves));
    const auto lines = ConfigParse(LogFolder() + "9A950011223.log");
    EXPECT_TRUE(Has(lines, "RSVCONTENT/Item001=1,0,2330"));
    EXPECT_TRUE(Has(lines, "RSVCONTENT/Item002=2,65535,TXF(找無下單商品)"));
    EXPECT_TRUE(Has(lines, "RSVCONTENT/Item003=1,65535,0050(找無看盤商品)"));
    EXPECT_TRUE(Has(lines, "RSVCONTENT/RevCount=3"));
    EXPECT_FALSE(Has(lines, "OLD/"));
}

} // namespace

} // namespace reserveboard_test
