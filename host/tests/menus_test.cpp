// Menu definition files and the menu kit: parsing into entries, the menu built from them
// (nesting, hidden entries, group index, tags and the click event), the empty ("（空白）") menu of a bad
// file, saving, names in a store and the kit's parameters.
#include "components/menus/menuimagelist.h"
#include "components/menus/menukit.h"
#include "components/menus/menustore.h"
#include "platform/core/exceptions.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "testsupport/testkit.h"

#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

namespace menus_test {

namespace {

// Each test gets its own temporary root, message-box recorder and store. Members are destroyed in
// reverse order, so the store and its definitions go before the recorder and the folder their
// files lie in.
class MenuTest : public ::testing::Test {
protected:
    // Writes the text under System/ and adds a store entry that points to it. Nothing is parsed
    // here: that waits for LoadFromFile or for the kit's SetMenuItem. Two calls with the default
    // name would write the same file.
    TMenuCollectionItem* Definition(const std::string& content, const std::string& name = "Menu.ini")
    {
        const std::string file = root.Write("System/" + name, content);
        TMenuCollectionItem* definition = store.Store()->Add();
        definition->SetFileName(file);
        return definition;
    }
    static std::vector<std::string> Codes(const TMenuCollectionItem* definition)
    {
        std::vector<std::string> codes;
        for (int i = 0; i < definition->Count(); ++i)
            codes.push_back(definition->Items(i)->ItemCode);
        return codes;
    }
    // Skips hidden actions, while indexes into actions() still count them. The two agree only as
    // long as no hidden action stands before the one wanted.
    static std::vector<std::string> Captions(QWidget* menu)
    {
        std::vector<std::string> captions;
        for (QAction* action : menu->actions())
            if (action->isVisible())
                captions.push_back(action->text().toStdString());
        return captions;
    }

    plat::test::TempAppRoot root;
    plat::test::MessageBoxRecorder boxes;
    TMenuStore store;
};

// The head the loader accepts. It ends with a line break and leaves [System] open, so a test can
// add a section or another [System] line directly. Callers wrap it in std::string because two
// character pointers cannot be added.
constexpr const char* Head = "[System]\nFileHead=KVTR_MENUKIT\n";

TEST_F(MenuTest, EntriesFollowTheFileWithTheirWholeSubtree)
{
    // Only keys that look like codes become entries, so "-" and Stray make none. In [@01] the line
    // @0101 is a child, Visible, apfn and ImageIndex set fields, and the unknown Path goes to
    // Params.
    TMenuCollectionItem* definition = Definition(std::string(Head) +
                                                 "[MainMenu]\n@01=File\n-=ignored\n@02=Help\nStray=1\n"
                                                 "[@01]\n@0101=Open\nVisible=0\napfn=12\nPath=x\nImageIndex=$A\n"
                                                 "[@0101]\nFontColor=255\n[@02]\nItemColor=-1\n");
    definition->LoadFromFile();
    // The list is flat and depth first: @0101 stands right after its parent @01 and before @02.
    EXPECT_EQ(Codes(definition), (std::vector<std::string>{"@01", "@0101", "@02"}));
    // The file has no Software line, so this is the default.
    EXPECT_EQ(definition->Software(), "Palvenor");
    const TItemData* file = definition->Items(0);
    EXPECT_EQ(file->ItemName, "File");
    EXPECT_FALSE(file->Visible);
    EXPECT_EQ(file->FuncCode, 12);
    // A leading $ marks a hexadecimal number: $A is 10.
    EXPECT_EQ(file->ImageIndex, 10);
    ASSERT_EQ(file->Params->Count(), 1);
    EXPECT_EQ(file->Params->Strings(0), "Path=x");
    const TItemData* open = definition->Items(1);
    EXPECT_TRUE(open->Visible);
    EXPECT_EQ(open->FontColor, 255);
    // The ItemColor line in the file belongs to @02. For @0101 both this -1 and the image index
    // below are defaults, as its section sets only FontColor.
    EXPECT_EQ(open->ItemColor, -1);
    EXPECT_EQ(open->ImageIndex, -1);
    EXPECT_EQ(definition->MenuImage().Width, 16);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(MenuTest, ReadOnceUntilTheFileNameChangesOrAReload)
{
    TMenuCollectionItem* definition = Definition(std::string(Head) + "[MainMenu]\n@01=A\n");
    definition->LoadFromFile();
    // The file now holds two entries, but the next LoadFromFile keeps the one already read. Only
    // ReloadFromFile goes back to the disk for the same name.
    root.Write("System/Menu.ini", std::string(Head) + "[MainMenu]\n@01=A\n@02=B\n");
    definition->LoadFromFile();
    EXPECT_EQ(definition->Count(), 1);
    definition->ReloadFromFile();
    EXPECT_EQ(definition->Count(), 2);
    root.Write("System/Other.ini", std::string(Head) + "[MainMenu]\n@09=Z\n");
    definition->SetFileName(root.Path() + "System/Other.ini");
    definition->LoadFromFile();
    // The entries of the new file replace the old ones and are not added to them.
    EXPECT_EQ(Codes(definition), (std::vector<std::string>{"@09"}));
}

TEST_F(MenuTest, ASectionThatNamesItselfIsReadOnce)
{
    // [@01] lists @01 again. The inner @01 becomes an entry, but its section is not entered a
    // second time, which would never end; reading goes on with @0101. That gives three entries.
    TMenuCollectionItem* definition =
        Definition(std::string(Head) + "[MainMenu]\n@01=Loop\n[@01]\n@01=Again\n@0101=Child\n");
    definition->LoadFromFile();
    EXPECT_EQ(Codes(definition), (std::vector<std::string>{"@01", "@01", "@0101"}));
}

TEST_F(MenuTest, KitBuildsNestedItemsWithTagsGroupsAndClicks)
{
    // The flat list is @01, @0101, @010101, @0102, @01001, @02, @03, @0301. A child's code is its
    // parent's plus two characters, so @01001, with three more, stays in the list but gets no menu
    // item.
    TMenuCollectionItem* definition = Definition(std::string(Head) +
                                                 "[MainMenu]\n@01=File\n@02=Exit\n@03=Hidden\n"
                                                 "[@01]\n@0101=Open\n@0102=Save\n@01001=Too long\n"
                                                 "[@0101]\n@010101=Deep\n"
                                                 "[@03]\nVisible=0\n@0301=Under hidden\n");
    QMenu menu;
    TMenuKit kit;
    std::vector<TItemData*> clicked;
    kit.OnClick = [&](QAction* sender) { clicked.push_back(MenuItemData(sender)); };
    kit.SetMainMenu(&menu);
    // With a menu but no definition yet, the kit shows the placeholder item.
    EXPECT_EQ(Captions(&menu), (std::vector<std::string>{"（空白）"}));
    kit.SetMenuItem(definition);

    ASSERT_EQ(Captions(&menu), (std::vector<std::string>{"File", "Exit"}));
    QAction* file = menu.actions()[0];
    QAction* exit = menu.actions()[1];
    ASSERT_NE(file->menu(), nullptr);
    EXPECT_EQ(Captions(file->menu()), (std::vector<std::string>{"Open", "Save"}));
    QAction* open = file->menu()->actions()[0];
    // The group index is the nesting depth: 0 for File, 1 for Open, 2 for Deep.
    EXPECT_EQ(MenuItemGroupIndex(file), 0);
    EXPECT_EQ(MenuItemGroupIndex(open), 1);
    ASSERT_NE(open->menu(), nullptr);
    EXPECT_EQ(MenuItemGroupIndex(open->menu()->actions()[0]), 2);
    EXPECT_EQ(exit->menu(), nullptr);
    // Index 5, not 1: the four entries below File come before @02 in the flat list. The item
    // carries the definition's own entry, so the definition must outlive the menu's use of it.
    EXPECT_EQ(MenuItemData(exit), definition->Items(5));
    EXPECT_EQ(MenuItemData(exit)->ItemCode, "@02");

    exit->trigger();
    file->menu()->actions()[1]->trigger(); // Save
    file->trigger(); // has sub-items: no click
    ASSERT_EQ(clicked.size(), 2u);
    EXPECT_EQ(clicked[0]->ItemName, "Exit");
    EXPECT_EQ(clicked[1]->ItemName, "Save");

    // The same definition again neither reloads nor rebuilds.
    QAction* before = menu.actions()[0];
    kit.SetMenuItem(definition);
    EXPECT_EQ(menu.actions()[0], before);
}

TEST_F(MenuTest, ABadHeadGivesTheEmptyItemAndAMessage)
{
    TMenuCollectionItem* definition = Definition("[System]\nFileHead=SOMETHING\n[MainMenu]\n@01=A\n");
    QMenu menu;
    TMenuKit kit;
    kit.SetMainMenu(&menu);
    // Loading happens inside this call, so the message has been shown when it returns.
    kit.SetMenuItem(definition);
    EXPECT_EQ(Captions(&menu), (std::vector<std::string>{"（空白）"}));
    // A refused head still counts as loaded, unlike a conversion error, which leaves Loaded false.
    EXPECT_TRUE(definition->Loaded());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().caption, "TMenuStore Error Message");
    EXPECT_TRUE(boxes.Saw("does not match that of the format."));
    // A missing file reads as an empty one and fails the same way.
    TMenuCollectionItem* missing = store.Store()->Add();
    missing->SetFileName(root.Path() + "System/Nothing.ini");
    missing->LoadFromFile();
    EXPECT_EQ(boxes.Count(), 2);
}

TEST_F(MenuTest, ANonNumericAttributeStopsLoadingWithTheConversionError)
{
    // apfn takes a number, and "x" is none. The exception reaches the caller of LoadFromFile and
    // no message box stands in for it.
    TMenuCollectionItem* definition = Definition(std::string(Head) + "[MainMenu]\n@01=A\n[@01]\napfn=x\n");
    EXPECT_THROW(definition->LoadFromFile(), EConvertError);
    EXPECT_FALSE(definition->Loaded());
}

TEST_F(MenuTest, SavingWritesOnlyWhatDiffersFromTheDefaults)
{
    TMenuCollectionItem* definition =
        Definition(std::string(Head) +
                   "Software=Vantoro\n[MainMenu]\n@01=File\n@0405=Long top\n"
                   "[@01]\n@0101=Open\nVisible=0\napfn=12\nPath=x\n[@0101]\nImageIndex=3\n");
    definition->LoadFromFile();
    const std::string saved = root.Path() + "System/Saved.ini";
    definition->SaveAsFile(saved);
    // Read back with the plain ini reader, so the checks see the lines as written and not the
    // defaults the menu loader would fill in.
    TMemIniFile ini(saved);
    EXPECT_EQ(ini.ReadString("System", "FileHead", ""), "KVTR_MENUKIT");
    EXPECT_EQ(ini.ReadString("System", "Software", ""), "Vantoro");
    EXPECT_FALSE(ini.SectionExists("MenuImage")); // no image file beside the definition
    TStringList main;
    ini.ReadSectionValues("MainMenu", &main);
    ASSERT_EQ(main.Count(), 1); // a top code of four characters is not written
    EXPECT_EQ(main.Strings(0), "@01=File");
    // The lines of [@01] other than its children belong to @01 itself.
    EXPECT_EQ(ini.ReadString("@01", "@0101", ""), "Open");
    EXPECT_EQ(ini.ReadString("@01", "Visible", ""), "0");
    EXPECT_EQ(ini.ReadString("@01", "apfn", ""), "12");
    EXPECT_EQ(ini.ReadString("@01", "Path", ""), "x");
    // Neither key was set for @01, so both fields hold their default and no line is written.
    EXPECT_FALSE(ini.ValueExists("@01", "ImageIndex"));
    EXPECT_FALSE(ini.ValueExists("@01", "ItemColor"));
    EXPECT_EQ(ini.ReadString("@0101", "ImageIndex", ""), "3");
    EXPECT_FALSE(ini.ValueExists("@0101", "Visible"));
    EXPECT_FALSE(ini.ValueExists("@0101", "apfn"));
    // The saved file reads back to the same entries.
    TMenuCollectionItem* again = store.Store()->Add();
    again->SetFileName(saved);
    again->LoadFromFile();
    // @0405 is missing here because its line was not written.
    EXPECT_EQ(Codes(again), (std::vector<std::string>{"@01", "@0101"}));
    EXPECT_FALSE(again->Items(0)->Visible);
    EXPECT_EQ(again->Items(1)->ImageIndex, 3);
}

TEST_F(MenuTest, TheImageStripIsCutIntoTheListOrReportedWhenMisSized)
{
    // Three images of 16 x 16 side by side, so the valid indexes are 0 to 2 and the entry's
    // ImageIndex=2 takes the last one.
    QImage strip(48, 16, QImage::Format_RGB32);
    strip.fill(Qt::red);
    // The strip is found by its name: Menu.bmp beside Menu.ini.
    ASSERT_TRUE(strip.save(QString::fromStdString(root.Path() + "System/Menu.bmp"), "BMP"));
    TMenuCollectionItem* definition =
        Definition(std::string(Head) + "[MainMenu]\n@01=A\n[@01]\nImageIndex=2\n[MenuImage]\nWidth=16\nHeight=16\n");
    QMenu menu;
    TMenuKit kit;
    kit.SetMainMenu(&menu);
    kit.SetMenuItem(definition);
    ASSERT_NE(definition->ImageList(), nullptr);
    EXPECT_EQ(definition->ImageList()->Count(), 3);
    EXPECT_FALSE(menu.actions()[0]->icon().isNull());

    // Width keeps its default of 16. A height of 20 does not fit a strip 16 high, so setting it
    // reports the sizes and leaves the list empty.
    TMenuImage tall;
    tall.Height = 20;
    definition->SetMenuImage(&tall);
    EXPECT_TRUE(boxes.Saw("MenuImage size is 16 x 20. Resource size is 48 x 16."));
    EXPECT_EQ(definition->ImageList()->Count(), 0);
}

TEST_F(MenuTest, DefinitionNamesAreUniqueInTheStore)
{
    TMenuCollectionItem* first = store.Store()->Add();
    TMenuCollectionItem* second = store.Store()->Add();
    EXPECT_EQ(first->Name(), "MenuItem0");
    EXPECT_EQ(second->Name(), "MenuItem1");
    first->SetName(first->Name()); // its own name: nothing happens
    try {
        second->SetName("MenuItem0");
        // FAIL records the failure and returns from the test; it does not throw, so the handler
        // below sees only the store's exception.
        FAIL() << "a duplicate name was accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "The name MenuItem0 is already used.");
    }
    // The refused name leaves the old one in place.
    EXPECT_EQ(second->Name(), "MenuItem1");
}

TEST(MenuKitParameters, LinesAndCodeValues)
{
    TMenuKit kit;
    EXPECT_EQ(kit.Version(), "1.20090218");
    EXPECT_TRUE(kit.AddParamValue("Port=8080"));
    EXPECT_TRUE(kit.AddParamValue("PORT=8080")); // the same line in other case: replaced
    EXPECT_TRUE(kit.AddParamValue("Port=9090")); // another value: kept beside it
    EXPECT_EQ(kit.GetSectionCount(), 2);
    EXPECT_EQ(kit.GetSections(0), "PORT=8080");
    // Two lines are held, so index 2 is past the end and gives an empty text.
    EXPECT_EQ(kit.GetSections(2), "");

    // The buffer goes both ways: it brings the name after "#" and takes the value back, so it must
    // be writable.
    char buffer[16] = "#Port";
    EXPECT_EQ(kit.GetCodeValue(nullptr, buffer, sizeof buffer), 1);
    // Names match without regard to case, and the first match wins: PORT=8080 stands before
    // Port=9090.
    EXPECT_STREQ(buffer, "8080");
    char unknown[16] = "#Host";
    EXPECT_EQ(kit.GetCodeValue(nullptr, unknown, sizeof unknown), 0);
    EXPECT_STREQ(unknown, "NotFound");
    // Room for three characters and the terminator. "Po" must match the whole name, or the earlier
    // PORT line would answer with "808".
    char small[4] = "#Po";
    kit.AddParamValue("Po=123456");
    EXPECT_EQ(kit.GetCodeValue(nullptr, small, sizeof small), 1);
    EXPECT_STREQ(small, "123"); // cut to the caller's buffer
}

} // namespace

} // namespace menus_test
