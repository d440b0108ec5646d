// What the order form's symbol resolver asks of the futures tab: the price table's source of the
// layout shown, and the kinds its kind box lists.
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/pricetable.h"

#include "common/orders/orderconfigcover.h"
#include "platform/ui/combobox.h"

#include <cstring>
#include <string>

namespace {

// Both a missing box and a Tag of 0 give null, so a caller sees one value for no symbol.
records::SymbolRecord* FuturesTagSymbol(const TComboBox* combo)
{
    return combo ? reinterpret_cast<records::SymbolRecord*>(combo->Tag()) : nullptr;
}

} // namespace

// Letter and PriceEdit are filled before the contract is resolved, so after a false answer the
// source is partly written and Symbol and Compound must not be relied on.
bool TFuturesTab::PriceTableSource(orderpanels::TPriceTableSource& source)
{
    std::string code;
    source.Letter = 'T';
    source.PriceEdit = form_.FutPriceEdit;
    if (form_.CfgCover && form_.CfgCover->GetFutPanelShowMode() != 0) {
        if (form_.ComboBox102B->ItemIndex() < 0 && form_.ComboBox102B->ItemCount() > 0)
            form_.ComboBox102B->SetItemIndex(0);
        // The composed code itself is not used further; the call decides whether there is a
        // contract, and the symbol is read from Tag after it.
        if (!ComposeFuturesSymbol(1, code))
            return false;
        source.Symbol = FuturesTagSymbol(form_.ComboBox102B);
        // Row 0 and no row chosen (-1) both count as not compound.
        source.Compound = form_.ComboBox105B->ItemIndex() > 0 ? 1 : 0;
    } else {
        if (form_.ComboBox102->ItemIndex() < 0 && form_.ComboBox102->ItemCount() > 0)
            form_.ComboBox102->SetItemIndex(0);
        if (!form_.ResolveContractA(code))
            return false;
        source.Symbol = FuturesTagSymbol(form_.ComboBox102);
        source.Compound = form_.ComboBox105->ItemIndex() > 0 ? 1 : 0;
    }
    return true;
}

bool TFuturesTab::ListsKindRow(const char* code) const
{
    TComboBox* kinds =
        form_.CfgCover && form_.CfgCover->GetFutPanelShowMode() != 0 ? form_.ComboBox105B : form_.ComboBox105;
    // A missing box ends the loop at once and answers false; rows without an object are passed
    // over.
    for (int i = 0; kinds && i < kinds->ItemCount(); ++i) {
        const auto* row = static_cast<const TOpenCloseRow*>(kinds->ItemObject(i));
        if (row && std::strcmp(row->Code, code) == 0)
            return true;
    }
    return false;
}
