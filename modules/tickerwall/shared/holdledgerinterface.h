// THoldLedgerInterface: the binding of HoldLedger, the reserve library in ChildForms, once per
// module. Its entry points land in module-wide pointers (namespace holdledger) that the position
// boards call, each only when set; without the library every pointer stays null. The library is
// loaded only when its file exists, and its reserve object is made once right after loading.
#pragma once

#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"
#include "common/records/reservesummary.h"

#include "platform/core/wintypes.h"

namespace holdledger {
#define VN_LIST "common/bindings/holdledger_exports.def"
#define VN_EACH VN_DECLARE_POINTER
#include "common/bindings/bound.inc"
#undef VN_EACH
#undef VN_LIST
// Looked up as well although HoldLedger does not export them, so they stay null.
using TUnexportedProc = void (*)();
extern TUnexportedProc RemoveReserveParam;
extern TUnexportedProc SetReservedList;
extern TUnexportedProc SetReserveParam;
} // namespace holdledger

class THoldLedgerInterface {
public:
    static constexpr const char* LibraryFile = "HoldLedger.dll";

    THoldLedgerInterface();
    ~THoldLedgerInterface();
    THoldLedgerInterface(const THoldLedgerInterface&) = delete;
    THoldLedgerInterface& operator=(const THoldLedgerInterface&) = delete;

    HMODULE Handle() const { return FHandle; }

private:
    void Resolve();

    HMODULE FHandle = 0;
};
