/*
 * Keeps the alerts in the order they were set and moves each through its states. Reached turns a
 * waiting alert to Sent as soon as a price meets it, and SetState then records how the send really
 * went. An index is a position in the vector, so removing an alert shifts those after it.
 */
#include "modules/alertdesk/alertbook.h"

#include "common/records/codepagetext.h"
#include "platform/core/textcodec.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace alertdesk {

bool Meets(TCondition condition, double trigger, double last)
{
    // A price of zero or less counts as no price; otherwise "at or below" would fire on it.
    if (std::isnan(last) || std::isnan(trigger) || last <= 0)
        return false;
    return condition == TCondition::AtOrAbove ? last >= trigger : last <= trigger;
}

bool ParseTrigger(const std::string& text, double& value)
{
    std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos)
        return false;
    const std::string trimmed = text.substr(begin, text.find_last_not_of(' ') - begin + 1);
    char* end = nullptr;
    const double parsed = std::strtod(trimmed.c_str(), &end);
    // The whole text must be used up: "12.5" passes, "12.5x" stops at the x and fails. On failure
    // value is left untouched.
    if (!end || *end != '\0' || !std::isfinite(parsed) || parsed <= 0)
        return false;
    value = parsed;
    return true;
}

std::size_t TAlertBook::Add(TAlertEntry entry)
{
    entries_.push_back(std::move(entry));
    return entries_.size() - 1;
}

std::vector<std::size_t> TAlertBook::Reached(const std::string& code, double last)
{
    std::vector<std::size_t> reached;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        TAlertEntry& e = entries_[i];
        if (e.State == TAlertState::Waiting && e.Code == code && Meets(e.Condition, e.Trigger, last)) {
            e.State = TAlertState::Sent; // until the send says otherwise: never fired twice
            reached.push_back(i);
        }
    }
    return reached;
}

void TAlertBook::SetState(std::size_t index, TAlertState state)
{
    if (index < entries_.size())
        entries_[index].State = state;
}

bool TAlertBook::Remove(std::size_t index)
{
    // Fired alerts stay in the book with their outcome.
    if (index >= entries_.size() || entries_[index].State != TAlertState::Waiting)
        return false;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

bool TAlertBook::AnyWaiting() const
{
    for (const TAlertEntry& e : entries_)
        if (e.State == TAlertState::Waiting)
            return true;
    return false;
}

std::string EntryText(const TAlertEntry& e)
{
    char trigger[32];
    // Six significant digits: 12345.67 is listed as 12345.7, while the stored trigger keeps its
    // full value.
    std::snprintf(trigger, sizeof trigger, "%g", e.Trigger);
    const char* state = e.State == TAlertState::Waiting ? "等待中" : e.State == TAlertState::Sent ? "已送出" : "未送出";
    const std::string price = plat::Cp950ToUtf8(records::FieldString(e.Order.Price));
    return e.Code + " 成交價 " + (e.Condition == TCondition::AtOrAbove ? ">= " : "<= ") + trigger + "  " +
        (e.Order.Side == 'S' ? "賣 " : "買 ") + std::to_string(e.Order.OrderQty) + " @ " + price + "  " + state;
}

} // namespace alertdesk
