// LadderPro's exports: the module frame over the expert ladder window (the shared launch window
// PointExpertForm among them), and Terminate, which saves the window's state before freeing it.
// Every export attaches the module, which also makes the strategy logs' root folder.
#include "modules/ladderpro/laddermodule.h"
#include "modules/ladderpro/pointexpertform.h"

#include "common/forms/moduleframeexports.h"

VN_MODULE_FRAME(TPointExpertForm, PointExpertForm);

VN_MODULE_API void Terminate(TForm* form)
{
    ladderpro::Attach();
    if (auto* ladder = dynamic_cast<TPointExpertForm*>(form))
        ladder->SaveLastState();
    if (!form)
        return;
    if (form == PointExpertForm)
        PointExpertForm = nullptr;
    form->Free();
}

static_assert(std::is_same_v<decltype(&::Terminate), ::TTerminateProc>, "Terminate keeps the host's type");
