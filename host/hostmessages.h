// The controller's window procedure hands every message to this object. The base answers the
// messages of the start-up (come forward, start continuation, frame report, link state, quote
// notices, auto-run announcement, process status and the close request); the host's full
// message interface derives from it (CreateHostMessageInterface).
#pragma once

#include "platform/core/wintypes.h"

#include <memory>

class TFormController;

// Messages of the controller.
inline constexpr UINT HM_COMEFORWARD = 0x0400 + 1; // WM_USER+1
inline constexpr UINT HM_STARTCONTINUE = 0x0400 + 2; // WM_USER+2
inline constexpr UINT HM_REBUILDFRAMES = 0x0400 + 3; // WM_USER+3
inline constexpr UINT HM_FRAMECLOSE = 0x0400 + 4; // WM_USER+4
inline constexpr UINT HM_FRAMEREPORT = 0x0400 + 7; // WM_USER+7
inline constexpr UINT HM_FRAMERELAY = 0x0400 + 15; // WM_USER+15
inline constexpr UINT HM_MENUCOMMAND = 0x0400 + 16; // WM_USER+16
inline constexpr UINT HM_LINKSTATE = 0x0400 + 22; // WM_USER+22
inline constexpr UINT HM_AUTORUNHELLO = 0x8131;
inline constexpr UINT HM_QUOTENOTICE = 0x82F4;
inline constexpr UINT HM_PROCESSSTATUS = 0x83F4;

class THostMessageInterface {
public:
    explicit THostMessageInterface(TFormController& controller) : Controller(controller) { }
    virtual ~THostMessageInterface();
    THostMessageInterface(const THostMessageInterface&) = delete;
    THostMessageInterface& operator=(const THostMessageInterface&) = delete;

    // True when the message was answered (result set); others go to the form's own handling.
    virtual bool Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Every second, after the status part of the utility timer.
    virtual void UtilityTick() { }
    // At the start of the controller's destruction: what the services hold (pop-up windows,
    // hot-key receivers, menu libraries).
    virtual void Release() { }

protected:
    TFormController& Controller;
};

// The message interface the controller uses (servicesseam.cpp).
std::unique_ptr<THostMessageInterface> CreateHostMessageInterface(TFormController& controller);
