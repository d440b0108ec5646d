// The condition bar's symbol picker, end to end on a virtual display with the run command's start
// script: in the order form kept as a pop-up window beside the frame, with the futures account and
// 條件下單 ticked, the button beside the bar's symbol box opens "商品選擇"; the near TXF contract
// chosen there lands in the bar's symbol box while the futures panel's contract box stays as it
// was. Pictures: build/tests/e2e-<n>-condpicker-<step>.png.
#include "endtoendfixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <string>

namespace conditionpicker_e2e_test {

namespace {

using e2e::Differs;
using plat::test::XWindow;

class ConditionPickerEndToEnd : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-condpicker"; }

    void SetUp() override
    {
        e2e::TerminalRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SavedDesk(e2e::BoardAboveOrderForm());
        std::ofstream(root + "CommonLib/OrderInitialSetup/OrdConfig.ini", std::ios::app)
            << "\n[Property]\nConditionEnabled=1\nPacketOrderType=2\n";
        e2e::WritePopUpViews(root, {{"Pad", "ChildForms/TradePad.so", {10, 330, 1250, 160}}});
    }

    bool PickerShot(int step, const std::string& name) { return Shot(step, "condpicker-" + name); }

    // The pad looked up where it has come to rest (two looks alike) and brought up.
    int BringUp()
    {
        XWindow last;
        WaitFor([&] {
            last = pad;
            for (const XWindow& w : desktop.Windows())
                if (w.id == pad.id)
                    pad = w;
            return pad.x == last.x && pad.y == last.y && pad.width == last.width && pad.height == last.height;
        });
        return Activate(pad);
    }

    // The order log-in from the tray, its dialog told from the pad; the appointed-accounts dialog
    // it brings is closed.
    void OrderLogIn()
    {
        ASSERT_NO_FATAL_FAILURE(ClickTrayItem(3));
        XWindow orderLogin;
        ASSERT_TRUE(WaitFor([&] {
            for (const XWindow& w : desktop.Windows())
                if (!w.popup && !w.Small() && w.id != frame.id && w.id != pad.id)
                    orderLogin = w;
            return orderLogin.id != 0;
        })) << Diagnostics();
        ASSERT_NO_FATAL_FAILURE(TypeOrderLogIn(orderLogin));
        XWindow appointed;
        ASSERT_TRUE(WaitForWindow("委任帳號管理", appointed)) << Diagnostics();
        ASSERT_NO_FATAL_FAILURE(CloseAppointed(appointed));
        EXPECT_TRUE(StatusGone()) << Diagnostics();
    }

    bool Gone(const XWindow& window)
    {
        return WaitFor([&] {
            for (const XWindow& w : desktop.Windows())
                if (w.id == window.id)
                    return false;
            return true;
        });
    }

    XWindow pad;
};

TEST_F(ConditionPickerEndToEnd, TheConditionBarsPickerFillsTheBarsSymbolBoxNotTheFuturesPanel)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (!w.popup && w.width > 1000 && w.height > 100 && w.id != frame.id)
                pad = w;
        return pad.id != 0;
    })) << Diagnostics();
    ASSERT_NO_FATAL_FAILURE(OrderLogIn());
    const std::string nearCode = e2e::NearTxfCode();

    // The futures account (the second in the pad's account box) and its 期貨 tab.
    ASSERT_EQ(BringUp(), 0);
    const QRect padPanels(pad.x + 240, pad.y + 5, 520, 50);
    const QImage stockShown = Screen();
    ASSERT_EQ(Click(pad.x + 115, pad.y + 36), 0);
    ASSERT_EQ(Key("Down"), 0);
    ASSERT_EQ(Key("Return"), 0);
    ASSERT_EQ(Click(pad.x + 22, pad.y + 15), 0);
    EXPECT_TRUE(WaitFor([&] { return Differs(stockShown, Screen(), padPanels); })) << Diagnostics();

    // 條件下單 ticked: the bar above the panels, the pad grown by it.
    ASSERT_EQ(BringUp(), 0);
    const QImage noBar = Screen();
    const int withoutBar = pad.height;
    ASSERT_EQ(Click(pad.x + 855, pad.y + 38), 0);
    EXPECT_TRUE(WaitFor([&] {
        for (const XWindow& w : desktop.Windows())
            if (w.id == pad.id)
                pad = w;
        return pad.height > withoutBar;
    })) << Diagnostics();
    ASSERT_EQ(BringUp(), 0);
    EXPECT_TRUE(PickerShot(1, "bar"));

    // The bar's picker button (its market 期貨): the picker drops down with the market's list.
    const QRect symbolBox(pad.x + 166, pad.y + 6, 120, 17);
    const QRect contractBox(pad.x + 470, pad.y + 30, 110, 20);
    const QImage barShown = Screen();
    QImage before = barShown;
    ASSERT_EQ(Click(pad.x + 321, pad.y + 14), 0);
    XWindow picker;
    ASSERT_TRUE(WaitForWindow("商品選擇", picker)) << Diagnostics();
    const QRect list(picker.x + 4, picker.y + 30, picker.width - 8, picker.height - 40);
    EXPECT_TRUE(WaitFor([&] { return Differs(before, Screen(), list); })) << Diagnostics();
    EXPECT_TRUE(PickerShot(2, "opened"));

    // The near TXF contract searched and taken with Enter.
    ASSERT_EQ(Click(picker.x + 60, picker.y + 12), 0);
    ASSERT_EQ(Type(nearCode), 0);
    EXPECT_TRUE(PickerShot(3, "searched"));
    before = Screen();
    ASSERT_EQ(Key("Return"), 0);
    EXPECT_TRUE(Gone(picker)) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return Differs(before, Screen(), symbolBox); })) << Diagnostics();
    ASSERT_EQ(BringUp(), 0);
    EXPECT_TRUE(PickerShot(4, "picked"));
    EXPECT_FALSE(Differs(barShown, Screen(), contractBox)) << "the futures panel keeps its contract";
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

} // namespace

} // namespace conditionpicker_e2e_test
