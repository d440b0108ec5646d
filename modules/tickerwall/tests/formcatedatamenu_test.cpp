// The board's pop-up menu as the user sees it (the items of the shown QMenu) by kind, row and
// DDE state; its commands (the default font and the font dialog written to Font.cfg, the chart
// launched through the host, the self-edited board through TileBank); the page keys and the
// self-edited board's symbol request.
#include "modules/tickerwall/tests/boardgridfixture.h"

#include "common/base/launchparams.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/tilebankentries.h"
#include "common/quotes/symbolfields.h"
#include "common/records/quoterecords.h"
#include "components/message.h"
#include "modules/tickerwall/boardcolumn.h"
#include "modules/tickerwall/fontrecord.h"
#include "platform/core/library.h"
#include "platform/core/stringlist.h"
#include "platform/ui/combobox.h"
#include "platform/ui/fontdialog.h"
#include "platform/ui/menus.h"
#include "platform/ui/vkeys.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace formcatedatamenu_test {

using boardgrid::GridForm;
namespace bk = boardkind;

namespace {

// Caption -> enabled, for the items of a shown menu and its submenus.
std::map<std::string, bool> Items(const QMenu* menu)
{
    // The result is one flat map: a submenu's captions land beside its parent's, and when two
    // items share a caption the one read last decides the enabled state. A null menu gives an
    // empty map, so a later count() is 0 for every caption.
    std::map<std::string, bool> items;
    if (!menu)
        return items;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        items[action->text().toStdString()] = action->isEnabled();
        // The submenu's own caption is already stored above, so a submenu counts as an item as
        // well as its contents. The recursion goes as deep as the menus do.
        if (action->menu())
            for (const auto& [caption, enabled] : Items(action->menu()))
                items[caption] = enabled;
    }
    return items;
}

// Builds a symbol record that is zero apart from its key. The zeros matter to the callers: the
// hint test reads a volume of 0 from such a record.
records::TQuoteSymbolRecord MakeRecord(int exc, int sexc, const char* code)
{
    records::TQuoteSymbolRecord record;
    std::memset(&record, 0, sizeof record);
    record.Key.exc = static_cast<std::uint16_t>(exc);
    record.Key.sexc = static_cast<std::uint16_t>(sexc);
    // Copies at most one byte less than the field holds; the memset above has already zeroed the
    // last byte, so a code that fills the field still ends in a terminator.
    std::strncpy(record.Key.sno, code, sizeof record.Key.sno - 1);
    return record;
}

std::vector<std::string> g_launched;
// Stands in for the host's launch entry. It keeps the lines of the latest call alone, so a test
// that expects no launch has to empty g_launched first.
BOOL RecordLaunch(TComponent*, TStrings* lines)
{
    g_launched.clear();
    for (int i = 0; i < lines->Count(); ++i)
        g_launched.push_back(lines->Strings(i));
    return TRUE;
}

// What the latest symbol request carried, and how many came. reserved starts at -1 so that the 0 a
// test expects must have come from a request.
struct SymbolRequestSeen {
    std::int32_t kind = 0, code = 0;
    std::intptr_t data = 0;
    std::int32_t reserved = -1;
    int calls = 0;
} g_request;
void RecordSymbolRequest(TComponent*, const void* request)
{
    // Mirrors the request the form passes as an untyped pointer. Order and widths must match the
    // sender's: two 32-bit values, then the pointer-sized KeyData, which lies at offset 8 in a
    // 64-bit build, then Reserved.
    struct R {
        std::int32_t Kind, KeyCode;
        std::intptr_t KeyData;
        std::int32_t Reserved;
    };
    const auto* r = static_cast<const R*>(request);
    // The braced value is complete before it is assigned, so calls + 1 still reads the old count
    // while the other members are replaced.
    g_request = {r->Kind, r->KeyCode, r->KeyData, r->Reserved, g_request.calls + 1};
}

// Sets up a form with one stock for the menu, key and hint tests. title and stock are members
// because the form and its grid keep plain pointers to them, which must stay valid until TearDown
// resets the grid.
struct MenuFixture : ::testing::Test {
    plat::test::TempAppRoot root;
    plat::test::MessageBoxRecorder boxes;
    GridForm grid;
    TFormCateData* form = nullptr;
    TBoardTitle title = boardgrid::MakeTitle("INDUSTRY", "INDUSTRY", bk::INDUSTRY, 0);
    records::TQuoteSymbolRecord stock = MakeRecord(1, 0, "2330");

    void SetUp() override
    {
        // The field definitions are written before the form is created, so that they are in place
        // for whatever it loads while starting.
        root.Write("CustomLib/FieldDefine.ini", boardgrid::kFieldDefine);
        form = grid.Create(700, 260);
        g_launched.clear();
    }
    void TearDown() override
    {
        // The two hooks and the dialog answerer outlive a single test. Clearing them keeps a later
        // test from calling this one's recorders or lambdas.
        deskapi::LibraryExecute = nullptr;
        deskapi::SpecifySymbol = nullptr;
        SetFontDialogAnswerer({});
        grid.Reset();
    }
    // A list board of the kind with the record on row 1.
    void Board(int kind, records::TQuoteSymbolRecord* record)
    {
        // Sets the board's state directly instead of loading a board. SetObjects takes the column
        // first, then the row: (0, 1) is column 0 of row 1. Row 0 is the header and row 2 stays
        // without a symbol, which the tests use as the empty row. The grid holds the pointer, so
        // the record must outlive its use there.
        form->BoardKind = kind;
        form->CurrentTitle = &title;
        form->AdvColumnGrid1->SetTag(kind);
        form->AdvColumnGrid1->SetColCount(3);
        form->AdvColumnGrid1->SetRowCount(3);
        form->AdvColumnGrid1->SetObjects(0, 1, record);
    }
    std::map<std::string, bool> MenuAt(int row, int col = 0)
    {
        // The current cell is set by hand in place of a mouse click, and it has to be set before
        // Popup, since the items depend on the row.
        form->CurrentRow = row;
        form->CurrentCol = col;
        QMenu* menu = form->PopupMenu1->Popup(QPoint(10, 10), form->AdvColumnGrid1);
        // The items are read while the menu is still shown, and the menu is closed afterwards so
        // that it does not stay open into the next call.
        auto items = Items(menu);
        menu->close();
        return items;
    }
};

} // namespace

using BoardMenu = MenuFixture;

TEST_F(BoardMenu, ItemsFollowTheKindTheRowAndTheSymbol)
{
    // A spread: its code names two months. It can join the self-edited board and the order window
    // but has no chart, so its case expects chart false and profile true.
    records::TQuoteSymbolRecord spread = MakeRecord(2, 5, "TXFA6/B6");
    Board(bk::INDUSTRY, &stock);
    struct Case {
        int row;
        records::TQuoteSymbolRecord* record;
        bool chart, profile;
    };
    // Rows 0 and 2 are the header and the empty row: the symbol's items are present there but
    // disabled, although row 1 holds the stock. On row 1 the stock enables all three and the
    // spread all but the chart.
    for (const Case& c : {Case{0, &stock, false, false}, Case{1, &stock, true, true}, Case{1, &spread, false, true},
                          Case{2, &stock, false, false}}) {
        SCOPED_TRACE(c.row);
        form->AdvColumnGrid1->SetObjects(0, 1, c.record);
        const auto items = MenuAt(c.row);
        // This must be an ASSERT: the at() calls below throw for a caption that is not in the map.
        ASSERT_TRUE(items.count("技術分析") && items.count("加入自選股") && items.count("加入搶價下單"));
        EXPECT_EQ(c.chart, items.at("技術分析"));
        EXPECT_EQ(c.profile, items.at("加入自選股"));
        EXPECT_EQ(c.profile, items.at("加入搶價下單"));
        EXPECT_FALSE(items.count("欄位排列")) << "the column order is the T boards'";
        EXPECT_FALSE(items.count("單擊連動商品"));
        EXPECT_TRUE(items.count("資料重整") && items.count("預設字型") && items.count("基本看盤"));
    }
    // The self-edited board adds nothing to itself; a board without easy-board modes offers none.
    Board(bk::PROFILE, &stock);
    EXPECT_FALSE(MenuAt(1).count("加入自選股"));
    Board(bk::OPTION, nullptr);
    const auto option = MenuAt(1);
    EXPECT_TRUE(option.count("欄位排列") && option.count("對稱排列") && option.count("同向排列"));
    EXPECT_FALSE(option.count("焦點看盤"));
    // Without TileBank the DDE item never shows.
    EXPECT_FALSE(option.count("啟動DDE") || option.count("停止DDE"));
}

TEST_F(BoardMenu, TheDdeItemReadsStopWhileTileBankSaysDdeRuns)
{
    // The library has to be in the application root before the form is created. The form from
    // SetUp was made without it, so it is dropped and a new one takes its place.
    ASSERT_TRUE(root.CopyFromBuildRoot("CommonLib/TileBank.so"));
    grid.Reset();
    form = grid.Create(700, 260);
    ASSERT_NE(nullptr, form->SetupDDE);
    auto reset = reinterpret_cast<void (*)()>(GetProcAddress(form->TileBankModule, "TileBankResetState"));
    ASSERT_NE(nullptr, reset);
    // Puts the library's state back to its start, so that the first menu is read with DDE stopped.
    reset();
    Board(bk::INDUSTRY, &stock);
    // This desk serves any number of DDE symbols (999); a limit of 0 means no DDE at all.
    EXPECT_EQ(999, form->DdeLimit);
    EXPECT_TRUE(MenuAt(1).count("啟動DDE"));
    form->DdeLimit = 0;
    EXPECT_FALSE(MenuAt(1).count("啟動DDE"));
    form->DdeLimit = 100;
    EXPECT_TRUE(MenuAt(1).count("啟動DDE"));
    // Calls straight into the library, past the menu command. The caption then changes to the stop
    // text, which shows that the menu asks the library for the state when it opens.
    form->SetupDDE("VNTR", 100);
    EXPECT_TRUE(MenuAt(1).count("停止DDE"));
    form->StopDDE();
    EXPECT_TRUE(MenuAt(1).count("啟動DDE"));

    // "加入自選股" reaches TileBank with the row's symbol.
    auto log = reinterpret_cast<const char* (*)(bool)>(GetProcAddress(form->TileBankModule, "TileBankNoticeLog"));
    ASSERT_NE(nullptr, log);
    // Empties the log of what the DDE calls above may have left, so the comparison below sees the
    // click's notice alone.
    log(true);
    form->CurrentRow = 1;
    form->N14.Click();
    EXPECT_EQ("AddToProfil(1,0,2330)\n", std::string(log(true)));
    reset();
}

TEST_F(BoardMenu, TheDefaultFontAndTheFontDialogWriteTheKindsRecord)
{
    FontRecord first{};
    first.Tag = bk::PROFILE;
    first.Size = 9;
    FontRecord industry = first;
    industry.Tag = bk::INDUSTRY;
    // The other kind's record comes first, so the form has to find the record by its Tag rather
    // than take the first one. In the output below, tag 6 is PROFILE and tag 4 is INDUSTRY.
    form->Fonts = {first, industry};
    Board(bk::INDUSTRY, &stock);
    form->N4.Click();
    EXPECT_EQ("Arial", form->CellFont.Name);
    EXPECT_EQ(11, form->CellFont.Size);
    EXPECT_TRUE(form->CellFont.Bold);
    EXPECT_EQ(clAqua, form->CellFont.Color);
    const std::string file = root.Path() + "ChildForms/TickerWall/Font.cfg";
    // Reads Font.cfg back independently of the C++ struct. One record is 60 bytes: three 4-byte
    // integers (12), a 32-byte name (44) and four more integers (60). A change to the record's
    // layout must be made in this format string too.
    const auto read = [&] {
        return plat::test::RunPythonScript(
            root.Path(),
            "import struct, sys\n"
            "d = open(sys.argv[1], 'rb').read()\n"
            "for i in range(len(d) // 60):\n"
            "    t, c, s, n, b, it, u, so = struct.unpack_from('<iii32siiii', d, i * 60)\n"
            "    print(t, hex(c), s, n.split(b'\\0')[0].decode(), b, it, u, so)\n",
            {file});
    };
    EXPECT_EQ((std::vector<std::string>{"6 0x0 9  0 0 0 0", "4 0xffff00 11 Arial 1 0 0 0"}), read())
        << "aqua is red 0, green 255, blue 255; the other kind's record is left";

    // "字型設定": the user picks a font in the dialog; a cancel changes nothing.
    SetFontDialogAnswerer([](TFontChoice& font) {
        EXPECT_EQ("Arial", font.Name) << "the dialog offers the kind's font";
        font.Name = "Courier";
        font.Size = 14;
        font.Bold = false;
        font.Italic = true;
        return true;
    });
    form->N3.Click();
    EXPECT_EQ("Courier", form->CellFont.Name);
    EXPECT_EQ((std::vector<std::string>{"6 0x0 9  0 0 0 0", "4 0xffff00 14 Courier 0 1 0 0"}), read());
    // The answerer changes the name and then returns false, as a cancelled dialog would. The name
    // must not reach CellFont, so the form may take over the choice only after a true answer.
    SetFontDialogAnswerer([](TFontChoice& font) {
        font.Name = "Nothing";
        return false;
    });
    form->N3.Click();
    EXPECT_EQ("Courier", form->CellFont.Name);
}

TEST_F(BoardMenu, TheChartGetsTheSymbolsLaunchLinesAndNeverAnotherLibrarysKeys)
{
    deskapi::LibraryExecute = &RecordLaunch;
    Board(bk::INDUSTRY, &stock);
    form->CurrentRow = 1;
    form->N10.Click();
    EXPECT_TRUE(g_launched.empty()) << "TrendLab is not registered with the host";
    // The address of a local int is enough here: the form needs a non-null TrendLabInfo to count
    // the chart as registered.
    int trendLab = 0;
    form->TrendLabInfo = &trendLab;
    form->N10.Click();
    // CL_SNO joins the key's exc, sexc and code with underscores: 1, 0 and 2330 give 1_0_2330.
    EXPECT_EQ((std::vector<std::string>{"CL_SNO=1_0_2330", "BoardIndex=-1", "CL_FILE=ChildForms\\TrendLab.dll",
                                        "CL_NEWWINDOW=1"}),
              g_launched);
    // Insert launches it without the board's index.
    TWMKey key;
    key.CharCode = VK_INSERT;
    bool handled = false;
    // Emptied first, so that the lines compared below must come from the key and not from the
    // click before it.
    g_launched.clear();
    form->MDIChildShortCut(&key, &handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ((std::vector<std::string>{"CL_SNO=1_0_2330", "CL_FILE=ChildForms\\TrendLab.dll", "CL_NEWWINDOW=1"}),
              g_launched);

    // A served code that would add keys, a control character or a code too long launch nothing.
    for (const char* code : {"23&CL_FILE=x", "23\rCL_FILE", "23\nCL_FILE", "23=4", "2330\x01", "23\xA5x"}) {
        SCOPED_TRACE(code);
        records::TQuoteSymbolRecord bad = MakeRecord(1, 0, code);
        form->AdvColumnGrid1->SetObjects(0, 1, &bad);
        g_launched.clear();
        form->N10.Click();
        // handled is still true from the Insert key above, so it is reset before a refused key is
        // tried.
        handled = false;
        form->MDIChildShortCut(&key, &handled);
        EXPECT_TRUE(g_launched.empty());
        EXPECT_FALSE(handled);
        // bad goes out of scope at the end of this pass. Putting the stock back keeps the grid
        // from holding a pointer to it.
        form->AdvColumnGrid1->SetObjects(0, 1, &stock);
    }
    EXPECT_TRUE(IsSafeLaunchValue("ABCDEFGHIJKLMNOPQRST")) << "20 bytes";
    EXPECT_FALSE(IsSafeLaunchValue("ABCDEFGHIJKLMNOPQRSTU"));
}

// The pages as the keys leave them (the rows are not laid out again here).
struct PagingForm : TFormCateData {
    using TFormCateData::TFormCateData;
    // Lets the paging and sorting tests set pages and RowItems by hand without a layout pass
    // acting on that made-up state.
    void LayoutRows(bool) override { }
};

TEST_F(BoardMenu, KeysPageAndTheSelfBoardsPlusAsksTheHostForASymbol)
{
    deskapi::SpecifySymbol = &RecordSymbolRequest;
    // Assigning {} brings back the member defaults, so reserved is -1 again and calls is 0.
    g_request = {};
    grid.Reset();
    form = grid.Create<PagingForm>(700, 260);
    Board(bk::INDUSTRY, &stock);
    // Five items at one per page give five pages, so a step in either direction from page 2 has
    // room. The keys below then go 2 to 3, back to 2, and to 1.
    form->ScrollHelper.SetPageSize(1);
    form->ScrollHelper.SetItemCount(5);
    form->ScrollHelper.SetPage(2);
    TWMKey key;
    bool handled = false;
    key.CharCode = VK_NEXT;
    form->MDIChildShortCut(&key, &handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(3, form->ScrollHelper.CurrentPage);
    key.CharCode = VK_RETURN; // no search box: one page back
    form->MDIChildShortCut(&key, &handled);
    EXPECT_EQ(2, form->ScrollHelper.CurrentPage);
    key.CharCode = VK_PRIOR;
    form->MDIChildShortCut(&key, &handled);
    EXPECT_EQ(1, form->ScrollHelper.CurrentPage);
    key.CharCode = VK_ADD;
    handled = false;
    form->MDIChildShortCut(&key, &handled);
    EXPECT_FALSE(handled) << "keypad + belongs to the self-edited board";
    EXPECT_EQ(0, g_request.calls);

    Board(bk::PROFILE, &stock);
    key.CharCode = VK_ADD;
    // An arbitrary non-zero value, to show that the key's data reaches the host unchanged.
    key.KeyData = 0x4E0001;
    form->MDIChildShortCut(&key, &handled);
    EXPECT_TRUE(handled);
    EXPECT_TRUE(form->ProfileLinkPending);
    EXPECT_EQ(1, g_request.calls);
    EXPECT_EQ(1024, g_request.kind);
    EXPECT_EQ(VK_ADD, g_request.code);
    EXPECT_EQ(0x4E0001, g_request.data);
    EXPECT_EQ(0, g_request.reserved);
    key.CharCode = 'A';
    form->MDIChildShortCut(&key, &handled);
    EXPECT_FALSE(form->ProfileLinkPending) << "any next key disarms it";
    // handled was left true by the plus key and is not reset here, so false shows that the method
    // writes it itself for a key it does not take.
    EXPECT_FALSE(handled);
}

// The header's double click: a board of MaxRegSymCount symbols sorts, the other way the next
// time; one more symbol refuses with the warning naming both numbers.
TEST_F(BoardMenu, TheHeaderSortsUpToMaxRegSymCountAndWarnsPastIt)
{
    grid.Reset();
    form = grid.Create<PagingForm>(700, 260);
    // The vector is complete before the addresses of its elements are taken below; a later
    // push_back could move the records and leave RowItems pointing at freed memory.
    std::vector<records::TQuoteSymbolRecord> records;
    for (const char* code : {"2330", "2317", "2454", "2303"})
        records.push_back(MakeRecord(1, 0, code));
    Board(bk::INDUSTRY, &stock);
    TBoardColumn column{};
    std::strcpy(column.FieldKey, "NAME");
    column.Field = SymbolFields().GetField(0);
    // The header cell carries its column's description. It sits at column 1, row 0 here, while the
    // double click below passes the row first: (0, 1) is the same cell.
    form->AdvColumnGrid1->SetObjects(1, 0, &column);
    // The limit is inclusive: three symbols sort without a message, and the fourth, added below,
    // makes 4 > 3 and brings the warning.
    form->MaxRegSymCount = 3;
    form->RowItems = {&records[0], &records[1], &records[2]};
    EXPECT_FALSE(form->SortDescending);
    const int told = boxes.Count(); // the missing outside libraries at creation
    form->AdvColumnGrid1DblClickCell(0, 1);
    EXPECT_EQ(told, boxes.Count());
    EXPECT_TRUE(form->SortDescending) << "the next sort goes the other way";
    form->AdvColumnGrid1DblClickCell(0, 1);
    EXPECT_FALSE(form->SortDescending);
    form->RowItems.push_back(&records[3]);
    // A copy of the pointers in their present order, so that the comparison at the end notices a
    // reordering as well as a lost row.
    const TSymbolList before = form->RowItems;
    form->AdvColumnGrid1DblClickCell(0, 1);
    // This must be an ASSERT, because back() on an empty list of boxes is undefined.
    ASSERT_EQ(told + 1, boxes.Count());
    EXPECT_EQ("警告", boxes.Shown().back().caption);
    EXPECT_EQ(" 因為商品筆數過多(4筆)，超出3筆，如果排序商品會造成您的電腦與資料主機負擔過大，"
              "煩請將您想排序的商品數量減少或切換畫面後再行排序",
              boxes.Shown().back().text)
        << "the warning keeps its leading blank";
    EXPECT_EQ(before, form->RowItems) << "nothing sorted";
}

TEST_F(BoardMenu, HintsTellWhatAClickOrADoubleClickDoes)
{
    records::TQuoteSymbolRecord share = MakeRecord(1, 4, "2330");
    Board(bk::INDUSTRY, &share);
    TBoardColumn name{}, last{}, volume{};
    name.Field = SymbolFields().GetField(0);
    last.Field = SymbolFields().GetField(4);
    volume.Field = SymbolFields().GetField(8);
    // Columns 0, 1 and 2 get the name, last and volume fields. GridHintText takes the row first,
    // so (1, 2) below is the volume cell of the symbol's row.
    form->AdvColumnGrid1->SetObjects(0, 0, &name);
    form->AdvColumnGrid1->SetObjects(1, 0, &last);
    form->AdvColumnGrid1->SetObjects(2, 0, &volume);
    form->StateRestored = 0;
    EXPECT_EQ("", form->GridHintText(1, 1)) << "no hint before the board was restored";
    form->StateRestored = 1;
    EXPECT_EQ("點選兩下即可排序欄位", form->GridHintText(0, 1));
    EXPECT_EQ("點一下可更換走勢圖\n點兩下將成交價帶入下單", form->GridHintText(1, 1));
    EXPECT_EQ("--\n點一下可更換走勢圖", form->GridHintText(1, 2)) << "a share's volume of 0";
    EXPECT_EQ("點一下可更換走勢圖", form->GridHintText(1, 0));
    EXPECT_EQ("", form->GridHintText(2, 1)) << "a row without symbol";
    // The switches are tried one at a time and put back after use: PureQuote drops the order line,
    // DblClickOrder extends an order line to the volume cell, and UseChordDeal drops the chart
    // line.
    form->PureQuote = true;
    EXPECT_EQ("點一下可更換走勢圖", form->GridHintText(1, 1));
    form->PureQuote = false;
    form->DblClickOrder = 1;
    EXPECT_EQ("點一下可更換走勢圖\n點兩下將此商品帶入下單", form->GridHintText(1, 2));
    form->DblClickOrder = 0;
    form->UseChordDeal = true;
    EXPECT_EQ("點兩下將成交價帶入下單", form->GridHintText(1, 1));
    form->UseChordDeal = false;

    // 600 symbols over a limit of 500: the too-many text, no sort note.
    std::vector<records::TQuoteSymbolRecord> many(600, share);
    form->RowItems.clear();
    // The rows point into many, which is not resized afterwards. RowItems is emptied at the end of
    // the test, before many is destroyed.
    for (auto& r : many)
        form->RowItems.push_back(&r);
    form->MaxRegSymCount = 500;
    EXPECT_EQ("因為目前商品筆數過多(600筆)，超過500筆，點選欄位將不會進行排序", form->GridHintText(0, 1));
    form->RowItems.clear();
}

// The column editor and the self-edited board's editor as their libraries record the calls.
TEST_F(BoardMenu, TheEditorsGetTheBoardsLaunchTexts)
{
    ASSERT_TRUE(root.CopyFromBuildRoot("CustomLib/CellWright.so"));
    ASSERT_TRUE(root.CopyFromBuildRoot("CustomLib/LayoutKit.so"));
    grid.Reset();
    form = grid.Create(700, 260);
    ASSERT_TRUE(form->CellWrightExecute && form->CellWrightRegister && form->LayoutKitExecute);
    auto calls = [](HMODULE module) {
        auto log = reinterpret_cast<const char* (*)(bool)>(GetProcAddress(module, "BoardToolCallsForTest"));
        return log ? std::string(log(true)) : std::string("no log");
    };
    // Drops the calls logged so far, so that the comparisons below start from empty logs.
    calls(form->CellWrightModule);
    calls(form->LayoutKitModule);
    TBoardTitle* industry = grid.AddTitle("INDUSTRY", "INDUSTRY", bk::INDUSTRY);
    form->CurrentTitle = industry;
    form->PageIndex = 0;
    form->N2.Click();
    // The expected count is read from the form's own columns for page 0, so the text stays right
    // when the field definitions change. A page without columns would give -1.
    EXPECT_EQ("RegistCellWright(" + std::to_string(form->Columns[0] ? form->Columns[0]->Count() : -1) +
                  ", handler, form)\nExecute(app, owner, CELLWRIGHT_BOARDNAME=INDUSTRY&, CL_NEWWINDOW=0&)\n",
              calls(form->CellWrightModule));
    // The title is changed in place while it is still CurrentTitle. The & would end the board
    // name's value and start a second key, so neither the registration nor the launch may happen.
    std::strcpy(industry->BoardName, "A&CL_FILE=x");
    form->N2.Click();
    EXPECT_EQ("", calls(form->CellWrightModule)) << "a board name that would add keys starts nothing";

    Board(bk::PROFILE, &stock);
    form->ComboBox1->AddItem("group 1", nullptr);
    form->ComboBox1->AddItem("group 2", nullptr);
    // The selected group's zero-based index goes into the text: the second group gives
    // LAYOUTKIT_INDEX=1.
    form->ComboBox1->SetItemIndex(1);
    form->Button6Click();
    EXPECT_EQ("Execute(app, 0, LAYOUTKIT_INDEX=1&, CL_NEWWINDOW=0&)\n", calls(form->LayoutKitModule));
    Board(bk::INDUSTRY, &stock);
    form->N6.Click();
    EXPECT_EQ("Execute(app, 0, , CL_NEWWINDOW=0&)\n", calls(form->LayoutKitModule)) << "an empty first text";
}

// The alert board's set-up and the alert list through the alarm library.
TEST_F(BoardMenu, TheAlertButtonsOpenTheAlarmLibrarysWindows)
{
    ASSERT_TRUE(root.CopyFromBuildRoot("CustomLib/Alarm.so"));
    grid.Reset();
    form = grid.Create(700, 260);
    ASSERT_NE(0u, form->AlarmModule);
    auto log = reinterpret_cast<const char* (*)(bool)>(GetProcAddress(form->AlarmModule, "AlarmCallsForTest"));
    ASSERT_NE(nullptr, log);
    log(true);
    Board(bk::INDUSTRY, &stock);
    // Button6 acts by the kind of board shown. INDUSTRY logs nothing, and the same click on the
    // alert board opens the set-up.
    form->Button6Click();
    EXPECT_EQ("", std::string(log(true))) << "the set-up button is the alert board's";
    Board(bk::WARN, &stock);
    form->Button6Click();
    form->Button7Click();
    // Both clicks are read from one log, so the order of the two lines is checked too.
    EXPECT_EQ("Execute(app, 0, , )\nShowAlarmListForm(form)\n", std::string(log(true)));
}

} // namespace formcatedatamenu_test
