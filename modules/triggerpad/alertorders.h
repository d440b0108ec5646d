// The alert order of each tab of the alert-order form, composed and checked from the tab's
// controls into the record the order data store fills a ticket from. A refusal shows its message
// (and puts the caret where the trader corrects it) and answers no record.
#pragma once

#include "common/records/orderinforecord.h"

#include <optional>

class TOrderAlertForm;

namespace records {
struct AccountPairRecord;
struct AccountRecord;
}

namespace triggerpad {

// The order of the tab of kind (0 stock, 2 futures, 3 options, 4 foreign futures, 6 odd lot) for
// the account pair and its order account.
std::optional<records::TOrderInfoRecord> ComposeAlertOrder(TOrderAlertForm& form, int kind,
                                                          records::AccountPairRecord* pair,
                                                          records::AccountRecord* account);

} // namespace triggerpad
