/*
 * Checks the LHA codec through in-memory streams: data is compressed, expanded again and compared
 * byte for byte. A packed stream is a 4-byte little-endian length followed by -lh5- bits, and the
 * helpers build or strip that prefix so the same bits can move in and out of a real archive.
 * Damaged streams, many written bit by bit, must raise ECorruptFile. The last two tests exchange
 * archives with the command line tools lhasa and jlha, which must be on the PATH: a failed command
 * fails the test, it does not skip it.
 */
#include "common/codecs/lha.h"

#include "platform/core/streams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace lha_test {

namespace {

// Both streams start at position 0 here, so the whole input is packed and the result begins with
// the length prefix.
std::string Compress(const std::string& data)
{
    TStringStream in(data), out;
    LHACompress(&in, &out);
    return out.DataString();
}

// Exceptions from LHAExpand pass through to the caller, which the corrupt-stream test relies on.
std::string Expand(const std::string& packed)
{
    TStringStream in(packed), out;
    LHAExpand(&in, &out);
    return out.DataString();
}

// Lowest byte first: 300 (0x12C) gives 2C 01 00 00. The shift is done on the unsigned value, so -1
// gives FF FF FF FF, the negative length used below.
std::string LengthPrefix(std::int32_t n)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>(static_cast<std::uint32_t>(n) >> (8 * i));
    return s;
}

// The output of mt19937 is fixed by the C++ standard, so a seed names the same bytes on every
// platform and a failing case can be repeated.
std::string RandomBytes(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng());
    return s;
}

// Words from a small vocabulary: compressible, with matches at every distance and length.
std::string TextLike(std::size_t n, unsigned seed)
{
    static const char* words[] = {"order ",  "quote ",      "TXF ",    "price 17250 ", "volume ",      "bid ",
                                  "ask ",    "\n",          "2330 ",   "the ",         "option call ", "put ",
                                  "margin ", "settlement ", "台積電 ", "期貨 "};
    std::mt19937 rng(seed);
    std::string s;
    while (s.size() < n) {
        s += words[rng() % std::size(words)];
        if (rng() % 7 == 0)
            s += std::to_string(rng() % 100000);
    }
    // The last word may be cut anywhere, even inside a multi-byte character. That does no harm, as
    // the codec is compared by bytes.
    s.resize(n);
    return s;
}

// A directory of its own for each test, removed with its contents when the object goes out of
// scope, also after a failed ASSERT.
class TempDir {
public:
    TempDir()
    {
        // mkdtemp overwrites the six X in place, so it needs a writable buffer rather than a
        // literal.
        std::string pattern = (std::filesystem::temp_directory_path() / "lhatest.XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// A file that cannot be opened reads as an empty string, which FirstMember turns into a Member
// with an empty method.
std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& data)
{
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // a following Shell call reads it.
    std::ofstream(path, std::ios::binary).write(data.data(), data.size());
}

// Returns 0 when the command succeeded. Callers put paths in single quotes, so a path must not
// contain one itself.
int Shell(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// CRC-16 of LHA archives (reflected polynomial 0xA001, initial 0).
std::uint16_t Crc16(const std::string& data)
{
    // The usual check text "123456789" gives 0xBB3D with these parameters.
    std::uint16_t crc = 0;
    for (unsigned char b : data) {
        crc ^= b;
        for (int i = 0; i < 8; ++i)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
    }
    return crc;
}

void PutLe(std::string& s, std::uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        s.push_back(static_cast<char>(v >> (8 * i)));
}

// The inverse of PutLe. It does not check bounds, so the caller must know that at + bytes lies
// within s. The cast to unsigned char matters: a negative char such as 0x80 would otherwise be
// sign-extended and set all the higher bits.
std::uint32_t GetLe(const std::string& s, std::size_t at, int bytes)
{
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

// A one-member archive with a level-0 header around our compressed bits.
std::string WrapInArchive(const std::string& name, const std::string& original, const std::string& compressed)
{
    // The archive header carries the original size itself, so the prefix must not be left among
    // the bits.
    const std::string bits = compressed.substr(4); // without our length prefix
    std::string h = "-lh5-";
    PutLe(h, static_cast<std::uint32_t>(bits.size()), 4);
    PutLe(h, static_cast<std::uint32_t>(original.size()), 4);
    PutLe(h, 0x5A210000, 4); // an MS-DOS date and time
    h.push_back(0x20); // attribute
    h.push_back(0); // header level
    // The name length has one byte, and so has the header size below. The header is 22 bytes plus
    // the name, so a name may have at most 233 characters.
    h.push_back(static_cast<char>(name.size()));
    h += name;
    PutLe(h, Crc16(original), 2);
    unsigned sum = 0;
    for (unsigned char b : h)
        sum += b;
    std::string archive;
    // The size byte leaves out itself and the checksum byte: "small.txt" gives 22 + 9 = 31, and
    // the bits start at offset 33. The checksum is the sum of the header bytes modulo 256.
    archive.push_back(static_cast<char>(h.size()));
    archive.push_back(static_cast<char>(sum));
    // The closing zero stands where the next header's size would be and ends the archive.
    return archive + h + bits + '\0';
}

struct Member {
    std::string method;
    std::uint32_t originalSize = 0;
    std::string bits;
};

// The first member of an archive with a level-0 or level-2 header.
Member FirstMember(const std::string& archive)
{
    // An archive that is too short or has another header level returns this empty Member, so the
    // caller's check of the method fails.
    Member m;
    if (archive.size() < 24)
        return m;
    const int level = static_cast<unsigned char>(archive[20]);
    std::size_t header = 0;
    // Level 0 stores the size without its first two bytes in one byte; level 2 stores the full
    // header size in 16 bits. The fields read below sit at the same offsets in both.
    if (level == 0)
        header = static_cast<unsigned char>(archive[0]) + 2u;
    else if (level == 2)
        header = GetLe(archive, 0, 2);
    else
        return m;
    m.method = archive.substr(2, 5);
    m.originalSize = GetLe(archive, 11, 4);
    m.bits = archive.substr(header, GetLe(archive, 7, 4));
    return m;
}

// Writes a bit stream most significant bit first, as the compressed format does.
class Bits {
public:
    // Appends the low n bits of v. Put(5, 20) adds 10100. Returning the object lets the fields of
    // a block be chained in stream order.
    Bits& Put(int n, std::uint32_t v)
    {
        for (int i = n - 1; i >= 0; --i) {
            acc_ = (acc_ << 1) | ((v >> i) & 1);
            if (++count_ == 8) {
                out_.push_back(static_cast<char>(acc_));
                acc_ = count_ = 0;
            }
        }
        return *this;
    }
    std::string Done()
    {
        std::string s = out_;
        // An unfinished byte is filled with zero bits on the right: the three bits 101 become
        // 0xA0.
        if (count_)
            s.push_back(static_cast<char>(acc_ << (8 - count_)));
        return s;
    }

private:
    std::string out_;
    unsigned acc_ = 0;
    int count_ = 0;
};

} // namespace

TEST(LHA, RoundTripsAreExact)
{
    const struct {
        const char* what;
        std::string data;
    } cases[] = {
        {"empty", ""},
        {"one byte", "x"},
        {"two bytes", "xy"},
        {"300 equal bytes", std::string(300, 'A')},
        {"1 MB of zeros", std::string(1 << 20, '\0')},
        {"period 7",
         [] {
             std::string s;
             while (s.size() < 100000)
                 s += "abcdefg";
             return s;
         }()},
        {"random 100 KB", RandomBytes(100000, 1)},
        {"text 300 KB", TextLike(300000, 2)},
        {"text at the window size", TextLike(8192, 3)},
        {"text one past the window", TextLike(8193, 4)},
        {"far repeat",
         [] {
             // The second r starts 8190 + 2 = 8192 bytes after the first, exactly one window back,
             // so this probes the longest distance. The third follows the second at 8190.
             auto r = RandomBytes(8190, 5);
             return r + "zz" + r + r;
         }()},
    };
    for (const auto& c : cases) {
        const std::string packed = Compress(c.data);
        ASSERT_GE(packed.size(), 4u) << c.what;
        EXPECT_EQ(packed.substr(0, 4), LengthPrefix(static_cast<std::int32_t>(c.data.size()))) << c.what;
        EXPECT_EQ(Expand(packed), c.data) << c.what;
    }
}

TEST(LHA, CompressionBehaviour)
{
    // Repetitive data shrinks to almost nothing; random data grows a little.
    EXPECT_LT(Compress(std::string(300, 'A')).size(), 20u);
    // The longest match is 256 bytes, so 1 MB takes about 4096 of them, and 2000 bytes leave less
    // than 4 bits for each.
    EXPECT_LT(Compress(std::string(1 << 20, '\0')).size(), 2000u);
    const std::string random = RandomBytes(50000, 9);
    const std::size_t packed = Compress(random).size();
    EXPECT_GT(packed, random.size());
    EXPECT_LT(packed, random.size() + random.size() / 50);
    EXPECT_LT(Compress(TextLike(100000, 6)).size(), 40000u);
}

// Both calls work from the streams' current positions: bytes before them are neither packed nor
// overwritten, and the prefix counts only what was left to read.
TEST(LHA, CompressesFromSourcePositionAtTargetPosition)
{
    TStringStream in("skipTHE DATA"), out("head");
    in.SetPosition(4);
    out.Seek(0, soFromEnd);
    LHACompress(&in, &out);
    const std::string all = out.DataString();
    EXPECT_EQ(all.substr(0, 4), "head");
    EXPECT_EQ(Expand(all.substr(4)), "THE DATA");

    TStringStream src("xx" + Compress("payload")), dst;
    src.SetPosition(2);
    LHAExpand(&src, &dst);
    EXPECT_EQ(dst.DataString(), "payload");
}

// A prefix of 0 must give empty output without an error, whether or not bytes follow it.
TEST(LHA, ZeroLengthWritesNothing)
{
    EXPECT_EQ(Expand(LengthPrefix(0)), "");
    EXPECT_EQ(Expand(LengthPrefix(0) + "garbage that is never read"), "");
}

TEST(LHA, HandMadeSingleSymbolBlockDecodes)
{
    // One block of 5 items whose character code holds only 'A' (no bits per item).
    Bits b;
    // The fields are the item count, then the pre-code, character and position codes. A count of 0
    // means that one lone symbol follows and costs no bits when used, so all five items come from
    // the header alone.
    b.Put(16, 5).Put(5, 0).Put(5, 0).Put(9, 0).Put(9, 'A').Put(4, 0).Put(4, 0).Put(7, 0);
    EXPECT_EQ(Expand(LengthPrefix(5) + b.Done()), "AAAAA");
}

TEST(LHA, CorruptStreamsRaise)
{
    const std::string good = Compress(TextLike(40000, 11));
    const std::string goodBits = good.substr(4);
    const auto blockStart = [](Bits& b, int items) { b.Put(16, items); };

    struct Case {
        const char* what;
        std::string stream;
    };
    std::vector<Case> cases;
    cases.push_back({"no length prefix", "\x01\x00"});
    cases.push_back({"negative length", LengthPrefix(-1) + goodBits});
    // The claimed 2 GB must end in ECorruptFile as well; an allocation failure would land in the
    // second handler below and fail the test.
    cases.push_back({"huge length", LengthPrefix(0x7FFFFFFF) + goodBits.substr(0, 100)});
    cases.push_back({"length inflated", LengthPrefix(40001) + goodBits});
    cases.push_back({"truncated", good.substr(0, good.size() - 40)});
    cases.push_back({"truncated to the prefix", good.substr(0, 4)});
    {
        Bits b; // pre-code count 20 exceeds its 19 symbols
        blockStart(b, 1);
        b.Put(5, 20);
        // The 20 zero bytes, here and in the cases below, keep the input from ending right after
        // the bad field, so that plain truncation is not what gets tested.
        cases.push_back({"pre-code count", LengthPrefix(1) + b.Done() + std::string(20, '\0')});
    }
    {
        Bits b; // character count 511 exceeds 510
        blockStart(b, 1);
        b.Put(5, 0).Put(5, 0).Put(9, 511);
        cases.push_back({"char count", LengthPrefix(1) + b.Done() + std::string(20, '\0')});
    }
    {
        Bits b; // position count 15 exceeds 14
        blockStart(b, 1);
        b.Put(5, 0).Put(5, 0).Put(9, 0).Put(9, 'A').Put(4, 15);
        cases.push_back({"position count", LengthPrefix(1) + b.Done() + std::string(20, '\0')});
    }
    {
        Bits b; // pre-code lengths 1 and 2 leave a quarter of the code space empty
        blockStart(b, 1);
        b.Put(5, 2).Put(3, 1).Put(3, 2);
        cases.push_back({"incomplete code", LengthPrefix(1) + b.Done() + std::string(20, '\0')});
    }
    {
        Bits b; // pre-code lengths 1, 1, 1 over-fill the code space
        blockStart(b, 1);
        // Three codes of length 1 claim 3/2 of the code space. The final 2 bits are a count of
        // skipped zero lengths that follows the third pre-code length, which is why the two-length
        // case above has none.
        b.Put(5, 3).Put(3, 1).Put(3, 1).Put(3, 1).Put(2, 0);
        cases.push_back({"over-full code", LengthPrefix(1) + b.Done() + std::string(20, '\0')});
    }
    {
        // Pre-code lengths 2, 2, 1 (symbol 2 = "0"), then a run of 491 + 20 zero lengths.
        Bits b;
        blockStart(b, 1);
        b.Put(5, 3).Put(3, 2).Put(3, 2).Put(3, 1).Put(2, 0);
        // Symbol 2 announces a run of zero lengths, its 9-bit field plus 20. Here that is 511 for
        // a table of 510; a field of 490 would just fit.
        b.Put(9, 510).Put(1, 0).Put(9, 491);
        cases.push_back({"zero run past the table", LengthPrefix(1) + b.Done() + std::string(20, '\0')});
    }
    {
        // A match of 3 at distance 1 as the very first item.
        Bits b;
        blockStart(b, 1);
        // Symbols from 256 up are matches, 256 being length 3, and position symbol 0 is distance
        // 1. Nothing has been written yet, so there is no byte to copy.
        b.Put(5, 0).Put(5, 0).Put(9, 0).Put(9, 256).Put(4, 0).Put(4, 0).Put(7, 0);
        cases.push_back({"match before the start", LengthPrefix(3) + b.Done() + std::string(20, '\0')});
    }
    {
        Bits b; // a single character symbol outside the alphabet
        blockStart(b, 1);
        // A count of 0 passes the count check, so the lone symbol needs its own: 9 bits can hold
        // 511, but the last valid symbol is 509.
        b.Put(5, 0).Put(5, 0).Put(9, 0).Put(9, 511).Put(4, 0).Put(4, 0).Put(7, 0);
        cases.push_back({"symbol outside the alphabet", LengthPrefix(1) + b.Done() + std::string(20, '\0')});
    }
    {
        Bits b; // more items wanted than the block and the data hold
        b.Put(16, 5).Put(5, 0).Put(5, 0).Put(9, 0).Put(9, 'A').Put(4, 0).Put(4, 0).Put(7, 0);
        // No zero bytes are added here, as they could be read as another block. After five items
        // only 12 bits remain, too few for the next 16-bit item count.
        cases.push_back({"block ends, data ends", LengthPrefix(6) + b.Done()});
    }

    for (const auto& c : cases) {
        try {
            Expand(c.stream);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ECorruptFile& e) {
            // The message is compared too, so each kind of damage must be reported with the same
            // text.
            EXPECT_EQ(e.Message(), "Compressed file is corrupt") << c.what;
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.what << ": " << e.what();
        }
    }
}

TEST(LHA, LhasaExtractsOurStream)
{
    TempDir dir;
    const struct {
        const char* name;
        std::string data;
    } cases[] = {
        {"empty.bin", ""},
        {"small.txt", "Hello, hello, hello world!\n"},
        {"equal.bin", std::string(300, 'A')},
        {"random.bin", RandomBytes(70000, 21)},
        {"text.txt", TextLike(250000, 22)},
        {"zeros.bin", std::string(600000, '\0')},
    };
    for (const auto& c : cases) {
        const std::string archive = dir.File(std::string(c.name) + ".lzh");
        WriteFile(archive, WrapInArchive(c.name, c.data, Compress(c.data)));
        const std::string out = dir.File("out");
        // The tool decodes the member and compares it with the stored CRC, so a wrong bit stream
        // shows here before the extracted file is compared.
        ASSERT_EQ(Shell("lhasa tq '" + archive + "'"), 0) << c.name << ": archive test failed";
        ASSERT_EQ(Shell("lhasa xqfw='" + out + "' '" + archive + "'"), 0) << c.name;
        EXPECT_EQ(ReadFile(out + "/" + c.name), c.data) << c.name;
    }
}

TEST(LHA, ExpandsWhatJlhaPacked)
{
    TempDir dir;
    const struct {
        const char* name;
        std::string data;
    } cases[] = {
        {"small.txt", "abcabcabcabcabc hello hello hello\n"},
        {"text.txt", TextLike(300000, 31)},
        {"zeros.bin", std::string(200000, '\0')},
        {"mixed.bin", TextLike(30000, 32) + RandomBytes(5000, 33) + TextLike(30000, 34)},
    };
    for (const auto& c : cases) {
        WriteFile(dir.File(c.name), c.data);
        const std::string archive = std::string(c.name) + ".lzh";
        // Running inside the directory lets the archive and its member be named without a path.
        ASSERT_EQ(Shell("cd '" + dir.Path() + "' && jlha aq '" + archive + "' '" + c.name + "'"), 0) << c.name;
        const Member m = FirstMember(ReadFile(dir.File(archive)));
        // A packer may store data uncompressed under another method, and those bits would mean
        // nothing to Expand.
        ASSERT_EQ(m.method, "-lh5-") << c.name;
        ASSERT_EQ(m.originalSize, c.data.size()) << c.name;
        // The archive's bits have no length prefix, so it is rebuilt from the original size in the
        // header.
        EXPECT_EQ(Expand(LengthPrefix(static_cast<std::int32_t>(m.originalSize)) + m.bits), c.data) << c.name;
    }
}

} // namespace lha_test
