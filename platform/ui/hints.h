// The application's hint timing: how long the mouse rests on a control before its hint shows
// (the hint pause) and how long a hint stays before it goes by itself (the hide pause). They
// apply to every control's tool tip once set; until then the toolkit's own timing holds.
#pragma once

#include "platform/core/export.h"

namespace plat {

// GUI thread, with the QApplication made. A negative value keeps that pause as it is.
PLAT_API void SetHintPauses(int hintPauseMs, int hidePauseMs);
PLAT_API int HintPause();
PLAT_API int HintHidePause();

} // namespace plat
