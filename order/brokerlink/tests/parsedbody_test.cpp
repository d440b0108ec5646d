#include "order/brokerlink/parsedbody.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace parsedbody_test {

namespace {

struct Parsed {
    std::unique_ptr<TParsedBody> area = std::make_unique<TParsedBody>();
    std::string text;
    bool ok = false;

    explicit Parsed(std::string body) : text(std::move(body)) { ok = SplitBody(*area, text.data(), text.size()); }
    bool Next(std::string body)
    {
        text = std::move(body);
        return ok = SplitBody(*area, text.data(), text.size());
    }
    std::string V(int tag) const
    {
        const char* v = area->Value(tag);
        return v ? v : "<null>";
    }
};

TEST(ParsedBody, PairsPointIntoTheBody)
{
    Parsed p("1=2;2=9;13=2330;5=;13=2317;");
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.V(1), "2");
    EXPECT_EQ(p.V(2), "9");
    EXPECT_EQ(p.V(5), ""); // an empty value is an empty text
    EXPECT_EQ(p.V(13), "2317"); // a later occurrence replaces the earlier
    EXPECT_EQ(p.V(14), "<null>");
    EXPECT_GE(p.area->Value(1), p.text.data());
    EXPECT_LT(p.area->Value(1), p.text.data() + p.text.size());
    const int want[] = {1, 2, 13, 5, 13, -1};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(p.area->TagList[i], want[i]);

    // The next body starts afresh.
    ASSERT_TRUE(p.Next("1=8;2=1;"));
    EXPECT_EQ(p.V(13), "<null>");
    EXPECT_EQ(p.V(1), "8");
}

TEST(ParsedBody, BodiesThatAreNotDispatched)
{
    for (const char* body : {"1=2;2=9;5=", "", "1=2;2=9;junk"})
        EXPECT_FALSE(Parsed(body).ok) << body;
    // A last pair without a closing ';' is a value.
    EXPECT_TRUE(Parsed("1=2;2=9;5=7").ok);
}

TEST(ParsedBody, RawValueTakesItsByteCount)
{
    std::string body = "1=8;2=1;261=5;26=a;b=c;9=x;";
    Parsed p(body);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.area->RawLength, 5);
    EXPECT_EQ(std::string(p.area->MessageText), "a;b=c");
    EXPECT_EQ(p.V(9), "x");

    // Raw bytes may hold NULs; the message text copies all of them.
    std::string withNul("1=13;2=2;261=3;26=\0\1\2;59=1;", 28);
    Parsed q(withNul);
    ASSERT_TRUE(q.ok);
    EXPECT_EQ(q.area->Value(26)[1], '\1');
    EXPECT_EQ(q.V(59), "1");

    // A count beyond the body drops it.
    EXPECT_FALSE(Parsed("1=8;2=1;261=50;26=abc;").ok);
    // A negative count reads as none.
    Parsed n("1=8;2=1;261=-4;26=abc;");
    ASSERT_TRUE(n.ok);
    EXPECT_EQ(std::string(n.area->MessageText), "abc");
}

TEST(ParsedBody, GroupCollection)
{
    Parsed p("1=2;2=13;4=9999;5=0000001;48=S;60=2;10=X;13=Y;10=Z;13=W;");
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(std::string(p.area->GroupText), "10=X;13=Y;10=Z;13=W;");
    EXPECT_EQ(p.V(10), "<null>");
    EXPECT_EQ(p.V(13), "<null>");
    EXPECT_EQ(p.V(60), "2");
    EXPECT_EQ(p.area->GroupCount, 1);

    // A body of another kind ends the run.
    ASSERT_TRUE(p.Next("1=9;2=1;10=A;"));
    EXPECT_EQ(p.area->GroupCount, 0);
    EXPECT_EQ(p.V(10), "A");

    // Group values are cut after 100 characters, and the group text never overflows.
    std::string big = "1=2;2=5;60=100;";
    for (int i = 0; i < 60; ++i)
        big += "13=" + std::string(150, 'v') + ";";
    ASSERT_TRUE(p.Next(big));
    const std::string group = p.area->GroupText;
    EXPECT_LT(group.size(), TParsedBody::GroupTextSize);
    EXPECT_EQ(group.substr(0, 4), "13=v");
    EXPECT_EQ(group.find(';'), 103u);

    // Tag 172 carries a whole group text.
    ASSERT_TRUE(p.Next("1=2;2=2;172=a"));
    EXPECT_EQ(std::string(p.area->GroupText), "a");
}

TEST(ParsedBody, BoundsOfTheArea)
{
    // More tags than TagList holds: all are stored, the list ends after 99.
    std::string many = "1=2;2=9;";
    for (int t = 100; t < 300; ++t)
        many += std::to_string(t) + "=v;";
    Parsed p(many);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.area->TagList[TParsedBody::MaxTags], -1);
    EXPECT_EQ(p.V(299), "v");

    // Tag numbers beyond the table are skipped.
    ASSERT_TRUE(p.Next("1=2;2=9;882=a;99999999999=b;-3=c;"));
    EXPECT_EQ(p.V(1), "2");

    // A message text longer than its buffer is cut.
    ASSERT_TRUE(p.Next("1=8;2=2;93=" + std::string(6000, 'm') + ";"));
    EXPECT_EQ(std::string(p.area->MessageText).size(), TParsedBody::MessageTextSize - 1);
}

TEST(ParsedBody, ValueReaders)
{
    EXPECT_STREQ(TextValue(nullptr, "dflt"), "dflt");
    EXPECT_EQ(CharValue(nullptr), 0);
    EXPECT_EQ(CharValue("YES"), 'Y');
    EXPECT_EQ(IntValue(nullptr, -9999), -9999);
    EXPECT_EQ(IntValue("abc", -9999), 0);
    EXPECT_EQ(IntValue("42x"), 42);
    EXPECT_DOUBLE_EQ(FloatValue("12.5"), 12.5);
    EXPECT_EQ(TextLength(nullptr), 0u);
    char field[4];
    CopyValue(field, sizeof field, "abcdef");
    EXPECT_STREQ(field, "abc");
    CopyValue(field, sizeof field, nullptr, "--");
    EXPECT_STREQ(field, "--");
}

} // namespace

} // namespace parsedbody_test
