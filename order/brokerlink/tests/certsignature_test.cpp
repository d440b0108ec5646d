// The order signer over the user's certificate store: certificates made by openssl in a
// temporary store, signatures checked by openssl outside, the signing front's rules (no type,
// unknown type, the time limit, re-entry, the buffer), the CertSign log, the error texts, the
// subject forms and the expiry warning.
#include "order/brokerlink/capicom.h"
#include "order/brokerlink/certsignature.h"
#include "order/brokerlink/certsubjects.h"
#include "order/brokerlink/signerrortexts.h"

#include "common/base/routinelog.h"
#include "common/records/orderrecords.h"
#include "platform/core/datetime.h"
#include "platform/core/debugoutput.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/crypto/certstore.h"
#include "platform/crypto/storedsecret.h"
#include "testsupport/certfixtures.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace certsignature_test {

namespace {

using plat::test::CertFixture;
using plat::test::CertRequest;
using plat::test::MessageBoxRecorder;
using plat::test::RunShell;

// openssl's slash form, largest unit first. Tests append "/CN=..." to it, and the store gives the
// same names back from CN to C. The Chinese OU makes the filters and subjects carry text outside
// ASCII.
const char* const kOrg = "/C=TW/O=Vantoro Securities/OU=證券部";

// Language texts: the formats the signer fills, and "T<number>" for the others.
std::string Texts(std::int32_t n)
{
    // The six E formats take a number and then a string, so code -2138566654 with text 32912 comes
    // out as "E-2138566654:T32912". The default returns the number itself, which lets a test see
    // which text was asked for without knowing its wording.
    switch (n) {
    case 20429:
    case 20430:
    case 20431:
    case 20432:
    case 20433:
    case 20434:
        return "E%d:%s";
    case 20360:
        return "L[%s]";
    case 20364:
        return "D[%.1f]";
    case 20253:
        return "%s|%s|%s";
    default:
        return "T" + std::to_string(n);
    }
}

// Binary mode keeps "\r\n" as written, which the exact log comparison relies on. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the text is on disk before the next
// chmod, shell command or read. An existing file is replaced.
void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Fills a fixed-width record field. At most width - 1 bytes are copied over zeros, so the field
// stays terminated and a longer value is cut. The width must be at least 1.
void SetField(char* field, std::size_t width, const std::string& value)
{
    std::memset(field, 0, width);
    std::memcpy(field, value.data(), std::min(value.size(), width - 1));
}

// The identity is what the signer looks for as CN, so it decides which fixture certificate is
// found. The name goes in as CP950 while the expected labels are UTF-8, so the label code has to
// convert it. LoginWord starts with 0xFFFF in its code bits, so a code of 0 after signing shows
// that the signer wrote it.
records::AccountRecord Account(const std::string& identity, const std::string& number = "0012345")
{
    records::AccountRecord a{};
    SetField(a.BranchCode, sizeof a.BranchCode, "9A95");
    SetField(a.AccountNo, sizeof a.AccountNo, number);
    SetField(a.UserId, sizeof a.UserId, identity);
    SetField(a.Text29, sizeof a.Text29, plat::Utf8ToCp950("王小明"));
    a.AccountType = 'S';
    a.LoginWord = 0x00FFFF01;
    return a;
}

// The signing code lies in bits 8 to 23 of LoginWord, above the low byte. For example 4098 << 8 |
// 1 gives back 4098, and the starting word 0x00FFFF01 gives 65535.
std::int32_t SignCode(const records::AccountRecord& a)
{
    return static_cast<std::int32_t>((a.LoginWord >> 8) & 0xFFFF);
}

// A store of fixture certificates, made once for the tests of this file.
class Store {
public:
    // A function-local static: the certificates are made at the first call and the destructor runs
    // when the program ends, so the cases share one folder. A case that needs other files should
    // use its own subfolder or remove what it adds.
    static Store& Get()
    {
        static Store store;
        return store;
    }
    std::string work;
    std::string my;
    std::unique_ptr<CertFixture> fixture;
    // Stays false unless each fixture was made. CertStoreTest::SetUp checks it before a case runs.
    bool ok = false;

private:
    Store()
    {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/certstoreXXXXXX";
        work = mkdtemp(pattern);
        my = work + "/My/";
        fixture = std::make_unique<CertFixture>(work + "/ca");
        const std::string a = std::string(kOrg) + "/CN=A123456789";
        const std::string b = std::string(kOrg) + "/CN=B222222222";
        // Each entry serves a rule: two A certificates a year apart for the latest start date, two
        // B certificates with equal dates for the tie, C past its end date, D without a private
        // key, and E as a PKCS#12 file. The && chain stops at the first one that fails.
        ok = fixture->Ok() && fixture->Add(my, {"a_old.pem", a, "20240101000000Z"}) &&
            fixture->Add(my, {"a_new.pem", a, "20250101000000Z"}) &&
            fixture->Add(my, {"b_first.pem", b, "20240301000000Z"}) &&
            fixture->Add(my, {"b_second.pem", b, "20240301000000Z"}) &&
            fixture->Add(
                my, {"c_expired.pem", std::string(kOrg) + "/CN=C333333333", "20200101000000Z", "20210101000000Z"}) &&
            fixture->Add(
                my,
                {"d_nokey.pem", std::string(kOrg) + "/CN=D444444444", "20240101000000Z", "20991231235959Z", false}) &&
            fixture->Add(my, {"e_file.p12", std::string(kOrg) + "/CN=E555555555"});
    }
    // Also removes the perm, secret and config folders that single cases create under the same
    // work folder.
    ~Store() { RunShell("rm -rf '" + work + "'"); }
};

class CertStoreTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a missing openssl gives this
    // one message per case instead of many misleading ones.
    void SetUp() override { ASSERT_TRUE(Store::Get().ok) << "openssl could not make the fixtures"; }
    const std::string& My() const { return Store::Get().my; }
};

TEST_F(CertStoreTest, ReadsSubjectsInReverseOrderDatesAndKeys)
{
    const plat::StoreReadResult r = plat::ReadCertificateStore(My());
    ASSERT_EQ(0, r.error);
    // Counts exactly the constructor's fixtures. Cases that add valid certificates put them in
    // folders of their own, so this number does not depend on the order of the cases.
    ASSERT_EQ(7u, r.certificates.size());
    const plat::StoreCertificate& first = r.certificates[0]; // a_new.pem, in file-name order
    EXPECT_EQ("a_new.pem", first.FileName());
    EXPECT_EQ("CN=A123456789, OU=證券部, O=Vantoro Securities, C=TW", first.Subject());
    EXPECT_EQ(1735689600, first.NotBefore()); // 2025-01-01 UTC
    EXPECT_TRUE(first.HasKey());
    for (const auto& c : r.certificates) {
        if (c.FileName() == "d_nokey.pem") {
            EXPECT_FALSE(c.HasKey());
        } else {
            EXPECT_TRUE(c.HasKey()) << c.FileName();
        }
    }
}

TEST_F(CertStoreTest, SkipsFilesOthersMayWriteAndRefusesAnOpenFolder)
{
    const std::string work = Store::Get().work + "/perm/";
    ASSERT_TRUE(Store::Get().fixture->Add(work, {"ok.pem", std::string(kOrg) + "/CN=F666666666"}));
    ASSERT_TRUE(Store::Get().fixture->Add(work, {"open.pem", std::string(kOrg) + "/CN=F666666666"}));
    // Mode 0664 gives the group write access, which is enough for the file to be skipped. Its
    // neighbour ok.pem has the same subject and is still read, so one bad file does not spoil the
    // folder.
    chmod((work + "open.pem").c_str(), 0664);
    plat::StoreReadResult r = plat::ReadCertificateStore(work);
    ASSERT_EQ(1u, r.certificates.size());
    EXPECT_EQ("ok.pem", r.certificates[0].FileName());
    ASSERT_EQ(1u, r.skipped.size());
    EXPECT_NE(std::string::npos, r.skipped[0].find("open.pem"));

    // A folder others may write to is a store that cannot be opened: the wrapper stays failed.
    chmod(work.c_str(), 0770);
    // The folder mode must be changed before the first selection, because that is when the wrapper
    // reads the store.
    TCapiCom com(Texts, work);
    plat::DebugCapture traces;
    EXPECT_FALSE(com.SelectCertificate("CN=F666666666"));
    EXPECT_EQ(TCapiCom::AccessDenied, com.GetErrorCode());
    std::string signature;
    EXPECT_EQ(TCapiCom::AccessDenied, com.SignText("x", 0, signature));
    EXPECT_FALSE(com.SelectCertificate("CN=F666666666"));
    // Two selections and one signing made a single read: after a failed opening the wrapper keeps
    // its error and does not try the folder again.
    EXPECT_EQ(1, com.StoreReads());
    chmod(work.c_str(), 0700);
    // The trace prints the code as a signed decimal: -2147024891 is 0x80070005.
    EXPECT_TRUE(traces.Contains("<BrokerLink.dll><CapiCom><6><Error=-2147024891>"));
}

TEST_F(CertStoreTest, PkcsTwelvePasswordsComeFromTheStoredSecretBesideTheFile)
{
    const std::string work = Store::Get().work + "/secret/";
    // Points the per-user configuration at the temporary folder, so the case stays off the real
    // one. It must be set before the secret is protected and stay the same until the store has
    // read it back, so it is unset at the very end.
    setenv("XDG_CONFIG_HOME", (Store::Get().work + "/config").c_str(), 1);
    CertRequest cert{"locked.p12", std::string(kOrg) + "/CN=G777777777"};
    cert.password = "p12-secret";
    ASSERT_TRUE(Store::Get().fixture->Add(work, cert));
    // Without its password the file is skipped, and the trace names the file only.
    plat::StoreReadResult r = plat::ReadCertificateStore(work);
    EXPECT_TRUE(r.certificates.empty());
    ASSERT_EQ(1u, r.skipped.size());
    EXPECT_EQ(std::string::npos, r.skipped[0].find("p12-secret"));
    const std::string stored = plat::ProtectStoredSecret("p12-secret");
    // The protected form must begin with its marker: find has to return position 0, not merely a
    // match somewhere.
    ASSERT_EQ(0u, stored.find("ENC1:"));
    // The secret's file is the certificate's full file name plus ".pass". The added newline checks
    // that a line end after the stored text does no harm.
    WriteFile(work + "locked.p12.pass", stored + "\n");
    chmod((work + "locked.p12.pass").c_str(), 0600);
    r = plat::ReadCertificateStore(work);
    ASSERT_EQ(1u, r.certificates.size());
    EXPECT_TRUE(r.certificates[0].HasKey());
    unsetenv("XDG_CONFIG_HOME");
}

TEST(CapiComWords, SplitsOnCommasAndBlanksOutsideQuotes)
{
    // Newline, comma and blank all separate words, and runs of them yield no empty words. Quotes
    // keep commas and blanks inside a word, and a doubled quote within quotes stands for one
    // quote, so "say ""hi""" with its outer quotes becomes say "hi". An empty quoted word is
    // dropped, which leaves the last case with no words at all.
    struct Case {
        const char* filter;
        std::vector<std::string> words;
    } cases[] = {
        {"OU=a\nCN=b", {"OU=a", "CN=b"}},
        {"CN=b,,OU=a", {"CN=b", "OU=a"}},
        {"\"O=Vantoro, Securities\" CN=b", {"O=Vantoro, Securities", "CN=b"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"\",  ,", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.words, TCapiCom::SplitWords(c.filter)) << c.filter;
}

TEST_F(CertStoreTest, ChoosesTheLatestNotBeforeAndTheFirstOnATie)
{
    TCapiCom com(Texts, My());
    // Both words must occur in the subject. a_old.pem and a_new.pem both match, and the later
    // start, 2025 against 2024, decides for a_new.pem.
    EXPECT_TRUE(com.SelectCertificate("OU=證券部\nCN=A123456789"));
    EXPECT_EQ("a_new.pem", com.Signer()->FileName());
    EXPECT_TRUE(com.SelectCertificate("CN=B222222222"));
    // Both B certificates start on 2024-03-01. The store lists files by name and an equal date
    // does not replace the earlier find, so b_first.pem stays chosen.
    EXPECT_EQ("b_first.pem", com.Signer()->FileName());
    // Matching is case-sensitive substring search.
    EXPECT_FALSE(com.SelectCertificate("cn=B222222222"));
    EXPECT_EQ(TCapiCom::NoCertificate, com.GetErrorCode());
    // The error text is text 32912 set into one of the "E%d:%s" formats, with the full signed code
    // in front.
    EXPECT_EQ("E-2138566654:T32912", com.LastErrorText());
}

TEST_F(CertStoreTest, EmptyFilterAndRepeatedFilter)
{
    TCapiCom com(Texts, My());
    plat::DebugCapture traces;
    // An empty filter is an error of its own, not a filter that matches every certificate. The
    // error is kept, and SignText returns it instead of signing.
    com.SetSubjectFilter("");
    std::string signature;
    EXPECT_EQ(TCapiCom::NoSubject, com.SignText("x", 0, signature));
    EXPECT_EQ(TCapiCom::NoSubject, com.GetErrorCode());
    EXPECT_TRUE(traces.Contains("<BrokerLink.dll><CapiCom><4><Error=-2138566655><E-2138566655:T32731>"));
    com.SetSubjectFilter("CN=A123456789");
    com.SetSubjectFilter("CN=A123456789");
    // One read serves the whole case: setting the same filter a second time does not open the
    // store again.
    EXPECT_EQ(1, com.StoreReads());
    // The successful selection has cleared the NoSubject error left by the empty filter.
    EXPECT_EQ(0, com.GetErrorCode());
}

TEST_F(CertStoreTest, SigningWithoutKeyReportsTheComResultFirst)
{
    TCapiCom com(Texts, My());
    com.SetSubjectFilter("CN=D444444444");
    // Choosing a certificate without a key succeeds. The lack of a key comes out when something is
    // to be signed, so callers must check the result of SignText too.
    ASSERT_EQ(0, com.GetErrorCode());
    std::string signature;
    EXPECT_EQ(TCapiCom::NoPrivateKey, com.SignText("x", 0, signature));
    EXPECT_EQ(TCapiCom::NoPrivateKey, com.GetErrorCode());
    EXPECT_TRUE(signature.empty());
    // A later good selection and signature clear it.
    com.SetSubjectFilter("CN=E555555555");
    EXPECT_EQ(0, com.SignText("x", 0, signature));
    EXPECT_EQ(0, com.GetErrorCode());
    EXPECT_FALSE(signature.empty());
}

// A signer over a temporary order folder, with the fixture store.
class SignerTest : public CertStoreTest {
protected:
    // Builds on the certificate fixtures, then gives each case its own order folder. The Config
    // and log folders are made beforehand because the signer's options and its CertSign log live
    // there.
    void SetUp() override
    {
        CertStoreTest::SetUp();
        char pattern[] = "/tmp/orderrootXXXXXX";
        root_ = mkdtemp(pattern);
        RunShell("mkdir -p '" + root_ + "/Config' '" + root_ + "/Log/Routine/CertSign'");
    }
    void TearDown() override
    {
        // The signer goes first, so that nothing it does while closing meets a folder already
        // deleted. The fixed time is cleared because it would otherwise carry over into the next
        // case.
        signer_.reset();
        plat::ClearFixedNow();
        RunShell("rm -rf '" + root_ + "'");
    }
    // Builds a signer of the given type and puts it in place of the former one. The returned
    // reference, and any taken from an earlier call, is good only until the next Make or reset.
    // Option files a case needs must be written before the call.
    TCertificateSignature& Make(int type = 0)
    {
        TCertificateSignature::Services s;
        s.texts = Texts;
        s.storeFolder = My();
        // The function captures the fixture and reads serverTime_ at each call, so a case can move
        // the server's clock after Make. Zero means that no server time is known, and the function
        // then returns false.
        s.serverTime = [this](TDateTime& t) {
            t = serverTime_;
            return serverTime_ != 0;
        };
        signer_ = std::make_unique<TCertificateSignature>(root_, type, std::move(s));
        return *signer_;
    }
    std::string root_;
    TDateTime serverTime_ = 0;
    std::unique_ptr<TCertificateSignature> signer_;
    MessageBoxRecorder boxes_;
};

TEST_F(SignerTest, TypeElevenSignatureVerifiesOutsideOverTheUtf16Text)
{
    // The time is fixed because it goes into the signature as the signing time, which is compared
    // further down.
    plat::SetFixedNow(EncodeDateTime(2026, 3, 2, 9, 0, 0, 0));
    TCertificateSignature& s = Make(11);
    records::AccountRecord a = Account("A123456789");
    const std::string text = plat::Utf8ToCp950("1=買進,2=台積電,3=100");
    std::string first, second;
    ASSERT_TRUE(s.SignOrder(&a, text.c_str(), first)) << s.Message();
    EXPECT_EQ(0, boxes_.Count());
    // Success replaces the starting 0xFFFF by 0.
    EXPECT_EQ(0, SignCode(a));
    EXPECT_EQ("T3841", s.Message());
    EXPECT_EQ("20991231235959+0000", s.CertNotAfter());
    // The base64 text must be a single line, without the breaks that many encoders insert.
    EXPECT_EQ(std::string::npos, first.find_first_of("\r\n"));
    plat::SetFixedNow(EncodeDateTime(2026, 3, 2, 9, 1, 0, 0));
    ASSERT_TRUE(s.SignOrder(&a, text.c_str(), second));

    const std::string dir = root_ + "/";
    WriteFile(dir + "sig1.b64", first);
    WriteFile(dir + "sig2.b64", second);
    WriteFile(dir + "text.cp950", text);
    const std::string ca = Store::Get().fixture->CaFile();
    // Builds the content that openssl must check: the signature covers the text as UTF-16LE
    // without a byte order mark, not the CP950 bytes handed to SignOrder.
    ASSERT_TRUE(RunShell("cd '" + dir +
                         "' && base64 -d sig1.b64 > sig1.der && base64 -d sig2.b64 > sig2.der"
                         " && iconv -f CP950 -t UTF-16LE text.cp950 > text.u16"));
    EXPECT_TRUE(RunShell("cd '" + dir +
                         "' && openssl cms -verify -inform DER -in sig1.der -binary -content text.u16"
                         " -CAfile '" +
                         ca + "' -out /dev/null"));
    std::string out;
    // The counter-check: over the CP950 bytes the same signature must fail. Otherwise the success
    // above would not prove which encoding was signed.
    EXPECT_FALSE(RunShell("cd '" + dir +
                              "' && openssl cms -verify -inform DER -in sig1.der -binary"
                              " -content text.cp950 -CAfile '" +
                              ca + "' -out /dev/null",
                          &out));
    std::string print1, print2, certs;
    ASSERT_TRUE(RunShell("cd '" + dir + "' && openssl cms -cmsout -print -inform DER -in sig1.der", &print1));
    ASSERT_TRUE(RunShell("cd '" + dir + "' && openssl cms -cmsout -print -inform DER -in sig2.der", &print2));
    // These three signed attributes must be present. SMIMECapabilities, which openssl adds by
    // default, must not be.
    for (const char* attr : {"object: contentType", "object: messageDigest", "object: signingTime"})
        EXPECT_NE(std::string::npos, print1.find(attr)) << attr;
    EXPECT_EQ(std::string::npos, print1.find("SMIMECapabilities"));
    EXPECT_NE(std::string::npos, print1.find("sha256"));
    // A detached signature: the signed text is not inside, which is why -content supplies it when
    // verifying.
    EXPECT_NE(std::string::npos, print1.find("eContent: <ABSENT>"));
    ASSERT_TRUE(RunShell(
        "cd '" + dir + "' && openssl pkcs7 -inform DER -in sig1.der -print_certs | grep -c '^subject='", &certs));
    // The signer's certificate alone is embedded. The issuer is not sent along, so the
    // verification needs -CAfile.
    EXPECT_EQ("1\n", certs);
    // Each signature carries its own signing time, a minute apart here.
    const auto signingTime = [](const std::string& print) {
        const std::size_t at = print.find("UTCTIME:", print.find("object: signingTime"));
        return at == std::string::npos ? std::string() : print.substr(at, print.find('\n', at) - at);
    };
    EXPECT_NE("", signingTime(print1));
    EXPECT_NE(signingTime(print1), signingTime(print2));
    // Compares minutes and seconds but not the hour, as the printed time is in UTC and the fixed
    // time is local.
    EXPECT_NE(std::string::npos, signingTime(print2).find(":01:00"));
}

// A damaged certificate file in the store is named in the box with why, in Chinese, when no
// certificate is found.
TEST_F(SignerTest, ADamagedCertificateFileIsNamedWhereNoCertificateIsFound)
{
    const std::string broken = My() + "broken.p12";
    WriteFile(broken, "not a certificate at all");
    // Owner-only rights make sure the file is rejected for its content. With group write access it
    // would be skipped for its mode, and the box would give another reason.
    chmod(broken.c_str(), 0600);
    // The store is shared by the program's cases: the file goes whatever this one's end.
    struct Remove {
        std::string file;
        ~Remove() { std::remove(file.c_str()); }
    } remove{broken};
    TCertificateSignature& s = Make(11);
    records::AccountRecord none = Account("Z999999999");
    std::string signature;
    EXPECT_FALSE(s.SignOrder(&none, "x", signature));
    ASSERT_EQ(1, boxes_.Count());
    // The missing certificate comes first in the box, at position 0. The damaged file is an
    // addition further down.
    EXPECT_EQ(0u, boxes_.Last().text.find("找不到憑證。 (Code : -2138566654)"));
    EXPECT_NE(std::string::npos,
              boxes_.Last().text.find("未能使用的憑證檔案：\nbroken.p12：不是 PKCS#12 憑證檔（檔案損壞或格式不符）"))
        << boxes_.Last().text;
}

TEST_F(SignerTest, TypeElevenFailuresWordTheFullCodeAndKeepTheLowBits)
{
    TCertificateSignature& s = Make(11);
    records::AccountRecord none = Account("Z999999999");
    std::string signature;
    EXPECT_FALSE(s.SignOrder(&none, "x", signature));
    EXPECT_TRUE(signature.empty());
    // The record has room for sixteen bits of the code: -2138566654 is 0x80881002, and its low
    // part 0x1002 is 4098. The box shows the full code, while GetErrorText, working from the
    // record, shows 4098.
    EXPECT_EQ(4098, SignCode(none));
    ASSERT_EQ(1, boxes_.Count());
    EXPECT_EQ("T34110", boxes_.Last().caption);
    EXPECT_EQ(0u, boxes_.Last().text.find("找不到憑證。 (Code : -2138566654)T32274(T30254)9A95-0012345 王小明"));
    EXPECT_EQ("找不到憑證。 (Code : 4098)", s.GetErrorText(&none));

    records::AccountRecord nokey = Account("D444444444");
    EXPECT_FALSE(s.SignOrder(&nokey, "x", signature));
    // 0x211 is 529, the number that the error text prints in decimal.
    EXPECT_EQ(0x211, SignCode(nokey));
    EXPECT_EQ("CERTIFICATE_NO_PRIVATE_KEY (Code : 529)", s.GetErrorText(&nokey));

    // Errors are shown only while ShowErrors is on.
    s.ShowErrors(false);
    EXPECT_FALSE(s.SignOrder(&none, "x", signature));
    // Still the two boxes from the first two failures. With ShowErrors off the call fails just the
    // same, but silently.
    EXPECT_EQ(2, boxes_.Count());
}

TEST_F(SignerTest, ExpiredCertificateSignsAndIsReportedExpired)
{
    serverTime_ = EncodeDateTime(2026, 3, 2, 9, 0, 0, 0);
    TCertificateSignature& s = Make(11);
    records::AccountRecord a = Account("C333333333");
    std::string signature;
    // The end date does not stop a signing. Expiry is reported apart from it, by CheckCertExpiry,
    // which compares the certificate of the last signing with the server time.
    ASSERT_TRUE(s.SignOrder(&a, "x", signature));
    EXPECT_EQ("20210101000000+0000", s.CertNotAfter());
    bool expired = false;
    std::string text;
    EXPECT_TRUE(s.CheckCertExpiry(expired, text));
    EXPECT_TRUE(expired);
    // The three parts are the account label, the expired text and the date. The check ends before
    // the date.
    EXPECT_EQ(0u, text.find("L[(T30254)9A95-0012345 王小明]|T33374|"));
}

TEST_F(SignerTest, SignatureLongerThanTheBufferIsRefused)
{
    TCertificateSignature& s = Make(11);
    records::AccountRecord a = Account("A123456789");
    std::string signature;
    ASSERT_TRUE(s.SignOrder(&a, "x", signature, TCertSigner::TestSignatureCapacity));
    const std::size_t size = signature.size();
    // The capacity counts the closing zero: a signature of n characters needs n + 1. At exactly n
    // it is refused and the output is left empty, not cut. The check relies on signatures over the
    // same text having the same length.
    EXPECT_TRUE(s.SignOrder(&a, "x", signature, size + 1));
    EXPECT_FALSE(s.SignOrder(&a, "x", signature, size));
    EXPECT_TRUE(signature.empty());
    EXPECT_EQ(1, boxes_.Count());
}

TEST_F(SignerTest, FrontRulesWithoutAComponent)
{
    std::string signature;
    records::AccountRecord a = Account("A123456789");
    {
        // Type 0 with NeedCert (the default): true, no signature, text 32730.
        TCertificateSignature& s = Make(0);
        EXPECT_TRUE(s.SignOrder(&a, "x", signature));
        EXPECT_TRUE(signature.empty());
        EXPECT_TRUE(boxes_.Last().text.starts_with("T32730"));
        EXPECT_EQ("T34111", boxes_.Last().caption);
        // Type 27: text 33154, the result is NeedCert.
        s.SetSignLibType(27);
        boxes_.Clear();
        EXPECT_TRUE(s.SignOrder(&a, "x", signature));
        EXPECT_TRUE(boxes_.Saw("T33154"));
    }
    // Written before the next Make, so the new signer finds it. With NeedCert=0 the same two
    // types, 0 and 27, now give false where they gave true above.
    WriteFile(root_ + "/Config/CertOption.ini", "[TestOption]\nNeedCert=0\n");
    {
        TCertificateSignature& s = Make(0);
        boxes_.Clear();
        EXPECT_FALSE(s.SignOrder(&a, "x", signature));
        // The box still appears with NeedCert=0, although Message() is left empty.
        ASSERT_EQ(1, boxes_.Count());
        EXPECT_EQ("", s.Message());
        s.SetSignLibType(27);
        EXPECT_FALSE(s.SignOrder(&a, "x", signature));
    }
}

TEST_F(SignerTest, TimeLimitIsThreeSecondsOnTheTickCount)
{
    // The clock starts 4096 ms before the 32-bit wrap. The first signing takes 3000 and leaves
    // 1096, so the second, taking 3001, passes zero and ends at 1905. The elapsed time is right
    // only with unsigned 32-bit subtraction.
    plat::test::DrivenClock clock(0xFFFFF000ull); // the 32-bit tick count wraps during the signing
    TCertificateSignature& s = Make(0);
    std::int64_t takes = 0;
    // Stands in for the type 11 component. It moves the clock by the wanted time and always
    // succeeds, so a false result can come from the time limit alone.
    s.SetSignRoutine(11, [&](TCertificateSignature&, records::AccountRecord*, const char*, std::string& sig) {
        clock.Clock().Advance(takes);
        sig = "SIG";
        return true;
    });
    s.SetSignLibType(11);
    records::AccountRecord a = Account("A123456789");
    std::string signature;
    // The limit itself is still in time: 3000 ms passes and 3001 ms is late.
    takes = 3000;
    EXPECT_TRUE(s.SignOrder(&a, "x", signature));
    EXPECT_EQ(0, boxes_.Count());
    takes = 3001;
    EXPECT_FALSE(s.SignOrder(&a, "x", signature));
    EXPECT_EQ("SIG", signature); // left in the buffer, not to be sent
    EXPECT_TRUE(boxes_.Last().text.starts_with(TCertificateSignature::LateText));
}

TEST_F(SignerTest, SignOrderReenteredFromANestedMessageBoxFails)
{
    TCertificateSignature& s = Make(11);
    records::AccountRecord none = Account("Z999999999");
    records::AccountRecord other = Account("A123456789");
    // Starts as true, so the case also fails if the box callback never runs.
    bool nestedResult = true;
    std::string nestedMessage;
    int depth = 0;
    // Signs again from inside the first box, while the outer call is still running. The depth
    // counter lets just the first box do so, because a box raised by the nested call would
    // otherwise recurse. The message is copied at once, before the outer call can set its own.
    MessageBoxRecorder nested([&](const plat::MessageBoxInfo&) {
        if (depth++ == 0) {
            std::string sig;
            nestedResult = s.SignOrder(&other, "y", sig);
            nestedMessage = s.Message();
        }
        return IDOK;
    });
    std::string signature;
    EXPECT_FALSE(s.SignOrder(&none, "x", signature));
    EXPECT_FALSE(nestedResult);
    EXPECT_TRUE(nestedMessage.starts_with("T30004")) << nestedMessage;
    EXPECT_FALSE(s.Running());
    // The outer signing went on undisturbed and the next one works.
    EXPECT_EQ(4098, SignCode(none));
    EXPECT_TRUE(s.SignOrder(&other, "x", signature));
}

TEST_F(SignerTest, TypeChangeRestartsTheLogBlockWithTheOldType)
{
    plat::SetFixedNow(EncodeDateTime(2026, 3, 2, 9, 30, 15, 0));
    TCertificateSignature& s = Make(0);
    s.SetSignRoutine(5, [](TCertificateSignature&, records::AccountRecord*, const char*, std::string& sig) {
        sig = "S5";
        return true;
    });
    // Leaving type 0 does not restart the log block: the expected log below has no block boundary
    // for this step.
    s.SetSignLibType(5);
    EXPECT_EQ(2u, s.SignFlag());
    // Leaving type 5 closes the block and opens the next, both with a line for type 5.
    s.SetSignLibType(11);
    s.SetSignLibType(11); // the same type again: nothing
    EXPECT_EQ(2u, s.SignFlag());
    records::AccountRecord a = Account("A123456789");
    std::string signature;
    ASSERT_TRUE(s.SignOrder(&a, "x", signature));
    s.SetSignLibType(12);
    ASSERT_FALSE(s.SignOrder(&a, "x", signature)); // no routine: nothing written
    const std::string state5 = "<CertAuth=5,Running=0,SysTime=2026/03/02 09:30:15>\r\n";
    const std::string state11 = "<CertAuth=11,Running=0,SysTime=2026/03/02 09:30:15>\r\n";
    const std::string begin = "<========================== BEGIN ==========================>\r\n";
    const std::string end = "<=========================== END ===========================>\r\n\r\n\r\n";
    // Both the closing and the opening state line carry the type being left. So the signing done
    // under type 11 stands in a block that opens with 5 and closes with 11, and the change to 12
    // opens the last block with 11. SRVTIME shows day zero, 1899/12/30, because no server time was
    // given.
    const std::string expected = begin + "<CertAuth=0,Running=0,SysTime=2026/03/02 09:30:15>\r\n\r\n" + state5 + end +
        begin + state5 + "\r\n" +
        "<SYSTIME : 2026/03/02 09:30:15>\r\n<SRVTIME : 1899/12/30 00:00:00>\r\n<MessageBegin>\r\nT3841\r\n"
        "<MessageEnd>\r\n\r\n" +
        state11 + end + begin + state11 + "\r\n";
    EXPECT_EQ(expected, ReadFile(s.LogFileName()));
    // 2 March 2026 is day 46083 since 1899-12-30. 46083 modulo 7 is 2, and the slots count from 1,
    // hence 003.
    EXPECT_TRUE(s.LogFileName().ends_with("/Log/Routine/CertSign/003_MON.log")) << s.LogFileName();
}

TEST_F(SignerTest, LogAppendsTheSameDayAndEmptiesAWeekLater)
{
    WriteFile(root_ + "/Config/CertOption.ini", "[LogOption]\nLastDate=0\n");
    plat::SetFixedNow(EncodeDateTime(2026, 3, 2, 9, 0, 0, 0));
    const auto begins = [](const std::string& text) {
        int n = 0;
        for (std::size_t at = text.find("BEGIN"); at != std::string::npos; at = text.find("BEGIN", at + 1))
            ++n;
        return n;
    };
    // The path is copied into a string because the signer is destroyed on the next line.
    std::string path = Make(0).LogFileName();
    signer_.reset();
    EXPECT_NE(std::string::npos,
              ReadFile(root_ + "/Config/CertOption.ini").find("LastDate=" + std::to_string(PackedFileDate(Now()))));
    // LastDate now holds today, so the second signer of the day appends: two BEGIN lines.
    Make(0);
    signer_.reset();
    EXPECT_EQ(2, begins(ReadFile(path)));
    // Seven days later the weekday slot and thus the file name are the same again. LastDate is no
    // longer today, so the old week's text is dropped and one BEGIN remains.
    plat::SetFixedNow(EncodeDateTime(2026, 3, 9, 9, 0, 0, 0));
    EXPECT_EQ(path, Make(0).LogFileName());
    EXPECT_EQ(1, begins(ReadFile(path)));
}

TEST(CertSignLogSlots, MatchDaysSince18991230ModuloTheCycle)
{
    // Python's own calendar works out the names, so an error in our date arithmetic cannot hide in
    // the expected values.
    const std::vector<std::string> python = plat::test::RunPythonScript("/tmp", R"(import datetime, sys
for cycle in (1, 2):
    for d in ("2026-03-02", "2026-03-08", "2026-03-09", "2026-03-15", "2000-02-29"):
        day = datetime.date.fromisoformat(d)
        n = (day - datetime.date(1899, 12, 30)).days
        print("%03d_%s.log" % (n % (7 * cycle) + 1, day.strftime("%a").upper()))
)",
                                                                        {});
    std::vector<std::string> ours;
    // The added 0.75 is a time of 18:00, which must not change the day. With a cycle of 2 the
    // Mondays 2 and 9 March get different slots: 46083 modulo 14 is 9, giving 010, and 46090
    // modulo 14 is 2, giving 003.
    for (int cycle : {1, 2})
        for (auto [y, m, d] : {std::tuple{2026, 3, 2}, {2026, 3, 8}, {2026, 3, 9}, {2026, 3, 15}, {2000, 2, 29}})
            ours.push_back(RoutineLogFileName(EncodeDate(y, m, d) + 0.75, "", cycle));
    EXPECT_EQ(python, ours);
}

TEST(SigningErrorTexts, TablesStatusAndCodes)
{
    std::string text;
    // The text is filled in even where the result is false, so callers must not take false to mean
    // that there is no text.
    EXPECT_FALSE(signtexts::TableText(1, 5070, text));
    EXPECT_EQ("使用者按下\"取消\"按鈕 (Code : 5070)", text);
    EXPECT_TRUE(signtexts::TableText(11, -2138570191, text));
    EXPECT_EQ("STORE_EMPTY (Code : -2138570191)", text);
    EXPECT_TRUE(signtexts::TableText(20, 9040, text));
    EXPECT_EQ("PKCS#11 Pin 碼錯誤 QarvP11_RTN_PIN_INCORRECT. (Code : 9040)", text);
    EXPECT_TRUE(signtexts::TableText(25, 1223, text));
    EXPECT_EQ("使用者取消作業(code : 1223)", text);
    EXPECT_TRUE(signtexts::TableText(9, 12, text));
    EXPECT_EQ("CONSUME_LWS\tHTTP 錯誤 (Code : 12)", text);
    // A code the type's table does not know gets the general error text with the number kept.
    EXPECT_TRUE(signtexts::TableText(7, 77, text));
    EXPECT_EQ("一般錯誤。 (Code : 77)", text);

    // Each word is code << 8 plus a low byte. A low byte of 2 gives text 3193 whatever the code,
    // and code 0xFFFF gives text 33890 for type 0 as well as 11. Short codes find the same wording
    // as full ones: -2138570191 is 0x80880231, and its low part 0x0231 is 561.
    struct Case {
        std::uint32_t word;
        int type;
        const char* text;
    } cases[] = {
        {561u << 8 | 1, 11, "STORE_EMPTY (Code : 561)"},
        {4098u << 8 | 1, 11, "找不到憑證。 (Code : 4098)"},
        {4097u << 8 | 1, 12, "未指定簽章主體。 (Code : 4097)"},
        {0xFFFFu << 8 | 1, 11, "T33890"},
        {0xFFFFu << 8 | 1, 0, "T33890"},
        {561u << 8 | 2, 11, "T3193"},
        {5u << 8 | 1, 0, "T32562"},
        {5u << 8 | 1, 27, "Unknown CA Library.(ErrorCode : 5)"},
        {0u << 8 | 1, 11, "成功 (Code : 0)"},
    };
    for (const Case& c : cases) {
        records::AccountRecord a = Account("A123456789");
        a.LoginWord = c.word;
        EXPECT_EQ(c.text, signtexts::ErrorText(&a, c.type, Texts)) << c.word;
    }
    // Without an account the result is an empty text, not an error wording.
    EXPECT_EQ("", signtexts::ErrorText(nullptr, 11, Texts));
}

TEST(SigningErrorTexts, AccountLabelComErrorAndCutting)
{
    records::AccountRecord a = Account("A123456789");
    EXPECT_EQ("(T30254)9A95-0012345 王小明", signtexts::FormatAccountLabel(&a, Texts));
    a.AccountType = 'X';
    // An account type without a name of its own shows " -- " in the brackets, and the rest of the
    // label stays.
    EXPECT_EQ("( -- )9A95-0012345 王小明", signtexts::FormatAccountLabel(&a, Texts));
    // Without a record the label is made of placeholder words, so messages can still be built.
    EXPECT_EQ("( -- )bhno-cseq sname", signtexts::FormatAccountLabel(nullptr, Texts));
    std::string out;
    // Code 0 is no error, so the function returns false. The failure code below is printed as
    // eight hex digits, although it is passed as a signed number.
    EXPECT_FALSE(signtexts::FormatComError(0, "r", "t", out));
    EXPECT_TRUE(
        signtexts::FormatComError(static_cast<std::int32_t>(0x80040154), "Class not registered", "T30157", out));
    EXPECT_EQ("錯誤代碼 : 80040154\n\n錯誤原因 : Class not registered\n\n錯誤訊息 : T30157", out);
    // A format text that does not fit its arguments is given as it stands.
    EXPECT_EQ("%d %d", signtexts::FillFormat("%d %d", {"text"}));
    const std::string chinese(300, 'x');
    EXPECT_EQ(259u, signtexts::CutCharacters(chinese, 259).size());
    std::string wide;
    for (int i = 0; i < 300; ++i)
        wide += "證";
    // The limit counts characters, not bytes. The character takes three bytes in UTF-8, so 259 of
    // them make 777 bytes, and none is cut in the middle.
    EXPECT_EQ(259u * 3, signtexts::CutCharacters(wide, 259).size());
    const std::string component(10, 'y');
    EXPECT_EQ(component + "\r\n(CapiErrorCode : 7)", signtexts::ComponentText(&component, 7));
    // A null pointer means that the component's text could not be fetched. The code is reported
    // either way.
    EXPECT_EQ("GetCapiErrorMsg() fail. (CapiErrorCode : 7)", signtexts::ComponentText(nullptr, 7));
}

TEST(CertificateSubjects, ThreeFormsAndTheAccountsOwnSubject)
{
    certsubjects::TSubjectSettings settings{"UNIT", "TaiCA"};
    records::AccountRecord a = Account("A123456789", "0012345");
    // An empty second argument falls back to the unit in the settings, and a given one replaces
    // it.
    EXPECT_EQ("OU=UNIT\nCN=A123456789", certsubjects::BuildSubjectDN(a, "", settings));
    EXPECT_EQ("OU=OWN\nCN=A123456789", certsubjects::BuildSubjectDN(a, "OWN", settings));
    // The common name here is "TW", the identity A123456789 and a final "1".
    EXPECT_EQ("OU=UNIT\nCN=TWA1234567891", certsubjects::BuildSubjectDNNumbered(a, "", settings));
    // With a unit of its own the path ends in identity, branch 9A95 and 12345, without the account
    // number's two leading zeros. The fallback form on the next line keeps the full 0012345 and
    // puts TW and the settings' names in front.
    EXPECT_EQ("OWN/A1234567899A9512345", certsubjects::BuildSubjectPath(a, "OWN", settings));
    EXPECT_EQ("TW/TaiCA/UNIT/A1234567899A950012345", certsubjects::BuildSubjectPath(a, "", settings));
    // A subject stored in the account wins over the other sources, even a unit passed in, and all
    // three forms return it unchanged.
    SetField(a.CertSubject, sizeof a.CertSubject, "CN=Mine");
    EXPECT_EQ("CN=Mine", certsubjects::BuildSubjectDN(a, "OWN", settings));
    EXPECT_EQ("CN=Mine", certsubjects::BuildSubjectDNNumbered(a, "", settings));
    EXPECT_EQ("CN=Mine", certsubjects::BuildSubjectPath(a, "", settings));
}

TEST(CertificateSubjects, ExpiryTextsByTypeInTaipei)
{
    const char* old = std::getenv("TZ");
    // Copied at once, because the setenv below may invalidate the pointer that getenv returned.
    const std::string saved = old ? old : "";
    setenv("TZ", "Asia/Taipei", 1);
    tzset();
    char sign = 0;
    int hours = 0, minutes = 0;
    EXPECT_TRUE(certsubjects::GetLocalZoneOffset(sign, hours, minutes));
    EXPECT_EQ('+', sign);
    EXPECT_EQ(8, hours);
    // Type 25 gives a two-digit year in UTC: 31 December 16:00 becomes midnight of 1 January in
    // Taipei. Type 5 gives local time, which is taken as it stands. Type 11 has a four-digit year
    // in UTC, so 23:59:59 becomes 07:59:59 the next day. Types 7 and 13 are refused even with a
    // well-formed text, as are an empty text and month 13.
    struct Case {
        int type;
        const char* text;
        bool ok;
        TDateTime local;
    } cases[] = {
        {25, "241231160000Z", true, EncodeDateTime(2025, 1, 1, 0, 0, 0, 0)},
        {5, "2024/12/31 23:59:59", true, EncodeDateTime(2024, 12, 31, 23, 59, 59, 0)},
        {11, "20241231235959Z", true, EncodeDateTime(2025, 1, 1, 7, 59, 59, 0)},
        {7, "20241231235959Z", false, 0},
        {13, "20241231235959Z", false, 0},
        {11, "", false, 0},
        {11, "20241331000000Z", false, 0},
    };
    for (const Case& c : cases) {
        TDateTime local = 0;
        EXPECT_EQ(c.ok, certsubjects::ReadCertNotAfter(c.type, c.text, local)) << c.type << " " << c.text;
        if (c.ok) {
            // Dates are fractions of a day in a double. The tolerance of 1e-8 day is just under a
            // millisecond.
            EXPECT_NEAR(c.local, local, 1e-8) << c.type << " " << c.text;
        }
    }
    // Puts the zone back for the cases that follow. A variable that was not set must be removed
    // and not set to "", which the C library reads as a zone of its own. The checks above are
    // EXPECT and not ASSERT, so this point is reached even after a failure.
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

TEST_F(SignerTest, ExpiryWarningByDaysLeft)
{
    TCertificateSignature& s = Make(0);
    // A routine reports the end date through SetCertNotAfter on the signer passed to it. Type 5
    // texts are local time, so the expected expiry needs no zone shift.
    s.SetSignRoutine(5, [](TCertificateSignature& self, records::AccountRecord*, const char*, std::string& sig) {
        self.SetCertNotAfter("2026/04/01 12:00:00");
        sig = "S";
        return true;
    });
    s.SetSignLibType(5);
    bool expired = true;
    std::string text = "kept";
    EXPECT_FALSE(s.CheckCertExpiry(expired, text)); // no account signed yet
    records::AccountRecord a = Account("A123456789");
    std::string signature;
    ASSERT_TRUE(s.SignOrder(&a, "x", signature));
    const TDateTime expiry = EncodeDateTime(2026, 4, 1, 12, 0, 0, 0);
    // The edges: exactly 30 days left already warns, exactly 1 day still shows the day count, less
    // than 1 day has a text of its own, and 0 counts as expired. The expiry at noon is day
    // 46113.5, so these subtractions are exact and rounding cannot move an edge.
    struct Case {
        double daysLeft;
        bool warns;
        bool expired;
        const char* line2;
    } cases[] = {
        {30.5, false, false, ""},     {30, true, false, "D[30.0]"}, {1, true, false, "D[1.0]"},
        {0.5, true, false, "T33375"}, {0, true, true, "T33374"},    {-1, true, true, "T33374"},
    };
    for (const Case& c : cases) {
        serverTime_ = expiry - c.daysLeft;
        // Reset for each case, so that a result without a warning can be seen to leave the
        // caller's text untouched.
        text = "kept";
        EXPECT_EQ(c.warns, s.CheckCertExpiry(expired, text)) << c.daysLeft;
        EXPECT_EQ(c.expired, expired) << c.daysLeft;
        if (c.warns) {
            EXPECT_EQ("L[(T30254)9A95-0012345 王小明]|" + std::string(c.line2) + "|" + DateTimeToStr(expiry), text);
        } else {
            EXPECT_EQ("kept", text);
        }
    }
    // Types whose components give no expiry text never warn.
    s.SetSignLibType(7);
    EXPECT_FALSE(s.CheckCertExpiry(expired, text));
    // The signing-pen time: the server time less eight hours.
    serverTime_ = EncodeDateTime(2026, 3, 2, 9, 0, 0, 0);
    EXPECT_EQ("20260302010000Z", s.GetSigningTimeText());
    // Without a server time the text is empty and does not fall back to the local clock.
    serverTime_ = 0;
    EXPECT_EQ("", s.GetSigningTimeText());
}

} // namespace

} // namespace certsignature_test
