// Loading and releasing TypeFace, the font set-up service (common/contracts/fontnotices.h), as
// every caller and TypeFace itself do it: the library from the host's CustomLib folder, the font
// form handed back before the library goes.
#pragma once

#include "platform/core/wintypes.h"

#include <string>

class TForm;

// The file TypeFace is loaded from: the CustomLib folder (DeskApi's folder 13) and "TypeFace.dll";
// empty when DeskApi has no folder or the path would pass 260 bytes.
std::string TypeFacePath();
// The library through DeskApi's LoadVNTRLibrary when its file exists; 0 otherwise.
HMODULE LoadTypeFace();
// With a handle: FreeForm(form) when exported, then the library is freed and the handle cleared.
void UnloadTypeFace(HMODULE& handle, TForm** form);
// Takes the form out of TypeFace's list (RemoveMFontFormPtr) and gives true; without that export
// the library is unloaded as above (on a copy of the handle) and the result is false.
bool ReleaseFontForm(HMODULE handle, TForm** form);
