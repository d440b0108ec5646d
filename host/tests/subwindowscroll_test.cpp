// A subwindow of the frame's client smaller than its window's minimum keeps the window at that
// minimum and scrolls it with bars; grown past it, the window fills the subwindow again.
#include "host/frames/subwindowscroll.h"

#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMdiArea>
#include <QtWidgets/QMdiSubWindow>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

namespace subwindowscroll_test {

namespace {

TEST(SubWindowScrolling, ATileSmallerThanItsWindowsMinimumScrollsTheWindowAcross)
{
    QMdiArea area;
    area.resize(1200, 800);
    auto* window = new QWidget;
    window->setStyleSheet("background: #a0c0f0");
    window->setMinimumSize(900, 100);
    QMdiSubWindow* sub = area.addSubWindow(window);
    TSubWindowScroller* scroller = TSubWindowScroller::Attach(sub);
    EXPECT_EQ(TSubWindowScroller::Attach(sub), scroller);
    area.show();
    sub->show();
    sub->setGeometry(0, 0, 400, 300);
    ASSERT_TRUE(plat::test::PumpUntil(
        [&] { return scroller->HorizontalScrollBar() && scroller->HorizontalScrollBar()->isVisible(); }));
    QScrollBar* across = scroller->HorizontalScrollBar();
    const QRect view = sub->layout()->contentsRect();
    EXPECT_EQ(window->width(), 900);
    EXPECT_EQ(across->maximum(), 900 - view.width());
    EXPECT_EQ(across->geometry().bottom(), view.bottom());
    EXPECT_TRUE(scroller->VerticalScrollBar() == nullptr || !scroller->VerticalScrollBar()->isVisible());

    // To the far right: the window's right edge meets the view's.
    across->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(window->geometry().right(), view.right());
    EXPECT_FALSE(window->mask().isEmpty());
    EXPECT_TRUE(sub->grab().save(QCoreApplication::applicationDirPath() + "/host-subwindow-scrolled.png"));

    // A window that grows its minimum later (another page shown) gets its bar anew.
    window->setMinimumSize(1000, 100);
    EXPECT_TRUE(plat::test::PumpUntil([&] { return across->maximum() == 1000 - view.width(); }));

    // Wide enough: no bar, the window fills the subwindow unmasked.
    sub->setGeometry(0, 0, 1100, 400);
    ASSERT_TRUE(plat::test::PumpUntil([&] { return !across->isVisible(); }));
    EXPECT_EQ(window->x(), view.x());
    EXPECT_EQ(window->width(), 1100 - (400 - view.width()));
    EXPECT_TRUE(window->mask().isEmpty());
}

// A window that takes a size of its own each time it is placed is placed a few times, then left
// at its size: the subwindow and the window never resize each other for ever.
TEST(SubWindowScrolling, AWindowThatInsistsOnItsSizeEndsTheRefits)
{
    class Insisting : public QWidget {
    public:
        int resizes = 0;

    protected:
        void resizeEvent(QResizeEvent*) override
        {
            ++resizes;
            if (size() != QSize(950, 150))
                resize(950, 150);
        }
    };
    QMdiArea area;
    area.resize(1200, 800);
    auto* window = new Insisting;
    window->setMinimumSize(900, 100);
    QMdiSubWindow* sub = area.addSubWindow(window);
    TSubWindowScroller::Attach(sub);
    area.show();
    sub->show();
    sub->setGeometry(0, 0, 400, 300);
    int seen = -1;
    EXPECT_TRUE(plat::test::PumpUntil([&] {
        const bool still = seen == window->resizes;
        seen = window->resizes;
        return still;
    }));
}

} // namespace

} // namespace subwindowscroll_test
