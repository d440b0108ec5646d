/*
 * Checks thin wrappers that read account, pair, group, branch and composite records through a
 * pointer. Each test fills a zeroed record, wraps it and compares what the accessors return;
 * wrappers made without a record must answer with defaults. The records stay owned by the test and
 * have to outlive the wrapper, since later changes to a record show through it.
 */
#include "common/orders/orderacct.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace orderacct_test {

namespace {

// Stops at n when there is no terminator, so a completely filled field is not read past its end.
std::string Text(const char* field, std::size_t n)
{
    return std::string(field, strnlen(field, n));
}

records::AccountPairRecord Pair(const char* pairKey)
{
    records::AccountPairRecord r{};
    std::strcpy(r.GroupId, "G1");
    std::strcpy(r.BranchCode, "9A95");
    std::strcpy(r.AccountNo, "0012345");
    r.AccountType = 'S';
    std::strcpy(r.PairKey, pairKey);
    return r;
}

TEST(AcctPair, PairKeyNamesThePairedAccount)
{
    struct Case {
        const char* pairKey;
        const char* company;
        const char* account;
        char type;
    };
    // The key splits at '_' into company, account and type, and missing parts stay empty or zero.
    // In the last case 16 letters and a terminator would need 17 bytes.
    const Case cases[] = {
        {"A01_1234567_F", "A01", "1234567", 'F'},
        {"A01", "A01", "", 0}, // no '_': the whole key is the company
        {"A01__F", "A01", "", 'F'}, // an empty field counts
        {"A01_1234567", "A01", "1234567", 0},
        // A company longer than the key's field would be cut into another key: no paired key.
        {"ABCDEFGHIJKLMNOP_1_F", "", "", 0},
    };
    for (const auto& c : cases) {
        auto r = Pair(c.pairKey);
        TAcctPair p(&r);
        EXPECT_EQ(Text(p.GetPairedKey().BranchCode, 16), c.company) << c.pairKey;
        EXPECT_EQ(Text(p.GetPairedKey().AccountNo, 16), c.account) << c.pairKey;
        EXPECT_EQ(p.GetPairedKey().AccountType, c.type) << c.pairKey;
        // The account's own key comes from the record's separate fields, so it holds even where
        // the paired key is refused.
        EXPECT_EQ(Text(p.GetAccountKey().BranchCode, 16), "9A95");
        EXPECT_EQ(p.GetAccountKey().AccountType, 'S');
    }
}

TEST(AcctPair, DefaultsWithoutRecord)
{
    TAcctPair p;
    // A pair without a record answers "-1", whereas a group without one answers an empty text.
    EXPECT_EQ(p.GetGroupId(), "-1");
    EXPECT_TRUE(p.GetBranchCode().empty());
    EXPECT_EQ(p.GetAccountType(), 0);
    EXPECT_EQ(p.GetOrderAccountRecord(), nullptr);
    EXPECT_EQ(p.GetPairedKey().BranchCode[0], 0);
    EXPECT_EQ(TAcctGroup().GetGroupId(), "");

    records::AccountRecord own{};
    auto r = Pair("A01_1_F");
    r.OwnAccount = &own;
    // Attached after the defaults were already read, so none of those answers may stick.
    p.Attach(&r);
    EXPECT_EQ(p.GetGroupId(), "G1");
    EXPECT_EQ(p.GetOrderAccountRecord(), &own);
}

TEST(OrderAcct, KeyStarAndVisibility)
{
    records::AccountRecord r{};
    std::strcpy(r.BranchCode, "F021000");
    std::strcpy(r.AccountNo, "1234567");
    r.AccountType = 'F';
    // Bit 16 carries the star mark; bit 15, set further down, does not.
    r.Authority = 1 << 16;
    r.ReportRequest = 1;
    TOrderAcct a(&r);
    EXPECT_TRUE(a.HasStarMark());
    EXPECT_TRUE(a.IsVisible());
    EXPECT_EQ(a.NeedsReportRequest(), 1);
    EXPECT_EQ(Text(a.GetAccountKey().AccountNo, 16), "1234567");
    EXPECT_EQ(a.GetAccountKey().AccountType, 'F');
    // Changed behind the wrapper without attaching again: the next two checks rely on the record
    // being read at each call.
    r.Hidden = 1;
    r.Authority = 1 << 15;
    EXPECT_FALSE(a.IsVisible());
    EXPECT_FALSE(a.HasStarMark());

    TOrderAcct none;
    // Without a record an account counts as visible, so hiding needs an explicit flag.
    EXPECT_TRUE(none.IsVisible());
    EXPECT_EQ(none.GetAuthority(), 0u);
    EXPECT_EQ(none.GetAccountKey().BranchCode[0], 0);
}

TEST(AcctGroupBranchComposite, ReadTheirFields)
{
    records::AccountGroupRecord g{};
    // The id is text, so its leading zeros have to survive.
    std::strcpy(g.GroupId, "007");
    std::strcpy(g.LeaderBranch, "9A95");
    std::strcpy(g.LeaderAccount, "7654321");
    TAcctGroup group(&g);
    EXPECT_EQ(group.GetGroupId(), "007");
    EXPECT_EQ(Text(group.GetAccountKey().AccountNo, 16), "7654321");

    records::BranchRecord b{};
    b.AccountType = 'S';
    std::strcpy(b.BranchCode, "9A95");
    std::strcpy(b.BranchName, "\xA5\x78\xA5\x5F"); // 台北
    TOrderBranch branch(&b);
    EXPECT_EQ(branch.GetAccountType(), 'S');
    EXPECT_EQ(branch.GetBranchCode(), "9A95");
    EXPECT_EQ(branch.GetBranchName(), "\xA5\x78\xA5\x5F");
    EXPECT_TRUE(TOrderBranch().GetBranchName().empty());

    records::CompositeRecord c{};
    c.ComboType = 3;
    EXPECT_EQ(TCompositePos(&c).GetComboType(), 3);
    EXPECT_EQ(TCompositePos().GetComboType(), 0);
}

} // namespace

} // namespace orderacct_test
