#include "common/codecs/drovakstream.h"

#include "common/codecs/blowfish.h"
#include "common/codecs/lha.h"
#include "platform/core/exceptions.h"
#include "platform/core/streams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace drovakstream_test {

namespace {

std::string RandomBytes(std::size_t n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(rng());
    return s;
}

void Add(TDrovakStream& c, const std::string& name, const std::string& data)
{
    TStringStream s(data);
    c.AddStream(name, &s);
}

std::string Get(const TDrovakStream& c, const std::string& name)
{
    TStringStream s;
    c.GetStream(name, &s);
    return s.DataString();
}

std::string Save(TDrovakStream& c)
{
    TStringStream s;
    c.SaveToStream(&s);
    return s.DataString();
}

std::string Body(TDrovakStream& c)
{
    TStringStream s;
    c.SaveToStreamNor(&s);
    return s.DataString();
}

void Load(TDrovakStream& c, const std::string& file)
{
    TStringStream s(file);
    c.LoadFromStream(&s);
}

std::string Hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

std::string FromHex(const std::string& hex)
{
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// The contents used by the round trips: an empty sub-stream, binary data, repetitive data and
// a name that is not ASCII.
const std::vector<std::pair<std::string, std::string>> kContents = {
    {"Empty", ""},
    {"binary", RandomBytes(20000, 4)},
    {"Orders", std::string(5000, 'o') + "end"},
    {"帳號", "account list"},
};

void Fill(TDrovakStream& c)
{
    for (const auto& [name, data] : kContents)
        Add(c, name, data);
}

// Snapshot of what a load may change.
struct State {
    std::string body;
    bool compressed, encrypted;
    std::string key;
    bool operator==(const State&) const = default;
};

State Snapshot(TDrovakStream& c)
{
    return {Body(c), c.Compressed(), c.Encrypted(), c.Key()};
}

} // namespace

TEST(DrovakStream, RoundTripsWithEveryFlagCombination)
{
    for (bool compressed : {false, true}) {
        for (bool encrypted : {false, true}) {
            for (const std::string key : {"", "secret key"}) {
                TDrovakStream out;
                out.SetCompressed(compressed);
                out.SetEncrypted(encrypted);
                out.SetKey(key);
                Fill(out);
                const std::string file = Save(out);
                const bool enciphered = encrypted && !key.empty();
                const std::string what = std::string(compressed ? "compressed" : "stored") +
                    (encrypted ? ", encrypted" : "") + ", key '" + key + "'";
                ASSERT_GE(file.size(), 2u);
                EXPECT_EQ(file[0], compressed ? '&' : ' ') << what;
                EXPECT_EQ(file[1], enciphered ? '*' : ' ') << what;

                TDrovakStream in;
                in.SetCompressed(!compressed);
                in.SetEncrypted(!enciphered);
                in.SetKey(key);
                Load(in, file);
                for (const auto& [name, data] : kContents)
                    EXPECT_EQ(Get(in, name), data) << what << ": " << name;
                EXPECT_EQ(Body(in), Body(out)) << what;
                EXPECT_EQ(in.Compressed(), compressed) << what;
                EXPECT_EQ(in.Encrypted(), enciphered) << what;
                EXPECT_EQ(in.Key(), key) << what;
            }
        }
    }
}

TEST(DrovakStream, GoldenBytesOfStoredClearContainer)
{
    TDrovakStream c;
    c.SetCompressed(false);
    Add(c, "b", "xyz");
    Add(c, "A", "");
    const std::string expected = FromHex("2020" // stored, clear
                                         "0102030405060708" // signature
                                         "02000000" // two sub-streams, in name order
                                         "0100"
                                         "41"
                                         "00000000" // "A", no data
                                         "0100"
                                         "62"
                                         "03000000"
                                         "78797a"); // "b", "xyz"
    EXPECT_EQ(Hex(Save(c)), Hex(expected));

    // Read back from a file, and the new container's defaults.
    TDrovakStream fresh;
    EXPECT_TRUE(fresh.Compressed());
    EXPECT_FALSE(fresh.Encrypted());
    EXPECT_EQ(fresh.Key(), "");
    const auto path = std::filesystem::temp_directory_path() / ("drovak_golden_" + std::to_string(::getpid()) + ".dat");
    std::ofstream(path, std::ios::binary).write(expected.data(), expected.size());
    fresh.LoadFromFile(path.string());
    std::filesystem::remove(path);
    EXPECT_FALSE(fresh.Compressed());
    EXPECT_EQ(Get(fresh, "b"), "xyz");
    EXPECT_EQ(Get(fresh, "a"), "");
}

TEST(DrovakStream, NewContainerSavesCompressedEmptyBody)
{
    TDrovakStream c;
    const std::string file = Save(c);
    TStringStream body(FromHex("0102030405060708"
                               "00000000")),
        packed;
    LHACompress(&body, &packed);
    EXPECT_EQ(Hex(file), Hex("& " + packed.DataString()));

    // Encrypted without a key saves clear.
    c.SetEncrypted(true);
    EXPECT_EQ(Save(c)[1], ' ');
}

TEST(DrovakStream, SubStreamsByName)
{
    TDrovakStream c;
    TStringStream source("0123456789");
    source.SetPosition(5);
    c.AddStream("ABC", &source); // copies from the start, whatever the position
    Add(c, "abc", "other"); // the held name wins
    Add(c, "", "ignored");
    c.AddStream("null", nullptr);
    Add(c, "Zeta", "z");
    Add(c, "alpha", "a");
    EXPECT_EQ(Get(c, "Abc"), "0123456789");
    EXPECT_EQ(Get(c, "null"), "");

    // Sub-streams are listed in case-insensitive order.
    const std::string body = Body(c);
    EXPECT_LT(body.find("ABC"), body.find("alpha"));
    EXPECT_LT(body.find("alpha"), body.find("Zeta"));
    EXPECT_EQ(body.find("ignored"), std::string::npos);

    // GetStream writes at the target's position and rewinds it; an unknown name writes
    // nothing but still rewinds; an empty name does nothing.
    TStringStream target("head:");
    target.Seek(0, soFromEnd);
    c.GetStream("zeta", &target);
    EXPECT_EQ(target.DataString(), "head:z");
    EXPECT_EQ(target.Position(), 0);
    target.Seek(0, soFromEnd);
    c.GetStream("missing", &target);
    EXPECT_EQ(target.DataString(), "head:z");
    EXPECT_EQ(target.Position(), 0);
    target.Seek(0, soFromEnd);
    c.GetStream("", &target);
    EXPECT_EQ(target.Position(), 6);

    c.RemoveStream("ZETA");
    c.RemoveStream("missing");
    EXPECT_EQ(Get(c, "Zeta"), "");
    EXPECT_EQ(Body(c).find("Zeta"), std::string::npos);
    c.ClearStreams();
    EXPECT_EQ(Hex(Body(c)), "010203040506070800000000");

    // A name too long for its 16-bit length is refused rather than written wrongly.
    TStringStream data("x");
    EXPECT_THROW(c.AddStream(std::string(65536, 'n'), &data), EStreamError);
    c.AddStream(std::string(65535, 'n'), &data);
    TDrovakStream back;
    Load(back, Save(c));
    EXPECT_EQ(Get(back, std::string(65535, 'N')), "x");
}

TEST(DrovakStream, KeysOnLoad)
{
    TDrovakStream out;
    out.SetEncrypted(true);
    out.SetKey("right");
    Add(out, "s", "data");
    const std::string file = Save(out);

    // The asked key wins over Key and becomes Key.
    TDrovakStream in;
    in.SetKey("wrong");
    int asked = 0;
    in.OnAskForKey = [&](TDrovakStream* sender) {
        EXPECT_EQ(sender, &in);
        ++asked;
        return std::string("right");
    };
    Load(in, file);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(in.Key(), "right");
    EXPECT_EQ(Get(in, "s"), "data");
    Load(in, file);
    EXPECT_EQ(asked, 2); // asked on every enciphered load

    // A clear file does not ask.
    out.SetEncrypted(false);
    Load(in, Save(out));
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(in.Encrypted());
}

TEST(DrovakStream, WeakOrOverlongKeyRefusedOnSave)
{
    for (const std::string& key : {std::string("key2031"), std::string(256, 'k')}) {
        TDrovakStream c;
        c.SetEncrypted(true);
        c.SetKey(key);
        Add(c, "s", "body that must not be stored in the clear");
        TStringStream target("old");
        EXPECT_THROW(c.SaveToStream(&target), ECipherKeyError) << key.size();
        EXPECT_EQ(target.DataString(), "old");
    }

    // Files saved before weak keys were refused hold a clear body under the cipher mark; they
    // still load with that key.
    TDrovakStream clear;
    clear.SetCompressed(false);
    Add(clear, "s", "legacy");
    const std::string legacy = " *" + Save(clear).substr(2);
    TDrovakStream in;
    in.SetKey("key2031");
    Load(in, legacy);
    EXPECT_EQ(Get(in, "s"), "legacy");
    EXPECT_TRUE(in.Encrypted());
}

TEST(DrovakStream, BadFilesRaiseAndLeaveContainerAsItWas)
{
    const auto saved = [](bool compressed, bool encrypted) {
        TDrovakStream c;
        c.SetCompressed(compressed);
        c.SetEncrypted(encrypted);
        c.SetKey("k3y");
        Fill(c);
        return Save(c);
    };
    const std::string stored = saved(false, false), packed = saved(true, false), sealed = saved(false, true),
                      both = saved(true, true);
    const std::string storedBody = stored.substr(2);
    // The first sub-stream in name order is "binary"; its data length follows its name.
    const std::size_t firstLength = 12 + 2 + std::string("binary").size();
    ASSERT_EQ(storedBody.substr(14, 6), "binary");
    auto withBody = [](const std::string& body) { return "  " + body; };
    auto patched = [](std::string s, std::size_t at, const std::string& bytes) {
        return s.replace(at, bytes.size(), bytes);
    };

    struct Case {
        std::string what;
        std::string file;
        std::string key;
    };
    std::vector<Case> cases = {
        {"empty file", "", "k3y"},
        {"markers only", "  ", "k3y"},
        {"one byte", "&", "k3y"},
        {"bad signature", patched(stored, 2, "\x09"), "k3y"},
        {"compressed marker over a stored body", "& " + storedBody, "k3y"},
        {"negative count", withBody(patched(storedBody, 8, "\xff\xff\xff\xff")), "k3y"},
        {"count larger than the body", withBody(patched(storedBody, 8, "\x05")), "k3y"},
        {"data length past the end", withBody(patched(storedBody, firstLength, std::string("\0\0\0\x10", 4))), "k3y"},
        {"negative data length", withBody(patched(storedBody, firstLength, "\xf0\xff\xff\xff")), "k3y"},
        {"name past the end", withBody(storedBody.substr(0, 14)), "k3y"},
        {"wrong key, stored", sealed, "wrong"},
        {"wrong key, compressed", both, "wrong"},
        {"empty key", both, ""},
        {"over-long key", both, std::string(256, 'k')},
        {"enciphered payload not whole blocks", sealed.substr(0, sealed.size() - 3), "k3y"},
        {"compressed stream broken", patched(packed, 6, "\xff\xff\xff"), "k3y"},
    };
    // Every cut of each kind of file (a compressed stream may end in one byte of pure
    // padding, so those keep two bytes back).
    for (const auto& [name, file, keep] :
         {std::tuple{"stored", stored, 1u}, std::tuple{"compressed", packed, 2u}, std::tuple{"enciphered", sealed, 1u},
          std::tuple{"compressed, enciphered", both, 1u}}) {
        for (std::size_t n = 2; n + keep <= file.size(); n += (file.size() > 4000 ? 97 : 1))
            cases.push_back({std::string("truncated ") + name + " to " + std::to_string(n), file.substr(0, n), "k3y"});
    }

    for (const auto& c : cases) {
        TDrovakStream container;
        container.SetCompressed(false);
        container.SetEncrypted(true);
        container.SetKey(c.key);
        Add(container, "keep", "me");
        int told = 0;
        container.OnCorrupt = [&](TDrovakStream* sender) {
            EXPECT_EQ(sender, &container);
            ++told;
        };
        const State before = Snapshot(container);
        try {
            Load(container, c.file);
            ADD_FAILURE() << c.what << ": loaded";
        } catch (const ECorruptFile& e) {
            EXPECT_EQ(e.Message(), "File is corrupt.") << c.what;
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.what << ": " << e.what();
        }
        EXPECT_EQ(told, 1) << c.what;
        EXPECT_TRUE(Snapshot(container) == before) << c.what;
    }
}

TEST(DrovakStream, LoadFromStreamNorIsAllOrNothing)
{
    TDrovakStream source;
    Fill(source);
    const std::string body = Body(source);

    TDrovakStream c;
    Add(c, "keep", "me");
    const std::string before = Body(c);
    TStringStream cut(body.substr(0, body.size() - 1));
    EXPECT_THROW(c.LoadFromStreamNor(&cut), ECorruptFile);
    EXPECT_EQ(Body(c), before);

    TStringStream whole(body);
    c.LoadFromStreamNor(&whole);
    EXPECT_EQ(Body(c), body);
}

TEST(DrovakStream, CompressAndDecompressStream)
{
    EXPECT_FALSE(CompressStream(nullptr, nullptr));
    TStringStream any;
    EXPECT_FALSE(CompressStream(&any, nullptr));
    EXPECT_FALSE(DecompressStream(nullptr, &any));

    const std::string data = RandomBytes(3000, 8) + std::string(3000, 'r');
    TStringStream source(data), packed("prefix");
    source.SetPosition(100);
    packed.Seek(0, soFromEnd);
    ASSERT_TRUE(CompressStream(&source, &packed));
    const std::string file = packed.DataString().substr(6);
    EXPECT_EQ(file.substr(0, 2), "& ");
    EXPECT_LT(file.size(), data.size());

    TStringStream in(file), out;
    ASSERT_TRUE(DecompressStream(&in, &out));
    EXPECT_EQ(out.DataString(), data);
    EXPECT_EQ(out.Position(), 0);

    TStringStream bad("not a container at all"), target;
    EXPECT_THROW(DecompressStream(&bad, &target), ECorruptFile);
}

TEST(DrovakStream, FilesAndTheirErrors)
{
    const auto dir = std::filesystem::temp_directory_path() / ("drovak_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "store.dat").string();

    TDrovakStream c;
    c.SetEncrypted(true);
    c.SetKey("file key");
    Fill(c);
    c.SaveToFile(path);
    TDrovakStream back;
    back.SetKey("file key");
    back.LoadFromFile(path);
    EXPECT_EQ(Body(back), Body(c));

    // A failed save leaves the old file as it was.
    std::ifstream f(path, std::ios::binary);
    const std::string old{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    c.SetKey("key2031");
    EXPECT_THROW(c.SaveToFile(path), ECipherKeyError);
    std::ifstream g(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(g), std::istreambuf_iterator<char>()), old);

    EXPECT_THROW(back.LoadFromFile((dir / "missing.dat").string()), EFOpenError);
    std::filesystem::remove_all(dir);
}

} // namespace drovakstream_test
