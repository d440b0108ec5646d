// Messages to the order settings dialog (TicketSetup's "OrderCfgSetup") from the libraries that
// build parts of its pages. The dialog's change notices to the order forms go through BookKeep's
// window as WM_BOOKKEEPSETUP with a TAG_MYCOPYDATA record (ordernotices.h, orderconfig.h).
#pragma once

#include "platform/core/winmessages.h"

// Sent by TypeFace's font form to its owner when the chosen font changes: wParam non-zero when
// there is something to apply.
inline constexpr UINT WM_SETUPFONTCHOICE = WM_USER + 32; // 1056
// The report pop-up's auto-close values changed in the configuration: read them again.
inline constexpr UINT WM_SETUPRELOADAUTOCLOSE = WM_USER + 38; // 1062
// A hosted page changed a setting: Apply becomes available.
inline constexpr UINT WM_SETUPMODIFIED = WM_USER + 40; // 1064
