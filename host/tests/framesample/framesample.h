// A sample module library for the frame tests and the end-to-end run, built twice from this
// header: FrameSampleA (window class TFormSampleA) and FrameSampleB (TFormSampleB, derived from
// the library's own TFormSampleA). It exports the plug-in entry points a window module has
// (no Terminate, so the host fills that in), counts every
// call, keeps a line of text as each window's state in its param stream, and can be told to
// throw from an entry point. Each copy keeps its own counters. Its exports are the list in
// host/CMakeLists.txt: a new probe is added there as well.
//
// In the end-to-end run (FRAMESAMPLE_E2E names a report file) the first window notes the state
// it was given, adds "+" to it, and once the host runs saves a picture of the screen
// (FRAMESAMPLE_SHOT) and asks the host to close without a question, so that the host saves
// what it saves at its close. With FRAMESAMPLE_STAY set it only notes "running" in the report
// once the host runs and leaves the close to the test.
#include "common/contracts/plugincontract.h"
#include "components/message.h"
#include "platform/core/exceptions.h"
#include "platform/core/streams.h"
#include "platform/ui/form.h"

#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

#include "platform/core/messages.h"
#include "platform/ui/application.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <type_traits>
#include <unistd.h>

#ifndef SAMPLE_BASE_NAME
#error "SAMPLE_BASE_NAME names the window's component name"
#endif

#define SAMPLE_EXPORT extern "C" __attribute__((visibility("default")))

class TFormSampleA : public TForm {
public:
    explicit TFormSampleA(TComponent* owner) : TForm(owner)
    {
        static int made = 0;
        SetName(std::string(SAMPLE_BASE_NAME) + "_" + std::to_string(++made));
        SetCaption(SAMPLE_BASE_NAME);
        auto* layout = new QVBoxLayout(this);
        Label = new QLabel(this);
        Label->setObjectName("State");
        layout->addWidget(Label);
        resize(300, 200);
    }

    void SetState(const std::string& text)
    {
        State = text;
        Label->setText(QString::fromStdString(text));
    }

    std::string State;
    std::string Extra; // the extra stream of the last ImportParam
    std::map<std::string, int> Calls;
    QLabel* Label = nullptr;
};

#ifdef SAMPLE_DERIVED
class TFormSampleB : public TFormSampleA {
public:
    using TFormSampleA::TFormSampleA;
};
using TSampleForm = TFormSampleB;
#else
using TSampleForm = TFormSampleA;
#endif

namespace {

std::map<std::string, int> Counts;
std::map<std::string, std::string> Failures;
int LiveWindows = 0;

TFormSampleA* Sample(TForm* form)
{
    return dynamic_cast<TSampleForm*>(form);
}

// Counts the call and throws when the test asked this entry point to fail.
void Enter(const char* entry, TForm* form)
{
    ++Counts[entry];
    if (TFormSampleA* sample = Sample(form))
        ++sample->Calls[entry];
    if (auto it = Failures.find(entry); it != Failures.end())
        throw Exception(it->second);
}

std::string ReadRest(TStream* stream)
{
    std::string text;
    if (!stream)
        return text;
    char buffer[256];
    int n = 0;
    while ((n = stream->Read(buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

} // namespace

SAMPLE_EXPORT void Initialize(TApplication*)
{
    Enter("Initialize", nullptr);
}

// A window of its own (a pop-up window of the host).
SAMPLE_EXPORT TForm* Execute(TComponent* owner, void*, const char*, const char*)
{
    Enter("Execute", nullptr);
    auto* form = CreateForm<TSampleForm>(owner);
    ++LiveWindows;
    form->OnDestroy = [] { --LiveWindows; };
    form->Show();
    return form;
}

SAMPLE_EXPORT TForm* ChildCreate(TComponent* owner, std::int32_t)
{
    Enter("ChildCreate", nullptr);
    auto* form = CreateForm<TSampleForm>(owner);
    ++LiveWindows;
    form->OnDestroy = [] { --LiveWindows; };
    return form;
}

SAMPLE_EXPORT void ChildDestroy(TForm* form)
{
    Enter("ChildDestroy", form);
    if (form)
        form->Free();
}

namespace {

bool g_e2eStarted = false;

// The end-to-end run's part: report, change the state, then a picture and the close once the
// host runs (process status 1).
void RunEndToEnd(TFormSampleA* sample)
{
    const char* report = std::getenv("FRAMESAMPLE_E2E");
    if (!report || g_e2eStarted)
        return;
    g_e2eStarted = true;
    std::ofstream(report, std::ios::app) << "import:" << sample->State << "\n";
    sample->SetState(sample->State + "+");
    auto* timer = new QTimer(sample);
    QObject::connect(timer, &QTimer::timeout, sample, [timer, report = std::string(report), running = 0]() mutable {
        TForm* main = Application->MainForm();
        if (!main || ::SendMessage(main->Handle(), 0x83F4, 0, 0) != 1)
            return;
        if (std::getenv("FRAMESAMPLE_STAY")) {
            timer->stop();
            std::ofstream(report, std::ios::app) << "running\n";
            return;
        }
        // A few turns more, so that the windows are painted when the picture is taken.
        if (++running < 4)
            return;
        timer->stop();
        if (const char* shot = std::getenv("FRAMESAMPLE_SHOT"))
            if (QScreen* screen = QGuiApplication::primaryScreen())
                screen->grabWindow(0).save(QString::fromLocal8Bit(shot), "PNG");
        ::PostMessage(main->Handle(), WM_CLOSE, 0, 1);
    });
    timer->start(200);
}

} // namespace

SAMPLE_EXPORT void ImportParam(TForm* form, TStream* param, TStream* extra)
{
    Enter("ImportParam", form);
    if (TFormSampleA* sample = Sample(form)) {
        sample->SetState(ReadRest(param));
        sample->Extra = ReadRest(extra);
        RunEndToEnd(sample);
    }
}

SAMPLE_EXPORT void ExportParam(TForm* form, TStream* param)
{
    Enter("ExportParam", form);
    // A window whose saving never returns, for the close that must end all the same.
    if (const char* report = std::getenv("FRAMESAMPLE_HANG_EXPORT")) {
        std::ofstream(report, std::ios::app) << "exporting\n";
        for (;;)
            ::pause();
    }
    if (TFormSampleA* sample = Sample(form); sample && param && !sample->State.empty())
        param->WriteBuffer(sample->State.data(), static_cast<int>(sample->State.size()));
}

SAMPLE_EXPORT void SetupParam(TForm* form)
{
    Enter("SetupParam", form);
}

SAMPLE_EXPORT void RemoveNotice(TForm* form)
{
    Enter("RemoveNotice", form);
}

SAMPLE_EXPORT void GoSleep(TForm* form)
{
    Enter("GoSleep", form);
}

SAMPLE_EXPORT void WakeUp(TForm* form)
{
    Enter("WakeUp", form);
}

// Takes every key but the function keys, which it leaves to the frame.
SAMPLE_EXPORT void ShortCutEvent(TForm* form, TWMKey* key, bool* handled)
{
    Enter("ShortCutEvent", form);
    if (handled && !(key && key->CharCode >= 0x70 && key->CharCode <= 0x87))
        *handled = true;
}

// ---- what the tests ask of the sample ----

SAMPLE_EXPORT int SampleCount(const char* entry)
{
    auto it = Counts.find(entry ? entry : "");
    return it == Counts.end() ? 0 : it->second;
}

SAMPLE_EXPORT int SampleWindowCount(TForm* form, const char* entry)
{
    TFormSampleA* sample = Sample(form);
    if (!sample || !entry)
        return -1;
    auto it = sample->Calls.find(entry);
    return it == sample->Calls.end() ? 0 : it->second;
}

SAMPLE_EXPORT int SampleLiveWindows()
{
    return LiveWindows;
}

SAMPLE_EXPORT void SampleReset()
{
    Counts.clear();
    Failures.clear();
}

// A message makes the entry point throw it from now on; null stops that.
SAMPLE_EXPORT void SampleFail(const char* entry, const char* message)
{
    if (!entry)
        return;
    if (message)
        Failures[entry] = message;
    else
        Failures.erase(entry);
}

SAMPLE_EXPORT const char* SampleState(TForm* form)
{
    TFormSampleA* sample = Sample(form);
    return sample ? sample->State.c_str() : nullptr;
}

SAMPLE_EXPORT const char* SampleExtra(TForm* form)
{
    TFormSampleA* sample = Sample(form);
    return sample ? sample->Extra.c_str() : nullptr;
}

SAMPLE_EXPORT void SampleSetState(TForm* form, const char* text)
{
    if (TFormSampleA* sample = Sample(form))
        sample->SetState(text ? text : "");
}

static_assert(std::is_same_v<decltype(&::Initialize), TInitializeProc> &&
                  std::is_same_v<decltype(&::Execute), TExecuteProc> &&
                  std::is_same_v<decltype(&::ChildCreate), TChildCreateProc> &&
                  std::is_same_v<decltype(&::ChildDestroy), TChildDestroyProc> &&
                  std::is_same_v<decltype(&::ImportParam), TImportParamProc> &&
                  std::is_same_v<decltype(&::ExportParam), TExportParamProc> &&
                  std::is_same_v<decltype(&::GoSleep), TGoSleepProc> &&
                  std::is_same_v<decltype(&::WakeUp), TWakeUpProc> &&
                  std::is_same_v<decltype(&::ShortCutEvent), TShortCutEventProc>,
              "the sample's exports keep the host's entry-point types");
