#include "host/controller/hostmessageinterface.h"

#include "common/contracts/hostservices.h"
#include "common/contracts/quotenotices.h"
#include "components/trayicon.h"
#include "host/base/hostmessages.h"
#include "host/base/systemparam.h"
#include "host/controller/formcontroller.h"
#include "host/controller/shutdown.h"
#include "host/controller/speedmode.h"
#include "host/frames/splitcursors.h"
#include "host/frames/framehost.h"
#include "host/frames/hostframes.h"
#include "host/frames/hotkeys.h"
#include "host/services/controllerservices.h"
#include "host/services/launchrunner.h"
#include "host/services/messageinterface.h"
#include "platform/ui/hints.h"
#include "platform/core/fileutils.h"

#include <QtWidgets/QMenu>

namespace {

// The controller as the services see it.
class TControllerOfHost : public TControllerServices {
public:
    explicit TControllerOfHost(TFormController& controller) : FController(controller) { }
    HWND ControllerHandle() const override { return FController.Handle(); }
    std::string RootFolder() const override
    {
        return ExcludeTrailingPathDelimiter(FController.SystemParam().RootFolder);
    }
    const tagApplicationProperty& AppProperty() const override { return FController.SystemParam().Application; }
    TChildFormLib* Catalogue() const override { return FController.ChildFormLib(); }
    void* PopupMenu(int which) const override
    {
        return which == 1 ? static_cast<void*>(FController.PopupMenu1)
            : which == 2  ? static_cast<void*>(FController.PopupMenu2)
                          : nullptr;
    }
    void SetTrayIconVisible(bool visible) override { FController.SetTrayIconVisible(visible); }
    bool SymbolsReady() const override { return FController.SymbolsReady; }
    int SuperiorLimit() const override { return FController.SystemParam().SuperiorLimit; }
    bool ClosePopupWindow() const override { return FController.SystemParam().ClosePopupWindow; }
    void ShowSpeedDialog() override
    {
        // Made once, with the controller as owner.
        if (!FormSpeeder)
            FormSpeeder = CreateForm<TFormSpeeder>(&FController);
        const std::int32_t before = FController.SpeedMode;
        FormSpeeder->Execute(&FController.SpeedMode);
        // Kept at once: a run that ends without its close must not lose the user's choice.
        if (FController.SpeedMode != before)
            FController.SaveHostSettings();
    }
    bool FramesHidden() const override { return FController.FramesHidden; }
    void SetFramesHidden(bool hidden) override { FController.FramesHidden = hidden; }
    TForm* ActiveFrame() const override { return FController.ActiveFrame; }
    void SetActiveFrame(TForm* frame) override { FController.ActiveFrame = frame; }
    TForm* SavedFrame() const override { return FController.SavedFrame; }
    void SetSavedFrame(TForm* frame) override { FController.SavedFrame = frame; }
    std::int32_t& IdleSeconds() override { return FController.IdleSeconds; }

private:
    TFormController& FController;
};

} // namespace

THostMessageInterface::THostMessageInterface(TFormController& controller)
    : controller_(controller),
      host_(std::make_unique<TControllerOfHost>(controller)),
      services_(std::make_unique<TMessageInterface>(*host_, *controller.Frames()))
{
    SetupMessageHandlers();
    // What the frames use of the services.
    FrameHost().PopupOwner = services_->PopupOwner();
    FrameHost().HotkeyFunction = [this](WORD key, TShiftState shift) {
        return services_ ? services_->Hotkeys().FindFunction(key, shift) : -1;
    };
    FrameHost().GroupColours = &GroupColours();
    // The split set-up cursors, and the hint timing the host's windows keep.
    RegisterSplitCursors();
    plat::SetHintPauses(0, 20000);
    // DeskApi turns the modules' calls into messages to this controller. The host keeps a load
    // of its own, so that the registration lives as long as the controller.
    deskApi_ = TLibraryLoader(FolderOfIndex(host_->RootFolder(), 12)).Load("DeskApi.dll");
    register_ = deskApi_.Entry<TRegisterDeskHost>("RegisterDeskHost");
    if (register_)
        register_(controller.Handle());
}

THostMessageInterface::~THostMessageInterface()
{
    Release();
}

void THostMessageInterface::SetupMessageHandlers()
{
    struct Row {
        UINT msg;
        THandler handler;
    };
    const Row rows[] = {
        {WM_CLOSE, &THostMessageInterface::OnClose},
        {HM_EXITITEM, &THostMessageInterface::OnExitItem},
        {HM_SIGNALCLOSE, &THostMessageInterface::OnSignalClose},
        {HM_COMEFORWARD, &THostMessageInterface::OnComeForward},
        {HM_STARTCONTINUE, &THostMessageInterface::OnStartContinue},
        {HM_FRAMECLOSE, &THostMessageInterface::OnFrameClose},
        {HM_FRAMELOADED, &THostMessageInterface::OnFrameLoaded},
        {HM_LIBRARYCHANGE, &THostMessageInterface::OnLibraryChange},
        {HM_LINKSTATE, &THostMessageInterface::OnLinkState},
        {WM_AUTORUNHELLO, &THostMessageInterface::OnAutoRunHello},
        {WM_QUOTEUPDATE, &THostMessageInterface::OnQuoteUpdate},
        {deskapi::VNTR_PROCESSSTATUS, &THostMessageInterface::OnProcessStatus},
    };
    for (const Row& row : rows)
        handlers_.emplace(row.msg, row.handler);
}

bool THostMessageInterface::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    result = 0;
    if (const auto found = handlers_.find(msg); found != handlers_.end()) {
        result = (this->*found->second)(wParam, lParam);
        return true;
    }
    return services_ && services_->Dispatch(msg, wParam, lParam, result);
}

void THostMessageInterface::UtilityTick()
{
    if (services_)
        services_->UtilityTick();
}

void THostMessageInterface::Release()
{
    if (register_) {
        register_(0);
        register_ = nullptr;
    }
    if (FrameHost().PopupOwner && services_ && FrameHost().PopupOwner == services_->PopupOwner())
        FrameHost().PopupOwner = nullptr;
    FrameHost().HotkeyFunction = nullptr;
    services_.reset();
}

// ---- the start-up's messages ----

LRESULT THostMessageInterface::OnClose(WPARAM, LPARAM lParam)
{
    controller_.CloseRequest(lParam);
    return 0;
}

LRESULT THostMessageInterface::OnExitItem(WPARAM, LPARAM lParam)
{
    controller_.ExitItemChosen(lParam);
    return 0;
}

LRESULT THostMessageInterface::OnSignalClose(WPARAM, LPARAM)
{
    controller_.CloseOnSignal();
    return 0;
}

LRESULT THostMessageInterface::OnComeForward(WPARAM, LPARAM)
{
    controller_.ComeForward();
    return 0;
}

LRESULT THostMessageInterface::OnStartContinue(WPARAM, LPARAM)
{
    controller_.StartContinuation();
    return 0;
}

LRESULT THostMessageInterface::OnFrameClose(WPARAM wParam, LPARAM)
{
    if (THostFrames* frames = controller_.Frames())
        FrameCloseRequest(controller_, *frames, reinterpret_cast<TForm*>(wParam));
    return 0;
}

LRESULT THostMessageInterface::OnFrameLoaded(WPARAM, LPARAM)
{
    controller_.FrameReported();
    return 0;
}

LRESULT THostMessageInterface::OnLibraryChange(WPARAM wParam, LPARAM lParam)
{
    if (THostFrames* frames = controller_.Frames())
        frames->SendToFrames(HM_LIBRARYCHANGE, wParam, lParam);
    return 0;
}

LRESULT THostMessageInterface::OnLinkState(WPARAM, LPARAM)
{
    controller_.ShowLinkState();
    return 0;
}

LRESULT THostMessageInterface::OnAutoRunHello(WPARAM wParam, LPARAM)
{
    controller_.AutoRunAnnounced(static_cast<HWND>(wParam));
    return 0;
}

LRESULT THostMessageInterface::OnQuoteUpdate(WPARAM, LPARAM lParam)
{
    controller_.OnQuoteNotice(lParam);
    return 0;
}

LRESULT THostMessageInterface::OnProcessStatus(WPARAM, LPARAM)
{
    // Sign-extended, as modules read it.
    return static_cast<LRESULT>(controller_.ProcessStatus());
}
