// FillWatch's exports: the plug-in entry points over the real-time order report window and the
// exported window pointers (FillWatchForm, and FormOrderList beside the window), and nothing
// else. The window keeps nothing in the view file and has no hot keys. Execute differs from the
// module frame's: without a launching item it only answers the shared window, and a launched
// window is told who launched it.
#include "modules/fillwatch/fillwatchform.h"

#include "common/base/launchparams.h"
#include "common/forms/moduleframeexports.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"

#include <QtCore/QObject>

VN_MODULE_SHARED_FORM(TFillWatchForm, FillWatchForm)

namespace {

// The shared window is forgotten however it goes.
void RememberShared(TFillWatchForm* form)
{
    FillWatchForm = form;
    QObject::connect(form, &QObject::destroyed, [form]() {
        if (FillWatchForm == form)
            FillWatchForm = nullptr;
    });
}

struct TFillWatchFrame {
    static TForm* Execute(TComponent*, void* item, const char*, const char* params)
    {
        if (!item)
            return FillWatchForm;
        TStringList list;
        SplitParams(params, &list);
        TFillWatchForm* form = nullptr;
        if (GetNewWindowParam(&list, 0) == 1) {
            form = CreateForm<TFillWatchForm>(moduleframe::ModuleApplication());
        } else {
            if (!FillWatchForm)
                RememberShared(CreateForm<TFillWatchForm>(moduleframe::ModuleApplication()));
            form = FillWatchForm;
        }
        form->ShowReport(item);
        return form;
    }
};

} // namespace

VN_MODULE_FRAME_ENTRIES(TFillWatchForm, FillWatchForm, TFillWatchFrame);
