#include "host/shapes/captiontext.h"

#include "host/shapes/captionpaint.h"
#include "host/shapes/regioncomp.h"

#include "platform/ui/form.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>

#include <cmath>
#include <numbers>

TComponent* TCaptionText::CheckOwner(TComponent* owner)
{
    if (!dynamic_cast<TForm*>(owner))
        throw EOwnerMustBeForm("The owner of TCaptionText component must be TForm descendant");
    return owner;
}

TCaptionText::TCaptionText(TComponent* owner, QWidget* parent)
    : QWidget(parent ? parent : dynamic_cast<TForm*>(CheckOwner(owner))),
      TComponent(owner),
      hook_(this, [this](TMessage& m) { HookWndProc(m); })
{
    // Drawn on the form: presses go to the form below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setProperty("graphicControl", true);
    show();
    hook_.Hook();
    Recalc();
}

TCaptionText::~TCaptionText()
{
    hook_.Unhook();
}

void TCaptionText::SetAngle(int angle)
{
    if (angle == angle_)
        return;
    angle %= 3600;
    if (angle < 0)
        angle += 3600;
    angle_ = angle;
    Recalc();
    update();
}

void TCaptionText::SetAutoSize(bool on)
{
    if (on == autoSize_)
        return;
    autoSize_ = on;
    Recalc();
}

void TCaptionText::SetActiveColor(TColor color)
{
    if (color == activeColor_)
        return;
    activeColor_ = color;
    update();
}

void TCaptionText::SetInactiveColor(TColor color)
{
    if (color == inactiveColor_)
        return;
    inactiveColor_ = color;
    update();
}

void TCaptionText::SetCaption(const std::string& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    Recalc();
    update();
}

void TCaptionText::SetFont(const QFont& font)
{
    setFont(font);
    Recalc();
    update();
}

QSize TCaptionText::CalcSize() const
{
    const QFontMetrics metrics(font());
    const int cx = metrics.horizontalAdvance(QString::fromStdString(caption_));
    const int cy = metrics.height();
    if (angle_ == 0)
        return QSize(cx, cy);
    const double a = angle_ / 1800.0 * std::numbers::pi;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return QSize(RoundHalfEven(std::abs(c * cx) + std::abs(s * cy)),
                 RoundHalfEven(std::abs(s * cx) + std::abs(c * cy)));
}

QPoint TCaptionText::StartPoint(int angle, int cx, int cy)
{
    const double a = angle / 1800.0 * std::numbers::pi;
    const double s = std::sin(a);
    const double c = std::cos(a);
    if (angle == 0)
        return QPoint(0, 0);
    if (angle < 900)
        return QPoint(0, RoundHalfEven(cx * s));
    if (angle == 900)
        return QPoint(0, cx);
    if (angle < 1800)
        return QPoint(RoundHalfEven(std::abs(cx * c)), RoundHalfEven(std::abs(cy * c) + cx * s));
    if (angle == 1800)
        return QPoint(cx, cy);
    if (angle < 2700)
        return QPoint(RoundHalfEven(std::abs(cx * c) + std::abs(cy * s)), RoundHalfEven(std::abs(cy * c)));
    if (angle == 2700)
        return QPoint(cy, 0);
    return QPoint(RoundHalfEven(std::abs(cy * s)), 0);
}

void TCaptionText::Recalc()
{
    if (autoSize_)
        resize(CalcSize());
}

void TCaptionText::HookWndProc(TMessage& m)
{
    hook_.CallDefault(m);
    if (m.Msg == WM_ACTIVATE)
        update();
}

void TCaptionText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QString text = QString::fromStdString(caption_);
    const QFontMetrics metrics(font());
    const QPoint at = StartPoint(angle_, metrics.horizontalAdvance(text), metrics.height());
    DrawTurnedText(p, at, text, font(), angle_, FormIsActive(window()) ? activeColor_ : inactiveColor_);
}
