// The certificate file dialog inside the real BrokerLink, logged in to the loopback test order
// server with the file-based signing type 6 pushed: paths from a chosen folder and from the
// default template, the test signature with a fixture PKCS#12 and a wrong password, the
// two-factor confirmation that drops the link and confirms the same log-in by itself, moving to
// another account of the same identity, the password kept out of every file, and the
// information pane. The dialog's picture is saved beside the tests.
#include "order/brokerlink/windows/formcertfile.h"
#include "order/brokerlink/orderfiles.h"
#include "order/brokerlink/signerrortexts.h"

#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/folders.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/desktopstate.h"
#include "platform/web/webview.h"
#include "testsupport/certfixtures.h"
#include "testsupport/orderlinkfixture.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace formcertfile_test {

using plat::test::CertFixture;
using plat::test::MessageBoxRecorder;
using plat::test::OrderServer;
using plat::test::PumpEvents;
using plat::test::PumpUntil;

namespace {

constexpr const char* kPassword = "Qz7-cert-pass";

std::string ShotPath(const std::string& name)
{
    return QCoreApplication::applicationDirPath().toStdString() + "/" + name;
}

QWidget* Dialog()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "FormCertFile")
            return w;
    return nullptr;
}

template <class T>
T* Child(const char* name)
{
    QWidget* d = Dialog();
    return d ? d->findChild<T*>(name) : nullptr;
}

std::string TextOf(const char* name)
{
    if (auto* e = Child<QLineEdit>(name))
        return e->text().toStdString();
    if (auto* l = Child<QLabel>(name))
        return l->text().toStdString();
    return "<none>";
}

void Click(const char* name)
{
    auto* b = Child<QPushButton>(name);
    ASSERT_NE(b, nullptr) << name;
    b->click();
}

// Whether any file under the folder holds the text.
bool AnyFileHolds(const std::string& folder, const std::string& text)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() == ".so")
            continue;
        std::ifstream in(it->path(), std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), {});
        if (content.find(text) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

class CertFileDialog : public ::testing::Test, protected plat::test::OrderLinkFixture {
protected:
    void SetUp() override
    {
        plat::TWebView::SetDefaultEngine(plat::TWebView::Engine::Recording);
        plat::SetUrlOpener([this](const std::string& url) {
            opened_.push_back(url);
            return true;
        });
        ASSERT_TRUE(Root.CopyFromBuildRoot("CommonLib/BrokerLink.so"));
        ASSERT_TRUE(Root.CopyFromBuildRoot(std::string("CommonLib/") + BrokerWindowLibraryName));
        ASSERT_TRUE(Root.CopyFromBuildRoot("CommonLib/TongueBox.so"));
        Root.CopyFromBuildRoot("Language");
        folder_ = Root.Path() + "certs";
        ca_ = std::make_unique<CertFixture>(Root.Path() + "ca/");
        ASSERT_TRUE(ca_->Ok());
        ASSERT_TRUE(ca_->Add(folder_ + "/",
                             {"certsig.p12", "/C=TW/O=Test/OU=Unit/CN=A123456789", "20240101000000Z", "20991231235959Z",
                              true, kPassword, false}));
    }
    void TearDown() override
    {
        if (QWidget* d = Dialog())
            d->hide();
        // The folder chooser frees itself later: before its library goes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CloseOrderLink();
        plat::SetUrlOpener({});
        plat::TWebView::SetDefaultEngine(plat::TWebView::Engine::Auto);
    }

    // The link with signing type 6 from the settings and from the server, logged in by account
    // 1234567 (and the further accounts of the same identity).
    void Start(const std::string& certOptDef, const std::string& property = "",
               const std::vector<const char*>& more = {}, bool pushType = true)
    {
        WriteOrderSettings(Root);
        Root.Write("Order/Config/System.ini",
                   "[System]\nBrokerName=KVT\n[Property]\nUseOrderSymbols=1\nUseCertificate=6\n" + property);
        Root.Write("Order/Config/CertOptDef.ini", certOptDef);
        ASSERT_NO_FATAL_FAILURE(ConnectOrderLink(Root));
        std::vector<OrderServer::Account> accounts{AccountOf('T', "1234567")};
        for (const char* number : more)
            accounts.push_back(AccountOf('T', number));
        server_.AcceptLogin({'T', "9A95", "1234567", "", "pw1", accounts, 0, ""});
        records::TOrderLoginRecord login{};
        std::strcpy(login.CompanyCode, "9A95");
        std::strcpy(login.AccountNo, "1234567");
        std::strcpy(login.Password, "pw1");
        login.LoginKind = 'T';
        ASSERT_EQ(brokerlink::LoginOrderServer(&login), 1);
        ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > 0; }));
        // The type is taken before anything the server sends after it. (A two-factor check
        // drops the link after the log-in: the type of the settings holds then.)
        if (!pushType)
            return;
        ASSERT_TRUE(server_.PushSignerType(6));
        ASSERT_NO_FATAL_FAILURE(PushList(2, 10, {{{69, "1"}, {48, "T"}, {4, "9A95"}, {61, "HQ"}, {67, "1"}}}));
    }

    static records::AccountRecord* Account(const char* number)
    {
        records::AccountHeader key{};
        std::strcpy(key.BranchCode, "9A95");
        std::strcpy(key.AccountNo, number);
        key.AccountType = 'T';
        return brokerlink::OrderAccount(&key);
    }

    // Runs steps inside the folder chooser's modal loop once it is up.
    void WhenChooserShown(std::function<void(QWidget*)> steps)
    {
        QTimer::singleShot(0, [this, steps] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == "PathSelect" && w->isVisible()) {
                    steps(w);
                    return;
                }
            WhenChooserShown(steps);
        });
    }

    plat::TWebView* Pane() { return dynamic_cast<plat::TWebView*>(Child<QWidget>("WebBrowser1")); }

    plat::test::TempAppRoot Root;
    std::string folder_;
    std::unique_ptr<CertFixture> ca_;
    std::vector<std::string> opened_;
};

TEST_F(CertFileDialog, PathsComeFromTheChosenFolderAndFromTheDefaultTemplate)
{
    ASSERT_NO_FATAL_FAILURE(Start("[FileOption]\nCertFileName=certsig.p12\nDefaultPath=<CSIDL5>\\ekey\\<5>\n"));
    records::AccountRecord* a = Account("1234567");
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(brokerlink::ShowCertFileSetup(a, 0), 0);
    ASSERT_TRUE(PumpUntil([] { return Dialog() && Dialog()->isVisible(); }));
    EXPECT_EQ(Dialog()->width(), 624);
    EXPECT_EQ(TextOf("Edit1"), plat::ShellFolder(5) + "ekey/1234567/certsig.p12");
    EXPECT_EQ(records::FieldString(a->CertFile), plat::ShellFolder(5) + "ekey/1234567/certsig.p12");
    EXPECT_TRUE(Child<QWidget>("Panel3")->isHidden()) << "no account list was given";

    WhenChooserShown([this](QWidget* chooser) {
        chooser->findChild<QLineEdit*>("Edit1")->setText(QString::fromStdString(folder_));
        chooser->findChild<QPushButton*>("Button1")->click();
    });
    Click("Button3");
    EXPECT_EQ(TextOf("Edit1"), folder_ + "/certsig.p12");
    EXPECT_EQ(records::FieldString(a->CertFile), folder_ + "/certsig.p12");

    // The password box holds what the account record holds: 19 characters.
    QLineEdit* password = Child<QLineEdit>("Edit2");
    password->clear();
    QTest::keyClicks(password, "abcdefghijklmnopqrstuvwxy");
    EXPECT_EQ(password->text().size(), 19);
}

TEST_F(CertFileDialog, CheckSignsWithTheFileAndAWrongPasswordShowsTheTypesText)
{
    ASSERT_NO_FATAL_FAILURE(Start("[FileOption]\nCertFileName=certsig.p12\n"));
    records::AccountRecord* a = Account("1234567");
    ASSERT_NE(a, nullptr);
    records::PutField(a->CertFile, folder_ + "/certsig.p12");
    brokerlink::ShowCertFileSetup(a, 0);
    ASSERT_TRUE(PumpUntil([] { return Dialog() && Dialog()->isVisible(); }));
    ASSERT_EQ(Child<QPushButton>("Button4")->text().toStdString(), "檢查憑證");
    MessageBoxRecorder boxes(IDOK);
    Child<QLineEdit>("Edit2")->setText(kPassword);
    Click("Button4");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "憑證測試成功。");
    EXPECT_EQ(boxes.Last().caption, "憑證");

    Child<QLineEdit>("Edit2")->setText("wrong");
    Click("Button4");
    ASSERT_EQ(boxes.Count(), 2);
    std::string expected;
    signtexts::TableText(6, 8207, expected);
    ASSERT_FALSE(expected.empty());
    EXPECT_NE(boxes.Last().text.find(expected), std::string::npos) << boxes.Last().text;
    EXPECT_TRUE(Dialog()->isVisible());

    // A path the account record cannot hold is refused, never cut.
    const std::string longFolder = folder_ + "/" + std::string(130, 'x');
    std::filesystem::create_directories(longFolder);
    WhenChooserShown([&](QWidget* chooser) {
        chooser->findChild<QLineEdit*>("Edit1")->setText(QString::fromStdString(longFolder));
        chooser->findChild<QPushButton*>("Button1")->click();
    });
    Click("Button3");
    EXPECT_TRUE(boxes.Saw("127"));
    EXPECT_EQ(records::FieldString(a->CertFile), folder_ + "/certsig.p12");
}

TEST_F(CertFileDialog, TwoFactorDropsTheLinkUntilConfirmedAndTheSameLogInConfirmsAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(Start("[FileOption]\nVerifyAcctCert=1\nShowSavePassword=1\nCertFileName=certsig.p12\n"
                                  "DefaultPath=" +
                                      folder_ + "\n",
                                  "PromptCertFileImport=1\n", {}, false));
    // After the log-in the dialog asks for the certificate and the link is dropped meanwhile.
    ASSERT_TRUE(PumpUntil([] { return Dialog() && Dialog()->isVisible(); }));
    EXPECT_FALSE(Child<QLabel>("LabelVerifyCert")->isHidden());
    EXPECT_EQ(Child<QLabel>("LabelVerifyCert")->text().toStdString(), "(雙因子驗證)");
    ASSERT_TRUE(PumpUntil([&] { return !server_.ClientConnected(); }));
    EXPECT_EQ(TextOf("Edit1"), folder_ + "/certsig.p12");

    // Registered with the order link for the confirmation.
    const int before = Count(NoticeKind(1001, 1), 1);
    MessageBoxRecorder boxes(IDOK);
    Child<QCheckBox>("CheckBoxSavePasswd")->click();
    EXPECT_FALSE(Child<QPushButton>("Button2")->isEnabled()) << "cancel is locked once the box changed";
    Child<QLineEdit>("Edit2")->setText(kPassword);
    Click("Button1");
    EXPECT_TRUE(boxes.Saw("憑證檢查完成。"));
    EXPECT_FALSE(Dialog()->isVisible());
    EXPECT_TRUE(Child<QLabel>("LabelVerifyCert")->isHidden());
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(1001, 1), 1) == before + 1; }));

    // The link comes back and the same log-in is made again: the dialog confirms by itself, the
    // link stays, and a showing asked for then says it confirmed.
    const int connects = Count(NoticeKind(1001, 1), 0);
    brokerlink::Connecter()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server_.Port()));
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(1001, 1), 0) > connects && server_.ClientConnected(); }));
    const int lists = Count(NoticeKind(9, 1), -1);
    records::TOrderLoginRecord login{};
    std::strcpy(login.CompanyCode, "9A95");
    std::strcpy(login.AccountNo, "1234567");
    std::strcpy(login.Password, "pw1");
    login.LoginKind = 'T';
    ASSERT_EQ(brokerlink::LoginOrderServer(&login), 1);
    ASSERT_TRUE(PumpUntil([&] { return Count(NoticeKind(9, 1), -1) > lists; }));
    records::AccountRecord* a = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (a = Account("1234567")) != nullptr; }));
    EXPECT_FALSE(Dialog()->isVisible());
    EXPECT_TRUE(server_.ClientConnected());
    EXPECT_EQ(brokerlink::ShowCertFileSetup(a, 1), 1);
    EXPECT_FALSE(Dialog()->isVisible());
    EXPECT_TRUE(server_.ClientConnected());
    EXPECT_EQ(records::FieldString(a->CertFile), folder_ + "/certsig.p12");

    // The password went to the protected store: no file of the root holds it in the clear.
    const std::string info = Root.Path() + "Order/Config/CertFileInfo.dat";
    ASSERT_TRUE(std::filesystem::exists(info));
    std::vector<records::CertFileRecord> entries;
    std::string problem;
    ASSERT_TRUE(LoadCertFileInfo(info, entries, problem)) << problem;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(records::FieldString(entries[0].CertPassword), kPassword) << "kept, as the box asked";
    EXPECT_FALSE(AnyFileHolds(Root.Path(), kPassword));
    EXPECT_FALSE(AnyFileHolds(Root.Path() + "userconfig", kPassword));
}

TEST_F(CertFileDialog, ConfirmingMovesToAnotherAccountOfTheSameIdentityNotSignedYet)
{
    // The pane as a desktop without the web engine shows it: the page's address, for the picture.
    plat::TWebView::SetDefaultEngine(plat::TWebView::Engine::Fallback);
    ASSERT_NO_FATAL_FAILURE(Start("[FileOption]\nCertFileName=certsig.p12\nDefaultPath=" + folder_ +
                                      "\n"
                                      "CustomURL=https://ca.example/info\n[FileOption01]\nname=申請憑證\n"
                                      "url=https://ca.example/apply\nidno=$5\nchecksum=\n",
                                  "", {"7654321"}));
    records::AccountRecord* first = Account("1234567");
    records::AccountRecord* second = Account("7654321");
    ASSERT_TRUE(first && second);
    brokerlink::ShowCertFileSetup(first, 1);
    ASSERT_TRUE(PumpUntil([] { return Dialog() && Dialog()->isVisible(); }));
    auto* grid = dynamic_cast<TAdvStringGrid*>(Child<QWidget>("AdvColumnGrid1"));
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(Child<QWidget>("Panel3")->isHidden());
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Cells(1, 0), "憑證路徑");
    // One row an account, in the link's order.
    auto rowOf = [grid](const char* number) {
        for (int r = 1; r < grid->RowCount(); ++r)
            if (grid->Cells(0, r).find(number) != std::string::npos)
                return r;
        return -1;
    };
    ASSERT_GT(rowOf("7654321"), 0);
    ASSERT_GT(rowOf("1234567"), 0);
    EXPECT_EQ(grid->Row(), rowOf("1234567"));

    // The information pane shows the https page; the option button opens its page with the query.
    ASSERT_NE(Pane(), nullptr);
    EXPECT_FALSE(Child<QWidget>("Panel4")->isHidden());
    EXPECT_EQ(Pane()->LocationURL(), "https://ca.example/info");
    EXPECT_FALSE(Child<QPushButton>("ButtonCertOpt01")->isHidden());
    Click("ButtonCertOpt01");
    EXPECT_EQ(opened_, std::vector<std::string>{"https://ca.example/apply?idno=1234567&checksum=0"});

    Child<QLineEdit>("Edit2")->setText(kPassword);
    Dialog()->grab().save(QString::fromStdString(ShotPath("formcertfile.png")));
    MessageBoxRecorder boxes(IDOK);
    Click("Button1");
    // The second account shares the identity and has not signed yet: the dialog stays for it.
    EXPECT_TRUE(Dialog()->isVisible());
    EXPECT_NE(TextOf("LabelAccount").find("7654321"), std::string::npos) << TextOf("LabelAccount");
    EXPECT_EQ(grid->Row(), rowOf("7654321"));
    Child<QLineEdit>("Edit2")->setText(kPassword);
    Click("Button1");
    EXPECT_FALSE(Dialog()->isVisible()) << "both accounts have signed";
    EXPECT_EQ(records::FieldString(second->CertFile), folder_ + "/certsig.p12");
    // Without the remember box the file keeps the paths and no password at all.
    std::vector<records::CertFileRecord> entries;
    std::string problem;
    ASSERT_TRUE(LoadCertFileInfo(Root.Path() + "Order/Config/CertFileInfo.dat", entries, problem)) << problem;
    ASSERT_EQ(entries.size(), 2u);
    for (const records::CertFileRecord& e : entries) {
        EXPECT_EQ(records::FieldString(e.CertFile), folder_ + "/certsig.p12");
        EXPECT_EQ(records::FieldString(e.CertPassword), "");
    }
}

// The path proposed from DefaultPath, for an account and without one: shell folders, the
// account's fields, Windows drives on this desktop, and the certificate file name appended.
TEST(CertFileDefaultPath, PlaceholdersDrivesAndTheFileName)
{
    plat::test::TempAppRoot root;
    records::AccountRecord a{};
    records::PutField(a.BranchCode, "9A95");
    records::PutField(a.AccountNo, "1234567");
    records::PutField(a.UserId, "A123456789");
    a.AccountType = 'T';
    std::string home = plat::HomeFolder();
    if (home.size() > 1 && home.back() == '/')
        home.pop_back();
    struct Case {
        const char* defaultPath;
        const char* fileName;
        bool withAccount;
        std::string path;
    } cases[] = {
        {"<CSIDL5>\\ekey\\<5>", "certsig.p12", true, plat::ShellFolder(5) + "ekey/1234567/certsig.p12"},
        {"C:", "certsig.p12", true, home + "/certsig.p12"},
        {"C:\\ekey", "certsig.p12", true, home + "/ekey/certsig.p12"},
        {"C:\\ekey\\<4>_<28>_<48>\\", "", true, home + "/ekey/9A95_A123456789_T/"},
        {"<CSIDL40>\\<99>x\\certsig.p12", "certsig.p12", true, plat::ShellFolder(40) + "x/certsig.p12"},
        {"<CSIDL5>\\<5>", "", false, plat::ShellFolder(5) + "cseq"},
        {"", "", true, home},
    };
    for (const Case& c : cases) {
        root.Write("Order/Config/CertOptDef.ini",
                   std::string("[FileOption]\nDefaultPath=") + c.defaultPath + "\nCertFileName=" + c.fileName + "\n");
        TFormCertFile form(nullptr, TCertFormServices{});
        form.SetRootPath(root.Path() + "Order");
        EXPECT_EQ(form.BuildDefaultPath(c.withAccount ? &a : nullptr), c.path) << c.defaultPath;
    }
}

// The pane's page named in the settings: a page file inside the order folder, never one outside.
struct PaneCase {
    const char* name;
    const char* customUrl;
    const char* loaded; // under the root; empty: nothing but about:blank
};
const PaneCase kPaneCases[] = {
    {"ParentFolder", "../secret.html", ""},
    {"ParentFolderBackslash", "..\\secret.html", ""},
    {"PageInside", "help/cert.html", "Order/help/cert.html"},
    {"PageInsideBackslash", "help\\cert.html", "Order/help/cert.html"},
};

void PrintTo(const PaneCase& c, std::ostream* os)
{
    *os << c.name;
}

class CertFilePane : public CertFileDialog, public ::testing::WithParamInterface<PaneCase> { };

TEST_P(CertFilePane, OpensOnlyPagesInsideTheOrderFolder)
{
    Root.Write("secret.html", "<p>outside</p>");
    Root.Write("Order/help/cert.html", "<p>inside</p>");
    ASSERT_NO_FATAL_FAILURE(Start(std::string("[FileOption]\nCustomURL=") + GetParam().customUrl + "\n"));
    brokerlink::ShowCertFileSetup(Account("1234567"), 0);
    ASSERT_TRUE(PumpUntil([] { return Dialog() && Dialog()->isVisible(); }));
    ASSERT_NE(Pane(), nullptr);
    const std::string expected = *GetParam().loaded ? "file://" + Root.Path() + GetParam().loaded : "about:blank";
    EXPECT_EQ(Pane()->LocationURL(), expected);
    for (const std::string& url : Pane()->Recorded())
        EXPECT_EQ(url.find("secret"), std::string::npos) << url;
}

INSTANTIATE_TEST_SUITE_P(Pages, CertFilePane, ::testing::ValuesIn(kPaneCases),
                         [](const ::testing::TestParamInfo<PaneCase>& info) { return std::string(info.param.name); });

} // namespace formcertfile_test
