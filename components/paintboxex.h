// A paint box that also reports key presses (forwarded to it by its form), the resizing of its
// owner window (before the window's own handling), the mouse entering, moving over and leaving
// it. What it shows is, from bottom to top: the last image copied onto it, what OnPaint draws,
// and an overlay for drawing on the paint box itself (a cross-hair, a blinking marker), which
// the next copied image clears.
#pragma once

#include "components/message.h"
#include "platform/ui/component.h"
#include "platform/ui/uitypes.h"

#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QPainter;

class TPaintBoxEx : public QWidget, public TComponent {
public:
    using TNotifyEvent = std::function<void(TPaintBoxEx* sender)>;
    using TKeyEvent = std::function<void(TPaintBoxEx* sender, WORD& key, TShiftState shift)>;
    using TMouseEvent = std::function<void(TPaintBoxEx* sender, TShiftState shift, int x, int y)>;

    // Watches the owner window when the owner is one (a form, normally).
    explicit TPaintBoxEx(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TPaintBoxEx() override;

    // Starts watching the owner window, once.
    void Loaded();
    // For a form's short-cut handling: Page Up, Page Down and the arrows raise OnKeyDown (a key
    // the handler changes is written back); other keys do nothing, and handled is left alone.
    void MyShortCut(TWMKey& message, bool& handled);
    // For a form to forward WM_KEYDOWN and WM_KEYUP.
    void WMKeyEvent(const TMessage& message);

    // The canvas while OnPaint runs, else nullptr.
    QPainter* Canvas() const { return canvas_; }

    // Copies an image onto the paint box at (0, 0); this clears the overlay.
    void CopyImage(const QImage& image);
    const QImage& Picture() const { return picture_; }
    // The overlay, the paint box's size, transparent where nothing is drawn. Call
    // OverlayChanged after drawing on it.
    QImage& Overlay();
    void OverlayChanged();
    void ClearOverlay();
    void ClearOverlay(const QRect& rect);

    TNotifyEvent OnPaint;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnResize;
    TMouseEvent OnMouseEnter;
    TMouseEvent OnMouseLeave;
    TMouseEvent OnMouseMove;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    class OwnerWatch;

    std::unique_ptr<OwnerWatch> watch_;
    QPointer<QWidget> watched_;
    QPainter* canvas_ = nullptr;
    QImage picture_;
    QImage overlay_;
};
