// A PriceLink stand-in that lacks OpenAcctInfo, one of the entry points the host requires.
#define STUB_WITHOUT_ACCTINFO
#include "stub_hostquote.cpp"
