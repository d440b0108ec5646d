// TAlertBook: the alert orders a user has set and not yet seen fire. Each holds the symbol's
// code, a condition on the last price (at or above, at or below the trigger) and the order the
// alert-order form defined for it; Reached marks the alerts a last price meets, each once.
#pragma once

#include "common/records/orderrecords.h"

#include <cstddef>
#include <string>
#include <vector>

namespace alertdesk {

enum class TCondition { AtOrAbove = 0, AtOrBelow = 1 };

enum class TAlertState { Waiting, Sent, NotSent };

struct TAlertEntry {
    std::string Code;
    TCondition Condition = TCondition::AtOrAbove;
    double Trigger = 0;
    records::AccountHeader Header{};
    records::TOrderRecord Order{};
    TAlertState State = TAlertState::Waiting;
};

// Whether a last price meets the condition; a missing price (NaN) never does.
bool Meets(TCondition condition, double trigger, double last);

// The trigger as typed: a positive number, or nothing.
bool ParseTrigger(const std::string& text, double& value);

class TAlertBook {
public:
    std::size_t Add(TAlertEntry entry);
    // The waiting alerts of the code that the last price meets, in the order they were set; they
    // are no longer waiting.
    std::vector<std::size_t> Reached(const std::string& code, double last);
    void SetState(std::size_t index, TAlertState state);
    // Removes a waiting alert; false for one that has fired or does not exist.
    bool Remove(std::size_t index);
    const std::vector<TAlertEntry>& Entries() const { return entries_; }
    bool AnyWaiting() const;

private:
    std::vector<TAlertEntry> entries_;
};

// One line of the list: code, condition, trigger, side and quantity, state.
std::string EntryText(const TAlertEntry& entry);

} // namespace alertdesk
