// StrikeGrid's exports: the module frame over the option board container (no Execute is offered
// to the host), nothing else extern "C".
#include "common/forms/moduleframeexports.h"
#include "modules/strikegrid/mdicoptdllform.h"

VN_MODULE_FRAME(TMDICOptDllForm, MDICOptDllForm);
