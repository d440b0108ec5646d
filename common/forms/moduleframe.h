// The module-wide state every module library keeps while it is loaded. The plug-in contract it
// serves (entry points, catalogue entries) is in plugincontract.h, shared with the host.
//
// Module-wide state lives from attach to detach. A module attaches at the first call of any of
// its entry points (the host's first call is Initialize, right after loading) rather than in a
// static constructor, so that loading a library runs no code of ours; it detaches when the
// library is unloaded, or at process exit when it never is (see moduleframeexports.h).
#pragma once

#include "common/contracts/plugincontract.h"

class TApplication;
class TVantoroPlatform;
class TQuoteInterface;
class TOrderInterface;

// ---- module-wide state ----
namespace moduleframe {

// Saves the application object and creates the bindings: platform first (the others take
// their folder from it), then quote, then order. Only the first call does anything.
void Attach();
// Destroys the bindings (quote, order, platform) and puts the saved application object back.
void Detach();
bool Attached();

// The module's application object: the platform's at attach, then whatever Initialize gave.
TApplication* ModuleApplication();
void SetModuleApplication(TApplication* application);

// The bindings made at attach; null before attach and after detach.
TVantoroPlatform* PlatformBinding();
TQuoteInterface* QuoteBinding();
TOrderInterface* OrderBinding();

} // namespace moduleframe
