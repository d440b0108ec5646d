// PriceTune's exports: the set-up host window, launched by the host with its keys, and the
// variable holding the module's one window.
#include "modules/pricetune/qsetupform.h"

#include "common/base/launchparams.h"
#include "common/forms/moduleframeexports.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"

VN_MODULE_SHARED_FORM(TQSetupForm, _QSetupForm)

namespace {

struct TPriceTuneFrame {
    // CL_NEWWINDOW other than 0: a window of its own, returned unshown. Otherwise the module's
    // one window, made when missing, else launched again with the keys (its entries built anew)
    // and brought back to its normal state; shown and returned.
    static TForm* Execute(TComponent* owner, void*, const char* data, const char* params)
    {
        TStringList list;
        SplitParams(params, &list);
        if (GetNewWindowParam(&list, 0) != 0)
            return CreateForm<TQSetupForm>(owner, fsNormal, data);
        if (_QSetupForm) {
            _QSetupForm->Relaunch(data);
            _QSetupForm->showNormal();
        } else {
            _QSetupForm = CreateForm<TQSetupForm>(owner, fsNormal, data);
        }
        _QSetupForm->Show();
        return _QSetupForm;
    }

    // The frames' new-window menu opens module windows this way: a window of the view (mode 1)
    // or a free one, with the shipped list file.
    static TForm* ChildCreate(TComponent* owner, std::int32_t mode)
    {
        return CreateForm<TQSetupForm>(owner, mode == 1 ? fsMDIChild : fsNormal, nullptr);
    }
};

} // namespace

VN_MODULE_FRAME_ENTRIES(TQSetupForm, _QSetupForm, TPriceTuneFrame);
