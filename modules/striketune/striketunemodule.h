// What lives once per StrikeTune module: the list of open dialogs, the StrikePrefs binding with
// the module's registration, and the single dialog of Execute.
#pragma once

#include <vector>

class TOptSetupForm;
struct TStrikePrefsItem;

extern "C" TOptSetupForm* OptSetupForm;

namespace striketune {

// Attaches the common module state, then loads StrikePrefs from the CommonLib folder and
// registers OnStrikePrefsChanged; only the first call does anything. Undone when the library
// is unloaded.
void Attach();
// Every open dialog in creation order.
std::vector<TOptSetupForm*>& Dialogs();
// StrikePrefs' notice to every open dialog, in list order.
void OnStrikePrefsChanged(TStrikePrefsItem* record, void* user);

} // namespace striketune
