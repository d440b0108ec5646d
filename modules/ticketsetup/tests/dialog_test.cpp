// The order settings dialog as a user meets it: which pages it shows and what they are called,
// the key echo of the footer, what closing without Apply leaves behind and what Apply writes,
// and the pictures of two pages.
#include "modules/ticketsetup/tests/setuphost.h"

#include "order/bookkeep/shared/ordersetup.h"

#include "common/forms/orderlayoutcover.h"
#include "components/forms/formbuilder.h"
#include "components/message.h"
#include "platform/ui/vkeys.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "testsupport/modulewindows.h"
#include "testsupport/pythonini.h"
#include "testsupport/testkit.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabBar>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dialog_test {

namespace {

using plat::test::MessageBoxRecorder;
using plat::test::PumpUntil;

std::vector<int> ShownPages(TOrderCfgSetup* dialog)
{
    std::vector<int> shown;
    for (int i = 0; i < TOrderCfgSetup::PageCount; ++i)
        if (dialog->Page(i)->TabVisible())
            shown.push_back(i);
    return shown;
}

class SetupDialog : public setuptest::SetupHost {
protected:
    // A key as the host hands it over.
    void Key(WORD code, bool ctrl = false)
    {
        TWMKey key;
        key.CharCode = code;
        key.KeyData = ctrl ? KeyDataCtrl : 0;
        bool handled = false;
        Dialog->ShortCutEvent(&key, &handled);
        EXPECT_FALSE(handled);
    }
    void Keys(const std::string& letters)
    {
        for (char c : letters)
            Key(static_cast<WORD>(c));
    }
};

TEST_F(SetupDialog, PagesShownAndNamedByTheSetupFile)
{
    const struct {
        const char* setup;
        std::vector<int> shown;
    } cases[] = {
        {"", {0}},
        {"[APLAYOUT]\nTabSheetShow1=0\nTabSheetShow4=1\nTabSheetShow15=1\n", {0, 3, 14}},
        {"[APLAYOUT]\nTabSheetShow9=1\nTabSheetShow11=1\n[PASSWORDSETUP]\nTabName=帳戶維護\n", {0, 8, 10}},
    };
    MessageBoxRecorder boxes;
    ASSERT_NO_FATAL_FAILURE(Open(""));
    TSectionTable* setup = nullptr;
    TableOf(2, &setup);
    auto* reload = reinterpret_cast<bool (*)()>(GetProcAddress(Prefs, "bLoadSetupConfig"));
    ASSERT_NE(nullptr, reload);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setup);
        Root.Write("CommonLib/OrderInitialSetup/SetupCfg.ini", c.setup);
        reload();
        NewDialog();
        EXPECT_EQ(c.shown, ShownPages(Dialog));
        for (int i = 0; i < TOrderCfgSetup::PageCount; ++i)
            EXPECT_EQ(i, Dialog->Page(i)->Tag());
        EXPECT_EQ(Dialog->Page(0), Dialog->PageControl1->ActivePage());
    }
    // Both pages read the one [PASSWORDSETUP] name; the others keep their defaults, and the
    // last two their design captions.
    EXPECT_EQ("帳戶維護", Dialog->Page(8)->Caption());
    EXPECT_EQ("帳戶維護", Dialog->Page(10)->Caption());
    EXPECT_EQ("帳號管理", Dialog->Page(5)->Caption());
    EXPECT_EQ("", Dialog->Page(9)->Caption());
    EXPECT_EQ("不可交易商品", Dialog->Page(13)->Caption());
    EXPECT_EQ("常用帳號", Dialog->Page(14)->Caption());
    EXPECT_EQ("回報欄位", Dialog->LabelHiddenKey->Caption());
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(SetupDialog, WithoutTicketPrefsItSaysSoAndShowsTheFirstPageAlone)
{
    MessageBoxRecorder boxes;
    ASSERT_NO_FATAL_FAILURE(Open(setuptest::AllPages(), false));
    NewDialog();
    EXPECT_TRUE(Dialog->PrefsMissing());
    ASSERT_EQ(1, boxes.Count());
    EXPECT_NE(std::string::npos, boxes.Last().text.find("找不到下單設定程式庫"));
    EXPECT_EQ(std::vector<int>{0}, ShownPages(Dialog));
}

TEST_F(SetupDialog, KeyEchoShowsTheKeysTypedAfterCtrlF1)
{
    ASSERT_NO_FATAL_FAILURE(Open(setuptest::AllPages()));
    NewDialog();
    Keys("XY");
    EXPECT_EQ("回報欄位", Dialog->LabelHiddenKey->Caption()) << "nothing before Ctrl+F1";
    Key(VK_F1, true);
    EXPECT_EQ("", Dialog->LabelHiddenKey->Caption());
    Keys("ABC");
    EXPECT_EQ("ABC", Dialog->LabelHiddenKey->Caption());
    // 29 keys fill the places after Ctrl+F1's; the 30th goes to the first place, which is never
    // shown, and the 31st over the oldest shown one.
    Keys("DEFGHIJKLMNOPQRSTUVWXYZ012");
    EXPECT_EQ("ABCDEFGHIJKLMNOPQRSTUVWXYZ012", Dialog->LabelHiddenKey->Caption());
    Key('3');
    EXPECT_EQ("ABCDEFGHIJKLMNOPQRSTUVWXYZ012", Dialog->LabelHiddenKey->Caption());
    Key('4');
    EXPECT_EQ("4BCDEFGHIJKLMNOPQRSTUVWXYZ012", Dialog->LabelHiddenKey->Caption());
}

TEST_F(SetupDialog, KeyEchoKeepsNothingTypedIntoAPassword)
{
    ASSERT_NO_FATAL_FAILURE(Open(setuptest::AllPages()));
    NewDialog();
    auto* password = new QLineEdit(Dialog->PanelPassword);
    password->setEchoMode(QLineEdit::Password);
    Dialog->Show();
    Dialog->activateWindow();
    Key(VK_F1, true);
    Keys("AB");
    password->setFocus();
    ASSERT_TRUE(PumpUntil([&] { return Dialog->focusWidget() == password; }));
    Keys("SECRET");
    EXPECT_EQ("AB", Dialog->LabelHiddenKey->Caption());
    Dialog->Button3->setFocus();
    ASSERT_TRUE(PumpUntil([&] { return Dialog->focusWidget() != password; }));
    Keys("C");
    EXPECT_EQ("ABC", Dialog->LabelHiddenKey->Caption());
}

TEST_F(SetupDialog, ClosingDropsWhatWasNotAppliedButKeepsAMovedTicket)
{
    ASSERT_NO_FATAL_FAILURE(Open(setuptest::AllPages()));
    auto* changed = reinterpret_cast<void (*)(bool)>(GetProcAddress(Prefs, "SetValueChanged"));
    ASSERT_NE(nullptr, changed);
    auto moveTicket = [&](int x) {
        Store("WindowPosition", "EntrustmentX", std::to_string(x), 0);
        changed(true);
    };
    // An order form keeps BookKeep loaded over the dialog's closing.
    Forms.push_back(std::make_unique<setuptest::NoticeForm>("TTAccountForm1"));
    NewDialog();
    // The ticket moved, then Apply on the batch and the order-parameter pages: all three files.
    moveTicket(111);
    ShowPage(3);
    Dialog->CheckBoxByAllAccount->SetChecked(true);
    Dialog->Button3->Click();
    ShowPage(1);
    Dialog->Button3->Click();
    const std::vector<std::string> files = {"OrdConfig.ini", "OrderSetupList.ini", "OrderSetupItem.ini"};
    {
        plat::test::PythonIni config(SetupFile("OrdConfig.ini"));
        ASSERT_EQ("", config.Error());
        EXPECT_EQ("1", config.Find("BATCHOPTION", "MultiAccount").value_or("?"));
        EXPECT_EQ("111", config.Find("WindowPosition", "EntrustmentX").value_or("?"));
        for (const char* file : {"OrderSetupList.ini", "OrderSetupItem.ini"}) {
            plat::test::PythonIni options(SetupFile(file));
            EXPECT_EQ("", options.Error()) << file;
            EXPECT_FALSE(options.Sections().empty()) << file;
        }
    }
    std::vector<std::string> before;
    for (const std::string& file : files)
        before.push_back(setuptest::FileBytes(SetupFile(file.c_str())));

    // Edits of every kind, none applied; the ticket moves again.
    Dialog->CheckBoxByAllAccount->SetChecked(false);
    Dialog->SetModified(true);
    COrderLayoutCover layout(0);
    ASSERT_TRUE(layout.GetPopupMatch());
    layout.SetPopupMatch(false);
    TOrderSetup* options = bookkeep::GetOrdSetupPtr();
    ASSERT_TRUE(options && options->Count() > 0);
    const bool enabled = options->GetItem(0)->Enabled();
    options->GetItem(0)->SetEnabled(!enabled);
    moveTicket(333);
    CloseDialog();

    for (std::size_t i = 0; i < files.size(); ++i)
        EXPECT_EQ(before[i], setuptest::FileBytes(SetupFile(files[i].c_str()))) << files[i];
    // The repository and the option list hold the files' values again, but the ticket stays.
    EXPECT_TRUE(layout.GetPopupMatch());
    EXPECT_EQ(333, Stored("WindowPosition", "EntrustmentX", 0));
    options = bookkeep::GetOrdSetupPtr();
    ASSERT_TRUE(options && options->Count() > 0);
    EXPECT_EQ(enabled, options->GetItem(0)->Enabled());
}

TEST_F(SetupDialog, PicturesOfTheColumnAndBatchPages)
{
    ASSERT_NO_FATAL_FAILURE(Open(setuptest::AllPages()));
    NewDialog();
    Dialog->Show();
    Dialog->ShowAtTab(0, 0);
    modulewindows::Shot(Dialog, "ticketsetup_tab0.png");
    Dialog->ShowAtTab(2, 0);
    EXPECT_EQ(Dialog->Page(3), Dialog->PageControl1->ActivePage());
    modulewindows::Shot(Dialog, "ticketsetup_tab3.png");
}

// Every tab of the pages shown is whole in one row at the dialog's shipped size: with the shipped
// set-up file and with all fifteen pages, the dialog is as wide as its tabs.
TEST_F(SetupDialog, EveryShownTabIsWholeInOneRow)
{
    ASSERT_TRUE(Root.CopyFromBuildRoot("CommonLib/OrderInitialSetup/SetupCfg.ini"));
    ASSERT_NO_FATAL_FAILURE(Open(""));
    auto* reload = reinterpret_cast<bool (*)()>(GetProcAddress(Prefs, "bLoadSetupConfig"));
    ASSERT_NE(nullptr, reload);
    for (const bool all : {false, true}) {
        SCOPED_TRACE(all ? "all pages" : "as shipped");
        if (all) {
            Root.Write("CommonLib/OrderInitialSetup/SetupCfg.ini", setuptest::AllPages());
            reload();
        }
        NewDialog();
        Dialog->Show();
        plat::test::PumpEvents();
        const auto* bar = Dialog->PageControl1->findChild<QTabBar*>();
        ASSERT_NE(nullptr, bar);
        ASSERT_GT(bar->count(), 10);
        EXPECT_GE(bar->tabRect(0).left(), 0);
        EXPECT_LE(bar->tabRect(bar->count() - 1).right(), bar->width()) << "the last tab behind the arrows";
        EXPECT_LE(Dialog->width(), 1024) << "still fits a small screen";
        if (!all)
            modulewindows::Shot(Dialog, "ticketsetup_shipped_tabs.png");
    }
}

// Taken in as another window's page (the set-up host embeds it after it is made, and sizes it to
// its place), the dialog fills that place: its tabs and its footer follow the place's size.
TEST_F(SetupDialog, EmbeddedItFillsThePlaceItIsGiven)
{
    ASSERT_NO_FATAL_FAILURE(Open(setuptest::AllPages()));
    QWidget place;
    place.resize(1200, 860);
    place.show();
    NewDialog();
    Dialog->SetParent(&place);
    Dialog->setWindowFlags(Qt::Widget);
    Dialog->Show();
    Dialog->SetBounds(2, 28, 1196, 828);
    plat::test::PumpEvents();
    EXPECT_EQ(Dialog->width(), 1196);
    EXPECT_EQ(Dialog->height(), 828);
    EXPECT_EQ(Dialog->PageControl1->width(), 1196);
    EXPECT_EQ(Dialog->Panel9->y() + Dialog->Panel9->height(), 828) << "the footer at the bottom";
    EXPECT_EQ(Dialog->Panel9->width(), 1196);
    // Made narrower than its tabs, the dialog keeps its tab row whole: the place's owner widens.
    EXPECT_GT(Dialog->minimumWidth(), 600);
    modulewindows::Shot(&place, "ticketsetup-embedded.png");
    CloseDialog();
}

TEST_F(SetupDialog, HandlersNotWrittenYet)
{
    ASSERT_NO_FATAL_FAILURE(Open(setuptest::AllPages()));
    NewDialog();
    EXPECT_EQ(std::vector<std::string>{}, formbuilder::UnboundHandlers(Dialog));
}

} // namespace

} // namespace dialog_test
