// Page 14 of the order settings dialog with the log-in's accounts from the test order server: the
// leader and groups, a group's accounts, adding up to the limit, an absent favourite, moving,
// a refill keeping the choices, and the file Apply writes (the owner only as its digest).
#include "modules/ticketsetup/tests/linkedsetuphost.h"

#include "common/orders/favoraccount.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messagebox.h"
#include "testsupport/modulewindows.h"
#include "testsupport/pythonini.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace favourites_test {

namespace {

class Favourites : public setuptest::LinkedSetupHost {
protected:
    std::vector<Account> Accounts() const override
    {
        return {AccountIn('S', "1111111", "", 1), AccountIn('F', "2222222", ""), AccountIn('S', "3333333", "G2"),
                AccountIn('S', "4444444", "G2"), AccountIn('F', "5555555", "G2")};
    }
    void OpenPage()
    {
        NewDialog();
        ShowPage(14);
    }
    static std::vector<std::string> Texts(TListBox* list)
    {
        std::vector<std::string> texts;
        for (int i = 0; i < list->Count(); ++i)
            texts.push_back(list->Item(i));
        return texts;
    }
    void SelectAccounts(std::initializer_list<int> rows)
    {
        Dialog->ListBoxAcctList->clearSelection();
        for (int row : rows)
            Dialog->ListBoxAcctList->item(row)->setSelected(true);
    }
    void ChooseGroup(const std::string& text)
    {
        Dialog->ComboBoxAcctGroup->SetItemIndex(Dialog->ComboBoxAcctGroup->IndexOf(text));
        Dialog->ComboBoxAcctGroupChange();
    }
    // The owner key of the log-in, as the list builds it.
    static std::string OwnerKey()
    {
        TFavorAccountList list;
        list.Load();
        return list.OwnerKey();
    }
    std::string FavourFile() const { return Root.Path() + "Config/FavorGroup.ini"; }
};

TEST_F(Favourites, LeaderGroupsAndTheFileApplyWrites)
{
    ASSERT_NO_FATAL_FAILURE(OpenLinked());
    OpenPage();
    ASSERT_EQ(1, Dialog->ComboBoxLeadAcct->ItemCount());
    EXPECT_FALSE(Dialog->ComboBoxLeadAcct->isEnabled());
    EXPECT_EQ(
        (std::vector<std::string>{"登入者", "G2"}),
        (std::vector<std::string>{Dialog->ComboBoxAcctGroup->ItemText(0), Dialog->ComboBoxAcctGroup->ItemText(1)}));
    EXPECT_TRUE(Dialog->ComboBoxAcctGroup->isEnabled());
    ASSERT_EQ(2, Dialog->ListBoxAcctList->Count());
    ChooseGroup("G2");
    ASSERT_EQ(3, Dialog->ListBoxAcctList->Count());

    // The futures account of the log-in's group, then two of the second group; the first twice.
    ChooseGroup("登入者");
    SelectAccounts({1});
    Dialog->ButtonAddToFavor->Click();
    Dialog->ListBoxAcctListDblClick();
    ChooseGroup("G2");
    SelectAccounts({0, 2});
    Dialog->ListBoxAcctListDblClick();
    ASSERT_EQ(3, Dialog->ListBoxFavorList->Count());
    // The last goes to the top in two steps; the top row moved up stays.
    Dialog->ListBoxFavorList->clearSelection();
    Dialog->ListBoxFavorList->item(2)->setSelected(true);
    Dialog->ButtonMoveUpFavorAcct->Click();
    Dialog->ButtonMoveUpFavorAcct->Click();
    Dialog->ButtonMoveUpFavorAcct->Click();
    Dialog->show();
    modulewindows::Shot(Dialog, "ticketsetup_page14.png");
    Dialog->Button3->Click();

    plat::test::PythonIni ini(FavourFile());
    EXPECT_EQ("", ini.Error());
    EXPECT_EQ((std::vector<std::string>{"F:9A95:5555555", "F:9A95:2222222", "S:9A95:3333333"}),
              ini.Values({"FavorAccountList/01", "FavorAccountList/02", "FavorAccountList/03"}, "?"));
    const std::string owner = ini.Value("System", "MutexName");
    EXPECT_EQ(0u, owner.find("sha256:"));
    EXPECT_EQ(std::string::npos, setuptest::FileBytes(FavourFile()).find("1111111"));

    // Read back for this log-in through the hashed owner.
    TFavorAccountList list;
    list.Load();
    ASSERT_EQ(3, list.GetCount());
    EXPECT_NE(nullptr, list.GetItem(1)->Account);
    EXPECT_EQ("2222222", list.GetItem(1)->AccountNo);
}

TEST_F(Favourites, TheLimitStopsAddingAndAnAbsentFavouriteGoesAtApply)
{
    ASSERT_NO_FATAL_FAILURE(OpenLinked());
    Root.Write("Config/FavorGroup.ini",
               "[System]\nMutexName=" + TFavorAccountList::HashedOwner(OwnerKey()) +
                   "\n[FavorAccountList]\n01=S:9A95:9999999\n02=F:9A95:2222222\n");
    OpenPage();
    EXPECT_EQ("(S)9A95-9999999", Dialog->ListBoxFavorList->Item(0));
    ASSERT_EQ(2, Dialog->ListBoxFavorList->Count());

    // 49 rows, three accounts chosen: one is added, then the message, and the loop ends.
    static char fillers[47];
    for (char& filler : fillers)
        Dialog->ListBoxFavorList->AddItem("filler", &filler);
    ChooseGroup("G2");
    SelectAccounts({0, 1, 2});
    plat::test::MessageBoxRecorder boxes;
    Dialog->ButtonAddToFavor->Click();
    EXPECT_EQ(50, Dialog->ListBoxFavorList->Count());
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ("常用帳號群組上限 50 組帳號！", boxes.Last().text);
    EXPECT_EQ("下單訊息 - 常用帳號設定", boxes.Last().caption);

    // Without the fillers, Apply drops the absent account.
    for (int i = Dialog->ListBoxFavorList->Count() - 2; i >= 2; --i)
        delete Dialog->ListBoxFavorList->takeItem(i);
    Dialog->Button3->Click();
    plat::test::PythonIni ini(FavourFile());
    EXPECT_EQ((std::vector<std::string>{"F:9A95:2222222", "S:9A95:3333333", "-"}),
              ini.Values({"FavorAccountList/01", "FavorAccountList/02", "FavorAccountList/03"}, "-"));
}

TEST_F(Favourites, ARefillKeepsTheLeaderAndTheGroupByText)
{
    ASSERT_NO_FATAL_FAILURE(OpenLinked());
    OpenPage();
    ChooseGroup("G2");
    // The account list is complete again: the page fills itself anew.
    SendMessage(Dialog->Handle(), WM_ORDERNOTICE, NoticeKind(9, 1), -1);
    EXPECT_EQ("G2", Dialog->ComboBoxAcctGroup->Text());
    EXPECT_EQ(3, Dialog->ListBoxAcctList->Count());
    EXPECT_EQ(0, Dialog->ComboBoxLeadAcct->ItemIndex());
}

// Account pairs carry only their group's id, so a group lists its pairs by id and is shown by it,
// whatever name the server gives the group.
class NamedGroups : public Favourites {
protected:
    std::vector<Account> Accounts() const override
    {
        Account named = AccountIn('S', "3333333", "G7");
        named.groupName = "Alpha";
        return {AccountIn('S', "1111111", "", 1), named};
    }
};

TEST_F(NamedGroups, AGroupListsItsPairsByTheirGroupId)
{
    ASSERT_NO_FATAL_FAILURE(OpenLinked());
    OpenPage();
    ASSERT_EQ(2, Dialog->ComboBoxAcctGroup->ItemCount());
    EXPECT_EQ("G7", Dialog->ComboBoxAcctGroup->ItemText(1));
    ChooseGroup("G7");
    ASSERT_EQ(1, Dialog->ListBoxAcctList->Count());
    EXPECT_NE(std::string::npos, Dialog->ListBoxAcctList->Item(0).find("3333333"));
}

} // namespace

} // namespace favourites_test
