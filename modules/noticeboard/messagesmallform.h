// TMessageSmallForm: the message pop-up. While the message centre is hidden in pop-up mode, a
// new message that is no bulletin slides this small stay-on-top window up above the task bar at
// the lower right; it lists the three newest messages other than bulletins. A click on a line
// opens the centre on it; leaving the window slides it down.
#pragma once

#include "platform/core/timers.h"
#include "platform/ui/form.h"

#include <memory>
#include <string>
#include <vector>

class TLabel;
class TMessageForm;
class TMessenger;

namespace records {
struct TMessageHead;
} // namespace records

class TMessageSmallForm : public TForm {
public:
    explicit TMessageSmallForm(TComponent* owner);
    ~TMessageSmallForm() override;

    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TLabel* Label3 = nullptr;

    void ApplyLanguage();
    void RefreshLines();
    void SlideIn();
    // The deactivation's slide-out (also after the close box).
    void SlideOut();
    // The n-th head (from 0) from the newest, skipping the excluded kind.
    records::TMessageHead* PickMessage(std::uint32_t excludedKind, int n);
    void Timer1Timer();
    void LabelClick(TComponent* sender);
    records::TMessageHead* LineHead(int line) const;

    int RestTop() const { return restTop_; }
    bool Rising() const { return timer_ && up_; }
    bool TimerRunning() const { return timer_; }
    int TimerInterval() const { return interval_; }

    // The resting place beside a task bar: its top and right edge, the screen's size (a bar at
    // the screen's top, top 0, puts the window 2 pixels above the screen's bottom).
    static int RestTopFor(int barTop, int screenHeight, int height);
    static int LeftFor(int barRight, int screenWidth, int width);

    // The timer's id on the form's handle.
    static constexpr UINT_PTR TimerId = 1;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void DoShow() override;

private:
    void FormCreate();
    void ShowNoticeLine(TLabel* label, records::TMessageHead* head);
    void StartTimer(int interval);
    void StopTimer();
    TMessageForm* Centre() const;

    std::vector<records::TMessageHead*> live_;
    std::unique_ptr<TMessenger> line_;
    int restTop_ = 0;
    bool up_ = true;
    bool timer_ = false;
    int interval_ = 0;
    bool created_ = false;
};

extern TMessageSmallForm* MessageSmallForm;
