// What the alert-order form shows beside its entries: the stock hint lines under the stock panel
// (their clearing, the line the HintType setting chooses, the order server's risk notes for the
// symbol), the question about the symbol's active risk alarms before the user goes on, and the
// colours of the side buttons and the controls, filled from BookKeep's named colours.
// Its members: alerthints.cpp the hint lines and the risk question; alerthints_colors.cpp the
// colours.
#pragma once

#include "common/forms/bitbtncolorhook.h"
#include "common/orders/riskcontrol.h"
#include "modules/tradepad/shared/ordercolors.h"
#include "modules/tradepad/shared/stockhints.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class TOrderAlertForm;

namespace records {
struct RiskHintRecord;
struct SymbolRecord;
} // namespace records

namespace triggerpad {

class TAlertHints {
public:
    explicit TAlertHints(TOrderAlertForm& form);
    TAlertHints(const TAlertHints&) = delete;
    TAlertHints& operator=(const TAlertHints&) = delete;

    // The stock hint lines; their clearing answers false when they were kept.
    orderpanels::TStockHintLines StockHints;
    // The stock entry's change (the alert-order form has no step of its own).
    orderpanels::TStockEntryChange StockEntry;
    bool WarnRiskyStock();
    // Whether the last risk prompt found alarms for the symbol and was shown.
    bool RiskPromptShown() const { return riskPromptShown_; }

    // The eight side-button colour hooks, stock buy, futures buy and buy call pressed.
    void AttachColorHooks();
    // The order windows' colour table, applied to the form and repainting the form's panels.
    ordercolors::TFormColors Colors;

    // Side-button colour hooks (stock buy and sell, futures buy and sell, the four option sides).
    std::array<std::unique_ptr<CBITBTNCOLORHOOK>, 8> SideButtonHooks;
    // The risk-control options of the risk question, once read.
    std::unique_ptr<TRCOption> RiskOption;

private:
    // The controls repainted after the colours load.
    static ordercolors::TColorControls RepaintedControls(TOrderAlertForm& form);

    TOrderAlertForm& form_;
    bool riskPromptShown_ = false;
    // Asked for when the hint line refreshes.
    bool riskPromptPending_ = false;
};

} // namespace triggerpad
