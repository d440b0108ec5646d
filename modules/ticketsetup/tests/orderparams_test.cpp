// Page 1 of the order settings dialog over the real TicketPrefs and BookKeep: the item list, the
// editors of each kind driven as a user drives them, the checks of Apply and what reaches the
// option files (read back by Python's configparser).
#include "modules/ticketsetup/tests/setuphost.h"

#include "order/bookkeep/shared/ordersetup.h"

#include "platform/core/stringlist.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messagebox.h"
#include "testsupport/modulewindows.h"
#include "testsupport/pythonini.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace orderparams_test {

namespace {

using Ini = std::map<std::string, std::string>;

// Items beyond the shipped ones, for the editors the shipped list does not use.
const char* const ExtraList = "[QuickQty]\nItemName=快速數量\nSectType=3\nEnabled=1\nDisplay=1\n"
                              "[ClearMask]\nItemName=下單後清除\nSectType=6\nEnabled=1\nDisplay=1\n"
                              "[AmountCap]\nItemName=委託金額上限\nSectType=8\nEnabled=1\nDisplay=1\n";
// QuickQty comes without WT here, so a test can watch the page add it. ClearMask has no OPTION or
// INTFUT, so both start out absent.
const char* const ExtraItems = "[QuickQty]\n5=5\n[ClearMask]\nSTOCK=1\nFUTURE=3\n[AmountCap]\nX=5000\n";
// The same with the quick quantities' offered set stored, so that showing the first row (the
// quick quantities) adds nothing.
const char* const CompleteItems = "[QuickQty]\n5=5\nWT=7\n[ClearMask]\nSTOCK=1\nFUTURE=3\n[AmountCap]\nX=5000\n";

// Fixture for the page 1 tests: OpenWith lays down the option files, then OpenPage builds the
// dialog. The helpers drive its controls and compare the files before and after Apply. Helpers
// that assert return void, and callers wrap them in ASSERT_NO_FATAL_FAILURE because a fatal
// failure leaves only the helper, not the test.
class OrderParams : public setuptest::SetupHost {
protected:
    void OpenWith(const std::string& items = ExtraItems)
    {
        // Both files must be in place before Open, and the keys in items must belong to sections
        // named in ExtraList or already shipped, such as MaxLot.
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupList.ini", ExtraList);
        Root.Write("CommonLib/OrderInitialSetup/OrderSetupItem.ini", items);
        ASSERT_NO_FATAL_FAILURE(Open(setuptest::AllPages()));
    }
    void OpenPage()
    {
        NewDialog();
        ShowPage(1);
    }

    // Every section/key of an option file as configparser reads it.
    Ini Read(const char* file) const
    {
        // The file is parsed anew on each call, so two snapshots around an action can be compared.
        plat::test::PythonIni ini(SetupFile(file), false);
        Ini all;
        for (const std::string& section : ini.Sections())
            for (const auto& [key, value] : ini.ItemsOf(section))
                all[section + "/" + key] = value;
        return all;
    }
    // Difference of two snapshots, keyed by section/key. For example, {a/x=1, a/y=2} against
    // {a/x=1, a/z=3} gives {a/z=3, a/y=<gone>}; an empty result means no value differs.
    static Ini Changed(const Ini& before, const Ini& after)
    {
        Ini changed;
        for (const auto& [key, value] : after)
            if (auto it = before.find(key); it == before.end() || it->second != value)
                changed[key] = value;
        for (const auto& [key, value] : before)
            if (!after.count(key))
                changed[key] = "<gone>";
        return changed;
    }

    // Finds the row by the key of its option object, not by caption or position, since the number
    // of rows depends on PacketOrderType.
    void Select(const std::string& key)
    {
        for (int row = 0; row < Dialog->CheckListBox1->Count(); ++row)
            if (static_cast<TAdvOrderOption*>(Dialog->CheckListBox1->ItemObject(row))->Key() == key) {
                Dialog->CheckListBox1->setCurrentRow(row);
                // Proves that the row change reached the dialog: Value reads from ShownItem, so a
                // stale item would make later checks look at the wrong option.
                ASSERT_EQ(key, Dialog->ShownItem()->Key());
                return;
            }
        FAIL() << key << " is not listed";
    }
    void Pick(const std::string& caption)
    {
        const int index = Dialog->ComboBox4->IndexOf(caption);
        ASSERT_GE(index, 0) << caption;
        Dialog->ComboBox4->SetItemIndex(index);
        // The change handler is called by hand after the index is set, so the editor follows the
        // new category before the next step.
        Dialog->ComboBox4Change(Dialog->ComboBox4);
    }
    // Enters text as one whole edit. The handler may cut the number and rewrite the box, so the
    // text afterwards can differ from what was passed in.
    void Type(const std::string& text)
    {
        Dialog->ComboBox5->SetText(text);
        Dialog->ComboBox5Change(Dialog->ComboBox5);
    }
    // Reads the value held in memory by the shown item, which can be ahead of the file until
    // Apply.
    std::string Value(const std::string& name) const { return Dialog->ShownItem()->Values()->Values(name); }
    bool Has(const std::string& name) const { return Dialog->ShownItem()->Values()->IndexOfName(name) >= 0; }
};

TEST_F(OrderParams, ListFollowsTheOptionObjectAndMarksChanged)
{
    ASSERT_NO_FATAL_FAILURE(OpenWith());
    OpenPage();
    TOrderSetup* setup = bookkeep::GetOrdSetupPtr();
    ASSERT_TRUE(setup);
    // Position 7 stays out without bit 0 of PacketOrderType.
    for (int row = 0; row < Dialog->CheckListBox1->Count(); ++row)
        EXPECT_NE(setup->GetItem(7), Dialog->CheckListBox1->ItemObject(row));
    // Exactly one item is missing, and the loop above shows it is the one at position 7.
    EXPECT_EQ(setup->Count() - 1, Dialog->CheckListBox1->Count());
    EXPECT_EQ(0, Dialog->CheckListBox1->ItemIndex());
    EXPECT_TRUE(Dialog->Button3->isEnabled());
    // Stored before the page is reopened, because the row list is built with the dialog; 1 has bit
    // 0 set, so position 7 now appears.
    Store("Property", "PacketOrderType", "1");
    OpenPage();
    // A new dialog binds BookKeep afresh.
    setup = bookkeep::GetOrdSetupPtr();
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->Count(), Dialog->CheckListBox1->Count());
    // Checking a row enables its item at once, and the editors with it.
    ASSERT_NO_FATAL_FAILURE(Select("MaxLot"));
    const int row = Dialog->CheckListBox1->ItemIndex();
    Dialog->CheckListBox1->item(row)->setCheckState(Qt::Checked);
    EXPECT_TRUE(Dialog->ShownItem()->Enabled());
    EXPECT_TRUE(Dialog->GroupBox2->isEnabled());
}

TEST_F(OrderParams, MaximumLotsAreCutToTheirCapsAndApplyChecksTheMarketLimits)
{
    ASSERT_NO_FATAL_FAILURE(OpenWith());
    OpenPage();
    plat::test::MessageBoxRecorder boxes;
    ASSERT_NO_FATAL_FAILURE(Select("MaxLot"));
    // The maximum-quantity table offers the single-stock rows too.
    EXPECT_GE(Dialog->ComboBox4->IndexOf("個股期貨"), 0);
    // The cap depends on the category: T cuts 150 to 100 and O cuts 300 to 200, while C keeps 150.
    // The long number is beyond 64 bits and still ends at the cap of 499 rather than wrapping or
    // failing.
    const struct {
        const char* category;
        const char* key;
        const char* typed;
        const char* stored;
    } cases[] = {
        {"期貨", "T", "150", "100"},   {"普", "C", "150", "150"},
        {"選擇權", "O", "300", "200"}, {"個股期貨", "T1", "99999999999999999999999", "499"},
        {"零", "D", "-5", "499"}, // refused: the shipped 499 stays
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_NO_FATAL_FAILURE(Pick(c.category));
        Type(c.typed);
        EXPECT_EQ(c.stored, Value(c.key));
        // The box shows what was kept, or what was refused.
        EXPECT_EQ(std::string(c.typed) == "-5" ? "-5" : c.stored, Dialog->ComboBox5->Text());
    }
    // Cutting and refusing while typing are silent; messages come only from Apply.
    EXPECT_EQ(0, boxes.Count());

    // With the option limit at 100 the stored 200 is refused, with the limit in the message.
    Store("Property", "OMaxSize", "100");
    const Ini before = Read("OrderSetupItem.ini");
    ShowPage(1);
    ASSERT_NO_FATAL_FAILURE(Select("MaxLot"));
    ASSERT_NO_FATAL_FAILURE(Pick("選擇權"));
    // Two limits act in turn: typing 300 is cut to the category's cap of 200, and Apply then finds
    // 200 above the stored limit of 100.
    Type("300");
    Dialog->Button3->Click();
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ("最大數量(選擇權)超過設定上限(100)", boxes.Last().text);
    EXPECT_EQ("下單訊息(M) - 下單設定失敗", boxes.Last().caption);
    EXPECT_TRUE(Dialog->Button3->isEnabled());
    // A failed check must leave the whole file as it was, not just the refused key.
    EXPECT_EQ(before, Read("OrderSetupItem.ini"));
}

TEST_F(OrderParams, AStoredNegativeQuantityFailsApplyWithTheFilesUntouched)
{
    // The negative is planted in the file because the editor refuses one when typed, so only a
    // stored value can bring it to Apply.
    ASSERT_NO_FATAL_FAILURE(OpenWith(std::string(ExtraItems) + "[MaxLot]\nC=-5\n"));
    OpenPage();
    plat::test::MessageBoxRecorder boxes;
    const Ini items = Read("OrderSetupItem.ini");
    const Ini list = Read("OrderSetupList.ini");
    ASSERT_NO_FATAL_FAILURE(Select("MaxLot"));
    ASSERT_NO_FATAL_FAILURE(Pick("普"));
    // Nothing was edited, so Apply checks values that came from the file as well as typed ones.
    Dialog->Button3->Click();
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ("數值不可為負值或數值格式錯誤！", boxes.Last().text);
    EXPECT_EQ("下單訊息(M) - 下單設定失敗", boxes.Last().caption);
    EXPECT_EQ(items, Read("OrderSetupItem.ini"));
    EXPECT_EQ(list, Read("OrderSetupList.ini"));
}

TEST_F(OrderParams, QuickQuantitiesGainTheirDefaultOfferedSet)
{
    ASSERT_NO_FATAL_FAILURE(OpenWith());
    OpenPage();
    ASSERT_NO_FATAL_FAILURE(Select("QuickQty"));
    // The files given to this test hold no WT; selecting the item put it there, in memory, and the
    // stored quantity 5 stays beside it.
    EXPECT_EQ("7", Value("WT"));
    EXPECT_EQ(3, Dialog->ComboBox4->ItemCount());
    EXPECT_EQ("5", Dialog->ComboBox4->Text());
    EXPECT_EQ("5", Value("5"));
}

TEST_F(OrderParams, ClearAllKeepsTheOtherBitsAndBothInternationalRowsShareOneValue)
{
    ASSERT_NO_FATAL_FAILURE(OpenWith(CompleteItems));
    Store("Property", "ClearTradeType", "31");
    OpenPage();
    ASSERT_NO_FATAL_FAILURE(Select("ClearMask"));
    ASSERT_NO_FATAL_FAILURE(Pick("期貨"));
    // Box 0 is the clear-all box and adds 256 to the mask; boxes 1, 2 and 3 carry 1, 2 and 4.
    TCheckBox* all = Dialog->ClearBoxes[0];
    EXPECT_TRUE(Dialog->ClearBoxes[1]->Checked());
    EXPECT_TRUE(Dialog->ClearBoxes[2]->Checked());
    all->click();
    // FUTURE starts at 3 (boxes 1 and 2), so clear-all gives 3 + 256 = 259. The single choices
    // survive underneath, and the second click returns exactly 3.
    EXPECT_EQ("259", Value("FUTURE"));
    for (int i = 1; i <= 5; ++i)
        EXPECT_FALSE(Dialog->ClearBoxes[i]->isEnabled()) << i;
    all->click();
    EXPECT_EQ("3", Value("FUTURE"));
    EXPECT_TRUE(Dialog->ClearBoxes[1]->isEnabled());

    ASSERT_NO_FATAL_FAILURE(Pick("國際選擇權"));
    // INTFUT has no stored value, so it counts as 0 and box 3 alone makes it 4.
    Dialog->ClearBoxes[3]->click();
    EXPECT_EQ("4", Value("INTFUT"));
    ASSERT_NO_FATAL_FAILURE(Pick("國際期貨"));
    EXPECT_TRUE(Dialog->ClearBoxes[3]->Checked());

    // Apply writes what changed and gives every clearing category a value.
    const Ini before = Read("OrderSetupItem.ini");
    // FUTURE is back at its stored 3 and so is missing from the difference, while OPTION was never
    // touched and still gains a 0.
    Dialog->Button3->Click();
    const Ini expected = {{"ClearMask/INTFUT", "4"}, {"ClearMask/OPTION", "0"}};
    EXPECT_EQ(expected, Changed(before, Read("OrderSetupItem.ini")));
}

TEST_F(OrderParams, AmountCapRefusesNegativesAndBadTextKeepingTheStoredCap)
{
    ASSERT_NO_FATAL_FAILURE(OpenWith());
    OpenPage();
    plat::test::MessageBoxRecorder boxes;
    ASSERT_NO_FATAL_FAILURE(Select("AmountCap"));
    // The cap is kept under the key X and shown as it is stored.
    EXPECT_EQ("5000", Dialog->Edit3->Text());
    const struct {
        const char* typed;
        const char* message;
        const char* boxAfter;
    } cases[] = {
        {"-1", "交易最大委託金額不得小於0", "-1"},
        {"12a", "委託金額輸入數值格式錯誤！", "5000"},
    };
    // The two refusals leave the box differently: a negative stays visible for correction, while
    // text that is no number is replaced by the stored 5000.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // The recorder is emptied each round so that a count of one refers to this case alone.
        boxes.Clear();
        Dialog->Edit3->SetText(c.typed);
        Dialog->Button3->Click();
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ(c.message, boxes.Last().text);
        EXPECT_EQ("下單訊息 - 下單設定錯誤", boxes.Last().caption);
        EXPECT_EQ(c.boxAfter, Dialog->Edit3->Text());
        EXPECT_EQ("5000", plat::test::PythonIni(SetupFile("OrderSetupItem.ini")).Value("AmountCap", "X"));
    }
    boxes.Clear();
    ShowPage(1);
    ASSERT_NO_FATAL_FAILURE(Select("AmountCap"));
    // An empty box is accepted without a message and saved as 0, unlike the malformed text above.
    Dialog->Edit3->SetText("");
    Dialog->Button3->Click();
    EXPECT_EQ(0, boxes.Count());
    EXPECT_EQ("0", plat::test::PythonIni(SetupFile("OrderSetupItem.ini")).Value("AmountCap", "X"));
}

TEST_F(OrderParams, ApplyWritesOnlyTheChangedKeys)
{
    ASSERT_NO_FATAL_FAILURE(OpenWith(CompleteItems));
    OpenPage();
    // Snapshots are taken after the page has opened, so anything written while opening is not
    // counted as a change made by the edits or Apply.
    const Ini items = Read("OrderSetupItem.ini");
    const Ini list = Read("OrderSetupList.ini");
    ASSERT_NO_FATAL_FAILURE(Select("MaxLot"));
    // The check mark ends up in the list file as Enabled, whereas the quantity goes to the item
    // file, so both files are compared.
    Dialog->CheckListBox1->item(Dialog->CheckListBox1->ItemIndex())->setCheckState(Qt::Checked);
    ASSERT_NO_FATAL_FAILURE(Pick("普"));
    Type("5");
    modulewindows::Shot(Dialog, "ticketsetup_page1.png");
    Dialog->Button3->Click();
    // The two clearing keys are expected although ClearMask was never selected: Apply fills in
    // absent categories with 0. The stored STOCK and FUTURE are not rewritten with other values.
    EXPECT_EQ((Ini{{"ClearMask/INTFUT", "0"}, {"ClearMask/OPTION", "0"}, {"MaxLot/C", "5"}}),
              Changed(items, Read("OrderSetupItem.ini")));
    EXPECT_EQ((Ini{{"MaxLot/Enabled", "1"}}), Changed(list, Read("OrderSetupList.ini")));
}

} // namespace

} // namespace orderparams_test
