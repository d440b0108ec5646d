// TFormRequestOrderData: the order reference-data list. One row per item BrokerLink downloads
// after the order log-in (five, or two when symbols do not come from the order server), each with
// a button that asks for it again and its state: requested, arriving (with a ">" progress shared
// by the rows), done with the time, or failed when nothing arrived within 10 seconds (all items)
// or 20 seconds (one item). It hides itself a second after no row is arriving unless the user
// closed it, until an update action asks again. Closing hides it; it lives on.
#pragma once

#include "platform/core/timers.h"
#include "platform/ui/form.h"

#include <cstdint>
#include <string>
#include <vector>

class QCheckBox;
class QPushButton;
class TAdvColumnGrid;

class TFormRequestOrderData : public TForm {
public:
    struct TRequestItem {
        std::uint32_t Key; // category in the low word, function in the high word
        std::int32_t Status; // 0 requested, 1 done, 2 arriving, 9 failed
        char Name[64];
        int NameText;
    };

    explicit TFormRequestOrderData(TComponent* owner);
    ~TFormRequestOrderData() override;

    TAdvColumnGrid* AdvColumnGrid1 = nullptr;
    QCheckBox* CheckBoxAutoClose = nullptr;
    QCheckBox* chkPromptUpdate = nullptr;
    QPushButton* ButtonUpdateAll = nullptr;
    QPushButton* ButtonClose = nullptr;

    void SetAutoClose(bool on);
    void SetPromptUpdate(bool on);
    bool PromptUpdate() const { return promptUpdate_; }
    bool UserClosed() const { return userClosed_; }
    void UpdateItem(std::uint32_t key, bool done);
    void ButtonUpdateAllClick();
    void RequestRow(int row, unsigned timeoutMs);
    int RowCount() const { return int(items_.size()); }
    const TRequestItem& Item(int row) const { return items_[std::size_t(row - 1)]; }
    std::string StatusText(int row) const;

    static constexpr UINT_PTR AutoCloseTimerId = 9999;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    std::string Text(int number, const char* fallback) const;
    void ShowStatus(int row);
    void CheckAutoClose();
    bool OffLineSaid();

    std::vector<TRequestItem> items_;
    std::vector<std::string> statusTexts_;
    bool promptUpdate_ = true;
    bool userClosed_ = false;
};
