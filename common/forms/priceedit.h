// A price typed into an order window's edit, checked by the price rule (common/orders/pricerule.h):
// the edit's text into the rule's request, and the rule's verdict answered on the edit (the
// question or refusal shown, the edit cleared or given the caret as the verdict says).
#pragma once

#include "platform/core/wintypes.h"

#include <functional>
#include <string>

class QLineEdit;

namespace orders {
struct TPriceCheck;
struct TPriceRequest;
} // namespace orders

namespace priceedit {

// Shows a price message: its text, caption and box flags; guarded, it is left out while another
// order message is up. Returns the button chosen (0 when it was left out).
using TPriceBox = std::function<int(const std::string& text, const std::string& caption, UINT flags, bool guarded)>;

// The edit's text (and a fraction's numerator from its own edit) into request. An edit of Tag 5
// is the second price edit, whose refusals have their own texts; a foreign integer edit of Tag 3
// or 4 and a numerator edit of Tag 1 or 2 answer their bad entries with a message.
void ReadEdits(orders::TPriceRequest& request, const QLineEdit* edit, const QLineEdit* numerator = nullptr);

// The verdict on the edits: true when the price is taken (check.Code is its code). A question
// declined empties both edits (the price edit keeps the caret); a refusal shows its message
// unless it is silent, and clears or focuses the edit it is about.
bool Answer(const orders::TPriceCheck& check, QLineEdit* edit, const TPriceBox& box, QLineEdit* numerator = nullptr);

// The order windows' price message: on top of the application's window, holding the order data
// store's message state while it is open; guarded, left out while that state is up.
int ShowOrderPriceBox(const std::string& text, const std::string& caption, UINT flags, bool guarded);

} // namespace priceedit
