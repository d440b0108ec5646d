/*
 * Checks the MD5 functions against fixed digests, against the system's md5sum program and against
 * each other. Tests that need md5sum write their data to a file in a TempDir, run the tool through
 * RunCapture and compare the first 32 characters of its output with Hex of the computed digest.
 * Random data comes from generators with fixed seeds, so a failure repeats with the same bytes.
 */
#include "common/codecs/md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace md5_test {

namespace {

// Copies the text into a std::string, so comparing two results compares characters and does not
// depend on how long the returned pointer stays valid.
std::string Hex(const unsigned char* digest)
{
    return MD5DigestToHex(digest);
}

// Owns a fresh directory for one test; the destructor removes it with its contents, also when a
// failed ASSERT leaves the test early.
class TempDir {
public:
    TempDir()
    {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string.
        std::string pattern = (std::filesystem::temp_directory_path() / "md5test.XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Returns what the command wrote to standard output, or an empty string if it could not be
// started. The exit status is not reported, so callers check the length of the result.
std::string RunCapture(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

constexpr const char* kEmptyDigest = "d41d8cd98f00b204e9800998ecf8427e";

} // namespace

TEST(MD5, Rfc1321Suite)
{
    // The 62-character text leaves no room for MD5's 9 bytes of padding and length in its 64-byte
    // block, so it takes two; the 80-character text fills one block and 16 bytes of the next.
    const struct {
        const char* text;
        const char* hex;
    } cases[] = {
        {"", kEmptyDigest},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        unsigned char d1[16], d2[16], d3[16];
        // Both sides are pointers: this checks that the caller's own buffer is returned.
        EXPECT_EQ(MD5String(c.text, d1), d1);
        EXPECT_EQ(Hex(d1), c.hex) << '"' << c.text << '"';
        EXPECT_EQ(Hex(MD5DigestString(c.text, d2)), c.hex);
        EXPECT_EQ(Hex(MD5DigestBuffer(c.text, std::strlen(c.text), d3)), c.hex);
    }
}

TEST(MD5, MillionAsAndLongBuffersMatchTheirKnownDigests)
{
    // The long message of the usual test suites, and a buffer long enough that every round
    // sees unaligned input and many blocks: against md5sum.
    unsigned char digest[16];
    const std::string million(1000000, 'a');
    EXPECT_EQ(Hex(MD5Buffer(million.data(), static_cast<std::uint32_t>(million.size()), digest)),
              "7707d6ae4e027c70eea2a935c2296f21");
    std::string data(5 * 65536 + 33, '\0');
    std::mt19937 rng(99);
    for (char& ch : data)
        ch = static_cast<char>(rng());
    TempDir dir;
    const std::string path = dir.File("long.bin");
    // The temporary stream closes at the end of this statement, so the file is complete before
    // md5sum reads it.
    std::ofstream(path, std::ios::binary).write(data.data(), static_cast<std::streamsize>(data.size()));
    const std::string tool = RunCapture("md5sum '" + path + "'").substr(0, 32);
    ASSERT_EQ(tool.size(), 32u) << "md5sum did not run";
    // tail -c +2 starts at the second byte, matching data() + 1.
    EXPECT_EQ(Hex(MD5Buffer(data.data() + 1, static_cast<std::uint32_t>(data.size() - 1), digest)),
              RunCapture("tail -c +2 '" + path + "' | md5sum").substr(0, 32));
    EXPECT_EQ(Hex(MD5Buffer(data.data(), static_cast<std::uint32_t>(data.size()), digest)), tool);
}

TEST(MD5, UpdateInPiecesMatchesOneBuffer)
{
    // Piece sizes straddle the 64-byte block and the 56-byte padding boundary.
    std::string data(1000, '\0');
    std::mt19937 rng(7);
    for (char& ch : data)
        ch = static_cast<char>(rng());
    unsigned char whole[16];
    MD5Buffer(data.data(), data.size(), whole);
    for (std::uint32_t step : {1u, 55u, 56u, 63u, 64u, 65u, 333u}) {
        MD5Context ctx;
        MD5Init(&ctx);
        // The last piece is cut to what is left: with step 333 the pieces are 333, 333, 333 and 1
        // bytes.
        for (std::size_t at = 0; at < data.size(); at += step)
            MD5Update(&ctx, data.data() + at,
                      static_cast<std::uint32_t>(std::min<std::size_t>(step, data.size() - at)));
        unsigned char pieces[16];
        MD5Final(pieces, &ctx);
        EXPECT_EQ(Hex(pieces), Hex(whole)) << "step " << step;
        const MD5Context zero{};
        EXPECT_EQ(std::memcmp(&ctx, &zero, sizeof ctx), 0) << "context not wiped";
    }
}

TEST(MD5, FileDigestsEqualMd5sum)
{
    TempDir dir;
    std::mt19937 rng(1321);
    // Sizes around a 512-byte piece and around the 64 KB read of MD5File.
    for (std::size_t size : {0u, 511u, 512u, 1024u, 1025u, 65535u, 65536u, 65537u, 3u * 65536u + 17u}) {
        std::string data(size, '\0');
        for (char& ch : data)
            ch = static_cast<char>(rng());
        const std::string path = dir.File("f" + std::to_string(size) + ".bin");
        std::ofstream(path, std::ios::binary).write(data.data(), data.size());

        const std::string tool = RunCapture("md5sum '" + path + "'").substr(0, 32);
        ASSERT_EQ(tool.size(), 32u) << "md5sum did not run";

        // The file functions need 17 bytes, 16 for the digest and one for the zero; filling with
        // 0xAA first proves that the call wrote that zero.
        unsigned char digest[17];
        std::memset(digest, 0xAA, sizeof digest);
        EXPECT_EQ(MD5File(path.c_str(), digest), digest);
        EXPECT_EQ(Hex(digest), tool) << size << " bytes";
        EXPECT_EQ(digest[16], 0) << "terminating zero after the digest";

        unsigned char buf[16];
        EXPECT_EQ(Hex(MD5Buffer(data.data(), data.size(), buf)), tool);

        unsigned char alias[17];
        EXPECT_EQ(Hex(MD5DigestFile(path.c_str(), alias)), tool);

        char text[33];
        EXPECT_EQ(MD5FileHex(path.c_str(), text), text);
        EXPECT_EQ(std::string(text), tool);

        unsigned char both[17];
        char bothText[33];
        EXPECT_EQ(MD5FileText(path.c_str(), both, bothText), both);
        EXPECT_EQ(Hex(both), tool);
        EXPECT_EQ(std::string(bothText), tool);
    }
}

// The digest alone cannot tell a file that failed to open from an empty one.
TEST(MD5, UnopenableFileHashesAsNoData)
{
    unsigned char digest[17];
    EXPECT_EQ(Hex(MD5File("/nonexistent/dir/file.bin", digest)), kEmptyDigest);
    char text[33];
    EXPECT_STREQ(MD5FileHex("/nonexistent/dir/file.bin", text), kEmptyDigest);
}

TEST(MD5, HexTextIsLowercaseAndZeroTerminated)
{
    // The bytes put 9 beside A and F beside 0 in either half, and 0x00 and 0x09 show that leading
    // zeros are kept.
    const unsigned char digest[16] = {0x00, 0x09, 0x0A, 0x0F, 0x10, 0x9F, 0xA0, 0xAF,
                                      0xF0, 0xFF, 0x12, 0x34, 0x56, 0x78, 0xBC, 0xDE};
    const char* hex = MD5DigestToHex(digest);
    EXPECT_EQ(std::strlen(hex), 32u);
    EXPECT_STREQ(hex, "00090a0f109fa0aff0ff12345678bcde");
}

} // namespace md5_test
