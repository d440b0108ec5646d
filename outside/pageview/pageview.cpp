// PageView's exports: the module frame over its page window, and nothing else.
#include "common/forms/moduleframeexports.h"
#include "outside/pageview/formbrowser.h"

VN_MODULE_FRAME(pageview::TFormBrowser, FormPageView);
