// The order form's module exports: the module frame over the window, and nothing else.
#include "common/forms/moduleframeexports.h"
#include "modules/tradepad/accountform.h"

VN_MODULE_FRAME(TTAccountForm, TAccountForm);
