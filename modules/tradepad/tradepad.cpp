// TradePad's exports: the module frame over its order window, and nothing else.
#include "common/forms/moduleframeexports.h"
#include "modules/tradepad/accountform.h"

VN_MODULE_FRAME(TTAccountForm, TAccountForm);
