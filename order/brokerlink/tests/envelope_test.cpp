/*
 * Checks the envelope code from both sides: BuildEnvelope's bytes are compared with fields written
 * out by hand, and TParseFix is fed hand-made bytes that arrive whole, split or damaged. Inbound
 * makes those bytes without the builder, so an error shared by builder and scanner can't hide in
 * them; the last test then joins the two. A scanner keeps unfinished input between TakeOutFIX
 * calls and hands each body it finds to Collect, which files it in a Collected. The callback has
 * to be set before the first bytes go in, and results can be checked as soon as TakeOutFIX
 * returns.
 */
#include "order/brokerlink/envelope.h"

#include "common/codecs/encodetext.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace envelope_test {

namespace {

using orderwire::TParseFix;

// The two vectors run in parallel: types[i] is the message type of the envelope that carried
// bodies[i].
struct Collected {
    std::vector<std::string> bodies;
    std::vector<char> types;
};

// The context is the Collected given to SetBodyCallback. The body is copied by its length, not up
// to a NUL, and the type is asked of the scanner here, while the envelope being reported is still
// its current one.
void Collect(void* context, TParseFix* scanner, char* body, int length)
{
    auto* c = static_cast<Collected*>(context);
    c->bodies.emplace_back(body, static_cast<std::size_t>(length));
    c->types.push_back(scanner->MessageType());
}

// An inbound envelope as the server writes it (type and 347 chosen by the test).
std::string Inbound(const std::string& body, char type = 'B', const char* id = "KVT0002")
{
    std::string scrambled = body;
    // Only KVT0002 marks a scrambled body; under another id the body goes in plain. Scrambling
    // keeps the length, so tag 354 can be written from the unscrambled body.
    if (std::string(id) == "KVT0002")
        scrambled = EncodeText(scrambled, 0, 0, 0);
    char head[128];
    // Tag 9 is left at 00000 in each envelope made here, so the tests that expect a body back also
    // rely on the scanner not holding tag 9 against the real length.
    std::snprintf(head, sizeof head,
                  "8=FIX4.3,9=%05zu,35=%c,34=1,49=KVTR,52=093015,347=%s,354=%05zu,355=", std::size_t(0), type, id,
                  body.size());
    std::string e = head + scrambled + ",";
    // The sum takes in the comma that closes the body, so it has to run after that comma is
    // appended and before the "10=" tail. Bytes are added as unsigned char, as a signed char would
    // subtract those above 0x7F.
    unsigned sum = 0;
    for (unsigned char ch : e)
        sum += ch;
    char tail[16];
    std::snprintf(tail, sizeof tail, "10=%03u,", sum & 0xFF);
    return e + tail;
}

// The sizes follow from each other: the 31-byte body plus the 8 bytes of "94=AKVT;" gives 39 for
// tag 354. The overhead of 79 is the 71-byte header, the comma behind the body and the 7 bytes of
// "10=nnn,", so the total is 79 + 39 = 118.
TEST(Envelope, LogoutBodyGivesTheWorkedExample)
{
    const std::string body = "1=9;2=11;4=9999;5=0000001;48=S;";
    ASSERT_EQ(body.size(), 31u);
    std::string e;
    orderwire::BuildEnvelope(e, body, "KVT0002", "093015");

    ASSERT_EQ(e.size(), 118u);
    EXPECT_EQ(e.substr(0, 71), "8=FIX4.3,9=00118,35=B,34=1,49=KVTR,52=093015,347=KVT0002,354=00039,355=");
    EXPECT_EQ(orderwire::EnvelopeOverhead("KVT0002"), 79u);
    // The scrambled body restores to the body with the source mark.
    std::string scrambled = e.substr(71, 39);
    EXPECT_NE(scrambled, body + "94=AKVT;");
    // A third argument of 1 restores what 0 scrambled.
    EXPECT_EQ(EncodeText(scrambled, 0, 1, 0), body + "94=AKVT;");
    EXPECT_EQ(e.substr(110, 4), ",10=");
    // The checksum is the byte sum of the first 111 bytes modulo 256.
    unsigned sum = 0;
    // Bytes 0 to 110 are the header (71), the body (39) and its comma; "10=" starts at 111 and its
    // digits at 114.
    for (int i = 0; i < 111; ++i)
        sum += static_cast<unsigned char>(e[i]);
    char want[8];
    std::snprintf(want, sizeof want, "%03u,", sum % 256);
    EXPECT_EQ(e.substr(114), want);
}

TEST(Envelope, SourceMarkSignatureBlockAndUnscrambledIds)
{
    std::string e;
    // A body that sets tag 94 itself keeps it and gets no second one.
    orderwire::BuildEnvelope(e, "1=12;2=1;94=HCND;", "NONE", "101010");
    EXPECT_NE(e.find(",355=1=12;2=1;94=HCND;,10="), std::string::npos);
    EXPECT_EQ(e.find("AKVT"), std::string::npos);
    // 17 is the length of the body alone: with no mark added and no signature block, nothing else
    // may add to the overhead.
    EXPECT_EQ(e.size(), orderwire::EnvelopeOverhead("NONE") + 17);

    orderwire::TSignatureBlock sig;
    sig.Signature = "SIGN";
    sig.CertText = "CERT";
    sig.FieldNames = "4|5";
    orderwire::BuildEnvelope(e, "1=1;2=1;", "NONE", "101010", &sig);
    // Tag 93 holds the length of the signature, 4 for "SIGN". CaCode and SentCopy are not set, so
    // 6001 and 6002 are left out altogether, not written empty.
    EXPECT_NE(e.find(",93=4,89=SIGN,88=CERT,6004=4|5,10="), std::string::npos);
    char total[8];
    std::snprintf(total, sizeof total, "%05zu", e.size());
    // The total starts at offset 11, behind "8=FIX4.3,9=", and has to count the signature block
    // too.
    EXPECT_EQ(e.substr(11, 5), total);
}

TEST(Envelope, SourceMarkFoundAtEveryPlace)
{
    // ";94=" at every place of bodies up to 80 bytes (the search takes 16 places at a time), and
    // texts that come close without holding it.
    for (std::size_t n = 0; n <= 80; ++n) {
        // The filler is itself a byte of the searched text, so single-byte matches turn up
        // everywhere and only the full four bytes may count.
        const std::string filler(n, '9');
        EXPECT_TRUE(orderwire::NeedsSourceMark(filler)) << n;
        for (std::size_t at = 0; at + 4 <= n; ++at) {
            std::string body = filler;
            body.replace(at, 4, ";94=");
            EXPECT_FALSE(orderwire::NeedsSourceMark(body)) << n << " at " << at;
            // The near misses go wrong at different bytes: the last, the first, the second, the
            // third and fourth, and the right text without its semicolon. A search that skips one
            // of the four comparisons fails on one of them.
            for (const char* near : {";94;", ":94=", ";84=", ";9 4", "94=="}) {
                body = filler;
                body.replace(at, 4, near);
                EXPECT_TRUE(orderwire::NeedsSourceMark(body)) << n << " at " << at << " " << near;
            }
        }
    }
    EXPECT_TRUE(orderwire::NeedsSourceMark("94=AKVT;")); // at the start it has no ';' before it
    // The explicit length keeps the NUL inside the string; built from a plain C string the body
    // would end after "1=1" and hold no tag 94.
    EXPECT_FALSE(orderwire::NeedsSourceMark(std::string("1=1\0;94=X;", 11))); // past a NUL too
}

// Built envelopes match their fields written out one by one: the header with the time padded to
// six digits, the body with the source mark and scrambled up to its first NUL when the 347 value
// says so, the signature block and the byte sum of all that comes before "10=".
TEST(Envelope, BuiltEnvelopesMatchTheirFieldsWrittenOut)
{
    orderwire::TSignatureBlock full;
    full.Signature = "S1GN/+=";
    const std::string cert(700, 'C');
    full.CertText = cert.c_str();
    full.CaCode = "CA01";
    full.FieldNames = "4|5|13";
    full.SentCopy = "1=1;2=1;";
    orderwire::TSignatureBlock empty;
    empty.Signature = "";
    empty.CertText = "dropped: no signature";
    struct Case {
        std::string body;
        const char* id;
        const char* time;
        const orderwire::TSignatureBlock* signature;
    } cases[] = {
        {"1=1;2=1;13=2330;", "KVT0002", "093015", nullptr},
        {"1=1;2=1;94=HCND;13=2330;", "KVT0002", "93", &full},
        {std::string("1=1;2=1;13=\0abc;", 17), "KVT0002", nullptr, nullptr},
        {"", nullptr, "1234567", &empty},
        {std::string(3000, 'q') + ";", "KVT0001", "000000", &full},
        {std::string(100000, 'w') + ";", "KVT0002", "235959", nullptr}, // lengths past five digits
    };
    for (const Case& c : cases) {
        std::string e;
        orderwire::BuildEnvelope(e, c.body, c.id, c.time, c.signature);

        const bool mark = c.body.find(";94=") == std::string::npos;
        std::string body = c.body + (mark ? "94=AKVT;" : "");
        const std::string id = c.id ? c.id : "";
        if (id == "KVT0002") {
            // The mark is appended before the text is measured, so in the body with a NUL behind
            // "13=" only the first 11 bytes are scrambled, and the rest, mark included, stays
            // plain.
            const std::size_t text = std::strlen(body.c_str());
            body = EncodeText(body.substr(0, text), 0, 0, 0) + body.substr(text);
        }
        std::string signature;
        const orderwire::TSignatureBlock* s = c.signature;
        // An empty signature suppresses the whole block, even with a certificate text set.
        if (s && s->Signature && *s->Signature) {
            signature = "93=" + std::to_string(std::strlen(s->Signature)) + ",89=" + s->Signature + ",";
            // The order is part of the format being compared: 6002 comes last, behind 6004.
            for (const auto& [tag, text] : {std::pair<const char*, const char*>{"88", s->CertText},
                                            {"6001", s->CaCode},
                                            {"6004", s->FieldNames},
                                            {"6002", s->SentCopy}})
                if (text && *text)
                    signature += std::string(tag) + "=" + text + ",";
        }
        // Longer times are cut and shorter ones filled with zeros on the right: "1234567" gives
        // 123456, "93" gives 930000 and null gives 000000.
        std::string time = c.time ? std::string(c.time).substr(0, 6) : "";
        time.resize(6, '0');
        const std::size_t total = orderwire::EnvelopeOverhead(id.c_str()) + body.size() + signature.size();
        char number[16];
        std::string want = "8=FIX4.3,9=";
        std::snprintf(number, sizeof number, "%05zu", total);
        want += number;
        want += ",35=B,34=1,49=KVTR,52=" + time + ",347=" + id + ",354=";
        std::snprintf(number, sizeof number, "%05zu", body.size());
        want += number;
        want += ",355=" + body + "," + signature;
        unsigned sum = 0;
        for (unsigned char ch : want)
            sum += ch;
        std::snprintf(number, sizeof number, "10=%03u,", sum % 256);
        want += number;
        EXPECT_EQ(e, want) << c.body.substr(0, 40);
        // The overhead counts five digits for each length. The 100001-byte body makes 100009 with
        // its mark and a total of 100088; both numbers print with six digits, so that envelope is
        // two bytes longer than total and only the comparison with want applies.
        if (total < 100000) {
            EXPECT_EQ(e.size(), total);
        }
    }
}

// Tags must match whole: 2=11 is not 2=1, 21=9 is not 1=9, and 147 is not masked as 47. Each
// password character becomes one asterisk, so the length stays, and a last field without its
// semicolon is masked too.
TEST(Envelope, MaskedLoginCopies)
{
    EXPECT_TRUE(orderwire::IsLoginBody("1=9;2=1;28=A1;47=secret;"));
    EXPECT_FALSE(orderwire::IsLoginBody("1=9;2=11;"));
    EXPECT_FALSE(orderwire::IsLoginBody("21=9;12=1;"));
    EXPECT_EQ(orderwire::MaskPassword("1=9;2=1;47=secret;147=x;47=ab"), "1=9;2=1;47=******;147=x;47=**");
    EXPECT_EQ(orderwire::MaskPassword("47=;"), "47=;");
}

// The 2-5 body with 13=2330 is the base case, left out at type B, logType 0 on a socket; type H or
// logType 1 alone gets it logged. The 13-2 body stays out even at logType 1, while 13-1 and 13-3
// are logged at 0.
TEST(Envelope, ReceiveLogRules)
{
    struct Case {
        const char* body;
        char type;
        int logType;
        bool socket;
        bool logged;
    } cases[] = {
        {"1=13;2=2;26=xx;", 'B', 1, true, false}, {"1=13;2=1;", 'B', 0, true, true},
        {"1=13;2=3;", 'B', 0, true, true},        {"1=2;2=5;13=2330;", 'B', 0, true, false},
        {"1=2;2=5;59=1;", 'B', 0, true, true},    {"1=2;2=5;13=2330;", 'B', 1, true, true},
        {"1=2;2=5;13=2330;", 'H', 0, true, true}, {"1=2;2=5;13=2330;", 'B', 0, false, false},
        {"1=1;2=1;", 'B', 0, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orderwire::ShouldLogReceivedBody(c.body, c.type, c.logType, c.socket), c.logged) << c.body;
}

TEST(Envelope, ScannerChunkings)
{
    const std::string a = Inbound("1=1;2=1;13=2330;");
    const std::string b = Inbound("1=8;2=8;19=20231103;20=93015;", 'H');
    // The damaged inputs test where the scan resumes. In "stray eight" the real start follows a
    // false "8=" directly, and in "partial then fresh" a new start arrives while an envelope is
    // still open: the open one is given up and the new one taken whole.
    struct Case {
        const char* name;
        std::vector<std::string> chunks;
        std::vector<std::string> bodies;
    } cases[] = {
        {"two in one read", {a + b}, {"1=1;2=1;13=2330;", "1=8;2=8;19=20231103;20=93015;"}},
        {"one over three reads", {a.substr(0, 5), a.substr(5, 60), a.substr(65)}, {"1=1;2=1;13=2330;"}},
        {"stray bytes first", {"\x01z" + a}, {"1=1;2=1;13=2330;"}},
        {"stray eight", {"8=8" + a}, {"1=1;2=1;13=2330;"}},
        {"wrong version", {"8=FIX4.4" + a.substr(8) + a}, {"1=1;2=1;13=2330;"}},
        {"partial then fresh", {a.substr(0, 40), a}, {"1=1;2=1;13=2330;"}},
    };
    // Each case gets its own scanner, so bytes left from one can't complete or spoil an envelope
    // of the next.
    for (const Case& c : cases) {
        Collected got;
        TParseFix scanner;
        scanner.SetBodyCallback(&Collect, &got);
        for (const std::string& chunk : c.chunks)
            scanner.TakeOutFIX(chunk.data(), chunk.size());
        EXPECT_EQ(got.bodies, c.bodies) << c.name;
    }

    // Byte by byte gives the same.
    Collected got;
    TParseFix scanner;
    scanner.SetBodyCallback(&Collect, &got);
    const std::string both = a + b;
    for (char ch : both)
        scanner.TakeOutFIX(&ch, 1);
    ASSERT_EQ(got.bodies.size(), 2u);
    EXPECT_EQ(got.types, (std::vector<char>{'B', 'H'}));
}

// One scanner serves all the steps in turn, so each step also shows that the damage before it left
// nothing behind; only the collected bodies are cleared between them.
TEST(Envelope, ScannerBoundsAndPassThrough)
{
    // Another 347 value passes the body as received.
    Collected got;
    TParseFix scanner;
    scanner.SetBodyCallback(&Collect, &got);
    const std::string plain = Inbound("1=2;2=9;", 'B', "KVT0001");
    scanner.TakeOutFIX(plain.data(), plain.size());
    ASSERT_EQ(got.bodies.size(), 1u);
    EXPECT_EQ(got.bodies[0], "1=2;2=9;");
    EXPECT_STREQ(scanner.EncodingId(), "KVT0001");

    // A body length beyond the envelope drops it; the next one is still taken.
    got.bodies.clear();
    std::string lying = Inbound("1=2;2=9;");
    // The body is 8 bytes long and now claims 900, far more than the envelope holds.
    lying.replace(lying.find("354=00008"), 9, "354=00900");
    const std::string next = Inbound("1=2;2=30;");
    scanner.TakeOutFIX(lying.data(), lying.size());
    scanner.TakeOutFIX(next.data(), next.size());
    EXPECT_EQ(got.bodies, (std::vector<std::string>{"1=2;2=30;"}));
    EXPECT_EQ(scanner.DroppedEnvelopes(), 1u);

    // More than the buffer without an end: dropped, and the scan recovers.
    got.bodies.clear();
    std::string flood = "8=FIX4.3," + std::string(5000, 'x');
    scanner.TakeOutFIX(flood.data(), flood.size());
    scanner.TakeOutFIX(next.data(), next.size());
    EXPECT_EQ(got.bodies, (std::vector<std::string>{"1=2;2=30;"}));

    // No tag 355: nothing is passed on.
    got.bodies.clear();
    const std::string headless = "8=FIX4.3,9=00030,35=B,10=000,";
    scanner.TakeOutFIX(headless.data(), headless.size());
    EXPECT_TRUE(got.bodies.empty());
}

TEST(Envelope, BuiltEnvelopesScanBackToTheirBodies)
{
    // Every position of texts that mix alphabet characters and others survives the trip.
    const std::string bodies[] = {
        "1=9;2=11;4=9999;5=0000001;48=S;",
        "1=1;2=1;13=\xa5\x78\xbf\x6e;16=12.50;99=~!@#$%^&*()_+{}|:<>?;",
        std::string(1500, 'A').append(";"),
    };
    for (const std::string& body : bodies) {
        std::string e;
        orderwire::BuildEnvelope(e, body, "KVT0002", "235959");
        Collected got;
        TParseFix scanner;
        scanner.SetBodyCallback(&Collect, &got);
        scanner.TakeOutFIX(e.data(), e.size());
        ASSERT_EQ(got.bodies.size(), 1u);
        // None of the bodies sets tag 94, so each comes back with the mark the builder added.
        EXPECT_EQ(got.bodies[0], body + "94=AKVT;");
    }
}

} // namespace

} // namespace envelope_test
