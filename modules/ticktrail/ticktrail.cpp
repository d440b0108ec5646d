// TickTrail's exports: the module frame over the tick window, nothing else.
#include "common/forms/moduleframeexports.h"
#include "modules/ticktrail/tickselfform.h"

VN_MODULE_FRAME(TTickSelfForm, _TickSelfForm);
