// The order set-up items over a fixture OrderInitialSetup folder: what a load makes of the user
// and default files (read back with Python's configparser, as another reader of the files
// would), the value and field queries, the save and the restore of defaults.
#include "order/bookkeep/shared/ordersetup.h"

#include "platform/core/stringlist.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <variant>

namespace ordersetup_test {

namespace {

// The value of a key as configparser reads the file (names kept as written); "<none>" when the
// section or key is missing.
std::string ParsedValue(const std::string& path, const std::string& section, const std::string& key)
{
    const std::string script = "import configparser,sys\n"
                               "c=configparser.ConfigParser(interpolation=None,strict=False)\n"
                               "c.optionxform=str\n"
                               "c.read(sys.argv[1],encoding='utf-8')\n"
                               "print(c.get(sys.argv[2],sys.argv[3]) if c.has_option(sys.argv[2],sys.argv[3]) "
                               "else ('<nosection>' if not c.has_section(sys.argv[2]) else '<none>'),end='')\n";
    const std::string command = "python3 -c \"$VN_SCRIPT\" '" + path + "' '" + section + "' '" + key + "'";
    setenv("VN_SCRIPT", script.c_str(), 1);
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

class OrderSetupFiles : public ::testing::Test {
protected:
    void Lay(const char* name, const std::string& text) { root.Write("OrderInitialSetup/" + std::string(name), text); }
    std::string File(const char* name) const { return root.Path() + "OrderInitialSetup/" + name; }
    std::unique_ptr<TOrderSetup> Open() { return std::make_unique<TOrderSetup>(root.Path()); }

    plat::test::TempAppRoot root;
};

// Items 0 to 11 by key number; DefLot (1) and MaxLot (value lines), BatchChip at position 7.
const char* const kDefaultList = "[FileVersion]\nVersion=3\n"
                                 "[DefLot]\nItemName=Lot\nSectType=1\nEnabled=1\n"
                                 "[MaxLot]\nItemName=Max\nSectType=1\nEnabled=0\n"
                                 "[DefPrc]\nItemName=Price\nSectType=3\nEnabled=1\n"
                                 "[BestBA]\nItemName=Best\nSectType=6\nEnabled=1\n"
                                 "[NoEntrustPrompt]\nItemName=Prompt\nEnabled=1\n"
                                 "[NoDelOrdPrompt]\nItemName=Del\nSectType=0\nEnabled=0\nNoSavingEnabledStatus=1\n"
                                 "[BSConvert]\nItemName=BS\nSectType=1\nEnabled=0\n"
                                 "[BatchChip]\nItemName=Chip\nSectType=1\nEnabled=1\n"
                                 "[ClearAfterOrder]\nItemName=Clear\nEnabled=0\n"
                                 "[DeleteAllWithoutConfirm]\nItemName=All\nSectType=1\nEnabled=0\n";
const char* const kDefaultItems = "[DefLot]\nC=1\nT=2\n[MaxLot]\nC=499\n[DefPrc]\nLast=1\nBest=0\n"
                                  "[NoDelOrdPrompt]\nX=1\n[BatchChip]\nQty=25\nBad=abc\n"
                                  "[DeleteAllWithoutConfirm]\nQty=3\n";

TEST_F(OrderSetupFiles, LoadMakesTheUsersFilesAndTheDefinitionsWinButEnabled)
{
    Lay("OrderSetupList_d.ini", kDefaultList);
    Lay("OrderSetupItem_d.ini", kDefaultItems);
    // The user's list: an older name for DefLot, switched off; MaxLot switched on.
    Lay("OrderSetupList.ini", "[DefLot]\nItemName=Old\nEnabled=0\n[MaxLot]\nEnabled=1\n");
    Lay("OrderSetupItem.ini", "[DefLot]\nC=5\n");
    auto setup = Open();

    EXPECT_EQ("Lot", ParsedValue(File("OrderSetupList.ini"), "DefLot", "ItemName"));
    EXPECT_EQ("0", ParsedValue(File("OrderSetupList.ini"), "DefLot", "Enabled"));
    EXPECT_EQ("1", ParsedValue(File("OrderSetupList.ini"), "MaxLot", "Enabled"));
    // Values missing from the user's file come from the default; the user's own stay.
    EXPECT_EQ("5", ParsedValue(File("OrderSetupItem.ini"), "DefLot", "C"));
    EXPECT_EQ("2", ParsedValue(File("OrderSetupItem.ini"), "DefLot", "T"));

    // The user's sections come first in their order, the version section is no item.
    ASSERT_GE(setup->Count(), 10);
    EXPECT_EQ("DefLot", setup->GetItem(0)->Key());
    EXPECT_EQ(nullptr, setup->GetItem(setup->Count()));
    for (int i = 0; i < setup->Count(); ++i)
        EXPECT_NE("FileVersion", setup->GetItem(i)->Key());
    // No Display key: shown; no SectType: 0.
    const TAdvOrderOption* prompt = setup->GetItem(4);
    ASSERT_EQ("NoEntrustPrompt", prompt->Key());
    EXPECT_TRUE(prompt->Display());
    EXPECT_EQ(0, prompt->SectType());
    // The defaults keep every section of their file, the version section too.
    EXPECT_EQ(11, setup->DefaultCount());
}

TEST_F(OrderSetupFiles, ValuesByKeyNumber)
{
    Lay("OrderSetupList_d.ini", kDefaultList);
    Lay("OrderSetupItem_d.ini", kDefaultItems);
    auto setup = Open();
    const struct {
        int number;
        const char* name;
        const char* value;
    } cases[] = {
        {0, "T", "2"}, // SectType 1: the named value
        {0, "X", ""}, // ... absent
        {1, "C", ""}, // disabled, whatever the name
        {2, "any", "Last"}, // SectType 3: the first line's name
        {3, "own", "own"}, // another SectType: the name itself
        {4, "any", "Enabled"}, // SectType 0
        {21, "C", ""}, // beyond the table
        {-1, "C", ""},         {12, "C", ""}, // a key no item has
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value, setup->GetItemValue(c.number, c.name)) << c.number << " " << c.name;
}

TEST_F(OrderSetupFiles, FieldsAndParameters)
{
    Lay("OrderSetupList_d.ini", kDefaultList);
    Lay("OrderSetupItem_d.ini", kDefaultItems);
    auto setup = Open();
    EXPECT_EQ(TSetupValue(std::string("DefLot")), setup->GetItemField(0, 0));
    EXPECT_EQ(TSetupValue(std::string("Lot")), setup->GetItemField(0, 1));
    EXPECT_EQ(TSetupValue(std::int32_t(3)), setup->GetItemField(2, 3));
    EXPECT_EQ(TSetupValue(true), setup->GetItemField(0, 4));
    EXPECT_EQ(TSetupValue(false), setup->GetItemField(1, 4));
    EXPECT_EQ(TSetupValue(true), setup->GetItemField(0, 5));
    EXPECT_EQ(TSetupValue(std::int32_t(setup->Count())), setup->GetItemField(3, 7));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(setup->GetItemField(0, 8)));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(setup->GetItemField(99, 0)));

    // Parameters: positions 7, 8 and 14 only, and only with value lines.
    EXPECT_EQ(TSetupValue(std::int32_t(25)), setup->GetItemParam(7, "Qty"));
    EXPECT_EQ(TSetupValue(std::int32_t(0)), setup->GetItemParam(7, "Bad"));
    EXPECT_EQ(TSetupValue(std::int32_t(0)), setup->GetItemParam(7, "Missing"));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(setup->GetItemParam(9, "Qty"))); // has lines
    EXPECT_TRUE(std::holds_alternative<std::monostate>(setup->GetItemParam(8, "Qty"))); // no lines
    EXPECT_TRUE(std::holds_alternative<std::monostate>(setup->GetItemParam(14, "Qty"))); // no item
}

TEST_F(OrderSetupFiles, SaveKeepsEnabledAndDropsItemsThatDoNotSaveIt)
{
    Lay("OrderSetupList_d.ini", kDefaultList);
    Lay("OrderSetupItem_d.ini", kDefaultItems);
    {
        auto setup = Open();
        setup->GetItem(1)->SetEnabled(true);
        setup->GetItem(0)->SetValueLine(0, "C=9");
        setup->GetItem(5)->SetEnabled(true); // NoDelOrdPrompt: not saved
    }
    EXPECT_EQ("1", ParsedValue(File("OrderSetupList.ini"), "MaxLot", "Enabled"));
    EXPECT_EQ("0", ParsedValue(File("OrderSetupList.ini"), "NoDelOrdPrompt", "Enabled"));
    EXPECT_EQ("9", ParsedValue(File("OrderSetupItem.ini"), "DefLot", "C"));
    EXPECT_EQ("<nosection>", ParsedValue(File("OrderSetupItem.ini"), "NoDelOrdPrompt", "X"));
    // The next load brings the dropped values back from the default.
    auto again = Open();
    EXPECT_EQ("1", again->GetItem(5)->Values()->Values("X"));
    EXPECT_EQ("9", again->GetItemValue(0, "C"));
}

TEST_F(OrderSetupFiles, RestoringDefaultsGivesEachItemItsOwnValues)
{
    Lay("OrderSetupList_d.ini", kDefaultList);
    Lay("OrderSetupItem_d.ini", kDefaultItems);
    auto setup = Open();
    setup->GetItem(0)->SetValueLine(0, "C=7");
    setup->GetItem(0)->SetEnabled(false);
    setup->GetItem(1)->SetValueLine(-1, "T=8");
    // The default list starts with its version section: pairing by position would give every
    // item its neighbour's values.
    ASSERT_TRUE(setup->RestoreDefaults());
    for (int i = 0; i < setup->Count(); ++i) {
        const TAdvOrderOption* item = setup->GetItem(i);
        const TAdvOrderOption* own = nullptr;
        for (int d = 0; d < setup->DefaultCount(); ++d)
            if (setup->GetDefaultItem(d)->Key() == item->Key())
                own = setup->GetDefaultItem(d);
        ASSERT_NE(nullptr, own) << item->Key();
        EXPECT_EQ(own->Values()->Text(), item->Values()->Text()) << item->Key();
        EXPECT_EQ(own->Enabled(), item->Enabled()) << item->Key();
    }
    // One item: its values only.
    setup->GetItem(0)->SetValueLine(0, "C=7");
    setup->GetItem(0)->SetEnabled(false);
    EXPECT_TRUE(setup->RestoreDefaults(setup->GetItem(0)));
    EXPECT_EQ("1", setup->GetItem(0)->Values()->Values("C"));
    EXPECT_FALSE(setup->GetItem(0)->Enabled());
    TOrderOption stranger;
    stranger.SetKey("Unknown");
    EXPECT_FALSE(setup->RestoreDefaults(&stranger));
}

TEST_F(OrderSetupFiles, WithoutFilesNothingLoadsOrIsWritten)
{
    auto setup = Open();
    EXPECT_EQ(0, setup->Count());
    EXPECT_EQ("", setup->GetItemValue(0, "C"));
    setup.reset();
    EXPECT_EQ("", root.Read("OrderInitialSetup/OrderSetupItem.ini"));
}

TEST(OrderOption, ValueLinesAssignAndDirty)
{
    TOrderOption option;
    EXPECT_EQ("None", option.Key());
    EXPECT_EQ("Empty", option.ItemName());
    EXPECT_FALSE(option.Dirty());
    option.SetValueLine(-1, "A=1");
    option.SetValueLine(-1, "B=2");
    option.SetValueLine(1, "B=3");
    option.SetValueLine(2, "C=4"); // beyond the lines: nothing
    EXPECT_EQ(2, option.Values()->Count());
    EXPECT_EQ("B=3", option.Values()->Get(1));

    TAdvOrderOption source;
    source.SetKey("K");
    source.SetItemName("Name");
    source.SetSectType(13);
    source.SetEnabled(true);
    source.SetDisplay(true);
    source.SetValueLine(-1, "X=1");
    TAdvOrderOption copy;
    copy.Assign(&source);
    EXPECT_TRUE(copy.Dirty());
    EXPECT_EQ("K", copy.Key());
    EXPECT_EQ("Name", copy.ItemName());
    EXPECT_EQ(13, copy.SectType());
    EXPECT_TRUE(copy.Enabled());
    EXPECT_TRUE(copy.Display());
    EXPECT_EQ("X", copy.Values()->Names(0));
}

} // namespace

} // namespace ordersetup_test
