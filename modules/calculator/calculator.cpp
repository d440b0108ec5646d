// Calculator's exports: the real-time calculator window and the variable holding the window
// Execute shows.
#include "modules/calculator/mdiccalc.h"

#include "common/forms/moduleframeexports.h"
#include "platform/ui/application.h"

extern "C" {
__attribute__((visibility("default"))) TMDICCalc* _MDICCalc = nullptr;
}

VN_MODULE_API void Initialize(TApplication* application)
{
    moduleframe::Initialize(application);
}

// A window of its own every time; the mode is not read.
VN_MODULE_API TForm* ChildCreate(TComponent* owner, std::int32_t)
{
    moduleframe::Attach();
    return CreateForm<TMDICCalc>(owner);
}

VN_MODULE_API void ChildDestroy(TForm* form)
{
    moduleframe::Attach();
    if (form)
        form->Free();
}

// The window keeps its state in Config/Calculator.ini, not in the view's param streams.
VN_MODULE_API void ImportParam(TForm*, TStream*, TStream*)
{
    moduleframe::Attach();
}

VN_MODULE_API void ExportParam(TForm*, TStream*)
{
    moduleframe::Attach();
}

// The one window of a launch, made on the first call; the launch keys are not read.
VN_MODULE_API TForm* Execute(TComponent* owner, void*, const char*, const char*)
{
    moduleframe::Attach();
    if (!_MDICCalc)
        _MDICCalc = CreateForm<TMDICCalc>(owner);
    _MDICCalc->Show();
    return _MDICCalc;
}

static_assert(std::is_same_v<decltype(&::Initialize), ::TInitializeProc> &&
                  std::is_same_v<decltype(&::Execute), ::TExecuteProc> &&
                  std::is_same_v<decltype(&::ChildCreate), ::TChildCreateProc> &&
                  std::is_same_v<decltype(&::ChildDestroy), ::TChildDestroyProc> &&
                  std::is_same_v<decltype(&::ImportParam), ::TImportParamProc> &&
                  std::is_same_v<decltype(&::ExportParam), ::TExportParamProc>,
              "the exports keep the host's entry-point types");
