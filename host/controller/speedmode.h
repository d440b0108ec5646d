// The speed setting: the priority of the host process. 0 normal, 1 above normal, 2 high,
// 3 the highest the process may set (real-time scheduling is never asked for). Also the
// priority dialog ("系統加速") that sets it, which host function 1 opens.
#pragma once

#include "platform/ui/form.h"

#include <cstdint>
#include <optional>
#include <string>

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// The nice value a mode asks for, given the lowest nice value the user may set (from
// RLIMIT_NICE); nothing for a mode that changes nothing.
std::optional<int> SpeedModeNice(int mode, int lowestAllowedNice);
// The lowest nice value this process may set.
int LowestAllowedNice();
// Applies a mode to every thread of the process; false when nothing was changed.
bool ApplySpeedMode(int mode);
// The process runs at least at the priority the mode asks for.
bool SpeedModeReached(int mode);

// Names of a process priority class and a thread priority as the dialog shows them.
std::string PriorityClassName(std::uint32_t priorityClass);
std::string ThreadPriorityName(int priority);
// The process priority class and the calling thread's priority, from the nice values.
std::uint32_t ProcessPriorityClass();
int CurrentThreadPriority();

// Applies a speed mode (0 normal, 1 above normal, 2 high, 3 the highest allowed); other values
// change nothing.
void SetSpeedMode(int mode);

class TFormSpeeder : public TForm {
public:
    explicit TFormSpeeder(TComponent* owner);
    ~TFormSpeeder() override;

    // Keeps the mode setting's address and shows the dialog modally.
    void Execute(std::int32_t* mode);

    QLabel* LabelClass = nullptr;
    QLabel* LabelThread = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RadioTurboBoost = nullptr;
    QRadioButton* RadioTurbo = nullptr;
    QRadioButton* RadioAboveNormal = nullptr;
    QRadioButton* RadioNormal = nullptr;
    QRadioButton* RadioBelowNormal = nullptr;
    QPushButton* ButtonClose = nullptr;

    void RadioTurboBoostClick() { Choose(3); }
    void RadioTurboClick() { Choose(2); }
    void RadioAboveNormalClick() { Choose(1); }
    void RadioNormalClick() { Choose(0); }
    void RadioBelowNormalClick() { }
    void ButtonCloseClick() { Close(); }

private:
    void FormCreate();
    void Choose(int mode);
    void RefreshLabels(bool refused = false);

    std::int32_t* FModeTarget = nullptr;
};

// The one priority dialog, or null.
extern TFormSpeeder* FormSpeeder;
