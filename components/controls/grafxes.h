// Free drawing helpers of the owner-drawn controls: colour shading, gradient fills in six
// styles, tiling a bitmap over a rectangle, a 3-D frame, transparent copying, and in-place
// mirror, quarter turn and grey conversion of a bitmap. None of them keeps state.
//
// Rectangles are Windows rectangles (right and bottom exclusive); "canvas" and "device
// context" are both the painter that is open on the surface.
#pragma once

#include "platform/ui/colors.h"
#include "platform/ui/uitypes.h"

#include <optional>

class QImage;
class QPainter;

enum TGradientStyle { gsHorizontal, gsVertical, gsElliptic, gsRectangle, gsVertCenter, gsHorizCenter };

// Each of the red, green and blue bytes moves by amount and stops at 255 (lighter) or 0 (darker);
// the top byte is kept.
TColor LighterColor(TColor color, unsigned char amount);
TColor DarkerColor(TColor color, unsigned char amount);

// Fills rect from beginColor to endColor (plain RGB values; convert system colours with
// ColorToRGB first). The bands are computed as the classic fill computes them: 256 bands for the
// horizontal and vertical styles (a rectangle narrower than 256 pixels gets zero-wide bands),
// 51 shrinking ellipses, 256 shrinking rectangles, and one-pixel bands from both edges toward
// the middle for the centre styles. A centre style under 2 pixels across paints nothing.
void GradientFillRect(QPainter& canvas, const TRect& rect, TColor beginColor, TColor endColor, TGradientStyle style);

TRect Rechteck(int left, int top, int right, int bottom);

// Tiles bitmap over rect from its top left corner, the last column and row cut at the edges.
// The painter's clip is narrowed to rect and stays so afterwards. An empty bitmap paints nothing.
void DrawTiled(QPainter& dc, const TRect& rect, const QImage& bitmap);

// A black outline of width x height with a raised 3-D edge inside it; the two integers before
// the size are not used.
void DrawFrameBorder(QPainter& canvas, int, int, int width, int height);

// Copies source of bitmap into target (stretched when the sizes differ), leaving out the pixels
// of transparentColor.
void DrawTransparentBitmap(QPainter& canvas, const QImage& bitmap, const TRect& target, const TRect& source,
                           TColor transparentColor);

// The transforms work on 24-bit colour, as the bitmap's device-independent copy holds it: the
// result is an opaque 32-bit image (an alpha channel is not kept). A null image stays null.
// Left and right trade places.
void BitmapRotateHorizontal(QImage& bitmap);
// Top and bottom trade places.
void BitmapRotateVertical(QImage& bitmap);
// A quarter turn anticlockwise: W x H becomes H x W and the top-right corner becomes the top-left.
void BitmapRotate90(QImage& bitmap);
// Every pixel that is not of the transparent colour becomes the plain mean of its red, green and
// blue, at most 200, in all three. The transparent colour is the bottom-left pixel's unless given.
void BitmapGray(QImage& bitmap, std::optional<TColor> transparentColor = std::nullopt);
