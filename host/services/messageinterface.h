// The host's message interface: every service message that modules, the frames and DeskApi send
// to the controller's window, with the rules that find the frame a message concerns. Each
// message has its handler in a table (SetupMessageHandlers). The start-up's own messages (come
// forward, start continuation, frame reports and close requests, link state, quote notices,
// auto-run announcements, process status) stay with the controller.
#pragma once

#include "platform/core/winmessages.h"

#include <memory>
#include <string>
#include <unordered_map>

class TComponent;
class TComponentWatch;
class TControllerServices;
class TDialogBox;
class TForm;
class TFrameServices;
class TNoticeList;
class TPalvenorHint;
class THostNotices;
class THotkeyList;
class TLaunchRunner;

// Frame look-up rules.
TForm* FindOwnerFrame(TComponent* component);
TForm* FindOwnerChild(TComponent* component);
TForm* FindParentFrame(TComponent* control);

// The folder of a folder number under root (no trailing delimiter); empty for unknown numbers.
std::string FolderOfIndex(const std::string& root, int index);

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
    TPalvenorHint* Hint() const { return FHint.get(); }
    TNoticeList& NoticeList() const { return *FNoticeList; }
    const std::string& PathText() const { return FPathText; }
    const std::string& ParamText() const { return FParamText; }

private:
    using THandler = LRESULT (TMessageInterface::*)(UINT msg, WPARAM wParam, LPARAM lParam);
    void SetupMessageHandlers();

    // ---- where a component lives ----
    LRESULT OnOwnerFrame(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnOwnerChild(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnParentFrame(UINT msg, WPARAM wParam, LPARAM lParam);
    // ---- the controller's state and texts ----
    LRESULT OnActiveFrame(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnAppProperty(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnRootFolder(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnFolder(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnParamText(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnSystemMenu(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnTrayIcon(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnFramesHidden(UINT msg, WPARAM wParam, LPARAM lParam);
    // ---- the module catalogue ----
    LRESULT OnLibraryInfo(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnCategoryInfo(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnEnumLibraries(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnEnumCategories(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnLoadLibrary(UINT msg, WPARAM wParam, LPARAM lParam);
    // ---- launching ----
    LRESULT OnMenuCommand(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnRunLibrary(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnRunFunction(UINT msg, WPARAM wParam, LPARAM lParam);
    // ---- the frames ----
    LRESULT OnFrameCount(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnChildStatus(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnToOwnerWindow(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnReloadView(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnShowPreview(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnToFrameOfComponent(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnSendToFrames(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnPostToFrames(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnPostToFrame(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnFramePosition(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnReloadFrames(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnShrink(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnRestore(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnEnumViews(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnEnumBandItems(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnBandItemStatus(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnFrameViewRecord(UINT msg, WPARAM wParam, LPARAM lParam);
    // ---- pop-up windows and notices ----
    LRESULT OnPopupOwner(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnPopupChanged(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnPopupSequence(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnEnumPopups(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnPopupNotice(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnViewNotice(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnHotkeyNotice(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleNotice(UINT msg, WPARAM wParam, LPARAM lParam);
    // ---- windows and controls of modules ----
    LRESULT OnControlHint(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnSetLibraryParent(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnControlFont(UINT msg, WPARAM wParam, LPARAM lParam);
    // ---- dialog libraries ----
    LRESULT OnCollectSymbol(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnSpecifySymbol(UINT msg, WPARAM wParam, LPARAM lParam);
    // ---- window links ----
    LRESULT OnLinkPull(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT OnLinkRelay(UINT msg, WPARAM wParam, LPARAM lParam);

    bool IsFrame(const TComponent* component) const;
    TForm* AsFrame(WPARAM wParam) const;

    TControllerServices& FController;
    TFrameServices& FFrames;
    std::unordered_map<UINT, THandler> FHandlers;
    std::unique_ptr<THostNotices> FNotices;
    std::unique_ptr<TLaunchRunner> FRunner;
    std::unique_ptr<TDialogBox> FDialogs;
    std::unique_ptr<THotkeyList> FHotkeys;
    std::unique_ptr<TPalvenorHint> FHint;
    std::unique_ptr<TNoticeList> FNoticeList;
    std::string FRootText;
    std::string FPathText;
    std::string FParamText = "VantoroParam";
};

// The services of the running host; null outside the controller's life.
TMessageInterface* HostServices();
