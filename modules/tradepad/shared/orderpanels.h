// Small services of the order windows' product panels.
#pragma once

class QWidget;
class TComponent;
class TEdit;
class TPageControles;

namespace orderpanels {

// Opens the quantity picker owned by owner under edit while the order link is on line; the picker
// frees itself and writes the chosen quantity into the edit. False off line or without an edit.
bool OpenQuantityPicker(TComponent* owner, TEdit* edit);

// The active page's place among the visible tabs (-1 when none is visible up to it).
int VisibleTabPosition(TPageControles* pages);
// How many tabs are visible.
int VisibleTabCount(TPageControles* pages);

} // namespace orderpanels
