/*
 * Fills a small window from an exchange record and runs its countdown. ShowExchangeStatus rewrites
 * the labels for each non-null record, and only then decides whether to open the window, which
 * must be hidden and allowed by the set-up. Opening it loads countdown_ and starts Timer1, whose
 * ticks count down and close the window. Enter and Escape take the same close path, and the close
 * handler stops the timer.
 */
#include "order/bookkeep/formexchstatus.h"

#include "order/bookkeep/ordermsgreceiver.h"

#include "common/orders/orderexch.h"
#include "common/records/orderrecords.h"
#include "components/timercomponent.h"

#include "platform/core/textcodec.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/vkeys.h"

#include <cstdio>
#include <variant>

namespace {

TLabel* MakeLabel(TComponent* owner, QWidget* parent, const char* name, const char* caption, int left, int top)
{
    auto* label = new TLabel(owner, parent);
    label->SetName(name);
    // Server texts are shown as they are, never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->SetCaption(caption);
    label->SetBounds(left, top, 150, 20);
    return label;
}

} // namespace

TTFormExchStatus::TTFormExchStatus(TComponent* owner, TOrderMsgReceiver* receiver) : TForm(owner), receiver_(receiver)
{
    SetName("TFormExchStatus");
    SetCaption("股市狀態");
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The window can pop up while the user types elsewhere, so showing it must not take the focus.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    SetBounds(0, 0, 276, 121);
    Panel1 = new TPanel(this, this);
    Panel1->SetName("Panel1");
    Panel1->SetBevelOuter(bvPanelRaised);
    Panel1->SetBounds(6, 6, 264, 109);
    Label3 = MakeLabel(this, Panel1, "Label3", "日  期：", 16, 10);
    LabelDate = MakeLabel(this, Panel1, "LabelDate", "0000/00/00", 90, 10);
    Label1 = MakeLabel(this, Panel1, "Label1", "股市別：", 16, 40);
    LabelExch = MakeLabel(this, Panel1, "LabelExch", "期貨", 90, 40);
    Label2 = MakeLabel(this, Panel1, "Label2", "狀  態：", 16, 70);
    LabelStatus = MakeLabel(this, Panel1, "LabelStatus", "即時", 90, 70);
    LabelTimer = MakeLabel(this, Panel1, "LabelTimer", "5", 236, 80);
    LabelTimer->SetWidth(20);

    Timer1 = new TTimerComponent(this);
    Timer1->SetName("Timer1");
    Timer1->SetEnabled(false);
    Timer1->SetInterval(1000);
    Timer1->SetOnTimer([this](TTimerComponent*) { Timer1Timer(); });

    SetKeyPreview(true);
    OnKeyDown = [this](WORD& key, TShiftState) {
        if (key == VK_RETURN || key == VK_ESCAPE) {
            key = 0;
            Close();
        }
    };
    OnClose = [this](TCloseAction& action) {
        // A hidden window must not go on ticking, or countdown_ would run below zero and Close
        // would be called again each second.
        Timer1->SetEnabled(false);
        action = caHide;
    };
    OnDestroy = [this] {
        if (OnGone)
            OnGone(this);
    };
}

TTFormExchStatus::~TTFormExchStatus() = default;

std::string TTFormExchStatus::CutCp950(const std::string& bytes, std::size_t limit)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        // A lead byte counts as two bytes only if another byte follows. With limit 8, seven ASCII
        // bytes and then a double-byte character give 7 bytes, as 7 + 2 exceeds 8.
        const std::size_t width = lead >= 0x81 && lead <= 0xFE && at + 1 < bytes.size() ? 2 : 1;
        if (at + width > limit)
            break;
        at += width;
    }
    return bytes.substr(0, at);
}

bool TTFormExchStatus::SetupAllowsShow() const
{
    if (!receiver_)
        return false;
    TSetupValue value;
    receiver_->GetOrderSetupData(&value, SetupItem, 4);
    // The item may come as a bool or as a number; a value of another type keeps the window hidden.
    if (const bool* on = std::get_if<bool>(&value))
        return *on;
    if (const std::int32_t* number = std::get_if<std::int32_t>(&value))
        return *number != 0;
    return false;
}

void TTFormExchStatus::ShowExchangeStatus(records::ExchangeInfoRecord* record)
{
    if (!record)
        return;
    const TOrderExch exchange(record);
    const std::uint32_t date = exchange.GetTradeDate();
    // The signed cast sends zero and values with the top bit set to the placeholder.
    if (static_cast<std::int32_t>(date) <= 0) {
        LabelDate->SetCaption("--");
    } else {
        char text[32];
        // For 20240315, 20240315 / 100 % 100 is 3 and 20240315 % 100 is 15, shown as " 3月15日".
        std::snprintf(text, sizeof text, "%2d月%2d日", static_cast<int>(date / 100 % 100),
                      static_cast<int>(date % 100));
        LabelDate->SetCaption(text);
    }
    LabelExch->SetCaption(plat::Cp950ToUtf8(exchange.GetExchangeName().bytes));
    const std::string status = exchange.GetStatusText().bytes;
    // The server's own text wins; the session state is consulted only when that text is empty.
    if (!status.empty()) {
        LabelStatus->SetCaption(plat::Cp950ToUtf8(CutCp950(status, StatusBytes)));
    } else {
        switch (exchange.GetSessionState()) {
        case 1:
            LabelStatus->SetCaption("即時");
            break;
        case 3:
            LabelStatus->SetCaption("預約");
            break;
        case 9:
            LabelStatus->SetCaption("暫停");
            break;
        default:
            LabelStatus->SetCaption("--");
            break;
        }
    }
    // A window already on screen gets the new captions but keeps its running countdown.
    if (isVisible() || !SetupAllowsShow())
        return;
    SetBounds(10, 10, Width(), Height());
    show();
    raise();
    countdown_ = ShowSeconds;
    LabelTimer->SetCaption(std::to_string(countdown_));
    Timer1->SetEnabled(true);
}

void TTFormExchStatus::Timer1Timer()
{
    // Starting from 4, the captions run 3, 2, 1, and the fourth tick reaches 0 and closes the
    // window.
    --countdown_;
    if (countdown_ <= 0)
        Close();
    LabelTimer->SetCaption(std::to_string(countdown_));
}
