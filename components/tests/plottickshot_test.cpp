// A picture of the chart with two instruments as a user sees it: under a virtual X display when
// xvfb-run is there (the test runs itself again inside it), else a grab of the offscreen widget.
// The picture lands in the build's tests folder.
#include "components/plottick.h"

#include "components/tests/tickchartkit.h"
#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QStandardPaths>
#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace plottickshot_test {

namespace {

using tickkit::Instrument;

constexpr const char* kInsideDisplay = "VANTORO_TICKCHART_SHOT";

std::string ShotFolder()
{
    // build/tests, beside the test program.
    return QCoreApplication::applicationDirPath().toStdString();
}

// The index and its futures through the morning, the futures a little above the index.
struct TwoInstruments {
    Instrument index{dexTX, "0000", "加權指數", 17250, 1, 2};
    Instrument futures{dexTX, "TXF", "台指期", 17262, 2, 0};
    TwoInstruments()
    {
        index.rec.pivotHigh = 17320;
        index.rec.pivotLow = 17180;
        for (int m = 0; m < 200; ++m) {
            const int hhmm = (9 + m / 60) * 100 + m % 60;
            const double trend = 30 * std::sin(m / 25.0) + m * 0.15 + 8 * std::sin(m / 3.0);
            const int opening = m < 3 ? 6 : 1;
            index.Trade(hhmm * 100 + 5, static_cast<float>(std::round((17250 + trend) * 100) / 100),
                        opening * (800 + (m * 37) % 500));
            futures.Trade(hhmm * 100 + 12, static_cast<float>(std::round(17262 + trend + 6 * std::cos(m / 7.0))),
                          opening * (150 + (m * 53) % 120));
        }
    }
};

// Shows the chart in a window, moves the cross-hair to 10:30 and saves the picture.
QImage ShowAndShoot(bool screenGrab)
{
    TwoInstruments day;
    tickkit::ChartOnForm view(900, 520);
    view.form->SetCaption("Tick走勢圖");
    Tplot_tick& chart = *view.chart;
    chart.SetAgvPrice(true);
    chart.Draw(day.index.ptr(), day.futures.ptr());
    plat::test::PumpUntil([&] { return view.box->isVisible(); });
    const int column = chart.get_map_addressX_by_time(1030);
    const QPoint at(column, (chart.MapRect().Top + chart.PriceAreaBottom()) / 2);
    QCursor::setPos(view.box->mapToGlobal(at));
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(view.box->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view.box, &move);
    plat::test::PumpEvents();
    if (!screenGrab)
        return view.Shown();
    view.form->raise();
    QImage grabbed;
    plat::test::PumpUntil([&] {
        plat::test::PumpEvents();
        QScreen* screen = QGuiApplication::primaryScreen();
        const QPoint origin = view.box->mapToGlobal(QPoint(0, 0));
        grabbed = screen->grabWindow(0, origin.x(), origin.y(), view.box->width(), view.box->height()).toImage();
        // Wait for the window manager-less server to have painted the chart.
        return tickkit::CountColor(grabbed, grabbed.rect(), 0, 0, 0) > grabbed.width() * grabbed.height() / 2;
    });
    return grabbed.convertToFormat(QImage::Format_RGB32);
}

void CheckPicture(const QImage& image)
{
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(tickkit::CountColor(image, image.rect(), 0, 0, 0), image.width() * image.height() / 2);
    EXPECT_GT(tickkit::CountColor(image, image.rect(), 132, 255, 255), 200); // the index
    EXPECT_GT(tickkit::CountColor(image, image.rect(), 98, 98, 255), 100); // the futures
    EXPECT_GT(tickkit::CountColor(image, image.rect(), 255, 255, 15), 500); // volume bars
    EXPECT_GT(tickkit::CountColor(image, image.rect(), 216, 222, 254), 300); // the cross-hair
}

TEST(PlotTickScreenshot, TwoInstrumentsWithCrossHair)
{
    if (std::getenv(kInsideDisplay)) {
        // Inside the virtual display: a real window, grabbed from the screen.
        const QImage image = ShowAndShoot(true);
        CheckPicture(image);
        ASSERT_TRUE(image.save(QString::fromLocal8Bit(std::getenv(kInsideDisplay))));
        return;
    }
    const std::string offscreenShot = ShotFolder() + "/tickchart-offscreen.png";
    const QImage offscreen = ShowAndShoot(false);
    CheckPicture(offscreen);
    ASSERT_TRUE(offscreen.save(QString::fromStdString(offscreenShot)));

    if (QStandardPaths::findExecutable("xvfb-run").isEmpty())
        GTEST_SKIP() << "xvfb-run is not installed; the offscreen grab stands: " << offscreenShot;
    const std::string shot = ShotFolder() + "/tickchart-xvfb.png";
    std::filesystem::remove(shot);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert(kInsideDisplay, QString::fromStdString(shot));
    QProcess run;
    run.setProcessEnvironment(environment);
    // Its own process group, so that the virtual display ends with the test whatever happens.
    run.setChildProcessModifier([] { ::setsid(); });
    run.start("xvfb-run",
              {"-a", "-s", "-screen 0 1280x1024x24", QCoreApplication::applicationFilePath(),
               "--gtest_filter=PlotTickScreenshot.TwoInstrumentsWithCrossHair"});
    ASSERT_TRUE(run.waitForStarted(10000));
    struct GroupGuard {
        QProcess& run;
        pid_t group;
        ~GroupGuard()
        {
            if (run.state() == QProcess::NotRunning)
                return;
            ::kill(-group, SIGTERM);
            if (!plat::test::PumpUntil([&] { return run.state() == QProcess::NotRunning; }, 20000))
                ::kill(-group, SIGKILL);
        }
    } guard{run, static_cast<pid_t>(run.processId())};
    ASSERT_TRUE(plat::test::PumpUntil([&] { return run.state() == QProcess::NotRunning; }, 120000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardOutput().toStdString()
                                 << run.readAllStandardError().toStdString();
    const QImage image(QString::fromStdString(shot));
    ASSERT_FALSE(image.isNull()) << shot;
    EXPECT_EQ(image.size(), QSize(900, 520));
}

} // namespace

} // namespace plottickshot_test
