// Messages between the host's own windows (the controller, the frames, the split panel and the
// set-up window) that no library outside the host sends. The numbers are the host's own: a
// message that passes between the controller and a frame in both directions (a request and its
// answer, or a notice the controller relays) has one name. What modules and DeskApi send is in
// common/contracts/.
#pragma once

#include "platform/core/winmessages.h"

// To the controller.
inline constexpr UINT HM_COMEFORWARD = WM_USER + 1; // another instance was started
inline constexpr UINT HM_STARTCONTINUE = WM_USER + 2; // the start continues (symbols ready)
// From the pop-up owner: wParam the window, lParam 0 joined, 1 left, 2 moved.
inline constexpr UINT HM_POPUPNOTICE = WM_USER + 14;
// wParam the owner (a frame or the controller), lParam a menu command record.
inline constexpr UINT HM_MENUCOMMAND = WM_USER + 16;
inline constexpr UINT HM_ACTIVEFRAME = WM_USER + 17; // from a frame on activation: lParam the active frame or 0
inline constexpr UINT HM_LINKSTATE = WM_USER + 22; // a server link reported its state
// SIGTERM or SIGINT arrived: the close runs without a question once nothing asks any more.
inline constexpr UINT HM_SIGNALCLOSE = WM_USER + 30;
// The tray menu's exit item, chosen while the start is still opening frames (lParam 1: no
// question).
inline constexpr UINT HM_EXITITEM = WM_USER + 31;

// Between the controller and a frame, both ways.
// A frame asks to close (to the controller, wParam the frame); the answer (to the frame) is
// lParam 0 refused, 1 the last frame closes with the program.
inline constexpr UINT HM_FRAMECLOSE = WM_USER + 4;
// A frame opened at start is loaded: the controller posts it to the frame, which posts it back
// (wParam the frame).
inline constexpr UINT HM_FRAMELOADED = WM_USER + 7;
// A module library was loaded (wParam 1) or is about to be freed (wParam 2), lParam its catalogue
// entry: the library viewer sends it to the controller, which sends it on to every frame.
inline constexpr UINT HM_LIBRARYCHANGE = WM_USER + 15;

// To a frame.
inline constexpr UINT FM_CHILDCLOSED = WM_USER + 5; // posted by the child hook
inline constexpr UINT FM_CLIENTRESIZED = WM_USER + 6; // posted by the client hook
inline constexpr UINT FM_IDENTIFY = WM_USER + 10; // answers the frame
inline constexpr UINT FM_SAVEVIEWFROM = WM_USER + 11; // lParam a view (TChildForms)
inline constexpr UINT FM_CLIENTSIZES = WM_USER + 12; // lParam five 32-bit values
inline constexpr UINT FM_VIEWPROPERTIES = WM_USER + 13; // lParam a view (TChildForms)
inline constexpr UINT FM_SPLITOPERATION = WM_USER + 19; // from the split panel
inline constexpr UINT FM_SPLITPLACE = WM_USER + 21; // to the split panel
// From an owner panel to the split panel: released a click (wParam the panel); the mouse
// entered it (answer: the split panel's operation).
inline constexpr UINT SP_PANELCLICK = WM_USER + 18;
inline constexpr UINT SP_PANELMODE = WM_USER + 20;
inline constexpr UINT FM_RECREATED = 0xB033; // the frame's window was re-created
