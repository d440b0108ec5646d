// How the rest of the host reaches the frames (the MDI frames and their views), and what the
// frames list asks of the window that owns it. TFramesList implements THostFrames; the host's
// services see it as TFrameServices, the controller and its close as THostFrames. Tests of the
// services implement TFrameServices with small fakes.
#pragma once

#include "platform/core/wintypes.h"

#include <string>

class QAction;
class QWidget;
class TChildFormLib;
class TForm;
class THotkeyPreviewer;
class TSystemParam;

// What the host's services ask of the frames.
class TFrameServices {
public:
    virtual ~TFrameServices() = default;

    // The open frames in list order.
    virtual int FrameCount() const = 0;
    virtual TForm* Frame(int index) const = 0;

    // The frame's current view item (handed to view-changed notices) and view-set name.
    virtual void* CurrentViewItem(TForm* frame) const = 0;
    virtual std::string ViewSetName(TForm* frame) const = 0;
    // Switches the frame to the named view of its view set.
    virtual void SwitchView(TForm* frame, const std::string& viewName) = 0;
    // The control that gets the focus when the frame comes back, or null.
    virtual QWidget* FocusTarget(TForm* frame) const = 0;
    // The frame's own hot-key receiver list.
    virtual THotkeyPreviewer* HotkeyReceivers(TForm* frame) = 0;

    // The frame's band items: -1 when it has no band list; null outside the list.
    virtual int BandItemCount(TForm* frame) const = 0;
    virtual void* BandItem(TForm* frame, int index) const = 0;
    // Sets the shown flag of every band item of that name.
    virtual void ShowBandItems(TForm* frame, const std::string& itemName, bool shown) = 0;

    // Opens a frame with that view set and target name, or shows existing when it is set.
    virtual void OpenFrame(const std::string& viewSetName, const std::string& targetName, TForm* existing) = 0;
    virtual void ReloadFrames() = 0;

    // The view groups.
    virtual int ViewGroupCount() const = 0;
    virtual void* ViewGroup(int index) const = 0;
};

// What the controller asks of the frames: opening them at start, the tray menu's frame commands,
// and saving and deleting them at the close.
class THostFrames : public TFrameServices {
public:
    // Opens the frames of the frame file; every frame opened at start reports back with
    // HM_FRAMELOADED.
    virtual void LoadFrames(bool reload) = 0;
    // Another instance was started: the first frame comes forward, or a default frame opens.
    virtual void BringFirstFrameForward() = 0;
    virtual void OpenDefaultFrame() = 0;
    // Sends a message to every frame, in list order.
    virtual void SendToFrames(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
    // The tray menu opens (the frame items are brought up to date), and its new-frame command.
    virtual void PopupMenu2Popup() = 0;
    virtual void CreateMultiViewClick() = 0;
    // Writes every frame into the frame file.
    virtual void SaveFrames() = 0;
    // Whether a form is one of the host's frame windows.
    virtual bool IsFrame(TForm* form) const = 0;
    // Removes a frame from the list and deletes it.
    virtual void DeleteFrame(TForm* frame) = 0;
    // At the end: every frame deleted, and what the frames side still holds (view groups ...).
    virtual void Release() = 0;
};

// The tray menu's three frame sub-menus (view set-up, group set-up, group display), which hold
// one item per frame.
struct TFrameMenus {
    QAction* ViewSetup = nullptr;
    QAction* GroupSetup = nullptr;
    QAction* GroupDisplay = nullptr;
};

// What the frames list asks of the window that owns it (the host's controller).
class TFramesOwner {
public:
    virtual ~TFramesOwner() = default;

    virtual TSystemParam& Settings() const = 0;
    // The module catalogue; null until the start read it.
    virtual TChildFormLib* Catalogue() const = 0;
    // The host runs normally (the start is complete).
    virtual bool HostRunning() const = 0;
    // The window the list's message boxes belong to.
    virtual HWND OwnerWindow() const = 0;
    // A frame opened at start will report back when it is loaded.
    virtual void FrameToReport() = 0;
    // A frame is being deleted: it is no longer the active or the saved frame.
    virtual void FrameDeleted(TForm* frame) = 0;
    virtual TFrameMenus FrameMenus() const = 0;
};
