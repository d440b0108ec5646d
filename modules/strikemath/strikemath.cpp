// StrikeMath's exports: the module frame over the option calculator, and nothing else.
#include "common/forms/moduleframeexports.h"
#include "modules/strikemath/mdicoptcal.h"

VN_MODULE_FRAME(TMDICOptCal, MDICOptCal);
