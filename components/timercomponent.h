// A non-visual timer component (Enabled, Interval, OnTimer) over the window timers, so it runs on
// the installed clock and tests drive it with the test clock. It ticks while it is enabled, its
// interval is not 0 and OnTimer is set. The tick chart and its red point are built on it.
#pragma once

#include "platform/core/winmessages.h"
#include "platform/ui/component.h"

#include <functional>

class TTimerComponent : public TComponent {
public:
    using TNotifyEvent = std::function<void(TTimerComponent* sender)>;

    explicit TTimerComponent(TComponent* owner = nullptr);
    ~TTimerComponent() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned ms);
    // Set through SetOnTimer so a running timer starts or stops with it.
    const TNotifyEvent& OnTimer() const { return onTimer_; }
    void SetOnTimer(TNotifyEvent handler);

    // True while the window timer runs.
    bool Running() const { return running_; }
    HWND Handle() const { return handle_; }

protected:
    // One tick: raises OnTimer.
    virtual void Timer();

private:
    void UpdateTimer();

    HWND handle_ = 0;
    bool enabled_ = true;
    bool running_ = false;
    unsigned interval_ = 1000;
    TNotifyEvent onTimer_;
};
