// Work held back until a window is on the screen.
#include "platform/ui/firstpaint.h"

#include "testsupport/testkit.h"

#include <QtCore/QObject>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace firstpaint_test {

using plat::test::PumpUntil;

TEST(AfterFirstPaint, RunsOnceTheWindowHasPaintedOrOnceItIsGone)
{
    // A shown window: after its first paint, once.
    int painted = 0;
    QWidget shown;
    plat::AfterFirstPaint(&shown, &shown, [&] { ++painted; });
    EXPECT_EQ(painted, 0);
    shown.show();
    ASSERT_TRUE(PumpUntil([&] { return painted == 1; }, 5000));
    shown.update();
    plat::test::PumpEvents();
    EXPECT_EQ(painted, 1);

    // A window that never shows keeps nothing waiting; one that goes runs it at its end.
    int never = 0;
    QWidget hidden;
    plat::AfterFirstPaint(&hidden, &hidden, [&] { ++never; });
    ASSERT_TRUE(PumpUntil([&] { return never == 1; }, 5000));
    int gone = 0;
    QObject context;
    auto window = std::make_unique<QWidget>();
    plat::AfterFirstPaint(window.get(), &context, [&] { ++gone; });
    window.reset();
    ASSERT_TRUE(PumpUntil([&] { return gone == 1; }, 5000));
}

TEST(AfterFirstPaint, NothingRunsOnceTheContextIsGone)
{
    int ran = 0;
    QWidget window;
    {
        QObject context;
        plat::AfterFirstPaint(&window, &context, [&] { ++ran; });
    }
    // Another call on the same window runs with the same first paint, and after it.
    bool later = false;
    plat::AfterFirstPaint(&window, &window, [&] { later = true; });
    window.show();
    ASSERT_TRUE(PumpUntil([&] { return later; }, 5000));
    plat::test::PumpEvents();
    EXPECT_EQ(ran, 0);
}

} // namespace firstpaint_test
