// TickerWall's exports: the plug-in entry points over the board page frame, RequestSV and the
// exported form pointers, and nothing else. Every entry point that takes a form, except
// ChildDestroy and Terminate, acts only on a board page frame.
#include "modules/tickerwall/shared/formboardtable.h"
#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/formcateview.h"
#include "modules/tickerwall/setuptickerwall.h"
#include "modules/tickerwall/shared/histvola.h"
#include "modules/tickerwall/tickerwallmodule.h"

#include "common/base/launchparams.h"
#include "common/bindings/bindingmacros.h"
#include "common/contracts/plugincontract.h"
#include "common/forms/moduleframeexports.h"

#include "platform/core/clock.h"
#include "platform/core/debugoutput.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"

#include <cstdio>
#include <type_traits>

namespace records {
struct TQuoteSymbolRecord;
} // namespace records

#define VN_FORM_POINTER __attribute__((visibility("default")))
extern "C" {
VN_FORM_POINTER TFormCateView* _FormCateView = nullptr;
VN_FORM_POINTER TSetupTickerWall* _SetupTickerWall = nullptr;
VN_FORM_POINTER TForm* _FormCloudProfileSetup = nullptr;
VN_FORM_POINTER TForm* _WebSelectForm = nullptr;
VN_FORM_POINTER TFormCateData* _FormCateData = nullptr;
VN_FORM_POINTER TFormEasyBoard* _FormEasyBoard = nullptr;
VN_FORM_POINTER TForm* _BdContentForm = nullptr;
VN_FORM_POINTER TForm* _ShowPriceList = nullptr;
}
// The category table's one instance, under the name the table keeps it by.
__attribute__((visibility("default"))) TFormBoardTable* FormBoardTable = nullptr;
#undef VN_FORM_POINTER

namespace {

TFormCateView* BoardFrame(TForm* form)
{
    return dynamic_cast<TFormCateView*>(form);
}

// A board behaves the same while its view is hidden: it has no sleep or wake of its own.
struct TTickerWallFrame {
    static void Attach() { tickerwall::Attach(); }

    static TForm* ChildCreate(TComponent* owner, std::int32_t)
    {
        auto* frame = CreateForm<TFormCateView>(owner);
        tickerwall::AddBoardView(frame);
        return frame;
    }

    // The frame leaves the board view list (and the launched frame's pointer) as it goes.
    static void ChildDestroy(TForm* form)
    {
        if (form)
            form->Free();
    }

    static void ImportState(TFormCateView* frame, TStream* params)
    {
        const DWORD start = GetTickCount();
        frame->ImportState(params);
        const DWORD elapsed = GetTickCount() - start;
        char trace[256];
        std::snprintf(trace, sizeof trace, "<TickerWall.dll><ImportParam><%04u><%s>", static_cast<unsigned>(elapsed),
                      frame->Name().c_str());
        OutputDebugString(trace);
    }

    static void ExportState(TFormCateView* frame, TStream* params) { frame->ExportState(params); }

    static void ShortCut(TFormCateView* frame, TWMKey* key, bool* handled)
    {
        if (frame->Grid())
            frame->Grid()->MDIChildShortCut(key, handled);
    }

    static TForm* Execute(TComponent* owner, void*, const char* data, const char* params)
    {
        TStringList list;
        SplitParams(params, &list);
        TFormCateView* frame = moduleframe::LaunchWindow(&list, _FormCateView, owner);
        tickerwall::AddBoardView(frame);
        frame->BitBtn1->Hide();
        frame->ApplyLaunchParams(&list, data);
        return frame;
    }
};

} // namespace

VN_MODULE_FRAME_ENTRIES(TFormCateView, _FormCateView, TTickerWallFrame);

VN_MODULE_API void Terminate(TForm* form)
{
    ChildDestroy(form);
}

VN_MODULE_API void SetupParam(TForm* form)
{
    VnModuleAttach();
    TFormCateView* frame = BoardFrame(form);
    if (!frame)
        return;
    if (!_SetupTickerWall)
        _SetupTickerWall = CreateForm<TSetupTickerWall>(moduleframe::ModuleApplication());
    _SetupTickerWall->Attach(frame);
    _SetupTickerWall->Show();
}

// The historical volatility of a symbol over its daily closes (0 until its history has come).
VN_MODULE_API long double RequestSV(records::TQuoteSymbolRecord* record, std::int32_t count, std::int32_t tradeDays)
{
    VnModuleAttach();
    TSVCache* cache = tickerwall::Volatilities();
    return cache ? cache->Request(record, count, tradeDays) : 0.0L;
}

static_assert(std::is_same_v<decltype(&::Terminate), ::TTerminateProc> &&
                  std::is_same_v<decltype(&::SetupParam), ::TSetupParamProc> &&
                  std::is_same_v<decltype(&::RequestSV), ::TRequestSVProc>,
              "the exports keep the host's entry-point types");
