// The program update's file mover on fixture update folders: backups and sub-folders, folder
// variables, the registry values of a complete run, a cancel, the list filter, refused entries
// (outside the root, without or with a wrong digest) and a copy that fails half-way; and the
// update progress window.
#include "host/services/filemover.h"
#include "host/services/updatewindow.h"
#include "host/tests/pyini.h"

#include "platform/core/fileutils.h"
#include "platform/core/syserror.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"
#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtWidgets/QPlainTextEdit>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <sys/resource.h>
#include <tuple>

namespace filemover_test {

namespace fs = std::filesystem;

namespace {

constexpr const char* Package = "PKG";

// The digest comes out as 64 lowercase hex digits, the form in which Deliver and the hand-written
// lists put it after "sha256=".
std::string Sha256(const std::string& bytes)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Sha256).toHex().toStdString();
}

// Every file under a folder with its content (the tree as a test compares it).
std::map<std::string, std::string> Tree(const std::string& folder)
{
    // Keys are paths relative to the folder, so trees taken at different moments compare directly.
    // Folders get no entry of their own: an empty one that appears or vanishes goes unnoticed.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            files[fs::relative(e.path(), folder).string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    return files;
}

using Report = std::tuple<std::string, int, DWORD>;

// Each test gets its own temporary root and builds one update in it. Deliver only collects list
// sections in memory, so WriteList has to come after the last Deliver and before the mover runs.
// What the mover reports lands in reports in order of arrival.
class FileMoverTest : public ::testing::Test {
protected:
    // A delivered file: in the update folder, listed with its digest.
    void Deliver(const std::string& entry, const std::string& content, const std::string& extra = std::string())
    {
        // Entry names keep the backslashes of the list while the file on disk needs slashes:
        // "ChildForms\Board.so" is written to Update/PKG/ChildForms/Board.so, but its section
        // stays [ChildForms\Board.so].
        std::string relative = entry;
        std::replace(relative.begin(), relative.end(), '\\', '/');
        root.Write(Update() + relative, content);
        // The extra lines follow the digest directly, so they belong to the same section and must
        // end with a line break of their own.
        list += "[" + entry + "]\nsha256=" + Sha256(content) + "\n" + extra;
    }
    void WriteList(const std::string& common = "[common]\ncompid=KVTR\ncname=Vantoro Pro\nversion=2.3.4.5\n")
    {
        root.Write(Update() + "CurrentFiles.ini", common + list);
    }
    static std::string Update() { return std::string("Update/") + Package + "/"; }
    std::unique_ptr<TFileMover> Mover()
    {
        auto mover = std::make_unique<TFileMover>(Root());
        mover->SetSourceFolder(root.Path() + Update());
        mover->SetTargetFolder(Root());
        mover->SetBackupFolder(root.Path() + "Backup/" + Package);
        mover->SetBackup(true);
        mover->SetProduct("KVTR");
        // The handler captures the fixture, so the mover must not outlive it; the tests hold it in
        // a local variable. A test that sets its own handler replaces this one and has to fill
        // reports itself.
        mover->OnFileMoved = [this](TFileMover*, const std::string& entry, int kind, DWORD error) {
            reports.emplace_back(entry, kind, error);
        };
        return mover;
    }
    std::string Root() const { return ExcludeTrailingPathDelimiter(root.Path()); }
    // The product's registry values as another program reads the registry file.
    std::map<std::string, std::optional<std::string>> Product() const
    {
        // The registry file is read afresh on each call, so call this after the run. An absent
        // value stays nullopt, which the tests tell apart from a value written as an empty string.
        const hosttest::PyIni ini(root.Path() + "System/Registry.ini");
        std::map<std::string, std::optional<std::string>> values;
        for (const char* name : {"CompanyID", "Title", "Version"})
            values[name] = ini.Value("HKEY_LOCAL_MACHINE\\SOFTWARE\\Zyl System\\KVTR", name);
        return values;
    }

    plat::test::TempAppRoot root;
    std::string list;
    std::vector<Report> reports;
};

TEST_F(FileMoverTest, SubFolderEntryKeepsTheOldFileInTheBackupAndRecordsTheProduct)
{
    // Board.so has a predecessor and Fresh.ini has none, so one run covers both the replacement
    // and the first installation.
    root.Write("ChildForms/Board.so", "old board");
    Deliver("ChildForms\\Board.so", "new board");
    Deliver("Config\\Fresh.ini", "fresh");
    WriteList();
    auto mover = Mover();
    EXPECT_EQ(mover->CompanyID, "KVTR");
    mover->Run();

    EXPECT_EQ(root.Read("ChildForms/Board.so"), "new board");
    EXPECT_EQ(root.Read("Backup/PKG/ChildForms/Board.so"), "old board");
    EXPECT_EQ(root.Read("Config/Fresh.ini"), "fresh");
    EXPECT_FALSE(FileExists(root.Path() + Update() + "ChildForms/Board.so")) << "the delivered file is moved";
    // The new content must not remain under the ".update~" name once the run is over; the test of
    // the failing copy searches the whole tree for the same suffix.
    EXPECT_FALSE(FileExists(root.Path() + "ChildForms/Board.so.update~"));
    // A file with nothing to replace has no backup: its report says the old file was not there.
    EXPECT_EQ(reports,
              (std::vector<Report>{{"ChildForms\\Board.so", 2, 0},
                                   {"ChildForms\\Board.so", 1, 0},
                                   {"Config\\Fresh.ini", 2, ERROR_FILE_NOT_FOUND},
                                   {"Config\\Fresh.ini", 1, 0}}));
    EXPECT_FALSE(mover->Running());
    auto product = Product();
    EXPECT_EQ(product["CompanyID"], "KVTR");
    EXPECT_EQ(product["Title"], "Vantoro Pro");
    EXPECT_EQ(product["Version"], "2.3.4.5");
}

TEST_F(FileMoverTest, UnresolvedVariableLandsUnderItsLiteralNameAndEmptyTitleIsWritten)
{
    // An old title is stored first: the empty title found after the run then proves that the mover
    // wrote the empty value instead of skipping it.
    ASSERT_TRUE(WriteRegistryText("Zyl System\\KVTR", "Title", "Old Title"));
    // The system folder has no counterpart here: the variable stays part of the name.
    bool found = true;
    EXPECT_EQ(VariablePath().ResolvePath("%CSIDL_SYSTEM%\\kv.dll", found), "%CSIDL_SYSTEM%\\kv.dll");
    EXPECT_FALSE(found);
    root.Write("%CSIDL_SYSTEM%/kv.dll", "old kv");
    Deliver("%CSIDL_SYSTEM%\\kv.dll", "new kv");
    // The list gives neither compid nor version, so the values checked for them below cannot have
    // come from it.
    WriteList("[common]\ncname=\n");
    auto mover = Mover();
    mover->Run();
    EXPECT_EQ(root.Read("%CSIDL_SYSTEM%/kv.dll"), "new kv");
    EXPECT_EQ(root.Read("Backup/PKG/%CSIDL_SYSTEM%/kv.dll"), "old kv");
    auto product = Product();
    EXPECT_EQ(product["Title"], "");
    EXPECT_EQ(product["CompanyID"], "KVTR") << "compid's default";
    EXPECT_EQ(product["Version"], "1.0.0.0") << "the list version's default";
}

TEST_F(FileMoverTest, CancelStopsAfterTheCurrentEntryWithoutRegistryValues)
{
    // The order of the two deliveries matters: the cancel is sent while a.dat is being reported,
    // so b.dat has to be the entry still waiting.
    Deliver("a.dat", "A");
    Deliver("b.dat", "B");
    WriteList();
    auto mover = Mover();
    // The cancel is posted, not carried out inside the handler, so a.dat is finished first. The
    // mover then takes the message before it starts b.dat and closes with a Cancelled report that
    // names a.dat, the last entry it handled.
    mover->OnFileMoved = [&](TFileMover* m, const std::string& entry, int kind, DWORD error) {
        reports.emplace_back(entry, kind, error);
        if (entry == "a.dat" && kind == filemoved::Installed)
            ::PostMessage(m->Handle(), WM_FILEMOVERCANCEL, 0, 0);
    };
    mover->Run();
    EXPECT_EQ(root.Read("a.dat"), "A");
    EXPECT_FALSE(FileExists(root.Path() + "b.dat"));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), Report("a.dat", filemoved::Cancelled, ERROR_REQUEST_ABORTED));
    EXPECT_FALSE(mover->Running());
    // This checks that the value is absent, not that it is empty: a cancelled run must leave the
    // product unrecorded.
    EXPECT_FALSE(Product()["Title"]);
    EXPECT_EQ(SysErrorMessage(ERROR_REQUEST_ABORTED), "要求已中止。");
}

TEST_F(FileMoverTest, ListFilesFiltersByInstallTypeAndSerialNumber)
{
    // The sections are written by hand, with no digest and no delivered files, because listing
    // looks only at the list. The section four.dll has neither key, so it appears only when no
    // filter is set.
    list = "[one.dll]\ninstalltype=2\nserialno=7\n[two.dll]\ninstalltype=1\nserialno=7\n"
           "[three.dll]\ninstalltype=2\nserialno=8\n[four.dll]\n";
    auto mover = Mover();
    TStringList files;
    EXPECT_FALSE(mover->ListFiles(&files, -1, -1)) << "no list file yet";
    WriteList();
    struct Case {
        int installType, serialNo;
        std::string expected;
    };
    // A filter of -1 lets everything through, and two filters must both match: for {2, 8}, one.dll
    // has the type but serial number 7, two.dll has neither, and only three.dll is left. The same
    // string list serves all cases, so each call has to replace the names of the one before.
    for (const Case& c : {Case{-1, -1, "one.dll,two.dll,three.dll,four.dll"}, Case{2, -1, "one.dll,three.dll"},
                          Case{-1, 7, "one.dll,two.dll"}, Case{2, 8, "three.dll"}}) {
        ASSERT_TRUE(mover->ListFiles(&files, c.installType, c.serialNo));
        files.SetDelimiter(',');
        EXPECT_EQ(files.DelimitedText(), c.expected) << c.installType << "/" << c.serialNo;
    }
}

TEST_F(FileMoverTest, EntriesOutsideTheRootOrWithoutAMatchingDigestChangeNothing)
{
    root.Write("good.dll", "old good");
    root.Write("wrong.dll", "old wrong");
    // Seen from Update/PKG, both "..\evil.dll" and "sub\..\..\evil.dll" lead to this file. It
    // exists and its digest matches, so nothing but the entry's name can be the reason for
    // refusing it.
    root.Write("Update/evil.dll", "evil");
    // The list vouches for other bytes than the file holds.
    list = "[wrong.dll]\nsha256=" + Sha256("what was published") + "\n";
    root.Write(Update() + "wrong.dll", "tampered");
    root.Write(Update() + "nodigest.dll", "no digest");
    list += "[nodigest.dll]\ninstalltype=1\n";
    list += "[..\\evil.dll]\nsha256=" + Sha256("evil") + "\n";
    // No such file is delivered, yet the expected error is the one for a bad name, so the name has
    // to be judged before the source file is looked for.
    list += "[/tmp/abs.dll]\nsha256=" + Sha256("abs") + "\n";
    list += "[sub\\..\\..\\evil.dll]\nsha256=" + Sha256("evil") + "\n";
    // Whether this variable has a folder depends on the machine. Without one it would stay a
    // literal folder name under the root, as in the test of the system folder, and the entry would
    // be installed, so the case is added only when the variable is known.
    const bool personal = [] {
        for (const auto& [name, folder] : VariablePath().Lines())
            if (name == "%CSIDL_PERSONAL%")
                return true;
        return false;
    }();
    if (personal) {
        root.Write(Update() + "%CSIDL_PERSONAL%/x.dll", "x");
        list += "[%CSIDL_PERSONAL%\\x.dll]\nsha256=" + Sha256("x") + "\n";
    }
    WriteList();
    // The snapshot is taken after the last file of the setup is written. It includes the update
    // folder, so the comparison also shows that refused deliveries stay where they are.
    const auto before = Tree(root.Path());
    auto mover = Mover();
    mover->Run();

    std::map<std::string, DWORD> errors;
    // An entry that was never reported would read as error 0 from the map and so fail the
    // comparisons below.
    for (const auto& [entry, kind, error] : reports) {
        EXPECT_EQ(kind, filemoved::Installed) << entry << ": nothing was backed up";
        errors[entry] = error;
    }
    EXPECT_EQ(errors["wrong.dll"], ERROR_INVALID_DATA);
    EXPECT_EQ(errors["nodigest.dll"], ERROR_INVALID_DATA);
    EXPECT_EQ(errors["..\\evil.dll"], ERROR_INVALID_NAME);
    EXPECT_EQ(errors["/tmp/abs.dll"], ERROR_INVALID_NAME);
    EXPECT_EQ(errors["sub\\..\\..\\evil.dll"], ERROR_INVALID_NAME);
    if (personal) {
        EXPECT_EQ(errors["%CSIDL_PERSONAL%\\x.dll"], ERROR_INVALID_NAME);
    }
    auto after = Tree(root.Path());
    // The registry file is left out of the comparison because a run that reaches its end records
    // the product there even when entries were refused.
    after.erase("System/Registry.ini");
    EXPECT_EQ(after, before);
    // The tree covers only the root, so the place where "..\evil.dll" would land, beside the root,
    // needs a check of its own.
    EXPECT_FALSE(fs::exists(fs::path(Root()).parent_path() / "evil.dll"));
    EXPECT_FALSE(fs::exists("/tmp/abs.dll"));
}

TEST_F(FileMoverTest, CopyFailingHalfWayLeavesTheOldFileAsItWas)
{
    const std::string old = "the old program\n";
    root.Write("big.bin", old);
    // The new file has 524288 bytes, eight times the limit set below, while the old one has 16, so
    // the backup still succeeds and only the copy of the new file fails.
    Deliver("big.bin", std::string(512 * 1024, 'n'));
    WriteList();
    auto mover = Mover();
    // No file of this process may grow beyond 64 KB: the copy of the new file stops half-way.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. With the signal ignored, a write beyond the limit
    // returns an error that the mover can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit goes down. The hard limit stays, so the process may raise the soft one
    // again afterwards without special rights.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit holds for the whole process, so nothing else is done while it is in force. An
    // ASSERT between here and the restore would return early and leave the limit to the tests that
    // follow.
    mover->MoveListedFile("big.bin");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], Report("big.bin", filemoved::BackedUp, 0));
    EXPECT_EQ(std::get<1>(reports[1]), filemoved::Installed);
    EXPECT_NE(std::get<2>(reports[1]), ERROR_SUCCESS);
    EXPECT_EQ(root.Read("big.bin"), old);
    EXPECT_EQ(root.Read("Backup/PKG/big.bin"), old);
    EXPECT_TRUE(FileExists(root.Path() + Update() + "big.bin")) << "the delivery stays for another try";
    for (const auto& [name, content] : Tree(root.Path()))
        EXPECT_EQ(name.find(".update~"), std::string::npos) << name;
}

TEST(FileMoverRoutines, ParentFolderEnsureFolderAndEntries)
{
    EXPECT_EQ(ParentFolder("a\\b\\c.dll"), "a\\b");
    EXPECT_EQ(ParentFolder("c.dll"), "");
    EXPECT_EQ(ParentFolder("\\c.dll"), "");
    // Refused are the empty name, a leading slash or backslash, a drive, control characters and
    // ".." as a whole part of the path. Dots inside a longer part are fine, so "a..b.dll" and
    // "..x" pass below.
    for (const char* bad : {"", "..\\x", "a/../x", "\\x", "/x", "C:\\x", "a\x01.dll", "a\x7f"})
        EXPECT_FALSE(IsPlainUpdateEntry(bad)) << bad;
    for (const char* good : {"x.dll", "a\\b.dll", "%CSIDL_SYSTEM%\\x.dll", "a..b.dll", "..x"})
        EXPECT_TRUE(IsPlainUpdateEntry(good)) << good;
    plat::test::TempAppRoot root;
    EXPECT_TRUE(EnsureFolder(root.Path() + "Backup", "a\\b"));
    EXPECT_TRUE(DirectoryExists(root.Path() + "Backup/a/b"));
}

// The progress window: numbered lines, counting from 1 again once hidden.
TEST(UpdateWindow, NumbersItsLinesAndStartsAgainWhenHidden)
{
    plat::test::TempAppRoot root;
    ShowUpdateText("Updating program files, please wait...");
    ShowUpdateText("Updated: ChildForms\\Board.so - OK.");
    ShowUpdateText("Backed up: Config\\Fresh.ini - Error : Access is denied.");
    TFormUpdateFile* window = UpdateWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Text(),
              "(001) Updating program files, please wait...\n(002) Updated: ChildForms\\Board.so - OK.\n"
              "(003) Backed up: Config\\Fresh.ini - Error : Access is denied.");
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // The user cannot close it.
    window->close();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->grab().save(QCoreApplication::applicationDirPath() + "/host-update-window.png", "PNG"));

    HideUpdateWindow();
    EXPECT_FALSE(window->isVisible());
    ShowUpdateText("again");
    EXPECT_EQ(window->Text(), "(001) again");
    EXPECT_EQ(UpdateWindow(), window) << "one window for the program";
    // The window and its numbering belong to the whole program, so the test hides it again and
    // leaves no lines behind for later ones.
    HideUpdateWindow();
}

} // namespace

} // namespace filemover_test
