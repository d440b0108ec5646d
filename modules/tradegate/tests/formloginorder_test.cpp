// The order log-in module as the host uses it: TradeGate loaded from CustomLib beside BrokerLink,
// its dialog driven offscreen against the test order server on loopback, with a stand-in host
// that answers DeskApi (folders, library launches, host functions, the idle registration). The
// certificate roads go through BrokerLink's review with its signer that fails every signature;
// what the signer cannot give is posted to the dialog as BrokerLink posts it. Pictures go to
// build/tests/tradegate-*.png.
#include "common/net/connectmanager.h"
#include "testsupport/modulewindows.h"
#include "components/forms/formbuilder.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/ordernotices.h"
#include "common/contracts/quotenotices.h"
#include "common/contracts/plugincontract.h"
#include "common/records/orderrecords.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/desktopstate.h"
#include "platform/ui/form.h"
#include "platform/ui/messagebox.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "modules/tradegate/orderloginrules.h"
#include "testsupport/certfixtures.h"
#include "testsupport/orderserver.h"
#include "testsupport/quoteserver.h"
#include "testsupport/tcplistener.h"
#include "testsupport/pythonini.h"
#include "testsupport/testkit.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <optional>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace formloginorder_test {

namespace {

namespace fs = std::filesystem;
using plat::test::MessageBoxRecorder;
using plat::test::OrderServer;
using plat::test::PumpUntil;

using modulewindows::FindForm;
using modulewindows::Shot;
using modulewindows::TestsFolder;

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every file under a folder that holds the text.
std::vector<std::string> FilesHolding(const std::string& folder, const std::string& text)
{
    std::vector<std::string> found;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() != ".so" &&
            ReadAll(entry.path().string()).find(text) != std::string::npos)
            found.push_back(entry.path().string());
    return found;
}

OrderServer::Account Account(const char* branch, const char* number, char type)
{
    OrderServer::Account a;
    a.branch = branch;
    a.account = number;
    a.type = type;
    a.userId = "A123456789";
    a.name = "Chen";
    return a;
}

class TradeGateDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* file : {"CommonLib/PriceLink.so", "CommonLib/BrokerLink.so", "CommonLib/DeskApi.so",
                                 "CustomLib/TradeGate.so", "CustomLib/PriceGate.so"})
            ASSERT_TRUE(root_.CopyFromBuildRoot(file)) << file;
        setenv("XDG_CONFIG_HOME", (root_.Path() + "userconfig").c_str(), 1);
        root_.Write("Order/Config/HostInfo.ini",
                    "[127.0.0.1:" + std::to_string(server_.Port()) +
                        "]\nName=Loopback\nComp=KVT\nPorts=" + std::to_string(server_.Port()) + ";\n");
        root_.Write("Order/Config/BranchTable.ini", "[KVT]\n5812=T,Main,1,\n8001=F,Futures,2,\n");
        plat::SetUrlOpener([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
        host_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
            switch (msg) {
            case deskapi::VNTR_FOLDER:
                folder_ = plat::AppFolder(static_cast<int>(l));
                if (!folder_.empty())
                    folder_.pop_back();
                return reinterpret_cast<LRESULT>(folder_.c_str());
            case deskapi::VNTR_RUNLIBRARY: {
                auto* lines = reinterpret_cast<TStrings*>(l);
                launches_.push_back(lines ? lines->Text() : std::string());
                // The host starts the named log-in module with the launch's flag.
                if (lines && lines->Values("CL_FILE") == "CustomLib\\PriceGate.dll" && priceGate_)
                    Fn<TForm*(TComponent*, void*, const char*, const char*)>(priceGate_, "Execute")(
                        nullptr, nullptr, ("Flag=" + lines->Values("Flag")).c_str(), "");
                return 1;
            }
            case deskapi::VNTR_RUNFUNCTION: {
                auto* record = reinterpret_cast<deskapi::THostFunctionRecord*>(l);
                functions_.push_back(std::to_string(record->Function) + ":" +
                                     (record->Lines ? record->Lines->Text() : std::string()));
                return 1;
            }
            case deskapi::VNTR_IDLENOTICE:
                if (l)
                    idle_ = *reinterpret_cast<deskapi::TIdleRegistration*>(l);
                return 1;
            default:
                return 0;
            }
        });
        desk_ = LoadLibrary((root_.Path() + "CommonLib/DeskApi.so").c_str());
        ASSERT_TRUE(desk_);
        Fn<HWND(HWND)>(desk_, "RegisterDeskHost")(host_);
        notices_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == WM_ORDERNOTICE || msg == WM_ORDERMESSAGE)
                heard_.push_back({msg, w, l});
            return 0;
        });
    }

    void TearDown() override
    {
        for (const char* name :
             {"FormCertErrorNotify", "FormServerMessage", "FormRequestOrderData", "FormLoginOrder", "FormLoginQuote"})
            while (TForm* form = FindForm(name))
                form->Free();
        plat::test::PumpEvents();
        if (broker_) {
            Fn<std::int32_t(HWND)>(broker_, "CloseOrderReport")(notices_);
            Fn<void()>(broker_, "Terminate")();
        }
        plat::SetUrlOpener(nullptr);
        DestroyWindow(notices_);
    }

    // Starts BrokerLink (its settings written first) and loads the log-in modules.
    void Start(const std::string& tradeGateSystem, const std::string& brokerSystem = "[System]\nBrokerName=KVT\n")
    {
        root_.Write("Order/Config/System.ini", brokerSystem);
        root_.Write("CustomLib/TradeGate_System.ini", tradeGateSystem);
        broker_ = LoadLibrary((root_.Path() + "CommonLib/BrokerLink.so").c_str());
        ASSERT_TRUE(broker_);
        // The links' parent window; it counts the quote log-ins accepted (a test that starts the
        // quote link too reads its account once the acceptance is announced).
        parent_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
            quoteAccepted_ += msg == WM_QUOTEUPDATE && (l & 0xFFFF) == QuoteNotice(14, 25);
            return 0;
        });
        Fn<void(HWND)>(broker_, "SetParentHandle")(parent_);
        Fn<void()>(broker_, "Execute")();
        Fn<std::int32_t(HWND)>(broker_, "OpenOrderReport")(notices_);
        priceGate_ = LoadLibrary((root_.Path() + "CustomLib/PriceGate.so").c_str());
        ASSERT_TRUE(priceGate_);
        Fn<void(TApplication*)>(priceGate_, "Initialize")(Application);
        gate_ = LoadLibrary((root_.Path() + "CustomLib/TradeGate.so").c_str());
        ASSERT_TRUE(gate_);
        Fn<void(TApplication*)>(gate_, "Initialize")(Application);
    }

    template <class F>
    F* Fn(HMODULE module, const char* name)
    {
        return reinterpret_cast<F*>(GetProcAddress(module, name));
    }

    TForm* Execute(const char* params)
    {
        return Fn<TForm*(TComponent*, void*, const char*, const char*)>(gate_, "Execute")(nullptr, nullptr, params, "");
    }

    bool OnLine() { return Fn<bool()>(broker_, "OnLine")(); }
    TConnectManager* Manager() { return Fn<TConnectManager*()>(broker_, "Connecter")(); }

    template <class T>
    T* Child(TForm* form, const char* name)
    {
        T* child = form->findChild<T*>(name);
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // The first notice heard of that kind, from index on.
    const std::tuple<UINT, WPARAM, LPARAM>* Heard(UINT msg, WPARAM kind, std::size_t from = 0) const
    {
        for (std::size_t i = from; i < heard_.size(); ++i)
            if (std::get<0>(heard_[i]) == msg && std::get<1>(heard_[i]) == kind)
                return &heard_[i];
        return nullptr;
    }

    // Chooses the account type and types the account and password, then clicks log-in.
    // By the log-in button, or by Enter in the password (enter true).
    void LogIn(TForm* form, int typeItem, const char* user, const char* password, const char* shot = nullptr,
               bool enter = false)
    {
        Child<QComboBox>(form, "ComboBoxAcctType")->setCurrentIndex(typeItem);
        auto* edit = Child<QLineEdit>(form, "EditUsername");
        edit->clear();
        QTest::keyClicks(edit, user);
        auto* pass = Child<QLineEdit>(form, "EditPassword");
        pass->clear();
        QTest::keyClicks(pass, password);
        if (shot)
            Shot(form, shot);
        if (enter) {
            pass->setFocus();
            QTest::keyClick(pass, Qt::Key_Return);
        } else {
            QTest::mouseClick(Child<QPushButton>(form, "BitBtnLogin"), Qt::LeftButton);
        }
    }

    // Logs the account T 5812 A123456789 in and waits for the dialog to hide.
    void LogInAccepted(TForm* form, const char* shot = nullptr)
    {
        OrderServer::Login script;
        script.kind = 'T';
        script.company = "5812";
        script.account = "A123456789";
        script.password = "pw1";
        script.accounts = {Account("5812", "A123456789", 'T')};
        server_.AcceptLogin(script);
        LogIn(form, 1, "a123456789", "pw1", shot);
        ASSERT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() == 1 && !form->isVisible(); }, 20000));
    }

    plat::test::TempAppRoot root_;
    OrderServer server_;
    HMODULE desk_ = 0;
    HMODULE broker_ = 0;
    HMODULE gate_ = 0;
    HMODULE priceGate_ = 0;
    HWND host_ = 0;
    HWND parent_ = 0;
    int quoteAccepted_ = 0;
    HWND notices_ = 0;
    std::string folder_;
    std::vector<std::string> launches_;
    std::vector<std::string> functions_;
    std::vector<std::string> opened_;
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> heard_;
    deskapi::TIdleRegistration idle_{};
};

} // namespace

// The names the dialog's table gives that no handler answers yet; this list only shrinks. The
// column's height is the sum of the shown panels, the proxy settings' included once opened.
TEST_F(TradeGateDialog, EveryEventOfTheControlTableHasItsHandlerAndThePanelsSumToTheHeight)
{
    ASSERT_NO_FATAL_FAILURE(Start("[Property]\n"));
    TForm* form = Execute("Flag=0");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(formbuilder::UnboundHandlers(form), std::vector<std::string>{});

    // Top spacer, account type and branch, account, proxy choice, buttons, status line.
    EXPECT_EQ(form->height(), 15 + 55 + 55 + 40 + 49 + 22);
    QTest::mouseClick(Child<QPushButton>(form, "SBtnTransfer"), Qt::LeftButton);
    EXPECT_TRUE(Child<QWidget>(form, "PanelProxy")->isVisibleTo(form));
    EXPECT_EQ(form->height(), 15 + 55 + 55 + 40 + 92 + 49 + 22);
    QTest::mouseClick(Child<QPushButton>(form, "SBtnTransfer"), Qt::LeftButton);
    EXPECT_EQ(form->height(), 15 + 55 + 55 + 40 + 49 + 22);
}

TEST_F(TradeGateDialog, AccountLogInSendsTheRecordHidesAndWritesTheSyncFileWithoutAClearPassword)
{
    MessageBoxRecorder boxes;
    plat::test::DebugCapture debug;
    ASSERT_NO_FATAL_FAILURE(Start("[Property]\nShowHost=1\nPassword=oldpw\n"));
    TForm* form = Execute("Flag=0");
    ASSERT_NE(form, nullptr);
    // The remembered password written in the clear by an older version is protected at once.
    EXPECT_EQ(root_.Read("CustomLib/TradeGate_System.ini").find("oldpw"), std::string::npos);
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(Child<QLineEdit>(form, "EditPassword")->text(), "oldpw");
    auto* types = Child<QComboBox>(form, "ComboBoxAcctType");
    EXPECT_EQ(types->count(), 6);
    EXPECT_EQ(Child<QComboBox>(form, "ComboBoxHost")->currentText(), "Loopback");

    LogInAccepted(form, "tradegate-login.png");
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
    // The record as the server read it: account log-in of branch 5812 in upper case.
    int logins = 0;
    for (const OrderServer::Inbound& in : server_.Received())
        if (in.body.rfind("1=9;2=1;", 0) == 0) {
            ++logins;
            EXPECT_NE(in.body.find("48=T;"), std::string::npos) << in.body;
            EXPECT_NE(in.body.find("4=5812;"), std::string::npos) << in.body;
            EXPECT_NE(in.body.find("5=A123456789;"), std::string::npos) << in.body;
            EXPECT_NE(in.body.find("47=pw1;"), std::string::npos) << in.body;
        }
    EXPECT_EQ(logins, 1);
    EXPECT_TRUE(Child<QPushButton>(form, "BitBtnDisconnect")->isEnabled());

    // Other modules read the connected host with configparser.
    const plat::test::PythonIni ini(root_.Path() + "Temp/OrderSyncInfo.ini");
    ASSERT_EQ(ini.Error(), "");
    const std::vector<std::string> sync =
        ini.Values({"ConnectedHost/Host", "ConnectedHost/UsedIP", "ConnectedHost/UsedPort", "ConnectedHost/Name"}, "");
    ASSERT_EQ(sync.size(), 4u);
    EXPECT_EQ(sync[0], "127.0.0.1");
    EXPECT_EQ(sync[1], "127.0.0.1");
    EXPECT_EQ(sync[2], std::to_string(server_.Port()));
    EXPECT_EQ(sync[3], "Loopback");

    // The saved choices: the next dialog of this root shows them; no file holds a password.
    EXPECT_TRUE(fs::exists(root_.Path() + "CustomLib/TradeGate_UserInfo.dat"));
    EXPECT_EQ(FilesHolding(root_.Path(), "pw1"), std::vector<std::string>{});
    EXPECT_EQ(FilesHolding(root_.Path(), "oldpw"), std::vector<std::string>{});
    EXPECT_FALSE(debug.Contains("pw1"));
    EXPECT_FALSE(debug.Contains("oldpw"));
}

TEST_F(TradeGateDialog, RefusedPasswordSelectsThePasswordAndALateResultMovesNothing)
{
    MessageBoxRecorder boxes;
    ASSERT_NO_FATAL_FAILURE(Start("[Property]\nShowHost=1\n"));
    OrderServer::Login script;
    script.kind = 'T';
    script.company = "5812";
    script.account = "A123456789";
    script.password = "pw1";
    script.refusal = 3;
    script.refusalText = "Wrong password";
    server_.AcceptLogin(script);
    TForm* form = Execute("Flag=0");
    LogIn(form, 1, "a123456789", "pw1", nullptr, true); // Enter in the password logs in
    ASSERT_TRUE(PumpUntil([&] { return boxes.Saw("Wrong password"); }, 20000));
    // The box is the dialog's own: it stands in front of the dialog, not behind it.
    EXPECT_EQ(boxes.Last().owner, form->Handle());
    auto* password = Child<QLineEdit>(form, "EditPassword");
    auto* user = Child<QLineEdit>(form, "EditUsername");
    ASSERT_TRUE(PumpUntil([&] { return form->focusWidget() == password; }));
    EXPECT_TRUE(form->isVisible());

    // The same result again, after the log-in ended: the focus stays where the user put it.
    user->setFocus();
    PostMessage(form->Handle(), WM_ORDERNOTICE, NoticeKind(9, 3), 0);
    plat::test::PumpEvents();
    plat::test::PumpEvents();
    EXPECT_EQ(form->focusWidget(), user);
}

TEST_F(TradeGateDialog, InputChecksConnectModesAndTheProxyPanel)
{
    MessageBoxRecorder boxes;
    ASSERT_NO_FATAL_FAILURE(Start("[Property]\nLoginType=0\n"));
    TForm* form = Execute("Flag=0");
    auto* login = Child<QPushButton>(form, "BitBtnLogin");
    // LoginType 0: no type is offered; the log-in says so and sends nothing.
    EXPECT_EQ(Child<QComboBox>(form, "ComboBoxAcctType")->count(), 0);
    QTest::keyClicks(Child<QLineEdit>(form, "EditUsername"), "a1");
    QTest::mouseClick(login, Qt::LeftButton);
    EXPECT_TRUE(boxes.Saw("請輸入下單密碼"));
    EXPECT_EQ(form->focusWidget(), Child<QLineEdit>(form, "EditPassword"));
    QTest::keyClicks(Child<QLineEdit>(form, "EditPassword"), "pw");
    QTest::mouseClick(login, Qt::LeftButton);
    EXPECT_TRUE(boxes.Saw("請選擇帳號類別"));
    EXPECT_EQ(server_.Connections(), 0);

    // The user id takes no more than its 15 bytes (a double-byte character counts two).
    auto* user = Child<QLineEdit>(form, "EditUsername");
    user->clear();
    QTest::keyClicks(user, "12345678901234");
    QTest::sendKeyEvent(QTest::Click, user, Qt::Key_unknown, QStringLiteral("一"), Qt::NoModifier);
    EXPECT_EQ(user->text(), "12345678901234");
    QTest::keyClicks(user, "5");
    EXPECT_EQ(user->text(), "123456789012345");
}

TEST_F(TradeGateDialog, ProxyWithoutHostOpensThePanelAndSendsNothing)
{
    MessageBoxRecorder boxes;
    ASSERT_NO_FATAL_FAILURE(Start("[Property]\nLoginType=6\n"));
    TForm* form = Execute("Flag=0");
    auto* types = Child<QComboBox>(form, "ComboBoxAcctType");
    ASSERT_EQ(types->count(), 2); // securities, then futures
    EXPECT_EQ(types->itemText(0), "證券帳號");
    EXPECT_EQ(types->itemText(1), "期貨帳號");
    Child<QCheckBox>(form, "CheckBoxProxy")->setChecked(true);
    Child<QLineEdit>(form, "EditProxyHost")->clear();
    auto* panel = Child<QWidget>(form, "PanelProxy");
    ASSERT_FALSE(panel->isVisible());
    LogIn(form, 0, "a1", "pw");
    EXPECT_TRUE(boxes.Saw("請輸入 Proxy Host"));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(form->focusWidget(), Child<QLineEdit>(form, "EditProxyHost"));
    EXPECT_EQ(server_.Connections(), 0);
}

// A host list that gives no server is named in the box at once, and nothing connects.
TEST_F(TradeGateDialog, AHostListThatGivesNoServerIsNamedAtTheLogIn)
{
    ASSERT_NO_FATAL_FAILURE(Start("[Property]\nLoginType=6\n"));
    const std::string list = root_.Path() + "Order/Config/HostInfo.ini";
    const struct {
        std::string bytes;
        std::string told;
    } cases[] = {
        {std::string("\x01\x02[garbage\0", 11),
         "主機清單 " + list + " 已損壞，無法連線（損壞的檔案另存為 " + list + ".damaged）"},
        {"", "主機清單 " + list + " 中沒有任何主機"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        root_.Write("Order/Config/HostInfo.ini", c.bytes);
        Manager()->LoadHostInfo();
        MessageBoxRecorder boxes;
        TForm* form = Execute("Flag=0");
        ASSERT_NE(form, nullptr);
        LogIn(form, 0, "a1", "pw");
        EXPECT_TRUE(boxes.Saw(c.told));
        EXPECT_EQ(server_.Connections(), 0);
    }
}

TEST_F(TradeGateDialog, CancelWhileConnectingReportsNothingAndAFailedConnectOf10053OnlyInTheStatusBar)
{
    MessageBoxRecorder boxes;
    ASSERT_NO_FATAL_FAILURE(Start("[Property]\n"));
    // A proxy that takes the connection and never answers: the connect waits until cancelled.
    plat::test::TcpListener mute;
    std::atomic<bool> accepted{false};
    std::unique_ptr<plat::TcpSocket> held;
    std::thread acceptor([&] {
        held = mute.Accept(20000);
        accepted = held != nullptr;
    });
    TForm* form = Execute("Flag=0");
    Child<QCheckBox>(form, "CheckBoxProxy")->setChecked(true);
    Child<QLineEdit>(form, "EditProxyHost")->setText("127.0.0.1");
    Child<QLineEdit>(form, "EditProxyPort")->setText(QString::number(mute.Port()));
    auto* login = Child<QPushButton>(form, "BitBtnLogin");
    LogIn(form, 1, "a1", "pw");
    ASSERT_TRUE(PumpUntil([&] { return accepted.load(); }, 20000));
    acceptor.join();
    EXPECT_EQ(login->property("tag").toInt(), 1);
    EXPECT_FALSE(Child<QWidget>(form, "PanelAccount")->isEnabled());
    const std::size_t from = heard_.size();
    QTest::mouseClick(login, Qt::LeftButton); // cancels
    ASSERT_TRUE(PumpUntil([&] { return Heard(WM_ORDERNOTICE, NoticeKind(1001, 2), from) != nullptr; }, 20000));
    EXPECT_EQ(std::get<2>(*Heard(WM_ORDERNOTICE, NoticeKind(1001, 2), from)), -1);
    ASSERT_TRUE(PumpUntil([&] { return login->property("tag").toInt() == 0; }));
    for (int i = 0; i < 20; ++i)
        plat::test::PumpEvents();
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
    EXPECT_TRUE(Child<QWidget>(form, "PanelAccount")->isEnabled());

    // A connect that failed with 10053 (aborted) reaches only the status bar; another code a box.
    Manager()->SetLastError(10053);
    SendMessage(form->Handle(), 0x8130, 0, 0);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_NE(Child<QLabel>(form, "StatusBarConnect")->text().toStdString().find("連線已被本機中止"),
              std::string::npos);
    Manager()->SetLastError(10061);
    SendMessage(form->Handle(), 0x8130, 0, 0);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Saw("主機拒絕連線"));

    // The dialog going while a connect runs takes its thread with it: nothing is posted later.
    accepted = false;
    std::thread second([&] {
        held = mute.Accept(20000);
        accepted = held != nullptr;
    });
    QTest::mouseClick(login, Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return accepted.load(); }, 20000));
    second.join();
    ASSERT_EQ(login->property("tag").toInt(), 1);
    form->Free();
    EXPECT_EQ(FindForm("FormLoginOrder"), nullptr);
    for (int i = 0; i < 20; ++i)
        plat::test::PumpEvents();
    EXPECT_EQ(boxes.Count(), 1);
}

TEST_F(TradeGateDialog, RandomHostSelectsTheFirstOfTheShuffledListAndTracesTheOrder)
{
    MessageBoxRecorder boxes;
    plat::test::DebugCapture debug;
    std::string hosts;
    for (int i = 1; i <= 6; ++i)
        hosts += "[10.0.0." + std::to_string(i) + ":2991]\nName=Host" + std::to_string(i) + "\nComp=KVT\n";
    root_.Write("Order/Config/HostInfo.ini", hosts);
    setenv("VANTORO_HOST_ORDER_SEED", "11", 1);
    ASSERT_NO_FATAL_FAILURE(Start("[Property]\nShowHost=1\nRandomHost=1\n"));
    TForm* form = Execute("Flag=0");
    unsetenv("VANTORO_HOST_ORDER_SEED");
    auto* box = Child<QComboBox>(form, "ComboBoxHost");
    ASSERT_EQ(box->count(), 6);
    const ordergate::THostOrder order = ordergate::RandomHostOrder(6, 11);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(box->itemText(i).toStdString(), "Host" + std::to_string(order.Order[std::size_t(i)] + 1));
    EXPECT_EQ(box->currentIndex(), 0);
    std::string trace = "<TradeGate.dll><RandomNum=" + std::to_string(order.Number) + ">";
    for (int i = 0; i < 6; ++i)
        trace += box->itemText(i).toStdString() + " & ";
    EXPECT_TRUE(debug.Contains(trace)) << trace;
}

TEST_F(TradeGateDialog, LostLinkTextsAndServerAddressesOncePerDay)
{
    MessageBoxRecorder boxes;
    ASSERT_NO_FATAL_FAILURE(Start("[Property]\nShowHost=1\n"));
    TForm* form = Execute("Flag=0");
    LogInAccepted(form);
    boxes.Clear();
    // A logged-in link that drops counts down to its reconnect, with the reason in the count-down
    // and no box: 10035 as BrokerLink posts it, the system's text with the code and the
    // busy-server lines, no code number; then a time-out.
    auto cause = [] {
        TForm* countDown = FindForm("FormReconnDialog");
        return countDown ? countDown->findChild<QLabel*>("LabelCause")->text().toStdString() : std::string();
    };
    SendMessage(form->Handle(), WM_ORDERNOTICE, NoticeKind(1001, 2), 10035);
    EXPECT_EQ(cause().find("(Code"), std::string::npos) << cause();
    EXPECT_NE(cause().find("伺服器忙碌中"), std::string::npos);
    SendMessage(form->Handle(), WM_ORDERNOTICE, NoticeKind(1001, 2), -2);
    EXPECT_EQ(cause(), "連線逾時。");
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
    // The user's own disconnect ends the count-down and shows nothing.
    SendMessage(form->Handle(), WM_ORDERNOTICE, NoticeKind(1001, 2), -1);
    EXPECT_TRUE(PumpUntil([] { return FindForm("FormReconnDialog") == nullptr; }, 5000));
    EXPECT_EQ(boxes.Count(), 0);
    // A link that was not logged in only tells why, in a box of its own.
    SendMessage(form->Handle(), WM_ORDERNOTICE, NoticeKind(1001, 2), 10035);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes.Last().text.find("伺服器忙碌中"), std::string::npos) << boxes.Last().text;
    EXPECT_EQ(boxes.Last().owner, HWND(0));
    EXPECT_EQ(FindForm("FormReconnDialog"), nullptr);

    // A web address the server announces opens once a day; a file address never.
    auto announce = [&](const std::string& address) {
        const std::size_t from = heard_.size();
        ASSERT_TRUE(server_.SendBody("1=8;2=2;26=" + address + ";"));
        ASSERT_TRUE(PumpUntil([&] { return Heard(WM_ORDERMESSAGE, NoticeKind(8, 2), from) != nullptr; }, 20000));
        plat::test::PumpEvents();
    };
    plat::test::DebugCapture debug;
    announce("http://news.example.com/today");
    announce("http://news.example.com/today");
    ASSERT_EQ(opened_, std::vector<std::string>{"http://news.example.com/today"});
    announce("file:///etc/passwd");
    EXPECT_EQ(opened_.size(), 1u);
    EXPECT_TRUE(debug.Contains("<TradeGate.dll><Refused address><file:///etc/passwd>"));
    // After the server closed the socket the same address opens again.
    SendMessage(form->Handle(), WM_ORDERNOTICE, NoticeKind(1001, 2), 0);
    EXPECT_TRUE(debug.Contains("<The Server Closed Socket>"));
    announce("http://news.example.com/today");
    EXPECT_EQ(opened_.size(), 2u);
}

TEST_F(TradeGateDialog, IdleLogOutAfterTheAutomaticSecondsAndYesKeepsTheLink)
{
    MessageBoxRecorder boxes;
    plat::test::DrivenClock clock;
    ASSERT_NO_FATAL_FAILURE(Start("[Property]\nShowHost=1\nLogoutWhenIdle=5\nAutoIdleLogout=30\n"));
    TForm* form = Execute("Flag=0");
    ASSERT_NE(idle_.Proc, nullptr);
    EXPECT_EQ(idle_.Seconds, 300);
    LogInAccepted(form);
    ASSERT_TRUE(OnLine());

    // No answer: at 30 seconds the link goes while the question is still open.
    bool onlineAt29 = false;
    bool offlineAt30 = false;
    {
        MessageBoxRecorder silent([&](const plat::MessageBoxInfo& info) {
            EXPECT_NE(info.text.find("5"), std::string::npos) << info.text;
            clock.Advance(29000, 1000);
            onlineAt29 = OnLine();
            clock.Advance(1000);
            offlineAt30 = PumpUntil([&] { return !OnLine(); });
            return IDNO;
        });
        idle_.Proc(300, idle_.Data);
    }
    EXPECT_TRUE(onlineAt29);
    EXPECT_TRUE(offlineAt30);

    // Yes after 29 seconds: the link stays, also when the 30 seconds pass afterwards.
    ASSERT_TRUE(PumpUntil([&] { return form->isVisible() || !OnLine(); }));
    QTest::mouseClick(Child<QPushButton>(form, "BitBtnLogin"), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([&] { return server_.LoginsAccepted() == 2 && OnLine(); }, 20000));
    MessageBoxRecorder yes([&](const plat::MessageBoxInfo&) {
        clock.Advance(29000, 1000);
        return IDYES;
    });
    idle_.Proc(300, idle_.Data);
    EXPECT_EQ(yes.Count(), 1);
    clock.Advance(2000, 1000);
    EXPECT_TRUE(OnLine());
}

TEST_F(TradeGateDialog, CertificateCheckResultLogsOutRestartsTheQuoteLogInAndOpensTheCentre)
{
    MessageBoxRecorder boxes;
    ASSERT_NO_FATAL_FAILURE(Start("[Property]\nShowHost=1\n[CertificateCenter]\nURL=https://ca.example.com/apply\n"));
    TForm* form = Execute("Flag=0");
    LogInAccepted(form);
    boxes.Clear();
    // A passed check (code -1) shows nothing.
    OrderServer::Account account = Account("5812", "A123456789", 'T');
    std::size_t from = heard_.size();
    ASSERT_TRUE(server_.PushCertResult(account, true, ""));
    ASSERT_TRUE(PumpUntil([&] { return Heard(WM_ORDERNOTICE, NoticeKind(9, 13), from) != nullptr; }, 20000));
    plat::test::PumpEvents();
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_TRUE(launches_.empty());
    EXPECT_TRUE(OnLine());

    // A failed one: logged out, PriceGate started with Flag=2 through the host, the box, the page.
    from = heard_.size();
    ASSERT_TRUE(server_.PushCertResult(account, false, "Certificate expired"));
    ASSERT_TRUE(PumpUntil([&] { return boxes.Count() > 0; }, 20000));
    ASSERT_EQ(launches_.size(), 1u);
    EXPECT_NE(launches_[0].find("CL_FILE=CustomLib\\PriceGate.dll"), std::string::npos) << launches_[0];
    EXPECT_NE(launches_[0].find("Flag=2"), std::string::npos) << launches_[0];
    TForm* quoteDialog = FindForm("FormLoginQuote");
    ASSERT_NE(quoteDialog, nullptr);
    EXPECT_TRUE(quoteDialog->isVisible());
    EXPECT_TRUE(PumpUntil([&] { return !OnLine(); }));
    const plat::MessageBoxInfo box = boxes.Shown()[0];
    EXPECT_EQ(box.text.rfind("憑證驗證錯誤，已斷線登出。\r\n\r\n帳號：(證券)5812-A123456789 ", 0), 0u) << box.text;
    EXPECT_NE(box.text.find("\r\n訊息：Certificate expired"), std::string::npos) << box.text;
    EXPECT_NE(box.caption.find(" － 下單登入憑證檢查"), std::string::npos);
    EXPECT_EQ(box.owner, HWND(0));
    EXPECT_EQ(opened_, std::vector<std::string>{"https://ca.example.com/apply"});
}

TEST_F(TradeGateDialog, NoValidCertificateCountsDownAndClosesTheApplication)
{
    MessageBoxRecorder boxes;
    plat::test::DrivenClock clock;
    ASSERT_NO_FATAL_FAILURE(Start("[Property]\nShowHost=1\nShowFirstAcctCertError=1\n",
                                  "[System]\nBrokerName=KVT\n[Property]\nUseCertificate=1\nCheckSignature=1\n"));
    TForm* form = Execute("Flag=0");
    LogInAccepted(form);
    // BrokerLink's review found no signature for the account: the notice with its message.
    ASSERT_TRUE(PumpUntil([&] { return FindForm("FormCertErrorNotify") != nullptr; }, 20000));
    TForm* notice = FindForm("FormCertErrorNotify");
    ASSERT_TRUE(notice->isVisible());
    ASSERT_EQ(launches_.size(), 1u);
    EXPECT_NE(launches_[0].find("Flag=2"), std::string::npos);
    auto* memo = Child<QPlainTextEdit>(notice, "MemoCertError");
    const QString first = memo->toPlainText();
    EXPECT_TRUE(first.endsWith("電腦中無有效憑證。請點選「憑證專區」，申請憑證。")) << first.toStdString();
    auto* exit = Child<QPushButton>(notice, "ButtonExit");
    clock.Advance(1000);
    EXPECT_EQ(exit->text(), "關閉離開(99秒)");
    clock.Advance(49000, 1000);
    EXPECT_EQ(exit->text(), "關閉離開(50秒)");
    Shot(notice, "tradegate-certificate.png");

    // A second notice refills the memo and keeps the count-down.
    const auto* seen = Heard(WM_ORDERNOTICE, NoticeKind(9, 103));
    ASSERT_NE(seen, nullptr);
    SendMessage(form->Handle(), WM_ORDERNOTICE, NoticeKind(9, 103), std::get<2>(*seen));
    EXPECT_EQ(FindForm("FormCertErrorNotify"), notice);
    EXPECT_EQ(memo->toPlainText(), first);
    clock.Advance(1000);
    EXPECT_EQ(exit->text(), "關閉離開(49秒)");

    // At the 100th tick: 00 seconds, the notice goes and the host is asked to close.
    clock.Advance(48000, 1000);
    EXPECT_EQ(exit->text(), "關閉離開(01秒)");
    EXPECT_TRUE(functions_.empty());
    clock.Advance(1000);
    EXPECT_TRUE(PumpUntil([&] { return FindForm("FormCertErrorNotify") == nullptr; }));
    ASSERT_EQ(functions_.size(), 1u);
    EXPECT_EQ(functions_[0].substr(0, 2), "2:");
    EXPECT_NE(functions_[0].find("NoConfirm=1"), std::string::npos);
}

// The same review with the account's certificate in the user's store: the trial signs, the signed
// confirmation of the first account reaches the server and verifies there, and the log-in shows
// no notice, starts nothing and stays on line.
TEST_F(TradeGateDialog, AValidCertificateSignsTheReviewAndShowsNoNotice)
{
    MessageBoxRecorder boxes;
    const std::string data = root_.Path() + "userdata";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    plat::test::CertFixture certs(root_.Path() + "ca");
    ASSERT_TRUE(certs.Ok());
    ASSERT_TRUE(certs.Add(data + "/vantoro/certstore/My/", {"mine.pem", "/C=TW/O=Vantoro/OU=證券部/CN=A123456789"}));
    root_.Write("Order/Config/CertOptDef.ini", "[SignOption]\nDefaultUnit=" + plat::Utf8ToCp950("證券部") + "\n");
    ASSERT_NO_FATAL_FAILURE(Start("[Property]\nShowHost=1\nShowFirstAcctCertError=1\n",
                                  "[System]\nBrokerName=KVT\n[Property]\nUseCertificate=11\nCheckSignature=1\n"));
    TForm* form = Execute("Flag=0");
    LogInAccepted(form);
    // A copy: Received() answers a copy of the server's list.
    const auto confirmation = [&]() -> std::optional<OrderServer::Inbound> {
        for (const OrderServer::Inbound& in : server_.Received())
            if (in.body.rfind("1=9;2=13;", 0) == 0)
                return in;
        return std::nullopt;
    };
    const bool sent = PumpUntil([&] { return confirmation().has_value(); }, 20000);
    unsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(sent) << (boxes.Count() ? boxes.Last().text : std::string("no box"));
    const std::optional<OrderServer::Inbound> in = confirmation();
    EXPECT_TRUE(in->isSigned) << in->body;
    EXPECT_TRUE(in->signatureOk) << in->body;
    plat::test::PumpEvents();
    EXPECT_EQ(FindForm("FormCertErrorNotify"), nullptr);
    EXPECT_EQ(boxes.Count(), 0) << boxes.Last().text;
    EXPECT_TRUE(launches_.empty());
    EXPECT_TRUE(OnLine());
}

TEST_F(TradeGateDialog, ServerMessageWindowCollectsTextsNewestLastAndStartsAnewAfterEscape)
{
    MessageBoxRecorder boxes;
    ASSERT_NO_FATAL_FAILURE(Start("[Property]\nShowHost=1\n"));
    TForm* form = Execute("Flag=0");
    LogInAccepted(form);
    // Two texts of the server, kept by BrokerLink (announced as addresses, which are not web
    // addresses and open nothing); shown as BrokerLink posts category 8 function 7.
    std::vector<LPARAM> numbers;
    for (const char* text : {"Order time differs from the server time", "Second notice"}) {
        const std::size_t from = heard_.size();
        ASSERT_TRUE(server_.SendBody(std::string("1=8;2=2;26=") + text + ";"));
        ASSERT_TRUE(PumpUntil([&] { return Heard(WM_ORDERMESSAGE, NoticeKind(8, 2), from) != nullptr; }, 20000));
        numbers.push_back(std::get<2>(*Heard(WM_ORDERMESSAGE, NoticeKind(8, 2), from)));
    }
    SendMessage(form->Handle(), WM_ORDERMESSAGE, NoticeKind(8, 7), numbers[0]);
    SendMessage(form->Handle(), WM_ORDERMESSAGE, NoticeKind(8, 7), numbers[1]);
    TForm* window = FindForm("FormServerMessage");
    ASSERT_NE(window, nullptr);
    auto* memo = Child<QPlainTextEdit>(window, "MemoMessage");
    const QStringList lines = memo->toPlainText().split('\n');
    ASSERT_GE(lines.size(), 5);
    EXPECT_TRUE(lines[0].startsWith("<<") && lines[0].endsWith(">>")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "Order time differs from the server time");
    EXPECT_EQ(lines[2], "");
    EXPECT_TRUE(lines[3].startsWith("<<")) << lines[3].toStdString();
    EXPECT_EQ(lines[4], "Second notice");
    // It grows with the texts up to 15 lines, and never shrinks.
    int height = window->height();
    for (int i = 0; i < 8; ++i) {
        SendMessage(form->Handle(), WM_ORDERMESSAGE, NoticeKind(8, 7), numbers[1]);
        EXPECT_GE(window->height(), height);
        if (memo->document()->blockCount() < 15)
            height = window->height();
    }
    const int grown = window->height();
    EXPECT_GT(grown, 200);
    SendMessage(form->Handle(), WM_ORDERMESSAGE, NoticeKind(8, 7), numbers[1]);
    EXPECT_EQ(window->height(), grown);
    Shot(window, "tradegate-servermessage.png");
    QTest::keyClick(window, Qt::Key_Escape);
    ASSERT_TRUE(PumpUntil([&] { return FindForm("FormServerMessage") == nullptr; }));
    SendMessage(form->Handle(), WM_ORDERMESSAGE, NoticeKind(8, 7), numbers[1]);
    window = FindForm("FormServerMessage");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Child<QPlainTextEdit>(window, "MemoMessage")->toPlainText().split('\n').size(), 4);
}

TEST_F(TradeGateDialog, ReferenceDataListProgressTimersAndUserClose)
{
    MessageBoxRecorder boxes;
    plat::test::DrivenClock clock;
    ASSERT_NO_FATAL_FAILURE(Start("[Property]\n"));
    TForm* form = Execute("Flag=101");
    TForm* list = FindForm("FormRequestOrderData");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    auto* grid = Child<TAdvStringGrid>(list, "AdvColumnGrid1");
    // Symbols do not come from the order server: the two rows of categories and field references.
    ASSERT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Cells(1, 1), "交易所類別");
    EXPECT_EQ(grid->Cells(1, 2), "欄位對照表"); // whole: a UTF-8 name is never cut by the double-byte rule
    // Off line an update only says so.
    QTest::mouseClick(Child<QPushButton>(list, "ButtonUpdateAll"), Qt::LeftButton);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_TRUE(boxes.Saw("下單主機尚未連線"));

    // Arrivals: 40 show two ">", the 300th empties the progress.
    for (int i = 0; i < 40; ++i)
        SendMessage(form->Handle(), WM_ORDERNOTICE, NoticeKind(2, 25), 0);
    EXPECT_EQ(grid->Cells(2, 1), "接收中>>");
    for (int i = 40; i < 300; ++i)
        SendMessage(form->Handle(), WM_ORDERNOTICE, NoticeKind(2, 25), 0);
    EXPECT_EQ(grid->Cells(2, 1), "接收中");
    SendMessage(form->Handle(), WM_ORDERNOTICE, NoticeKind(2, 25), -1);
    EXPECT_EQ(grid->Cells(2, 1).rfind("完成 (", 0), 0u) << grid->Cells(2, 1);
    Shot(list, "tradegate-requestdata.png");

    // Closed by the user, the list does not close itself once it is shown again.
    QTest::mouseClick(Child<QPushButton>(list, "ButtonClose"), Qt::LeftButton);
    EXPECT_FALSE(list->isVisible());
    SendMessage(form->Handle(), WM_ORDERNOTICE, NoticeKind(2, 26), 0);
    EXPECT_TRUE(list->isVisible());
    SendMessage(form->Handle(), WM_ORDERNOTICE, NoticeKind(2, 26), -1);
    clock.Advance(2000, 1000);
    EXPECT_TRUE(list->isVisible());

    // On line, an update of all clears that: nothing arrives, so after 10 s both rows failed, and
    // a second later the list closes.
    Manager()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
    ASSERT_TRUE(OnLine());
    QTest::mouseClick(Child<QPushButton>(list, "ButtonUpdateAll"), Qt::LeftButton);
    EXPECT_EQ(grid->Cells(2, 1), "已要求");
    clock.Advance(9000, 1000);
    EXPECT_EQ(grid->Cells(2, 2), "已要求");
    clock.Advance(1000);
    EXPECT_EQ(grid->Cells(2, 1), "逾時(0x00190002)");
    EXPECT_EQ(grid->Cells(2, 2), "逾時(0x001A0002)");
    clock.Advance(1000);
    EXPECT_FALSE(list->isVisible());
}

TEST_F(TradeGateDialog, SignOnWithTheQuoteAccountFillsTheChoicesAndAsksForTheClearedPassword)
{
    MessageBoxRecorder boxes;
    // The quote account: company Q9R4, branch 5812, single sign-on allowed (token 16 "Y").
    plat::test::QuoteLoginScript quoteScript;
    quoteScript.acceptance = "0,1,c,d,2,3,4,GOLD,20240115,5,6,L,M,N,T15,Y,1,upgrd=7";
    plat::test::QuoteServer quoteServer;
    quoteServer.ServeLogins(quoteScript);
    root_.Write("Order/Config/HostInfo.ini",
                "[127.0.0.1:" + std::to_string(server_.Port()) +
                    "]\nName=Loopback\nComp=Q9R4\n[127.0.0.2:1]\nName=Other\nComp=KVT\n");
    root_.Write("Order/Config/BranchTable.ini", "[Q9R4]\n5811=T,East,1,\n5812=T,Main,2,\n");
    ASSERT_NO_FATAL_FAILURE(Start("[Property]\nShowHost=1\nLoginType=2\n"));
    HMODULE price = LoadLibrary((root_.Path() + "CommonLib/PriceLink.so").c_str());
    ASSERT_TRUE(price);
    Fn<void(HWND)>(price, "SetParentHandle")(parent_);
    Fn<void(HWND)>(price, "OpenAcctInfo")(parent_); // the log-in's acceptance is announced to it
    Fn<void()>(price, "Execute")();
    auto* quoteLink = Fn<TConnectManager*()>(price, "Connecter")();
    ASSERT_NE(quoteLink, nullptr);
    quoteLink->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(quoteServer.Port()));
    ASSERT_TRUE(quoteLink->Connected());
    records::TQuoteLoginRecord quoteLogin{};
    records::PutField(quoteLogin.UserId, "user01");
    records::PutField(quoteLogin.Password, "pw123");
    records::PutField(quoteLogin.Software, "SW01");
    records::PutField(quoteLogin.Company, "Q9R4");
    records::PutField(quoteLogin.Branch, "5812");
    ASSERT_EQ(Fn<std::int32_t(const records::TQuoteLoginRecord*)>(price, "LoginServer")(&quoteLogin), 0);
    auto accountInfo = Fn<records::TQuoteLoginRecord*()>(price, "QuoteAccountInfo");
    // The link fills the account and then announces the acceptance.
    ASSERT_TRUE(PumpUntil([&] { return quoteAccepted_ > 0; }, 20000));
    auto* info = reinterpret_cast<const records::TQuoteAccountInfo*>(accountInfo());
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->Text16[0], 'Y');

    TForm* form = Execute("Flag=4");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Child<QComboBox>(form, "ComboBoxHost")->currentText(), "Loopback");
    EXPECT_EQ(Child<QComboBox>(form, "ComboBoxCompany")->currentText(), "5812 Main");
    EXPECT_EQ(Child<QComboBox>(form, "ComboBoxAcctType")->currentText(), "證券帳號");
    EXPECT_EQ(Child<QLineEdit>(form, "EditUsername")->text(), "USER01");
    // PriceLink keeps the account without its password: the log-in asks for it.
    EXPECT_TRUE(boxes.Saw("請輸入下單密碼"));
    EXPECT_EQ(form->focusWidget(), Child<QLineEdit>(form, "EditPassword"));
    EXPECT_EQ(server_.Connections(), 0);

    // With the order link on line, Flag 4 does nothing.
    Manager()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
    ASSERT_TRUE(OnLine());
    Child<QLineEdit>(form, "EditUsername")->setText("other");
    const int shown = boxes.Count();
    Execute("Flag=4");
    EXPECT_EQ(Child<QLineEdit>(form, "EditUsername")->text(), "other");
    EXPECT_EQ(boxes.Count(), shown);
}

TEST_F(TradeGateDialog, TrayMenuCommandAndDefaultSettingsOfTheApplicationRoot)
{
    MessageBoxRecorder boxes;
    for (const char* file : {"System/TrayIconMenu.ini", "CustomLib/TradeGate_System.ini"})
        root_.Write(file, ReadAll(std::string(VANTORO_APPDATA) + file));
    const std::string defaults = root_.Read("CustomLib/TradeGate_System.ini");
    ASSERT_FALSE(defaults.empty());
    ASSERT_NO_FATAL_FAILURE(Start(defaults));
    // The tray menu's item that runs TradeGate, with the data the host hands to Execute.
    const TMemIniFile menu(root_.Path() + "System/TrayIconMenu.ini");
    TStringList items;
    menu.ReadSectionValues("MainMenu", &items);
    std::string section;
    for (int i = 0; i < items.Count(); ++i)
        if (menu.ReadString(items.Names(i), "CL_FILE", "") == "CustomLib\\TradeGate.dll")
            section = items.Names(i);
    ASSERT_FALSE(section.empty());
    EXPECT_EQ(menu.ReadString("MainMenu", section, ""), "下單登入");
    EXPECT_EQ(menu.ReadInteger(section, "apfn", 0), 99999);
    const std::string data = "Flag=" + menu.ReadString(section, "Flag", "") + "&";
    TForm* form = Execute(data.c_str());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    // The defaults: every account type, the host panel hidden, no idle question registered.
    EXPECT_EQ(Child<QComboBox>(form, "ComboBoxAcctType")->count(), 6);
    EXPECT_FALSE(Child<QWidget>(form, "PanelHost")->isVisible());
    EXPECT_FALSE(Child<QWidget>(form, "LabelForgetPassword")->isVisible());
    EXPECT_EQ(idle_.Proc, nullptr);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(TradeGateDialog, LogOutQuestionOfFlagTwoAndThePanelKeys)
{
    MessageBoxRecorder boxes(IDNO);
    ASSERT_NO_FATAL_FAILURE(Start("[Property]\nLogoutWarn=1\n"));
    // Flag 2 asks first; No leaves everything as it is.
    TForm* form = Execute("Flag=2");
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().flags & MB_TYPEMASK, UINT(MB_YESNO));
    EXPECT_FALSE(form->isVisible());
    boxes.AnswerNext({IDYES});
    Execute("Flag=2");
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(form->isVisible());

    // F7, F8 and F9 show or hide the host, port and company panels; the height follows.
    auto* host = Child<QWidget>(form, "PanelHost");
    auto* port = Child<QWidget>(form, "PanelPort");
    auto* company = Child<QWidget>(form, "PanelCompany");
    ASSERT_TRUE(host->isHidden() && port->isHidden() && !company->isHidden());
    const int height = form->height();
    QTest::keyClick(form, Qt::Key_F7);
    QTest::keyClick(form, Qt::Key_F8);
    QTest::keyClick(form, Qt::Key_F9);
    EXPECT_FALSE(host->isHidden());
    EXPECT_FALSE(port->isHidden());
    EXPECT_TRUE(company->isHidden());
    EXPECT_EQ(form->height(), height + 30 + 30 - 55);
    Shot(form, "tradegate-panels.png");
    QTest::keyClick(form, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(TradeGateDialog, TheSavedIdStandsInTheDialogBeforeItTakesInput)
{
    ASSERT_NO_FATAL_FAILURE(Start("[Property]\nShowHost=1\n"));
    TForm* form = Execute("Flag=0");
    LogInAccepted(form);
    form->Free();
    plat::test::PumpEvents();
    // A new dialog of the same root: the saved ID is there when it shows, and what the user
    // types at once stays.
    form = Execute("Flag=0");
    ASSERT_TRUE(form->isVisible());
    auto* user = Child<QLineEdit>(form, "EditUsername");
    EXPECT_EQ(user->text(), "A123456789");
    user->setFocus();
    user->selectAll();
    QTest::keyClicks(user, "b22");
    plat::test::PumpEvents();
    plat::test::PumpEvents();
    EXPECT_EQ(user->text(), "b22");
}

} // namespace formloginorder_test
