/*
 * The setters store a changed value and call UpdateTimer, which stops the window timer and starts
 * it again only when every condition for ticking holds; WM_TIMER then comes back through the
 * message target to Timer.
 */
#include "components/timercomponent.h"

#include "platform/core/messages.h"
#include "platform/core/timers.h"

namespace {
constexpr UINT_PTR kTimerId = 1;
}

TTimerComponent::TTimerComponent(TComponent* owner) : TComponent(owner)
{
    handle_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
        // The running_ test drops a tick that arrives after the timer was stopped.
        if (msg == WM_TIMER && wParam == kTimerId && running_)
            Timer();
        return 0;
    });
}

TTimerComponent::~TTimerComponent()
{
    if (running_)
        KillTimer(handle_, kTimerId);
    if (handle_)
        DestroyWindow(handle_);
}

void TTimerComponent::SetEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    UpdateTimer();
}

void TTimerComponent::SetInterval(unsigned ms)
{
    if (ms == interval_)
        return;
    interval_ = ms;
    UpdateTimer();
}

void TTimerComponent::SetOnTimer(TNotifyEvent handler)
{
    onTimer_ = std::move(handler);
    UpdateTimer();
}

void TTimerComponent::UpdateTimer()
{
    // Stopped first in every case, so a new interval counts from now and running_ tells only of
    // the timer set below.
    if (running_) {
        KillTimer(handle_, kTimerId);
        running_ = false;
    }
    if (enabled_ && interval_ != 0 && onTimer_ && handle_)
        running_ = SetTimer(handle_, kTimerId, interval_) != 0;
}

void TTimerComponent::Timer()
{
    if (onTimer_)
        onTimer_(this);
}
