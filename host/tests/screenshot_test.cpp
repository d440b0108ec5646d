// DeskHost under a virtual X display, started as the README's run command starts it (from the
// application root, through xvfb-run); the program saves a picture of its start-up window.
#include "host/tests/hosttestkit.h"

#include "host/controller/instancechannel.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "testsupport/ownfolders.h"

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace screenshot_test {

using plat::test::PumpUntil;

namespace {

bool OnPath(const char* program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

bool IsProgram(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    char magic[4] = {};
    in.read(magic, 4);
    return in.gcount() == 4 && magic[0] == 0x7F && magic[1] == 'E' && magic[2] == 'L' && magic[3] == 'F';
}

// A root of the test's own laid out from the build's: its programs and libraries hard-linked
// (the host loads libraries only from inside its root, so not symbolic links), every other file
// copied, what runs leave behind (logs, temporary files, the links' folders) left out. The
// build's root is only read: the tests beside this one load its libraries and read its files.
void LayOutFromBuild(const std::filesystem::path& build, const std::filesystem::path& to)
{
    namespace fs = std::filesystem;
    for (auto e = fs::recursive_directory_iterator(build); e != fs::recursive_directory_iterator(); ++e) {
        const fs::path relative = fs::relative(e->path(), build);
        const fs::path target = to / relative;
        if (e->is_directory()) {
            if (relative.filename() == "Log" || relative == "Temp" || relative == "Quote" || relative == "Order") {
                e.disable_recursion_pending();
                continue;
            }
            fs::create_directories(target);
        } else if (IsProgram(e->path())) {
            std::error_code linked;
            fs::create_hard_link(e->path(), target, linked);
            if (linked)
                fs::copy_file(e->path(), target, fs::copy_options::overwrite_existing);
        } else {
            fs::copy_file(e->path(), target, fs::copy_options::overwrite_existing);
        }
    }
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

    // A root laid out from the build's when the real server links are there (beside the build,
    // so that its programs can be linked rather than copied); otherwise a copy of parts of it
    // with the stand-ins in their place. Either has an instance name of its own, so that a
    // terminal the user runs is not disturbed.
    std::unique_ptr<hosttest::HostRoot> copy;
    std::string root;
    std::string instance;
    const bool realLinks =
        FileExists(buildRoot + "CommonLib/PriceLink.so") && FileExists(buildRoot + "CommonLib/BrokerLink.so");
    std::unique_ptr<plat::test::OwnFolder> laidOut;
    if (realLinks) {
        laidOut = std::make_unique<plat::test::OwnFolder>(std::filesystem::path(shot).parent_path().string(),
                                                          "host-shot-root");
        ASSERT_FALSE(laidOut->Path().empty());
        root = laidOut->Path() + "/";
        LayOutFromBuild(buildRoot, root);
        instance = "VantoroShot_" + std::to_string(::getpid());
        TMemIniFile ini(root + "System/System.ini");
        ini.WriteString("Application", "Mutex", instance);
        ini.UpdateFile();
    } else {
        copy = std::make_unique<hosttest::HostRoot>();
        for (const char* part : {"System", "ChildForms", "Graphics", "Language", "CommonLib/TongueBox.so"})
            ASSERT_TRUE(copy->CopyFromBuildRoot(part)) << part;
        instance = "VantoroShot_" + std::to_string(::getpid());
        TMemIniFile ini(copy->Path() + "System/System.ini");
        ini.WriteString("Application", "Mutex", instance);
        ini.UpdateFile();
        copy->InstallLinks();
        std::filesystem::copy_file(program, copy->Path() + "DeskHost");
        root = copy->Path();
    }
    SCOPED_TRACE(realLinks ? "a root laid out from the build's" : "a copy of it with stand-in server links");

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
    ASSERT_TRUE(saved && !ended) << run.readAllStandardError().toStdString();

    {
        const std::string socket = TInstanceChannel(instance).SocketPath();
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
