// Backup packages from the service unpacked: a good one lands whole; hostile ones made with
// Python's zipfile and zip --symlinks write nothing inside or outside the extract folder.
#include "uploader/backupextract.h"

#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace backupextract_test {

namespace {

namespace fs = std::filesystem;

// Writes an archive at path with Python's zipfile: members as (name, content) pairs.
bool PythonZip(const std::string& path, const std::string& members)
{
    const std::string script = "import zipfile,sys\nz=zipfile.ZipFile(sys.argv[1],'w')\nfor n,c in " + members +
        ":\n  z.writestr(n,c)\nz.close()\n";
    const std::string cmd = "python3 -c \"" + script + "\" '" + path + "'";
    return std::system(cmd.c_str()) == 0;
}

bool Empty(const std::string& folder)
{
    return !fs::exists(folder) || fs::is_empty(folder);
}

} // namespace

TEST(BackupExtract, AGoodPackageLandsWhole)
{
    plat::test::TempAppRoot root;
    const std::string zip = root.Path() + "Upload/good.zip";
    fs::create_directories(root.Path() + "Upload");
    ASSERT_TRUE(PythonZip(zip, "[('Config/a.ini','[A]'),('Config/Sub/b.xml','<b/>'),('c.txt','c'),('Empty/','')]"));
    const TBackupExtract r = ExtractBackup(zip, root.Path() + "App");
    EXPECT_TRUE(r.Ok) << r.Error;
    EXPECT_EQ(r.Files, 3);
    EXPECT_EQ(root.Read("App/Config/a.ini"), "[A]");
    EXPECT_EQ(root.Read("App/Config/Sub/b.xml"), "<b/>");
    EXPECT_FALSE(fs::exists(root.Path() + "App.staging"));
}

TEST(BackupExtract, HostilePackagesWriteNothing)
{
    plat::test::TempAppRoot root;
    fs::create_directories(root.Path() + "Upload");
    struct Case {
        const char* name;
        const char* members;
    };
    const Case cases[] = {
        {"dot-dot", "[('ok.txt','1'),('../evil.txt','x')]"},
        {"nested dot-dot", "[('a/../../evil.txt','x')]"},
        {"absolute", "[('/tmp/evil-uploader-abs.txt','x')]"},
        {"drive letter", "[('C:/evil.txt','x')]"},
        {"backslashes", "[('a\\\\\\\\..\\\\\\\\..\\\\\\\\evil.txt','x')]"},
        {"too many", "[('m%d'%i,'x') for i in range(9)]"},
        {"too large", "[('big.bin','x'*5000)]"},
    };
    for (const Case& c : cases) {
        const std::string zip = root.Path() + "Upload/hostile.zip";
        fs::remove(zip);
        ASSERT_TRUE(PythonZip(zip, c.members)) << c.name;
        const TBackupExtract r = ExtractBackup(zip, root.Path() + "App/Extract", 4096, 8);
        EXPECT_FALSE(r.Ok) << c.name;
        EXPECT_TRUE(Empty(root.Path() + "App/Extract")) << c.name;
        EXPECT_FALSE(fs::exists(root.Path() + "App/evil.txt")) << c.name;
        EXPECT_FALSE(fs::exists(root.Path() + "evil.txt")) << c.name;
        EXPECT_FALSE(fs::exists("/tmp/evil-uploader-abs.txt")) << c.name;
        EXPECT_FALSE(fs::exists(root.Path() + "App/Extract.staging")) << c.name;
    }

    // A stored link (zip --symlinks) that would point the next member outside.
    const std::string work = root.Path() + "linkwork";
    fs::create_directories(work + "/outside");
    fs::create_symlink(work + "/outside", work + "/link");
    const std::string zip = root.Path() + "Upload/links.zip";
    const std::string cmd = "cd '" + work + "' && zip -q --symlinks '" + zip + "' link";
    if (std::system(cmd.c_str()) != 0)
        GTEST_SKIP() << "zip is not installed";
    const TBackupExtract r = ExtractBackup(zip, root.Path() + "App/Extract");
    EXPECT_FALSE(r.Ok);
    EXPECT_TRUE(Empty(root.Path() + "App/Extract"));
    EXPECT_FALSE(fs::is_symlink(root.Path() + "App/Extract/link"));
}

TEST(BackupExtract, MemberNames)
{
    for (const char* good : {"a", "a/b.txt", "Config/x.ini", "dir/"})
        EXPECT_TRUE(SafeMemberName(good)) << good;
    for (const char* bad : {"", "/a", "..", "a/..", "./a", "a//b", "a\\b", "c:x", "a/./b"})
        EXPECT_FALSE(SafeMemberName(bad)) << bad;
}

} // namespace backupextract_test
