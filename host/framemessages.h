// Message numbers between the frames, the host's main form, the split panel, the set-up window
// and the module windows. The numbers are fixed: modules and DeskApi send them.
#pragma once

#include "platform/core/winmessages.h"

// To a frame.
inline constexpr UINT FM_CLOSEANSWER = WM_USER + 4; // lParam 0 refused, 1 last frame closes
inline constexpr UINT FM_CHILDCLOSED = WM_USER + 5; // posted by the child hook
inline constexpr UINT FM_CLIENTRESIZED = WM_USER + 6; // posted by the client hook
inline constexpr UINT FM_FRAMELOADED = WM_USER + 7; // from the host; relayed back to it
inline constexpr UINT FM_IDENTIFY = WM_USER + 10; // answers the frame
inline constexpr UINT FM_SAVEVIEWFROM = WM_USER + 11; // lParam a view (TChildForms)
inline constexpr UINT FM_CLIENTSIZES = WM_USER + 12; // lParam five 32-bit values
inline constexpr UINT FM_VIEWPROPERTIES = WM_USER + 13; // lParam a view (TChildForms)
inline constexpr UINT FM_LIBRARYCHANGE = WM_USER + 15; // wParam 1 loaded, 2 to be freed
inline constexpr UINT FM_SPLITOPERATION = WM_USER + 19; // from the split panel
inline constexpr UINT FM_SPLITPLACE = WM_USER + 21; // to the split panel
inline constexpr UINT FM_QUOTEUPDATE = 0x82F4;
inline constexpr UINT FM_CHILDSTATUS = 0x83F2;
inline constexpr UINT FM_ACTIVECHILD = 0x8406;
inline constexpr UINT FM_ACTIVATECHILD = 0x8407;
inline constexpr UINT FM_ZOOMCHILD = 0x8408;
inline constexpr UINT FM_RELOADVIEW = 0x8409;
inline constexpr UINT FM_LINKSETUP = 0x840C;
inline constexpr UINT FM_SELECTVIEW = 0x840D;
inline constexpr UINT FM_STOREVIEW = 0x840E;
inline constexpr UINT FM_SENDTOCLASS = 0x840F;
inline constexpr UINT FM_POSTTOCLASS = 0x8410;
inline constexpr UINT FM_TOGGLEZOOM = 0x8411;
inline constexpr UINT FM_DUPLICATECHILD = 0x8412;
inline constexpr UINT FM_CURRENTVIEW = 0x8438;
inline constexpr UINT FM_VIEWGROUP = 0x8439;
inline constexpr UINT FM_LINKPULL = 0x87D0;
inline constexpr UINT FM_LINKRELAY = 0x87D1;
inline constexpr UINT FM_CLASSNOTICE = 0x87D3; // to the windows of a class
inline constexpr UINT FM_RECREATED = 0xB033; // the frame's window was re-created

// From a frame to the host's main form.
inline constexpr UINT HM_FRAMECLOSEREQUEST = WM_USER + 4; // wParam the frame
inline constexpr UINT HM_FRAMELOADED = WM_USER + 7; // wParam the frame
inline constexpr UINT HM_FRAMEMENUCOMMAND = WM_USER + 16; // wParam the frame, lParam the item's Tag
inline constexpr UINT HM_FRAMEACTIVATED = WM_USER + 17; // lParam the active frame or 0
inline constexpr UINT HM_FINDLIBRARY = 0x83F1; // wParam a class name; the catalogue entry
