// Scrolls a form's caption like a ticker (and the application title too for a main window):
// each tick shows Caption and Space rotated by one more character. Switching it off puts back
// the caption and title the form had when the scroller was made.
#pragma once

#include "platform/core/winmessages.h"

#include <string>

class TForm;

enum TScrollDirection { dLeft, dRight };

class TCaptionScroll {
public:
    static constexpr UINT_PTR kTimer = 1;

    explicit TCaptionScroll(TForm* form);
    virtual ~TCaptionScroll();
    TCaptionScroll(const TCaptionScroll&) = delete;
    TCaptionScroll& operator=(const TCaptionScroll&) = delete;

    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    TScrollDirection Direction() const { return direction_; }
    void SetDirection(TScrollDirection direction) { direction_ = direction; }
    bool IsMainWindow() const { return isMainWindow_; }
    void SetIsMainWindow(bool on) { isMainWindow_ = on; }
    const std::string& Space() const { return space_; }
    void SetSpace(const std::string& space) { space_ = space; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    WORD Interval() const { return interval_; }
    void SetInterval(WORD ms);

    // 1-based position of the character shown first at the next tick.
    int Position() const { return position_; }
    HWND Handle() const { return handle_; }

    // One tick: shows the rotated text and moves the position on.
    virtual void ProcessCaption();

private:
    void ShowText(const std::string& text);

    TForm* form_;
    HWND handle_ = 0;
    std::string caption_;
    TScrollDirection direction_ = dLeft;
    bool isMainWindow_ = false;
    std::string space_ = "     ";
    bool enabled_ = false;
    WORD interval_ = 200;
    std::string savedTitle_;
    std::string savedCaption_;
    int position_ = 1;
};
