// A stand-in for the reserve library HoldLedger: it only says when its reserve object is made,
// so the quote board's tests can count the calls per load of the module.
#include "platform/core/debugoutput.h"

extern "C" __attribute__((visibility("default"))) void* CreateHoldLedgerPtr()
{
    static int object = 0;
    OutputDebugString("<HoldLedgerStandIn><CreateHoldLedgerPtr>");
    return &object;
}

extern "C" __attribute__((visibility("default"))) bool ReservesNotify(unsigned char)
{
    return true;
}
