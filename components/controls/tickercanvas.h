// The canvas the ticker draws with: a QPainter (on the chart's picture or on its screen buffer)
// driven the way the class library's canvas is, with a pen, a brush and a font that stay set
// between calls, a pen position, and the device's rules for shapes and text: a rectangle or an
// ellipse covers its box less the right and bottom edge, a line leaves out its last pixel, and
// text is placed by the top of its cell and filled behind with the brush unless the brush is clear.
#pragma once

#include "components/controls/canvastools.h"
#include "platform/ui/colors.h"

#include <QtCore/QLine>
#include <QtCore/QPoint>
#include <QtCore/QRect>

#include <array>
#include <string>
#include <vector>

class QPainter;
class QFont;
class QFontMetrics;

enum TPenStyle { psSolid, psDot };

struct TTickerPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
    friend bool operator==(const TTickerPen&, const TTickerPen&) = default;
};

class TTickerCanvas {
public:
    TTickerCanvas() = default;
    // A second painter, when given, receives every operation as well (a picture being recorded
    // and a bitmap of the same picture drawn at once).
    explicit TTickerCanvas(QPainter* painter, QPainter* alongside = nullptr) : painters_{painter, alongside} { }
    // A canvas is handed over only with nothing held back (see Flush).
    TTickerCanvas(const TTickerCanvas&) = default;
    TTickerCanvas& operator=(const TTickerCanvas&) = default;

    // The painter drawn on; nothing is drawn without one (text is still measured).
    QPainter* Painter() const { return painters_[0]; }
    // Flushes what is held back to the painters it was meant for, then draws on these.
    void Attach(QPainter* painter, QPainter* alongside = nullptr);
    // Lines in one pen are held back and drawn together (as one polyline where they join) when
    // anything else is drawn, the pen changes, or here.
    void Flush();

    TTickerPen Pen;
    TBrush Brush;
    TFont Font;

    void MoveTo(int x, int y)
    {
        penX_ = x;
        penY_ = y;
    }
    // From the pen position to (x, y), which becomes the pen position.
    void LineTo(int x, int y);
    void Line(int x1, int y1, int x2, int y2)
    {
        MoveTo(x1, y1);
        LineTo(x2, y2);
    }
    // Outline in the pen, inside in the brush (unless clear), over [left, right) x [top, bottom).
    void Rectangle(int left, int top, int right, int bottom);
    void Ellipse(int left, int top, int right, int bottom);
    // [left, right) x [top, bottom) in the brush colour, whatever the brush style.
    void FillRect(int left, int top, int right, int bottom);
    // FillRect of each rectangle (QRect's own width and height), as one drawing operation.
    void FillRects(const std::vector<QRect>& rects);
    // The text with its cell's top-left corner at (x, y), in the font's colour.
    void TextOut(int x, int y, const std::string& text);
    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;

private:
    void ApplyPen(int which, QPainter& painter);
    void EndPath();
    void AppendToPath(QPoint p);
    void DrawPolyline(const std::vector<QPoint>& points);
    // Runs draw(index, painter) on each painter.
    template <class F>
    void Each(F draw)
    {
        for (int i = 0; i < 2; ++i)
            if (painters_[static_cast<std::size_t>(i)])
                draw(i, *painters_[static_cast<std::size_t>(i)]);
    }

    std::array<QPainter*, 2> painters_{};
    // The pen last set on each painter, while it is known.
    std::array<TTickerPen, 2> applied_{};
    std::array<bool, 2> appliedValid_{};
    // Held back, all in batchPen_: the open polyline, the last finished longer polyline (a new
    // one that starts at its end goes on with it), and finished two-point lines.
    std::vector<QPoint> path_;
    std::vector<QPoint> chain_;
    std::vector<QLine> lines_;
    TTickerPen batchPen_;
    int penX_ = 0;
    int penY_ = 0;
};

// The Qt font and metrics of a font, kept for the fonts used last (GUI thread only).
const QFont& TickerQFont(const TFont& font);
const QFontMetrics& TickerFontMetrics(const TFont& font);
