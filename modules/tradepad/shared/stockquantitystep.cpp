/*
 * Hands the symbol's trading unit over through the quantity edit's Tag, which the check reads, so
 * the Tag is set before the check runs; a refused quantity stops the walk there.
 */
#include "modules/tradepad/shared/stockquantitystep.h"

#include "common/bindings/orderconfiginterface.h"
#include "common/orders/orderexch.h"
#include "common/records/orderrecords.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <utility>

namespace orderpanels {

TStockQuantityStep::TStockQuantityStep(TStockQuantityStepLinks links) : links_(std::move(links)) { }

void TStockQuantityStep::StockQuantityStep()
{
    auto* symbol = reinterpret_cast<records::SymbolRecord*>(links_.Symbol->Tag());
    // Without an order symbol the unit is 1000.
    links_.Quantity->SetTag(symbol ? TOrdSym(symbol).GetTradeUnit() : 1000);
    std::string text;
    if (!links_.CheckQuantity(text))
        return;
    links_.NextControl(true);
    if (links_.TradeType->ItemIndex() == 0 && links_.OrderConfig)
        links_.OrderConfig->SetValueChanged(true);
}

} // namespace orderpanels
