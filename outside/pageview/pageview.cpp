// PageView's exports: the module frame over its page window, and nothing else.
#include "common/forms/moduleframeexports.h"
#include "outside/pageview/formpageview.h"

VN_MODULE_FRAME(TFormPageView, FormPageView);
