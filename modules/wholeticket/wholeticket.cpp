// WholeTicket's exports: the plug-in entry points over the full order container, the registry
// of open containers that other modules reach by name, and the module's two window variables.
#include "modules/wholeticket/containerregistry.h"
#include "modules/wholeticket/formexchinfo.h"
#include "modules/wholeticket/fromordcontainer.h"

#include "common/base/launchparams.h"
#include "common/bindings/bindingmacros.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/plugincontract.h"
#include "common/forms/moduleframeexports.h"
#include "platform/core/debugoutput.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"

#include <chrono>
#include <cstdio>
#include <type_traits>

extern "C" {
__attribute__((visibility("default"))) TFormExchInfo* _FormExchInfo = nullptr;
}

namespace {

TFromOrdContainer* NewContainer(TComponent* owner)
{
    return CreateForm<TFromOrdContainer>(owner);
}

} // namespace

namespace {

struct TWholeTicketFrame {
    static TForm* ChildCreate(TComponent* owner, std::int32_t) { return NewContainer(owner); }

    // CL_NEWWINDOW 1: a container of its own; otherwise the shared one, made when missing. Either is
    // given its caption (CL_NAME) and shown with the launch data.
    static TForm* Execute(TComponent* owner, void*, const char* data, const char* params)
    {
        const auto started = std::chrono::steady_clock::now();
        TStringList list;
        SplitParams(params, &list);
        const std::string caption = GetParamText(CL_NAME_INDEX, &list, "下單帳務");
        TFromOrdContainer* container = moduleframe::LaunchWindow(&list, _FromOrdContainer, owner);
        container->SetBaseCaption(caption == "None" ? std::string("下單帳務") : caption);
        container->ShowWithData(data);
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
        char trace[96];
        std::snprintf(trace, sizeof trace, "<WholeTicket.dll><Execute><FromOrdContainer><Time=%d>",
                      static_cast<int>(elapsed));
        ::OutputDebugString(trace);
        return container;
    }
};

} // namespace

VN_MODULE_FRAME_ENTRIES(TFromOrdContainer, _FromOrdContainer, TWholeTicketFrame);

VN_MODULE_API void SetupParam(TForm*)
{
    VnModuleAttach();
}

// ---- the registry: each takes the address of a window pointer ----

VN_MODULE_API void InputWholeTicketForm(TForm** form)
{
    if (form)
        WholeTicketRegistry().Input(*form);
}

VN_MODULE_API void RemoveWholeTicketForm(TForm** form)
{
    if (form)
        WholeTicketRegistry().Remove(*form);
}

VN_MODULE_API void SetActivateForm(TForm** form)
{
    if (form)
        WholeTicketRegistry().Activate(*form);
}

// Brings the most recently activated container forward (or the shared one, made and shown when
// none was ever opened) and sends it the message.
VN_MODULE_API void CreateWholeTicketForm(TComponent* owner, TContainerMessage* message)
{
    VnModuleAttach();
    TForm* target = WholeTicketRegistry().First();
    if (!target && !_FromOrdContainer) {
        _FromOrdContainer = NewContainer(owner);
        _FromOrdContainer->ShowWithData(nullptr);
        target = _FromOrdContainer;
    }
    if (!target)
        return;
    if (target->isMinimized())
        target->showNormal();
    target->raise();
    target->activateWindow();
    if (message)
        ::SendMessage(target->Handle(), message->Message, message->WParam, message->LParam);
}

static_assert(std::is_same_v<decltype(&::SetupParam), ::TSetupParamProc>);
