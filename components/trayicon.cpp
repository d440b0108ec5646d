/*
 * Mouse actions take one path: the system icon's activations and the presses seen by the menu
 * watch are posted to the hidden window, and HandleIconMessage turns them into form extension
 * events and pop-up menus. Changes of icon, hint or cycle step go through ModifyIcon, which
 * recomputes the tip and passes both to the desktop only while the icon is shown. The system icon
 * is made by the first ShowIcon; where there is none, the states are kept all the same. The form,
 * its extension and the image list are plain pointers that are not deleted here, so they must stay
 * alive while in use.
 */
#include "components/trayicon.h"

#include "components/formex.h"
#include "components/imagelist.h"
#include "platform/core/debugoutput.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/core/timers.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/vkeys.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QScreen>
#include <QtWidgets/QMenu>
#include <QtWidgets/QSystemTrayIcon>

#include <algorithm>
#include <functional>

namespace {

// A menu pops up by itself unless its "AutoPopup" property was set false.
bool AutoPopup(const QMenu* menu)
{
    const QVariant v = menu->property("AutoPopup");
    return !v.isValid() || v.toBool();
}

// Watches the tray's menus: a press on the icon while a menu is open only closes the menu (the
// menu holds the mouse), so the press is reported as the notification area would report it.
class TrayMenuWatch : public QObject {
public:
    explicit TrayMenuWatch(std::function<void(QMouseEvent*)> onPressOutside)
        : onPressOutside_(std::move(onPressOutside))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A quick second click is reported as a double click: it is a press all the same.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            auto* menu = qobject_cast<QMenu*>(watched);
            auto* press = static_cast<QMouseEvent*>(event);
            // The position is relative to the menu, as its own rectangle is, so this finds presses
            // that fall outside it.
            if (menu && !menu->rect().contains(press->position().toPoint()))
                onPressOutside_(press);
        }
        // The press is only observed: it goes on to the menu, which closes by it.
        return false;
    }

private:
    std::function<void(QMouseEvent*)> onPressOutside_;
};

} // namespace

TTrayIcon::TTrayIcon(TForm* form, TFormEx* formEx) : form_(form), formEx_(formEx)
{
    menuWatch_ = std::make_unique<TrayMenuWatch>([this](QMouseEvent* press) {
        // A press elsewhere on the screen just closes the menu; without a system icon there is no
        // place to compare with.
        if (!system_ || !system_->geometry().contains(press->globalPosition().toPoint()))
            return;
        // Reported after the menu has closed, as a click on the icon.
        if (press->button() == Qt::LeftButton) {
            Post(WM_LBUTTONDOWN);
            Post(WM_LBUTTONUP);
        } else if (press->button() == Qt::RightButton) {
            Post(WM_RBUTTONDOWN);
            Post(WM_RBUTTONUP);
        }
    });
    // The cycle timer and the icon's callbacks share this window, so the timer is picked out first
    // by its id.
    handle_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (msg == WM_TIMER && wParam == kCycleTimer) {
            NextIconCycle();
            return 0;
        }
        return HandleIconMessage(msg, wParam, lParam);
    });
}

// Asking whether the desktop has a notification area costs the start several milliseconds (the
// desktop's bus is asked, and where there is none one is looked for), so it is asked when the icon
// is first shown.
void TTrayIcon::EnsureSystemIcon()
{
    if (systemChecked_)
        return;
    // Set before the question is asked, so a desktop without a notification area is asked only
    // once.
    systemChecked_ = true;
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        system_ = std::make_unique<QSystemTrayIcon>();
        // The desktop reports activations; the icon's procedure sees them as the notification
        // area's button messages, in the order it sends them.
        QObject::connect(system_.get(), &QSystemTrayIcon::activated, system_.get(),
                         [this](QSystemTrayIcon::ActivationReason reason) {
                             switch (reason) {
                             // One activation stands for a whole click, so both the press and the
                             // release are posted for it.
                             case QSystemTrayIcon::Trigger:
                                 Post(WM_LBUTTONDOWN);
                                 Post(WM_LBUTTONUP);
                                 break;
                             case QSystemTrayIcon::DoubleClick:
                                 Post(WM_LBUTTONDBLCLK);
                                 break;
                             case QSystemTrayIcon::Context:
                                 Post(WM_RBUTTONDOWN);
                                 Post(WM_RBUTTONUP);
                                 break;
                             case QSystemTrayIcon::MiddleClick:
                                 Post(WM_MBUTTONDOWN);
                                 Post(WM_MBUTTONUP);
                                 break;
                             default:
                                 break;
                             }
                         });
    }
}

TTrayIcon::~TTrayIcon()
{
    // The order matters: the system icon goes before the window, so no activation can post to a
    // destroyed handle. Called from a destructor, HideIcon runs this class's version, not an
    // override.
    HideIcon();
    if (cycleIcons_)
        KillTimer(handle_, kCycleTimer);
    system_.reset();
    if (handle_)
        DestroyWindow(handle_);
}

QMenu* TTrayIcon::LeftPopupMenu() const
{
    return leftMenu_;
}
void TTrayIcon::SetLeftPopupMenu(QMenu* menu)
{
    leftMenu_ = menu;
    WatchMenu(menu);
}
QMenu* TTrayIcon::RightPopUpMenu() const
{
    return rightMenu_;
}
void TTrayIcon::SetRightPopUpMenu(QMenu* menu)
{
    rightMenu_ = menu;
    WatchMenu(menu);
}

void TTrayIcon::WatchMenu(QMenu* menu)
{
    // Qt keeps one installation of a filter per object, so the same menu set as left and right
    // still reports a press once.
    if (menu)
        menu->installEventFilter(menuWatch_.get());
}

// Queues the action instead of handling it, so the desktop's signal or the menu's event filter has
// returned before menus and handlers run.
void TTrayIcon::Post(LPARAM action)
{
    PostMessage(handle_, kCallbackMessage, kIconId, action);
}

std::string TTrayIcon::CutTip(const std::string& hint)
{
    // The limit counts code-page bytes, not characters: of 40 two-byte characters (80 bytes) 31
    // are kept, which take 62 bytes, since the 32nd would end at byte 64.
    return plat::Cp950ToUtf8(plat::Cp950CutToWidth(plat::Utf8ToCp950(hint), kTipBytes));
}

void TTrayIcon::InitIcon()
{
    tip_ = showHint_ && !hint_.empty() ? CutTip(hint_) : std::string();
}

// Only adding may create the system icon; a modification never causes the costly question to the
// desktop. Icon and tip are set before show, so the icon appears complete.
void TTrayIcon::Notify(bool add)
{
    if (add)
        EnsureSystemIcon();
    if (!system_)
        return;
    system_->setIcon(icon_);
    system_->setToolTip(QString::fromStdString(tip_));
    if (add)
        system_->show();
}

void TTrayIcon::ShowIcon()
{
    InitIcon();
    shown_ = true;
    Notify(true);
}

void TTrayIcon::HideIcon()
{
    shown_ = false;
    // Only hidden, not deleted: the next ShowIcon uses the same object again.
    if (system_)
        system_->hide();
}

void TTrayIcon::ModifyIcon()
{
    // Done for a hidden icon too, so Tip() always follows the hint.
    InitIcon();
    // Modifying an icon that is not in the notification area does nothing, as there.
    if (shown_)
        Notify(false);
}

void TTrayIcon::SetIcon(const QIcon& icon)
{
    icon_ = icon;
    ModifyIcon();
}

void TTrayIcon::SetHint(const std::string& hint)
{
    if (hint == hint_)
        return;
    hint_ = hint;
    ModifyIcon();
}

void TTrayIcon::SetShowHint(bool on)
{
    if (on == showHint_)
        return;
    showHint_ = on;
    ModifyIcon();
}

void TTrayIcon::SetIconVisible(bool visible)
{
    if (visible)
        ShowIcon();
    else
        HideIcon();
    // Holds what was last set here; a direct call of ShowIcon or HideIcon changes Shown() but not
    // this.
    iconVisible_ = visible;
}

// Cycling starts at the list's first icon, one interval after it is switched on. Switching it off
// leaves the icon of the last step in place, because each step overwrites icon_.
void TTrayIcon::SetCycleIcons(bool on)
{
    if (on == cycleIcons_)
        return;
    cycleIcons_ = on;
    if (on) {
        cycleIndex_ = 0;
        SetTimer(handle_, kCycleTimer, cycleInterval_);
    } else {
        KillTimer(handle_, kCycleTimer);
    }
}

void TTrayIcon::SetCycleInterval(UINT ms)
{
    if (ms == cycleInterval_)
        return;
    cycleInterval_ = ms;
    // Setting a timer with the same id replaces the running one; while cycling is off the interval
    // is only stored for the next start.
    if (cycleIcons_)
        SetTimer(handle_, kCycleTimer, cycleInterval_);
}

void TTrayIcon::NextIconCycle()
{
    if (!iconList_)
        return;
    // The event comes before the change and carries the index about to be shown. With three icons
    // the steps are 0, 1, 2 and then 0 again.
    CycleIcon(cycleIndex_);
    icon_ = iconList_->GetIcon(cycleIndex_);
    ModifyIcon();
    ++cycleIndex_;
    if (cycleIndex_ >= iconList_->Count())
        cycleIndex_ = 0;
}

// QRect's right and bottom are the last pixel inside, hence each + 1. Example: icon at (1880,1050)
// sized 24x24, menu 200x300, area 1920x1080 from the origin. 1880 + 200 passes 1920, so x becomes
// 1904 - 200 = 1704; 1074 + 300 passes 1080, so y becomes 1050 - 300 = 750.
QPoint TTrayIcon::MenuPlace(const QRect& icon, const QSize& menu, const QRect& area)
{
    int x = icon.left();
    if (x + menu.width() > area.right() + 1)
        x = icon.right() + 1 - menu.width();
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires; a menu wider than the area then starts at its left edge.
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - menu.width()));
    int y = icon.bottom() + 1;
    if (y + menu.height() > area.bottom() + 1)
        y = icon.top() - menu.height();
    return {x, y};
}

void TTrayIcon::PopupAtCursor(int which)
{
    Popup(which, true);
}

void TTrayIcon::PopupAtIcon(int which)
{
    Popup(which, false);
}

void TTrayIcon::Popup(int which, bool atCursor)
{
    QMenu* menu = which == 0 ? leftMenu_.data() : rightMenu_.data();
    if (!menu || !AutoPopup(menu))
        return;
    // Taken before the messages are handled, as the mouse may move meanwhile.
    const QPoint cursor = QCursor::pos();
    // This can deliver the release queued behind the press, so MouseUp and Click may run before
    // the menu opens. Handlers run here may also free the menu, which is why the pointers are read
    // again.
    Application->ProcessMessages();
    if (!(which == 0 ? leftMenu_.data() : rightMenu_.data())) // freed meanwhile
        return;
    if (form_) {
        form_->raise();
        form_->activateWindow();
        if (QWidget* focus = form_->focusWidget())
            focus->setFocus();
    }
    // The cursor's place stays in use when there is no system icon or the desktop reports no
    // geometry for it.
    QPoint at = cursor;
    const QRect icon = system_ ? system_->geometry() : QRect();
    if (!icon.isEmpty()) {
        // Beside the icon, never over it.
        const QScreen* screen = QGuiApplication::screenAt(icon.center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        // The available area leaves out panels, where a tray icon usually stands. With the icon
        // joined to it, MenuPlace does not push the menu sideways away from an icon in a panel at
        // the screen's side.
        const QRect area = screen ? screen->availableGeometry().united(icon) : icon;
        QRect anchor = icon;
        // Only the left edge moves, so a menu that does not fit to the right still ends at the
        // icon's right edge.
        if (atCursor && icon.contains(cursor))
            anchor.setLeft(cursor.x()); // the menu starts where the user clicked
        at = MenuPlace(anchor, menu->sizeHint(), area);
    }
    menu->popup(at);
    if (plat::DebugOutputEnabled())
        plat::OutputDebugText(std::string("<TrayIcon><Popup><") + (which == 0 ? "Left" : "Right") + "><" +
                              std::to_string(at.x()) + "," + std::to_string(at.y()) + ">");
    // Lets the menu close when the user clicks elsewhere.
    if (form_)
        PostMessage(form_->Handle(), WM_NULL, 0, 0);
}

LRESULT TTrayIcon::HandleIconMessage(UINT msg, WPARAM, LPARAM lParam)
{
    // Agrees to the end of the session, and does so ahead of the enabled_ test, so a disabled icon
    // does not hold it up.
    if (msg == WM_QUERYENDSESSION)
        return 1;
    // enabled_ starts as false: mouse actions are dropped until SetEnabled(true).
    if (msg != kCallbackMessage || !enabled_)
        return 0;
    // Keys and cursor are read when the message is handled, not when the click was made. The query
    // covers the keyboard only, so each case adds its own button.
    const TShiftState keys = plat::ShiftStateFromQt(static_cast<unsigned>(QGuiApplication::queryKeyboardModifiers()));
    const QPoint pos = QCursor::pos();
    switch (static_cast<UINT>(lParam)) {
    case WM_MOUSEMOVE:
        MouseMove(keys, pos.x(), pos.y());
        break;
    case WM_LBUTTONDOWN:
        // The event goes first, so a handler can still set or change the menu that is popped up
        // next.
        MouseDown(mbLeft, keys | TShiftState(ssLeft), pos.x(), pos.y());
        PopupAtCursor(0);
        break;
    case WM_LBUTTONUP:
        MouseUp(mbLeft, keys | TShiftState(ssLeft), pos.x(), pos.y());
        Click();
        break;
    case WM_LBUTTONDBLCLK:
        DblClick();
        // The default action runs only where no left menu is set, and the menus are looked at
        // after the DblClick event has run.
        if (!leftMenu_ && rightMenu_ && AutoPopup(rightMenu_))
            if (QAction* def = rightMenu_->defaultAction())
                def->trigger();
        break;
    case WM_RBUTTONDOWN:
        MouseDown(mbRight, keys | TShiftState(ssRight), pos.x(), pos.y());
        PopupAtCursor(1);
        break;
    case WM_RBUTTONUP:
        MouseUp(mbRight, keys | TShiftState(ssRight), pos.x(), pos.y());
        break;
    case WM_MBUTTONDOWN:
        MouseDown(mbMiddle, keys | TShiftState(ssMiddle), pos.x(), pos.y());
        break;
    case WM_MBUTTONUP:
        MouseUp(mbMiddle, keys | TShiftState(ssMiddle), pos.x(), pos.y());
        break;
    default:
        break;
    }
    return 0;
}

void TTrayIcon::Click()
{
    if (formEx_ && formEx_->OnTrayIconClick)
        formEx_->OnTrayIconClick(this);
}

void TTrayIcon::DblClick()
{
    if (formEx_ && formEx_->OnTrayIconDblClick)
        formEx_->OnTrayIconDblClick(this);
}

void TTrayIcon::CycleIcon(int index)
{
    if (formEx_ && formEx_->OnTrayIconCycle)
        formEx_->OnTrayIconCycle(this, index);
}

void TTrayIcon::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (formEx_ && formEx_->OnTrayIconMouseDown)
        formEx_->OnTrayIconMouseDown(this, button, shift, x, y);
}

void TTrayIcon::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (formEx_ && formEx_->OnTrayIconMouseUp)
        formEx_->OnTrayIconMouseUp(this, button, shift, x, y);
}

void TTrayIcon::MouseMove(TShiftState shift, int x, int y)
{
    if (formEx_ && formEx_->OnTrayIconMouseMove)
        formEx_->OnTrayIconMouseMove(this, shift, x, y);
}
