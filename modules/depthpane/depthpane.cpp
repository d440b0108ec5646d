// DepthPane's exports: the module frame over the best bids and asks window, nothing else.
#include "common/forms/moduleframeexports.h"
#include "modules/depthpane/otherquoteform.h"

VN_MODULE_FRAME(TOtherQuoteForm, _OtherQuoteForm);
