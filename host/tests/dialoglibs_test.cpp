// Dialog libraries: Dialogs.ini read into loaded libraries, and the two symbol requests.
#include "host/catalogue/dialoglibs.h"

#include "platform/core/fileutils.h"
#include "platform/core/library.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <dlfcn.h>

namespace dialoglibs_test {

namespace {

// Resolves a test library by name in the folder given by VANTORO_TEST_LIBS; when the variable is
// unset, the path is relative to the current directory.
std::string TestLibrary(const std::string& name)
{
    const char* folder = std::getenv("VANTORO_TEST_LIBS");
    return std::string(folder ? folder : ".") + "/" + name;
}

class DialogBox : public ::testing::Test {
protected:
    void SetUp() override
    {
        Folder = Root.Path() + "Dialogs";
        ASSERT_TRUE(CopyFile(TestLibrary("svc_dialoglib.so"), Folder + "/svc_dialoglib.so", FALSE));
        ASSERT_TRUE(CopyFile(TestLibrary("svc_dialoginit.so"), Folder + "/svc_dialoginit.so", FALSE));
        Root.Write("svc_outside.so", "not a library");
    }

    plat::test::TempAppRoot Root;
    std::string Folder;
};

TEST_F(DialogBox, ListedDialogsWithASectionAndAFileBecomeLoadedEntries)
{
    Root.Write("Dialogs/Dialogs.ini",
               "[Dialogs]\nCodeFinder=1\nNoSection=1\nNoFile=1\nSymbolBoard=1\nNoLibrary=1\nOutside=1\n"
               "[CodeFinder]\nFileName=svc_dialoginit.dll\n"
               "[SymbolBoard]\nFileName=svc_dialoglib.dll\n"
               "[NoFile]\nOther=1\n"
               "[NoLibrary]\nFileName=nosuch.dll\n"
               "[Outside]\nFileName=../svc_outside.so\n");
    TDialogBox box(Folder);
    ASSERT_EQ(4, box.Count());
    EXPECT_EQ(nullptr, box.FindDialog("NoSection"));
    EXPECT_EQ(nullptr, box.FindDialog("NoFile"));

    TDialog* finder = box.FindDialog("CodeFinder");
    ASSERT_NE(nullptr, finder);
    // Flags is a bit set: 1 for loaded plus 2 for Initialize called gives 3, while a library
    // without Initialize stays at 1.
    EXPECT_EQ(3u, finder->Flags); // loaded, Initialize called
    auto initialized = reinterpret_cast<int (*)()>(GetProcAddress(finder->Handle, "SvcDialogInitialized"));
    ASSERT_NE(nullptr, initialized);
    EXPECT_EQ(1, initialized());

    TDialog* board = box.FindDialog("SymbolBoard");
    EXPECT_EQ(1u, board->Flags); // no Initialize
    EXPECT_NE(nullptr, board->SymbolBoard);
    // A failed load keeps its entry with Flags and Handle zero, so a non-null result from
    // FindDialog does not mean that the library is usable.
    for (const char* name : {"NoLibrary", "Outside"}) {
        EXPECT_EQ(0u, box.FindDialog(name)->Flags) << name;
        EXPECT_EQ(0u, box.FindDialog(name)->Handle) << name;
    }
}

// The start reads the list at once but maps no library until the host asks for them or a dialog
// is looked up: the log-in window does not wait for them.
TEST_F(DialogBox, LibrariesLoadWhenAskedForOrLookedUpNotWithTheList)
{
    Root.Write("Dialogs/Dialogs.ini", "[Dialogs]\nCodeFinder=\n[CodeFinder]\nFileName=svc_dialoglib.so\n");
    const std::string file = Folder + "/svc_dialoglib.so";
    const auto mapped = [&] {
        // RTLD_NOLOAD yields a handle only if the library is already mapped. That handle still
        // counts as a reference, so without the dlclose the probe itself would keep the library
        // mapped.
        void* handle = ::dlopen(file.c_str(), RTLD_LAZY | RTLD_NOLOAD);
        if (handle)
            ::dlclose(handle);
        return handle != nullptr;
    };
    // Both rounds use the same file, so the first must end with it unmapped or the second would
    // fail its check before loading.
    for (const bool lookUp : {false, true}) {
        SCOPED_TRACE(lookUp ? "looked up" : "asked for");
        auto box = std::make_unique<TDialogBox>(Folder);
        ASSERT_EQ(1, box->Count());
        EXPECT_FALSE(mapped());
        if (lookUp) {
            ASSERT_NE(nullptr, box->FindDialog("CodeFinder"));
        } else {
            box->LoadLibraries();
        }
        EXPECT_TRUE(mapped());
        // FindDialog loads on demand, so this comes after the mapped() check; earlier, it would
        // hide a LoadLibraries that did nothing.
        EXPECT_NE(0u, box->FindDialog("CodeFinder")->Flags & 1u);
        box.reset();
        // Unmapped once the calls posted before the free have gone.
        EXPECT_TRUE(plat::test::PumpUntil([&] { return !mapped(); }));
    }
}

TEST_F(DialogBox, RequestsReachTheLibraryWithACopyOfTheKeyRecord)
{
    // Both entries name one file, which the loader maps once, so SvcDialogSeen fetched through
    // CodeFinder also reports what arrives through SymbolBoard.
    Root.Write("Dialogs/Dialogs.ini",
               "[Dialogs]\nCodeFinder=\nSymbolBoard=\n"
               "[CodeFinder]\nFileName=svc_dialoglib.so\n[SymbolBoard]\nFileName=svc_dialoglib.so\n");
    TDialogBox box(Folder);
    ASSERT_EQ(2, box.Count());
    auto seen = reinterpret_cast<void (*)(std::uintptr_t*, int*, const void**, std::uintptr_t*, std::intptr_t*)>(
        GetProcAddress(box.FindDialog("CodeFinder")->Handle, "SvcDialogSeen"));
    ASSERT_NE(nullptr, seen);

    unsigned char key[16] = {0x70, 1, 2, 3};
    box.CollectSymbol(static_cast<HWND>(42), key);
    box.SpecifySymbol(7, 9);
    std::uintptr_t control = 0, first = 0;
    std::intptr_t second = 0;
    int keyByte = 0;
    const void* keyAddress = nullptr;
    seen(&control, &keyByte, &keyAddress, &first, &second);
    EXPECT_EQ(42u, control);
    EXPECT_EQ(0x70, keyByte);
    EXPECT_NE(static_cast<const void*>(key), keyAddress); // the host's copy
    EXPECT_EQ(7u, first);
    EXPECT_EQ(9, second);

    // Null parameters do nothing.
    box.CollectSymbol(0, key);
    box.SpecifySymbol(0, 1);
    // The values from the first calls, 42 and 7, must still be there; a forwarded null request
    // would have replaced them with 0.
    seen(&control, &keyByte, &keyAddress, &first, &second);
    EXPECT_EQ(42u, control);
    EXPECT_EQ(7u, first);
}

TEST_F(DialogBox, AnEmptyFolderReadsTheCurrentDirectory)
{
    Root.Write("Dialogs/Dialogs.ini", "[Dialogs]\nSymbolBoard=1\n[SymbolBoard]\nFileName=svc_dialoglib.so\n");
    const std::filesystem::path before = std::filesystem::current_path();
    // The current directory belongs to the whole process, so it is restored right after
    // construction. The library loads only at the later lookup, so the box must have fixed its
    // folder by then.
    std::filesystem::current_path(Folder);
    TDialogBox box;
    std::filesystem::current_path(before);
    EXPECT_EQ(1, box.Count());
    EXPECT_NE(0u, box.FindDialog("SymbolBoard")->Flags);
}

} // namespace

} // namespace dialoglibs_test
