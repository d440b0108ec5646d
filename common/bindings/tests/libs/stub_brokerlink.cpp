// Stand-in for BrokerLink in binding tests: every export of its list, logging its load.
#define VN_STUB_NAME "BrokerLink"
#define VN_LIST "common/bindings/brokerlink_exports.def"
#include "common/bindings/tests/libs/stub_common.inc"
