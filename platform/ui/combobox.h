// TComboBox: a drop-down list whose items carry an object each (a pointer the list never owns
// or frees; clearing or rebuilding the list drops them).
// - csDropDown: an edit with a list; csDropDownList: a list only; csOwnerDrawFixed: a list
//   only, whose items OnDrawItem paints (the default look without a handler).
// - ItemIndex set from code fires no OnChange; the user's choice fires OnSelect, then OnChange;
//   the user's typing in csDropDown fires OnChange.
#pragma once

#include "platform/ui/wincontrol.h"

#include <QtWidgets/QComboBox>

#include <vector>

class QPainter;

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
enum TOwnerDrawStateFlag : unsigned { odSelected = 1, odFocused = 2, odDisabled = 4, odComboBoxEdit = 8 };

class PLAT_API TComboBox : public TWinControlOf<QComboBox> {
public:
    // painter, item index, the item's rectangle, odSelected/odFocused/... bits.
    using TDrawItemEvent =
        std::function<void(TComponent* sender, QPainter& canvas, int index, const QRect& rect, unsigned state)>;

    explicit TComboBox(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~TComboBox() override;

    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style);

    int ItemCount() const { return count(); }
    // Appends an item; answers its index.
    int AddItem(const std::string& text, void* object = nullptr);
    void InsertItem(int index, const std::string& text, void* object = nullptr);
    void DeleteItem(int index);
    void Clear();
    // Replaces every item by these texts (no objects).
    void SetItems(const std::vector<std::string>& texts);
    std::string ItemText(int index) const;
    void* ItemObject(int index) const;
    void SetItemObject(int index, void* object);
    int IndexOf(const std::string& text) const;
    int IndexOfObject(const void* object) const;
    // The selected item's object, nullptr without a selection.
    void* SelectedObject() const { return ItemObject(ItemIndex()); }

    int ItemIndex() const { return currentIndex(); }
    // -1 clears the selection; no change events.
    void SetItemIndex(int index);
    std::string Text() const;
    // The edit's text (csDropDown), or selects the item with that text (lists); no events.
    void SetText(const std::string& text);

    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int length);
    bool UpperCase() const { return upperCase_; }
    void SetUpperCase(bool on);
    int DropDownCount() const { return maxVisibleItems(); }
    void SetDropDownCount(int count) { setMaxVisibleItems(count); }
    bool AutoComplete() const { return autoComplete_; }
    void SetAutoComplete(bool on);
    bool DroppedDown() const { return droppedDown_; }

    TNotifyEvent OnChange;
    TNotifyEvent OnSelect;
    TDrawItemEvent OnDrawItem;

    // Paints one item as OnDrawItem would be asked to (the default look without a handler).
    void DrawItem(QPainter& canvas, int index, const QRect& rect, unsigned state);

protected:
    void showPopup() override;
    void hidePopup() override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class TComboItemDelegate;
    void UserActivated(int index);
    void UserEdited(const QString& text);

    TComboBoxStyle style_ = csDropDown;
    int maxLength_ = 0;
    bool upperCase_ = false;
    bool autoComplete_ = true;
    bool droppedDown_ = false;
    bool settingFromCode_ = false;
};
