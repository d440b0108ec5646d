// The host's hooks reached through the application: what a window procedure throws, and the
// input messages posted to windows.
#include "host/frames/inputhooks.h"

#include "platform/core/exceptions.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace inputhooks_test {

namespace {

// Posts messages to a form and watches what the installed hooks do around its window procedure.
// The fixture installs the hooks with a pointer to its idle counter and a fixed clock text. One
// test lets the procedure throw and looks for the report in the debug output; the other checks
// which messages set the counter to zero. Posted messages arrive only while events are pumped,
// hence the PumpUntil calls.
class ThrowingForm : public TForm {
public:
    int Seen = 0;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_USER + 1)
            throw Exception("procedure broke");
        if (msg == WM_USER + 2)
            throw std::runtime_error("plain failure");
        // Messages below WM_USER come from the system at any time and must not disturb the count.
        if (msg >= WM_USER)
            ++Seen;
        return TForm::WndProc(msg, wParam, lParam);
    }
};

class ApplicationHooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        TInputHookHost host;
        // The hooks write through this pointer, so TearDown removes them before the fixture's
        // members go.
        host.IdleSeconds = &idle;
        host.BlockErrorMessage = [] { return true; };
        host.ClockText = [] { return std::string("上午 09:30:00"); };
        InstallInputHooks(host);
        form.SetName("Thrower");
    }
    void TearDown() override { RemoveInputHooks(); }

    std::int32_t idle = 30;
    ThrowingForm form;
};

TEST_F(ApplicationHooks, WhatAWindowProcedureThrowsIsReportedWithItsFormAndTheQueueGoesOn)
{
    plat::test::DebugCapture debug;
    ASSERT_TRUE(PostMessage(form.Handle(), WM_USER + 1, 0, 0));
    ASSERT_TRUE(PostMessage(form.Handle(), WM_USER + 2, 0, 0));
    // This message comes after the two that throw; its count shows that the queue went on.
    ASSERT_TRUE(PostMessage(form.Handle(), WM_USER + 3, 0, 0));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return form.Seen == 1; }));
    EXPECT_TRUE(debug.Contains("<DeskHost><上午 09:30:00><"));
    EXPECT_TRUE(debug.Contains("Thrower"));
    EXPECT_TRUE(debug.Contains("procedure broke"));
    EXPECT_TRUE(debug.Contains("plain failure"));
}

TEST_F(ApplicationHooks, PostedInputMessagesResetTheIdleCounterBeforeTheirProcedure)
{
    ASSERT_TRUE(PostMessage(form.Handle(), WM_MOUSEMOVE, 0, 0));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return idle == 0; }));
    // A value other than zero makes a wrong reset visible, as WM_USER + 3 is not an input message.
    idle = 5;
    ASSERT_TRUE(PostMessage(form.Handle(), WM_USER + 3, 0, 0));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return form.Seen == 1; }));
    EXPECT_EQ(5, idle);

    RemoveInputHooks();
    EXPECT_FALSE(Application->OnException);
    EXPECT_FALSE(Application->OnMessage);
}

} // namespace

} // namespace inputhooks_test
