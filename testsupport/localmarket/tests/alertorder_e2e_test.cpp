// An alert order set from the tray's 警示下單, end to end on a virtual display with the run
// command's start script: after the quote and the order log-in, 2330 with "成交價 >= 觸價" and a
// trigger above the market is typed into the window and 設定委託 opens the alert-order form, whose
// order (a limit buy of one lot at the trigger) its OK stores; the alert waits. The market's price
// is then steered above the trigger through its control file: the alert fires, its ticket is
// confirmed with F12 and the market receives the buy. Pictures: build/tests/alertorder-<n>-<step>.png.
// Skipped only where the X tools are not installed.
#include "endtoendfixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace alertorder_e2e_test {

namespace {

using plat::test::PumpUntil;
using plat::test::XWindow;

class AlertOrderEndToEnd : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-alertorder"; }

    bool StepShot(int step, const std::string& name)
    {
        return desktop.Shot(e2e::ShotFile("alertorder-" + std::to_string(step) + "-" + name + ".png"));
    }

    bool Gone(const XWindow& window)
    {
        for (const XWindow& w : desktop.Windows())
            if (w.id == window.id)
                return false;
        return true;
    }
};

TEST_F(AlertOrderEndToEnd, AnAlertOrderSetFromTheTrayFiresWhenThePriceCrossesIt)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(OrderLogInPastItsWindows());

    // 1. The tray's 警示下單 (its thirteenth item).
    ASSERT_NO_FATAL_FAILURE(ClickTrayItem(13));
    XWindow desk;
    ASSERT_TRUE(WaitForWindow("警示下單", desk)) << Diagnostics();
    ASSERT_EQ(Activate(desk), 0);
    EXPECT_TRUE(StepShot(1, "desk"));

    // 2. 2330 at or above 1120, then 設定委託: the alert-order form opens for it.
    const int trigger = 1120;
    ASSERT_EQ(Click(desk.x + 130, desk.y + 23), 0);
    ASSERT_EQ(Type("2330"), 0);
    ASSERT_EQ(Click(desk.x + 450, desk.y + 23), 0);
    ASSERT_EQ(Type(std::to_string(trigger)), 0);
    ASSERT_EQ(Click(desk.x + 550, desk.y + 23), 0);
    XWindow alert;
    ASSERT_TRUE(WaitForWindow("設定警示下單", alert)) << Diagnostics();
    ASSERT_TRUE(WaitFor([&] {
        return Output().find("[TFormAlertDesk] alert order asked for 2330") != std::string::npos;
    })) << Diagnostics();
    EXPECT_TRUE(StepShot(2, "alert-form"));

    // 3. The form's OK (right of the price) stores the order and closes the form.
    const std::string set = "[TFormAlertDesk] alert set: 2330 成交價 >= 1120";
    for (int i = 0; i < 3 && !Gone(alert); ++i) {
        ASSERT_EQ(Activate(alert), 0);
        ASSERT_EQ(Click(alert.x + alert.width - 98, alert.y + 58), 0);
        PumpUntil([&] { return Gone(alert); }, 5000);
    }
    ASSERT_TRUE(WaitFor([&] { return Output().find(set) != std::string::npos; })) << Diagnostics();
    EXPECT_TRUE(StepShot(3, "alert-set"));
    // The market trades below the trigger meanwhile: nothing is sent.
    EXPECT_EQ(MarketLog().find("accepted: 2330 B"), std::string::npos) << MarketLog();

    // 4. The price steered above the trigger: the alert fires and its ticket opens.
    std::ofstream(root + "Temp/localmarket-control.txt") << "price 2330 " << trigger + 15 << "\n";
    ASSERT_TRUE(WaitFor([&] { return Output().find("[TFormAlertDesk] alert reached: 2330") != std::string::npos; }))
        << Diagnostics();
    ASSERT_NO_FATAL_FAILURE(ConfirmTicket());
    ASSERT_TRUE(WaitFor([&] { return MarketLog().find("accepted: 2330 B 1000 at ") != std::string::npos; }))
        << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return Output().find("[TFormAlertDesk] alert order sent: 2330") != std::string::npos; }))
        << Diagnostics();
    const std::string log = MarketLog();
    const std::size_t at = log.find("accepted: 2330 B 1000 at ");
    EXPECT_NE(log.find("at " + std::to_string(trigger), at), std::string::npos) << log.substr(at, 80);
    EXPECT_TRUE(StepShot(4, "sent"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

} // namespace

} // namespace alertorder_e2e_test
