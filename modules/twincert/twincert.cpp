// TwinCert's exports: the double warrant window made in the form style the host asks for, its
// binary state, and sleep and wake passed on to the hosted windows.
#include "modules/twincert/twincertform.h"

#include "common/forms/moduleframeexports.h"
#include "platform/core/debugoutput.h"

#include <chrono>
#include <cstdio>

namespace {

void Trace(const char* entry, std::chrono::steady_clock::time_point since)
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since);
    char text[64];
    std::snprintf(text, sizeof text, "<TwinCert.dll><%s><%04d>", entry, static_cast<int>(ms.count() % 10000));
    OutputDebugString(text);
}

struct TTwinCertFrame {
    static TForm* ChildCreate(TComponent* owner, std::int32_t mode)
    {
        const auto since = std::chrono::steady_clock::now();
        TForm* form = CreateForm<TTwinCertForm>(owner, mode == 1 ? fsMDIChild : fsNormal);
        Trace("ChildCreate", since);
        return form;
    }
    static void ImportState(TTwinCertForm* form, TStream* params)
    {
        const auto since = std::chrono::steady_clock::now();
        form->LoadState(params);
        Trace("ImportParam", since);
    }
    static void ExportState(TTwinCertForm* form, TStream* params) { form->SaveState(params); }
};

} // namespace

// The window keeps its shared pointer itself; the library offers no Execute.
VN_MODULE_FRAME_ENTRIES(TTwinCertForm, _TwinCertForm, TTwinCertFrame);
