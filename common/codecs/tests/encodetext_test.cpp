// The text scrambler: restore undoes scramble at every position, for both alphabets and any
// key; characters outside the alphabet (commas, Big5 bytes) pass unchanged; the default tables
// are pinned by a worked vector, and invalid tables are refused. The exact output for a spread
// of texts, keys, offsets and alphabets is pinned byte for byte (the servers must keep
// understanding us), and changing the tables while other threads scramble is safe.
#include "common/codecs/encodetext.h"

#include "platform/core/meminifile.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace encodetext_test {

namespace {

// Restores the defaults after a test that installs other tables.
struct DefaultTablesGuard {
    ~DefaultTablesGuard() { SetEncodeTextTables(DefaultEncodeTextTables()); }
};

// 0: the defaults; 1: another alphabet 1; 2: other alphabets holding the field separators, and
// offsets at the ends of int; 3 and 4: default alphabets with other (extreme, negative) offsets.
TEncodeTextTables TablesFor(int which)
{
    TEncodeTextTables t = DefaultEncodeTextTables();
    switch (which) {
    case 1:
        std::memset(t.Alphabets[1], 0, EncodeTextRowSize);
        std::strcpy(t.Alphabets[1], "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.@=");
        t.Offset1 = 1;
        t.Offset2 = 66;
        break;
    case 2:
        std::memset(t.Alphabets, 0, sizeof t.Alphabets);
        for (int i = 0; i < EncodeTextAlphabetLength; ++i) {
            t.Alphabets[0][i] = static_cast<char>(0x21 + i); // '!' .. 'c'
            t.Alphabets[1][i] = static_cast<char>(0x7E - i); // '~' down to '<'
        }
        t.Offset1 = INT_MAX;
        t.Offset2 = -INT_MAX;
        break;
    case 3:
        t.Offset1 = 50;
        t.Offset2 = INT_MIN;
        break;
    case 4:
        t.Offset1 = -100;
        t.Offset2 = 100;
        break;
    }
    return t;
}

std::string AllBytes()
{
    std::string s;
    for (int c = 1; c < 256; ++c)
        s += static_cast<char>(c);
    return s;
}

} // namespace

TEST(EncodeText, WorkedVectorOfTheDefaultTables)
{
    // 'A' (10) + (5 + 0) + 67 + 17 -> 32 'W'; '1' (1) + 6 -> 24 'O'; ',' is no alphabet
    // character; 'b' (37) + (5 + 9) -> 1 '1'.
    char text[] = "A1,b";
    EXPECT_EQ(EncodeText(text, 0, 0, 5), text);
    EXPECT_STREQ(text, "WO,1");
    EXPECT_STREQ(EncodeText(text, 0, 1, 5), "A1,b");
}

TEST(EncodeText, ExactOutputIsPinned)
{
    DefaultTablesGuard guard;
    struct Case {
        int tables, alphabet, direction, key;
        bool inPlace; // the NUL-terminated form on a buffer, else the std::string form
        std::string text, expected;
    };
    const Case cases[] = {
        {0, 0, 0, 5, false, std::string("A1,b", 4), std::string("WO,1", 4)},
        {0, 0, 0, 0, false, std::string("1=1;2=1;13=9999;14=0000001;15=S;16=2330;17=B;18=575.00;94=AKVT;", 63),
         std::string("IHM;Zfs;FYnDazL;6g5hFuWAve;A2r7;beXchns;AUc1;X.EmDh2fC;a8nfYUF;", 63)},
        {0, 0, 1, 0, false, std::string("1=1;2=1;13=9999;14=0000001;15=S;16=2330;17=B;18=575.00;94=AKVT;", 63),
         std::string("pml;aOF;sdG5nO.;_XyOqBZvAT;x8Cn;WdWXUOD;xpRL;aJpT1YxQt;n0Gk6Wh;", 63)},
        {0, 0, -4, 0, false, std::string("1=1;2=1;13=9999;14=0000001;15=S;16=2330;17=B;18=575.00;94=AKVT;", 63),
         std::string("pml;aOF;sdG5nO.;_XyOqBZvAT;x8Cn;WdWXUOD;xpRL;aJpT1YxQt;n0Gk6Wh;", 63)},
        {0, 1, 0, 1596899, false,
         std::string("user01,secret,2.1228,SW01,KVTR,dupfut=1,otc4=Y,bhno=,pswdln=6,rlot=1,", 69),
         std::string("FBugCE,XvQXG@,7Uiz4e,kbU-,dZPV,kZPxZn=B,hObMmI,pTyrO,na9OfNB3,Hg=KYP,", 69)},
        {0, 1, 1, 1596899, false,
         std::string("user01,secret,2.1228,SW01,KVTR,dupfut=1,otc4=Y,bhno=,pswdln=6,rlot=1,", 69),
         std::string("EKGFWm,nZsHud,bXdqTI,0a.X,TACl,2J8VJW=e,_lWE6i,liXNb,G_3ndAFX,X972N3,", 69)},
        {0, 0, 0, -5, false, std::string("zZ9-_.@=\xA5x\xBF\xC5 \x80\xFF;,!~\"\\", 21),
         std::string("6mPGOYky\xA5I\xBF\xC5 \x80\xFF;,!~\"\\", 21)},
        {0, 1, 1, INT_MAX, false, std::string("zZ9-_.@=\xA5x\xBF\xC5 \x80\xFF;,!~\"\\", 21),
         std::string("=Zq@0vke\xA5Z\xBF\xC5 \x80\xFF;,!~\"\\", 21)},
        {0, 0, 0, INT_MIN, false, std::string("zZ9-_.@=\xA5x\xBF\xC5 \x80\xFF;,!~\"\\", 21),
         std::string("S3lcku1F\xA5"
                     "e\xBF\xC5 \x80\xFF;,!~\"\\",
                     21)},
        {0, 0, 0, 0, false, std::string("qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq", 70),
         std::string("236BIRcp=GZuCb.QvNwS0fH-gO8zndVPLJJLPVdnz8Og-Hf0SwNvQ.bCuZG=pcRIB63236", 70)},
        {0, 0, 1, 66, false, std::string("======================================================================", 70),
         std::string("onkfYPE1raH_eFtQ-TzOqBZvASiw3DLRVXXVRLD3wiSAvZBqOzT-QtFe_Har1EPYfknonk", 70)},
        {0, 2, 0, 1, false, std::string("abc", 3), std::string("abc", 3)},
        {0, -1, 1, 1, false, std::string("abc", 3), std::string("abc", 3)},
        {0, 0, 0, 3, true,
         std::string("ab=\x00"
                     "cd=",
                     7),
         std::string("uwN\x00"
                     "cd=",
                     7)},
        {0, 1, 1, 3, false,
         std::string("ab=\x00"
                     "cd=",
                     7),
         std::string("ton\x00"
                     "cd=",
                     7)},
        {1, 1, 0, 0, false, std::string("A", 1), std::string("B", 1)},
        {1, 1, 0, 67, false, std::string("1=1;2=1;13=9999;14=0000001;15=S;16=2330;17=B;18=575.00;94=AKVT;", 63),
         std::string("2B6;EZX;zDhxFe5;qL4MzZBuaJ;umlw;GJRHMSX;u=Wq;Ch@RxM1Kw;FshPIE4;", 63)},
        {1, 0, 1, 9, false, std::string("1=1;2=1;13=9999;14=0000001;15=S;16=2330;17=B;18=575.00;94=AKVT;", 63),
         std::string("wts;hVM;zkNCuV4;3e0VxIg.Ha;=FJu;dkdebVK;=wYS;hQwa8f=X-;u7NrDdo;", 63)},
        {2, 0, 0, 7, false, std::string("zZ9-_.@=\xA5x\xBF\xC5 \x80\xFF;,!~\"\\", 21),
         std::string("zP2+!<Yc\xA5x\xBF\xC5 \x80\xFFHX+~1O", 21)},
        {2, 1, 1, -7, false, std::string("zZ9-_.@=\xA5x\xBF\xC5 \x80\xFF;,!~\"\\", 21),
         std::string("aB9-V.KU\xA5m\xBF\xC5 \x80\xFF;,!Z\"A", 21)},
        {2, 0, 1, 0, false, std::string("1=1;2=1;13=9999;14=0000001;15=S;16=2330;17=B;18=575.00;94=AKVT;", 63),
         std::string("CN?D46b_F7.XA(P5O1Z(D^3I]-GK[*H607>1.(`aKC9,T4#Q-T2L*G*AS.E`7B4", 63)},
        {3, 0, 0, 12, false, std::string("user01,secret,2.1228,SW01,KVTR,dupfut=1,otc4=Y,bhno=,pswdln=6,rlot=1,", 69),
         std::string("podvBL,VWlEMy,xGpIrT,-gta,LI4x,v3_r36NX,butdsi,U.X=n,fH_L8wwo,6wss-_,", 69)},
        {3, 1, 1, 12, false, std::string("user01,secret,2.1228,SW01,KVTR,dupfut=1,otc4=Y,bhno=,pswdln=6,rlot=1,", 69),
         std::string("z=oHm2,e1YZwG,5gGAEd,9Mvg,E4lc,hTPxTmnk,QcmzrC,cCgJ5,oQFeG4Hg,guXhJF,", 69)},
        {4, 0, 0, -1, false, std::string("1=1;2=1;13=9999;14=0000001;15=S;16=2330;17=B;18=575.00;94=AKVT;", 63),
         std::string("YXc;pv3;Vo@TqAb;MwLxV5mQ6u;QI2N;runsx@3;QksH;nDU.TxIvS;qO@vokV;", 63)},
        {4, 0, 0, 2, false, AllBytes(),
         std::string(
             "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A"
             "\x1B\x1C\x1D\x1E\x1F "
             "!\"#$%&'()*+,Om/"
             "Y_RyS@bBsW:;<H>?otpnnptz2COcs5Pl4UwLrKuR0gJ[\\]^O`gZURQRUZgp-8NexDazLoElFqO@{|}~"
             "\x7F\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8D\x8E\x8F\x90\x91\x92\x93\x94\x95\x96\x97\x98"
             "\x99\x9A\x9B\x9C\x9D\x9E\x9F\xA0\xA1\xA2\xA3\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF\xB0\xB1\xB2"
             "\xB3\xB4\xB5\xB6\xB7\xB8\xB9\xBA\xBB\xBC\xBD\xBE\xBF\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC"
             "\xCD\xCE\xCF\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF\xE0\xE1\xE2\xE3\xE4\xE5\xE6"
             "\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF",
             255)},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(SetEncodeTextTables(TablesFor(c.tables)));
        std::string out = c.text;
        if (c.inPlace)
            EncodeText(out.data(), c.alphabet, c.direction, c.key);
        else
            out = EncodeText(c.text, c.alphabet, c.direction, c.key);
        EXPECT_EQ(out, c.expected) << "tables " << c.tables << " alphabet " << c.alphabet << " direction "
                                   << c.direction << " key " << c.key << " text " << c.text;
    }
}

// A digest over every byte value at 600 positions (the shift repeats every 67), for many keys,
// both forms, valid and invalid alphabet indexes and several directions.
TEST(EncodeText, ExactOutputOfASweepIsPinned)
{
    DefaultTablesGuard guard;
    const std::uint64_t expected[] = {0x1058CBAE9B0A9C1Aull, 0x8688053ECC7E38B7ull, 0xCF7AD017F6A49DA4ull,
                                      0x8A1D2C82FAC0C88Dull, 0xB82BDA9219ED95ABull};
    std::string text;
    while (text.size() < 600)
        text += AllBytes();
    text.resize(600);
    const int keys[] = {0, 1, 2, 66, 67, 68, -1, -66, -67, -68, 1596899, 123456789, INT_MAX, INT_MIN};
    for (int t = 0; t < 5; ++t) {
        ASSERT_TRUE(SetEncodeTextTables(TablesFor(t)));
        std::uint64_t h = 14695981039346656037ull; // FNV-1a
        const auto mix = [&h](const std::string& s) {
            for (unsigned char c : s) {
                h ^= c;
                h *= 1099511628211ull;
            }
        };
        for (int alphabet : {-1, 0, 1, 2})
            for (int direction : {0, 1, 2, -3})
                for (int key : keys) {
                    mix(EncodeText(text, alphabet, direction, key));
                    std::string buffer = text;
                    buffer[300] = '\0';
                    EncodeText(buffer.data(), alphabet, direction, key);
                    mix(buffer);
                }
        EXPECT_EQ(h, expected[t]) << "tables " << t;
    }
}

// The rule written out plainly: the shift at position i is key + i*i, plus Offset1 when
// scrambling, Offset2 minus that when restoring, modulo 67; only alphabet characters move, and
// the text ends at its first NUL.
std::string ReferenceShift(const std::string& text, const TEncodeTextTables& t, int alphabet, int direction, int key)
{
    std::string out = text;
    const char* row = t.Alphabets[alphabet];
    for (std::size_t i = 0; i < out.size() && out[i] != '\0'; ++i) {
        const char* at = std::strchr(row, out[i]);
        if (!at)
            continue;
        const std::int64_t square = static_cast<std::int64_t>(key) + static_cast<std::int64_t>(i * i);
        const std::int64_t shift = direction == 0 ? square + t.Offset1 : t.Offset2 - square;
        std::int64_t to = ((at - row) + shift) % EncodeTextAlphabetLength;
        if (to < 0)
            to += EncodeTextAlphabetLength;
        out[i] = row[to];
    }
    return out;
}

// Every length up to 300 and lengths about the multiples of 16, 32 and 67 up to 3000, of random
// texts mixing alphabet characters with other printable, control and high bytes (an embedded NUL
// in some), in both directions and alphabets, with the defaults, the tables at the printable
// range's ends and a random permutation installed. Each text sits in a buffer of its own size, so
// a read or write past its NUL shows under the address checker.
TEST(EncodeText, MatchesThePlainRuleAtEveryLength)
{
    DefaultTablesGuard guard;
    std::mt19937 random(20240611);
    TEncodeTextTables shuffled = DefaultEncodeTextTables();
    {
        std::string printable;
        for (int c = 0x21; c <= 0x7E; ++c)
            printable += static_cast<char>(c);
        for (int a = 0; a < 2; ++a) {
            std::shuffle(printable.begin(), printable.end(), random);
            std::memset(shuffled.Alphabets[a], 0, EncodeTextRowSize);
            std::memcpy(shuffled.Alphabets[a], printable.data(), EncodeTextAlphabetLength);
        }
        shuffled.Offset1 = 40;
        shuffled.Offset2 = 27 - 67 * 5;
    }
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 300; ++n)
        lengths.push_back(n);
    for (std::size_t n = 301; n <= 3000; ++n)
        if (n % 16 <= 1 || n % 16 == 15 || n % 67 <= 1 || n % 67 == 66)
            lengths.push_back(n);
    const auto randomText = [&random](std::size_t n, const char* row) {
        std::string text(n, ' ');
        for (char& c : text) {
            const unsigned pick = random() % 8;
            if (pick < 5)
                c = row[random() % EncodeTextAlphabetLength];
            else if (pick == 5)
                c = static_cast<char>(0x20 + random() % 0x60); // printable, in the alphabet or not
            else if (pick == 6)
                c = static_cast<char>(0x80 + random() % 0x80);
            else
                c = static_cast<char>(1 + random() % 0x1F);
        }
        if (n > 40 && random() % 4 == 0)
            text[random() % n] = '\0';
        return text;
    };
    const int keys[] = {0, 5, -1, 1596899, INT_MIN};
    for (const TEncodeTextTables& tables : {DefaultEncodeTextTables(), TablesFor(2), shuffled}) {
        ASSERT_TRUE(SetEncodeTextTables(tables));
        for (std::size_t n : lengths) {
            const int alphabet = static_cast<int>(n % 2);
            const int key = keys[n % 5];
            const std::string plain = randomText(n, tables.Alphabets[alphabet]);
            for (int direction : {0, 1}) {
                const std::string want = ReferenceShift(plain, tables, alphabet, direction, key);
                std::vector<char> buffer(plain.begin(), plain.end());
                buffer.push_back('\0');
                EncodeText(buffer.data(), alphabet, direction, key);
                ASSERT_EQ(std::string(buffer.data(), n), want)
                    << "length " << n << " alphabet " << alphabet << " direction " << direction << " key " << key;
                ASSERT_EQ(buffer[n], '\0');
                ASSERT_EQ(EncodeText(plain, alphabet, direction, key), want) << "length " << n;
            }
        }
    }
}

TEST(EncodeText, RestoreUndoesScrambleAtEveryPosition)
{
    const std::string texts[] = {
        "user01,secret,2.1228,SW01,KVTR,dupfut=1,otc4=Y,bhno=,pswdln=6,rlot=1,",
        std::string("\xA5\x78\xBF\xC5 mixed; text \xFF\xEF", 15) + "zZ9-_.@=",
        std::string(300, 'q'),
    };
    for (const std::string& plain : texts) {
        for (int alphabet : {0, 1}) {
            for (int key : {0, 1, 1596899, -5, 2147483647}) {
                // Every prefix length, so each position's shift is checked on its own.
                for (std::size_t len = 0; len <= plain.size(); ++len) {
                    const std::string part = plain.substr(0, len);
                    const std::string scrambled = EncodeText(part, alphabet, 0, key);
                    ASSERT_EQ(scrambled.size(), part.size());
                    ASSERT_EQ(EncodeText(scrambled, alphabet, 1, key), part)
                        << "alphabet " << alphabet << " key " << key << " length " << len;
                }
                const std::string scrambled = EncodeText(plain, alphabet, 0, key);
                for (std::size_t i = 0; i < plain.size(); ++i) {
                    const bool inAlphabet =
                        std::strchr(DefaultEncodeTextTables().Alphabets[alphabet], plain[i]) != nullptr &&
                        plain[i] != '\0';
                    if (!inAlphabet) {
                        ASSERT_EQ(scrambled[i], plain[i]) << "position " << i;
                    }
                }
            }
        }
    }
    // Scrambling changes the text (the two alphabets differ too).
    const std::string plain = texts[0];
    EXPECT_NE(EncodeText(plain, 0, 0, 7), plain);
    EXPECT_NE(EncodeText(plain, 0, 0, 7), EncodeText(plain, 1, 0, 7));
}

TEST(EncodeText, NullAndUnknownAlphabet)
{
    EXPECT_EQ(EncodeText(static_cast<char*>(nullptr), 0, 0, 1), nullptr);
    char text[] = "abc";
    EncodeText(text, 2, 0, 1);
    EXPECT_STREQ(text, "abc");
}

TEST(EncodeText, TablesAreCheckedBeforeUse)
{
    DefaultTablesGuard guard;
    TEncodeTextTables t = DefaultEncodeTextTables();
    t.Alphabets[1][3] = t.Alphabets[1][4]; // a duplicate
    EXPECT_FALSE(SetEncodeTextTables(t));
    t = DefaultEncodeTextTables();
    t.Alphabets[0][66] = '\0'; // 66 characters
    EXPECT_FALSE(SetEncodeTextTables(t));
    t = DefaultEncodeTextTables();
    t.Alphabets[0][5] = ' '; // not printable without a space
    EXPECT_FALSE(SetEncodeTextTables(t));
    t = DefaultEncodeTextTables();
    t.Offset2 = 49; // restore would not undo scramble
    EXPECT_FALSE(SetEncodeTextTables(t));
    EXPECT_EQ(EncodeText(std::string("A1,b"), 0, 0, 5), "WO,1");

    // Other valid tables change the result and still restore.
    t = DefaultEncodeTextTables();
    t.Offset1 = 3;
    t.Offset2 = 64 + 67;
    ASSERT_TRUE(SetEncodeTextTables(t));
    const std::string s = EncodeText(std::string("A1,b"), 0, 0, 5);
    EXPECT_NE(s, "WO,1");
    EXPECT_EQ(EncodeText(s, 0, 1, 5), "A1,b");
}

TEST(EncodeText, TablesFromASettingsFile)
{
    DefaultTablesGuard guard;
    plat::test::TempAppRoot root;
    const std::string file =
        root.Write("System.ini",
                   "[EncodeText]\nOffset1=1\nOffset2=66\n"
                   "Alphabet1=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.@=\n");
    TMemIniFile ini(file);
    ASSERT_TRUE(LoadEncodeTextTables(ini));
    EXPECT_EQ(CurrentEncodeTextTables().Offset1, 1);
    EXPECT_STREQ(CurrentEncodeTextTables().Alphabets[0], DefaultEncodeTextTables().Alphabets[0]);
    // Alphabet 1 now starts with 'A': 'A' (0) + (0 + 0) + 67 + 1 -> 'B'.
    EXPECT_EQ(EncodeText(std::string("A"), 1, 0, 0), "B");

    TMemIniFile other(root.Write("Other.ini", "[EncodeText]\nOffset2=1\n"));
    EXPECT_FALSE(LoadEncodeTextTables(other));
    EXPECT_EQ(CurrentEncodeTextTables().Offset2, 66);
    TMemIniFile none(root.Write("None.ini", "[Other]\nx=1\n"));
    EXPECT_FALSE(LoadEncodeTextTables(none));
}

// Settings may be reloaded while the order and quote threads scramble: every call sees one whole
// set of tables, old or new, never a mixture, and nothing races (run under ThreadSanitizer).
TEST(EncodeText, TablesChangeWhileOtherThreadsScramble)
{
    DefaultTablesGuard guard;
    const std::string plain = "1=1;2=1;13=9999;14=0000001;15=S;16=2330;17=B;18=575.00;94=AKVT;";
    const auto withOffset = [](int offset) {
        TEncodeTextTables t = DefaultEncodeTextTables();
        t.Offset1 = offset;
        t.Offset2 = -offset;
        return t;
    };
    // The output for each offset modulo 67; the threads below install sets never seen before
    // (offset + 67 * n), each giving one of these.
    std::set<std::string> outputs;
    for (int offset = 0; offset < EncodeTextAlphabetLength; ++offset) {
        ASSERT_TRUE(SetEncodeTextTables(withOffset(offset)));
        outputs.insert(EncodeText(plain, 0, 0, 0));
    }
    ASSERT_EQ(outputs.size(), 67u);

    std::atomic<bool> done{false};
    std::atomic<int> mixed{0};
    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r)
        readers.emplace_back([&] {
            do {
                if (outputs.count(EncodeText(plain, 0, 0, 0)) == 0)
                    ++mixed;
                const TEncodeTextTables now = CurrentEncodeTextTables();
                if (now.Offset1 + now.Offset2 != 0 ||
                    std::memcmp(now.Alphabets, DefaultEncodeTextTables().Alphabets, sizeof now.Alphabets) != 0)
                    ++mixed;
            } while (!done.load());
        });
    int refused = 0;
    for (int i = 0; i < 400; ++i)
        refused += SetEncodeTextTables(withOffset(i + EncodeTextAlphabetLength)) ? 0 : 1;
    done = true;
    for (std::thread& t : readers)
        t.join();
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(mixed.load(), 0);
    // Back to sets installed before.
    ASSERT_TRUE(SetEncodeTextTables(withOffset(3 + 67)));
    ASSERT_TRUE(SetEncodeTextTables(DefaultEncodeTextTables()));
    EXPECT_EQ(EncodeText(std::string("A1,b"), 0, 0, 5), "WO,1");
}

} // namespace encodetext_test
