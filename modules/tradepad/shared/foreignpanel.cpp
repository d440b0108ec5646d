#include "modules/tradepad/shared/foreignpanel.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/orders/orderconfigcover.h"
#include "common/records/codepagetext.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

namespace orderpanels {

TForeignFuturesPanel::TForeignFuturesPanel(const TForeignFuturesControls& controls, TForeignFuturesPanelStyle style)
    : controls_(controls), style_(style)
{
}

TForeignFuturesDraft TForeignFuturesPanel::Draft() const
{
    TForeignFuturesDraft draft;
    draft.Method = SelectedListCode(controls_.Method, style_.CodesFromText);
    draft.OrderType = SelectedListCode(controls_.OrderType, style_.CodesFromText);
    if (draft.OrderType.empty() && style_.CodesFromText && controls_.OrderType)
        draft.OrderType = controls_.OrderType->Text();
    draft.StopType = SelectedListCode(controls_.StopType, style_.CodesFromText);
    if (controls_.Contract)
        draft.Contract = reinterpret_cast<records::SymbolRecord*>(controls_.Contract->Tag());
    return draft;
}

bool TForeignFuturesPanel::OrderPrice(const TForeignFuturesDraft& draft, records::ExchangeInfoRecord* exchange,
                                      TOrderPrice& price) const
{
    return ForeignPrice(draft.Contract, exchange, controls_.Price, controls_.PriceNumerator, price);
}

bool TForeignFuturesPanel::StopPrice(const TForeignFuturesDraft& draft, records::ExchangeInfoRecord* exchange,
                                     TOrderPrice& price) const
{
    return ForeignPrice(draft.Contract, exchange, controls_.StopPrice, controls_.StopNumerator, price);
}

} // namespace orderpanels
