// PriceGate's exports: Initialize and Execute over the one quote log-in dialog.
#include "common/moduleframe.h"
#include "common/tongueboxinterface.h"
#include "modules/login/formloginquote.h"
#include "modules/login/loginrules.h"
#include "platform/core/folders.h"
#include "platform/ui/application.h"

#include <memory>

namespace {

TFormLoginQuote* dialog = nullptr;
std::unique_ptr<TTongueBoxInterface> tongue;

} // namespace

VN_MODULE_API void Initialize(TApplication* application)
{
    moduleframe::Attach();
    if (application)
        moduleframe::SetModuleApplication(application);
}

VN_MODULE_API TForm* Execute(TComponent* owner, void*, const char* data, const char*)
{
    moduleframe::Attach();
    (void)owner;
    // The language binding is set up ahead of the dialog, and both are made once: a later Execute
    // finds them and goes straight to the launch action.
    if (!tongue)
        tongue = std::make_unique<TTongueBoxInterface>(plat::AppFolder(12));
    if (!dialog)
        dialog = new TFormLoginQuote(moduleframe::ModuleApplication());
    // Runs on every call, so a second Execute with another flag acts on the dialog that already
    // exists, log-in state included.
    dialog->ExecuteFlag(logingate::FlagFromParams(data));
    return dialog;
}
