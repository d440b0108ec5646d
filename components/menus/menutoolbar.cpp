/*
 * Turns the top-level actions of a menu into tool-bar buttons and keeps the two in step. An event
 * filter on the menu sends its action events to MenuChanged, which updates, adds and removes
 * buttons and then fits the bar's width. A press on a button with a sub-menu goes through
 * CheckMenuDropdown to ShowDropDown, which records the open menu and its button until
 * DropDownClosed lets go of both. The bar owns neither the menu nor its actions, so it takes its
 * filters and connections off whatever it stops showing.
 */
#include "components/menus/menutoolbar.h"

#include "components/componentstreams.h"
#include "components/menus/menukit.h"
#include "components/menus/menustore.h"
#include "platform/ui/colors.h"

#include <QtGui/QAction>
#include <QtGui/QActionEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>

#include <algorithm>
#include <mutex>

namespace {

// The bar's tool-bar action of a button (the one that shows and hides it).
const char* const kButtonProperty = "menuToolButton";

// Searches the bar's actions for the one whose widget is this button. The result is null while the
// button is not yet on the bar, as during its constructor, so callers test it.
QAction* BarActionOf(const QToolBar* bar, const QWidget* button)
{
    for (QAction* a : bar->actions())
        if (bar->widgetForAction(a) == button)
            return a;
    return nullptr;
}

} // namespace

// ---- TCustomToolBar ------------------------------------------------------------------------

TCustomToolBar::TCustomToolBar(TComponent* owner, QWidget* parent) : QToolBar(parent), TComponent(owner)
{
    setMovable(false);
    setFloatable(false);
    setContentsMargins(1, 1, 1, 1);
}

// ---- TCustomToolButton ---------------------------------------------------------------------

TCustomToolButton::TCustomToolButton(TMenuToolBar* bar, QAction* menuItem)
    : QToolButton(bar), TComponent(bar), FBar(bar), FMenuItem(menuItem)
{
    setProperty(kButtonProperty, true);
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setFocusPolicy(Qt::NoFocus);
    SyncWithItem();
}

TCustomToolButton::~TCustomToolButton() = default;

// Looked up afresh at each call, since sub-items can be shown or hidden at any time. A sub-menu
// with nothing visible in it counts as none, and its button then acts as a plain leaf item.
QMenu* TCustomToolButton::DropDownMenu() const
{
    QMenu* menu = FMenuItem ? FMenuItem->menu() : nullptr;
    if (!menu)
        return nullptr;
    const QList<QAction*> items = menu->actions();
    const bool any = std::any_of(items.begin(), items.end(), [](QAction* a) { return a->isVisible(); });
    return any ? menu : nullptr;
}

// The result tells MenuChanged whether the bar needs a new width. A changed caption, an image that
// appears or goes, and a changed visibility count; enabled state, tool tip and the swap of one
// image for another are taken over without being reported.
bool TCustomToolButton::SyncWithItem()
{
    bool changed = false;
    if (text() != FMenuItem->text()) {
        setText(FMenuItem->text());
        changed = true;
    }
    // Equal cache keys mean the same icon contents, so an unchanged image is not set again.
    if (FMenuItem->icon().cacheKey() != icon().cacheKey()) {
        changed = changed || FMenuItem->icon().isNull() != icon().isNull();
        setIcon(FMenuItem->icon());
    }
    setEnabled(FMenuItem->isEnabled());
    setToolTip(FMenuItem->toolTip());
    // Visibility belongs to the bar's action, not to the button widget: a tool bar shows and hides
    // an added widget through its action. In the constructor there is no such action yet and this
    // step is skipped.
    if (QAction* shown = BarActionOf(FBar, this); shown && shown->isVisible() != FMenuItem->isVisible()) {
        shown->setVisible(FMenuItem->isVisible());
        changed = true;
    }
    return changed;
}

void TCustomToolButton::CheckMenuDropdown()
{
    QMenu* menu = DropDownMenu();
    if (!menu)
        return;
    // The item's own handler runs as its drop-down opens, once.
    FMenuItem->trigger();
    // ShowDropDown asks for the menu again, so if the handler has just hidden the last visible
    // sub-item, nothing opens.
    FBar->ShowDropDown(this);
}

void TCustomToolButton::mousePressEvent(QMouseEvent* event)
{
    // The base class never sees this press, so it does not mark the button as down; ShowDropDown
    // does that instead and the button stays down until the menu closes.
    if (event->button() == Qt::LeftButton && DropDownMenu()) {
        event->accept();
        CheckMenuDropdown();
        return;
    }
    QToolButton::mousePressEvent(event);
}

void TCustomToolButton::mouseReleaseEvent(QMouseEvent* event)
{
    // Worked out before the base class handles the release, because that clears the down state. A
    // press that began elsewhere or a release outside the button does not count, nor does a button
    // with a drop-down, whose item was already triggered on the press.
    const bool click = event->button() == Qt::LeftButton && isDown() && rect().contains(event->position().toPoint()) &&
        !DropDownMenu();
    QToolButton::mouseReleaseEvent(event);
    // A leaf item runs its handler when the button is let go over it.
    if (click && FMenuItem)
        FMenuItem->trigger();
}

// An entry with both colours at -1, or no entry at all, leaves the painting to the style. One
// colour is enough to take over the whole button; the other then falls back to the menu colour or
// the menu text colour.
void TCustomToolButton::paintEvent(QPaintEvent* event)
{
    const TItemData* entry = MenuItemData(FMenuItem);
    if (!entry || (entry->ItemColor == -1 && entry->FontColor == -1)) {
        QToolButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QColor brush = plat::ToQColor(entry->ItemColor == -1 ? clMenu : static_cast<TColor>(entry->ItemColor));
    const QColor pen = plat::ToQColor(entry->FontColor == -1 ? clMenuText : static_cast<TColor>(entry->FontColor));
    const QRect r = rect();
    if (underMouse() && isEnabled()) {
        painter.setPen(pen);
        painter.setBrush(brush);
        // An outline one pixel wide reaches one pixel past its rectangle, so the rectangle is made
        // smaller: for a button of 60 by 20 it is 59 by 19 and the frame covers columns 0 to 59.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    } else {
        // The first column is left unpainted, which keeps a thin gap between neighbouring coloured
        // buttons.
        painter.fillRect(r.adjusted(1, 0, 0, 0), brush);
    }
    const QIcon image = icon();
    const QSize imageSize = iconSize();
    const int imageRoom = image.isNull() ? 0 : imageSize.width() + 2;
    QString caption = text();
    // The mnemonic mark is dropped before measuring, so "&File" is centred and drawn as "File".
    caption.remove(QLatin1Char('&'));
    const QFontMetrics metrics(font());
    // Image and caption are centred as one block. In a button 100 wide with a 16 pixel image and a
    // caption of 40, the image room is 18, the block starts at 21 and the caption at 39.
    int x = (r.width() - imageRoom - metrics.horizontalAdvance(caption)) / 2;
    if (!image.isNull())
        image.paint(&painter, QRect(QPoint(x, (r.height() - imageSize.height()) / 2), imageSize));
    x += imageRoom;
    int y = (r.height() - metrics.height()) / 2;
    // The image is already drawn, so only the caption shifts by a pixel while the button is down.
    if (isDown()) {
        ++x;
        ++y;
    }
    painter.setPen(isEnabled() ? pen : palette().color(QPalette::Disabled, QPalette::ButtonText));
    // Text is placed by its baseline, hence the ascent added to the top of the line.
    painter.drawText(QPoint(x, y + metrics.ascent()), caption);
}

// ---- TMenuToolBar --------------------------------------------------------------------------

TMenuToolBar::TMenuToolBar(TComponent* owner, QWidget* parent) : TCustomToolBar(owner, parent)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

// Both pointers are cleared before the buttons go, so RemoveButton finds no open menu to hide. The
// buttons are deleted here, while FButtons still exists, rather than later as child widgets.
TMenuToolBar::~TMenuToolBar()
{
    if (FOpenMenu)
        FOpenMenu->removeEventFilter(this);
    if (FMainMenu)
        FMainMenu->removeEventFilter(this);
    FOpenMenu = nullptr;
    FMainMenu = nullptr;
    ClearButtons();
}

void TMenuToolBar::SetMenu(QWidget* menu)
{
    if (menu == FMainMenu)
        return;
    // BuildButtons leaves each button in step with its item, so MenuChanged would find no
    // difference and keep the old width. This flag makes it measure the bar anyway.
    FRebuild = true;
    if (FMainMenu) {
        FMainMenu->removeEventFilter(this);
        // Without this, the later end of the old menu would clear FMainMenu and the buttons of the
        // menu that replaced it.
        QObject::disconnect(FMainMenu, &QObject::destroyed, this, nullptr);
        ClearButtons();
    }
    FMainMenu = menu;
    if (!FMainMenu) {
        MenuChanged();
        return;
    }
    BuildButtons();
    FMainMenu->installEventFilter(this);
    // A menu that goes takes its buttons with it.
    QObject::connect(FMainMenu, &QObject::destroyed, this, [this] {
        // Cleared first, so that MenuChanged does not ask a menu that is being destroyed for its
        // actions.
        FMainMenu = nullptr;
        ClearButtons();
        MenuChanged();
    });
    MenuChanged();
}

void TMenuToolBar::BuildButtons()
{
    for (QAction* item : FMainMenu->actions())
        if (!item->isSeparator())
            AddButton(item);
}

// RemoveButton takes the button out of FButtons, which is what ends this loop.
void TMenuToolBar::ClearButtons()
{
    while (!FButtons.empty())
        RemoveButton(FButtons.back());
}

TCustomToolButton* TMenuToolBar::AddButton(QAction* item)
{
    auto* button = new TCustomToolButton(this, item);
    // The button takes the place of its item among the menu's items.
    QAction* before = nullptr;
    // Finds the first later item that already has a button and inserts before it. With items File,
    // Edit, View and buttons for File and View, Edit is at 1, the search starts at 2, finds View
    // and puts Edit before it. With no such item the button goes to the end.
    const QList<QAction*> items = FMainMenu->actions();
    for (int i = static_cast<int>(items.indexOf(item)) + 1; i < items.size() && !before; ++i)
        if (TCustomToolButton* next = ButtonOf(items[i]))
            before = BarActionOf(this, next);
    QAction* shown = before ? insertWidget(before, button) : addWidget(button);
    shown->setVisible(item->isVisible());
    FButtons.push_back(button);
    // The sync in the constructor came before the bar had an action for the button; this one can
    // reach the visibility too.
    button->SyncWithItem();
    return button;
}

void TMenuToolBar::RemoveButton(TCustomToolButton* button)
{
    FButtons.erase(std::remove(FButtons.begin(), FButtons.end(), button), FButtons.end());
    // The open button is forgotten before the menu is hidden: hiding calls DropDownClosed at once,
    // which would otherwise still work on the button being removed.
    if (FOpenButton == button) {
        FOpenButton = nullptr;
        if (FOpenMenu)
            FOpenMenu->hide();
    }
    if (QAction* shown = BarActionOf(this, button))
        removeAction(shown);
    delete button;
}

TCustomToolButton* TMenuToolBar::ButtonOf(const QAction* item) const
{
    for (TCustomToolButton* b : FButtons)
        if (b->MenuItem() == item)
            return b;
    return nullptr;
}

void TMenuToolBar::MenuChanged()
{
    bool changed = false;
    if (FMainMenu) {
        const QList<QAction*> items = FMainMenu->actions();
        for (QAction* item : items) {
            if (item->isSeparator())
                continue;
            // SyncWithItem stands first in the expression so that it runs for each button, even
            // when an earlier one has already set changed.
            if (TCustomToolButton* button = ButtonOf(item))
                changed = button->SyncWithItem() || changed;
            else {
                AddButton(item);
                changed = true;
            }
        }
        // Buttons whose item left the menu go.
        std::vector<TCustomToolButton*> gone;
        // Collected first and removed afterwards, because RemoveButton erases from the list being
        // walked. The item pointer is only compared, never followed, so the item may already be
        // deleted.
        for (TCustomToolButton* b : FButtons)
            if (!items.contains(b->MenuItem()))
                gone.push_back(b);
        for (TCustomToolButton* b : gone) {
            RemoveButton(b);
            changed = true;
        }
    }
    if (changed || FRebuild) {
        FRebuild = false;
        // The layout keeps its last measurements; they are dropped before the size hint is read
        // for the new fixed width.
        if (QLayout* l = layout())
            l->invalidate();
        setFixedWidth(QToolBar::sizeHint().width());
        updateGeometry();
    }
}

int TMenuToolBar::ButtonsWidth() const
{
    int width = 0;
    // Goes by the bar's action, so the sum also works while the bar itself is not on the screen.
    for (TCustomToolButton* b : FButtons)
        if (QAction* shown = BarActionOf(this, b); shown && shown->isVisible())
            width += b->sizeHint().width();
    return width;
}

QSize TMenuToolBar::sizeHint() const
{
    return QToolBar::sizeHint();
}

bool TMenuToolBar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FMainMenu) {
        switch (event->type()) {
        case QEvent::ActionAdded:
        case QEvent::ActionChanged:
        case QEvent::ActionRemoved:
            MenuChanged();
            break;
        default:
            break;
        }
    } else if (watched == FOpenMenu && event->type() == QEvent::MouseMove) {
        // A menu bar moves its open drop-down along as the mouse crosses the bar.
        const QPoint global = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        // An open pop-up menu receives the mouse moves even over the bar, so the button is found
        // by its global position.
        TCustomToolButton* button = ButtonAt(global);
        if (button && button != FOpenButton && button->DropDownMenu()) {
            // Hiding runs DropDownClosed, which releases the old button and its filter before the
            // next drop-down is recorded.
            FOpenMenu->hide();
            button->CheckMenuDropdown();
            return true;
        }
    }
    return QToolBar::eventFilter(watched, event);
}

TCustomToolButton* TMenuToolBar::ButtonAt(const QPoint& globalPos) const
{
    for (TCustomToolButton* b : FButtons)
        if (b->isVisible() && b->rect().contains(b->mapFromGlobal(globalPos)))
            return b;
    return nullptr;
}

void TMenuToolBar::ShowDropDown(TCustomToolButton* button)
{
    QMenu* menu = button->DropDownMenu();
    if (!menu)
        return;
    // Another open drop-down is closed before the fields are overwritten, so that DropDownClosed
    // still finds its own button and lets it up.
    if (FOpenMenu && FOpenMenu != menu)
        FOpenMenu->hide();
    FOpenMenu = menu;
    FOpenButton = button;
    button->setDown(true);
    menu->installEventFilter(this);
    // The connection ends with the first close; otherwise each opening of the same menu would
    // leave one more handler behind.
    QObject::connect(
        menu, &QMenu::aboutToHide, this, [this, menu] { DropDownClosed(menu); }, Qt::SingleShotConnection);
    menu->popup(button->mapToGlobal(button->rect().bottomLeft()));
}

void TMenuToolBar::DropDownClosed(QMenu* menu)
{
    // The filter comes off in any case, but the fields are reset only if this menu is still the
    // recorded one, so a late close cannot wipe the state of its successor.
    menu->removeEventFilter(this);
    if (menu != FOpenMenu)
        return;
    if (FOpenButton)
        FOpenButton->setDown(false);
    FOpenMenu = nullptr;
    FOpenButton = nullptr;
}

void TMenuToolBar::RegisterClass()
{
    static std::once_flag once;
    // Repeated calls, from several threads too, register the class once.
    std::call_once(once, [] {
        TComponentClass& cls = RegisterComponentClass<TMenuToolBar>(
            "TMenuToolBar", [](TComponent* owner) -> TComponent* { return new TMenuToolBar(owner); });
        // The buttons are made from the menu each time: a stored form never holds them.
        cls.getChildren = [](TComponent* self, TComponent* root) {
            std::vector<TComponent*> out;
            for (QObject* o : static_cast<TMenuToolBar*>(self)->children()) {
                auto* c = dynamic_cast<TComponent*>(o);
                // A child is listed if it is a component owned by the root, not one of the
                // generated buttons, and not a window of its own such as a pop-up menu.
                if (c && o->isWidgetType() && c->Owner() == root && !dynamic_cast<TCustomToolButton*>(c) &&
                    !static_cast<QWidget*>(o)->isWindow())
                    out.push_back(c);
            }
            return out;
        };
    });
}
