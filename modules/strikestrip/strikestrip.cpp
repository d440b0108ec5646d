// StrikeStrip's exports: the module frame over the index and futures banner, nothing else.
#include "common/forms/moduleframeexports.h"
#include "modules/strikestrip/mdicoptbanner.h"

VN_MODULE_FRAME(TMDICOptBanner, _MDICOptBanner);
