// Work that waits until a window is on the screen.
#pragma once

#include "platform/core/export.h"

#include <functional>

class QObject;
class QWidget;

namespace plat {

// Calls `then` from the event loop once `window` has painted for the first time, or when the
// window is gone or has not painted within a second (a window that never shows, or hides again,
// keeps nothing waiting). Nothing is called once `context` is gone.
PLAT_API void AfterFirstPaint(QWidget* window, QObject* context, std::function<void()> then);

} // namespace plat
