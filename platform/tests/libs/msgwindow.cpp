// Test library: a message target whose procedure (and what it holds) is this library's code, as
// a plug-in's windows are; the tests unload the library after destroying the window.
#include "platform/core/messages.h"

#include <memory>

#define MSGWINDOW_EXPORT extern "C" __attribute__((visibility("default")))

// A window that counts its WM_USER messages in *count.
MSGWINDOW_EXPORT HWND msgwindow_create(int* count)
{
    auto held = std::make_shared<int*>(count);
    return plat::CreateMessageTarget([held](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
        if (message == WM_USER)
            ++**held;
        return 0;
    });
}
