// The log-in dialog's window-free rules: typed host texts, the masked user name, the connect kind
// for each panel and proxy case, and the log-in record with its refused over-long codes.
#include "modules/pricegate/shared/loginrules.h"

#include "common/records/codepagetext.h"

#include <gtest/gtest.h>

#include <string>

namespace loginrules_test {

using namespace logingate;

TEST(LoginRules, HostTextComplete)
{
    struct Case {
        const char* text;
        bool complete;
    } cases[] = {
        {"192.168.1", false}, // three numeric parts: an address being typed
        {"192.168.1.", false},    {"192.168.1.7", true}, {"quote.example.net", true}, // a name of three labels
        {"a.b.c", false}, // fewer than 7 characters
        {"quote.example", false}, // two parts
        {"10..20..30", false}, // empty parts dropped: three numeric
        {"10..20..x1", true},     {"abcdefgh", false}, // no "."
        {"1.2.3.4.5", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsHostTextComplete(c.text), c.complete) << c.text;
}

TEST(LoginRules, MaskUserName)
{
    EXPECT_EQ(MaskUserName("abcdefgh", true), "abc****h");
    EXPECT_EQ(MaskUserName("abcde", true), "abc**");
    EXPECT_EQ(MaskUserName("abc", true), "abc");
    EXPECT_EQ(MaskUserName("abcdefgh", false), "abcdefgh");
}

TEST(LoginRules, ConnectKindForEachPanelAndProxyCase)
{
    struct Case {
        TConnectPanels panels;
        TConnectKind kind;
        bool copy;
    } cases[] = {
        {{true, true, true, true}, ckProxy, false},    {{true, false, false, false}, ckProxy, false},
        {{false, true, true, false}, ckTyped, false},  {{false, true, true, true}, ckEntry, true},
        {{false, true, false, false}, ckTyped, false}, {{false, true, false, true}, ckEntry, false},
        {{false, false, true, true}, ckEntry, true},   {{false, false, false, true}, ckAuto, false},
    };
    for (const Case& c : cases) {
        const TConnectChoice choice = ChooseConnect(c.panels);
        EXPECT_EQ(choice.Kind, c.kind) << c.panels.Proxy << c.panels.HostShown << c.panels.PortShown
                                       << c.panels.HostChosen;
        EXPECT_EQ(choice.CopyWithPort, c.copy);
    }
    EXPECT_EQ(PortFromText("443", 1660), 443);
    EXPECT_EQ(PortFromText("x80", 1660), 1660);
    EXPECT_EQ(PortFromText("70000", 80), 80);
}

TEST(LoginRules, LoginRecord)
{
    TLoginTexts texts{"  abcdefgh", "pw", "murzo", "6.1.0.3", "Q9R4", "8450"};
    records::TQuoteLoginRecord record{};
    ASSERT_EQ(BuildLoginRecord(texts, record), TLoginTextError::None);
    EXPECT_EQ(records::FieldView(record.UserId), "abcdefgh");
    EXPECT_EQ(records::FieldView(record.Password), "pw");
    EXPECT_EQ(records::FieldView(record.Software), "murzo");
    EXPECT_EQ(records::FieldView(record.Company), "Q9R4");
    EXPECT_EQ(records::FieldView(record.Branch), "8450");

    // Too long for the record: the user name and password are left empty, never cut.
    texts.UserName = std::string(96, 'u');
    texts.Password = std::string(24, 'p');
    ASSERT_EQ(BuildLoginRecord(texts, record), TLoginTextError::None);
    EXPECT_EQ(record.UserId[0], 0);
    EXPECT_EQ(record.Password[0], 0);

    // A code that does not fit is refused: cut, it could name another company or branch.
    struct Case {
        TLoginTexts texts;
        TLoginTextError error;
    } refused[] = {
        {{"u", "p", "murzo123", "", "Q9R4", "8450"}, TLoginTextError::Software},
        {{"u", "p", "murzo", "", "Q9R4567890", "8450"}, TLoginTextError::Company},
        {{"u", "p", "murzo", "", "Q9R4", "\xE5\x88\x86\xE5\x85\xAC\xE5\x8F\xB8\xE5\x88\xA5\xE7\x94\xB2"},
         TLoginTextError::Branch},
    };
    for (const Case& c : refused)
        EXPECT_EQ(BuildLoginRecord(c.texts, record), c.error);
    // Nine bytes fit the ten-byte field with its NUL.
    EXPECT_EQ(BuildLoginRecord({"u", "p", "murzo", "", "Q9R456789", "8450"}, record), TLoginTextError::None);
}

} // namespace loginrules_test
