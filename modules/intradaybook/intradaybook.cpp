// IntradayBook's exports. The module's one watch engine is made at the first call (the host's
// Initialize) and freed when the library is unloaded, so watches run with no window open.
#include "modules/intradaybook/flushreserve.h"
#include "modules/intradaybook/formposprofit.h"

#include "common/base/launchparams.h"
#include "common/bindings/vantoroplatform.h"
#include "common/forms/moduleframe.h"
#include "common/forms/moduleframeexports.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"

namespace {

constexpr moduleframe::TFormClass kPosProfit = moduleframe::TFormClassOf<TFormPosProfit, &PosProfitSingle>::Table();

void Attach()
{
    moduleframe::Attach();
    intradaybook::Engine();
}

} // namespace

VN_MODULE_API void Initialize(TApplication* application)
{
    moduleframe::Initialize(application);
    intradaybook::Engine();
}

VN_MODULE_API TForm* Execute(TComponent* owner, void*, const char* data, const char* params)
{
    Attach();
    TStringList list;
    SplitParams(params, &list);
    // The window belongs to the owner the host gives (its pop-up owner), which frees it before
    // the host lets the library go; a window of the application object would outlive the library.
    TComponent* parent = owner ? owner : static_cast<TComponent*>(moduleframe::ModuleApplication());
    TFormPosProfit* form = nullptr;
    if (GetNewWindowParam(&list, 0) == 1) {
        form = CreateForm<TFormPosProfit>(parent);
    } else {
        if (!PosProfitSingle)
            PosProfitSingle = CreateForm<TFormPosProfit>(parent);
        form = PosProfitSingle;
    }
    form->ApplyLaunchParams(&list, data);
    return form;
}

VN_MODULE_API TForm* ChildCreate(TComponent* owner, std::int32_t mode)
{
    Attach();
    const bool popupOwner = deskapi::GetPopupFormOwner && owner == deskapi::GetPopupFormOwner();
    if (mode == 0 && popupOwner && !PosProfitSingle) {
        PosProfitSingle = CreateForm<TFormPosProfit>(owner);
        return PosProfitSingle;
    }
    return CreateForm<TFormPosProfit>(owner);
}

VN_MODULE_API void ChildDestroy(TForm* form)
{
    Attach();
    moduleframe::ChildDestroy(kPosProfit, form);
}

VN_MODULE_API void Terminate(TForm* form)
{
    Attach();
    if (form)
        moduleframe::ChildDestroy(kPosProfit, form);
}

VN_MODULE_API void ImportParam(TForm* form, TStream* params, TStream* extra)
{
    Attach();
    moduleframe::ImportParam(kPosProfit, form, params, extra);
}

VN_MODULE_API void ExportParam(TForm* form, TStream* params)
{
    Attach();
    moduleframe::ExportParam(kPosProfit, form, params);
}

VN_MODULE_API void GoSleep(TForm*)
{
    Attach();
}

VN_MODULE_API void WakeUp(TForm*)
{
    Attach();
}

VN_MODULE_API void ShortCutEvent(TForm*, TWMKey*, bool*)
{
    Attach();
}

static_assert(std::is_same_v<decltype(&::Initialize), ::TInitializeProc> &&
                  std::is_same_v<decltype(&::Execute), ::TExecuteProc> &&
                  std::is_same_v<decltype(&::ChildCreate), ::TChildCreateProc> &&
                  std::is_same_v<decltype(&::ChildDestroy), ::TChildDestroyProc> &&
                  std::is_same_v<decltype(&::Terminate), ::TTerminateProc> &&
                  std::is_same_v<decltype(&::ImportParam), ::TImportParamProc> &&
                  std::is_same_v<decltype(&::ExportParam), ::TExportParamProc> &&
                  std::is_same_v<decltype(&::GoSleep), ::TGoSleepProc> &&
                  std::is_same_v<decltype(&::WakeUp), ::TWakeUpProc> &&
                  std::is_same_v<decltype(&::ShortCutEvent), ::TShortCutEventProc>,
              "the exports keep the host's entry-point types");
