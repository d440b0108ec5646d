// A combo box that searches its items as the user types: in a drop-down list that is not
// sorted, typed characters select the first item that starts with them, the same letter again
// steps to the next item with that start, and the typed text is forgotten half a second after
// the last hit. Its owner may also rewrite each character typed into the edit or list part.
#pragma once

#include "platform/core/winmessages.h"
#include "platform/ui/component.h"

#include <QtWidgets/QComboBox>

#include <functional>
#include <string>

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList };

class RUVComboBox : public QComboBox, public TComponent {
public:
    static constexpr int kMaxTyped = 16;
    static constexpr UINT_PTR kSearchTimer = 1;
    static constexpr UINT kSearchTimeoutMs = 500;

    using TNotifyEvent = std::function<void(RUVComboBox* sender)>;
    using TKeyDownCharEvent = std::function<void(RUVComboBox* sender, char16_t& charCode)>;

    explicit RUVComboBox(TComponent* owner = nullptr, QWidget* parent = nullptr);
    ~RUVComboBox() override;

    bool AutoSearch() const { return autoSearch_; }
    void SetAutoSearch(bool on) { autoSearch_ = on; }
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style);
    // Sorted keeps the items in order (and turns the search off, as the list's own order rules).
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);

    int AddItem(const std::string& text);
    std::string ItemText(int index) const;
    int ItemCount() const { return count(); }
    int ItemIndex() const { return currentIndex(); }
    // From code: no OnChange.
    void SetItemIndex(int index) { setCurrentIndex(index); }

    // The text typed so far.
    std::string TypedText() const { return std::string(typed_, typedLength_); }
    HWND Handle() const { return handle_; }

    // Selects the first item from `from` to `to` - 1 that starts with the typed text.
    bool FindOut(int from, int to);
    void Search(char c);

    TNotifyEvent OnChange;
    TKeyDownCharEvent OnKeyDownChar;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
    void WatchParts();
    bool SearchApplies() const { return autoSearch_ && style_ == csDropDownList && !sorted_; }

    HWND handle_ = 0;
    bool autoSearch_ = true;
    bool sorted_ = false;
    TComboBoxStyle style_ = csDropDown;
    char typed_[kMaxTyped + 1] = {};
    int typedLength_ = 0;
};
