// The menu tool bar: the top-level items of a menu (a QMenuBar or a QMenu) as flat tool-bar
// buttons with captions, one TCustomToolButton per item, so that a menu bar can live in a
// tool-bar band. The buttons follow the menu as it changes (items added, changed, hidden or
// removed); a button whose item has sub-items drops its sub-menu down when pressed, and while a
// drop-down is open, moving the mouse onto another such button opens that one instead, as a
// menu bar does. A button whose item carries a menu-definition entry with its own colours
// (ItemColor, FontColor) is painted in them.
#pragma once

#include "platform/ui/component.h"

#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

#include <vector>

class QAction;
class QMenu;
class TMenuToolBar;

// A flat tool bar that is a component (owner, name).
class TCustomToolBar : public QToolBar, public TComponent {
public:
    explicit TCustomToolBar(TComponent* owner, QWidget* parent = nullptr);
    bool Flat() const { return true; }
};

// One button of a menu tool bar, standing for one top-level item.
class TCustomToolButton : public QToolButton, public TComponent {
public:
    TCustomToolButton(TMenuToolBar* bar, QAction* menuItem);
    ~TCustomToolButton() override;

    QAction* MenuItem() const { return FMenuItem; }
    // The item's sub-menu when it has visible sub-items, else null.
    QMenu* DropDownMenu() const;
    // Opens the sub-menu under the button; the item's own handler runs as it opens.
    void CheckMenuDropdown();
    // Caption, image and visibility from the item; true when something changed.
    bool SyncWithItem();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    TMenuToolBar* FBar;
    QAction* FMenuItem;
};

class TMenuToolBar : public TCustomToolBar {
public:
    explicit TMenuToolBar(TComponent* owner, QWidget* parent = nullptr);
    ~TMenuToolBar() override;

    // The menu shown (not owned): its top-level actions become the buttons.
    QWidget* MainMenu() const { return FMainMenu; }
    void SetMenu(QWidget* menu);

    int ButtonCount() const { return static_cast<int>(FButtons.size()); }
    TCustomToolButton* Buttons(int index) const { return FButtons[static_cast<std::size_t>(index)]; }
    TCustomToolButton* ButtonOf(const QAction* item) const;
    // The drop-down menu open from one of the buttons, or null.
    QMenu* OpenDropDown() const { return FOpenMenu; }

    // Brings the buttons in line with the menu's top-level items and sizes the bar.
    void MenuChanged();
    // The bar's width: the sum of its visible buttons' widths.
    int ButtonsWidth() const;
    QSize sizeHint() const override;

    // Registers the class for component streams (the generated buttons are never written).
    static void RegisterClass();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TCustomToolButton;
    void BuildButtons();
    void ClearButtons();
    TCustomToolButton* AddButton(QAction* item);
    void RemoveButton(TCustomToolButton* button);
    void ShowDropDown(TCustomToolButton* button);
    void DropDownClosed(QMenu* menu);
    // While a drop-down is open: the button under a global position.
    TCustomToolButton* ButtonAt(const QPoint& globalPos) const;

    QWidget* FMainMenu = nullptr;
    std::vector<TCustomToolButton*> FButtons;
    bool FRebuild = false;
    QMenu* FOpenMenu = nullptr;
    TCustomToolButton* FOpenButton = nullptr;
};
