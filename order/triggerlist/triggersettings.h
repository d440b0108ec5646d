// The alert-order settings of the order configuration (set 1) that the shared cover does not
// read: each read goes to TicketPrefs afresh, so a change in the set-up dialog counts at once.
#pragma once

#include <cstdint>

namespace triggersettings {

// [VenderProperty] ShowAlertEntrustForm, default true: confirm each alert order with a ticket.
bool ShowAlertEntrustForm();
// [VenderProperty] ShowAlertNotice, default false: the two red risk notice lines.
bool ShowAlertNotice();
// [Property] StkTradeType, default 7: bit 1 the regular session, bit 2 the fixed-price one.
std::int32_t StkTradeType();
// [IntFuture] BestPrice, default false: the price table offers the market words.
bool BestPrice();

} // namespace triggersettings
