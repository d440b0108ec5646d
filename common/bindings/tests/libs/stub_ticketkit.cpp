// Stand-in for TicketKit in binding tests: every export of its list, logging its load.
#define VN_STUB_NAME "TicketKit"
#define VN_LIST "common/bindings/ticketkit_exports.def"
#include "common/bindings/tests/libs/stub_common.inc"
