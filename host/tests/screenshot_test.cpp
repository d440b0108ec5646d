// DeskHost under a virtual X display, started as the README's run command starts it (from the
// application root, through xvfb-run); the program saves a picture of its start-up window.
#include "host/tests/hosttestkit.h"

#include "host/controller/instancechannel.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <unistd.h>

namespace screenshot_test {

using plat::test::PumpUntil;

namespace {

bool OnPath(const char* program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

TEST(Screenshot, ControllerUnderAVirtualDisplay)
{
    if (!OnPath("xvfb-run"))
        GTEST_SKIP() << "xvfb-run is not installed";
    const char* program = std::getenv("VANTORO_DESKHOST");
    const char* buildRootEnv = std::getenv("VANTORO_APP_ROOT");
    ASSERT_TRUE(program && buildRootEnv);
    const std::string buildRoot = IncludeTrailingPathDelimiter(buildRootEnv);
    const std::string shot =
        std::filesystem::path(buildRoot).parent_path().parent_path().string() + "/tests/host-controller.png";
    DeleteFile(shot);

    // The build's own root when the real server links are there; otherwise a copy of it with
    // the stand-ins in their place.
    std::unique_ptr<hosttest::HostRoot> copy;
    std::string root = buildRoot;
    const bool realLinks =
        FileExists(buildRoot + "CommonLib/PriceLink.so") && FileExists(buildRoot + "CommonLib/BrokerLink.so");
    if (!realLinks) {
        copy = std::make_unique<hosttest::HostRoot>();
        for (const char* part : {"System", "ChildForms", "Graphics", "Language", "CommonLib/TongueBox.so"})
            ASSERT_TRUE(copy->CopyFromBuildRoot(part)) << part;
        // An instance name of its own, so that a terminal the user runs is not disturbed.
        TMemIniFile ini(copy->Path() + "System/System.ini");
        ini.WriteString("Application", "Mutex", "VantoroShot_" + std::to_string(::getpid()));
        ini.UpdateFile();
        copy->InstallLinks();
        std::filesystem::copy_file(program, copy->Path() + "DeskHost");
        root = copy->Path();
    }
    SCOPED_TRACE(realLinks ? "the build's application root" : "a copy of it with stand-in server links");

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    environment.insert("VANTORO_APP_ROOT", QString::fromStdString(root));
    environment.insert("VANTORO_HOST_SCREENSHOT", QString::fromStdString(shot));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setWorkingDirectory(QString::fromStdString(root));
    // Its own process group, so that the virtual display and the program end together.
    run.setChildProcessModifier([] { ::setsid(); });
    run.start("xvfb-run", {"-a", "-s", "-screen 0 1280x1024x24", "./DeskHost"});
    ASSERT_TRUE(run.waitForStarted(10000));
    // However the test ends, the virtual display and the program go with it.
    const pid_t group = static_cast<pid_t>(run.processId());
    struct GroupGuard {
        pid_t group;
        QProcess& run;
        ~GroupGuard()
        {
            if (run.state() == QProcess::NotRunning)
                return;
            ::kill(-group, SIGTERM);
            if (!PumpUntil([&] { return run.state() == QProcess::NotRunning; }, 20000))
                ::kill(-group, SIGKILL);
        }
    } guard{group, run};
    const bool saved = PumpUntil(
        [&] {
            return (FileExists(shot) && FileSize(shot) > 0 && !QImage(QString::fromStdString(shot)).isNull()) ||
                run.state() == QProcess::NotRunning;
        },
        60000);
    const bool ended = run.state() == QProcess::NotRunning;
    if (ended && run.exitCode() == 1 && realLinks)
        GTEST_SKIP() << "another DeskHost of this user runs with the same instance name";
    ASSERT_TRUE(saved && !ended) << run.readAllStandardError().toStdString();

    if (copy) {
        const std::string socket = TInstanceChannel("VantoroShot_" + std::to_string(::getpid())).SocketPath();
        std::error_code ec;
        std::filesystem::remove(socket, ec);
        std::filesystem::remove(socket.substr(0, socket.size() - 5) + ".lock", ec);
    }
    const QImage image(QString::fromStdString(shot));
    EXPECT_EQ(image.width(), 313);
    EXPECT_EQ(image.height(), 126);
}

} // namespace

} // namespace screenshot_test
