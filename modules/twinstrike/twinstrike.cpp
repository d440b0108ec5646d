// TwinStrike's exports: the double option board made in the form style the host asks for, its
// binary state and the keys passed to the active board; nothing else extern "C".
#include "modules/twinstrike/mdicdbloptform.h"

#include "common/bindings/bindingmacros.h"
#include "common/contracts/plugincontract.h"
#include "common/forms/moduleframe.h"

#include <type_traits>

namespace {

TMDICDblOptForm* Own(TForm* form)
{
    return dynamic_cast<TMDICDblOptForm*>(form);
}

} // namespace

VN_MODULE_API void Initialize(TApplication*)
{
    moduleframe::Attach();
}

VN_MODULE_API TForm* ChildCreate(TComponent* owner, std::int32_t mode)
{
    moduleframe::Attach();
    return CreateForm<TMDICDblOptForm>(owner, mode == 1 ? fsMDIChild : fsNormal);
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
    if (TMDICDblOptForm* own = Own(form))
        own->LoadState(params);
}

VN_MODULE_API void ExportParam(TForm* form, TStream* params)
{
    moduleframe::Attach();
    if (TMDICDblOptForm* own = Own(form))
        own->SaveState(params);
}

VN_MODULE_API void ShortCutEvent(TForm* form, TWMKey* key, bool* handled)
{
    moduleframe::Attach();
    if (TMDICDblOptForm* own = Own(form))
        own->ForwardShortCut(key, handled);
}

static_assert(std::is_same_v<decltype(&::ChildCreate), ::TChildCreateProc> &&
                  std::is_same_v<decltype(&::ImportParam), ::TImportParamProc> &&
                  std::is_same_v<decltype(&::ShortCutEvent), ::TShortCutEventProc>,
              "the exports keep the host's entry-point types");
