// The part every standard control shares: a Qt widget that is also a component (owner apart
// from its visual parent, Name as the widget's object name, Tag), with the class library's
// geometry, Visible, Enabled, Align, Color, font colour, Hint and the common events.
//
// Rules kept from the class library:
// - Visible and Enabled are the control's own flags, not whether it shows or reacts right now
//   (that also depends on its parents).
// - A colour of -1 (or clDefault) paints the control in the toolkit's own default colour; the
//   value itself is kept and read back as given.
// - Align: alTop, alBottom, alLeft, alRight and alClient children are laid out by their parent
//   in creation order whenever the parent is resized or a child's Align changes; alNone and
//   alCustom children keep their own place.
// - Setting a value from code fires no change event (see form.h).
#pragma once

#include "platform/core/export.h"
#include "platform/core/wintypes.h"
#include "platform/ui/colors.h"
#include "platform/ui/component.h"
#include "platform/ui/mousebutton.h"
#include "platform/ui/uitypes.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QWidget>

#include <functional>
#include <string>

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };

namespace plat {

// Paints widget's background (when back is not -1/clDefault) and text in the given colours;
// -1 or clDefault puts the toolkit's default back for that role.
PLAT_API void ApplyControlColors(QWidget* widget, TColor back, TColor font, bool fillBackground);
// The Align a control was given (alNone for a widget that is not one of ours).
PLAT_API TAlign AlignOf(const QWidget* widget);
PLAT_API void SetAlignOf(QWidget* widget, TAlign align);
// Lays out the aligned children of parent over its client area.
PLAT_API void AlignChildren(QWidget* parent);
// The key and shift state of a key event as the class library reports them.
PLAT_API void KeyOfEvent(const QKeyEvent& event, WORD& key, TShiftState& shift);
PLAT_API TMouseButton MouseButtonOf(const QMouseEvent& event);
PLAT_API TShiftState ShiftOfMouse(const QMouseEvent& event);

} // namespace plat

template <class QtBase>
class TWinControlOf : public QtBase, public TComponent {
public:
    using TNotifyEvent = std::function<void(TComponent* sender)>;
    using TKeyEvent = std::function<void(TComponent* sender, WORD& key, TShiftState shift)>;
    using TMouseEvent = std::function<void(TComponent* sender, TMouseButton button, TShiftState shift, int x, int y)>;

    explicit TWinControlOf(TComponent* owner = nullptr, QWidget* parent = nullptr) : QtBase(parent), TComponent(owner)
    {
    }

    void SetName(const std::string& name) override
    {
        TComponent::SetName(name);
        this->setObjectName(QString::fromStdString(name));
    }

    QWidget* Parent() const { return this->parentWidget(); }
    void SetParent(QWidget* parent)
    {
        const bool hidden = this->isHidden();
        this->setParent(parent);
        this->setVisible(!hidden);
        if (parent)
            plat::AlignChildren(parent);
    }

    int Left() const { return this->x(); }
    int Top() const { return this->y(); }
    int Width() const { return this->width(); }
    int Height() const { return this->height(); }
    void SetLeft(int left) { SetBounds(left, this->y(), this->width(), this->height()); }
    void SetTop(int top) { SetBounds(this->x(), top, this->width(), this->height()); }
    void SetWidth(int width) { SetBounds(this->x(), this->y(), width, this->height()); }
    void SetHeight(int height) { SetBounds(this->x(), this->y(), this->width(), height); }
    // Lays out the aligned children at once (a widget not shown yet gets its resize event only
    // when it shows), and the parent's when this control is aligned itself.
    void SetBounds(int left, int top, int width, int height)
    {
        this->setGeometry(left, top, width, height);
        plat::AlignChildren(this);
        if (Align() != alNone && Align() != alCustom)
            plat::AlignChildren(this->parentWidget());
    }

    bool Visible() const { return !this->isHidden(); }
    void SetVisible(bool visible) { this->setVisible(visible); }
    void Show() { this->setVisible(true); }
    void Hide() { this->setVisible(false); }
    bool Enabled() const { return !this->testAttribute(Qt::WA_ForceDisabled); }
    void SetEnabled(bool enabled) { this->setEnabled(enabled); }

    TAlign Align() const { return plat::AlignOf(this); }
    void SetAlign(TAlign align) { plat::SetAlignOf(this, align); }

    TColor Color() const { return color_; }
    void SetColor(TColor color)
    {
        color_ = color;
        ApplyColors();
    }
    TColor FontColor() const { return fontColor_; }
    void SetFontColor(TColor color)
    {
        fontColor_ = color;
        ApplyColors();
    }

    std::string Hint() const { return this->toolTip().toStdString(); }
    void SetHint(const std::string& hint) { this->setToolTip(QString::fromStdString(hint)); }
    bool TabStop() const { return this->focusPolicy() != Qt::NoFocus; }
    void SetTabStop(bool on) { this->setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus); }

    void Invalidate() { this->update(); }
    void Repaint() { this->repaint(); }
    bool Focused() const { return this->hasFocus(); }
    void SetFocus() { this->setFocus(Qt::OtherFocusReason); }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TNotifyEvent OnResize;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;

protected:
    // Whether Color fills the background (panels, edits) or only tints the text (labels on their
    // parent's background).
    virtual bool FillsBackground() const { return true; }
    void ApplyColors() { plat::ApplyControlColors(this, color_, fontColor_, FillsBackground()); }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (OnKeyDown) {
            WORD key = 0;
            TShiftState shift;
            plat::KeyOfEvent(*event, key, shift);
            OnKeyDown(this, key, shift);
            if (key == 0) {
                event->accept();
                return;
            }
        }
        QtBase::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        if (OnKeyUp) {
            WORD key = 0;
            TShiftState shift;
            plat::KeyOfEvent(*event, key, shift);
            OnKeyUp(this, key, shift);
            if (key == 0) {
                event->accept();
                return;
            }
        }
        QtBase::keyReleaseEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QtBase::focusInEvent(event);
        if (OnEnter)
            OnEnter(this);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QtBase::focusOutEvent(event);
        if (OnExit)
            OnExit(this);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        QtBase::mousePressEvent(event);
        if (OnMouseDown)
            OnMouseDown(this, plat::MouseButtonOf(*event), plat::ShiftOfMouse(*event), event->position().toPoint().x(),
                        event->position().toPoint().y());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QtBase::mouseReleaseEvent(event);
        if (OnMouseUp)
            OnMouseUp(this, plat::MouseButtonOf(*event), plat::ShiftOfMouse(*event), event->position().toPoint().x(),
                      event->position().toPoint().y());
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        QtBase::mouseDoubleClickEvent(event);
        if (OnDblClick)
            OnDblClick(this);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QtBase::resizeEvent(event);
        plat::AlignChildren(this);
        if (OnResize)
            OnResize(this);
    }

private:
    TColor color_ = clDefault;
    TColor fontColor_ = clDefault;
};
