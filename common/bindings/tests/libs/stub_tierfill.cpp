// Stand-in for TierFill in binding tests: every export of its list, logging its load.
#define VN_STUB_NAME "TierFill"
#define VN_LIST "common/bindings/tierfill_exports.def"
#include "common/bindings/tests/libs/stub_common.inc"
