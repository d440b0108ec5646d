/*
 * Draws a picture over the form's active or inactive caption colour and opens a pop-up menu from
 * it on a left press. PressIsNew judges each press by the time kept in lastPress_, so that a
 * double click can run the default item without the menu opening again. The window hook repaints
 * the picture when the form's activation changes.
 */
#include "host/shapes/menuhotspot.h"

#include "host/shapes/captionpaint.h"
#include "host/shapes/captionregion.h"

#include "platform/core/clock.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>

TMenuHotSpot::TMenuHotSpot(TComponent* owner, QWidget* parent) : THandlingControl(owner, parent, "TMenuHotSpot")
{
    resize(16, 16);
}

TMenuHotSpot::~TMenuHotSpot() = default;

void TMenuHotSpot::SetGlyph(const QImage& glyph)
{
    glyph_ = glyph.copy();
    // A null glyph goes back to 16 by 16, the size of the program icon that paintEvent draws in
    // its place.
    resize(glyph_.isNull() ? QSize(16, 16) : glyph_.size());
    update();
}

void TMenuHotSpot::SetTransparent(bool on)
{
    if (on == transparent_)
        return;
    transparent_ = on;
    update();
}

void TMenuHotSpot::SetActiveColor(TColor color)
{
    activeColor_ = color;
    if (transparent_)
        update();
}

void TMenuHotSpot::SetInactiveColor(TColor color)
{
    inactiveColor_ = color;
    if (transparent_)
        update();
}

void TMenuHotSpot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const TColor color = FormIsActive(window()) ? activeColor_ : inactiveColor_;
    if (color != clNone)
        p.fillRect(rect(), plat::ToQColor(ColorToRGB(color)));
    if (glyph_.isNull()) {
        p.drawPixmap(0, 0, ProgramIcon(16, 16));
    } else {
        p.drawImage(0, 0, GlyphForDrawing(glyph_, transparent_));
    }
}

void TMenuHotSpot::mousePressEvent(QMouseEvent* e)
{
    QWidget::mousePressEvent(e);
    if (e->button() != Qt::LeftButton || !popupMenu_)
        return;
    if (PressIsNew(lastPress_))
        popupMenu_->popup(mapToGlobal(QPoint(0, height())));
    // Stored after the test, and also for a press that opened nothing, so the next press is
    // measured from the latest one.
    lastPress_ = GetTickCount();
}

void TMenuHotSpot::mouseDoubleClickEvent(QMouseEvent* e)
{
    // QWidget's own handler calls mousePressEvent, so the second press goes through the PressIsNew
    // test as well.
    QWidget::mouseDoubleClickEvent(e);
    if (OnDblClick)
        OnDblClick(this);
    if (popupMenu_)
        ClickDefaultMenuItem(popupMenu_);
}

void TMenuHotSpot::HookWndProc(TMessage& m)
{
    CallDefault(m);
    if (m.Msg == WM_ACTIVATE)
        update();
}

QMenu* TMenuHotSpot::PopupMenu() const
{
    return popupMenu_;
}

void TMenuHotSpot::SetPopupMenu(QMenu* menu)
{
    popupMenu_ = menu;
}
