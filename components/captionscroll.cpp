/*
 * Runs a ticker off a window timer: WM_TIMER reaches the message target, whose handler calls
 * ProcessCaption to show the text from position_ onwards and then step position_. ShowText changes
 * the form and the title but leaves caption_ alone, so each tick rotates the plain text afresh.
 * SetEnabled starts and stops the timer, and enabled_ tells whether there is one to kill.
 */
#include "components/captionscroll.h"

#include "platform/core/messages.h"
#include "platform/core/timers.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"

#include <QtCore/QString>

TCaptionScroll::TCaptionScroll(TForm* form) : form_(form)
{
    caption_ = form_ ? form_->Caption() : std::string();
    savedCaption_ = caption_;
    savedTitle_ = Application->Title();
    handle_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM wParam, LPARAM) -> LRESULT {
        if (msg == WM_TIMER && wParam == kTimer && enabled_)
            ProcessCaption();
        return 0;
    });
}

TCaptionScroll::~TCaptionScroll()
{
    if (enabled_)
        KillTimer(handle_, kTimer);
    if (handle_)
        DestroyWindow(handle_);
}

void TCaptionScroll::ShowText(const std::string& text)
{
    if (form_)
        form_->SetCaption(text);
    if (isMainWindow_)
        Application->SetTitle(text);
}

void TCaptionScroll::SetCaption(const std::string& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    if (form_ && form_->Caption().empty())
        form_->SetCaption(caption_);
    if (isMainWindow_)
        Application->SetTitle(caption_);
    position_ = 1;
}

void TCaptionScroll::SetEnabled(bool on)
{
    if (on == enabled_)
        return;
    enabled_ = on;
    if (on) {
        SetTimer(handle_, kTimer, interval_);
        ShowText(caption_);
        position_ = 1;
    } else {
        KillTimer(handle_, kTimer);
        Application->SetTitle(savedTitle_);
        if (form_)
            form_->SetCaption(savedCaption_);
    }
}

void TCaptionScroll::SetInterval(WORD ms)
{
    if (ms == interval_)
        return;
    interval_ = ms;
    // SetTimer with the same window and id replaces the running timer, so no KillTimer is needed
    // first.
    if (enabled_)
        SetTimer(handle_, kTimer, interval_);
}

void TCaptionScroll::ProcessCaption()
{
    // Characters, not bytes: a caption in Chinese rotates by whole characters.
    const QList<uint> text = QString::fromStdString(caption_ + space_).toUcs4();
    const int length = static_cast<int>(text.size());
    if (length == 0)
        return;
    // A shorter caption or space set since the last tick can leave position_ beyond the end.
    if (position_ < 1 || position_ > length)
        position_ = 1;
    // With "AB" plus one space and position_ 2, this yields "B", the space, then "A".
    QList<uint> rotated = text.mid(position_ - 1);
    rotated += text.mid(0, position_ - 1);
    ShowText(QString::fromUcs4(reinterpret_cast<const char32_t*>(rotated.constData()), rotated.size()).toStdString());
    // Stepping forward makes the text run left; stepping back from 1 wraps to the last character.
    if (direction_ == dLeft) {
        if (++position_ > length)
            position_ = 1;
    } else {
        if (--position_ <= 0)
            position_ = length;
    }
}
