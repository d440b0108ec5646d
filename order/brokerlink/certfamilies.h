// The certificate authorities' signing components, compiled in: each family offers the calls its
// signing sequence makes and works over the user's certificate store or a PKCS#12 file through
// platform/crypto. Nothing is loaded from a folder. Every family signs detached CMS SignedData,
// given in Base64 (or hex where the family's calls speak hex), and maps what OpenSSL found onto
// its own result codes. Vendor properties (dialogs, tokens) are kept and change nothing.
#pragma once

#include "platform/crypto/certstore.h"

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace certfamily {

// What a component call raises instead of returning: the sequence records its exception code.
class TComFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class TContent { Cp950, Utf16Le };

struct TFamilySettings {
    std::string storeFolder; // empty: the user's personal store
    plat::CmsDigest digest = plat::CmsDigest::Sha256;
    // The bytes signed for the text (CP950) of each library type.
    std::map<int, TContent> content;
    TContent ContentOf(int type) const;
};

// The signed bytes of a CP950 text.
std::string ContentBytes(const std::string& cp950, TContent kind);
// "yyyymmddhhnnssZ" (digits = 14) or "yymmddhhnnssZ" (digits = 12) of seconds since 1970, in UTC.
std::string UtcStamp(std::int64_t seconds, int digits = 14);
// "yyyymmddhhnnssZ" back to seconds since 1970; -1 when it is not one.
std::int64_t ParseUtcStamp(const std::string& stamp);
std::string ToHex(const std::string& bytes);
bool FromHex(const std::string& hex, std::string& bytes);
// Base64 back to bytes; false when the text is not Base64.
bool FromBase64(const std::string& text, std::string& bytes);

// True when every "KEY=value" line (lines split at line feeds or commas) of the subject form is an
// entry of the certificate's subject.
bool SubjectMatches(const plat::StoreCertificate& cert, const std::string& form);
// "C/O/OU/CN" of the certificate: its country, organisation, unit and common name joined by "/".
std::string SubjectPath(const plat::StoreCertificate& cert);

// The base of every family: its settings, its library type, the properties set on it, and the
// calls a test makes fail (by raising, or by returning a code).
class TComponent {
public:
    TComponent(int type, const TFamilySettings& settings) : type_(type), settings_(settings) { }
    virtual ~TComponent() = default;

    int Type() const { return type_; }
    void SetProperty(const std::string& name, const std::string& value) { properties_.emplace_back(name, value); }
    const std::vector<std::pair<std::string, std::string>>& Properties() const { return properties_; }

    // The named call raises (code 0) or fails with code from now on; code -1 clears it.
    void Fault(const std::string& call, std::int32_t code = 0);
    // The signature's content bytes for a text of this family's type.
    std::string Content(const std::string& cp950) const { return ContentBytes(cp950, settings_.ContentOf(type_)); }

protected:
    // Raises when the call was made to raise; else the code it was made to fail with, or 0.
    std::int32_t Enter(const char* call) const;
    // The certificates of the store, in store order, read afresh at each call.
    std::vector<plat::StoreCertificate> ReadStore() const;
    // A detached CMS signature (DER); false with nothing when OpenSSL fails.
    bool SignBytes(const plat::StoreCertificate& cert, const std::string& content, std::int64_t signingTime,
                   std::string& der) const;

    int type_;
    TFamilySettings settings_;
    std::vector<std::pair<std::string, std::string>> properties_;
    std::map<std::string, std::int32_t> faults_;
};

// What the families find about one certificate before they sign with it.
enum class TCertState { Usable, NoKey, Expired, NotYetValid };
TCertState StateOf(const plat::StoreCertificate& cert, std::int64_t now);

// QarvCAPIATL2 (types 1 and 2): store certificates by subject; certificates passed as Base64 DER.
class TQarvCapi : public TComponent {
public:
    using TComponent::TComponent;
    std::string QarvCAPISign(const std::string& text, const std::string& subject, std::uint32_t flag, int keyUsage);
    std::int32_t GetErrorCode() const { return error_; }
    std::int32_t QarvCAPIVerify(const std::string& signature, const std::string& text, const std::string& subject,
                                std::uint32_t flags, int, int);
    std::string GetVerifyRtnCert() const { return verifiedCert_; }
    std::string QarvCAPICertGetNotAfter(const std::string& cert, int);
    std::string QarvXCAPICertGetSerialNumber(const std::string& cert, int);

private:
    std::int32_t error_ = 0;
    std::string verifiedCert_;
};

// TarnholdOcx (3, 4) and PennwickOCX (13, 14): signing-pen controls over the store or a file.
class TSigningPen : public TComponent {
public:
    using TComponent::TComponent;
    void SetSigningTime(const std::string& stamp) { signingTime_ = stamp; }
    // The names of the store in store order as "C/O/OU/CN"; empty past the last.
    std::string GetCertDNInStore(int index, int kind);
    void SelectSigner(const std::string& name);
    void SetSignerSubject(const std::string& path) { signerSubject_ = path; }
    void SetContent(const std::string& text) { content_ = text; }
    std::int32_t ImportPFX(const std::string& path, const std::string& password, int);
    std::int32_t GetLastError() const { return lastError_; }
    std::int32_t Sign();
    std::string GetSignedData64W() const { return signed64_; }
    // 0 with the expiry text of the store entry at index.
    std::int32_t GetNotAfter(int index, std::string& text);

private:
    std::optional<plat::StoreCertificate> Chosen();
    std::string signingTime_;
    std::string content_;
    std::string selected_;
    std::string signerSubject_;
    std::optional<plat::StoreCertificate> imported_;
    std::int32_t lastError_ = 0;
    std::string signed64_;
};

// TWCACAPIX (5, 6).
class TTwcaCapix : public TComponent {
public:
    using TComponent::TComponent;
    std::string Sign(const std::string& text, const std::string& subject, std::uint32_t flag, int);
    std::int32_t Verify(const std::string& signature, const std::string& text, const std::string& subject, int, int,
                        int);
    std::int32_t ImportPKCS12(const std::string& path, const std::string& password, int);
    void ClearImported() { imported_.reset(); }
    std::string GetVerifyRtnCert() const { return verifiedCert_; }
    std::int32_t ParseCertStr(const std::string& cert);
    std::string GetCertSubject() const { return parsedSubject_; }
    // "yyyy/mm/dd hh:nn:ss" local time of the certificate that signed last.
    std::string GetCertNotAfter() const { return notAfter_; }
    std::int32_t GetErrorCode() const { return error_; }

private:
    std::int32_t error_ = 0;
    std::optional<plat::StoreCertificate> imported_;
    std::string verifiedCert_;
    std::string parsedSubject_;
    std::string notAfter_;
};

// Ptav3 (7, 8): results in the manner of COM, failures 0x80040000 plus the table's code.
class TPtaComponent : public TComponent {
public:
    static std::int32_t Failure(std::int32_t code) { return static_cast<std::int32_t>(0x80040000u | code); }
    using TComponent::TComponent;
    std::int32_t Initialize(const std::string& application, int value);
    std::int32_t GetDllApi();
    std::int32_t SetHostFQDN(const std::string& host);
    std::int32_t SetProtocol(const std::string& protocol);
    std::int32_t SetShowSignUI(bool show);
    std::int32_t GetUIPrefs();
    std::int32_t SetSelIdChkBoxText(const std::string& text);
    std::int32_t GetSearchCriteria();
    std::int32_t SetExpDate(std::int64_t day);
    std::int32_t SetDateEquality(int value);
    std::int32_t SetSubjectDN(const std::string& subject);
    std::int32_t SelectIDForCriteria();
    std::int32_t SignText(const std::string& text, int value, std::string& signature);
    std::int32_t Close();

private:
    std::int64_t expDate_ = 0;
    std::string subject_;
    std::optional<plat::StoreCertificate> chosen_;
};

// OBELUX (9, 10).
class TObelux : public TComponent {
public:
    using TComponent::TComponent;
    void Sign(const std::string& path, const std::string& password, const std::string& text);
    std::int32_t get_StatusCode() const { return status_; }
    std::string get_ExpiredDateA() const { return expired_; }
    std::string get_SignatureA() const { return signature_; }
    std::string get_CertSerialNoA() const { return serial_; }

private:
    std::int32_t status_ = 0;
    std::string expired_, signature_, serial_;
};

// VINTRELL (15, 16).
class TVintrell : public TComponent {
public:
    using TComponent::TComponent;
    std::int32_t PKCS7SignBySubject(const std::string& text, const std::string& subject, int keyUsage);
    std::string get_CertNotAfter() const { return notAfter_; }
    std::string get_PKCS7SignedData() const { return signature_; }

private:
    std::string notAfter_, signature_;
};

// BrennickATL (17, 18), OssaricATL (21, 22) and QuendleATL (23, 24): a signer chosen first, then
// PKCS#7 signatures; their error texts come from the component.
class TSelectSigner : public TComponent {
public:
    using TComponent::TComponent;
    // filter: "//S_CN=…,S_OU=…,S_C=…//" clauses, any of which the certificate may meet; a file
    // when folder and name are given, else the store.
    std::int32_t SelectSignerEx(const std::string& filter, const std::string& folder, const std::string& name,
                                const std::string& password, const std::string& compareDate, int flags, int);
    std::int32_t SelectSignerEx2(const std::string& subject, const std::string& folder, const std::string& name, int,
                                 const std::string& compareDate, int flags, int);
    std::int32_t SelectSigner(const std::string& subject, int flags, int);
    std::string SignPkcs7(const std::string& text, std::uint32_t flag);
    std::int32_t GetErrorCode() const { return error_; }
    std::int32_t GetCapiErrorCode() const { return error_; }
    std::string GetErrorMsg() const { return errorText_; }
    std::string GetCertNotAfter() const { return notAfter_; }

private:
    std::int32_t Fail(std::int32_t code, const std::string& text);
    std::int32_t SelectFromStore(const std::string& subject);
    std::int32_t error_ = 0;
    std::string errorText_;
    std::optional<plat::StoreCertificate> signer_;
    std::string notAfter_;
};

// TOLVARYCAPIATL (19, 20).
class TTolvary : public TComponent {
public:
    using TComponent::TComponent;
    std::int32_t CAPI_PFXPureSign(const std::string& path, const std::string& password, const std::string& text, int,
                                  std::uint32_t flags, int);
    std::string CAPIGetRtnSignature() const { return signature_; }
    std::string CAPIGetRtnCert() const { return cert_; }
    std::string CAPICertGetNotAfter(const std::string& cert, int);
    std::string CAPICertGetSerialNumber(const std::string& cert, int);

private:
    std::string signature_, cert_;
};

// ZovuvMSCrypto (25, 26) with its conversion utility and certificate reader.
class TZovuv : public TComponent {
public:
    using TComponent::TComponent;
    std::string RSAP7SignExByCN2Hex(const std::string& subject, const std::string& organisation,
                                    const std::string& serial, const std::string& issuer, int,
                                    const std::string& contentHex, bool, int);
    std::int32_t GetLastRV() const { return rv_; }
    std::string GetSigningCertHex() const { return certHex_; }

private:
    std::int32_t rv_ = 0;
    std::string certHex_;
};

class TZovuvUtility : public TComponent {
public:
    using TComponent::TComponent;
    // The text's content bytes (by the type's setting) in hex.
    std::string UnicodeToHexString(const std::string& cp950) const { return ToHex(Content(cp950)); }
    std::string HexStringToBase64String(const std::string& hex) const;
};

class TZovuvCertReader : public TComponent {
public:
    using TComponent::TComponent;
    std::int32_t Init(const std::string& certHex);
    // "yymmddhhnnssZ".
    std::string GetCertValidTime_NotAfter_UTCString() const { return notAfter_; }

private:
    std::string notAfter_;
};

// The outcome of a certificate file for a family: its table's code for each way it can fail.
struct TFileCodes {
    std::int32_t missing, unreadable, malformed, wrongPassword, noKey, expired, notYetValid;
};
std::int32_t FileCode(plat::KeyFileOutcome outcome, const TFileCodes& codes);

} // namespace certfamily
