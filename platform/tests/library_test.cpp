#include "platform/core/library.h"

#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/lasterror.h"
#include "testsupport/testkit.h"

#include <QtCore/QObject>

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace library_test {

namespace fs = std::filesystem;

namespace {

std::string TestLib(const std::string& name)
{
    const char* dir = std::getenv("VANTORO_TEST_LIBS");
    return std::string(dir != nullptr ? dir : ".") + "/" + name;
}

bool IsMapped(const std::string& path)
{
    void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (dl == nullptr)
        return false;
    dlclose(dl);
    return true;
}

// A temporary application root with CommonLib/X.so (a copy of the first probe library).
class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/plat-library-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        fs::create_directories(root_ + "/CommonLib");
        fs::copy_file(TestLib("libprobe_one.so"), root_ + "/CommonLib/X.so");
        plat::SetAppRoot(root_);
    }
    void TearDown() override
    {
        plat::SetAppRoot("");
        fs::remove_all(root_);
    }
    std::string root_;
};

using ValueFn = int (*)();

TEST_F(LibraryTest, ResolvesWindowsStyleNamesUnderTheRoot)
{
    fs::create_directories(root_ + "/Sub Dir");
    std::ofstream(root_ + "/Sub Dir/Mixed.So").put('x');
    const struct {
        std::string name;
        std::string expected;
    } cases[] = {
        {"CommonLib\\X.DLL", root_ + "/CommonLib/X.so"},
        {"commonlib/x.dll", root_ + "/CommonLib/X.so"},
        {"COMMONLIB\\X.so", root_ + "/CommonLib/X.so"},
        {root_ + "\\CommonLib\\x.Dll", root_ + "/CommonLib/X.so"},
        {"sub dir\\mixed.dll", root_ + "/Sub Dir/Mixed.So"},
        // Missing files keep the mapped spelling, so the error names what was asked for.
        {"NoSuch\\Y.dll", root_ + "/NoSuch/Y.so"},
        {"CommonLib\\Z.dll.bak", root_ + "/CommonLib/Z.dll.bak"},
        {"CommonLib\\dll", root_ + "/CommonLib/dll"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::ResolveLibraryPath(c.name), c.expected) << c.name;
}

TEST_F(LibraryTest, LoadCountsKeepTheLibraryUntilTheLastFree)
{
    const HMODULE first = LoadLibrary("CommonLib\\X.DLL");
    ASSERT_NE(first, 0u);
    const HMODULE second = LoadLibrary("commonlib/x.dll");
    EXPECT_EQ(second, first);

    auto value = reinterpret_cast<ValueFn>(GetProcAddress(first, "probe_value"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value(), 1);

    const std::string file = root_ + "/CommonLib/X.so";
    EXPECT_EQ(plat::ModuleFileName(first), file);
    EXPECT_EQ(GetModuleHandle("x.DLL"), first);
    char buffer[8];
    EXPECT_EQ(GetModuleFileName(first, buffer, sizeof buffer), 7u); // truncated, terminated
    EXPECT_EQ(std::string(buffer), file.substr(0, 7));

    EXPECT_EQ(FreeLibrary(first), TRUE);
    EXPECT_TRUE(IsMapped(file));
    EXPECT_EQ(FreeLibrary(first), TRUE);
    EXPECT_FALSE(IsMapped(file));
    EXPECT_EQ(FreeLibrary(first), FALSE);
    EXPECT_EQ(GetModuleHandle("x.dll"), 0u);
}

// A window module's last free while one of its single-shot timers is pending keeps it loaded
// until the timer has ended (fired, or gone with its window): the timer's function object is its
// code.
TEST_F(LibraryTest, ALibraryStaysUntilItsPendingSingleShotTimersHaveEnded)
{
    fs::copy_file(TestLib("singleshot.so"), root_ + "/CommonLib/Timers.so");
    const std::string file = root_ + "/CommonLib/Timers.so";
    for (const bool windowGoes : {false, true}) {
        SCOPED_TRACE(windowGoes ? "its window gone first" : "its window still there");
        const HMODULE module = LoadLibrary("CommonLib/Timers.so");
        ASSERT_NE(module, 0u);
        auto start = reinterpret_cast<void (*)(QObject*, int, int*)>(GetProcAddress(module, "singleshot_start"));
        ASSERT_NE(start, nullptr);
        auto window = std::make_unique<QObject>();
        int fired = 0;
        start(window.get(), 40, &fired);
        if (windowGoes)
            window.reset();
        EXPECT_EQ(plat::FreeModuleLibrary(module), TRUE);
        EXPECT_TRUE(IsMapped(file));
        EXPECT_TRUE(plat::test::PumpUntil([&] { return !IsMapped(file); }, 10000));
        EXPECT_EQ(fired, windowGoes ? 0 : 1);
    }
    // Without a pending timer the last free unloads once the calls posted before it have gone.
    const HMODULE module = LoadLibrary("CommonLib/Timers.so");
    ASSERT_NE(module, 0u);
    EXPECT_EQ(plat::FreeModuleLibrary(module), TRUE);
    EXPECT_TRUE(plat::test::PumpUntil([&] { return !IsMapped(file); }));
}

// Qt 6 posts a zero-time shot and a queued call as events holding their function objects, the
// library's code: a window module's last free keeps the library until each has run, or gone
// with its window, a call posted from inside one of them included.
using PendingCallsBeforeUnload = LibraryTest;

TEST_F(PendingCallsBeforeUnload, ZeroTimeShotsAndQueuedCallsRunOrGoBeforeTheLibrary)
{
    fs::copy_file(TestLib("singleshot.so"), root_ + "/CommonLib/Posts.so");
    const std::string file = root_ + "/CommonLib/Posts.so";
    struct Case {
        const char* name;
        const char* entry;
        bool windowGoes;
        int ran;
    } cases[] = {
        {"two shots and a queued call", "singleshot_post", false, 3},
        {"their window gone first: only the shot without one runs", "singleshot_post", true, 1},
        {"a shot that posts a call", "singleshot_chain", false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HMODULE module = LoadLibrary("CommonLib/Posts.so");
        ASSERT_NE(module, 0u);
        auto post = reinterpret_cast<void (*)(QObject*, int*)>(GetProcAddress(module, c.entry));
        ASSERT_NE(post, nullptr);
        auto window = std::make_unique<QObject>();
        int ran = 0;
        post(window.get(), &ran);
        EXPECT_EQ(plat::FreeModuleLibrary(module), TRUE);
        EXPECT_TRUE(IsMapped(file));
        if (c.windowGoes)
            window.reset();
        EXPECT_TRUE(plat::test::PumpUntil([&] { return !IsMapped(file); }));
        EXPECT_EQ(ran, c.ran);
    }
}

TEST_F(LibraryTest, MissingLibraryAndEntryPointGiveNullAndTheLastError)
{
    plat::DebugCapture capture;
    SetLastError(0);
    EXPECT_EQ(LoadLibrary("CommonLib\\Missing.dll"), 0u);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_TRUE(capture.Contains("Missing.so")) << "the loader's reason goes to the debug output";

    // A file that is no library at all.
    std::ofstream(root_ + "/CommonLib/Broken.so") << "not an ELF file";
    EXPECT_EQ(LoadLibrary("CommonLib\\Broken.dll"), 0u);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);

    const HMODULE module = LoadLibrary("CommonLib\\X.dll");
    ASSERT_NE(module, 0u);
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(module, "NoSuchEntry"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_EQ(FreeLibrary(module), TRUE);

    EXPECT_EQ(FreeLibrary(0), FALSE);
    EXPECT_EQ(GetProcAddress(0, "probe_value"), nullptr);
    EXPECT_EQ(LoadLibrary(nullptr), 0u);
    EXPECT_EQ(LoadLibrary(""), 0u);
}

TEST_F(LibraryTest, EachLibraryFindsItsOwnEntryPoints)
{
    const HMODULE one = LoadLibrary(TestLib("libprobe_one.so").c_str());
    const HMODULE two = LoadLibrary(TestLib("libprobe_two.so").c_str());
    ASSERT_NE(one, 0u);
    ASSERT_NE(two, 0u);
    EXPECT_NE(one, two);
    EXPECT_EQ(reinterpret_cast<ValueFn>(GetProcAddress(one, "probe_value"))(), 1);
    EXPECT_EQ(reinterpret_cast<ValueFn>(GetProcAddress(two, "probe_value"))(), 2);
    EXPECT_EQ(FreeLibrary(one), TRUE);
    EXPECT_EQ(FreeLibrary(two), TRUE);
}

TEST_F(LibraryTest, ModuleOfAddressIsTheHandleTheLoaderGave)
{
    const HMODULE module = LoadLibrary("CommonLib\\X.dll");
    ASSERT_NE(module, 0u);
    auto own = reinterpret_cast<HMODULE (*)()>(GetProcAddress(module, "probe_own_module"));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own(), module);
    EXPECT_EQ(plat::ModuleOfAddress(reinterpret_cast<const void*>(own)), module);

    // The same file reached by another spelling is the same module.
    const HMODULE again = LoadLibrary((root_ + "/commonlib/X.DLL").c_str());
    EXPECT_EQ(again, module);
    EXPECT_EQ(FreeLibrary(again), TRUE);
    EXPECT_EQ(FreeLibrary(module), TRUE);

    // Code of the program itself lies in the program's module.
    static int local = 0;
    const HMODULE program = GetModuleHandle(nullptr);
    EXPECT_NE(program, 0u);
    EXPECT_EQ(plat::ModuleOfAddress(&local), program);
    EXPECT_EQ(plat::ModuleFileName(program), fs::read_symlink("/proc/self/exe").string());
    EXPECT_EQ(plat::ModuleOfAddress(nullptr), 0u);
}

TEST_F(LibraryTest, FindsEntryPointsOfALibraryItDidNotLoad)
{
    // The platform library is a dependency of this program, not loaded through LoadLibrary.
    const HMODULE core = plat::ModuleOfAddress(reinterpret_cast<const void*>(&LoadLibrary));
    ASSERT_NE(core, 0u);
    EXPECT_NE(core, GetModuleHandle(nullptr));
    EXPECT_EQ(GetProcAddress(core, "_Z12GetLastErrorv"), reinterpret_cast<void*>(&GetLastError));
    EXPECT_EQ(FreeLibrary(core), FALSE) << "only what LoadLibrary counted can be freed";
}

} // namespace

} // namespace library_test
