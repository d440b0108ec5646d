// The run command end to end on a virtual display: a fresh application root laid out from the
// build's (binaries linked, settings as the source tree ships them), the start script that runs
// the local market and DeskHost in it, and the helpers that look at the screen and drive the
// keyboard and mouse. The tests that use it say what a user does.
#pragma once

#include "deskbuilder.h"

#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "testsupport/localmarket/approot.h"
#include "testsupport/localmarket/market.h"
#include "testsupport/ownfolders.h"
#include "testsupport/tcplistener.h"
#include "testsupport/testkit.h"
#include "testsupport/virtualdesktop.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>
#include <QtCore/QProcess>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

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

// The near TXF contract as the local market names it (its own month letters, A for January):
// past the month's third Wednesday, the next month's.
inline std::string NearTxfCode()
{
    const QDate today = QDate::currentDate();
    int year = today.year();
    int month = today.month();
    if (today.day() > localmarket::ThirdWednesday(year, month)) {
        month = month % 12 + 1;
        year += month == 1;
    }
    return std::string("TXF") + static_cast<char>('A' + month - 1) + std::to_string(year % 10);
}

// Whether the two pictures differ inside the rectangle.
inline bool Differs(const QImage& a, const QImage& b, const QRect& area)
{
    if (a.isNull() || b.isNull())
        return false;
    return a.copy(area) != b.copy(area);
}

// How many times a text stands in another.
inline int Occurrences(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// A module window of the catalogue and where the split panel's menu has it.
struct Module {
    std::string name; // the catalogue's section, "LibInfo.<name>"
    std::string className; // its window class
    int category = 0; // the sub-menu, in the order the catalogue first names the categories
    int index = 0; // its item in that sub-menu
};

// The root's catalogue as the split panel's menu offers it, by module name.
inline std::map<std::string, Module> Catalogue(const std::string& root)
{
    TMemIniFile ini(root + "ChildForms/ChildForms.ini");
    TStringList sections;
    ini.ReadSections(&sections);
    std::vector<std::string> categories;
    std::map<std::string, int> counts;
    std::map<std::string, Module> modules;
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections[i];
        if (section.rfind("LibInfo.", 0) != 0)
            continue;
        const std::string category = ini.ReadString(section, "Category", "");
        auto at = std::find(categories.begin(), categories.end(), category);
        if (at == categories.end())
            at = categories.insert(categories.end(), category);
        Module m;
        m.name = section.substr(8);
        m.className = ini.ReadString(section, "ClassName", "");
        m.category = static_cast<int>(at - categories.begin());
        m.index = counts[category]++;
        modules[m.name] = m;
    }
    return modules;
}

// The split panel's menu keys for a module: its category's sub-menu (after the five operations
// and a separator), then its item.
inline std::vector<std::string> ModuleKeys(const Module& m)
{
    std::vector<std::string> keys(6 + m.category, "Down");
    keys.push_back("Right");
    for (int i = 0; i < m.index; ++i)
        keys.push_back("Down");
    keys.push_back("Return");
    return keys;
}

// The local market that a run's start script started, ended under the run (its command line kept)
// and started again with the same command line: the same ports and state file, its output going
// on in the same log. Ended with the run if it still runs then.
class MarketRelaunch {
public:
    // root: the run's application root (a member of the run, set up before the market ends).
    explicit MarketRelaunch(const std::string& root) : root_(root) { }
    ~MarketRelaunch() { Stop(); }

    // The market's process: the one started again, else the start script's (its pid file).
    pid_t Pid() const
    {
        if (market_.state() == QProcess::Running)
            return static_cast<pid_t>(market_.processId());
        std::ifstream file(root_ + "Temp/localmarket.pid");
        pid_t pid = 0;
        file >> pid;
        return pid;
    }
    // Sends the market the signal and waits until it has ended (SIGKILL: nothing of its own runs
    // at its end; SIGTERM: it saves and ends in order).
    void End(int signal)
    {
        const pid_t pid = Pid();
        ASSERT_GT(pid, 0) << "no market pid";
        if (market_.state() != QProcess::Running) {
            std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
            const std::string all((std::istreambuf_iterator<char>(cmdline)), {});
            std::vector<std::string> words;
            std::stringstream split(all);
            for (std::string word; std::getline(split, word, '\0');)
                words.push_back(word);
            ASSERT_GE(words.size(), 2u) << all;
            program_ = QString::fromStdString(words[0]);
            arguments_.clear();
            for (std::size_t i = 1; i < words.size(); ++i)
                arguments_ << QString::fromStdString(words[i]);
        }
        ASSERT_EQ(::kill(pid, signal), 0);
        if (market_.state() == QProcess::Running) {
            ASSERT_TRUE(market_.waitForFinished(kDeadlineMs));
            return;
        }
        // Ended, and left for the start script to reap.
        ASSERT_TRUE(plat::test::PumpUntil(
            [&] {
                std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
                std::string pidText, name, state;
                return !(stat >> pidText >> name >> state) || state == "Z";
            },
            kDeadlineMs));
    }
    // The ended market started again; true once it says where it listens.
    bool StartAgain(const std::function<bool(const std::function<bool()>&)>& waitFor)
    {
        const int starts = Occurrences(Log(), "quotes on");
        market_.setStandardOutputFile(QString::fromStdString(root_ + "Temp/localmarket.log"), QIODevice::Append);
        market_.setProcessChannelMode(QProcess::MergedChannels);
        market_.setWorkingDirectory(QString::fromStdString(root_));
        market_.start(program_, arguments_);
        return market_.waitForStarted(kDeadlineMs) && waitFor([&] { return Occurrences(Log(), "quotes on") > starts; });
    }
    // The market started again, ended in order (it saves its state).
    void Stop()
    {
        if (market_.state() == QProcess::NotRunning)
            return;
        market_.terminate();
        if (!market_.waitForFinished(10000)) {
            market_.kill();
            market_.waitForFinished(10000);
        }
    }

private:
    std::string Log() const { return ReadText(root_ + "Temp/localmarket.log"); }

    const std::string& root_;
    QProcess market_;
    QString program_;
    QStringList arguments_;
};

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
        // Beside the build, so that its programs can be linked rather than copied; removed at
        // the end, failed or not (Diagnostics() carries its logs), or after the program.
        const std::string folder =
            plat::test::MakeOwnFolder(QCoreApplication::applicationDirPath().toStdString(), RootPrefix());
        ASSERT_FALSE(folder.empty());
        home = folder + "/";
        root = home + "app/";
        localmarket::LayOutAppRoot(app, LOCALMARKET_SHIPPED_ROOT, root);
        // An instance name of its own, so that a terminal the user runs is left alone.
        TMemIniFile ini(root + "System/System.ini");
        ini.WriteString("Application", "Mutex", "VantoroEndToEnd_" + std::to_string(::getpid()));
        ini.UpdateFile();
        ShowBands(false);
        ChoosePorts();
    }

    // Free ports for the market, held together while chosen, so that the three differ.
    void ChoosePorts()
    {
        plat::test::TcpListener quote, order, cloud;
        quotePort = quote.Port();
        orderPort = order.Port();
        cloudPort = cloud.Port();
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
        if (!home.empty())
            plat::test::RemoveOwnFolder(home);
    }

    // Starts the run command's start script on the desktop, with its options. The market's ports
    // were free when chosen, but a program beside the tests can take one before the market
    // listens: the market then says the port is in use and the script ends, and the script is
    // started again on fresh ports.
    bool StartTerminal(const QStringList& options = {})
    {
        for (int attempt = 0;; ++attempt) {
            // Not Output(): what an earlier script left unread is not this start's.
            const std::size_t before = output.size();
            if (!StartScript(options))
                return false;
            if (attempt == 2 || !MarketPortTaken())
                return true;
            Output(); // what the script said, read to its end and then left out
            output.resize(before);
            ChoosePorts();
        }
    }

    // Whether the market of the script just started found a port taken: it said so and the
    // script ended, rather than saying where it listens.
    bool MarketPortTaken()
    {
        PumpUntil(
            [&] {
                return terminal.state() == QProcess::NotRunning || MarketLog().find("quotes on") != std::string::npos;
            },
            kDeadlineMs);
        return terminal.state() == QProcess::NotRunning && MarketLog().find(" is in use") != std::string::npos;
    }

    bool StartScript(const QStringList& options)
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
        // Run as root, the terminal switches the browser engine's sandbox off itself.
        environment.remove("QTWEBENGINE_DISABLE_SANDBOX");
        if (uploadPeer)
            environment.insert("VANTORO_UPLOAD_PEER", "1"); // the uploader's service peer beside the market
        terminal.setProcessEnvironment(environment);
        terminal.setProcessChannelMode(QProcess::MergedChannels);
        const QString script = QStringLiteral(LOCALMARKET_SOURCE_ROOT "/scripts/start-terminal.sh");
        terminal.start("bash", QStringList{script} + options);
        return terminal.waitForStarted(kDeadlineMs);
    }

    // Starts the terminal and logs in to the quote side; the frame that opens.
    bool StartAndLogIn(XWindow& frame)
    {
        output.clear();
        if (!StartTerminal())
            return false;
        XWindow login;
        if (!WaitForWindow("報價登入", login) || !Focus(login))
            return false;
        Type("demo");
        Key("Tab");
        Type("demo1234");
        Click(login.x + login.width - 48, login.y + login.height - 40);
        return WaitFor([&] {
            for (const XWindow& w : desktop.Windows())
                if (!w.popup && !w.Small() && !w.Dialog() && w.width > 1000) {
                    frame = w;
                    return true;
                }
            return false;
        });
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
        // Named after the test, since other runs may fail beside this one.
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        desktop.Shot(ShotFile(test ? std::string("e2e-failed-") + test->test_suite_name() + "." + test->name() + ".png"
                                   : std::string("e2e-failed.png")));
        std::string windows;
        for (const XWindow& w : desktop.Windows())
            windows += std::to_string(w.id) + " " + std::to_string(w.x) + "," + std::to_string(w.y) + " " +
                std::to_string(w.width) + "x" + std::to_string(w.height) + " " + w.types + " " + w.title + "\n";
        std::string focusName;
        const unsigned long focus = desktop.Focused(&focusName);
        return "windows:\n" + windows + "focus: " + (focus ? std::to_string(focus) + " " + focusName : "none") +
            "\nterminal: " + Output() + "\nmarket: " + ReadText(root + "Temp/localmarket.log") +
            "\nhost log: " + HostLog();
    }
    // The text after the last occurrence of the marker in the terminal's output, up to the line's
    // end; empty when it never came.
    std::string LastLine(const std::string& marker)
    {
        const std::string out = Output();
        const std::size_t at = out.rfind(marker);
        if (at == std::string::npos)
            return {};
        const std::size_t from = at + marker.size();
        return out.substr(from, out.find('\n', from) - from);
    }

    // The expert ladder's last rows line: its centre price ("--" before it has one) and where on
    // the screen the centre row's "委買" cell (step its rows' height), the strategy column, the
    // buttons and the touch mode stand.
    struct LadderRows {
        std::string centre;
        QPoint cell, del, market, close, touch, log;
        int step = 0, strategyX = 0;
    };
    // False until the ladder has written a whole rows line.
    bool LastLadderRows(LadderRows& rows)
    {
        const std::string line = LastLine("PointExpertForm rows ");
        const std::size_t c = line.find(" centre ");
        const std::size_t at = line.find(" cell ");
        if (c == std::string::npos || at == std::string::npos)
            return false;
        rows.centre = line.substr(c + 8, at - c - 8);
        int v[14];
        if (std::sscanf(line.c_str() + at,
                        " cell %d,%d step %d delete %d,%d market %d,%d close %d,%d strategy %d touch %d,%d log %d,%d",
                        &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[11], &v[12],
                        &v[13]) != 14)
            return false;
        rows.cell = {v[0], v[1]};
        rows.step = v[2];
        rows.del = {v[3], v[4]};
        rows.market = {v[5], v[6]};
        rows.close = {v[7], v[8]};
        rows.strategyX = v[9];
        rows.touch = {v[10], v[11]};
        rows.log = {v[12], v[13]};
        return true;
    }
    // Whether the expert ladder's account box lists the futures account, waited for.
    bool LadderListsFuturesAccount()
    {
        return WaitFor([&] { return LastLine("PointExpertForm accounts ").find("9A95-0098765") != std::string::npos; });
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

    // The window looked up again until it rests, the same place and size in two looks running
    // (under load the window manager places a new window a while after it shows); false when it
    // has gone.
    bool AtRest(XWindow& w)
    {
        bool there = true;
        const bool rested = WaitFor([&] {
            const XWindow last = w;
            there = false;
            for (const XWindow& now : desktop.Windows())
                if (now.id == w.id) {
                    w = now;
                    there = true;
                }
            return !there || (w.x == last.x && w.y == last.y && w.width == last.width && w.height == last.height);
        });
        return rested && there;
    }

    int Click(int x, int y) { return desktop.Run({"mousemove", QString::number(x), QString::number(y), "click", "1"}); }
    int Type(const std::string& text) { return desktop.Run({"type", "--delay", "30", QString::fromStdString(text)}); }
    int Key(const std::string& key) { return desktop.Run({"key", QString::fromStdString(key)}); }
    // Activates the window and gives it a few seconds to hold the keyboard focus (activated
    // again meanwhile): xdotool's wait ends when the window manager names the window active,
    // which on a loaded machine can come before the focus moves. xdotool's exit code.
    int Activate(const XWindow& w)
    {
        const int code = desktop.Run({"windowactivate", "--sync", QString::number(w.id)});
        if (code == 0)
            Focus(w, 10000);
        return code;
    }
    // Activates the window until it holds the keyboard focus, up to the deadline: keys typed
    // before then reach whichever window held it (the frame, a window of the log-in that came up
    // meanwhile). Whether it came.
    bool Focus(const XWindow& w, int deadlineMs = kDeadlineMs)
    {
        const auto focused = [&] { return desktop.Focused() == w.id; };
        return PumpUntil(
            [&] {
                return focused() ||
                    (desktop.Run({"windowactivate", "--sync", QString::number(w.id)}) == 0 && PumpUntil(focused, 2000));
            },
            deadlineMs);
    }

    // The run's order settings beside the shipped ones (OrdConfig_d.ini): each key of the INI
    // text is written into its section of the file, which may hold the section already (a second
    // section of one name would never be read).
    void AddOrderSettings(const std::string& ini)
    {
        TStringList lines;
        lines.SetText(ini);
        TMemIniFile added("");
        added.SetStrings(&lines);
        TMemIniFile settings(root + "CommonLib/OrderInitialSetup/OrdConfig_d.ini");
        TStringList sections;
        added.ReadSections(&sections);
        for (int i = 0; i < sections.Count(); ++i) {
            TStringList values;
            added.ReadSectionValues(sections[i], &values);
            for (int v = 0; v < values.Count(); ++v)
                settings.WriteString(sections[i], values.Names(v), values.ValueFromIndex(v));
        }
        settings.UpdateFile();
    }

    // An order's ticket of any market ("委託確認", "期貨委託確認", ...), waited for.
    bool WaitForTicket(XWindow& ticket)
    {
        return WaitFor([&] {
            for (const XWindow& w : desktop.Windows())
                if (w.title.find("委託確認") != std::string::npos) {
                    ticket = w;
                    return true;
                }
            return false;
        });
    }

    // The terminal's tray icon (its small window); none (id 0) before it shows.
    XWindow TrayIcon()
    {
        XWindow icon;
        for (const XWindow& w : desktop.Windows())
            if (w.Small())
                icon = w;
        return icon;
    }

    // The order form's trace of the first change to an account of this kind ("期貨", "證券")
    // after this point of the output, waited for: the account and the tab it took the form to.
    std::string AccountChange(std::size_t mark, const std::string& kind)
    {
        std::string line;
        WaitFor([&] {
            const std::string out = Output();
            const std::size_t at = out.find("[TTAccountForm] account (" + kind + ")", mark);
            line = at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
            return !line.empty();
        });
        return line;
    }

    // The frame's split set-up: the tray menu's entry, the panels' pop-up menus, the floating
    // tool bar and the dialogs it asks with.
    bool MenuShown()
    {
        for (const XWindow& w : desktop.Windows())
            if (w.Menu())
                return true;
        return false;
    }

    // The tray's right-button menu, then 分割設定 ▸ the frame of this number (0 the first): the
    // keys walk to it.
    bool TrayViewSetupOf(int frame)
    {
        const XWindow icon = TrayIcon();
        if (icon.id == 0)
            return false;
        if (!WaitFor([&] {
                return desktop.Run({"mousemove", QString::number(icon.CentreX()), QString::number(icon.CentreY()),
                                    "click", "3"}) == 0 &&
                    PumpUntil([&] { return MenuShown(); }, 3000);
            }))
            return false;
        if (Key("Down") != 0 || Key("Right") != 0)
            return false;
        for (int i = 0; i < frame; ++i)
            if (Key("Down") != 0)
                return false;
        return Key("Return") == 0;
    }
    bool TrayViewSetup() { return TrayViewSetupOf(0); }

    // Right click at (x, y), then the keys given, once the pop-up menu is there.
    bool PopupChoose(int x, int y, const std::vector<std::string>& keys)
    {
        if (desktop.Run({"mousemove", QString::number(x), QString::number(y), "click", "3"}) != 0 ||
            !WaitFor([&] { return MenuShown(); }))
            return false;
        for (const std::string& key : keys)
            if (Key(key) != 0)
                return false;
        return WaitFor([&] { return !MenuShown(); });
    }

    // The panel's operation at (x, y), chosen from its menu, then applied there by a click, which
    // changes the area.
    bool Apply(int x, int y, const std::vector<std::string>& keys, const QRect& area)
    {
        if (!PopupChoose(x, y, keys))
            return false;
        const QImage before = Screen();
        if (Click(x, y) != 0)
            return false;
        return WaitFor([&] { return Differs(before, Screen(), area); });
    }

    // The floating split tool bar: a short, wide window of its own.
    XWindow SetUpBar()
    {
        for (const XWindow& w : desktop.Windows())
            if (!w.popup && !w.Small() && !w.Dialog() && w.height < 120 && w.width > 200)
                return w;
        return XWindow{};
    }

    XWindow Dialog()
    {
        for (const XWindow& w : desktop.Windows())
            if (w.Dialog())
                return w;
        return XWindow{};
    }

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

// A run on the user's saved desk, with the steps the runs share: the desk written, the quote
// log-in up to the frame, the tray menu, and the order log-in's parts.
class DeskRun : public TerminalRun {
protected:
    // The saved desk "Palvenor" with this view.
    void SavedDesk(const Desk& desk) { desk.Write(root); }

    // The ladder shows its annotation page once on the first open of a day, over the desk: the
    // run has opened a ladder today already.
    void LadderOpenedToday()
    {
        fs::create_directories(root + "Config");
        const QDate today = QDate::currentDate();
        std::ofstream(root + "Config/LadderExpert_LogFiledate.ini")
            << "[LastOpenForm]\nFileDate=" << (((today.year() - 1980) << 9 | today.month() << 5 | today.day()) << 16)
            << "\n";
    }

    // The start script started and the demonstration user logged in on the quote side (with the
    // dialog's button, or Enter in the password), up to the frame with the saved desk.
    void QuoteLogIn(bool enter = false)
    {
        ASSERT_TRUE(desktop.Start(home, true));
        ASSERT_NO_FATAL_FAILURE(QuoteLogInAgain(enter));
    }
    // The same on the desktop already up: the terminal started again after its end.
    void QuoteLogInAgain(bool enter = false)
    {
        ASSERT_TRUE(StartTerminal());
        XWindow login;
        ASSERT_TRUE(WaitForWindow("報價登入", login)) << Diagnostics();
        ASSERT_TRUE(Focus(login)) << Diagnostics();
        ASSERT_EQ(Type("demo"), 0);
        ASSERT_EQ(Key("Tab"), 0);
        ASSERT_EQ(Type("demo1234"), 0);
        if (enter) {
            ASSERT_EQ(Key("Return"), 0);
        } else {
            ASSERT_EQ(Click(login.x + login.width - 48, login.y + login.height - 40), 0);
        }
        ASSERT_TRUE(WaitFor([&] {
            for (const XWindow& w : desktop.Windows())
                if (!w.popup && !w.Small() && !w.Dialog() && w.width > 1000 && w.height > 200) {
                    frame = w;
                    return true;
                }
            return false;
        })) << Diagnostics();
    }

    // The tray menu opened and its item of this number (1 the first) clicked.
    void ClickTrayItem(int item)
    {
        TStringList entries;
        TMemIniFile(root + "System/TrayIconMenu.ini").ReadSectionValues("MainMenu", &entries);
        const int count = std::max(1, entries.Count());
        const XWindow icon = TrayIcon();
        ASSERT_NE(icon.id, 0u);
        XWindow menu;
        auto menuShown = [&] {
            for (const XWindow& w : desktop.Windows())
                if (w.Menu())
                    menu = w;
            return menu.id != 0;
        };
        ASSERT_TRUE(WaitFor([&] { return Click(icon.CentreX(), icon.CentreY()) == 0 && PumpUntil(menuShown, 3000); }))
            << Diagnostics();
        ASSERT_EQ(Click(menu.CentreX(), menu.y + menu.height * (2 * item - 1) / (2 * count)), 0);
    }

    // The order log-in dialog the tray menu's third item opens.
    void OpenOrderLogIn(XWindow& orderLogin)
    {
        ASSERT_NO_FATAL_FAILURE(ClickTrayItem(3));
        ASSERT_TRUE(WaitFor([&] {
            for (const XWindow& w : desktop.Windows())
                if (!w.popup && !w.Small() && w.id != frame.id && w.title.find("下單連線") != std::string::npos)
                    orderLogin = w;
            return orderLogin.id != 0;
        })) << Diagnostics();
    }

    // The demonstration user's identity and password typed into the order log-in and sent, up to
    // three times, until the market logs the log-in.
    void TypeOrderLogIn(XWindow orderLogin)
    {
        bool loggedIn = false;
        for (int attempt = 0; attempt < 3 && !loggedIn; ++attempt) {
            // The keys go to the window that holds the focus, and the clicks to where it rests:
            // the log-in's, or it is tried again.
            if (!AtRest(orderLogin) || !Focus(orderLogin, 20000))
                continue;
            ASSERT_EQ(Click(orderLogin.x + 190, orderLogin.y + 83), 0); // the identity
            ASSERT_EQ(Key("ctrl+a"), 0);
            ASSERT_EQ(Type("demo"), 0);
            ASSERT_EQ(Click(orderLogin.x + 190, orderLogin.y + 110), 0); // the password
            ASSERT_EQ(Key("ctrl+a"), 0);
            ASSERT_EQ(Type("demo1234"), 0);
            ASSERT_EQ(Click(orderLogin.x + orderLogin.width - 49, orderLogin.y + orderLogin.height - 47), 0);
            loggedIn = PumpUntil([&] { return MarketLog().find("order log-in") != std::string::npos; }, 10000);
        }
        ASSERT_TRUE(loggedIn) << Diagnostics();
    }

    // The appointed-accounts dialog the order log-in opens, closed with its 關閉.
    void CloseAppointed(const XWindow& appointed)
    {
        const auto open = [&] {
            for (const XWindow& w : desktop.Windows())
                if (w.id == appointed.id)
                    return true;
            return false;
        };
        bool closed = false;
        for (int attempt = 0; attempt < 3 && !closed; ++attempt) {
            ASSERT_EQ(Click(appointed.x + appointed.width * 69 / 100, appointed.y + appointed.height - 18), 0);
            closed = PumpUntil([&] { return !open(); }, 5000);
        }
        EXPECT_TRUE(closed) << Diagnostics();
    }

    // The order log-in from the tray menu, up to the market's log-in; the appointed-accounts dialog
    // and the market's state window it brings are waited out.
    void OrderLogInPastItsWindows()
    {
        XWindow orderLogin;
        ASSERT_NO_FATAL_FAILURE(OpenOrderLogIn(orderLogin));
        ASSERT_NO_FATAL_FAILURE(TypeOrderLogIn(orderLogin));
        XWindow appointed;
        ASSERT_TRUE(WaitForWindow("委任帳號管理", appointed)) << Diagnostics();
        ASSERT_NO_FATAL_FAILURE(CloseAppointed(appointed));
        ASSERT_TRUE(StatusGone()) << Diagnostics();
    }

    // The dialog of that caption (the order desk's change and delete dialogs), activated and the
    // texts typed into its fields in turn, each over what the field held; the caller confirms it.
    void TypeInDialog(const char* caption, const std::vector<std::string>& typed)
    {
        XWindow dialog;
        ASSERT_TRUE(WaitForWindow(caption, dialog)) << Diagnostics();
        ASSERT_EQ(Activate(dialog), 0);
        for (const std::string& t : typed) {
            ASSERT_EQ(Key("ctrl+a"), 0);
            ASSERT_EQ(Type(t), 0);
        }
    }

    // Waits until the market's state window, which the order log-in shows for a few seconds, has
    // gone.
    bool StatusGone()
    {
        return WaitFor([&] {
            for (const XWindow& w : desktop.Windows())
                if (w.title.rfind("股市狀態", 0) == 0)
                    return false;
            return true;
        });
    }

    // The same user logged in on the order side from the tray menu, the appointed-accounts dialog
    // the log-in opens closed, and the market's state window gone.
    void OrderLogInAndCloseAppointed()
    {
        XWindow orderLogin;
        ASSERT_NO_FATAL_FAILURE(OpenOrderLogIn(orderLogin));
        ASSERT_NO_FATAL_FAILURE(TypeOrderLogIn(orderLogin));
        XWindow appointed;
        ASSERT_TRUE(WaitForWindow("委任帳號管理", appointed)) << Diagnostics();
        ASSERT_NO_FATAL_FAILURE(CloseAppointed(appointed));
        EXPECT_TRUE(StatusGone()) << Diagnostics();
    }

    // The order log-in from the tray menu, up to the market's state window gone: the state window
    // shows for a few seconds, and the appointed-accounts dialog, when the log-in opens it, is
    // closed.
    void OrderLogInPastTheStateWindow()
    {
        XWindow orderLogin;
        ASSERT_NO_FATAL_FAILURE(OpenOrderLogIn(orderLogin));
        ASSERT_NO_FATAL_FAILURE(TypeOrderLogIn(orderLogin));
        XWindow status;
        EXPECT_TRUE(WaitForWindow("股市狀態", status)) << Diagnostics();
        XWindow appointed;
        if (WaitForWindow("委任帳號管理", appointed)) {
            ASSERT_NO_FATAL_FAILURE(CloseAppointed(appointed));
        }
        ASSERT_TRUE(StatusGone()) << Diagnostics();
    }

    // The order log-in from the tray menu: the market's state window shows, the order form's
    // account box changes to the accounts, and the appointed-accounts dialog is closed.
    void OrderLogInTillTheAccountShows()
    {
        XWindow orderLogin;
        ASSERT_NO_FATAL_FAILURE(OpenOrderLogIn(orderLogin));
        const QImage noAccount = Screen();
        ASSERT_NO_FATAL_FAILURE(TypeOrderLogIn(orderLogin));
        XWindow status;
        EXPECT_TRUE(WaitForWindow("股市狀態", status)) << Diagnostics();
        EXPECT_TRUE(WaitFor([&] { return Differs(noAccount, Screen(), AccountBox()); })) << Diagnostics();
        XWindow appointed;
        ASSERT_TRUE(WaitForWindow("委任帳號管理", appointed)) << Diagnostics();
        ASSERT_NO_FATAL_FAILURE(CloseAppointed(appointed));
    }

    // The order's ticket "委託確認", confirmed with F12.
    void ConfirmTicket()
    {
        XWindow ticket;
        ASSERT_TRUE(WaitForWindow("委託確認", ticket)) << Diagnostics();
        ASSERT_EQ(Activate(ticket), 0);
        ASSERT_EQ(Key("F12"), 0);
    }

    // The market's "received:" lines, in order.
    std::vector<std::string> Received() const
    {
        std::vector<std::string> lines;
        const std::string log = MarketLog();
        for (std::size_t at = log.find("received: "); at != std::string::npos; at = log.find("received: ", at + 1))
            lines.push_back(log.substr(at, log.find('\n', at) - at));
        return lines;
    }

    // The box at this point clicked and its text replaced by the one typed.
    void Retype(const QPoint& box, const std::string& text)
    {
        ASSERT_EQ(Click(box.x(), box.y()), 0);
        ASSERT_EQ(Key("ctrl+a"), 0);
        ASSERT_EQ(Type(text), 0);
    }

    // Sends the order on the ticket of this title (after the odd-lot notices, answered with OK)
    // with F12, and answers the line the market logged for it; the ticket's picture is
    // e2e-<step>-<name>-ticket.png.
    std::string SendTicket(const std::string& title, int step, const std::string& name)
    {
        const std::size_t before = Received().size();
        XWindow ticket;
        const bool shown = WaitFor([&] {
            for (const XWindow& w : desktop.Windows()) {
                if (w.title.find("零股委託提示") != std::string::npos) {
                    Activate(w);
                    Key("Return");
                    PumpUntil([] { return false; }, 300);
                    return false;
                }
                if (w.title.find(title) != std::string::npos) {
                    ticket = w;
                    return true;
                }
            }
            return false;
        });
        if (!shown) {
            ADD_FAILURE() << "no ticket " << title << "\n" << Diagnostics();
            return std::string();
        }
        Shot(step, name + "-ticket");
        Activate(ticket);
        Key("F12");
        if (!WaitFor([&] { return Received().size() > before; })) {
            ADD_FAILURE() << "the market received nothing for " << name << "\n" << Diagnostics();
            return std::string();
        }
        WaitFor([&] {
            for (const XWindow& w : desktop.Windows())
                if (w.id == ticket.id)
                    return false;
            return true;
        });
        return Received()[before];
    }

    // Waits while the screen inside the rectangle stays as it was.
    bool Changes(const QImage& before, const QRect& area)
    {
        return WaitFor([&] { return e2e::Differs(before, Screen(), area); });
    }

    // Whether a drop-down list (or menu) is open.
    bool ListShown()
    {
        for (const XWindow& w : desktop.Windows())
            if (w.Menu())
                return true;
        return false;
    }

    // Drops the list of the combo at this point, waits for it, takes its row (Home, then Down)
    // with Enter and waits for the list to close.
    void PickRow(const QPoint& box, int row)
    {
        bool shown = false;
        for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
            ASSERT_EQ(Click(box.x(), box.y()), 0);
            shown = PumpUntil([&] { return ListShown(); }, 10000);
        }
        ASSERT_TRUE(shown) << Diagnostics();
        ASSERT_EQ(Key("Home"), 0);
        for (int i = 0; i < row; ++i)
            ASSERT_EQ(Key("Down"), 0);
        ASSERT_EQ(Key("Return"), 0);
        ASSERT_TRUE(WaitFor([&] { return !ListShown(); })) << Diagnostics();
    }

    // A side button clicked until the form shows that side (under load a click on it could
    // leave the side as it was): the form paints its panels in the side's colour, which the
    // empty area below the panel's controls shows. The buy side's colour is the one the area had
    // while the first order was typed.
    void ChooseSide(const QPoint& button, bool sell)
    {
        const QPoint sample(frame.x + 600, frame.y + 700);
        const auto shown = [&] {
            const QImage now = Screen();
            return !now.isNull() && (now.pixel(sample) == buyColour) != sell;
        };
        ASSERT_TRUE(WaitFor([&] { return Click(button.x(), button.y()) == 0 && PumpUntil(shown, 5000); }))
            << (sell ? "the sell side" : "the buy side") << " never showed\n"
            << Diagnostics();
    }
    QRgb buyColour = 0;

    // A round-lot order typed on the order form's stock tab and walked with Enter: the symbol in
    // its box (the unit line beside the price changes once the form knows it), Enter to the lots,
    // typed over what the box held, Enter to the price, Enter. The ticket it opens is the caller's.
    void WalkRoundLot(const std::string& symbol, const std::string& lots, const std::string& price)
    {
        const QPoint symbolBox(frame.x + 574, frame.y + 623);
        const QRect unitLine(frame.x + 1120, frame.y + 634, 130, 22);
        const QImage before = Screen();
        ASSERT_EQ(Click(symbolBox.x(), symbolBox.y()), 0);
        ASSERT_EQ(Type(symbol), 0);
        ASSERT_EQ(Key("Return"), 0);
        EXPECT_TRUE(Changes(before, unitLine)) << Diagnostics();
        ASSERT_EQ(Key("Return"), 0);
        ASSERT_EQ(Key("ctrl+a"), 0);
        ASSERT_EQ(Type(lots), 0);
        ASSERT_EQ(Key("Return"), 0);
        ASSERT_EQ(Type(price), 0);
        ASSERT_EQ(Key("Return"), 0);
    }

    // The symbol typed into the box of the fast day-trade window at 890 on the desk (70 pixels into
    // the window and 41 below its title), clicked that many times first, until the window has
    // chosen the stock account for it.
    void FastTraderSymbol(const std::string& symbol, int clicks)
    {
        ASSERT_EQ(Activate(frame), 0);
        for (int i = 0; i < clicks; ++i)
            ASSERT_EQ(Click(frame.x + 890 + 4 + 70, frame.y + 25 + 41), 0);
        ASSERT_EQ(Type(symbol), 0);
        ASSERT_EQ(Key("Return"), 0);
        ASSERT_TRUE(WaitFor([&] {
            return Output().find("[TFormFastTrader] accounts 1 chosen (證券)9A95-0012345") != std::string::npos;
        })) << Diagnostics();
    }

    // The order form's account box on the desk of a board above an order form.
    QRect AccountBox() const { return {frame.x + 6, frame.y + 636, 232, 22}; }

    XWindow frame;
};

// A run that drives the frame's split set-up and leaves it answering its question.
class SplitSetUpRun : public TerminalRun {
protected:
    // Leaves the split set-up from the tray, answering its question with 確定.
    bool LeaveSetUp()
    {
        if (!TrayViewSetup())
            return false;
        XWindow question;
        if (!WaitFor([&] { return (question = Dialog()).id != 0; }))
            return false;
        // The frame saves the layout it leaves before it hides the set-up tool bar: the bar gone,
        // the view file is written.
        return Activate(question) == 0 && Key("Return") == 0 && WaitFor([&] { return Dialog().id == 0; }) &&
            WaitFor([&] { return SetUpBar().id == 0; });
    }
};

} // namespace e2e
