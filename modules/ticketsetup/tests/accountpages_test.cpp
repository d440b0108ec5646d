// The small pages of the order settings dialog that other libraries fill, over the real
// BrokerLink and BookKeep: the group page needing the order log-in, the report colours edited in
// BookKeep's table, and the hot-key libraries of ChildForms, present, missing or without their
// Apply entry.
#include "modules/ticketsetup/tests/linkedsetuphost.h"

#include "order/bookkeep/shared/systemcolortable.h"

#include "platform/core/library.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "testsupport/testkit.h"

#include <QtWidgets/QLabel>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace accountpages_test {

namespace {

using AccountPages = setuptest::LinkedSetupHost;

// The page is shown twice, first logged in and then after the connection is lost. The second
// showing must bring the message and leave the one account entry as it was, neither cleared nor
// doubled.
TEST_F(AccountPages, TheGroupPageNeedsTheLogInAndKeepsItsEntries)
{
    ASSERT_NO_FATAL_FAILURE(OpenLinked());
    NewDialog();
    plat::test::MessageBoxRecorder boxes;
    ShowPage(4);
    ASSERT_EQ(1, Dialog->ComboBox6->ItemCount());
    EXPECT_NE(std::string::npos, Dialog->ComboBox6->ItemText(0).find("1111111"));
    EXPECT_EQ(0, boxes.Count());

    server_.Drop();
    // The drop is noticed only while events are handled, so the test waits for OnLine to turn
    // false before showing the page again.
    ASSERT_TRUE(plat::test::PumpUntil([] { return !brokerlink::OnLine(); }));
    ShowPage(4);
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ("請先登入下單！", boxes.Last().text);
    EXPECT_EQ("下單訊息 - 無法下單", boxes.Last().caption);
    EXPECT_EQ(1, Dialog->ComboBox6->ItemCount());
}

TEST_F(AccountPages, ColoursAreChangedInPlaceAndSavedOnlyByApply)
{
    // The first number of an entry is the font colour and the second the background, as the two
    // panels show below. The defaults file uses 1 to 4, so its values cannot be mistaken for
    // these.
    Root.Write("CommonLib/OrderInitialSetup/SysColor.ini",
               "[委託]\nBuy=買進,255,7434751,\nSell=賣出,8388608,16754253,\n");
    Root.Write("CommonLib/OrderInitialSetup/SysColor_d.ini", "[委託]\nBuy=買進,1,2,\nSell=賣出,3,4,\n");
    ASSERT_NO_FATAL_FAILURE(OpenLinked(std::string(), false));
    NewDialog();
    ShowPage(7);
    // Stays -1 when no row has the text, and the assertion then stops the test before the index is
    // used.
    int buy = -1;
    for (int i = 0; i < Dialog->ListBox6->Count(); ++i)
        if (Dialog->ListBox6->Item(i) == "(委託)買進")
            buy = i;
    ASSERT_GE(buy, 0);
    Dialog->ListBox6->SetItemIndex(buy);
    EXPECT_EQ(255, Dialog->PanelFontColor->Color());
    EXPECT_EQ(7434751, Dialog->PanelBgColor->Color());
    // Takes the place of the colour picker, so no dialog waits for a user.
    Dialog->ChooseColor = [](std::int32_t& color) {
        color = 0x123456;
        return true;
    };
    Dialog->ColorPanelClick(Dialog->PanelFontColor);
    EXPECT_EQ(0x123456, Dialog->PanelFontColor->Color());
    // The row's object is the palette entry itself, so the new colour is there before Apply.
    const auto* entry = static_cast<const _kmClientPalette_*>(Dialog->ListBox6->ItemObject(buy));
    EXPECT_EQ(0x123456, entry->fontColor);
    Dialog->Button3->Click();
    // 1193046 is 0x123456 in decimal; the background keeps its 7434751.
    EXPECT_NE(std::string::npos, setuptest::FileBytes(SetupFile("SysColor.ini")).find("Buy=買進,1193046,7434751,"));

    // The defaults fill BookKeep's table at once; the file changes only at Apply.
    const std::string saved = setuptest::FileBytes(SetupFile("SysColor.ini"));
    Dialog->Button18->Click();
    EXPECT_EQ(1, Dialog->PanelFontColor->Color());
    EXPECT_TRUE(Dialog->Button3->isEnabled());
    // Closed without Apply, so the file must still hold 1193046 and not the default 1.
    CloseDialog();
    EXPECT_EQ(saved, setuptest::FileBytes(SetupFile("SysColor.ini")));
}

// Calls the library's exported log function by name. A missing export gives "<no log>", so the
// comparison fails with a readable text instead of a call through null.
std::string CallLog(HMODULE library, const char* entry)
{
    auto log = reinterpret_cast<const char* (*)()>(GetProcAddress(library, entry));
    return log ? log() : std::string("<no log>");
}

TEST_F(AccountPages, HotKeyLibrariesPresentOrMissing)
{
    ASSERT_TRUE(Root.CopyFromBuildRoot("ChildForms/ChordBook.so"));
    ASSERT_TRUE(Root.CopyFromBuildRoot("ChildForms/ChordDeal.so"));
    ASSERT_NO_FATAL_FAILURE(OpenLinked(std::string(), false));
    NewDialog();
    // Both handles are set as soon as the dialog is made, before page 9 is shown.
    const HMODULE book = Dialog->ChordBookHandle();
    const HMODULE deal = Dialog->ChordDealHandle();
    ASSERT_NE(0u, book);
    ASSERT_NE(0u, deal);
    EXPECT_NE(nullptr, Dialog->HKOrderSetupPanel->findChild<QLabel*>("ChordBookPanel"));
    ShowPage(9);
    Dialog->Button3->Click();
    // Execute has run with the panel and an owner, and Apply added ExportParam; ChordDeal hears
    // only SetupParam.
    EXPECT_EQ("Execute panel owner\nExportParam\n", CallLog(book, "ChordBookCallLog"));
    EXPECT_EQ("SetupParam form\n", CallLog(deal, "ChordDealCallLog"));

    // Without the libraries the page stays empty and its Apply does nothing.
    std::remove((Root.Path() + "ChildForms/ChordBook.so").c_str());
    std::remove((Root.Path() + "ChildForms/ChordDeal.so").c_str());
    // Removing the files does not change a dialog already open, so a new one has to look for them.
    NewDialog();
    EXPECT_EQ(0u, Dialog->ChordBookHandle());
    EXPECT_EQ(0u, Dialog->ChordDealHandle());
    ShowPage(9);
    Dialog->Button3->Click();
    EXPECT_EQ(0u, Dialog->ChordBookHandle());
}

TEST_F(AccountPages, AHotKeyLibraryWithoutItsApplyEntryIsLetGo)
{
    // ChordDeal in ChordBook's place: it has no ExportParam.
    ASSERT_TRUE(Root.CopyFromBuildRoot("ChildForms/ChordDeal.so"));
    // Under this name the dialog loads it as ChordBook.
    std::filesystem::rename(Root.Path() + "ChildForms/ChordDeal.so", Root.Path() + "ChildForms/ChordBook.so");
    ASSERT_NO_FATAL_FAILURE(OpenLinked(std::string(), false));
    NewDialog();
    // Loading succeeds, as the missing entry is not noticed until Apply asks for it; the handle
    // then drops to 0.
    ASSERT_NE(0u, Dialog->ChordBookHandle());
    ShowPage(9);
    Dialog->Button3->Click();
    EXPECT_EQ(0u, Dialog->ChordBookHandle());
}

} // namespace

} // namespace accountpages_test
