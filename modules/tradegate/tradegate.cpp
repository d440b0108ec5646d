// TradeGate's exports: Initialize and Execute over the one order log-in dialog.
#include "modules/tradegate/formloginorder.h"
#include "modules/pricegate/shared/gatemodule.h"
#include "modules/pricegate/shared/loginrules.h"

using TradeGateModule = logingate::TGateModule<TFormLoginOrder>;

VN_MODULE_API void Initialize(TApplication* application)
{
    TradeGateModule::Initialize(application);
}

// Whether the dialog already existed makes no difference here: every call applies the flag read
// from data and returns the dialog, so a second Execute also passes through ExecuteFlag.
VN_MODULE_API TForm* Execute(TComponent*, void*, const char* data, const char*)
{
    bool existed = false;
    TFormLoginOrder* dialog = TradeGateModule::Dialog(existed);
    dialog->ExecuteFlag(logingate::FlagFromParams(data));
    return dialog;
}
