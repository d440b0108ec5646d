/*
 * Reads the alert-order settings one at a time. Each function builds its own TConfigSet, which
 * fetches the section table on construction, and passes a default along with the key, so no state
 * is kept here between calls.
 */
#include "order/triggerlist/triggersettings.h"

#include "common/bindings/orderconfiginterface.h"

namespace triggersettings {

namespace {

struct TConfigSet {
    TConfigSet() { Config.GetIniFileListPtr(1, &Set); }
    TOrderConfigInterface Config;
    // Becomes null before the constructor body runs, so a pointer written there is kept.
    TSectionTable* Set = nullptr;
};

} // namespace

bool ShowAlertEntrustForm()
{
    TConfigSet c;
    // Without the configuration the default holds: no alert order leaves unconfirmed.
    if (!ticketprefs::GetKeyValueB)
        return true;
    return c.Config.GetBoolValue("VenderProperty", "ShowAlertEntrustForm", true, c.Set);
}

bool ShowAlertNotice()
{
    TConfigSet c;
    return c.Config.GetBoolValue("VenderProperty", "ShowAlertNotice", false, c.Set);
}

std::int32_t StkTradeType()
{
    TConfigSet c;
    return ticketprefs::GetKeyValueC ? c.Config.GetIntValue("Property", "StkTradeType", 7, c.Set) : 7;
}

} // namespace triggersettings

namespace triggersettings {

bool BestPrice()
{
    TConfigSet c;
    return c.Config.GetBoolValue("IntFuture", "BestPrice", false, c.Set);
}

} // namespace triggersettings
