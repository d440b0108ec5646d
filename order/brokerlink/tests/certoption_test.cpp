// The certificate options: CertOptDef.ini written by Python's configparser (another writer of
// the file) read back, the per-type section standing alone, the option pages' addresses with and
// without the scrambling, and the remember-password flag written at destruction.
#include "order/brokerlink/certoption.h"

#include "common/base/urlscrambler.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace certoption_test {

namespace {

std::string Python(const std::string& script, const std::string& arg)
{
    setenv("VN_SCRIPT", script.c_str(), 1);
    const std::string command = "python3 -c \"$VN_SCRIPT\" '" + arg + "'";
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

// Writes the file with configparser from a Python dict literal of sections.
void WriteIni(const std::string& path, const std::string& sections)
{
    Python("import configparser,sys,os\n"
           "c=configparser.ConfigParser(interpolation=None)\n"
           "c.optionxform=str\n"
           "c.read_dict(" +
               sections +
               ")\n"
               "os.makedirs(os.path.dirname(sys.argv[1]),exist_ok=True)\n"
               "c.write(open(sys.argv[1],'w',encoding='utf-8'))\n",
           path);
}

std::string ReadKey(const std::string& path, const std::string& section, const std::string& key)
{
    return Python("import configparser,sys\n"
                  "c=configparser.ConfigParser(interpolation=None)\n"
                  "c.optionxform=str\n"
                  "c.read(sys.argv[1],encoding='utf-8')\n"
                  "print(c.get('" +
                      section + "','" + key + "',fallback='<none>'),end='')\n",
                  path);
}

records::AccountRecord Account()
{
    records::AccountRecord a{};
    records::PutField(a.BranchCode, "9A95");
    records::PutField(a.AccountNo, "1234567");
    records::PutField(a.UserId, "A123456789");
    a.AccountType = 'T';
    return a;
}

} // namespace

class CertOptions : public ::testing::Test {
protected:
    std::string Root() const { return root.Path() + "Order"; }
    std::string DefFile() const { return Root() + "/Config/CertOptDef.ini"; }
    plat::test::TempAppRoot root;
};

TEST_F(CertOptions, TypeSectionStandsAloneAndMissingFilesGiveDefaults)
{
    {
        TCertOption none(Root());
        EXPECT_FALSE(none.VerifyAcctCert);
        EXPECT_FALSE(none.SavePassword);
        EXPECT_EQ(none.CertFileName, "certsig.p12");
        EXPECT_EQ(none.DefaultPath, "C:");
        EXPECT_EQ(none.CustomURL, "");
    }
    WriteIni(DefFile(),
             "{'FileOption': {'VerifyAcctCert': '1', 'ShowSavePassword': '1', 'CertFileName': 'user.pfx',"
             " 'DefaultPath': 'D:\\\\certs', 'CustomURL': 'https://info.example/cert'},"
             " 'CertSignLibType06': {'DefaultPath': '<CSIDL5>\\\\ekey'}}");
    TCertOption o(Root());
    EXPECT_TRUE(o.VerifyAcctCert);
    EXPECT_TRUE(o.ShowSavePassword);
    EXPECT_EQ(o.CertFileName, "user.pfx");
    EXPECT_EQ(o.DefaultPath, "D:\\certs");
    EXPECT_EQ(o.CustomURL, "https://info.example/cert");
    o.LoadCertOptions(6);
    EXPECT_EQ(o.CertFileName, "certsig.p12");
    EXPECT_EQ(o.DefaultPath, "<CSIDL5>\\ekey");
    EXPECT_EQ(o.CustomURL, "");
    EXPECT_TRUE(o.VerifyAcctCert) << "the switches stay [FileOption]'s";
    o.LoadCertOptions(10); // no section of its own
    EXPECT_EQ(o.CertFileName, "user.pfx");
}

TEST_F(CertOptions, OptionPagesKeepFileOrderAndBuildTheirAddresses)
{
    WriteIni(DefFile(),
             "{'FileOption01': {'name': '申請憑證', 'url': 'https://ca.example/apply', 'idno': '$5',"
             " 'checksum': ''},"
             " 'FileOption02': {'name': 'B', 'Encode': 'KVT', 'key': 'K7', 'url': 'https://ca.example/b',"
             " 'idno': '$5', 'who': 'a b&c=d', 'skip': '', 'checksum': ''}}");
    TCertOption o(Root());
    EXPECT_EQ(o.Options[0].name, "申請憑證");
    EXPECT_EQ(o.Options[0].url, "https://ca.example/apply");
    ASSERT_EQ(o.Options[0].params, (std::vector<std::string>{"idno=$5", "checksum="}));
    EXPECT_EQ(o.Options[1].params,
              (std::vector<std::string>{"Encode=KVT", "key=K7", "idno=$5", "who=a b&c=d", "skip=", "checksum="}));

    const records::AccountRecord a = Account();
    EXPECT_EQ(TCertOption::BuildOptionUrl(&a, o.Options[0].params, o.Options[0].url),
              "https://ca.example/apply?idno=1234567&checksum=0");

    std::string scrambled = "1234567";
    const std::int32_t sum = TextCheckSum(scrambled.c_str());
    ScrambleIdText("K7", scrambled.data());
    ASSERT_NE(scrambled, "1234567");
    // The key and the encoding steer the scrambling and never travel; values are encoded.
    EXPECT_EQ(TCertOption::BuildOptionUrl(&a, o.Options[1].params, o.Options[1].url),
              "https://ca.example/b?idno=" + scrambled + "&who=a%20b%26c%3Dd&skip=&checksum=" + std::to_string(sum));

    struct Case {
        std::vector<std::string> params;
        std::string url;
    } cases[] = {
        {{"idno=$4", "idno=$28", "idno=$48", "idno=$7"}, "u?idno=9A95&idno=A123456789&idno=T"},
        {{"url=x", "Encode=KVT"}, "u"}, // nothing sent: the "?" goes again
        {{}, "u"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TCertOption::BuildOptionUrl(&a, c.params, "u"), c.url);
    EXPECT_EQ(TCertOption::BuildOptionUrl(nullptr, {"idno=$5"}, "u"), "u");
}

TEST_F(CertOptions, RememberPasswordIsWrittenAtDestruction)
{
    {
        TCertOption o(Root());
        EXPECT_FALSE(o.SavePassword);
        o.SavePassword = true;
    }
    const std::string user = Root() + "/Config/CertOption.ini";
    EXPECT_EQ(ReadKey(user, "FileOption", "SavePassword"), "1");
    TCertOption again(Root());
    EXPECT_TRUE(again.SavePassword);
}

} // namespace certoption_test
