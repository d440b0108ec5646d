// What the controller needs of the frames list (the MDI frames and pop-up views). The frames
// subsystem provides the real list through CreateHostFrames; until then the host runs with no
// frames at all.
#pragma once

#include "platform/core/wintypes.h"

#include <memory>

class QAction;
class TFormController;

class THostFrames {
public:
    explicit THostFrames(TFormController& controller) : Controller(controller) { }
    virtual ~THostFrames();
    THostFrames(const THostFrames&) = delete;
    THostFrames& operator=(const THostFrames&) = delete;

    // Sets the application's exception handler and input hook.
    virtual void InstallApplicationHooks() { }
    // Opens the frames of the frame file; every new frame counts in PendingFrames and reports
    // back with WM_USER+7.
    virtual void LoadFrames(bool /*reload*/) { }
    virtual void OpenPopupViews() { }
    virtual int Count() const { return 0; }
    // Another instance was started: the first frame comes forward, or a default frame opens.
    virtual void BringFirstFrameForward() { }
    virtual void OpenDefaultFrame() { }
    // Messages the controller passes on to every frame (WM_USER+15).
    virtual void SendToFrames(UINT /*msg*/, WPARAM /*wParam*/, LPARAM /*lParam*/) { }
    // Tray menu commands of the frames.
    virtual void PopupMenu2Popup() { }
    virtual void CreateMultiViewClick() { }
    // At the close: frames and pop-up views saved, frames deleted.
    virtual void SaveAndCloseAll() { }
    // At the end: what the frames side still holds (view groups ...).
    virtual void Release() { }

protected:
    TFormController& Controller;
};

// The frames list the controller uses (framesseam.cpp).
std::unique_ptr<THostFrames> CreateHostFrames(TFormController& controller);
