/*
 * Provides two drawing surfaces: a pixel image that keeps its contents when resized, and a picture
 * of recorded painter commands. Recording runs from BeginDraw to EndDraw, which stores the result
 * in picture_ for Draw to replay. CopyMap shows an unfinished recording by closing it and starting
 * a new one.
 */
#include "components/drawingsurfaces.h"

#include <QtGui/QPainter>

#include <algorithm>

// ---- TEasyBitmap ----

void TEasyBitmap::SetSize(int width, int height)
{
    if (width == Width() && height == Height())
        return;
    SetWidth(width);
    SetHeight(height);
}

void TEasyBitmap::SetWidth(int width)
{
    if (width != Width())
        Resize(width, Height());
}

void TEasyBitmap::SetHeight(int height)
{
    if (height != Height())
        Resize(Width(), height);
}

void TEasyBitmap::Resize(int width, int height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // A zero side drops the pixels but keeps the other side's size, so setting the width and then
    // the height of an empty bitmap still ends with a full image.
    if (width_ == 0 || height_ == 0) {
        image_ = QImage();
        return;
    }
    QImage next(width_, height_, QImage::Format_RGB32);
    // A new QImage has undefined pixels; white shows wherever the old image doesn't reach.
    next.fill(Qt::white);
    if (!image_.isNull()) {
        QPainter p(&next);
        p.drawImage(0, 0, image_);
    }
    image_ = std::move(next);
}

void TEasyBitmap::Draw(QPainter& canvas, int x, int y) const
{
    if (!image_.isNull())
        canvas.drawImage(x, y, image_);
}

// ---- TMetaBitmap ----

TMetaBitmap::TMetaBitmap() = default;

TMetaBitmap::~TMetaBitmap()
{
    // The painter has to end while the picture it records into still exists.
    if (canvas_)
        canvas_->end();
}

void TMetaBitmap::SetWidth(int width)
{
    if (width == width_)
        return;
    width_ = width;
    picture_.setBoundingRect(QRect(0, 0, width_, height_));
}

void TMetaBitmap::SetHeight(int height)
{
    if (height == height_)
        return;
    height_ = height;
    picture_.setBoundingRect(QRect(0, 0, width_, height_));
}

void TMetaBitmap::SetSize(int width, int height)
{
    SetWidth(width);
    SetHeight(height);
}

QPainter* TMetaBitmap::BeginDraw()
{
    if (!canvas_) {
        recording_ = std::make_unique<QPicture>();
        canvas_ = std::make_unique<QPainter>(recording_.get());
    }
    return canvas_.get();
}

void TMetaBitmap::EndDraw()
{
    if (!canvas_)
        return;
    // The recording is complete only once its painter has ended, so the copy comes after this.
    canvas_->end();
    canvas_.reset();
    picture_ = *recording_;
    picture_.setBoundingRect(QRect(0, 0, width_, height_));
    recording_.reset();
}

void TMetaBitmap::CopyMap(QPainter& canvas, const QRect& rect)
{
    if (!canvas_)
        return;
    // A recording can be replayed only once it is closed: close it, replay it, and go on
    // recording on a new one that starts with what was drawn, in the same pen, brush and font.
    const QPen pen = canvas_->pen();
    const QBrush brush = canvas_->brush();
    const QFont font = canvas_->font();
    const QTransform transform = canvas_->transform();
    // This ends the painter that BeginDraw returned, so a caller has to fetch the new one from
    // BeginDraw before drawing on.
    canvas_->end();
    const QPicture sofar = *recording_;
    canvas.save();
    canvas.setClipRect(rect);
    canvas.drawPicture(0, 0, sofar);
    canvas.restore();
    recording_ = std::make_unique<QPicture>();
    canvas_ = std::make_unique<QPainter>(recording_.get());
    // Replayed before the transform is set, since the old commands would otherwise be transformed
    // again.
    canvas_->drawPicture(0, 0, sofar);
    canvas_->setPen(pen);
    canvas_->setBrush(brush);
    canvas_->setFont(font);
    canvas_->setTransform(transform);
}

void TMetaBitmap::Draw(QPainter& canvas, int x, int y) const
{
    canvas.drawPicture(x, y, picture_);
}
