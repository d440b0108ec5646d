// TOrderKernel's certificates (members declared in orderkernel.h): the review of the accounts'
// certificates after a completed log-in list, the certificate-subject check with its signing
// trials, the certificate services of the exports and of the certificate dialog, and the
// renewal address. Everything here runs on the GUI thread (the kernel window or an export).
#include "order/brokerlink/orderkernel.h"

#include "order/brokerlink/certsigner.h"
#include "order/brokerlink/listlookups.h"

#include "common/bindings/tongueboxinterface.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"

#include "platform/core/datetime.h"
#include "platform/core/textcodec.h"

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

using records::FieldView;
using records::PutField;

namespace {

using records::AccountRecord;

// Signed only to learn whether an account's certificate works; the resulting signature is thrown
// away.
constexpr const char* kTrialText = "TestString";
constexpr std::size_t kErrorsShown = 10;
constexpr std::size_t kNoticesPerBox = 4;
constexpr const char* kTooManyErrors = "憑證錯誤訊息過多...";

// The label of an account type from the language library; the letter itself without one.
std::string TypeLabel(char type)
{
    // The number selects the label in the language library. An unknown type returns its dashes
    // before the library is asked.
    int number = 0;
    switch (type) {
    case 'T':
        number = 3843;
        break;
    case 'F':
        number = 30252;
        break;
    case 'M':
        number = 3845;
        break;
    case 'S':
        number = 30254;
        break;
    default:
        return " -- ";
    }
    // GetString is a function pointer that may be null, so it is tested before the call. A null or
    // empty text also falls back to the letter.
    if (tonguebox::GetString)
        if (const char* text = tonguebox::GetString(number, 0); text && *text)
            return text;
    return std::string(1, type);
}

// "(type)branch-0000000 name" of an account, for the user (record texts are code page 950).
std::string AccountLabel(const AccountRecord& a)
{
    // The view need not end in a NUL, which strtol requires, hence the copy. "12345" is shown as
    // "0012345"; text without leading digits becomes "0000000".
    const std::string accountNo(FieldView(a.AccountNo));
    char number[16];
    std::snprintf(number, sizeof number, "%07ld", std::strtol(accountNo.c_str(), nullptr, 10));
    return "(" + TypeLabel(a.AccountType) + ")" + plat::Cp950ToUtf8(FieldView(a.BranchCode)) + "-" + number + " " +
        plat::Cp950ToUtf8(FieldView(a.Text29));
}

bool DefaultBrowserOpener(const std::string& address)
{
    const TBrokerWindowTable* windows = orderwindows::Windows("the browser");
    return windows && windows->OpenUrl(address.c_str()) != 0;
}

} // namespace

void TOrderKernel::SetSigner(std::unique_ptr<TCertSigner> signer)
{
    // A null signer is replaced by TNullCertSigner, so the other methods can use signer_ without
    // testing it. The library type is set on the new object straight away, since it does not carry
    // over from the old one.
    signer_ = signer ? std::move(signer) : std::make_unique<TNullCertSigner>();
    signer_->SetSignLibType(system_.UseCertificate);
}

void TOrderKernel::SetBrowserOpener(TBrowserOpener opener)
{
    // An empty opener is allowed: OpenRenewalAddress then falls back to the default browser.
    browserOpener_ = std::move(opener);
}

bool TOrderKernel::OpenRenewalAddress(const std::string& address)
{
    // The address comes from the signing component's settings: only a web address is handed to
    // the desktop, never a file, a program or another scheme.
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https"))
        return false;
    return browserOpener_ ? browserOpener_(address) : DefaultBrowserOpener(address);
}

// The list is owned here and freed on return. Copying comes first because the review decides by
// the account's CertPassword whether a certificate is due, and the copy may just have filled it.
void TOrderKernel::OnAccountsComplete(std::unique_ptr<std::vector<void*>> accounts)
{
    if (!accounts)
        return;
    CopyCertificateInfo();
    ReviewAccountCertificates(*accounts);
}

void TOrderKernel::CopyCertificateInfo()
{
    const std::int32_t kind = system_.UseCertificate;
    // Only the kinds that keep a certificate file per account (even kinds) have one to copy.
    if (kind == 0 || kind % 2 != 0)
        return;
    lists_.ForEach(TOrderListKind::OrderAccounts, [this](void* r) {
        auto* a = static_cast<AccountRecord*>(r);
        // The first entry with the same branch, number and type wins. An account without a match
        // keeps the file and password it had.
        for (const records::CertFileRecord& entry : certFileInfo_) {
            if (FieldView(entry.BranchCode) == FieldView(a->BranchCode) &&
                FieldView(entry.AccountNo) == FieldView(a->AccountNo) && entry.AccountType == a->AccountType) {
                PutField(a->CertFile, FieldView(entry.CertFile));
                PutField(a->CertPassword, FieldView(entry.CertPassword));
                break;
            }
        }
        return true;
    });
    // The import dialog is offered only if the setting asks for it and the signer reports no saved
    // password.
    if (!system_.PromptCertFileImport || signer_->SavePassword())
        return;
    const std::vector<void*> leaders = lists_.Snapshot(TOrderListKind::AccountLeaders);
    const std::vector<void*> all = lists_.Snapshot(TOrderListKind::OrderAccounts);
    // The dialog opens on the first leader, or on the first account if there are no leaders. With
    // neither it is not shown.
    void* first = !leaders.empty() ? leaders.front() : (!all.empty() ? all.front() : nullptr);
    if (!first)
        return;
    std::vector<AccountRecord*> offered;
    // When only the sales clerk is checked and a leader exists, the dialog gets that one account
    // and no list to choose from.
    const bool withList = !(system_.CheckSalesClerkOnly && !leaders.empty());
    if (withList)
        for (void* r : all)
            offered.push_back(static_cast<AccountRecord*>(r));
    signer_->ShowCertFileDialog(static_cast<AccountRecord*>(first), withList ? &offered : nullptr, withList, true);
}

bool TOrderKernel::CheckCertSubject(AccountRecord& account, bool& checked)
{
    // The out value tells the caller whether a true result rests on a trial. It stays false for an
    // account that is passed over because of its log-in mark, so the review does not ask for an
    // expiry notice there.
    checked = false;
    if (records::AccountLoginMark(account) != -1)
        return true;
    const std::string& keys = certSubject_.KeyCharacters(account.AccountType);
    bool result = true;
    std::string signature;
    // Failed trials are expected while the keys are tried, so the signer's own messages are off
    // until all are done. Nothing between here and the second call may return early, or they would
    // stay off.
    signer_->ShowErrors(false);
    if (!keys.empty()) {
        // The first key character whose subject signs wins; the account keeps the last subject.
        for (char key : keys) {
            // BuildSubject must run before each trial, as SignOrder gets the account with the
            // subject just built. With the keys "AB", if A fails and B signs, the result is true;
            // if both fail, it is false and the account keeps the subject of B.
            certSubject_.BuildSubject(account, key);
            result = signer_->SignOrder(&account, kTrialText, signature);
            if (result)
                break;
        }
    } else {
        // Without key characters there is one subject, tried only when CheckSignature is on.
        // Otherwise the result stays true and checked becomes false.
        certSubject_.BuildSubject(account, 0);
        if (system_.CheckSignature)
            result = signer_->SignOrder(&account, kTrialText, signature);
    }
    signer_->ShowErrors(true);
    checked = system_.CheckSignature || !keys.empty();
    return result;
}

void TOrderKernel::ReviewAccountCertificates(const std::vector<void*>& accounts)
{
    const std::int32_t kind = system_.UseCertificate;
    if (kind == 0)
        return;
    const std::vector<void*> leaders = lists_.Snapshot(TOrderListKind::AccountLeaders);
    // If there are leaders, they are reviewed instead of the accounts of the list.
    const std::vector<void*>& reviewed = leaders.empty() ? accounts : leaders;
    // The first log-in record is copied, and firstUser is a view into that copy, so the copy has
    // to live as long as the view is used.
    const AccountRecord first = *firstRecvAccount_;
    const std::string_view firstUser = FieldView(first.UserId);

    std::vector<std::string> errors;
    std::vector<std::string> notices;
    std::string loginError;
    std::string loginNotice;
    AccountRecord* loginAccount = nullptr;
    for (void* r : reviewed) {
        auto* a = static_cast<AccountRecord*>(r);
        if (!a)
            continue;
        // Odd kinds are always checked. Even kinds need a password to sign without asking: one the
        // signer has saved or one in the account.
        const bool due = kind % 2 != 0 || signer_->SavePassword() || a->CertPassword[0] != '\0';
        if (!due)
            continue;
        const bool ofFirst = !firstUser.empty() && FieldView(a->UserId) == firstUser;
        bool checked = false;
        if (!CheckCertSubject(*a, checked)) {
            std::string entry = SysText(33359) + AccountLabel(*a) + SysText(32276) + signer_->GetErrorText(a) + "\r\n";
            // For the user who logged in first, only the first error and the first urgent notice
            // are kept apart, together with the account where either came up first. These copies
            // must be taken before the entry is moved into its list.
            if (ofFirst) {
                if (loginError.empty())
                    loginError = entry;
                if (!loginAccount)
                    loginAccount = a;
            }
            errors.push_back(std::move(entry));
        } else if (checked && system_.CheckCertExp) {
            bool urgent = false;
            std::string text;
            if (signer_->GetExpiryNotice(urgent, text)) {
                std::string entry = text + "\r\n";
                if (urgent && ofFirst) {
                    if (loginNotice.empty())
                        loginNotice = entry;
                    if (!loginAccount)
                        loginAccount = a;
                }
                notices.push_back(std::move(entry));
            }
        }
    }

    // The text is handed over through the echo-message list and the method ends: the confirmation,
    // the boxes and the file dialog below are all left out.
    if (notifyFirstCertError_.load() && loginAccount) {
        // The order log-in module shows this itself: nothing is shown here.
        std::string joined = loginError;
        if (!loginError.empty())
            joined += "\r\n";
        joined += loginNotice;
        // The echo-message list holds the server's code page.
        loginAccount->MessageIndex = AddEchoMessage(plat::Utf8ToCp950(joined).c_str());
        // The notice carries only the account pointer, so MessageIndex is stored before posting
        // for the receiver to find the text by.
        PostNotice("OrderTran_102", NoticeKind(9, 103), reinterpret_cast<LPARAM>(loginAccount));
        return;
    }

    if (notifyFirstCertError_.load()) {
        // The signed certificate confirmation of the account that logged in first.
        AccountRecord* account =
            FindAccountIn(lists_, TOrderListKind::OrderAccounts, std::string(FieldView(first.BranchCode)).c_str(),
                          std::string(FieldView(first.AccountNo)).c_str(), first.AccountType);
        if (account) {
            std::string body = "1=9;2=13;48=";
            body.push_back(account->AccountType);
            body.append(";4=").append(FieldView(account->BranchCode));
            body.append(";5=").append(FieldView(account->AccountNo));
            body.append(";28=").append(FieldView(account->UserId));
            body.append(";224=").append(FormatDateTime("hhnnss", Now()));
            body.append(";94=AKVT;");
            std::string signature;
            // The body is complete, with its time in tag 224, before it is signed. Text added
            // afterwards would not be covered by the signature. Without a signature nothing is
            // sent.
            if (signer_->SignOrder(account, body.c_str(), signature)) {
                const std::string certText = signer_->CertificateText();
                SendCommand(body.c_str(), signature.c_str(), true, nullptr, nullptr, system_.CertKindCode.c_str(),
                            certText.c_str());
            }
        }
    }

    if (!errors.empty()) {
        std::string text = SysText(34119) + signer_->GetLibraryName() + "\r\n\r\n";
        // With 12 errors the box shows the first ten and then the closing line; with exactly ten
        // that line is left out.
        for (std::size_t i = 0; i < errors.size() && i < kErrorsShown; ++i)
            text += errors[i];
        if (errors.size() > kErrorsShown)
            text += kTooManyErrors;
        orderwindows::MessageBox(0, text.c_str(), SysText(32464).c_str(),
                                 orderwindows::BoxOk | orderwindows::BoxIconError | orderwindows::BoxTopmost);
    }

    const std::string noticeLine = signer_->NoticeLine();
    const std::string renewal = signer_->RenewalAddress();
    const std::string second = signer_->SecondNoticeText();
    // The notices are spread over boxes of four: nine of them give boxes of 4, 4 and 1, each with
    // the same closing text and buttons.
    for (std::size_t start = 0; start < notices.size(); start += kNoticesPerBox) {
        std::string text;
        for (std::size_t i = start; i < notices.size() && i < start + kNoticesPerBox; ++i)
            text += notices[i];
        if (!noticeLine.empty())
            text += "\n" + noticeLine;
        UINT buttons = orderwindows::BoxOk;
        // A renewal address turns the box into a question with OK and Cancel. The signer's second
        // text appears only when there is no such address.
        if (!renewal.empty()) {
            text += "\n\n" + SysText(32275);
            buttons = orderwindows::BoxOkCancel;
        } else if (!second.empty()) {
            text += "\n\n" + second;
        }
        const int answer =
            orderwindows::MessageBox(0, text.c_str(), SysText(32463).c_str(),
                                     buttons | orderwindows::BoxIconInformation | orderwindows::BoxTopmost);
        // The address is opened only on OK, and each box asks for itself, so two boxes answered
        // with OK open it twice.
        if (!renewal.empty() && answer == orderwindows::BoxResultOk)
            OpenRenewalAddress(renewal);
    }

    // Even kinds work with certificate files, so after an error or a notice the file dialog
    // follows at once, for all accounts.
    if (kind % 2 == 0 && (!errors.empty() || !notices.empty()))
        ShowCertFileSetup(nullptr, true);
}

std::int32_t TOrderKernel::CheckCertificate(AccountRecord* account)
{
    if (!account)
        return 0;
    // A signer type above 0 takes precedence over the system setting. An odd type is tested with a
    // trial signature and gives 1 or 0; an even one opens the file dialog and returns its answer.
    const std::int32_t type = signerType_.load() > 0 ? signerType_.load() : system_.UseCertificate;
    if (type % 2 != 0) {
        std::string signature;
        return signer_->SignOrder(account, kTrialText, signature, TCertSigner::TestSignatureCapacity) ? 1 : 0;
    }
    return signer_->ShowCertFileDialog(account, nullptr, false, false);
}

BYTE TOrderKernel::ShowCertFileSetup(AccountRecord* account, bool allAccounts)
{
    const std::vector<void*> leaders = lists_.Snapshot(TOrderListKind::AccountLeaders);
    const std::vector<void*> all = lists_.Snapshot(TOrderListKind::OrderAccounts);
    // Without a given account the first leader is used, else the first account. If there are no
    // accounts at all, the dialog is called with a null one.
    if (!account && !all.empty())
        account = static_cast<AccountRecord*>(!leaders.empty() ? leaders.front() : all.front());
    const bool withList = allAccounts && !(system_.CheckSalesClerkOnly && !leaders.empty());
    std::vector<AccountRecord*> offered;
    if (withList)
        for (void* r : all)
            offered.push_back(static_cast<AccountRecord*>(r));
    // The signer gets the address of a local vector that ends with this call, so the list is meant
    // for use while the dialog runs.
    return signer_->ShowCertFileDialog(account, withList ? &offered : nullptr, allAccounts, true);
}

std::string TOrderKernel::OrderCertErrorMessage(const AccountRecord* account) const
{
    return signer_->GetErrorText(account);
}

void TOrderKernel::CertFormDisconnect()
{
    DisconnectBy(false);
}

void TOrderKernel::CertFormNotice()
{
    PostLabelledNotice(WM_ORDERNOTICE, NoticeKind(1001, 1), 1);
}
