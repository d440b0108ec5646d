// The sample module's exports: the module frame over its window, and nothing else.
#include "common/forms/moduleframeexports.h"
#include "modules/sample/sampleform.h"

VN_MODULE_FRAME(TSampleForm, SampleForm);
