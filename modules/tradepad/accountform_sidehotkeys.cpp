// Side hot keys of the active tab.
#include "modules/tradepad/accountform.h"

void TTAccountForm::SideHotKey(void*) { }
