// The risk-control term lines as BrokerLink hands them out: the key, the four parts and the
// condition's five fields, with the no-value marks for whatever is missing or no number, and
// code page 950 characters whose second byte is "|" kept whole.
#include "common/orders/riskalarm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace riskalarm_test {

namespace {

// 弋 is A4 7C in code page 950: its second byte is the part delimiter.
const std::string Yi("\xA4\x7C", 2);

struct TermCase {
    const char* what;
    std::string line;
    std::string key, message, condition, name, hint;
    bool user;
    std::int32_t min, max, field;
    std::string op;
};

TEST(RiskAlarmTerm, ParsesTheLinesOfTheTable)
{
    const TermCase cases[] = {
        {"whole term", "482=msg|0:999:5:>=:X|name|hint", "482", "msg", "0:999:5:>=:X", "name", "hint", true, 0, 999, 5,
         ">="},
        {"three parts", "482=a|b|c", "482", "", "", "", "", false, RiskNoValue, RiskNoValue, RiskNoValue, ""},
        {"four condition fields", "482=m|1:2:3:<|n|h", "482", "m", "1:2:3:<", "n", "h", false, RiskNoValue, RiskNoValue,
         RiskNoValue, ""},
        {"a blank splits a part", "483=two words|0:9:5:<:X|n|h", "483", "two", "words", "0:9:5:<:X", "n", false,
         RiskNoValue, RiskNoValue, RiskNoValue, ""},
        {"leading equals sign", "=m|0:9:5:<:X|n|h", "", "m", "0:9:5:<:X", "n", "h", true, 0, 9, 5, "<"},
        {"lower-case x", "482=m|0:9:5:<=:x|n|h", "482", "m", "0:9:5:<=:x", "n", "h", false, 0, 9, 5, "<="},
        {"no equals sign", "482 m|0:9:5:<:X|n|h", "", "", "", "", "", false, RiskNoValue, RiskNoValue, RiskNoValue, ""},
        {"numbers that are none or overflow", "1=m|a:99999999999:-7:=:3|n|h", "1", "m", "a:99999999999:-7:=:3", "n",
         "h", false, RiskNoValue, RiskNoValue, -7, "="},
        {"弋 in message and name", "482=" + Yi + "|0:5:1:>:X|" + Yi + Yi + "|h", "482", Yi, "0:5:1:>:X", Yi + Yi, "h",
         true, 0, 5, 1, ">"},
    };
    for (const TermCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TRiskAlarmTerm term(c.line);
        EXPECT_EQ(term.GetKey(), c.key);
        EXPECT_EQ(term.Message, c.message);
        EXPECT_EQ(term.Condition, c.condition);
        EXPECT_EQ(term.Name, c.name);
        EXPECT_EQ(term.Hint, c.hint);
        EXPECT_EQ(term.UserThreshold, c.user);
        EXPECT_EQ(term.Content.MinValue, c.min);
        EXPECT_EQ(term.Content.MaxValue, c.max);
        EXPECT_EQ(term.Content.FieldId, c.field);
        EXPECT_EQ(term.Content.Operator, c.op);

        // The wrapper over BrokerLink's text gives the same fields.
        const TRiskAlarm alarm(c.line.c_str());
        EXPECT_EQ(alarm.Key, c.key);
        EXPECT_EQ(alarm.Name, c.name);
        EXPECT_EQ(alarm.Hint, c.hint);
        EXPECT_EQ(alarm.UserThreshold, c.user);
        EXPECT_EQ(alarm.MinValue, c.min);
        EXPECT_EQ(alarm.MaxValue, c.max);
    }
}

// Counts the texts that were split again.
class CountingData : public TRiskData {
public:
    CountingData() : TRiskData(std::string()) { }
    void SetText(const std::string& text) override { splits += SetBaseText(text) ? 1 : 0; }
    int splits = 0;
};

TEST(RiskAlarmTerm, TheSameTextIsNotSplitAgainAndAnAlarmReattaches)
{
    CountingData data;
    data.SetText("482=a|b");
    data.SetText("482=a|b");
    EXPECT_EQ(data.splits, 1);
    EXPECT_EQ(data.GetParts(), (std::vector<std::string>{"a", "b"}));

    TRiskAlarm alarm;
    EXPECT_EQ(alarm.MinValue, RiskNoValue);
    EXPECT_EQ(alarm.MaxValue, RiskNoValue);
    EXPECT_EQ(alarm.KeyNumber(), -1);
    char line[] = "483=m|1:50:2:>=:X|name|hint";
    alarm.Attach(line);
    EXPECT_EQ(alarm.KeyNumber(), 483);
    EXPECT_EQ(alarm.MaxValue, 50);
    alarm.Attach(nullptr);
    EXPECT_EQ(alarm.Key, "");
    EXPECT_EQ(alarm.Name, "");
    EXPECT_EQ(alarm.MaxValue, RiskNoValue);
    EXPECT_FALSE(alarm.UserThreshold);
}

} // namespace

} // namespace riskalarm_test
