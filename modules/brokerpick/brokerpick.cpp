// BrokerPick's exports: the recommended-broker window, a new one for every call.
#include "modules/brokerpick/recommendedbrokermdi.h"

#include "common/forms/moduleframeexports.h"

VN_MODULE_API void Initialize(TApplication* application)
{
    moduleframe::Initialize(application);
}

VN_MODULE_API TForm* ChildCreate(TComponent* owner, std::int32_t)
{
    moduleframe::Attach();
    return CreateForm<TRecommendedBrokerMDI>(owner);
}

VN_MODULE_API void ChildDestroy(TForm* form)
{
    moduleframe::Attach();
    if (form)
        form->Free();
}

VN_MODULE_API void ImportParam(TForm* form, TStream* params, TStream*)
{
    moduleframe::Attach();
    if (auto* window = dynamic_cast<TRecommendedBrokerMDI*>(form))
        window->ImportState(params);
}

VN_MODULE_API void ExportParam(TForm* form, TStream* params)
{
    moduleframe::Attach();
    if (auto* window = dynamic_cast<TRecommendedBrokerMDI*>(form))
        window->ExportState(params);
}

static_assert(std::is_same_v<decltype(&::Initialize), ::TInitializeProc> &&
                  std::is_same_v<decltype(&::ChildCreate), ::TChildCreateProc> &&
                  std::is_same_v<decltype(&::ChildDestroy), ::TChildDestroyProc> &&
                  std::is_same_v<decltype(&::ImportParam), ::TImportParamProc> &&
                  std::is_same_v<decltype(&::ExportParam), ::TExportParamProc>,
              "the exports keep the host's entry-point types");
