// The shaped windows on a real X display (a virtual one, through xvfb-run): the cartoon form and
// a panel with elliptic cut-outs over a patterned desktop. The screen's pictures are kept in the
// build's tests folder, and the desktop must show where the shapes leave it.
#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

namespace shapescreenshot_test {

using plat::test::PumpUntil;

namespace {

TEST(ShapeScreenshot, CutOutsShowTheDesktop)
{
    if (QStandardPaths::findExecutable("xvfb-run").isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed";
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    ASSERT_TRUE(libs);
    const QString helper = QString::fromLocal8Bit(libs) + "/host_shape_shot";
    const QString folder = QCoreApplication::applicationDirPath();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    QProcess run;
    run.setProcessEnvironment(environment);
    // Its own process group, so that the virtual display and the program end together.
    run.setChildProcessModifier([] { ::setsid(); });
    run.start("xvfb-run", {"-a", "-s", "-screen 0 640x480x24", helper, folder});
    ASSERT_TRUE(run.waitForStarted(10000));
    struct GroupGuard {
        QProcess& run;
        ~GroupGuard()
        {
            if (run.state() == QProcess::NotRunning)
                return;
            ::kill(-static_cast<pid_t>(run.processId()), SIGTERM);
            if (!PumpUntil([&] { return run.state() == QProcess::NotRunning; }, 20000))
                ::kill(-static_cast<pid_t>(run.processId()), SIGKILL);
        }
    } guard{run};
    ASSERT_TRUE(PumpUntil([&] { return run.state() == QProcess::NotRunning; }, 120000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

    std::istringstream lines(run.readAllStandardOutput().toStdString());
    std::map<std::string, QImage> pictures;
    int samples = 0;
    std::string file;
    int x = 0, y = 0, r = 0, g = 0, b = 0;
    while (lines >> file >> x >> y >> r >> g >> b) {
        auto it = pictures.find(file);
        if (it == pictures.end())
            it = pictures.emplace(file, QImage(QString::fromStdString(file))).first;
        ASSERT_FALSE(it->second.isNull()) << file;
        EXPECT_EQ(it->second.pixelColor(x, y), QColor(r, g, b)) << file << " at " << x << "," << y;
        ++samples;
    }
    EXPECT_EQ(pictures.size(), 2u);
    EXPECT_GE(samples, 8);
}

} // namespace

} // namespace shapescreenshot_test
