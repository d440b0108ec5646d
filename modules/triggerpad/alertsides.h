// The alert-order form's sides and colours: the colour of a side by the order configuration, the
// side-button hooks, the panels around the input panel in its colour, a complex leg's side check,
// and the side and price another window sends. The form holds it; it reaches the window's
// controls through the form.
#pragma once

#include "platform/ui/colors.h"

#include <cstddef>
#include <cstdint>

class TComboBox;
class TComponent;
class TOrderAlertForm;

namespace triggerpad {

class TAlertSides {
public:
    explicit TAlertSides(TOrderAlertForm& form) : form_(form) { }
    TAlertSides(const TAlertSides&) = delete;
    TAlertSides& operator=(const TAlertSides&) = delete;

    // Side 0 buy, 1 sell; with option: 0 and 1 buy, 2 and 3 sell. Another side is refused with a
    // message and 0.
    TColor GetSideColor(int side, bool option);
    // The colour of a leg's side list ("買" or "賣"); another text is refused as above.
    TColor GetComboSideColor(TComboBox* combo);
    // A leg's side list left without a side: the message, the text selected, the focus kept.
    void BuySellCorrect(TComponent* sender);
    // The pressed look for the buy hook (side 0) or the one after it.
    void PressSideHooks(std::size_t buyHook, std::intptr_t side);
    // Panel3, PanelOrder, PanelAccountGroup, Panel5 (unless the compact style) and PanelButton in
    // the input panel's colour; PaintAroundPanel first makes sure of the configuration.
    void PaintOrderPanels(TColor color);
    void PaintAroundPanel(TColor color);
    // The 16-byte side-and-price block of a symbol message on the panel of the current symbol.
    void ApplySideAndPrice(const std::uint8_t (&block)[16]);

private:
    TOrderAlertForm& form_;
};

} // namespace triggerpad
