// Two handlers of the keyboard and panel-defaults group that the window procedure and the set-up
// notice call. Empty here: that group fills them in and replaces this file.
#include "modules/tradepad/accountform.h"

void TTAccountForm::RangeMarketOrder() { }

void TTAccountForm::ApplyPanelDefaults(TTAccountForm*, bool) { }
