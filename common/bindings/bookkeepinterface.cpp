/*
 * Holds BookKeep loaded while a wrapper object lives and sends calls through the pointers of
 * namespace bookkeep, which all objects in the module share. A constructor that gets a handle
 * counts itself in Table and resolves the pointers, and the destructor frees the handle and takes
 * the count back. The calling methods test the pointer, not FHandle, so an object whose own load
 * failed still reaches BookKeep while another holds it.
 */
#include "common/bindings/bookkeepinterface.h"

#include "common/bindings/vantoroplatform.h"
#include "platform/core/library.h"

#define VN_LIST "common/bindings/bookkeep_exports.def"
namespace bookkeep {
#include "common/bindings/bindingtable.inc"
} // namespace bookkeep
#undef VN_LIST

namespace {
// Lets a result type such as "char*" be value-initialised as Value<char*>().
template <typename T>
using Value = T;
} // namespace

TBookKeepInterface::TBookKeepInterface() : FHandle(LoadPlatformLibrary(LibraryFile, false))
{
    if (FHandle) {
        bookkeep::Table.Loaded();
        bookkeep::ResolveAll(FHandle);
    }
}

TBookKeepInterface::TBookKeepInterface(TComponent* form, TApplication* application) : TBookKeepInterface()
{
    // Registers the form with the receiver; without BookKeep there is nobody to register with.
    if (bookkeep::CreateOrdMsgRecvPtr)
        bookkeep::CreateOrdMsgRecvPtr(form, application);
}

TBookKeepInterface::~TBookKeepInterface()
{
    // A failed load was never counted. With one loaded and one failed object the count is 1, and a
    // release for the failed one would bring it to 0 and clear pointers still in use.
    if (!FHandle)
        return;
    ::FreeLibrary(FHandle);
    bookkeep::Table.Released();
}

#define VN_EXPORT VN_IGNORE
#define VN_BIND_ONLY VN_IGNORE
#define VN_EXPORT_ONLY VN_IGNORE
// params and args bring their own parentheses: (int, F, (int a), (a)) becomes a method F(int a)
// that returns bookkeep::F (a). Without the bookkeep:: prefix the method would call itself.
// Value<ret>() also compiles for void.
#define VN_FORWARD(ret, name, params, args)                                                                            \
    ret TBookKeepInterface::name params                                                                                \
    {                                                                                                                  \
        if (!bookkeep::name)                                                                                           \
            return Value<ret>();                                                                                       \
        return bookkeep::name args;                                                                                    \
    }
#include "common/bindings/bookkeep_exports.def"
#undef VN_EXPORT
#undef VN_BIND_ONLY
#undef VN_EXPORT_ONLY
#undef VN_FORWARD

std::string TBookKeepInterface::GetOrderSetupValues(BYTE kind, const char* key)
{
    std::string result;
    if (bookkeep::GetOrderSetupValues)
        bookkeep::GetOrderSetupValues(&result, kind, key);
    return result;
}

TSetupValue TBookKeepInterface::GetOrderSetupData(BYTE kind, BYTE field)
{
    // Starts as std::monostate, the first alternative, and stays so when the entry point is not
    // bound; callers must check the held type, since std::get throws on a mismatch.
    TSetupValue result;
    if (bookkeep::GetOrderSetupData)
        bookkeep::GetOrderSetupData(&result, kind, field);
    return result;
}

TSetupValue TBookKeepInterface::GetOrderSetupParamData(BYTE kind, const char* name)
{
    TSetupValue result;
    if (bookkeep::GetOrderSetupParamData)
        bookkeep::GetOrderSetupParamData(&result, kind, name);
    return result;
}
