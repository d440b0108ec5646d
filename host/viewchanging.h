// Two small windows of the host: the status box a frame shows while it switches views, and
// the priority dialog ("系統加速") that sets the host's speed mode.
#pragma once

#include "platform/ui/form.h"

#include <cstdint>
#include <string>

class QLabel;
class QRadioButton;
class QPushButton;
class QGroupBox;

class TFormViewChanging : public TForm {
public:
    explicit TFormViewChanging(TComponent* owner);

    // The status text is language text 33738 followed by text; the box widens to the text
    // (never below 300 pixels) and does not shrink while a later text fits.
    void SetStatusText(const std::string& text);
    const std::string& StatusText() const { return FStatusText; }
    QWidget* LabelStatus = nullptr;

private:
    friend class TStatusPainter;
    void FormCreate();
    void FormPaint(QPainter& painter);

    std::string FStatusText;
};

// Shows the status box centred on the frame (created on first use, kept until the end).
void ShowViewChanging(TForm* frame, const std::string& text);
void HideViewChanging();
// The box, or null before its first use.
TFormViewChanging* ViewChangingWindow();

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
    void RefreshLabels();

    std::int32_t* FModeTarget = nullptr;
};

// The one priority dialog, or null.
extern TFormSpeeder* FormSpeeder;
