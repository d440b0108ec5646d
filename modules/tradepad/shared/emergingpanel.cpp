#include "modules/tradepad/shared/emergingpanel.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/stockpanel.h"

#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <algorithm>

namespace orderpanels {

TEmergingQuantity EmergingQuantity(int lotMode, const std::string& lotKind, const std::string& limitText,
                                   std::intptr_t unit, long typed)
{
    const std::string session(1, lotMode == 1 && !lotKind.empty() ? lotKind[0] : 'C');
    const TStockQuantityLimit limit = StockQuantityLimit(session, lotMode == 1 ? limitText : std::string(), unit);
    TEmergingQuantity result;
    result.Limit = limit.Limit;
    result.Accepted = typed >= 1 && (lotMode != 1 || typed <= limit.Limit);
    const bool asTyped = limit.Shares || lotMode == 2;
    result.Order = asTyped ? static_cast<long long>(typed)
                           : static_cast<long long>(typed) * std::max<std::intptr_t>(unit, 1);
    return result;
}

TEmergingPanel::TEmergingPanel(const TEmergingControls& controls, int lotMode) : controls_(controls), lotMode_(lotMode)
{
}

std::string TEmergingPanel::LotKind() const
{
    return SelectedListCode(controls_.LotKind, false);
}

TEmergingOrderDraft TEmergingPanel::Draft() const
{
    TEmergingOrderDraft draft;
    draft.Session = lotMode_ == 1 ? LotKind() : std::string("D");
    if (controls_.Symbol)
        draft.Symbol = reinterpret_cast<records::SymbolRecord*>(controls_.Symbol->Tag());
    if (controls_.Quantity)
        draft.Quantity = controls_.Quantity->Text();
    if (controls_.Price)
        draft.Price = controls_.Price->Text();
    return draft;
}

std::intptr_t TEmergingPanel::TradeUnit(const TEmergingOrderDraft& draft) const
{
    if (draft.Symbol)
        return TOrdSym(draft.Symbol).GetTradeUnit();
    return lotMode_ == 1 && controls_.LotKind && controls_.LotKind->ItemIndex() == 0 ? 1000 : 1;
}

bool TEmergingPanel::OrderPrice(records::SymbolRecord* symbol, char market, TOrderPrice& price) const
{
    return TicketPrice(symbol, market, false, controls_.Price, price);
}

} // namespace orderpanels
