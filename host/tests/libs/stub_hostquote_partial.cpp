// A PriceLink stand-in without HasSymbols, which the start needs, and without OpenAcctInfo and
// UsedLogView, which it can do without.
#define STUB_PARTIAL
#include "stub_hostquote.cpp"
