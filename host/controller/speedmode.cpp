#include "host/controller/speedmode.h"

#include "platform/ui/application.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

TFormSpeeder* FormSpeeder = nullptr;

std::optional<int> SpeedModeNice(int mode, int lowestAllowedNice)
{
    int wanted = 0;
    switch (mode) {
    case 0:
        wanted = 0;
        break;
    case 1:
        wanted = -5;
        break;
    case 2:
        wanted = -10;
        break;
    // Real time would let the terminal starve the desktop and needs privileges an ordinary
    // user lacks: it becomes the highest priority the user may set.
    case 3:
        wanted = -20;
        break;
    default:
        return std::nullopt;
    }
    return std::max(wanted, lowestAllowedNice);
}

int LowestAllowedNice()
{
    struct rlimit limit { };
    if (getrlimit(RLIMIT_NICE, &limit) != 0)
        return 0;
    // RLIMIT_NICE holds 20 - nice; an unprivileged process may go no lower than that.
    const long lowest = 20 - static_cast<long>(limit.rlim_cur == RLIM_INFINITY ? 40 : limit.rlim_cur);
    const int current = getpriority(PRIO_PROCESS, 0);
    // Raising the nice value is always allowed; lowering it only down to the limit.
    return static_cast<int>(std::clamp<long>(std::min<long>(lowest, current), -20, 19));
}

bool ApplySpeedMode(int mode)
{
    const std::optional<int> wanted = SpeedModeNice(mode, -20);
    if (!wanted)
        return false;
    // A process with the right to raise its priority (root, CAP_SYS_NICE) may go past its
    // RLIMIT_NICE: the mode's own value is tried first, then the lowest the limit allows.
    const int allowed = *SpeedModeNice(mode, LowestAllowedNice());
    // On Linux the nice value belongs to each thread: set it for all of the process's threads.
    bool changed = false;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(tasks)) {
            const int tid = std::atoi(entry->d_name);
            if (tid <= 0)
                continue;
            if (setpriority(PRIO_PROCESS, static_cast<id_t>(tid), *wanted) == 0 ||
                setpriority(PRIO_PROCESS, static_cast<id_t>(tid), allowed) == 0)
                changed = true;
        }
        closedir(tasks);
    }
    return changed;
}

bool SpeedModeReached(int mode)
{
    const std::optional<int> wanted = SpeedModeNice(mode, -20);
    return wanted && getpriority(PRIO_PROCESS, 0) <= *wanted;
}

// ---- priorities ----------------------------------------------------------------------------

std::string PriorityClassName(std::uint32_t priorityClass)
{
    switch (priorityClass) {
    case 0x20:
        return "NORMAL";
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

// A priority's name as the dialog shows it.
std::string PriorityText(const std::string& name)
{
    static const std::pair<const char*, const char*> texts[] = {
        {"NORMAL", "一般"},  {"BELOW", "低於一般"}, {"ABOVE", "高於一般"},        {"HIGH", "高"},
        {"HIGHEST", "最高"}, {"REALTIME", "即時"},  {"CRITICAL", "最高（關鍵）"},
    };
    for (const auto& [key, text] : texts)
        if (name == key)
            return text;
    return "--";
}

// The nice values the speed modes set (0, -5, -10, -20 at most) read back as the Windows
// priority classes and thread priorities they stand for.
std::uint32_t ClassOfNice(int nice)
{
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
    LabelClass = new QLabel(QString::fromUtf8("程式優先權：--"), this);
    LabelClass->setObjectName("LabelClass");
    LabelThread = new QLabel(QString::fromUtf8("執行緒優先權：--"), this);
    LabelThread->setObjectName("LabelThread");
    GroupBox1 = new QGroupBox(QString::fromUtf8("系統加速"), this);
    GroupBox1->setObjectName("GroupBox1");
    auto* radios = new QVBoxLayout(GroupBox1);
    auto radio = [&](const char* name, const char* caption, bool enabled, void (TFormSpeeder::*click)()) {
        auto* button = new QRadioButton(QString::fromUtf8(caption), GroupBox1);
        button->setObjectName(name);
        button->setEnabled(enabled);
        radios->addWidget(button);
        QObject::connect(button, &QRadioButton::clicked, this, [this, click] { (this->*click)(); });
        return button;
    };
    RadioTurboBoost = radio("RadioTurboBoost", "極速", true, &TFormSpeeder::RadioTurboBoostClick);
    RadioTurbo = radio("RadioTurbo", "加速", true, &TFormSpeeder::RadioTurboClick);
    RadioAboveNormal = radio("RadioAboveNormal", "高於一般", false, &TFormSpeeder::RadioAboveNormalClick);
    RadioNormal = radio("RadioNormal", "一般", true, &TFormSpeeder::RadioNormalClick);
    RadioBelowNormal = radio("RadioBelowNormal", "低於一般", false, &TFormSpeeder::RadioBelowNormalClick);
    ButtonClose = new QPushButton(QString::fromUtf8("關閉"), this);
    ButtonClose->setObjectName("ButtonClose");
    QObject::connect(ButtonClose, &QPushButton::clicked, this, [this] { ButtonCloseClick(); });
    layout->addWidget(LabelClass);
    layout->addWidget(LabelThread);
    layout->addWidget(GroupBox1);
    layout->addWidget(ButtonClose);

    OnCreate = [this] { FormCreate(); };
    OnDeactivate = [this] {
        if (isVisible())
            Close();
    };
    OnClose = [](TCloseAction& action) { action = caFree; };
}

TFormSpeeder::~TFormSpeeder()
{
    if (FormSpeeder == this)
        FormSpeeder = nullptr;
}

void TFormSpeeder::FormCreate()
{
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
    default:
        RadioBelowNormal->setChecked(true);
        RadioBelowNormalClick();
        break;
    }
    SetCaption(Application->Title() + " - 系統加速");
    if (auto* owner = dynamic_cast<QWidget*>(Owner()))
        move(owner->geometry().center() - rect().center());
}

void TFormSpeeder::Execute(std::int32_t* mode)
{
    FModeTarget = mode;
    ShowModal();
}

void TFormSpeeder::Choose(int mode)
{
    bool refused = false;
    if (FModeTarget) {
        SetSpeedMode(mode);
        *FModeTarget = mode;
        refused = !SpeedModeReached(mode);
    }
    RefreshLabels(refused);
}

void TFormSpeeder::RefreshLabels(bool refused)
{
    LabelClass->setText(
        QString::fromStdString("程式優先權：" + PriorityText(PriorityClassName(ProcessPriorityClass()))));
    // The mode is kept for the next start even so: the user learns why nothing moved now.
    LabelThread->setText(QString::fromStdString("執行緒優先權：" +
                                                PriorityText(ThreadPriorityName(CurrentThreadPriority())) +
                                                (refused ? "（系統不允許再提高）" : "")));
}
