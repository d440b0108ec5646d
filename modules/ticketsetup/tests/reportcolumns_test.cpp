// Page 0 of the order settings dialog over the real BookKeep: which grids and fields are
// offered, the list editor's buttons, Apply storing the grid's columns, and the font sub-page
// without TypeFace.
#include "modules/ticketsetup/tests/setuphost.h"

#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/listbox.h"
#include "testsupport/modulewindows.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace reportcolumns_test {

namespace {

class ReportColumns : public setuptest::SetupHost {
protected:
    void OpenWith(const std::string& fieldConfig)
    {
        ASSERT_NO_FATAL_FAILURE(Open(setuptest::AllPages(fieldConfig)));
        NewDialog();
        ShowPage(0);
    }
    void ChooseGrid(int grid)
    {
        const int index = Dialog->ComboBox1->IndexOfObject(reinterpret_cast<void*>(std::intptr_t(grid)));
        ASSERT_GE(index, 0) << grid;
        Dialog->ComboBox1->SetItemIndex(index);
        Dialog->ComboBox1Change(Dialog->ComboBox1);
    }
    static std::vector<int> Fields(const TListBox* list)
    {
        std::vector<int> fields;
        for (int i = 0; i < list->Count(); ++i)
            fields.push_back(static_cast<int>(reinterpret_cast<std::intptr_t>(list->ItemObject(i))));
        return fields;
    }
    static void SelectOnly(TListBox* list, std::initializer_list<int> rows)
    {
        list->clearSelection();
        for (int row : rows)
            list->item(row)->setSelected(true);
    }
};

TEST_F(ReportColumns, OnlyIntegerLinesOfferGrids)
{
    ASSERT_NO_FATAL_FAILURE(OpenWith("[FIELDCONFIG]\na=3\nb=x\n"));
    ASSERT_EQ(1, Dialog->ComboBox1->ItemCount());
    EXPECT_EQ(reinterpret_cast<void*>(3), Dialog->ComboBox1->ItemObject(0));
}

TEST_F(ReportColumns, AnEmptyListOffersTheOrderAndFillGrids)
{
    ASSERT_NO_FATAL_FAILURE(OpenWith(""));
    ASSERT_EQ(2, Dialog->ComboBox1->ItemCount());
    EXPECT_EQ(reinterpret_cast<void*>(20), Dialog->ComboBox1->ItemObject(1));
}

TEST_F(ReportColumns, AvailableFieldsDependOnTheGrid)
{
    ASSERT_NO_FATAL_FAILURE(OpenWith("[FIELDCONFIG]\nA=0\nB=5\nC=20\n"));
    for (int grid : {0, 20}) {
        SCOPED_TRACE(grid);
        ASSERT_NO_FATAL_FAILURE(ChooseGrid(grid));
        const std::vector<int> offered = Fields(Dialog->ListBox2);
        EXPECT_FALSE(offered.empty());
        for (int field : offered) {
            EXPECT_TRUE(field != 39 && field != 48 && field != 51 && field != 52 && field <= 55) << field;
            EXPECT_FALSE(grid == 20 && field == 0);
        }
        // Nothing is both shown and offered.
        for (int field : Fields(Dialog->ListBox3))
            EXPECT_EQ(0, std::count(offered.begin(), offered.end(), field)) << field;
    }
    ASSERT_NO_FATAL_FAILURE(ChooseGrid(5));
    EXPECT_EQ(0, Dialog->ListBox2->Count());
}

TEST_F(ReportColumns, ListEditorKeepsOrderAndTheLastColumnAndApplyStoresIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenWith("[FIELDCONFIG]\nA=0\n"));
    ASSERT_NO_FATAL_FAILURE(ChooseGrid(0));
    ASSERT_GE(Dialog->ListBox3->Count(), 3);
    ASSERT_GE(Dialog->ListBox2->Count(), 3);
    // Three added below row 2 become rows 3 to 5, in their order.
    const std::vector<int> shown = Fields(Dialog->ListBox3);
    const std::vector<int> offered = Fields(Dialog->ListBox2);
    Dialog->ListBox3->SetItemIndex(2);
    SelectOnly(Dialog->ListBox2, {0, 1, 2});
    Dialog->SpeedButtonAdd->Click();
    const std::vector<int> after = Fields(Dialog->ListBox3);
    ASSERT_EQ(shown.size() + 3, after.size());
    EXPECT_EQ((std::vector<int>{offered[0], offered[1], offered[2]}),
              std::vector<int>(after.begin() + 3, after.begin() + 6));
    EXPECT_EQ(offered.size() - 3, static_cast<std::size_t>(Dialog->ListBox2->Count()));

    // Up at row 0 stays; down moves one row.
    SelectOnly(Dialog->ListBox3, {0});
    Dialog->SpeedButtonUp->Click();
    EXPECT_EQ(after[0], Fields(Dialog->ListBox3)[0]);
    Dialog->SpeedButtonDown->Click();
    EXPECT_EQ(after[0], Fields(Dialog->ListBox3)[1]);
    EXPECT_TRUE(Dialog->ListBox3->item(1)->isSelected());

    // Apply stores the shown list as the grid's columns, told to the order windows.
    Forms.push_back(std::make_unique<setuptest::NoticeForm>("TTAccountForm1"));
    const std::vector<int> stored = Fields(Dialog->ListBox3);
    Dialog->Button3->Click();
    EXPECT_EQ((std::vector<std::string>{"0:1000", "0:1001/0"}), Forms[0]->heard);
    ShowPage(1);
    ShowPage(0);
    EXPECT_EQ(stored, Fields(Dialog->ListBox3));

    // Removing every row of a two-row list removes one.
    while (Dialog->ListBox3->Count() > 2) {
        SelectOnly(Dialog->ListBox3, {0});
        Dialog->SpeedButtonDel->Click();
    }
    SelectOnly(Dialog->ListBox3, {0, 1});
    Dialog->SpeedButtonDel->Click();
    EXPECT_EQ(1, Dialog->ListBox3->Count());
    modulewindows::Shot(Dialog, "ticketsetup_page0_columns.png");
}

TEST_F(ReportColumns, WithoutTypeFaceTheFontPageStaysEmptyAndApplyDoesNothing)
{
    ASSERT_NO_FATAL_FAILURE(OpenWith("[FIELDCONFIG]\nA=0\nB=19\n"));
    Forms.push_back(std::make_unique<setuptest::NoticeForm>("TTAccountForm1"));
    Dialog->ButtonFontView->Click();
    EXPECT_EQ(1, Dialog->FirstPageView());
    EXPECT_EQ(nullptr, Dialog->FontForm());
    Dialog->Button3->Click();
    EXPECT_TRUE(Forms[0]->heard.empty());
    modulewindows::Shot(Dialog, "ticketsetup_page0_fonts.png");
}

} // namespace

} // namespace reportcolumns_test

namespace reportcolumns_test {

namespace {

// With TypeFace in the root: its form fills the font sub-page, Apply stores the grid's font and
// tells the order windows, and closing the dialog hands the form back before the library goes.
TEST_F(ReportColumns, TypeFaceFormFillsTheFontPage)
{
    ASSERT_TRUE(Root.CopyFromBuildRoot("CustomLib/TypeFace.so"));
    ASSERT_NO_FATAL_FAILURE(OpenWith("[FIELDCONFIG]\nA=0\nB=19\n"));
    Forms.push_back(std::make_unique<setuptest::NoticeForm>("TTAccountForm1"));
    Dialog->Show();
    ASSERT_NE(nullptr, Dialog->FontForm());
    Dialog->ButtonFontView->Click();
    Dialog->Button3->Click();
    EXPECT_EQ((std::vector<std::string>{"3:1001/0"}), Forms[0]->heard);
    modulewindows::Shot(Dialog, "ticketsetup_page0_fonts_typeface.png");
    CloseDialog();
}

} // namespace

} // namespace reportcolumns_test
