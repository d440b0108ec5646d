// CounterMarket's exports: the emerging-stock market summary, one window that Execute reuses.
#include "modules/countermarket/otradingmarket.h"

#include "common/base/launchparams.h"
#include "common/forms/moduleframeexports.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"

extern "C" {
__attribute__((visibility("default"))) TOTradingMarket* _OTradingMarket = nullptr;
}

VN_MODULE_API void Initialize(TApplication* application)
{
    moduleframe::Initialize(application);
}

// A window of its own, not the one Execute shows.
VN_MODULE_API TForm* ChildCreate(TComponent* owner, std::int32_t)
{
    moduleframe::Attach();
    return CreateForm<TOTradingMarket>(owner);
}

VN_MODULE_API void ChildDestroy(TForm* form)
{
    moduleframe::Attach();
    if (form)
        form->Free();
}

// The window keeps no saved state.
VN_MODULE_API void ImportParam(TForm*, TStream*, TStream*)
{
    moduleframe::Attach();
}

VN_MODULE_API void ExportParam(TForm*, TStream*)
{
    moduleframe::Attach();
}

VN_MODULE_API void ShortCutEvent(TForm*, TWMKey*, bool*)
{
    moduleframe::Attach();
}

VN_MODULE_API void SetupParam(TForm*)
{
    moduleframe::Attach();
}

// The one window, placed by the launch keys; it is shown once the market index is known.
VN_MODULE_API TForm* Execute(TComponent* owner, void*, const char*, const char* params)
{
    moduleframe::Attach();
    TStringList list;
    SplitParams(params, &list);
    GetNewWindowParam(&list, 0); // read, not honoured: the window is one a process
    if (!_OTradingMarket)
        _OTradingMarket = CreateForm<TOTradingMarket>(owner);
    TOTradingMarket* window = _OTradingMarket;
    const int width = GetParamInt(CL_WIDTH_INDEX, &list, 800);
    const int height = GetParamInt(CL_HEIGHT_INDEX, &list, 600);
    // A position mode other than 0 leaves the place to the frame.
    if (GetParamInt(CL_WINPOS_INDEX, &list, 0) == 0)
        window->SetOuterBounds(GetParamInt(CL_LEFT_INDEX, &list, 0), GetParamInt(CL_TOP_INDEX, &list, 0), width,
                               height);
    else
        window->SetOuterSize(width, height);
    window->SetCaption(GetParamText(CL_NAME_INDEX, &list, "興櫃大盤資訊"));
    window->ShowMarket();
    return window;
}

static_assert(std::is_same_v<decltype(&::Initialize), ::TInitializeProc> &&
                  std::is_same_v<decltype(&::Execute), ::TExecuteProc> &&
                  std::is_same_v<decltype(&::ChildCreate), ::TChildCreateProc> &&
                  std::is_same_v<decltype(&::ChildDestroy), ::TChildDestroyProc> &&
                  std::is_same_v<decltype(&::ImportParam), ::TImportParamProc> &&
                  std::is_same_v<decltype(&::ExportParam), ::TExportParamProc>,
              "the exports keep the host's entry-point types");
