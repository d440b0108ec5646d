// About's exports: the one about box, made again after it closed.
#include "common/base/launchparams.h"
#include "common/bindings/bindingmacros.h"
#include "common/forms/moduleframe.h"
#include "modules/about/formabout.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>

extern "C" {
__attribute__((visibility("default"))) TFormAbout* FormAbout = nullptr;
}

namespace {

// Made after the module frame's bindings, so it goes before them when the library is unloaded:
// the box, owned by the host's application, is freed while its code is still there.
struct TBoxGuard {
    ~TBoxGuard()
    {
        if (FormAbout && QCoreApplication::instance())
            FormAbout->Free();
    }
};

void AttachModule()
{
    moduleframe::Attach();
    static TBoxGuard guard;
}

} // namespace

VN_MODULE_API void Initialize(TApplication* application)
{
    AttachModule();
    if (application)
        moduleframe::SetModuleApplication(application);
}

VN_MODULE_API TForm* Execute(TComponent*, void*, const char*, const char* params)
{
    AttachModule();
    TStringList list;
    SplitParams(params, &list);
    if (!FormAbout) {
        auto* form = CreateForm<TFormAbout>(static_cast<TComponent*>(moduleframe::ModuleApplication()));
        FormAbout = form;
        QObject::connect(form, &QObject::destroyed, [form] {
            if (FormAbout == form)
                FormAbout = nullptr;
        });
    }
    FormAbout->ApplyAppProperty();
    FormAbout->ShowCentred();
    return FormAbout;
}
