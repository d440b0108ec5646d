// TradeGate's exports: Initialize and Execute over the one order log-in dialog.
#include "common/moduleframe.h"
#include "common/tongueboxinterface.h"
#include "modules/login/formloginorder.h"
#include "modules/login/loginrules.h"
#include "platform/core/folders.h"
#include "platform/ui/application.h"

#include <QtCore/QPointer>

#include <memory>

namespace {

QPointer<TFormLoginOrder> dialog;
std::unique_ptr<TTongueBoxInterface> tongue;

// Made right after the module attached, so it goes before the module's bindings when the
// library is unloaded (or the process ends): the dialog and its windows first (their code goes
// with the library), then the language binding.
struct TUnloadHook {
    ~TUnloadHook()
    {
        if (dialog)
            dialog->Free();
        tongue.reset();
    }
};

void AttachModule()
{
    moduleframe::Attach();
    static TUnloadHook hook;
}

} // namespace

VN_MODULE_API void Initialize(TApplication* application)
{
    AttachModule();
    if (application)
        moduleframe::SetModuleApplication(application);
}

VN_MODULE_API TForm* Execute(TComponent*, void*, const char* data, const char*)
{
    AttachModule();
    if (!tongue)
        tongue = std::make_unique<TTongueBoxInterface>(plat::AppFolder(12));
    if (!dialog)
        dialog = new TFormLoginOrder(moduleframe::ModuleApplication());
    dialog->ExecuteFlag(logingate::FlagFromParams(data));
    return dialog;
}
