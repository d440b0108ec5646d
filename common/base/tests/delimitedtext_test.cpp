// Server texts split by the string list's delimited-text rules, walked in code page 950.
#include "common/base/delimitedtext.h"

#include "platform/core/textcodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace delimitedtext_test {

namespace {

using Items = std::vector<std::string>;

TEST(DelimitedText, TheStringListRules)
{
    struct Case {
        const char* text;
        char delimiter;
        Items items;
    } cases[] = {
        {"", '|', {}},
        {"a|b|c", '|', {"a", "b", "c"}},
        {"a||b", '|', {"a", "", "b"}},
        {"a|", '|', {"a", ""}},
        {"|", '|', {"", ""}},
        {"  a | b", '|', {"a", "b"}},
        {"on hold|x", '|', {"on", "hold", "x"}}, // a blank ends an item
        {"\"on hold\"|x", '|', {"on hold", "x"}},
        {"\"say \"\"hi\"\"\"|y", '|', {"say \"hi\"", "y"}},
        {"1:on hold", ':', {"1", "on", "hold"}},
        {"0:10:506:>=:X", ':', {"0", "10", "506", ">=", "X"}},
        {"a|  ", '|', {"a"}},
        {"\"open", '|', {"open"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitDelimitedText(c.text, c.delimiter), c.items) << c.text;
}

TEST(DelimitedText, SecondBytesOfDoubleByteCharactersAreNoDelimiters)
{
    // "功" is A5 5C and "丨" ... take a character whose second byte is '|' (0x7C): A1 7C.
    const std::string bar("\xA1\x7C", 2);
    const std::string text = "a" + bar + "b|c";
    EXPECT_EQ(SplitDelimitedText(text, '|'), (Items{"a" + bar + "b", "c"}));
    const std::string name = plat::Utf8ToCp950("融資");
    EXPECT_EQ(SplitDelimitedText(name + "|" + name, '|'), (Items{name, name}));
}

} // namespace

} // namespace delimitedtext_test
