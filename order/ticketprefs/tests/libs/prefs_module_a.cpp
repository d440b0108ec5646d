// A test module binding TicketPrefs (first of two).
#include "order/ticketprefs/tests/libs/prefs_module.inc"
