// A sample module whose frame differs from the plain one: an Execute and a ChildCreate of its
// own, state and keys under other member names, more to make at attach, and one entry point
// beyond the frame's. Its form notes in its caption each call that reaches it.
#include "common/forms/moduleframeexports.h"

#include "platform/core/streams.h"

#include <string>

class THookedFrameForm : public TForm {
public:
    THookedFrameForm(TComponent* owner, int mode) : TForm(owner)
    {
        SetName("HookedFrameForm");
        SetTag(mode);
    }

    void LoadState(TStream*) { Note("Load"); }
    void SaveState(TStream* params)
    {
        params->WriteBuffer("kept", 4);
        Note("Save");
    }
    void ForwardShortCut(TWMKey*, bool* handled)
    {
        *handled = true;
        Note("Key");
    }
    void Note(const std::string& what) { SetCaption(Caption() + what + ";"); }
};

extern "C" {
// How many times the module's own attach work ran.
__attribute__((visibility("default"))) int HookedFrameAttaches = 0;
}

VN_MODULE_SHARED_FORM(THookedFrameForm, HookedFrameForm)

namespace {

struct THookedFrame {
    static void Attach()
    {
        static bool made = false;
        if (!made) {
            made = true;
            ++HookedFrameAttaches;
        }
    }
    // The data names the caption; the shared form is made once, with mode 7.
    static TForm* Execute(TComponent* owner, void*, const char* data, const char*)
    {
        if (!HookedFrameForm)
            HookedFrameForm = CreateForm<THookedFrameForm>(owner, 7);
        HookedFrameForm->Note(data ? data : "null");
        return HookedFrameForm;
    }
    static TForm* ChildCreate(TComponent* owner, std::int32_t mode)
    {
        return CreateForm<THookedFrameForm>(owner, mode);
    }
    static void ImportState(THookedFrameForm* form, TStream* params) { form->LoadState(params); }
    static void ExportState(THookedFrameForm* form, TStream* params) { form->SaveState(params); }
    static void ShortCut(THookedFrameForm* form, TWMKey* key, bool* handled) { form->ForwardShortCut(key, handled); }
};

} // namespace

VN_MODULE_FRAME_ENTRIES(THookedFrameForm, HookedFrameForm, THookedFrame);

// An entry point beyond the frame's: it attaches as the frame's do.
VN_MODULE_API void SetupParam(TForm* form)
{
    VnModuleAttach();
    if (auto* own = dynamic_cast<THookedFrameForm*>(form))
        own->Note("Setup");
}
