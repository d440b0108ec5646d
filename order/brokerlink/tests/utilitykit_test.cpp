#include "order/brokerlink/utilitykit.h"

#include "platform/core/exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace utilitykit_test {

#if defined(__SANITIZE_ADDRESS__)
// The allocation tests ask for more than any machine has: the sanitizer's allocator is to
// answer null, as the system's does, instead of stopping the program.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "allocator_may_return_null=1";
}
#endif
#if defined(__SANITIZE_THREAD__)
extern "C" __attribute__((visibility("default"), used)) const char* __tsan_default_options()
{
    return "allocator_may_return_null=1";
}
#endif

namespace {

std::vector<std::string> Tokens(std::string text, const std::vector<const char*>& delimiters)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    for (std::size_t i = 0;; ++i) {
        const char* token = NextToken(text.data(), delimiters[i % delimiters.size()], &pos);
        if (!token)
            break;
        out.emplace_back(token);
        if (out.size() > 32)
            break;
    }
    return out;
}

TEST(UtilityKit, NextTokenWalksPairsAndEndsWithNull)
{
    EXPECT_EQ(Tokens("1=9;2=1;", {"=", ";"}), (std::vector<std::string>{"1", "9", "2", "1"}));
    // A text that ends without a delimiter gives its last token once.
    EXPECT_EQ(Tokens("a,b,c", {","}), (std::vector<std::string>{"a", "b", "c"}));
    // Empty tokens between delimiters are tokens of their own.
    EXPECT_EQ(Tokens("a,,b", {","}), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_TRUE(Tokens("", {","}).empty());
}

TEST(UtilityKit, ReplaceCharInPlace)
{
    char text[] = "a|b|c";
    EXPECT_STREQ(ReplaceChar('|', ':', text), "a:b:c");
}

TEST(UtilityKit, TimeOfHhmmAndMinutesBetween)
{
    EXPECT_DOUBLE_EQ(TimeOfHhmm(0), 0.0);
    EXPECT_DOUBLE_EQ(TimeOfHhmm(-5), 0.0);
    EXPECT_DOUBLE_EQ(TimeOfHhmm(2400), EncodeTime(23, 59, 0, 0));
    EXPECT_DOUBLE_EQ(TimeOfHhmm(2360), EncodeTime(23, 59, 0, 0));
    EXPECT_DOUBLE_EQ(TimeOfHhmm(845), EncodeTime(8, 45, 0, 0));
    EXPECT_THROW(TimeOfHhmm(1275), EConvertError);

    EXPECT_EQ(MinutesBetween(900, 1330), 270);
    EXPECT_EQ(MinutesBetween(845, 1345), 300);
    EXPECT_EQ(MinutesBetween(1330, 900), -270);
}

TEST(UtilityKit, AllocationsRaiseTheirLabel)
{
    try {
        SafeAlloc(std::numeric_limits<std::size_t>::max() / 2, "FIXDATA malloc");
        FAIL() << "no exception";
    } catch (const EOutOfMemory& e) {
        EXPECT_EQ(e.Message(), "FIXDATA malloc");
    }
    EXPECT_THROW(SafeCalloc(std::numeric_limits<std::size_t>::max() / 4, 8, "2-4 ADVSYM"), EOutOfMemory);

    auto* block = static_cast<unsigned char*>(SafeCalloc(16, 4, "zeroed"));
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(block[i], 0);
    std::free(block);
}

} // namespace

} // namespace utilitykit_test
