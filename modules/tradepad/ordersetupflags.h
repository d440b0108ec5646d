// The order set-up's switches the form reads on its set-up and again on the set-up notice
// (ReadOrderSetup, InitLayout); its components read them through the form's links.
#pragma once

#include <array>
#include <string>

struct TOrderSetupFlags {
    // The side swap of another window's order (its switch, swap and price word).
    bool BSConvertOn = false;
    bool BSConvertSwap = false;
    std::string BSConvertPrice;
    bool ShowTicket = false;
    bool ClearAfterOrderOn = false;
    bool AddSubOrderOn = false;
    bool CondMode2On = false;
    bool CondMode2MouseOnly = false;
    bool UnselectBuySellOn = false;
    bool BitsConfirmOn = false;
    bool ScaleTradeEnabled = false;
    // Read by the panels' handlers: set false, false, true by the set-up.
    std::array<bool, 3> PanelFlags{};
};
