// TFormCertFile: the certificate file dialog ("憑證設定"). Per account the user gives the
// certificate file (.pfx or .p12) and its password for the signing types that sign with a file,
// checks them with a test signature and confirms them. It also carries the two-factor
// verification: with VerifyAcctCert on, the order link is dropped after each new log-in until
// the user confirmed the certificate, and a later showing for the same log-in confirms at once.
//
// The dialog is modeless, topmost and hidden (not freed) on close. It lives in BrokerLink's window
// library: the kernel's certificate dialog slot makes it through the window table
// (order/brokerlink/brokerlinkwindows.h) on first use and frees it with the order kernel; the
// dialog signs through the signer interface the slot hands it.
#pragma once

#include "common/records/orderrecords.h"
#include "order/brokerlink/brokerlinkwindows.h"
#include "platform/ui/form.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;
class QWidget;
class TAdvStringGrid;
class TCertOption;

namespace plat {
class TWebView;
}

class TFormCertFile : public TForm {
public:
    static constexpr int ClientWidth = 624;
    static constexpr const char* TestText = "TestString";
    // The account record's room for the path and the password, without their terminating zero.
    static constexpr std::size_t PathLimit = sizeof(records::AccountRecord::CertFile) - 1;
    static constexpr int PasswordLimit = static_cast<int>(sizeof(records::AccountRecord::CertPassword) - 1);

    TFormCertFile(TComponent* owner, TCertFormServices services);
    ~TFormCertFile() override;

    // ---- what the signing front calls, in this order ----
    void SetRootPath(const std::string& root);
    void SetSigner(TCertDialogSigner* signer);
    void SetAccounts(records::AccountRecord* account, const std::vector<records::AccountRecord*>* accounts,
                     bool verify);
    void ShowForLibrary(int libType, bool reopen);
    // The last showing ended confirmed.
    bool Result() const { return result_; }

    // ---- controls ----
    QFrame* Panel2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* LabelAccount = nullptr;
    QLabel* LabelVerifyCert = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* Button3 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QCheckBox* CheckBoxSavePasswd = nullptr;
    QPushButton* Button4 = nullptr;
    QFrame* Panel3 = nullptr;
    TAdvStringGrid* AdvColumnGrid1 = nullptr;
    QFrame* Panel4 = nullptr;
    plat::TWebView* WebBrowser1 = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* ButtonCertOpt01 = nullptr;
    QPushButton* ButtonCertOpt02 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

    // ---- handlers ----
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void ButtonCertOpt01Click();
    void ButtonCertOpt02Click();
    void CheckBoxSavePasswdClick();
    void Edit1KeyDown();
    void Edit2KeyDown();
    void Edit2Exit();
    void AdvColumnGrid1SelectCell(int ACol, int ARow);
    void AdvColumnGrid1ButtonClick(int ACol, int ARow);

    // ---- the dialog's own ----
    void ApplyLayout();
    void SelectLibrary(int libType);
    void ShowAccount();
    // The test signature of the account with the file sequence of the current type; explicit:
    // the user asked for it (the success box says so).
    bool VerifyCertificate(records::AccountRecord* account, bool explicitCheck);
    // The path proposed for an account without one, from the options' DefaultPath.
    std::string BuildDefaultPath(const records::AccountRecord* account) const;

    records::AccountRecord* CurrentAccount() const { return account_; }
    TCertOption& Options() { return *options_; }
    int LibType() const { return libType_; }
    bool VerificationPending() const { return verifyPending_; }
    bool ConfirmedOnce() const { return confirmedOnce_; }
    bool CancelLocked() const { return cancelLocked_; }

    // The browse dialogs, replaceable (tests): the folder chooser with its start folder, the
    // file chooser with its start folder and filter. Each gives true and the choice when the user
    // confirmed.
    std::function<bool(const std::string& start, std::string& chosen)> ChooseFolder;
    std::function<bool(const std::string& start, const std::string& filter, std::string& chosen)> ChooseFile;

protected:
    void DoShow() override;

private:
    void Build();
    void ApplyTexts();
    void FillAccountGrid();
    void OpenOptionPage(int index);
    void ShowInformationPage();
    void FocusPassword();
    // Puts a chosen path into the account; false (with a message) when it does not fit.
    bool TakePath(records::AccountRecord* account, const std::string& path);
    void TakePassword(records::AccountRecord* account, const std::string& password);
    std::string AccountText(const records::AccountRecord* account) const;
    std::string Text(int number, const char* fallback) const;
    int Box(const std::string& text, const std::string& caption);

    TCertFormServices services_;
    std::string root_;
    TCertDialogSigner* signer_ = nullptr;
    std::unique_ptr<TCertOption> options_;
    records::AccountRecord* account_ = nullptr;
    const std::vector<records::AccountRecord*>* accounts_ = nullptr;
    std::vector<records::AccountRecord*> accountsCopy_;
    bool cancelLocked_ = false;
    bool confirmedOnce_ = false;
    bool verifyPending_ = false;
    bool autoConfirm_ = false;
    records::TOrderLoginRecord loginCopy_{};
    std::string rememberedPath_;
    std::string rememberedPassword_;
    bool result_ = false;
    int libType_ = 0;
};
