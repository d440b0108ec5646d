/*
 * Turns a change in a quantity edit, or a newly chosen futures contract, into a call of
 * CapQuantity with the matching product, edit and up-down. The handlers differ in where the
 * product comes from and in the futures or option flag, then meet in Cap. The contract box calls
 * the layout A handler directly after a new choice.
 */
#include "modules/tradepad/shared/quantitycaps.h"

#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/orderwindowlinks.h"

#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "platform/ui/combobox.h"

#include <cstdint>
#include <utility>

namespace orderpanels {

TQuantityCaps::TQuantityCaps(TOrderWindowLinks& links, const TQuantityCapControls& controls)
    : links_(links), controls_(controls)
{
}

// EnsureBookKeep has to come first, because the link's pointer is read right after it.
void TQuantityCaps::Cap(records::ProductRecord* product, bool option, TEdit* edit, TUpDown* upDown)
{
    links_.EnsureBookKeep();
    CapQuantity(links_.BookKeepLink.get(), product, option, edit, upDown);
}

// Without a set-up object the mode test is skipped and the cap applies. With no contract chosen
// the quantity stays untouched, whereas the other handlers pass a null product on.
void TQuantityCaps::Edit101AChange(TComponent*)
{
    if (links_.CfgCover && links_.CfgCover->GetFutPanelShowMode() != 0)
        return;
    TComboBox* contracts = controls_.FuturesContract;
    auto* contract = contracts ? static_cast<records::SymbolRecord*>(contracts->SelectedObject()) : nullptr;
    if (!contract)
        return;
    Cap(TOrdSym(contract).GetAdvSymInfoRecord(), false, controls_.FuturesQuantity, controls_.FuturesUpDownA);
}

void TQuantityCaps::Edit101BChange(TComponent*)
{
    TComboBox* products = controls_.FuturesProduct;
    Cap(products ? static_cast<records::ProductRecord*>(products->SelectedObject()) : nullptr, false,
        controls_.FuturesQuantity, controls_.FuturesUpDownB);
}

void TQuantityCaps::Edit201Change(TComponent*)
{
    TComboBox* products = controls_.OptionProduct;
    Cap(products ? static_cast<records::ProductRecord*>(products->SelectedObject()) : nullptr, true,
        controls_.OptionQuantity, controls_.OptionUpDown);
}

void TQuantityCaps::Edit501Change(TComponent*)
{
    TComboBox* products = controls_.ComplexProduct;
    Cap(products ? static_cast<records::ProductRecord*>(products->SelectedObject()) : nullptr, true,
        controls_.ComplexQuantity, controls_.ComplexUpDown);
}

TFuturesContractBox::TFuturesContractBox(TFuturesContractBoxLinks links) : links_(std::move(links)) { }

// The order matters: the default quantity is put in before the cap, so a default above the limit
// is still capped, and linked windows are told last.
void TFuturesContractBox::ComboBox102Change(TComponent*)
{
    TComboBox* contracts = links_.Contract;
    // With nothing selected the Tag keeps the contract chosen before.
    if (contracts->ItemIndex() >= 0)
        contracts->SetTag(reinterpret_cast<std::intptr_t>(contracts->SelectedObject()));
    if (links_.DefaultQuantity)
        links_.DefaultQuantity();
    links_.Caps().Edit101AChange(contracts);
    if (links_.SymbolChanged)
        links_.SymbolChanged();
}

} // namespace orderpanels
