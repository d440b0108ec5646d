// The margin trial query.
#include "modules/tradepad/accountform.h"

void TTAccountForm::ShowMarginResult(TMarginQuery*, bool) { }
