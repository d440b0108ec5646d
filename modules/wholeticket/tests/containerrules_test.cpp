// The container's rules without a window: the state file's two layouts and its refusals, the
// registry's order, the appointed-accounts file name and lines, the preselected pair, the account
// link record and the selector's sort order.
#include "modules/wholeticket/containeraccounts.h"
#include "modules/wholeticket/containerregistry.h"
#include "modules/wholeticket/containerstate.h"

#include "common/forms/moduleroutines.h"
#include "common/records/codepagetext.h"
#include "platform/ui/form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace containerrules_test {

namespace {

// Writes each length as four bytes, lowest byte first, the form in which a state file opens: 5
// becomes 05 00 00 00. Three lengths make the newer layout's header, two the older one's. The cast
// to unsigned comes before the shift, so -4 gives FC FF FF FF and a negative length can be put in
// a file.
std::string Header(std::initializer_list<std::int64_t> lengths)
{
    std::string out;
    for (std::int64_t v : lengths)
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>(static_cast<std::uint64_t>(v) >> (8 * i) & 0xFF));
    return out;
}

TEST(ContainerStateFile, ReadsBothLayoutsAndRefusesLengthsTheFileDoesNotHold)
{
    const std::string own = "[Property]\r\nStayOnTop=1\r\n";
    const std::string built = BuildContainerState(own, "order", "rep");
    // The own text is 25 bytes, so the header holds 25, 5 and 3 and the whole file is 12 + 25 + 5
    // + 3 = 45 bytes. The three parts follow in the header's order with nothing between them.
    EXPECT_EQ(Header({static_cast<std::int64_t>(own.size()), 5, 3}) + own + "orderrep", built);
    TContainerState state;
    ASSERT_TRUE(ParseContainerState(built, state));
    EXPECT_FALSE(state.OlderLayout);
    EXPECT_EQ(own, state.OwnText);
    EXPECT_EQ("order", state.OrderStream);
    EXPECT_EQ("rep", state.ReportStream);
    EXPECT_EQ(1, ReadStayOnTop(state.OwnText));
    EXPECT_EQ(ContainerOwnText(1), own);

    // Two lengths and 8 bytes of streams make 16 bytes. Read as the newer layout, the third length
    // would be the letters "orde", a number far beyond the file's size, so only the older reading
    // adds up.
    ASSERT_TRUE(ParseContainerState(Header({5, 3}) + "orderrep", state));
    EXPECT_TRUE(state.OlderLayout);
    EXPECT_EQ("", state.OwnText);
    EXPECT_EQ("order", state.OrderStream);
    EXPECT_EQ("rep", state.ReportStream);

    struct Case {
        const char* what;
        std::string file;
    };
    // Each case fits neither layout. "L0 beyond the end" claims 12 + 108 bytes in a file of 20,
    // "truncated stream" needs 20 and has 16, "older layout lying" needs 8 + 9 + 3 = 20 and has
    // 16. The lengths that wrap add up to 2^32, which is 0 in 32 bits, so a sum kept in 32 bits
    // would look small enough.
    const Case refused[] = {
        {"empty", ""},
        {"short header", "abc"},
        {"L0 beyond the end", Header({100, 5, 3}) + "orderrep"},
        {"truncated stream", Header({0, 5, 3}) + "orde"},
        {"negative length", Header({-4, 5, 3}) + "orderrep"},
        {"lengths that wrap", Header({0x7FFFFFFF, 0x7FFFFFFF, 2}) + "xx"},
        {"older layout lying", Header({9, 3}) + "orderrep"},
    };
    for (const Case& c : refused) {
        // The state is reused from round to round and filled here on purpose: a refused file must
        // leave all three texts empty, not the ones of an earlier parse.
        state.OwnText = "left over";
        EXPECT_FALSE(ParseContainerState(c.file, state)) << c.what;
        EXPECT_TRUE(state.OwnText.empty() && state.OrderStream.empty() && state.ReportStream.empty()) << c.what;
    }
    // -1 stands for "no value found" and differs from a stored 0. The key counts only under
    // [Property], so the same line in another section is not read.
    EXPECT_EQ(-1, ReadStayOnTop("[Other]\r\nStayOnTop=1\r\n"));
}

TEST(ContainerRegistryOrder, TheLastActivatedComesFirstWithoutDuplicates)
{
    TForm a, b, c;
    TContainerRegistry registry;
    registry.Input(&a);
    registry.Input(&b);
    // Putting in a form that is already there neither adds it again nor moves it; only Activate
    // changes the order.
    registry.Input(&a);
    EXPECT_EQ((std::vector<TForm*>{&a, &b}), registry.Forms());
    registry.Activate(&a);
    registry.Activate(&b);
    EXPECT_EQ(&b, registry.First());
    EXPECT_EQ((std::vector<TForm*>{&b, &a}), registry.Forms());
    registry.Activate(&c); // activated before it was put in: inserted first
    EXPECT_EQ((std::vector<TForm*>{&c, &b, &a}), registry.Forms());
    registry.Remove(&b);
    // Removing a form that is no longer listed does nothing, so a caller may remove twice.
    registry.Remove(&b);
    EXPECT_EQ((std::vector<TForm*>{&c, &a}), registry.Forms());
    registry.Remove(&c);
    registry.Remove(&a);
    EXPECT_EQ(nullptr, registry.First());
}

// Builds a log-in record with the rest of its fields zero. strncpy pads a short text with zeros
// but adds no terminator to one that fills the field, so the texts passed here must be shorter
// than their fields.
records::TOrderLoginRecord Login(const char* branch, const char* account, const char* user, char kind)
{
    records::TOrderLoginRecord login{};
    std::strncpy(login.CompanyCode, branch, sizeof login.CompanyCode);
    std::strncpy(login.AccountNo, account, sizeof login.AccountNo);
    std::strncpy(login.IdentityNo, user, sizeof login.IdentityNo);
    login.LoginKind = kind;
    return login;
}

TEST(AppointedAccountsFile, NamedByTheLogInAndNeverOutsideItsFolder)
{
    // The log-in kind picks the name's source: with ' ' the identity number names the file, with
    // 'S' the branch and account do, joined by "-", and the identity number is ignored.
    EXPECT_EQ("A123456789_SetAct.ini", AppointedFileName(Login("9A95", "", "A123456789", ' ')));
    EXPECT_EQ("9A95-1234567_SetAct.ini", AppointedFileName(Login("9A95", "1234567", "A123456789", 'S')));
    // An empty name means "no file". It is the answer when the part the kind needs is missing, as
    // for 'F' without an account, and when a part holds dots as a path, a slash, a backslash or a
    // control character, since the text becomes part of a path.
    for (const auto& login : {Login("", "", "", ' '), Login("..", "1", "", 'S'), Login("9A95", "../x", "", 'F'),
                              Login("9A95", "a/b", "", 'F'), Login("", "", "a\\b", ' '), Login("", "", "x\ty", ' '),
                              Login("9A95", "", "", 'F')})
        EXPECT_EQ("", AppointedFileName(login))
            << login.CompanyCode << " " << login.AccountNo << " " << login.IdentityNo;
}

TEST(AppointedAccountsFile, LinesNameBranchAccountAndKindCodeAndLongPartsAreRefused)
{
    const auto key = AppointedAccountKey("9A95_1234567_70");
    ASSERT_TRUE(key);
    EXPECT_STREQ("9A95", key->BranchCode);
    EXPECT_STREQ("1234567", key->AccountNo);
    EXPECT_EQ('F', key->AccountType);
    // The second separator is required, the code after it is not: an empty or unknown code still
    // gives a key, with account type 0. Without that separator there is no key at all.
    const auto noKind = AppointedAccountKey("9A95_1234567_");
    ASSERT_TRUE(noKind);
    EXPECT_EQ(0, noKind->AccountType);
    EXPECT_EQ(0, AppointedAccountKey("9A95_1234567_x")->AccountType);
    EXPECT_FALSE(AppointedAccountKey("9A95_1234567"));
    EXPECT_FALSE(AppointedAccountKey("9A95_1234567890123456_70")) << "16 characters: refused, never cut";
    EXPECT_TRUE(AppointedAccountKey("9A95_123456789012345_70")) << "15 characters fit";
}

TEST(ReservedAccountPair, ThreeSeparatorsAndAPageOrNothing)
{
    const auto pair = ParseReservedPair("9A95_1234567_F_2");
    ASSERT_TRUE(pair);
    EXPECT_STREQ("9A95", pair->Key.BranchCode);
    EXPECT_STREQ("1234567", pair->Key.AccountNo);
    EXPECT_EQ('F', pair->Key.AccountType);
    EXPECT_EQ(2, pair->Page);
    // Only the first letter of the third part counts, so "Futures" gives 'F'. A page that is not a
    // number becomes 0, while an empty page, as in "9A95_1234567_F_" below, refuses the whole
    // text.
    EXPECT_EQ(0, ParseReservedPair("9A95_1234567_Futures_x")->Page);
    EXPECT_EQ('F', ParseReservedPair("9A95_1234567_Futures_x")->Key.AccountType);
    for (const char* refused : {"", "9A95", "9A95_1234567", "9A95_1234567_F", "9A95_1234567_F_",
                                "9A95_12345678901234567_F_1", "9A95BRANCHCODE123_1_F_1"})
        EXPECT_FALSE(ParseReservedPair(refused)) << refused;
}

TEST(ContainerAccountLink, TheSelectedPairWithItsClassAndTheSelectionsEnd)
{
    struct Case {
        char kind;
        std::int32_t accountClass;
        char letter;
    };
    // 'T' and 'M' share class 0 and letter 'C'. An unknown kind also gets class 0, so only its
    // zero letter tells it from those two.
    for (const Case& c :
         {Case{'T', 0, 'C'}, Case{'M', 0, 'C'}, Case{'F', 1, 'T'}, Case{'S', 3, 'S'}, Case{'X', 0, 0}}) {
        records::AccountPairRecord pair{};
        pair.AccountType = c.kind;
        const tagSyncOrderData link = MakeAccountLink(AccountLinkSelected, &pair);
        EXPECT_EQ(4, link.OrderKind);
        // The link holds the address of the caller's pair, not a copy, so the pair has to outlive
        // the link.
        EXPECT_EQ(&pair, link.AccountPair);
        EXPECT_EQ(c.accountClass, link.TabIndex) << c.kind;
        EXPECT_EQ(c.letter, link.MarketLetter) << c.kind;
        EXPECT_EQ(nullptr, link.Exchange);
        EXPECT_EQ(0, link.Value224);
    }
    // A real pair of kind 'F' is handed over, so the null pair and the zero class and letter show
    // that the end of a selection ignores what it is given.
    records::AccountPairRecord pair{};
    pair.AccountType = 'F';
    const tagSyncOrderData done = MakeAccountLink(AccountLinkDone, &pair);
    EXPECT_EQ(5, done.OrderKind);
    EXPECT_EQ(nullptr, done.AccountPair);
    EXPECT_EQ(0, done.TabIndex);
    EXPECT_EQ(0, done.MarketLetter);
}

TEST(ContainerAccountSort, KindRankThenBranchAndAccountText)
{
    struct Row {
        char kind;
        const char* branch;
        const char* account;
    };
    const Row rows[] = {{'S', "9A95", "1"}, {'F', "9A95", "2"}, {'T', "9A95", "30"}, {'M', "9A95", "4"},
                        {'X', "9A95", "5"}, {'T', "9A95", "4"}, {'T', "100", "9"}};
    // The vector gets its full size at once because order keeps pointers into it; growing it in
    // the loop could move the records and leave those pointers dangling.
    std::vector<records::AccountPairRecord> pairs(std::size(rows));
    std::vector<records::AccountPairRecord*> order;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        pairs[i].AccountType = rows[i].kind;
        records::PutField(pairs[i].BranchCode, rows[i].branch);
        records::PutField(pairs[i].AccountNo, rows[i].account);
        order.push_back(&pairs[i]);
    }
    // CompareAcctPair answers below, at or above zero, while the sort wants a strict "comes
    // before", hence the test against 0.
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return CompareAcctPair(a, b) < 0; });
    std::string seen;
    // Kind letter and account number are enough to tell the rows apart. Padding to 15 places puts
    // account 4 before 30, where plain text order would put "30" first.
    for (const auto* p : order)
        seen += std::string(1, p->AccountType) + records::FieldString(p->AccountNo) + " ";
    // M 1, T 2 ("%10s%15s": the shorter branch text sorts first), F 3, S 4, any other 5.
    EXPECT_EQ("M4 T9 T4 T30 F2 S1 X5 ", seen);
}

} // namespace

} // namespace containerrules_test
