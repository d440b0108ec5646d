/*
 * Shows the icons of a list one after another on a form, driven by a timer whose message window
 * exists only while the animation is enabled.
 */
#include "components/animatedicon.h"

#include "components/imagelist.h"
#include "platform/core/messages.h"
#include "platform/core/timers.h"
#include "platform/ui/form.h"

TAnimatedIcon::TAnimatedIcon(TForm* form) : form_(form) { }

TAnimatedIcon::~TAnimatedIcon()
{
    // The window's callback captures this, so the window must go before the object does.
    SetEnabled(false);
}

void TAnimatedIcon::SetEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    if (on) {
        handle_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
            if (msg == WM_TIMER && wParam == kTimer)
                OnTimer();
            return 0;
        });
        index_ = 0;
        SetTimer(handle_, kTimer, static_cast<UINT>(delay_ > 0 ? delay_ : 1));
    } else if (handle_) {
        KillTimer(handle_, kTimer);
        DestroyWindow(handle_);
        handle_ = 0;
    }
}

void TAnimatedIcon::OnTimer()
{
    if (!icons_ || !form_)
        return;
    form_->setWindowIcon(icons_->GetIcon(index_));
    // Index of the next tick's icon: three icons give 0, 1, 2, 0.
    if (++index_ >= icons_->Count())
        index_ = 0;
}
