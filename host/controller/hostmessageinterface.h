// The controller's window procedure hands every message to this object. It answers the
// messages of the start-up first (come forward, start continuation, frame reports and close
// requests, the library-change relay, link state, quote notices, auto-run announcements, process
// status and the close request), each by its handler in a table, and then the host's services
// (TMessageInterface) over the controller and its frames. It also names the controller to
// DeskApi, which turns the modules' calls into messages to it.
#pragma once

#include "host/catalogue/libraryloader.h"
#include "platform/core/wintypes.h"

#include <memory>
#include <unordered_map>

class TControllerServices;
class TFormController;
class TMessageInterface;

class THostMessageInterface {
public:
    // The controller's frames must exist already; they outlive this object's services.
    explicit THostMessageInterface(TFormController& controller);
    ~THostMessageInterface();
    THostMessageInterface(const THostMessageInterface&) = delete;
    THostMessageInterface& operator=(const THostMessageInterface&) = delete;

    // True when the message was answered (result set); others go to the form's own handling.
    bool Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Every second, after the status part of the utility timer.
    void UtilityTick();
    // At the start of the controller's destruction: DeskApi forgets the controller, then the
    // services go (pop-up windows, hot-key receivers, menu libraries).
    void Release();

    // The services; null once released.
    TMessageInterface* Services() const { return services_.get(); }

private:
    using THandler = LRESULT (THostMessageInterface::*)(WPARAM wParam, LPARAM lParam);
    void SetupMessageHandlers();

    LRESULT OnClose(WPARAM wParam, LPARAM lParam);
    LRESULT OnExitItem(WPARAM wParam, LPARAM lParam);
    LRESULT OnSignalClose(WPARAM wParam, LPARAM lParam);
    LRESULT OnComeForward(WPARAM wParam, LPARAM lParam);
    LRESULT OnStartContinue(WPARAM wParam, LPARAM lParam);
    LRESULT OnFrameClose(WPARAM wParam, LPARAM lParam);
    LRESULT OnFrameLoaded(WPARAM wParam, LPARAM lParam);
    LRESULT OnLibraryChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnLinkState(WPARAM wParam, LPARAM lParam);
    LRESULT OnAutoRunHello(WPARAM wParam, LPARAM lParam);
    LRESULT OnQuoteUpdate(WPARAM wParam, LPARAM lParam);
    LRESULT OnProcessStatus(WPARAM wParam, LPARAM lParam);

    using TRegisterDeskHost = HWND (*)(HWND controller);

    TFormController& controller_;
    std::unordered_map<UINT, THandler> handlers_;
    std::unique_ptr<TControllerServices> host_;
    std::unique_ptr<TMessageInterface> services_;
    THostLibrary deskApi_;
    TRegisterDeskHost register_ = nullptr;
};
