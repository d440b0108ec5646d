// FillWatch's exports: the plug-in entry points over the real-time order report window and the
// exported window pointers (FillWatchForm, and FormOrderList beside the window), and nothing
// else. Execute differs from the module frame's: without a launching item it only answers the
// shared window, and a launched window is told who launched it.
#include "modules/fillwatch/fillwatchform.h"

#include "common/base/launchparams.h"
#include "common/bindings/bindingmacros.h"
#include "common/contracts/plugincontract.h"
#include "common/forms/moduleframe.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"

#include <QtCore/QObject>

#include <type_traits>

extern "C" {
__attribute__((visibility("default"))) TFillWatchForm* FillWatchForm = nullptr;
}

namespace {

TFillWatchForm* ReportWindow(TForm* form)
{
    return dynamic_cast<TFillWatchForm*>(form);
}

// The shared window is forgotten however it goes.
void RememberShared(TFillWatchForm* form)
{
    FillWatchForm = form;
    QObject::connect(form, &QObject::destroyed, [form]() {
        if (FillWatchForm == form)
            FillWatchForm = nullptr;
    });
}

} // namespace

VN_MODULE_API void Initialize(TApplication* application)
{
    moduleframe::Attach();
    if (application)
        moduleframe::SetModuleApplication(application);
}

VN_MODULE_API TForm* ChildCreate(TComponent* owner, std::int32_t)
{
    moduleframe::Attach();
    return CreateForm<TFillWatchForm>(owner);
}

VN_MODULE_API void ChildDestroy(TForm* form)
{
    moduleframe::Attach();
    if (!form)
        return;
    if (form == FillWatchForm)
        FillWatchForm = nullptr;
    form->Free();
}

// The window keeps nothing in the view file and has no hot keys.
VN_MODULE_API void ImportParam(TForm* form, TStream*, TStream*)
{
    moduleframe::Attach();
    (void)ReportWindow(form);
}

VN_MODULE_API void ExportParam(TForm* form, TStream*)
{
    moduleframe::Attach();
    (void)ReportWindow(form);
}

VN_MODULE_API void GoSleep(TForm*)
{
    moduleframe::Attach();
}

VN_MODULE_API void WakeUp(TForm*)
{
    moduleframe::Attach();
}

VN_MODULE_API void ShortCutEvent(TForm* form, TWMKey*, bool*)
{
    moduleframe::Attach();
    (void)ReportWindow(form);
}

VN_MODULE_API TForm* Execute(TComponent*, void* item, const char*, const char* params)
{
    moduleframe::Attach();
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

static_assert(std::is_same_v<decltype(&::Initialize), ::TInitializeProc> &&
                  std::is_same_v<decltype(&::Execute), ::TExecuteProc> &&
                  std::is_same_v<decltype(&::ChildCreate), ::TChildCreateProc> &&
                  std::is_same_v<decltype(&::ChildDestroy), ::TChildDestroyProc> &&
                  std::is_same_v<decltype(&::ImportParam), ::TImportParamProc> &&
                  std::is_same_v<decltype(&::ExportParam), ::TExportParamProc> &&
                  std::is_same_v<decltype(&::GoSleep), ::TGoSleepProc> &&
                  std::is_same_v<decltype(&::WakeUp), ::TWakeUpProc> &&
                  std::is_same_v<decltype(&::ShortCutEvent), ::TShortCutEventProc>,
              "the exports keep the host's entry-point types");
