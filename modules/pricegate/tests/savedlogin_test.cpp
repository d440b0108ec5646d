// The saved log-in record: the three record versions read from bytes laid out by Python's struct
// module at the record tables' offsets (savedlogin_fixtures.py makes them), the written file, and
// the password kept out of every written byte.
#include "modules/pricegate/savedlogin.h"
#include "modules/pricegate/shared/storedfields.h"

#include "common/codecs/drovakstream.h"
#include "common/records/codepagetext.h"
#include "platform/core/streams.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace savedlogin_test {

namespace {

// python3 savedlogin_fixtures.py
const char* const k20061125 =
    "c51b3201010100016d75727a6f0000000000000000000000513952340000000000000000000000003834353000000000000000000000000061"
    "6263646566676800000000000000000000000000000000707731323334000000000000000000000000000000000000";
const char* const k20061129 =
    "c91b32010100000071756f74652e6578616d706c652e6e65740000000000000000000000000000000000000000000000000000000000000000"
    "00000000000000000000000000000000006d75727a6f0000000000000000000000513952340000000000000000000000003834353000000000"
    "0000000000000000616263646566676800000000000000000000000000000000707731323334000000000000000000000000000000000000";
const char* const k20160713 =
    "c9a033010101000031302e302e302e370000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000000000000000000000000000000bb016d75727a6f0000000000000000000000513952340000000000000000000000003834353000000000"
    "000000000000000061626364656667680000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000070773132333400000000"
    "0000000000000000000000000000";

std::string FromHex(const char* hex)
{
    std::string out;
    for (std::size_t i = 0; hex[i] && hex[i + 1]; i += 2)
        out.push_back(char(std::stoi(std::string(hex + i, 2), nullptr, 16)));
    return out;
}

class SavedLoginFiles : public ::testing::Test {
protected:
    SavedLoginFiles()
    {
        setenv("XDG_CONFIG_HOME", dir_.path().toStdString().c_str(), 1);
        path_ = dir_.filePath("PriceGate_UserInfo.dat").toStdString();
    }
    ~SavedLoginFiles() override { unsetenv("XDG_CONFIG_HOME"); }

    void WriteContainer(const std::string& kvdr)
    {
        TDrovakStream container;
        TMemoryStream stream;
        stream.WriteBuffer(kvdr.data(), int(kvdr.size()));
        container.AddStream("KVDR", &stream);
        container.SaveToFile(path_);
    }
    // Every sub-stream of the file, uncompressed, one after the other.
    std::string Body()
    {
        TDrovakStream container;
        container.LoadFromFile(path_);
        TMemoryStream body;
        container.SaveToStreamNor(&body);
        return std::string(static_cast<const char*>(body.Memory()), std::size_t(body.Size()));
    }
    std::string RawFile()
    {
        std::ifstream in(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    QTemporaryDir dir_;
    std::string path_;
};

} // namespace

TEST(SavedLoginRecord, ReadsTheThreeVersions)
{
    struct Case {
        const char* hex;
        bool saveUser, savePassword, proxy;
        const char* host;
        unsigned port;
        const char* user;
    } cases[] = {
        {k20061125, true, true, true, "", 1660, "abcdefgh"},
        {k20061129, true, false, false, "quote.example.net", 1660, "abcdefgh"},
        {k20160713, true, true, false, "10.0.0.7", 443, "abcdefgh"},
    };
    for (const Case& c : cases) {
        const TSavedLogin r = savedlogin::FromStreamBytes(FromHex(c.hex));
        SCOPED_TRACE(records::FieldString(r.Host));
        EXPECT_EQ(bool(r.SaveUserName), c.saveUser);
        EXPECT_EQ(bool(r.SavePassword), c.savePassword);
        EXPECT_EQ(bool(r.UseProxy), c.proxy);
        EXPECT_EQ(records::FieldString(r.Host), c.host);
        EXPECT_EQ(r.Port, c.port);
        EXPECT_EQ(records::FieldString(r.Software), "murzo");
        EXPECT_EQ(records::FieldString(r.Company), "Q9R4");
        EXPECT_EQ(records::FieldString(r.Branch), "8450");
        EXPECT_EQ(records::FieldString(r.UserName), c.user);
        EXPECT_EQ(records::FieldString(r.Password), "pw1234");
    }
}

TEST(SavedLoginRecord, OtherVersionsAndShortDataLeaveItZero)
{
    std::string unknown = FromHex(k20160713);
    unknown[0] = 1; // version 20160641
    const std::string shortCurrent = FromHex(k20160713).substr(0, 4 + 237);
    const std::string shortOld = FromHex(k20061129).substr(0, 4 + 165);
    for (const std::string& bytes : {unknown, shortCurrent, shortOld, std::string("\x01\x02", 2)}) {
        const TSavedLogin r = savedlogin::FromStreamBytes(bytes);
        const TSavedLogin zero{};
        EXPECT_EQ(std::memcmp(&r, &zero, sizeof r), 0) << bytes.size();
    }
}

TEST_F(SavedLoginFiles, MissingOrCorruptFileLeavesTheRecordZero)
{
    EXPECT_FALSE(savedlogin::Load(path_).Found);
    std::ofstream(path_, std::ios::binary) << "not a container";
    const auto loaded = savedlogin::Load(path_);
    EXPECT_FALSE(loaded.Found);
    EXPECT_EQ(loaded.Record.UserName[0], 0);
}

TEST_F(SavedLoginFiles, SavedPasswordIsProtectedAndReadBack)
{
    TSavedLogin r{};
    r.SaveUserName = r.SavePassword = 1;
    records::PutField(r.Host, "10.0.0.7");
    r.Port = 443;
    records::PutField(r.UserName, "abcdefgh");
    records::PutField(r.Password, "Secret-PW-77");
    ASSERT_TRUE(savedlogin::Save(path_, r));

    EXPECT_EQ(Body().find("Secret-PW-77"), std::string::npos);
    EXPECT_EQ(RawFile().find("Secret-PW-77"), std::string::npos);
    const auto loaded = savedlogin::Load(path_);
    ASSERT_TRUE(loaded.Found);
    EXPECT_FALSE(loaded.ClearPassword);
    EXPECT_EQ(records::FieldString(loaded.Record.Password), "Secret-PW-77");
    EXPECT_EQ(records::FieldString(loaded.Record.UserName), "abcdefgh");
    EXPECT_EQ(loaded.Record.Port, 443);

    // The record stays 238 bytes after its version; the password field holds only the mark.
    TDrovakStream container;
    container.LoadFromFile(path_);
    TMemoryStream kvdr;
    container.GetStream("KVDR", &kvdr);
    ASSERT_EQ(kvdr.Size(), 4 + 238);
    const char* rec = static_cast<const char*>(kvdr.Memory()) + 4;
    EXPECT_EQ(loginstore::TextAt(reinterpret_cast<const unsigned char*>(rec), 214, 24), savedlogin::PasswordMark);
    EXPECT_EQ(static_cast<unsigned char>(rec[68]) | static_cast<unsigned char>(rec[69]) << 8, 443);
}

TEST_F(SavedLoginFiles, SavePasswordOffWritesAnEmptyField)
{
    TSavedLogin r{};
    r.SaveUserName = 1;
    records::PutField(r.Password, "KeptInMemory");
    ASSERT_TRUE(savedlogin::Save(path_, r));
    EXPECT_EQ(records::FieldString(r.Password), "KeptInMemory"); // the caller's record keeps it
    EXPECT_EQ(Body().find("KeptInMemory"), std::string::npos);
    EXPECT_EQ(savedlogin::Load(path_).Record.Password[0], 0);
}

TEST_F(SavedLoginFiles, ClearLegacyPasswordIsReadAndSavedProtected)
{
    // An old record with saving the password off, and a current one with it on.
    for (const char* hex : {k20061129, k20160713}) {
        WriteContainer(FromHex(hex));
        ASSERT_NE(Body().find("pw1234"), std::string::npos);

        const TSavedLogin r = savedlogin::LoadAndProtect(path_);
        EXPECT_EQ(records::FieldString(r.Password), "pw1234"); // kept for this run
        EXPECT_EQ(Body().find("pw1234"), std::string::npos);
        EXPECT_EQ(records::FieldString(savedlogin::Load(path_).Record.Password), r.SavePassword ? "pw1234" : "");
    }
}

} // namespace savedlogin_test
