/*
 * Composes and clears the foreign option order through the form's function objects and the shared
 * panel. The tab adds its own side, while the symbol and quantity checks are handed over as
 * callbacks for the panel's Order.
 */
#include "modules/tradepad/foreigntabs.h"
#include "common/orders/orderconfigcover.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "platform/ui/combobox.h"
#include "platform/ui/updown.h"
#include "platform/ui/edit.h"

#include <string>

TForeignOptionTab::TForeignOptionTab(TForeignTabLinks links,
                                     std::unique_ptr<orderpanels::TForeignOptionServices> services)
    : ForeignOptionServices(std::move(services)), form_(std::move(links))
{
}

bool TForeignOptionTab::Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r)
{
    TForeignTabLinks& f = form_;
    orderpanels::TDerivativeOrderInputs inputs;
    // The side is copied now, but both callbacks hold a reference to form_, so inputs must not
    // outlive the tab.
    inputs.Side = Side;
    inputs.ResolveSymbol = [&f](std::string& code) { return f.ResolveForeignOptionSymbol(code, true); };
    inputs.CheckQuantity = [&f](std::string& quantity) { return f.CheckDerivativeQuantity(f.edt601, 'S', quantity); };
    return f.ForeignOptionPanel().Order(window, inputs, r);
}

void TForeignOptionTab::Clear(TClearCause cause, int mask)
{
    TForeignTabLinks& f = form_;
    // Each mask bit clears one group on its own: a mask of 6 (2 + 4) resets quantity and price and
    // leaves the contract boxes alone. Only the Button cause goes on to pick the default month and
    // the middle strike.
    if (mask & 1) {
        f.ResetComboToFirst(f.cbx600, true);
        f.ResetComboToFirst(f.cbx612, true);
        f.ReselectCombo(f.cbx613);
        if (cause == TClearCause::Button) {
            if (f.cbx612->ItemCount() > 0)
                orderpanels::SelectDefaultMonth(f.cbx612);
            f.SelectMiddleEntry(f.cbx613);
        }
    }
    if (mask & 2)
        f.PutClearQuantity(f.edt601, f.UpDown601, "S");
    if (mask & 4)
        f.edt602->SetText(std::string());
    if (mask & 8)
        f.ResetComboToText(f.cbx602, "自動", true);
    if (mask & 16)
        f.ResetComboToFirst(f.cbx603, true);
}

orderpanels::TProductTab::TLinkedPriceEntry
TForeignOptionTab::ApplyLinkedSide(std::int16_t, char, const records::TSymbolKey&, const std::string&)
{
    // The arguments go unused and Side stays as it was; the caller only learns which edit takes
    // the price.
    return {form_.edt602};
}
