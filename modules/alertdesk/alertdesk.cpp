// AlertDesk's exports: the one 警示下單 window, made again after it closed.
#include "common/bindings/bindingmacros.h"
#include "common/forms/moduleframe.h"
#include "modules/alertdesk/formalertdesk.h"
#include "platform/ui/application.h"
#include "platform/ui/edit.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>

namespace {

TFormAlertDesk* g_form = nullptr;

// Made after the module frame's bindings, so it goes before them when the library is unloaded.
struct TFormGuard {
    ~TFormGuard()
    {
        if (g_form && QCoreApplication::instance())
            delete g_form;
        g_form = nullptr;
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

VN_MODULE_API TForm* Execute(TComponent*, void*, const char*, const char*)
{
    AttachModule();
    if (!g_form) {
        auto* form = CreateForm<TFormAlertDesk>(static_cast<TComponent*>(moduleframe::ModuleApplication()));
        g_form = form;
        QObject::connect(form, &QObject::destroyed, [form] {
            if (g_form == form)
                g_form = nullptr;
        });
    }
    g_form->Show();
    g_form->raise();
    g_form->activateWindow();
    g_form->Edit1->SetFocus();
    return g_form;
}
