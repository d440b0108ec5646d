// StrikePrefs' library frame: the bindings of DeskApi and PriceLink and the one TStrikePrefs,
// made at the first export call (loading the library does no work) and destroyed when the
// library is unloaded, without a save. Every export answers its empty value without an object.
#include "modules/strikeprefs/strikeprefs.h"

#include "common/base/librarykernel.h"
#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/strikeprefs.h"
#include "platform/core/folders.h"

#include <memory>

// VN_LIST and VN_EACH are what the include below works from; both are undefined right after it so
// that neither reaches the rest of the file.
#define VN_LIST "common/bindings/strikeprefs_exports.def"
#define VN_EACH VN_DECLARE_EXPORT
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST

namespace {

// Passed to TStrikePrefs in place of the link pointer itself. RelationInfo is tested at each call,
// so a link bound late is still used and an unbound one gives "no relation" instead of a call
// through null.
records::TRelInfoRecord* LookUpRelation(const records::TSymbolKey* key)
{
    return pricelink::RelationInfo ? pricelink::RelationInfo(key) : nullptr;
}

// Owns the bindings and the prefs object as one unit, so the kernel has a single thing to make and
// drop.
struct TStrikePrefsLibrary {
    TStrikePrefsLibrary()
    {
        platform = std::make_unique<TVantoroPlatform>();
        quote = std::make_unique<TQuoteInterface>(PlatformFolder(12));
        prefs = std::make_unique<TStrikePrefs>(plat::AppFolder(plat::kFolderSystem),
                                               plat::AppFolder(plat::kFolderConfig), &LookUpRelation);
    }
    ~TStrikePrefsLibrary()
    {
        // Reverse order of construction, so the prefs object goes while both bindings still stand.
        // Keep the member order in step, since it gives the same sequence.
        prefs.reset();
        quote.reset();
        platform.reset();
    }
    TStrikePrefsLibrary(const TStrikePrefsLibrary&) = delete;
    TStrikePrefsLibrary& operator=(const TStrikePrefsLibrary&) = delete;

    std::unique_ptr<TVantoroPlatform> platform;
    std::unique_ptr<TQuoteInterface> quote;
    std::unique_ptr<TStrikePrefs> prefs;
};

TLibraryKernel<TStrikePrefsLibrary> g_library{[] { return std::make_unique<TStrikePrefsLibrary>(); }};

// Null when the kernel hands out no library, which is why each export tests the result before use.
TStrikePrefs* Object()
{
    TStrikePrefsLibrary* library = g_library.Get();
    return library ? library->prefs.get() : nullptr;
}

} // namespace

VN_MODULE_API std::int32_t OpenStrikePrefs(StrikePrefsCallback callback, void* user)
{
    TStrikePrefs* object = Object();
    // -1 stands for both a missing object and a null callback; it cannot be mistaken for a
    // registration, whose numbers start at 0.
    return object && callback ? object->OpenStrikePrefs(callback, user) : -1;
}

VN_MODULE_API void CloseStrikePrefs(StrikePrefsCallback callback)
{
    if (TStrikePrefs* object = Object())
        object->CloseStrikePrefs(callback);
}

VN_MODULE_API void StrikePrefsChanged(TStrikePrefsItem* record)
{
    if (TStrikePrefs* object = Object())
        object->StrikePrefsChanged(record);
}

VN_MODULE_API bool GetStrikePrefsByHandle(records::TRelInfoRecord* handle, TStrikePrefsItem* record)
{
    TStrikePrefs* object = Object();
    return object && object->GetStrikePrefsByHandle(handle, record);
}

// Takes a relation record like GetStrikePrefsByHandle and forwards to that same method, so the two
// exports give the same answer.
VN_MODULE_API bool GetStrikePrefsByRelKey(records::TRelInfoRecord* handle, TStrikePrefsItem* record)
{
    TStrikePrefs* object = Object();
    return object && object->GetStrikePrefsByHandle(handle, record);
}

VN_MODULE_API void SetStrikePrefs(TStrikePrefsItem* record)
{
    if (TStrikePrefs* object = Object())
        object->SetStrikePrefs(record);
}

VN_MODULE_API bool ListConfigItems(StrikePrefsCallback callback, void* user)
{
    TStrikePrefs* object = Object();
    return object && object->ListConfigItems(callback, user);
}

VN_MODULE_API long double CalculatingSV(records::TRelInfoRecord* handle, std::int32_t days, std::int32_t tradeDays)
{
    TStrikePrefs* object = Object();
    return object ? object->CalculatingSV(handle, days, tradeDays) : 0.0L;
}
