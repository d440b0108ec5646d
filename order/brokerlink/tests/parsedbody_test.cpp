#include "order/brokerlink/parsedbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <vector>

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

// The split written out byte by byte: the tag up to '=' read as the C library reads a number
// (blanks, a sign, digits, capped), the value up to ';', a raw tag 26 taking the count of a tag
// 261 before it, and a NUL or the end stopping the body; every pair goes through StoreTagValue.
bool ReferenceSplit(TParsedBody& area, char* body, std::size_t length)
{
    area.Clear();
    char* const end = body + length;
    char* p = body;
    int count = 0;
    bool result = false;
    while (p < end && *p) {
        char* tagStart = p;
        while (p < end && *p && *p != '=')
            ++p;
        long tag = 0;
        const char* t = tagStart;
        while (t < p && (*t == ' ' || *t == '\t'))
            ++t;
        const bool negative = t < p && *t == '-';
        if (t < p && (*t == '-' || *t == '+'))
            ++t;
        for (; t < p && *t >= '0' && *t <= '9'; ++t)
            tag = std::min(tag * 10 + (*t - '0'), 1000000L);
        if (negative)
            tag = -tag;
        const char* value = nullptr;
        std::size_t valueLength = 0;
        if (p < end && *p == '=') {
            *p++ = '\0';
            if (tag == 26 && area.RawLength != 0) {
                const std::size_t raw = static_cast<std::size_t>(area.RawLength);
                if (raw > static_cast<std::size_t>(end - p)) {
                    area.TagList[count] = -1;
                    return false;
                }
                value = p;
                valueLength = raw;
                p += raw;
                if (p < end)
                    *p++ = '\0';
            } else if (p < end && *p) {
                value = p;
                while (p < end && *p && *p != ';')
                    ++p;
                valueLength = static_cast<std::size_t>(p - value);
                if (p < end && *p == ';')
                    *p++ = '\0';
            }
        }
        result = StoreTagValue(area, static_cast<int>(tag), value, valueLength);
        if (!result)
            break;
        if (count < TParsedBody::MaxTags)
            area.TagList[count++] = static_cast<int>(tag);
    }
    area.TagList[count] = -1;
    return result;
}

// Random bodies of up to 400 bytes (so pairs straddle the splitter's 64-byte steps) from pieces
// that matter: tags of one to five digits, with blanks, signs or letters, the tags stored apart
// (26 after 261, 60, 93, 172) and the group kinds, values holding '=', embedded NULs, "tag=" at
// the end. Each is split by both in step (the group state carries from one body to the next) in
// buffers of their own size (reads past the body show under the address checker), and all is compared:
// the result, the tag list, every pointer, the NULs written and the texts and counts.
TEST(ParsedBody, SplitsAsTheByteByByteRule)
{
    std::mt19937 random(4242);
    const auto pick = [&random](std::initializer_list<const char*> list) {
        return std::string(list.begin()[random() % list.size()]);
    };
    auto area = std::make_unique<TParsedBody>();
    auto reference = std::make_unique<TParsedBody>();
    // Bytes past a text's NUL are left from earlier bodies: both start alike.
    for (TParsedBody* a : {area.get(), reference.get()}) {
        std::memset(a->MessageText, 0, sizeof a->MessageText);
        std::memset(a->GroupText, 0, sizeof a->GroupText);
    }
    for (int round = 0; round < 3000; ++round) {
        std::string body;
        if (random() % 3 == 0)
            body = pick({"1=2;2=13;", "1=2;2=5;", "1=2;2=4;", "1=8;2=1;", "1=13;2=2;"});
        const std::size_t target = random() % 400;
        while (body.size() < target) {
            std::string tag;
            switch (random() % 10) {
            case 0:
                tag = pick({"26", "261", "60", "93", "172", "1", "2"});
                break;
            case 1:
                tag = pick({" 13", "\t7", "+40", "-3", "0013", "1a", "a1", "", "999", "1000", "881", "882",
                            "99999999999", "=", ";"});
                break;
            default:
                tag = std::to_string(random() % (random() % 2 ? 100 : 1000));
            }
            std::string value;
            const unsigned kind = random() % 12;
            if (tag == "261" || tag == "60")
                value = std::to_string(random() % 40);
            else if (kind == 0)
                value = "a=b=c";
            else if (kind == 1)
                value = std::string(random() % 3, '\0') + "x";
            else if (kind == 2)
                value = "";
            else
                value = std::string(1 + random() % 20, static_cast<char>('A' + random() % 26));
            body += tag + "=" + value;
            if (random() % 20 != 0)
                body += ";";
        }
        if (random() % 8 == 0)
            body += pick({"5=", "5", "=", ";", "26="});
        // NUL-terminated at its length, as every caller hands it over.
        std::vector<char> ours(body.begin(), body.end());
        ours.push_back('\0');
        std::vector<char> theirs = ours;
        const bool got = SplitBody(*area, ours.data(), body.size());
        const bool want = ReferenceSplit(*reference, theirs.data(), body.size());
        SCOPED_TRACE(::testing::Message() << "round " << round << " body " << body);
        ASSERT_EQ(got, want);
        ASSERT_EQ(ours, theirs);
        for (int i = 0; i <= TParsedBody::MaxTags; ++i) {
            ASSERT_EQ(area->TagList[i], reference->TagList[i]) << "list " << i;
            if (area->TagList[i] == -1)
                break;
        }
        for (int tag = 0; tag <= TParsedBody::MaxTagNumber; ++tag) {
            const char* a = area->Value(tag);
            const char* r = reference->Value(tag);
            ASSERT_EQ(a ? a - ours.data() : -1, r ? r - theirs.data() : -1) << "tag " << tag;
        }
        ASSERT_EQ(area->SetCount, reference->SetCount);
        ASSERT_EQ(area->RawLength, reference->RawLength);
        ASSERT_EQ(area->RawValueLength, reference->RawValueLength);
        ASSERT_EQ(area->GroupCount, reference->GroupCount);
        ASSERT_EQ(area->GroupFirstTag, reference->GroupFirstTag);
        ASSERT_STREQ(area->GroupText, reference->GroupText);
        ASSERT_EQ(std::memcmp(area->MessageText, reference->MessageText, TParsedBody::MessageTextSize), 0);
    }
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
