#include "platform/ui/panel.h"

#include <QtGui/QPainter>

TPanel::TPanel(TComponent* owner, QWidget* parent) : TWinControlOf<QFrame>(owner, parent)
{
    SetBevelOuter(bvPanelRaised);
}

TPanel::~TPanel() = default;

void TPanel::SetCaption(const std::string& caption)
{
    caption_ = caption;
    update();
}

void TPanel::SetBevelOuter(TPanelBevel bevel)
{
    bevelOuter_ = bevel;
    setFrameShape(bevel == bvPanelNone ? QFrame::NoFrame : QFrame::Panel);
    setFrameShadow(bevel == bvPanelLowered ? QFrame::Sunken : QFrame::Raised);
    setLineWidth(1);
}

void TPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (caption_.empty())
        return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(contentsRect(), Qt::AlignCenter, QString::fromStdString(caption_));
}
