// Messages to the order settings dialog (TicketSetup's "OrderCfgSetup") from the libraries that
// build parts of its pages. The dialog's change notices to the order forms go through BookKeep's
// window as WM_BOOKKEEPSETUP with a TAG_MYCOPYDATA record (ordernotices.h, orderconfig.h).
#pragma once

#include "common/contracts/fontnotices.h" // WM_SETUPFONTCHOICE (1056), from TypeFace's font form
#include "platform/core/winmessages.h"

// The report pop-up's auto-close values changed in the configuration: read them again.
inline constexpr UINT WM_SETUPRELOADAUTOCLOSE = WM_USER + 38; // 1062
// A hosted page changed a setting: Apply becomes available.
inline constexpr UINT WM_SETUPMODIFIED = WM_USER + 40; // 1064
