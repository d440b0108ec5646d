// The window manager's frame around a top-level window, where Qt has no setting for it.
#pragma once

#include "platform/core/export.h"

class QWidget;

namespace plat {

// Takes the resize handle off the window's frame: the strip with grips that some X11 window
// managers draw along the bottom edge (Windows has none). The window keeps its title, buttons
// and border, and stays resizable at its edges. Elsewhere than on X11 nothing happens.
PLAT_API void DropResizeHandle(QWidget* window);

} // namespace plat
