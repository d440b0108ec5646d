// TMenuItem and TPopupMenu: a pop-up menu whose items keep their own caption, check mark,
// visibility, enabled state and tag. The menu is built into a QMenu each time it pops up, after
// its OnPopup has prepared the items, so what shows is exactly what the owner set. An item with
// items of its own is a submenu; the caption "-" is a separator.
#pragma once

#include "platform/core/export.h"

#include <QtCore/QPointer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QMenu;
class QPoint;
class QWidget;

class PLAT_API TMenuItem {
public:
    explicit TMenuItem(std::string caption = {}, bool checked = false, bool visible = true, std::intptr_t tag = 0)
        : Caption(std::move(caption)), Checked(checked), Visible(visible), Tag(tag)
    {
    }
    TMenuItem(const TMenuItem&) = delete;
    TMenuItem& operator=(const TMenuItem&) = delete;

    std::string Caption;
    bool Checked = false;
    bool Visible = true;
    bool Enabled = true;
    std::intptr_t Tag = 0;
    // The items of its submenu (owned by the caller).
    std::vector<TMenuItem*> Items;
    std::function<void(TMenuItem* sender)> OnClick;

    void Add(TMenuItem* item) { Items.push_back(item); }
    bool IsSeparator() const { return Caption == "-"; }
    // Runs OnClick as the user's pick does (nothing while disabled).
    void Click();
};

class PLAT_API TPopupMenu {
public:
    TPopupMenu();
    ~TPopupMenu();
    TPopupMenu(const TPopupMenu&) = delete;
    TPopupMenu& operator=(const TPopupMenu&) = delete;

    std::vector<TMenuItem*> Items;
    // Runs before every pop-up: the owner enables, hides and names the items here.
    std::function<void()> OnPopup;

    void Add(TMenuItem* item) { Items.push_back(item); }
    // Prepares the items (OnPopup) and shows the menu at a screen point over parent; returns at
    // once, the pick arrives through the item's OnClick. The menu frees itself when it closes.
    QMenu* Popup(const QPoint& screen, QWidget* parent);
    // The menu shown last, while it is open (null once it has gone).
    QMenu* Shown() const;
    // A QMenu of the items as they are now (hidden items left out), owned by the caller.
    QMenu* Build(QWidget* parent) const;

private:
    QPointer<QMenu> shown_;
};
