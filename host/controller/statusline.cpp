#include "host/controller/statusline.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>

TStatusLine::TStatusLine(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(LineHeight);
}

void TStatusLine::SetText(const std::string& text)
{
    FText = text;
    update();
}

void TStatusLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QString text = QString::fromStdString(FText);
    if (FLogo && !FLogo->isNull()) {
        // The part of the logo under the line wipes the previous text.
        painter.drawPixmap(rect(), *FLogo, QRect(pos(), size()));
        painter.setPen(Qt::black);
        painter.drawText(QRect(5, 0, width() - 5, height()), Qt::AlignLeft | Qt::AlignVCenter, text);
        return;
    }
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(rect().adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}
