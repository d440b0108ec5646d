// Binding of TicketPrefs, the order configuration repository, loaded through the host from
// the CommonLib folder.
#pragma once

#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"
#include "common/bindings/libraryinterface.h"

namespace ticketprefs {
#define VN_LIST "common/bindings/ticketprefs_exports.def"
#define VN_EACH VN_DECLARE_POINTER
#include "common/bindings/bound.inc"
#undef VN_EACH
#undef VN_LIST
} // namespace ticketprefs

class TOrderConfigInterface {
public:
    static constexpr const char* LibraryFile = "TicketPrefs.dll";

    TOrderConfigInterface();
    ~TOrderConfigInterface();

    TOrderConfigInterface(const TOrderConfigInterface&) = delete;
    TOrderConfigInterface& operator=(const TOrderConfigInterface&) = delete;

    HMODULE Handle() const { return FHandle; }

    // Forwarders; without the entry point they answer as the repository does when it is not
    // set up (0, false, -1, null).
    std::int32_t GetIniFileListPtr(std::int32_t type, TSectionTable** set);
    bool GetBoolValue(const char* section, const char* key, bool defaultValue, TSectionTable* set);
    std::int32_t GetIntValue(const char* section, const char* key, std::int32_t defaultValue, TSectionTable* set);
    // A text key; without the entry point the default.
    std::string GetTextValue(const char* section, const char* key, const char* defaultValue, TSectionTable* set);
    // The name=value lines of a section into lines; false (lines untouched) without the entry point.
    bool GetSectionValues(const char* section, TStrings* lines, TSectionTable* set);
    void SetValueChanged(bool changed);
    KMWCOLOR* GetKMWCOLORPtr();
    // Writers of one key into a table; false without the entry point.
    bool SetTextValue(const char* section, const char* key, const char* value, TSectionTable* set);
    bool SetBoolValue(const char* section, const char* key, bool value, TSectionTable* set);
    bool SetIntValue(const char* section, const char* key, std::int32_t value, TSectionTable* set);
    // Every section of source replaces the same section of destination (the default table into
    // the user's); false without the entry point.
    bool AssignDefRepos2UsingRepos(TSectionTable* source, TSectionTable* destination);
    // Writes the order configuration when it is marked changed (vSaveOrderConfig).
    void SaveOrderConfig();

private:
    HMODULE FHandle = 0;
};
