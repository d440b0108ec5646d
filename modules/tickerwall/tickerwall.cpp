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
#include "common/forms/moduleframe.h"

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

} // namespace

VN_MODULE_API void Initialize(TApplication* application)
{
    tickerwall::Attach();
    if (application)
        moduleframe::SetModuleApplication(application);
}

VN_MODULE_API TForm* ChildCreate(TComponent* owner, std::int32_t)
{
    tickerwall::Attach();
    auto* frame = CreateForm<TFormCateView>(owner);
    tickerwall::AddBoardView(frame);
    return frame;
}

VN_MODULE_API void ChildDestroy(TForm* form)
{
    tickerwall::Attach();
    // The frame leaves the board view list (and the launched frame's pointer) as it goes.
    if (form)
        form->Free();
}

VN_MODULE_API void Terminate(TForm* form)
{
    ChildDestroy(form);
}

VN_MODULE_API void ImportParam(TForm* form, TStream* params, TStream*)
{
    tickerwall::Attach();
    TFormCateView* frame = BoardFrame(form);
    if (!frame)
        return;
    const DWORD start = GetTickCount();
    frame->ImportState(params);
    const DWORD elapsed = GetTickCount() - start;
    char trace[256];
    std::snprintf(trace, sizeof trace, "<TickerWall.dll><ImportParam><%04u><%s>", static_cast<unsigned>(elapsed),
                  frame->Name().c_str());
    OutputDebugString(trace);
}

VN_MODULE_API void ExportParam(TForm* form, TStream* params)
{
    tickerwall::Attach();
    if (TFormCateView* frame = BoardFrame(form))
        frame->ExportState(params);
}

// A board behaves the same while its view is hidden.
VN_MODULE_API void GoSleep(TForm*)
{
    tickerwall::Attach();
}

VN_MODULE_API void WakeUp(TForm*)
{
    tickerwall::Attach();
}

VN_MODULE_API void ShortCutEvent(TForm* form, TWMKey* key, bool* handled)
{
    tickerwall::Attach();
    if (TFormCateView* frame = BoardFrame(form))
        if (frame->Grid())
            frame->Grid()->MDIChildShortCut(key, handled);
}

VN_MODULE_API void SetupParam(TForm* form)
{
    tickerwall::Attach();
    TFormCateView* frame = BoardFrame(form);
    if (!frame)
        return;
    if (!_SetupTickerWall)
        _SetupTickerWall = CreateForm<TSetupTickerWall>(moduleframe::ModuleApplication());
    _SetupTickerWall->Attach(frame);
    _SetupTickerWall->Show();
}

VN_MODULE_API TForm* Execute(TComponent* owner, void*, const char* data, const char* params)
{
    tickerwall::Attach();
    TStringList list;
    SplitParams(params, &list);
    TFormCateView* frame = nullptr;
    if (GetNewWindowParam(&list, 0) == 1) {
        frame = CreateForm<TFormCateView>(owner);
    } else {
        if (!_FormCateView)
            _FormCateView = CreateForm<TFormCateView>(owner);
        frame = _FormCateView;
    }
    tickerwall::AddBoardView(frame);
    frame->BitBtn1->Hide();
    frame->ApplyLaunchParams(&list, data);
    return frame;
}

// The historical volatility of a symbol over its daily closes (0 until its history has come).
VN_MODULE_API long double RequestSV(records::TQuoteSymbolRecord* record, std::int32_t count, std::int32_t tradeDays)
{
    tickerwall::Attach();
    TSVCache* cache = tickerwall::Volatilities();
    return cache ? cache->Request(record, count, tradeDays) : 0.0L;
}

static_assert(std::is_same_v<decltype(&::Initialize), ::TInitializeProc> &&
                  std::is_same_v<decltype(&::Execute), ::TExecuteProc> &&
                  std::is_same_v<decltype(&::Terminate), ::TTerminateProc> &&
                  std::is_same_v<decltype(&::ChildCreate), ::TChildCreateProc> &&
                  std::is_same_v<decltype(&::ChildDestroy), ::TChildDestroyProc> &&
                  std::is_same_v<decltype(&::ImportParam), ::TImportParamProc> &&
                  std::is_same_v<decltype(&::ExportParam), ::TExportParamProc> &&
                  std::is_same_v<decltype(&::GoSleep), ::TGoSleepProc> &&
                  std::is_same_v<decltype(&::WakeUp), ::TWakeUpProc> &&
                  std::is_same_v<decltype(&::SetupParam), ::TSetupParamProc> &&
                  std::is_same_v<decltype(&::ShortCutEvent), ::TShortCutEventProc> &&
                  std::is_same_v<decltype(&::RequestSV), ::TRequestSVProc>,
              "the exports keep the host's entry-point types");
