#include "common/base/charsetconverter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace charsetconverter_test {

namespace {

// What Debian's iconv program makes of a text: the reference the converter must agree with.
std::string IconvTool(const std::string& from, const std::string& to, const std::string& bytes)
{
    char path[] = "/tmp/charsetXXXXXX";
    const int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    {
        std::ofstream f(path, std::ios::binary);
        f << bytes;
    }
    close(fd);
    const std::string command = "iconv -f " + from + " -t " + to + " " + path;
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        EXPECT_EQ(pclose(pipe), 0) << command;
    }
    unlink(path);
    return out;
}

std::u16string FromUtf16LE(const std::string& bytes)
{
    std::u16string s;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        s.push_back(char16_t(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8)));
    return s;
}

// Texts the order and quote screens show, in traditional form and the simplified form that
// a terminal set to simplified Chinese shows.
struct ChineseText {
    const char* traditional;
    const char* simplified;
};
const ChineseText kTexts[] = {
    {"000T 全市場", "000T 全市场"},
    {"價格跳動檔位預設值", "价格跳动档位预设值"},
    {"報價資訊未提供", "报价资讯未提供"},
    {"聯電(零股)", "联电(零股)"},
    {"張", "张"},
    {"成交總筆數", "成交总笔数"},
    {"最後交易日", "最后交易日"},
};

TEST(CharsetConverter, CodePageModesAgreeWithIconv)
{
    TCharsetConverter c;
    for (const auto& t : kTexts) {
        const std::string big5 = IconvTool("UTF-8", "CP950", t.traditional);
        const std::string gbkTraditional = IconvTool("UTF-8", "CP936", t.traditional);
        const std::u16string wide = FromUtf16LE(IconvTool("UTF-8", "UTF-16LE", t.traditional));
        ASSERT_FALSE(big5.empty());

        EXPECT_EQ(c.Convert(4, big5.c_str(), nullptr), gbkTraditional) << t.traditional;
        EXPECT_EQ(c.ResultCode(), 0);
        EXPECT_EQ(c.Convert(5, gbkTraditional.c_str(), nullptr), big5) << t.traditional;
        EXPECT_EQ(c.Convert(6, nullptr, wide.c_str()), big5);
        EXPECT_EQ(c.Convert(7, nullptr, wide.c_str()), gbkTraditional);
        c.Convert(9, big5.c_str(), nullptr);
        EXPECT_EQ(c.WideResult(), wide);
        c.Convert(11, gbkTraditional.c_str(), nullptr);
        EXPECT_EQ(c.WideResult(), wide);
    }
}

TEST(CharsetConverter, SimplifiedModesMapCharacterForCharacter)
{
    TCharsetConverter c;
    for (const auto& t : kTexts) {
        const std::string big5 = IconvTool("UTF-8", "CP950", t.traditional);
        const std::string gbkTraditional = IconvTool("UTF-8", "CP936", t.traditional);
        const std::string gbkSimplified = IconvTool("UTF-8", "CP936", t.simplified);
        const std::u16string wide = FromUtf16LE(IconvTool("UTF-8", "UTF-16LE", t.traditional));

        EXPECT_EQ(c.Convert(0, big5.c_str(), nullptr), gbkSimplified) << t.traditional;
        EXPECT_EQ(c.Convert(8, nullptr, wide.c_str()), gbkSimplified) << t.traditional;
        // The mapping keeps the byte length of its input.
        const std::string mapped = c.Convert(2, gbkTraditional.c_str(), nullptr);
        EXPECT_EQ(mapped, gbkSimplified);
        EXPECT_EQ(mapped.size(), gbkTraditional.size());
        const std::string back = c.Convert(3, gbkSimplified.c_str(), nullptr);
        EXPECT_EQ(back.size(), gbkSimplified.size());
        // Back to Big5 traditional: the text the quote server sent.
        EXPECT_EQ(c.Convert(1, gbkSimplified.c_str(), nullptr), big5) << t.simplified;
    }
}

TEST(CharsetConverter, MissingSourcesAndUnknownModesAreInvalidParameters)
{
    TCharsetConverter c;
    EXPECT_EQ(c.Convert(0, "", nullptr), "");
    EXPECT_EQ(c.ResultCode(), 87);
    EXPECT_EQ(c.Convert(6, "ABC", nullptr), ""); // a wide mode without a wide source
    EXPECT_EQ(c.ResultCode(), 87);
    EXPECT_EQ(c.Convert(12, "ABC", u"ABC"), "");
    EXPECT_EQ(c.ResultCode(), 87);
    EXPECT_EQ(c.Convert(-1, "ABC", u"ABC"), "");
    EXPECT_EQ(c.ResultCode(), 87);
    EXPECT_FALSE(c.HasNarrowResult());
}

TEST(CharsetConverter, NullSourceKeepsThePreviousOne)
{
    TCharsetConverter c;
    EXPECT_EQ(c.Convert(4, "ABC", nullptr), "ABC");
    EXPECT_EQ(c.Convert(4, nullptr, nullptr), "ABC");
    EXPECT_EQ(c.ResultCode(), 0);
    // A narrow mode after a wide one clears the wide result.
    c.Convert(9, nullptr, nullptr);
    EXPECT_EQ(c.WideResult(), u"ABC");
    c.Convert(4, nullptr, nullptr);
    EXPECT_FALSE(c.HasWideResult());
}

TEST(CharsetConverter, BoxFixOnlyInModesThatAskForIt)
{
    TCharsetConverter c;
    const std::string gbkTripleDash = "\xA9\xAA"; // U+2506 in code page 936
    c.Convert(10, gbkTripleDash.c_str(), nullptr);
    EXPECT_EQ(c.WideResult(), u"\u2502");
    c.Convert(11, gbkTripleDash.c_str(), nullptr);
    EXPECT_EQ(c.WideResult(), u"\u2506");
    // Big5 has no U+2506: the box fix makes mode 5 give the vertical line Big5 does have.
    EXPECT_EQ(c.Convert(5, gbkTripleDash.c_str(), nullptr), IconvTool("UTF-8", "CP950", "\u2502"));
}

TEST(CharsetConverter, UnmappableCharactersAreSubstituted)
{
    TCharsetConverter c;
    EXPECT_EQ(c.Convert(6, nullptr, u"A\u0E01B"), "A?B"); // Thai letter
    // A truncated double-byte character at the end of Big5 text.
    c.Convert(9, "A\xA4", nullptr);
    EXPECT_EQ(c.ResultCode(), 0);
    EXPECT_EQ(c.WideResult(), u"A\uFFFD");
    const records::CodePageText order("\xA9\x65\xB0\x55");
    EXPECT_EQ(ConvertOrderText(order), order);
}

} // namespace

} // namespace charsetconverter_test
