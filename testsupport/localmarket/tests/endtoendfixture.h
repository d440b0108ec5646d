// The run command end to end on a virtual display: a fresh application root laid out from the
// build's (binaries linked, settings as the source tree ships them), the start script that runs
// the local market and DeskHost in it, and the helpers that look at the screen and drive the
// keyboard and mouse. The tests that use it say what a user does.
#pragma once

#include "platform/core/meminifile.h"
#include "testsupport/localmarket/approot.h"
#include "testsupport/tcplistener.h"
#include "testsupport/testkit.h"
#include "testsupport/virtualdesktop.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QProcess>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace e2e {

namespace fs = std::filesystem;
using plat::test::PumpUntil;
using plat::test::VirtualDesktop;
using plat::test::XWindow;

constexpr int kDeadlineMs = 90000;

inline std::string ShotFile(const std::string& name)
{
    return QCoreApplication::applicationDirPath().toStdString() + "/" + name;
}

inline std::string ReadText(const fs::path& file)
{
    return localmarket::ReadWholeFile(file);
}

inline int FreePort()
{
    plat::test::TcpListener listener;
    return listener.Port();
}

// Whether the two pictures differ inside the rectangle.
inline bool Differs(const QImage& a, const QImage& b, const QRect& area)
{
    if (a.isNull() || b.isNull())
        return false;
    return a.copy(area) != b.copy(area);
}

class TerminalRun : public ::testing::Test {
protected:
    // The name the fixture's folder (beside the build's tests) begins with.
    virtual const char* RootPrefix() const { return "e2e-run"; }

    void SetUp() override
    {
        std::string why;
        if (!VirtualDesktop::Available(&why))
            GTEST_SKIP() << why;
        const char* app = std::getenv("VANTORO_APP_ROOT");
        ASSERT_NE(app, nullptr);
        // Beside the build, so that its programs can be linked rather than copied.
        std::string folder = ShotFile(std::string(RootPrefix()) + "-XXXXXX");
        ASSERT_NE(::mkdtemp(folder.data()), nullptr);
        home = folder + "/";
        root = home + "app/";
        localmarket::LayOutAppRoot(app, LOCALMARKET_SHIPPED_ROOT, root);
        // An instance name of its own, so that a terminal the user runs is left alone.
        TMemIniFile ini(root + "System/System.ini");
        ini.WriteString("Application", "Mutex", "VantoroEndToEnd_" + std::to_string(::getpid()));
        ini.UpdateFile();
        ShowBands(false);
        quotePort = FreePort();
        orderPort = FreePort();
        cloudPort = FreePort();
    }

    // The runs' clicks are placed for a frame without its menu bar band: the first frame's file
    // keeps the band hidden, as a user may keep it; a run of the band shows it.
    void ShowBands(bool on)
    {
        const std::string file = root + "MultiFrame/Vantoro.ini";
        if (on)
            fs::remove(file);
        else
            std::ofstream(file) << "[System]\nMultiView=Palvenor\nBandCount=1\n"
                                   "[BandItem00]\nName=CommandStrip\nBandItemName=BandItem00\nVisible=0\n";
    }

    void TearDown() override
    {
        if (terminal.state() != QProcess::NotRunning && !StopTerminal()) {
            terminal.kill();
            terminal.waitForFinished(10000);
        }
        if (!home.empty() && !HasFailure())
            fs::remove_all(home);
    }

    // Starts the run command's start script on the desktop, with its options.
    bool StartTerminal(const QStringList& options = {})
    {
        QProcessEnvironment environment = desktop.Environment();
        environment.insert("XDG_DATA_HOME", QString::fromStdString(home + "data"));
        environment.insert("VANTORO_APP_ROOT", QString::fromStdString(root));
        environment.insert("VANTORO_BUILD_DIR",
                           QString::fromStdString(fs::path(LOCALMARKET_PROGRAM).parent_path().parent_path()));
        environment.insert("VANTORO_LOCAL_MARKET_QUOTE_PORT", QString::number(quotePort));
        environment.insert("VANTORO_LOCAL_MARKET_ORDER_PORT", QString::number(orderPort));
        environment.insert("VANTORO_LOCAL_MARKET_CLOUD_PORT", QString::number(cloudPort));
        environment.insert("VANTORO_LOCAL_MARKET_RATE", "40");
        environment.insert("VANTORO_LOCAL_MARKET_ARGS", QString::fromStdString(marketArgs));
        environment.remove("VANTORO_LOCAL_MARKET");
        environment.insert("VANTORO_DEBUG", "1"); // what went wrong, should a step fail
        // The terminal's web pages need the browser engine, whose sandbox cannot start as root.
        if (::geteuid() == 0)
            environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
        if (uploadPeer)
            environment.insert("VANTORO_UPLOAD_PEER", "1"); // the uploader's service peer beside the market
        terminal.setProcessEnvironment(environment);
        terminal.setProcessChannelMode(QProcess::MergedChannels);
        const QString script = QStringLiteral(LOCALMARKET_SOURCE_ROOT "/scripts/start-terminal.sh");
        terminal.start("bash", QStringList{script} + options);
        return terminal.waitForStarted(kDeadlineMs);
    }

    // DeskHost of this root (the start script waits for it), or 0.
    pid_t HostPid() const { return localmarket::HostPidOfRoot(root); }
    // Ends DeskHost with SIGTERM (it closes in order, without the exit question); the start
    // script then stops the market and ends.
    bool StopTerminal()
    {
        if (const pid_t pid = HostPid())
            ::kill(pid, SIGTERM);
        return terminal.waitForFinished(kDeadlineMs);
    }

    std::string Output() { return output += terminal.readAll().toStdString(); }
    std::string Diagnostics()
    {
        desktop.Shot(ShotFile("e2e-failed.png"));
        std::string windows;
        for (const XWindow& w : desktop.Windows())
            windows += std::to_string(w.x) + "," + std::to_string(w.y) + " " + std::to_string(w.width) + "x" +
                std::to_string(w.height) + " " + w.types + " " + w.title + "\n";
        return "windows:\n" + windows + "terminal: " + Output() +
            "\nmarket: " + ReadText(root + "Temp/localmarket.log") + "\nhost log: " + HostLog();
    }
    std::string MarketLog() const { return ReadText(root + "Temp/localmarket.log"); }
    std::string OrderLinkReceived() const
    {
        std::string text;
        std::error_code error;
        for (const fs::directory_entry& e : fs::directory_iterator(root + "Order/Log/Routine/Recv", error))
            text += ReadText(e.path());
        return text;
    }
    std::string HostLog() const
    {
        std::string text;
        if (fs::exists(root + "Log/Routine/DeskHost"))
            for (const fs::directory_entry& e : fs::directory_iterator(root + "Log/Routine/DeskHost"))
                text += ReadText(e.path());
        return text;
    }

    bool WaitFor(const std::function<bool()>& condition)
    {
        return PumpUntil([&] { return condition() || terminal.state() == QProcess::NotRunning; }, kDeadlineMs) &&
            terminal.state() != QProcess::NotRunning;
    }

    // The first window of DeskHost whose title begins with this text, waited for.
    bool WaitForWindow(const std::string& title, XWindow& found)
    {
        return WaitFor([&] {
            for (const XWindow& w : desktop.Windows())
                if (w.title.rfind(title, 0) == 0) {
                    found = w;
                    return true;
                }
            return false;
        });
    }

    int Click(int x, int y) { return desktop.Run({"mousemove", QString::number(x), QString::number(y), "click", "1"}); }
    int Type(const std::string& text) { return desktop.Run({"type", "--delay", "30", QString::fromStdString(text)}); }
    int Key(const std::string& key) { return desktop.Run({"key", QString::fromStdString(key)}); }
    int Activate(const XWindow& w) { return desktop.Run({"windowactivate", "--sync", QString::number(w.id)}); }

    bool Shot(int step, const std::string& name)
    {
        const std::string file = ShotFile("e2e-" + std::to_string(step) + "-" + name + ".png");
        return desktop.Shot(file);
    }
    QImage Screen()
    {
        const std::string file = home + "screen.png";
        return desktop.Shot(file) ? QImage(QString::fromStdString(file)) : QImage();
    }

    VirtualDesktop desktop;
    QProcess terminal;
    std::string output;
    std::string home;
    std::string root;
    int quotePort = 0;
    int orderPort = 0;
    int cloudPort = 0;
    // The start script also runs the uploader's service peer (its uploads land in Temp/UploadPeer).
    bool uploadPeer = false;
    // The market's further options; its messages only where a test looks at them, since the
    // message centre they open stays on top of the windows the other tests drive; its principals
    // likewise, since the appointed-accounts dialog the order log-in then opens, when the log-in's
    // downloads end, can come up over a window a test is driving.
    std::string marketArgs = "--no-messages --no-principals";
};

} // namespace e2e
