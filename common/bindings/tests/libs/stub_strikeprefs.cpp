// Stand-in for StrikePrefs in binding tests: every export of its list, logging its load.
#include "common/contracts/strikeprefs.h"
#define VN_STUB_NAME "StrikePrefs"
#define VN_LIST "common/bindings/strikeprefs_exports.def"
#include "common/bindings/tests/libs/stub_common.inc"
