#include "platform/crypto/storedsecret.h"

#include <gtest/gtest.h>

#include <QtCore/QTemporaryDir>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace storedsecret_test {

namespace {

class StoredSecretTest : public ::testing::Test {
protected:
    StoredSecretTest() { setenv("XDG_CONFIG_HOME", dir_.path().toStdString().c_str(), 1); }
    ~StoredSecretTest() override { unsetenv("XDG_CONFIG_HOME"); }

    // The key 20 21 .. 3F, as a user's key file.
    void WriteFixedKey()
    {
        std::filesystem::create_directories(std::filesystem::path(plat::StoredSecretKeyPath()).parent_path());
        std::string key;
        for (int i = 0x20; i < 0x40; ++i)
            key.push_back(static_cast<char>(i));
        std::ofstream(plat::StoredSecretKeyPath(), std::ios::binary) << key;
    }

    QTemporaryDir dir_;
};

} // namespace

TEST_F(StoredSecretTest, ValuesStoredBeforeStayReadable)
{
    // Stored forms made with the key above: the first two by an independent HMAC-SHA-256 of the
    // format (one across a keystream block), the last by the connection manager's former code.
    WriteFixedKey();
    const struct {
        const char* stored;
        std::string plain;
    } cases[] = {
        {"ENC1:A0A1A2A3A4A5A6A7A8A9AAABACADAEAFDCF948B2C1932A3A035F269F910145D2F117CA711CA6AB2EF9C54B1E2DB285C1211B",
         "S3cret-Proxy-Pw \xC3\xA9"},
        {"ENC1:A0A1A2A3A4A5A6A7A8A9AAABACADAEAFF7B253B8DC9F7F120948269EC4294A8A4AC60B859530B32E9E5F52EFCAFFB4B7A0F23AEE"
         "49A582A4B1ED696A3D737FD9652A5586579047D9ED563858A94A38F4B1D9926CA1D7575B3347B98A00DB200EFE85B560870D",
         std::string(70, 'x')},
        {"ENC1:E3E7EB4C1EB296721D6625C951F4F3DBF33EEB408541EB2F57456B528209E5619ADF58F1AFCA99E64771E289754E64FC47C885",
         "written-by-old-code"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::UnprotectStoredSecret(c.stored), c.plain) << c.stored;
}

TEST_F(StoredSecretTest, RoundTripWithAPrivateKey)
{
    const std::string stored = plat::ProtectStoredSecret("S3cret-Proxy-Pw");
    ASSERT_EQ(stored.rfind("ENC1:", 0), 0u) << stored;
    EXPECT_EQ(stored.find("S3cret"), std::string::npos);
    EXPECT_EQ(stored.size(), 5 + 2 * (16 + 15 + 16));
    EXPECT_EQ(plat::UnprotectStoredSecret(stored), "S3cret-Proxy-Pw");
    // A fresh nonce each time.
    EXPECT_NE(plat::ProtectStoredSecret("S3cret-Proxy-Pw"), stored);
    // The key file is the user's alone.
    struct stat st { };
    ASSERT_EQ(stat(plat::StoredSecretKeyPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(plat::ProtectStoredSecret(""), "");
}

TEST_F(StoredSecretTest, DamagedValuesGiveNoSecret)
{
    WriteFixedKey();
    const std::string good =
        "ENC1:E3E7EB4C1EB296721D6625C951F4F3DBF33EEB408541EB2F57456B528209E5619ADF58F1AFCA99E64771E289754E64FC47C885";
    std::string flipped = good;
    flipped[20] = flipped[20] == 'A' ? 'B' : 'A';
    const struct {
        std::string stored;
        std::string plain;
    } cases[] = {
        {"typed-by-hand", "typed-by-hand"}, // no mark: read as it stands
        {"", ""},
        {flipped, ""}, // tampered
        {good.substr(0, good.size() - 2), ""}, // cut short
        {"ENC1:00", ""}, // too short for nonce and tag
        {"ENC1:ZZ" + good.substr(7), ""}, // not hexadecimal
    };
    for (const auto& c : cases)
        EXPECT_EQ(plat::UnprotectStoredSecret(c.stored), c.plain) << c.stored;
    // Without its key a stored value cannot be read.
    std::filesystem::remove(plat::StoredSecretKeyPath());
    EXPECT_EQ(plat::UnprotectStoredSecret(good), "");
}

} // namespace storedsecret_test
