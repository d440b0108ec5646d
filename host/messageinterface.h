// The host's message interface: every service message that modules, the frames and DeskApi send
// to the controller's window, with the rules that find the frame a message concerns. The
// start-up's own messages (come forward, start continuation, frame reports and close requests,
// link state, quote notices, auto-run announcements, process status) stay with the controller.
#pragma once

#include "host/hostmessages.h"
#include "host/servicehost.h"
#include "platform/core/winmessages.h"

#include <memory>
#include <string>

class TComponent;
class TDialogBox;
class TForm;
class THintWindow;
class THostNotices;
class THotkeyList;
class TLaunchRunner;
class TComponentWatch;

// Frame look-up rules.
TForm* FindOwnerFrame(TComponent* component);
TForm* FindOwnerChild(TComponent* component);
TForm* FindParentFrame(TComponent* control);

// The folder of a folder number under root (no trailing delimiter); empty for unknown numbers.
std::string FolderOfIndex(const std::string& root, int index);

// Service messages only DeskApi sends, forwarded to the frame in wParam as the frame's own.
inline constexpr UINT VNTR_FRAMEVIEWGROUP_FRAME = 0x8439;
inline constexpr UINT VNTR_FRAMEVIEWITEM_FRAME = 0x8438;
inline constexpr UINT HM_POPUPNOTICE = WM_USER + 14;
inline constexpr UINT HM_ACTIVEFRAME = WM_USER + 17;

// Every message parameter that names a component (a form, a control) carries a TComponent*, as
// DeskApi sends it; answers that name a frame or a form carry a TForm*, and so does every form
// the host hands on to a frame (0x83F2, 0x8407, 0x8408, 0x840D, 0x840E).
class TMessageInterface {
public:
    TMessageInterface(TControllerServices& controller, TFrameServices& frames);
    ~TMessageInterface();
    TMessageInterface(const TMessageInterface&) = delete;
    TMessageInterface& operator=(const TMessageInterface&) = delete;

    // True when the message is one of the service messages (result set).
    bool Dispatch(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The services' part of the one-second utility timer: the idle tick and the pop-up watch.
    void UtilityTick();
    // At the controller's end: pop-up windows, then the libraries that made them.
    void Release();

    THostNotices& Notices() const { return *FNotices; }
    TLaunchRunner* Runner() const { return FRunner.get(); }
    TComponentWatch* PopupOwner() const;
    TDialogBox& Dialogs() const { return *FDialogs; }
    THotkeyList& Hotkeys() const { return *FHotkeys; }
    const std::string& PathText() const { return FPathText; }
    const std::string& ParamText() const { return FParamText; }

private:
    LRESULT ChildStatus(TComponent* component, LPARAM lParam);
    LRESULT SendToFrameOf(UINT msg, TComponent* component, LPARAM lParam);
    void FramePosition(WPARAM wParam, LPARAM lParam);
    void Shrink();
    void Restore();
    void ControlHint(TComponent* control, const char* text);
    bool IsFrame(const TComponent* component) const;
    TForm* AsFrame(WPARAM wParam) const;

    TControllerServices& FController;
    TFrameServices& FFrames;
    std::unique_ptr<THostNotices> FNotices;
    std::unique_ptr<TLaunchRunner> FRunner;
    std::unique_ptr<TDialogBox> FDialogs;
    std::unique_ptr<THotkeyList> FHotkeys;
    std::unique_ptr<THintWindow> FHint;
    std::string FRootText;
    std::string FPathText;
    std::string FParamText = "VantoroParam";
};

// The message interface the controller runs: the start-up's messages first, then the services.
// The frames list becomes the services' frames when it implements TFrameServices.
std::unique_ptr<THostMessageInterface> CreateServiceMessageInterface(TFormController& controller);
// The services of the running host; null outside the controller's life.
TMessageInterface* HostServices();
