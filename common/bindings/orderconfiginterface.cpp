/*
 * Holds TicketPrefs loaded for the life of each wrapper object and turns calls on it into calls
 * through the pointers of namespace ticketprefs. Those pointers and the load count in Table are
 * shared by the module's objects. Each method checks its own pointer first, so a library that
 * lacks one entry point loses just that operation, and the fallback result is chosen method by
 * method.
 */
#include "common/bindings/orderconfiginterface.h"

#include "common/bindings/vantoroplatform.h"
#include "platform/core/library.h"

#define VN_LIST "common/bindings/ticketprefs_exports.def"
namespace ticketprefs {
#include "common/bindings/bindingtable.inc"
} // namespace ticketprefs
#undef VN_LIST

TOrderConfigInterface::TOrderConfigInterface() : FHandle(LoadPlatformLibrary(LibraryFile, false))
{
    if (FHandle) {
        ticketprefs::Table.Loaded();
        ticketprefs::ResolveAll(FHandle);
    }
}

TOrderConfigInterface::~TOrderConfigInterface()
{
    // Only objects that got a handle were counted in Table, so the others must leave the count
    // alone.
    if (!FHandle)
        return;
    ::FreeLibrary(FHandle);
    ticketprefs::Table.Released();
}

// The type is cut to a byte, so 257 would arrive as 1. When the entry point is not bound, *set is
// not written; a caller that reads it afterwards must have initialised it.
std::int32_t TOrderConfigInterface::GetIniFileListPtr(std::int32_t type, TSectionTable** set)
{
    return ticketprefs::GetIniFileListPtr ? ticketprefs::GetIniFileListPtr(static_cast<BYTE>(type), set) : 0;
}

bool TOrderConfigInterface::GetBoolValue(const char* section, const char* key, bool defaultValue, TSectionTable* set)
{
    return ticketprefs::GetKeyValueB ? ticketprefs::GetKeyValueB(section, key, defaultValue, set) : false;
}

// defaultValue is only passed on to the repository. With the entry point unbound a call with
// default 5 answers -1, not 5; GetBoolValue likewise answers false even for a default of true.
std::int32_t TOrderConfigInterface::GetIntValue(const char* section, const char* key, std::int32_t defaultValue,
                                                TSectionTable* set)
{
    return ticketprefs::GetKeyValueC ? ticketprefs::GetKeyValueC(section, key, defaultValue, set) : -1;
}

std::string TOrderConfigInterface::GetTextValue(const char* section, const char* key, const char* defaultValue,
                                                TSectionTable* set)
{
    // Unlike the number and yes/no readers, this one falls back to the caller's default; a null
    // default becomes an empty string, because a std::string must not be built from a null
    // pointer.
    if (!ticketprefs::GetKeyValueA)
        return defaultValue ? defaultValue : "";
    return ticketprefs::GetKeyValueA(section, key, defaultValue, set);
}

bool TOrderConfigInterface::GetSectionValues(const char* section, TStrings* lines, TSectionTable* set)
{
    if (!ticketprefs::GetSectionValues || !lines)
        return false;
    return ticketprefs::GetSectionValues(section, lines, set);
}

void TOrderConfigInterface::SetValueChanged(bool changed)
{
    if (ticketprefs::SetValueChanged)
        ticketprefs::SetValueChanged(changed);
}

KMWCOLOR* TOrderConfigInterface::GetKMWCOLORPtr()
{
    return ticketprefs::GetKMWCOLORPtr ? ticketprefs::GetKMWCOLORPtr() : nullptr;
}

// True means that the entry point was called, not that the value was stored, since no result of
// the write is looked at here. The same holds for the other two writers and for
// AssignDefRepos2UsingRepos. None of them calls SetValueChanged or SaveOrderConfig itself.
bool TOrderConfigInterface::SetTextValue(const char* section, const char* key, const char* value, TSectionTable* set)
{
    if (!ticketprefs::SetKeyValueA)
        return false;
    ticketprefs::SetKeyValueA(section, key, value, set);
    return true;
}

bool TOrderConfigInterface::SetBoolValue(const char* section, const char* key, bool value, TSectionTable* set)
{
    if (!ticketprefs::SetKeyValueB)
        return false;
    ticketprefs::SetKeyValueB(section, key, value, set);
    return true;
}

bool TOrderConfigInterface::SetIntValue(const char* section, const char* key, std::int32_t value, TSectionTable* set)
{
    if (!ticketprefs::SetKeyValueC)
        return false;
    ticketprefs::SetKeyValueC(section, key, value, set);
    return true;
}

bool TOrderConfigInterface::AssignDefRepos2UsingRepos(TSectionTable* source, TSectionTable* destination)
{
    if (!ticketprefs::AssignDefRepos2UsingRepos)
        return false;
    ticketprefs::AssignDefRepos2UsingRepos(source, destination);
    return true;
}

void TOrderConfigInterface::SaveOrderConfig()
{
    if (ticketprefs::vSaveOrderConfig)
        ticketprefs::vSaveOrderConfig();
}
