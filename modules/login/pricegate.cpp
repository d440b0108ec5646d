// PriceGate's exports: Initialize and Execute over the one quote log-in dialog.
#include "common/moduleframe.h"
#include "common/tongueboxinterface.h"
#include "modules/login/formloginquote.h"
#include "modules/login/loginrules.h"
#include "platform/core/folders.h"
#include "platform/ui/application.h"

#include <QtCore/QPointer>

#include <memory>

namespace {

QPointer<TFormLoginQuote> dialog;
std::unique_ptr<TTongueBoxInterface> tongue;

// Made right after the module attached, so it goes before the module's bindings when the
// library is unloaded (or the process ends): the dialog and its windows first (their code goes
// with the library), then the language binding, then the quote, order and platform bindings.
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

VN_MODULE_API TForm* Execute(TComponent* owner, void* caller, const char* data, const char*)
{
    AttachModule();
    (void)owner;
    if (!tongue)
        tongue = std::make_unique<TTongueBoxInterface>(plat::AppFolder(12));
    const bool existed = dialog != nullptr;
    if (!dialog)
        dialog = new TFormLoginQuote(moduleframe::ModuleApplication());
    // The caller centres the dialog only once the dialog existed before this call.
    dialog->SetCaller(existed ? static_cast<QWidget*>(static_cast<TForm*>(caller)) : nullptr);
    dialog->ExecuteFlag(logingate::FlagFromParams(data));
    return dialog;
}
