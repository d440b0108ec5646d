// TFormReconnDialog: the count-down the quote log-in dialog opens when the server closed the
// link. It counts a random number of seconds (1 to 59, so that many terminals do not come back
// at the same moment) on the dialog's window timer, closes by itself when the link is on line
// again, and at 0, or on its button, asks the log-in dialog to reconnect. Closing frees it.
#pragma once

#include "modules/login/loginflow.h"
#include "platform/core/timers.h"
#include "platform/ui/form.h"

#include <cstdint>
#include <functional>
#include <string>

class QLabel;
class QPushButton;

class TFormReconnDialog : public TForm {
public:
    // The language text of a number (the form's own text when the library has none).
    using TTextSource = std::function<std::string(int number, const char* fallback)>;

    // reconnect: the owner's Reconnect; online: whether the quote link is on line. seed feeds
    // the count-down's generator.
    TFormReconnDialog(TComponent* owner, TTextSource text, std::function<void()> reconnect,
                      std::function<bool()> online, std::uint32_t seed);
    ~TFormReconnDialog() override;

    QLabel* Label1 = nullptr;
    QLabel* LabelCountDown = nullptr;
    QPushButton* ConnectImmediately = nullptr;

    void ApplyTexts();
    std::uint16_t Remaining() const { return countDown_.Remaining(); }
    void ConnectImmediatelyClick();

    static constexpr UINT_PTR CountDownTimerId = 1;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void TimerCountDownTimer();

    TTextSource text_;
    std::function<void()> reconnect_;
    std::function<bool()> online_;
    logingate::TCountDown countDown_;
    bool done_ = false;
};
