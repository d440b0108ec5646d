// CounterMarket's exports: the emerging-stock market summary, one window that Execute reuses;
// ChildCreate makes a window of its own, not the one Execute shows. The window keeps no saved
// state.
#include "modules/countermarket/otradingmarket.h"

#include "common/base/launchparams.h"
#include "common/forms/moduleframeexports.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"

VN_MODULE_SHARED_FORM(TOTradingMarket, _OTradingMarket)

namespace {

struct TCounterMarketFrame {
    // The one window, placed by the launch keys; it is shown once the market index is known.
    static TForm* Execute(TComponent* owner, void*, const char*, const char* params)
    {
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
};

} // namespace

VN_MODULE_FRAME_ENTRIES(TOTradingMarket, _OTradingMarket, TCounterMarketFrame);

VN_MODULE_API void SetupParam(TForm*)
{
    VnModuleAttach();
}
static_assert(std::is_same_v<decltype(&::SetupParam), ::TSetupParamProc>);
