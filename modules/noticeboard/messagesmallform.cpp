/*
 * Keeps a small black window with three clickable lines and slides it up and down at the lower
 * right of the screen. A show runs SlideIn, which starts a timer; WndProc hands its ticks to
 * Timer1Timer, which moves the window and shortens its own interval until it stops the timer or
 * hides the form. RefreshLines collects the store's heads in live_, PickMessage chooses from them,
 * and ShowNoticeLine leaves the head's pointer in the label's tag, where LabelClick and LineHead
 * find it again.
 */
#include "modules/noticeboard/messagesmallform.h"

#include "common/bindings/quoteinterface.h"
#include "common/records/boardrecords.h"
#include "components/forms/formbuilder.h"
#include "modules/noticeboard/messageform.h"
#include "modules/noticeboard/messenger.h"
#include "modules/noticeboard/noticetexts.h"
#include "platform/core/timers.h"
#include "platform/core/winmessages.h"
#include "platform/ui/label.h"
#include "platform/ui/screen.h"

#include <QtCore/QEvent>
#include <QtGui/QPainter>

#include <algorithm>
#include <cstdio>

TMessageSmallForm* MessageSmallForm = nullptr;

namespace {

using TSmallControlRow = formbuilder::TControlRow<TMessageSmallForm, TLabel>;

const TSmallControlRow ControlRows[] = {
    {"Label1", &TMessageSmallForm::Label1, "MessageSmallForm", 24, 16, 256, 20, "FontColor=clWhite",
     "OnClick=LabelClick"},
    {"Label2", &TMessageSmallForm::Label2, "MessageSmallForm", 24, 48, 256, 20, "FontColor=clWhite",
     "OnClick=LabelClick"},
    {"Label3", &TMessageSmallForm::Label3, "MessageSmallForm", 24, 80, 256, 20, "FontColor=clWhite",
     "OnClick=LabelClick"},
};

void CollectHead(void* item, void* data)
{
    // Deleted heads are dropped here, so PickMessage need not ask. The order of the calls is kept,
    // and PickMessage takes the back of the list as the newest.
    auto* head = static_cast<records::TMessageHead*>(item);
    if (head && !head->Deleted)
        static_cast<std::vector<records::TMessageHead*>*>(data)->push_back(head);
}

// An integer format of the language texts with three numbers and one text.
std::string FormatBoardLine(const std::string& format, int h, int m, int s, const std::string& name)
{
    // Only "%02d" three times and "%s" once are honoured; anything else is shown as it stands.
    std::string out;
    int numbers[3] = {h, m, s};
    int used = 0;
    bool text = false;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // The format may come from the language library, so it is scanned by hand: given to
        // snprintf, a wrong conversion would read arguments that are not there. "%02d.%02d:%02d
        // %s" with 10, 15, 0 and "X" gives "10.15:00 X"; a fourth "%02d" stays as text.
        if (format.compare(i, 4, "%02d") == 0 && used < 3) {
            char digits[16];
            std::snprintf(digits, sizeof digits, "%02d", numbers[used++]);
            out += digits;
            i += 3;
        } else if (format.compare(i, 2, "%s") == 0 && !text) {
            out += name;
            text = true;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

} // namespace

TMessageSmallForm::TMessageSmallForm(TComponent* owner) : TForm(owner), line_(std::make_unique<TMessenger>())
{
    SetName("MessageSmallForm");
    SetCaption("Vantoro訊息");
    setFixedSize(304, 114);
    // The label members are null until the controls are built from the rows, so the font loop has
    // to come after this.
    formbuilder::Build(this, "MessageSmallForm", ControlRows,
                       formbuilder::Handlers(formbuilder::Handler("LabelClick", &TMessageSmallForm::LabelClick)));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    for (TLabel* label : {Label1, Label2, Label3}) {
        QFont f(QStringLiteral("新細明體"));
        f.setPixelSize(16);
        label->setFont(f);
        label->setCursor(Qt::PointingHandCursor);
    }
    // A window of its own, as the centre is: the window manager gives it the focus when it shows,
    // and leaving it slides it down.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    OnCreate = [this] { FormCreate(); };
    OnDeactivate = [this] { SlideOut(); };
    OnCloseQuery = [this](bool& canClose) {
        // The close box slides the window down instead of closing it.
        canClose = false;
        SetTop(Top() + height() / 8);
        SlideOut();
    };
    OnDestroy = [this] {
        StopTimer();
        // A later form may have taken the global over; only the form it still names clears it.
        if (MessageSmallForm == this)
            MessageSmallForm = nullptr;
    };
    MessageSmallForm = this;
}

TMessageSmallForm::~TMessageSmallForm() = default;

TMessageForm* TMessageSmallForm::Centre() const
{
    return dynamic_cast<TMessageForm*>(Owner());
}

void TMessageSmallForm::FormCreate()
{
    // The screen's available geometry stands for the task bar: its bottom is the bar's top.
    const TRect area = Screen->WorkAreaRect();
    SetLeft(LeftFor(area.Right, Screen->Width(), width()));
    restTop_ = RestTopFor(area.Bottom, Screen->Height(), height());
    // The window starts low and rises from there: with a bar top of 984 and a height of 114 it
    // rests at 868 and starts at 868 + 114 - 14 = 968.
    SetTop(restTop_ + height() - height() / 8);
    ApplyLanguage();
    created_ = true;
}

int TMessageSmallForm::RestTopFor(int barTop, int screenHeight, int height)
{
    return barTop == 0 ? screenHeight - height - 2 : barTop - height - 2;
}

int TMessageSmallForm::LeftFor(int barRight, int screenWidth, int width)
{
    // A right edge nearer than one window width would put the window off the left of the screen,
    // so the screen's width stands in: 100 with a width of 304 on a screen of 1280 gives 1280 -
    // 304 - 2 = 974.
    return (barRight < width ? screenWidth : barRight) - width - 2;
}

void TMessageSmallForm::ApplyLanguage()
{
    std::string caption = noticeboard::LanguageText(33115, "即時訊息");
    // With a centre as owner the pop-up takes its caption from the centre's; the language text
    // serves only a form without one.
    if (TMessageForm* centre = Centre())
        caption = TMessageForm::BuildCaption(centre->Caption(), noticeboard::Texts().PopupCaptionSuffix);
    SetCaption(caption);
}

void TMessageSmallForm::DoShow()
{
    TForm::DoShow();
    SlideIn();
}

void TMessageSmallForm::SlideIn()
{
    // Already rising and not there yet: starting again would put the interval back to 250 and slow
    // the motion.
    if (timer_ && up_ && Top() > restTop_)
        return;
    // Shown, the window has its frame: it rests with the frame above the task bar.
    if (isVisible() && frameGeometry().height() > height())
        restTop_ = RestTopFor(Screen->WorkAreaRect().Bottom, Screen->Height(), frameGeometry().height());
    // A window caught sliding down turns round where it is; only one without a running timer is
    // put at the low start.
    if (!timer_)
        SetTop(restTop_ + height() - height() / 8);
    up_ = true;
    StartTimer(250);
    RefreshLines();
}

void TMessageSmallForm::SlideOut()
{
    // A slide under way in either direction runs on; a request made in the meantime is dropped.
    if (timer_)
        return;
    up_ = false;
    StartTimer(250);
}

void TMessageSmallForm::StartTimer(int interval)
{
    interval_ = interval;
    timer_ = true;
    SetTimer(Handle(), TimerId, static_cast<UINT>(interval_), nullptr);
}

void TMessageSmallForm::StopTimer()
{
    if (timer_)
        KillTimer(Handle(), TimerId);
    timer_ = false;
}

// Each tick cuts the interval to 70 percent in whole numbers, 250, 175, 122, 85 and so on to 0 at
// the fourteenth, so the slide speeds up and has an end even if the place is not reached. A window
// 114 high moves 16 pixels a tick: rising from 100 below its rest takes seven moves and an eighth
// tick to stop.
void TMessageSmallForm::Timer1Timer()
{
    interval_ = interval_ * 70 / 100;
    if (up_) {
        if (Top() <= restTop_ || interval_ == 0) {
            StopTimer();
            return;
        }
        // The last move is cut short: from 4 pixels below, a full step of 16 would end 12 above
        // the resting place.
        SetTop(std::max(restTop_, Top() - height() / 7));
    } else {
        if (Top() < restTop_ + height() && interval_ != 0) {
            SetTop(Top() + height() / 7);
        } else {
            StopTimer();
            Hide();
            return;
        }
    }
    if (timer_)
        SetTimer(Handle(), TimerId, static_cast<UINT>(std::max(1, interval_)), nullptr);
}

LRESULT TMessageSmallForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TIMER && wParam == TimerId) {
        // A tick already queued when StopTimer ran can still arrive; it is taken and ignored, or
        // it would move a window at rest.
        if (timer_)
            Timer1Timer();
        return 0;
    }
    return TForm::WndProc(msg, wParam, lParam);
}

// n counts only heads of other kinds, from the back. With kinds 2, 1, 3 in the list and 1
// excluded, n = 0 gives the 3, n = 1 the 2 and n = 2 null. Choosing a head also has the centre see
// to its board page.
records::TMessageHead* TMessageSmallForm::PickMessage(std::uint32_t excludedKind, int n)
{
    for (auto it = live_.rbegin(); it != live_.rend(); ++it) {
        if ((*it)->MsgType == excludedKind)
            continue;
        if (n-- == 0) {
            if (TMessageForm* centre = Centre())
                centre->EnsureBoardPage(*it);
            return *it;
        }
    }
    return nullptr;
}

void TMessageSmallForm::RefreshLines()
{
    // The old pointers go first; while PriceLink is not bound the list stays empty and all three
    // lines are hidden.
    live_.clear();
    if (pricelink::GetMessageHead)
        pricelink::GetMessageHead(&CollectHead, &live_);
    TLabel* labels[] = {Label1, Label2, Label3};
    for (int i = 0; i < 3; ++i)
        ShowNoticeLine(labels[i], PickMessage(MessageBulletin, i));
}

void TMessageSmallForm::ShowNoticeLine(TLabel* label, records::TMessageHead* head)
{
    // Set before the null check, so a hidden line keeps no pointer of an earlier message.
    label->SetTag(reinterpret_cast<std::intptr_t>(head));
    if (!head) {
        label->SetVisible(false);
        return;
    }
    line_->Attach(head);
    // The time is one number: 101500 splits into 10, 15 and 00. Below, subject id 13 takes
    // BoardNames[3].
    const int t = SendTimeOfDay(line_->GetSendTime());
    std::string text;
    if (head->MsgType == MessageBoard) {
        text = FormatBoardLine(noticeboard::Texts().PopupBoardLineFormat, t / 10000, t % 10000 / 100, t % 100,
                               noticeboard::Texts().BoardNames[line_->GetSubjectID() % 10]);
    } else {
        char time[32];
        std::snprintf(time, sizeof time, "%02d.%02d:%02d  ", t / 10000, t % 10000 / 100, t % 100);
        text = time;
    }
    label->SetCaption(text + line_->GetSubject());
    QFont f = label->font();
    f.setBold(!head->HadRead);
    f.setUnderline(!head->HadRead);
    label->setFont(f);
    label->SetFontColor(head->HadRead ? clWhite : clYellow);
    label->SetVisible(true);
}

records::TMessageHead* TMessageSmallForm::LineHead(int line) const
{
    const TLabel* labels[] = {Label1, Label2, Label3};
    // Qt reports a label as not visible while its window is hidden, so a hidden pop-up gives null
    // for each line.
    if (line < 0 || line > 2 || !labels[line]->isVisible())
        return nullptr;
    return reinterpret_cast<records::TMessageHead*>(labels[line]->Tag());
}

void TMessageSmallForm::LabelClick(TComponent* sender)
{
    auto* label = dynamic_cast<TLabel*>(sender);
    TMessageForm* centre = Centre();
    if (!label || !centre)
        return;
    auto* head = reinterpret_cast<records::TMessageHead*>(label->Tag());
    // The head must still be one of the store's: the line may be older than the list.
    if (!head || std::find(live_.begin(), live_.end(), head) == live_.end())
        return;
    centre->SelectMessage(head);
    centre->Show();
}
