// StrikeTune's exports: the option parameters dialog, a new one for each plain call (the quote
// board's) and the single one for run mode 0.
#include "modules/striketune/optsetupform.h"
#include "modules/striketune/striketunemodule.h"

#include "common/base/launchparams.h"
#include "common/bindings/bindingmacros.h"
#include "common/forms/moduleframe.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"

#include <cstdlib>
#include <string>

namespace {

// Centred on the screen, as the dialog is designed.
void ShowInTheMiddle(TOptSetupForm* form)
{
    if (Screen)
        form->move((Screen->Width() - form->width()) / 2, (Screen->Height() - form->height()) / 2);
    form->Show();
}

} // namespace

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
    // The host's launch (the tray item) shows nothing it is given, so the dialog shows itself;
    // the quote board showing it again changes nothing.
    if (mode.empty() || std::atoi(mode.c_str()) == 1) {
        TOptSetupForm* form = CreateForm<TOptSetupForm>(owner);
        ShowInTheMiddle(form);
        return form;
    }
    if (OptSetupForm) {
        OptSetupForm->Show();
        return OptSetupForm;
    }
    OptSetupForm = CreateForm<TOptSetupForm>(owner);
    ShowInTheMiddle(OptSetupForm);
    return OptSetupForm;
}

VN_MODULE_API void Terminate(TForm*) { }
