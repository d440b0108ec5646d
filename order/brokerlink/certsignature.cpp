/*
 * Signs texts for accounts through the routine of the selected library type, checks the outcome
 * for time and size, and logs its message. The root folder comes first, bringing the options and
 * opening the log; the library type then picks the component, which SignOrder tries to load again
 * if that failed. The steps of a signing share message_: they set it, the error box shows it and
 * WriteSignLog logs it at the end. A signing also leaves its account and the certificate's expiry
 * text behind, and CheckCertExpiry works from these two.
 */
#include "order/brokerlink/certsignature.h"

#include "common/records/orderrecords.h"
#include "order/brokerlink/capicom.h"
#include "platform/core/clock.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "order/brokerlink/brokerlinkwindows.h"

#include <cmath>
#include <ctime>

namespace {

// One pointer for the whole process, shared by all signers and not owned, so the dialog must be
// unset before it is destroyed.
TCertFileDialog* g_certFileDialog = nullptr;

constexpr const char* kTimeFormat = "yyyy/mm/dd hh:nn:ss";

// The component file of each pair of types, 1 and 2 first.
const char* const kLibraryFiles[13] = {"QarvCAPIATL2.dll", "TarnholdOcx.dll",    "TWCACAPIX.dll",   "Ptav3.dll",
                                       "OBELUX.ocx",       "CapiCom.dll",        "PennwickOCX.dll", "VINTRELL.dll",
                                       "BrennickATL.dll",  "TOLVARYCAPIATL.dll", "OssaricATL.dll",  "QuendleATL.dll",
                                       "ZovuvMSCrypto.dll"};

constexpr std::int32_t kClassNotRegistered = static_cast<std::int32_t>(0x80040154);

// Seconds since 1970 UTC of a local date and time.
std::int64_t LocalToEpoch(TDateTime local)
{
    int y, mo, d, h, mi, s, ms;
    DecodeDateTime(local, y, mo, d, h, mi, s, ms);
    struct tm tm { };
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // -1 lets mktime work out whether daylight saving applied on that date; a fixed 0 would shift
    // summer times by an hour where it is used. Milliseconds are dropped.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

std::string Utf16Le(const std::string& cp950)
{
    const std::u16string wide = plat::Cp950ToUtf16(cp950);
    std::string bytes;
    bytes.reserve(wide.size() * 2);
    // Low byte first, with neither byte order mark nor terminating zero: "A" becomes 41 00, and
    // U+4E2D becomes 2D 4E.
    for (char16_t c : wide) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

} // namespace

TCertificateSignature::TCertificateSignature(const std::string& rootFolder, int libType, Services services)
    : services_(std::move(services))
{
    // The order matters: the folder's options supply signFlag_, which SetSignLibType fills with a
    // default only while it is zero, and InitComponent needs the component that the type has
    // loaded. The log's first BEGIN block therefore still shows type 0.
    SetRootFolder(rootFolder);
    SetSignLibType(libType);
    InitComponent();
}

TCertificateSignature::~TCertificateSignature()
{
    // The date goes back to the options file so that the next run can tell whether its first log
    // opening falls on a new day.
    SaveLastLogDate();
    if (log_) {
        CloseSignLog();
        log_.reset();
    }
    capiCom_.reset();
    component_.reset();
    zovuvUtility_.reset();
    zovuvReader_.reset();
}

std::string TCertificateSignature::Text(std::int32_t number) const
{
    return services_.texts ? services_.texts(number) : std::string();
}

void TCertificateSignature::SetMessage(const std::string& text)
{
    message_ = signtexts::CutCharacters(text, MessageLimit);
}

void TCertificateSignature::SetRootFolder(const std::string& folder)
{
    // An empty or unchanged folder keeps the present options and log. For a new one the options
    // must be read before the log is opened, since the log's name depends on weekCycle_ and its
    // new-day test on lastDate_.
    if (folder.empty() || folder == rootFolder_)
        return;
    rootFolder_ = folder;
    LoadOptions();
    OpenSignLog();
}

void TCertificateSignature::LoadOptions()
{
    const std::string config = rootFolder_ + "/Config/";
    TMemIniFile def(config + "CertOptDef.ini");
    const int cycle = def.ReadInteger("LogOption", "WeekCycle", 1);
    // A cycle of zero or less in the file counts as one week.
    weekCycle_ = static_cast<std::uint16_t>(cycle > 0 ? cycle : 1);
    signFlag_ = static_cast<std::uint32_t>(def.ReadInteger("SignOption", "SignFlag", 0));
    // Only the exact text "SHA1" selects SHA-1; a missing or different value gives SHA-256.
    digest_ =
        def.ReadString("SignOption", "Digest", "SHA256") == "SHA1" ? plat::CmsDigest::Sha1 : plat::CmsDigest::Sha256;
    // Subjects are built in the account record's code page.
    subjects_.defaultUnit = plat::Utf8ToCp950(def.ReadString("SignOption", "DefaultUnit", ""));
    subjects_.caOrganization = plat::Utf8ToCp950(def.ReadString("SignOption", "CAOrganization", "TaiCA"));
    checkExpDays_ = def.ReadInteger("UpdateCert", "CheckExpDays", 30);
    updateUrl_ = def.ReadString("UpdateURL", "URL", "");
    hintString_ = def.ReadString("ExpandCertHint", "HintString", "");
    // The lines below are appended, so without this a second root folder would add its notice to
    // the first one's.
    expCertMessage_.clear();
    TStringList names;
    def.ReadSection("ExpCertMessage", &names);
    for (int i = 0; i < names.Count(); ++i)
        expCertMessage_ += def.ReadString("ExpCertMessage", names[i], "") + "\n";
    TMemIniFile opt(config + "CertOption.ini");
    lastDate_ = opt.ReadInteger("LogOption", "LastDate", 0);
    savePassword_ = opt.ReadBool("FileOption", "SavePassword", false);
    needCert_ = opt.ReadBool("TestOption", "NeedCert", true);
    LoadFamilySettings(def);
}

void TCertificateSignature::SaveLastLogDate()
{
    const std::string path = rootFolder_ + "/Config/CertOption.ini";
    // The date is saved only into an existing file; none is created for it.
    if (rootFolder_.empty() || !FileExists(path))
        return;
    TMemIniFile opt(path);
    opt.WriteInteger("LogOption", "LastDate", lastDate_);
    opt.UpdateFile();
}

std::string TCertificateSignature::LogFileName() const
{
    return rootFolder_ + "/Log/Routine/CertSign/" + RoutineLogFileName(Now(), "", weekCycle_);
}

void TCertificateSignature::WriteStateLine()
{
    log_->WriteLine(
        Format("<CertAuth=%d,Running=%d,SysTime=%s>", libType_, running_ ? 1 : 0, FormatDateTime(kTimeFormat, Now())));
}

void TCertificateSignature::OpenSignLog()
{
    const std::int32_t stamp = PackedFileDate(Now());
    const bool newDay = stamp != lastDate_;
    // Stored at once, so that another opening on the same day, for instance after a change of
    // type, no longer counts as a new day.
    lastDate_ = stamp;
    // An open log gets its END block before the switch, while the old file is still the current
    // one.
    if (log_)
        CloseSignLog();
    else
        log_ = std::make_unique<TLogFile>();
    // On failure the log object stays but no BEGIN block is written; CloseSignLog checks IsOpen
    // and so adds no END block to a file that never opened.
    if (!log_->SwitchFile(LogFileName(), newDay)) {
        orderwindows::MessageBox(0, Text(30158).c_str(), Text(3840).c_str(),
                                 orderwindows::BoxOk | orderwindows::BoxTopmost);
        return;
    }
    log_->WriteLine("<========================== BEGIN ==========================>");
    WriteStateLine();
    log_->WriteLine("");
}

void TCertificateSignature::CloseSignLog()
{
    if (!log_ || !log_->IsOpen())
        return;
    WriteStateLine();
    log_->WriteLine("<=========================== END ===========================>");
    log_->WriteLine("");
    log_->WriteLine("");
}

std::string TCertificateSignature::ServerTimeStamp() const
{
    TDateTime server = 0;
    if (!services_.serverTime || !services_.serverTime(server))
        server = 0;
    return FormatDateTime(kTimeFormat, server);
}

void TCertificateSignature::WriteSignLog()
{
    // SignOrder empties the message at its start, so a signing that sets none leaves no block in
    // the log.
    if (!log_ || message_.empty())
        return;
    log_->WriteLine(Format("<SYSTIME : %s>\r\n<SRVTIME : %s>\r\n<MessageBegin>\r\n%s\r\n<MessageEnd>",
                           FormatDateTime(kTimeFormat, Now()), ServerTimeStamp(), message_));
    log_->WriteLine("");
}

void TCertificateSignature::SetSignLibType(int type)
{
    if (type == libType_)
        return;
    if (libType_ != 0)
        OpenSignLog(); // END and BEGIN blocks, both still with the old type
    libType_ = type;
    // A non-zero flag from the options file takes precedence over these defaults by type.
    if (signFlag_ == 0) {
        if (type == 1 || type == 2)
            signFlag_ = 0x44002;
        else if (type == 5 || type == 6)
            signFlag_ = 2;
    }
    LoadComponent();
}

void TCertificateSignature::LoadComponent()
{
    // The old components go first, so a failed load cannot leave the previous type's component in
    // use.
    capiCom_.reset();
    component_.reset();
    componentLoaded_ = false;
    if (libType_ == 0)
        return;
    if (routines_.count(libType_)) {
        componentLoaded_ = true; // a routine of its own needs no component
        return;
    }
    std::string text;
    component_ = CreateSignComponent(libType_, GetLibraryFileName(), text);
    // Either pointer will do, because types 11 and 12 keep their component in capiCom_ and not in
    // component_.
    componentLoaded_ = component_ != nullptr || capiCom_ != nullptr;
    if (!componentLoaded_) {
        SetMessage(text);
        ReportSignError();
    }
}

std::string TCertificateSignature::GetLibraryFileName() const
{
    if (libType_ < 1 || libType_ > 26)
        return TNullCertSigner::NoLibraryName;
    // Two neighbouring types share an entry: 11 and 12 both give index 5, CapiCom.dll, and 26
    // gives 12, the last one. The range check above keeps the index inside the table.
    return kLibraryFiles[(libType_ - 1) / 2];
}

void TCertificateSignature::SetSignRoutine(int type, SignRoutine routine)
{
    // An empty routine removes the entry, which returns the type to its built-in signing. The
    // loaded state is not recomputed here.
    if (routine)
        routines_[type] = std::move(routine);
    else
        routines_.erase(type);
}

void TCertificateSignature::SetCertFileDialog(TCertFileDialog* dialog)
{
    g_certFileDialog = dialog;
}

TCertFileDialog* TCertificateSignature::CertFileDialog()
{
    return g_certFileDialog;
}

void TCertificateSignature::StoreCertificateFiles(bool withPassword)
{
    if (services_.certFileStore)
        services_.certFileStore(withPassword);
}

void TCertificateSignature::SetAccountSignResult(records::AccountRecord* account, std::int32_t code)
{
    if (!account)
        return;
    // The code's low 24 bits go into the upper three bytes of the login word, and the mask leaves
    // the lowest byte out: code 0x1234 is passed as 0x00123400.
    records::ChangeAccountLoginWord(*account, 0xFFFFFF00u, (static_cast<std::uint32_t>(code) & 0xFFFFFFu) << 8);
}

bool TCertificateSignature::SignOrder(records::AccountRecord* account, const char* text, std::string& signature,
                                      std::size_t capacity)
{
    signature.clear();
    message_.clear();
    bool result = needCert_;
    // The checks run inside a lambda so that each early return leaves only the lambda, and
    // WriteSignLog below still runs.
    [&] {
        if (libType_ <= 0 && needCert_) {
            SetMessage(Text(32730));
            ReportSignError();
            return;
        }
        if (libType_ >= 27) {
            SetMessage(Text(33154));
            ReportSignError();
            return;
        }
        if (!componentLoaded_) {
            // A load that failed when the type was selected is tried again with each signing, so a
            // cause that has since gone away does not need a new selection. The fresh component
            // has to be prepared by InitComponent before use.
            LoadComponent();
            if (componentLoaded_)
                InitComponent();
            else
                ReportSignError(); // the load has shown it once already
            result = false;
            if (!componentLoaded_)
                return;
        }
        currentAccount_ = account;
        // Refuses a call that arrives while another signature is still being made. It returns
        // without touching running_, which belongs to the first call.
        if (running_) {
            SetMessage(Text(30004));
            ReportSignError();
            result = false;
            return;
        }
        const DWORD start = GetTickCount();
        running_ = true;
        auto routine = routines_.find(libType_);
        // A routine set for the type takes precedence over the built-in one.
        result = routine != routines_.end() ? routine->second(*this, account, text ? text : "", signature)
                                            : SignBuiltIn(account, text ? text : "", signature);
        running_ = false;
        if (!result)
            return;
        // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to
        // 0x00000100 it gives 512 ms.
        const DWORD elapsed = GetTickCount() - start;
        // Exactly 3,000 ms still passes. The size test after it counts the terminating zero, so a
        // capacity of 5400 accepts 5,399 characters and refuses 5,400.
        if (elapsed > TimeLimitMs) {
            SetMessage(LateText);
            ReportSignError();
            result = false;
        } else if (signature.size() + 1 > capacity) {
            // A cut signature would not verify: refuse it rather than send it.
            SetMessage(Text(20434) + " (" + std::to_string(signature.size()) + " > " + std::to_string(capacity - 1) +
                       ")");
            ReportSignError();
            signature.clear();
            result = false;
        } else {
            SetMessage(Text(3841));
        }
    }();
    WriteSignLog();
    return result;
}

bool TCertificateSignature::SignCapiCom(records::AccountRecord* account, const char* text, std::string& signature)
{
    TCapiCom* com = capiCom_.get();
    if (!com || !account)
        return false;
    // The filter must be set before SelectionError is asked, as it decides which certificate is
    // looked for. The subject is built in code page 950 and converted to UTF-8 for the component.
    com->SetSubjectFilter(plat::Cp950ToUtf8(certsubjects::BuildSubjectDN(*account, {}, subjects_)));
    std::int32_t error = com->SelectionError();
    std::string signed64;
    if (error == 0) {
        // The signing time of this signature.
        error = com->SignText(Utf16Le(text), LocalToEpoch(Now()), signed64);
    }
    if (error != 0) {
        // The account keeps only the low 16 bits, while the message is chosen by the full code:
        // 0x80090016 is stored as 0x0016.
        SetAccountSignResult(account, error & 0xFFFF);
        std::string message;
        signtexts::CapiComText(error, message);
        // The store's files that could not be used, each with why: a damaged certificate file
        // is the usual reason no certificate is found.
        if (!com->Skipped().empty()) {
            message += "\n\n未能使用的憑證檔案：";
            for (const std::string& line : com->Skipped())
                message += "\n" + line;
            message += "\n";
        }
        SetMessage(message);
        ReportSignError();
        return false;
    }
    // Zero clears the code that an earlier failure left in the account.
    SetAccountSignResult(account, 0);
    const std::time_t notAfter = static_cast<std::time_t>(com->Signer()->NotAfter());
    struct tm utc { };
    gmtime_r(&notAfter, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S+0000", &utc);
    // Kept in UTC, in a form such as 20301231235959+0000, for CheckCertExpiry to read back. A
    // failed signing returns earlier and leaves the previous text in place.
    certNotAfter_ = stamp;
    signature = std::move(signed64);
    return true;
}

std::string TCertificateSignature::GetErrorText(const records::AccountRecord* account) const
{
    return signtexts::ErrorText(account ? account : currentAccount_, libType_, services_.texts);
}

void TCertificateSignature::ReportSignError()
{
    // The switch silences only this path; a direct call of ShowSignError shows its box regardless.
    if (showErrors_)
        ShowSignError(currentAccount_);
}

void TCertificateSignature::ShowSignError(const records::AccountRecord* account)
{
    if (account)
        SetMessage(message_ + Text(32274) + signtexts::FormatAccountLabel(account, services_.texts));
    orderwindows::MessageBox(0, message_.c_str(), signtexts::ErrorCaption(libType_, services_.texts).c_str(),
                             orderwindows::BoxOk | orderwindows::BoxTopmost);
}

bool TCertificateSignature::CheckCertExpiry(bool& expired, std::string& text)
{
    // True means there is a notice to show, not that the certificate is good. False covers no
    // account, an unreadable expiry text and an expiry still far off.
    expired = false;
    TDateTime expiry = 0;
    if (!currentAccount_ || !certsubjects::ReadCertNotAfter(libType_, certNotAfter_, expiry))
        return false;
    TDateTime now = 0;
    // The server's clock is preferred, and the local one serves only when the server's is not
    // known.
    if (!services_.serverTime || !services_.serverTime(now))
        now = Now();
    const std::string line1 =
        signtexts::FillFormat(Text(20360), {signtexts::FormatAccountLabel(currentAccount_, services_.texts)});
    // Dates count in days, so the difference carries fractions. With a limit of 30, -2 reports an
    // expired certificate, 0.5 takes the last-day text, 12.5 names the days left, and 30.5 gives
    // no notice.
    const double days = expiry - now;
    std::string line2;
    if (days <= 0) {
        expired = true;
        line2 = Text(33374);
    } else if (days < 1) {
        line2 = Text(33375);
    } else if (days <= checkExpDays_) {
        line2 = signtexts::FillFormat(Text(20364), {days});
    } else {
        return false;
    }
    text = signtexts::FillFormat(Text(20253), {line1, line2, DateTimeToStr(expiry)});
    return true;
}

bool TCertificateSignature::GetExpiryNotice(bool& urgent, std::string& text)
{
    return CheckCertExpiry(urgent, text);
}

std::string TCertificateSignature::GetSigningTimeText() const
{
    TDateTime server = 0;
    if (!services_.serverTime || !services_.serverTime(server))
        return {};
    // A third of a day is eight hours, which takes a server clock at UTC+8 to the UTC that "Z"
    // stands for: 02:00 on 2 May becomes 18:00 on 1 May.
    return FormatDateTime("yyyymmddhhnnss", server - 1.0 / 3.0) + "Z";
}

BYTE TCertificateSignature::ShowCertFileDialog(records::AccountRecord* account,
                                               const std::vector<records::AccountRecord*>* accounts, bool verify,
                                               bool reopen)
{
    // Without an installed dialog the answer is 0, the same as for a dialog that confirmed nothing
    // at once.
    if (!g_certFileDialog)
        return 0;
    return g_certFileDialog->Show(*this, account, accounts, verify, reopen) ? 1 : 0;
}
