// TFormReconnDialog: the count-down a log-in dialog opens when its link dropped (the quote
// log-in when the server closed the link, the order log-in after any drop of a logged-in link).
// It counts a random number of seconds (1 to 59, so that many terminals do not come back at the
// same moment) on the dialog's window timer, closes by itself when the link is on line again,
// and at 0, or on its button, asks the log-in dialog to reconnect. Closing frees it; closing it
// by hand reconnects nothing.
#pragma once

#include "modules/pricegate/shared/loginflow.h"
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

    // Where the dialog stands: the quote link's in the middle of the work area, the order link's
    // above the middle, so that the two links' windows and the boxes centred on the screen never
    // cover each other.
    enum TPlace { rpCentre, rpAboveCentre };

    // reconnect: the owner's Reconnect; online: whether the link is on line. seed feeds the
    // count-down's generator; traceTag names the module in the debug trace.
    TFormReconnDialog(TComponent* owner, TTextSource text, std::function<void()> reconnect,
                      std::function<bool()> online, std::uint32_t seed, TPlace place = rpCentre,
                      const std::string& traceTag = "PriceGate.dll");
    ~TFormReconnDialog() override;

    // The link's own caption and why it dropped, shown above the count-down (hidden while empty).
    void SetCause(const std::string& caption, const std::string& text);

    QLabel* LabelCause = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* LabelCountDown = nullptr;
    QPushButton* ConnectImmediately = nullptr;

    void ApplyTexts();
    std::uint16_t Remaining() const { return countDown_.Remaining(); }
    // The count-down ended or its button was pressed: the reconnect has been asked for.
    bool Done() const { return done_; }
    void ConnectImmediatelyClick();

    static constexpr UINT_PTR CountDownTimerId = 1;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void TimerCountDownTimer();
    void Place();

    TTextSource text_;
    std::function<void()> reconnect_;
    std::function<bool()> online_;
    logingate::TCountDown countDown_;
    TPlace place_;
    std::string caption_; // the link's caption; empty: the count-down's text
    bool done_ = false;
};
