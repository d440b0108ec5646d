/*
 * Draws lines, shapes and text on up to two painters at once, joining lines to cut the number of
 * drawing operations. LineTo gathers points in path_, finished runs move to chain_ or lines_, and
 * Flush draws them. Shape, fill and text calls flush before they draw, so held lines land beneath
 * what follows. ApplyPen remembers the pen set on each painter, and code that sets a pen directly
 * must clear that memory. Fonts and metrics come from a small cache shared by drawing and
 * measuring.
 */
#include "components/controls/tickercanvas.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <algorithm>
#include <array>
#include <memory>

namespace {

QColor QtColor(TColor color)
{
    // A non-zero top byte marks a colour that ColorToRGB has to resolve first. Red is in the low
    // byte: 0x00FF8000 gives red 0, green 128, blue 255.
    const TColor rgb = (color & 0xFF000000) != 0 ? ColorToRGB(color) : color;
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

struct CachedFont {
    TFont key;
    std::unique_ptr<QFont> font;
    std::unique_ptr<QFontMetrics> metrics;
    unsigned lastUse = 0;
};

// The chart uses a handful of fonts (four slots and their smaller variants); a few more entries
// than that keep every redraw from building fonts again.
CachedFont& Cached(const TFont& font)
{
    static std::array<CachedFont, 12> cache;
    static unsigned clock = 0;
    ++clock;
    CachedFont* oldest = &cache[0];
    for (CachedFont& c : cache) {
        if (c.font && c.key == font) {
            c.lastUse = clock;
            return c;
        }
        // An unused entry has lastUse 0, below the stamp of a used one, so free entries fill up
        // before the least recently used font is replaced.
        if (!c.font || c.lastUse < oldest->lastUse)
            oldest = &c;
    }
    oldest->key = font;
    oldest->font = std::make_unique<QFont>(font.ToQFont());
    oldest->metrics = std::make_unique<QFontMetrics>(*oldest->font);
    oldest->lastUse = clock;
    return *oldest;
}

} // namespace

const QFont& TickerQFont(const TFont& font)
{
    // The reference points into a cache entry and holds until that entry is refilled for another
    // font.
    return *Cached(font).font;
}

const QFontMetrics& TickerFontMetrics(const TFont& font)
{
    return *Cached(font).metrics;
}

void TTickerCanvas::Attach(QPainter* painter, QPainter* alongside)
{
    Flush();
    painters_ = {painter, alongside};
    appliedValid_ = {false, false};
}

void TTickerCanvas::ApplyPen(int which, QPainter& painter)
{
    const auto i = static_cast<std::size_t>(which);
    if (appliedValid_[i] && applied_[i] == Pen)
        return;
    QPen pen(QtColor(Pen.Color));
    pen.setWidth(Pen.Width < 1 ? 1 : Pen.Width);
    pen.setStyle(Pen.Style == psDot ? Qt::DotLine : Qt::SolidLine);
    // A flat end leaves the last pixel of a thin line out, as the device does.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    applied_[i] = Pen;
    appliedValid_[i] = true;
}

void TTickerCanvas::DrawPolyline(const std::vector<QPoint>& points)
{
    // ApplyPen reads Pen, which the caller may have changed since the lines were gathered, so the
    // batch's pen stands in during the draw.
    const TTickerPen pen = Pen;
    Pen = batchPen_;
    Each([&](int i, QPainter& p) {
        ApplyPen(i, p);
        p.drawPolyline(points.data(), static_cast<int>(points.size()));
    });
    Pen = pen;
}

void TTickerCanvas::EndPath()
{
    if (path_.size() == 2) {
        lines_.emplace_back(path_[0], path_[1]);
    } else if (path_.size() > 2) {
        // chain_ holds a single polyline, so the older one is drawn before the new one takes its
        // place. The swap leaves the old points in path_ for the clear below.
        if (!chain_.empty())
            DrawPolyline(chain_);
        chain_.swap(path_);
    }
    path_.clear();
}

void TTickerCanvas::Flush()
{
    EndPath();
    if (!chain_.empty()) {
        DrawPolyline(chain_);
        chain_.clear();
    }
    if (lines_.empty())
        return;
    const TTickerPen pen = Pen;
    Pen = batchPen_;
    Each([&](int i, QPainter& p) {
        ApplyPen(i, p);
        p.drawLines(lines_.data(), static_cast<int>(lines_.size()));
    });
    Pen = pen;
    lines_.clear();
}

void TTickerCanvas::LineTo(int x, int y)
{
    if (x != penX_ || y != penY_) {
        // Flush draws in batchPen_, so it has to run before the new pen is stored.
        if (!(Pen == batchPen_))
            Flush();
        batchPen_ = Pen;
        const QPoint from(penX_, penY_);
        if (path_.empty() || path_.back() != from) {
            EndPath();
            // path_ is empty after EndPath, so the swap reopens the chain and leaves chain_ empty.
            // After a polyline ending at (9,0), a separate line (2,2)-(3,3) goes to lines_, and a
            // later LineTo from (9,0) extends the polyline.
            if (!chain_.empty() && chain_.back() == from)
                path_.swap(chain_);
            else
                path_.push_back(from);
        }
        AppendToPath(QPoint(x, y));
    }
    penX_ = x;
    penY_ = y;
}

void TTickerCanvas::AppendToPath(QPoint p)
{
    // Points that go on up and down one pixel column (minutes narrower than a pixel) keep only
    // the column's entry, its two extremes and the last point: the same pixels, drawn once.
    const std::size_t n = path_.size();
    // In one column, y 10, 4, 15, 8 stays as those four points; adding 20 gives lo 4 and hi 20,
    // leaving 10, 4, 20. p has to stay last, because LineTo compares the path's end with the pen
    // position.
    if (n >= 2 && path_[n - 1].x() == p.x() && path_[n - 2].x() == p.x()) {
        std::size_t r = n - 1;
        while (r > 0 && path_[r - 1].x() == p.x())
            --r;
        int lo = p.y();
        int hi = p.y();
        for (std::size_t i = r; i < n; ++i) {
            lo = std::min(lo, path_[i].y());
            hi = std::max(hi, path_[i].y());
        }
        const QPoint entry = path_[r];
        path_.resize(r);
        for (QPoint q : {entry, QPoint(p.x(), lo), QPoint(p.x(), hi), p})
            if (path_.empty() || path_.back() != q)
                path_.push_back(q);
        return;
    }
    path_.push_back(p);
}

void TTickerCanvas::Rectangle(int left, int top, int right, int bottom)
{
    if (right - left < 1 || bottom - top < 1)
        return;
    Flush();
    const QColor fill = QtColor(Brush.Color());
    const bool filled = Brush.Style() != bsClear;
    Each([&](int i, QPainter& p) {
        if (filled)
            p.fillRect(left, top, right - left, bottom - top, fill);
        ApplyPen(i, p);
        // The inside is already filled, so the outline is drawn without a brush. A box of 10 by 5
        // at (0,0) becomes drawRect(0,0,9,4), because Qt's one-pixel outline reaches one pixel
        // past the given width and height.
        p.setBrush(Qt::NoBrush);
        if (right - left == 1 || bottom - top == 1)
            p.drawLine(left, top, right - 1, bottom - 1);
        else
            p.drawRect(left, top, right - left - 1, bottom - top - 1);
    });
}

void TTickerCanvas::Ellipse(int left, int top, int right, int bottom)
{
    if (right - left < 1 || bottom - top < 1)
        return;
    Flush();
    const bool filled = Brush.Style() != bsClear;
    const QColor fill = QtColor(Brush.Color());
    Each([&](int i, QPainter& p) {
        ApplyPen(i, p);
        if (filled)
            p.setBrush(fill);
        else
            p.setBrush(Qt::NoBrush);
        p.drawEllipse(left, top, right - left - 1, bottom - top - 1);
    });
}

void TTickerCanvas::FillRect(int left, int top, int right, int bottom)
{
    if (right <= left || bottom <= top)
        return;
    Flush();
    const QColor color = QtColor(Brush.Color());
    Each([&](int, QPainter& p) { p.fillRect(left, top, right - left, bottom - top, color); });
}

void TTickerCanvas::FillRects(const std::vector<QRect>& rects)
{
    if (rects.empty())
        return;
    Flush();
    const QColor color = QtColor(Brush.Color());
    Each([&](int i, QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        // setPen above bypassed ApplyPen, so the remembered pen no longer matches the painter.
        appliedValid_[static_cast<std::size_t>(i)] = false;
        p.drawRects(rects.data(), static_cast<int>(rects.size()));
    });
}

void TTickerCanvas::TextOut(int x, int y, const std::string& text)
{
    if (!Painter() || text.empty())
        return;
    Flush();
    const CachedFont& f = Cached(Font);
    const QString s = QString::fromStdString(text);
    const int width = f.metrics->horizontalAdvance(s);
    const int height = f.metrics->height();
    const int ascent = f.metrics->ascent();
    const QFont font = *f.font;
    const QColor background = QtColor(Brush.Color());
    const bool opaque = Brush.Style() != bsClear;
    const QColor ink = QtColor(Font.Color());
    Each([&](int i, QPainter& p) {
        if (opaque)
            p.fillRect(x, y, width, height, background);
        p.setFont(font);
        p.setPen(ink);
        appliedValid_[static_cast<std::size_t>(i)] = false;
        // drawText takes the baseline, not the top: y 20 with an ascent of 12 draws at 32.
        p.drawText(x, y + ascent, s);
    });
}

int TTickerCanvas::TextWidth(const std::string& text) const
{
    return TickerFontMetrics(Font).horizontalAdvance(QString::fromStdString(text));
}

int TTickerCanvas::TextHeight(const std::string& text) const
{
    (void)text;
    return TickerFontMetrics(Font).height();
}
