// Message boxes: MessageBox with the Windows flags and results, texts in UTF-8. Every open box
// stands in a registry that code can enumerate, close with a result or raise (so a dropped link
// can take down the boxes it raised). An installed answerer replies instead of the user; tests
// install one so that no test ever waits on a modal box.
#pragma once

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

#include <functional>
#include <string>
#include <vector>

// Buttons.
inline constexpr UINT MB_OK = 0x00000000;
inline constexpr UINT MB_OKCANCEL = 0x00000001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x00000002;
inline constexpr UINT MB_YESNOCANCEL = 0x00000003;
inline constexpr UINT MB_YESNO = 0x00000004;
inline constexpr UINT MB_RETRYCANCEL = 0x00000005;
inline constexpr UINT MB_CANCELTRYCONTINUE = 0x00000006;
inline constexpr UINT MB_TYPEMASK = 0x0000000F;
// Icons.
inline constexpr UINT MB_ICONHAND = 0x00000010;
inline constexpr UINT MB_ICONQUESTION = 0x00000020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
inline constexpr UINT MB_ICONASTERISK = 0x00000040;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0x000000F0;
// Default button.
inline constexpr UINT MB_DEFBUTTON1 = 0x00000000;
inline constexpr UINT MB_DEFBUTTON2 = 0x00000100;
inline constexpr UINT MB_DEFBUTTON3 = 0x00000200;
inline constexpr UINT MB_DEFBUTTON4 = 0x00000300;
inline constexpr UINT MB_DEFMASK = 0x00000F00;
// Modality and placement.
inline constexpr UINT MB_APPLMODAL = 0x00000000;
inline constexpr UINT MB_SYSTEMMODAL = 0x00001000;
inline constexpr UINT MB_TASKMODAL = 0x00002000;
inline constexpr UINT MB_HELP = 0x00004000;
inline constexpr UINT MB_SETFOREGROUND = 0x00010000;
inline constexpr UINT MB_TOPMOST = 0x00040000;
inline constexpr UINT MB_RIGHT = 0x00080000;

// Results.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;
inline constexpr int IDTRYAGAIN = 10;
inline constexpr int IDCONTINUE = 11;

// Shows a modal box and returns the button chosen. owner is a form's or the application's
// handle (0 for none). From a worker thread the box is shown on the GUI thread and the caller
// waits. 0 when no GUI exists.
PLAT_API int MessageBox(HWND owner, const char* text, const char* caption, UINT flags);

namespace plat {

struct MessageBoxInfo {
    int id = 0; // registry id, unique for the process
    HWND owner = 0;
    std::string text;
    std::string caption;
    UINT flags = 0;
};

// The text of a button (IDOK ...) in every box shown from now on; an empty text puts back the
// default (the buttons of a Traditional Chinese desktop). GUI thread.
PLAT_API void SetMessageBoxButtonText(int id, const std::string& text);

// Replies for the user: returns the result to give (IDOK ...), or 0 to show the box after all.
using MessageBoxAnswerer = std::function<int(const MessageBoxInfo&)>;
// Installs an answerer (an empty one shows boxes again); returns the previous one. GUI thread.
PLAT_API MessageBoxAnswerer SetMessageBoxAnswerer(MessageBoxAnswerer answerer);

// The boxes open now, oldest first.
PLAT_API std::vector<MessageBoxInfo> OpenMessageBoxes();
// Ends an open box as if result had been chosen; false when no such box is open.
PLAT_API bool CloseMessageBox(int id, int result);
// Ends every open box of an owner (owner 0: every box) with result; returns how many.
PLAT_API int CloseMessageBoxes(HWND owner, int result);
// Brings an open box to the front and activates it; false when no such box is open.
PLAT_API bool RaiseMessageBox(int id);

// The buttons a flag set shows, in order, and the one that is default (MB_DEFBUTTONn beyond
// the last button picks the first).
PLAT_API std::vector<int> MessageBoxButtons(UINT flags);
PLAT_API int MessageBoxDefaultButton(UINT flags);
// What closing the box without a button gives (Esc or the close box): IDCANCEL when there is
// a Cancel button, IDOK for an OK-only box, 0 when the box cannot be closed that way.
PLAT_API int MessageBoxCloseResult(UINT flags);

} // namespace plat
