// LivePledge's exports: the module frame over the equity window, and nothing else.
#include "common/forms/moduleframeexports.h"
#include "modules/livepledge/formcommitment.h"

VN_MODULE_FRAME(TFormCommitment, FormCommitment);
