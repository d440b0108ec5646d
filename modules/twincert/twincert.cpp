// TwinCert's exports: the double warrant window made in the form style the host asks for, its
// binary state, and sleep and wake passed on to the hosted windows; nothing else extern "C".
#include "modules/twincert/twincertform.h"

#include "common/bindings/bindingmacros.h"
#include "common/contracts/plugincontract.h"
#include "common/forms/moduleframe.h"
#include "platform/core/debugoutput.h"
#include "platform/ui/application.h"

#include <chrono>
#include <cstdio>

namespace {

TTwinCertForm* Own(TForm* form)
{
    return dynamic_cast<TTwinCertForm*>(form);
}

void Trace(const char* entry, std::chrono::steady_clock::time_point since)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since);
    char text[64];
    std::snprintf(text, sizeof text, "<TwinCert.dll><%s><%04d>", entry, static_cast<int>(ms.count() % 10000));
    OutputDebugString(text);
}

} // namespace

VN_MODULE_API void Initialize(TApplication* application)
{
    moduleframe::Attach();
    if (application)
        moduleframe::SetModuleApplication(application);
}

VN_MODULE_API TForm* ChildCreate(TComponent* owner, std::int32_t mode)
{
    moduleframe::Attach();
    const auto since = std::chrono::steady_clock::now();
    TForm* form = CreateForm<TTwinCertForm>(owner, mode == 1 ? fsMDIChild : fsNormal);
    Trace("ChildCreate", since);
    return form;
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
    const auto since = std::chrono::steady_clock::now();
    if (TTwinCertForm* own = Own(form))
        own->LoadState(params);
    Trace("ImportParam", since);
}

VN_MODULE_API void ExportParam(TForm* form, TStream* params)
{
    moduleframe::Attach();
    if (TTwinCertForm* own = Own(form))
        own->SaveState(params);
}

VN_MODULE_API void GoSleep(TForm* form)
{
    moduleframe::Attach();
    if (TTwinCertForm* own = Own(form))
        own->GoSleep();
}

VN_MODULE_API void WakeUp(TForm* form)
{
    moduleframe::Attach();
    if (TTwinCertForm* own = Own(form))
        own->WakeUp();
}

static_assert(std::is_same_v<decltype(&::ChildCreate), ::TChildCreateProc> &&
                  std::is_same_v<decltype(&::ImportParam), ::TImportParamProc> &&
                  std::is_same_v<decltype(&::ExportParam), ::TExportParamProc>,
              "the exports keep the host's entry-point types");
