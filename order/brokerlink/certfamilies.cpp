/*
 * Signs texts and reads certificates behind several sets of vendor-style calls, which share one
 * engine but answer with their own result codes. A signing call passes Enter, where a fault set on
 * it raises or returns its code, then finds a certificate in the store or in a key file, judges
 * its dates and key, and gives back a detached signature in Base64 or hex. PickFromStore with
 * PickCode, and OpenFile with FileCode, do the shared finding and judging. Components keep state
 * between calls: a signer selected or imported earlier is used by a later signing call, and
 * getters read what the last call left.
 */
#include "order/brokerlink/certfamilies.h"

#include "platform/core/textcodec.h"

#include <cstring>
#include <ctime>

namespace certfamily {

namespace {

std::int64_t NowSeconds()
{
    return static_cast<std::int64_t>(std::time(nullptr));
}

// The lines of a subject form: "OU=unit\nCN=id" or "CN=id, OU=unit".
std::vector<std::pair<std::string, std::string>> FormEntries(const std::string& form)
{
    // The text is still CP950 here. Splitting it byte by byte is sound because the second byte of
    // a two-byte character starts at 0x40, above the comma, the line feed and "=".
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t start = 0;
    // The bound includes form.size() so that the last item, which has no separator after it, is
    // still taken; start then becomes size + 1 and the loop ends.
    while (start <= form.size()) {
        std::size_t end = form.find_first_of("\n,", start);
        if (end == std::string::npos)
            end = form.size();
        std::string item = form.substr(start, end - start);
        while (!item.empty() && (item.front() == ' ' || item.front() == '\r'))
            item.erase(item.begin());
        while (!item.empty() && (item.back() == ' ' || item.back() == '\r'))
            item.pop_back();
        // Only the first "=" divides key from value, so "CN=a=b" gives the key "CN" and the value
        // "a=b". Items without "=" are dropped, which also removes blank lines.
        const std::size_t eq = item.find('=');
        if (eq != std::string::npos)
            out.emplace_back(item.substr(0, eq), item.substr(eq + 1));
        start = end + 1;
    }
    return out;
}

std::string Entry(const plat::StoreCertificate& cert, const char* name)
{
    // When a key occurs more than once in the subject, the first entry wins; a missing key gives
    // an empty text.
    for (const auto& [key, value] : cert.SubjectEntries())
        if (key == name)
            return value;
    return {};
}

std::string LocalStamp(std::int64_t seconds)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    struct tm local { };
    // Uses the time zone of the running process, unlike UtcStamp, so the same instant can read
    // differently on two machines.
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &local);
    return text;
}

} // namespace

TContent TFamilySettings::ContentOf(int type) const
{
    // An entry in the settings overrides the built-in choice: with content[25] set to Cp950, type
    // 25 signs the CP950 bytes although it would otherwise sign UTF-16.
    if (auto it = content.find(type); it != content.end())
        return it->second;
    return type == 11 || type == 25 ? TContent::Utf16Le : TContent::Cp950;
}

std::string ContentBytes(const std::string& cp950, TContent kind)
{
    if (kind == TContent::Cp950)
        return cp950;
    std::string bytes;
    // Writes the low byte first and no byte order mark: "A" (0x0041) becomes the bytes 41 00.
    // Signing and verifying must both go through this conversion, since a detached signature
    // covers these exact bytes.
    for (char16_t c : plat::Cp950ToUtf16(cp950)) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

std::string UtcStamp(std::int64_t seconds, int digits)
{
    const std::time_t t = static_cast<std::time_t>(seconds);
    struct tm utc { };
    gmtime_r(&t, &utc);
    char text[32];
    // Any value of digits other than 12 gives the long form. For seconds = 0 the results are
    // "19700101000000Z" and, with 12, "700101000000Z".
    std::strftime(text, sizeof text, digits == 12 ? "%y%m%d%H%M%SZ" : "%Y%m%d%H%M%SZ", &utc);
    return text;
}

std::int64_t ParseUtcStamp(const std::string& s)
{
    if (s.size() != 15 || s[14] != 'Z')
        return -1;
    // Checking for digits first keeps std::stoi from throwing or from accepting a sign or a space.
    // The ranges of month, day and hour are not checked here.
    for (std::size_t i = 0; i < 14; ++i)
        if (s[i] < '0' || s[i] > '9')
            return -1;
    struct tm tm { };
    tm.tm_year = std::stoi(s.substr(0, 4)) - 1900;
    tm.tm_mon = std::stoi(s.substr(4, 2)) - 1;
    tm.tm_mday = std::stoi(s.substr(6, 2));
    tm.tm_hour = std::stoi(s.substr(8, 2));
    tm.tm_min = std::stoi(s.substr(10, 2));
    tm.tm_sec = std::stoi(s.substr(12, 2));
    // timegm reads the fields as UTC, where mktime would shift them by the local zone.
    // "19700102000000Z" gives 86400.
    return static_cast<std::int64_t>(timegm(&tm));
}

std::string ToHex(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // The bytes are taken as unsigned char because a negative char would give a negative index
    // into digits. 0xAF gives "AF".
    for (unsigned char c : bytes) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

bool FromHex(const std::string& hex, std::string& bytes)
{
    // An empty text succeeds with empty bytes. After a failure bytes may hold the pairs decoded
    // before the bad one, so callers must go by the result.
    bytes.clear();
    if (hex.size() % 2 != 0)
        return false;
    auto value = [](char c) {
        return c >= '0' && c <= '9' ? c - '0'
            : c >= 'A' && c <= 'F'  ? c - 'A' + 10
            : c >= 'a' && c <= 'f'  ? c - 'a' + 10
                                    : -1;
    };
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = value(hex[i]), lo = value(hex[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

bool FromBase64(const std::string& text, std::string& bytes)
{
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    bytes.clear();
    int bits = 0, have = 0;
    for (char c : text) {
        // Padding ends the reading, and what follows it is not looked at. Spaces and line breaks
        // before it count as foreign characters and make the call fail, so the text must be on one
        // line.
        if (c == '=')
            break;
        const std::size_t v = alphabet.find(c);
        if (v == std::string::npos)
            return false;
        bits = (bits << 6) | static_cast<int>(v);
        have += 6;
        if (have >= 8) {
            have -= 8;
            // Bits already given out remain above the wanted byte, and the mask cuts them off.
            bytes += static_cast<char>((bits >> have) & 0xFF);
        }
    }
    return true;
}

bool SubjectMatches(const plat::StoreCertificate& cert, const std::string& form)
{
    const auto wanted = FormEntries(form);
    // Without this test a form with no entries would meet every certificate, as the loop below
    // would find nothing missing.
    if (wanted.empty())
        return false;
    for (const auto& [key, value] : wanted) {
        // The form comes in CP950 while the subject entries are compared as UTF-8, so the value is
        // converted first. Keys and values must then be equal to the letter, including case.
        const std::string v = plat::Cp950ToUtf8(value);
        bool found = false;
        for (const auto& [k, have] : cert.SubjectEntries())
            found = found || (k == key && have == v);
        if (!found)
            return false;
    }
    return true;
}

std::string SubjectPath(const plat::StoreCertificate& cert)
{
    // A missing part leaves its place empty but keeps its slash, so the parts hold their
    // positions: without an organisation the path reads "TW//Unit/Name".
    return Entry(cert, "C") + "/" + Entry(cert, "O") + "/" + Entry(cert, "OU") + "/" + Entry(cert, "CN");
}

TCertState StateOf(const plat::StoreCertificate& cert, std::int64_t now)
{
    // Dates are judged before the key, so an expired certificate without a key counts as Expired.
    // Both ends of the validity period are inclusive: now equal to NotAfter is still in time.
    if (now > cert.NotAfter())
        return TCertState::Expired;
    if (now < cert.NotBefore())
        return TCertState::NotYetValid;
    return cert.HasKey() ? TCertState::Usable : TCertState::NoKey;
}

std::int32_t FileCode(plat::KeyFileOutcome outcome, const TFileCodes& c)
{
    switch (outcome) {
    case plat::KeyFileOutcome::Ok:
        return 0;
    case plat::KeyFileOutcome::Missing:
        return c.missing;
    case plat::KeyFileOutcome::Unreadable:
        return c.unreadable;
    case plat::KeyFileOutcome::Malformed:
        return c.malformed;
    case plat::KeyFileOutcome::WrongPassword:
        return c.wrongPassword;
    case plat::KeyFileOutcome::NoKey:
        return c.noKey;
    }
    // Reached only by a value outside the enumeration; it is then treated as a malformed file.
    return c.malformed;
}

// ---- the base ----

void TComponent::Fault(const std::string& call, std::int32_t code)
{
    // The value -1 is taken by the clearing of a fault, so a call cannot be made to fail with the
    // code -1.
    if (code == -1)
        faults_.erase(call);
    else
        faults_[call] = code;
}

std::int32_t TComponent::Enter(const char* call) const
{
    auto it = faults_.find(call);
    if (it == faults_.end())
        return 0;
    // A stored 0 means raise, while a returned 0 means that no fault is set. The two never mix,
    // because the raise leaves before the return below.
    if (it->second == 0)
        throw TComFault(call);
    return it->second;
}

std::vector<plat::StoreCertificate> TComponent::ReadStore() const
{
    return plat::ReadCertificateStore(settings_.storeFolder.empty() ? plat::PersonalStoreFolder()
                                                                    : settings_.storeFolder)
        .certificates;
}

bool TComponent::SignBytes(const plat::StoreCertificate& cert, const std::string& content, std::int64_t signingTime,
                           std::string& der) const
{
    // The error text goes no further than this call; callers see only false and put their own code
    // in its place.
    std::string error;
    return cert.SignDetached(content, settings_.digest, signingTime, der, error);
}

namespace {

// The usable certificate of the store that meets the subject form, the one that became valid
// last first; else the code of what kept the best candidate from use.
struct StorePick {
    std::optional<plat::StoreCertificate> cert;
    TCertState state = TCertState::Usable;
    // Tells "nothing matched" from "something matched but cannot be used". The initial state
    // Usable means nothing until this is true.
    bool found = false;
};

StorePick PickFromStore(const std::vector<plat::StoreCertificate>& store, const std::string& form)
{
    StorePick pick;
    // One reading of the clock serves the whole walk, so all candidates are judged against the
    // same moment.
    const std::int64_t now = NowSeconds();
    for (const plat::StoreCertificate& c : store) {
        if (!SubjectMatches(c, form))
            continue;
        const TCertState state = StateOf(c, now);
        // A usable certificate replaces an unusable one whatever their dates, and a usable one
        // only if it became valid later; on equal dates the earlier in the store stays.
        if (state == TCertState::Usable &&
            (!pick.cert || pick.state != TCertState::Usable || c.NotBefore() > pick.cert->NotBefore())) {
            pick.cert = c;
            pick.state = state;
        } else if (!pick.found) {
            pick.cert = c;
            pick.state = state;
        }
        pick.found = true;
    }
    return pick;
}

// The code of a store pick by a family's codes: {no match, no key, expired, not yet valid}.
std::int32_t PickCode(const StorePick& p, std::int32_t noMatch, std::int32_t noKey, std::int32_t expired,
                      std::int32_t notYet)
{
    // found must be tested before state. A result of 0 means that p.cert holds a usable
    // certificate, which is why callers dereference it without a further test.
    if (!p.found)
        return noMatch;
    switch (p.state) {
    case TCertState::Usable:
        return 0;
    case TCertState::NoKey:
        return noKey;
    case TCertState::Expired:
        return expired;
    case TCertState::NotYetValid:
        return notYet;
    }
    return noMatch;
}

// A certificate file opened and checked for use: the family's code of what was wrong.
std::int32_t OpenFile(const std::string& path, const std::string& password, const TFileCodes& codes,
                      std::optional<plat::StoreCertificate>& cert)
{
    // Codes in the table must not be 0 for a failure that can occur here, as 0 is read as success
    // and cert is then dereferenced.
    const std::int32_t code = FileCode(plat::OpenKeyFile(path, password, cert), codes);
    if (code != 0)
        return code;
    switch (StateOf(*cert, NowSeconds())) {
    case TCertState::Expired:
        // For this and the next two cases cert stays filled although the call fails. TObelux::Sign
        // uses that to report the expiry of an expired file; callers that keep a signer must reset
        // it.
        return codes.expired;
    case TCertState::NotYetValid:
        return codes.notYetValid;
    case TCertState::NoKey:
        return codes.noKey;
    case TCertState::Usable:
        break;
    }
    return 0;
}

// Certificates travel between calls as Base64 DER; the families keep the last one they read.
std::string CertToken(const plat::StoreCertificate& cert)
{
    return plat::Base64OneLine(cert.Der());
}

} // namespace

// ---- QarvCAPIATL2 ----

std::string TQarvCapi::QarvCAPISign(const std::string& text, const std::string& subject, std::uint32_t, int)
{
    if ((error_ = Enter("QarvCAPISign")) != 0)
        return {};
    const StorePick pick = PickFromStore(ReadStore(), subject);
    // The arguments follow PickCode's order: no match 5010, no key 5204, expired 5011, not yet
    // valid 5012.
    error_ = PickCode(pick, 5010, 5204, 5011, 5012);
    std::string der;
    if (error_ == 0 && !SignBytes(*pick.cert, Content(text), NowSeconds(), der))
        error_ = 5061;
    return error_ == 0 ? plat::Base64OneLine(der) : std::string();
}

std::int32_t TQarvCapi::QarvCAPIVerify(const std::string& signature, const std::string& text, const std::string&,
                                       std::uint32_t, int, int)
{
    // Cleared before Enter, so a call that raises or fails cannot leave the certificate of an
    // earlier verification behind.
    verifiedCert_.clear();
    if ((error_ = Enter("QarvCAPIVerify")) != 0)
        return error_;
    std::string der, signer;
    // A signature that is not Base64 and one that does not fit the text share one code. The text
    // passes through Content again, so it must be given in the same form as when it was signed.
    if (!FromBase64(signature, der) || !plat::VerifyDetached(der, Content(text), &signer))
        return error_ = 5062;
    verifiedCert_ = plat::Base64OneLine(signer);
    return 0;
}

namespace {

std::optional<plat::StoreCertificate> FromToken(const std::string& token)
{
    std::string der;
    return FromBase64(token, der) ? plat::CertificateFromDer(der) : std::nullopt;
}

} // namespace

std::string TQarvCapi::QarvCAPICertGetNotAfter(const std::string& cert, int)
{
    auto c = FromToken(cert);
    return c ? UtcStamp(c->NotAfter()) : std::string();
}

std::string TQarvCapi::QarvXCAPICertGetSerialNumber(const std::string& cert, int)
{
    auto c = FromToken(cert);
    return c ? c->SerialHex() : std::string();
}

// ---- signing pens ----

std::string TSigningPen::GetCertDNInStore(int index, int)
{
    // The code from Enter is not used, so of the faults set on this call only a raising one shows.
    Enter("GetCertDNInStore");
    const auto store = ReadStore();
    // The sign is tested before the cast, which would turn -1 into a huge index. The empty result
    // past the end lets a caller count up from 0 until the names run out.
    if (index < 0 || static_cast<std::size_t>(index) >= store.size())
        return {};
    return plat::Utf8ToCp950(SubjectPath(store[static_cast<std::size_t>(index)]));
}

void TSigningPen::SelectSigner(const std::string& name)
{
    Enter("SelectSigner");
    selected_ = name;
}

std::int32_t TSigningPen::ImportPFX(const std::string& path, const std::string& password, int)
{
    if ((lastError_ = Enter("ImportPFX")) != 0)
        return lastError_;
    const plat::KeyFileOutcome outcome = plat::OpenKeyFile(path, password, imported_);
    // A file that opens without its key leaves the system's "no key" error behind.
    lastError_ = outcome == plat::KeyFileOutcome::NoKey ? static_cast<std::int32_t>(0x8009000D)
                                                        : FileCode(outcome, {81, 82, 83, 85, 0, 0, 0});
    if (lastError_ != 0)
        imported_.reset();
    return lastError_;
}

std::optional<plat::StoreCertificate> TSigningPen::Chosen()
{
    if (imported_)
        return imported_;
    // A name given to SelectSigner goes before the one from SetSignerSubject. With neither,
    // nothing is chosen, since an empty prefix would fit the first certificate in the store.
    const std::string& want = !selected_.empty() ? selected_ : signerSubject_;
    if (want.empty())
        return std::nullopt;
    for (const plat::StoreCertificate& c : ReadStore())
        if (plat::Utf8ToCp950(SubjectPath(c)).starts_with(want))
            return c;
    return std::nullopt;
}

std::int32_t TSigningPen::Sign()
{
    signed64_.clear();
    if (const std::int32_t fault = Enter("Sign"))
        return fault;
    // Types 3 and 4 report a missing key or a failed signature as 104; the other types of this
    // class use 410 and 422. Lack of a signer and both date failures are 103 for all.
    const bool pen = type_ == 3 || type_ == 4;
    const auto cert = Chosen();
    if (!cert)
        return 103;
    switch (StateOf(*cert, NowSeconds())) {
    case TCertState::NoKey:
        return pen ? 104 : 410;
    case TCertState::Expired:
    case TCertState::NotYetValid:
        return 103;
    case TCertState::Usable:
        break;
    }
    // The given time goes into the signature only; validity was judged above against the clock. An
    // empty or malformed stamp gives -1 and the current time takes its place.
    std::int64_t when = ParseUtcStamp(signingTime_);
    if (when < 0)
        when = NowSeconds();
    std::string der;
    if (!SignBytes(*cert, Content(content_), when, der))
        return pen ? 104 : 422;
    signed64_ = plat::Base64OneLine(der);
    return 0;
}

std::int32_t TSigningPen::GetNotAfter(int index, std::string& text)
{
    Enter("GetNotAfter");
    const auto store = ReadStore();
    if (index < 0 || static_cast<std::size_t>(index) >= store.size())
        return 1;
    text = UtcStamp(store[static_cast<std::size_t>(index)].NotAfter());
    return 0;
}

// ---- TWCACAPIX ----

std::string TTwcaCapix::Sign(const std::string& text, const std::string& subject, std::uint32_t, int)
{
    if ((error_ = Enter("Sign")) != 0)
        return {};
    // An imported certificate goes before the store, and subject is then not consulted. Its dates
    // and key were judged by ImportPKCS12.
    std::optional<plat::StoreCertificate> cert = imported_;
    if (!cert) {
        const StorePick pick = PickFromStore(ReadStore(), subject);
        if ((error_ = PickCode(pick, 8010, 8204, 8011, 8012)) != 0)
            return {};
        cert = pick.cert;
    }
    std::string der;
    if (!SignBytes(*cert, Content(text), NowSeconds(), der)) {
        error_ = 8061;
        return {};
    }
    // Set only after a signature was made, so a failed call leaves the expiry of the certificate
    // that signed before it.
    notAfter_ = LocalStamp(cert->NotAfter());
    return plat::Base64OneLine(der);
}

std::int32_t TTwcaCapix::Verify(const std::string& signature, const std::string& text, const std::string&, int, int,
                                int)
{
    verifiedCert_.clear();
    if ((error_ = Enter("Verify")) != 0)
        return error_;
    std::string der, signer;
    if (!FromBase64(signature, der) || !plat::VerifyDetached(der, Content(text), &signer))
        return error_ = 8062;
    verifiedCert_ = plat::Base64OneLine(signer);
    return 0;
}

std::int32_t TTwcaCapix::ImportPKCS12(const std::string& path, const std::string& password, int)
{
    // Drops the earlier import before anything can fail or raise, so that a later Sign cannot use
    // a certificate the caller meant to replace.
    imported_.reset();
    if ((error_ = Enter("ImportPKCS12")) != 0)
        return error_;
    if (path.empty() || password.empty())
        return error_ = 1003;
    error_ = OpenFile(path, password, {8009, 8009, 8207, 8207, 8204, 8011, 8012}, imported_);
    // OpenFile can leave an expired or keyless certificate in imported_, and Sign would take it
    // without a new check.
    if (error_ != 0)
        imported_.reset();
    return error_;
}

std::int32_t TTwcaCapix::ParseCertStr(const std::string& cert)
{
    parsedSubject_.clear();
    if ((error_ = Enter("ParseCertStr")) != 0)
        return error_;
    // The certificate of a signature: read through OpenSSL from its DER.
    std::optional<plat::StoreCertificate> parsed = FromToken(cert);
    if (!parsed)
        return error_ = 8040;
    parsedSubject_ = parsed->Subject();
    return 0;
}

// ---- Ptav3 ----

std::int32_t TPtaComponent::Initialize(const std::string& application, int value)
{
    // Recorded before Enter, as in the setters below, so the property is kept even if the call
    // then fails or raises. Repeated calls add further entries and do not replace the first.
    SetProperty("Initialize", application + "," + std::to_string(value));
    return Enter("Initialize");
}
std::int32_t TPtaComponent::GetDllApi()
{
    return Enter("GetDllApi");
}
std::int32_t TPtaComponent::SetHostFQDN(const std::string& host)
{
    SetProperty("HostFQDN", host);
    return Enter("SetHostFQDN");
}
std::int32_t TPtaComponent::SetProtocol(const std::string& protocol)
{
    SetProperty("Protocol", protocol);
    return Enter("SetProtocol");
}
std::int32_t TPtaComponent::SetShowSignUI(bool show)
{
    SetProperty("ShowSignUI", show ? "1" : "0");
    return Enter("SetShowSignUI");
}
std::int32_t TPtaComponent::GetUIPrefs()
{
    return Enter("GetUIPrefs");
}
std::int32_t TPtaComponent::SetSelIdChkBoxText(const std::string& text)
{
    SetProperty("SelID_ChkBoxText", text);
    return Enter("SetSelIdChkBoxText");
}
std::int32_t TPtaComponent::GetSearchCriteria()
{
    return Enter("GetSearchCriteria");
}
std::int32_t TPtaComponent::SetExpDate(std::int64_t day)
{
    expDate_ = day;
    return Enter("SetExpDate");
}
std::int32_t TPtaComponent::SetDateEquality(int value)
{
    SetProperty("DateEquality", std::to_string(value));
    return Enter("SetDateEquality");
}
std::int32_t TPtaComponent::SetSubjectDN(const std::string& subject)
{
    subject_ = subject;
    return Enter("SetSubjectDN");
}

std::int32_t TPtaComponent::SelectIDForCriteria()
{
    // A failed selection leaves no signer, so SignText then fails and does not fall back on the
    // previous choice.
    chosen_.reset();
    if (const std::int32_t fault = Enter("SelectIDForCriteria"))
        return fault;
    // Date equality 32: certificates still valid on the criterion's day.
    std::optional<plat::StoreCertificate> expired;
    bool found = false;
    for (const plat::StoreCertificate& c : ReadStore()) {
        if (!SubjectMatches(c, subject_))
            continue;
        found = true;
        // expDate_ is the first second of a day and 86399 reaches its last. With expDate_ = 86400,
        // a certificate ending at 86400 passes and one ending at 86399 does not; one starting at
        // 172799 passes and one starting at 172800 does not.
        if (c.NotAfter() < expDate_ || c.NotBefore() > expDate_ + 86399)
            continue;
        if (!c.HasKey())
            continue;
        // Of several fitting certificates the one that became valid last is taken; on a tie the
        // first in store order stays.
        if (!chosen_ || c.NotBefore() > chosen_->NotBefore())
            chosen_ = c;
    }
    if (chosen_)
        return 0;
    // 4246 says that the subject was there but no certificate passed the date and key tests; 4241
    // says that no subject matched. Failure(4241) is 0x80041091. Codes from Enter go back without
    // that base.
    return Failure(found ? 4246 : 4241);
}

std::int32_t TPtaComponent::SignText(const std::string& text, int, std::string& signature)
{
    signature.clear();
    if (const std::int32_t fault = Enter("SignText"))
        return fault;
    if (!chosen_)
        return Failure(4241);
    std::string der;
    if (!SignBytes(*chosen_, Content(text), NowSeconds(), der))
        return Failure(1);
    signature = plat::Base64OneLine(der);
    return 0;
}

std::int32_t TPtaComponent::Close()
{
    return Enter("Close");
}

// ---- OBELUX ----

void TObelux::Sign(const std::string& path, const std::string& password, const std::string& text)
{
    expired_.clear();
    signature_.clear();
    serial_.clear();
    if ((status_ = Enter("Sign")) != 0)
        return;
    std::optional<plat::StoreCertificate> cert;
    status_ = OpenFile(path, password, {1001, 1002, 41, 17, 48, 44, 44}, cert);
    // Filled before the status is looked at, so the caller can still show the expiry date of an
    // expired file; signature and serial number stay empty on failure.
    if (cert)
        expired_ = UtcStamp(cert->NotAfter());
    std::string der;
    if (status_ == 0 && !SignBytes(*cert, Content(text), NowSeconds(), der))
        status_ = 44;
    if (status_ != 0)
        return;
    signature_ = plat::Base64OneLine(der);
    serial_ = cert->SerialHex();
}

// ---- VINTRELL ----

std::int32_t TVintrell::PKCS7SignBySubject(const std::string& text, const std::string& subject, int)
{
    notAfter_.clear();
    signature_.clear();
    if (const std::int32_t fault = Enter("PKCS7SignBySubject"))
        return fault;
    const StorePick pick = PickFromStore(ReadStore(), subject);
    // Expired and not yet valid share the code 8 in this family.
    if (const std::int32_t code = PickCode(pick, 4, 13, 8, 8))
        return code;
    std::string der;
    if (!SignBytes(*pick.cert, Content(text), NowSeconds(), der))
        return 23;
    notAfter_ = UtcStamp(pick.cert->NotAfter());
    signature_ = plat::Base64OneLine(der);
    return 0;
}

// ---- Brennick, Ossaric, Quendle ----

std::int32_t TSelectSigner::Fail(std::int32_t code, const std::string& text)
{
    // Every failure that comes here drops the signer, including one during signing, so the caller
    // must select again before the next signature.
    signer_.reset();
    errorText_ = text;
    return error_ = code;
}

namespace {

const char* SelectText(std::int32_t code)
{
    switch (code) {
    case 1002:
        return "無法讀取憑證檔案";
    case 5204:
    case 9006:
        return "找不到可用的憑證";
    case 5208:
        return "憑證密碼錯誤";
    case 5902:
        return "File Not Found";
    case 9002:
        return "憑證檔案格式錯誤";
    case 5010:
        return "找不到符合的憑證";
    case 5011:
    case 3002:
        return "憑證已過期或尚未生效";
    // Codes without a text of their own end here, among them 5001 and a fault code set from
    // outside.
    default:
        return "簽章失敗";
    }
}

// "//S_CN=…,S_OU=…,S_C=…//" clauses: each a set of subject entries.
std::vector<std::vector<std::pair<std::string, std::string>>> FilterClauses(const std::string& filter)
{
    std::vector<std::vector<std::pair<std::string, std::string>>> clauses;
    std::size_t pos = 0;
    while ((pos = filter.find("//", pos)) != std::string::npos) {
        // A clause needs its own opening and closing pair, and the search goes on behind the
        // closing one. "//S_CN=a////S_CN=b//" therefore gives two clauses; an opening pair without
        // a closing one ends the reading.
        const std::size_t end = filter.find("//", pos + 2);
        if (end == std::string::npos)
            break;
        std::vector<std::pair<std::string, std::string>> clause;
        // The prefix "S_" is cut so that the key can be compared with the subject's own: "S_CN=a"
        // becomes "CN" and "a".
        for (auto& [key, value] : FormEntries(filter.substr(pos + 2, end - pos - 2)))
            clause.emplace_back(key.starts_with("S_") ? key.substr(2) : key, value);
        if (!clause.empty())
            clauses.push_back(std::move(clause));
        pos = end + 2;
    }
    return clauses;
}

bool MeetsClause(const plat::StoreCertificate& cert, const std::vector<std::pair<std::string, std::string>>& clause)
{
    for (const auto& [key, value] : clause) {
        const std::string v = plat::Cp950ToUtf8(value);
        bool found = false;
        for (const auto& [k, have] : cert.SubjectEntries())
            found = found || (k == key && have == v);
        if (!found)
            return false;
    }
    return true;
}

} // namespace

std::int32_t TSelectSigner::SelectSignerEx(const std::string& filter, const std::string& folder,
                                           const std::string& name, const std::string& password, const std::string&,
                                           int, int)
{
    notAfter_.clear();
    if (const std::int32_t fault = Enter("SelectSignerEx"))
        return Fail(fault, SelectText(fault));
    std::string path = folder;
    // The slash is added only where it is needed: "certs" and "a.pfx" give "certs/a.pfx", and an
    // empty folder leaves the name as it is.
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += name;
    std::int32_t code = OpenFile(path, password, {5902, 1002, 9002, 5208, 9006, 3002, 3002}, signer_);
    if (code == 0) {
        const auto clauses = FilterClauses(filter);
        // Clauses are alternatives, while all entries within one must be met. Without any clause
        // the filter sets no condition.
        bool met = clauses.empty();
        for (const auto& clause : clauses)
            met = met || MeetsClause(*signer_, clause);
        if (!met)
            code = 9006;
    }
    // The file was opened straight into signer_, so a certificate that is expired or misses the
    // filter is already there; Fail removes it.
    if (code != 0)
        return Fail(code, SelectText(code));
    errorText_.clear();
    return error_ = 0;
}

std::int32_t TSelectSigner::SelectFromStore(const std::string& subject)
{
    notAfter_.clear();
    const StorePick pick = PickFromStore(ReadStore(), subject);
    if (const std::int32_t code = PickCode(pick, 5010, 5204, 5011, 5011))
        return Fail(code, SelectText(code));
    signer_ = pick.cert;
    errorText_.clear();
    return error_ = 0;
}

std::int32_t TSelectSigner::SelectSignerEx2(const std::string& subject, const std::string&, const std::string&, int,
                                            const std::string&, int, int)
{
    if (const std::int32_t fault = Enter("SelectSignerEx2"))
        return Fail(fault, SelectText(fault));
    return SelectFromStore(subject);
}

std::int32_t TSelectSigner::SelectSigner(const std::string& subject, int, int)
{
    if (const std::int32_t fault = Enter("SelectSigner"))
        return Fail(fault, SelectText(fault));
    return SelectFromStore(subject);
}

std::string TSelectSigner::SignPkcs7(const std::string& text, std::uint32_t)
{
    if (const std::int32_t fault = Enter("SignPkcs7")) {
        Fail(fault, SelectText(fault));
        return {};
    }
    if (!signer_) {
        // Type 18 has its own codes for a missing signer and a failed signature, but the text is
        // looked up by the common code for all types.
        Fail(type_ == 18 ? 9006 : 5010, SelectText(5010));
        return {};
    }
    std::string der;
    if (!SignBytes(*signer_, Content(text), NowSeconds(), der)) {
        Fail(type_ == 18 ? 9004 : 5001, SelectText(5001));
        return {};
    }
    notAfter_ = UtcStamp(signer_->NotAfter());
    // errorText_ needs no clearing here: a signer is held only after a selection that emptied it,
    // and Fail, which fills it, drops the signer.
    error_ = 0;
    return plat::Base64OneLine(der);
}

// ---- TOLVARYCAPIATL ----

std::int32_t TTolvary::CAPI_PFXPureSign(const std::string& path, const std::string& password, const std::string& text,
                                        int, std::uint32_t, int)
{
    signature_.clear();
    cert_.clear();
    if (const std::int32_t fault = Enter("CAPI_PFXPureSign"))
        return fault;
    // An empty password is refused before the file is touched, so it gives 5005 even when the file
    // does not exist.
    if (password.empty())
        return 5005;
    std::optional<plat::StoreCertificate> cert;
    if (const std::int32_t code = OpenFile(path, password, {5902, 5906, 5040, 5071, 5204, 5011, 5012}, cert))
        return code;
    std::string der;
    if (!SignBytes(*cert, Content(text), NowSeconds(), der))
        return 5001;
    signature_ = plat::Base64OneLine(der);
    // The signer's certificate is kept in the form that CAPICertGetNotAfter and
    // CAPICertGetSerialNumber take as their argument.
    cert_ = CertToken(*cert);
    return 0;
}

std::string TTolvary::CAPICertGetNotAfter(const std::string& cert, int)
{
    auto c = FromToken(cert);
    return c ? UtcStamp(c->NotAfter()) : std::string();
}

std::string TTolvary::CAPICertGetSerialNumber(const std::string& cert, int)
{
    auto c = FromToken(cert);
    return c ? c->SerialHex() : std::string();
}

// ---- ZovuvMSCrypto ----

std::string TZovuv::RSAP7SignExByCN2Hex(const std::string& subject, const std::string&, const std::string&,
                                        const std::string&, int, const std::string& contentHex, bool, int)
{
    certHex_.clear();
    if ((rv_ = Enter("RSAP7SignExByCN2Hex")) != 0)
        return {};
    std::string content;
    // The content arrives as ready bytes in hex and is signed as it is, without passing through
    // Content; the caller has already settled the encoding, for example with UnicodeToHexString.
    if (!FromHex(contentHex, content))
        return rv_ = 13, std::string();
    const StorePick pick = PickFromStore(ReadStore(), subject);
    // Whatever keeps a store certificate from use, the caller sees the same code 1168.
    if ((rv_ = PickCode(pick, 1168, 1168, 1168, 1168)) != 0)
        return {};
    std::string der;
    if (!SignBytes(*pick.cert, content, NowSeconds(), der))
        return rv_ = 13, std::string();
    certHex_ = ToHex(pick.cert->Der());
    return ToHex(der);
}

std::string TZovuvUtility::HexStringToBase64String(const std::string& hex) const
{
    std::string bytes;
    return FromHex(hex, bytes) ? plat::Base64OneLine(bytes) : std::string();
}

std::int32_t TZovuvCertReader::Init(const std::string& certHex)
{
    notAfter_.clear();
    std::string der;
    auto c = FromHex(certHex, der) ? plat::CertificateFromDer(der) : std::nullopt;
    if (!c)
        return 11;
    // The short form drops the century: an expiry of "20301231235959Z" is kept as "301231235959Z".
    notAfter_ = UtcStamp(c->NotAfter(), 12);
    return 0;
}

} // namespace certfamily
