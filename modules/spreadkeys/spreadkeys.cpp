// SpreadKeys' exports: the module frame over the strategy buttons, and nothing else.
#include "common/forms/moduleframeexports.h"
#include "modules/spreadkeys/mdicspreadkeys.h"

VN_MODULE_FRAME(TMDICSpreadKeys, _MDICSpreadKeys);
