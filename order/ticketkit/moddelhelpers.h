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
class TPanel;

namespace records {
struct ReportEntry;
} // namespace records

namespace ticketkit {

// The text without leading and trailing blanks (only spaces count).
std::string TrimBlanks(const std::string& text);

// The whole number the trimmed text holds; fallback when it is empty or holds anything else.
std::int32_t IntOf(const std::string& raw, std::int32_t fallback);

// A borderless row of the dialog owned by owner, width by height, placed by the dialog's layout.
TPanel* MakeRowPanel(TComponent* owner, QWidget* parent, const char* name, int width, int height);

// The dialog's title: centred, in bold 20-pixel type.
void SetTitleStyle(TLabel* title);

// A row's label owned by owner: named, captioned and placed at x with width w.
TLabel* MakeRowLabel(TComponent* owner, QWidget* parent, const char* name, const std::string& caption, int x, int w);

// A row's right-aligned edit owned by owner; digits limits it to the digits 0 to 9.
TEdit* MakeRowEdit(TComponent* owner, QWidget* parent, const char* name, int x, int w, bool digits);

// A delete takes the whole remaining quantity (shares for the classes counted in lots of unit);
// a price-change mark, where the ticket carries one, turns to N.
void CancelWholeRemainder(TOrderForm& ticket, bool lots, std::int32_t unit);

// Hands BookKeep a copy of the changed ticket to enter again once the order behind node is
// deleted: BookKeep owns what it queues while the caller frees its own ticket. Without BookKeep's
// entry point nothing is queued.
void QueueReentry(const TOrderForm& ticket, records::ReportEntry* node);

} // namespace ticketkit
