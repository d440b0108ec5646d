// The blinking marker: on and off every 650 ms of the test clock, on the paint box's overlay.
#include "components/drawingsurfaces.h"
#include "components/paintboxex.h"
#include "components/redpoint.h"

#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <memory>

namespace redpoint_test {

namespace {

TEST(RedPointBlink, BlinksOnTheOverlayOnlyInsideThePaintBox)
{
    plat::test::DrivenClock clock;
    TForm form;
    form.resize(100, 80);
    auto* box = new TPaintBoxEx(&form, &form);
    box->setGeometry(0, 0, 100, 80);
    form.Show();
    TEasyBitmap bitmap;
    bitmap.SetSize(100, 80);
    bitmap.Image().fill(Qt::black);
    box->CopyImage(bitmap.Image());

    tRedPoint point(box);
    EXPECT_FALSE(point.Running());
    auto redAt = [&](int x, int y) { return box->grab().toImage().pixelColor(x, y) == QColor(255, 0, 0); };
    point.SetPosition(40, 30);
    point.showRedPoint(&bitmap);
    clock.Advance(649);
    EXPECT_FALSE(redAt(40, 30));
    clock.Advance(1);
    EXPECT_TRUE(point.BlinkOn());
    EXPECT_TRUE(redAt(40, 30));
    EXPECT_TRUE(redAt(41, 30));
    clock.Advance(650);
    EXPECT_FALSE(point.BlinkOn());
    EXPECT_FALSE(redAt(40, 30));
    point.hideRedPoint();
    clock.Advance(1300);
    EXPECT_FALSE(redAt(40, 30));

    // Outside the paint box (column -1 at first) it never blinks.
    tRedPoint away(box);
    away.showRedPoint(&bitmap);
    clock.Advance(650 * 3, 650);
    EXPECT_FALSE(away.BlinkOn());
    away.SetPosition(100, 10);
    clock.Advance(650);
    EXPECT_FALSE(away.BlinkOn());
}

} // namespace

} // namespace redpoint_test
