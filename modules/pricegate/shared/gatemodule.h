// The module state both log-in gates keep: their one dialog and the language binding, made on
// the first Execute and freed, in that order, before the module's bindings when the host unloads
// the library, since the dialog's code goes with the library (at the process's end the dialog is
// left to it).
#pragma once

#include "common/bindings/tongueboxinterface.h"
#include "common/forms/moduleframe.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/ui/application.h"

#include <QtCore/QPointer>

#include <memory>

namespace logingate {

template <class TDialog>
class TGateModule {
public:
    static void Initialize(TApplication* application)
    {
        Attach();
        if (application)
            moduleframe::SetModuleApplication(application);
    }
    // The dialog, made when there is none yet; existed says whether it was there before.
    static TDialog* Dialog(bool& existed)
    {
        Attach();
        State& s = Get();
        if (!s.tongue)
            s.tongue = std::make_unique<TTongueBoxInterface>(plat::AppFolder(12));
        existed = s.dialog != nullptr;
        if (!s.dialog)
            s.dialog = new TDialog(moduleframe::ModuleApplication());
        return s.dialog;
    }

private:
    struct State {
        QPointer<TDialog> dialog;
        std::unique_ptr<TTongueBoxInterface> tongue;
    };
    static State& Get()
    {
        static State state;
        return state;
    }
    // Made right after the module attached, so it goes before the module's bindings.
    struct TUnloadHook {
        ~TUnloadHook()
        {
            State& s = Get();
            // Only when the host unloads the library: at the process's end (exit() from the
            // window system's lost connection, too) the windows can no longer be freed, and the
            // memory goes with the process.
            if (s.dialog && plat::UnloadingLibrary())
                s.dialog->Free();
            s.tongue.reset();
        }
    };
    static void Attach()
    {
        Get(); // the state is made before the hook, so it outlives it
        moduleframe::Attach();
        static TUnloadHook hook;
    }
};

} // namespace logingate
