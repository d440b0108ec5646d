// Stand-in for TicketPrefs in binding tests: every export of its list, logging its load.
#define VN_STUB_NAME "TicketPrefs"
#define VN_LIST "common/bindings/ticketprefs_exports.def"
#include "common/bindings/tests/libs/stub_common.inc"
