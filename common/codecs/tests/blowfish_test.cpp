#include "common/codecs/blowfish.h"

#include "common/codecs/lha.h"
#include "platform/core/streams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>

namespace blowfish_test {

namespace {

std::string FromHex(const std::string& hex)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

std::string ToHex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

// Published vectors read each half big-endian; this cipher reads them little-endian.
std::string SwapWords(std::string s)
{
    for (std::size_t i = 0; i + 4 <= s.size(); i += 4)
        std::reverse(s.begin() + i, s.begin() + i + 4);
    return s;
}

std::string EcbWithModuleCipher(const std::string& key, const std::string& block, bool encrypt)
{
    EXPECT_TRUE(Blowfish_Init(key.data(), static_cast<std::uint8_t>(key.size()), nullptr, 16));
    std::string b = SwapWords(block);
    if (encrypt)
        Blowfish_ECBEncrypt(b.data(), b.size());
    else
        Blowfish_ECBDecrypt(b.data(), b.size());
    Blowfish_Done();
    return SwapWords(b);
}

std::string Encrypt(const std::string& data, const std::string& key)
{
    TStringStream s(data);
    EncryptStream(&s, key);
    return s.DataString();
}

std::string Decrypt(const std::string& data, const std::string& key)
{
    TStringStream s(data);
    DecryptStream(&s, key);
    return s.DataString();
}

std::string RandomBytes(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng());
    return s;
}

class TempDir {
public:
    TempDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "bftest.XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// openssl's Blowfish (legacy provider) over data without padding; empty when it fails.
std::string OpenSsl(const std::string& mode, const std::string& key16, const std::string& data,
                    const std::string& iv = {})
{
    TempDir dir;
    const std::string in = dir.File("in"), out = dir.File("out");
    std::ofstream(in, std::ios::binary).write(data.data(), data.size());
    std::string cmd = "openssl enc -" + mode + " -provider legacy -provider default -nopad -K " + ToHex(key16) +
        (iv.empty() ? "" : " -iv " + ToHex(iv)) + " -in " + in + " -out " + out + " 2>/dev/null";
    if (std::system(cmd.c_str()) != 0)
        return {};
    std::ifstream f(out, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The padding EncryptStream applies: 0x01 bytes, then their count.
std::string Padded(const std::string& data)
{
    const std::size_t pad = 8 - (data.size() + 1) % 8;
    return data + std::string(pad, '\x01') + static_cast<char>(pad);
}

// A key text whose schedule leaves two equal words in an S-box.
const std::string kWeakKey = "key2031";

} // namespace

TEST(Blowfish, PublishedVectorsInThisByteOrder)
{
    const struct {
        const char* key;
        const char* plain;
        const char* cipher;
    } cases[] = {
        {"0000000000000000", "0000000000000000", "4ef997456198dd78"},
        {"ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
        {"3000000000000000", "1000000000000001", "7d856f9a613063f2"},
        {"1111111111111111", "1111111111111111", "2466dd878b963c9d"},
        {"0123456789abcdef", "1111111111111111", "61f9c3802281b096"},
        {"1111111111111111", "0123456789abcdef", "7d0cc630afda1ec7"},
        {"fedcba9876543210", "0123456789abcdef", "0aceab0fc6a0a28d"},
        {"7ca110454a1a6e57", "01a1d6d039776742", "59c68245eb05282b"},
        {"0131d9619dc1376e", "5cd54ca83def57da", "b1b8cc0b250f09a0"},
    };
    for (const auto& c : cases) {
        const std::string key = FromHex(c.key), plain = FromHex(c.plain);
        EXPECT_EQ(ToHex(EcbWithModuleCipher(key, plain, true)), c.cipher) << c.key;
        EXPECT_EQ(ToHex(EcbWithModuleCipher(key, FromHex(c.cipher), false)), c.plain) << c.key;
    }
}

TEST(Blowfish, PublishedVariableKeyLengthVectors)
{
    // Key bytes F0 E1 D2 ... taken 1 to 24 at a time, plaintext FEDCBA9876543210.
    const std::string allKey = FromHex("f0e1d2c3b4a5968778695a4b3c2d1e0f0011223344556677");
    const char* expected[] = {
        "f9ad597c49db005e", "e91d21c1d961a6d6", "e9c2b70a1bc65cf3", "be1e639408640f05", "b39e44481bdb1e6e",
        "9457aa83b1928c0d", "8bb77032f960629d", "e87a244e2cc85e82", "15750e7a4f4ec577", "122ba70b3ab64ae0",
        "3a833c9affc537f6", "9409da87a90f6bf2", "884f80625060b8b4", "1f85031c19e11968", "79d9373a714ca34f",
        "93142887ee3be15c", "03429e838ce2d14b", "a4299e27469ff67b", "afd5aed1c1bc96a8", "10851c0e3858da9f",
        "e6f51ed79b9db21f", "64a6e14afd36b46f", "80c7d7d45a5479ad", "05044b62fa52d080",
    };
    const std::string plain = FromHex("fedcba9876543210");
    for (std::size_t len = 1; len <= 24; ++len)
        EXPECT_EQ(ToHex(EcbWithModuleCipher(allKey.substr(0, len), plain, true)), expected[len - 1])
            << "key length " << len;
}

TEST(Blowfish, EncryptStreamAgreesWithOpenSsl)
{
    // openssl takes 16-byte keys; a key whose length divides 16 repeats to the same schedule.
    for (const char* keyText : {"k", "ab", "pass", "Drovak#1", "0123456789abcdef"}) {
        const std::string key = keyText;
        std::string key16;
        while (key16.size() < 16)
            key16 += key;
        for (std::size_t n : {1u, 7u, 8u, 100u, 4095u}) {
            const std::string data = RandomBytes(n, static_cast<unsigned>(n + key.size()));
            const std::string ours = Encrypt(data, key);
            const std::string theirs = OpenSsl("bf-ecb", key16, SwapWords(Padded(data)));
            ASSERT_FALSE(theirs.empty()) << "openssl did not run";
            EXPECT_EQ(ToHex(ours), ToHex(SwapWords(theirs))) << "key " << key << ", " << n << " bytes";
            EXPECT_EQ(Decrypt(ours, key), data);
        }
    }
}

TEST(Blowfish, ChainedModeAgreesWithOpenSsl)
{
    const std::string key = "chainkey12345678";
    const std::string data = RandomBytes(64, 5);
    ASSERT_TRUE(Blowfish_Init(key.data(), 16, nullptr, 16));
    std::uint32_t left = 0x01234567, right = 0x89ABCDEF;
    std::string buf = data;
    Blowfish_CBCEncrypt(buf.data(), buf.size(), &left, &right);

    std::string iv;
    for (std::uint32_t w : {0x01234567u, 0x89ABCDEFu})
        for (int i = 3; i >= 0; --i)
            iv.push_back(static_cast<char>(w >> (8 * i)));
    const std::string theirs = OpenSsl("bf-cbc", key, SwapWords(data), iv);
    ASSERT_FALSE(theirs.empty()) << "openssl did not run";
    EXPECT_EQ(ToHex(buf), ToHex(SwapWords(theirs)));

    // The chaining words come out as the last cipher block, and decryption undoes it.
    std::uint32_t lastLeft, lastRight;
    std::memcpy(&lastLeft, buf.data() + 56, 4);
    std::memcpy(&lastRight, buf.data() + 60, 4);
    EXPECT_EQ(left, lastLeft);
    EXPECT_EQ(right, lastRight);
    left = 0x01234567;
    right = 0x89ABCDEF;
    Blowfish_CBCDecrypt(buf.data(), buf.size(), &left, &right);
    EXPECT_EQ(buf, data);
    Blowfish_Done();
}

TEST(Blowfish, PaddingLengths)
{
    const struct {
        std::size_t in, out;
    } cases[] = {{1, 8}, {6, 8}, {7, 16}, {8, 16}, {15, 24}, {16, 24}};
    for (const auto& c : cases) {
        const std::string data(c.in, 'd');
        const std::string enc = Encrypt(data, "padkey");
        ASSERT_EQ(enc.size(), c.out) << c.in;
        // Deciphered blocks show the pad bytes and the count.
        ASSERT_TRUE(Blowfish_Init("padkey", 6, nullptr, 16));
        std::string plain = enc;
        Blowfish_ECBDecrypt(plain.data(), plain.size());
        Blowfish_Done();
        EXPECT_EQ(plain, Padded(data)) << c.in;
        EXPECT_EQ(static_cast<unsigned char>(plain.back()), c.out - c.in - 1) << c.in;
        EXPECT_EQ(Decrypt(enc, "padkey"), data) << c.in;
    }
    EXPECT_EQ(Encrypt("", "padkey"), "");
    EXPECT_EQ(Decrypt("", "padkey"), "");
}

TEST(Blowfish, WrongKeyGivesOtherData)
{
    const std::string data = RandomBytes(200, 3);
    const std::string enc = Encrypt(data, "right key");
    std::string wrong;
    try {
        wrong = Decrypt(enc, "wrong key");
    } catch (const ECorruptFile&) {
        return; // the pad count ran past the start: also a refusal
    }
    EXPECT_NE(wrong, data);
}

TEST(Blowfish, KeyLengthsAreChecked)
{
    const std::string data = "some body bytes";
    for (const std::string& key : {std::string(), std::string(256, 'k'), std::string(300, 'k')}) {
        TStringStream s(data);
        EXPECT_THROW(EncryptStream(&s, key), ECipherKeyError) << key.size();
        EXPECT_EQ(s.DataString(), data);
        EXPECT_THROW(DecryptStream(&s, key), ECipherKeyError) << key.size();
    }
    // The longest key that fits the 8-bit length works, and every byte of it up to 72 counts.
    const std::string longKey(255, 'x');
    EXPECT_EQ(Decrypt(Encrypt(data, longKey), longKey), data);
    std::string other = longKey;
    other[71] = 'y';
    EXPECT_NE(Encrypt(data, longKey), Encrypt(data, other));
    other = longKey;
    other[72] = 'y';
    EXPECT_EQ(Encrypt(data, longKey), Encrypt(data, other));
}

TEST(Blowfish, WeakKeyIsRefused)
{
    ASSERT_FALSE(Blowfish_Init(kWeakKey.data(), static_cast<std::uint8_t>(kWeakKey.size()), nullptr, 16));
    bool duplicate = false;
    for (const auto& box : Blowfish_GetBoxPointer()->S) {
        const std::set<std::uint32_t> distinct(std::begin(box), std::end(box));
        duplicate = duplicate || distinct.size() != 256;
    }
    EXPECT_TRUE(duplicate) << "the key is not weak after all";
    Blowfish_Done();

    // Enciphering refuses rather than leave the data in the clear; deciphering leaves data as
    // it is, as files written before the refusal hold their body in the clear.
    const std::string data = "clear body";
    TStringStream s(data);
    EXPECT_THROW(EncryptStream(&s, kWeakKey), ECipherKeyError);
    EXPECT_EQ(s.DataString(), data);
    EXPECT_EQ(Decrypt(data, kWeakKey), data);
}

TEST(Blowfish, InitRoundsAndInitialBlock)
{
    const std::string key = "roundkey";
    const std::string block = "8 bytes!";
    auto encryptWith = [&](std::uint8_t rounds, const BlowfishBox* initial) {
        EXPECT_TRUE(Blowfish_Init(key.data(), 8, initial, rounds));
        std::string b = block;
        Blowfish_ECBEncrypt(b.data(), b.size());
        std::string back = b;
        Blowfish_ECBDecrypt(back.data(), back.size());
        EXPECT_EQ(back, block) << int(rounds);
        Blowfish_Done();
        return b;
    };
    const std::string r16 = encryptWith(16, nullptr);
    EXPECT_EQ(encryptWith(0, nullptr), r16);
    EXPECT_EQ(encryptWith(1, nullptr), r16);
    EXPECT_EQ(encryptWith(33, nullptr), r16);
    EXPECT_EQ(encryptWith(15, nullptr), r16);
    EXPECT_EQ(encryptWith(17, nullptr), encryptWith(18, nullptr));
    EXPECT_NE(encryptWith(18, nullptr), r16);
    EXPECT_NE(encryptWith(2, nullptr), r16);
    EXPECT_NE(encryptWith(32, nullptr), r16);

    // The standard block passed in gives the standard result; another block another result.
    Blowfish_Done();
    BlowfishBox standard = *Blowfish_GetBoxPointer();
    EXPECT_EQ(standard.P[0], 0x243F6A88u);
    EXPECT_EQ(standard.S[3][255], 0x3AC372E6u);
    EXPECT_EQ(encryptWith(16, &standard), r16);
    BlowfishBox changed = standard;
    changed.S[2][7] ^= 1;
    EXPECT_NE(encryptWith(16, &changed), r16);

    // A tail shorter than a block is left alone.
    ASSERT_TRUE(Blowfish_Init(key.data(), 8, nullptr, 16));
    std::string odd = block + "tail";
    Blowfish_ECBEncrypt(odd.data(), odd.size());
    EXPECT_EQ(odd.substr(8), "tail");
    // An empty key changes nothing.
    const BlowfishBox before = *Blowfish_GetBoxPointer();
    EXPECT_FALSE(Blowfish_Init("", 0, nullptr, 16));
    EXPECT_EQ(std::memcmp(&before, Blowfish_GetBoxPointer(), sizeof before), 0);
    Blowfish_Done();
}

} // namespace blowfish_test
