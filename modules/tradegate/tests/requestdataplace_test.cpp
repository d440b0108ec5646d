// Where the order reference-data list comes up: whole, at the bottom right of the work area of the
// screen the frame stands on. CTest runs these tests on two offscreen screens, a large one and a
// small one beside it (tests/twoscreens.json); run alone on one screen they check that screen.
#include "modules/tradegate/formrequestorderdata.h"

#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <gtest/gtest.h>

namespace requestdataplace_test {

namespace {

// The frame on the last screen (the small one), then the list made and shown as the log-in
// shows it.
TEST(RequestOrderDataPlace, TheListStandsWholeOnTheFramesScreen)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_FALSE(screens.isEmpty());
    const QRect area = screens.back()->availableGeometry();
    TForm* frame = CreateForm<TForm>();
    frame->SetFormStyle(fsMDIForm);
    frame->SetBounds(area.left() + 20, area.top() + 20, area.width() / 2, area.height() / 2);
    frame->Show();
    plat::test::PumpEvents();

    auto* list = new TFormRequestOrderData(nullptr);
    list->Show();
    plat::test::PumpEvents();
    const QRect outer = list->frameGeometry();
    EXPECT_TRUE(area.contains(outer)) << "the list at " << outer.x() << "," << outer.y() << " " << outer.width() << "x"
                                      << outer.height() << " on " << area.x() << "," << area.y() << " " << area.width()
                                      << "x" << area.height();
    // At the area's bottom right corner.
    EXPECT_EQ(outer.right(), area.right());
    EXPECT_EQ(outer.bottom(), area.bottom());

    // Moved by the user and shown again, it stays where it was while it is whole; moved partly
    // off the screen, it comes back to its corner.
    const auto showAgain = [&](QPoint at) {
        list->move(at);
        list->Hide();
        plat::test::PumpEvents();
        list->Show();
        plat::test::PumpEvents();
        return list->frameGeometry().topLeft();
    };
    EXPECT_EQ(showAgain(area.topLeft() + QPoint(10, 10)), area.topLeft() + QPoint(10, 10));
    EXPECT_EQ(showAgain(QPoint(area.right() - 50, area.top() + 10)), outer.topLeft());
    list->Free();
    frame->Free();
    plat::test::PumpEvents();
}

} // namespace

} // namespace requestdataplace_test
