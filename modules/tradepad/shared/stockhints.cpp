#include "modules/tradepad/shared/stockhints.h"

#include "common/bindings/orderinterface.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"

#include <utility>

namespace orderpanels {

TStockHintLines::TStockHintLines(TStockHintLinks links) : links_(std::move(links)) { }

bool TStockHintLines::ClearStockHints(bool force)
{
    if (!links_.Symbol->Text().empty() && !force)
        return false;
    if (links_.RiskLabel)
        links_.RiskLabel->SetCaption(std::string());
    links_.QuoteLine->SetCaption(links_.QuotePlaceholder());
    return true;
}

TStockEntryChange::TStockEntryChange(TStockEntryChangeLinks links) : links_(std::move(links)) { }

void TStockEntryChange::ComboBox004Change(TComponent*)
{
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return;
    if (links_.WindowStep)
        links_.WindowStep();
    if (links_.RiskLabel)
        links_.RiskLabel->SetCaption(std::string());
    if (links_.ClearHints())
        links_.Symbol->SetTag(0);
}

} // namespace orderpanels
