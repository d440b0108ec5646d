// The set-up host as the host launches it (Execute with its keys), over fixture set-up libraries
// in a temporary application root: the entry "ButtonSelect" names (or the first), at most five
// entries, an entry's last tab when it is opened again, a page without a form, a form its own
// library frees, the geometry file and the placement rules; and the shipped list file's "Order"
// entry with TicketSetup's dialog embedded (screenshot build/tests/pricetune-order.png).
#include "modules/pricetune/qsetupform.h"

#include "common/bindings/vantoroplatform.h"
#include "common/contracts/hostservices.h"
#include "common/forms/moduleframe.h"
#include "components/forms/formbuilder.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/listbox.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/uitypes.h"
#include "testsupport/modulewindows.h"
#include "testsupport/testkit.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qsetupform_test {

extern "C" {
// C linkage carries no parameter types, so the linker would not notice if this declaration
// differed from the module's Execute.
TForm* Execute(TComponent* owner, void* item, const char* data, const char* params);
extern TQSetupForm* _QSetupForm;
}

namespace {

namespace fs = std::filesystem;

// Calls the placement function directly, with made-up screens, so no window or host is needed.
TEST(QSetupPlacementRules, FontSizeDefaultsAndPlaces)
{
    // An ini file without a name holds no values, so the defaults are what is measured.
    TMemIniFile none{std::string()};
    const TRect desktop = Bounds(0, 0, 1920, 1080);
    TQSetupPlacement p = QSetupPlacement(1920, desktop, 1920, 1080, none);
    EXPECT_EQ(12, p.FontSize);
    EXPECT_EQ(954, p.Width);
    EXPECT_EQ(500, p.Height);
    EXPECT_EQ((1920 - 954) / 2, p.Left);
    EXPECT_EQ((1080 - 500) / 2, p.Top);

    // Font 800 / 100 = 8 selects the 832 default width, and (800 - 832) / 2 = -16 is raised to 0.
    p = QSetupPlacement(800, Bounds(0, 0, 800, 600), 800, 600, none);
    EXPECT_EQ(8, p.FontSize);
    EXPECT_EQ(832, p.Width);
    EXPECT_EQ(0, p.Left) << "wider than the screen: never left of it";
    // 1024 is the edge: not above 1024, so the size comes from the division, 1024 / 100 = 10.
    p = QSetupPlacement(1024, Bounds(0, 0, 1024, 768), 1024, 768, none);
    EXPECT_EQ(10, p.FontSize);

    plat::test::TempAppRoot root;
    const std::string file =
        root.Write("Config/PriceTuneCfg.Ini", "[Config]\nLeft=5000\nTop=3000\nWidth=800\nHeight=400\n");
    TMemIniFile beyond(file);
    // 5000 and 3000 lie beyond the 1920 by 1080 desktop, so both are centred with the saved size,
    // giving 560 and 340.
    p = QSetupPlacement(1920, desktop, 1920, 1080, beyond);
    EXPECT_EQ((1920 - 800) / 2, p.Left);
    EXPECT_EQ((1080 - 400) / 2, p.Top);
    EXPECT_EQ(800, p.Width);
    TMemIniFile negative(root.Write("Config/Other.Ini", "[Config]\nLeft=-40\nTop=-2\n"));
    p = QSetupPlacement(1920, desktop, 1920, 1080, negative);
    EXPECT_EQ(0, p.Left);
    EXPECT_EQ(0, p.Top);
}

// Stands in for the host program: a message target answers DeskApi's requests for folders and
// libraries, and each test gets its own application root, filled with copies of one page library.
class SetupHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.CopyFromBuildRoot("CommonLib/DeskApi.so"));
        const char* libs = std::getenv("VANTORO_TEST_LIBS");
        ASSERT_NE(nullptr, libs);
        // One library file is copied under nine names and acts by the name it is loaded as: its
        // form carries that name, NoForm gives none and WidePage gives a broad one.
        for (const char* name :
             {"SetupA", "SetupB", "SetupC", "SetupD", "SetupE", "SetupF", "NoForm", "SelfFree", "WidePage"})
            fs::copy_file(fs::path(libs) / "SetupPageStandIn.so", root.Path() + "CustomLib/" + name + ".so");
        host = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
            switch (msg) {
            case deskapi::VNTR_ROOTFOLDER:
                return reinterpret_cast<LRESULT>(root.Path().c_str());
            case deskapi::VNTR_FOLDER:
                // Kept in a member because the reply is a pointer into the string, which has to
                // outlive this call.
                folder = plat::AppFolder(static_cast<int>(l));
                if (!folder.empty() && folder.back() == '/')
                    folder.pop_back();
                return reinterpret_cast<LRESULT>(folder.c_str());
            case deskapi::VNTR_LOADLIBRARY:
                // Records each requested path, so a test can check which library the window asked
                // for last.
                loaded.push_back(reinterpret_cast<const char*>(l));
                return static_cast<LRESULT>(LoadLibrary(reinterpret_cast<const char*>(l)));
            default:
                return 0;
            }
        });
        deskApi = LoadLibrary((root.Path() + "CommonLib/DeskApi.so").c_str());
        ASSERT_NE(0u, deskApi);
        registerHost = reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(deskApi, "RegisterDeskHost"));
        ASSERT_NE(nullptr, registerHost);
        // The host must be registered before a window is launched, since FormCreate and LoadPage
        // reach the root folder and libraries through it.
        registerHost(host);
        moduleframe::Attach();
    }

    // Undoes SetUp in reverse after freeing the windows, whose pages and geometry still need the
    // host and DeskApi.
    void TearDown() override
    {
        // Null when the test has already closed or freed the window, because FormDestroy clears
        // it.
        if (_QSetupForm)
            _QSetupForm->Free();
        for (TForm* form : others)
            form->Free();
        // Lets queued events run while DeskApi is still loaded.
        plat::test::PumpEvents();
        moduleframe::Detach();
        registerHost(0);
        FreeLibrary(deskApi);
        DestroyWindow(host);
    }

    // A list file of entries "name=section"; each section's Dll or IniFile as given.
    void WriteList(const std::string& buttons, const std::string& sections)
    {
        // The width of 140 differs from the default 128, so a test can tell that the file was
        // read. buttons must end in a newline, because the first section header follows it
        // directly.
        root.Write("System/PriceTune.Ini", "[Config]\nListBoxWidth=140\n[Buttons]\n" + buttons + sections);
    }

    // Goes through the exported Execute, as the host does. The default params ask for the module's
    // shared window.
    TQSetupForm* Launch(const char* data, const char* params = "CL_NEWWINDOW=0")
    {
        return dynamic_cast<TQSetupForm*>(Execute(Application, nullptr, data, params));
    }

    std::string Embedded(TQSetupForm* form) const
    {
        return form->EmbeddedForm() ? form->EmbeddedForm()->Name() : std::string();
    }

    plat::test::TempAppRoot root;
    HWND host = 0;
    HMODULE deskApi = 0;
    HWND (*registerHost)(HWND) = nullptr;
    std::string folder;
    std::vector<std::string> loaded;
    // Windows opened with CL_NEWWINDOW=1 are not held by _QSetupForm, so a test puts them here for
    // TearDown to free.
    std::vector<TForm*> others;
};

TEST_F(SetupHost, ButtonSelectOpensItsEntryAndOnlyFiveEntriesShow)
{
    // Skipped has caption "0" and Missing has no library, so One, Two, Order, Four and Five take
    // the five slots and Six is left out. That puts Order at index 2.
    WriteList("1=One\n2=Skipped\n3=Missing\n4=Two\n5=Order\n6=Four\n7=Five\n8=Six\n",
              "[One]\nCaption=一\nDll=CustomLib/SetupA.dll\n[Skipped]\nCaption=0\nDll=CustomLib/SetupA.dll\n"
              "[Missing]\nCaption=無\nDll=CustomLib/Nothing.dll\n[Two]\nCaption=二\nDll=CustomLib/SetupB.dll\n"
              "[Order]\nCaption=下單\nDll=CustomLib/SetupC.dll\n[Four]\nCaption=四\nDll=CustomLib/SetupD.dll\n"
              "[Five]\nCaption=五\nDll=CustomLib/SetupE.dll\n[Six]\nCaption=六\nDll=CustomLib/SetupF.dll\n");
    TQSetupForm* form = Launch("ButtonSelect=Order");
    ASSERT_NE(nullptr, form);
    EXPECT_EQ(form, _QSetupForm);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(5, form->EntryCount());
    EXPECT_EQ(5, form->ListBox1->Count());
    EXPECT_EQ("五", form->ListBox1->Item(4));
    EXPECT_EQ(2, form->SelectedEntry());
    EXPECT_EQ(2, form->ListBox1->ItemIndex());
    EXPECT_EQ("SetupC", Embedded(form));
    EXPECT_EQ(0, form->PageControl1->PageCount()) << "a single library shows without tabs";
    EXPECT_EQ(140, form->PanelLeft->width());
    // Placed under the (absent) tab row in the page area.
    EXPECT_EQ(4, form->EmbeddedForm()->y());
    // An empty list means that every handler named in the control table was bound.
    EXPECT_EQ(std::vector<std::string>{}, formbuilder::UnboundHandlers(form));

    // The same window, launched again with a name no entry has: the first.
    EXPECT_EQ(form, Launch("ButtonSelect=Nowhere"));
    EXPECT_EQ(0, form->SelectedEntry());
    EXPECT_EQ("SetupA", Embedded(form));
    // Finding "etupA" at position 1 checks the file name from its second letter on; the first
    // letter is left open.
    EXPECT_EQ(1u, fs::path(loaded.back()).filename().string().find("etupA"));

    // CL_NEWWINDOW=1: a window of its own, not shown, and not the module's one.
    TQSetupForm* own = Launch("ButtonSelect=Two", "CL_NEWWINDOW=1");
    ASSERT_NE(nullptr, own);
    others.push_back(own);
    EXPECT_NE(form, own);
    EXPECT_FALSE(own->isVisible());
    EXPECT_EQ("SetupB", Embedded(own));
    EXPECT_EQ(form, _QSetupForm);
}

// A page wider than the place the window gives it (the order settings with all their tabs) widens
// the window by what it lacks, and is shown whole.
TEST_F(SetupHost, APageWiderThanItsPlaceWidensTheWindow)
{
    // The narrow entry is opened first to measure the window before the broad page needs more
    // room.
    WriteList("1=Wide\n2=Narrow\n",
              "[Wide]\nCaption=寬\nDll=CustomLib/WidePage.dll\n[Narrow]\nCaption=窄\nDll=CustomLib/SetupA.dll\n");
    TQSetupForm* form = Launch("ButtonSelect=Narrow");
    ASSERT_NE(nullptr, form);
    const int narrow = form->width();
    // Guards the test itself: if the window already had room for 1000 beside the left panel, no
    // widening would be seen.
    ASSERT_LT(narrow, 1000 + form->PanelLeft->width());
    ASSERT_EQ(form, Launch("ButtonSelect=Wide"));
    ASSERT_EQ("WidePage", Embedded(form));
    // 1004 is the page's 1000 plus the 2 pixels left free on either side.
    EXPECT_GE(form->PageControl1->width(), 1004);
    EXPECT_GE(form->EmbeddedForm()->width(), 1000);
    EXPECT_LE(form->EmbeddedForm()->x() + form->EmbeddedForm()->width(), form->PageControl1->width());
}

TEST_F(SetupHost, AnEntryReopensItsLastTabAndPagesComeAndGoCleanly)
{
    // PageGone's library does not exist, so it gets no tab and the remaining tabs are PageA, PageB
    // and PageNone, at 0, 1 and 2.
    root.Write("System/Pages.Ini",
               "[Dlls]\n1=PageA\n2=PageGone\n3=PageB\n4=PageNone\n"
               "[PageA]\nDll=CustomLib/SetupA.dll\nCaption=甲\n[PageGone]\nDll=CustomLib/Gone.dll\nCaption=缺\n"
               "[PageB]\nDll=CustomLib/SetupB.dll\nCaption=乙\n[PageNone]\nDll=CustomLib/NoForm.dll\nCaption=空\n");
    WriteList("1=Pages\n2=Other\n3=Outside\n",
              "[Pages]\nCaption=頁\nIniFile=System/Pages.Ini\n[Other]\nCaption=別\nDll=CustomLib/SelfFree.dll\n"
              "[Outside]\nCaption=外\nDll=../CustomLib/SetupA.dll\n");
    // Without keys the default list file is used and its first entry opens.
    TQSetupForm* form = Launch("");
    ASSERT_NE(nullptr, form);
    EXPECT_EQ(2, form->EntryCount()) << "a library outside the application root is no entry";
    ASSERT_EQ(3, form->PageControl1->PageCount());
    EXPECT_EQ("乙", form->PageControl1->PageCaption(1));
    EXPECT_EQ("SetupA", Embedded(form));
    // The 24 high tab row plus the gap of 4 below it; with no tabs the form sits at 4.
    EXPECT_EQ(24 + 4, form->EmbeddedForm()->y());
    EXPECT_EQ(form->PageControl1->width() - 4, form->EmbeddedForm()->width());

    // The user picks the second tab, then the other entry, then this one again.
    form->PageControl1->Tabs()->setCurrentIndex(1);
    EXPECT_EQ("SetupB", Embedded(form));
    EXPECT_EQ(1, form->RememberedPage(0));
    // The row is set and the handler then called by hand, in place of a mouse click on the list.
    form->ListBox1->SetItemIndex(1);
    form->ListBox1Click(form->ListBox1);
    EXPECT_EQ("SelfFree", Embedded(form));
    EXPECT_EQ(0, form->PageControl1->PageCount());
    // The page's own library frees its form: forgotten, and the next page change frees nothing twice.
    auto freeOwn = reinterpret_cast<void (*)()>(GetProcAddress(form->PageLibrary(), "FreeOwnForm"));
    ASSERT_NE(nullptr, freeOwn);
    freeOwn();
    EXPECT_EQ(nullptr, form->EmbeddedForm());
    form->ListBox1->SetItemIndex(0);
    form->ListBox1Click(form->ListBox1);
    // The tab was remembered per entry, so opening the other entry in between did not lose it.
    EXPECT_EQ(1, form->PageControl1->ActivePageIndex());
    EXPECT_EQ("SetupB", Embedded(form));

    // A page whose library gives no form stays empty.
    form->PageControl1->Tabs()->setCurrentIndex(2);
    // The library loaded but returned no form, so the previous page is gone while the new library
    // stays loaded.
    EXPECT_EQ(nullptr, form->EmbeddedForm());
    EXPECT_NE(0u, form->PageLibrary());

    // Closing frees the window and writes where it was.
    form->SetBounds(30, 40, 700, 450);
    form->SBClose->Click();
    // Closing may free the window only once events run, so the test waits for FormDestroy to clear
    // the pointer before reading the file.
    plat::test::PumpUntil([] { return _QSetupForm == nullptr; });
    EXPECT_EQ(nullptr, _QSetupForm);
    TMemIniFile geometry(root.Path() + "Config/PriceTuneCfg.Ini");
    EXPECT_EQ(700, geometry.ReadInteger("Config", "Width", 0));
    EXPECT_EQ(450, geometry.ReadInteger("Config", "Height", 0));
    // The default of -1 cannot be mistaken for a saved place, since a missing key would show up as
    // -1.
    EXPECT_EQ(30, geometry.ReadInteger("Config", "Left", -1));
}

TEST_F(SetupHost, LaunchKeysNameFilesInsideTheApplicationRootOnly)
{
    // Path() ends in a slash, so the first parent_path only drops that and the second steps out to
    // the folder holding the root.
    const fs::path outside = fs::path(root.Path()).parent_path().parent_path() / "PriceTuneOutside.Ini";
    // The default list offers SetupA, so seeing SetupB below proves that the DllFile key was
    // followed.
    WriteList("1=One\n", "[One]\nCaption=一\nDll=CustomLib/SetupA.dll\n");
    root.Write("System/Mine.Ini", "[Buttons]\n1=Two\n[Two]\nCaption=二\nDll=CustomLib/SetupB.dll\n");
    TQSetupForm* form = Launch("DllFile=System/Mine.Ini&ConfigFile=Config/Mine.Ini&Caption=報價設定");
    ASSERT_NE(nullptr, form);
    EXPECT_EQ("報價設定", form->Caption());
    EXPECT_EQ("SetupB", Embedded(form));
    // Free saves the geometry at once, so the file named by ConfigFile can be checked on the next
    // line.
    form->Free();
    EXPECT_TRUE(fs::exists(root.Path() + "Config/Mine.Ini"));

    // One name climbs out with "..", the other is an absolute path. A refused name does not fall
    // back to the default list, which would have given one entry.
    form = Launch(("DllFile=../../PriceTuneOutside.Ini&ConfigFile=" + outside.string()).c_str());
    ASSERT_NE(nullptr, form);
    EXPECT_EQ(0, form->EntryCount());
    EXPECT_EQ(nullptr, form->EmbeddedForm());
    form->Free();
    EXPECT_FALSE(fs::exists(outside)) << "nothing written outside the root";
}

TEST_F(SetupHost, TheShippedOrderEntryEmbedsTicketSetup)
{
    ASSERT_TRUE(root.CopyFromBuildRoot("System/PriceTune.Ini"));
    ASSERT_TRUE(root.CopyFromBuildRoot("CustomLib/TicketSetup.so"));
    TQSetupForm* form = Launch("ButtonSelect=Order");
    ASSERT_NE(nullptr, form);
    // Entries whose files are not in the temporary root are dropped, so the test asks for at least
    // one and not for an exact count.
    ASSERT_GE(form->EntryCount(), 1);
    EXPECT_EQ("Order", form->EntrySection(form->SelectedEntry()));
    ASSERT_NE(nullptr, form->EmbeddedForm());
    // The form must be a child of the page area, not a window of its own.
    EXPECT_EQ(form->PageControl1, form->EmbeddedForm()->parentWidget());
    modulewindows::Shot(form, "pricetune-order.png");
    form->Free();
    EXPECT_EQ(nullptr, _QSetupForm);
}

} // namespace

} // namespace qsetupform_test
