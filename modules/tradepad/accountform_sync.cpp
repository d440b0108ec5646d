// Link items between the order form and its linked windows.
#include "modules/tradepad/accountform.h"

void TTAccountForm::SymbolChanged() { }
