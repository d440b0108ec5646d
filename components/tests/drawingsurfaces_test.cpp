// Off-screen and recording surfaces: sizes change only when they differ, content survives an
// unchanged size, and a recording replays what was drawn, also part-way through.
#include "components/drawingsurfaces.h"

#include <QtGui/QPainter>
#include <gtest/gtest.h>

namespace drawingsurfaces_test {

namespace {

TEST(EasyBitmap, SameSizeKeepsTheBitmapAndItsContent)
{
    TEasyBitmap bmp;
    EXPECT_EQ(bmp.Width(), 0);
    EXPECT_TRUE(bmp.Image().isNull());
    bmp.SetSize(40, 30);
    bmp.Image().fill(Qt::red);
    const qint64 key = bmp.Image().cacheKey();
    bmp.SetSize(40, 30);
    EXPECT_EQ(bmp.Image().cacheKey(), key);
    EXPECT_EQ(bmp.Image().pixelColor(39, 29), QColor(Qt::red));

    // A new size keeps what fits; the new part starts white.
    bmp.SetSize(50, 20);
    EXPECT_EQ(bmp.Width(), 50);
    EXPECT_EQ(bmp.Height(), 20);
    EXPECT_EQ(bmp.Image().pixelColor(39, 19), QColor(Qt::red));
    EXPECT_EQ(bmp.Image().pixelColor(45, 5), QColor(Qt::white));

    bmp.SetSize(0, 20);
    EXPECT_EQ(bmp.Width(), 0);
    EXPECT_EQ(bmp.Height(), 20);
    EXPECT_TRUE(bmp.Image().isNull());
}

TEST(MetaBitmap, RecordsBetweenBeginAndEnd)
{
    TMetaBitmap meta;
    meta.SetSize(20, 10);
    meta.SetSize(30, 10); // only the width changes
    EXPECT_EQ(meta.Width(), 30);
    EXPECT_EQ(meta.Height(), 10);
    EXPECT_EQ(meta.Canvas(), nullptr);

    QPainter* canvas = meta.BeginDraw();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(meta.BeginDraw(), canvas); // one canvas at a time
    canvas->fillRect(0, 0, 10, 10, Qt::blue);
    canvas->setPen(Qt::green);

    // Part-way: the recorded part is copied inside the rectangle only.
    QImage target(30, 10, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        QPainter p(&target);
        meta.CopyMap(p, QRect(0, 0, 5, 10));
    }
    EXPECT_EQ(target.pixelColor(2, 2), QColor(Qt::blue));
    EXPECT_EQ(target.pixelColor(7, 2), QColor(Qt::white));

    // Recording goes on with what was drawn and the pen it had.
    meta.Canvas()->drawLine(20, 5, 29, 5);
    meta.EndDraw();
    EXPECT_EQ(meta.Canvas(), nullptr);
    EXPECT_EQ(meta.Picture().boundingRect(), QRect(0, 0, 30, 10));

    QImage out(30, 10, QImage::Format_RGB32);
    out.fill(Qt::white);
    {
        QPainter p(&out);
        meta.Draw(p, 0, 0);
    }
    EXPECT_EQ(out.pixelColor(7, 2), QColor(Qt::blue));
    EXPECT_EQ(out.pixelColor(25, 5), QColor(Qt::green));
    meta.EndDraw(); // nothing open: nothing happens
}

} // namespace

} // namespace drawingsurfaces_test
