// Steps a form's own icon through a list of icons while enabled.
#pragma once

#include "platform/core/winmessages.h"

class TForm;
class TImageList;

class TAnimatedIcon {
public:
    static constexpr UINT_PTR kTimer = 1;

    explicit TAnimatedIcon(TForm* form);
    virtual ~TAnimatedIcon();
    TAnimatedIcon(const TAnimatedIcon&) = delete;
    TAnimatedIcon& operator=(const TAnimatedIcon&) = delete;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    TImageList* Icons() const { return icons_; }
    void SetIcons(TImageList* icons) { icons_ = icons; }
    // Takes effect at the next switch-on.
    int Delay() const { return delay_; }
    void SetDelay(int ms) { delay_ = ms; }
    int Index() const { return index_; }

    void OnTimer();

private:
    TForm* form_;
    HWND handle_ = 0;
    bool enabled_ = false;
    TImageList* icons_ = nullptr;
    int delay_ = 200;
    int index_ = 0;
};
