// The host's one library loader: which file a library name of a folder loads (the ".so" of a
// ".dll" name, letter case as found, a newer "3" build beside it), the names it refuses (outside
// the folder, through a link that leads out, the mapped name leading out, too long), what it tells
// the user when a launched library cannot be had, and the contract's entry points.
#include "host/tests/hosttestkit.h"

#include "host/catalogue/libraryloader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace libraryloader_test {

using hosttest::HostRoot;

namespace {

class LibraryLoaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root.InstallTestLibrary("module_initexec.so", "ChildForms/module.so");
        root.InstallTestLibrary("module_initexec.so", "ChildForms/Mixed.so");
        root.InstallTestLibrary("module_initexec.so", "ChildForms/newer.so");
        root.InstallTestLibrary("module_initexec.so", "ChildForms/newer3.so");
        root.InstallTestLibrary("module_initexec.so", "ChildForms/escape.so");
        root.InstallTestLibrary("module_initexec.so", "outside.so");
        std::filesystem::create_symlink(root.Path() + "outside.so", Folder() + "/link.so");
        std::filesystem::create_symlink(root.Path() + "outside.so", Folder() + "/escape3.so");
    }
    std::string Folder() const { return root.Path() + "ChildForms"; }

    HostRoot root;
};

TEST_F(LibraryLoaderTest, NamesMapToTheFileTheyLoadAndStayInTheFolder)
{
    const TLibraryLoader loader(Folder());
    const std::string folder = Folder() + "/";
    auto nameOfLength = [](std::size_t length) {
        std::string name(length, 'x');
        name.replace(length - 3, 3, ".so");
        return name;
    };
    const std::string longest = nameOfLength(LibraryNameLimit);
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"module.dll", folder + "module.so"},
        {"MODULE.DLL", folder + "module.so"},
        {"mixed.so", folder + "Mixed.so"},
        {"newer.dll", folder + "newer3.so"}, // the newer build beside it
        {"sub\\..\\module.so", std::nullopt},
        {"../outside.so", std::nullopt},
        {root.Path() + "outside.so", std::nullopt},
        {"link.so", std::nullopt}, // a link that leads out
        {"escape.so", std::nullopt}, // its "3" build is a link that leads out
        {"", std::nullopt},
        {longest, folder + longest},
        {nameOfLength(LibraryNameLimit + 1), std::nullopt}, // longer than a catalogue field
    };
    for (const auto& [name, file] : cases)
        EXPECT_EQ(loader.FileOf(name), file) << name;
    EXPECT_EQ(loader.FileOfJoined(root.Path() + "outside.so"), std::nullopt);
}

TEST_F(LibraryLoaderTest, ALibraryIsFreedWithItsObjectAndBindsTheContract)
{
    const TLibraryLoader loader(Folder());
    {
        THostLibrary library = loader.Load("module.dll");
        ASSERT_TRUE(library);
        EXPECT_EQ(library.File(), Folder() + "/module.so");
        TLibFunctions functions;
        // Initialize and Execute only: the others stay null.
        EXPECT_EQ(library.BindContract(functions), (1u << lfInitialize) | (1u << lfExecute));
        EXPECT_NE(functions.Execute, nullptr);
        EXPECT_EQ(functions.ChildCreate, nullptr);
        THostLibrary moved = std::move(library);
        EXPECT_FALSE(library);
        EXPECT_NE(::GetModuleHandle((Folder() + "/module.so").c_str()), HMODULE(0));
    }
    // Unmapped once the calls posted before the free have gone.
    EXPECT_TRUE(
        plat::test::PumpUntil([&] { return ::GetModuleHandle((Folder() + "/module.so").c_str()) == HMODULE(0); }));
    EXPECT_FALSE(loader.Load("../outside.so"));
}

// A root whose libraries are links to another folder loads none of them, and says which and
// why: one box for the links met until it comes up.
TEST_F(LibraryLoaderTest, LinksThatLeadOutAreToldOnceInOneBox)
{
    std::filesystem::create_symlink(root.Path() + "outside.so", Folder() + "/PriceGate.so");
    std::filesystem::create_symlink(root.Path() + "outside.so", Folder() + "/NoticeBoard.so");
    plat::test::MessageBoxRecorder boxes;
    const TLibraryLoader loader(Folder());
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(loader.Load("PriceGate.dll"));
        EXPECT_FALSE(loader.LoadJoined(Folder() + "/NoticeBoard.dll"));
    }
    ASSERT_TRUE(plat::test::PumpUntil([&] { return boxes.Count() > 0; }, 5000));
    plat::test::PumpEvents();
    ASSERT_EQ(boxes.Count(), 1);
    const std::string told = "的符號連結，為安全起見不載入。請將程式庫本身複製到 " + Folder() + " 之內。\n";
    EXPECT_EQ(boxes.Last().text,
              "程式庫 " + Folder() + "/PriceGate.so 是指向應用程式資料夾之外（" + root.Path() + "outside.so）" + told +
                  "程式庫 " + Folder() + "/NoticeBoard.so 是指向應用程式資料夾之外（" + root.Path() + "outside.so）" +
                  told);
}

TEST_F(LibraryLoaderTest, ReportsWhatALaunchedLibraryLacks)
{
    plat::test::MessageBoxRecorder boxes;
    const TLibraryLoader loader(Folder());
    EXPECT_FALSE(loader.LoadReported(""));
    EXPECT_FALSE(loader.LoadReported("../outside.so"));
    EXPECT_FALSE(loader.LoadReported("nosuch.dll"));
    THostLibrary library = loader.LoadReported("module.so");
    ASSERT_TRUE(library);
    EXPECT_TRUE(loader.RequireEntry("module.so", library, "Execute"));
    EXPECT_FALSE(loader.RequireEntry("module.so", library, "ChildCreate"));
    ASSERT_EQ(boxes.Count(), 4);
    EXPECT_EQ(boxes.Shown()[0].text, "No specified library file.");
    EXPECT_EQ(boxes.Shown()[1].text, "LoadLibrary fail.\nFile : " + Folder() + "/../outside.so");
    EXPECT_EQ(boxes.Shown()[2].text, "LoadLibrary fail.\nFile : " + Folder() + "/nosuch.so");
    EXPECT_EQ(boxes.Shown()[3].text, "GetProcessAddr fail.\nFile : " + Folder() + "/module.so\nFuncName : ChildCreate");
}

} // namespace

} // namespace libraryloader_test
