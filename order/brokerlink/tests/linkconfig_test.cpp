/*
 * Writes small ini files into a temporary application root, loads them through the order link's
 * configuration functions and checks the resulting settings, including defaults, limits and
 * refused paths. The save tests go the other way and read the written file back, either into a
 * second object or as plain text, so that values held only in memory can't pass for stored ones.
 * The certificate and date tests check pure conversions of account fields and dates. Each test
 * that touches files has its own root, so the tests don't depend on each other.
 */
#include "order/brokerlink/linkconfig.h"

#include "common/records/orderrecords.h"
#include "testsupport/testkit.h"

#include "platform/core/datetime.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace linkconfig_test {

namespace {

TEST(LinkConfig, SystemIniDefaultsAndClamps)
{
    plat::test::TempAppRoot root;
    TSystemSettings s;
    LoadSystemIni(root.Path() + "Order/Config/System.ini", s); // missing file: the defaults
    EXPECT_EQ(s.Software, "murzo");
    EXPECT_EQ(s.BrokerName, "KVT");
    EXPECT_EQ(s.MultiOrder, 1);
    EXPECT_TRUE(s.BreakAfterSend);
    EXPECT_TRUE(s.NoDayTradeBuy);
    EXPECT_FALSE(s.UseOrderSymbols);
    EXPECT_EQ(s.CertKindCode, "");

    const std::pair<int, int> clamps[] = {{0, 0}, {-3, 1}, {50, 20}, {20, 20}, {7, 7}};
    // 0 is a value of its own and stays; other values are held between 1 and 20, so -3 becomes 1
    // and 50 becomes 20.
    for (const auto& [in, out] : clamps) {
        root.Write("Order/Config/System.ini", "[Property]\nMultiOrder=" + std::to_string(in) + "\nUseCertificate=23\n");
        LoadSystemIni(root.Path() + "Order/Config/System.ini", s);
        EXPECT_EQ(s.MultiOrder, out) << in;
        EXPECT_EQ(s.CertKindCode, "TCN");
    }
    EXPECT_STREQ(CertKindCode(5), "TCN");
    EXPECT_STREQ(CertKindCode(26), "JSP");
    // Numbers outside the table give an empty string, not a null pointer.
    EXPECT_STREQ(CertKindCode(27), "");
    EXPECT_STREQ(CertKindCode(0), "");
}

// A save writes an exchange's stamp only if it is marked as changed. Exchange 1 is altered without
// the mark, so the file keeps its old stamp; exchange 2 is marked and gets the new one.
TEST(LinkConfig, VersionsKeepUnchangedSerialsAndResetForOldLayouts)
{
    plat::test::TempAppRoot root;
    const std::string path = root.Write("Order/Config/Versions.ini",
                                        "[ExchInfoSerialNo]\n1=20231103083000\n2=20231102000000\n"
                                        "[DataStructure]\nSymbol=20150101\nEntrust=7\n");
    TVersionsIni v;
    LoadVersionsIni(path, v);
    EXPECT_STREQ(v.Exchanges[1].Stamp, "20231103083000");
    EXPECT_EQ(v.Entrust, 7);

    std::strcpy(v.Exchanges[1].Stamp, "20231104090000"); // changed in memory, not marked
    std::strcpy(v.Exchanges[2].Stamp, "20231104100000");
    v.Exchanges[2].Changed = 1;
    // Has no mark to set and is written all the same.
    v.ExchCateSN = "20231101000000";
    SaveVersionsIni(path, v);
    TVersionsIni again;
    LoadVersionsIni(path, again);
    EXPECT_STREQ(again.Exchanges[1].Stamp, "20231103083000");
    EXPECT_STREQ(again.Exchanges[2].Stamp, "20231104100000");
    EXPECT_EQ(again.ExchCateSN, "20231101000000");
    EXPECT_EQ(again.Entrust, 7);

    // An older symbol layout asks for every exchange again, only with order symbols.
    ApplySymbolLayout(again, false);
    EXPECT_STREQ(again.Exchanges[2].Stamp, "20231104100000");
    // The file's Symbol=20150101 counts as an older layout, so every stamp is cleared, but only
    // when order symbols are in use; the call before it changed nothing.
    ApplySymbolLayout(again, true);
    for (const TExchangeSerial& e : again.Exchanges)
        EXPECT_STREQ(e.Stamp, "");
}

// Folders and file names from the ini files must not lead out of the application root. A folder
// that climbs out is ignored, and a file name keeps only its last part, so ..\..\passwd becomes
// passwd.
TEST(LinkConfig, FoldersStayUnderTheRoot)
{
    plat::test::TempAppRoot root;
    TFolderSettings f;
    LoadDirectoryIni(root.Path(), f);
    LoadFileCtrlIni(root.Path(), f);
    EXPECT_EQ(f.RiskFolder, "Order\\Symbols");
    EXPECT_EQ(f.ReserveFolder, "Order\\Reserve");
    EXPECT_EQ(f.RiskFile, "RskCtrl.dat");
    EXPECT_EQ(f.ReserveFile, ""); // no reserve file

    root.Write("System/Directory.ini", "[RSKCTRL]\nORD_RRSKCTRL=..\\..\\etc\n[Reserve]\nALLRSV=Order\\Keep\n");
    root.Write("System/FileCtrl.ini", "[Order\\Keep]\nALLRSV=..\\..\\passwd\n");
    LoadDirectoryIni(root.Path(), f);
    // Comes after the directory file, because the section it looks in is named after the reserve
    // folder just loaded, Order\Keep.
    LoadFileCtrlIni(root.Path(), f);
    EXPECT_EQ(f.RiskFolder, "Order\\Symbols");
    EXPECT_EQ(f.ReserveFolder, "Order\\Keep");
    EXPECT_EQ(f.ReserveFile, "passwd");
    EXPECT_EQ(OrderPath(root.Path(), "Order\\Config"), root.Path() + "Order/Config");
    // The second .. would climb above the root, and the whole path is refused with an empty
    // string.
    EXPECT_EQ(OrderPath(root.Path(), "Order\\..\\..\\x"), "");
}

// Selftest holds for the running session only: it is true in memory when saved, yet must not
// appear in the file.
TEST(LinkConfig, ConsoleSettingsAreWrittenWithoutSelftest)
{
    plat::test::TempAppRoot root;
    const std::string path = root.Path() + "Order/Config/Config.ini";
    TConsoleSettings c;
    LoadConfigIni(path, c);
    EXPECT_EQ(c.Right, 500);
    EXPECT_EQ(c.Bottom, 220);
    c.Left = 10;
    c.Enabled = true;
    c.Selftest = true;
    SaveConfigIni(path, c);
    const std::string text = root.Read("Order/Config/Config.ini");
    EXPECT_NE(text.find("Left=10"), std::string::npos);
    EXPECT_NE(text.find("Enabled=1"), std::string::npos);
    EXPECT_EQ(text.find("Selftest"), std::string::npos);
}

// A line's name is made of account type, key character and position, so FA1 to FA4 build the
// subject for type F and key A. $ takes a field of the account ($5 the account number, $4 the
// branch code), # a character by its decimal code (45 is the hyphen), and other text is copied.
// The results are joined in order.
TEST(LinkConfig, CertificateSubjects)
{
    plat::test::TempAppRoot root;
    const std::string path = root.Write("Order/Config/CertSubject.ini",
                                        "[KVT]\nCertSignLibKeyF=AB\nFA1=$5\nFA2=#45\nFA3=$9\nFA4=x\nFB1=$4\nSA1=$28\n"
                                        "[OTHER]\nCertSignLibKeyF=Z\n");
    TCertSubjectRules rules;
    rules.Load(path, "KVT");
    EXPECT_EQ(rules.KeyCharacters('F'), "AB");
    EXPECT_EQ(rules.KeyCharacters('T'), "");
    EXPECT_EQ(rules.KeyCharacters('X'), "");

    records::AccountRecord a{};
    std::strcpy(a.BranchCode, "F001");
    std::strcpy(a.AccountNo, "1234567");
    a.AccountType = 'F';
    // Filled beforehand to show that building replaces the old subject instead of adding to it.
    std::strcpy(a.CertSubject, "old");
    rules.BuildSubject(a, 'A');
    EXPECT_STREQ(a.CertSubject, "1234567-x"); // $5, #45, $9 adds nothing, literal
    rules.BuildSubject(a, 'B');
    EXPECT_STREQ(a.CertSubject, "F001");
    rules.BuildSubject(a, 0); // no key character: every line of the type
    EXPECT_STREQ(a.CertSubject, "1234567-xF001");
}

TEST(LinkConfig, DecimalDates)
{
    EXPECT_EQ(DecimalDate(EncodeDate(2023, 11, 3)), 20231103u);
    // The fraction is the time of day; late in the evening the date must not round up to 1 March.
    EXPECT_EQ(DecimalDate(EncodeDate(2024, 2, 29) + 0.99), 20240229u);
}

} // namespace

} // namespace linkconfig_test
