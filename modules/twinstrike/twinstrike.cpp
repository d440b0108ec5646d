// TwinStrike's exports: the double option board made in the form style the host asks for, its
// binary state and the keys passed to the active board.
#include "modules/twinstrike/mdicdbloptform.h"

#include "common/forms/moduleframeexports.h"

namespace {

struct TTwinStrikeFrame {
    static TForm* ChildCreate(TComponent* owner, std::int32_t mode)
    {
        return CreateForm<TMDICDblOptForm>(owner, mode == 1 ? fsMDIChild : fsNormal);
    }
    static void ImportState(TMDICDblOptForm* form, TStream* params) { form->LoadState(params); }
    static void ExportState(TMDICDblOptForm* form, TStream* params) { form->SaveState(params); }
    static void ShortCut(TMDICDblOptForm* form, TWMKey* key, bool* handled) { form->ForwardShortCut(key, handled); }
};

} // namespace

// The board keeps its shared pointer itself; the library offers no Execute.
VN_MODULE_FRAME_ENTRIES(TMDICDblOptForm, _MDICDblOptForm, TTwinStrikeFrame);
