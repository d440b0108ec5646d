// TriggerPad's exports: the three entry points of the alert-order contract
// (common/bindings/triggerorder_exports.def) and the form pointer _OrderAlertForm
// (orderalertform.h), and nothing else extern "C".
#include "modules/triggerpad/triggerpadlibrary.h"

#include "common/bindings/bindingmacros.h"
#include "common/records/quoterecords.h"

VN_MODULE_API bool PreOrderExecute(TComponent* owner, records::TQuoteSymbolRecord* symbol,
                                   records::TriggerOrderRequest* request, std::intptr_t ownerValue)
{
    return triggerpad::PreOrderExecute(owner, symbol, request, ownerValue);
}

VN_MODULE_API bool TriggerListExecute(records::AccountHeader* header, records::TOrderRecord* order)
{
    return triggerpad::TriggerListExecute(header, order);
}

VN_MODULE_API bool CloseTriggerListForm()
{
    return triggerpad::CloseTriggerListForm();
}
