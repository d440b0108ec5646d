#include "platform/core/textcodec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace textcodec_test {

namespace {

// The system's iconv tool is the reference for the code-page tables.
std::string IconvTool(const std::string& from, const std::string& to, const std::string& text)
{
    char path[] = "/tmp/plat-codec-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0)
        return "<no temp file>";
    FILE* f = fdopen(fd, "wb");
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    const std::string command = "iconv -f " + from + " -t " + to + " " + path;
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0)
            out.append(buffer, n);
        pclose(p);
    }
    std::remove(path);
    return out;
}

const char* const kTexts[] = {
    "下單訊息 - 密碼確認",
    "下單訊息(M) - 價格錯誤",
    "更新登錄機碼",
    "未知 不明 細明體 新細明體",
    "台積電 2330 成交價 585.00 漲停▲ 跌停▼",
    "ABC abc 0123 ~!@#$%^&*()_+{}|:\"<>?",
    "",
};

TEST(TextCodec, Cp950RoundTripsMatchTheIconvTool)
{
    for (const std::string utf8 : kTexts) {
        const std::string expected = IconvTool("UTF-8", "CP950", utf8);
        const std::string cp950 = plat::Utf8ToCp950(utf8);
        EXPECT_EQ(cp950, expected) << utf8;
        EXPECT_EQ(plat::Cp950ToUtf8(cp950), utf8);
        EXPECT_EQ(plat::Utf16ToCp950(plat::Cp950ToUtf16(cp950)), cp950);
        EXPECT_EQ(plat::Utf16ToUtf8(plat::Utf8ToUtf16(utf8)), utf8);
    }
    // The first bytes as the servers send them: 下 = A4 55, 單 = B3 E6.
    EXPECT_EQ(plat::Utf8ToCp950("下單"), "\xA4\x55\xB3\xE6");
    // Microsoft's extensions beyond plain Big5 (the euro sign is A3 E1 only in code page 950).
    EXPECT_EQ(plat::Utf8ToCp950("€"), "\xA3\xE1");
}

TEST(TextCodec, Cp936RoundTripsMatchTheIconvTool)
{
    for (const std::string utf8 : {"下单讯息 - 价格错误", "系统 GBK 測試", "abc"}) {
        const std::string cp936 = plat::Utf8ToCp936(utf8);
        EXPECT_EQ(cp936, IconvTool("UTF-8", "CP936", utf8)) << utf8;
        EXPECT_EQ(plat::Cp936ToUtf8(cp936), utf8);
        EXPECT_EQ(plat::Cp936ToUtf16(cp936), plat::Utf8ToUtf16(utf8));
        EXPECT_EQ(plat::Utf16ToCp936(plat::Utf8ToUtf16(utf8)), cp936);
    }
}

TEST(TextCodec, BadInputBecomesQuestionMarksAndConversionGoesOn)
{
    const struct {
        std::string cp950;
        std::string utf8;
    } decode[] = {
        {"A\xFF"
         "B",
         "A?B"}, // no such byte
        {"\xA4\x55\xA4", "下?"}, // cut after a lead byte
        {"\xA4\x0A\xA4\x55", "?\n下"}, // a lead byte before a line end keeps the line end
        {"\xFA\x40"
         "x",
         "?x"}, // a well-formed pair with no character: one '?'
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : decode)
        EXPECT_EQ(plat::Cp950ToUtf8(c.cp950), c.utf8);

    const struct {
        std::string utf8;
        std::string cp950;
    } encode[] = {
        {"x😀y", "x?y"}, // no such character in the code page: one '?' per character
        {"\xE4\xB8"
         "z",
         "?z"}, // a UTF-8 sequence cut short
        {"a\xE4\xB8", "a?"}, // ... at the end of the text
        {"a\xC0\xAF"
         "b",
         "a??b"}, // overlong form: each byte is malformed
        {"下\xFF單", "\xA4\x55?\xB3\xE6"},
    };
    for (const auto& c : encode)
        EXPECT_EQ(plat::Utf8ToCp950(c.utf8), c.cp950);

    EXPECT_EQ(plat::Utf16ToCp950(u"a\xD800"
                                 "b"),
              "a?b"); // lone surrogate
    EXPECT_EQ(plat::Cp950ToUtf16("\xA4\x55\xFF"), u"下?");
}

TEST(TextCodec, ConvertersAreSafeToUseFromManyThreads)
{
    const std::string utf8 = "下單訊息(M) - 價格錯誤";
    const std::string cp950 = plat::Utf8ToCp950(utf8);
    std::vector<std::thread> threads;
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i)
                if (plat::Cp950ToUtf8(cp950) != utf8 || plat::Utf8ToCp950(utf8) != cp950)
                    ++failures[t];
        });
    for (auto& th : threads)
        th.join();
    for (int f : failures)
        EXPECT_EQ(f, 0);
}

// An object of a thread's storage made before the thread's first conversion is destroyed after
// the thread's converters (as a library's objects are at the process's end, when a kernel saves
// its files): its conversions still work.
TEST(TextCodec, ConvertsFromADestructorThatRunsAfterTheThreadsConvertersWent)
{
    std::string late;
    std::thread([&late] {
        struct TSavesAtTheEnd {
            std::string* out;
            ~TSavesAtTheEnd() { *out = plat::Cp950ToUtf8("\xa4\xa4\xa4\xe5"); }
        };
        thread_local TSavesAtTheEnd saver{nullptr};
        saver.out = &late;
        EXPECT_EQ(plat::Cp950ToUtf8("a"), "a");
    }).join();
    EXPECT_EQ(late, "中文");
}

TEST(TextCodec, ByteRulesRespectDoubleByteCharacters)
{
    EXPECT_FALSE(plat::Cp950LeadByte('\x80'));
    EXPECT_TRUE(plat::Cp950LeadByte('\x81'));
    EXPECT_TRUE(plat::Cp950LeadByte('\xFE'));
    EXPECT_FALSE(plat::Cp950LeadByte('\xFF'));
    EXPECT_FALSE(plat::Cp950LeadByte('A'));

    const std::string text = plat::Utf8ToCp950("AB下單C"); // 41 42 A4 55 B3 E6 43
    const struct {
        std::size_t width;
        std::string expected;
    } cuts[] = {
        {0, ""},   {2, "AB"},   {3, "AB"}, {4, text.substr(0, 4)}, {5, text.substr(0, 4)}, {6, text.substr(0, 6)},
        {7, text}, {100, text},
    };
    for (const auto& c : cuts)
        EXPECT_EQ(plat::Cp950CutToWidth(text, c.width), c.expected) << c.width;
    EXPECT_EQ(plat::Cp950CutToWidth("AB\xA4", 3), "AB"); // a lone lead byte is half a character

    // 兀 is A4 61 and 刃 is A4 62: trail bytes that look like ASCII letters stay as they are.
    const std::string trails = plat::Utf8ToCp950("兀刃");
    ASSERT_EQ(trails,
              "\xA4"
              "a"
              "\xA4"
              "b");
    EXPECT_EQ(plat::Cp950UpperCase("ab" + trails + "cd"), "AB" + trails + "CD");
}

} // namespace

} // namespace textcodec_test
