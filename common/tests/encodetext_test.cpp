// The text scrambler: restore undoes scramble at every position, for both alphabets and any
// key; characters outside the alphabet (commas, Big5 bytes) pass unchanged; the default tables
// are pinned by a worked vector, and invalid tables are refused.
#include "common/encodetext.h"

#include "platform/core/meminifile.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Restores the defaults after a test that installs other tables.
struct DefaultTablesGuard {
    ~DefaultTablesGuard() { SetEncodeTextTables(DefaultEncodeTextTables()); }
};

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
                        std::strchr(DefaultEncodeTextTables().Alphabets[alphabet], plain[i]) != nullptr && plain[i] != '\0';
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
    t.Alphabets[1][3] = t.Alphabets[1][4];   // a duplicate
    EXPECT_FALSE(SetEncodeTextTables(t));
    t = DefaultEncodeTextTables();
    t.Alphabets[0][66] = '\0';               // 66 characters
    EXPECT_FALSE(SetEncodeTextTables(t));
    t = DefaultEncodeTextTables();
    t.Alphabets[0][5] = ' ';                 // not printable without a space
    EXPECT_FALSE(SetEncodeTextTables(t));
    t = DefaultEncodeTextTables();
    t.Offset2 = 49;                          // restore would not undo scramble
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
    const std::string file = root.Write("System.ini",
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
