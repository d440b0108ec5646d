// SkyMirror's exports: Initialize, Execute, Terminate and the exported window pointer.
#include "common/base/launchparams.h"
#include "common/bindings/bindingmacros.h"
#include "common/forms/moduleframe.h"
#include "platform/core/stringlist.h"
#include "transfer/skymirror/skymirrorform.h"

#include <QtCore/QObject>

extern "C" {
__attribute__((visibility("default"))) TSkyMirrorForm* _SkyMirrorForm = nullptr;
}

namespace {
TSkyMirrorForm* g_background = nullptr;

void Track(TSkyMirrorForm* form)
{
    _SkyMirrorForm = form;
    QObject::connect(form, &QObject::destroyed, [form] {
        if (_SkyMirrorForm == form)
            _SkyMirrorForm = nullptr;
        if (g_background == form)
            g_background = nullptr;
    });
}
} // namespace

VN_MODULE_API void Initialize(TApplication*) { }

VN_MODULE_API TForm* Execute(TComponent* owner, void*, const char*, const char* params)
{
    moduleframe::Attach();
    TStringList list;
    if (params)
        SplitParams(params, &list);
    const int runMode = GetParamInt(CL_RUNMODE_INDEX, &list, 1);
    auto* form = new TSkyMirrorForm(owner, runMode);
    Track(form);
    if (runMode == 2)
        g_background = form;
    else
        form->Show();
    return form;
}

// The host's end: the groups go up silently, waiting at most ten seconds for the service.
VN_MODULE_API void Terminate(TForm*)
{
    try {
        moduleframe::Attach();
        if (g_background) {
            g_background->SilentUpload(10000);
            return;
        }
        TSkyMirrorForm temporary(nullptr);
        temporary.SilentUpload(10000);
    } catch (...) {
        // Shutdown goes on whatever the upload met.
    }
}
