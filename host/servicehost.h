// What the host's services (message interface, launch runner) ask of the controller and of the
// frames. The controller side is adapted from TFormController; the frames subsystem implements
// TFrameServices over its frames list. Tests implement both with small fakes.
#pragma once

#include "platform/core/wintypes.h"

#include <cstdint>
#include <string>

class QWidget;
class TChildFormLib;
class TComponent;
class TForm;
class THotkeyPreviewer;
struct tagApplicationProperty;

class TControllerServices {
public:
    virtual ~TControllerServices();

    virtual HWND ControllerHandle() const = 0;
    // The root folder as determined at start, without a trailing delimiter.
    virtual std::string RootFolder() const = 0;
    virtual const tagApplicationProperty& AppProperty() const = 0;
    virtual TChildFormLib* Catalogue() const = 0;
    // The tray icon's left (1) and right (2) menu; null for others.
    virtual void* PopupMenu(int which) const = 0;
    virtual void SetTrayIconVisible(bool visible) = 0;
    virtual bool SymbolsReady() const = 0;
    // [PopupWindow] SuperiorLimit and ClosePopupWindow.
    virtual int SuperiorLimit() const = 0;
    virtual bool ClosePopupWindow() const = 0;
    // Host function 1: the speed dialog for the SpeedMode setting.
    virtual void ShowSpeedDialog() = 0;

    // Controller state shared with the start-up and the shutdown.
    virtual bool FramesHidden() const = 0;
    virtual void SetFramesHidden(bool hidden) = 0;
    virtual TForm* ActiveFrame() const = 0;
    virtual void SetActiveFrame(TForm* frame) = 0;
    virtual TForm* SavedFrame() const = 0;
    virtual void SetSavedFrame(TForm* frame) = 0;
    // Seconds without input; the input hook resets it, the idle tick counts it.
    virtual std::int32_t& IdleSeconds() = 0;
};

class TFrameServices {
public:
    virtual ~TFrameServices();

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

    // The speed dialog (made once), shown for the controller's SpeedMode setting.
    virtual void ShowSpeedDialog(std::int32_t* speedMode) = 0;
};
