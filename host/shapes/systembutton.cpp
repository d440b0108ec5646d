/*
 * Draws a title-bar button inside a form and turns a left click on it into a system command. The
 * kind decides both the face that paintEvent draws and the value that Command returns, and for
 * minimise and maximise both also look at the owner form's current state. The mouse handlers share
 * two flags: tracking_ lasts from press to release, while pressed_ follows whether the pointer is
 * over the button. The size follows the system metrics until a different size is set from outside.
 */
#include "host/shapes/systembutton.h"

#include "host/shapes/regionmetrics.h"

#include "platform/core/messages.h"
#include "platform/ui/form.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionButton>

QSize TSystemButton::StandardSize()
{
    return QSize(RegionSystemMetric(SM_CXSIZE) - 2, RegionSystemMetric(SM_CYSIZE) - 4);
}

TSystemButton::TSystemButton(TComponent* owner, QWidget* parent) : THandlingControl(owner, parent, "TSystemButton")
{
    ApplyStandardSize();
}

TSystemButton::~TSystemButton() = default;

void TSystemButton::ApplyStandardSize()
{
    // The flag tells resizeEvent that this resize is the button's own; without it, a change of
    // size here could switch autoSize_ off. ownSize_ does the same for an event that arrives after
    // the flag has been cleared.
    sizing_ = true;
    ownSize_ = StandardSize();
    resize(ownSize_);
    sizing_ = false;
}

void TSystemButton::SetKind(TSysButtonKind kind)
{
    if (kind == kind_)
        return;
    kind_ = kind;
    update();
}

void TSystemButton::SetAutoSize(bool on)
{
    // Switching off keeps the present size; switching on goes back to the standard size at once.
    if (on == autoSize_)
        return;
    autoSize_ = on;
    if (on)
        ApplyStandardSize();
}

void TSystemButton::SetGlyph(const QImage& glyph)
{
    // copy() makes a deep copy, so later changes to the caller's pixels don't show here. A null
    // image leaves the kind as it is; a button that is already sbGlyph then paints its bare face.
    glyph_ = glyph.copy();
    if (!glyph_.isNull())
        kind_ = sbGlyph;
    if (kind_ == sbGlyph)
        update();
}

void TSystemButton::SetBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
}

void TSystemButton::resizeEvent(QResizeEvent* e)
{
    THandlingControl::resizeEvent(e);
    // A size given from outside is the button's own from then on (a hidden button hears of
    // its standard size only when shown).
    if (!sizing_ && e->size() != ownSize_)
        autoSize_ = false;
}

void TSystemButton::changeEvent(QEvent* e)
{
    THandlingControl::changeEvent(e);
    if (e->type() == QEvent::EnabledChange)
        update();
}

WPARAM TSystemButton::Command() const
{
    const QWidget* form = OwnerForm();
    switch (kind_) {
    case sbClose:
        return SC_CLOSE;
    case sbMinimize:
        // Without an owner form the plain command is returned, the same choice paintEvent makes
        // for the face.
        return form && form->isMinimized() ? SC_RESTORE : SC_MINIMIZE;
    case sbMaximize:
        return form && form->isMaximized() ? SC_RESTORE : SC_MAXIMIZE;
    case sbHelp:
        return SC_CONTEXTHELP;
    default:
        return 0;
    }
}

void TSystemButton::HookWndProc(TMessage& m)
{
    CallDefault(m);
    // The other kinds are drawn the same whatever state the form is in, so they need no repaint
    // here. The default handling has already run by this point.
    if (m.Msg == WM_SIZE &&
        (kind_ == sbMinimize || kind_ == sbMaximize || kind_ == sbOwnerDraw || kind_ == sbOwnerDrawFace))
        update();
}

void TSystemButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (kind_ == sbOwnerDraw) {
        // The painter lives on this function's stack, so canvas_ is set just for the handler call
        // and cleared before the painter is destroyed. Outside a paint Canvas() returns null.
        canvas_ = &p;
        if (OnDrawButton)
            OnDrawButton(this);
        canvas_ = nullptr;
        return;
    }
    QStyleOptionButton option;
    option.initFrom(this);
    option.rect = rect();
    option.state |= QStyle::State_Raised;
    if (pressed_ && isEnabled()) {
        option.state |= QStyle::State_Sunken;
        option.state &= ~QStyle::State_Raised;
    }
    style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &p, this);
    const QWidget* form = OwnerForm();
    // SP_CustomBase marks a kind without a standard face; such kinds go on to the glyph or
    // owner-drawn branch below.
    QStyle::StandardPixmap face = QStyle::SP_CustomBase;
    switch (kind_) {
    case sbClose:
        face = QStyle::SP_TitleBarCloseButton;
        break;
    case sbMinimize:
        face = form && form->isMinimized() ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMinButton;
        break;
    case sbMaximize:
        face = form && form->isMaximized() ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMaxButton;
        break;
    case sbHelp:
        face = QStyle::SP_TitleBarContextHelpButton;
        break;
    default:
        break;
    }
    const QPoint shift = pressed_ && isEnabled() ? QPoint(1, 1) : QPoint();
    if (face != QStyle::SP_CustomBase) {
        // The icon is a square two pixels clear of the shorter side: a 30 by 20 button gets 16.
        // The lower bound of 1 keeps the size valid on a very small button.
        const int side = std::max(1, std::min(width(), height()) - 4);
        const QPixmap pixmap = style()
                                   ->standardIcon(face, nullptr, this)
                                   .pixmap(QSize(side, side), isEnabled() ? QIcon::Normal : QIcon::Disabled);
        // On a high-density screen the pixmap holds more pixels than it covers in widget units, so
        // centring uses its device-independent size.
        const QSize size = pixmap.deviceIndependentSize().toSize();
        p.drawPixmap(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2) + shift, pixmap);
        return;
    }
    if (kind_ == sbGlyph) {
        if (!glyph_.isNull())
            p.drawImage(QPoint((width() - glyph_.width()) / 2, (height() - glyph_.height()) / 2) + shift, glyph_);
        return;
    }
    // sbOwnerDrawFace: the handler draws on the face.
    canvas_ = &p;
    if (OnDrawButton)
        OnDrawButton(this);
    canvas_ = nullptr;
}

void TSystemButton::SetPressedLook(bool on)
{
    if (on == pressed_)
        return;
    pressed_ = on;
    update();
}

void TSystemButton::mousePressEvent(QMouseEvent* e)
{
    THandlingControl::mousePressEvent(e);
    if (e->button() != Qt::LeftButton)
        return;
    pressed_ = true;
    update();
    // Stays set while the pointer is dragged off the button, so that coming back presses it again
    // and the release is still handled.
    tracking_ = true;
}

void TSystemButton::mouseMoveEvent(QMouseEvent* e)
{
    THandlingControl::mouseMoveEvent(e);
    if (tracking_)
        SetPressedLook(rect().contains(e->position().toPoint()));
}

void TSystemButton::mouseReleaseEvent(QMouseEvent* e)
{
    THandlingControl::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton || !tracking_)
        return;
    // Both flags are reset before the position test and the handlers, so a release outside also
    // leaves the button raised, and OnClick sees it already released.
    tracking_ = false;
    pressed_ = false;
    update();
    if (!rect().contains(e->position().toPoint()))
        return;
    if (OnClick)
        OnClick(this);
    // Read after OnClick, so a handler that changes the kind or the form's state affects which
    // command is sent. A result of 0, as for the glyph and owner-drawn kinds, sends nothing.
    const WPARAM command = Command();
    TForm* form = OwnerForm();
    if (command && form)
        SendMessage(form->Handle(), WM_SYSCOMMAND, command, static_cast<LPARAM>(-1));
}
