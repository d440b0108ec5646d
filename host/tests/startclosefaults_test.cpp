// DeskHost as a program under faults of its files: an empty or unreadable settings or layout file
// is told at the start and nothing the user had is overwritten (an unreadable one is kept, and its
// save goes beside it); with the shipped auto-run modules (the announcement window open) and a
// read-only Config folder, the close on a signal names the files it could not save and ends.
#include "host/tests/hostprocess.h"
#include "testsupport/virtualdesktop.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QRect>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace startclosefaults_test {

using hosttest::HostProcess;
using hosttest::Occurrences;
using hosttest::ProgramRoot;

namespace {

const char* const ViewFile = "MultiFrame/Palvenor/0.ini";

// Until the host's log says the start is complete, with the program still running.
void WaitForTheStart(HostProcess& run, const ProgramRoot& root)
{
    ASSERT_TRUE(run.WaitFor([&] {
        return root.HostLogText().find("The start is complete.") != std::string::npos || !run.Running();
    })) << run.Errors();
    ASSERT_TRUE(run.Running()) << run.Errors();
}

// The program with the root's folder bound read-only in a mount namespace of its own; false when
// this machine lets no process have one.
bool StartWithAReadOnlyFolder(HostProcess& run, const ProgramRoot& root, const char* folder,
                              const QProcessEnvironment& environment)
{
    if (std::system("unshare -rm true >/dev/null 2>&1") != 0)
        return false;
    const std::string script =
        "set -e; mount --bind \"$0/$1\" \"$0/$1\"; mount -o remount,bind,ro \"$0/$1\"; exec \"$2\"";
    return run.Start(root.Path(), environment, "unshare",
                     {"-rm", "sh", "-c", QString::fromStdString(script), QString::fromStdString(root.Path()), folder,
                      QString::fromStdString(hosttest::DeskHostProgram())});
}

// The shipped auto-run modules as the build lays them out, the message centre showing its window.
void InstallShippedAutoRun(ProgramRoot& root)
{
    ASSERT_TRUE(root.CopyFromBuildRoot("CustomLib"));
    TMemIniFile autorun(root.Path() + "System/AutoRun.ini");
    ASSERT_EQ(autorun.ReadString("Library", "NoticeBoard", ""), "CustomLib\\NoticeBoard.dll");
    autorun.WriteInteger("NoticeBoard", "CL_RUNMODE", 102);
    autorun.UpdateFile();
}

class StartAndCloseUnderFaults : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FileExists(hosttest::DeskHostProgram())) << hosttest::DeskHostProgram(); }
};

// Each empty or unreadable file starts the program with what could be read and is told (on
// standard error and in the log); at the close nothing of what was there is lost: an empty file's
// copy stays beside it, an unreadable file stays as it was and the close saves beside it.
TEST_F(StartAndCloseUnderFaults, EmptyAndUnreadableFilesAreToldAndNothingIsOverwritten)
{
    struct Case {
        const char* name;
        std::string file; // under the root
        bool unreadable; // else empty
        std::string told; // after "檔案 <file> " or "無法讀取 <file>"
        bool savedBeside; // the close saves "<file>.new"
    };
    const Case cases[] = {
        {"an empty view file", ViewFile, false, " 已損壞，此檢視以空白開啟", false},
        {"an empty hot-key file", "Config/Hotkey.ini", false, " 已損壞，改用預設的快速鍵", false},
        {"empty frames", "MultiFrame/FrameInfo.ini", false, " 已損壞，以一個預設的框架開啟", false},
        {"empty host settings", "Config/DeskHost.ini", false, " 已損壞，已改用預設值", false},
        {"an unreadable view file", ViewFile, true, "（沒有讀取權限），此檢視以空白開啟。原檔案保留不動，離開時改存為 ",
         true},
        {"unreadable frames", "MultiFrame/FrameInfo.ini", true,
         "（沒有讀取權限），以一個預設的框架開啟。原檔案保留不動，離開時改存為 ", true},
        {"unreadable host settings", "Config/DeskHost.ini", true,
         "（沒有讀取權限），已改用預設值。原檔案保留不動，離開時改存為 ", true},
        {"unreadable hot keys", "Config/Hotkey.ini", true, "（沒有讀取權限），改用預設的快速鍵。原檔案保留不動。",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRoot root("faults");
        const std::string path = root.Path() + c.file;
        const std::string before =
            c.unreadable ? (FileExists(path) ? root.Read(c.file) : std::string("[Keep]\nMine=1\n")) : std::string();
        root.Write(c.file, before);
        HostProcess run;
        // File modes bind no superuser: as root the program runs as nobody.
        hosttest::TRunAsNobody nobody;
        QProcessEnvironment environment = HostProcess::Environment(root);
        if (c.unreadable) {
            if (const std::string why = nobody.Prepare(root.Path(), environment); !why.empty())
                GTEST_SKIP() << why;
            ::chmod(path.c_str(), 0);
        }
        struct Restore {
            std::string path;
            ~Restore() { ::chmod(path.c_str(), 0644); }
        } restore{path};
        ASSERT_TRUE(run.Start(root.Path(), environment, nobody.program, nobody.arguments));
        ASSERT_NO_FATAL_FAILURE(WaitForTheStart(run, root));
        const std::string line =
            (c.unreadable ? "無法讀取 " : "檔案 ") + path + c.told + (c.savedBeside ? path + ".new。" : std::string());
        EXPECT_TRUE(run.WaitFor([&] { return run.Errors().find(line) != std::string::npos; }, 10000)) << line << "\n"
                                                                                                      << run.Errors();
        EXPECT_EQ(Occurrences(root.HostLogText(), line), 1) << root.HostLogText();
        run.Signal(SIGTERM);
        ASSERT_TRUE(run.WaitForEnd()) << run.Errors();
        EXPECT_EQ(run.ExitCode(), 0) << run.Errors();
        ::chmod(path.c_str(), 0644);
        if (c.unreadable) {
            EXPECT_EQ(root.Read(c.file), before);
            EXPECT_EQ(FileExists(path + ".new"), c.savedBeside);
        } else {
            EXPECT_TRUE(FileExists(path + ".damaged"));
            EXPECT_EQ(root.Read(c.file + ".damaged"), "");
        }
    }
}

// A folder where the view file goes: the user is told at the start (not only by the close's
// failed save), the view opens empty, and the folder stays as it is.
TEST_F(StartAndCloseUnderFaults, AFolderWhereTheViewFileGoesIsToldAtTheStart)
{
    ProgramRoot root("viewfolder");
    const std::string path = root.Path() + ViewFile;
    ASSERT_TRUE(DeleteFile(path));
    root.Write(std::string(ViewFile) + "/mine.txt", "a user's own file");
    HostProcess run;
    ASSERT_TRUE(run.Start(root.Path(), HostProcess::Environment(root)));
    ASSERT_NO_FATAL_FAILURE(WaitForTheStart(run, root));
    const std::string line =
        "無法讀取 " + path + "（同名的資料夾佔用了這個檔名），此檢視以空白開啟，離開時也無法儲存此檢視。";
    EXPECT_TRUE(run.WaitFor([&] { return run.Errors().find(line) != std::string::npos; }, 10000)) << run.Errors();
    EXPECT_EQ(Occurrences(root.HostLogText(), line), 1) << root.HostLogText();
    run.Signal(SIGTERM);
    ASSERT_TRUE(run.WaitForEnd()) << run.Errors();
    EXPECT_EQ(run.ExitCode(), 0) << run.Errors();
    EXPECT_EQ(root.Read(std::string(ViewFile) + "/mine.txt"), "a user's own file");
}

// The shipped auto-run modules, the message centre's window open, and Config read-only: a signal's
// close names every file it could not save (the centre's own among them) and ends at once, well
// before the cut-off that ends a close that hangs.
TEST_F(StartAndCloseUnderFaults, AReadOnlyConfigWithTheShippedModulesIsNamedAndTheSignalsCloseEnds)
{
    ProgramRoot root("roconfig");
    ASSERT_NO_FATAL_FAILURE(InstallShippedAutoRun(root));
    root.Write("Config/NoticeBoard.Ini", "[Config]\nLeft=10\nTop=10\n");
    root.Write("Config/DeskHost.ini", "[System]\nSpeedMode=0\n");
    const std::string noticeBefore = root.Read("Config/NoticeBoard.Ini");
    HostProcess run;
    if (!StartWithAReadOnlyFolder(run, root, "Config", HostProcess::Environment(root)))
        GTEST_SKIP() << "no mount namespace for a read-only folder here";
    ASSERT_NO_FATAL_FAILURE(WaitForTheStart(run, root));
    ASSERT_TRUE(run.WaitFor([&] { return root.Report().find("running") != std::string::npos || !run.Running(); }))
        << run.Errors();
    run.Signal(SIGTERM);
    ASSERT_TRUE(run.WaitForEnd(10000)) << run.Errors() << root.HostLogText();
    EXPECT_FALSE(run.Crashed());
    EXPECT_EQ(run.ExitCode(), 0) << run.Errors();
    const std::string errors = run.Errors();
    for (const char* file : {"Config/NoticeBoard.Ini", "Config/DeskHost.ini"})
        EXPECT_NE(errors.find("無法儲存 " + root.Path() + file + "：磁碟或資料夾為唯讀"), std::string::npos)
            << file << "\n"
            << errors;
    EXPECT_EQ(errors.find("不明原因檔案鎖住"), std::string::npos) << errors;
    EXPECT_EQ(root.Read("Config/NoticeBoard.Ini"), noticeBefore);
    // The frames were saved all the same.
    EXPECT_EQ(TMemIniFile(root.Path() + "MultiFrame/FrameInfo.ini").ReadString("Vantoro", "ClassName", ""), "TVantoro");
}

using plat::test::VirtualDesktop;
using plat::test::XWindow;

// Whether the box shows above the announcement window where the two overlap: the window's ground
// is dark and the box's light, so the middle of the overlap in a picture of the screen tells.
bool ShowsAbove(const VirtualDesktop& desktop, const XWindow& box, const XWindow& notice, const std::string& file)
{
    const QRect overlap =
        QRect(box.x, box.y, box.width, box.height) & QRect(notice.x, notice.y, notice.width, notice.height);
    if (overlap.isEmpty())
        return true;
    if (!desktop.Shot(file))
        return false;
    const QImage picture(QString::fromStdString(file));
    return !picture.isNull() && picture.pixelColor(overlap.center()).lightness() > 128;
}

XWindow Titled(const VirtualDesktop& desktop, const std::string& part, bool dialog)
{
    for (const XWindow& w : desktop.Windows())
        if (w.title.find(part) != std::string::npos && w.Dialog() == dialog && !w.popup)
            return w;
    return XWindow{};
}

std::string ShotFile(const char* name)
{
    return QCoreApplication::applicationDirPath().toStdString() + "/" + name;
}

// As a user meets it: the announcement window (which stays on top) open, Config read-only, and
// 結束程式 from the tray. The exit question and then the box of the saves that failed each come
// up above the announcement window, Return answers them, and the program ends.
TEST_F(StartAndCloseUnderFaults, TheExitItemsBoxesStandAboveTheAnnouncementWindowAndTheExitEnds)
{
    std::string why;
    if (!VirtualDesktop::Available(&why))
        GTEST_SKIP() << why;
    if (std::system("command -v xwininfo >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no xwininfo here";
    ProgramRoot root("exitbox");
    ASSERT_NO_FATAL_FAILURE(InstallShippedAutoRun(root));
    root.Write("Config/NoticeBoard.Ini", "[Config]\nLeft=10\nTop=10\n");
    VirtualDesktop desktop;
    ASSERT_TRUE(desktop.Start(root.Path(), true));
    QProcessEnvironment environment = desktop.Environment();
    const QProcessEnvironment own = HostProcess::Environment(root);
    for (const char* key : {"VANTORO_APP_ROOT", "FRAMESAMPLE_E2E", "FRAMESAMPLE_STAY"})
        environment.insert(key, own.value(key));
    HostProcess run;
    if (!StartWithAReadOnlyFolder(run, root, "Config", environment))
        GTEST_SKIP() << "no mount namespace for a read-only folder here";
    ASSERT_NO_FATAL_FAILURE(WaitForTheStart(run, root));
    XWindow notice, icon;
    ASSERT_TRUE(run.WaitFor([&] {
        notice = Titled(desktop, "即時訊息", false);
        for (const XWindow& w : desktop.Windows())
            if (w.Small())
                icon = w;
        return (notice.id != 0 && icon.id != 0) || !run.Running();
    })) << run.Errors();
    ASSERT_TRUE(run.Running()) << run.Errors();

    ASSERT_TRUE(run.WaitFor([&] { return root.Report().find("running") != std::string::npos || !run.Running(); }));
    // The start tells of the read-only Config in a box above the log-in and the announcement
    // window, once they are up.
    XWindow told, login;
    ASSERT_TRUE(run.WaitFor([&] {
        told = Titled(desktop, "設定檔損壞", true);
        login = Titled(desktop, "報價登入", false);
        return told.id != 0 && login.id != 0;
    })) << run.Errors();
    // (Painted a moment after it maps.)
    EXPECT_TRUE(run.WaitFor(
        [&] { return ShowsAbove(desktop, told, notice, ShotFile("host-start-notice-over-notices.png")); }, 10000));
    EXPECT_EQ(desktop.Run({"windowactivate", "--sync", QString::number(told.id), "key", "Return"}), 0);
    ASSERT_TRUE(run.WaitFor([&] { return Titled(desktop, "設定檔損壞", true).id == 0; }));
    // The icon's menu (a click the tray takes before the icon is embedded opens nothing: again).
    XWindow menu;
    for (int click = 0; click < 5 && menu.id == 0; ++click) {
        ASSERT_EQ(
            desktop.Run({"mousemove", QString::number(icon.CentreX()), QString::number(icon.CentreY()), "click", "1"}),
            0);
        run.WaitFor(
            [&] {
                for (const XWindow& w : desktop.Windows())
                    if (w.Menu())
                        menu = w;
                return menu.id != 0;
            },
            5000);
    }
    if (menu.id == 0)
        desktop.Shot(ShotFile("host-exit-no-menu.png"));
    ASSERT_NE(menu.id, 0u) << run.Errors();
    ASSERT_EQ(desktop.Run({"mousemove", QString::number(menu.CentreX()), QString::number(menu.y + menu.height - 12),
                           "click", "1"}),
              0);
    XWindow question;
    ASSERT_TRUE(run.WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.Dialog())
                question = w;
        return question.id != 0;
    })) << run.Errors();
    EXPECT_TRUE(run.WaitFor(
        [&] { return ShowsAbove(desktop, question, notice, ShotFile("host-exit-question-over-notices.png")); }, 10000));
    EXPECT_EQ(desktop.Run({"windowactivate", "--sync", QString::number(question.id), "key", "Return"}), 0);

    // The saves the close could not make, in one box (the announcement window has gone by then).
    XWindow failed;
    ASSERT_TRUE(run.WaitFor([&] {
        failed = Titled(desktop, "存檔失敗", true);
        return failed.id != 0 || !run.Running();
    })) << run.Errors();
    ASSERT_NE(failed.id, 0u) << run.Errors();
    EXPECT_TRUE(desktop.Shot(ShotFile("host-exit-save-failures.png")));
    const std::string named = "無法儲存 " + root.Path() + "Config/NoticeBoard.Ini：磁碟或資料夾為唯讀";
    EXPECT_TRUE(run.WaitFor([&] { return run.Errors().find(named) != std::string::npos; }, 10000)) << run.Errors();
    EXPECT_EQ(desktop.Run({"windowactivate", "--sync", QString::number(failed.id), "key", "Return"}), 0);
    ASSERT_TRUE(run.WaitForEnd(10000)) << run.Errors();
    EXPECT_FALSE(run.Crashed());
    EXPECT_EQ(run.ExitCode(), 0) << run.Errors();
    EXPECT_EQ(run.Errors().find("不明原因檔案鎖住"), std::string::npos) << run.Errors();
}

} // namespace

} // namespace startclosefaults_test
