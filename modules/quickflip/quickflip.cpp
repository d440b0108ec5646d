// QuickFlip's exports: the module frame over the fast day-trade window (the shared launch window
// FormFastTrader among them), and Terminate, which saves the window's state before freeing it.
#include "modules/quickflip/formfasttrader.h"

#include "common/forms/moduleframeexports.h"

VN_MODULE_FRAME(TFormFastTrader, FormFastTrader);

VN_MODULE_API void Terminate(TForm* form)
{
    moduleframe::Attach();
    if (auto* trader = dynamic_cast<TFormFastTrader*>(form))
        trader->SaveState();
    if (!form)
        return;
    if (form == FormFastTrader)
        FormFastTrader = nullptr;
    form->Free();
}

static_assert(std::is_same_v<decltype(&::Terminate), ::TTerminateProc>, "Terminate keeps the host's type");
