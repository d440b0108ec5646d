// About's exports: the one about box, made again after it closed.
#include "common/base/launchparams.h"
#include "common/bindings/bindingmacros.h"
#include "common/forms/moduleframe.h"
#include "modules/about/formabout.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"

#include <QtCore/QObject>

extern "C" {
__attribute__((visibility("default"))) TFormAbout* FormAbout = nullptr;
}

VN_MODULE_API void Initialize(TApplication* application)
{
    moduleframe::Attach();
    if (application)
        moduleframe::SetModuleApplication(application);
}

VN_MODULE_API TForm* Execute(TComponent*, void*, const char*, const char* params)
{
    moduleframe::Attach();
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
