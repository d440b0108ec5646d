// The risk manager: its record texts, the hint, percentage and alarm questions with their codes,
// template expansion (placeholders by position, never a format string; bounded recursion), the
// lines handed out by FindRiskSymbol and the two files.
#include "order/brokerlink/riskmanager.h"

#include "order/brokerlink/riskdata.h"

#include "common/records/orderrecords.h"
#include "testsupport/testkit.h"

#include "platform/core/textcodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace riskmanager_test {

namespace {

struct Key {
    std::int16_t exchange;
    std::int16_t sub;
    char code[20];
};

Key SymbolKey(std::int16_t exchange, std::int16_t sub, const char* code)
{
    Key k{exchange, sub, {}};
    std::memcpy(k.code, code, std::min(std::strlen(code), sizeof k.code - 1));
    return k;
}

TEST(RiskData, EntriesTermsOptionsAndSymbols)
{
    const TRiskData none("no equals sign");
    EXPECT_EQ(none.GetKey(), "");
    EXPECT_TRUE(none.GetParts().empty());
    const TRiskData nameless("=a|b");
    EXPECT_EQ(nameless.GetKey(), "");
    EXPECT_EQ(nameless.GetParts(), (std::vector<std::string>{"a", "b"}));

    TTermContent content;
    content.Parse("1:2:3:4");
    EXPECT_EQ(content.MinValue, RiskNoValue);
    EXPECT_EQ(content.FieldId, RiskNoValue);
    EXPECT_EQ(content.Operator, "");
    content.Parse("0:10:506:>=:X");
    EXPECT_EQ(content.MinValue, 0);
    EXPECT_EQ(content.MaxValue, 10);
    EXPECT_EQ(content.FieldId, 506);
    EXPECT_EQ(content.Operator, ">=");
    content.Parse("a:10:506:>=:5");
    EXPECT_EQ(content.MinValue, RiskNoValue);

    const TRiskAlarmTerm term("7=msg|0:10:506:>=:X|cap|hint");
    EXPECT_TRUE(term.UserThreshold);
    EXPECT_EQ(term.Message, "msg");
    EXPECT_EQ(term.Name, "cap");
    const TRiskAlarmTerm shortTerm("7=msg|cond|cap");
    EXPECT_EQ(shortTerm.Message, "");
    EXPECT_EQ(shortTerm.Condition, "");
    EXPECT_EQ(shortTerm.Hint, "");

    const TRiskSymbol symbol("1:0:2330=1000:09:00|506:60%");
    std::string value;
    ASSERT_TRUE(symbol.PartValue("1000", value));
    EXPECT_EQ(value, "09:00");
    EXPECT_EQ(symbol.Key.Exchange, 1);
    EXPECT_STREQ(symbol.Key.Code, "2330");
    const TRiskSymbol bad("x:y=1:2");
    EXPECT_EQ(bad.Key.Exchange, -1);
    EXPECT_STREQ(bad.Key.Code, "0000");
    const TRiskSymbol longCode("1:0:ABCDEFGHIJKLMNOPQRSTUVWXYZ=1:2");
    EXPECT_EQ(std::strlen(longCode.Key.Code), 19u);

    // Blanks and "_" of option texts read as blanks; the second byte of a double-byte character
    // is never taken for "_".
    const TRiskOptionFormat option("507=1:on hold|2:a_b");
    ASSERT_TRUE(option.PartValue("1", value));
    EXPECT_EQ(value, "on hold");
    ASSERT_TRUE(option.PartValue("2", value));
    EXPECT_EQ(value, "a b");
    const std::string big5("\xA4\x5F", 2); // a character whose second byte is '_'
    const TRiskOptionFormat chinese("507=1:" + big5);
    ASSERT_TRUE(chinese.PartValue("1", value));
    EXPECT_EQ(value, big5);
}

class RiskManagerQueries : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager_ = std::make_unique<TRiskManager>(root_.Path() + "Order/Symbols");
        Store(TRiskManager::lsSymbols, "1:0:2330=506:60%|1000:09:00|100:5|200:abc|300:3|400:#600#");
        Store(TRiskManager::lsOptions, "300=3:on hold|4:none");
        Store(TRiskManager::lsDisplays, "497=cash #506#|#506#-#506#");
        Store(TRiskManager::lsDisplays, "0=other");
        Store(TRiskManager::lsTerms, "1=low #100#|0:10:100:<:X|cap|hint");
    }
    void Store(int list, const std::string& line)
    {
        ASSERT_TRUE(manager_->StoreItem(list, line.substr(0, line.find('=')), line));
    }
    int Status(const char* term, int value)
    {
        const Key k = SymbolKey(1, 0, "2330");
        return manager_->AlarmStatus(&k, term, value);
    }
    std::string Expand(const std::string& pattern)
    {
        return manager_->ExpandTemplate(pattern,
                                        TRiskSymbol("1:0:2330=506:60%|100:5|300:3|500:%s|400:#600#|600:#400#"));
    }

    plat::test::TempAppRoot root_;
    std::unique_ptr<TRiskManager> manager_;
};

TEST_F(RiskManagerQueries, HintsAndPercentages)
{
    const Key k = SymbolKey(1, 0, "2330");
    std::vector<std::string> lines;
    EXPECT_EQ(manager_->ListManageHint(&k, 7, &lines), 0); // kind 7 reads the cash entry of kind 0
    EXPECT_EQ(lines, (std::vector<std::string>{"cash", "60%", "60%-60%"}));
    EXPECT_EQ(manager_->ListManageHint(&k, 5, &lines), 0); // kind 5 reads entry "0"
    EXPECT_EQ(lines, (std::vector<std::string>{"other"}));
    EXPECT_EQ(manager_->ListManageHint(&k, 1, &lines), 2);
    EXPECT_EQ(manager_->ListManageHint(nullptr, 0, &lines), 3);
    const Key unknown = SymbolKey(1, 0, "9999");
    EXPECT_EQ(manager_->ListManageHint(&unknown, 0, &lines), 1);

    std::string financing, lending = "untouched";
    EXPECT_EQ(manager_->FinanceSecLoanPercent(&k, financing, lending), 0);
    EXPECT_EQ(financing, "60%");
    EXPECT_EQ(lending, "");
    EXPECT_EQ(manager_->FinanceSecLoanPercent(&unknown, financing, lending), 1);
    EXPECT_EQ(manager_->FinanceSecLoanPercent(nullptr, financing, lending), 2);
}

TEST_F(RiskManagerQueries, AlarmStatusCodes)
{
    struct Case {
        const char* term;
        int value;
        int code;
    } cases[] = {
        {"1=m|0:10:100:<:X|c|h", 6, 1}, // 5 < 6 fires
        {"1=m|0:10:100:<:X|c|h", 5, 0},
        {"1=m|0:10:100:<:X|c|h", 0, 0}, // Low and High are in range
        {"1=m|0:10:100:<:X|c|h", 10, 1},
        {"1=m|0:10:100:<:X|c|h", -1, 4},
        {"1=m|0:10:100:<:X|c|h", 11, 4},
        {"1=m|0:10:100:<=:5|c|h", 0, 1},
        {"1=m|0:10:100:>:5|c|h", 0, 0},
        {"1=m|0:10:100:>=:5|c|h", 0, 1},
        {"1=m|0:10:100:=:5|c|h", 0, 1},
        {"1=m|0:10:100:!=:5|c|h", 0, 3}, // no such operator
        {"1=m|0:10:100:=:five|c|h", 0, 3},
        {"1=m|x:10:100:<:X|c|h", 0, 3}, // a user value needs Low and High
        {"x=m|0:10:100:<:X|c|h", 0, 3}, // the id is no number
        {"1=m|c|h", 0, 3}, // three items
        {"", 0, 3},
        {"1=m|0:10:200:<:X|c|h", 0, 2}, // the field is no number
        {"1=m|0:10:999:<:X|c|h", 0, 2}, // no such field
    };
    for (const Case& c : cases)
        EXPECT_EQ(Status(c.term, c.value), c.code) << c.term << " " << c.value;
    EXPECT_EQ(manager_->AlarmStatus(nullptr, "1=m|0:10:100:<:X|c|h", 0), 5);
    const Key unknown = SymbolKey(1, 0, "9999");
    EXPECT_EQ(manager_->AlarmStatus(&unknown, "1=m|0:10:100:<:X|c|h", 0), 2);
}

TEST_F(RiskManagerQueries, AlarmMessagesAreCutToTheBuffer)
{
    const Key k = SymbolKey(1, 0, "2330");
    char buffer[64];
    EXPECT_EQ(manager_->AlarmMessage(&k, "1=\"value #100# is low\"|0:10:100:<:X|c|h", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "value 5 is low");
    EXPECT_EQ(manager_->AlarmMessage(&k, "1=\"fixed #100#\"|0:10:100:<:5|c|h", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "fixed #100#"); // without a user value the message is not expanded
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(manager_->AlarmMessage(&k, "1=abcdefghijklmnopqrstuvwxyz0123|0:10:100:<:5|c|h", buffer, 10), 0);
    EXPECT_STREQ(buffer, "abcdefghi");
    EXPECT_EQ(buffer[10], 'x');
    EXPECT_EQ(manager_->AlarmMessage(&k, "1=m|c|h", buffer, 10), 2);
    EXPECT_EQ(manager_->AlarmMessage(&k, "", buffer, 10), 2);
    EXPECT_EQ(manager_->AlarmMessage(&k, nullptr, buffer, 10), 3);
    const Key unknown = SymbolKey(1, 0, "9999");
    EXPECT_EQ(manager_->AlarmMessage(&unknown, "1=m|0:1:2:<:3|c|h", buffer, 10), 1);
    // A double-byte character is never cut in half (a blank would split the item: quoted).
    const std::string text = "1=a" + plat::Utf8ToCp950("融資") + "|0:10:100:<:5|c|h";
    EXPECT_EQ(manager_->AlarmMessage(&k, text.c_str(), buffer, 5), 0);
    EXPECT_EQ(std::string(buffer), "a" + plat::Utf8ToCp950("融"));
    EXPECT_EQ(manager_->AlarmMessage(&k, text.c_str(), buffer, 3), 0);
    EXPECT_EQ(std::string(buffer), "a");
}

TEST_F(RiskManagerQueries, TemplatesFillPlaceholdersByPositionAndNeverAsFormats)
{
    struct Case {
        const char* pattern;
        const char* result;
    } cases[] = {
        {"#506# and #506#", "60% and 60%"},
        {"##", "##"},
        {"a#b", "a#b"},
        {"no placeholder 100%", "no placeholder 100%"},
        {"#300#", "on hold"}, // an integer with an option entry shows its option text
        {"#100#", "5"},
        {"#999#", ""},
        {"%% #100#", "% 5"},
        {"100% #100#", "100% #100#"}, // a lone "%" is no format: the template stays
        {"%s #100# %d", "%s #100# %d"},
        {"#500#", "%s"}, // a value is inserted as it is
        {"#400#", "#600#"}, // option-free placeholders in values are not expanded
    };
    for (const Case& c : cases)
        EXPECT_EQ(Expand(c.pattern), c.result) << c.pattern;
    std::vector<std::string> names{"kept"};
    TRiskManager::ExtractPlaceholders("", names);
    EXPECT_EQ(names, std::vector<std::string>{"kept"});
    TRiskManager::ExtractPlaceholders("#a##b# #c", names);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
}

TEST_F(RiskManagerQueries, OptionTextsExpandInTurnButNeverWithoutEnd)
{
    // Option texts that lead back to their own placeholder, and a chain deeper than the limit.
    Store(TRiskManager::lsOptions, "1=1:loop#1#");
    Store(TRiskManager::lsSymbols, "1:0:7777=1:1|2:1|3:1|4:1|5:1|6:1|7:1|8:1|9:1|10:1");
    for (int i = 2; i <= 10; ++i)
        Store(TRiskManager::lsOptions,
              std::to_string(i) + "=1:" + std::to_string(i) + "#" + std::to_string(i - 1) + "#");
    const TRiskSymbol symbol("1:0:7777=1:1|2:1|3:1|4:1|5:1|6:1|7:1|8:1|9:1|10:1");
    EXPECT_EQ(manager_->ExpandTemplate("#1#", symbol), "looploop#1#");
    const std::string deep = manager_->ExpandTemplate("#10#", symbol);
    EXPECT_EQ(deep.rfind("1098765432", 0), 0u);
    EXPECT_LT(deep.size(), 40u);
}

TEST_F(RiskManagerQueries, HandedOutLinesOutliveTheirReplacement)
{
    const Key k = SymbolKey(1, 0, "2330");
    records::RiskSymbolRecord* first = manager_->FindRiskSymbol(&k);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::string(first->Line, static_cast<std::size_t>(first->Length)),
              "1:0:2330=506:60%|1000:09:00|100:5|200:abc|300:3|400:#600#");
    EXPECT_EQ(manager_->FindRiskSymbol(&k), first);
    Store(TRiskManager::lsSymbols, "1:0:2330=506:50%");
    EXPECT_STREQ(first->Line, "1:0:2330=506:60%|1000:09:00|100:5|200:abc|300:3|400:#600#");
    records::RiskSymbolRecord* second = manager_->FindRiskSymbol(&k);
    ASSERT_NE(second, nullptr);
    EXPECT_STREQ(second->Line, "1:0:2330=506:50%");
    const Key none = SymbolKey(1, -1, "2330");
    EXPECT_EQ(manager_->FindRiskSymbol(&none), nullptr);
    EXPECT_EQ(manager_->AlarmTerms(), std::vector<std::string>{"1=low #100#|0:10:100:<:X|cap|hint"});
}

TEST_F(RiskManagerQueries, OnlyNewSerialsAreSaved)
{
    manager_.reset(); // items without new serials: nothing written
    EXPECT_EQ(root_.Read("Order/Symbols/RiskCtrlSetting.ini"), "");
    EXPECT_EQ(root_.Read("Order/Symbols/RiskCtrlSymbols.txt"), "");

    manager_ = std::make_unique<TRiskManager>(root_.Path() + "Order/Symbols");
    Store(TRiskManager::lsTerms, "2=" + plat::Utf8ToCp950("警示") + "|0:1:2:<:3|c|h");
    Store(TRiskManager::lsSymbols, "1:0:1101=506:40%");
    manager_->SetSettingsSerial("20230101010101");
    manager_->SetSymbolsSerial("20230101020202");
    manager_.reset();
    EXPECT_NE(root_.Read("Order/Symbols/RiskCtrlSetting.ini").find("2=警示|0:1:2:<:3|c|h"), std::string::npos);
    EXPECT_EQ(root_.Read("Order/Symbols/RiskCtrlSymbols.txt"), "1:0:1101=506:40%\r\n");

    TRiskManager reloaded(root_.Path() + "Order/Symbols");
    EXPECT_EQ(reloaded.SettingsSerial(), "20230101010101");
    EXPECT_EQ(reloaded.SymbolsSerial(), "20230101020202");
    EXPECT_EQ(reloaded.AlarmTerms(), std::vector<std::string>{"2=" + plat::Utf8ToCp950("警示") + "|0:1:2:<:3|c|h"});
    EXPECT_FALSE(reloaded.SettingsChanged());
}

} // namespace

} // namespace riskmanager_test
