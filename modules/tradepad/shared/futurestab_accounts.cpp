// What the order form's accounts ask of the futures tab: the contracts its boxes resolved to,
// forgotten with the order link's records.
#include "modules/tradepad/shared/futurestab.h"

#include "platform/ui/combobox.h"

void TFuturesTab::ForgetContractRecords()
{
    for (TComboBox* combo : {form_.ComboBox102, form_.ComboBox102B})
        combo->SetTag(0);
}
