// The quote log-in dialog as the host uses it: PriceGate loaded from CustomLib beside PriceLink,
// its dialog driven offscreen against the test quote server on loopback. An accepted log-in hides
// the dialog and saves the user info without the password in the clear; a refusal shows the
// server's words under "title - text(subtype)". The picture goes to build/tests/pricegate-login.png.
#include "testsupport/modulewindows.h"
#include "components/forms/formbuilder.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/quotenotices.h"
#include "common/net/connectmanager.h"
#include "platform/net/networkstate.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/desktopstate.h"
#include "common/contracts/plugincontract.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/messagebox.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"
#include "testsupport/pythonini.h"
#include "testsupport/tinyproxy.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

namespace formloginquote_test {

namespace {

namespace fs = std::filesystem;
using plat::test::PumpUntil;

using modulewindows::FindForm;
using modulewindows::Shot;
using modulewindows::TestsFolder;

// The text in code page 950 as Debian's iconv writes it.
std::string ToCp950(const std::string& utf8)
{
    // Printing through %s keeps a percent sign in the text from being read as a format, and no
    // newline is added, so the result holds the converted bytes and nothing after them.
    const std::string command = "printf '%s' '" + utf8 + "' | iconv -f UTF-8 -t CP950";
    std::string out;
    // If the pipe cannot be opened the result stays empty. The refusal echo test asserts a
    // non-empty result for that reason before it uses the bytes.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        std::size_t n;
        // Each block is appended with its byte count, because the buffer is not NUL-terminated and
        // the last block is usually shorter than 256 bytes.
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// True while a message box is on the screen.
bool BoxShown()
{
    // Top-level widgets include hidden ones, so a box that has ended but still exists must be told
    // apart by its visibility.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(w) && w->isVisible())
            return true;
    return false;
}

// Reads a file byte for byte. A file that cannot be opened gives an empty string, so a test that
// looks for the absence of some text should first assert that the content is not empty; otherwise
// a missing file would pass.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Builds a throw-away application folder with its own copy of the modules, starts a loopback quote
// server and loads DeskApi, PriceLink and PriceGate in that order. The tests then open the dialog
// with Execute, fill it with LogIn and compare three views of the outcome: the server's counters,
// the recorded boxes and traces, and the widgets themselves.
class PriceGateDialog : public ::testing::Test {
protected:
    // A failed ASSERT here keeps the test body from running, while TearDown still runs. The
    // settings files are written before any module loads.
    void SetUp() override
    {
        // The relative paths are kept, because the modules are loaded from the same places under
        // the temporary root. TongueBox is copied too, though SetUp does not load it itself; the
        // language test does.
        for (const char* file :
             {"CommonLib/PriceLink.so", "CommonLib/TongueBox.so", "CommonLib/DeskApi.so", "CustomLib/PriceGate.so"})
            ASSERT_TRUE(root_.CopyFromBuildRoot(file)) << file;
        // Settings kept under the user's configuration folder land inside the temporary root, so a
        // test neither reads nor changes those of the person running it.
        setenv("XDG_CONFIG_HOME", (root_.Path() + "userconfig").c_str(), 1);
        // The visible host panel is what lets LogIn type a server. Tests that need other settings
        // rewrite the whole file before their first Execute, since the dialog takes them up when
        // it is made.
        root_.Write("CustomLib/PriceGate_System.ini", "[Property]\nShowHostPanel=1\n");
        // This software code comes back in PriceGateInfo.ini after an accepted log-in, where two
        // tests look for SW01.
        root_.Write("System/System.ini", "[Application]\nDefaultSoftware=SW01\n");
        // With the script as it stands the server accepts the password "pw123" and refuses "wrong"
        // with the words "Bad password".
        server_.ServeLogins(script_);

        // A host that tells DeskApi the application's folders.
        host_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
            // The hint itself is not kept, just whether one was passed: a non-zero value asks to
            // show it, zero asks to take it away.
            if (msg == deskapi::VNTR_CONTROLHINT)
                hints_.push_back(l != 0);
            if (msg == deskapi::VNTR_FOLDER) {
                folder_ = plat::AppFolder(static_cast<int>(l));
                // The last character is dropped before the name is handed out. An empty name must
                // be left alone, since pop_back on an empty string is undefined.
                if (!folder_.empty())
                    folder_.pop_back();
                // The answer is a pointer into the fixture's member, because a local string would
                // be gone when the asker reads it. The next folder request overwrites the text, so
                // an earlier answer does not stay valid.
                return reinterpret_cast<LRESULT>(folder_.c_str());
            }
            return 0;
        });
        desk_ = LoadLibrary((root_.Path() + "CommonLib/DeskApi.so").c_str());
        ASSERT_TRUE(desk_);
        // The host is registered before the other two modules load, so a folder asked for while
        // they start is already answered by the target above.
        Fn<HWND(HWND)>(desk_, "RegisterDeskHost")(host_);
        price_ = LoadLibrary((root_.Path() + "CommonLib/PriceLink.so").c_str());
        ASSERT_TRUE(price_);
        // PriceLink gets a parent window that answers 0 to everything; the tests watch the link
        // through the module's functions and the server instead.
        parent_ = plat::CreateMessageTarget([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
        Fn<void(HWND)>(price_, "SetParentHandle")(parent_);
        // The link module has to be executed before its connecter is asked for, and PriceGate is
        // loaded once that connecter is known to exist.
        Fn<void()>(price_, "Execute")();
        ASSERT_NE(Fn<void*()>(price_, "Connecter")(), nullptr);
        gate_ = LoadLibrary((root_.Path() + "CustomLib/PriceGate.so").c_str());
        ASSERT_TRUE(gate_);
        // The module gets this process's Application object, so its forms live in the same widget
        // list that the tests search.
        Fn<void(TApplication*)>(gate_, "Initialize")(Application);
    }

    // The dialog lives for the process; each test starts with none (the module stays loaded,
    // as in the host; one test unloads it).
    void TearDown() override
    {
        // The log-in dialog goes last, after the two windows it works with. The loop frees each
        // form of a name until none is found, so a duplicate left by a failed test does not leak
        // into the next one. When the module was unloaded nothing is found and the loop does
        // nothing.
        for (const char* name : {"FormReconnDialog", "FormRequestData", "FormLoginQuote"})
            while (TForm* form = FindForm(name))
                form->Free();
        // Events still queued for the freed forms are handled now rather than in the next test.
        plat::test::PumpEvents();
    }

    // F is a function type, not a pointer: Fn<BYTE()> gives a BYTE (*)(). The cast checks nothing,
    // so the signature written at the call must match the exported function, and an unknown name
    // gives a null pointer that must not be called.
    template <class F>
    F* Fn(HMODULE module, const char* name)
    {
        return reinterpret_cast<F*>(GetProcAddress(module, name));
    }

    // Drives the module by a "Flag=n" text as the host does. In these tests 4 shows the log-in
    // dialog, 0 reports an existing connection in a box, 1 takes the link down, 2 takes it down
    // and shows the dialog again, and 101 opens the reference-data list.
    TForm* Execute(const char* params)
    {
        return Fn<TForm*(TComponent*, void*, const char*, const char*)>(gate_, "Execute")(nullptr, nullptr, params, "");
    }

    // Types the account and the loopback server into the dialog and clicks log-in.
    // By the log-in button, or by Enter in the password (enter true).
    void LogIn(TForm* form, const char* password, int serverPort = 0, bool enter = false)
    {
        auto* user = form->findChild<QLineEdit*>("EditUsername");
        auto* pass = form->findChild<QLineEdit*>("EditPassword");
        auto* host = form->findChild<QComboBox*>("ComboBoxHost");
        auto* port = form->findChild<QComboBox*>("ComboBoxPort");
        // ASSERT leaves this helper and not the calling test, so a caller still needs its own
        // check that the log-in went through.
        ASSERT_TRUE(user && pass && host && port);
        // Key clicks add to what the edit already holds. A test that logs in twice with the same
        // dialog has to clear the user name and the password first, or the second round would send
        // "user01user01".
        QTest::keyClicks(user, "user01");
        QTest::keyClicks(pass, password);
        host->setEditText("127.0.0.1");
        ASSERT_TRUE(port->isVisible()); // a complete address shows the port panel
        // Port 0 stands for the fixture's own server; no server can be reached on that number, so
        // it is free to mean "not given".
        port->setEditText(QString::number(serverPort ? serverPort : server_.Port()));
        // The picture is taken with the fields filled in and before the click, which may hide the
        // dialog. Each log-in overwrites the same picture.
        form->grab().save(QString::fromStdString((TestsFolder() / "pricegate-login.png").string()));
        if (enter) {
            pass->setFocus();
            QTest::keyClick(pass, Qt::Key_Return);
        } else {
            QTest::mouseClick(form->findChild<QPushButton*>("BitBtnLogin"), Qt::LeftButton);
        }
    }

    // Members are destroyed in reverse order, so the folder declared first outlasts the server and
    // the script.
    plat::test::TempAppRoot root_;
    // A test may change the script and pass it to ServeLogins again to alter the server's answers,
    // as the refusal echo test does for each of its cases.
    plat::test::QuoteLoginScript script_;
    plat::test::QuoteServer server_;
    HMODULE desk_ = 0;
    HWND host_ = 0;
    // Holds the text that the host's answer to a folder request points at, so it must not be a
    // local of the message handler.
    std::string folder_;
    std::vector<bool> hints_; // the host's hint requests: shown (true) or taken away
    HMODULE price_ = 0;
    // Set back to 0 by the test that unloads the module, so that nothing uses the old handle.
    HMODULE gate_ = 0;
    HWND parent_ = 0;
};

} // namespace

// Follows one accepted log-in through its traces on disk and then through the two flags that treat
// an existing connection differently.
TEST_F(PriceGateDialog, AcceptedLogInHidesAndSavesWithoutTheClearPassword)
{
    plat::test::MessageBoxRecorder boxes;
    TForm* form = Execute("Flag=4");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->isVisible());
    LogIn(form, "pw123");
    // The server counts the log-in before the dialog has heard of it, so both sides are waited
    // for. Waiting for the counter alone could let the following checks run while the dialog is
    // still open.
    ASSERT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() == 1 && !form->isVisible(); }, 20000));
    // The server's messages before the acceptance (format 14 subtype 11) are its only boxes.
    for (const auto& box : boxes.Shown())
        EXPECT_EQ(box.text, "Welcome") << box.caption;

    const std::string userInfo = ReadAll(root_.Path() + "CustomLib/PriceGate_UserInfo.dat");
    // Without this check a file that was not written would pass the search for the password below.
    ASSERT_FALSE(userInfo.empty());
    EXPECT_EQ(userInfo.find("pw123"), std::string::npos);
    const std::string info = root_.Read("Temp/PriceGateInfo.ini");
    EXPECT_NE(info.find("Username=user01"), std::string::npos) << info;
    EXPECT_NE(info.find("Software=SW01"), std::string::npos) << info;
    EXPECT_EQ(info.find("pw123"), std::string::npos);

    // On line: Flag 0 only says so; Flag 2 disconnects, then shows the dialog.
    auto online = Fn<BYTE()>(price_, "OnLine");
    ASSERT_TRUE(online());
    // Counted from here, because the boxes of the log-in itself are already in the recorder.
    const int before = boxes.Count();
    Execute("Flag=0");
    EXPECT_EQ(boxes.Count(), before + 1);
    EXPECT_FALSE(form->isVisible());
    Execute("Flag=2");
    // The dialog is back as soon as Execute returns, while the link goes down in its own time;
    // that is why one is checked at once and the other is pumped for.
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(PumpUntil([&] { return !online(); }, 20000));
}

// A host list that gives no server (missing, damaged, empty, in a folder that cannot be read) is
// named in the box the log-in shows at once, instead of a connect that cannot begin.
TEST_F(PriceGateDialog, AHostListThatGivesNoServerIsNamedAtTheLogIn)
{
    // Connecter hands out an untyped pointer. Having the manager itself lets the test reload the
    // host list for each case without loading the modules again.
    auto* manager = static_cast<TConnectManager*>(Fn<void*()>(price_, "Connecter")());
    const std::string folder = root_.Path() + "Quote/Config";
    const std::string list = folder + "/HostInfo.ini";
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string told;
    };
    // Each case prepares the folder and names the exact text expected in the box. The damaged
    // content is built with its length, 11: two control bytes, the eight characters "[garbage" and
    // a NUL that a plain C string would lose.
    std::vector<Case> cases = {
        {"missing", [&] { fs::remove(list); }, "找不到主機清單 " + list},
        {"damaged", [&] { root_.Write("Quote/Config/HostInfo.ini", std::string("\x01\x02[garbage\0", 11)); },
         "主機清單 " + list + " 已損壞，無法連線（損壞的檔案另存為 " + list + ".damaged）"},
        {"empty", [&] { root_.Write("Quote/Config/HostInfo.ini", ""); }, "主機清單 " + list + " 中沒有任何主機"},
    };
    // Folder permissions bind no superuser.
    if (::geteuid() != 0)
        cases.push_back({"an unreadable folder", [&] { fs::permissions(folder, fs::perms::none); },
                         "無法讀取資料夾 " + folder + "（沒有讀取權限），讀不到其中的主機清單 HostInfo.ini"});
    // With the host panel hidden no server is typed, so the log-in must take one from the list and
    // meets the fault in it. With the panel shown a typed address could connect without the list.
    root_.Write("CustomLib/PriceGate_System.ini", "[Property]\nShowHostPanel=0\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        // The list is read here, while the fault is in place. The folder's permissions are given
        // back right after, yet the box still names the unreadable folder, so the reason has to be
        // kept from this call until the log-in.
        manager->LoadHostInfo();
        // Given back in each round, which changes nothing for the other cases but lets the
        // temporary folder be read and removed after the last one.
        fs::permissions(folder, fs::perms::owner_all);
        // A recorder for each round starts its count at 0, so exactly one box means one box for
        // this case.
        plat::test::MessageBoxRecorder boxes;
        TForm* form = Execute("Flag=4");
        ASSERT_NE(form, nullptr);
        QTest::keyClicks(form->findChild<QLineEdit*>("EditUsername"), "user01");
        QTest::keyClicks(form->findChild<QLineEdit*>("EditPassword"), "pw123");
        QTest::mouseClick(form->findChild<QPushButton*>("BitBtnLogin"), Qt::LeftButton);
        // No events are pumped in between: the box has to come up within the click itself.
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().text, c.told);
        EXPECT_FALSE(manager->Connected());
        // The next round needs a new dialog with empty edits, since the key clicks would add to
        // the old texts.
        form->Free();
    }
    // The damaged file is kept byte for byte, its NUL included, and the rounds after it leave that
    // copy alone.
    EXPECT_EQ(root_.Read("Quote/Config/HostInfo.ini.damaged"), std::string("\x01\x02[garbage\0", 11));
}

// A refused log-in must leave the user in front of the dialog, with the server's own words as the
// text and the result described in the caption.
TEST_F(PriceGateDialog, RefusalShowsTheServersWordsUnderTheResultCaption)
{
    plat::test::MessageBoxRecorder boxes;
    TForm* form = Execute("Flag=4");
    ASSERT_NE(form, nullptr);
    // Enter in the password logs in as the button does.
    LogIn(form, "wrong", 0, true);
    ASSERT_TRUE(PumpUntil([&] { return boxes.Count() > 0; }, 20000));
    EXPECT_EQ(boxes.Last().text, "Bad password");
    const std::string caption = boxes.Last().caption;
    EXPECT_EQ(caption.find("(3)"), std::string::npos) << "no result number: " << caption;
    // The separator shows that the caption was put together from a title and a result text, while
    // the check above it makes sure that the number 3 stays out.
    EXPECT_NE(caption.find(" - "), std::string::npos) << caption;
    EXPECT_EQ(boxes.Last().owner, form->Handle()) << "the box stands in front of the dialog";
    // The dialog stays open, so the user can correct the password and try again.
    EXPECT_TRUE(form->isVisible());
}

// A reset link is not treated like a closed one: the address is put on the black list, a box tells
// the reason and the reconnect starts after three seconds without waiting for an answer. The test
// drives the clock from inside the open box to show that the two do not block each other.
TEST_F(PriceGateDialog, ResetLinkBlackListsTheAddressAndReconnectsThreeSecondsLater)
{
    plat::test::MessageBoxRecorder boxes;
    plat::test::DebugCapture debug;
    plat::test::DrivenClock clock;
    TForm* form = Execute("Flag=4");
    ASSERT_NE(form, nullptr);
    LogIn(form, "pw123");
    ASSERT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() == 1 && !form->isVisible(); }, 20000));
    // Boxes of the log-in are dropped here, so the recorder holds what follows the reset.
    boxes.Clear();

    // The dropped link's box really opens; while it is open the 3 seconds pass, the reconnect
    // starts and takes the box away (answered No).
    bool openAtReconnect = false;
    // The flags are set inside the box's own event loop and checked after it has ended, so a
    // failed expectation does not stop the steps that close the box.
    bool loginsBeforeReconnect = false;
    bool closedAfterReconnect = false;
    // Any other box gets its default answer. For the reset box the handler queues the steps below
    // and then lets the box open for real.
    plat::test::MessageBoxRecorder resetBox([&](const plat::MessageBoxInfo& info) {
        if (info.text.find("連線已被主機中斷") == std::string::npos)
            return plat::test::MessageBoxRecorder::kDefaultButton;
        // A zero timer cannot run before this handler returns, so the steps start once the box's
        // loop is turning, with the box on the screen.
        QTimer::singleShot(0, [&] {
            // Three things must hold together: one box is open, it is the one about the reset, and
            // the trace of the reconnect is not there yet. Without the last one the box might have
            // opened after the reconnect.
            const auto open = plat::OpenMessageBoxes();
            openAtReconnect = BoxShown() && open.size() == 1 &&
                open[0].text.find("連線已被主機中斷") != std::string::npos &&
                !debug.Contains("<Call ConnectAgainOrWaitForActiveNetwork()><Connecting>");
            loginsBeforeReconnect = server_.LoginsAccepted() == 1; // nothing before the 3 seconds
            // Moves the driven clock past the reconnect delay while the box's loop is still
            // running, so it is the reconnect and not an answer that ends the box.
            clock.Advance(3000);
            // The box is ended (hidden) by then; it leaves the open list when its loop returns.
            closedAfterReconnect =
                !BoxShown() && debug.Contains("<Call ConnectAgainOrWaitForActiveNetwork()><Connecting>");
            if (BoxShown())
                plat::CloseMessageBoxes(0, IDOK); // a failure ends the box rather than hang the test
        });
        return 0; // show the box
    });
    server_.Reset();
    // Having seen the box is not enough; an empty list of open boxes shows that its loop has
    // returned and the flags are set.
    ASSERT_TRUE(PumpUntil([&] { return resetBox.Saw("連線已被主機中斷") && plat::OpenMessageBoxes().empty(); }, 20000));
    EXPECT_TRUE(openAtReconnect) << "the box is open when the reconnect starts";
    EXPECT_TRUE(loginsBeforeReconnect);
    EXPECT_TRUE(closedAfterReconnect) << "the reconnect closes the box";
    EXPECT_TRUE(debug.Contains("<PriceGate.dll><Kernel Disconnect><AddToBlackList><127.0.0.1>"));
    // The first log-in plus the one made by the reconnect. It arrives although the same address
    // was black-listed before.
    ASSERT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() == 2; }, 20000));
    EXPECT_TRUE(debug.Contains("<PriceGate.dll><WM_TIMER><Call ConnectAgainOrWaitForActiveNetwork()>"));
}

// An orderly close by the server leads to the count-down window instead of a box with a fixed
// delay, and the log-in is repeated when the count reaches 0.
TEST_F(PriceGateDialog, ServerCloseCountsDownAndReconnectsAtZero)
{
    plat::test::MessageBoxRecorder boxes;
    plat::test::DebugCapture debug;
    plat::test::DrivenClock clock;
    TForm* form = Execute("Flag=4");
    ASSERT_NE(form, nullptr);
    LogIn(form, "pw123");
    ASSERT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() == 1 && !form->isVisible(); }, 20000));

    // Drop closes the connection where Reset breaks it. The close is reported without an error
    // number, which is the case that opens the reconnect dialog.
    server_.Drop();
    ASSERT_TRUE(PumpUntil([&] { return FindForm("FormReconnDialog") != nullptr; }, 20000));
    TForm* countDown = FindForm("FormReconnDialog");
    ASSERT_TRUE(countDown->isVisible());
    auto* digit = countDown->findChild<QLabel*>("LabelCountDown");
    ASSERT_NE(digit, nullptr);
    // The label holds the bare number. The start value differs from run to run between 1 and 59,
    // so the test reads it and calculates with it instead of expecting a fixed one.
    const int seconds = digit->text().toInt();
    EXPECT_GE(seconds, 1);
    EXPECT_LE(seconds, 59);
    EXPECT_TRUE(
        debug.Contains("<PriceGate.dll><The Server Closed Socket><CountDown=" + std::to_string(seconds) + " Sec.>"));
    Shot(countDown, "pricegate-countdown.png");

    // Ctrl+F10 while off line with the count-down open: still one count-down.
    QTest::keyClick(form, Qt::Key_F10, Qt::ControlModifier);
    int open = 0;
    // Hidden windows are counted as well, so a second count-down that was made but not shown would
    // also be noticed. Each match adds 1.
    for (QWidget* w : QApplication::topLevelWidgets())
        open += w->objectName() == QLatin1String("FormReconnDialog");
    EXPECT_EQ(open, 1);

    // One second before the end nothing happens; at 0 it reconnects and goes.
    clock.Advance(std::int64_t(seconds - 1) * 1000, 1000);
    // With 37 on the label 36 seconds have passed and 1 is left. A count that starts at 1 advances
    // by nothing and gives the same result.
    EXPECT_EQ(digit->text().toInt(), 1);
    EXPECT_EQ(server_.LoginsAccepted(), 1);
    // The last second takes the count to 0, which starts the reconnect.
    clock.Advance(1000);
    EXPECT_TRUE(debug.Contains("<PriceGate.dll><Reconnect() been called!>"));
    ASSERT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() == 2; }, 20000));
    // The window must be gone and not merely hidden, since a count-down left behind could be found
    // by name again.
    EXPECT_TRUE(PumpUntil([&] { return FindForm("FormReconnDialog") == nullptr; }, 5000));
}

// The quote server stops and comes back later on the same port: the link counts down, each
// refused connect counts down again with its reason in Chinese and no number, no box and no
// log-in dialog come up, and once the server listens again the link logs in by itself.
TEST_F(PriceGateDialog, StoppedServerIsRetriedOnTheCountDownUntilItIsBack)
{
    plat::test::MessageBoxRecorder boxes;
    plat::test::DebugCapture debug;
    // Joins the captured traces for the failure messages, with each line cut to 160 characters so
    // that a long one does not bury the rest.
    const auto trace = [&] {
        std::string all;
        for (const std::string& line : debug.Lines())
            all += line.substr(0, 160) + "\n";
        return all;
    };
    plat::test::DrivenClock clock;
    // This test has its own server because it must be destroyed and made again, which the
    // fixture's member cannot be.
    auto market = std::make_unique<plat::test::QuoteServer>();
    market->ServeLogins(script_);
    // The number is kept now, because the server object that knows it is destroyed while the
    // log-in dialog still holds the address.
    const int port = market->Port();
    ASSERT_GT(port, 0);
    TForm* form = Execute("Flag=4");
    ASSERT_NE(form, nullptr);
    LogIn(form, "pw123", port);
    ASSERT_TRUE(PumpUntil([&] { return market->LoginsAccepted() == 1 && !form->isVisible(); }, 20000));
    boxes.Clear();
    auto online = Fn<BYTE()>(price_, "OnLine");

    // Destroying the server closes the link and frees the port, so each connect until its return
    // is refused.
    market.reset();
    // Looks the window up afresh at each call, because a refused connect may replace it and a kept
    // pointer would then be stale. A hidden window does not count as a running count-down.
    auto countDown = []() -> QWidget* {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("FormReconnDialog") && w->isVisible())
                return w;
        return nullptr;
    };
    // Each count-down opened traces its seconds.
    auto countDowns = [&] {
        // The number of windows cannot tell a new count-down from the one before; the traces can,
        // because they add up over the whole test.
        int n = 0;
        for (const std::string& line : debug.Lines())
            n += line.find("<PriceGate.dll><The Server Closed Socket><CountDown=") != std::string::npos;
        return n;
    };
    // This helper and the next one need a window that exists, so their callers check it first.
    auto remaining = [](QWidget* w) { return w->findChild<QLabel*>("LabelCountDown")->text().toInt(); };
    auto cause = [](QWidget* w) { return w->findChild<QLabel*>("LabelCause")->text().toStdString(); };
    ASSERT_TRUE(PumpUntil([&] { return countDown() != nullptr; }, 20000));
    // The first reason is the one for a closed link, before any refused connect has replaced it.
    EXPECT_EQ(cause(countDown()), "伺服器已關閉連線。") << trace();
    Shot(countDown(), "pricegate-drop.png");

    // Three count-downs run out while the server is away: each connect is refused and the next
    // count-down names the reason.
    for (int attempt = 0; attempt < 3; ++attempt) {
        QWidget* w = countDown();
        ASSERT_NE(w, nullptr) << attempt;
        // Advances by exactly what the label shows, so the count reaches 0 once and the next
        // count-down does not lose any of its own seconds.
        clock.Advance(std::int64_t(remaining(w)) * 1000, 1000);
        ASSERT_TRUE(PumpUntil(
            [&] {
                // Both conditions are needed. The drop opened count-down number 1, so attempt 0
                // must bring the total to 2 and attempt 2 must bring it to 4; the reason alone
                // would already match the window of the previous attempt.
                QWidget* next = countDown();
                return countDowns() == attempt + 2 && next &&
                    cause(next) == "主機拒絕連線，伺服器可能尚未啟動或暫停服務。";
            },
            20000))
            << attempt << " " << (countDown() ? cause(countDown()) : std::string()) << "\n"
            << trace();
        EXPECT_FALSE(form->isVisible()) << "no log-in dialog for a refused connect";
        EXPECT_EQ(boxes.Count(), 0) << boxes.Last().caption << ": " << boxes.Last().text;
        // The status bar follows the same rule as the window: the reason is given in words,
        // without the word "Code" and its number.
        EXPECT_EQ(form->findChild<QLabel*>("StatusBarConnect")->text().toStdString().find("Code"), std::string::npos);
    }
    EXPECT_FALSE(online());

    // Back on the same port: the running count-down ends in a log-in with nothing typed.
    market = std::make_unique<plat::test::QuoteServer>(port);
    // Something else may have taken the port in the meantime, so the test checks that the new
    // server really listens before it waits for a log-in.
    ASSERT_TRUE(market->Listening());
    market->ServeLogins(script_);
    // The third refusal left this count-down running; its remaining seconds are read now, just
    // before the clock moves.
    QWidget* last = countDown();
    ASSERT_NE(last, nullptr);
    clock.Advance(std::int64_t(remaining(last)) * 1000, 1000);
    // The new server starts counting at 0, so its first log-in is number 1. Both the server and
    // the link module have to agree.
    ASSERT_TRUE(PumpUntil([&] { return market->LoginsAccepted() == 1 && online(); }, 20000));
    EXPECT_TRUE(PumpUntil([&] { return countDown() == nullptr; }, 5000));
    // The server's message of this log-in (format 14 subtype 11, before its acceptance) is the
    // one box; the link may be on line before the window has taken the two notices.
    EXPECT_TRUE(PumpUntil([&] { return boxes.Count() > 0; }, 5000));
    // One more round of events gives an unexpected second box the chance to appear before the
    // exact count is checked.
    plat::test::PumpEvents();
    ASSERT_EQ(boxes.Count(), 1) << boxes.Last().caption << ": " << boxes.Last().text;
    EXPECT_EQ(boxes.Last().text, "Welcome") << boxes.Last().caption;
    EXPECT_FALSE(form->isVisible());
}

// When the network itself is gone a timed reconnect would be pointless, so the dialog watches for
// the network and starts the three seconds when it returns.
TEST_F(PriceGateDialog, NetworkDownAfterADropWatchesTheNetworkUntilItIsBack)
{
    plat::test::MessageBoxRecorder boxes;
    plat::test::DebugCapture debug;
    plat::test::DrivenClock clock;
    bool networkUp = true;
    // The probe reads the local variable by reference, so setting networkUp later changes what the
    // module sees at its next look. It is taken out again at the end of the test because it refers
    // to that variable.
    plat::SetNetworkProbe([&] { return networkUp; });
    TForm* form = Execute("Flag=4");
    LogIn(form, "pw123");
    ASSERT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() == 1 && !form->isVisible(); }, 20000));

    // The network must be down before the link is reset, because the choice between reconnecting
    // in three seconds and watching the network is made when the drop arrives. The earlier
    // accepted log-in matters too: without one nothing is watched.
    networkUp = false;
    server_.Reset();
    ASSERT_TRUE(PumpUntil([&] { return boxes.Saw("連線已被主機中斷"); }, 20000));
    EXPECT_TRUE(debug.Contains("<PriceGate.dll><Kernel Disconnect><Network failed! Reactive ConnectDetect Timer>"));
    // Ten seconds are well beyond the usual three, so a reconnect started by mistake would already
    // show in the counter.
    clock.Advance(10000, 1000);
    EXPECT_EQ(server_.LoginsAccepted(), 1);
    networkUp = true;
    // One second is enough for the watch to notice the network; the three seconds before the
    // reconnect start after that.
    clock.Advance(1000);
    EXPECT_TRUE(debug.Contains("<PriceGate.dll><Network Reactivete. Wait for 3 sec. to reconnect.>"));
    clock.Advance(3000);
    EXPECT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() == 2; }, 20000));
    plat::SetNetworkProbe(nullptr);
}

// The list shows one row for each kind of reference data with a mask of the exchanges still being
// downloaded. The test posts the link's notices to the dialog and checks the mask, the time-out,
// the automatic hiding and the request sent by a row's button.
TEST_F(PriceGateDialog, ReferenceDataListFollowsTheDownloads)
{
    plat::test::MessageBoxRecorder boxes;
    plat::test::DrivenClock clock;
    TForm* form = Execute("Flag=4");
    ASSERT_NE(form, nullptr);
    const HWND dialog = form->Handle();
    // Format 9 and subtype 12 packed into one value. The start and the finish notices carry the
    // same value, which leads them to the same row.
    const LPARAM tickSizes = QuoteNotice(9, 12);
    // Off line the list's requests only say so.
    Execute("Flag=101");
    TForm* list = FindForm("FormRequestData");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    QTest::mouseClick(list->findChild<QPushButton*>("ButtonUpdateAll"), Qt::LeftButton);
    // Asking for all updates without a connection gives a single box, not one for each row.
    ASSERT_EQ(boxes.Count(), 1);
    list->findChild<QPushButton*>("ButtonClose")->click();
    EXPECT_FALSE(list->isVisible());

    LogIn(form, "pw123");
    ASSERT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() == 1 && !form->isVisible(); }, 20000));
    // A user's close keeps the list from closing itself: a fresh one is made for the rest.
    list->Free();
    ASSERT_EQ(FindForm("FormRequestData"), nullptr);

    // Starts for exchanges 0 and 5 (the request-status notice makes the list), then 0 finishes.
    PostMessage(dialog, WM_QUOTEREQSTAT, 0, tickSizes);
    PostMessage(dialog, WM_QUOTEREQSTAT, 5, tickSizes);
    ASSERT_TRUE(PumpUntil([&] { return FindForm("FormRequestData") != nullptr; }));
    list = FindForm("FormRequestData");
    auto* grid = list->findChild<TAdvColumnGrid*>("AdvColumnGrid1");
    ASSERT_NE(grid, nullptr);
    // Exchanges 0 and 5 set bits 0 and 5 of the mask: 1 + 32 = 33, or 0x21.
    ASSERT_TRUE(PumpUntil([&] { return grid->Cells(2, 5).find("(0x00000021)") != std::string::npos; }));
    EXPECT_TRUE(list->isVisible());
    PostMessage(dialog, WM_QUOTEUPDATE, 0, tickSizes);
    // Exchange 0 is finished and its bit is cleared: 0x21 becomes 0x20, with exchange 5 still
    // open.
    ASSERT_TRUE(PumpUntil([&] { return grid->Cells(2, 5).find("(0x00000020)") != std::string::npos; }));
    Shot(list, "pricegate-requestdata.png");
    const std::string downloading = grid->Cells(2, 5);
    // At 19 seconds the row must read as before and at 20 it must have changed, so the two steps
    // pin the time-out to its exact second.
    clock.Advance(19000, 1000);
    EXPECT_EQ(grid->Cells(2, 5), downloading);
    clock.Advance(1000);
    EXPECT_NE(grid->Cells(2, 5), downloading);
    EXPECT_NE(grid->Cells(2, 5).find("(0x00000020)"), std::string::npos) << "timed out with the same mask";

    // Everything finished: hidden a second later; unticking the box in that second keeps it.
    PostMessage(dialog, WM_QUOTEREQSTAT, 1, QuoteNotice(4, 3));
    PostMessage(dialog, WM_QUOTEUPDATE, 1, QuoteNotice(4, 3));
    ASSERT_TRUE(
        PumpUntil([&] { return grid->Cells(2, 8) != "--" && grid->Cells(2, 8).find("0x") == std::string::npos; }));
    // The start and finish of exchange 1 emptied this row's mask. The other row has timed out with
    // its bit still set, and that does not hold the list open.
    auto* autoClose = list->findChild<QCheckBox*>("CheckBoxAutoClose");
    QTest::mouseClick(autoClose, Qt::LeftButton);
    ASSERT_FALSE(autoClose->isChecked());
    clock.Advance(1000);
    EXPECT_TRUE(list->isVisible());
    QTest::mouseClick(autoClose, Qt::LeftButton);
    // Ticking the box again does not hide the list by itself in this test; another finish notice
    // starts a new second.
    PostMessage(dialog, WM_QUOTEUPDATE, 1, QuoteNotice(4, 3));
    // The posted notice must be handled before the clock moves. In the other order the second
    // would pass first and the hiding would still lie ahead.
    plat::test::PumpEvents();
    clock.Advance(1000);
    EXPECT_FALSE(list->isVisible());

    // A row's button asks the server again: dividends are format 9 subtype 2.
    Execute("Flag=101");
    // Frames sent earlier are forgotten, so a match below can come from the button alone.
    server_.ClearFrames();
    // The rectangle is in the grid's coordinates, while the click goes to its viewport; the
    // position is mapped from one to the other.
    const TRect button = grid->ButtonRect(0, 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->viewport()->mapFrom(grid, QPoint(button.Left + button.Width() / 2, button.Top + 5)));
    EXPECT_TRUE(server_.WaitUntil([&] {
        for (const auto& f : server_.Frames())
            if (f.format == 9 && f.subtype == 2)
                return true;
        return false;
    }));

    // Prompt-update off: notices keep the list hidden while its rows still follow.
    QTest::mouseClick(list->findChild<QCheckBox*>("chkPromptUpdate"), Qt::LeftButton);
    // The choice is written as soon as the box is clicked, without waiting for the dialog to be
    // destroyed.
    EXPECT_NE(root_.Read("CustomLib/PriceGate_Config.ini").find("PromptUpdate=0"), std::string::npos);
    list->Hide();
    PostMessage(dialog, WM_QUOTEREQSTAT, 3, QuoteNotice(9, 13));
    // Exchange 3 sets bit 3, which reads 0x00000008. The row follows although the list stays
    // hidden.
    ASSERT_TRUE(PumpUntil([&] { return grid->Cells(2, 6).find("(0x00000008)") != std::string::npos; }));
    EXPECT_FALSE(list->isVisible());
}

// The tray shows frames cut from one wide image. It cycles while the link is up, and faster the
// more data has arrived in the last second.
TEST_F(PriceGateDialog, AcceptanceCyclesTheTrayFramesFromTheResourceImage)
{
    // 64 by 16 pixels at 16 by 16 each give 64 / 16 = 4 frames.
    QImage frames(64, 16, QImage::Format_RGB32);
    frames.fill(Qt::green);
    ASSERT_TRUE(frames.save(QString::fromStdString(root_.Path() + "Resource/PriceGateTray.png")));
    // The whole file is replaced, so ShowHostPanel has to be repeated or LogIn could not use the
    // host panel.
    root_.Write("CustomLib/PriceGate_System.ini",
                "[Property]\nShowHostPanel=1\n[TrayIcon]\nFileName=PriceGateTray.png\nWidth=16\nHeight=16\n");
    plat::test::MessageBoxRecorder boxes;
    plat::test::DrivenClock clock;
    TForm* form = Execute("Flag=4");
    EXPECT_EQ(form->property("TrayFrames").toInt(), 4);
    EXPECT_FALSE(form->property("TrayCycling").toBool());
    LogIn(form, "pw123");
    ASSERT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() == 1 && !form->isVisible(); }, 20000));
    EXPECT_TRUE(form->property("TrayCycling").toBool());
    clock.Advance(1000);
    // Bytes arrived since the acceptance: faster than the idle 250 ms.
    EXPECT_LT(form->property("TrayCycleInterval").toInt(), 250);
    // The second advance measures from the new total. With the same number of bytes before and
    // after, the difference is 0 and the interval returns to the idle 250.
    clock.Advance(1000);
    EXPECT_EQ(form->property("TrayCycleInterval").toInt(), 250) << "nothing arrived in the last second";

    // Off line the tray stops cycling.
    Execute("Flag=1");
    ASSERT_TRUE(PumpUntil([&] { return !Fn<BYTE()>(price_, "OnLine")(); }, 20000));
    // The cycling is looked at a second after the link went down, which gives the timer its turn.
    clock.Advance(1000);
    EXPECT_FALSE(form->property("TrayCycling").toBool());
}

TEST_F(PriceGateDialog, TrayImageOfTheWrongHeightIsRefusedWithTheConfigurationMessage)
{
    // The width would give four frames, but a height of 20 does not match the configured 16, so no
    // frame is taken at all.
    QImage frames(64, 20, QImage::Format_RGB32);
    frames.fill(Qt::green);
    ASSERT_TRUE(frames.save(QString::fromStdString(root_.Path() + "Resource/PriceGateTray.png")));
    root_.Write("CustomLib/PriceGate_System.ini", "[TrayIcon]\nFileName=PriceGateTray.png\nWidth=16\nHeight=16\n");
    plat::test::MessageBoxRecorder boxes;
    TForm* form = Execute("Flag=4");
    EXPECT_EQ(form->property("TrayFrames").toInt(), 0);
    EXPECT_TRUE(boxes.Saw("Resource size is 64 x 20.")) << boxes.Last().text;
}

// Covers the hint for an empty password edit with Caps Lock on, and the link that opens the
// configured address.
TEST_F(PriceGateDialog, CapsLockHintAndPasswordLink)
{
    root_.Write("CustomLib/PriceGate_System.ini", "[ForgetPassword]\nURL=https://example.com/password\n");
    std::vector<std::string> opened;
    // The address is recorded instead of being opened in a browser; returning true reports
    // success.
    plat::SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    bool caps = true;
    // The state comes from this probe and not from the key presses below, so the test sets the
    // variable first and then sends the key that makes the dialog look.
    plat::SetCapsLockProbe([&] { return caps; });
    TForm* form = Execute("Flag=4");
    auto* password = form->findChild<QLineEdit*>("EditPassword");
    auto* user = form->findChild<QLineEdit*>("EditUsername");
    // An edit reports the focus when its window is the active one, so the window is activated
    // first.
    QApplication::setActiveWindow(form);
    password->setFocus();
    plat::test::PumpEvents();
    ASSERT_TRUE(password->hasFocus());
    ASSERT_FALSE(hints_.empty());
    EXPECT_TRUE(hints_.back()) << "empty password, Caps Lock on: the hint pops up";
    QTest::keyClicks(password, "x");
    EXPECT_FALSE(hints_.back()) << "typing takes it away";
    // The hint belongs to an empty edit; without this the "x" would keep it away in the Caps Lock
    // steps.
    password->clear();
    caps = false;
    QTest::keyClick(password, Qt::Key_CapsLock);
    EXPECT_FALSE(hints_.back());
    caps = true;
    QTest::keyClick(password, Qt::Key_CapsLock);
    EXPECT_TRUE(hints_.back());
    user->setFocus();
    plat::test::PumpEvents();
    EXPECT_FALSE(hints_.back()) << "leaving the edit takes it away";

    QTest::mouseClick(form->findChild<QLabel*>("LabelForgetPassword"), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://example.com/password");
    plat::SetUrlOpener(nullptr);
    plat::SetCapsLockProbe(nullptr);
}

TEST_F(PriceGateDialog, PositionIsSavedAtDestructionAndRestoredNextTime)
{
    plat::test::MessageBoxRecorder boxes;
    TForm* form = Execute("Flag=4");
    form->move(40, 50);
    plat::test::PumpEvents();
    // Read back after the events have run, since the platform may place the window elsewhere than
    // asked. The saved values are compared with this position.
    const QPoint at = form->pos();
    // Freeing the dialog is what writes the position, so the file is read after it.
    form->Free();
    const std::string config = root_.Read("CustomLib/PriceGate_Config.ini");
    EXPECT_NE(config.find("Left=" + std::to_string(at.x())), std::string::npos) << config;
    EXPECT_NE(config.find("Top=" + std::to_string(at.y())), std::string::npos) << config;
    EXPECT_NE(config.find("RestoreActiveHost=None"), std::string::npos) << config;
    form = Execute("Flag=4");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->pos(), at);
}

TEST_F(PriceGateDialog, ShortCutsShowPanelsAndEscHides)
{
    plat::test::MessageBoxRecorder boxes;
    TForm* form = Execute("Flag=4");
    auto* port = form->findChild<QWidget*>("PanelPort");
    auto* company = form->findChild<QWidget*>("PanelCompany");
    auto* host = form->findChild<QWidget*>("PanelHost");
    ASSERT_TRUE(port && company && host);
    // The port panel's first state is not assumed; the test checks that F8 reverses it.
    const bool portShown = port->isVisible();
    QTest::keyClick(form, Qt::Key_F8);
    EXPECT_NE(port->isVisible(), portShown);
    QTest::keyClick(form, Qt::Key_F9);
    EXPECT_TRUE(company->isVisible());
    QTest::keyClick(form, Qt::Key_F7);
    EXPECT_TRUE(host->isVisible()) << "ShowHostPanel keeps the host panel";
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

// The server sends its words in code page 950, and the box must show them as readable text. A
// result number without a text of its own falls back to the general text.
TEST_F(PriceGateDialog, RefusalEchoIsTheServersCp950TextAndUnknownSubtypesGetTheGeneralText)
{
    plat::test::MessageBoxRecorder boxes;
    const std::string words = "密碼錯誤請重新輸入";
    const std::string cp950 = ToCp950(words);
    ASSERT_FALSE(cp950.empty());
    // If the conversion changed nothing, the test would pass without any decoding taking place.
    ASSERT_NE(cp950, words);
    struct Case {
        int subtype;
        const char* ending;
    } cases[] = {{3, "(3)"}, {99, "(99)"}}; // the result numbers, which the caption does not show
    TForm* form = Execute("Flag=4");
    for (const Case& c : cases) {
        script_.refusal = c.subtype;
        script_.refusalText = cp950;
        server_.ServeLogins(script_);
        boxes.Clear();
        auto* pass = form->findChild<QLineEdit*>("EditPassword");
        // LogIn adds to the two edits by key clicks, so they are emptied; the host and the port
        // are replaced as a whole and need no clearing.
        form->findChild<QLineEdit*>("EditUsername")->clear();
        pass->clear();
        LogIn(form, "wrong");
        ASSERT_TRUE(PumpUntil([&] { return boxes.Count() > 0; }, 20000)) << c.subtype;
        if (c.subtype == 99) // no words kept for an unknown result: its general text
            EXPECT_NE(boxes.Last().caption.find(" - " + boxes.Last().text), std::string::npos) << boxes.Last().caption;
        else
            EXPECT_EQ(boxes.Last().text, words) << c.subtype << " " << boxes.Last().caption;
        const std::string caption = boxes.Last().caption;
        EXPECT_EQ(caption.find(c.ending), std::string::npos) << caption;
        Execute("Flag=1"); // back off line for the next case
        ASSERT_TRUE(PumpUntil(
            [&] {
                // Being off line is not enough for the next round, since a click on a disabled
                // log-in button would do nothing.
                return !Fn<BYTE()>(price_, "OnLine")() && form->findChild<QPushButton*>("BitBtnLogin")->isEnabled();
            },
            20000));
    }
}

// Checks the two files that other programs read after a log-in, and searches everything written
// for the password.
TEST_F(PriceGateDialog, FilesForOtherProgramsAndNoPasswordInFilesOrTraces)
{
    // The setting must be there before the dialog is made. Its path has a backslash, yet the file
    // is expected as Temp/QuoteSync.ini under the root.
    root_.Write("System/FileCtrl.ini", "[Login]\nQuoteSyncInfo=Temp\\QuoteSync.ini\n");
    plat::test::MessageBoxRecorder boxes;
    plat::test::DebugCapture debug;
    TForm* form = Execute("Flag=4");
    LogIn(form, "pw123");
    ASSERT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() == 1 && !form->isVisible(); }, 20000));

    // What the host, the uploader and the settings transfer read, as Python's configparser reads it.
    const plat::test::PythonIni info(root_.Path() + "Temp/PriceGateInfo.ini");
    const plat::test::PythonIni sync(root_.Path() + "Temp/QuoteSync.ini");
    // The two error texts are joined, so a problem with either file fails the test and is shown.
    ASSERT_EQ(info.Error() + sync.Error(), "");
    const std::string common = info.Value("Common", "Software") + " " + info.Value("Common", "Company") + " " +
        info.Value("Common", "Username");
    const std::vector<std::string> lines = {
        common, sync.Value("ConnectedHost", "UsedIP") + " " + sync.Value("ConnectedHost", "UsedPort")};
    ASSERT_EQ(lines.size(), 2u);
    // Five characters take in the separator, so a longer code that merely begins with SW01 fails.
    EXPECT_EQ(lines[0].substr(0, 5), "SW01 ");
    EXPECT_NE(lines[0].find(" user01"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "127.0.0.1 " + std::to_string(server_.Port()));

    // The password's bytes are in no file the log-in wrote and in no trace.
    for (const auto& entry : fs::recursive_directory_iterator(root_.Path())) {
        // The module files were copied in by the fixture and are not written by the log-in, so
        // they are left out of the search.
        if (!entry.is_regular_file() || entry.path().extension() == ".so")
            continue;
        EXPECT_EQ(ReadAll(entry.path().string()).find("pw123"), std::string::npos) << entry.path();
    }
    for (const std::string& line : debug.Lines())
        EXPECT_EQ(line.find("pw123"), std::string::npos) << line;
}

// The same log-in as in the other tests, except that the connection runs through a local proxy;
// the server address typed by LogIn is then the proxy's target.
TEST_F(PriceGateDialog, LogInThroughTinyproxy)
{
    plat::test::TinyProxy proxy(root_.Path() + "Temp/", server_.Port());
    if (!proxy.Running())
        GTEST_SKIP() << "tinyproxy is not installed (scripts/install-deps.sh brings it)";
    ASSERT_TRUE(proxy.WaitReady());
    plat::test::MessageBoxRecorder boxes;
    TForm* form = Execute("Flag=4");
    auto* useProxy = form->findChild<QCheckBox*>("CheckBoxProxy");
    ASSERT_NE(useProxy, nullptr);
    QTest::mouseClick(useProxy, Qt::LeftButton);
    // The check box chooses the proxy but leaves its settings closed; the button is needed to
    // reach the host and port edits.
    QTest::mouseClick(form->findChild<QPushButton*>("SBtnTransfer"), Qt::LeftButton);
    ASSERT_TRUE(form->findChild<QWidget*>("PanelProxy")->isVisible());
    auto* proxyHost = form->findChild<QLineEdit*>("EditProxyHost");
    auto* proxyPort = form->findChild<QLineEdit*>("EditProxyPort");
    proxyHost->setText("127.0.0.1");
    proxyPort->setText(QString::number(proxy.Port()));
    EXPECT_EQ(form->findChild<QLineEdit*>("EditProxyPassword")->echoMode(), QLineEdit::Password);
    LogIn(form, "pw123");
    ASSERT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() == 1 && !form->isVisible(); }, 20000))
        << boxes.Last().caption << ": " << boxes.Last().text;
}

TEST_F(PriceGateDialog, LanguageChangeAppliesTheTextsOfAllThreeWindows)
{
    // The other tests run without this folder. Here the texts for each language must be present
    // before the dialog is made.
    ASSERT_TRUE(root_.CopyFromBuildRoot("Language"));
    plat::test::MessageBoxRecorder boxes;
    TForm* form = Execute("Flag=4");
    Execute("Flag=101");
    QTest::keyClick(form, Qt::Key_F10, Qt::ControlModifier); // off line: the count-down opens
    TForm* list = FindForm("FormRequestData");
    TForm* countDown = FindForm("FormReconnDialog");
    ASSERT_TRUE(list && countDown);
    HMODULE tongue = LoadLibrary((root_.Path() + "CommonLib/TongueBox.so").c_str());
    ASSERT_TRUE(tongue);
    auto change = Fn<BOOL(std::int32_t)>(tongue, "LanguageChange");
    ASSERT_TRUE(change(0x804));
    // The windows are checked after the events have run, so that the change has reached all three.
    plat::test::PumpEvents();
    EXPECT_EQ(form->windowTitle().toStdString(), "报价登入");
    EXPECT_EQ(list->windowTitle().toStdString(), "报价更新资讯");
    EXPECT_EQ(countDown->windowTitle().toStdString(), "重新连线时间倒数");
    // The dialog's controls take the language's font (text 1) and its character set.
    struct Case {
        std::int32_t language;
        const char* caption;
        const char* font;
        int charset;
    } cases[] = {
        {0x804, "报价登入", "宋体", 134},
        {0x409, nullptr, "Arial", 1},
        {0x404, "報價登入", "細明體", 136},
    };
    auto* proxyButton = form->findChild<QPushButton*>("SBtnTransfer");
    ASSERT_NE(proxyButton, nullptr);
    // The order matters for the check after the loop: the last case, 0x404, leaves the dialog in
    // Traditional Chinese. A null caption skips the title, so the English case checks the font and
    // the character set.
    for (const Case& c : cases) {
        ASSERT_TRUE(change(c.language));
        plat::test::PumpEvents();
        if (c.caption) {
            EXPECT_EQ(form->windowTitle().toStdString(), c.caption);
        }
        EXPECT_EQ(form->font().family().toStdString(), c.font) << c.language;
        EXPECT_EQ(proxyButton->font().family().toStdString(), c.font) << "the controls take the dialog's font";
        EXPECT_EQ(form->property("FontCharset").toInt(), c.charset) << c.language;
    }
    EXPECT_EQ(proxyButton->text().toStdString(), "代理伺服器設定");
    FreeLibrary(tongue);
}

// The module that opened the connection may leave before the connection does, because the link
// belongs to PriceLink.
TEST_F(PriceGateDialog, UnloadedWhileOnLineLeavesTheLinkWhole)
{
    plat::test::MessageBoxRecorder boxes;
    TForm* form = Execute("Flag=4");
    ASSERT_NE(form, nullptr);
    LogIn(form, "pw123");
    ASSERT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() == 1 && !form->isVisible(); }, 20000));
    auto online = Fn<BYTE()>(price_, "OnLine");
    ASSERT_TRUE(online());
    // The module goes while the link it connected stays up; the link's socket and its threads
    // belong to PriceLink, which lets them go later.
    FreeLibrary(gate_);
    gate_ = 0;
    plat::test::PumpEvents();
    // Unloading takes the dialog with it, so no window is left whose code is gone.
    EXPECT_EQ(FindForm("FormLoginQuote"), nullptr);
    ASSERT_TRUE(online());
    // The link is still usable after the unload: it can be closed in the ordinary way, and the
    // server's later close finds nothing left to disturb.
    Fn<void()>(price_, "Disconnect")();
    ASSERT_TRUE(PumpUntil([&] { return !online(); }));
    server_.Drop();
    plat::test::PumpEvents();
}

namespace {

// The shown panels stand edge to edge in the given order from the top, then the log-in panel
// and the status bar; the client height is the sum of their heights.
void ExpectStack(TForm* form, std::vector<const char*> shown)
{
    // Layout changes may still be queued after a key or a click, so they are applied before any
    // position is read.
    plat::test::PumpEvents();
    const char* all[] = {"PanelHost",    "PanelPort",       "PanelCompany",  "PanelBranch",
                         "PanelAccount", "PanelSaveConfig", "PanelTransfer", "PanelProxy"};
    std::string order;
    for (const char* name : shown)
        order += std::string(name) + " ";
    for (const char* name : all) {
        auto* panel = form->findChild<QWidget*>(name);
        ASSERT_NE(panel, nullptr) << name;
        // The names are C strings, so their characters are compared and not their pointers.
        const bool expected = std::find_if(shown.begin(), shown.end(),
                                           [&](const char* n) { return std::strcmp(n, name) == 0; }) != shown.end();
        EXPECT_EQ(panel->isVisible(), expected) << name << " in " << order;
    }
    // The list was passed by value, so adding the two fixed parts at the bottom does not change
    // the caller's step. They come after the visibility check because they are not among the
    // panels that can be hidden.
    shown.push_back("PanelLogin");
    shown.push_back("StatusBarConnect");
    int y = 0;
    for (const char* name : shown) {
        auto* panel = form->findChild<QWidget*>(name);
        ASSERT_NE(panel, nullptr) << name;
        // The running sum is the expected top edge: with heights of 30 and 40 the third panel must
        // start at 70. A gap or an overlap shows at the first panel after it.
        EXPECT_EQ(panel->y(), y) << name << " in " << order;
        y += panel->height();
    }
    EXPECT_EQ(form->height(), y) << order;
}

} // namespace

// The names the dialog's table gives that no handler answers yet; this list only shrinks.
TEST_F(PriceGateDialog, EveryEventOfTheControlTableHasItsHandler)
{
    TForm* form = Execute("Flag=4");
    ASSERT_NE(form, nullptr);
    // A name in the control table without a handler would appear in this list, so an empty list
    // means that each event is bound.
    EXPECT_EQ(formbuilder::UnboundHandlers(form), std::vector<std::string>{});
}

TEST_F(PriceGateDialog, ProxyButtonShowsTheProxySettingsAndTheBoxOnlyChoosesTheProxy)
{
    plat::test::MessageBoxRecorder boxes;
    TForm* form = Execute("Flag=4");
    ASSERT_NE(form, nullptr);
    auto* useProxy = form->findChild<QCheckBox*>("CheckBoxProxy");
    auto* button = form->findChild<QPushButton*>("SBtnTransfer");
    auto* panel = form->findChild<QWidget*>("PanelProxy");
    ASSERT_TRUE(useProxy && button && panel);
    EXPECT_EQ(button->text().toStdString(), "設定 Proxy");
    // The height with the settings closed is the base for the later checks, which expect exactly
    // the panel's 98 pixels on top of it.
    const int closedHeight = form->height();
    QTest::mouseClick(useProxy, Qt::LeftButton);
    EXPECT_TRUE(useProxy->isChecked());
    EXPECT_FALSE(panel->isVisible()) << "ticking the box does not open the settings";

    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->height(), 98);
    EXPECT_EQ(form->height(), closedHeight + 98);
    EXPECT_FALSE(form->findChild<QLineEdit*>("EditProxyUsername")->isEnabled());
    EXPECT_FALSE(form->findChild<QLineEdit*>("EditProxyPassword")->isEnabled());
    Shot(form, "pricegate-proxy.png");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(form->height(), closedHeight);
    EXPECT_TRUE(useProxy->isChecked()) << "hiding the settings keeps the choice";

    // A log-in through the proxy without its host opens the settings at the host edit.
    auto* proxyHost = form->findChild<QLineEdit*>("EditProxyHost");
    proxyHost->clear();
    form->findChild<QLineEdit*>("EditUsername")->setText("user01");
    form->findChild<QLineEdit*>("EditPassword")->setText("pw123");
    QTest::mouseClick(form->findChild<QPushButton*>("BitBtnLogin"), Qt::LeftButton);
    // The missing proxy host is noticed within the click, before any connect starts, so no events
    // are pumped and the server's counter stays at 0.
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "Please enter the proxy server.");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(form->height(), closedHeight + 98);
    // The focus is asked of the form and not of the edit, because a window that is not active
    // still remembers which of its widgets would have it.
    EXPECT_EQ(form->focusWidget(), proxyHost);
    EXPECT_EQ(server_.LoginsAccepted(), 0);
}

TEST_F(PriceGateDialog, RelayoutStacksTheShownPanelsAndSumsTheirHeights)
{
    plat::test::MessageBoxRecorder boxes;
    TForm* form = Execute("Flag=4");
    ASSERT_NE(form, nullptr);
    auto* proxyButton = form->findChild<QPushButton*>("SBtnTransfer");
    ASSERT_NE(proxyButton, nullptr);
    // The steps build on each other: F8 first adds the port panel and in the last step takes it
    // away again, while the company and proxy panels opened between them stay. Moving a step
    // changes what the later ones must expect.
    struct Step {
        std::function<void()> act;
        std::vector<const char*> shown;
    } steps[] = {
        {[] {}, {"PanelHost", "PanelAccount", "PanelSaveConfig", "PanelTransfer"}},
        {[&] { QTest::keyClick(form, Qt::Key_F8); },
         {"PanelHost", "PanelPort", "PanelAccount", "PanelSaveConfig", "PanelTransfer"}},
        {[&] { QTest::keyClick(form, Qt::Key_F9); },
         {"PanelHost", "PanelPort", "PanelCompany", "PanelAccount", "PanelSaveConfig", "PanelTransfer"}},
        {[&] { QTest::mouseClick(proxyButton, Qt::LeftButton); },
         {"PanelHost", "PanelPort", "PanelCompany", "PanelAccount", "PanelSaveConfig", "PanelTransfer", "PanelProxy"}},
        {[&] { QTest::keyClick(form, Qt::Key_F8); },
         {"PanelHost", "PanelCompany", "PanelAccount", "PanelSaveConfig", "PanelTransfer", "PanelProxy"}},
    };
    for (Step& step : steps) {
        step.act();
        ExpectStack(form, step.shown);
    }
    Shot(form, "pricegate-panels.png");
    // The settings below are taken up by a new dialog, so the old one has to be gone first.
    form->Free();
    plat::test::PumpEvents();

    // The settings hide the host, save and proxy-choice panels and show the branch panel.
    root_.Write("CustomLib/PriceGate_System.ini",
                "[Property]\nShowHostPanel=0\nShowTransferPanel=0\n"
                "ShowSavePasswd=0\nShowSaveUserName=0\nShowPanelBranchQMRX=1\n");
    form = Execute("Flag=4");
    ASSERT_NE(form, nullptr);
    ExpectStack(form, {"PanelBranch", "PanelAccount"});
    // Here F7 brings up the host panel that the settings hide, and it takes its usual place at the
    // top.
    QTest::keyClick(form, Qt::Key_F7);
    ExpectStack(form, {"PanelHost", "PanelBranch", "PanelAccount"});
}

} // namespace formloginquote_test
