// StrikeGuide's exports: the module frame over the strategy explanation window, nothing else.
#include "common/forms/moduleframeexports.h"
#include "modules/strikeguide/mdicoptexplain.h"

VN_MODULE_FRAME(TMDICOptExplain, _MDICOptExplain);
