// UpliftCore's exports: the uploader window as a plug-in of DeskHost. The window binds nothing of
// the host's, so the module keeps only its application object and the shared window.
#include "common/base/launchparams.h"
#include "common/bindings/bindingmacros.h"
#include "common/contracts/plugincontract.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"
#include "uploader/uploadform.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <type_traits>
#include <vector>

extern "C" {
// The window Execute reuses; empty until the first Execute without CL_NEWWINDOW=1 and again once
// that window is gone.
__attribute__((visibility("default"))) TUploadForm* UploadForm = nullptr;
}

namespace {

TApplication* moduleApplication = nullptr;

// The windows this library made: their code goes with the library, so whatever is still open when
// the host unloads it is freed first. Made at the first window, so loading runs no code of ours.
struct TOpenWindows {
    std::vector<QPointer<TUploadForm>> Forms;
    ~TOpenWindows()
    {
        for (const QPointer<TUploadForm>& form : Forms)
            if (!form.isNull())
                delete form.data();
    }
};

TOpenWindows& OpenWindows()
{
    static TOpenWindows windows;
    return windows;
}

TApplication* OwnerApplication()
{
    return moduleApplication ? moduleApplication : Application;
}

TUploadForm* NewWindow(TComponent* owner, bool shared)
{
    TUploadForm* form = CreateForm<TUploadForm>(owner, TUploadForm::TVariant::Module);
    OpenWindows().Forms.emplace_back(form);
    if (shared) {
        UploadForm = form;
        QObject::connect(form, &QObject::destroyed, [form] {
            if (UploadForm == form)
                UploadForm = nullptr;
        });
    }
    return form;
}

TCommandList CommandOf(const char* text)
{
    TStringList list;
    SplitParams(text, &list);
    TCommandList command;
    for (int i = 0; i < list.Count(); ++i)
        command.emplace_back(list.Names(i), list.ValueFromIndex(i));
    return command;
}

} // namespace

VN_MODULE_API void Initialize(TApplication* application)
{
    if (application)
        moduleApplication = application;
}

VN_MODULE_API TForm* Execute(TComponent* owner, void*, const char* data, const char* params)
{
    TStringList launch;
    SplitParams(params, &launch);
    TUploadForm* form = nullptr;
    if (GetNewWindowParam(&launch, 0) == 1)
        form = NewWindow(OwnerApplication(), false);
    else
        form = UploadForm ? UploadForm : NewWindow(owner ? owner : OwnerApplication(), true);
    form->Dispatch(CommandOf(data), false);
    return form;
}

VN_MODULE_API TForm* ChildCreate(TComponent* owner, std::int32_t)
{
    return NewWindow(owner ? owner : OwnerApplication(), false);
}

// The window keeps no state between runs and has no hot keys.
VN_MODULE_API void SetupParam(TForm*) { }
VN_MODULE_API void ImportParam(TForm*, TStream*, TStream*) { }
VN_MODULE_API void ExportParam(TForm*, TStream*) { }
VN_MODULE_API void ShortCutEvent(TForm*, TWMKey*, bool*) { }
VN_MODULE_API void RemoveNotice(TForm*) { }

static_assert(std::is_same_v<decltype(&::Initialize), ::TInitializeProc> &&
                  std::is_same_v<decltype(&::Execute), ::TExecuteProc> &&
                  std::is_same_v<decltype(&::ChildCreate), ::TChildCreateProc> &&
                  std::is_same_v<decltype(&::SetupParam), ::TSetupParamProc> &&
                  std::is_same_v<decltype(&::ImportParam), ::TImportParamProc> &&
                  std::is_same_v<decltype(&::ExportParam), ::TExportParamProc> &&
                  std::is_same_v<decltype(&::ShortCutEvent), ::TShortCutEventProc> &&
                  std::is_same_v<decltype(&::RemoveNotice), ::TRemoveNoticeProc>,
              "the exports keep the host's entry-point types");
