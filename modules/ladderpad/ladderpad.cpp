// LadderPad's exports: the module frame over the ladder window (the shared pop-up window
// PointForm among them), and Terminate, which keeps the pop-up's state before freeing the window.
#include "modules/ladderpad/pointform.h"

#include "common/forms/moduleframeexports.h"

VN_MODULE_FRAME(TPointForm, PointForm);

VN_MODULE_API void Terminate(TForm* form)
{
    moduleframe::Attach();
    if (auto* ladder = dynamic_cast<TPointForm*>(form))
        ladder->SavePopupState();
    if (!form)
        return;
    if (form == PointForm)
        PointForm = nullptr;
    form->Free();
}

static_assert(std::is_same_v<decltype(&::Terminate), ::TTerminateProc>, "Terminate keeps the host's type");
