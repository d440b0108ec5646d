// The log-in flow's decisions: result texts and captions, failure texts through the checked
// filler, what a dropped link leads to, the tray speed, the status animation and the count-down.
#include "modules/pricegate/shared/loginflow.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace loginflow_test {

using namespace logingate;

TEST(LoginFlow, ResultTextsAndRefusalCaption)
{
    EXPECT_EQ(LoginResultText(1), 3506);
    EXPECT_EQ(LoginResultText(3), 3511);
    EXPECT_EQ(LoginResultText(11), 33294);
    EXPECT_EQ(LoginResultText(99), 33551);
    EXPECT_EQ(LoginResultText(0), 33551);
    EXPECT_EQ(LoginResultText(25), 0);
    EXPECT_EQ(RefusalCaption("Vantoro", "\xE5\xAF\x86\xE7\xA2\xBC", 3), "Vantoro - \xE5\xAF\x86\xE7\xA2\xBC");
    EXPECT_EQ(RefusalCaption("Vantoro", "%s%d", 99), "Vantoro - %s%d"); // texts are not formats
}

TEST(LoginFlow, FailureTexts)
{
    EXPECT_EQ(ConnectErrorText(-2, "Connect error %d"), "Connect error -2");
    // A language text that is not a format for one number is shown, not fed to a filler.
    EXPECT_EQ(ConnectErrorText(0, "Bad %s %s"), "Bad %s %s");
    // Socket errors read as sentences in the trader's language, without their numbers; a number
    // no link knows reads as a network error, never as "completed successfully" or an English text.
    const struct {
        int code;
        const char* sentence;
    } cases[] = {
        {10061, "主機拒絕連線，伺服器可能尚未啟動或暫停服務。"},
        {10054, "連線已被主機中斷。"},
        {10060, "連線逾時，主機沒有回應。"},
        {11001, "找不到主機名稱。"},
        {0, "伺服器已關閉連線。"},
        {-2, "連線逾時。"},
        {4711, "網路連線發生錯誤。"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LinkErrorSentence(c.code), c.sentence) << c.code;
        EXPECT_EQ(SystemErrorText(c.code), c.sentence) << c.code;
    }
    EXPECT_EQ(ConnectErrorText(10061, "unused %d"), "主機拒絕連線，伺服器可能尚未啟動或暫停服務。");
    EXPECT_EQ(LoginCallFailedText(9256, "text 33550"), "text 33550");
    EXPECT_EQ(LoginCallFailedText(7, "text 33550"), "無法向報價主機登入，請稍後再試。");
}

TEST(LoginFlow, DroppedLinkAndPolicy)
{
    EXPECT_EQ(DropActionFor(0), daReconnectDialog);
    EXPECT_EQ(DropActionFor(-1), daNothing);
    EXPECT_EQ(DropActionFor(-3), daNothing);
    EXPECT_EQ(DropActionFor(-2), daReconnectPolicy);
    EXPECT_EQ(DropActionFor(10054), daReconnectPolicy);
    EXPECT_EQ(PolicyFor(true, false), paReconnectIn3s);
    EXPECT_EQ(PolicyFor(true, true), paReconnectIn3s);
    EXPECT_EQ(PolicyFor(false, true), paWatchNetwork);
    EXPECT_EQ(PolicyFor(false, false), paNone); // no watch before a first acceptance
}

TEST(LoginFlow, TrayCycleInterval)
{
    struct Case {
        std::int64_t last, now;
        int interval;
    } cases[] = {{100, 100, 250}, {0, 1, 230}, {0, 3, 210}, {0, 1024, 250 - 220}, {0, 1 << 20, 250 - 220}};
    for (const Case& c : cases)
        EXPECT_EQ(TrayCycleInterval(c.last, c.now), c.interval) << c.now;
}

TEST(LoginFlow, StatusAnimationAndCountDown)
{
    TStatusAnimation animation;
    const std::string expected[] = {"C", "C.", "C..", "C...", "C....", "C.....", "C......", "C"};
    for (const std::string& text : expected)
        EXPECT_EQ(animation.Next("C"), text);

    std::set<int> seen;
    for (std::uint32_t seed = 0; seed < 400; ++seed) {
        const int value = TCountDown(seed).Remaining();
        ASSERT_GE(value, 1);
        ASSERT_LE(value, 59);
        seen.insert(value);
    }
    EXPECT_GT(seen.size(), 40u);
    EXPECT_EQ(TCountDown(7).Remaining(), TCountDown(7).Remaining()); // seedable

    TCountDown countDown(3);
    int ticks = 0;
    while (!countDown.Tick())
        ++ticks;
    EXPECT_EQ(ticks + 1, TCountDown(3).Remaining());
    EXPECT_TRUE(countDown.Tick()); // stays at 0
}

} // namespace loginflow_test
