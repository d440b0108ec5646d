// TCertificateSignature's side of the certificate authorities' components: creating the component
// of a library type, preparing the PTA component, the signing sequence of each type and the retry
// loop of the certificate file types.
#include "order/brokerlink/certsignature.h"

#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "order/brokerlink/capicom.h"
#include "platform/core/clock.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/crypto/storedsecret.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <sys/stat.h>
#include <vector>

using namespace certfamily;

namespace {

constexpr std::int32_t kClassNotRegistered = static_cast<std::int32_t>(0x80040154);

// The certificate file of the account (the record's code page) as a file system path.
std::string CertPath(const records::AccountRecord* a)
{
    return a ? plat::Cp950ToUtf8(records::FieldString(a->CertFile)) : std::string();
}

// The password is read within its 20-byte field and never written anywhere else.
std::string CertPassword(const records::AccountRecord* a)
{
    return a ? records::FieldString(a->CertPassword) : std::string();
}

void SetKind(records::AccountRecord* a, const char* kind)
{
    if (!a)
        return;
    std::memset(a->CertKind, 0, sizeof a->CertKind);
    std::strncpy(a->CertKind, kind, sizeof a->CertKind - 1);
}

// The system's wording of a COM result.
std::string ComReason(std::int32_t result)
{
    switch (static_cast<std::uint32_t>(result)) {
    case 0x80040154u:
        return "沒有登錄類別 (Class not registered)";
    case 0x80004005u:
        return "未指定的錯誤 (Unspecified error)";
    default:
        return Format("未知的錯誤 (0x%08X)", static_cast<std::uint32_t>(result));
    }
}

template <typename Set>
bool InSet(std::int32_t code, const Set& set)
{
    return std::find(set.begin(), set.end(), code) != set.end();
}

bool In(std::int32_t code, std::initializer_list<std::int32_t> set)
{
    return InSet(code, set);
}

} // namespace

void TCertificateSignature::LoadFamilySettings(TMemIniFile& def)
{
    absent_.clear();
    TStringList names;
    def.ReadSection("Components", &names);
    for (int i = 0; i < names.Count(); ++i)
        absent_[names[i]] = def.ReadInteger("Components", names[i], 1) == 0;
    familySettings_ = {};
    familySettings_.storeFolder = services_.storeFolder;
    familySettings_.digest = digest_;
    TStringList kinds;
    def.ReadSection("SignContent", &kinds);
    for (int i = 0; i < kinds.Count(); ++i) {
        const std::string& key = kinds[i];
        if (!key.starts_with("Type"))
            continue;
        const int type = std::atoi(key.c_str() + 4);
        const std::string value = def.ReadString("SignContent", key, "");
        familySettings_.content[type] = value == "UTF16LE" ? TContent::Utf16Le : TContent::Cp950;
    }
    // Kept in the stored-secret form, never as it is.
    const std::string stored = def.ReadString("SignOption", "DefaultCertPassword", "");
    defaultCertPassword_ = stored.empty() ? std::string() : plat::UnprotectStoredSecret(stored);
    brokerUnits_[0] = plat::Utf8ToCp950(def.ReadString("SignOption", "BrokerUnit1", ""));
    brokerUnits_[1] = plat::Utf8ToCp950(def.ReadString("SignOption", "BrokerUnit2", ""));
    brokerOrganisation_ = plat::Utf8ToCp950(def.ReadString("SignOption", "BrokerOrganization", ""));
}

std::unique_ptr<TComponent> TCertificateSignature::CreateSignComponent(int type, const std::string& path,
                                                                       std::string& message)
{
    if (type == 11 || type == 12) {
        RegisterComponent(path);
        capiCom_ = std::make_unique<TCapiCom>(services_.texts, services_.storeFolder, digest_);
        signtexts::FormatComError(capiCom_->GetErrorCode(), ComReason(capiCom_->GetErrorCode()), Text(30157), message);
        return nullptr;
    }
    if (type < 1 || type > 26) {
        message = Text(3110);
        return nullptr;
    }
    RegisterComponent(path);
    if (auto it = absent_.find(path); it != absent_.end() && it->second) {
        signtexts::FormatComError(kClassNotRegistered, ComReason(kClassNotRegistered), Text(30157), message);
        return nullptr;
    }
    familySettings_.storeFolder = services_.storeFolder;
    familySettings_.digest = digest_;
    const TFamilySettings& s = familySettings_;
    switch ((type + 1) / 2) {
    case 1:
        return std::make_unique<TQarvCapi>(type, s);
    case 2:
    case 7:
        return std::make_unique<TSigningPen>(type, s);
    case 3:
        return std::make_unique<TTwcaCapix>(type, s);
    case 4:
        return std::make_unique<TPtaComponent>(type, s);
    case 5:
        return std::make_unique<TObelux>(type, s);
    case 8:
        return std::make_unique<TVintrell>(type, s);
    case 9:
    case 11:
    case 12:
        return std::make_unique<TSelectSigner>(type, s);
    case 10:
        return std::make_unique<TTolvary>(type, s);
    default: // 25, 26 and their two helpers, kept until the signer goes
        if (!zovuvUtility_)
            zovuvUtility_ = std::make_unique<TZovuvUtility>(type, s);
        if (!zovuvReader_)
            zovuvReader_ = std::make_unique<TZovuvCertReader>(type, s);
        return std::make_unique<TZovuv>(type, s);
    }
}

bool TCertificateSignature::InitComponent()
{
    auto* pta = libType_ == 7 || libType_ == 8 ? dynamic_cast<TPtaComponent*>(component_.get()) : nullptr;
    if (!pta)
        return true;
    struct Step {
        std::int32_t (*call)(TPtaComponent&);
        const char* text;
    };
    static const Step steps[] = {
        {[](TPtaComponent& c) { return c.Initialize("kmClient", 1); }, "VSPTA Initialize 異常"},
        {[](TPtaComponent& c) { return c.GetDllApi(); }, "讀取 VSPTADllApi 異常"},
        {[](TPtaComponent& c) { return c.SetHostFQDN("KelMarrowServer"); }, "設定 VSPTADllApi HostFQDN 失敗"},
        {[](TPtaComponent& c) { return c.SetProtocol("KVTR"); }, "設定 VSPTADllApi Protocol 失敗"},
        {[](TPtaComponent& c) { return c.SetShowSignUI(false); }, "設定 VSPTADllApi ShowSignUI 失敗"},
        {[](TPtaComponent& c) { return c.GetUIPrefs(); }, "讀取 VSPTAUIPrefs 異常"},
        {[](TPtaComponent& c) { return c.SetSelIdChkBoxText("以後皆使用這個數碼證書簽章"); },
         "設定 VSPTAUIPrefs SelID_ChkBoxText 失敗"},
    };
    for (const Step& step : steps) {
        std::int32_t result = 0;
        try {
            result = step.call(*pta);
        } catch (const TComFault&) {
            result = static_cast<std::int32_t>(0x80004005);
        }
        std::string text;
        if (signtexts::FormatComError(result, ComReason(result), step.text, text)) {
            SetMessage(text);
            ReportSignError();
            return false;
        }
    }
    return true;
}

void TCertificateSignature::SetResult(records::AccountRecord* account, std::int32_t code)
{
    lastCode_ = code;
    SetAccountSignResult(account, code);
}

// Message := the type's table text (and tail); shown when asked and the table calls it an error.
bool TCertificateSignature::TableFailure(int type, std::int32_t code, const std::string& tail, bool show)
{
    std::string text;
    const bool error = signtexts::TableText(type, code, text);
    SetMessage(text + tail);
    if (show && error)
        ReportSignError();
    return false;
}

bool TCertificateSignature::SignBuiltIn(records::AccountRecord* account, const char* text, std::string& signature)
{
    switch (libType_) {
    case 6:
    case 10:
    case 14:
    case 18:
    case 20:
        return SignWithRetry(account, text, signature);
    default:
        return SignSequence(libType_, account, text, signature, true);
    }
}

bool TCertificateSignature::SignSequence(int type, records::AccountRecord* account, const char* text,
                                         std::string& signature, bool show)
{
    if (!account)
        return false;
    if (type == 11 || type == 12)
        return type == 11 && SignCapiCom(account, text, signature);
    if (!component_ || component_->Type() != type)
        return false;
    switch (type) {
    case 1:
        return SignQarv(account, text, signature);
    case 3:
        return SignPenStore(account, text, signature);
    case 5:
    case 6:
        return SignTwca(type, account, text, signature, type == 5 || show);
    case 7:
        return SignPta(account, text, signature);
    case 10:
        return SignObelux(account, text, signature, show);
    case 13:
    case 14:
        return SignPen(type, account, text, signature);
    case 15:
        return SignVintrell(account, text, signature);
    case 18:
        return SignBrennick(account, text, signature, show);
    case 20:
        return SignTolvary(account, text, signature, show);
    case 21:
    case 23:
        return SignSelected(type, account, text, signature);
    case 25:
        return SignZovuv(account, text, signature);
    default:
        return false; // no sequence: nothing said, the account untouched
    }
}

bool TCertificateSignature::SignWithRetry(records::AccountRecord* account, const char* text, std::string& signature)
{
    struct Codes {
        std::vector<std::int32_t> file, password, retry;
    };
    static const std::map<int, Codes> codes = {
        {6, {{1003, 8009, 8061}, {8207}, {1003, 8009, 8207}}},
        {10, {{1001, 1002}, {17}, {17, 1001, 1002}}},
        {14, {{81, 82, 83, 84, 1002}, {85}, {81, 82, 83, 84, 85, 1002}}},
        {18, {{5902}, {5208}, {5208, 5902}}},
        {20, {{5902}, {5005, 5071}, {5005, 5071, 5902}}},
    };
    const Codes& c = codes.at(libType_);
    const DWORD start = GetTickCount();
    for (;;) {
        signature.clear();
        if (SignSequence(libType_, account, text, signature, false))
            return true;
        const std::int32_t code = lastCode_;
        const bool noPath = CertPath(account).empty();
        const bool noPassword = CertPassword(account).empty();
        const bool silent = (InSet(code, c.file) && (noPath || (libType_ == 14 && noPassword))) ||
            (InSet(code, c.password) && noPassword);
        if (!silent)
            ReportSignError();
        if (!InSet(code, c.retry))
            return false;
        if (!ShowCertFileDialog(account, nullptr, false, true))
            return false;
        // A dialog that keeps answering at once cannot hold the loop past the signing's time
        // limit; SignOrder refuses what came too late anyway.
        if (GetTickCount() - start > TimeLimitMs)
            return false;
    }
}

bool TCertificateSignature::SignQarv(records::AccountRecord* account, const char* text, std::string& signature)
{
    auto& c = static_cast<TQarvCapi&>(*component_);
    const std::string subject = certsubjects::BuildSubjectDNNumbered(*account, {}, subjects_);
    std::int32_t code = 0;
    std::string signed64;
    try {
        signed64 = c.QarvCAPISign(text, subject, signFlag_, 0);
        code = c.GetErrorCode();
        if (code == 0 && c.QarvCAPIVerify(signed64, text, subject, (signFlag_ & 0x44000) ? 0x44000 : 0, 0, 0) == 0) {
            const std::string cert = c.GetVerifyRtnCert();
            const std::string notAfter = c.QarvCAPICertGetNotAfter(cert, 0);
            const std::string serial = c.QarvXCAPICertGetSerialNumber(cert, 0);
            certNotAfter_ = notAfter;
            certSerial_ = serial;
        }
    } catch (const TComFault&) {
        code = 5061;
    }
    SetResult(account, code);
    if (code != 0)
        return TableFailure(1, code, {}, true);
    signature = std::move(signed64); // signed, whether or not the verification passed
    return true;
}

bool TCertificateSignature::SignPenStore(records::AccountRecord* account, const char* text, std::string& signature)
{
    auto& pen = static_cast<TSigningPen&>(*component_);
    const std::string target = certsubjects::BuildSubjectPath(*account, {}, subjects_);
    std::int32_t code = 103;
    std::string signed64;
    try {
        if (services_.serverTime)
            pen.SetSigningTime(GetSigningTimeText());
        pen.SetProperty("Flags", "11");
        int matched = -1;
        for (int index = 0;; ++index) {
            const std::string name = pen.GetCertDNInStore(index, 1);
            if (name.empty())
                break;
            if (name.starts_with(target)) {
                pen.SelectSigner(name);
                matched = index;
                code = 0;
                break;
            }
        }
        if (code == 0) {
            pen.SetContent(text);
            code = pen.Sign();
            signed64 = pen.GetSignedData64W();
        }
        std::string notAfter;
        if (code == 0 && pen.GetNotAfter(matched, notAfter) == 0)
            certNotAfter_ = notAfter;
    } catch (const TComFault&) {
        code = 1001;
    }
    SetResult(account, code);
    if (code != 0)
        return TableFailure(3, code, "\n" + plat::Cp950ToUtf8(target), true);
    signature = std::move(signed64);
    return true;
}

bool TCertificateSignature::SignPen(int type, records::AccountRecord* account, const char* text, std::string& signature)
{
    auto& pen = static_cast<TSigningPen&>(*component_);
    const std::string subject = certsubjects::BuildSubjectPath(*account, {}, subjects_);
    std::int32_t code = 0;
    std::string signed64;
    try {
        if (services_.serverTime)
            pen.SetSigningTime(GetSigningTimeText());
        for (const char* value : {"0", "", "", "3", type == 13 ? "1" : "30"})
            pen.SetProperty("Option", value);
        if (type == 13)
            pen.SetSignerSubject(subject);
        pen.SetContent(text);
        if (type == 14) {
            pen.ImportPFX(CertPath(account), CertPassword(account), 0);
            if (const std::int32_t error = pen.GetLastError())
                code = In(error, {81, 82, 83, 84, 85}) ? error : 1002;
        }
        if (code == 0) {
            code = pen.Sign();
            signed64 = pen.GetSignedData64W();
        }
    } catch (const TComFault&) {
        code = 1001;
    }
    SetResult(account, code);
    if (code != 0)
        return TableFailure(type, code, type == 13 ? "\n" + plat::Cp950ToUtf8(subject) : std::string(), type == 13);
    signature = std::move(signed64);
    return true;
}

bool TCertificateSignature::SignTwca(int type, records::AccountRecord* account, const char* text,
                                     std::string& signature, bool show)
{
    auto& c = static_cast<TTwcaCapix&>(*component_);
    std::int32_t code = 0;
    std::string signed64;
    bool importing = false;
    try {
        if (type == 5) {
            signed64 = c.Sign(text, certsubjects::BuildSubjectDN(*account, {}, subjects_), signFlag_, 0);
            code = c.GetErrorCode();
            if (code == 0) {
                c.Verify(signed64, text, {}, 0, 0, 0);
                code = c.GetErrorCode();
            }
        } else {
            SetKind(account, "KM");
            importing = true;
            c.ImportPKCS12(CertPath(account), CertPassword(account), 0);
            importing = false;
            code = c.GetErrorCode();
            if (code == 0) {
                signed64 = c.Sign(text, {}, signFlag_, 0);
                code = c.GetErrorCode();
            }
            c.ClearImported();
            if (code == 0) {
                c.Verify(signed64, text, {}, 0, 0, 0);
                code = c.GetErrorCode();
            }
            if (code == 0) {
                c.ParseCertStr(c.GetVerifyRtnCert());
                code = c.GetErrorCode();
            }
            if (code == 0) {
                const std::string subject = c.GetCertSubject();
                code = c.GetErrorCode();
                if (subject.find("O=Certificate Service Provider - Evaluation Only") != std::string::npos)
                    SetKind(account, "EC");
            }
        }
    } catch (const TComFault&) {
        code = importing ? 1003 : 1005;
    }
    SetResult(account, code);
    if (code != 0)
        return TableFailure(type, code, {}, show);
    if (c.GetErrorCode() == 0)
        certNotAfter_ = c.GetCertNotAfter();
    signature = std::move(signed64);
    return true;
}

bool TCertificateSignature::SignPta(records::AccountRecord* account, const char* text, std::string& signature)
{
    auto& c = static_cast<TPtaComponent&>(*component_);
    if (!InitComponent())
        return false;
    std::int32_t result = 0;
    std::string failText;
    std::string signed64;
    auto step = [&](std::int32_t r, const std::string& onFailure) {
        result = r;
        if (r < 0)
            failText = onFailure;
        return r >= 0;
    };
    auto tableG = [](std::int32_t r) {
        std::string t;
        signtexts::TableText(7, r & 0xFFFF, t);
        return t;
    };
    try {
        const std::time_t now = std::time(nullptr);
        struct tm utc { };
        gmtime_r(&now, &utc);
        utc.tm_hour = utc.tm_min = utc.tm_sec = 0;
        const std::int64_t today = static_cast<std::int64_t>(timegm(&utc));
        if (step(c.GetSearchCriteria(), "IVSSrchCrit 讀取異常") && step(c.SetExpDate(today), "ExpDate 存取異常") &&
            step(c.SetDateEquality(32), "DateEquality 存取異常") &&
            step(c.SetSubjectDN(certsubjects::BuildSubjectDN(*account, {}, subjects_)), "SubjectDN 存取異常")) {
            std::int32_t r = c.SelectIDForCriteria();
            if (step(r, tableG(r))) {
                r = c.SignText(text, 3, signed64);
                if (step(r, tableG(r)))
                    c.Close(); // its result means nothing here
            }
        }
    } catch (const TComFault&) {
        step(static_cast<std::int32_t>(0x80004005), tableG(0x4005));
    }
    SetResult(account, result & 0xFFFF);
    if (result < 0) {
        std::string message;
        signtexts::FormatComError(result, ComReason(result), failText, message);
        SetMessage(message);
        ReportSignError();
        return false;
    }
    signature = std::move(signed64);
    return true;
}

bool TCertificateSignature::SignObelux(records::AccountRecord* account, const char* text, std::string& signature,
                                       bool show)
{
    auto& c = static_cast<TObelux&>(*component_);
    std::int32_t code = 0;
    std::string signed64;
    try {
        c.SetProperty("ShowUI", show ? "1" : "0");
        c.Sign(CertPath(account), CertPassword(account), text);
        code = c.get_StatusCode();
        certNotAfter_ = c.get_ExpiredDateA();
        std::string ignored;
        if (!signtexts::TableText(10, code, ignored)) {
            signed64 = c.get_SignatureA();
            certSerial_ = c.get_CertSerialNoA();
        }
    } catch (const TComFault&) {
        code = 44;
    }
    SetResult(account, code);
    if (code != 0)
        return TableFailure(10, code, {}, show);
    signature = std::move(signed64);
    return true;
}

bool TCertificateSignature::SignVintrell(records::AccountRecord* account, const char* text, std::string& signature)
{
    auto& c = static_cast<TVintrell&>(*component_);
    std::int32_t code = 0;
    try {
        code = c.PKCS7SignBySubject(text, certsubjects::BuildSubjectDN(*account, {}, subjects_), 0);
    } catch (const TComFault&) {
        code = 1001;
    }
    SetResult(account, code);
    if (code != 0)
        return TableFailure(15, code, {}, true);
    certNotAfter_ = c.get_CertNotAfter();
    signature = c.get_PKCS7SignedData();
    return true;
}

bool TCertificateSignature::SignBrennick(records::AccountRecord* account, const char* text, std::string& signature,
                                         bool show)
{
    auto& c = static_cast<TSelectSigner&>(*component_);
    const std::string path = CertPath(account);
    struct stat st { };
    std::int32_t code = 0;
    std::string signed64;
    if (path.empty() || stat(path.c_str(), &st) != 0) {
        code = 5902;
    } else {
        std::string password = CertPassword(account);
        if (password.empty())
            password = defaultCertPassword_;
        const std::string id = records::FieldString(account->UserId);
        std::string filter;
        for (const std::string& unit : brokerUnits_)
            filter += "//S_CN=" + id + ",S_OU=" + unit + ",S_C=TW//";
        const std::size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        try {
            code = c.SelectSignerEx(filter, folder, name, password, {}, 526, 0);
            if (code == 0) {
                signed64 = c.SignPkcs7(text, 0);
                code = c.GetErrorCode();
            }
        } catch (const TComFault&) {
            code = 9999;
        }
        std::fill(password.begin(), password.end(), '\0');
    }
    SetResult(account, code);
    if (code != 0) {
        SetMessage(code == 5902 ? std::string("File Not Found") : c.GetErrorMsg());
        if (show)
            ReportSignError();
        return false;
    }
    certNotAfter_ = c.GetCertNotAfter();
    signature = std::move(signed64);
    return true;
}

bool TCertificateSignature::SignTolvary(records::AccountRecord* account, const char* text, std::string& signature,
                                        bool show)
{
    auto& c = static_cast<TTolvary&>(*component_);
    std::int32_t code = 0;
    try {
        code = c.CAPI_PFXPureSign(CertPath(account), CertPassword(account), text, 18, 0x10004, 0);
        if (code == 0) {
            signature = c.CAPIGetRtnSignature();
            const std::string cert = c.CAPIGetRtnCert();
            certNotAfter_ = c.CAPICertGetNotAfter(cert, 1);
            certSerial_ = c.CAPICertGetSerialNumber(cert, 0);
        }
    } catch (const TComFault&) {
        code = 5001;
        signature.clear();
    }
    SetResult(account, code);
    if (code != 0)
        return TableFailure(20, code, {}, show);
    return true;
}

bool TCertificateSignature::SignSelected(int type, records::AccountRecord* account, const char* text,
                                         std::string& signature)
{
    auto& c = static_cast<TSelectSigner&>(*component_);
    const std::string subject = certsubjects::BuildSubjectDN(*account, {}, subjects_);
    std::int32_t code = 0;
    std::string signed64;
    try {
        code = type == 21 ? c.SelectSignerEx2(subject, {}, {}, 0, {}, 270, 0) : c.SelectSigner(subject, 286, 0);
        if (code == 0) {
            signed64 = c.SignPkcs7(text, signFlag_);
            code = c.GetCapiErrorCode();
        }
    } catch (const TComFault&) {
        code = 5001;
    }
    SetResult(account, code);
    if (code != 0) {
        const std::string message = c.GetErrorMsg();
        SetMessage(signtexts::ComponentText(&message, code));
        ReportSignError();
        return false;
    }
    certNotAfter_ = c.GetCertNotAfter();
    signature = std::move(signed64);
    return true;
}

bool TCertificateSignature::SignZovuv(records::AccountRecord* account, const char* text, std::string& signature)
{
    auto& c = static_cast<TZovuv&>(*component_);
    std::int32_t code = 0;
    std::string signedHex;
    try {
        const std::string hex = zovuvUtility_ ? zovuvUtility_->UnicodeToHexString(text) : std::string();
        signedHex = c.RSAP7SignExByCN2Hex(certsubjects::BuildSubjectDN(*account, {}, subjects_), brokerOrganisation_,
                                          {}, {}, 0, hex, false, 2);
        code = c.GetLastRV();
    } catch (const TComFault&) {
        code = 9999;
    }
    SetResult(account, code);
    if (code != 0)
        return TableFailure(25, code, {}, true);
    if (zovuvReader_ && zovuvReader_->Init(c.GetSigningCertHex()) == 0)
        certNotAfter_ = zovuvReader_->GetCertValidTime_NotAfter_UTCString();
    signature = zovuvUtility_ ? zovuvUtility_->HexStringToBase64String(signedHex) : std::string();
    return true;
}
