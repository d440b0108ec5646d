/*
 * Drives the blink from timer ticks: each tick checks the paint box and position afresh, then
 * flips a flag and either paints the point into the overlay or clears a square around it.
 */
#include "components/redpoint.h"

#include "components/drawingsurfaces.h"
#include "components/paintboxex.h"

#include <QtGui/QPainter>

#include <algorithm>

tRedPoint::tRedPoint(TPaintBoxEx* paintBox) : paintBox_(paintBox)
{
    SetEnabled(false);
    SetInterval(kInterval);
    SetOnTimer([this](TTimerComponent*) { evtTimer(); });
}

void tRedPoint::showRedPoint(const TEasyBitmap* bitmap)
{
    bitmap_ = bitmap;
    SetEnabled(true);
}

void tRedPoint::hideRedPoint()
{
    SetEnabled(false);
}

void tRedPoint::evtTimer()
{
    SetEnabled(false);
    // The destructor turns the timer on again at every way out, so a tick without a usable
    // position still leads to another one.
    struct Restart {
        tRedPoint* point;
        ~Restart() { point->SetEnabled(true); }
    } restart{this};
    if (!paintBox_ || column_ < 0 || row_ < 0 || column_ >= paintBox_->width() || row_ >= paintBox_->height())
        return;
    blink_ = !blink_;
    if (blink_) {
        QImage& overlay = paintBox_->Overlay();
        QPainter p(&overlay);
        QPen pen(plat::ToQColor(color_));
        pen.setWidth(std::max(width_, 1));
        pen.setCapStyle(Qt::RoundCap);
        p.setPen(pen);
        p.drawLine(column_, row_, column_ + 1, row_);
        p.end();
        paintBox_->OverlayChanged();
    } else {
        // Back to the picture: the square around the point, inside the bitmap.
        const int half = width_ + 1;
        // These limits are inclusive, as is a QRect built from two corners. Width 4 gives half 5,
        // so a point at column 2 clears columns 0 to 7.
        const int lastColumn = bitmap_ ? bitmap_->Width() - 1 : paintBox_->width() - 1;
        const int lastRow = bitmap_ ? bitmap_->Height() - 1 : paintBox_->height() - 1;
        const int left = std::max(column_ - half, 0);
        const int top = std::max(row_ - half, 0);
        const int right = std::min(column_ + half, lastColumn);
        const int bottom = std::min(row_ + half, lastRow);
        // A point beyond the bitmap's edge can leave nothing to clear.
        if (right >= left && bottom >= top)
            paintBox_->ClearOverlay(QRect(QPoint(left, top), QPoint(right, bottom)));
    }
}
