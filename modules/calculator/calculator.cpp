// Calculator's exports: the real-time calculator window and the variable holding the window
// Execute shows. The window keeps its state in Config/Calculator.ini, not in the view's param
// streams, and a child window is one of its own every time (the mode is not read).
#include "modules/calculator/mdiccalc.h"

#include "common/forms/moduleframeexports.h"
#include "platform/ui/application.h"

VN_MODULE_SHARED_FORM(TMDICCalc, _MDICCalc)

namespace {

struct TCalculatorFrame {
    // The one window of a launch, made on the first call; the launch keys are not read.
    static TForm* Execute(TComponent* owner, void*, const char*, const char*)
    {
        if (!_MDICCalc)
            _MDICCalc = CreateForm<TMDICCalc>(owner);
        _MDICCalc->Show();
        return _MDICCalc;
    }
};

} // namespace

VN_MODULE_FRAME_ENTRIES(TMDICCalc, _MDICCalc, TCalculatorFrame);
