// The host's service messages: the number each DeskApi export becomes, and the records DeskApi
// builds for the messages that take one. Every message goes to the host's controller window,
// which the host names once with RegisterDeskHost; the host answers them on the GUI thread. The
// requests that concern one frame (0x83F2, 0x8407 to 0x8412) are routed by the host unchanged to
// that frame, which handles them under the same names. Also the application record modules ask
// for and the announcement of the companion programs the host starts.
#pragma once

#include "common/bindings/bindingtypes.h"
#include "common/records/viewrecords.h"
#include "platform/core/winmessages.h"

#include <cstdint>
#include <string>

// The application information record that modules ask the host for with VNTR_APPPROPERTY (nine
// texts in this order).
struct tagApplicationProperty {
    std::string Mutex;
    std::string CompanyID;
    std::string RegistryKey;
    std::string Title;
    std::string Version;
    std::string IconName;
    std::string LogoName;
    std::string RootFolder;
    std::string ProgramFile; // the program's file name without its folder
};

// A program or library the host started from its auto-run list announces its main window with
// this message (wParam: the window) to the host's main window; the host answers with the same
// message (wParam: the host's main window) once it bound the window to its entry.
inline constexpr UINT WM_AUTORUNHELLO = 0x8131;

namespace deskapi {

// Numbers of the host's message interface.
inline constexpr UINT VNTR_RECREATEFRAMES = WM_USER + 3; // RecreateVantoro
inline constexpr UINT VNTR_GETMDIFORM = WM_USER + 8; // GetMDIParent: the frame owning a component
inline constexpr UINT VNTR_GETMDICHILD =
    WM_USER + 9; // GetFocusedChild: the MDI child holding a component (1033 is shared, see WM_OTCBROKERPICKED)
inline constexpr UINT VNTR_APPPROPERTY = 0x83E9; // GetAppProperty
inline constexpr UINT VNTR_PARENTFRAME = 0x83EA; // GetPrimaryKey: the frame holding a control
inline constexpr UINT VNTR_ROOTFOLDER = 0x83EB; // GetAppRootDir
inline constexpr UINT VNTR_FOLDER = 0x83EC; // GetVNTRPath (lParam: folder index)
inline constexpr UINT VNTR_PARAMTEXT = 0x83ED; // GetParamInfo (wParam: text)
inline constexpr UINT VNTR_SYSTEMMENU = 0x83EE; // GetSystemPopupMenu (lParam: 1 or 2)
inline constexpr UINT VNTR_POPUPOWNER = 0x83EF; // GetPopupFormOwner
inline constexpr UINT VNTR_TRAYICON = 0x83F0; // SetTrayIconVisible (lParam: flag)
inline constexpr UINT VNTR_LIBRARYINFO = 0x83F1; // GetLibraryInfo (wParam: class name)
inline constexpr UINT VNTR_CHILDSTATUS = 0x83F2; // GetMDIChildStatus (wParam: form)
inline constexpr UINT VNTR_CATEGORYINFO = 0x83F3; // GetCategoryInfo (wParam: category key)
inline constexpr UINT VNTR_PROCESSSTATUS = 0x83F4; // GetProcessStatus
inline constexpr UINT VNTR_FRAMECOUNT = 0x83F5; // GetMDIFormCount
inline constexpr UINT VNTR_LOADLIBRARY = 0x83F6; // LoadVNTRLibrary (lParam: path)
inline constexpr UINT VNTR_CONTROLHINT = 0x83FD; // PopupHint / CancelHint (lParam: text or 0)
inline constexpr UINT VNTR_CHILDFOCUS = 0x8407; // SetChildFormFocus (lParam 1: send)
inline constexpr UINT VNTR_CHILDSIZE = 0x8408; // ChildFormSize, ChildFormSizeEx (lParam 1: send)
inline constexpr UINT VNTR_SHOWPREVIEW = 0x840C; // ShowPreview (lParam: TPreviewRecord)
inline constexpr UINT VNTR_RUNLIBRARY = 0x840A; // LibraryExecute (wParam owner, lParam lines)
inline constexpr UINT VNTR_RUNFUNCTION = 0x840B; // FunctionExecute (lParam: THostFunctionRecord)
inline constexpr UINT VNTR_CHANGEVIEW = 0x840D; // ChangeView (lParam: view item)
inline constexpr UINT VNTR_BROADCASTSEND = 0x840F; // Broadcasting, mode 1
inline constexpr UINT VNTR_BROADCASTPOST = 0x8410; // Broadcasting, other modes
inline constexpr UINT VNTR_ZOOMCHILD = 0x8411; // ZoomActiveMDIChild (wParam: frame)
inline constexpr UINT VNTR_POPUPCHILD = 0x8412; // PopupActiveMDIChild (wParam: frame)
inline constexpr UINT VNTR_FRAMEPOS = 0x8413; // SetMultiFramePos (wParam frame or 0, lParam 0/1)
inline constexpr UINT VNTR_RELOADFRAMES = 0x8414; // ReloadVantoro
inline constexpr UINT VNTR_SHRINK = 0x8415; // ShrinkApplication
inline constexpr UINT VNTR_RESTORE = 0x8416; // RestoreApplication
inline constexpr UINT VNTR_FRAMESHIDDEN = 0x8417; // AllVantorosWereIconic
inline constexpr UINT VNTR_POPUPSEQUENCE = 0x8418; // PopupFormSequenceChange
inline constexpr UINT VNTR_POPUPNOTICE = 0x842F; // Open/ClosePopupFormNotice
inline constexpr UINT VNTR_VIEWNOTICE = 0x8430; // OpenViewChanged / CloseViewChanged
inline constexpr UINT VNTR_ENUMVIEWS = 0x843A; // EnumMultiView (wParam 1 count, 2 item)
inline constexpr UINT VNTR_ENUMPOPUPS = 0x843B; // EnumPopupForm
inline constexpr UINT VNTR_ENUMLIBRARIES = 0x843C; // EnumChildLibrary
inline constexpr UINT VNTR_ENUMCATEGORIES = 0x843D; // EnumChildCategory
inline constexpr UINT VNTR_ENUMBANDITEMS = 0x843E; // EnumBandItem (lParam: TBandItemQuery)
inline constexpr UINT VNTR_BANDITEMSTATUS = 0x843F; // SetBandItemStatus (lParam: TBandItemStatusRecord)
inline constexpr UINT VNTR_HOTKEYNOTICE = 0x8440; // Open/CloseHotkeyNotice
inline constexpr UINT VNTR_IDLENOTICE = 0x8441; // Open/CloseIdleNotice
inline constexpr UINT VNTR_COLLECTSYMBOL = 0x8443; // CollectSymbol (wParam window, lParam 16-byte request)
inline constexpr UINT VNTR_SPECIFYSYMBOL = 0x8444; // SpecifySymbol (wParam form, lParam request)

// Requests that only DeskApi makes; the host forwards the first two to the frame in wParam as
// the frame's FM_VIEWGROUP and FM_CURRENTVIEW (framemessages.h).
inline constexpr UINT VNTR_FRAMEVIEWGROUP = 0x8450; // GetMultiView (wParam: frame)
inline constexpr UINT VNTR_FRAMEVIEWITEM = 0x8451; // GetNowViewItem (wParam: frame)
inline constexpr UINT VNTR_SETDLLPARENT = 0x8452; // SetDLLParent (wParam child, lParam parent window)
inline constexpr UINT VNTR_CONTROLFONT = 0x8453; // ResetControlFontName (wParam control, lParam font name)

// The names of the view records GetMultiView and GetNowViewItem answer with (the host's view
// group of a frame and the view shown now); empty for none.
inline std::string ViewGroupName(const void* group)
{
    return group ? static_cast<const TMultiViewData*>(group)->Name : std::string();
}
inline std::string ViewItemName(const void* item)
{
    return item ? static_cast<const TViewItemData*>(item)->Name : std::string();
}

// Sent straight to the target window by CustomNotice (wParam value, lParam record); module
// windows take a symbol handed to them this way.
inline constexpr UINT VNTR_CUSTOMNOTICE = 0x87D2;

// Enumeration requests: wParam 1 asks for the count, 2 for the item at the index in lParam.
inline constexpr WPARAM VNTR_ENUMCOUNT = 1;
inline constexpr WPARAM VNTR_ENUMITEM = 2;

// lParam of VNTR_RUNFUNCTION.
struct THostFunctionRecord {
    std::int32_t Function;
    TStrings* Lines;
};
// lParam of VNTR_SHOWPREVIEW: mode, then value.
struct TPreviewRecord {
    std::int32_t Mode;
    std::int32_t Value;
};
// lParam of VNTR_ENUMBANDITEMS.
struct TBandItemQuery {
    std::int32_t Index;
    TComponent* Component;
};
// lParam of VNTR_BANDITEMSTATUS (wParam: the shown flag in bit 0).
struct TBandItemStatusRecord {
    std::int32_t Reserved;
    TComponent* Component;
    const char* ItemName;
};
// lParam of VNTR_HOTKEYNOTICE (wParam: the form); a null lParam ends the registration.
struct THotkeyRegistration {
    std::int32_t Reserved;
    std::int32_t Level;
    THotkeyNoticeProc Proc;
    void* Data;
};
// lParam of VNTR_IDLENOTICE (wParam: the key, which must equal Key); null ends the registration.
struct TIdleRegistration {
    void* Key;
    std::int32_t Seconds;
    TIdleNoticeProc Proc;
    void* Data;
};

} // namespace deskapi
