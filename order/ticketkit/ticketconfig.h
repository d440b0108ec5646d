// The order configuration keys the ticket library's change forms read by name, through
// TicketPrefs' first configuration set; without TicketPrefs each answers its default.
#pragma once

#include "common/bindings/orderconfiginterface.h"

#include <cstdint>

namespace ticketkit {

// The first configuration set, or null without TicketPrefs.
inline TSectionTable* FirstConfigSet(TOrderConfigInterface& config)
{
    TSectionTable* set = nullptr;
    config.GetIniFileListPtr(1, &set);
    return set;
}

inline std::int32_t ConfigInt(const char* section, const char* key, std::int32_t defaultValue)
{
    TOrderConfigInterface config;
    TSectionTable* set = FirstConfigSet(config);
    return set ? config.GetIntValue(section, key, defaultValue, set) : defaultValue;
}

inline bool ConfigBool(const char* section, const char* key, bool defaultValue)
{
    TOrderConfigInterface config;
    TSectionTable* set = FirstConfigSet(config);
    return set ? config.GetBoolValue(section, key, defaultValue, set) : defaultValue;
}

} // namespace ticketkit
