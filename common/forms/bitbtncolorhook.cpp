#include "common/forms/bitbtncolorhook.h"

#include <QtGui/QPainter>
#include <QtGui/QPaintEvent>
#include <QtWidgets/QAbstractButton>

namespace {

// The caption's top edge in the face.
constexpr int kCaptionTop = 4;

} // namespace

CBITBTNCOLORHOOK::CBITBTNCOLORHOOK() = default;

CBITBTNCOLORHOOK::~CBITBTNCOLORHOOK()
{
    if (QAbstractButton* button = Button()) {
        button->removeEventFilter(this);
        button->update();
    }
}

void CBITBTNCOLORHOOK::Attach(QAbstractButton* button)
{
    if (QAbstractButton* previous = Button())
        previous->removeEventFilter(this);
    button_ = button;
    guard_ = button;
    color_ = clBtnFace;
    if (button_)
        button_->installEventFilter(this);
}

void CBITBTNCOLORHOOK::SetColor(TColor color)
{
    color_ = color;
    if (QAbstractButton* button = Button())
        button->update();
}

bool CBITBTNCOLORHOOK::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != guard_.data() || painting_)
        return false;
    return ButtonWndProc(event);
}

bool CBITBTNCOLORHOOK::ButtonWndProc(QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Paint && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    if (!Button() || color_ == clBtnFace)
        return false;
    switch (type) {
    case QEvent::Paint: {
        // The button paints itself first, then the hook paints over it.
        painting_ = true;
        static_cast<QObject*>(button_)->event(event);
        painting_ = false;
        PaintFace(button_->isDown());
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // The pressed and released faces are painted in the colour too.
        button_->update();
        return false;
    default:
        return false;
    }
}

void CBITBTNCOLORHOOK::PaintFace(bool pressed)
{
    QAbstractButton* button = button_;
    const QRect client = button->rect();
    const QColor face = plat::ToQColor(clBtnFace);
    const QColor color = plat::ToQColor(color_);
    QPainter painter(button);
    painter.setPen(Qt::NoPen);
    if (pressed) {
        painter.fillRect(client, face);
        painter.fillRect(client.adjusted(2, 2, -2, -2), color);
    } else {
        // Frame of the client rectangle, then the face from (-1, -1) to two pixels inside the
        // bottom-right corner (right and bottom exclusive).
        painter.setPen(face);
        painter.drawRect(client.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::NoPen);
        painter.fillRect(
            QRect(QPoint(client.left() - 1, client.top() - 1), QPoint(client.right() - 2, client.bottom() - 2)), color);
    }
    painter.setFont(button->font());
    painter.setPen(
        button->palette().color(button->isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    const QRect caption(client.left(), client.top() + kCaptionTop, client.width(), client.height() - kCaptionTop);
    painter.drawText(caption, Qt::AlignHCenter | Qt::AlignTop | Qt::TextShowMnemonic, button->text());
}
