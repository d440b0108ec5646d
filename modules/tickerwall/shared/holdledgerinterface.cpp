#include "modules/tickerwall/shared/holdledgerinterface.h"

#include "common/bindings/libraryinterface.h"
#include "common/bindings/vantoroplatform.h"

#include "platform/core/library.h"

namespace holdledger {
#define VN_LIST "common/bindings/holdledger_exports.def"
#define VN_EACH VN_DEFINE_POINTER
#include "common/bindings/bound.inc"
#undef VN_EACH
#undef VN_LIST
TUnexportedProc RemoveReserveParam = nullptr;
TUnexportedProc SetReservedList = nullptr;
TUnexportedProc SetReserveParam = nullptr;
} // namespace holdledger

namespace {

void ClearPointers()
{
    using namespace holdledger;
#define VN_LIST "common/bindings/holdledger_exports.def"
#define VN_EACH VN_CLEAR_POINTER
#include "common/bindings/bound.inc"
#undef VN_EACH
#undef VN_LIST
    RemoveReserveParam = nullptr;
    SetReservedList = nullptr;
    SetReserveParam = nullptr;
}

} // namespace

THoldLedgerInterface::THoldLedgerInterface()
{
    const std::string folder = PlatformFolder(14);
    if (!folder.empty() && deskapi::LoadVNTRLibrary) {
        const std::string path = JoinLibraryPath(folder, LibraryFile);
        if (LibraryFileExists(path))
            FHandle = deskapi::LoadVNTRLibrary(path.c_str());
    }
    Resolve();
    // The library's reserve object exists from here on.
    if (FHandle && holdledger::CreateHoldLedgerPtr)
        holdledger::CreateHoldLedgerPtr();
}

THoldLedgerInterface::~THoldLedgerInterface()
{
    ClearPointers();
    if (FHandle) {
        ::FreeLibrary(FHandle);
        FHandle = 0;
    }
}

void THoldLedgerInterface::Resolve()
{
    ClearPointers();
    if (!FHandle)
        return;
    const HMODULE module = FHandle;
    using namespace holdledger;
#define VN_LIST "common/bindings/holdledger_exports.def"
#define VN_EACH VN_RESOLVE_POINTER
#include "common/bindings/bound.inc"
#undef VN_EACH
#undef VN_LIST
    RemoveReserveParam = reinterpret_cast<TUnexportedProc>(::GetProcAddress(module, "RemoveReserveParam"));
    SetReservedList = reinterpret_cast<TUnexportedProc>(::GetProcAddress(module, "SetReservedList"));
    SetReserveParam = reinterpret_cast<TUnexportedProc>(::GetProcAddress(module, "SetReserveParam"));
}
