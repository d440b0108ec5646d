#include "modules/tradepad/foreigntabs.h"

#include "modules/tradepad/accountform.h"
#include "modules/tradepad/ordersymbolresolver.h"

#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <string>

bool TForeignFuturesTab::Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r)
{
    TTAccountForm& f = form_;
    if (f.ForeignExchangeIndex < 0 || !f.ComboBox304 || f.ComboBox304->ItemIndex() < 0)
        return false;
    orderpanels::TDerivativeOrderInputs inputs;
    inputs.Side = Side;
    inputs.ResolveSymbol = [&f](std::string& code) {
        return f.ComboBox302 && !f.ComboBox302->Text().empty() &&
            f.FSymbolResolver->ResolveComboSymbol(f.ComboBox303, f.ComboBox303->Text(), code);
    };
    inputs.CheckQuantity = [&f](std::string& quantity) { return f.CheckDerivativeQuantity(f.Edit301, 'S', quantity); };
    return f.ForeignFuturesPanel().Order(window, inputs, r);
}

bool TForeignOptionTab::Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r)
{
    TTAccountForm& f = form_;
    orderpanels::TDerivativeOrderInputs inputs;
    inputs.Side = Side;
    inputs.ResolveSymbol = [&f](std::string& code) {
        return f.FSymbolResolver->ResolveForeignOptionSymbol(code, true);
    };
    inputs.CheckQuantity = [&f](std::string& quantity) { return f.CheckDerivativeQuantity(f.edt601, 'S', quantity); };
    return f.ForeignOptionPanel().Order(window, inputs, r);
}
