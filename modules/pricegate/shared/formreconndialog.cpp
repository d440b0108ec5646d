/*
 * Builds and runs the reconnect count-down window. The constructor sets the texts, starts a
 * one-second window timer and shows the form; WndProc hands each of those ticks to
 * TimerCountDownTimer. A tick either closes the window because the link is back or lowers the
 * number, and reaching zero takes the same path as the button, ConnectImmediatelyClick, where
 * done_ lets the reconnect be asked for once.
 */
#include "modules/pricegate/shared/formreconndialog.h"

#include "platform/core/debugoutput.h"
#include "platform/core/sysutils.h"
#include "platform/core/timers.h"
#include "platform/ui/screen.h"

#include <QtGui/QScreen>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

TFormReconnDialog::TFormReconnDialog(TComponent* owner, TTextSource text, std::function<void()> reconnect,
                                     std::function<bool()> online, std::uint32_t seed, TPlace place,
                                     const std::string& traceTag)
    : TForm(owner),
      text_(std::move(text)),
      reconnect_(std::move(reconnect)),
      online_(std::move(online)),
      countDown_(seed),
      place_(place)
{
    SetName("FormReconnDialog");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    LabelCause = new QLabel(this);
    LabelCause->setObjectName("LabelCause");
    LabelCause->setAlignment(Qt::AlignCenter);
    LabelCause->setWordWrap(true);
    LabelCause->setMinimumWidth(300);
    LabelCause->hide();
    column->addWidget(LabelCause);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setAlignment(Qt::AlignCenter);
    LabelCountDown = new QLabel(QStringLiteral("60"), this);
    LabelCountDown->setObjectName("LabelCountDown");
    LabelCountDown->setAlignment(Qt::AlignCenter);
    // The digit was sized for 96 pixels an inch.
    QFont digit = LabelCountDown->font();
    // Scales the point size against the screen's resolution so the digit keeps its pixel size: 36
    // points at 96 dpi, 24 at 144. A resolution of 0 counts as 96, which also avoids dividing by
    // zero, and the size never goes below 8.
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    digit.setPointSize(std::max(8, 36 * 96 / dpi));
    digit.setBold(true);
    LabelCountDown->setFont(digit);
    LabelCountDown->setMinimumWidth(160);
    ConnectImmediately = new QPushButton(this);
    ConnectImmediately->setObjectName("ConnectImmediately");
    column->addWidget(Label1);
    column->addWidget(LabelCountDown);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ConnectImmediately);
    row->addStretch(1);
    column->addLayout(row);
    QObject::connect(ConnectImmediately, &QPushButton::clicked, this, [this] { ConnectImmediatelyClick(); });
    // Closing frees the form, so an owner must not keep using a plain pointer to it afterwards.
    OnClose = [](TCloseAction& action) { action = caFree; };

    ApplyTexts();
    OutputDebugString(
        Format("<%s><The Server Closed Socket><CountDown=%d Sec.>", traceTag.c_str(), int(countDown_.Remaining()))
            .c_str());
    // Replaces the "60" the label was made with by the real start value. This comes before Place,
    // which sizes the window to its contents.
    LabelCountDown->setText(QString::number(countDown_.Remaining()));
    SetTimer(Handle(), CountDownTimerId, 1000);
    Place();
    Show();
}

// Sizes the window to its contents, then positions it. With a work area from 0 to 1040 and a
// height of 150, the centred top is 445; above the centre it is 520 - 100 - 150 = 270, so the
// lower edge lies at 420. The top never goes above the work area.
void TFormReconnDialog::Place()
{
    adjustSize();
    const TRect area = Screen->WorkAreaRect();
    const int left = area.Left + (area.Width() - width()) / 2;
    const int centred = area.Top + (area.Height() - height()) / 2;
    // Above the middle: its lower edge clear of a box of up to 200 pixels centred on the screen
    // (the quote link's count-down or box).
    const int above = std::max(area.Top, area.Top + area.Height() / 2 - 100 - height());
    move(left, place_ == rpCentre ? centred : above);
}

void TFormReconnDialog::SetCause(const std::string& caption, const std::string& text)
{
    caption_ = caption;
    LabelCause->setText(QString::fromStdString(text));
    LabelCause->setVisible(!text.empty());
    ApplyTexts();
    // Showing or hiding the cause changes the height, so the position is worked out again.
    Place();
}

TFormReconnDialog::~TFormReconnDialog()
{
    KillTimer(Handle(), CountDownTimerId);
}

void TFormReconnDialog::ApplyTexts()
{
    // The count-down text always fills Label1 and serves as the window title only while no caption
    // was set by SetCause.
    const QString caption = QString::fromStdString(text_(33228, "重新連線時間倒數"));
    setWindowTitle(caption_.empty() ? caption : QString::fromStdString(caption_));
    Label1->setText(caption);
    ConnectImmediately->setText(QString::fromStdString(text_(32748, "立刻重新連線")));
}

void TFormReconnDialog::TimerCountDownTimer()
{
    // Asked before the tick, so a link that came back during the last second closes the window
    // instead of being reconnected. done_ stays false on this path.
    if (online_ && online_()) {
        KillTimer(Handle(), CountDownTimerId);
        Close();
        return;
    }
    const bool zero = countDown_.Tick();
    LabelCountDown->setText(QString::number(countDown_.Remaining()));
    if (zero)
        ConnectImmediatelyClick();
}

void TFormReconnDialog::ConnectImmediatelyClick()
{
    if (done_)
        return;
    // Set before reconnect_ runs: a click or tick that arrives during that call returns at the
    // check above and can't ask a second time.
    done_ = true;
    KillTimer(Handle(), CountDownTimerId);
    if (reconnect_)
        reconnect_();
    Close();
}

LRESULT TFormReconnDialog::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Only this form's own timer is consumed here; other timers go on to TForm.
    if (msg == WM_TIMER && wParam == CountDownTimerId) {
        TimerCountDownTimer();
        return 0;
    }
    return TForm::WndProc(msg, wParam, lParam);
}
