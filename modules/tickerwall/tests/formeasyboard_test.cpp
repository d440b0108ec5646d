// The easy board as a real widget over symbols of the loopback test quote server: pages of tiles
// and of list rows, paging past the ends, the empty board, flashes on a volume change timed on
// the driven clock (and none without one), the list rows' own flash states on a short page, the
// click and double-click fields, the text rules (thousands separators, sub-second time, change
// percent, change colours) and the two views' screenshots.
#include "modules/tickerwall/shared/formeasyboard.h"
#include "common/quotes/symbol.h"
#include "platform/core/namedlock.h"
#include "testsupport/quotelink.h"

#include "common/bindings/quoteinterface.h"
#include "common/quotes/symbolfields.h"
#include "common/records/quoterecords.h"
#include "components/colorbutton.h"
#include "components/forms/formbuilder.h"
#include "modules/tickerwall/tests/fakepricelink.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/label.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <QtGui/QFontMetrics>
#include <QtWidgets/QApplication>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace formeasyboard_test {

namespace fs = std::filesystem;
using plat::test::PumpUntil;
using plat::test::QuoteLoginScript;
using plat::test::QuoteServer;

namespace {

const std::string g_linkAppRoot = std::getenv("VANTORO_APP_ROOT") ? std::getenv("VANTORO_APP_ROOT") : "";

fs::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return fs::path(libs ? libs : "libs").parent_path();
}

// The pixel height of the board's font at a point size (as the board measures its tiles).
int FontHeight(int points)
{
    QFont font(QString::fromUtf8("微軟正黑體"));
    font.setPointSize(points);
    font.setBold(true);
    return QFontMetrics(font).height();
}

const char* const kNames[] = {"台積電", "鴻海",       "聯發科", "台達電", "中華電", "富邦金", "國泰金",
                              "聯電",   "日月光投控", "統一",   "大立光", "台塑",   "南亞",   "中鋼",
                              "長榮",   "陽明",       "萬海",   "華碩",   "廣達",   "緯創",   "和碩",
                              "兆豐金", "玉山金",     "元大金", "中信金"};

struct EasyBoardLink : ::testing::Test, plat::test::QuoteLink {
    plat::test::TempAppRoot root;
    QuoteServer server;
    std::vector<records::TQuoteSymbolRecord*> symbols;

    void SetUp() override
    {
        ASSERT_FALSE(g_linkAppRoot.empty());
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        QuoteLoginScript script;
        script.exchanges = {1};
        script.tradeDate = 20260310;
        server.ServeLogins(script);
        ASSERT_NO_FATAL_FAILURE(OpenQuoteLink(g_linkAppRoot, server));
        std::string frames;
        for (int i = 0; i < 25; ++i)
            frames +=
                QuoteServer::TextFrame(1, "0", 9, 16,
                                       "cnt=1,exc=1,sexc=" + std::string(i % 5 == 4 ? "4" : "1") + ",sno=" + Code(i) +
                                           ",flag=1,name=" + plat::Utf8ToCp950(kNames[i]) + ",");
        frames += QuoteServer::TextFrame(1, "0", 9, 16, "cnt=-1,exc=1,xtime=20260310080000,");
        ASSERT_TRUE(server.Send(frames));
        ASSERT_TRUE(PumpUntil([&] { return Symbol(Code(24)) != nullptr; }));
        for (int i = 0; i < 25; ++i)
            symbols.push_back(Symbol(Code(i)));
    }
    void TearDown() override
    {
        CloseQuoteLink();
        unsetenv("XDG_CONFIG_HOME");
    }
    static std::string Code(int i) { return std::to_string(2300 + i * 7); }
    static records::TQuoteSymbolRecord* Symbol(const std::string& code)
    {
        records::TSymbolKey key{1, 0xFFFF, {}};
        std::strcpy(key.sno, code.c_str());
        return pricelink::FindSymbol(&key);
    }
    // A trade of the symbol: prices in hundredths, and its total volume; waits until the store
    // holds it (the board is handed the update as the grid form would).
    void Trade(int i, int last, int prev, int volume, int high = 0, int low = 0)
    {
        std::string fields = QuoteServer::Field(4, static_cast<std::uint32_t>(last), 4) +
            QuoteServer::Field(5, static_cast<std::uint32_t>(prev), 4) +
            QuoteServer::Field(8, static_cast<std::uint32_t>(volume), 4) + QuoteServer::Field(10, 3, 4) +
            QuoteServer::Field(6, static_cast<std::uint32_t>(last - 5), 4) +
            QuoteServer::Field(7, static_cast<std::uint32_t>(last + 5), 4) + QuoteServer::Field(11, 12, 4) +
            QuoteServer::Field(12, 34, 4) + QuoteServer::Field(15, 93015, 4);
        if (high)
            fields += QuoteServer::Field(2, static_cast<std::uint32_t>(high), 4) +
                QuoteServer::Field(3, static_cast<std::uint32_t>(low), 4);
        records::TQuoteSymbolRecord* record = symbols[static_cast<std::size_t>(i)];
        // The link's frame thread counts a record's updates under the record fields' lock.
        const auto count = [&] {
            TLockGuard held(SymbolRecordFieldsLock());
            return record->UpdateCount;
        };
        const std::uint32_t before = count();
        ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(1, Code(i), 2, fields)));
        ASSERT_TRUE(PumpUntil([&] { return count() != before; }));
    }
    // A board whose grid holds exactly columns x rows tiles of the middle size.
    std::unique_ptr<TFormEasyBoard> TileBoard(int columns, int rows)
    {
        auto board = std::make_unique<TFormEasyBoard>(nullptr);
        const int h = FontHeight(10);
        board->resize(columns * 10 * h + 4, rows * 8 * h + 4 + board->PanelBoardSetup->height());
        board->LoadSymbols(0, symbols);
        board->ShowTileMode(1);
        return board;
    }
};

} // namespace

TEST_F(EasyBoardLink, TilePagesAndPagingPastTheEnds)
{
    auto board = TileBoard(4, 3);
    EXPECT_EQ(std::vector<std::string>{}, formbuilder::UnboundHandlers(board.get())) << "every button is live";
    ASSERT_EQ(12, board->TilesPerPage());
    EXPECT_EQ(3, board->PageCount());
    EXPECT_EQ("Focus", board->ModeText());
    EXPECT_FALSE(board->LabelNoData->isVisible());
    std::vector<int> overflows;
    board->OnPageOverflow = [&](TFormEasyBoard*, int direction) { overflows.push_back(direction); };
    int pageChanges = 0;
    board->OnPageChange = [](void* data, TFormEasyBoard*) { ++*static_cast<int*>(data); };
    board->PageChangeData = &pageChanges;
    board->PriorPage();
    EXPECT_EQ(std::vector<int>{0}, overflows);
    board->NextPage();
    board->NextPage();
    EXPECT_EQ(2, board->CurrentPage());
    EXPECT_EQ("3/3 頁", board->LabelPager->Caption());
    board->NextPage();
    EXPECT_EQ((std::vector<int>{0, 1}), overflows);
    EXPECT_EQ(2, board->CurrentPage()) << "an overflow stays on the last page";
    EXPECT_EQ(2, pageChanges);
    // The last page holds the 25th symbol in its first tile and nothing after it.
    EXPECT_EQ(symbols[24], board->GetSymbolAt(0, 0));
    EXPECT_EQ(nullptr, board->GetSymbolAt(0, 1));
    EXPECT_EQ(nullptr, board->GetSymbolAt(-1, 0));

    // Reloaded to start on the last page (the grid form's page-back overflow).
    board->ReloadSymbols(symbols, true);
    EXPECT_EQ(2, board->CurrentPage());
    // Empty: "(無資料)" and one page.
    board->ReloadSymbols({}, false);
    EXPECT_EQ(1, board->PageCount());
    EXPECT_TRUE(board->LabelNoData->isVisible());
    EXPECT_EQ(nullptr, board->GetSymbolAt(0, 0));
}

TEST_F(EasyBoardLink, AGridSmallerThanOneTileStillHoldsOne)
{
    auto board = std::make_unique<TFormEasyBoard>(nullptr);
    board->resize(60, 70);
    board->LoadSymbols(0, symbols);
    board->ShowTileMode(3);
    EXPECT_EQ(1, board->TilesPerPage());
    EXPECT_EQ(25, board->PageCount());
    EXPECT_EQ(18, board->TileSize()) << "超大 = base + 8";
}

TEST_F(EasyBoardLink, AVolumeChangeFlashesForHalfASecondOnTheDrivenClock)
{
    plat::test::DrivenClock clock;
    auto board = TileBoard(4, 3);
    board->show();
    ASSERT_NO_FATAL_FAILURE(Trade(1, 60000, 59000, 1000));
    board->ReloadSymbols(symbols, false);

    // An update without a volume change: one repaint, no flash.
    std::uint64_t repaints = board->RepaintRequests();
    board->SymbolUpdated(symbols[1]);
    EXPECT_EQ(repaints + 1, board->RepaintRequests());
    EXPECT_EQ(0u, board->SymbolFlashTick(1));
    board->SymbolUpdated(symbols[1]);
    EXPECT_EQ(0u, board->SymbolFlashTick(1));

    // A trade: the tile flashes until its 500 ms are up.
    ASSERT_NO_FATAL_FAILURE(Trade(1, 60100, 59000, 1003));
    board->SymbolUpdated(symbols[1]);
    EXPECT_NE(0u, board->SymbolFlashTick(1));
    clock.Advance(499);
    EXPECT_NE(0u, board->SymbolFlashTick(1));
    repaints = board->RepaintRequests();
    clock.Advance(1);
    EXPECT_EQ(0u, board->SymbolFlashTick(1));
    EXPECT_EQ(repaints + 1, board->RepaintRequests()) << "the flash's end repaints its tile";

    // A symbol off the shown page is not painted.
    repaints = board->RepaintRequests();
    board->SymbolUpdated(symbols[20]);
    EXPECT_EQ(repaints, board->RepaintRequests());
    board->SymbolUpdated(nullptr);
    EXPECT_EQ(repaints, board->RepaintRequests());
}

TEST_F(EasyBoardLink, AShortListPageFlashesItsRowsInTheirOwnStates)
{
    plat::test::DrivenClock clock;
    std::vector<records::TQuoteSymbolRecord*> three(symbols.begin(), symbols.begin() + 3);
    auto board = std::make_unique<TFormEasyBoard>(nullptr);
    const int h = FontHeight(12);
    board->resize(1200, board->PanelBoardSetup->height() + 2 * h + 10 * 4 * h + 2);
    board->LoadSymbols(0, three);
    board->ShowListMode(3, 1);
    board->show();
    ASSERT_EQ(10, board->RowsPerPage());
    EXPECT_EQ(1, board->PageCount());
    EXPECT_EQ("Highlight", board->ModeText());
    EXPECT_EQ(3, board->TimeFormat());

    ASSERT_NO_FATAL_FAILURE(Trade(2, 30000, 30500, 77));
    board->SymbolUpdated(three[2]);
    EXPECT_NE(0u, board->RowFlashTick(3)) << "the third symbol's row";
    EXPECT_EQ(0u, board->RowFlashTick(1));
    clock.Advance(500);
    EXPECT_EQ(0u, board->RowFlashTick(3));

    // Clicks hand on the column's field: last, bid and ask, 0 elsewhere; the captions are no symbol.
    std::vector<std::pair<records::TQuoteSymbolRecord*, int>> clicks;
    board->OnSymbolDblClick = [&](TFormEasyBoard*, records::TQuoteSymbolRecord* r, int field) {
        clicks.emplace_back(r, field);
    };
    for (int column : {0, 1, 3, 4})
        board->BoardGrid->OnDblClickCell(board->BoardGrid, 2, column);
    board->BoardGrid->OnDblClickCell(board->BoardGrid, 0, 1);
    board->BoardGrid->OnDblClickCell(board->BoardGrid, 5, 1); // an empty row
    const std::vector<std::pair<records::TQuoteSymbolRecord*, int>> expected = {
        {three[1], 0}, {three[1], fields::LAST}, {three[1], fields::BID}, {three[1], fields::ASK}};
    EXPECT_EQ(expected, clicks);
}

TEST_F(EasyBoardLink, SizeAndTimeButtonsTellTheirChanges)
{
    auto board = TileBoard(4, 3);
    std::vector<std::pair<bool, bool>> changes;
    board->OnStyleChange = [&](TFormEasyBoard*, bool size, bool time) { changes.emplace_back(size, time); };
    board->ShowListMode(1, 2); // from code: the board's own settings, told nevertheless
    changes.clear();
    board->ButtonGrande->OnClick(board->ButtonGrande); // the same choice: nothing told
    board->ButtonShort->OnClick(board->ButtonShort);
    board->ButtonNanoSec->OnClick(board->ButtonNanoSec);
    board->ButtonNanoSec->OnClick(board->ButtonNanoSec);
    EXPECT_EQ((std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}), changes);
    EXPECT_EQ(0, board->SizeChoice());
    EXPECT_EQ(10, board->ListSize()) << "小 = base - 2";
    EXPECT_EQ(3, board->TimeFormat());
}

TEST(EasyBoardTexts, SeparatorsTimesPercentsAndColours)
{
    struct Case {
        const char* text;
        const char* shown;
    } separators[] = {{"1234567.5", "1,234,567.5"},
                      {"123", "123"},
                      {"-1234", "-1,234"},
                      {"123456", "123,456"},
                      {"1234", "1,234"},
                      {"--", "--"},
                      {"0.0012", "0.0012"},
                      {"+1000.25", "+1,000.25"},
                      {"0001234", "0001,234"},
                      {"999.99", "999.99"}};
    for (const Case& c : separators)
        EXPECT_EQ(c.shown, AddThousandsSeparators(c.text)) << c.text;

    records::TQuoteSymbolRecord record{};
    boardtest::InitSymbol(record, 1, "2330");
    record.TTIME = 93015;
    record.Value21 = 123456789;
    const char* const times[] = {"09:30:15", "09:30:15.123", "09:30:15.123'456", "09:30:15.123'456'789", "09:30:15"};
    for (int format = 0; format <= 4; ++format)
        EXPECT_EQ(times[format], FormatTradeTime(&record, format)) << format;
    EXPECT_EQ("", FormatSubSecond(nullptr, 3));

    EXPECT_EQ("--%", EasyBoardPercentText("--", true));
    EXPECT_EQ("--", EasyBoardPercentText("--", false));
    EXPECT_EQ("1.25%", EasyBoardPercentText("1.25", false));
    EXPECT_EQ(TColor(0xFF), EasyBoardChangeColor(1.5));
    EXPECT_EQ(TColor(0xFFFFFF), EasyBoardChangeColor(0));
    EXPECT_EQ(TColor(0xFF00), EasyBoardChangeColor(-2));
    EXPECT_EQ(TColor(0xFF00), EasyBoardChangeColor(std::nan(""))) << "no change value draws green";
}

TEST_F(EasyBoardLink, ScreenshotsOfBothViews)
{
    // Prices on the first page: rising, falling, unchanged, one at its limit, one without trades.
    const int prices[][3] = {{60000, 59000, 1000},  {10450, 10500, 2000}, {98000, 98000, 300},
                             {55000, 50000, 12345}, {2350, 2400, 88},     {45600, 45000, 600},
                             {5520, 5510, 1},       {4830, 4900, 92000},  {12900, 12600, 700}};
    for (int i = 0; i < 9; ++i)
        ASSERT_NO_FATAL_FAILURE(
            Trade(i, prices[i][0], prices[i][1], prices[i][2], prices[i][0] + 100, prices[i][0] - 100));
    plat::test::DrivenClock clock;
    auto board = TileBoard(4, 3);
    board->show();
    ASSERT_NO_FATAL_FAILURE(Trade(5, 45700, 45000, 610));
    board->SymbolUpdated(symbols[5]); // flashing in the picture
    QApplication::processEvents();
    EXPECT_TRUE(board->grab().save(QString::fromStdString((TestsFolder() / "easyboard-tiles.png").string())));

    board->resize(1100, 600);
    board->ShowListMode(3, 1);
    ASSERT_NO_FATAL_FAILURE(Trade(3, 55000, 50000, 12400));
    board->SymbolUpdated(symbols[3]);
    QApplication::processEvents();
    EXPECT_TRUE(board->grab().save(QString::fromStdString((TestsFolder() / "easyboard-list.png").string())));
}

} // namespace formeasyboard_test
