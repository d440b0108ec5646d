// Small services of the order windows' product panels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class QWidget;
class TComboBox;
class TComponent;
class TEdit;
class TForm;
class TPageControles;
class TTicketKitInterface;

namespace orderpanels {

// The recent symbols of a symbol box: text is selected, inserted first (with the box's Tag as its
// object) when it is not listed; beyond RecentSymbolLimit entries the oldest goes. Selecting by
// program raises no change event: true when the selection moved, for a caller that wants one.
inline constexpr int RecentSymbolLimit = 20;
bool AddRecentSymbol(TComboBox* combo, const std::string& text);

// Opens the quantity picker owned by owner under edit while the order link is on line; the picker
// frees itself and writes the chosen quantity into the edit. False off line or without an edit.
bool OpenQuantityPicker(TComponent* owner, TEdit* edit);

// The active page's place among the visible tabs (-1 when none is visible up to it).
int VisibleTabPosition(TPageControles* pages);
// How many tabs are visible.
int VisibleTabCount(TPageControles* pages);

// Opens the ticket library's symbol list of kind under anchor for form while the order link is on
// line, loading the library into ticketKit on first use; extra is the kind's initial item. False
// off line, without the library or without an anchor.
bool OpenSymbolPicker(TForm* form, std::unique_ptr<TTicketKitInterface>& ticketKit, TComponent* anchor,
                      std::int32_t status, std::int32_t kind, std::intptr_t extra);

// The option panel's list (kind 3) opens on the product chosen in products; its key lives on this
// call's frame, read by the list while it opens. Without a product the list opens plain.
bool OpenOptionSymbolPicker(TForm* form, std::unique_ptr<TTicketKitInterface>& ticketKit, TComponent* anchor,
                            std::int32_t status, TComboBox* products);

} // namespace orderpanels
