// The stock panel's sessions and trade methods.
#include "modules/tradepad/accountform.h"

void TTAccountForm::ComboBox002Change(TComponent*) { }

void TTAccountForm::ComboBox003Change(TComponent*) { }
