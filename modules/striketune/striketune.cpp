// StrikeTune's exports: the option parameters dialog, a new one for each plain call (the quote
// board's) and the single one for run mode 0.
#include "modules/striketune/optsetupform.h"
#include "modules/striketune/striketunemodule.h"

#include "common/base/launchparams.h"
#include "common/bindings/bindingmacros.h"
#include "common/forms/moduleframe.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"

#include <cstdlib>
#include <string>

VN_MODULE_API void Initialize(TApplication* application)
{
    striketune::Attach();
    if (application)
        moduleframe::SetModuleApplication(application);
}

VN_MODULE_API TForm* Execute(TComponent* owner, void*, const char*, const char* params)
{
    striketune::Attach();
    TStringList list;
    SplitParams(params, &list);
    const std::string mode = list.Values("CL_RUNMODE");
    if (mode.empty() || std::atoi(mode.c_str()) == 1)
        return CreateForm<TOptSetupForm>(owner);
    if (OptSetupForm) {
        OptSetupForm->Show();
        return OptSetupForm;
    }
    OptSetupForm = CreateForm<TOptSetupForm>(owner);
    return OptSetupForm;
}

VN_MODULE_API void Terminate(TForm*) { }
