/*
 * Paints gradients, tiled and colour-keyed bitmaps and a frame through a painter the caller has
 * opened, and mirrors, turns or greys a QImage in place. The painting routines take rectangles
 * with exclusive right and bottom edges and convert them for Qt through the small helpers at the
 * top. Gradients are built from many flat bands or shapes whose colours are blended in integer
 * arithmetic. The bitmap transforms first bring the image to 32-bit pixels, so that each scan line
 * can be handled as an array of QRgb.
 */
#include "components/controls/grafxes.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

namespace {

// a * b div c with a 64-bit product, truncated toward zero.
int Scaled(std::int64_t a, std::int64_t b, std::int64_t c)
{
    // Multiplying before dividing keeps small steps: Scaled(128, 10, 256) is 5, where dividing
    // first would give 0. The 64-bit product cannot overflow for int arguments. c must not be
    // zero.
    return static_cast<int>(a * b / c);
}

QColor Rgb(int r, int g, int b)
{
    return QColor(r & 0xFF, g & 0xFF, b & 0xFF);
}

// Fills [left, right) x [top, bottom) as a Windows brush fill does; an empty or inverted
// rectangle paints nothing.
void Fill(QPainter& canvas, int left, int top, int right, int bottom, const QColor& color)
{
    if (right <= left || bottom <= top)
        return;
    canvas.fillRect(QRect(left, top, right - left, bottom - top), color);
}

QRect ToQRect(const TRect& r)
{
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

// A horizontal or vertical line from (x1, y1) up to, but not including, (x2, y2), as a Windows
// pen draws it.
void LineTo(QPainter& canvas, int x1, int y1, int x2, int y2)
{
    if (x1 == x2 && y1 == y2)
        return;
    // QPainter includes both ends of a line, so the end is pulled back one pixel on each axis that
    // moves: from (1, 5) to (1, 1) the last pixel drawn is (1, 2).
    const int ex = x2 == x1 ? x2 : (x2 > x1 ? x2 - 1 : x2 + 1);
    const int ey = y2 == y1 ? y2 : (y2 > y1 ? y2 - 1 : y2 + 1);
    canvas.drawLine(x1, y1, ex, ey);
}

// The transforms' working form: 24-bit colour in 32-bit pixels.
void ToWorkingFormat(QImage& bitmap)
{
    if (bitmap.format() != QImage::Format_RGB32)
        bitmap = bitmap.convertToFormat(QImage::Format_RGB32);
}

} // namespace

TColor LighterColor(TColor color, unsigned char amount)
{
    const auto c = static_cast<std::uint32_t>(color);
    std::uint32_t out = c & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        // Clamping each byte before it is put back keeps a carry out of the next channel: 0xF0
        // plus 0x20 stops at 0xFF.
        const std::uint32_t v = std::min<std::uint32_t>(((c >> shift) & 0xFF) + amount, 255);
        out |= v << shift;
    }
    return static_cast<TColor>(out);
}

TColor DarkerColor(TColor color, unsigned char amount)
{
    const auto c = static_cast<std::uint32_t>(color);
    std::uint32_t out = c & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int v = std::max(static_cast<int>((c >> shift) & 0xFF) - amount, 0);
        out |= static_cast<std::uint32_t>(v) << shift;
    }
    return static_cast<TColor>(out);
}

void GradientFillRect(QPainter& canvas, const TRect& rect, TColor beginColor, TColor endColor, TGradientStyle style)
{
    const auto begin = static_cast<COLORREF>(beginColor);
    const auto end = static_cast<COLORREF>(endColor);
    const int r1 = GetRValue(begin), g1 = GetGValue(begin), b1 = GetBValue(begin);
    const int dr = GetRValue(end) - r1, dg = GetGValue(end) - g1, db = GetBValue(end) - b1;
    const int w = rect.Right - rect.Left;
    const int h = rect.Bottom - rect.Top;
    // Step 0 gives exactly the begin colour and step divisor exactly the end colour. With red
    // going from 0 to 100, step 51 of 255 gives 20. divisor must not be zero, which is why the
    // centre styles leave early.
    auto band = [&](int i, int divisor) {
        return Rgb(r1 + Scaled(i, dr, divisor), g1 + Scaled(i, dg, divisor), b1 + Scaled(i, db, divisor));
    };

    switch (style) {
    case gsHorizontal:
        // A band ends where the same formula starts the next one, so the bands meet without gap or
        // overlap: at width 512 band 10 covers offsets 20 and 21.
        for (int i = 0; i <= 255; ++i)
            Fill(canvas, rect.Left + Scaled(i, w, 256), rect.Top, rect.Left + Scaled(i + 1, w, 256), rect.Bottom,
                 band(i, 255));
        break;
    case gsVertical:
        for (int i = 0; i <= 255; ++i)
            Fill(canvas, rect.Left, rect.Top + Scaled(i, h, 256), rect.Right, rect.Top + Scaled(i + 1, h, 256),
                 band(i, 255));
        break;
    case gsElliptic: {
        // Ellipses reaching a third beyond each side, shrinking toward the centre; laid at the
        // rectangle (not at the origin) and clipped to it.
        canvas.save();
        canvas.setClipRect(ToQRect(rect), canvas.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        canvas.setPen(Qt::NoPen);
        // At w = 300 the first ellipse runs from -100 to 400 and each step takes 5 pixels off
        // either side. At step 50 both sides stand at 150 and the size test leaves nothing to
        // draw.
        const int x0 = w / -3, x1 = w / 3 + w;
        const int y0 = h / -3, y1 = h / 3 + h;
        const int sx = x1 - x0, sy = y1 - y0;
        for (int i = 0; i <= 50; ++i) {
            canvas.setBrush(band(i, 50));
            const int left = rect.Left + x0 + sx * i / 100;
            const int top = rect.Top + y0 + sy * i / 100;
            const int right = rect.Left + x1 - sx * i / 100;
            const int bottom = rect.Top + y1 - sy * i / 100;
            if (right > left && bottom > top)
                canvas.drawEllipse(QRect(left, top, right - left, bottom - top));
        }
        canvas.restore();
        break;
    }
    case gsRectangle: {
        // Each rectangle is painted over the one before, so an earlier colour stays visible only
        // as a ring. The edges are doubles because a step is often under a pixel: 0.2 at w = 102.
        double left = 0, top = 0, right = w + 2, bottom = h + 2;
        const double sx = w / 2.0 / 255, sy = h / 2.0 / 255;
        for (int i = 0; i <= 255; ++i) {
            left += sx;
            top += sy;
            right -= sx;
            bottom -= sy;
            Fill(canvas, rect.Left + static_cast<int>(left), rect.Top + static_cast<int>(top),
                 std::min(rect.Left + static_cast<int>(right), rect.Right),
                 std::min(rect.Top + static_cast<int>(bottom), rect.Bottom), band(i, 255));
        }
        break;
    }
    case gsVertCenter: {
        const int g = h / 2;
        if (g == 0) // under two rows there is no middle to run to
            break;
        // Rows are painted in pairs from both edges. At h = 10, g is 5: step 4 paints rows 4 and
        // 5, and step 5 paints the same two again in the end colour.
        for (int i = 0; i <= g; ++i) {
            const QColor c = band(i, g);
            Fill(canvas, rect.Left, rect.Top + i, rect.Right, rect.Top + i + 1, c);
            Fill(canvas, rect.Left, rect.Top + h - i - 1, rect.Right, rect.Top + h - i, c);
        }
        break;
    }
    case gsHorizCenter: {
        const int g = w / 2;
        if (g == 0)
            break;
        for (int i = 0; i <= g; ++i) {
            const QColor c = band(i, g);
            Fill(canvas, rect.Left + i, rect.Top, rect.Left + i + 1, rect.Bottom, c);
            Fill(canvas, rect.Left + w - i - 1, rect.Top, rect.Left + w - i, rect.Bottom, c);
        }
        break;
    }
    }
}

TRect Rechteck(int left, int top, int right, int bottom)
{
    return TRect{left, top, right, bottom};
}

void DrawTiled(QPainter& dc, const TRect& rect, const QImage& bitmap)
{
    const int bw = bitmap.width();
    const int bh = bitmap.height();
    if (bitmap.isNull() || bw <= 0 || bh <= 0)
        return;
    bool clipped = false;
    // The bounds use the right and bottom coordinates, not the size, so for a rectangle further
    // right or down the loops run beyond it; those tiles get a width or height of zero or less and
    // are skipped.
    for (int r = 0; r <= rect.Bottom / bh + 1; ++r)
        for (int c = 0; c <= rect.Right / bw + 1; ++c) {
            const int x = rect.Left + c * bw;
            const int y = rect.Top + r * bh;
            const int tw = rect.Right < x + bw ? rect.Right - x : bw;
            const int th = rect.Bottom < y + bh ? rect.Bottom - y : bh;
            if (tw <= 0 || th <= 0)
                continue;
            // Only the first visible tile sets the clip, so a rectangle without one leaves the
            // painter's clip alone.
            if (!clipped) {
                // The context keeps this clip afterwards, as callers of the tiling expect.
                dc.setClipRect(ToQRect(rect), dc.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
                clipped = true;
            }
            dc.drawImage(QPoint(x, y), bitmap, QRect(0, 0, tw, th));
        }
}

void DrawFrameBorder(QPainter& canvas, int, int, int width, int height)
{
    const int w = width, h = height;
    canvas.setBrush(Qt::NoBrush);
    canvas.setPen(QPen(Qt::black, 1));
    canvas.drawRect(QRect(0, 0, w - 1, h - 1));
    canvas.setPen(QPen(plat::ToQColor(ColorToRGB(clBtnHighlight)), 1));
    LineTo(canvas, 1, h - 2, 1, 1);
    LineTo(canvas, 1, 1, w - 2, 1);
    canvas.setPen(QPen(plat::ToQColor(ColorToRGB(clBtnShadow)), 1));
    LineTo(canvas, w - 2, 2, w - 2, h - 2);
    LineTo(canvas, w - 2, h - 2, 0, h - 2);
    QPen face(plat::ToQColor(ColorToRGB(clBtnFace)), 2);
    face.setJoinStyle(Qt::MiterJoin);
    canvas.setPen(face);
    // A two-pixel pen straddles its path, so starting at 3 it covers pixels 2 and 3, next to the
    // edge line at 1.
    canvas.drawRect(QRectF(3, 3, w - 2 - 3 - 1, h - 2 - 3 - 1));
    canvas.setPen(QPen(plat::ToQColor(ColorToRGB(clBtnFace)), 1));
}

void DrawTransparentBitmap(QPainter& canvas, const QImage& bitmap, const TRect& target, const TRect& source,
                           TColor transparentColor)
{
    if (bitmap.isNull())
        return;
    // The copy leaves the caller's bitmap untouched, and its alpha channel is what lets a key
    // pixel be cleared. Clearing comes before any stretching, so unscaled colours are compared.
    QImage part = bitmap.copy(ToQRect(source)).convertToFormat(QImage::Format_ARGB32);
    const auto key = static_cast<COLORREF>(ColorToRGB(transparentColor));
    const QRgb keyRgb = qRgb(GetRValue(key), GetGValue(key), GetBValue(key)) & 0xFFFFFFu;
    for (int y = 0; y < part.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(y));
        for (int x = 0; x < part.width(); ++x)
            if ((line[x] & 0xFFFFFFu) == keyRgb)
                line[x] = 0;
    }
    canvas.drawImage(ToQRect(target), part);
}

void BitmapRotateHorizontal(QImage& bitmap)
{
    if (bitmap.isNull())
        return;
    ToWorkingFormat(bitmap);
    const int w = bitmap.width();
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = 0; x < w / 2; ++x)
            std::swap(line[x], line[w - 1 - x]);
    }
}

void BitmapRotateVertical(QImage& bitmap)
{
    if (bitmap.isNull())
        return;
    ToWorkingFormat(bitmap);
    const int h = bitmap.height();
    const auto stride = static_cast<std::size_t>(bitmap.bytesPerLine());
    // Whole rows go through one row buffer; without it nothing is swapped.
    std::unique_ptr<uchar[]> row(new (std::nothrow) uchar[stride]);
    if (!row)
        return;
    for (int y = 0; y < h / 2; ++y) {
        uchar* a = bitmap.scanLine(y);
        uchar* b = bitmap.scanLine(h - 1 - y);
        std::memcpy(row.get(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.get(), stride);
    }
}

void BitmapRotate90(QImage& bitmap)
{
    if (bitmap.isNull())
        return;
    ToWorkingFormat(bitmap);
    const int w = bitmap.width();
    const int h = bitmap.height();
    QImage turned(h, w, QImage::Format_RGB32);
    for (int y = 0; y < w; ++y) {
        auto* out = reinterpret_cast<QRgb*>(turned.scanLine(y));
        // Output row y is source column w - 1 - y read from top to bottom. For a 3 x 2 image row 0
        // comes from column 2, the rightmost.
        for (int x = 0; x < h; ++x)
            out[x] = reinterpret_cast<const QRgb*>(bitmap.constScanLine(x))[w - 1 - y];
    }
    bitmap = turned;
}

void BitmapGray(QImage& bitmap, std::optional<TColor> transparentColor)
{
    if (bitmap.isNull())
        return;
    ToWorkingFormat(bitmap);
    QRgb key;
    if (transparentColor) {
        const auto c = static_cast<COLORREF>(*transparentColor);
        key = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    } else {
        // Read after the conversion, so the key has the same form as the pixels it is compared
        // with.
        key = bitmap.pixel(0, bitmap.height() - 1);
    }
    key &= 0xFFFFFFu;
    for (int y = 0; y < bitmap.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(bitmap.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x) {
            const QRgb p = line[x];
            if ((p & 0xFFFFFFu) == key)
                continue;
            // White gives 200 instead of 255, while (30, 60, 90) gives 60.
            const int mean = std::min((qRed(p) + qGreen(p) + qBlue(p)) / 3, 200);
            line[x] = qRgb(mean, mean, mean);
        }
    }
}
