// PriceGate's exports: Initialize and Execute over the one quote log-in dialog.
#include "modules/pricegate/formloginquote.h"
#include "modules/pricegate/shared/gatemodule.h"
#include "modules/pricegate/shared/loginrules.h"

using PriceGateModule = logingate::TGateModule<TFormLoginQuote>;

VN_MODULE_API void Initialize(TApplication* application)
{
    PriceGateModule::Initialize(application);
}

VN_MODULE_API TForm* Execute(TComponent*, void* caller, const char* data, const char*)
{
    bool existed = false;
    TFormLoginQuote* dialog = PriceGateModule::Dialog(existed);
    // The caller centres the dialog only once the dialog existed before this call.
    dialog->SetCaller(existed ? static_cast<QWidget*>(static_cast<TForm*>(caller)) : nullptr);
    dialog->ExecuteFlag(logingate::FlagFromParams(data));
    return dialog;
}
