// The clears of the order form's product tabs: after an order (by the order set-up's
// clear-after-order masks) and by the clear button (its own masks); the active tab clears its
// items by its mask's bits, with the routines this component keeps for them.
#pragma once

#include "modules/tradepad/shared/clearbutton.h"
#include "platform/core/wintypes.h"

#include <functional>
#include <string>

class TBitBtn;
class TComboBox;
struct TOpenCloseRow;
class TComponent;
class TEdit;
class TOrderFormCombos;
class TUpDown;

namespace orderpanels {
class TOrderWindowLinks;
class TProductTab;
} // namespace orderpanels

// What the clears reach of their window. The clear button is the window's own member, read when
// used: the window makes it before the clears.
struct TPanelClearLinks {
    orderpanels::TOrderWindowLinks& Bindings; // the order set-up's masks
    TOrderFormCombos& Combos;
    TBitBtn* const& ClearButton; // a mask of 0 is told only for it
    std::function<int()> ActivePage; // the active tab's number
    std::function<orderpanels::TProductTab*()> ActiveTab; // null for a page that is none
    std::function<void()> RefuseNoMask; // the box for a mask of 0
    // A value of the order set-up (the quantity edits'), empty without the library.
    std::function<std::string(BYTE item, const char* key)> OrderSetupValue;
    std::function<void()> PlaceSideButtons;
};

class TPanelClear {
public:
    explicit TPanelClear(TPanelClearLinks links);

    // The active panel cleared after an order went out; a mask of 0 is refused with its message.
    void ClearAfterOrder();

    // The routines the tabs' clears share. A default quantity of 0 leaves the edit empty; a combo
    // reset marked keep spares the next quantity.
    void PutClearQuantity(TEdit* edit, TUpDown* upDown, const char* lotKey);
    void ResetComboToText(TComboBox* combo, const char* text, bool keep);
    void ResetComboToFirst(TComboBox* combo, bool keep);
    void ReselectCombo(TComboBox* combo);
    static void SelectMiddleEntry(TComboBox* combo);
    static const char* RowName(const TOpenCloseRow* row);

    // The keep-once rule of a clear: set while a clear runs, and then by a handler that writes the
    // default quantity after a programmatic change, which the next default quantity spares.
    bool FClearing = false;
    bool FKeepQuantityOnce = false;
    // The clear button (shared with the alert-order form): its mask read when item 14 is on.
    orderpanels::TClearButton Button;

private:
    orderpanels::TClearButtonLinks ButtonLinks();

    TPanelClearLinks links_;
};
