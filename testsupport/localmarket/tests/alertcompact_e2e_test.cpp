// The compact alert dialog of the band's 警示下單（精簡）, end to end on a virtual display with
// the run command's start script: the near TXF with "成交價 >= 觸價" and a trigger above the market
// opens the compact dialog filled for the contract (the futures account, the month and name, a
// lot, the trigger as its price, ROD), whose OK stores the order; the price steered above the
// trigger fires the alert, its ticket is confirmed with F12, and the market receives the buy as
// the dialog showed it, ROD. Pictures: build/tests/alertcompact-<n>-<step>.png. Skipped only where
// the X tools are not installed.
#include "endtoendfixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace alertcompact_e2e_test {

namespace {

using plat::test::PumpUntil;
using plat::test::XWindow;

class AlertCompactEndToEnd : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-alertcompact"; }

    void SetUp() override
    {
        e2e::TerminalRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ShowBands(true); // the band's 下單 menu is the road
    }

    bool StepShot(int step, const std::string& name)
    {
        return desktop.Shot(e2e::ShotFile("alertcompact-" + std::to_string(step) + "-" + name + ".png"));
    }

    bool Gone(const XWindow& window)
    {
        for (const XWindow& w : desktop.Windows())
            if (w.id == window.id)
                return false;
        return true;
    }
};

TEST_F(AlertCompactEndToEnd, TheNearFutureFillsTheCompactDialogAndItsOrderGoesAsShown)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(OrderLogInAndCloseAppointed());

    // 1. The band's 下單 ▸ 警示下單（精簡）, its sixth item.
    ASSERT_EQ(Click(frame.x + 65, frame.y + 12), 0);
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.Menu())
                return true;
        return false;
    })) << Diagnostics();
    EXPECT_TRUE(StepShot(1, "band-menu"));
    ASSERT_EQ(Click(frame.x + 129, frame.y + 138), 0);
    XWindow desk;
    ASSERT_TRUE(WaitForWindow("警示下單（精簡）", desk)) << Diagnostics();
    ASSERT_TRUE(AtRest(desk)) << Diagnostics();
    ASSERT_EQ(Activate(desk), 0);

    // 2. The near TXF at or above 23000, then 設定委託: the compact dialog, filled for it.
    const std::string code = e2e::NearTxfCode();
    const int trigger = 23000;
    ASSERT_EQ(Click(desk.x + 130, desk.y + 23), 0);
    ASSERT_EQ(Type(code), 0);
    ASSERT_EQ(Click(desk.x + 450, desk.y + 23), 0);
    ASSERT_EQ(Type(std::to_string(trigger)), 0);
    ASSERT_EQ(Click(desk.x + 550, desk.y + 23), 0);
    XWindow alert;
    ASSERT_TRUE(WaitForWindow("設定警示下單", alert)) << Diagnostics();
    ASSERT_TRUE(AtRest(alert)) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] {
        return Output().find("[TFormAlertDesk] alert order asked for " + code) != std::string::npos;
    })) << Diagnostics();
    EXPECT_TRUE(StepShot(2, "compact-dialog"));

    // 3. Its OK (right of the price) stores the order and closes the dialog.
    const std::string set = "[TFormAlertDesk] alert set: " + code + " 成交價 >= " + std::to_string(trigger);
    for (int i = 0; i < 3 && !Gone(alert); ++i) {
        ASSERT_EQ(Activate(alert), 0);
        ASSERT_EQ(Click(alert.x + alert.width - 49, alert.y + alert.height - 27), 0);
        PumpUntil([&] { return Gone(alert); }, 5000);
    }
    ASSERT_TRUE(WaitFor([&] { return Output().find(set) != std::string::npos; }))
        << alert.x << "," << alert.y << " " << alert.width << "x" << alert.height << "\n"
        << Diagnostics();
    EXPECT_TRUE(StepShot(3, "alert-set"));
    EXPECT_EQ(MarketLog().find("accepted: " + code + " B"), std::string::npos) << MarketLog();

    // 4. The price steered above the trigger: the alert fires, its ticket is confirmed, and the
    // market takes one lot at the trigger, ROD as the dialog showed.
    std::ofstream(root + "Temp/localmarket-control.txt") << "price " << code << " " << trigger + 20 << "\n";
    ASSERT_TRUE(WaitFor([&] { return Output().find("[TFormAlertDesk] alert reached: " + code) != std::string::npos; }))
        << Diagnostics();
    XWindow ticket;
    ASSERT_TRUE(WaitForTicket(ticket)) << Diagnostics();
    ASSERT_EQ(Activate(ticket), 0);
    ASSERT_EQ(Key("F12"), 0);
    const std::string accepted = "accepted: " + code + " B 1 at " + std::to_string(trigger);
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find(accepted) != std::string::npos; })) << accepted << "\n"
                                                                                          << Diagnostics();
    // The market logs its acceptance before its report reaches the terminal's received log.
    EXPECT_TRUE(WaitFor([&] { return OrderLinkReceived().find("101=ROD") != std::string::npos; }))
        << OrderLinkReceived();
    EXPECT_TRUE(StepShot(4, "sent"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

} // namespace

} // namespace alertcompact_e2e_test
