// Favourite accounts: the owner key of the login, the file of another login ignored, the line
// limit, dropped lines and look-ups of each account, with BrokerLink's and DeskApi's entry
// points answered by the test.
#include "common/orders/favoraccount.h"

#include "common/bindings/orderinterface.h"
#include "common/records/orderrecords.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/hostservices.h"

#include "testsupport/testkit.h"

#include <QtCore/QByteArray>
#include <QtCore/QCryptographicHash>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace favoraccount_test {

namespace {

// BrokerLink's first login account (81 bytes) and the accounts it knows.
unsigned char g_firstAccount[81];
// When false, FakeFirstAccount returns null, which is how the tests play a missing login.
bool g_loggedIn = true;
// Copies of the keys asked for, in call order. SetUp empties it, but a second Load within one test
// adds to what is there.
std::vector<records::AccountHeader> g_lookups;
// Only its address matters: an item that was found must point to this very record.
records::AccountRecord g_known{};

records::TOrderLoginRecord* FakeFirstAccount()
{
    return g_loggedIn ? reinterpret_cast<records::TOrderLoginRecord*>(g_firstAccount) : nullptr;
}

// Matches on the account number alone, so branch and type do not affect the answer: 567 is found,
// 7654321 is not.
records::AccountRecord* FakeOrderAccount(const records::AccountHeader* key)
{
    g_lookups.push_back(*key);
    return std::strcmp(key->AccountNo, "567") == 0 ? &g_known : nullptr;
}

BOOL FakeAppProperty(tagApplicationProperty* property)
{
    // This text becomes the first part of the owner keys the tests expect, ahead of the first
    // underscore.
    property->CompanyID = "KGI";
    return TRUE;
}

// Lays the login out at fixed offsets: branch at 0, account at 16, id at 64 and the type in the
// last byte, 80. The copies are unbounded, so each text must fit before the next offset with its
// terminator. Clearing first keeps the tail of a longer earlier text out.
void SetLogin(char type, const char* branch, const char* account, const char* id)
{
    std::memset(g_firstAccount, 0, sizeof g_firstAccount);
    std::strcpy(reinterpret_cast<char*>(g_firstAccount), branch);
    std::strcpy(reinterpret_cast<char*>(g_firstAccount) + 16, account);
    std::strcpy(reinterpret_cast<char*>(g_firstAccount) + 32, "secret");
    std::strcpy(reinterpret_cast<char*>(g_firstAccount) + 64, id);
    g_firstAccount[80] = static_cast<unsigned char>(type);
}

class FavorAccounts : public ::testing::Test {
protected:
    void SetUp() override
    {
        brokerlink::OrderFirstAccount = FakeFirstAccount;
        brokerlink::OrderAccount = FakeOrderAccount;
        deskapi::GetAppProperty = FakeAppProperty;
        g_loggedIn = true;
        g_lookups.clear();
        SetLogin('F', "1234", "567", "");
    }
    void TearDown() override
    {
        // The entry points are globals, so they are reset here lest the fakes stay bound for tests
        // outside this fixture.
        brokerlink::OrderFirstAccount = nullptr;
        brokerlink::OrderAccount = nullptr;
        deskapi::GetAppProperty = nullptr;
    }
    // The owner goes into MutexName, which Load compares with the login's key. Each entry in lines
    // has to bring its own newline.
    void WriteFile(const std::string& owner, const std::string& lines)
    {
        root.Write("Config/FavorGroup.ini", "[System]\nMutexName=" + owner + "\n[FavorAccountList]\n" + lines);
    }

    // Declared before the list, so the folder is set up first and outlives it.
    plat::test::TempAppRoot root;
    TFavorAccountList list;
};

TEST_F(FavorAccounts, OwnerKeyOfEachLoginType)
{
    struct Case {
        char type;
        const char* key;
    };
    // Five types build the key from branch and account, a blank type uses the id instead, and
    // other types give no key. Branch, account and id are all filled in for each case, so the type
    // alone decides.
    const Case cases[] = {
        {'F', "KGI_1234_567"},
        {'S', "KGI_1234_567"},
        {'T', "KGI_1234_567"},
        {'M', "KGI_1234_567"},
        {'E', "KGI_1234_567"},
        {' ', "KGI_A123456789"},
        {'X', ""},
        {'\0', ""},
    };
    for (const Case& c : cases) {
        SetLogin(c.type, "1234", "567", "A123456789");
        list.Load();
        EXPECT_EQ(c.key, list.OwnerKey()) << c.type;
    }
    g_loggedIn = false;
    list.Load();
    EXPECT_EQ("", list.OwnerKey());
}

TEST_F(FavorAccounts, ItemsOfTheOwnersFileAreLookedUp)
{
    // Only a and b survive: c has no third field, d an empty branch and e an empty account.
    WriteFile("KGI_1234_567", "a=F:1234:567\nb=S:9A01:7654321\nc=T:1234\nd=F::567\ne=F:1234:\n");
    list.Load();
    ASSERT_EQ(2, list.GetCount());
    const TFavorAccountItem* first = list.GetItem(0);
    EXPECT_EQ('F', first->AccountType);
    EXPECT_EQ("1234", first->BranchCode);
    EXPECT_EQ("567", first->AccountNo);
    EXPECT_EQ(&g_known, first->Account);
    EXPECT_EQ(nullptr, list.GetItem(1)->Account); // not known: kept without a record
    EXPECT_EQ(nullptr, list.GetItem(2));
    EXPECT_EQ(nullptr, list.GetItem(-1));

    // Each look-up is the 33-byte key, zero-filled.
    ASSERT_EQ(2u, g_lookups.size());
    // Value-initialised, so the bytes after each terminator are zero. The memcmp covers the whole
    // key and would fail on leftovers there, which a text comparison would miss.
    records::AccountHeader expected{};
    std::strcpy(expected.BranchCode, "9A01");
    std::strcpy(expected.AccountNo, "7654321");
    expected.AccountType = 'S';
    EXPECT_EQ(0, std::memcmp(&expected, &g_lookups[1], sizeof expected));
}

TEST_F(FavorAccounts, ForeignOrMissingFilesGiveNothing)
{
    list.Load();
    EXPECT_EQ(0, list.GetCount()); // no file

    WriteFile("KGI_1234_999", "a=F:1234:567\n");
    list.Load();
    EXPECT_EQ(0, list.GetCount());
    // The key describes the login, not the file, so it is set even when the file's items are
    // ignored.
    EXPECT_EQ("KGI_1234_567", list.OwnerKey());

    root.Write("Config/FavorGroup.ini", "[FavorAccountList]\na=F:1234:567\n"); // owner "None"
    list.Load();
    EXPECT_EQ(0, list.GetCount());

    WriteFile("KGI_1234_567", "a=F:1234:567\n");
    // The file would suit the 'F' login, but type 'X' has no owner key, so nothing can match it.
    SetLogin('X', "1234", "567", "");
    list.Load();
    EXPECT_EQ(0, list.GetCount());
}

TEST_F(FavorAccounts, TheOwnerMayBeGivenAsItsDigest)
{
    const std::string digest =
        QCryptographicHash::hash(QByteArray("KGI_1234_567"), QCryptographicHash::Sha256).toHex().toStdString();
    // The hex digits match in either case, while the prefix stays in lower case in both samples.
    for (const std::string& owner :
         {"sha256:" + digest, "sha256:" + QByteArray::fromStdString(digest).toUpper().toStdString()}) {
        WriteFile(owner, "a=F:1234:567\n");
        list.Load();
        EXPECT_EQ(1, list.GetCount()) << owner;
    }
    // Shifting the digest by one digit and padding with 0 keeps its length, so only a comparison
    // of the digits can reject it.
    WriteFile("sha256:" + digest.substr(1) + "0", "a=F:1234:567\n");
    list.Load();
    EXPECT_EQ(0, list.GetCount());
    // A prefix with no digits after it must not pass as a match.
    WriteFile("sha256:", "a=F:1234:567\n");
    list.Load();
    EXPECT_EQ(0, list.GetCount());
}

TEST_F(FavorAccounts, AtMostTheFirstFiftyLinesAreRead)
{
    std::string lines;
    // Accounts run from 1000 to 1059, so the number of the last item shows where reading stopped:
    // the fiftieth line is n49, account 1049.
    for (int i = 0; i < 60; ++i)
        lines += "n" + std::to_string(i) + "=F:1234:" + std::to_string(1000 + i) + "\n";
    WriteFile("KGI_1234_567", lines);
    list.Load();
    ASSERT_EQ(50, list.GetCount());
    EXPECT_EQ("1049", list.GetItem(49)->AccountNo);

    // A dropped line still counts among the fifty.
    WriteFile("KGI_1234_567", "x=F::567\n" + lines);
    // The bad line x takes the first of the fifty places, leaving 49 for n0 to n48, hence 1048 as
    // the last account.
    list.Load();
    ASSERT_EQ(49, list.GetCount());
    EXPECT_EQ("1048", list.GetItem(48)->AccountNo);

    list.Clear();
    EXPECT_EQ(0, list.GetCount());
}

TEST(FavorAccountItems, ParseAndDelete)
{
    struct Case {
        const char* text;
        char type;
        const char* branch;
        const char* account;
    };
    // The type is the first character of the first field, and a fourth field is ignored. With
    // fewer than three fields the item keeps its defaults, but an empty first field still lets
    // branch and account through with a zero type.
    const Case cases[] = {
        {"F:1234:567", 'F', "1234", "567"}, {"Fx:1234:567:extra", 'F', "1234", "567"},
        {"F:1234", '\0', "", ""},           {"", '\0', "", ""},
        {":1234:567", '\0', "1234", "567"},
    };
    for (const Case& c : cases) {
        TFavorAccountItem item;
        item.Parse(c.text);
        EXPECT_EQ(c.type, item.AccountType) << c.text;
        EXPECT_EQ(c.branch, item.BranchCode) << c.text;
        EXPECT_EQ(c.account, item.AccountNo) << c.text;
    }

    // The null entry checks that deletion copes with gaps in the list.
    std::vector<TFavorAccountItem*> items{new TFavorAccountItem, nullptr, new TFavorAccountItem};
    // An unknown mode is refused with 3 and leaves the list as it was, so the next call can still
    // delete the items.
    EXPECT_EQ(3, DeleteListItems(&items, 7));
    EXPECT_EQ(3u, items.size());
    EXPECT_EQ(0, DeleteListItems(&items, 1));
    EXPECT_TRUE(items.empty());
    // The type is spelled out because it cannot be deduced from nullptr. A missing list returns 1.
    EXPECT_EQ(1, DeleteListItems<TFavorAccountItem>(nullptr, 1));
    // These come from new[], so they need mode 2 rather than the mode 1 used for single objects.
    std::vector<char*> arrays{new char[8], new char[3]};
    EXPECT_EQ(0, DeleteListItems(&arrays, 2));
    std::vector<void*> blocks{std::malloc(16)};
    EXPECT_EQ(3, DeleteListItems(&blocks, 1)); // untyped items are only ever freed
    EXPECT_EQ(0, DeleteListItems(&blocks, 0));
}

TEST_F(FavorAccounts, SaveWritesTheHashedOwnerAndTheItemsInOrder)
{
    records::AccountRecord futures{}, stock{};
    std::strcpy(futures.BranchCode, "9A00");
    std::strcpy(futures.AccountNo, "1234567");
    futures.AccountType = 'F';
    std::strcpy(stock.BranchCode, "1234");
    std::strcpy(stock.AccountNo, "7654321");
    stock.AccountType = 'S';
    // The old item and the extra section are there to be lost: the text expected after Save
    // contains neither.
    WriteFile("KGI_1234_567", "x=S:1:2\n[Other]\nKey=kept?\n");
    list.Load();
    // Drops the item just loaded but keeps the owner key, which Save needs further down.
    list.Clear();
    list.AddAccount(&futures);
    list.AddAccount(nullptr);
    list.AddAccount(&stock);
    list.AddAccount(&futures); // the same record again: one item
    ASSERT_EQ(2, list.GetCount());
    EXPECT_EQ("F:9A00:1234567", TFavorAccountList::ItemText(*list.GetItem(0)));
    ASSERT_TRUE(list.Save());

    const std::string text = root.Read("Config/FavorGroup.ini");
    const std::string digest =
        QCryptographicHash::hash("KGI_1234_567", QCryptographicHash::Sha256).toHex().toStdString();
    // Compared whole: CRLF line ends, two-digit keys counted from 01, and items in the order they
    // were added.
    EXPECT_EQ("[System]\r\nMutexName=sha256:" + digest +
                  "\r\n[FavorAccountList]\r\n01=F:9A00:1234567\r\n02=S:1234:7654321\r\n",
              text);
    EXPECT_EQ(std::string::npos, text.find("KGI_1234")); // the owner never in clear

    // Read back for the same log-in through the hashed owner.
    list.Load();
    ASSERT_EQ(2, list.GetCount());
    EXPECT_EQ("9A00", list.GetItem(0)->BranchCode);
    EXPECT_EQ("1234567", list.GetItem(0)->AccountNo);

    // Without a log-in there is no owner: nothing is written and the file stays.
    g_loggedIn = false;
    list.Load();
    // With an item in the list, the refusal can only come from the missing owner, not from having
    // nothing to save.
    list.AddAccount(&stock);
    EXPECT_FALSE(list.Save());
    EXPECT_EQ(text, root.Read("Config/FavorGroup.ini"));
}

} // namespace

} // namespace favoraccount_test
