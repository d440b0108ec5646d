// Default order quantities and quantity limits.
#include "modules/tradepad/accountform.h"

void TTAccountForm::SetQuantityLimits() { }

void TTAccountForm::SetDefaultQuantity(TEdit*) { }
