// IntradayBook's exports. The module's one watch engine is made at the first call (the host's
// Initialize) and freed when the library is unloaded, so watches run with no window open.
#include "modules/intradaybook/flushreserve.h"
#include "modules/intradaybook/formposprofit.h"

#include "common/base/launchparams.h"
#include "common/bindings/vantoroplatform.h"
#include "common/forms/moduleframeexports.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"

namespace {

struct TIntradayBookFrame {
    static void Attach() { intradaybook::Engine(); }

    static TForm* Execute(TComponent* owner, void*, const char* data, const char* params)
    {
        TStringList list;
        SplitParams(params, &list);
        // The window belongs to the owner the host gives (its pop-up owner), which frees it
        // before the host lets the library go; a window of the application object would outlive
        // the library.
        TComponent* parent = owner ? owner : static_cast<TComponent*>(moduleframe::ModuleApplication());
        TFormPosProfit* form = moduleframe::LaunchWindow(&list, PosProfitSingle, parent);
        form->ApplyLaunchParams(&list, data);
        return form;
    }

    static TForm* ChildCreate(TComponent* owner, std::int32_t mode)
    {
        const bool popupOwner = deskapi::GetPopupFormOwner && owner == deskapi::GetPopupFormOwner();
        if (mode == 0 && popupOwner && !PosProfitSingle) {
            PosProfitSingle = CreateForm<TFormPosProfit>(owner);
            return PosProfitSingle;
        }
        return CreateForm<TFormPosProfit>(owner);
    }
};

} // namespace

VN_MODULE_FRAME_ENTRIES(TFormPosProfit, PosProfitSingle, TIntradayBookFrame);

VN_MODULE_API void Terminate(TForm* form)
{
    ChildDestroy(form);
}
static_assert(std::is_same_v<decltype(&::Terminate), ::TTerminateProc>);
