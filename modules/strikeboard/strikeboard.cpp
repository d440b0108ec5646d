// StrikeBoard's exports: the module frame over the option strategy board, nothing else.
#include "common/forms/moduleframeexports.h"
#include "modules/strikeboard/optstrategyquote.h"

VN_MODULE_FRAME(TOptStrategyQuote, _OptStrategyQuote);
