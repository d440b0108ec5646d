// The alert-order form's sides and colours: the colour of a side by the order configuration, the
// side-button hooks, the panels around the input panel in its colour, a complex leg's side check,
// and the side and price another window sends. The form holds it; it reaches the window's
// controls through the form.
#pragma once

#include "modules/tradepad/shared/linkedsideprice.h"
#include "modules/tradepad/shared/ordercolors.h"

#include "platform/ui/colors.h"

#include <cstddef>
#include <cstdint>

class TComboBox;
class TComponent;
class TOrderAlertForm;

namespace records {
struct TQuoteSymbolRecord;
} // namespace records

namespace triggerpad {

// The side colours and the leg-side check are the shared ordercolors::TSideColors, in this form's
// texts.
class TAlertSides : public ordercolors::TSideColors {
public:
    explicit TAlertSides(TOrderAlertForm& form);
    TAlertSides(const TAlertSides&) = delete;
    TAlertSides& operator=(const TAlertSides&) = delete;

    // The pressed look for the buy hook (side 0) or the one after it.
    void PressSideHooks(std::size_t buyHook, std::intptr_t side);
    // Panel3, PanelOrder, PanelAccountGroup, Panel5 (unless the compact style) and PanelButton in
    // the input panel's colour; PaintAroundPanel first makes sure of the configuration.
    void PaintOrderPanels(TColor color);
    void PaintAroundPanel(TColor color);
    // The side-and-price block of a symbol message on the panel of the current symbol.
    orderpanels::TLinkedSidePrice SideAndPrice;

private:
    // The panel of the symbol's market takes the side and answers where the price goes.
    orderpanels::TProductTab::TLinkedPriceEntry PressLinkedSide(records::TQuoteSymbolRecord* symbol, std::int16_t side);

    TOrderAlertForm& form_;
};

} // namespace triggerpad
