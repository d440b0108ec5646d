// The band's bar kinds: a control bar that holds tool bars in rows of a fixed height at the
// places its layout gives them, and flat tool bars of tool buttons that size themselves to
// their visible buttons. A button carries a free pointer (its Tag: a view item, a fork item
// or a pop-up window) and the index of its picture in its bar's image list.
#pragma once

#include "platform/ui/component.h"

#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>

#include <functional>
#include <string>
#include <vector>

class QMenu;
class TMenuImageList;
class TToolBar;

class TToolButton : public QToolButton, public TComponent {
public:
    explicit TToolButton(TComponent* owner);
    ~TToolButton() override;

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    std::string Hint() const;
    void SetHint(const std::string& hint);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    // A check button of a group stays down until another of its group goes down.
    void SetCheckStyle(bool grouped);
    bool Down() const { return isChecked(); }
    void SetDown(bool down);
    void SetVisible(bool visible);
    void SetDropDownMenu(QMenu* menu);
    TToolBar* Bar() const;
    // Picture from the bar's images; caption shown beside it when the bar shows captions.
    void UpdateLook();

    std::function<void(TComponent* sender)> OnClick;
    // The pointer entered the button (the bar's hook sees it first).
    std::function<void(TToolButton* button)> OnMouseEnter;

protected:
    void enterEvent(QEnterEvent* event) override;

private:
    int imageIndex_ = -1;
};

class TToolBar : public QWidget, public TComponent {
public:
    explicit TToolBar(TComponent* owner);
    ~TToolBar() override;

    std::string Caption() const;
    void SetCaption(const std::string& caption);
    int ButtonHeight() const { return buttonHeight_; }
    void SetButtonHeight(int height);
    int ButtonWidth() const { return buttonWidth_; }
    void SetButtonWidth(int width);
    bool ShowCaptions() const { return showCaptions_; }
    void SetShowCaptions(bool on);
    TMenuImageList* Images() const { return images_; }
    void SetImages(TMenuImageList* images);
    void SetVisible(bool visible);

    int ButtonCount() const { return static_cast<int>(buttons_.size()); }
    TToolButton* Buttons(int index) const;
    // Appends a button (Left 1024 in the design's words: after the existing ones).
    void AddButton(TToolButton* button);
    // Takes the button off the bar and frees it.
    void DeleteButton(TToolButton* button);
    // Places the visible buttons side by side and sizes the bar to them.
    void Arrange();
    // The sum of the visible buttons' widths.
    int ButtonsWidth() const;
    QSize sizeHint() const override;

    // Sees a button's mouse-enter before anything else (the pop-up bar's caption hint).
    std::function<void(TToolButton* button)> OnButtonEnter;

protected:
    void childEvent(QChildEvent* event) override;

private:
    std::vector<TToolButton*> buttons_;
    int buttonHeight_ = 22;
    int buttonWidth_ = 23;
    bool showCaptions_ = true;
    TMenuImageList* images_ = nullptr;
};

// Bars in rows of RowSize pixels, each at its own place; the bar's height follows the lowest
// visible bar (AutoSize).
class TControlBar : public QWidget, public TComponent {
public:
    explicit TControlBar(TComponent* owner);
    ~TControlBar() override;

    int RowSize() const { return rowSize_; }
    void SetRowSize(int size) { rowSize_ = size; }
    void SetAlign(int) { }
    void SetPopupMenu(QMenu* menu) { popupMenu_ = menu; }
    QMenu* PopupMenu() const { return popupMenu_; }

    // The bars in child order (the order they were put on the bar).
    int ControlCount() const;
    QWidget* Controls(int index) const;
    QWidget* FindControl(const std::string& name) const;
    // Puts a bar at a place of the bar (docks it).
    void Dock(QWidget* control, const QRect& rect);
    // Height from the visible bars, rounded up to whole rows.
    void AdjustHeight();

    std::function<void()> OnResize;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int rowSize_ = 27;
    QMenu* popupMenu_ = nullptr;
};

// A control's caption: a tool bar's or the menu bar's window title.
std::string ControlCaption(const QWidget* control);
std::string ControlName(const QWidget* control);
