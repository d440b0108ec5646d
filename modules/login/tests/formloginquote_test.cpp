// The quote log-in dialog as the host uses it: PriceGate loaded from CustomLib beside PriceLink,
// its dialog driven offscreen against the test quote server on loopback. An accepted log-in hides
// the dialog and saves the user info without the password in the clear; a refusal shows the
// server's words under "title - text(subtype)". The picture goes to build/tests/pricegate-login.png.
#include "common/contracts/hostservices.h"
#include "common/plugincontract.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using plat::test::PumpUntil;

// Gives the parent of the library folder. Without the variable, the parent of "libs" is an empty
// path, so the picture lands in the working directory.
fs::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return fs::path(libs ? libs : "libs").parent_path();
}

// Binary mode keeps the bytes of the .dat file as they are. A file that can't be opened reads as
// an empty string, which is why the test first asserts that the user info is not empty.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test a temporary application root, a scripted log-in server and the modules loaded in
// the order a host would: DeskApi, PriceLink, then PriceGate. The tests then work through the
// exports and the dialog's named child widgets, with no access to the class behind them.
class PriceGateDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* file :
             {"CommonLib/PriceLink.so", "CommonLib/TongueBox.so", "CommonLib/DeskApi.so", "CustomLib/PriceGate.so"})
            ASSERT_TRUE(root_.CopyFromBuildRoot(file)) << file;
        // Points the per-user configuration folder into the temporary root, replacing any value
        // already set, so the user's own settings neither influence the test nor get changed by
        // it.
        setenv("XDG_CONFIG_HOME", (root_.Path() + "userconfig").c_str(), 1);
        // The host panel is switched on because LogIn types the server's address into it. The SW01
        // written next is the value the first test expects back as Software in PriceGateInfo.ini.
        root_.Write("CustomLib/PriceGate_System.ini", "[Property]\nShowHostPanel=1\n");
        root_.Write("System/System.ini", "[Application]\nDefaultSoftware=SW01\n");
        server_.ServeLogins(script_);

        // A host that tells DeskApi the application's folders.
        host_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
            if (msg == deskapi::VNTR_FOLDER) {
                // The folder's number comes in the LPARAM. The reply is a pointer into folder_, so
                // the text has to live in a member, and it holds only until the next folder
                // request overwrites it.
                folder_ = plat::AppFolder(static_cast<int>(l));
                if (!folder_.empty())
                    folder_.pop_back();
                return reinterpret_cast<LRESULT>(folder_.c_str());
            }
            return 0;
        });
        desk_ = LoadLibrary((root_.Path() + "CommonLib/DeskApi.so").c_str());
        ASSERT_TRUE(desk_);
        // Registered before the other two modules load, so a folder request they make from then on
        // finds a host to answer it.
        Fn<HWND(HWND)>(desk_, "RegisterDeskHost")(host_);
        price_ = LoadLibrary((root_.Path() + "CommonLib/PriceLink.so").c_str());
        ASSERT_TRUE(price_);
        parent_ = plat::CreateMessageTarget([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
        Fn<void(HWND)>(price_, "SetParentHandle")(parent_);
        Fn<void()>(price_, "Execute")();
        ASSERT_NE(Fn<void*()>(price_, "Connecter")(), nullptr);
        gate_ = LoadLibrary((root_.Path() + "CustomLib/PriceGate.so").c_str());
        ASSERT_TRUE(gate_);
        Fn<void(TApplication*)>(gate_, "Initialize")(Application);
    }

    // F is the export's function type. The cast checks nothing, so it must match the export's real
    // signature exactly.
    template <class F>
    F* Fn(HMODULE module, const char* name)
    {
        return reinterpret_cast<F*>(GetProcAddress(module, name));
    }

    TForm* Execute(const char* params)
    {
        return Fn<TForm*(TComponent*, void*, const char*, const char*)>(gate_, "Execute")(nullptr, nullptr, params, "");
    }

    // Types the account and the loopback server into the dialog and clicks log-in.
    void LogIn(TForm* form, const char* password)
    {
        auto* user = form->findChild<QLineEdit*>("EditUsername");
        auto* pass = form->findChild<QLineEdit*>("EditPassword");
        auto* host = form->findChild<QComboBox*>("ComboBoxHost");
        auto* port = form->findChild<QComboBox*>("ComboBoxPort");
        // A failed assertion leaves only this helper, not the test that called it; the test's own
        // wait then fails.
        ASSERT_TRUE(user && pass && host && port);
        QTest::keyClicks(user, "user01");
        QTest::keyClicks(pass, password);
        host->setEditText("127.0.0.1");
        ASSERT_TRUE(port->isVisible()); // a complete address shows the port panel
        port->setEditText(QString::number(server_.Port()));
        form->grab().save(QString::fromStdString((TestsFolder() / "pricegate-login.png").string()));
        QTest::mouseClick(form->findChild<QPushButton*>("BitBtnLogin"), Qt::LeftButton);
    }

    // Members are destroyed in reverse order: server_ goes before the script_ it was given in
    // SetUp, and the root folder goes last.
    plat::test::TempAppRoot root_;
    plat::test::QuoteLoginScript script_;
    plat::test::QuoteServer server_;
    HMODULE desk_ = 0;
    HWND host_ = 0;
    std::string folder_;
    HMODULE price_ = 0;
    HMODULE gate_ = 0;
    HWND parent_ = 0;
};

} // namespace

TEST_F(PriceGateDialog, AcceptedLogInHidesAndSavesWithoutTheClearPassword)
{
    plat::test::MessageBoxRecorder boxes;
    TForm* form = Execute("Flag=4");
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(form->isVisible());
    LogIn(form, "pw123");
    // Waits for both signs, because the server counts the log-in before the dialog has handled the
    // reply. Checking the files after the count alone could come too early.
    ASSERT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() == 1 && !form->isVisible(); }, 20000));
    // The server's messages before the acceptance (format 14 subtype 11) are its only boxes.
    for (const auto& box : boxes.Shown())
        EXPECT_EQ(box.text, "Welcome") << box.caption;

    const std::string userInfo = ReadAll(root_.Path() + "CustomLib/PriceGate_UserInfo.dat");
    ASSERT_FALSE(userInfo.empty());
    // Searches the raw bytes of the file, so the password would be found in whichever stream or
    // field it was left readable.
    EXPECT_EQ(userInfo.find("pw123"), std::string::npos);
    const std::string info = root_.Read("Temp/PriceGateInfo.ini");
    EXPECT_NE(info.find("Username=user01"), std::string::npos) << info;
    EXPECT_NE(info.find("Software=SW01"), std::string::npos) << info;
    EXPECT_EQ(info.find("pw123"), std::string::npos);

    // On line: Flag 0 only says so; Flag 2 disconnects, then shows the dialog.
    auto online = Fn<BYTE()>(price_, "OnLine");
    ASSERT_TRUE(online());
    // Boxes from the log-in are already recorded, so the one for Flag 0 is checked as a
    // difference.
    const int before = boxes.Count();
    Execute("Flag=0");
    EXPECT_EQ(boxes.Count(), before + 1);
    EXPECT_FALSE(form->isVisible());
    Execute("Flag=2");
    EXPECT_TRUE(form->isVisible());
    // The dialog shows at once, but the link's state changes only as messages are handled, so this
    // check has to pump.
    EXPECT_TRUE(PumpUntil([&] { return !online(); }, 20000));
}

TEST_F(PriceGateDialog, RefusalShowsTheServersWordsUnderTheResultCaption)
{
    plat::test::MessageBoxRecorder boxes;
    TForm* form = Execute("Flag=4");
    ASSERT_NE(form, nullptr);
    LogIn(form, "wrong");
    ASSERT_TRUE(PumpUntil([&] { return boxes.Count() > 0; }, 20000));
    EXPECT_EQ(boxes.Last().text, "Bad password");
    const std::string caption = boxes.Last().caption;
    // Guards the substr below: with a shorter caption, size() - 3 would wrap round to a huge
    // position and substr would throw.
    ASSERT_GE(caption.size(), 3u);
    EXPECT_EQ(caption.substr(caption.size() - 3), "(3)") << caption;
    EXPECT_NE(caption.find(" - "), std::string::npos) << caption;
    // After a refusal the dialog stays open for another try, unlike after an accepted log-in.
    EXPECT_TRUE(form->isVisible());
}

TEST_F(PriceGateDialog, ResetLinkBlackListsTheAddressAndReconnectsThreeSecondsLater)
{
    plat::test::MessageBoxRecorder boxes;
    plat::test::DebugCapture debug;
    // The test moves the time itself, so the three-second wait ends at Advance and not after a
    // real delay.
    plat::test::DrivenClock clock;
    TForm* form = Execute("Flag=4");
    ASSERT_NE(form, nullptr);
    LogIn(form, "pw123");
    ASSERT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() == 1 && !form->isVisible(); }, 20000));
    // Forgets the boxes of the log-in, so that the "(Code : " text awaited below can only come
    // from the dropped link.
    boxes.Clear();

    server_.Reset();
    ASSERT_TRUE(PumpUntil([&] { return boxes.Saw("(Code : "); }, 20000));
    EXPECT_TRUE(debug.Contains("<PriceGate.dll><Kernel Disconnect><AddToBlackList><127.0.0.1>"));
    EXPECT_EQ(server_.LoginsAccepted(), 1); // nothing before the 3 seconds
    // Reaches the reconnect delay exactly. The second accepted log-in shows that the dialog sent
    // the account again without a click.
    clock.Advance(3000);
    ASSERT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() == 2; }, 20000));
    EXPECT_TRUE(debug.Contains("<PriceGate.dll><WM_TIMER><Call ConnectAgainOrWaitForActiveNetwork()>"));
}
