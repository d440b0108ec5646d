// The certificate authorities' components as the signer drives them: every library type with a
// signing sequence over certificates made by openssl (store certificates, PKCS#12 files old and
// new, wrong passwords, missing files, expired certificates, files without their key), the
// signatures checked by openssl outside, the expiry and serial texts, the retry loop of the file
// types with its certificate file dialog, the PTA preparation and a component switched off.
#include "order/brokerlink/certsignature.h"

#include "common/records/orderrecords.h"
#include "platform/core/clock.h"
#include "platform/core/textcodec.h"
#include "platform/crypto/storedsecret.h"
#include "testsupport/certfixtures.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace certfamilies_test {

namespace {

using plat::test::CertFixture;
using plat::test::MessageBoxRecorder;
using plat::test::RunShell;

// Every fixture subject but the evaluation one starts with this. Its OU, UNIT, is the unit that
// WriteOptions names as DefaultUnit and BrokerUnit2.
constexpr const char* kOrg = "/C=TW/O=TaiCA/OU=UNIT";
constexpr const char* kPassword = "s3cret";

// Stands in for the message table: the number itself becomes the text, so a test can see which
// entry was asked for, as with "T3841" after a good signature.
std::string Texts(std::int32_t n)
{
    return "T" + std::to_string(n);
}

// Fills the field with zeros and copies at most width - 1 bytes, so the text is always terminated.
// A longer value is cut: "12345" in a field of 5 becomes "1234".
void SetField(char* field, std::size_t width, const std::string& value)
{
    std::memset(field, 0, width);
    std::memcpy(field, value.data(), std::min(value.size(), width - 1));
}

// The signing code sits in bits 8 to 23 of the login word. 0x00FFFF01, which Account sets, reads
// as 65535, so a code of 0 after signing shows that it was really written.
std::int32_t SignCode(const records::AccountRecord& a)
{
    return static_cast<std::int32_t>((a.LoginWord >> 8) & 0xFFFF);
}

// The stream is a temporary and closes at the end of the statement, so an openssl command run next
// finds the file complete.
void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The output of openssl ends with a line break, which must not end up in a serial or a date.
std::string Trim(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    return s;
}

// The fixture certificates, made once: a store and a folder of certificate files.
struct Files {
    // The first call makes the certificates and later calls share them, as running openssl for
    // every test would be slow. The folder is removed when the process ends.
    static Files& Get()
    {
        static Files f;
        return f;
    }
    // The two folders end with a slash, because file names are appended to them directly.
    std::string work, my, files;
    std::unique_ptr<CertFixture> ca;
    std::string serial; // of good.p12
    std::string storeSerial; // of the store certificate of subject form 2
    std::string endDate; // "2099-12-31 23:59:59Z"
    bool ok = false;

private:
    Files()
    {
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/certfamXXXXXX";
        work = mkdtemp(pattern);
        my = work + "/My/";
        files = work + "/files/";
        ca = std::make_unique<CertFixture>(work + "/ca");
        const std::string id = std::string(kOrg) + "/CN=A123456789";
        auto add = [&](const std::string& store, plat::test::CertRequest r) { return ca->Add(store, r); };
        // The chain of conditions stops at the first failure, and its order matters:
        // LastCertificate() means the one added last, so the serial must be read right after
        // form2.pem. For the same reason good.p12 is added at the end, just before its serial and
        // end date are read.
        ok = ca->Ok() && add(my, {"form1.pem", id}) && add(my, {"form2.pem", std::string(kOrg) + "/CN=TWA1234567891"});
        std::string out;
        ok = ok && RunShell("openssl x509 -noout -serial -in '" + ca->LastCertificate() + "'", &out);
        // openssl prints "serial=" and the value; what follows the equals sign is kept. The end
        // date below is taken the same way.
        storeSerial = Trim(out).substr(out.find('=') + 1);
        // The third subject form joins user id, branch and account: A123456789, 9A95 and 0012345.
        // These are the values Account fills in, so the store lookup by that form can succeed.
        ok = ok && add(my, {"form3.pem", std::string(kOrg) + "/CN=A1234567899A950012345"}) &&
            add(my, {"old.pem", std::string(kOrg) + "/CN=Z999999999", "20200101000000Z", "20210101000000Z"}) &&
            add(files, {"legacy.p12", id, "20240101000000Z", "20991231235959Z", true, kPassword, true}) &&
            add(files, {"expired.p12", id, "20200101000000Z", "20210101000000Z", true, kPassword}) &&
            add(files, {"nokey.p12", id, "20240101000000Z", "20991231235959Z", false, kPassword}) &&
            add(files,
                {"eval.p12", "/C=TW/O=Certificate Service Provider - Evaluation Only/OU=UNIT/CN=A123456789",
                 "20240101000000Z", "20991231235959Z", true, kPassword}) &&
            add(files, {"good.p12", id, "20240101000000Z", "20991231235959Z", true, kPassword});
        ok = ok && RunShell("openssl x509 -noout -serial -in '" + ca->LastCertificate() + "'", &out);
        serial = Trim(out).substr(out.find('=') + 1);
        ok = ok && RunShell("openssl x509 -noout -enddate -dateopt iso_8601 -in '" + ca->LastCertificate() + "'", &out);
        endDate = Trim(out).substr(out.find('=') + 1);
        WriteFile(files + "junk.p12", "not a certificate file");
        // 300 KB, that is 307200 bytes. The signer answers it with other codes than junk.p12 (5906
        // instead of 5040 for type 20), so the size is told apart from bad content.
        WriteFile(files + "huge.p12", std::string(300 * 1024, '\x30'));
        RunShell("chmod 600 '" + files + "junk.p12' '" + files + "huge.p12'");
    }
    ~Files() { RunShell("rm -rf '" + work + "'"); }
};

// A dialog that records its calls and, when told, puts a certificate file into the account at
// once (what the certificate file dialog does when it can confirm one without the user).
class Dialog : public TCertFileDialog {
public:
    // Each call is recorded, whether or not a file is applied. With applyFile empty the dialog
    // returns false and leaves the account alone, like a user who chooses nothing.
    bool Show(TCertificateSignature&, records::AccountRecord* account, const std::vector<records::AccountRecord*>* list,
              bool verify, bool reopen) override
    {
        calls.push_back({account, list, verify, reopen});
        if (!applyFile.empty() && account) {
            // Written into the caller's record, where the signer finds the new file and password
            // on its next try.
            SetField(account->CertFile, sizeof account->CertFile, applyFile);
            SetField(account->CertPassword, sizeof account->CertPassword, applyPassword);
            return true;
        }
        return false;
    }
    struct Call {
        records::AccountRecord* account;
        const std::vector<records::AccountRecord*>* list;
        bool verify, reopen;
    };
    std::vector<Call> calls;
    std::string applyFile, applyPassword;
};

// Each test gets its own root folder with options and log directories, a recorder for message
// boxes and a dialog double. Make creates the signer for one library type, Account a matching
// account record, and Verifies lets openssl judge the result.
class Families : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Files::Get().ok) << "openssl could not make the fixtures";
        char pattern[] = "/tmp/famrootXXXXXX";
        root_ = mkdtemp(pattern);
        RunShell("mkdir -p '" + root_ + "/Config' '" + root_ + "/Log/Routine/CertSign'");
        // The dialog is set on the class, not on one signer, so it stays in force across every
        // signer a test makes. TearDown has to take it back, because dialog_ goes with the
        // fixture.
        TCertificateSignature::SetCertFileDialog(&dialog_);
        WriteOptions("");
    }
    void TearDown() override
    {
        // The signer holds its log in the root folder, so it goes before the folder is removed.
        signer_.reset();
        TCertificateSignature::SetCertFileDialog(nullptr);
        RunShell("rm -rf '" + root_ + "'");
    }
    // Replaces the whole option file. The text passed in follows the [SignOption] entries, so it
    // can open a section of its own. The default password is stored in its protected form, and a
    // signer reads the file when it is made, so changes must be written before Make.
    void WriteOptions(const std::string& extra)
    {
        WriteFile(root_ + "/Config/CertOptDef.ini",
                  "[SignOption]\nDefaultUnit=UNIT\nBrokerUnit1=OTHER\nBrokerUnit2=UNIT\n"
                  "DefaultCertPassword=" +
                      plat::ProtectStoredSecret(kPassword) + "\n" + extra);
    }
    // The returned reference belongs to signer_ and is valid until the next call, which destroys
    // that signer.
    TCertificateSignature& Make(int type)
    {
        TCertificateSignature::Services s;
        s.texts = Texts;
        s.storeFolder = Files::Get().my;
        // A fixed server time makes the signing time written into a signature predictable.
        s.serverTime = [](TDateTime& t) {
            t = EncodeDateTime(2026, 3, 2, 9, 0, 0, 0);
            return true;
        };
        // One writer at a time holds the signing log: the old signer goes before the new opens it.
        signer_.reset();
        signer_ = std::make_unique<TCertificateSignature>(root_, type, std::move(s));
        return *signer_;
    }
    // A bare file name is looked up in the fixture folder, a path starting with a slash is taken
    // as it is, and an empty name leaves the field empty for the types that sign from the store.
    records::AccountRecord Account(const std::string& file = "", const std::string& password = kPassword)
    {
        records::AccountRecord a{};
        SetField(a.BranchCode, sizeof a.BranchCode, "9A95");
        SetField(a.AccountNo, sizeof a.AccountNo, "0012345");
        SetField(a.UserId, sizeof a.UserId, "A123456789");
        a.AccountType = 'S';
        a.LoginWord = 0x00FFFF01;
        if (!file.empty())
            SetField(a.CertFile, sizeof a.CertFile, file[0] == '/' ? file : Files::Get().files + file);
        SetField(a.CertPassword, sizeof a.CertPassword, password);
        return a;
    }
    // openssl cms -verify of the signature over the content bytes.
    bool Verifies(const std::string& signature, const std::string& content)
    {
        // Besides giving the verdict, this leaves sig.der in the root folder, where the
        // signing-time check reads it afterwards.
        WriteFile(root_ + "/sig.b64", signature);
        WriteFile(root_ + "/content.bin", content);
        // The signature carries no content of its own, so the bytes are passed separately, and
        // -binary keeps openssl from changing line ends. The certificate must also chain up to the
        // fixture's authority.
        return RunShell("cd '" + root_ +
                        "' && base64 -d sig.b64 > sig.der && openssl cms -verify -inform DER -in sig.der"
                        " -binary -content content.bin -CAfile '" +
                        Files::Get().ca->CaFile() + "' -out /dev/null");
    }
    std::string root_;
    std::unique_ptr<TCertificateSignature> signer_;
    MessageBoxRecorder boxes_;
    Dialog dialog_;
};

// Goes through the same conversion that the signer family uses, so the bytes handed to openssl are
// those of the UTF-16 content.
std::string Utf16(const std::string& cp950)
{
    return certfamily::ContentBytes(cp950, certfamily::TContent::Utf16Le);
}

TEST_F(Families, EveryTypeWithASequenceSignsVerifiablyWithItsExpiryLayout)
{
    // Contains double-byte characters, so a signature made over a wrongly converted text would not
    // verify.
    const std::string text = plat::Utf8ToCp950("1=買進,2=台積電,3=100");
    const std::string end = Files::Get().endDate; // "2099-12-31 23:59:59Z"
    // Picks the digits out of "2099-12-31 23:59:59Z" and gives "20991231235959Z". Type 25 expects
    // the same without the century: "991231235959Z".
    const std::string utc14 = end.substr(0, 4) + end.substr(5, 2) + end.substr(8, 2) + end.substr(11, 2) +
        end.substr(14, 2) + end.substr(17, 2) + "Z";
    // One row for each type: the certificate file (empty means the store), the expiry text it
    // should report, whether it reports a serial, and whether it signs UTF-16 content. Types 5 and
    // 6 give the expiry in local time, where the end of 2099 in UTC is already 07:59:59 on the
    // first day of 2100.
    struct Case {
        int type;
        const char* file;
        std::string notAfter;
        bool serial;
        bool utf16;
    } cases[] = {
        {1, "", utc14, true, false},
        {3, "", utc14, false, false},
        {5, "", "2100/01/01 07:59:59", false, false},
        {6, "good.p12", "2100/01/01 07:59:59", false, false},
        {7, "", "", false, false},
        {10, "good.p12", utc14, true, false},
        {13, "", "", false, false},
        {14, "legacy.p12", "", false, false},
        {15, "", utc14, false, false},
        {18, "good.p12", utc14, false, false},
        {20, "good.p12", utc14, true, false},
        {21, "", utc14, false, false},
        {23, "", utc14, false, false},
        {25, "", utc14.substr(2), false, true},
    };
    const char* tz = std::getenv("TZ");
    // Copied, because setenv may invalidate the text that getenv returned. The pointer itself is
    // later used just to tell whether the variable was set.
    const std::string savedTz = tz ? tz : "";
    // Fixes the local zone at UTC+8, so that the local expiry texts come out alike on every
    // machine; tzset makes the change take effect.
    setenv("TZ", "Asia/Taipei", 1);
    tzset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TCertificateSignature& s = Make(c.type);
        records::AccountRecord a = Account(c.file);
        std::string signature;
        ASSERT_TRUE(s.SignOrder(&a, text.c_str(), signature)) << s.Message();
        EXPECT_EQ(0, SignCode(a));
        EXPECT_EQ("T3841", s.Message());
        EXPECT_TRUE(Verifies(signature, c.utf16 ? Utf16(text) : text));
        if (c.type == 3 || c.type == 13 || c.type == 14) {
            // The signing-pen controls sign at the server's time less 8 hours.
            std::string printed;
            // Reads the sig.der that Verifies wrote just above. The server time of 09:00 less 8
            // hours gives the 01:00 GMT looked for.
            RunShell("openssl cms -cmsout -print -inform DER -in '" + root_ + "/sig.der'", &printed);
            EXPECT_NE(std::string::npos, printed.find("UTCTIME:Mar  2 01:00:00 2026 GMT")) << printed;
        }
        EXPECT_EQ(c.notAfter, s.CertNotAfter());
        // Type 1 takes its certificate from the store and must report the serial of form2.pem; the
        // others that report one use good.p12. The remaining types must leave it empty.
        EXPECT_EQ(!c.serial ? "" : c.type == 1 ? Files::Get().storeSerial : Files::Get().serial, s.CertSerial());
    }
    EXPECT_EQ(0, boxes_.Count());
    if (tz)
        setenv("TZ", savedTz.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(Families, CertificateFileFaultsGiveEachTablesCode)
{
    // The same fault has its own number in each type's table: a wrong password is 8207 for type 6,
    // 17 for type 10, 85 for type 14. The last row, with code 0, is the counter-check that an
    // old-style file signs.
    struct Case {
        int type;
        std::string file;
        std::string password;
        std::int32_t code;
    } cases[] = {
        {6, "good.p12", "wrong", 8207},     {10, "good.p12", "wrong", 17},       {14, "good.p12", "wrong", 85},
        {18, "good.p12", "wrong", 5208},    {20, "good.p12", "wrong", 5071},     {10, "absent.p12", kPassword, 1001},
        {14, "absent.p12", kPassword, 81},  {18, "absent.p12", kPassword, 5902}, {20, "absent.p12", kPassword, 5902},
        {6, "", kPassword, 1003},           {6, "expired.p12", kPassword, 8011}, {10, "nokey.p12", kPassword, 48},
        {14, "nokey.p12", kPassword, 1002}, {20, "nokey.p12", kPassword, 5204},  {20, "expired.p12", kPassword, 5011},
        {20, "junk.p12", kPassword, 5040},  {10, "junk.p12", kPassword, 41},     {14, "junk.p12", kPassword, 83},
        {20, "good.p12", "", 5005},         {20, "huge.p12", kPassword, 5906},   {14, "huge.p12", kPassword, 82},
        {6, "legacy.p12", kPassword, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.file + " " + c.password);
        TCertificateSignature& s = Make(c.type);
        records::AccountRecord a = Account(c.file, c.password);
        std::string signature;
        // Runs the sequence directly, without the retry loop and dialog of SignOrder. The last
        // argument tells it to show nothing, which the box count at the end confirms.
        EXPECT_EQ(c.code == 0, s.SignSequence(c.type, &a, "x", signature, false));
        EXPECT_EQ(c.code, SignCode(a));
        // For type 18 the code alone is compared, not the message.
        if (c.code != 0 && c.type != 18) {
            std::string table;
            signtexts::TableText(c.type, c.code, table);
            EXPECT_EQ(table, s.Message());
        }
        // The message must not reveal the password. Searching for an empty string would match at
        // once, so the row without a password looks for a control character instead.
        EXPECT_EQ(std::string::npos, s.Message().find(c.password.empty() ? "\x01" : c.password));
    }
    EXPECT_EQ(0, boxes_.Count()) << boxes_.Last().text; // the sequences show nothing when told not to
}

TEST_F(Families, KindTagDefaultPasswordAndFailedVerification)
{
    {
        TCertificateSignature& s = Make(6);
        // The two files differ in the O of their subject, and the tag written to the account
        // follows it: the evaluation certificate gives "EC", the other "KM".
        for (auto [file, kind] : {std::pair{"eval.p12", "EC"}, std::pair{"good.p12", "KM"}}) {
            records::AccountRecord a = Account(file);
            std::string signature;
            ASSERT_TRUE(s.SignOrder(&a, "x", signature)) << s.Message();
            EXPECT_STREQ(kind, a.CertKind);
        }
    }
    {
        TCertificateSignature& s = Make(18);
        // The account has no password, so the signer falls back on DefaultCertPassword from the
        // option file. Type 20 treats the same case as an error, 5005.
        records::AccountRecord a = Account("good.p12", "");
        std::string signature;
        EXPECT_TRUE(s.SignOrder(&a, "x", signature)) << s.Message();
    }
    {
        TCertificateSignature& s = Make(1);
        records::AccountRecord a = Account();
        std::string first, second;
        ASSERT_TRUE(s.SignOrder(&a, "x", first));
        // Kept from the good run, to compare with after the fault.
        const std::string notAfter = s.CertNotAfter(), serial = s.CertSerial();
        // Makes the component's verify call return 5062. The signature must still be delivered,
        // with expiry and serial as before. Signing "y" instead of "x" shows that the result is
        // new and not left over.
        s.Component()->Fault("QarvCAPIVerify", 5062);
        ASSERT_TRUE(s.SignOrder(&a, "y", second));
        EXPECT_TRUE(Verifies(second, "y"));
        EXPECT_EQ(notAfter, s.CertNotAfter());
        EXPECT_EQ(serial, s.CertSerial());
        // A component call that raises gives the sequence's exception code.
        s.Component()->Fault("QarvCAPISign");
        // Without a code, Fault makes the call raise instead of return; the sequence turns this
        // into 5061 and a failed signing.
        EXPECT_FALSE(s.SignOrder(&a, "z", second));
        EXPECT_EQ(5061, SignCode(a));
    }
}

TEST_F(Families, StoreMissesAndTypesWithoutASequence)
{
    {
        TCertificateSignature& s = Make(3);
        records::AccountRecord a = Account();
        // No store certificate has this account number in its subject, so the lookup finds
        // nothing.
        SetField(a.AccountNo, sizeof a.AccountNo, "7777777");
        std::string signature;
        EXPECT_FALSE(s.SignOrder(&a, "x", signature));
        EXPECT_EQ(103, SignCode(a));
        std::string table;
        signtexts::TableText(3, 103, table);
        // The box shows the table text and, on the next line, the subject that was looked for: its
        // last part is the user id, branch 9A95 and account 7777777 run together.
        EXPECT_TRUE(boxes_.Last().text.starts_with(table + "\nTW/TaiCA/UNIT/A1234567899A957777777"))
            << boxes_.Last().text;
    }
    {
        TCertificateSignature& s = Make(9);
        boxes_.Clear();
        records::AccountRecord a = Account();
        // Type 9 has no signing sequence. The call fails quietly: no message, no box, and the
        // login word keeps its value, so no signing code is recorded.
        const std::uint32_t before = a.LoginWord;
        std::string signature;
        EXPECT_FALSE(s.SignOrder(&a, "x", signature));
        EXPECT_EQ("", s.Message());
        EXPECT_EQ(before, a.LoginWord);
        EXPECT_EQ(0, boxes_.Count());
    }
}

TEST_F(Families, RetryLoopOpensTheDialogAndSignsWhenItAppliesAFile)
{
    {
        // Type 14 with no file: no box, the dialog opens for the account and the signing fails.
        TCertificateSignature& s = Make(14);
        records::AccountRecord a = Account("", "");
        std::string signature;
        EXPECT_FALSE(s.SignOrder(&a, "x", signature));
        EXPECT_EQ(81, SignCode(a));
        EXPECT_EQ(0, boxes_.Count()) << boxes_.Last().text;
        ASSERT_EQ(1u, dialog_.calls.size());
        // The dialog receives the caller's own record, not a copy, and can therefore change the
        // account that is being signed.
        EXPECT_EQ(&a, dialog_.calls[0].account);
        EXPECT_EQ(nullptr, dialog_.calls[0].list);
        EXPECT_FALSE(dialog_.calls[0].verify);
        EXPECT_TRUE(dialog_.calls[0].reopen);
    }
    {
        // A wrong password with one set is shown; the dialog applies the right file at once.
        dialog_.calls.clear();
        // The file is the same as the account's; what the dialog really corrects is the password.
        dialog_.applyFile = Files::Get().files + "good.p12";
        dialog_.applyPassword = kPassword;
        TCertificateSignature& s = Make(20);
        records::AccountRecord a = Account("good.p12", "wrong");
        std::string signature;
        EXPECT_TRUE(s.SignOrder(&a, "x", signature)) << s.Message();
        // One dialog and one box: the first try fails and is shown, the dialog supplies the
        // password, and the second try signs.
        EXPECT_EQ(1u, dialog_.calls.size());
        EXPECT_EQ(1, boxes_.Count());
        EXPECT_TRUE(Verifies(signature, "x"));
    }
    {
        // Empty password codes are silent; a code outside the retry set opens no dialog.
        dialog_.calls.clear();
        // With no file to apply, the dialog declines again.
        dialog_.applyFile.clear();
        boxes_.Clear();
        TCertificateSignature& s = Make(20);
        records::AccountRecord a = Account("good.p12", "");
        std::string signature;
        EXPECT_FALSE(s.SignOrder(&a, "x", signature));
        EXPECT_EQ(5005, SignCode(a));
        EXPECT_EQ(0, boxes_.Count());
        // The dialog was offered once; since it returned false, the signer did not try again.
        EXPECT_EQ(1u, dialog_.calls.size());
        records::AccountRecord b = Account("expired.p12");
        EXPECT_FALSE(s.SignOrder(&b, "x", signature));
        // An expired certificate is shown in a box but is not a case for choosing another file, so
        // the number of dialog calls stays at 1.
        EXPECT_EQ(5011, SignCode(b));
        EXPECT_EQ(1, boxes_.Count());
        EXPECT_EQ(1u, dialog_.calls.size());
    }
}

TEST_F(Families, PtaPreparationAndAComponentSwitchedOff)
{
    {
        TCertificateSignature& s = Make(7);
        // The cast is needed because 0x80004005 is larger than the greatest std::int32_t. The box
        // shows the code as the same eight hex digits.
        s.Component()->Fault("SetHostFQDN", static_cast<std::int32_t>(0x80004005));
        records::AccountRecord a = Account();
        std::string signature;
        EXPECT_FALSE(s.SignOrder(&a, "x", signature));
        const std::string shown = boxes_.Last().text;
        EXPECT_TRUE(shown.starts_with("錯誤代碼 : 80004005")) << shown;
        EXPECT_NE(std::string::npos, shown.find("設定 VSPTADllApi HostFQDN 失敗")) << shown;
        // The steps ran in order up to the failing one.
        const auto& p = s.Component()->Properties();
        // The component keeps the properties it was given in order, so the first two entries show
        // what was set before the host name step failed.
        ASSERT_GE(p.size(), 2u);
        EXPECT_EQ("kmClient,1", p[0].second);
        EXPECT_EQ("KelMarrowServer", p[1].second);
    }
    {
        boxes_.Clear();
        // The entry 0 switches this component off. The file must be rewritten before Make, because
        // the signer already tries to load the component while it is being made, which explains
        // the box counted right after.
        WriteOptions("[Components]\nTWCACAPIX.dll=0\n");
        TCertificateSignature& s = Make(5);
        ASSERT_EQ(1, boxes_.Count());
        EXPECT_TRUE(boxes_.Last().text.starts_with("錯誤代碼 : 80040154")) << boxes_.Last().text;
        EXPECT_NE(std::string::npos, boxes_.Last().text.find("T30157"));
        records::AccountRecord a = Account();
        std::string signature;
        for (int i = 0; i < 2; ++i)
            EXPECT_FALSE(s.SignOrder(&a, "x", signature));
        // One box from Make and two from each of the two signings: 1 + 2 * 2 = 5.
        EXPECT_EQ(5, boxes_.Count()); // each signing tries the load again and shows it twice
        EXPECT_EQ(nullptr, s.Component());
    }
}

} // namespace

} // namespace certfamilies_test
