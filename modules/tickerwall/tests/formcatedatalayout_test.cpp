// The grid form's columns, fonts, sizing and shared settings as real widgets under the offscreen
// platform: column sets from the field definitions (the "PROFILE" fallback, keys that are no
// quote field, the defaults of an empty page), the font file read and written as Python's struct
// module reads it, the rows a grid height holds and their height with the font, and the shared
// settings with and without the board-exchange library.
#include "modules/tickerwall/tests/boardgridfixture.h"

#include "common/records/quoterecords.h"
#include "platform/core/library.h"
#include "platform/ui/combobox.h"

#include <gtest/gtest.h>

#include <QtWidgets/QHeaderView>

#include <algorithm>

namespace formcatedatalayout_test {

using boardgrid::GridForm;

namespace {

// Exposes the grid's client height for the sizing cases.
struct SizingForm : TFormCateData {
    using TFormCateData::GridClientHeight;
    using TFormCateData::TFormCateData;
};

struct CateDataLayout : ::testing::Test {
    plat::test::TempAppRoot root;
    plat::test::MessageBoxRecorder boxes;
    GridForm grid;

    void SetUp() override { root.Write("CustomLib/FieldDefine.ini", boardgrid::kFieldDefine); }
    int Boxes(const std::string& text) const
    {
        return static_cast<int>(std::count_if(boxes.Shown().begin(), boxes.Shown().end(),
                                              [&](const plat::MessageBoxInfo& b) { return b.text == text; }));
    }
};

std::vector<std::string> Keys(TList* list)
{
    std::vector<std::string> keys;
    for (void* item : list->Items())
        keys.push_back(std::string(static_cast<TBoardColumn*>(item)->BoardName) + ":" +
                       static_cast<TBoardColumn*>(item)->FieldKey);
    return keys;
}

} // namespace

TEST_F(CateDataLayout, ColumnSetsFromTheFieldDefinitions)
{
    root.Write("CustomLib/FieldDefine.ini",
               std::string(boardgrid::kFieldDefine) +
                   "[WARN]\nYItemCount=3\nYItem000=NAME\nYItem001=NOSUCH\nYItem002=LAST\n");
    TFormCateData* form = grid.Create();
    TList list;
    form->LoadFieldDefine("FUTURE", &list);
    EXPECT_EQ((std::vector<std::string>{"FUTURE:NAME", "FUTURE:LAST", "FUTURE:VOLUME"}), Keys(&list))
        << "a section without a count takes PROFILE's items under its own name";
    for (void* item : list.Items())
        delete static_cast<TBoardColumn*>(item);

    // An empty page of a FUTURE board gets the defaults in that very list.
    TBoardTitle* future = grid.AddTitle("MyFutures", "FUTURE", 0);
    TList* page = form->Columns[0];
    grid.Build(future);
    EXPECT_EQ(page, form->Columns[0]);
    EXPECT_EQ(3, page->Count());
    EXPECT_EQ(3, form->AdvColumnGrid1->ColCount());

    // A key that is no quote field: a column without header that no field writes.
    TBoardTitle* other = grid.AddTitle("Mine", "PROFILE", 6);
    grid.Build(other);
    form->ClearColumnList(1, nullptr);
    TList* mine = form->Columns[1];
    mine->Add(NewBoardColumn("Mine", "NAME", 0));
    mine->Add(NewBoardColumn("Mine", "NOSUCH", 1));
    mine->Add(NewBoardColumn("Mine", "LAST", 2));
    form->ApplyColumnSet(mine, false, false);
    EXPECT_EQ("", form->AdvColumnGrid1->Cells(1, 0));
    EXPECT_EQ(nullptr, form->AdvColumnGrid1->Objects(1, 0));
    EXPECT_FALSE(form->AdvColumnGrid1->Cells(2, 0).empty());
    int shown = 0;
    for (const auto& entry : form->ColumnMap)
        shown += entry->Shown;
    EXPECT_EQ(2, shown);
    EXPECT_EQ(2, form->ColumnMap[4]->Column);

    // Without the definitions file the board says so and shows no columns.
    std::filesystem::remove(root.Path() + "CustomLib/FieldDefine.ini");
    TList none;
    form->LoadFieldDefine("FUTURE", &none);
    EXPECT_EQ(0, none.Count());
    EXPECT_EQ(1, Boxes("並沒有預設的編輯欄位"));
}

TEST_F(CateDataLayout, FontFileAsPythonStructReadsIt)
{
    // Two records and a short tail; the names in the files' code page.
    root.Write("ChildForms/TickerWall/Font.cfg", "");
    plat::test::RunPythonScript(
        root.Path(),
        "import struct, sys\n"
        "r = struct.pack('<iii32siiii', 0, 0xFFFFFF, 12, '細明體'.encode('cp950'), 1, 0, 0, 0)\n"
        "r += struct.pack('<iii32siiii', 7, 0x00FF00, 20, b'Mono', 0, 1, 0, 0)\n"
        "assert len(r) == 120\n"
        "open(sys.argv[1], 'wb').write(r + b'\\x01' * 10)\n",
        {root.Path() + "ChildForms/TickerWall/Font.cfg"});
    TFormCateData* form = grid.Create();
    form->LoadFonts();
    ASSERT_EQ(2u, form->Fonts.size()) << "a short trailing record is ignored";
    EXPECT_EQ("細明體", FontRecordName(form->Fonts[0]));
    EXPECT_EQ(20, form->Fonts[1].Size);

    // A grid whose tag has no record takes a copy of the first.
    form->AdvColumnGrid1->SetTag(4);
    form->ApplyGridFont(form->AdvColumnGrid1, false);
    ASSERT_EQ(3u, form->Fonts.size());
    EXPECT_EQ(4, form->Fonts[2].Tag);
    EXPECT_EQ(12, form->Fonts[2].Size);
    EXPECT_EQ(12, form->AdvColumnGrid1->font().pointSize());
    EXPECT_TRUE(form->AdvColumnGrid1->font().bold());
    form->AdvColumnGrid1->SetTag(-1);
    form->Fonts[0].Size = 99;
    form->ApplyGridFont(form->AdvColumnGrid1, false);
    EXPECT_EQ(12, form->AdvColumnGrid1->font().pointSize()) << "a grid with a negative tag keeps its font";

    form->SaveFonts();
    const std::vector<std::string> read =
        plat::test::RunPythonScript(root.Path(),
                                    "import struct, sys\n"
                                    "data = open(sys.argv[1], 'rb').read()\n"
                                    "for t, c, s, n, b, i, u, k in struct.iter_unpack('<iii32siiii', data):\n"
                                    "    print(t, s, n.split(b'\\0')[0].decode('cp950'), b, i)\n",
                                    {root.Path() + "ChildForms/TickerWall/Font.cfg"});
    EXPECT_EQ((std::vector<std::string>{"0 99 細明體 1 0", "7 20 Mono 0 1", "4 12 細明體 1 0"}), read);
}

TEST_F(CateDataLayout, RowsAsTheGridHoldsAndAsHighAsTheFont)
{
    auto* form = grid.Create<SizingForm>(600, 400);
    TBoardTitle* title = grid.AddTitle("MyBoard", "PROFILE", 6);
    grid.Build(title);
    TAdvColumnGrid* g = form->AdvColumnGrid1;
    form->MDIChildResize(); // the rows as a resize sizes them
    const int rowHeight = g->RowHeights(0);
    ASSERT_GT(rowHeight, 0);
    // A grid ten rows high.
    auto fit = [&](int rows) {
        for (int tries = 0; tries < 4 && form->GridClientHeight() / g->RowHeights(0) != rows; ++tries) {
            const int extra = form->GridClientHeight() - rows * g->RowHeights(0) - g->RowHeights(0) / 2;
            form->SetBounds(0, 0, 600, form->Height() - extra);
        }
        return form->GridClientHeight() / g->RowHeights(0);
    };
    ASSERT_EQ(10, fit(10));
    EXPECT_EQ(10, g->RowCount());
    EXPECT_EQ(9, form->ScrollHelper.PageSize);
    // A row's object is its quote record, which the form may read: an empty one stands for it.
    records::TQuoteSymbolRecord marker{};
    for (int r = 6; r < 10; ++r)
        g->SetObjects(0, r, &marker);
    ASSERT_EQ(6, fit(6));
    EXPECT_EQ(6, g->RowCount());
    EXPECT_EQ(5, form->ScrollHelper.PageSize);
    g->SetRowCount(10);
    for (int r = 6; r < 10; ++r)
        EXPECT_EQ(nullptr, g->Objects(0, r)) << r;

    // A font taller than the rows: every row grows to the height of "橡" and 3 pixels.
    FontRecord big{};
    big.Tag = g->Tag();
    big.Size = 28;
    big.Color = 0xFFFFFF;
    form->Fonts = {big};
    form->ApplyGridFont(g, false);
    records::TQuoteSymbolRecord record{};
    std::memset(reinterpret_cast<char*>(&record) + records::kQuoteValuesBegin, 0xFF,
                records::kQuoteValuesEnd - records::kQuoteValuesBegin);
    record.Key = {1, 1, "1101"};
    std::strcpy(record.name, "S1101");
    record.flag = 1;
    form->RowItems = {&record};
    form->MDIChildResize();
    ASSERT_EQ("S1101", g->Cells(0, 1));
    const int h = g->TextHeight("橡") + 3;
    ASSERT_GT(h, rowHeight);
    for (int r = 0; r < g->RowCount(); ++r)
        EXPECT_EQ(h, g->RowHeights(r)) << r;
    // The form opened the record for its row: it goes (closing it) while the record still lives.
    form->RowItems.clear();
    grid.Reset();
}

TEST_F(CateDataLayout, SharedSettingsWithAndWithoutTheExchangeLibrary)
{
    // Without TileBank: row underline, mirrored option columns, no spacing, no cloud profile.
    TFormCateData* form = grid.Create();
    EXPECT_EQ(0u, form->TileBankModule);
    EXPECT_EQ(3, form->FieldCue);
    EXPECT_TRUE(form->N23.Checked);
    EXPECT_FALSE(form->N26.Checked);
    EXPECT_EQ(3, form->AdvColumnGrid1->FlashStyle());
    EXPECT_EQ(2, form->OptionSort);
    EXPECT_TRUE(form->N28.Checked);
    EXPECT_EQ(0, form->ColumnSpacing);
    EXPECT_TRUE(form->N110.Checked);
    EXPECT_FALSE(form->CloudProfileOn);
    // The missing outside libraries are told once per process, not once per board.
    const int told = Boxes("Not Find ALARM.DLL");
    EXPECT_LE(told, 1);
    EXPECT_EQ(0, Boxes("Can not open ALARM.DLL")) << "a missing library is not one that will not load";
    grid.Reset();

    // With TileBank: the shared values of every board, and the board registered with it.
    ASSERT_TRUE(root.CopyFromBuildRoot("CommonLib/TileBank.so"));
    HMODULE bank = LoadLibrary((root.Path() + "CommonLib/TileBank.dll").c_str());
    ASSERT_NE(0u, bank);
    auto setCue = reinterpret_cast<tilebank::TSetFieldCueValue>(GetProcAddress(bank, "SetFieldCueValue"));
    auto setSpacing = reinterpret_cast<tilebank::TSetGridLineWidthValue>(GetProcAddress(bank, "SetGridLineWidthValue"));
    auto reset = reinterpret_cast<void (*)()>(GetProcAddress(bank, "TileBankResetState"));
    ASSERT_TRUE(setCue && setSpacing && reset);
    setCue(nullptr, 5);
    setSpacing(nullptr, 2);
    form = grid.Create();
    EXPECT_NE(0u, form->TileBankModule);
    EXPECT_EQ(5, form->FieldCue);
    EXPECT_TRUE(form->N25.Checked);
    EXPECT_EQ(2, form->ColumnSpacing);
    EXPECT_TRUE(form->N32.Checked);
    ASSERT_NE(nullptr, form->GetTickerWallIndex);
    EXPECT_GE(form->GetTickerWallIndex(form), 0);
    EXPECT_EQ(told, Boxes("Not Find ALARM.DLL"));
    grid.Reset();
    reset();
    FreeLibrary(bank);
}

TEST_F(CateDataLayout, ListReleaseModes)
{
    TList list;
    list.Add(::operator new(8));
    EXPECT_EQ(3, TFormCateData::FreeListItems(&list, 5));
    EXPECT_EQ(1, list.Count()) << "an unknown mode leaves the list as it is";
    EXPECT_EQ(0, TFormCateData::FreeListItems(&list, 0));
    EXPECT_EQ(0, list.Count());
    EXPECT_EQ(1, TFormCateData::FreeListItems(nullptr, 0));
}

} // namespace formcatedatalayout_test
