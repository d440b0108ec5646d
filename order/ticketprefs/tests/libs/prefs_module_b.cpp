// A test module binding TicketPrefs (second of two).
#include "order/ticketprefs/tests/libs/prefs_module.inc"
