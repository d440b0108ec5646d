/*
 * Holds the parts of the control template that do not depend on its Qt base class: colours,
 * alignment and the translation of key and mouse events. TWinControlOf calls AlignChildren when it
 * is resized or its bounds are set, and SetAlignOf calls it on the parent. The alignment lives on
 * the widget itself as a dynamic property, so layout works on plain QWidget pointers without
 * knowing the control's type.
 */
#include "platform/ui/wincontrol.h"

#include "platform/ui/vkeys.h"

#include <QtGui/QPalette>
#include <QtWidgets/QStyle>

#include <algorithm>
#include <vector>

namespace plat {

namespace {

constexpr const char* AlignProperty = "vclAlign";

bool IsDefaultColor(TColor color)
{
    return color == -1 || color == clDefault;
}

} // namespace

// Sets each role either to the given colour or back to the style's standard one, so returning to
// the default removes an earlier colour. For the background, clNone counts as default too.
void ApplyControlColors(QWidget* widget, TColor back, TColor font, bool fillBackground)
{
    if (!widget)
        return;
    QPalette palette = widget->palette();
    const QPalette standard = widget->style() ? widget->style()->standardPalette() : QPalette();
    const QPalette::ColorRole backRoles[] = {QPalette::Window, QPalette::Base, QPalette::Button};
    const QPalette::ColorRole fontRoles[] = {QPalette::WindowText, QPalette::Text, QPalette::ButtonText};
    for (QPalette::ColorRole role : backRoles)
        palette.setColor(role, IsDefaultColor(back) || back == clNone ? standard.color(role) : ToQColor(back));
    for (QPalette::ColorRole role : fontRoles)
        palette.setColor(role, IsDefaultColor(font) ? standard.color(role) : ToQColor(font));
    widget->setPalette(palette);
    // Without a colour of its own the widget is not filled, and its parent's background can show
    // through.
    widget->setAutoFillBackground(fillBackground && !IsDefaultColor(back) && back != clNone);
    widget->update();
}

TAlign AlignOf(const QWidget* widget)
{
    if (!widget)
        return alNone;
    const QVariant value = widget->property(AlignProperty);
    return value.isValid() ? static_cast<TAlign>(value.toInt()) : alNone;
}

void SetAlignOf(QWidget* widget, TAlign align)
{
    // An unchanged value causes no new layout.
    if (!widget || AlignOf(widget) == align)
        return;
    widget->setProperty(AlignProperty, static_cast<int>(align));
    AlignChildren(widget->parentWidget());
}

// Each placed child cuts its strip off the remaining rectangle, and the next one gets what is
// left. In a 200x100 client a top child 20 high takes 200x20, and a left child 50 wide then gets
// 50x80 below it.
void AlignChildren(QWidget* parent)
{
    if (!parent)
        return;
    QRect client = parent->contentsRect();
    // The class library places top, bottom, left and right children before the client one.
    const TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient};
    for (TAlign pass : order) {
        std::vector<QWidget*> children;
        for (QObject* object : parent->children()) {
            auto* child = qobject_cast<QWidget*>(object);
            // isHidden tells the child's own flag, so children of a parent not yet shown are still
            // laid out.
            if (child && !child->isWindow() && !child->isHidden() && AlignOf(child) == pass)
                children.push_back(child);
        }
        // Controls of one side keep the order of their places (creation order among equals).
        std::stable_sort(children.begin(), children.end(), [pass](const QWidget* a, const QWidget* b) {
            // The child nearest its edge comes first: for bottom and right the far edges are
            // compared in descending order.
            switch (pass) {
            case alTop:
                return a->y() < b->y();
            case alBottom:
                return a->y() + a->height() > b->y() + b->height();
            case alLeft:
                return a->x() < b->x();
            case alRight:
                return a->x() + a->width() > b->x() + b->width();
            default:
                return false;
            }
        });
        for (QWidget* child : children) {
            switch (pass) {
            case alTop:
                child->setGeometry(client.left(), client.top(), client.width(), child->height());
                client.setTop(client.top() + child->height());
                break;
            case alBottom:
                // QRect::bottom() is top + height - 1, hence the + 1: with bottom 99 and a child
                // 20 high, y is 80 and the new bottom 79. The right side works the same way.
                child->setGeometry(client.left(), client.bottom() + 1 - child->height(), client.width(),
                                   child->height());
                client.setBottom(client.bottom() - child->height());
                break;
            case alLeft:
                child->setGeometry(client.left(), client.top(), child->width(), client.height());
                client.setLeft(client.left() + child->width());
                break;
            case alRight:
                child->setGeometry(client.right() + 1 - child->width(), client.top(), child->width(), client.height());
                client.setRight(client.right() - child->width());
                break;
            default:
                // The rectangle is not reduced here, so several alClient children lie on top of
                // each other.
                child->setGeometry(client);
                break;
            }
        }
    }
}

void KeyOfEvent(const QKeyEvent& event, WORD& key, TShiftState& shift)
{
    key = VirtualKeyFromEvent(event);
    shift = ShiftStateFromQt(static_cast<unsigned>(event.modifiers().toInt()));
}

TMouseButton MouseButtonOf(const QMouseEvent& event)
{
    switch (event.button()) {
    case Qt::RightButton:
        return mbRight;
    case Qt::MiddleButton:
        return mbMiddle;
    // Any button other than right and middle, extra side buttons included, is reported as left.
    default:
        return mbLeft;
    }
}

TShiftState ShiftOfMouse(const QMouseEvent& event)
{
    // Uses buttons(), the ones held down, so on a release the button just let go is not in the
    // state; MouseButtonOf tells which it was.
    return ShiftStateFromQt(static_cast<unsigned>(event.modifiers().toInt()),
                            static_cast<unsigned>(event.buttons().toInt()));
}

} // namespace plat
