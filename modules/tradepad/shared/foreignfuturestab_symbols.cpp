// What the order form's symbol resolver asks of the foreign futures tab: the price table's source
// of its price or touch price.
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/shared/pricetable.h"

#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/sysutils.h"
#include "platform/ui/combobox.h"

#include <string>

namespace orderpanels {

bool TForeignFuturesTab::PriceTableSource(std::intptr_t kind,
                                          const std::function<bool(TComboBox* contract, std::string& code)>& resolve,
                                          TPriceTableSource& source)
{
    source.Letter = 'S';
    TComboBox* contract = form_.ComboBox303;
    auto* chosen = static_cast<records::SymbolRecord*>(contract->SelectedObject());
    // The Tag stands in only when no row is selected. A selected row without an object does not
    // fall back to it, and the call returns false.
    if (!chosen && contract->ItemIndex() < 0)
        chosen = reinterpret_cast<records::SymbolRecord*>(contract->Tag());
    if (!chosen)
        return false;
    // Kind 3 takes the price pair and every other kind the stop price pair. These are set before
    // resolve can fail, so source is complete only after a true return.
    source.PriceEdit = kind == 3 ? form_.Edit303 : form_.Edit304;
    source.SecondEdit = kind == 3 ? form_.Edit305 : form_.Edit306;
    std::string code;
    if (!resolve(contract, code))
        return false;
    // Read again after resolve, which may have put another contract into the Tag than the one
    // found above.
    source.Symbol = reinterpret_cast<records::SymbolRecord*>(contract->Tag());
    if (ForeignOrderTypes && !ForeignOrderTypes->empty()) {
        const std::string mode =
            Trim(TTrustType(static_cast<records::TTrustTypeData*>(ForeignOrderTypes->front())).GetModeText().bytes);
        // The first listed type decides, not the chosen one: "T0" gives 1, "S0" or a blank mode 2,
        // any other 0. Without types MarketMode keeps the caller's value.
        source.MarketMode = mode == "T0" ? 1 : (mode == "S0" || mode.empty()) ? 2 : 0;
    }
    return true;
}

} // namespace orderpanels
