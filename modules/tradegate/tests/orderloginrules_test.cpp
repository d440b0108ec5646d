// The order log-in's rules and saved choices without a window: the user-info file of both
// versions against Python struct layouts, the account types, ports, the log-in record's bytes,
// the single sign-on table, upper-casing and field limits in code page 950, the server's addresses
// and the checked filler.
#include "modules/tradegate/orderloginrules.h"
#include "modules/tradegate/orderuserinfo.h"

#include "common/codecs/drovakstream.h"
#include "common/records/codepagetext.h"
#include "modules/pricegate/shared/storedfields.h"
#include "platform/core/datetime.h"
#include "platform/core/textcodec.h"
#include "testsupport/testkit.h"

#include <QtCore/QByteArray>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace orderloginrules_test {

namespace {

// Both formats start with "<", so struct adds no padding and the offsets are plain sums. The host
// ends at byte 70 in both (4+1+1+64 and 4+1+65), so port, type, branch, user and password start at
// the same places. The layouts differ where the host starts (byte 6 or 5), in the password's
// length (25 or 24) and in the display name that only the current one has. The script's assert
// holds the totals at 186 and 210 bytes, so change a format string, its values and those totals
// together.
const char* const kFixtureScript = R"py(#!/usr/bin/env python3
# The order log-in's saved choices as struct lays them out at the record tables' offsets (the
# version first, 32-bit little-endian). "make" prints both versions' sub-streams in hex; "read"
# takes the hex of a written sub-stream and prints its fields, a "name=value" line each.
import binascii
import struct
import sys

CURRENT = '<i B65sH c64s24s24s25s'
LEGACY = '<i BB64sH c64s24s25s'


def z(s, n):
    return s.encode('cp950').ljust(n, b'\0')


def text(b):
    return b.split(b'\0', 1)[0].decode('cp950')


if sys.argv[1] == 'make':
    legacy = struct.pack(LEGACY, 20061129, 7, 1, z('order.example.net', 64), 2991, b'T', z('5812', 64),
                         z('a123', 24), z('pw1234', 25))
    current = struct.pack(CURRENT, 20180528, 0, z('10.0.0.7', 65), 443, b'F', z('8001', 64), z('F000123', 24),
                          z('pw9', 24), z('陳大文', 25))
    assert (len(legacy), len(current)) == (186, 210)
    print('legacy', binascii.hexlify(legacy).decode())
    print('current', binascii.hexlify(current).decode())
else:
    data = binascii.unhexlify(sys.argv[2])
    magic, proxy, host, port, kind, branch, user, password, display = struct.unpack(CURRENT, data)
    print('magic=%d' % magic)
    print('size=%d' % len(data))
    print('proxy=%d' % proxy)
    print('host=%s' % text(host))
    print('port=%d' % port)
    print('type=%s' % kind.decode())
    print('branch=%s' % text(branch))
    print('user=%s' % text(user))
    print('password=%s' % binascii.hexlify(password.split(b'\0', 1)[0]).decode())
    print('display=%s' % text(display))
)py";

// Runs the script and returns its output as a map, for either command. Each line is cut at its
// first space or "=", whichever comes first, so "legacy 51..." and "host=order.example.net" both
// work and a later space or "=" stays in the value. A line with neither is dropped, and a repeated
// name keeps its last value.
std::map<std::string, std::string> RunFixture(const std::string& folder, const std::vector<std::string>& args)
{
    std::map<std::string, std::string> out;
    for (const std::string& line : plat::test::RunPythonScript(folder, kFixtureScript, args)) {
        const auto split = line.find_first_of(" =");
        if (split != std::string::npos)
            out[line.substr(0, split)] = line.substr(split + 1);
    }
    return out;
}

std::string Unhex(const std::string& hex)
{
    // The hex form carries zero bytes and code page 950 text through the command line and the
    // script's printed output unchanged.
    return QByteArray::fromHex(QByteArray::fromStdString(hex)).toStdString();
}

std::string Hex(const std::string& bytes)
{
    return QByteArray::fromStdString(bytes).toHex().toStdString();
}

// Puts a bare record into the container under the module's own sub-stream name, so that Load gets
// a file it can open whose record bytes the test alone decides.
void WriteContainer(const std::string& path, const std::string& record)
{
    TDrovakStream container;
    loginstore::AddStreamBytes(container, orderuserinfo::RecordStream, record);
    container.SaveToFile(path);
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // The stream-buffer iterator takes the bytes as they are. A formatted read would skip white
    // space and so could join bytes that are apart in the file.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// Follows one path through three records: the old layout is loaded, the current one replaces it in
// the same file, then the record kept from the first load is saved over that. Finding "a123" and
// "order.example.net" at the end therefore shows that Save wrote the record it was given and left
// nothing of the current one.
TEST(OrderUserInfoFile, BothVersionsReadFromStructLayoutsAndTheSaveIsTheCurrentOneProtected)
{
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    // Set before the first Load or Save, so that whatever goes to the user's configuration folder
    // lands in the temporary one. The variable stays set for the rest of the process, while the
    // folder goes when this test ends.
    setenv("XDG_CONFIG_HOME", (folder + "userconfig").c_str(), 1);
    const auto fixtures = RunFixture(folder, {"make"});
    // Stops here when the script did not deliver both lines, since the at() calls below would
    // throw on a missing name.
    ASSERT_EQ(fixtures.size(), 2u);

    // The old record: the display name is the user name, the clear password is read and flagged.
    const std::string path = folder + "TradeGate_UserInfo.dat";
    WriteContainer(path, Unhex(fixtures.at("legacy")));
    orderuserinfo::TLoadResult legacy = orderuserinfo::Load(path);
    ASSERT_TRUE(legacy.Found);
    EXPECT_TRUE(legacy.ClearPassword);
    // The script packs 7 and then 1 in the two bytes after the version, so a plain copy of the
    // first of them would give 7 and fail here.
    EXPECT_EQ(legacy.Record.UseProxy, 1);
    EXPECT_EQ(records::FieldString(legacy.Record.Host), "order.example.net");
    EXPECT_EQ(legacy.Record.Port, 2991);
    EXPECT_EQ(legacy.Record.AcctType, 'T');
    EXPECT_EQ(records::FieldString(legacy.Record.Branch), "5812");
    EXPECT_EQ(records::FieldString(legacy.Record.UserName), "a123");
    EXPECT_EQ(records::FieldString(legacy.Record.Password), "pw1234");
    EXPECT_EQ(records::FieldString(legacy.Record.DispName), "a123");

    // The current record, with a double-byte display name.
    WriteContainer(path, Unhex(fixtures.at("current")));
    orderuserinfo::TLoadResult current = orderuserinfo::Load(path);
    ASSERT_TRUE(current.Found);
    EXPECT_EQ(current.Record.UseProxy, 0);
    EXPECT_EQ(records::FieldString(current.Record.Host), "10.0.0.7");
    EXPECT_EQ(current.Record.Port, 443);
    EXPECT_EQ(current.Record.AcctType, 'F');
    EXPECT_EQ(records::FieldString(current.Record.Branch), "8001");
    EXPECT_EQ(records::FieldString(current.Record.UserName), "F000123");
    EXPECT_EQ(records::FieldString(current.Record.Password), "pw9");
    // The record keeps the name in code page 950, two bytes a character, so it is converted before
    // the compare with this file's UTF-8 literal.
    EXPECT_EQ(plat::Cp950ToUtf8(records::FieldString(current.Record.DispName)), "陳大文");

    // The save of the old record writes 20180528 at the struct's offsets, the password field
    // holding only the mark; nothing in the file is the password, and it reads back whole.
    ASSERT_TRUE(orderuserinfo::Save(path, legacy.Record));
    TDrovakStream saved;
    saved.LoadFromFile(path);
    // The sub-stream is asked for by its literal name and not through RecordStream, so a changed
    // constant, with which older files could no longer be found, fails here.
    const auto fields = RunFixture(folder, {"read", Hex(loginstore::StreamBytes(saved, "KVKM"))});
    EXPECT_EQ(fields.at("magic"), "20180528");
    EXPECT_EQ(fields.at("size"), "210");
    EXPECT_EQ(fields.at("proxy"), "1");
    EXPECT_EQ(fields.at("host"), "order.example.net");
    EXPECT_EQ(fields.at("port"), "2991");
    EXPECT_EQ(fields.at("type"), "T");
    EXPECT_EQ(fields.at("branch"), "5812");
    EXPECT_EQ(fields.at("user"), "a123");
    // The script cuts the field at its first zero byte and prints it in hex, so the mark is
    // compared as bytes and need not be readable text.
    EXPECT_EQ(fields.at("password"), Hex(orderuserinfo::PasswordMark));
    EXPECT_EQ(fields.at("display"), "a123");
    EXPECT_EQ(ReadAll(path).find("pw1234"), std::string::npos);
    const orderuserinfo::TLoadResult again = orderuserinfo::Load(path);
    EXPECT_FALSE(again.ClearPassword);
    // The field in the file holds only the mark, so Load has to get the password from somewhere
    // other than that field.
    EXPECT_EQ(records::FieldString(again.Record.Password), "pw1234");
}

TEST(OrderUserInfoFile, MissingDamagedOrForeignFilesGiveAnEmptyRecordWithABlankType)
{
    QTemporaryDir dir;
    const std::string path = dir.path().toStdString() + "/TradeGate_UserInfo.dat";
    // An empty string writes no file. The first pass thus loads a path that does not exist, the
    // second a damaged file, and the third the damaged file that the second left behind.
    for (const std::string& content : {std::string(), std::string("not a container"), std::string()}) {
        if (!content.empty()) {
            // The temporary stream is destroyed at the end of this statement, which flushes and
            // closes the file before Load opens it.
            std::ofstream(path, std::ios::binary) << content;
        }
        const orderuserinfo::TLoadResult r = orderuserinfo::Load(path);
        EXPECT_FALSE(r.Found);
        EXPECT_EQ(r.Record.AcctType, ' ');
        EXPECT_EQ(r.Record.Host[0], 0);
    }
    // A well-formed container whose record has the current length, 210 bytes, but a version that
    // neither layout uses. The "x" at byte 5 is where the current layout's host starts, so a
    // loader that went by the length alone would return it in Host[0].
    std::string other(4 + 206, '\0');
    loginstore::WriteLe32(reinterpret_cast<unsigned char*>(other.data()), 20990101);
    other[4 + 1] = 'x';
    WriteContainer(path, other);
    const orderuserinfo::TLoadResult r = orderuserinfo::Load(path);
    EXPECT_FALSE(r.Found);
    EXPECT_EQ(r.Record.AcctType, ' ');
    EXPECT_EQ(r.Record.Host[0], 0);
}

TEST(OrderLoginRules, AccountTypesAndPorts)
{
    EXPECT_TRUE(ordergate::OfferedTypes(0).empty());
    // The argument is a bit mask in which bit n offers type n: 6 is binary 110 and gives types 1
    // and 2. With -1 every bit is set, yet the list ends at 5 because there are six types.
    EXPECT_EQ(ordergate::OfferedTypes(6), (std::vector<int>{1, 2}));
    EXPECT_EQ(ordergate::OfferedTypes(-1), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Empty pieces between or after the semicolons are dropped. The second argument is the port
    // used when the text names none, so the 1 does not appear here and 2991 does on the next line.
    EXPECT_EQ(ordergate::PortsOf("2991;;80;", 1), (std::vector<std::string>{"2991", "80"}));
    EXPECT_EQ(ordergate::PortsOf("", 2991), (std::vector<std::string>{"2991"}));
    // A name longer than 31 bytes is cut without splitting a character.
    ordergate::SetAccountTypeNames({"身分證字號登入一二三四五六七八", "T", "F", "M", "S", "二"});
    const std::string name = ordergate::AccountTypeTable()[0].Name;
    EXPECT_LE(name.size(), 31u);
    EXPECT_EQ(name, "身分證字號登入一二三"); // 30 bytes: the next character would pass 31
    // The entry after the six types has letter 0, which marks the table's end.
    EXPECT_EQ(ordergate::AccountTypeTable()[6].Letter, 0);
}

// The same count and seed must give the same order and number, and the order must hold each index
// once. Sorting a copy shows that: a lost or doubled index would break the run from 0 to 7.
TEST(OrderLoginRules, RandomHostOrderIsASeededPermutation)
{
    const ordergate::THostOrder a = ordergate::RandomHostOrder(8, 7);
    const ordergate::THostOrder b = ordergate::RandomHostOrder(8, 7);
    EXPECT_EQ(a.Order, b.Order);
    EXPECT_EQ(a.Number, b.Number);
    EXPECT_GE(a.Number, 0);
    EXPECT_LT(a.Number, 24);
    std::vector<std::size_t> sorted = a.Order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    // A single seed may rightly leave the hosts in their first order, so one of eight seeds moving
    // them is enough.
    bool moved = false;
    for (std::uint32_t seed = 0; seed < 8 && !moved; ++seed)
        moved = ordergate::RandomHostOrder(8, seed).Order != sorted;
    EXPECT_TRUE(moved);
    EXPECT_TRUE(ordergate::RandomHostOrder(0, 1).Order.empty());
}

TEST(OrderLoginRules, LoginRecordBytesPerType)
{
    // One row per log-in type, with the text expected at three offsets of the record. The blank
    // type puts the user into the identity field and fills the company field only when
    // alwaysBranch is set. The other letters put the user into the account field and fill the
    // company field whatever the flag says, as the rows T, F and S with false show.
    struct Case {
        char letter;
        bool alwaysBranch;
        const char* company; // offset 0
        const char* account; // offset 16
        const char* identity; // offset 64
    };
    const Case cases[] = {
        {' ', false, "", "", "A123456789"},     {' ', true, "5812", "", "A123456789"},
        {'T', false, "5812", "A123456789", ""}, {'F', false, "5812", "A123456789", ""},
        {'M', true, "5812", "A123456789", ""},  {'S', false, "5812", "A123456789", ""},
    };
    for (const Case& c : cases) {
        ordergate::TOrderLoginInput input;
        input.Letter = c.letter;
        input.AlwaysBranch = c.alwaysBranch;
        input.Branch = "5812";
        // Typed in lower case and expected as "A123456789", while the password must keep its mixed
        // case and its space.
        input.UserId = "a123456789";
        input.Password = "Pass word";
        records::TOrderLoginRecord record;
        ASSERT_TRUE(ordergate::BuildOrderLoginRecord(input, record));
        std::string expected(81, '\0');
        std::memcpy(expected.data(), c.company, std::strlen(c.company));
        std::memcpy(expected.data() + 16, c.account, std::strlen(c.account));
        std::memcpy(expected.data() + 32, "Pass word", 9);
        std::memcpy(expected.data() + 64, c.identity, std::strlen(c.identity));
        expected[80] = c.letter;
        // The whole record is compared, not just its texts, so unused bytes must be zero, and a
        // record that is not 81 bytes long fails by its length. Hex keeps the zero bytes visible
        // in a failure message.
        EXPECT_EQ(Hex(std::string(reinterpret_cast<const char*>(&record), sizeof record)), Hex(expected))
            << "type '" << c.letter << "'";
    }
    // A text that does not fit its field is refused, never cut.
    ordergate::TOrderLoginInput tooLong;
    tooLong.Letter = 'T';
    // Sixteen characters would fill the account field from offset 16 to 32 and leave no room for
    // the closing zero, so 15 is the longest that fits.
    tooLong.UserId = "1234567890123456";
    tooLong.Password = "pw";
    records::TOrderLoginRecord record;
    EXPECT_FALSE(ordergate::BuildOrderLoginRecord(tooLong, record));
}

TEST(OrderLoginRules, UpperCaseKeepsDoubleByteCharactersAndFieldsAreCountedInCp950)
{
    // The trail byte of 丱 (C9 63) reads as "c": it stays.
    EXPECT_EQ(ordergate::UpperCase("a丱b許c"), "A丱B許C");
    EXPECT_TRUE(ordergate::FitsField("123456789012345"));
    EXPECT_FALSE(ordergate::FitsField("1234567890123456"));
    // Seven double-byte characters and one letter make 2*7+1 = 15 bytes. The same text takes 22
    // bytes in UTF-8, so counting the string's own size would wrongly refuse it.
    EXPECT_TRUE(ordergate::FitsField("一二三四五六七a")); // 15 bytes
    EXPECT_FALSE(ordergate::FitsField("一二三四五六七八")); // 16 bytes
}

TEST(OrderLoginRules, SingleSignOnTable)
{
    using ordergate::TSignOnMissing;
    // An account and the lists on offer, with the plan they must give. typeItem and branchItem are
    // positions in those lists, not type numbers or branch codes, and -1 means nothing is chosen:
    // "8450" in {"8440", "8450"} is branch item 1.
    struct Case {
        const char* name;
        ordergate::TSignOnAccount account;
        ordergate::TSignOnLists lists;
        std::string loginId;
        int typeItem;
        int branchItem;
        std::string branchText;
        TSignOnMissing missing;
    };
    const std::vector<int> all{0, 1, 2, 3, 4, 5};
    // For VKN an account number such as 58121234567 splits into branch 5812 and log-in name
    // 1234567, and its first two digits choose the type: 58 gives type 1, 80 gives type 2, 59
    // none. Without a type the branch stays unchosen even when it is on offer, as the 59 row
    // shows. An identity such as A123456789 is kept whole. For Q9R4 the branch comes from the
    // account's own field, the type stays unchosen, and a branch not on offer is handed back as
    // text.
    const Case cases[] = {
        {"Q9R4 branch found",
         {"Q9R4", "8450", "USER1"},
         {all, false, {"8440", "8450"}},
         "USER1",
         -1,
         1,
         "",
         TSignOnMissing::None},
        {"Q9R4 branch missing",
         {"Q9R4", "8460", "USER1"},
         {all, false, {"8450"}},
         "USER1",
         -1,
         -1,
         "8460",
         TSignOnMissing::Branch},
        {"Q9R4 no branch", {"Q9R4", "", "USER1"}, {all, false, {"8450"}}, "USER1", -1, -1, "", TSignOnMissing::Branch},
        {"VKN 58 securities",
         {"VKN", "", "58121234567"},
         {all, false, {"5811", "5812"}},
         "1234567",
         1,
         1,
         "",
         TSignOnMissing::None},
        {"VKN 80 futures",
         {"VKN", "", "80011234567"},
         {all, false, {"8001"}},
         "1234567",
         2,
         0,
         "",
         TSignOnMissing::None},
        {"VKN 59 no type",
         {"VKN", "", "59121234567"},
         {all, false, {"5912"}},
         "1234567",
         -1,
         -1,
         "",
         TSignOnMissing::Type},
        {"VKN type not offered",
         {"VKN", "", "58121234567"},
         {{0, 2}, false, {"5812"}},
         "1234567",
         -1,
         -1,
         "",
         TSignOnMissing::Type},
        {"VKN branch missing",
         {"VKN", "", "58131234567"},
         {all, false, {"5812"}},
         "1234567",
         1,
         -1,
         "",
         TSignOnMissing::Branch},
        {"VKN identity",
         {"VKN", "", "A123456789"},
         {all, false, {"5812"}},
         "A123456789",
         0,
         -1,
         "",
         TSignOnMissing::None},
        {"other company", {"KVT", "", "USER1"}, {{1, 2}, false, {}}, "USER1", 0, -1, "", TSignOnMissing::None},
    };
    for (const Case& c : cases) {
        const ordergate::TSignOnPlan plan = ordergate::PlanSignOn(c.account, c.lists);
        // The checks do not stop the loop, so one run reports every row that differs, and the
        // row's name tells which.
        EXPECT_EQ(plan.LoginId, c.loginId) << c.name;
        EXPECT_EQ(plan.TypeItem, c.typeItem) << c.name;
        EXPECT_EQ(plan.BranchItem, c.branchItem) << c.name;
        EXPECT_EQ(plan.BranchText, c.branchText) << c.name;
        EXPECT_EQ(plan.Missing, c.missing) << c.name;
    }
}

TEST(OrderLoginRules, ServerAddressesKindTextsAndTheCheckedFiller)
{
    EXPECT_TRUE(ordergate::IsWebAddress("http://news.example.com/a?b=1"));
    EXPECT_TRUE(ordergate::IsWebAddress("HTTPS://news.example.com/"));
    for (const char* refused :
         {"file:///etc/passwd", "javascript:alert(1)", "ftp://x.example.com/", "/bin/sh", "http://", "iexplore.exe"})
        EXPECT_FALSE(ordergate::IsWebAddress(refused)) << refused;
    // The key is made of the day and the address. The time given, 15:30, does not appear in it.
    EXPECT_EQ(ordergate::PageKey(EncodeDateTime(2026, 12, 17, 15, 30, 0, 0), "http://a.example.com/"),
              "2026/12/17-00-http://a.example.com/");
    EXPECT_EQ(ordergate::AccountKindText('T'), "證券");
    EXPECT_EQ(ordergate::AccountKindText('F'), "期貨");
    EXPECT_EQ(ordergate::AccountKindText('M'), "證期");
    EXPECT_EQ(ordergate::AccountKindText('S'), "國外");
    // A letter without a text of its own comes back between two spaces instead of as an empty
    // text.
    EXPECT_EQ(ordergate::AccountKindText('X'), " X ");
    EXPECT_EQ(ordergate::FillChecked("idle %d min, %d s", 5, 30), "idle 5 min, 30 s");
    // A language text whose format wants a text where a number comes is shown as it stands.
    EXPECT_EQ(ordergate::FillChecked("idle %s min", 5), "idle %s min");
    // Three numbers are wanted and one is given, so the format comes back unfilled and no argument
    // that was never passed is read.
    EXPECT_EQ(ordergate::FillChecked("idle %d %d %d", 5), "idle %d %d %d");
}

} // namespace orderloginrules_test
