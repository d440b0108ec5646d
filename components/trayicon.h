// The form extension's tray icon: an icon with a tip in the desktop's notification area, whose
// mouse actions arrive as callback messages at a hidden window and are reported as the form
// extension's events, with a left or right pop-up menu at the cursor and icon cycling through a
// list. Where the desktop has a tray it is shown through QSystemTrayIcon and its activations
// become the callback messages in the order the notification area sends them; where it has
// none the icon is kept as a logical one that behaves the same to its callers.
#pragma once

#include "components/message.h"
#include "platform/core/wintypes.h"
#include "platform/ui/uitypes.h"

#include <QtCore/QPointer>
#include <QtCore/QRect>
#include <QtGui/QIcon>

#include <memory>
#include <string>

class QMenu;
class QObject;
class QSystemTrayIcon;
class TForm;
class TFormEx;
class TImageList;

class TTrayIcon {
public:
    static constexpr UINT kCallbackMessage = WM_USER + 1234; // 2258
    static constexpr UINT kIconId = 12345;
    static constexpr size_t kTipBytes = 63;
    static constexpr UINT_PTR kCycleTimer = 1;

    TTrayIcon(TForm* form, TFormEx* formEx);
    virtual ~TTrayIcon();
    TTrayIcon(const TTrayIcon&) = delete;
    TTrayIcon& operator=(const TTrayIcon&) = delete;

    TImageList* IconList() const { return iconList_; }
    void SetIconList(TImageList* list) { iconList_ = list; }
    bool CycleIcons() const { return cycleIcons_; }
    void SetCycleIcons(bool on);
    UINT CycleInterval() const { return cycleInterval_; }
    void SetCycleInterval(UINT ms);
    // Mouse actions are reported only while enabled.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool on);
    const QIcon& Icon() const { return icon_; }
    void SetIcon(const QIcon& icon);
    bool IconVisible() const { return iconVisible_; }
    void SetIconVisible(bool visible);
    // A menu pops up by itself unless its "AutoPopup" property is false; its default action is
    // what a double click runs.
    QMenu* LeftPopupMenu() const;
    void SetLeftPopupMenu(QMenu* menu);
    QMenu* RightPopUpMenu() const;
    void SetRightPopUpMenu(QMenu* menu);

    // The hidden window that receives the callback messages.
    HWND Handle() const { return handle_; }
    // The tip as the notification area shows it: Hint cut to 63 bytes of its code-page 950 form
    // without splitting a character; empty unless ShowHint and Hint is set.
    const std::string& Tip() const { return tip_; }
    // True while the icon stands in the notification area (a logical one without a tray).
    bool Shown() const { return shown_; }
    // The desktop's tray icon, or nullptr where the desktop has no tray (or before the icon was
    // first shown).
    QSystemTrayIcon* SystemTrayIcon() const { return system_.get(); }
    int CycleIndex() const { return cycleIndex_; }

    void InitIcon();
    virtual void ShowIcon();
    virtual void HideIcon();
    virtual void ModifyIcon();
    void NextIconCycle();
    // 0 the left menu, 1 the right one: pops it up at the cursor when it exists. Where the icon
    // stands in a tray, the menu opens beside the icon, never over it: a further click on the
    // icon is then a click on the icon (the menu opens again), not on an item.
    void PopupAtCursor(int which);
    // The same without a click: the menu opens beside the icon (at the cursor without a tray).
    void PopupAtIcon(int which);
    // Where a menu of that size opens beside an icon: below it when it fits on the screen's
    // area, else above it; moved sideways to stay on the area.
    static QPoint MenuPlace(const QRect& icon, const QSize& menu, const QRect& area);
    LRESULT HandleIconMessage(UINT msg, WPARAM wParam, LPARAM lParam);

    // Cuts a tip to its byte limit on the code-page 950 form.
    static std::string CutTip(const std::string& hint);

protected:
    virtual void Click();
    virtual void DblClick();
    virtual void CycleIcon(int index);
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);

private:
    void Notify(bool add);
    // Makes the desktop's icon once, where the desktop has a notification area.
    void EnsureSystemIcon();
    void Post(LPARAM action);
    void Popup(int which, bool atCursor);
    void WatchMenu(QMenu* menu);

    TForm* form_;
    TFormEx* formEx_;
    HWND handle_ = 0;
    TImageList* iconList_ = nullptr;
    bool cycleIcons_ = false;
    UINT cycleInterval_ = 200;
    bool enabled_ = false;
    std::string hint_;
    bool showHint_ = false;
    QIcon icon_;
    bool iconVisible_ = false;
    QPointer<QMenu> leftMenu_;
    QPointer<QMenu> rightMenu_;
    std::string tip_;
    bool shown_ = false;
    int cycleIndex_ = 0;
    std::unique_ptr<QSystemTrayIcon> system_;
    bool systemChecked_ = false;
    // Sees a press on the icon that closes an open menu (the menu takes the mouse while open).
    std::unique_ptr<QObject> menuWatch_;
};
