// TCertificateSignature: the one object through which BrokerLink signs what it sends. It keeps
// the chosen signing library type, loads that type's component, lets one signature run at a time,
// refuses a signature that took longer than 3,000 ms, records each account's signing result,
// shows signing errors and writes the CertSign routine log.
#pragma once

#include "common/base/routinelog.h"
#include "order/brokerlink/certfamilies.h"
#include "order/brokerlink/certsigner.h"
#include "order/brokerlink/certsubjects.h"
#include "order/brokerlink/signerrortexts.h"
#include "platform/crypto/certstore.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class TCapiCom;
class TMemIniFile;
class TCertificateSignature;

// The certificate file dialog, installed by the module that provides it.
class TCertFileDialog {
public:
    virtual ~TCertFileDialog() = default;
    // Shows the dialog (modeless); true only when it confirmed a certificate for the account at
    // once, without the user.
    virtual bool Show(TCertificateSignature& signer, records::AccountRecord* account,
                      const std::vector<records::AccountRecord*>* accounts, bool verify, bool reopen) = 0;
};

class TCertificateSignature : public TCertSigner {
public:
    static constexpr std::size_t MessageLimit = 259;
    static constexpr std::uint32_t TimeLimitMs = 3000;
    static constexpr const char* LateText = "您的CA簽章時間超過正常範圍，此委託單無效，請您重新下單。";

    // The signing routine of one library type: (signer, account, text, signature) → signed.
    using SignRoutine = std::function<bool(TCertificateSignature&, records::AccountRecord*, const char*, std::string&)>;

    struct Services {
        signtexts::TextSource texts;
        // The order server's date and time; false when not known. May be empty.
        std::function<bool(TDateTime&)> serverTime;
        // Stores the accounts' certificate file settings (with their passwords when set).
        std::function<void(bool)> certFileStore;
        // The personal certificate store's folder; empty for the user's own.
        std::string storeFolder;
    };

    TCertificateSignature(const std::string& rootFolder, int libType, Services services);
    ~TCertificateSignature() override;

    // ---- the order kernel's side ----
    void SetSignLibType(int type) override;
    bool SignOrder(records::AccountRecord* account, const char* text, std::string& signature,
                   std::size_t capacity = DefaultSignatureCapacity) override;
    std::string CertificateText() const override { return certSerial_; }
    void ShowErrors(bool show) override { showErrors_ = show; }
    std::string GetErrorText(const records::AccountRecord* account) const override;
    std::string GetLibraryName() const override { return GetLibraryFileName(); }
    bool GetExpiryNotice(bool& urgent, std::string& text) override;
    BYTE ShowCertFileDialog(records::AccountRecord* account, const std::vector<records::AccountRecord*>* accounts,
                            bool verify, bool reopen) override;
    bool SavePassword() const override { return savePassword_; }
    std::string RenewalAddress() const override { return updateUrl_; }
    std::string NoticeLine() const override { return expCertMessage_; }
    std::string SecondNoticeText() const override { return hintString_; }

    // ---- the signer's own ----
    void SetRootFolder(const std::string& folder);
    const std::string& RootFolder() const { return rootFolder_; }
    std::string GetLibraryFileName() const;
    bool CheckCertExpiry(bool& expired, std::string& text);
    // "yyyymmddhhnnssZ" of the server time less 8 hours; empty without a server time.
    std::string GetSigningTimeText() const;
    void ReportSignError();
    void ShowSignError(const records::AccountRecord* account);
    static void SetAccountSignResult(records::AccountRecord* account, std::int32_t code);
    // The component of the current type (nullptr: none, or type 11 and 12, whose is CapiCom()).
    certfamily::TComponent* Component() const { return component_.get(); }
    // Creates the component of type; nothing with the failure text in message. The components
    // are compiled in: path only names the family, nothing is loaded from it.
    std::unique_ptr<certfamily::TComponent> CreateSignComponent(int type, const std::string& path,
                                                                std::string& message);
    // Nothing to register: no component is loaded from a folder.
    static void RegisterComponent(const std::string&) { }
    // Prepares the PTA component (types 7 and 8); true for the other types.
    bool InitComponent();
    // The signing sequence of a library type without the retry loop of the file types: true
    // when it signed; show: the sequence itself shows its errors (only where the type does).
    bool SignSequence(int type, records::AccountRecord* account, const char* text, std::string& signature, bool show);
    // The code the last sequence gave the account.
    std::int32_t LastCode() const { return lastCode_; }
    const std::string& CertSerial() const { return certSerial_; }
    // Replaces the built-in signing routine of a library type; a type with a routine of its own
    // needs no component and counts as loaded.
    void SetSignRoutine(int type, SignRoutine routine);
    // The certificate file dialog of the process (not owned); nullptr: none, every call answers
    // false.
    static void SetCertFileDialog(TCertFileDialog* dialog);
    static TCertFileDialog* CertFileDialog();
    void SetSavePassword(bool save) { savePassword_ = save; }
    void StoreCertificateFiles(bool withPassword);

    int LibType() const { return libType_; }
    std::uint32_t SignFlag() const { return signFlag_; }
    const std::string& Message() const { return message_; }
    void SetMessage(const std::string& text);
    const std::string& CertNotAfter() const { return certNotAfter_; }
    // Routines keep the expiry text of the certificate that signed, as their component gives it.
    void SetCertNotAfter(const std::string& text) { certNotAfter_ = text; }
    bool Running() const { return running_; }
    bool NeedCert() const { return needCert_; }
    int CheckExpDays() const { return checkExpDays_; }
    std::int32_t LastDate() const { return lastDate_; }
    std::string LogFileName() const;
    TCapiCom* CapiCom() const { return capiCom_.get(); }
    const certsubjects::TSubjectSettings& SubjectSettings() const { return subjects_; }
    records::AccountRecord* CurrentAccount() const { return currentAccount_; }

private:
    void LoadOptions();
    void SaveLastLogDate();
    void OpenSignLog();
    void CloseSignLog();
    void WriteSignLog();
    void WriteStateLine();
    void LoadComponent();
    bool SignBuiltIn(records::AccountRecord* account, const char* text, std::string& signature);
    bool SignWithRetry(records::AccountRecord* account, const char* text, std::string& signature);
    void SetResult(records::AccountRecord* account, std::int32_t code);
    bool TableFailure(int type, std::int32_t code, const std::string& tail, bool show);
    bool SignQarv(records::AccountRecord* account, const char* text, std::string& signature);
    bool SignPenStore(records::AccountRecord* account, const char* text, std::string& signature);
    bool SignPen(int type, records::AccountRecord* account, const char* text, std::string& signature);
    bool SignTwca(int type, records::AccountRecord* account, const char* text, std::string& signature, bool show);
    bool SignPta(records::AccountRecord* account, const char* text, std::string& signature);
    bool SignObelux(records::AccountRecord* account, const char* text, std::string& signature, bool show);
    bool SignVintrell(records::AccountRecord* account, const char* text, std::string& signature);
    bool SignBrennick(records::AccountRecord* account, const char* text, std::string& signature, bool show);
    bool SignTolvary(records::AccountRecord* account, const char* text, std::string& signature, bool show);
    bool SignSelected(int type, records::AccountRecord* account, const char* text, std::string& signature);
    bool SignZovuv(records::AccountRecord* account, const char* text, std::string& signature);
    void LoadFamilySettings(TMemIniFile& def);
    std::string Text(std::int32_t number) const;
    bool SignCapiCom(records::AccountRecord* account, const char* text, std::string& signature);
    std::string ServerTimeStamp() const;

    Services services_;
    std::string rootFolder_;
    int libType_ = 0;
    std::uint16_t weekCycle_ = 1;
    std::int32_t lastDate_ = 0;
    std::uint32_t signFlag_ = 0;
    bool running_ = false;
    std::string message_;
    int checkExpDays_ = 30;
    std::string updateUrl_;
    std::string certNotAfter_;
    std::string expCertMessage_;
    std::string hintString_;
    records::AccountRecord* currentAccount_ = nullptr;
    std::unique_ptr<TLogFile> log_;
    std::unique_ptr<TCapiCom> capiCom_;
    bool componentLoaded_ = false;
    bool savePassword_ = false;
    bool needCert_ = true;
    std::string certSerial_;
    bool showErrors_ = true;
    certsubjects::TSubjectSettings subjects_;
    plat::CmsDigest digest_ = plat::CmsDigest::Sha256;
    std::map<int, SignRoutine> routines_;
    std::unique_ptr<certfamily::TComponent> component_;
    std::unique_ptr<certfamily::TZovuvUtility> zovuvUtility_;
    std::unique_ptr<certfamily::TZovuvCertReader> zovuvReader_;
    certfamily::TFamilySettings familySettings_;
    std::map<std::string, bool> absent_; // component files switched off
    std::string defaultCertPassword_;
    std::string brokerUnits_[2];
    std::string brokerOrganisation_;
    std::int32_t lastCode_ = 0;
};
