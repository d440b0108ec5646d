// The controller's notification-area icon: answers clicks and opens its two menus only while
// enabled (the host enables it once the start is complete).
#pragma once

#include <string>

class QMenu;

class TControllerTray {
public:
    TControllerTray(QMenu* leftMenu, QMenu* rightMenu);
    ~TControllerTray();
    TControllerTray(const TControllerTray&) = delete;
    TControllerTray& operator=(const TControllerTray&) = delete;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& hint);
    QMenu* LeftMenu() const { return FLeftMenu; }
    QMenu* RightMenu() const { return FRightMenu; }

private:
    QMenu* FLeftMenu;
    QMenu* FRightMenu;
    bool FEnabled = false;
    bool FVisible = true;
    std::string FHint;
};
