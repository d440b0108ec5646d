// AlertDesk's exports: the one 警示下單 window, made again after it closed.
#include "common/base/launchparams.h"
#include "common/bindings/bindingmacros.h"
#include "common/forms/moduleframe.h"
#include "modules/alertdesk/formalertdesk.h"
#include "platform/core/library.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"
#include "platform/ui/edit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>

#include <iterator>

namespace {

// One window per alert-order library.
TFormAlertDesk* g_forms[std::size(TFormAlertDesk::Libraries)] = {};

// Made after the module frame's bindings, so it goes before them when the host unloads the
// library. Freed (not deleted) so that the form's own clean-up runs while it is whole; at the
// process's end the windows are left to it.
struct TFormGuard {
    ~TFormGuard()
    {
        for (TFormAlertDesk*& form : g_forms) {
            TFormAlertDesk* going = form;
            form = nullptr;
            if (going && plat::UnloadingLibrary() && QCoreApplication::instance())
                going->Free();
        }
    }
};

void AttachModule()
{
    moduleframe::Attach();
    static TFormGuard guard;
}

} // namespace

VN_MODULE_API void Initialize(TApplication* application)
{
    AttachModule();
    if (application)
        moduleframe::SetModuleApplication(application);
}

// The menu entry's Library names the alert-order library: TriggerPad (the default) or
// TriggerList.
VN_MODULE_API TForm* Execute(TComponent*, void*, const char* data, const char*)
{
    AttachModule();
    TStringList list;
    SplitParams(data, &list);
    const int library = TFormAlertDesk::LibraryIndex(list.Values("Library"));
    TFormAlertDesk*& g_form = g_forms[library];
    if (!g_form) {
        auto* form = CreateForm<TFormAlertDesk>(static_cast<TComponent*>(moduleframe::ModuleApplication()), library);
        g_form = form;
        QObject::connect(form, &QObject::destroyed, [form, library] {
            if (g_forms[library] == form)
                g_forms[library] = nullptr;
        });
    }
    g_form->Show();
    g_form->raise();
    g_form->activateWindow();
    g_form->Edit1->SetFocus();
    return g_form;
}
