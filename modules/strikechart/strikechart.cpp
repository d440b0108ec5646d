// StrikeChart's exports: the module frame over the option chart, nothing else.
#include "common/forms/moduleframeexports.h"
#include "modules/strikechart/mdicoptchart.h"

VN_MODULE_FRAME(TMDICOptChart, _MDICOptChart);
