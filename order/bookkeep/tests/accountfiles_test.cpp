// The account files as another program sees them: the batch account container's sub-stream
// parsed with Python's struct, its name computed in Python from the id; the password records of
// the "_SRV" file; passwords never in the clear; files of another version, partial records,
// damaged containers and names that would leave their folder.
#include "order/bookkeep/accountfiles.h"

#include "common/codecs/drovakstream.h"
#include "platform/core/streams.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace accountfiles_test {

using accountfiles::TStoredBatchAccount;
using plat::test::RunPythonScript;

namespace {

// The three texts are copied with strcpy, so each must fit its fixed field with its closing zero.
// The login fields not set here keep whatever TStoredBatchAccount starts with.
TStoredBatchAccount Stored(const char* branch, const char* account, const char* password, char type,
                           const std::string& label, int status)
{
    TStoredBatchAccount entry;
    std::strcpy(entry.Login.CompanyCode, branch);
    std::strcpy(entry.Login.AccountNo, account);
    std::strcpy(entry.Login.Password, password);
    entry.Login.LoginKind = type;
    entry.Label = label;
    entry.Status = status;
    return entry;
}

std::string ReadAll(const std::string& path)
{
    // A file that cannot be opened reads as an empty string, not as an error.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const std::string& path, const std::string& bytes)
{
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the
    // bytes are on disk before a script or a loader opens the file.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The named sub-stream of a container file.
std::string SubStream(const std::string& path, const std::string& name)
{
    TDrovakStream container;
    container.LoadFromFile(path);
    TMemoryStream data;
    container.GetStream(name, &data);
    // The size is passed because the payload is full of zero bytes; building the string from the
    // pointer alone would stop at the first one.
    return std::string(static_cast<const char*>(data.Memory()), static_cast<std::size_t>(data.Size()));
}

// A container holding payload under the id's name, as a program of the older version wrote it.
void WriteContainer(const std::string& path, const std::string& id, const std::string& payload)
{
    TDrovakStream container;
    TMemoryStream data;
    data.Write(payload.data(), static_cast<int>(payload.size()));
    container.AddStream(accountfiles::SubStreamName(id), &data);
    container.SaveToFile(path);
}

std::string BatchRecord(const char* branch, const char* account, const char* password, char type, int status)
{
    // The braces zero the whole record, so the bytes after each copied text are zero and the image
    // returned below is the same on every run.
    accountfiles::TBatchAcctRecord record{};
    std::strcpy(record.BranchCode, branch);
    std::strcpy(record.AccountNo, account);
    std::strcpy(record.Password, password);
    record.LoginKind = type;
    std::strcpy(record.Label, "label");
    record.Status = status;
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

std::string Version()
{
    // The version block is 32 bytes: 31 characters of text and a closing zero. The explicit length
    // keeps that zero, without which the first record would start one byte early.
    return std::string(accountfiles::BatchVersion, accountfiles::BatchVersionBytes);
}

} // namespace

class AccountFiles : public ::testing::Test {
protected:
    // Each test gets its own fixture object and so its own root. Path() appends the bare name,
    // which relies on root.Path() ending in a separator.
    plat::test::TempAppRoot root;
    std::string Path(const char* name) const { return root.Path() + name; }
};

TEST_F(AccountFiles, BatchRecordsAreReadByPythonStructWithoutAnyClearPassword)
{
    // High bytes count as negative: this id's sum is below zero and its name keeps the sign.
    const std::string id = "\xa5\xcc\xa5\xcc\xa5\xcc\xa5\xcc"
                           "9A95";
    // The id's literal is in two pieces because a hex escape takes every hex digit after it:
    // joined, "\xcc9A95" would be read as one oversized character.
    const std::string path = Path("batch.dat");
    const std::string label = "(\xc3\xd2\xa8\xe9)9A95-0000012"; // (證券) in code page 950
    ASSERT_TRUE(accountfiles::SaveBatchAccounts(
        path, id, {Stored("9A95", "0000012", "Se3ret!x", 'T', label, 1), Stored("9A95", "0000013", "", 'S', "x", 3)}));

    // The records and the secrets are fetched apart, so that the password can be looked for in
    // each of them.
    const std::string payload = SubStream(path, accountfiles::SubStreamName(id));
    const std::string secrets = SubStream(path, accountfiles::SecretsStream);
    WriteAll(Path("payload.bin"), payload);
    WriteAll(Path("id.bin"), id);
    // The format has no padding: 16 + 16 + 32 + 16 + 1 + 263 + 4 = 348 bytes a record, after the
    // 32-byte version. The remainder is taken from abs(s) and the sign put back, because Python's
    // % never gives a negative result for a positive divisor: -340 % 10000 would be 9660.
    const auto lines = RunPythonScript(root.Path(), R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
ident = open(sys.argv[2], 'rb').read()
s = sum(b - 256 if b > 127 else b for b in ident)
r = abs(s) % 10000
print('%04d' % (r if s >= 0 else -r))
print(data[:32].rstrip(b'\0').decode())
for i in range((len(data) - 32) // 348):
    b, a, pw, ident, kind, label, status = struct.unpack('<16s16s32s16sc263si', data[32 + 348 * i:32 + 348 * (i + 1)])
    print(b.rstrip(b'\0').decode(), a.rstrip(b'\0').decode(), pw == b'\0' * 32, kind.decode(),
          label.rstrip(b'\0').decode('cp950'), status)
)",
                                       {Path("payload.bin"), Path("id.bin")});
    ASSERT_EQ(lines.size(), 4u);
    // Four pairs of a5 cc add 4 * (-91 - 52) = -572 and "9A95" adds 232, so the sum is -340 and
    // the name "-340"; the sign counts in the width of four.
    EXPECT_EQ(lines[0], accountfiles::SubStreamName(id));
    EXPECT_EQ(lines[1], "BatchAcctStructVersion:20131216");
    EXPECT_EQ(lines[2], "9A95 0000012 True T (證券)9A95-0000012 1");
    EXPECT_EQ(lines[3], "9A95 0000013 True S x 3");
    for (const std::string& bytes : {payload, secrets, ReadAll(path)})
        EXPECT_EQ(bytes.find("Se3ret!x"), std::string::npos);

    // The records' password fields were all zeros above, so the password that comes back here
    // cannot have come from them.
    const auto back = accountfiles::LoadBatchAccounts(path, id);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_STREQ(back[0].Login.Password, "Se3ret!x");
    EXPECT_STREQ(back[1].Login.Password, "");
    // The label returns as its code page 950 bytes; loading does not convert it.
    EXPECT_EQ(back[0].Label, label);
}

TEST_F(AccountFiles, OtherVersionsPartialRecordsAndDamagedContainers)
{
    const std::string id = "9A951111111";
    const std::string two = BatchRecord("9A95", "0000012", "", 'T', 0) + BatchRecord("9A95", "0000013", "", 'F', 3);
    std::string otherVersion = Version();
    // Index 30 is the last digit of the version, so 20131216 becomes 20131217 and the length stays
    // 32.
    otherVersion[30] = '7';
    struct Case {
        const char* name;
        std::string payload;
        std::size_t entries;
    } cases[] = {
        {"current", Version() + two, 2},
        {"another version", otherVersion + two, 0},
        {"partial last record", Version() + two + two.substr(0, 300), 2},
        {"version only", Version(), 0},
        {"short", Version().substr(0, 10), 0},
    };
    // A different version discards both records although they are well formed. The partial case
    // ends with 300 of a record's 348 bytes, and only that tail is dropped. None of these
    // containers has a secrets stream, and they load all the same.
    for (const Case& c : cases) {
        const std::string path = Path("case.dat");
        WriteContainer(path, id, c.payload);
        EXPECT_EQ(accountfiles::LoadBatchAccounts(path, id).size(), c.entries) << c.name;
    }
    // A missing file means no accounts, unlike the damaged one below, which throws.
    EXPECT_TRUE(accountfiles::LoadBatchAccounts(Path("missing.dat"), id).empty());

    WriteAll(Path("damaged.dat"), "&\x20not a container at all");
    // Caught by hand because the message matters too: it must be exactly the path of the file.
    try {
        accountfiles::LoadBatchAccounts(Path("damaged.dat"), id);
        ADD_FAILURE() << "a damaged container was read";
    } catch (const EInOutError& error) {
        EXPECT_EQ(std::string(error.what()), Path("damaged.dat"));
    }
}

TEST_F(AccountFiles, LegacyClearPasswordsAreReadAndTheNextSaveProtectsThem)
{
    const std::string id = "9A951111111";
    const std::string batch = Path("legacy.dat");
    // The password sits in the record itself and the container holds no other sub-stream, so the
    // load must take it from the record's field.
    WriteContainer(batch, id, Version() + BatchRecord("9A95", "0000012", "OldClear9", 'T', 0));
    auto entries = accountfiles::LoadBatchAccounts(batch, id);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_STREQ(entries[0].Login.Password, "OldClear9");
    // What was loaded is saved over the same file, and the old clear field must be gone from it
    // afterwards.
    ASSERT_TRUE(accountfiles::SaveBatchAccounts(batch, id, entries));
    EXPECT_EQ(SubStream(batch, accountfiles::SubStreamName(id)).find("OldClear9"), std::string::npos);
    EXPECT_EQ(SubStream(batch, accountfiles::SecretsStream).find("OldClear9"), std::string::npos);
    EXPECT_STREQ(accountfiles::LoadBatchAccounts(batch, id)[0].Login.Password, "OldClear9");

    // The "_SRV" file: 81-byte records without a header, the same protection.
    const std::string srvId = "9A951111111_SRV";
    const std::string srv = Path("srv.dat");
    records::TOrderLoginRecord legacy{};
    std::strcpy(legacy.CompanyCode, "9A95");
    std::strcpy(legacy.AccountNo, "0000012");
    std::strcpy(legacy.Password, "SrvClear7");
    legacy.LoginKind = 'T';
    const std::string raw(reinterpret_cast<const char*>(&legacy), sizeof legacy);
    // 81 + 40 bytes: one whole record and the start of a second, which the load must ignore.
    WriteContainer(srv, srvId, raw + raw.substr(0, 40));
    auto records = accountfiles::LoadPasswordRecords(srv, srvId);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_STREQ(records[0].Password, "SrvClear7");
    ASSERT_TRUE(accountfiles::SavePasswordRecords(srv, srvId, records));
    const std::string payload = SubStream(srv, accountfiles::SubStreamName(srvId));
    WriteAll(Path("srv.bin"), payload);
    const auto lines = RunPythonScript(root.Path(), R"(
import struct, sys
data = open(sys.argv[1], 'rb').read()
for i in range(len(data) // 81):
    b, a, pw, ident, kind = struct.unpack('<16s16s32s16sc', data[81 * i:81 * (i + 1)])
    print(len(data), b.rstrip(b'\0').decode(), a.rstrip(b'\0').decode(), pw == b'\0' * 32, kind.decode())
)",
                                       {Path("srv.bin")});
    ASSERT_EQ(lines.size(), 1u);
    // The leading 81 is the length of the whole payload, which shows that the save wrote one
    // record and did not carry the 40 stray bytes along.
    EXPECT_EQ(lines[0], "81 9A95 0000012 True T");
    EXPECT_EQ(ReadAll(srv).find("SrvClear7"), std::string::npos);
    EXPECT_STREQ(accountfiles::LoadPasswordRecords(srv, srvId)[0].Password, "SrvClear7");
}

TEST_F(AccountFiles, NamesFollowTheLogInAndNeverLeaveTheirFolder)
{
    records::TOrderLoginRecord byIdentity{};
    std::strcpy(byIdentity.IdentityNo, "A123456789");
    std::strcpy(byIdentity.AccountNo, "77");
    byIdentity.LoginKind = ' ';
    records::TOrderLoginRecord byAccount{};
    std::strcpy(byAccount.CompanyCode, "9A95");
    std::strcpy(byAccount.AccountNo, "1111111");
    byAccount.LoginKind = 'F';
    // With an identity number the name is the prefix and that number; with an account it is
    // company code and account number, and the prefix is not used.
    EXPECT_EQ(accountfiles::BatchFileId(byIdentity, "REdudav"), "REdudavA123456789");
    EXPECT_EQ(accountfiles::BatchFileId(byAccount, "REdudav"), "9A951111111");
    // Here the identity log-in is named by its account number, 77, and not by its identity number.
    EXPECT_EQ(accountfiles::AppointFileId(byIdentity, "KVT"), "KVT77_SRV");
    EXPECT_EQ(accountfiles::AppointFileId(byAccount, "KVT"), "9A951111111_SRV");
    // These names take no prefix, and the account form has a hyphen between company code and
    // account number.
    EXPECT_EQ(accountfiles::SetActFileName(byIdentity), "A123456789_SetAct.ini");
    EXPECT_EQ(accountfiles::SetActFileName(byAccount), "9A95-1111111_SetAct.ini");

    const std::string folder = root.Path() + "Batch";
    std::filesystem::create_directories(folder);
    EXPECT_EQ(accountfiles::FileInFolder(folder, "9A951111111.dat"), folder + "/9A951111111.dat");
    // The length 3 keeps the zero inside "a\0b"; without it the string would be just "a", a
    // harmless name. A backslash is refused as well, though Linux allows it in a file name.
    for (const std::string& bad :
         {std::string("../x.dat"), std::string("a/b.dat"), std::string("a\\b.dat"), std::string(".."),
          std::string("/etc/passwd"), std::string("a\0b", 3), std::string()})
        EXPECT_FALSE(accountfiles::FileInFolder(folder, bad).has_value()) << bad;
}

} // namespace accountfiles_test
