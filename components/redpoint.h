// The blinking marker on the tick chart's latest point. It blinks on the paint box itself (the
// paint box's overlay): on, a short line of its width and colour; off, the square around it is
// given back to the picture below.
#pragma once

#include "components/paintboxex.h"
#include "components/timercomponent.h"
#include "platform/ui/colors.h"

#include <QtCore/QPointer>

class TEasyBitmap;

class tRedPoint : public TTimerComponent {
public:
    static constexpr unsigned kInterval = 650;

    explicit tRedPoint(TPaintBoxEx* paintBox = nullptr);

    // Remembers the bitmap to restore from and starts blinking.
    void showRedPoint(const TEasyBitmap* bitmap);
    void hideRedPoint();
    void SetpaintBox(TPaintBoxEx* paintBox) { paintBox_ = paintBox; }
    TPaintBoxEx* PaintBox() const { return paintBox_; }
    // One blink.
    void evtTimer();

    int Column() const { return column_; }
    int Row() const { return row_; }
    void SetPosition(int column, int row)
    {
        column_ = column;
        row_ = row;
    }
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    int Width() const { return width_; }
    void SetWidth(int width) { width_ = width; }
    bool BlinkOn() const { return blink_; }

private:
    QPointer<TPaintBoxEx> paintBox_; // not owned; may go first
    const TEasyBitmap* bitmap_ = nullptr;
    bool blink_ = false;
    int column_ = -1;
    int row_ = -1;
    int width_ = 4;
    TColor color_ = clRed;
};
