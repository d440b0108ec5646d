// The file-defined boards over board files in a temporary application root and a stand-in quote
// library: which boards and symbols a file gives, the limits a file is held to, TileBank's
// board updates and read-again calls through the real stand-in library, and the writers, whose
// files Python's configparser reads back as any INI reader would.
#include "modules/tickerwall/shared/loadfileobj.h"
#include "modules/tickerwall/shared/positionobj.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/contracts/tilebankentries.h"
#include "modules/tickerwall/tests/fakepricelink.h"
#include "platform/core/datetime.h"
#include "platform/core/library.h"
#include "platform/core/list.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace loadfileobj_test {

using boardtest::FakeQuoteLibrary;
using boardtest::InitSymbol;

namespace {

std::vector<std::pair<int, int>> g_notices;

void RecordNotice(std::int32_t kind, std::int32_t type, void*)
{
    g_notices.emplace_back(kind, type);
}

// Board names arrive in code page 950 while the expected texts are UTF-8 literals, so the name is
// converted before it is compared.
void CollectDefine(tagQBDefineStruct* define, void* list)
{
    static_cast<std::vector<std::string>*>(list)->push_back(std::to_string(define->Number) + ":" +
                                                            plat::Cp950ToUtf8(define->Name));
}

void CollectCode(records::TQuoteSymbolRecord* symbol, void* list)
{
    // A null symbol becomes the text "null", so a test fails with a readable difference instead of
    // a crash.
    static_cast<std::vector<std::string>*>(list)->push_back(symbol ? symbol->Key.sno : "null");
}

std::vector<std::string> Items(TLoadFileObj& board)
{
    std::vector<std::string> items;
    board.ListItems(CollectDefine, &items);
    return items;
}

// A refused index yields the single entry "false", which keeps it apart from a valid board without
// symbols, where the vector is empty. The index counts the listed boards, not the numbers in the
// file: with boards 0 and 2 in use, index 1 is board 2.
std::vector<std::string> Codes(TLoadFileObj& board, int index)
{
    std::vector<std::string> codes;
    if (!board.ListSymbols(CollectCode, index, &codes))
        codes.push_back("false");
    return codes;
}

// The stand-in quote library with a few stocks, a prefix search and an on-line state.
struct BoardFileFixture : ::testing::Test {
    plat::test::TempAppRoot root;
    FakeQuoteLibrary fake;
    records::TQuoteSymbolRecord stocks[4];
    // Static because the capture-less lambda put into pricelink::OnLine cannot reach a fixture
    // object. It stays true throughout these tests.
    inline static bool online = true;

    BoardFileFixture()
    {
        g_notices.clear();
        const char* codes[] = {"2330", "2317", "1101", "2303"};
        for (int i = 0; i < 4; ++i) {
            InitSymbol(stocks[i], 1, codes[i]);
            stocks[i].flag = 1;
            fake.symbols.push_back(&stocks[i]);
        }
        // Calls back for each stock whose code starts with the text, in the order 2330, 2317,
        // 1101, 2303. "230" therefore finds just 2303 and "233" just 2330, while an empty text
        // would match all four.
        pricelink::SymbolBoard = [](TItemCallback callback, const char* text, void* data) -> BYTE {
            for (records::TQuoteSymbolRecord* s : FakeQuoteLibrary::Current()->symbols)
                if (std::strncmp(s->Key.sno, text, std::strlen(text)) == 0)
                    callback(s, data);
            return 1;
        };
        pricelink::OnLine = []() -> BYTE { return online ? 1 : 0; };
    }
    ~BoardFileFixture() override
    {
        pricelink::SymbolBoard = nullptr;
        pricelink::OnLine = nullptr;
    }
    // Rewriting a file does not change a board that has already read it; the tests depend on this
    // and call ReloadIfKind when the new text should count.
    void WriteBoard(const std::string& file, const std::string& text)
    {
        root.Write("ChildForms/TickerWall/AllBoard/" + file, text);
    }
};

// A file of three boards, the second not in use.
const char* const kThreeBoards = "[Head]\ncCount=3\ncName_0=B0\ncName_1=B1\ncName_2=B2\n"
                                 "[B0]\ncName=甲\niIndex=0\nbTag=1\ncList=L0\n"
                                 "[B1]\ncName=乙\niIndex=1\nbTag=0\ncList=L1\n"
                                 "[B2]\ncName=丙\niIndex=2\nbTag=1\ncList=L2\n"
                                 "[L0]\nItem_000=1,0,2330\nNote=x\nItem_001=NULL\n"
                                 "[L1]\nItem_000=1,0,2317\n"
                                 "[L2]\nItem_000=1,0,2330\nItem_005=1,0,2330\nItem_006=1,0,230\n";

} // namespace

using BoardFiles = BoardFileFixture;

TEST_F(BoardFiles, BoardsTheirNumbersAndSymbols)
{
    WriteBoard("INVEST.ini", kThreeBoards);
    TInvestObj board(nullptr, RecordNotice);
    EXPECT_EQ((std::vector<std::string>{"0:甲", "2:丙"}), Items(board)) << "a board whose bTag is false still counts";
    EXPECT_EQ(std::vector<std::string>{"2330"}, Codes(board, 0)) << "Note is no item, NULL too few parts";
    EXPECT_EQ((std::vector<std::string>{"2330", "2303"}), Codes(board, 1))
        << "a repeated symbol once; \"230\" is the first symbol SymbolBoard lists for it";
    EXPECT_EQ(std::vector<std::string>{"false"}, Codes(board, 2));
    EXPECT_EQ(std::vector<std::string>{"false"}, Codes(board, -1));
    EXPECT_FALSE(board.IsSymbolsMissing());
    // Unlike the index given to Codes, the argument here is the board's number in the file: 2
    // finds B2, the second board listed, and 1 finds nothing because B1 is not in use.
    ASSERT_NE(nullptr, board.FindItemData(2));
    EXPECT_STREQ("B2", board.FindItemData(2)->SectionName);
    EXPECT_STREQ("INVEST", board.FindItemData(2)->KindName);
    EXPECT_EQ(nullptr, board.FindItemData(1));
}

TEST_F(BoardFiles, OutsideInputLimits)
{
    // Four boards, each probing one limit: P has a list that is too long, the second a section
    // name of 256 characters, Q a cList of 256 characters, and R a 60-byte caption plus item codes
    // that are short, over-long or unknown. P and Q have no cName, so their captions are listed
    // empty.
    std::string text = "[Head]\ncCount=4\ncName_0=P\ncName_1=" + std::string(256, 'S') +
        "\ncName_2=Q\ncName_3=R\n[P]\nbTag=1\ncList=LP\n[Q]\nbTag=1\ncList=" + std::string(256, 'L') +
        "\n[R]\nbTag=1\ncName=" + std::string(60, 'c') +
        "\ncList=LR\n[LR]\nItem_000=1,0,233\n"
        "Item_001=1,0,23300000000000000000\nItem_002=1,0,NOSUCH\n[LP]\n";
    // Keys 0 to 999 all name 2330, which collapses to one symbol, and key 1000 names 2317. A
    // second code in the listing would thus show that the 1,001st key had been read.
    for (int i = 0; i < 1001; ++i) {
        char line[48];
        std::snprintf(line, sizeof line, "Item_%03d=1,0,%s\n", i, i == 1000 ? "2317" : "2330");
        text += line;
    }
    // Sections with the over-long names really exist and hold usable data, so it is their length,
    // not a missing section, that keeps them out of the listing.
    text += "[" + std::string(256, 'S') + "]\nbTag=1\ncList=LP\n[" + std::string(256, 'L') + "]\nItem_000=1,0,2330\n";
    WriteBoard("INVEST.ini", text);
    TInvestObj board(nullptr, RecordNotice);
    EXPECT_EQ((std::vector<std::string>{"0:", "2:", "3:" + std::string(60, 'c')}), Items(board))
        << "a section name of 256 characters names nothing";
    EXPECT_EQ(std::vector<std::string>{"2330"}, Codes(board, 0)) << "the key after the first 1,000 is not read";
    EXPECT_EQ(std::vector<std::string>{}, Codes(board, 1)) << "an over-long cList names no section";
    EXPECT_EQ(std::vector<std::string>{"2330"}, Codes(board, 2)) << "a 20-byte code is never cut into 2330";
    EXPECT_TRUE(board.IsSymbolsMissing());
    // The record TileBank gets carries 39 bytes of the caption.
    EXPECT_EQ(std::string(39, 'c'), board.FindItemData(3)->SourceTag);
    // A count above what "Head" names reads only the boards it names.
    WriteBoard("INVEST.ini", "[Head]\ncCount=900\ncName_0=P\n[P]\nbTag=1\n");
    // INVEST answers to kind 8, so this makes the same object read the rewritten file. The count
    // of 900 is under the limit and is accepted, though a single name is given.
    board.ReloadIfKind(8);
    EXPECT_EQ(std::vector<std::string>{"0:"}, Items(board));
}

// A board list (a package may bring one) whose count no strip could show is refused whole, named,
// without a record a number: a 3,000,000 bound took some 300 MB and 2,000,000,000 all memory.
using HostileSettingsPaths = BoardFileFixture;

TEST_F(HostileSettingsPaths, BoardListsWithHugeCountsAreRefusedNamingTheFile)
{
    struct rusage usage { };
    getrusage(RUSAGE_SELF, &usage);
    // ru_maxrss is the highest resident size the process has reached so far, in kilobytes on
    // Linux, and it never falls. The difference taken after the loop therefore shows a new peak,
    // held below 64 * 1024 KB, or 64 MB.
    const long peakBefore = usage.ru_maxrss;
    // The first two counts are huge, with a last name far out at 2999999 or at the very end of the
    // range; the third is one above the limit. In each case cName_0 is a valid board, so an empty
    // listing means the whole file was refused.
    for (const char* head : {"cCount=2000000000\ncName_0=P\ncName_2999999=P",
                             "cCount=2000000000\ncName_0=P\ncName_1999999999=P", "cCount=1001\ncName_0=P"}) {
        WriteBoard("PROFIL.ini", std::string("[Head]\n") + head + "\n[P]\ncName=甲\nbTag=1\n");
        TProfileObj profile(nullptr, RecordNotice, false);
        EXPECT_TRUE(Items(profile).empty()) << head;
        EXPECT_NE(profile.Refusal().find(root.Path() + "ChildForms/TickerWall/AllBoard/PROFIL.ini"), std::string::npos)
            << profile.Refusal();
        EXPECT_NE(profile.Refusal().find("超過上限 1000"), std::string::npos) << profile.Refusal();
    }
    getrusage(RUSAGE_SELF, &usage);
    EXPECT_LT(usage.ru_maxrss - peakBefore, 64 * 1024) << "peak resident KB grew";

    // With a count of 1000 the numbers run from 0 to 999, so the one name given sits in the last
    // possible place.
    WriteBoard("PROFIL.ini", "[Head]\ncCount=1000\ncName_999=P\n[P]\ncName=甲\nbTag=1\n");
    TProfileObj profile(nullptr, RecordNotice, false);
    EXPECT_EQ(std::vector<std::string>{"999:甲"}, Items(profile)) << "the limit itself is read";
    EXPECT_EQ("", profile.Refusal());
}

TEST_F(BoardFiles, ReloadByKindAndTheFileOfThePositionBoard)
{
    WriteBoard("PROFIL.ini", kThreeBoards);
    WriteBoard("SELECTION.ini", kThreeBoards);
    TProfileObj profile(nullptr, RecordNotice, false);
    TUKProfileObj self(nullptr, RecordNotice);
    TSelectionObj selection(nullptr, RecordNotice);
    // Both files change after the boards were built. A board that reads again would drop from two
    // items to one or none, which makes any unwanted reload visible.
    WriteBoard("PROFIL.ini", "[Head]\ncCount=1\ncName_0=B\n[B]\ncName=新\nbTag=1\n");
    WriteBoard("SELECTION.ini", "[Head]\ncCount=0\n");
    for (TLoadFileObj* board : {static_cast<TLoadFileObj*>(&profile), static_cast<TLoadFileObj*>(&self),
                                static_cast<TLoadFileObj*>(&selection)})
        board->ReloadIfKind(7);
    // Kind 7 belongs to none of the three boards, so nothing is reported and the profile board
    // still shows the two items of the old file.
    EXPECT_TRUE(g_notices.empty());
    EXPECT_EQ(2u, Items(profile).size());
    for (TLoadFileObj* board : {static_cast<TLoadFileObj*>(&profile), static_cast<TLoadFileObj*>(&self),
                                static_cast<TLoadFileObj*>(&selection)})
        board->ReloadIfKind(6);
    EXPECT_EQ((std::vector<std::pair<int, int>>{{6, 1}}), g_notices) << "only the board named PROFILE";
    EXPECT_EQ(std::vector<std::string>{"0:新"}, Items(profile));
    // This board reads the profile file too, yet kind 6 leaves it with the old two boards; the
    // kind decides, not the file.
    EXPECT_EQ(2u, Items(self).size());
    EXPECT_EQ(2u, Items(selection).size());

    // A quote notice asks for the symbols again; a file-defined board's kind rides along.
    g_notices.clear();
    // Two messages are sent and one notice is expected. Its type is 0, where the reload above
    // reported type 1.
    SendMessage(profile.NoticeWindow(), WM_QUOTEUPDATE, 0, QuoteNotice(10, 3));
    SendMessage(profile.NoticeWindow(), WM_QUOTEUPDATE, 0, QuoteNotice(9, 7));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{6, 0}}), g_notices);
}

// TileBank's stand-in, loaded from the root's CommonLib as the boards load it.
struct TileBankBoards : BoardFileFixture {
    HMODULE bank = 0;
    std::int32_t (*fireChange)(TBoardNotice*) = nullptr;
    std::int32_t (*fireReadAgain)(std::int32_t) = nullptr;
    std::int32_t (*openCount)() = nullptr;
    void (*setCloud)(const TList*) = nullptr;

    void SetUp() override
    {
        // The copied file ends in .so while the load below asks for the .dll name; the platform
        // layer's LoadLibrary resolves one to the other.
        ASSERT_TRUE(root.CopyFromBuildRoot("CommonLib/TileBank.so"));
        bank = LoadLibrary((root.Path() + "CommonLib/TileBank.dll").c_str());
        ASSERT_NE(0u, bank);
        fireChange = reinterpret_cast<decltype(fireChange)>(GetProcAddress(bank, "TileBankFireBoardChange"));
        fireReadAgain = reinterpret_cast<decltype(fireReadAgain)>(GetProcAddress(bank, "TileBankFireReadAgain"));
        openCount = reinterpret_cast<decltype(openCount)>(GetProcAddress(bank, "TileBankOpenBoardCount"));
        setCloud = reinterpret_cast<decltype(setCloud)>(GetProcAddress(bank, "TileBankSetCloudProfileSymbols"));
        // Checked together before any test body runs, so the tests can call the four functions
        // without testing them for null.
        ASSERT_TRUE(fireChange && fireReadAgain && openCount && setCloud);
    }
    void TearDown() override
    {
        // TearDown runs even when an assertion in SetUp has failed, hence both null checks. A
        // cloud list passed in by a test is a local of that test and is already gone here, so the
        // setting is taken back before the library is released.
        if (setCloud)
            setCloud(nullptr);
        if (bank)
            FreeLibrary(bank);
    }
};

// A board notice together with the symbol list it points to. record.List holds the address of the
// object's own symbols member, so an Update must stay alive while its record is in use, and a copy
// would still point at the list of the original. The names are copied without a length check and
// must fit the record's fields.
struct Update {
    TBoardNotice record{};
    TList symbols;
    Update(const char* kind, int index, const char* section, std::vector<records::TQuoteSymbolRecord*> list)
    {
        std::strcpy(record.KindName, kind);
        std::strcpy(record.SectionName, section);
        std::strcpy(record.SourceTag, section);
        std::strcpy(record.ListSection, "NULL");
        record.BoardNo = index;
        record.Flag = 1;
        for (records::TQuoteSymbolRecord* s : list)
            symbols.Add(s);
        record.List = &symbols;
    }
};

// TileBank adds a self-edited board to the profile board file only when the file's count is one
// the boards read: a hostile count is refused at once, naming the file, which stays as it was
// (the search of the file's names went up to the count, two thousand million reads).
TEST_F(HostileSettingsPaths, TheSelfEditedBoardIsNotAddedToAFileOfTooManyBoards)
{
    // This test uses the plain board fixture, so it loads the library itself and has to release it
    // at the end.
    ASSERT_TRUE(root.CopyFromBuildRoot("CommonLib/TileBank.so"));
    HMODULE bank = LoadLibrary((root.Path() + "CommonLib/TileBank.dll").c_str());
    ASSERT_NE(0u, bank);
    auto save = reinterpret_cast<std::int32_t (*)(std::int32_t, void*)>(GetProcAddress(bank, "SaveBoardToFile"));
    auto log = reinterpret_cast<const char* (*)(bool)>(GetProcAddress(bank, "TileBankNoticeLog"));
    ASSERT_TRUE(save && log);
    const std::string path = root.Path() + "ChildForms/TickerWall/AllBoard/PROFIL.ini";
    Update group("PROFILE", 3, "G3", {&stocks[0]});
    for (const char* count : {"2000000000", "1001"}) {
        const std::string text = std::string("[Head]\ncCount=") + count + "\ncName_0=P\n[P]\ncName=甲\nbTag=1\n";
        WriteBoard("PROFIL.ini", text);
        log(true);
        // A walk through two thousand million names could not finish within the second allowed.
        // The steady clock keeps the measurement independent of changes to the system time.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(0, save(6, &group.record)) << count;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << count;
        EXPECT_EQ(text, root.Read("ChildForms/TickerWall/AllBoard/PROFIL.ini")) << count;
        const std::string said = log(true);
        EXPECT_NE(said.find("看板檔 " + path + " 的看板數 " + count + " 超過上限 1000"), std::string::npos) << said;
    }
    // At the limit the board is added.
    WriteBoard("PROFIL.ini", "[Head]\ncCount=1000\ncName_0=P\n[P]\ncName=甲\nbTag=1\n");
    // The limit applies to the count found in the file, so 1000 is still accepted. The new board
    // takes the number after 999, hence cName_1000, even though most of the lower numbers have no
    // name.
    EXPECT_EQ(1, save(6, &group.record));
    EXPECT_NE(root.Read("ChildForms/TickerWall/AllBoard/PROFIL.ini").find("cName_1000=G3"), std::string::npos);
    FreeLibrary(bank);
}

TEST_F(TileBankBoards, BoardUpdatesAndTheCloudList)
{
    WriteBoard("PROFIL.ini", kThreeBoards);
    TList cloud;
    cloud.Add(&stocks[3]);
    // Set before the boards are built, because the first listing already expects the cloud entry.
    setCloud(&cloud);
    {
        TProfileObj profile(nullptr, RecordNotice, true);
        TUKProfileObj self(nullptr, RecordNotice);
        EXPECT_EQ(2, openCount());
        // The cloud entry comes after the two file boards and shows 2 as its list position, while
        // the 2 of the board before it is its number in the file. Index 2 in the calls to Codes is
        // therefore the cloud entry.
        EXPECT_EQ((std::vector<std::string>{"0:甲", "2:丙", "2:雲端自選"}), Items(profile));
        EXPECT_EQ(std::vector<std::string>{"2303"}, Codes(profile, 2)) << "the cloud list while on line";
        EXPECT_STREQ("CloudProfile", profile.CloudDefinition()->Record.SectionName);

        // 999 changes only the cloud entry, and the owner hears of it either way.
        Update cloudChange("PROFILE", 999, "X", {&stocks[1], &stocks[1], &stocks[2]});
        // The result 2 matches the two boards registered with the library.
        EXPECT_EQ(2, fireChange(&cloudChange.record));
        EXPECT_EQ((std::vector<std::string>{"2317", "1101"}), Codes(profile, 2)) << "repeats removed";
        EXPECT_EQ(std::vector<std::string>{"2330"}, Codes(profile, 0));
        EXPECT_EQ(std::vector<std::string>{"2330"}, Codes(self, 0)) << "999 matches no self-edited board";
        // Kind 6 comes from the profile board and kind 19 from the self-edited one, which reports
        // although none of its symbols changed.
        EXPECT_EQ((std::vector<std::pair<int, int>>{{6, 0}, {19, 0}}), g_notices);

        // "PROFILE" reaches the self-edited board at an equal iIndex only, and never appends.
        g_notices.clear();
        Update group("PROFILE", 2, "G2", {&stocks[2]});
        // BoardNo 2 equals the iIndex of B2, the second board listed, so Codes at index 1 goes
        // from 2330 and 2303 to 1101 while index 0 keeps 2330.
        fireChange(&group.record);
        EXPECT_EQ(std::vector<std::string>{"1101"}, Codes(self, 1));
        EXPECT_EQ(std::vector<std::string>{"2330"}, Codes(self, 0));
        Update stranger("PROFILE", 7, "G7", {&stocks[2]});
        // No board has iIndex 7. The profile board grows from three entries to four, counting the
        // cloud entry; the self-edited board keeps its two.
        fireChange(&stranger.record);
        EXPECT_EQ(2u, Items(self).size());
        EXPECT_EQ(4u, Items(profile).size()) << "the profile board appends the unknown board";
        Update negative("PROFILE", -1, "G", {&stocks[2]});
        g_notices.clear();
        fireChange(&negative.record);
        EXPECT_TRUE(g_notices.empty()) << "a negative iIndex is no update";

        // Read-again: only the kind's own board.
        fireReadAgain(7);
        EXPECT_TRUE(g_notices.empty());
        fireReadAgain(19);
        EXPECT_EQ((std::vector<std::pair<int, int>>{{19, 1}}), g_notices);
    }
    // The inner block has destroyed both boards while the library is still loaded, which is what
    // allows the count to be read afterwards.
    EXPECT_EQ(0, openCount()) << "destruction closes the registration";
}

TEST_F(TileBankBoards, PositionUpdatesReplaceEveryEntry)
{
    TPostionObj position(nullptr, RecordNotice);
    // No board file is written in this test, so the single entry checked below can come from the
    // updates alone.
    Update first("POSITION", 1, "RESERVE_1", {&stocks[0]});
    fireChange(&first.record);
    Update second("POSITION", 5, "RESERVE_5", {&stocks[1], &stocks[2]});
    fireChange(&second.record);
    ASSERT_EQ(1u, position.Entries().size()) << "one entry, replaced whatever its iIndex";
    EXPECT_STREQ("RESERVE_5", position.Entries()[0]->Record.SectionName);
    EXPECT_EQ(2, position.Entries()[0]->Symbols.Count());
}

// ---- the writers ----

// The file as Python's configparser reads it: "[section] key=value" lines, sections and keys in
// file order (keys lower-cased by configparser).
std::string ReadBack(const std::string& path)
{
    // In strict mode configparser fails on a repeated section or key, and 2>&1 carries its error
    // text into the result, so a malformed file shows up in the comparison. The path stands
    // between single quotes in the shell command and must not contain one itself.
    const std::string command = "python3 -c 'import configparser,sys\n"
                                "c=configparser.RawConfigParser(strict=True,interpolation=None)\n"
                                "c.read(sys.argv[1],encoding=\"utf-8\")\n"
                                "for s in c.sections():\n"
                                " print(\"[\"+s+\"]\",\" \".join(k+\"=\"+v for k,v in c.items(s)))' '" +
        path + "' 2>&1";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        // A line longer than the buffer arrives in several pieces and is joined by the appending.
        // If the pipe cannot be opened the function returns an empty string.
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

using BoardWriters = BoardFileFixture;

// The repeated text may be a character of several UTF-8 bytes, which the fill constructor of
// std::string cannot repeat. A count of zero or less gives an empty string.
std::string Repeat(const std::string& text, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += text;
    return out;
}

TEST_F(BoardWriters, ProfileGroupsFilledInTurn)
{
    if (std::system("python3 -c 'import configparser' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed";
    struct Case {
        int count, maximum;
        const char* expected;
    };
    // Five symbols are saved each time. Two groups of at most 2 take four and the fifth, 9999, is
    // dropped; five groups of 2 are filled 2, 2 and 1, and the remaining two are not written; a
    // maximum of 0 sets no limit, so all five go into the first group.
    const Case cases[] = {
        {2, 2,
         "[Head] ccount=2 cname_0=G0 cwhichkind=PROFILE\n[G0] btag=1 clist=SymList_0\n"
         "[SymList_0] item_000=1,0,2330 item_001=1,0,2317 scount=2\n[FreeBoard_1] clist=SymList_1\n"
         "[SymList_1] item_000=1,0,1101 item_001=1,0,2303 scount=2\n"},
        {5, 2,
         "[Head] ccount=5 cname_0=G0 cwhichkind=PROFILE\n[G0] btag=1 clist=SymList_0\n"
         "[SymList_0] item_000=1,0,2330 item_001=1,0,2317 scount=2\n[FreeBoard_1] clist=SymList_1\n"
         "[SymList_1] item_000=1,0,1101 item_001=1,0,2303 scount=2\n[FreeBoard_2] clist=SymList_2\n"
         "[SymList_2] item_000=1,0,9999 scount=1\n"},
        {2, 0,
         "[Head] ccount=2 cname_0=G0 cwhichkind=PROFILE\n[G0] btag=1 clist=SymList_0\n"
         "[SymList_0] item_000=1,0,2330 item_001=1,0,2317 item_002=1,0,1101 item_003=1,0,2303 item_004=1,0,9999 "
         "scount=5\n"},
    };
    for (const Case& c : cases) {
        // Written anew for each case, so that no FreeBoard or SymList section of the case before
        // is left in the file.
        WriteBoard("PROFIL.ini", "[Head]\ncCount=" + std::to_string(c.count) + "\ncName_0=G0\n[G0]\nbTag=1\n");
        TProfileObj profile(nullptr, RecordNotice, false);
        g_notices.clear();
        // The items are separated by colons and stored as given: 9999 is no stock of the fixture
        // and is still written, whereas the selection writer below leaves out a code it cannot
        // find.
        TLoadFileObj::SaveProfileSymbols(&profile, 0, "1,0,2330:1,0,2317:1,0,1101:1,0,2303:1,0,9999", c.maximum,
                                         root.Path());
        EXPECT_EQ(c.expected, ReadBack(root.Path() + "ChildForms/TickerWall/AllBoard/PROFIL.ini"))
            << c.count << " groups, at most " << c.maximum;
        EXPECT_EQ((std::vector<std::pair<int, int>>{{6, 1}}), g_notices);
        EXPECT_EQ(1u, Items(profile).size()) << "FreeBoard_1 has no name in Head: it is not read back";
    }
    // No boards: nothing written, not even the kind.
    WriteBoard("PROFIL.ini", "[Head]\ncCount=0\n");
    TProfileObj profile(nullptr, RecordNotice, false);
    TLoadFileObj::SaveProfileSymbols(&profile, 0, "1,0,2330", 2, root.Path());
    EXPECT_EQ("[Head] ccount=0\n", ReadBack(root.Path() + "ChildForms/TickerWall/AllBoard/PROFIL.ini"));
}

TEST_F(BoardWriters, SelectionRingCaptionAndFilter)
{
    if (std::system("python3 -c 'import configparser' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed";
    const std::string path = root.Path() + "ChildForms/TickerWall/AllBoard/SELECTION.ini";
    WriteBoard("SELECTION.ini",
               "[Head]\ncCount=3\ncName_0=SelectBoard_0\ncName_1=SelectBoard_1\n"
               "cName_2=SelectBoard_2\n[SelectBoard_0]\ncName=old0\ncList=SymList_0\nbTag=1\n"
               "[SymList_0]\nsCount=1\nItem_000=1,0,2317\n"
               "[SelectBoard_1]\ncName=old1\ncList=SymList_1\nbTag=1\n"
               "[SymList_1]\nsCount=2\nItem_000=1,0,1101\nItem_001=1,0,2303\n"
               "[SelectBoard_2]\ncName=old2\ncList=NULL\nbTag=1\n");
    TSelectionObj selection(nullptr, RecordNotice);
    // The caption contains the time of saving down to the minute, so the clock is fixed to make it
    // predictable.
    plat::SetFixedNow(EncodeDateTime(2026, 3, 3, 9, 5, 30, 0));
    // An empty text stores nothing but the kind.
    EXPECT_EQ(-1, TLoadFileObj::SaveSelectionBoard(&selection, 10, "", root.Path(), "漲停"));
    // Looks for the start of the file alone: the kind has been added to Head, and the first board
    // still has its old caption and list.
    EXPECT_NE(std::string::npos,
              ReadBack(path).find("[Head] ccount=3 cname_0=SelectBoard_0 cname_1=SelectBoard_1 cname_2=SelectBoard_2 "
                                  "cwhichkind=SELECTION\n[SelectBoard_0] "
                                  "cname=old0 clist=SymList_0 btag=1\n"));
    EXPECT_EQ(0, TLoadFileObj::SaveSelectionBoard(&selection, 10, "2330:NOSUCH:2317", root.Path(), "漲停\r\n[X]"));
    // Given back before the checks, so the fixed time does not carry over into code that runs
    // later.
    plat::ClearFixedNow();
    // The oldest board, old2, falls out; old1 moves to place 2 and old0 to place 1, each with its
    // symbols copied into the list of the new place. The lists appear in the order 2, 1, 0, which
    // fits a move from the far end, where no list is overwritten before it has been copied. NOSUCH
    // is left out without a gap in the Item numbers.
    EXPECT_EQ("[Head] ccount=3 cname_0=SelectBoard_0 cname_1=SelectBoard_1 cname_2=SelectBoard_2 cwhichkind=SELECTION\n"
              "[SelectBoard_0] cname=選股:漲停[X]  03/03 09:05 (日) clist=SymList_0 btag=1 filter=漲停[X] period=10\n"
              "[SelectBoard_1] cname=old0 clist=SymList_1 btag=1\n"
              "[SelectBoard_2] cname=old1 clist=SymList_2 btag=1\n"
              "[SymList_2] scount=2 item_000=1,0,1101 item_001=1,0,2303\n"
              "[SymList_1] scount=1 item_000=1,0,2317\n"
              "[SymList_0] item_000=1,0,2330 item_001=1,0,2317 scount=2\n",
              ReadBack(path))
        << "the ring moved 1 to 2 and 0 to 1; a line break in the filter adds no key";
    EXPECT_EQ(10, TLoadFileObj::ReadSelectBoardPeriod(&selection, 0, root.Path()));
    // Board 1 is the moved old0, which never had a period, so the answer is -1.
    EXPECT_EQ(-1, TLoadFileObj::ReadSelectBoardPeriod(&selection, 1, root.Path()));
    ASSERT_EQ(3u, Items(selection).size());
    EXPECT_EQ("0:選股:漲停[X]  03/03 09:05 (日)", Items(selection)[0]);
    EXPECT_EQ((std::vector<std::string>{"2330", "2317"}), Codes(selection, 0));

    // The caption keeps 39 bytes of code page 950 and whole characters.
    plat::SetFixedNow(EncodeDateTime(2026, 3, 3, 9, 5, 30, 0));
    // In code page 950 the prefix takes 5 bytes and the A one more, 6 in all. Sixteen two-byte
    // characters bring that to 38, and the seventeenth would need bytes 39 and 40, so it is
    // dropped whole and nothing of the date and time is left.
    EXPECT_EQ(0, TLoadFileObj::SaveSelectionBoard(&selection, 9, "2330", root.Path(), "A" + Repeat("長", 17)));
    plat::ClearFixedNow();
    ASSERT_FALSE(Items(selection).empty());
    EXPECT_EQ("0:選股:A" + Repeat("長", 16), Items(selection)[0]) << "39 bytes would end inside a character";
}

} // namespace loadfileobj_test
