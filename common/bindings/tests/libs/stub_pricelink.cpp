// Stand-in for PriceLink in binding tests: every export of its list, logging its load.
#define VN_STUB_NAME "PriceLink"
#define VN_LIST "common/bindings/pricelink_exports.def"
#include "common/bindings/tests/libs/stub_common.inc"
