// Complex option strategies and their product lists.
#include "modules/tradepad/accountform.h"

#include "common/orders/orderexch.h"
#include "common/records/orderrecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"

void TTAccountForm::ComboBox500Change(TComponent*) { }

void TTAccountForm::ComboBox501Change(TComponent*) { }
