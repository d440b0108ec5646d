// Stand-in for BookKeep in binding tests: every export of its list, logging its load.
#define VN_STUB_NAME "BookKeep"
#define VN_LIST "common/bindings/bookkeep_exports.def"
#include "common/bindings/tests/libs/stub_common.inc"
