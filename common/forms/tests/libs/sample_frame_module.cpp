// A sample module over the module frame, as every module library is built: its main form notes
// in its caption each call that reaches it, so a test sees which exports got through. Each new
// form carries a serial number in its Tag.
#include "common/forms/moduleframeexports.h"

#include "platform/core/streams.h"
#include "platform/core/stringlist.h"

#include <string>

namespace {
std::intptr_t Serial = 0;
}

class TSampleFrameForm : public TForm {
public:
    explicit TSampleFrameForm(TComponent* owner) : TForm(owner)
    {
        SetName("SampleFrameForm");
        SetTag(++Serial);
    }

    void ApplyLaunchParams(TStrings* list, const char* data)
    {
        Note("Launch(" + std::to_string(list->Count()) + "," + (data ? data : "null") + ")");
    }
    void ImportParam(TStream* params)
    {
        std::string text(static_cast<std::size_t>(params->Size()), '\0');
        params->SetPosition(0);
        params->ReadBuffer(text.data(), static_cast<int>(text.size()));
        Note("Import(" + text + ")");
    }
    void ExportParam(TStream* params)
    {
        static const char state[] = "saved";
        params->WriteBuffer(state, 5);
        Note("Export");
    }
    void GoSleep() { Note("Sleep"); }
    void WakeUp() { Note("Wake"); }
    void ShortCutEvent(TWMKey*, bool* handled)
    {
        *handled = true;
        Note("Key");
    }

private:
    void Note(const std::string& what) { SetCaption(Caption() + what + ";"); }
};

VN_MODULE_FRAME(TSampleFrameForm, SampleFrameForm);
