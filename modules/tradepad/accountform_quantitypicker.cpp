// The quantity picker and the symbol-list buttons.
#include "modules/tradepad/accountform.h"

void TTAccountForm::ApplySymbolListButtons() { }
