// DeskHost as a program, offscreen: a signal runs the orderly close and the next start restores
// the layout; start errors reach standard error and the program ends with its code without a
// click; a root that does not exist and a missing display are refused; damaged settings start
// on the defaults with one line each; a second start prints one line.
#include "host/tests/hostprocess.h"
#include "testsupport/ownfolders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace deskhost_test {

using hosttest::HostProcess;
using hosttest::Occurrences;
using hosttest::ProgramRoot;

namespace {

std::string RandomBytes(std::size_t count, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator() & 0xFF);
    return bytes;
}

// Until the host's log says the start is complete, with the program still running.
void WaitForTheStart(HostProcess& run, const ProgramRoot& root)
{
    ASSERT_TRUE(run.WaitFor([&] {
        return root.HostLogText().find("The start is complete.") != std::string::npos || !run.Running();
    })) << run.Errors();
    ASSERT_TRUE(run.Running()) << run.Errors();
}

class DeskHostProgram : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FileExists(hosttest::DeskHostProgram())) << hosttest::DeskHostProgram(); }
};

TEST_F(DeskHostProgram, ASignalClosesInOrderAndTheNextStartRestoresTheLayout)
{
    ProgramRoot root("signal");
    std::string state = "hello";
    for (const int signo : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signo == SIGTERM ? "SIGTERM" : "SIGINT");
        root.Write("report.txt", "");
        HostProcess run;
        ASSERT_TRUE(run.Start(root.Path(), HostProcess::Environment(root)));
        ASSERT_TRUE(run.WaitFor([&] { return root.Report().find("running") != std::string::npos || !run.Running(); }))
            << run.Errors();
        ASSERT_TRUE(run.Running()) << run.Errors();
        // The window was restored with the state the last close saved.
        EXPECT_EQ(root.Report(), "import:" + state + "\nrunning\n");
        run.Signal(signo);
        ASSERT_TRUE(run.WaitForEnd()) << run.Errors();
        EXPECT_FALSE(run.Crashed());
        EXPECT_EQ(run.ExitCode(), 0) << run.Errors();
        EXPECT_TRUE(run.Clean()) << run.Errors();
        // The close wrote the frames and the view: the sample's changed state is in it.
        state += "+";
        TMemIniFile frames(root.Path() + "MultiFrame/FrameInfo.ini");
        EXPECT_EQ(frames.ReadString("Vantoro", "ClassName", ""), "TVantoro");
        EXPECT_EQ(TMemIniFile(root.Path() + "MultiFrame/Palvenor/0.ini").ReadString("FormSampleA_1", "Param", ""),
                  hosttest::Hex(state));
        EXPECT_NE(root.HostLogText().find(std::string("Signal ") + std::to_string(signo)), std::string::npos);
    }
    // And once more, with the state the SIGINT run saved.
    root.Write("report.txt", "");
    HostProcess last;
    ASSERT_TRUE(last.Start(root.Path(), HostProcess::Environment(root)));
    ASSERT_TRUE(last.WaitFor([&] { return root.Report().find("running") != std::string::npos || !last.Running(); }));
    EXPECT_EQ(root.Report(), "import:hello++\nrunning\n");
    last.Signal(SIGTERM);
    ASSERT_TRUE(last.WaitForEnd());
}

TEST_F(DeskHostProgram, FatalStartErrorsGoToStandardErrorAndEndTheProgramWithoutAClick)
{
    struct Case {
        const char* name;
        std::function<void(ProgramRoot&)> damage;
        std::vector<std::string> expected; // in standard error and the host's log
    };
    const std::string random = RandomBytes(4096, 19);
    const Case cases[] = {
        {"no quote link",
         [](ProgramRoot& r) { DeleteFile(r.Path() + "CommonLib/PriceLink.so"); },
         {"CommonLib/PriceLink.so", "No such file or directory"}},
        {"a quote link that is no library",
         [&](ProgramRoot& r) { r.Write("CommonLib/PriceLink.so", random); },
         {"CommonLib/PriceLink.so", "invalid ELF header"}},
        {"an order link without its entry points",
         [](ProgramRoot& r) { r.InstallTestLibrary("autorun_counter.so", "CommonLib/BrokerLink.so"); },
         {"CommonLib/BrokerLink.so", "SetParentHandle"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRoot root("fatal");
        c.damage(root);
        HostProcess run;
        ASSERT_TRUE(run.Start(root.Path(), HostProcess::Environment(root)));
        // Nobody can click offscreen: the program must end by itself.
        ASSERT_TRUE(run.WaitForEnd()) << run.Errors();
        EXPECT_FALSE(run.Crashed());
        EXPECT_EQ(run.ExitCode(), 2);
        EXPECT_TRUE(run.Clean()) << run.Errors();
        const std::string log = root.HostLogText();
        for (const std::string& part : c.expected) {
            const std::string full = part.find('/') != std::string::npos ? root.Path() + part : part;
            EXPECT_NE(run.Errors().find(full), std::string::npos) << run.Errors();
            EXPECT_NE(log.find(full), std::string::npos) << log;
        }
    }
}

TEST_F(DeskHostProgram, ARootThatDoesNotExistIsRefusedBeforeAnythingIsMade)
{
    hosttest::HostRoot parent;
    const std::string missing = parent.Path() + "nowhere";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VANTORO_APP_ROOT", QString::fromStdString(missing));
    HostProcess run;
    ASSERT_TRUE(run.Start(parent.Path(), environment));
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(run.ExitCode(), 2);
    EXPECT_NE(run.Errors().find(missing + " (VANTORO_APP_ROOT) does not exist"), std::string::npos) << run.Errors();
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST_F(DeskHostProgram, WithoutADisplayItSaysSoAndHowToRunUnderXvfb)
{
    ProgramRoot root("nodisplay");
    QProcessEnvironment environment = HostProcess::Environment(root);
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(variable);
    HostProcess run;
    ASSERT_TRUE(run.Start(root.Path(), environment));
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_FALSE(run.Crashed());
    EXPECT_EQ(run.ExitCode(), 2);
    EXPECT_NE(run.Errors().find("no display"), std::string::npos) << run.Errors();
    EXPECT_NE(run.Errors().find("xvfb-run"), std::string::npos) << run.Errors();
}

// Each damaged or unreadable file starts the terminal with what could be read, and the user is
// told in Chinese which file it was and what was done (in the log and on standard error at once;
// in a box once the start is complete); a copy of the damaged file stays beside it.
TEST_F(DeskHostProgram, DamagedOrUnreadableFilesStartWithWhatCouldBeReadAndAreTold)
{
    const std::string view = "MultiFrame/Palvenor/0.ini";
    const std::string twoWindows =
        "[Common]\nFileHeader=KVTR_MDI_FRAMEWORK\nVersion=1\nClientWidth=1280\nClientHeight=1024\n"
        "[Children.Property]\nBorderStyle=2\n"
        "[FormSampleA_1]\nClassName=TFormSampleA\nLeft=20\nTop=20\nWidth=420\nHeight=260\nParam=" +
        hosttest::Hex("hello") +
        "\n[FormSampleA_2]\nClassName=TFormSampleA\nLeft=40\nTop=40\nWidth=420\nHeight=260\n"
        "Param=" +
        hosttest::Hex("second") + "\n[FormSampleA_3]\nClassName=TFormSampleA\nLeft=6";
    struct Case {
        const char* name;
        std::string file; // under the root
        std::string bytes;
        std::string told; // what was done, after the file's name
        bool copied;
    };
    const Case cases[] = {
        {"a view file cut short", view, twoWindows, "已損壞，檔案不完整，只開啟了讀得到的 3 個視窗", true},
        {"a view file of garbage", view, RandomBytes(3000, 5), "已損壞，此檢視以空白開啟", true},
        {"a catalogue of garbage", "ChildForms/ChildForms.ini", RandomBytes(2048, 6),
         "已損壞，視窗目錄以空白讀入，其中的視窗無法開啟", true},
        {"an empty catalogue", "ChildForms/ChildForms.ini", "", "已損壞，其中沒有任何視窗，框架將是空的", true},
        {"the categories damaged", "ChildForms/Category.ini", RandomBytes(2048, 7),
         "已損壞，視窗分類以空白讀入，各視窗仍可開啟，只是不再依分類列出", true},
        {"the user's hot keys damaged", "Config/Hotkey.ini", RandomBytes(1500, 9), "已損壞，改用預設的快速鍵", true},
        {"the frames damaged", "MultiFrame/FrameInfo.ini", RandomBytes(1024, 10), "已損壞，以一個預設的框架開啟", true},
        {"a system settings file damaged", "System/FileCtrl.ini", RandomBytes(1024, 8), "已損壞，已改用預設值", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRoot root("damaged");
        root.Write(c.file, c.bytes);
        HostProcess run;
        ASSERT_TRUE(run.Start(root.Path(), HostProcess::Environment(root)));
        ASSERT_NO_FATAL_FAILURE(WaitForTheStart(run, root));
        const std::string line = "檔案 " + root.Path() + c.file + " " + c.told;
        EXPECT_TRUE(run.WaitFor([&] { return run.Errors().find(line) != std::string::npos; }, 10000)) << line << "\n"
                                                                                                      << run.Errors();
        EXPECT_EQ(Occurrences(root.HostLogText(), line), 1) << root.HostLogText();
        if (c.copied) {
            EXPECT_EQ(root.Read(c.file + ".damaged"), c.bytes);
            EXPECT_NE(run.Errors().find("損壞的檔案另存為 " + root.Path() + c.file + ".damaged"), std::string::npos);
        }
        run.Signal(SIGTERM);
        ASSERT_TRUE(run.WaitForEnd());
        EXPECT_EQ(run.ExitCode(), 0);
        if (c.name == std::string("a view file cut short")) {
            // The windows it could read were restored and saved again, the cut one without a state.
            TMemIniFile saved(root.Path() + view);
            EXPECT_EQ(saved.ReadString("FormSampleA_2", "Param", ""), hosttest::Hex("second"));
            EXPECT_TRUE(saved.SectionExists("FormSampleA_3"));
        }
    }
}

TEST_F(DeskHostProgram, SettingsFoldersItCannotReadAreToldAtTheStartAndAtTheClose)
{
    ProgramRoot root("unreadable");
    for (const char* folder : {"Config", "Quote/Config"})
        ASSERT_TRUE(ForceDirectories(root.Path() + folder));
    HostProcess run;
    QProcessEnvironment environment = HostProcess::Environment(root);
    hosttest::TRunAsNobody nobody;
    if (const std::string why = nobody.Prepare(root.Path(), environment); !why.empty())
        GTEST_SKIP() << why;
    // Config cannot be read at all; Quote/Config can be read but not written.
    ::chmod((root.Path() + "Config").c_str(), 0);
    ::chmod((root.Path() + "Quote/Config").c_str(), 0555);
    // Readable again whatever the test's end, so that the root can be removed.
    struct Restore {
        const ProgramRoot& root;
        ~Restore()
        {
            for (const char* folder : {"Config", "Quote/Config"})
                ::chmod((root.Path() + folder).c_str(), 0755);
        }
    } restore{root};
    ASSERT_TRUE(run.Start(root.Path(), environment, nobody.program, nobody.arguments));
    const std::string told = "（沒有讀取權限），以預設設定啟動，離開時也無法儲存其中的設定";
    EXPECT_TRUE(run.WaitFor([&] {
        return (run.Errors().find("無法寫入 " + root.Path() +
                                  "Quote/Config（沒有寫入權限），離開時無法儲存其中的設定") != std::string::npos &&
                root.Report().find("running") != std::string::npos) ||
            !run.Running();
    })) << run.Errors();
    EXPECT_NE(run.Errors().find("無法讀取 " + root.Path() + "Config" + told), std::string::npos) << run.Errors();
    ASSERT_TRUE(run.Running()) << run.Errors();
    run.Signal(SIGTERM);
    ASSERT_TRUE(run.WaitForEnd(10000)) << run.Errors();
    EXPECT_EQ(run.ExitCode(), 0);
    EXPECT_NE(run.Errors().find("無法儲存 " + root.Path() + "Config/DeskHost.ini：沒有寫入權限"), std::string::npos)
        << run.Errors();
}

TEST_F(DeskHostProgram, ALeftOverSaveAndALibraryThatIsNoneAreToldOrCleanedAtTheStart)
{
    ProgramRoot root("leftover");
    root.Write("ChildForms/framesamplea.so", "not a library at all\n");
    // What saves cut short by a kill left: removed at the start; files that only look alike stay.
    const char* const leftovers[] = {"MultiFrame/FrameInfo.ini.tmpAb12Cd", "Order/Config/Batch/A.dat.tmpZZ99aa",
                                     "Config/Hotkey.ini.copy-x1Y2z3", "MultiFrame/ViewsGroup.ini.part4711",
                                     "Setup.ini.tmpQw12Er"};
    // A user's own folder in the root is not the program's to clean, whatever its files' names.
    const char* const lookAlikes[] = {"Config/notes.tmp",          "Config/a.tmp12345", "Config/b.tmp12345-",
                                      "User/report.xls.tmpAb12Cd", "User/film.part2",   "Config/a.part"};
    for (const char* file : leftovers)
        root.Write(file, "half a save");
    for (const char* file : lookAlikes)
        root.Write(file, "mine");
    HostProcess run;
    ASSERT_TRUE(run.Start(root.Path(), HostProcess::Environment(root)));
    // The frame opens without its window: the start completes.
    ASSERT_NO_FATAL_FAILURE(WaitForTheStart(run, root));
    run.Signal(SIGTERM);
    ASSERT_TRUE(run.WaitForEnd());
    EXPECT_EQ(run.ExitCode(), 0);
    const std::string errors = run.Errors();
    const std::string log = root.HostLogText();
    const std::string library = root.Path() + "ChildForms/framesamplea.so";
    EXPECT_EQ(Occurrences(errors, library), 1) << errors;
    EXPECT_EQ(Occurrences(log, library), 1) << log;
    EXPECT_NE(errors.find("file too short"), std::string::npos) << errors; // the loader's reason
    for (const char* file : leftovers) {
        EXPECT_FALSE(FileExists(root.Path() + file)) << file;
        EXPECT_NE(log.find(root.Path() + file), std::string::npos) << file << "\n" << log;
    }
    for (const char* file : lookAlikes)
        EXPECT_TRUE(FileExists(root.Path() + file)) << file;
}

// Runs the program with the root's MultiFrame folder on a file system of its own that is full
// (a small tmpfs in a mount namespace of the program's own, gone with it), or read-only; false
// when this machine lets no process have one.
bool StartOnAFullFolder(HostProcess& run, ProgramRoot& root, bool readOnly)
{
    if (std::system("unshare -rm true >/dev/null 2>&1") != 0)
        return false;
    const std::string script = readOnly
        ? "set -e; mount --bind \"$0/MultiFrame\" \"$0/MultiFrame\"; "
          "mount -o remount,bind,ro \"$0/MultiFrame\"; exec \"$1\""
        : "set -e; cp -a \"$0/MultiFrame\" \"$0/MultiFrame.seed\"; "
          "mount -t tmpfs -o size=256k tmpfs \"$0/MultiFrame\"; cp -a \"$0/MultiFrame.seed/.\" \"$0/MultiFrame/\"; "
          "dd if=/dev/zero of=\"$0/MultiFrame/fill\" bs=4096 >/dev/null 2>&1 || true; exec \"$1\"";
    return run.Start(root.Path(), HostProcess::Environment(root), "unshare",
                     {"-rm", "sh", "-c", QString::fromStdString(script), QString::fromStdString(root.Path()),
                      QString::fromStdString(hosttest::DeskHostProgram())});
}

TEST_F(DeskHostProgram, ASaveThatFailsIsToldWithItsFileAndTheCloseStillEnds)
{
    struct Case {
        const char* name;
        bool readOnly;
        const char* reason;
    };
    for (const Case& c : {Case{"a full disk", false, "磁碟空間不足"}, Case{"a read-only folder", true, "唯讀"}}) {
        SCOPED_TRACE(c.name);
        ProgramRoot root("fullsave");
        HostProcess run;
        if (!StartOnAFullFolder(run, root, c.readOnly))
            GTEST_SKIP() << "no mount namespace for a full or read-only folder here";
        ASSERT_TRUE(run.WaitFor([&] { return root.Report().find("running") != std::string::npos || !run.Running(); }))
            << run.Errors();
        ASSERT_TRUE(run.Running()) << run.Errors();
        run.Signal(SIGTERM);
        ASSERT_TRUE(run.WaitForEnd(10000)) << run.Errors() << root.HostLogText();
        EXPECT_FALSE(run.Crashed());
        EXPECT_EQ(run.ExitCode(), 0) << run.Errors();
        const std::string errors = run.Errors();
        EXPECT_NE(errors.find("無法儲存 " + root.Path() + "MultiFrame/FrameInfo.ini"), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.reason), std::string::npos) << errors;
        // The saved layout under the folder is the one the start read.
        EXPECT_EQ(TMemIniFile(root.Path() + "MultiFrame/Palvenor/0.ini").ReadString("FormSampleA_1", "Param", ""),
                  hosttest::Hex("hello"));
    }
}

TEST_F(DeskHostProgram, ASecondSignalEndsAProgramWhoseCloseHangs)
{
    ProgramRoot root("hangclose");
    QProcessEnvironment environment = HostProcess::Environment(root);
    environment.insert("FRAMESAMPLE_HANG_EXPORT", QString::fromStdString(root.Path() + "report.txt"));
    HostProcess run;
    ASSERT_TRUE(run.Start(root.Path(), environment));
    ASSERT_TRUE(run.WaitFor([&] { return root.Report().find("running") != std::string::npos || !run.Running(); }))
        << run.Errors();
    run.Signal(SIGTERM);
    ASSERT_TRUE(run.WaitFor([&] { return root.Report().find("exporting") != std::string::npos || !run.Running(); }));
    ASSERT_TRUE(run.Running()) << run.Errors();
    run.Signal(SIGTERM);
    ASSERT_TRUE(run.WaitForEnd(5000)) << run.Errors();
    EXPECT_EQ(run.ExitCode(), 128 + SIGTERM);
    EXPECT_NE(run.Errors().find("a second signal"), std::string::npos) << run.Errors();
}

TEST_F(DeskHostProgram, ASecondStartPrintsOneLineAndTheFirstComesForward)
{
    ProgramRoot root("second");
    HostProcess first;
    ASSERT_TRUE(first.Start(root.Path(), HostProcess::Environment(root)));
    ASSERT_TRUE(first.WaitFor([&] { return root.Report().find("running") != std::string::npos || !first.Running(); }));
    ASSERT_TRUE(first.Running()) << first.Errors();

    HostProcess second;
    ASSERT_TRUE(second.Start(root.Path(), HostProcess::Environment(root)));
    ASSERT_TRUE(second.WaitForEnd());
    EXPECT_EQ(second.ExitCode(), 1);
    EXPECT_EQ(Occurrences(second.Errors(), "\n"), 1) << second.Errors();
    EXPECT_NE(second.Errors().find("already running"), std::string::npos) << second.Errors();
    EXPECT_TRUE(first.WaitFor([&] { return root.HostLogText().find("Another start") != std::string::npos; }));

    first.Signal(SIGTERM);
    ASSERT_TRUE(first.WaitForEnd());
    EXPECT_EQ(first.ExitCode(), 0);
}

} // namespace

} // namespace deskhost_test
