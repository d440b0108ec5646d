#include "order/brokerlink/requestbody.h"

#include "common/records/orderrecords.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace requestbody_test {

namespace {

records::AccountRecord Account(char queryLetter)
{
    records::AccountRecord a{};
    std::strcpy(a.BranchCode, "9999");
    std::strcpy(a.AccountNo, "0000001");
    a.AccountType = 'S';
    std::strcpy(a.UserId, "A123456789");
    a.QueryLetter = queryLetter;
    return a;
}

std::string Body(int function, const records::AccountRecord* account, const records::EntrustRecord* report,
                 std::int32_t packed, const char* text, bool risk = false)
{
    char out[512];
    return BuildRequestBody(function, account, report, packed, text, out, sizeof out, risk);
}

std::int32_t Packed(unsigned exchange, unsigned subExchange)
{
    return static_cast<std::int32_t>((subExchange << 16) | exchange);
}

TEST(RequestBody, BodiesFieldByField)
{
    const records::AccountRecord yes = Account('Y');
    const records::AccountRecord no = Account('N');
    records::EntrustRecord report{};
    std::strcpy(report.BranchCode, "9999");
    std::strcpy(report.AccountNo, "0000001");
    report.AccountType = 'F';
    report.ProductClass = 'F';
    report.OrderDate = 20231103;
    std::strcpy(report.OrderNo, "A0001");
    std::strcpy(report.TransactionNo, "T77");

    struct Case {
        std::string got;
        const char* want;
    } cases[] = {
        {Body(4, nullptr, nullptr, Packed(2, 0xFFFF), "20231103083000"), "1=2;2=4;51=2;58=20231103083000;123=GZ;"},
        {Body(4, nullptr, nullptr, Packed(2, 3), "0"), "1=2;2=4;51=2;52=3;58=0;123=GZ;"},
        {Body(5, nullptr, nullptr, Packed(1, 0xFFFF), "20231103083000"),
         "1=2;2=5;51=1;123=GZ;21=20231103;62=20231103083000;"},
        {Body(5, nullptr, nullptr, Packed(1, 0xFFFF), "0", true), "1=2;2=5;51=1;123=GZ;21=0;62=0;500=1;"},
        {Body(6, &yes, nullptr, 0, nullptr), "1=2;2=6;4=9999;5=0000001;48=S;28=A123456789;67=Y;187=1;"},
        {Body(34, &no, nullptr, 0, nullptr), "1=2;2=34;4=9999;5=0000001;48=S;28=A123456789;67=N;187=0;"},
        {Body(3, &no, nullptr, 0, "TWD"), "1=2;2=3;4=9999;5=0000001;48=S;28=A123456789;67=N;187=0;79=TWD;"},
        {Body(8, &yes, nullptr, 1, nullptr), "1=2;2=8;4=9999;5=0000001;48=S;67=Y;14=1;"},
        {Body(20, &no, nullptr, 0, nullptr), "1=2;2=20;4=9999;5=0000001;48=S;67=N;"},
        {Body(10, nullptr, nullptr, 0, "20080101000000"), "1=2;2=10;62=20080101000000;"},
        {Body(18, nullptr, nullptr, -1, "S1"), "1=2;2=18;500=1;62=S1;"},
        {Body(18, nullptr, nullptr, 7, "S2"), "1=2;2=18;500=4;62=S2;51=7;"},
        {Body(19, nullptr, &report, 0, nullptr), "1=2;2=19;4=9999;5=0000001;48=F;12=F;19=20231103;9=A0001;104=T77;"},
        {Body(27, nullptr, nullptr, Packed(2, 1), "X"), "1=2;2=27;51=2;52=1;62=X;"},
        {Body(41, &yes, nullptr, 0, "42=19800101;"), "1=2;2=41;4=9999;5=0000001;48=S;28=A123456789;42=19800101;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(RequestBody, LogoutBodyAndBoundedOutput)
{
    const records::AccountRecord a = Account('N');
    char out[64];
    EXPECT_STREQ(BuildLogoutBody(&a, out, sizeof out), "1=9;2=11;4=9999;5=0000001;48=S;");

    // Full-width record fields without a terminator are read to their width only.
    records::AccountRecord wide = a;
    std::memset(wide.BranchCode, '7', sizeof wide.BranchCode);
    EXPECT_STREQ(BuildLogoutBody(&wide, out, sizeof out), "1=9;2=11;4=7777777777;5=0000001;48=S;");

    char small[12];
    EXPECT_STREQ(BuildLogoutBody(&a, small, sizeof small), "1=9;2=11;4=");
}

TEST(RequestBody, ChecksumConditionContractAndLetters)
{
    EXPECT_STREQ(EnvelopeChecksum("abc", 3), "038");
    EXPECT_STREQ(EnvelopeChecksum("", 0), "000");
    const char high[] = "\xff\xff";
    EXPECT_STREQ(EnvelopeChecksum(high, 2), "254");

    char out[64];
    EXPECT_STREQ(BuildConditionText("a", "", "c", out, sizeof out), "*1#a*3#c");
    EXPECT_STREQ(BuildConditionText(nullptr, "b", nullptr, out, sizeof out), "*2#b");

    char code[] = "TXO";
    EXPECT_STREQ(MarkContractCode(code), "TXP");
    char shortCode[] = "TX";
    EXPECT_STREQ(MarkContractCode(shortCode), "TX");

    const std::pair<int, char> kinds[] = {{1, 'C'}, {2, 'F'}, {3, 'D'}, {7, 'T'}, {8, 'O'}, {13, 'L'}, {16, 'S'}};
    for (const auto& [kind, letter] : kinds) {
        EXPECT_EQ(MarketKindLetter(kind), letter);
        EXPECT_EQ(LetterMarketKind(letter), kind);
    }
    EXPECT_EQ(MarketKindLetter(4), 0);
    EXPECT_EQ(LetterMarketKind('Z'), 0);
}

// The checksum is the plain byte sum modulo 256 at every length up to 600 (across the 16- and
// 64-byte steps and their tails) and at every start alignment, high bytes included; each text
// sits in a buffer of its own size, so reading past it shows under the address checker.
TEST(RequestBody, ChecksumIsThePlainByteSumAtEveryLength)
{
    std::mt19937 random(7);
    std::vector<char> bytes(600 + 16);
    for (char& c : bytes)
        c = static_cast<char>(random() % 4 == 0 ? 0xF0 + random() % 16 : random() % 256);
    for (std::size_t offset = 0; offset < 16; offset += 5)
        for (std::size_t length = 0; length <= 600; ++length) {
            const std::vector<char> text(bytes.begin() + static_cast<long>(offset),
                                         bytes.begin() + static_cast<long>(offset + length));
            unsigned sum = 0;
            for (char c : text)
                sum += static_cast<unsigned char>(c);
            char want[8];
            std::snprintf(want, sizeof want, "%03u", sum % 256);
            char got[4];
            EnvelopeChecksumInto(text.data(), text.size(), got);
            ASSERT_STREQ(got, want) << "length " << length << " offset " << offset;
        }
    const std::string allHigh(255, '\xff'); // lanes wrap many times over
    char got[4];
    EnvelopeChecksumInto(allHigh.data(), allHigh.size(), got);
    EXPECT_STREQ(got, "001");
}

} // namespace

} // namespace requestbody_test
