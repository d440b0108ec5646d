// What the host's services (message interface, launch runner) ask of the controller. The
// controller adapts itself to it; the frames are reached through TFrameServices
// (host/frames/hostframes.h). Tests implement both with small fakes.
#pragma once

#include "platform/core/wintypes.h"

#include <cstdint>
#include <string>

class TChildFormLib;
class TForm;
struct tagApplicationProperty;

class TControllerServices {
public:
    virtual ~TControllerServices() = default;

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
