#include "platform/ui/label.h"

TLabel::TLabel(TComponent* owner, QWidget* parent) : TWinControlOf<QLabel>(owner, parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    SetTabStop(false);
}

TLabel::~TLabel() = default;

std::string TLabel::Caption() const
{
    return text().toStdString();
}

void TLabel::SetCaption(const std::string& caption)
{
    setText(QString::fromStdString(caption));
}

void TLabel::SetTransparent(bool on)
{
    transparent_ = on;
    ApplyColors();
}

void TLabel::mousePressEvent(QMouseEvent* event)
{
    TWinControlOf<QLabel>::mousePressEvent(event);
    // A label takes no press of its own: one that answers clicks keeps the press, so that the
    // release comes back to it and not to its parent.
    if (OnClick && event->button() == Qt::LeftButton)
        event->accept();
}

void TLabel::mouseReleaseEvent(QMouseEvent* event)
{
    TWinControlOf<QLabel>::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick(this);
}
