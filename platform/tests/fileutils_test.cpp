/*
 * Checks the file helpers, beginning with functions that work on path and mask text and moving on
 * to operations on real files in a temporary folder. Names may use either slash, and look-ups on
 * disk ignore letter case, so many tests write a file under one spelling and ask for it under
 * another. Failures are reported by a result plus GetLastError, which is read straight after the
 * failing call. The last tests cover joining untrusted names to a root folder and sweeping up
 * leftovers of interrupted saves.
 */
#include "platform/core/fileutils.h"

#include "platform/core/atomicfile.h"
#include "platform/core/lasterror.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <stop_token>
#include <string>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileutils_test {

namespace fs = std::filesystem;

namespace {

// Gives each test a new, empty folder, so file names can be reused between tests and whole-folder
// listings hold nothing but what the test itself made.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so this has to be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/plat-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    // remove_all deletes symbolic links without following them, so the links made by the SafeJoin
    // test do not lead it elsewhere.
    void TearDown() override { fs::remove_all(dir_); }

    // Joins the text as it stands, so backslashes and changed letter case reach the function under
    // test.
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    void Write(const std::string& name, const std::string& data) const
    {
        ASSERT_TRUE(plat::WriteFileAtomic(Path(name), data));
    }
    // The marker text keeps a file that cannot be read distinct from an empty one.
    std::string Read(const std::string& name) const { return plat::ReadWholeFile(Path(name)).value_or("<missing>"); }

    std::string dir_;
};

TEST(PathText, SplitsAndJoinsWithEitherDelimiter)
{
    // The path keeps its last delimiter and the folder drops it, except for the root "/". An
    // extension starts at the last dot of the file name alone, so "dir.d/file" has none, while
    // ".hidden" is all extension.
    const struct {
        std::string name, path, dir, file, ext;
    } cases[] = {
        {"C:\\Zyl\\Config\\a.ini", "C:\\Zyl\\Config\\", "C:\\Zyl\\Config", "a.ini", ".ini"},
        {"/opt/zyl/Config/a.b.ini", "/opt/zyl/Config/", "/opt/zyl/Config", "a.b.ini", ".ini"},
        {"Config\\sub/x", "Config\\sub/", "Config\\sub", "x", ""},
        {"dir.d/file", "dir.d/", "dir.d", "file", ""},
        {"name.", "", "", "name.", "."},
        {".hidden", "", "", ".hidden", ".hidden"},
        {"/file.txt", "/", "/", "file.txt", ".txt"},
        {"folder/", "folder/", "folder", "", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
        EXPECT_EQ(ExtractFileDir(c.name), c.dir) << c.name;
        EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
        EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
    }

    EXPECT_EQ(ChangeFileExt("a\\b.c\\Order.dat", ".bak"), "a\\b.c\\Order.bak");
    // The dot in the folder name is no extension, so the new one is appended.
    EXPECT_EQ(ChangeFileExt("a.b/Order", ".ini"), "a.b/Order.ini");
    EXPECT_EQ(ChangeFileExt("Order.dat", ""), "Order");
    EXPECT_EQ(IncludeTrailingPathDelimiter("a"), "a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("a\\"), "a\\");
    EXPECT_EQ(IncludeTrailingPathDelimiter(""), "/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("a/b\\"), "a/b");
    // The root keeps its delimiter, since removing it would leave an empty path.
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");

    EXPECT_EQ(ExpandFileName("/a/./b/../c\\d"), "/a/c/d");
    // A ".." at the root has nowhere to go and is dropped, while the trailing delimiter stays.
    EXPECT_EQ(ExpandFileName("/../x/"), "/x/");
    EXPECT_EQ(ExpandFileName("rel\\x"), fs::current_path().string() + "/rel/x");
}

TEST(Masks, WildcardsIgnoreCase)
{
    // "*.*" and "readme.*" match a name without a dot, and an empty mask matches any name. "?"
    // takes exactly one character, so "ab.ini" fails "?.ini".
    const struct {
        const char* name;
        const char* mask;
        bool match;
    } cases[] = {
        {"Order.INI", "*.ini", true},
        {"Order.ini.bak", "*.ini", false},
        {"a.ini", "?.ini", true},
        {"ab.ini", "?.ini", false},
        {"README", "*.*", true},
        {"README", "readme.*", true},
        {"x.y.z", "*.z", true},
        {"abc", "a*c*", true},
        {"abc", "a*d", false},
        {"Recv20240101.txt", "recv*.TXT", true},
        {"", "*", true},
        {"x", "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::MatchesMask(c.name, c.mask), c.match) << c.name << " ~ " << c.mask;
}

TEST_F(FileUtilsTest, FoldersAndExistence)
{
    EXPECT_TRUE(ForceDirectories(Path("a\\B/c")));
    EXPECT_TRUE(DirectoryExists(Path("A/b/C"))); // letter case ignored on look-up
    EXPECT_FALSE(FileExists(Path("a/B/c")));
    // "A/B/c" resolves to the existing "a/B/c", and just "d" is created below it. The two checks
    // that follow use std::filesystem, which does not ignore case here, to see the spelling on
    // disk.
    EXPECT_TRUE(ForceDirectories(Path("A/B/c/d"))); // reuses the existing spelling
    EXPECT_TRUE(fs::is_directory(Path("a/B/c/d")));
    EXPECT_FALSE(fs::exists(Path("A")));

    Write("a/file.txt", "x");
    EXPECT_TRUE(FileExists(Path("A\\FILE.txt")));
    EXPECT_FALSE(DirectoryExists(Path("a/file.txt")));
    // A plain file stands where a folder would be needed, so nothing can be created below it.
    EXPECT_FALSE(ForceDirectories(Path("a/file.txt/sub")));
    EXPECT_FALSE(ForceDirectories(""));

    EXPECT_FALSE(CreateDir(Path("a")));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_TRUE(CreateDir(Path("e")));
    EXPECT_FALSE(RemoveDir(Path("a"))); // not empty
    EXPECT_TRUE(RemoveDir(Path("E")));
    EXPECT_FALSE(DirectoryExists(Path("e")));

    EXPECT_FALSE(DeleteFile(Path("a/B"))); // a folder
    EXPECT_TRUE(DeleteFile(Path("a/FILE.TXT")));
    EXPECT_FALSE(DeleteFile(Path("a/file.txt")));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

TEST_F(FileUtilsTest, CopyKeepsTimeAndHonoursFailIfExists)
{
    Write("src.dat", "new content");
    const timespec times[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    // Sets the source back to a time in 2001, so a copy stamped with the current time could not
    // pass the check further down.
    ASSERT_EQ(utimensat(AT_FDCWD, Path("src.dat").c_str(), times, 0), 0);
    Write("dst.dat", "old");

    EXPECT_EQ(CopyFile(Path("src.dat"), Path("dst.dat"), TRUE), FALSE);
    EXPECT_EQ(GetLastError(), 80u);
    EXPECT_EQ(Read("dst.dat"), "old");

    // The source is found despite its different case, and with the last argument FALSE the
    // existing target is overwritten.
    EXPECT_EQ(CopyFile(Path("SRC.dat"), Path("dst.dat"), FALSE), TRUE);
    EXPECT_EQ(Read("dst.dat"), "new content");
    struct stat st { };
    ASSERT_EQ(stat(Path("dst.dat").c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1'000'000'000);

    EXPECT_EQ(CopyFile(Path("src.dat"), Path("fresh.dat"), TRUE), TRUE);
    EXPECT_EQ(Read("fresh.dat"), "new content");

    EXPECT_EQ(CopyFile(Path("missing"), Path("x"), FALSE), FALSE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(CopyFile(Path("src.dat"), Path("nofolder/x"), FALSE), FALSE);
    // No temporary file is left behind by any of the attempts.
    EXPECT_EQ(plat::ListFiles(dir_, "*copy*").size(), 0u);
}

TEST_F(FileUtilsTest, MoveReplacesOnlyWhenAsked)
{
    Write("a.txt", "A");
    Write("b.txt", "B");
    EXPECT_EQ(MoveFileEx(Path("a.txt"), Path("b.txt"), 0), FALSE);
    EXPECT_EQ(Read("b.txt"), "B");
    EXPECT_EQ(MoveFileEx(Path("a.txt"), Path("b.txt"), MOVEFILE_REPLACE_EXISTING), TRUE);
    EXPECT_EQ(Read("b.txt"), "A");
    EXPECT_FALSE(FileExists(Path("a.txt")));

    // A folder is never replaced, and a file never replaces a folder.
    ASSERT_TRUE(ForceDirectories(Path("dir")));
    EXPECT_EQ(MoveFileEx(Path("b.txt"), Path("dir"), MOVEFILE_REPLACE_EXISTING), FALSE);
    EXPECT_EQ(Read("b.txt"), "A");
    EXPECT_EQ(MoveFile(Path("b.txt"), Path("dir/c.txt")), TRUE);

    EXPECT_TRUE(RenameFile(Path("dir"), Path("Dir2")));
    EXPECT_TRUE(FileExists(Path("dir2/c.txt")));
    Write("d.txt", "D");
    // "C.TXT" and the existing "c.txt" count as the same name, so the rename is refused instead of
    // leaving two files that look-ups could not tell apart.
    EXPECT_FALSE(RenameFile(Path("d.txt"), Path("dir2/C.TXT")));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // The case-blind look-up of the target finds the source itself, which must not count as a name
    // already taken.
    EXPECT_TRUE(RenameFile(Path("d.txt"), Path("D.txt"))); // a change of case only
    EXPECT_EQ(plat::ListFiles(dir_), std::vector<std::string>{"D.txt"});
}

TEST_F(FileUtilsTest, MoveAcrossFileSystemsCopiesThenDeletes)
{
    // /dev/shm is a tmpfs and /tmp often is not; skip where they are one file system.
    struct stat a {
    }, b{};
    // Different st_dev values mean different file systems, between which a plain rename cannot
    // move a file.
    if (stat("/dev/shm", &a) != 0 || stat(dir_.c_str(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "no second file system to move to";
    char pattern[] = "/dev/shm/plat-files-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string other = std::string(pattern) + "/moved.txt";
    Write("far.txt", "payload");
    ASSERT_TRUE(plat::WriteFileAtomic(other, "old"));
    EXPECT_EQ(MoveFileEx(Path("far.txt"), other, 0), FALSE);
    // The first attempt, with no flags, must leave both files alone. This one may copy the content
    // across and replace the old target, after which the source has to be gone.
    EXPECT_EQ(MoveFileEx(Path("far.txt"), other, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED), TRUE);
    EXPECT_EQ(plat::ReadWholeFile(other).value_or(""), "payload");
    EXPECT_FALSE(FileExists(Path("far.txt")));
    // This folder lies outside dir_, so TearDown does not reach it.
    fs::remove_all(pattern);
}

TEST_F(FileUtilsTest, ListingSizesAndTimes)
{
    Write("Recv20240102.txt", "12345");
    Write("recv20240101.TXT", "1");
    Write("Send20240101.txt", "");
    Write("notes", "");
    ASSERT_TRUE(ForceDirectories(Path("Recv.old")));

    // Sorting ignores case: by byte value "Recv20240102.txt" would come first, as "R" sorts before
    // "r".
    EXPECT_EQ(plat::ListFiles(dir_, "recv*.txt"), (std::vector<std::string>{"recv20240101.TXT", "Recv20240102.txt"}));
    EXPECT_EQ(plat::ListFiles(dir_ + "/", "*.*").size(), 4u);
    EXPECT_EQ(plat::ListFolders(dir_), std::vector<std::string>{"Recv.old"});
    const auto both = plat::ListEntries(dir_, "recv*", plat::ListKind::Both);
    ASSERT_EQ(both.size(), 3u);
    EXPECT_TRUE(both[0].directory);
    // Recv.old comes first and recv20240101.TXT second, so index 2 is Recv20240102.txt with its
    // five bytes.
    EXPECT_EQ(both[2].size, 5);
    EXPECT_TRUE(plat::ListFiles(Path("nothing-here")).empty());

    EXPECT_EQ(FileSize(Path("recv20240102.txt")), 5);
    EXPECT_EQ(FileSize(Path("missing")), -1);
    EXPECT_EQ(FileSize(Path("Recv.old")), -1);

    // Date-time values count days from 1899-12-30 in local time.
    const timespec times[2] = {{0, 0}, {0, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, Path("notes").c_str(), times, 0), 0);
    double age = 0;
    ASSERT_TRUE(FileAge(Path("NOTES"), age));
    std::tm local{};
    const time_t zero = 0;
    localtime_r(&zero, &local);
    // 25569 is the number of days from 1899-12-30 to 1970-01-01. The offset is in seconds east of
    // UTC: at UTC+8 it adds 28800 / 86400, a third of a day, giving 08:00 local time.
    EXPECT_DOUBLE_EQ(age, 25569.0 + local.tm_gmtoff / 86400.0);
    EXPECT_FALSE(FileAge(Path("missing"), age));
    // Taking the offset off first cancels the shift to local time, leaving midnight two days after
    // 1970-01-01 plus half a second from the nanoseconds.
    EXPECT_DOUBLE_EQ(plat::UnixTimeToDateTime(86400 * 2 - local.tm_gmtoff, 500'000'000), 25571.0 + 0.5 / 86400.0);
}

TEST_F(FileUtilsTest, SafeJoinKeepsNamesInsideTheirFolder)
{
    ASSERT_TRUE(ForceDirectories(Path("root/Log/Routine")));
    ASSERT_TRUE(ForceDirectories(Path("outside")));
    // "escape" leads out of the root and "inner" back into it, so a check on the path text alone
    // could not tell them apart.
    ASSERT_EQ(symlink(Path("outside").c_str(), Path("root/escape").c_str()), 0);
    ASSERT_EQ(symlink(Path("root/Log").c_str(), Path("root/inner").c_str()), 0);
    const std::string root = Path("root");

    // An accepted name comes back with the spelling found on disk, but a link in it is kept and
    // not replaced by its target. ".." is refused as a path part, not inside a name such as
    // "a..b.txt". Names that come down to the root itself, such as "Log/..", are refused too. The
    // name with a zero byte needs its length given, or the string would end at "a".
    const struct {
        std::string name;
        std::optional<std::string> expected;
    } cases[] = {
        {"Recv.txt", root + "/Recv.txt"},
        {"log\\routine\\Recv.txt", root + "/Log/Routine/Recv.txt"},
        {"inner/x.txt", root + "/inner/x.txt"}, // a link that stays inside
        {"a..b.txt", root + "/a..b.txt"},
        {"../outside/x.txt", std::nullopt},
        {"Log\\..\\..\\outside\\x.txt", std::nullopt},
        {"Log/..", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"\\etc\\passwd", std::nullopt},
        {"C:\\Windows\\x.dll", std::nullopt},
        {"escape/x.txt", std::nullopt},
        {"escape", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {std::string("a\0b", 3), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::SafeJoin(root, c.name), c.expected) << c.name;

    EXPECT_TRUE(plat::IsInsideFolder(root, root + "/Log/../Recv.txt"));
    // The folder counts as inside itself here, with or without a trailing slash, whereas SafeJoin
    // refuses a name that yields the root.
    EXPECT_TRUE(plat::IsInsideFolder(root + "/", root));
    EXPECT_FALSE(plat::IsInsideFolder(root, root + "/../outside"));
    EXPECT_FALSE(plat::IsInsideFolder(root, Path("rootish/x"))); // a name sharing the prefix
    EXPECT_FALSE(plat::IsInsideFolder(root, root + "/escape/x"));
    // Resolved as the kernel does: ".." after a link leaves from the link's target.
    EXPECT_FALSE(plat::IsInsideFolder(root, root + "/escape/../x"));
}

// The start's sweep runs beside the program's own saves: only temporaries older than its stamp
// go, so a save in flight keeps its own; a stopped sweep removes nothing more.
TEST_F(FileUtilsTest, SaveTemporariesOlderThanTheStampGoAndNewerOnesStay)
{
    // Config does not exist yet, so Write relies on WriteFileAtomic to create it. The first two
    // names carry a save or copy suffix with six characters after it; "notes.tmp" has no such
    // suffix and must survive although it is made just as old.
    Write("Config/Hotkey.ini.tmpAb12Cd", "half a save");
    Write("Config/x.dat.copy-x1Y2z3", "half a copy");
    Write("Config/notes.tmp", "mine");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(Path("Config/Hotkey.ini.tmpAb12Cd"), old);
    fs::last_write_time(Path("Config/x.dat.copy-x1Y2z3"), old);
    fs::last_write_time(Path("Config/notes.tmp"), old);
    // Taken after the old files are dated back and before the next write, so it separates the two
    // groups.
    const auto stamp = plat::FileClockNow();
    // Written after the stamp, as a save of the running program: it stays.
    Write("MultiFrame/FrameInfo.ini.tmpZZ99aa", "a save in flight");

    std::stop_source stopped;
    stopped.request_stop();
    // The token is already stopped when the sweep starts, so it has to return an empty list and
    // leave even the old files.
    EXPECT_TRUE(plat::RemoveSaveTemporaries(dir_, stamp, stopped.get_token()).empty());
    EXPECT_TRUE(fs::exists(Path("Config/Hotkey.ini.tmpAb12Cd")));

    std::vector<std::string> removed = plat::RemoveSaveTemporaries(dir_, stamp);
    // Sorted so that the comparison does not depend on the order in which the folder was walked.
    std::sort(removed.begin(), removed.end());
    EXPECT_EQ(removed,
              (std::vector<std::string>{Path("Config/Hotkey.ini.tmpAb12Cd"), Path("Config/x.dat.copy-x1Y2z3")}));
    EXPECT_TRUE(fs::exists(Path("Config/notes.tmp")));
    EXPECT_EQ(Read("MultiFrame/FrameInfo.ini.tmpZZ99aa"), "a save in flight");
}

} // namespace

} // namespace fileutils_test
