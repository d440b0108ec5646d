// What the modify/delete dialogs and the stock change form share: text trimming and reading a
// number from a control's text, the label and edit of a dialog row, and the copy of a changed
// ticket that BookKeep queues for re-entry.
#pragma once

#include <cstdint>
#include <string>

class QWidget;
class TComponent;
class TEdit;
class TLabel;
class TOrderForm;

namespace records {
struct ReportEntry;
} // namespace records

namespace ticketkit {

// The text without leading and trailing blanks (only spaces count).
std::string TrimBlanks(const std::string& text);

// The whole number the trimmed text holds; fallback when it is empty or holds anything else.
std::int32_t IntOf(const std::string& raw, std::int32_t fallback);

// A row's label owned by owner: named, captioned and placed at x with width w.
TLabel* MakeRowLabel(TComponent* owner, QWidget* parent, const char* name, const std::string& caption, int x, int w);

// A row's right-aligned edit owned by owner; digits limits it to the digits 0 to 9.
TEdit* MakeRowEdit(TComponent* owner, QWidget* parent, const char* name, int x, int w, bool digits);

// Hands BookKeep a copy of the changed ticket to enter again once the order behind node is
// deleted: BookKeep owns what it queues while the caller frees its own ticket. Without BookKeep's
// entry point nothing is queued.
void QueueReentry(const TOrderForm& ticket, records::ReportEntry* node);

} // namespace ticketkit
