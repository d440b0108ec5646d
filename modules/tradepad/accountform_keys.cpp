// Keyboard handling of the order form.
#include "modules/tradepad/accountform.h"

void TTAccountForm::ShortCutEvent(TWMKey*, bool*) { }
