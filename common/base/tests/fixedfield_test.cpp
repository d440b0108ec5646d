// The one reader of a record's fixed text fields: up to the first NUL or the whole width, never
// past it, for fields held as arrays and as a pointer with a width.
#include "common/records/codepagetext.h"

#include <gtest/gtest.h>

#include <string>

namespace fixedfield_test {

namespace {

TEST(FixedField, ReadsUpToTheFirstNulOrTheWholeWidthAndNeverPastIt)
{
    struct Case {
        const char* what;
        char bytes[8];
        std::size_t width;
        std::string expected;
    };
    const Case cases[] = {
        {"ended early", {'2', '3', '3', '0', 0, 'x', 'x', 'x'}, 8, "2330"},
        {"full width, no NUL", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, 8, "ABCDEFGH"},
        {"narrower than the text", {'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}, 3, "ABC"},
        {"empty", {0, 'x', 'x', 'x', 'x', 'x', 'x', 'x'}, 8, ""},
        {"no width", {'A', 'B', 0, 0, 0, 0, 0, 0}, 0, ""},
        {"double-byte text kept whole", {'\xa5', '\x78', '\xc6', '\x57', 0, 0, 0, 0}, 8, "\xa5\x78\xc6\x57"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, records::FieldString(c.bytes, c.width)) << c.what;
        EXPECT_EQ(c.expected, records::FieldView(c.bytes, c.width)) << c.what;
        if (c.width == sizeof c.bytes) {
            EXPECT_EQ(c.expected, records::FieldString(c.bytes)) << c.what << " (as an array)";
            EXPECT_EQ(c.expected, records::FieldText(c.bytes).bytes) << c.what << " (as code-page text)";
        }
    }
}

TEST(FixedField, ANullFieldReadsAsEmpty)
{
    EXPECT_EQ("", records::FieldString(nullptr, 20));
    EXPECT_TRUE(records::FieldView(nullptr, 20).empty());
}

} // namespace

} // namespace fixedfield_test
