/*
 * Binds StrikePrefs once for the module and passes its change notices to the dialogs. Attach
 * builds the shared state on its first call and registers the callback; the callback walks the
 * dialog list kept in that state, and the state's destructor cancels the registration before the
 * binding goes.
 */
#include "modules/striketune/striketunemodule.h"

#include "modules/striketune/optsetupform.h"

#include "common/bindings/libraryinterface.h"
#include "common/bindings/strikeprefsinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/forms/moduleframe.h"

#include <memory>

extern "C" {
__attribute__((visibility("default"))) TOptSetupForm* OptSetupForm = nullptr;
}

namespace striketune {

namespace {

// Made after the module frame's bindings, so it goes first when the library is unloaded: the
// registration is closed and StrikePrefs released while DeskApi is still bound.
struct TModuleState {
    std::unique_ptr<TStrikePrefsInterface> prefs;
    std::vector<TOptSetupForm*> dialogs;

    ~TModuleState()
    {
        if (prefs && prefs->Handle() && strikeprefs::CloseStrikePrefs)
            strikeprefs::CloseStrikePrefs(&OnStrikePrefsChanged);
        prefs.reset();
    }
};

TModuleState* g_state = nullptr;

} // namespace

void Attach()
{
    moduleframe::Attach();
    static TModuleState state;
    if (g_state)
        return;
    // Set before the registration, so a notice that arrives during it already finds the list.
    g_state = &state;
    state.prefs = std::make_unique<TStrikePrefsInterface>(
        JoinLibraryPath(PlatformFolder(12), TStrikePrefsInterface::LibraryFile));
    if (state.prefs->Handle() && strikeprefs::OpenStrikePrefs)
        strikeprefs::OpenStrikePrefs(&OnStrikePrefsChanged, nullptr);
}

std::vector<TOptSetupForm*>& Dialogs()
{
    static std::vector<TOptSetupForm*> none;
    return g_state ? g_state->dialogs : none;
}

void OnStrikePrefsChanged(TStrikePrefsItem* record, void*)
{
    // A copy, so a dialog joining or leaving the list while it handles the notice does not
    // invalidate the loop.
    const std::vector<TOptSetupForm*> dialogs = Dialogs();
    for (TOptSetupForm* dialog : dialogs)
        dialog->ProductChanged(record);
}

} // namespace striketune
