/*
 * Shows the traffic of a quote connection: frames sent, bytes received per format, flow rates and
 * time online. It reaches the kernel through a table of function pointers, each tested before use,
 * so the window also works with an empty table. Sent frames are copied into a locked list and
 * announced with a posted message; the window procedure then takes the list and renders it.
 * Received data comes as WM_QUOTEUPDATE notices that refresh labels and counter rows, while a
 * one-second timer drives the flow and online figures. The same window can feed a recorded file
 * back to the kernel.
 */
#include "quote/windows/formquotecommand.h"

#include "common/contracts/quotenotices.h"
#include "platform/core/atomicfile.h"
#include "platform/core/datetime.h"
#include "platform/core/messages.h"
#include "platform/core/timers.h"
#include "platform/ui/filedialog.h"

#include <QtGui/QFontMetrics>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

QLabel* BoldLabel(const char* text, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// Numbers are padded to a minimum width, so 1234 bytes of format 9 give <FMT=09><RecvBuff=001234>;
// a count above six digits widens the row and is not cut.
std::string CounterText(int format, std::uint32_t bytes)
{
    char line[48];
    std::snprintf(line, sizeof line, "<FMT=%02d><RecvBuff=%06u>", format, bytes);
    return line;
}

// Rows for the subtypes of format 9, the one format counted in such detail: subtype 3 gives
// <FMT=09-03>.
std::string SubtypeText(int subtype, std::uint32_t bytes)
{
    char line[48];
    std::snprintf(line, sizeof line, "<FMT=%02d-%02d><RecvBuff=%06u>", 9, subtype, bytes);
    return line;
}

} // namespace

// ---- the flow averager -------------------------------------------------------------------------------

void TAverageFlow::Add(std::int64_t total)
{
    // A total of zero means that nothing has been received or the count began again. Older, larger
    // totals would then make the difference negative, so they are dropped.
    if (total == 0) {
        Reset();
        return;
    }
    samples_.push_back(total);
    // Holds the samples to the last window_ totals. That number has to be positive, or the list
    // could be emptied just before front() is read.
    if (samples_.size() > static_cast<std::size_t>(window_))
        samples_.pop_front();
    average_ = static_cast<double>(total - samples_.front()) / static_cast<double>(samples_.size());
}

void TAverageFlow::Reset()
{
    average_ = 0;
    samples_.clear();
}

// ---- the window --------------------------------------------------------------------------------------

TFormQuoteCommand::TFormQuoteCommand(const TQuoteConsoleCalls* calls) : TForm(nullptr, nullptr)
{
    // The table is copied, so the caller's own may go away; the kernel pointer inside it must stay
    // valid for the life of the window. With a null argument the calls stay unset.
    if (calls)
        calls_ = *calls;
    SetName("FormQuoteCommand");
    SetCaption("Quote Log");
    // With CustomizeWindowHint Qt adds just the hints that are named, so the window has a title
    // bar but no close button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMinimumSize(540, 240);
    resize(544, 269);
    BuildControls();
    OnClose = [](TCloseAction& action) { action = caFree; };
}

TFormQuoteCommand::~TFormQuoteCommand()
{
    // The timer is tied to this window's handle and has to stop before the form is gone.
    KillTimer(Handle(), FlowTimerId);
    TLockGuard lock(pendingLock_);
    pending_.clear();
    if (tellKernel_ && calls_.ConsoleGone) {
        const TRect r = BoundsRect();
        // Hands over left, top, right and bottom, not width and height, so the receiver can
        // remember where the window stood.
        const std::int32_t bounds[4] = {r.Left, r.Top, r.Right, r.Bottom};
        calls_.ConsoleGone(calls_.kernel, this, bounds);
    }
}

// Lays out the sent part above the received part. Widgets get a Qt parent, which deletes them with
// the form, so the pointers kept here are never deleted by hand.
void TFormQuoteCommand::BuildControls()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);
    root->setSpacing(4);

    // What is sent.
    auto* panelSend = new QWidget(this);
    panelSend->setObjectName("PanelSend");
    auto* send = new QVBoxLayout(panelSend);
    send->setContentsMargins(0, 0, 0, 0);
    auto* header = new QHBoxLayout();
    LabelSendInfo = BoldLabel("送出資訊", panelSend);
    LabelConnDetect = new QLabel("Connection Detect", panelSend);
    LabelConnDetect->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    header->addWidget(LabelSendInfo);
    header->addStretch(1);
    header->addWidget(LabelConnDetect);
    send->addLayout(header);
    auto* lists = new QHBoxLayout();
    ListBox2 = new QListWidget(panelSend);
    ListBox2->setObjectName("ListBox2");
    QFont listFont(QString::fromUtf8("細明體"));
    listFont.setPixelSize(12);
    ListBox2->setFont(listFont);
    ListBox1 = new QListWidget(panelSend);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setFont(listFont);
    // Wide enough for a whole counter row beside its scroll bar.
    ListBox1->setFixedWidth(QFontMetrics(listFont).horizontalAdvance("<FMT=09-19><RecvBuff=000000>") + 34);
    lists->addWidget(ListBox2, 1);
    lists->addWidget(ListBox1);
    send->addLayout(lists, 1);
    auto* bar = new QHBoxLayout();
    CheckBoxAutoScroll = new QCheckBox("AutoScroll", panelSend);
    CheckBoxAutoScroll->setChecked(true);
    ButtonReplayRowData = new QPushButton("Replay RowData", panelSend);
    ButtonClearSend = new QPushButton("Clear", panelSend);
    bar->addWidget(CheckBoxAutoScroll);
    bar->addStretch(1);
    bar->addWidget(ButtonReplayRowData);
    bar->addWidget(ButtonClearSend);
    send->addLayout(bar);
    root->addWidget(panelSend, 1);
    QObject::connect(ButtonClearSend, &QPushButton::clicked, this, [this] { ButtonClearSendClick(); });
    QObject::connect(ButtonReplayRowData, &QPushButton::clicked, this, [this] { ButtonReplayRowDataClick(); });

    // What is received.
    auto* panelRecv = new QWidget(this);
    panelRecv->setObjectName("PanelRecv");
    panelRecv->setFixedHeight(101);
    auto* recv = new QGridLayout(panelRecv);
    recv->setContentsMargins(0, 0, 0, 0);
    recv->setVerticalSpacing(1);
    LabelRecvInfo = BoldLabel("接收資訊", panelRecv);
    LabelRecvBytes = BoldLabel("流量統計", panelRecv);
    recv->addWidget(LabelRecvInfo, 0, 0, 1, 2);
    recv->addWidget(LabelRecvBytes, 0, 3, 1, 2);
    const char* kinds[] = {"報價 :", "新聞 :", "時間 :", "登入 :", "其他 :"};
    // The order must match the captions above and the choice of label in ShowNotice: quotes, news,
    // time, login, other.
    QLabel** values[] = {&Label6, &Label7, &Label8, &Label9, &Label10};
    for (int i = 0; i < 5; ++i) {
        // Row 0 holds the headings, so the values start one row lower.
        recv->addWidget(new QLabel(QString::fromUtf8(kinds[i]), panelRecv), i + 1, 0);
        *values[i] = new QLabel("--", panelRecv);
        recv->addWidget(*values[i], i + 1, 1);
    }
    const char* flows[] = {"一般流量(bytes/sec) :", "平均流量(bytes/60s) :", "累計接收(bytes) :", "上線時間 :"};
    QLabel** flowValues[] = {&Label15, &Label16, &Label17, &Label18};
    for (int i = 0; i < 4; ++i) {
        recv->addWidget(new QLabel(QString::fromUtf8(flows[i]), panelRecv), i + 1, 3);
        *flowValues[i] = new QLabel("--", panelRecv);
        (*flowValues[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (*flowValues[i])->setMinimumWidth(90);
        recv->addWidget(*flowValues[i], i + 1, 4);
    }
    recv->setColumnStretch(1, 1);
    // Column 2 stays empty and forms the gap between the two halves.
    recv->setColumnMinimumWidth(2, 12);
    root->addWidget(panelRecv);
}

void TFormQuoteCommand::DoCreate()
{
    // The window may be opened on a connection that already exists; the time online then counts
    // from now, as the real start is not asked for.
    online_ = calls_.Connected && calls_.Connected(calls_.kernel) ? 1 : 0;
    if (online_)
        connectTime_ = Now();
    // The list holds two blocks of CounterRows rows, first the formats and then the subtypes of
    // format 9. ShowNotice finds rows by this position, so the order must not change.
    for (int f = 0; f < CounterRows; ++f)
        ListBox1->addItem(Text(CounterText(f, FormatBytes(f))));
    for (int s = 0; s < CounterRows; ++s)
        ListBox1->addItem(Text(SubtypeText(s, Format9Bytes(s))));
    // The interval of 1000 ms is what makes the difference between two totals a figure per second.
    SetTimer(Handle(), FlowTimerId, 1000);
    TForm::DoCreate();
}

// Copies the bytes, so the caller's buffer may be reused at once, and leaves the drawing to the
// window procedure. Null or empty frames are ignored.
void TFormQuoteCommand::QueueSentFrame(std::int32_t kind, const std::uint8_t* bytes, std::int32_t length)
{
    if (!bytes || length <= 0)
        return;
    {
        TLockGuard lock(pendingLock_);
        if (!lock)
            return; // the copy is dropped
        pending_.push_back({kind, std::vector<std::uint8_t>(bytes, bytes + length)});
    }
    // Posted after the lock is released, so the handler does not run into a lock still held here.
    // One message may fetch several frames, and later messages then find the list empty.
    PostMessage(Handle(), WM_SENTFRAMES, 0, 0);
}

LRESULT TFormQuoteCommand::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TIMER && wParam == FlowTimerId) {
        UpdateFlow();
        UpdateOnlineTime();
        return 0;
    }
    if (msg == WM_SENTFRAMES) {
        std::vector<TSentFrame> taken;
        {
            TLockGuard lock(pendingLock_);
            // Without the lock the frames stay in the list and are shown with the next
            // WM_SENTFRAMES.
            if (!lock)
                return 0;
            // The swap keeps the lock short: rendering and list updates happen outside it, and
            // senders need not wait for them.
            taken.swap(pending_);
        }
        for (const TSentFrame& frame : taken)
            ShowSentFrame(frame.Bytes);
        return 0;
    }
    if (msg == WM_QUOTEUPDATE) {
        ShowNotice(wParam, lParam);
        return 0;
    }
    return TForm::WndProc(msg, wParam, lParam);
}

std::uint32_t TFormQuoteCommand::FormatBytes(int format) const
{
    return calls_.FormatBytes ? calls_.FormatBytes(calls_.kernel, format) : 0;
}

std::uint32_t TFormQuoteCommand::Format9Bytes(int subtype) const
{
    return calls_.Format9Bytes ? calls_.Format9Bytes(calls_.kernel, subtype) : 0;
}

std::string TFormQuoteCommand::RenderFrame(const std::vector<std::uint8_t>& bytes) const
{
    if (!calls_.RenderFrame)
        return {};
    std::vector<char> text(256);
    std::size_t length = calls_.RenderFrame(bytes.data(), bytes.size(), text.data(), text.size());
    // The call returns the length it needs, without the terminator. A text of 300 characters does
    // not fit into 256, so the buffer grows to 301 and the frame is rendered again.
    if (length >= text.size()) {
        text.resize(length + 1);
        length = calls_.RenderFrame(bytes.data(), bytes.size(), text.data(), text.size());
    }
    // Limits the length to the buffer in case the second call reports more than the first did.
    return std::string(text.data(), std::min(length, text.size() - 1));
}

void TFormQuoteCommand::SetCounterRow(int row, const std::string& text)
{
    // A row that does not exist gives null in Qt, so notices that arrive before DoCreate has
    // filled the list do no harm.
    if (QListWidgetItem* item = ListBox1->item(row))
        item->setText(Text(text));
}

void TFormQuoteCommand::ShowNotice(WPARAM wParam, LPARAM lParam)
{
    const int format = QuoteNoticeFormat(lParam);
    const int subtype = QuoteNoticeSubtype(lParam);
    // The login notice 14/25 restarts the online clock without touching online_; 90/1 and 90/2
    // switch that state on and off.
    if (format == 14 && subtype == 25)
        connectTime_ = Now();
    if (format == 90 && subtype == 2)
        online_ = 0;
    if (format == 90 && subtype == 1) {
        connectTime_ = Now();
        online_ = 1;
    }
    char text[80];
    // Format 7 with subtype 242, for example, is written as <mt=0x0007><st/dp=0x00F2>.
    std::snprintf(text, sizeof text, "<mt=0x%04X><st/dp=0x%04X><wp=%d>", format, subtype, static_cast<int>(wParam));
    QLabel* label = format == 1 ? Label6
        : format == 4           ? Label7
        : format == 14          ? Label9
        : format == 16          ? Label8
                                : Label10;
    label->setText(text);
    // Without this limit a higher format number would overwrite a row in the second block, which
    // belongs to format 9.
    if (format < CounterRows)
        SetCounterRow(format, CounterText(format, FormatBytes(format)));
    // The notice is not used to tell which count has changed, so all subtype rows are read again.
    if (format == 9)
        for (int s = 0; s < CounterRows; ++s)
            SetCounterRow(CounterRows + s, SubtypeText(s, Format9Bytes(s)));
}

void TFormQuoteCommand::ShowSentFrame(const std::vector<std::uint8_t>& bytes)
{
    const std::string text = RenderFrame(bytes);
    const std::string now = FormatDateTime("hh:nn:ss", Now());
    // A second byte of 3 marks a connection check. It overwrites one label and takes no line
    // number, so regular checks do not push other frames out of sight.
    if (bytes.size() > 1 && bytes[1] == 3) {
        LabelConnDetect->setText(Text("(" + now + ")" + text + "<Connection Detect>"));
        return;
    }
    char head[48];
    // The number goes on counting after Clear, which empties the list but leaves sentLines_ alone.
    std::snprintf(head, sizeof head, "(%04d %s)", sentLines_++, now.c_str());
    ListBox2->addItem(Text(head + text));
    if (CheckBoxAutoScroll->isChecked()) {
        ListBox2->setCurrentRow(ListBox2->count() - 1);
        ListBox2->scrollToBottom();
    }
}

void TFormQuoteCommand::UpdateFlow()
{
    const std::int64_t total = calls_.RecvBytes ? calls_.RecvBytes(calls_.kernel) : 0;
    // Becomes negative when the kernel's total starts again from a smaller value; GroupedNumber
    // can show that.
    const std::int64_t delta = total - previousTotal_;
    previousTotal_ = total;
    flow_.Add(total);
    Label15->setText(Text(GroupedNumber(delta)));
    Label16->setText(Text(GroupedNumber(static_cast<std::int64_t>(flow_.Average()))));
    Label17->setText(Text(GroupedNumber(total)));
}

void TFormQuoteCommand::UpdateOnlineTime()
{
    Label18->setText(Text(online_ ? FormatDateTime("hh:nn:ss", Now() - connectTime_) : std::string("00:00:00")));
}

// Groups digits in threes, with -- for zero. In 1234567 a comma goes before index 1, with six
// digits left, and before index 4, with three left, giving 1,234,567.
std::string TFormQuoteCommand::GroupedNumber(std::int64_t value)
{
    if (value == 0)
        return "--";
    // Negated as an unsigned number, because the smallest 64-bit value has no positive counterpart
    // and negating it as signed would overflow.
    const std::string digits = std::to_string(value < 0 ? -static_cast<std::uint64_t>(value) : value);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

void TFormQuoteCommand::ButtonClearSendClick()
{
    ListBox2->clear();
}

void TFormQuoteCommand::ButtonReplayRowDataClick()
{
    std::string file;
    if (ChooseReplayFile)
        file = ChooseReplayFile();
    else
        file = plat::GetOpenFileName(this, QString(), QString(), QString::fromUtf8("記錄檔 (*.log)")).toStdString();
    // An empty name means that the choice was cancelled. A file that cannot be read likewise ends
    // the click without a message.
    if (file.empty() || !calls_.ReplayRawData)
        return;
    std::optional<std::string> bytes = plat::ReadWholeFile(file);
    if (!bytes)
        return;
    // The bytes belong to this function and are freed when it returns, so the receiver has to copy
    // whatever it plays back later.
    calls_.ReplayRawData(calls_.kernel, reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
}
