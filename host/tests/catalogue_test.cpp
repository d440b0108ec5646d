// The module catalogue: reading ChildForms.ini and Category.ini, look-ups by exact class name,
// lazy binding with stubs and the Available bits, unbinding, re-reading, names that would leave
// the catalogue folder, and the library viewer over it.
#include "host/tests/hosttestkit.h"

#include "host/catalogue/childformlib.h"
#include "host/controller/libraryviewer.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

namespace catalogue_test {

using hosttest::HostRoot;
using hosttest::LibraryControl;

namespace {

class CatalogueTest : public ::testing::Test {
protected:
    std::string Folder() const { return root.Path() + "ChildForms"; }
    void WriteCatalogue(const std::string& childForms, const std::string& categories = std::string())
    {
        root.Write("ChildForms/ChildForms.ini", childForms);
        if (!categories.empty())
            root.Write("ChildForms/Category.ini", categories);
    }

    HostRoot root;
};

TEST_F(CatalogueTest, SectionsBecomeEntriesInFileOrder)
{
    WriteCatalogue("[LibInfo.First]\nClassName=TBoard\nChildName=Board\nFileName=board.dll\nCategory=Quote\n"
                   "[Other]\nClassName=TIgnored\nChildName=x\nFileName=x.dll\n"
                   "[My.LibInfo.Second]\nClassName=TBoard\nChildName=Board 2\nFileName=board2.dll\n"
                   "[libinfo.Lower]\nClassName=TLower\nChildName=y\nFileName=y.dll\n"
                   "[LibInfo.NoFile]\nClassName=TNoFile\nChildName=z\n"
                   "[LibInfo.Long]\nClassName=T" +
                   std::string(127, 'x') +
                   "\nChildName=w\nFileName=w.dll\n"
                   "[LibInfo.Ticket]\nClassName=TTicket\nChildName=Ticket\nFileName=ticket.dll\n");
    TChildFormLib catalogue(Folder());
    // "LibInfo." anywhere in the name counts, in that letter case only; a section without a file
    // name and one whose class name overflows its field make no entry.
    ASSERT_EQ(catalogue.GetLibraryCount(), 3);
    EXPECT_EQ(catalogue.GetLibrary(0)->ChildName, "Board");
    EXPECT_EQ(catalogue.GetLibrary(0)->Category, "Quote");
    EXPECT_EQ(catalogue.GetLibrary(1)->FileName, "board2.dll");
    EXPECT_EQ(catalogue.GetLibrary(1)->Category, "None");
    EXPECT_EQ(catalogue.GetLibrary(2)->ClassName, "TTicket");
    EXPECT_EQ(catalogue.GetLibrary(3), nullptr);
    EXPECT_EQ(catalogue.GetLibrary(-1), nullptr);
    // Two entries of one class: the look-up gives the first; letter case must match.
    EXPECT_EQ(catalogue.FindLibrary("TBoard"), catalogue.GetLibrary(0));
    EXPECT_EQ(catalogue.FindLibrary("tboard"), nullptr);
    // A library that cannot be loaded leaves the entry unbound; the look-up still answers it.
    TLibInfo* ticket = catalogue.FindLibrary("TTicket");
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(ticket->Handle, HMODULE(0));
    EXPECT_EQ(ticket->Available, 0u);
    EXPECT_EQ(ticket->Functions.Execute, nullptr);
}

TEST_F(CatalogueTest, CategoriesTakeTheirDefaults)
{
    WriteCatalogue("",
                   "[Quote]\nName=Quotes\nFullName=All quotes\nDescription=Boards\n"
                   "[Order]\nName=Orders\n"
                   "[Bare]\n");
    TChildFormLib catalogue(Folder());
    ASSERT_EQ(catalogue.GetCategoryCount(), 3);
    struct Expect {
        const char *key, *name, *fullName, *description;
    };
    const Expect expected[] = {{"Quote", "Quotes", "All quotes", "Boards"},
                               {"Order", "Orders", "Orders", "None"},
                               {"Bare", "None", "None", "None"}};
    for (int i = 0; i < 3; ++i) {
        const TCateInfo* category = catalogue.GetCategory(i);
        EXPECT_EQ(category->Category, expected[i].key);
        EXPECT_EQ(category->Name, expected[i].name);
        EXPECT_EQ(category->FullName, expected[i].fullName);
        EXPECT_EQ(category->Description, expected[i].description);
    }
    EXPECT_EQ(catalogue.FindCategory("Order"), catalogue.GetCategory(1));
    EXPECT_EQ(catalogue.FindCategory("order"), nullptr);
    EXPECT_EQ(catalogue.GetCategory(3), nullptr);
    // A new category before any text is set.
    TCateInfo fresh;
    EXPECT_EQ(fresh.Category + fresh.Name + fresh.FullName + fresh.Description, "OtherOtherOtherEmpty");
}

TEST_F(CatalogueTest, BindingPutsStubsInTheGapsAndInitializesOncePerLoad)
{
    root.InstallTestLibrary("module_initexec.so", "ChildForms/module_initexec.so");
    // The catalogue may name the library as written for Windows.
    WriteCatalogue("[LibInfo.A]\nClassName=TPartial\nChildName=Partial\nFileName=Module_InitExec.dll\n");
    TChildFormLib catalogue(Folder());
    TLibInfo* entry = catalogue.GetLibrary(0);
    EXPECT_EQ(entry->Handle, HMODULE(0)); // nothing loaded by reading

    ASSERT_EQ(catalogue.FindLibrary("TPartial"), entry);
    EXPECT_NE(entry->Handle, HMODULE(0));
    EXPECT_EQ(entry->Available, 0x3u);
    EXPECT_TRUE(entry->Has(lfExecute));
    EXPECT_FALSE(entry->Has(lfChildCreate));
    EXPECT_FALSE(entry->Has(12));
    EXPECT_FALSE(entry->Has(-1));
    // Missing entry points are stubs with no effect.
    TLibFunctions* functions = entry->GetFunctions();
    ASSERT_NE(functions->ChildCreate, nullptr);
    EXPECT_EQ(functions->ChildCreate(nullptr, 1), nullptr);
    functions->GoSleep(nullptr);
    functions->ShortCutEvent(nullptr, nullptr, nullptr);

    LibraryControl module(root.Path() + "ChildForms/module_initexec.so");
    auto initialized = module.Get<int (*)()>("ModuleInitializeCount");
    EXPECT_EQ(initialized(), 1);
    catalogue.FindLibrary("TPartial"); // bound already: no second Initialize
    EXPECT_EQ(initialized(), 1);

    TChildFormLib::UnbindLibrary(entry);
    EXPECT_EQ(entry->Handle, HMODULE(0));
    EXPECT_EQ(entry->Available, 0u);
    EXPECT_EQ(entry->Functions.ChildCreate, nullptr); // null, not a stub
    TChildFormLib::BindLibrary(entry);
    EXPECT_EQ(initialized(), 2);
    EXPECT_EQ(entry->Available, 0x3u);
}

TEST_F(CatalogueTest, LibraryNamesStayInsideTheCatalogueFolder)
{
    root.InstallTestLibrary("module_initexec.so", "outside.so");
    root.InstallTestLibrary("module_initexec.so", "ChildForms/sub/inside.so");
    WriteCatalogue("[LibInfo.Up]\nClassName=TUp\nChildName=u\nFileName=..\\outside.dll\n"
                   "[LibInfo.Abs]\nClassName=TAbs\nChildName=a\nFileName=" +
                   root.Path() +
                   "outside.so\n"
                   "[LibInfo.Sub]\nClassName=TSub\nChildName=s\nFileName=sub\\inside.dll\n");
    TChildFormLib catalogue(Folder());
    EXPECT_EQ(catalogue.FindLibrary("TUp")->Handle, HMODULE(0));
    EXPECT_EQ(catalogue.FindLibrary("TAbs")->Handle, HMODULE(0));
    EXPECT_NE(catalogue.FindLibrary("TSub")->Handle, HMODULE(0));
}

TEST_F(CatalogueTest, SetFolderReReadsOnlyForAnotherFolder)
{
    root.InstallTestLibrary("module_initexec.so", "ChildForms/module_initexec.so");
    WriteCatalogue("[LibInfo.A]\nClassName=TA\nChildName=A\nFileName=module_initexec.so\n", "[Quote]\nName=Q\n");
    root.Write("Other/ChildForms.ini", "[LibInfo.B]\nClassName=TB\nChildName=B\nFileName=b.dll\n");
    TChildFormLib catalogue;
    EXPECT_EQ(catalogue.GetLibraryCount(), 0);
    catalogue.SetFolder(Folder());
    TLibInfo* first = catalogue.FindLibrary("TA");
    ASSERT_NE(first, nullptr);
    // The same folder again: the entries (and their binding) stay.
    catalogue.SetFolder(Folder());
    EXPECT_EQ(catalogue.GetLibrary(0), first);
    EXPECT_NE(first->Handle, HMODULE(0));
    catalogue.SetFolder(root.Path() + "Other");
    ASSERT_EQ(catalogue.GetLibraryCount(), 1);
    EXPECT_EQ(catalogue.GetLibrary(0)->ClassName, "TB");
    EXPECT_EQ(catalogue.GetCategoryCount(), 0);
    // The library of the first folder was freed with its entry (unmapped once the calls posted
    // before have gone).
    EXPECT_TRUE(plat::test::PumpUntil(
        [&] { return ::GetModuleHandle((root.Path() + "ChildForms/module_initexec.so").c_str()) == HMODULE(0); }));
}

TEST(ModuleError, NamesTheEntryPointAndTheFile)
{
    const EModuleError error("index out of range", "ImportParam", "TradePad.dll");
    EXPECT_EQ(error.Message(), "When calling ImportParam of TradePad.dll, it threw error message : index out of range");
}

TEST_F(CatalogueTest, LibraryViewerListsBindsAndFreesEntries)
{
    root.InstallLinks();
    root.InstallTestLibrary("module_initexec.so", "ChildForms/module_initexec.so");
    WriteCatalogue("[LibInfo.A]\nClassName=TA\nChildName=Alpha\nFileName=module_initexec.so\n"
                   "[LibInfo.B]\nClassName=TB\nChildName=Beta\nFileName=b.dll\n");
    plat::test::MessageBoxRecorder boxes;
    hosttest::ControllerScope controller;
    TFormLibraryViewer* viewer = CreateForm<TFormLibraryViewer>(controller.Get());
    ASSERT_EQ(viewer->ListBox1->count(), 2);
    EXPECT_EQ(viewer->ListBox1->item(0)->text(), "Alpha (module_initexec.so)");
    EXPECT_EQ(viewer->LabelClassName->text(), "TA");
    TLibInfo* entry = ChildFormLib()->GetLibrary(0);

    viewer->Button3->click(); // Load Library
    EXPECT_NE(entry->Handle, HMODULE(0));
    viewer->Button2->click(); // Free Library
    EXPECT_EQ(entry->Handle, HMODULE(0));

    viewer->ListBox1->setCurrentRow(1);
    EXPECT_EQ(viewer->LabelChildName->text(), "Beta");
    // Beta's library is not installed: the user is told so, with the file.
    boxes.Clear();
    viewer->Button3->click();
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.Last().text.find("b.so is not installed"), std::string::npos) << boxes.Last().text;
    // One that is there but no library: the loader's reason.
    root.Write("ChildForms/b.so", "text, not a library\n");
    viewer->Button3->click();
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_NE(boxes.Last().text.find("could not be loaded: file too short"), std::string::npos) << boxes.Last().text;
    viewer->ListBox1->clearSelection();
    viewer->Button3->click(); // nothing selected: nothing happens
    EXPECT_EQ(ChildFormLib()->GetLibrary(1)->Handle, HMODULE(0));
    EXPECT_EQ(ChildFormLib()->GetLibrary(0)->Handle, HMODULE(0));
}

} // namespace

} // namespace catalogue_test
