// ChordMap's exports: the hot-key set-up dialog for a launch, one shared dialog in run mode 1.
#include "common/base/launchparams.h"
#include "common/bindings/bindingmacros.h"
#include "common/forms/moduleframe.h"
#include "modules/chordmap/chordmapform.h"
#include "platform/core/stringlist.h"

#include <QtCore/QObject>

extern "C" {
__attribute__((visibility("default"))) TChordMapForm* ChordMapForm = nullptr;
}

VN_MODULE_API void Initialize(TApplication*) { }

VN_MODULE_API TForm* Execute(TComponent* owner, void*, const char*, const char* params)
{
    moduleframe::Attach();
    TStringList list;
    SplitParams(params, &list);
    const bool shared = GetParamInt(CL_RUNMODE_INDEX, &list, 1) == 1;
    if (shared && ChordMapForm) {
        ChordMapForm->Show();
        ChordMapForm->raise();
        ChordMapForm->activateWindow();
        return ChordMapForm;
    }
    auto* dialog = CreateForm<TChordMapForm>(owner);
    if (shared) {
        ChordMapForm = dialog;
        QObject::connect(dialog, &QObject::destroyed, [dialog] {
            if (ChordMapForm == dialog)
                ChordMapForm = nullptr;
        });
    }
    // The host's launch shows no form it is handed: the dialog shows itself.
    dialog->Show();
    return dialog;
}
