// TFormRequestData: the quote reference-data list. One row per kind of download PriceLink makes
// after a log-in, with a button that asks for it again and the state of its download; it
// follows the start and completion notices the log-in dialog passes on, times a download out
// after 20 seconds without completion, and hides itself a second after everything finished
// unless the user closed it once or unticked the auto-close box. Closing hides it; it lives on.
#pragma once

#include "modules/pricegate/requestdatarows.h"
#include "platform/core/timers.h"
#include "platform/ui/form.h"

#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QPushButton;
class TAdvColumnGrid;

class TFormRequestData : public TForm {
public:
    using TTextSource = std::function<std::string(int number, const char* fallback)>;

    // configFile: PriceGate_Config.ini, where the prompt-update box is saved.
    TFormRequestData(TComponent* owner, TTextSource text, std::string configFile);
    ~TFormRequestData() override;

    TAdvColumnGrid* AdvColumnGrid1 = nullptr;
    QCheckBox* CheckBoxAutoClose = nullptr;
    QCheckBox* chkPromptUpdate = nullptr;
    QPushButton* ButtonUpdateAll = nullptr;
    QPushButton* ButtonClose = nullptr;

    // A start (finished false) or completion notice of a kind for an exchange.
    void UpdateRow(std::int32_t kindCode, std::int32_t exchange, bool finished);
    void SetAutoClose(bool on);
    void SetPromptUpdate(bool on);
    bool PromptUpdate() const { return promptUpdate_; }
    bool ClosedByUser() const { return closedByUser_; }
    const TRequestDataRows& Rows() const { return rows_; }
    void ApplyTexts();

    // Asks PriceLink for a row's kind again (rows 1 to 8); off line a box says so.
    void RequestRow(int row);
    void ButtonUpdateAllClick();

    static constexpr UINT_PTR AutoCloseTimerId = 9999;
    static constexpr unsigned AutoCloseDelayMs = 1000;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowStatus(int row);
    void CheckAutoClose();
    bool OnLine() const;

    TTextSource text_;
    std::string configFile_;
    TRequestDataRows rows_;
    bool promptUpdate_ = true;
    bool closedByUser_ = false;
};
