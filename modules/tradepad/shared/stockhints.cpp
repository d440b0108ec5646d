#include "modules/tradepad/shared/stockhints.h"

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

} // namespace orderpanels
