/*
 * Shows a small black status box centred over a frame, and a dialog that displays the process and
 * thread priority and lets the user choose a speed mode. One status box is shared by all callers:
 * it is created at the first show, given its text, placed, painted at once, and later only hidden.
 * The dialog turns the system's nice values into Windows-style classes to preselect a button and
 * fill its labels. A choice changes the speed only after Execute has supplied a place to store the
 * mode; before that it just refreshes the labels.
 */
#include "host/viewchanging.h"

#include "host/langtext.h"
#include "host/speedmode.h"
#include "platform/ui/application.h"

#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

TFormSpeeder* FormSpeeder = nullptr;

namespace {

// The least width, not a fixed one: SetStatusText widens the box for longer text.
constexpr int BoxWidth = 300;
constexpr int BoxHeight = 46;

// Null until the first show, and again once the window has been destroyed.
TFormViewChanging* g_viewChanging = nullptr;

} // namespace

// The label's surface: the form paints the box and its text there.
class TStatusPainter : public QWidget {
public:
    // The form is also the Qt parent and deletes this widget with itself, so the plain pointer
    // back to it does not outlive the form.
    TStatusPainter(TFormViewChanging* form) : QWidget(form), FForm(form) { }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        FForm->FormPaint(painter);
    }

private:
    TFormViewChanging* FForm;
};

TFormViewChanging::TFormViewChanging(TComponent* owner) : TForm(owner)
{
    SetName("FormViewChanging");
    SetCaption("FormViewChanging");
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Showing the box leaves the active window active, so the keyboard focus stays where the user
    // had it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(BoxWidth, BoxHeight);
    QFont face = font();
    face.setBold(true);
    face.setPixelSize(16);
    setFont(face);
    LabelStatus = new TStatusPainter(this);
    LabelStatus->setObjectName("LabelStatus");
    auto* layout = new QVBoxLayout(this);
    // Without margins the label fills the form, so the form's width and height used to centre the
    // text match the label's surface.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(LabelStatus);
    OnCreate = [this] { FormCreate(); };
}

void TFormViewChanging::FormCreate()
{
    FStatusText = "...";
}

void TFormViewChanging::SetStatusText(const std::string& text)
{
    FStatusText = LangText(33738) + text;
    const int w = QFontMetrics(font()).horizontalAdvance(QString::fromStdString(FStatusText));
    // Leaves 15 pixels on each side of the text. A text 400 wide grows the box from 300 to 430,
    // and one of 200 then brings it back to 300. One of 340 needs 370, which meets neither
    // condition, so a box already at 430 stays there.
    if (width() < w + 30)
        resize(w + 30, height());
    else if (w + 30 < BoxWidth)
        resize(BoxWidth, height());
}

void TFormViewChanging::FormPaint(QPainter& painter)
{
    const int w = LabelStatus->width();
    const int h = LabelStatus->height();
    painter.fillRect(0, 0, w, h, Qt::black);
    painter.setPen(Qt::white);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws the right edge at x plus width. At a width of 300 the lines fall on
    // columns 1 and 298, leaving one black pixel outside them.
    painter.drawRect(1, 1, w - 3, h - 3);
    painter.setFont(font());
    const QString text = QString::fromStdString(FStatusText);
    const QFontMetrics metrics(font());
    const int tw = metrics.horizontalAdvance(text);
    // drawText takes the baseline, not the top, hence the added ascent. With a height of 46, a
    // font height of 20 and an ascent of 16 the baseline is 13 + 16 = 29.
    painter.drawText((width() - tw) / 2, (height() - metrics.height()) / 2 + metrics.ascent(), text);
}

void ShowViewChanging(TForm* frame, const std::string& text)
{
    if (!g_viewChanging) {
        g_viewChanging = CreateForm<TFormViewChanging>(Application);
        // The application owns the window and may delete it; clearing the pointer lets the next
        // call create a new one.
        QObject::connect(g_viewChanging, &QObject::destroyed, [] { g_viewChanging = nullptr; });
    }
    // Must come before the placing, since the text can change the width that the centring uses.
    g_viewChanging->SetStatusText(text);
    // Without a frame the box is shown wherever it already stands.
    if (frame) {
        const TRect f = frame->BoundsRect();
        g_viewChanging->move(f.Left + (f.Width() - g_viewChanging->width()) / 2,
                             f.Top + (f.Height() - g_viewChanging->height()) / 2);
    }
    g_viewChanging->QWidget::show();
    // Paints immediately instead of queueing, so the text appears even if the caller keeps the
    // event loop waiting.
    g_viewChanging->repaint();
}

void HideViewChanging()
{
    if (g_viewChanging)
        g_viewChanging->Hide();
}

TFormViewChanging* ViewChangingWindow()
{
    return g_viewChanging;
}

// ---- priorities ----------------------------------------------------------------------------

std::string PriorityClassName(std::uint32_t priorityClass)
{
    switch (priorityClass) {
    case 0x20:
        return "NORMAL";
    // Two classes share this label, so the text cannot be turned back into one class value.
    case 0x40:
    case 0x4000:
        return "BELOW";
    case 0x80:
        return "HIGH";
    case 0x100:
        return "REALTIME";
    case 0x8000:
        return "ABOVE";
    default:
        // An unknown class gives an empty text, whereas an unknown thread priority reads "BELOW".
        return std::string();
    }
}

std::string ThreadPriorityName(int priority)
{
    switch (priority) {
    case 0:
        return "NORMAL";
    case 1:
        return "ABOVE";
    case 2:
        return "HIGHEST";
    case 15:
        return "CRITICAL";
    default:
        return "BELOW";
    }
}

namespace {

// The nice values the speed modes set (0, -5, -10, -20 at most) read back as the Windows
// priority classes and thread priorities they stand for.
std::uint32_t ClassOfNice(int nice)
{
    // A lower nice value means a higher priority, and the order of the tests sets the bands. For
    // example, -7 fails the -5 test and passes the -10 test, giving 0x80, "HIGH"; 5 gives 0x4000,
    // and 10 or more gives 0x40.
    if (nice == 0)
        return 0x20;
    if (nice >= 10)
        return 0x40;
    if (nice > 0)
        return 0x4000;
    if (nice >= -5)
        return 0x8000;
    if (nice >= -10)
        return 0x80;
    return 0x100;
}

int ThreadPriorityOfNice(int nice)
{
    if (nice == 0)
        return 0;
    // All positive values fall together here; -1 has no case of its own in ThreadPriorityName and
    // comes out as "BELOW".
    if (nice > 0)
        return -1;
    if (nice >= -5)
        return 1;
    if (nice >= -10)
        return 2;
    return 15;
}

} // namespace

std::uint32_t ProcessPriorityClass()
{
    return ClassOfNice(getpriority(PRIO_PROCESS, 0));
}

int CurrentThreadPriority()
{
    // On Linux, PRIO_PROCESS also accepts a kernel thread id, which the system call supplies.
    return ThreadPriorityOfNice(getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))));
}

void SetSpeedMode(int mode)
{
    ApplySpeedMode(mode);
}

// ---- the priority dialog -------------------------------------------------------------------

TFormSpeeder::TFormSpeeder(TComponent* owner) : TForm(owner)
{
    SetName("FormSpeeder");
    setWindowFlags(Qt::Dialog);
    resize(271, 226);
    auto* layout = new QVBoxLayout(this);
    LabelClass = new QLabel("Class : --", this);
    LabelClass->setObjectName("LabelClass");
    LabelThread = new QLabel("Thread : --", this);
    LabelThread->setObjectName("LabelThread");
    GroupBox1 = new QGroupBox(QString::fromUtf8("系統加速"), this);
    GroupBox1->setObjectName("GroupBox1");
    auto* radios = new QVBoxLayout(GroupBox1);
    auto radio = [&](const char* name, const char* caption, bool enabled, void (TFormSpeeder::*click)()) {
        auto* button = new QRadioButton(QString::fromUtf8(caption), GroupBox1);
        button->setObjectName(name);
        button->setEnabled(enabled);
        radios->addWidget(button);
        // The member pointer is captured by value because the parameter is gone when the click
        // arrives. Qt sends clicked for a click but not for setChecked, so FormCreate has to call
        // the handlers itself.
        QObject::connect(button, &QRadioButton::clicked, this, [this, click] { (this->*click)(); });
        return button;
    };
    RadioTurboBoost = radio("RadioTurboBoost", "Turbo Boost", true, &TFormSpeeder::RadioTurboBoostClick);
    RadioTurbo = radio("RadioTurbo", "Turbo", true, &TFormSpeeder::RadioTurboClick);
    // Disabled buttons can still be checked from code, so this class can be displayed but not
    // chosen.
    RadioAboveNormal = radio("RadioAboveNormal", "Above Normal", false, &TFormSpeeder::RadioAboveNormalClick);
    RadioNormal = radio("RadioNormal", "Normal", true, &TFormSpeeder::RadioNormalClick);
    RadioBelowNormal = radio("RadioBelowNormal", "Below Normal", false, &TFormSpeeder::RadioBelowNormalClick);
    ButtonClose = new QPushButton(QString::fromUtf8("關閉"), this);
    ButtonClose->setObjectName("ButtonClose");
    QObject::connect(ButtonClose, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });
    layout->addWidget(LabelClass);
    layout->addWidget(LabelThread);
    layout->addWidget(GroupBox1);
    layout->addWidget(ButtonClose);

    OnCreate = [this] { FormCreate(); };
    OnDeactivate = [this] {
        // Hiding the dialog can deactivate it too; the test keeps that from closing it a second
        // time.
        if (isVisible())
            Close();
    };
    // Closing frees the form instead of hiding it, so a pointer to it must not be used afterwards.
    OnClose = [](TCloseAction& action) { action = caFree; };
}

TFormSpeeder::~TFormSpeeder()
{
    // Clears the global only if it still names this form, leaving a newer dialog's pointer alone.
    if (FormSpeeder == this)
        FormSpeeder = nullptr;
}

void TFormSpeeder::FormCreate()
{
    // Cleared first, so the handlers called below only refresh the labels and opening the dialog
    // does not change the speed.
    FModeTarget = nullptr;
    // Checking a button runs its click handler, which only refreshes the labels now.
    switch (ProcessPriorityClass()) {
    case 0x20:
        RadioNormal->setChecked(true);
        RadioNormalClick();
        break;
    case 0x80:
        RadioTurbo->setChecked(true);
        RadioTurboClick();
        break;
    case 0x100:
        RadioTurboBoost->setChecked(true);
        RadioTurboBoostClick();
        break;
    case 0x8000:
        RadioAboveNormal->setChecked(true);
        RadioAboveNormalClick();
        break;
    // Takes both 0x40 and 0x4000, the classes that come from positive nice values.
    default:
        RadioBelowNormal->setChecked(true);
        RadioBelowNormalClick();
        break;
    }
    SetCaption(Application->Title() + " - 系統加速");
    // Centres over the owner if it is a widget. An owner centred at (500, 400) and a dialog of 271
    // by 226, whose own centre is (135, 112), give the position (365, 288).
    if (auto* owner = dynamic_cast<QWidget*>(Owner()))
        move(owner->geometry().center() - rect().center());
}

void TFormSpeeder::Execute(std::int32_t* mode)
{
    // Stored before the modal loop starts, since clicks arrive within it. Each choice writes
    // through the pointer at once, so it must stay valid until the dialog closes; null makes the
    // dialog display only.
    FModeTarget = mode;
    ShowModal();
}

void TFormSpeeder::Choose(int mode)
{
    if (FModeTarget) {
        SetSpeedMode(mode);
        *FModeTarget = mode;
    }
    // Runs with or without a target. The labels read the priorities back from the system, so they
    // show what took effect and not what was asked for.
    RefreshLabels();
}

void TFormSpeeder::RefreshLabels()
{
    LabelClass->setText(QString::fromStdString("Class : " + PriorityClassName(ProcessPriorityClass())));
    LabelThread->setText(QString::fromStdString("Thread : " + ThreadPriorityName(CurrentThreadPriority())));
}
