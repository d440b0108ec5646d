// What the order form's symbol resolver asks of the foreign option tab: the contract its lists
// chose, and the price table's source.
#include "modules/tradepad/foreigntabs.h"
#include "modules/tradepad/shared/pricetable.h"

#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/sysutils.h"
#include "platform/ui/combobox.h"

#include <cstddef>
#include <string>

// On false, with no list or no row chosen, the caller's contract keeps its old value; on true it
// is the object stored with the chosen row.
bool TForeignOptionTab::ChosenContract(records::SymbolRecord*& contract) const
{
    if (!form_.cbx613 || form_.cbx613->ItemIndex() < 0)
        return false;
    contract = static_cast<records::SymbolRecord*>(form_.cbx613->SelectedObject());
    return true;
}

// MarketMode is written only when the chosen row of cbx603 has an entry in orderTypes; otherwise
// the source keeps the value it came with.
void TForeignOptionTab::PriceTableSource(const TItemList* orderTypes, orderpanels::TPriceTableSource& source) const
{
    source.Letter = 'S';
    source.PriceEdit = form_.edt602;
    source.Symbol = static_cast<records::SymbolRecord*>(form_.cbx613->SelectedObject());
    if (form_.cbx603->ItemIndex() >= 0 && orderTypes) {
        // The row's position serves as the index into orderTypes, so the combo must list the types
        // in that same order.
        const auto index = static_cast<std::size_t>(form_.cbx603->ItemIndex());
        if (index < orderTypes->size()) {
            const std::string mode =
                Trim(TTrustType(static_cast<records::TTrustTypeData*>((*orderTypes)[index])).GetModeText().bytes);
            // Blanks were trimmed off, so "T0 " also gives 1.
            source.MarketMode = mode == "T0" ? 1 : mode == "S0" ? 2 : 0;
        }
    }
}
