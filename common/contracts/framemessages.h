// Messages of the host's MDI frames that come from outside the host or reach module windows:
// what a module (or the host on a module's behalf) asks a frame, and what a frame sends to the
// windows it shows. The requests that DeskApi makes of the host and that the host routes to a
// frame unchanged keep their one name from hostservices.h (VNTR_CHILDSTATUS, VNTR_CHILDFOCUS,
// VNTR_CHILDSIZE, VNTR_SHOWPREVIEW, VNTR_CHANGEVIEW, VNTR_BROADCASTSEND, VNTR_BROADCASTPOST,
// VNTR_ZOOMCHILD, VNTR_POPUPCHILD); a frame relays WM_QUOTEUPDATE (quotenotices.h) to its windows
// and takes part in window links (linkmessages.h).
#pragma once

#include "platform/core/winmessages.h"

inline constexpr UINT FM_ACTIVECHILD = 0x8406; // answers the frame's active child, or 0
inline constexpr UINT FM_RELOADVIEW = 0x8409; // reloads the current view (the host posts it to one frame or all)
inline constexpr UINT FM_STOREVIEW = 0x840E; // lParam a view record: the frame stores its layout into it
inline constexpr UINT FM_CURRENTVIEW = 0x8438; // answers the current view record, or 0
inline constexpr UINT FM_VIEWGROUP = 0x8439; // answers the frame's view-group record, or 0
// To every window of a class (and of the classes derived from it) that a frame shows, on a
// module's VNTR_BROADCASTSEND or VNTR_BROADCASTPOST: the same wParam and lParam.
inline constexpr UINT FM_CLASSNOTICE = 0x87D3;
// A dynamic property, true, on the form that owns the module windows a frame places while it is
// being set up: a window made there is only being laid out, and keeps its once-a-day notices for
// the window the view makes afterwards.
inline constexpr const char* FM_SETUPHOSTPROPERTY = "VantoroSetUpHost";
