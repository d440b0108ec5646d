#include "host/shapes/externalregion.h"

#include "host/shapes/regioncomp.h"
#include "host/shapes/regionscript.h"

#include "platform/core/messages.h"
#include "platform/ui/form.h"

#include <QtCore/QRect>
#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTransform>

#include <cmath>
#include <vector>

namespace {

// Every pixel of an image for which `in` holds, as a region.
template <class Pred>
QRegion RegionOfPixels(const QImage& image, Pred in, int xOffset = 0, int yOffset = 0)
{
    TRegionRowRuns rows(static_cast<std::size_t>(std::max(0, image.height())));
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        auto& runs = rows[static_cast<std::size_t>(y)];
        int x = 0;
        while (x < image.width()) {
            while (x < image.width() && !in(line[x]))
                ++x;
            const int x0 = x;
            while (x < image.width() && in(line[x]))
                ++x;
            if (x > x0)
                runs.emplace_back(x0, x);
        }
    }
    QRegion region = RegionFromRowRuns(rows, yOffset);
    if (xOffset)
        region.translate(xOffset, 0);
    return region;
}

} // namespace

// ---- TExternalRegion ----

TExternalRegion::TExternalRegion(TComponent* owner, const char* className)
    : TComponent(RequireFormOwner(owner, className))
{
    NotifyRegionComponents(Owner(), this, opInsert);
}

TExternalRegion::~TExternalRegion()
{
    // The form may be going already; its list still names every component left.
    NotifyRegionComponents(Owner(), this, opRemove);
}

void TExternalRegion::SetName(const std::string& name)
{
    previousName_ = Name();
    TComponent::SetName(name);
    if (auto* form = dynamic_cast<TForm*>(Owner())) {
        struct Clear {
            std::string& text;
            ~Clear() { text.clear(); }
        } clear{previousName_};
        SendMessage(form->Handle(), WM_EXTREGION_NEWNAME, 0, reinterpret_cast<LPARAM>(this));
    } else {
        previousName_.clear();
    }
}

std::optional<QRegion> TExternalRegion::GetRgn()
{
    if (cached_)
        return cached_;
    if (!ownRegion_)
        return MakeRgn();
    cached_ = MakeRgn();
    return cached_;
}

QPoint TExternalRegion::RgnSize() const
{
    return QPoint(-1, -1);
}

void TExternalRegion::SetOwnRegion(bool on)
{
    ownRegion_ = on;
    if (!on)
        cached_.reset();
}

void TExternalRegion::ChainNotification(TComponent* component, TOperation operation)
{
    if (component == this)
        return;
    if (operation == opInsert) {
        if (auto* rc = dynamic_cast<TRegionComp*>(component)) {
            // A region component placed after the shapes learns the head from the head.
            if (head_ && !rc->FirstExternalRegion())
                rc->ChainNotification(this, opInsert);
        } else if (auto* shape = dynamic_cast<TExternalRegion*>(component)) {
            if (!next_) {
                next_ = shape;
                shape->head_ = false;
            }
        }
        return;
    }
    auto* removed = dynamic_cast<TExternalRegion*>(component);
    if (!removed)
        return;
    if (removed == next_)
        next_ = removed->next_;
    else if (removed->head_ && removed->next_ == this)
        head_ = true;
}

void TExternalRegion::RgnChanged()
{
    cached_.reset();
    if (auto* form = dynamic_cast<TForm*>(Owner()))
        SendMessage(form->Handle(), WM_EXTREGION_CHANGED, 0, reinterpret_cast<LPARAM>(this));
}

// ---- TTextExtRgn ----

TTextExtRgn::TTextExtRgn(TComponent* owner) : TExternalRegion(owner, "TTextExtRgn") { }

TTextExtRgn::~TTextExtRgn() = default;

void TTextExtRgn::SetText(const std::string& text)
{
    if (text == text_)
        return;
    text_ = text;
    RgnChanged();
}

void TTextExtRgn::SetAngle(int angle)
{
    if (angle == angle_)
        return;
    angle_ = angle;
    RgnChanged();
}

void TTextExtRgn::SetWeight(int weight)
{
    if (weight == weight_)
        return;
    weight_ = weight;
    RgnChanged();
}

void TTextExtRgn::SetFont(const QFont& font)
{
    font_ = font;
    RgnChanged();
}

void TTextExtRgn::SetTransparent(bool on)
{
    if (on == transparent_)
        return;
    transparent_ = on;
    RgnChanged();
}

std::optional<QRegion> TTextExtRgn::MakeRgn()
{
    if (text_.empty())
        return std::nullopt;
    QFont font = font_;
    const int weight = weight_ >= 0 ? weight_ : font_.bold() ? 700 : 400;
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight == 0 ? 400 : weight, 1, 1000)));
    const QString text = QString::fromUtf8(text_.data(), static_cast<qsizetype>(text_.size()));
    const QFontMetricsF metrics(font);
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    if (!transparent_)
        path.addRect(QRectF(0, 0, metrics.horizontalAdvance(text), metrics.height()));
    path.addText(QPointF(0, metrics.ascent()), font, text);
    if (angle_ % 3600 != 0)
        path = QTransform().rotate(-angle_ / 10.0).map(path);
    const QRect box = path.boundingRect().toAlignedRect();
    if (box.isEmpty())
        return QRegion();
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.translate(-box.topLeft());
        p.fillPath(path, Qt::black);
    }
    return RegionOfPixels(
        image, [](QRgb px) { return qAlpha(px) != 0; }, box.left(), box.top());
}

// ---- TPictExtRgn ----

TPictExtRgn::TPictExtRgn(TComponent* owner) : TExternalRegion(owner, "TPictExtRgn") { }

TPictExtRgn::~TPictExtRgn() = default;

void TPictExtRgn::SetGlyph(const QImage& glyph)
{
    glyph_ = glyph.copy();
    RgnChanged();
}

void TPictExtRgn::SetTransColor(TColor color)
{
    if (color == transColor_)
        return;
    transColor_ = color;
    RgnChanged();
}

void TPictExtRgn::SetInverted(bool on)
{
    if (on == inverted_)
        return;
    inverted_ = on;
    RgnChanged();
}

void TPictExtRgn::SetHorAlign(TRegionAlignment align)
{
    if (align == horAlign_)
        return;
    horAlign_ = align;
    if (!glyph_.isNull())
        RgnChanged();
}

void TPictExtRgn::SetVertAlign(TRegionAlignment align)
{
    if (align == vertAlign_)
        return;
    vertAlign_ = align;
    if (!glyph_.isNull())
        RgnChanged();
}

QPoint TPictExtRgn::RgnSize() const
{
    const bool picture = !glyph_.isNull();
    return QPoint(picture && horAlign_ == raSource ? glyph_.width() : -1,
                  picture && vertAlign_ == raSource ? glyph_.height() : -1);
}

std::optional<QRegion> TPictExtRgn::MakeRgn()
{
    if (glyph_.isNull())
        return std::nullopt;
    return BitmapToRgn(glyph_);
}

std::optional<QRegion> TPictExtRgn::BitmapToRgn(const QImage& bitmap) const
{
    const QImage image = bitmap.convertToFormat(QImage::Format_RGB32);
    const auto rgb = static_cast<COLORREF>(ColorToRGB(transColor_));
    const QRgb trans = qRgb(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)) & 0x00FFFFFF;
    const bool inverted = inverted_;
    return RegionOfPixels(image, [trans, inverted](QRgb px) { return ((px & 0x00FFFFFF) == trans) == inverted; });
}
