#include "host/shapes/captionpaint.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStyle>
#include <QtWidgets/QWidget>

#include <cfenv>
#include <cmath>

QImage GlyphForDrawing(const QImage& glyph, bool transparent)
{
    if (glyph.isNull() || !transparent)
        return glyph;
    QImage out = glyph.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = out.pixel(0, out.height() - 1) & 0x00FFFFFF;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0x00FFFFFF) == key)
                line[x] = 0;
    }
    return out;
}

QPixmap ProgramIcon(int width, int height)
{
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull() && qApp)
        icon = QApplication::style()->standardIcon(QStyle::SP_TitleBarMenuButton);
    return icon.pixmap(QSize(width, height));
}

void DrawTurnedText(QPainter& painter, QPoint at, const QString& text, const QFont& font, int angle, TColor color)
{
    painter.save();
    painter.setFont(font);
    painter.setPen(plat::ToQColor(ColorToRGB(color)));
    painter.translate(at);
    if (angle % 3600 != 0)
        painter.rotate(-angle / 10.0);
    painter.drawText(QPoint(0, QFontMetrics(font).ascent()), text);
    painter.restore();
}

int RoundHalfEven(double value)
{
    const int mode = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(mode);
    return static_cast<int>(r);
}

bool FormIsActive(const QWidget* form)
{
    return form && form->isActiveWindow();
}
