// The order form's symbol picker, end to end on a virtual display with the run command's start
// script: the button beside the stock box opens "商品選擇" with the local market's symbols, 2330
// chosen there lands in the stock box. Pictures: build/tests/e2e-<n>-picker-<step>.png.
#include "endtoendfixture.h"

#include <gtest/gtest.h>

#include <string>

namespace symbolpicker_e2e_test {

namespace {

using e2e::Differs;
using plat::test::XWindow;

class SymbolPickerEndToEnd : public e2e::DeskRun {
protected:
    const char* RootPrefix() const override { return "e2e-picker"; }

    void SetUp() override
    {
        e2e::TerminalRun::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SavedDesk(e2e::BoardAboveOrderForm());
    }

    bool PickerShot(int step, const std::string& name) { return Shot(step, "picker-" + name); }

    void OrderLogIn() { ASSERT_NO_FATAL_FAILURE(OrderLogInTillTheAccountShows()); }

    bool Gone(const XWindow& window)
    {
        return WaitFor([&] {
            for (const XWindow& w : desktop.Windows())
                if (w.id == window.id)
                    return false;
            return true;
        });
    }
};

TEST_F(SymbolPickerEndToEnd, TheStockBoxsPickerListsTheMarketAndTheChosenSymbolFillsTheBox)
{
    ASSERT_NO_FATAL_FAILURE(QuoteLogIn());
    ASSERT_NO_FATAL_FAILURE(OrderLogIn());
    const QPoint pickerButton(frame.x + 684, frame.y + 623);
    const QRect symbolBox(frame.x + 496, frame.y + 613, 160, 20);
    const QRect unitLine(frame.x + 1120, frame.y + 634, 130, 22);

    // The button beside the stock box: the picker drops down with the market's symbols.
    QImage before = Screen();
    ASSERT_EQ(Click(pickerButton.x(), pickerButton.y()), 0);
    XWindow picker;
    ASSERT_TRUE(WaitForWindow("商品選擇", picker)) << Diagnostics();
    const QRect list(picker.x + 4, picker.y + 30, picker.width - 8, picker.height - 40);
    EXPECT_TRUE(WaitFor([&] { return Differs(before, Screen(), list); })) << Diagnostics();
    EXPECT_TRUE(PickerShot(1, "opened"));

    // 2330 typed in its search box and taken with Enter.
    ASSERT_EQ(Click(picker.x + 60, picker.y + 12), 0);
    ASSERT_EQ(Type("2330"), 0);
    EXPECT_TRUE(PickerShot(2, "searched"));
    before = Screen();
    ASSERT_EQ(Key("Return"), 0);
    EXPECT_TRUE(Gone(picker)) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return Differs(before, Screen(), symbolBox); })) << Diagnostics();
    EXPECT_TRUE(WaitFor([&] { return Differs(before, Screen(), unitLine); })) << Diagnostics();
    EXPECT_TRUE(PickerShot(3, "picked"));
    ASSERT_TRUE(StopTerminal()) << Diagnostics();
}

} // namespace

} // namespace symbolpicker_e2e_test
