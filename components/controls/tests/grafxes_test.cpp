// Drawing helpers on images: shading that saturates, the gradient fills' band arithmetic read
// back from pixels, tiling with its cut tiles and its clip, transparent copies, and the bitmap
// transforms checked against Pillow (Debian's python3-pil) on fixture images.
#include "components/controls/grafxes.h"

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace grafxes_test {

namespace {

QImage Canvas(int w, int h, QColor fill = Qt::white)
{
    QImage img(w, h, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the fill is needed before anything can be compared.
    img.fill(fill);
    return img;
}

// A TColor has red in its low byte, a QRgb has blue there, so the bytes must change places:
// 0x3366CC becomes red 0xCC, green 0x66, blue 0x33.
QRgb Rgb(TColor c)
{
    return qRgb(GetRValue(static_cast<COLORREF>(c)), GetGValue(static_cast<COLORREF>(c)),
                GetBValue(static_cast<COLORREF>(c)));
}

// Every pixel a colour of its own, so that a moved pixel is recognised.
QImage Numbered(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, qRgb(x * 23 % 256, y * 41 % 256, (x * 7 + y * 13 + 5) % 256));
    return img;
}

TEST(GrafxesShading, SaturatesAndKeepsTheTopByte)
{
    struct Case {
        TColor color;
        unsigned char amount;
        TColor lighter;
        TColor darker;
    };
    // The row with 0x0205FAFA has both limits in one colour: lighter by 10 takes 05 to 0F and
    // stops FA at FF, darker stops 05 at 00 and takes FA to F0. The top byte stays 02 both times.
    const Case cases[] = {
        // Red byte 250 by 10: 255 (not 5 round the top); 5 by 10: 0 (not 251 round the bottom).
        {0x000000FA, 10, 0x000A0AFF, 0x000000F0},
        {0x00000005, 10, 0x000A0A0F, 0x00000000},
        {static_cast<TColor>(0x0205FAFAu), 10, static_cast<TColor>(0x020FFFFFu), static_cast<TColor>(0x0200F0F0u)},
        {0x00FFFFFF, 0, 0x00FFFFFF, 0x00FFFFFF},
        {0x00406080, 0x10, 0x00507090, 0x00305070},
        {0x00000000, 255, 0x00FFFFFF, 0x00000000},
    };
    for (const Case& c : cases) {
        // std::hex stays in force for the rest of the message, so the amount is printed in
        // hexadecimal too: 10 appears as a.
        EXPECT_EQ(LighterColor(c.color, c.amount), c.lighter) << std::hex << c.color << " +" << int(c.amount);
        EXPECT_EQ(DarkerColor(c.color, c.amount), c.darker) << std::hex << c.color << " -" << int(c.amount);
    }
}

TEST(GrafxesGradient, EqualColoursFillTheWholeRectangleInEveryStyle)
{
    const TColor colour = 0x3366CC;
    // Away from the origin, so that a fill drawn at the origin shows as unpainted pixels.
    const TRect rect = Rechteck(20, 15, 61, 44);
    // With both colours equal the bands cannot be told apart, so a wrong pixel here means a gap or
    // an overrun in the geometry, not a shade that is slightly off.
    for (TGradientStyle style : {gsHorizontal, gsVertical, gsElliptic, gsRectangle, gsVertCenter, gsHorizCenter}) {
        QImage img = Canvas(80, 60);
        {
            QPainter p(&img);
            GradientFillRect(p, rect, colour, colour, style);
        }
        // Both count faults: pixels inside that do not have the colour, and pixels outside that
        // are no longer white.
        int inside = 0, outside = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                // Left and top belong to the rectangle, right and bottom do not: columns 20 to 60
                // and rows 15 to 43.
                const bool in = x >= rect.Left && x < rect.Right && y >= rect.Top && y < rect.Bottom;
                const QRgb px = img.pixel(x, y);
                if (in && px != Rgb(colour))
                    ++inside;
                if (!in && px != qRgb(255, 255, 255))
                    ++outside;
            }
        EXPECT_EQ(inside, 0) << "style " << style << ": pixels of the rectangle left unpainted";
        EXPECT_EQ(outside, 0) << "style " << style << ": pixels painted outside the rectangle";
    }
}

TEST(GrafxesGradient, HorizontalFillOf128PixelsHas256BandsHalfOfThemEmpty)
{
    // Twelve columns wider than the fill, and blue, which no grey band can be mistaken for.
    QImage img = Canvas(140, 3, Qt::blue);
    {
        QPainter p(&img);
        // Band 10 runs from 10*128/256 = 5 to 11*128/256 = 5 and paints nothing; band 11 runs from
        // 5 to 6, so pixel 5 gets grey 11.
        GradientFillRect(p, Rechteck(0, 0, 128, 3), 0x000000, 0xFFFFFF, gsHorizontal);
    }
    // Band i runs from i*128/256 to (i+1)*128/256: the even bands are zero wide, so pixel x shows
    // band 2x+1, whose grey is (2x+1)*255/255.
    for (int x = 0; x < 128; ++x)
        ASSERT_EQ(qRed(img.pixel(x, 1)), 2 * x + 1) << "pixel " << x;
    EXPECT_EQ(qRed(img.pixel(127, 1)), 255) << "the last band ends at the right edge";
    // The right edge is exclusive, so column 128 keeps the background.
    EXPECT_EQ(img.pixel(128, 1), QColor(Qt::blue).rgb());
}

TEST(GrafxesGradient, VerticalAndCentreStylesRunTheirWay)
{
    QImage img = Canvas(4, 10);
    {
        QPainter p(&img);
        // 0x0000FF is red in a TColor, which is why the red channel is read below.
        GradientFillRect(p, Rechteck(0, 0, 2, 10), 0x000000, 0x0000FF, gsVertCenter);
        // The rectangle is far taller than the image. Its height sets the band size, one row each,
        // and the image shows the first ten bands.
        GradientFillRect(p, Rechteck(2, 0, 4, 256), 0x000000, 0x0000FF, gsVertical);
    }
    // The centre style starts at the top and bottom edges and meets in the middle: g = 5, row i
    // and row 9 - i get i*255/5 (the last step paints rows 4 and 5).
    const int expected[10] = {0, 51, 102, 153, 255, 255, 153, 102, 51, 0};
    // By the formula alone row 4 would be 4*255/5 = 204. The last step, 5*255/5 = 255, covers rows
    // 4 and 5, so 204 does not appear.
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(qRed(img.pixel(0, y)), expected[y]) << "row " << y;
    // 256 rows: one band each, band i of grey i.
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(qRed(img.pixel(3, y)), y);
}

TEST(GrafxesGradient, CentreStylesUnderTwoPixelsPaintNothing)
{
    struct Case {
        TGradientStyle style;
        TRect rect;
    };
    // The centre styles work with half the extent: 10 rows give 5, but 1 or 0 gives 0, which
    // leaves no step to paint and would be a zero divisor in i*255/g.
    const Case cases[] = {
        {gsVertCenter, Rechteck(0, 0, 8, 1)},
        {gsVertCenter, Rechteck(0, 0, 8, 0)},
        {gsHorizCenter, Rechteck(0, 0, 1, 8)},
        {gsHorizCenter, Rechteck(0, 0, 0, 8)},
    };
    for (const Case& c : cases) {
        QImage img = Canvas(8, 8);
        {
            QPainter p(&img);
            GradientFillRect(p, c.rect, 0x000000, 0x0000FF, c.style);
        }
        EXPECT_EQ(img, Canvas(8, 8)) << "style " << c.style;
    }
    // Two pixels are enough.
    QImage img = Canvas(8, 8);
    {
        QPainter p(&img);
        GradientFillRect(p, Rechteck(0, 0, 8, 2), 0x000000, 0x0000FF, gsVertCenter);
    }
    // Half of 2 is 1, so there is a step to paint. The check asks only that the corner is no
    // longer white, not for a particular shade.
    EXPECT_NE(img.pixel(0, 0), QColor(Qt::white).rgb());
}

TEST(GrafxesTiling, TilesAreCutAtTheEdgesAndTheClipStays)
{
    const QImage tile = Numbered(10, 10);
    QImage img = Canvas(40, 30);
    {
        QPainter p(&img);
        // The clip set here outlives the call, so later drawing with the same painter is confined
        // as well, unlike after the holder's TiledOnH.
        DrawTiled(p, Rechteck(0, 0, 25, 15), tile);
        // The context keeps a clip no larger than the rectangle.
        p.fillRect(img.rect(), Qt::red);
    }
    // The red fill has covered the tiles in the first image, so their pixels are checked on a
    // second one.
    QImage fresh = Canvas(40, 30);
    {
        QPainter p(&fresh);
        DrawTiled(p, Rechteck(0, 0, 25, 15), tile);
    }
    EXPECT_EQ(fresh.pixel(9, 9), tile.pixel(9, 9));
    // Ten pixels further on the same pixel of the tile comes back.
    EXPECT_EQ(fresh.pixel(19, 9), tile.pixel(9, 9));
    // The third column and the second row are cut to 5 pixels.
    EXPECT_EQ(fresh.pixel(20, 10), tile.pixel(0, 0));
    EXPECT_EQ(fresh.pixel(24, 14), tile.pixel(4, 4));
    EXPECT_EQ(fresh.pixel(25, 5), QColor(Qt::white).rgb());
    EXPECT_EQ(fresh.pixel(5, 15), QColor(Qt::white).rgb());
    EXPECT_EQ(img.pixel(24, 14), QColor(Qt::red).rgb());
    // The red fill was meant for the whole image; column 25 and row 15 stay white because of the
    // clip alone.
    EXPECT_EQ(img.pixel(25, 14), QColor(Qt::white).rgb()) << "the clip was not kept";
    EXPECT_EQ(img.pixel(24, 15), QColor(Qt::white).rgb()) << "the clip was not kept";

    // From the rectangle's top left corner.
    QImage shifted = Canvas(40, 30);
    {
        QPainter p(&shifted);
        // The pattern starts at (3, 2), not at the image's origin. The third column of tiles
        // begins at 23 and the second row at 12, so (24, 14) shows pixel (1, 2) of the tile.
        DrawTiled(p, Rechteck(3, 2, 25, 15), tile);
    }
    EXPECT_EQ(shifted.pixel(3, 2), tile.pixel(0, 0));
    EXPECT_EQ(shifted.pixel(13, 12), tile.pixel(0, 0));
    EXPECT_EQ(shifted.pixel(24, 14), tile.pixel(1, 2));
    EXPECT_EQ(shifted.pixel(2, 2), QColor(Qt::white).rgb());
}

TEST(GrafxesTiling, AnEmptyBitmapPaintsNothing)
{
    QImage img = Canvas(20, 20);
    {
        QPainter p(&img);
        DrawTiled(p, Rechteck(0, 0, 20, 20), QImage());
        DrawTiled(p, Rechteck(0, 0, 20, 20), QImage(0, 5, QImage::Format_RGB32));
        // With nothing to tile the function has to return before it sets the clip; otherwise the
        // painter would stay confined after a call that drew nothing.
        EXPECT_FALSE(p.hasClipping());
    }
    EXPECT_EQ(img, Canvas(20, 20));
}

TEST(GrafxesTransparentCopy, LeavesOutTheTransparentColourAndStretches)
{
    QImage src = Numbered(4, 4);
    // Two pixels get the colour of clFuchsia. The others cannot have it by chance, as red goes no
    // higher than 3*23 = 69 in four columns.
    src.setPixel(0, 0, qRgb(255, 0, 255));
    src.setPixel(3, 2, qRgb(255, 0, 255));
    QImage img = Canvas(16, 16, Qt::green);
    {
        QPainter p(&img);
        DrawTransparentBitmap(p, src, Rechteck(0, 0, 4, 4), Rechteck(0, 0, 4, 4), clFuchsia);
        // The destination comes first, then the source: 4 by 4 pixels are stretched to 8 by 8.
        DrawTransparentBitmap(p, src, Rechteck(8, 8, 16, 16), Rechteck(0, 0, 4, 4), clFuchsia);
    }
    EXPECT_EQ(img.pixel(0, 0), QColor(Qt::green).rgb());
    EXPECT_EQ(img.pixel(3, 2), QColor(Qt::green).rgb());
    EXPECT_EQ(img.pixel(1, 1), src.pixel(1, 1));
    // Twice the size: each source pixel covers 2 x 2.
    EXPECT_EQ(img.pixel(8, 8), QColor(Qt::green).rgb());
    // (11 - 8) / 2 = 1 in both directions, so this is source pixel (1, 1). In the same way (15,
    // 13) comes from (3, 2), which is transparent and leaves the green.
    EXPECT_EQ(img.pixel(11, 11), src.pixel(1, 1));
    EXPECT_EQ(img.pixel(15, 13), QColor(Qt::green).rgb());
}

// ---- transforms against Pillow ----

// Debian's interpreter first: python3-pil lives there, whatever else comes first on the path.
QString PythonWithPillow()
{
    QStringList candidates = {"/usr/bin/python3"};
    const QString onPath = QStandardPaths::findExecutable("python3");
    if (!onPath.isEmpty())
        candidates << onPath;
    for (const QString& python : candidates) {
        QProcess probe;
        // Importing the module is the real test: an interpreter may be present without Pillow.
        probe.start(python, {"-c", "import PIL"});
        // The order matters: waitForFinished is false when the program did not start or takes more
        // than a minute, and an exit code means something only after a normal exit.
        if (probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
            return python;
    }
    // An empty string says that no candidate worked; the test then fails with a hint instead of
    // passing unchecked.
    return {};
}

// Writes three results beside each file named on the command line, cutting the four characters of
// ".png" to get the base name. The getattr serves Pillow with and without the Transpose
// enumeration: without it, the constant is taken from the Image module itself.
const char* const kPillowScript = R"(
import sys
from PIL import Image, ImageOps
transpose = getattr(Image, 'Transpose', Image)
for src in sys.argv[1:]:
    im = Image.open(src).convert('RGB')
    base = src[:-4]
    ImageOps.mirror(im).save(base + '-mirror.png')
    ImageOps.flip(im).save(base + '-flip.png')
    im.transpose(transpose.ROTATE_90).save(base + '-rot90.png')
)";

TEST(GrafxesTransforms, MatchPillowsMirrorFlipAndQuarterTurn)
{
    const QString python = PythonWithPillow();
    ASSERT_FALSE(python.isEmpty()) << "python3 with Pillow is missing (python3-pil, scripts/install-deps.sh)";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // None is square, so a quarter turn that fails to swap width and height is noticed. Odd and
    // even sizes and single rows and columns test the middle and the edges.
    const std::vector<QSize> sizes = {{7, 5}, {3, 2}, {1, 4}, {6, 1}, {16, 9}};
    QStringList files;
    for (QSize s : sizes) {
        const QString file = dir.filePath(QString("fixture-%1x%2.png").arg(s.width()).arg(s.height()));
        ASSERT_TRUE(Numbered(s.width(), s.height()).save(file));
        files << file;
    }
    QProcess run;
    // One run handles all the fixtures, so the interpreter starts once.
    run.start(python, QStringList{"-c", kPillowScript} + files);
    ASSERT_TRUE(run.waitForFinished(120000));
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

    for (const QString& file : files) {
        // QImage compares formats as well as pixels, so both sides are brought to RGB32; otherwise
        // equal pictures could count as different.
        const QImage fixture = QImage(file).convertToFormat(QImage::Format_RGB32);
        // Cuts ".png" just as the script does; the two must agree for the results to be found.
        const QString base = file.left(file.size() - 4);
        struct Transform {
            const char* pillow;
            void (*ours)(QImage&);
        };
        const Transform transforms[] = {
            {"-mirror.png", BitmapRotateHorizontal},
            {"-flip.png", BitmapRotateVertical},
            {"-rot90.png", BitmapRotate90},
        };
        for (const Transform& t : transforms) {
            const QImage expected = QImage(base + t.pillow).convertToFormat(QImage::Format_RGB32);
            // A result that is missing or cannot be read loads as a null image, and it is reported
            // here under its own name.
            ASSERT_FALSE(expected.isNull()) << (base + t.pillow).toStdString();
            // The transforms work in place, so each one gets a copy. The copy shares its data with
            // the fixture until it is written to, and the fixture stays unchanged.
            QImage ours = fixture;
            t.ours(ours);
            EXPECT_EQ(ours, expected) << file.toStdString() << t.pillow;
        }
    }
}

TEST(GrafxesTransforms, QuarterTurnOfThreeByTwo)
{
    QImage img = Numbered(3, 2);
    // Read before the turn, which replaces the image.
    const QRgb topRight = img.pixel(2, 0);
    const QRgb bottomLeft = img.pixel(0, 1);
    BitmapRotate90(img);
    ASSERT_EQ(img.size(), QSize(2, 3));
    // The turn is counterclockwise: (x, y) goes to (y, 2 - x). The top right pixel (2, 0) lands on
    // (0, 0), the bottom left (0, 1) on (1, 2).
    EXPECT_EQ(img.pixel(0, 0), topRight);
    EXPECT_EQ(img.pixel(1, 2), bottomLeft);
}

TEST(GrafxesTransforms, GreyMeanCappedAt200SparesTheTransparentColour)
{
    QImage img(4, 2, QImage::Format_RGB32);
    img.setPixel(0, 0, qRgb(255, 255, 255)); // white: mean 255, capped
    img.setPixel(1, 0, qRgb(30, 60, 90)); // mean 60
    img.setPixel(2, 0, qRgb(250, 250, 100)); // mean exactly 200
    img.setPixel(3, 0, qRgb(255, 0, 255)); // the transparent colour
    img.setPixel(0, 1, qRgb(255, 0, 255)); // bottom left: names the transparent colour
    img.setPixel(1, 1, qRgb(1, 2, 4)); // mean 2 (truncated)
    img.setPixel(2, 1, qRgb(255, 0, 254)); // close to it, but not it
    img.setPixel(3, 1, qRgb(0, 0, 0));
    // No colour is passed, so the bottom left pixel decides which one is spared.
    BitmapGray(img);
    EXPECT_EQ(img.pixel(0, 0), qRgb(200, 200, 200));
    EXPECT_EQ(img.pixel(1, 0), qRgb(60, 60, 60));
    EXPECT_EQ(img.pixel(2, 0), qRgb(200, 200, 200));
    EXPECT_EQ(img.pixel(3, 0), qRgb(255, 0, 255));
    EXPECT_EQ(img.pixel(0, 1), qRgb(255, 0, 255));
    EXPECT_EQ(img.pixel(1, 1), qRgb(2, 2, 2));
    // (255 + 0 + 254) / 3 = 169 after truncation. One step in blue is enough to lose the
    // exemption, so the colour is matched exactly.
    EXPECT_EQ(img.pixel(2, 1), qRgb(169, 169, 169));
    EXPECT_EQ(img.pixel(3, 1), qRgb(0, 0, 0));

    // A transparent colour given: white is spared, the bottom-left pixel is not.
    QImage named(2, 1, QImage::Format_RGB32);
    named.setPixel(0, 0, qRgb(255, 0, 255));
    named.setPixel(1, 0, qRgb(255, 255, 255));
    // In an image of one row the first pixel is also the bottom left one and would be spared by
    // default. The colour given overrides that: it becomes 510 / 3 = 170, and white escapes the
    // cap of 200.
    BitmapGray(named, clWhite);
    EXPECT_EQ(named.pixel(0, 0), qRgb(170, 170, 170));
    EXPECT_EQ(named.pixel(1, 0), qRgb(255, 255, 255));
}

TEST(GrafxesTransforms, DropAlphaAndLeaveNullImagesAlone)
{
    QImage img(2, 2, QImage::Format_ARGB32);
    // Partly transparent, so that a kept alpha would show as something other than 255.
    img.fill(qRgba(10, 20, 30, 40));
    BitmapRotateHorizontal(img);
    EXPECT_EQ(img.format(), QImage::Format_RGB32);
    EXPECT_EQ(qAlpha(img.pixel(0, 0)), 255);
    // A null image has no rows to walk through and must come back null, not as an empty image of
    // some format.
    for (void (*t)(QImage&) : {BitmapRotateHorizontal, BitmapRotateVertical, BitmapRotate90}) {
        QImage none;
        t(none);
        EXPECT_TRUE(none.isNull());
    }
    QImage none;
    // Without a colour the function looks at the bottom left pixel, which a null image does not
    // have.
    BitmapGray(none);
    EXPECT_TRUE(none.isNull());
}

TEST(GrafxesFrame, OutlineAndRaisedEdge)
{
    QImage img = Canvas(20, 12, Qt::red);
    {
        QPainter p(&img);
        // The frame appears at the origin with a size of 20 by 12, so the two 99s do not move it.
        DrawFrameBorder(p, 99, 99, 20, 12);
    }
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(19, 11), qRgb(0, 0, 0));
    // System colours such as this one are an index and not a colour value, so ColorToRGB has to
    // resolve them before the bytes can be compared.
    EXPECT_EQ(img.pixel(1, 5), Rgb(ColorToRGB(clBtnHighlight)));
    EXPECT_EQ(img.pixel(8, 1), Rgb(ColorToRGB(clBtnHighlight)));
    // The raised edge lies one pixel inside the black outline: light at column 1 and row 1, dark
    // at column 20 - 2 = 18 and row 12 - 2 = 10.
    EXPECT_EQ(img.pixel(18, 5), Rgb(ColorToRGB(clBtnShadow)));
    EXPECT_EQ(img.pixel(8, 10), Rgb(ColorToRGB(clBtnShadow)));
    EXPECT_EQ(img.pixel(10, 6), QColor(Qt::red).rgb()) << "the inside is not filled";
}

} // namespace

} // namespace grafxes_test
