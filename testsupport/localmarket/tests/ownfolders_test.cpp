// The folders test programs make for themselves (application roots, terminal runs' homes) go
// whatever becomes of the program: a program killed, terminated or interrupted with its process
// group (as a run stopped with Ctrl+C is) leaves none, and one whose watcher was killed with it
// is cleared by the next program beside it once its lock is free, while a living program's
// folders and folders of other names stay.
#include "testsupport/ownfolders.h"
#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ownfolders_test {

namespace {

namespace fs = std::filesystem;
using plat::test::PumpUntil;

// Runs this program's OwnFoldersHeld case in a process group of its own, which writes the
// application root it holds into `named`.
pid_t StartHolder(const std::string& named)
{
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    std::string filter = "--gtest_filter=OwnFoldersHeld.*";
    std::string variable = "VANTORO_HOLD_ROOT_FILE=" + named;
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "VANTORO_HOLD_ROOT_FILE=", 23) != 0)
            env.push_back(*e);
    env.push_back(variable.data());
    env.push_back(nullptr);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    std::string name = program;
    char* argv[] = {name.data(), filter.data(), nullptr};
    pid_t pid = 0;
    const int failed = ::posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv, env.data());
    posix_spawnattr_destroy(&attributes);
    return failed ? 0 : pid;
}

TEST(OwnFolders, AProgramThatDiesLeavesNoRoot)
{
    plat::test::TempAppRoot scratch;
    struct Case {
        const char* how;
        int signal;
        bool group; // to the whole process group, as a terminal sends Ctrl+C
    } cases[] = {{"killed", SIGKILL, false}, {"interrupted", SIGINT, true}, {"terminated", SIGTERM, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const std::string named = scratch.Path() + c.how + ".txt";
        const pid_t holder = StartHolder(named);
        ASSERT_GT(holder, 0);
        std::string root;
        ASSERT_TRUE(PumpUntil([&] {
            std::ifstream in(named);
            return std::getline(in, root) && !root.empty() && in.good();
        }));
        ASSERT_TRUE(fs::is_directory(root)) << root;
        EXPECT_EQ(
            fs::path(root).parent_path().filename().string().rfind("vantoro-root-" + std::to_string(holder) + "-", 0),
            0u)
            << root;
        ASSERT_EQ(c.group ? ::kill(-holder, c.signal) : ::kill(holder, c.signal), 0);
        ASSERT_EQ(::waitpid(holder, nullptr, 0), holder);
        EXPECT_TRUE(PumpUntil([&] { return !fs::exists(root); })) << root << " is left";
    }
}

// Held by AProgramThatDiesLeavesNoRoot's holders until they are killed.
TEST(OwnFoldersHeld, UntilKilled)
{
    const char* named = std::getenv("VANTORO_HOLD_ROOT_FILE");
    if (!named)
        GTEST_SKIP() << "run by OwnFolders.AProgramThatDiesLeavesNoRoot";
    plat::test::TempAppRoot root;
    const std::string partial = std::string(named) + ".part";
    std::ofstream(partial) << root.Path() << "\n";
    fs::rename(partial, named);
    for (;;)
        ::pause(); // until the signal the case sends
}

TEST(OwnFolders, TheFoldersOfAProgramGoneAreClearedByTheNext)
{
    const plat::test::OwnFolder parent(fs::temp_directory_path().string(), "ownfolders-test");
    ASSERT_FALSE(parent.Path().empty());
    // A program that has ended: its pid names no process any more.
    pid_t gone = 0;
    char truth[] = "true";
    char* argv[] = {truth, nullptr};
    ASSERT_EQ(::posix_spawnp(&gone, "true", nullptr, nullptr, argv, environ), 0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const fs::path dir(parent.Path());
    const fs::path left = dir / ("root-" + std::to_string(gone) + "-abcdef");
    const fs::path heldElsewhere = dir / ("root-" + std::to_string(gone) + "-ghijkl"); // its lock is held
    const fs::path living = dir / ("root-" + std::to_string(::getppid()) + "-mnopqr");
    const fs::path otherName = dir / "root-abcdef";
    for (const fs::path& p : {left, heldElsewhere, living, otherName})
        fs::create_directories(p / "Config");
    std::ofstream(left / "Config" / "a.ini") << "x";
    const int lock = ::open(heldElsewhere.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);

    const plat::test::OwnFolder next(parent.Path(), "root");
    ASSERT_FALSE(next.Path().empty());
    EXPECT_TRUE(fs::is_directory(next.Path()));
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(heldElsewhere));
    EXPECT_TRUE(fs::exists(living));
    EXPECT_TRUE(fs::exists(otherName));
    ::close(lock);
}

} // namespace

} // namespace ownfolders_test
