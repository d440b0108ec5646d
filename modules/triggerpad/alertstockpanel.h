// The alert-order form's stock tab: the order form's stock panel under this form's rules, over the
// form's stock controls, with the handlers the form's control table binds to it (the price
// buttons, the symbol entry, the sessions and trade methods, the side buttons) and the hint lines
// under the tab. It reaches the rest of the window through the form.
#pragma once

#include "modules/tradepad/shared/producttab.h"

#include "modules/tradepad/shared/stockpanel.h"

#include "platform/core/wintypes.h"
#include "platform/ui/mousebutton.h"
#include "platform/ui/uitypes.h"

#include <string>

class QPainter;
class QRect;
class TComponent;
class TOrderAlertForm;

namespace records {
struct RiskHintRecord;
struct SymbolRecord;
} // namespace records

namespace triggerpad {

class TAlertStockPanel final : public orderpanels::TStockPanel, public orderpanels::TProductTab {
public:
    explicit TAlertStockPanel(TOrderAlertForm& form);

    // The stock or odd-lot order under this form's style.
    bool Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r) override;
    // The tab's items the clear button's mask names (orderpanels::TProductTab).
    void Clear(TClearCause cause, int bits) override;

    // The limit-up and limit-down buttons put their words.
    void PutLimitUp();
    void PutLimitDown();

    // The symbol entry: a typed symbol resolved (an emerging-market one refused) and added to the
    // recent list; one chosen from the list; a key up that empties the selection drops it.
    void ComboBox004Exit(TComponent* sender);
    void ComboBox004Select(TComponent* sender);
    // The quantity edit's whole text selected at the first click after it took the focus.
    void Edit001MouseUp(TComponent* sender, TMouseButton button, TShiftState shift, int x, int y);
    void Edit001Exit(TComponent* sender);
    // The buy and sell buttons (the pressed one the sender); day-trade sell first takes no buy.
    void KVSpeedButton3Click(TComponent* sender);
    // The session: its colours, price words, what it allows and its default quantity.
    void ComboBox002Change(TComponent* sender);
    void ComboBox002ChangeEx(TComponent* sender);
    void ComboBox003Change(TComponent* sender);

    // The hint lines: the quote line of the tab's symbol, and the risk line (detailed or not).
    void RefreshQuoteLine();
    void ShowReferencePriceLine(records::SymbolRecord* symbol);
    void RefreshRiskLine(bool detailed);
    void ShowRiskControlHint();
    void ShowRiskControlDetail();

    // The day-trade row the trade methods last listed: 1 "現沖賣" (sell first), 2 "現沖".
    std::int32_t StockDayTradeMode = 0;
    // The quantity edit's select-once mark.
    int Edit001Mark = 0;

private:
    // The order link's risk hints of the tab's symbol for its trade method (method gets the
    // method's code); null off line, without hints, or after clearing the line because the tab
    // has no symbol or method or is no stock tab.
    records::RiskHintRecord* RiskHintForStock(std::string& method);
    void ShowRiskLabel();

    TOrderAlertForm& form_;
};

} // namespace triggerpad
