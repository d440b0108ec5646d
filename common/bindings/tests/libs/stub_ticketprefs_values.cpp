// Stand-in for TicketPrefs that answers typed look-ups from values a test stores: four
// configuration sets (types 0 to 3), section and key found regardless of letter case, and the
// repository's answers when it is not set up (false, -1). Every look-up is recorded, so a test
// can see which set, section, key and default a reader asked for.
#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/stringlist.h"

#define VN_LIST "common/bindings/ticketprefs_exports.def"
#define VN_EACH VN_DECLARE_EXPORT
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST

struct TSectionTable {
    int Type;
};

namespace {

TSectionTable Sets[4] = {{0}, {1}, {2}, {3}};
bool Ready = true;
std::map<std::string, std::string> Values; // "type|section|key", lower case
std::string LastLookup;
// Every stored key as given (type, section, key, value), in the order first stored.
std::vector<std::tuple<int, std::string, std::string, std::string>> Ordered;

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Slot(int type, const char* section, const char* key)
{
    return std::to_string(type) + "|" + Lower(section ? section : "") + "|" + Lower(key ? key : "");
}

void Record(TSectionTable* set, const char* section, const char* key, std::int32_t defaultValue)
{
    LastLookup = (set ? std::to_string(set->Type) : std::string("-")) + "|" + (section ? section : "") + "|" +
        (key ? key : "") + "|" + std::to_string(defaultValue);
}

// The stored text of a key, or nothing.
const std::string* Stored(TSectionTable* set, const char* section, const char* key)
{
    if (!set)
        return nullptr;
    auto it = Values.find(Slot(set->Type, section, key));
    return it == Values.end() ? nullptr : &it->second;
}

bool ToInt(const std::string& text, std::int32_t& value)
{
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || errno)
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

} // namespace

extern "C" {

std::int32_t GetIniFileListPtr(BYTE table, TSectionTable** handle)
{
    if (!Ready || !handle)
        return 0;
    if (table < 4)
        *handle = &Sets[table];
    return 0;
}

bool GetKeyValueB(const char* section, const char* key, bool defaultValue, TSectionTable* table)
{
    Record(table, section, key, defaultValue ? 1 : 0);
    if (!Ready)
        return false;
    const std::string* text = Stored(table, section, key);
    if (!text)
        return defaultValue;
    std::int32_t value = 0;
    return ToInt(*text, value) && value != 0;
}

std::string GetKeyValueA(const char* section, const char* key, const char* defaultValue, TSectionTable* table)
{
    Record(table, section, key, 0);
    if (!Ready)
        return std::string();
    const std::string* text = Stored(table, section, key);
    return text ? *text : std::string(defaultValue ? defaultValue : "");
}

std::int32_t GetKeyValueC(const char* section, const char* key, std::int32_t defaultValue, TSectionTable* table)
{
    Record(table, section, key, defaultValue);
    if (!Ready)
        return -1;
    const std::string* text = Stored(table, section, key);
    std::int32_t value = defaultValue;
    if (text && !ToInt(*text, value))
        value = defaultValue;
    return value;
}

bool GetSectionValues(const char* section, TStrings* lines, TSectionTable* table)
{
    if (!Ready || !table || !lines)
        return false;
    const std::string wanted = Lower(section ? section : "");
    for (const auto& [type, sect, key, value] : Ordered)
        if (type == table->Type && Lower(sect) == wanted)
            lines->Add(key + "=" + value);
    return true;
}

// ---- test controls ----

__attribute__((visibility("default"))) void PrefsStubReset()
{
    Values.clear();
    Ordered.clear();
    LastLookup.clear();
    Ready = true;
}

__attribute__((visibility("default"))) void PrefsStubSetReady(bool ready)
{
    Ready = ready;
}

__attribute__((visibility("default"))) void PrefsStubSet(std::int32_t type, const char* section, const char* key,
                                                         const char* value)
{
    const std::string text = value ? value : "";
    const std::string slot = Slot(type, section, key);
    bool known = false;
    for (auto& [t, sect, k, v] : Ordered)
        if (Slot(t, sect.c_str(), k.c_str()) == slot) {
            v = text;
            known = true;
        }
    if (!known)
        Ordered.emplace_back(type, section ? section : "", key ? key : "", text);
    Values[slot] = text;
}

// "type|section|key|default" of the last typed look-up ("-" for a null set).
__attribute__((visibility("default"))) const char* PrefsStubLastLookup()
{
    return LastLookup.c_str();
}

} // extern "C"
