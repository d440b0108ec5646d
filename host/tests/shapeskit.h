// What the shaped-window tests share: a form to shape and the "Cartoon" form of the host's
// form resources (a borderless form whose region is "TRBR,B,Cartoon", with a picture shape
// named Cartoon whose transparent colour is blue and whose picture is set at run time).
#pragma once

#include "host/shapes/formrgn.h"

#include "platform/ui/form.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QPaintEvent>

#include <string>

namespace shapestest {

// Where a test leaves a picture of a window: beside the test program, in the build's tests.
inline std::string ShotPath(const std::string& name)
{
    return QCoreApplication::applicationDirPath().toStdString() + "/" + name;
}

// A borderless form of the given size, shown.
inline TForm* MakeShapeForm(int width = 200, int height = 100)
{
    auto* form = new TForm;
    form->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    form->SetBounds(40, 30, width, height);
    form->Show();
    return form;
}

// The cartoon: a round face with ears on a blue ground (blue is the transparent colour).
inline QImage CartoonPicture(int size = 160)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const double s = size / 160.0;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 40, 30));
    p.drawEllipse(QRectF(8 * s, 4 * s, 52 * s, 52 * s));
    p.drawEllipse(QRectF(100 * s, 4 * s, 52 * s, 52 * s));
    p.setBrush(QColor(250, 200, 60));
    p.drawEllipse(QRectF(20 * s, 24 * s, 120 * s, 120 * s));
    p.setBrush(QColor(255, 240, 210));
    p.drawEllipse(QRectF(44 * s, 80 * s, 72 * s, 56 * s));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(46 * s, 52 * s, 26 * s, 30 * s));
    p.drawEllipse(QRectF(88 * s, 52 * s, 26 * s, 30 * s));
    p.setBrush(QColor(20, 20, 20));
    p.drawEllipse(QRectF(56 * s, 62 * s, 12 * s, 14 * s));
    p.drawEllipse(QRectF(92 * s, 62 * s, 12 * s, 14 * s));
    p.drawEllipse(QRectF(72 * s, 86 * s, 16 * s, 11 * s));
    p.setPen(QPen(QColor(120, 30, 20), 3 * s));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(60 * s, 92 * s, 40 * s, 30 * s), 200 * 16, 140 * 16);
    return image;
}

// The host's cartoon form rebuilt: it paints its picture where its region puts it.
class CartoonForm : public TForm {
public:
    explicit CartoonForm(const QImage& picture, int width = 220, int height = 200)
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        SetBounds(60, 60, width, height);
        Cartoon = new TPictExtRgn(this);
        Cartoon->SetName("Cartoon");
        Cartoon->SetTransColor(clBlue);
        Region = new TFormRegion(this);
        Region->SetRegion("TRBR,B,Cartoon");
        Cartoon->SetGlyph(picture);
    }

    TPictExtRgn* Cartoon = nullptr;
    TFormRegion* Region = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The picture goes where the region put its shape: the shape's box at the bottom right.
        const auto shape = Cartoon->GetRgn();
        if (!shape)
            return;
        const QRect box = shape->boundingRect();
        QPainter p(this);
        p.drawImage(width() - (box.x() + box.width()), height() - (box.y() + box.height()), Cartoon->Glyph());
    }
};

} // namespace shapestest
