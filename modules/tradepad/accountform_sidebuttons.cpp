// Side, market-price and range-market buttons.
#include "modules/tradepad/accountform.h"

void TTAccountForm::PlaceSideButtons() { }
