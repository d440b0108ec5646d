// The review of the accounts' certificates after a log-in, with a scripted signer: the error box,
// the expiry notice boxes and the renewal address, the notice for the log-in module, the signed
// confirmation, the certificate-subject trials and the certificate services of the exports.
#include "order/brokerlink/certsigner.h"
#include "order/brokerlink/orderkernel.h"

#include "common/net/connectmanager.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "testsupport/orderserver.h"
#include "testsupport/testkit.h"

#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/messagebox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace certreview_test {

namespace {

using plat::test::MessageBoxRecorder;
using plat::test::PumpUntil;

using records::FieldString;

int Occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// A signing component whose answers the test sets.
class ScriptedSigner : public TCertSigner {
public:
    std::set<std::string> failing; // account numbers whose signatures fail
    std::string okSubject; // when set, only this subject signs
    bool failOtherTexts = false; // only the trial text signs
    std::set<std::string> expiring;
    bool urgent = false;
    std::string renewal;
    std::string line;
    std::string second;
    bool savePassword = false;
    BYTE dialogResult = 0;

    std::vector<std::string> subjects; // the account's subject at each signature
    std::vector<std::string> texts;
    std::vector<bool> errorSwitches;
    int dialogs = 0;
    records::AccountRecord* dialogAccount = nullptr;
    int dialogListSize = -1;
    bool dialogShowAll = false;
    bool dialogOptions = false;

    void SetSignLibType(int) override { }
    bool SignOrder(records::AccountRecord* account, const char* text, std::string& signature,
                   std::size_t = DefaultSignatureCapacity) override
    {
        last_ = account ? FieldString(account->AccountNo) : "";
        subjects.push_back(account ? FieldString(account->CertSubject) : "");
        texts.push_back(text);
        bool ok = !failing.count(last_) && (okSubject.empty() || okSubject == subjects.back());
        if (failOtherTexts && std::string(text) != "TestString")
            ok = false;
        signature = ok ? "SIG" : "";
        return ok;
    }
    std::string CertificateText() const override { return "CERT"; }
    void ShowErrors(bool show) override { errorSwitches.push_back(show); }
    std::string GetErrorText(const records::AccountRecord* account) const override
    {
        return "E-" + (account ? FieldString(account->AccountNo) : std::string());
    }
    std::string GetLibraryName() const override { return "TestLib"; }
    bool GetExpiryNotice(bool& isUrgent, std::string& text) override
    {
        if (!expiring.count(last_))
            return false;
        isUrgent = urgent;
        text = "N-" + last_;
        return true;
    }
    BYTE ShowCertFileDialog(records::AccountRecord* account, const std::vector<records::AccountRecord*>* accounts,
                            bool showAll, bool showOptions) override
    {
        ++dialogs;
        dialogAccount = account;
        dialogListSize = accounts ? static_cast<int>(accounts->size()) : -1;
        dialogShowAll = showAll;
        dialogOptions = showOptions;
        return dialogResult;
    }
    bool SavePassword() const override { return savePassword; }
    std::string RenewalAddress() const override { return renewal; }
    std::string NoticeLine() const override { return line; }
    std::string SecondNoticeText() const override { return second; }

private:
    std::string last_;
};

class CertReviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The language library gives the captions their texts.
        ASSERT_TRUE(root_.CopyFromBuildRoot("CommonLib/TongueBox.so"));
        root_.CopyFromBuildRoot("Language");
        window_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == WM_ORDERNOTICE)
                notices_.push_back({w, l});
            return 0;
        });
    }
    void TearDown() override
    {
        kernel_.reset();
        DestroyWindow(window_);
    }

    void Start(const std::string& systemIni = "")
    {
        if (!systemIni.empty())
            root_.Write("Order/Config/System.ini", systemIni);
        kernel_ = std::make_unique<TOrderKernel>();
        kernel_->StartKernel();
        ASSERT_EQ(kernel_->RegisterReportWindow(window_, true), 1);
        auto signer = std::make_unique<ScriptedSigner>();
        signer_ = signer.get();
        kernel_->SetSigner(std::move(signer));
    }

    TSystemSettings& Settings() { return kernel_->MutableSettings(); }

    // An account as the log-in list leaves it (no certificate check made yet).
    records::AccountRecord* Add(const char* number, char type = 'S', const char* userId = "A1")
    {
        auto* a = static_cast<records::AccountRecord*>(std::calloc(1, sizeof(records::AccountRecord)));
        std::strcpy(a->BranchCode, "9A95");
        std::strcpy(a->AccountNo, number);
        std::strcpy(a->UserId, userId);
        a->AccountType = type;
        a->LoginWord = 0x00FFFF00u;
        a->MessageIndex = -1;
        kernel_->Lists().Append(TOrderListKind::OrderAccounts, a);
        return a;
    }
    std::vector<records::AccountRecord*> AddMany(int count)
    {
        std::vector<records::AccountRecord*> added;
        for (int i = 1; i <= count; ++i)
            added.push_back(Add(std::to_string(1000000 + i).c_str()));
        return added;
    }
    void Review() { kernel_->ReviewAccountCertificates(kernel_->Lists().Snapshot(TOrderListKind::OrderAccounts)); }

    plat::test::TempAppRoot root_;
    std::unique_ptr<TOrderKernel> kernel_;
    ScriptedSigner* signer_ = nullptr;
    HWND window_ = 0;
    std::vector<std::pair<WPARAM, LPARAM>> notices_;
};

TEST_F(CertReviewTest, FailedAccountsShowOneBoxOfAtMostTenEntries)
{
    Start();
    struct Case {
        int failures;
        int shown;
        bool tooMany;
    } cases[] = {{12, 10, true}, {10, 10, false}, {1, 1, false}};
    for (const Case& c : cases) {
        kernel_->Lists().FreeAll();
        Settings().UseCertificate = 1; // a kind without certificate files: every account is tested
        Settings().CheckSignature = true;
        for (records::AccountRecord* a : AddMany(c.failures))
            signer_->failing.insert(FieldString(a->AccountNo));
        MessageBoxRecorder boxes;
        Review();
        ASSERT_EQ(boxes.Count(), 1) << c.failures;
        const plat::MessageBoxInfo box = boxes.Last();
        EXPECT_EQ(box.caption, "憑證簽章錯誤");
        EXPECT_NE(box.flags & MB_TOPMOST, 0u);
        EXPECT_EQ(
            box.text.rfind(
                "憑證簽章失敗，請檢查憑證元件：TestLib\r\n\r\n憑證檢查失敗：(海外)9A95-1000001 ：E-1000001\r\n", 0),
            0u)
            << box.text;
        EXPECT_EQ(Occurrences(box.text, "憑證檢查失敗："), c.shown);
        const std::string tail = "憑證錯誤訊息過多...";
        EXPECT_EQ(box.text.size() >= tail.size() &&
                      box.text.compare(box.text.size() - tail.size(), tail.size(), tail) == 0,
                  c.tooMany);
    }
    EXPECT_EQ(signer_->dialogs, 0); // odd kinds keep no certificate files
}

TEST_F(CertReviewTest, EvenKindsTestAccountsWithAPasswordAndOpenTheDialog)
{
    Start();
    struct Case {
        const char* password;
        bool savePassword;
        int boxes;
    } cases[] = {{"", false, 0}, {"certpw", false, 1}, {"", true, 1}};
    for (const Case& c : cases) {
        kernel_->Lists().FreeAll();
        Settings().UseCertificate = 2;
        Settings().CheckSignature = true;
        signer_->savePassword = c.savePassword;
        signer_->dialogs = 0;
        records::AccountRecord* a = Add("1000001");
        std::strcpy(a->CertPassword, c.password);
        signer_->failing.insert("1000001");
        MessageBoxRecorder boxes;
        Review();
        EXPECT_EQ(boxes.Count(), c.boxes) << c.password << c.savePassword;
        // After any entry the certificate dialog opens for all accounts.
        EXPECT_EQ(signer_->dialogs, c.boxes);
        if (c.boxes) {
            EXPECT_EQ(signer_->dialogAccount, a);
            EXPECT_EQ(signer_->dialogListSize, 1);
            EXPECT_TRUE(signer_->dialogShowAll);
        }
    }
}

TEST_F(CertReviewTest, ExpiryNoticesComeInBoxesOfFour)
{
    Start();
    Settings().UseCertificate = 1;
    Settings().CheckSignature = true;
    Settings().CheckCertExp = true;
    for (records::AccountRecord* a : AddMany(5))
        signer_->expiring.insert(FieldString(a->AccountNo));
    signer_->line = "請更新憑證";
    signer_->second = "請洽營業員";
    MessageBoxRecorder boxes;
    Review();
    ASSERT_EQ(boxes.Count(), 2);
    const std::vector<plat::MessageBoxInfo> shown = boxes.Shown();
    EXPECT_EQ(shown[0].caption, "下單通知");
    EXPECT_EQ(shown[0].text, "N-1000001\r\nN-1000002\r\nN-1000003\r\nN-1000004\r\n\n請更新憑證\n\n請洽營業員");
    EXPECT_EQ(shown[1].text, "N-1000005\r\n\n請更新憑證\n\n請洽營業員");
    EXPECT_EQ(shown[1].flags & MB_TYPEMASK, MB_OK);
}

TEST_F(CertReviewTest, TheRenewalAddressOpensOnlyAsAWebAddress)
{
    Start();
    Settings().UseCertificate = 1;
    Settings().CheckSignature = true;
    Settings().CheckCertExp = true;
    signer_->expiring.insert("1000001");
    Add("1000001");
    std::vector<std::string> opened;
    kernel_->SetBrowserOpener([&](const std::string& address) {
        opened.push_back(address);
        return true;
    });
    struct Case {
        const char* address;
        int answer;
        bool opens;
    } cases[] = {
        {"https://ca.example/renew", IDOK, true},
        {"HTTP://ca.example/renew?a=1", IDOK, true},
        {"https://ca.example/renew", IDCANCEL, false},
        {"file:///etc/passwd", IDOK, false},
        {"javascript:alert(1)", IDOK, false},
        {"iexplore.exe", IDOK, false},
        {"http:///no-host", IDOK, false},
    };
    for (const Case& c : cases) {
        opened.clear();
        signer_->renewal = c.address;
        MessageBoxRecorder boxes(c.answer);
        Review();
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Last().flags & MB_TYPEMASK, MB_OKCANCEL);
        EXPECT_NE(boxes.Last().text.find("是否前往憑證更新網頁？"), std::string::npos);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.address;
        if (c.opens && !opened.empty()) {
            EXPECT_EQ(opened[0], c.address);
        }
    }
}

TEST_F(CertReviewTest, TheNotifyFlagPostsTheJoinedTextAndShowsNothing)
{
    Start();
    Settings().UseCertificate = 1;
    Settings().CheckSignature = true;
    Settings().CheckCertExp = true;
    records::AccountRecord* failed = Add("1000001", 'S', "A1");
    records::AccountRecord* expiring = Add("1000002", 'S', "A1");
    Add("1000003", 'S', "OTHER");
    signer_->failing = {"1000001", "1000003"};
    signer_->expiring = {"1000002"};
    signer_->urgent = true;
    std::memcpy(kernel_->FirstRecvAccount(), failed, sizeof(records::AccountRecord));
    kernel_->NotifyFirstAccountCertError();
    MessageBoxRecorder boxes;
    Review();
    EXPECT_EQ(boxes.Count(), 0);
    ASSERT_TRUE(PumpUntil([&] {
        return std::find(notices_.begin(), notices_.end(),
                         std::make_pair(NoticeKind(9, 103), reinterpret_cast<LPARAM>(failed))) != notices_.end();
    }));
    const std::string joined = "憑證檢查失敗：(海外)9A95-1000001 ：E-1000001\r\n\r\nN-1000002\r\n";
    EXPECT_EQ(kernel_->GetEchoMessage(failed->MessageIndex), plat::Utf8ToCp950(joined));
    EXPECT_EQ(expiring->MessageIndex, -1);
}

TEST_F(CertReviewTest, TheConfirmationIsSignedAndSent)
{
    plat::test::OrderServer server;
    Start("[Property]\nUseCertificate=1\nCheckSignature=1\n");
    kernel_->Connection()->ConnectTo("127.0.0.1", static_cast<std::uint16_t>(server.Port()));
    ASSERT_TRUE(kernel_->OnLine());
    records::AccountRecord* first = Add("1000001", 'S', "A1");
    std::memcpy(kernel_->FirstRecvAccount(), first, sizeof(records::AccountRecord));
    kernel_->NotifyFirstAccountCertError();
    struct Case {
        bool signs;
        int sent;
    } cases[] = {{false, 0}, {true, 1}};
    for (const Case& c : cases) {
        signer_->failOtherTexts = !c.signs;
        MessageBoxRecorder boxes;
        Review();
        EXPECT_EQ(boxes.Count(), 0);
        // The queue runs in order: a marker sent after the review arrives after the confirmation.
        ASSERT_TRUE(kernel_->SendCommand("1=2;2=9;"));
        ASSERT_TRUE(PumpUntil([&] { return server.CountContaining("1=2;2=9;") == (c.signs ? 2 : 1); }));
        EXPECT_EQ(server.CountContaining("1=9;2=13;"), c.sent);
    }
    for (const plat::test::OrderServer::Inbound& in : server.Received()) {
        if (in.body.rfind("1=9;2=13;", 0) != 0)
            continue;
        EXPECT_EQ(in.body.rfind("1=9;2=13;48=S;4=9A95;5=1000001;28=A1;224=", 0), 0u) << in.body;
        EXPECT_EQ(in.body.substr(in.body.size() - 9), ";94=AKVT;");
        EXPECT_NE(in.envelope.find(",89=SIG,88=CERT,6001=FSN,"), std::string::npos) << in.envelope;
    }
}

TEST_F(CertReviewTest, SubjectTrials)
{
    root_.Write("Order/Config/CertSubject.ini", "[KVT]\nCertSignLibKeyF=AB\nFA1=$5\nFB1=#45\nFB2=$5\n");
    Start();
    struct Case {
        const char* what;
        char type;
        std::int16_t mark;
        bool checkSignature;
        std::string okSubject;
        bool result;
        bool checked;
        std::vector<std::string> subjects;
    } cases[] = {
        {"second key signs", 'F', -1, false, "-1000001", true, true, {"1000001", "-1000001"}},
        {"no key signs", 'F', -1, false, "none", false, true, {"1000001", "-1000001"}},
        {"checked before", 'F', 5, false, "", true, false, {}},
        {"no keys, no trial", 'S', -1, false, "none", true, false, {}},
        {"no keys, trial asked for", 'S', -1, true, "none", false, true, {""}},
    };
    for (const Case& c : cases) {
        records::AccountRecord account{};
        std::strcpy(account.BranchCode, "9A95");
        std::strcpy(account.AccountNo, "1000001");
        account.AccountType = c.type;
        records::SetAccountLoginMark(account, c.mark);
        Settings().CheckSignature = c.checkSignature;
        signer_->okSubject = c.okSubject;
        signer_->subjects.clear();
        signer_->texts.clear();
        signer_->errorSwitches.clear();
        bool checked = !c.checked;
        EXPECT_EQ(kernel_->CheckCertSubject(account, checked), c.result) << c.what;
        EXPECT_EQ(checked, c.checked) << c.what;
        EXPECT_EQ(signer_->subjects, c.subjects) << c.what;
        for (const std::string& t : signer_->texts)
            EXPECT_EQ(t, "TestString");
        if (!c.subjects.empty()) {
            EXPECT_EQ(FieldString(account.CertSubject), c.subjects.back()) << c.what; // the last trial's subject
        }
        // Error reporting is off during the trials and on again afterwards.
        const std::vector<bool> switches = c.mark == -1 ? std::vector<bool>{false, true} : std::vector<bool>{};
        EXPECT_EQ(signer_->errorSwitches, switches) << c.what;
    }
}

TEST_F(CertReviewTest, CertificateServices)
{
    Start();
    records::AccountRecord* first = Add("1000001");
    records::AccountRecord* leader = Add("1000002");
    kernel_->Lists().Append(TOrderListKind::AccountLeaders, leader);
    EXPECT_EQ(kernel_->CheckCertificate(nullptr), 0);

    // Odd kinds sign a trial text; even kinds ask the certificate dialog.
    Settings().UseCertificate = 1;
    EXPECT_EQ(kernel_->CheckCertificate(first), 1);
    EXPECT_EQ(signer_->texts.back(), "TestString");
    signer_->failing.insert("1000001");
    EXPECT_EQ(kernel_->CheckCertificate(first), 0);
    EXPECT_EQ(kernel_->OrderCertErrorMessage(first), "E-1000001");
    Settings().UseCertificate = 2;
    signer_->dialogResult = 7;
    EXPECT_EQ(kernel_->CheckCertificate(first), 7);
    EXPECT_EQ(signer_->dialogListSize, -1);
    EXPECT_FALSE(signer_->dialogOptions);

    // The set-up without an account takes the first leader and offers every account.
    EXPECT_EQ(kernel_->ShowCertFileSetup(nullptr, true), 7);
    EXPECT_EQ(signer_->dialogAccount, leader);
    EXPECT_EQ(signer_->dialogListSize, 2);
    EXPECT_TRUE(signer_->dialogOptions);
    Settings().CheckSalesClerkOnly = true;
    kernel_->ShowCertFileSetup(first, true);
    EXPECT_EQ(signer_->dialogAccount, first);
    EXPECT_EQ(signer_->dialogListSize, -1); // the log-in accounts alone
    EXPECT_EQ(kernel_->ShowCertFileSetup(nullptr, false), 7);
    EXPECT_EQ(signer_->dialogListSize, -1);

    // The dialog's notice is the one that announces a connection.
    kernel_->CertFormNotice();
    ASSERT_TRUE(PumpUntil([&] {
        return std::find(notices_.begin(), notices_.end(), std::make_pair(NoticeKind(1001, 1), LPARAM(1))) !=
            notices_.end();
    }));

    // Without a signing component every signature fails and nothing is shown.
    kernel_->SetSigner(nullptr);
    signer_ = nullptr;
    EXPECT_EQ(kernel_->Signer().GetLibraryName(), "No Specifying Library.");
    Settings().UseCertificate = 1;
    EXPECT_EQ(kernel_->CheckCertificate(first), 0);
    EXPECT_EQ(kernel_->ShowCertFileSetup(nullptr, true), 0);
    EXPECT_TRUE(kernel_->AccountMustSign(first));
    Settings().UseCertificate = 0;
    EXPECT_FALSE(kernel_->AccountMustSign(first));
    first->Authority = 0x40;
    EXPECT_TRUE(kernel_->AccountMustSign(first));
}

TEST_F(CertReviewTest, CertificateFilesAreCopiedToTheirAccounts)
{
    Start();
    Settings().UseCertificate = 2;
    Settings().PromptCertFileImport = true;
    records::AccountRecord* a = Add("1000001");
    records::AccountRecord* b = Add("1000002");
    records::CertFileRecord entry{};
    std::strcpy(entry.BranchCode, "9A95");
    std::strcpy(entry.AccountNo, "1000002");
    entry.AccountType = 'S';
    std::strcpy(entry.CertFile, "/certs/b.pfx");
    std::strcpy(entry.CertPassword, "b-pass");
    kernel_->CertFileInfo().push_back(entry);
    kernel_->CopyCertificateInfo();
    EXPECT_EQ(FieldString(b->CertFile), "/certs/b.pfx");
    EXPECT_EQ(FieldString(b->CertPassword), "b-pass");
    EXPECT_EQ(FieldString(a->CertFile), "");
    // The import is offered for the first account with the whole list.
    EXPECT_EQ(signer_->dialogs, 1);
    EXPECT_EQ(signer_->dialogAccount, a);
    EXPECT_EQ(signer_->dialogListSize, 2);
    // Not when the component keeps the passwords itself.
    signer_->savePassword = true;
    kernel_->CopyCertificateInfo();
    EXPECT_EQ(signer_->dialogs, 1);
}

} // namespace

} // namespace certreview_test
