#include "modules/tradepad/foreigntabs.h"
#include "common/orders/orderconfigcover.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/panelclear.h"

#include "modules/tradepad/shared/foreignpanel.h"
#include "modules/tradepad/ordersymbolresolver.h"

#include "platform/ui/combobox.h"
#include "platform/ui/updown.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/buttons.h"
#include "platform/ui/edit.h"
#include "modules/tradepad/savedstate.h"

#include <string>

TForeignOptionTab::TForeignOptionTab(TForeignTabLinks links,
                                     std::unique_ptr<orderpanels::TForeignOptionServices> services)
    : ForeignOptionServices(std::move(services)), form_(std::move(links))
{
}

bool TForeignFuturesTab::Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r)
{
    TForeignTabLinks& f = form_;
    if (ForeignExchangeIndex < 0 || !f.ComboBox304 || f.ComboBox304->ItemIndex() < 0)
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
    TForeignTabLinks& f = form_;
    orderpanels::TDerivativeOrderInputs inputs;
    inputs.Side = Side;
    inputs.ResolveSymbol = [&f](std::string& code) {
        return f.FSymbolResolver->ResolveForeignOptionSymbol(code, true);
    };
    inputs.CheckQuantity = [&f](std::string& quantity) { return f.CheckDerivativeQuantity(f.edt601, 'S', quantity); };
    return f.ForeignOptionPanel().Order(window, inputs, r);
}

void TForeignFuturesTab::Clear(TClearCause, int mask)
{
    TForeignTabLinks& f = form_;
    TPanelClear& kit = *f.FPanelClear;
    if (mask & 1) {
        // The contract's boxes go back to their first entries; the position type stays.
        const std::string position = f.ComboBox306->Text();
        kit.ResetComboToFirst(f.ComboBox300, true);
        kit.ResetComboToFirst(f.ComboBox302, true);
        kit.ResetComboToFirst(f.ComboBox303, true);
        kit.ResetComboToText(f.ComboBox306, position.c_str(), true);
    }
    if (mask & 2)
        kit.PutClearQuantity(f.Edit301, f.UpDown301, "S");
    if (mask & 4)
        for (TEdit* edit : {f.Edit303, f.Edit304, f.Edit305, f.Edit306})
            edit->SetText(std::string());
    if (mask & 8)
        kit.ResetComboToText(f.ComboBox306, "自動", true);
    if (mask & 16)
        kit.ResetComboToFirst(f.ComboBox304, true);
}

void TForeignOptionTab::Clear(TClearCause cause, int mask)
{
    TForeignTabLinks& f = form_;
    TPanelClear& kit = *f.FPanelClear;
    if (mask & 1) {
        kit.ResetComboToFirst(f.cbx600, true);
        kit.ResetComboToFirst(f.cbx612, true);
        kit.ReselectCombo(f.cbx613);
        if (cause == TClearCause::Button) {
            if (f.cbx612->ItemCount() > 0)
                orderpanels::SelectDefaultMonth(f.cbx612);
            TPanelClear::SelectMiddleEntry(f.cbx613);
        }
    }
    if (mask & 2)
        kit.PutClearQuantity(f.edt601, f.UpDown601, "S");
    if (mask & 4)
        f.edt602->SetText(std::string());
    if (mask & 8)
        kit.ResetComboToText(f.cbx602, "自動", true);
    if (mask & 16)
        kit.ResetComboToFirst(f.cbx603, true);
}

bool TForeignFuturesTab::WriteState(std::vector<std::string>& lines, records::SymbolRecord*& symbol)
{
    TForeignTabLinks& f = form_;
    const std::string contract = f.ComboBox303->Text();
    std::string code;
    if (contract.empty() || !f.FSymbolResolver->ResolveComboSymbol(f.ComboBox303, contract, code))
        return false;
    symbol = reinterpret_cast<records::SymbolRecord*>(f.ComboBox303->Tag());
    const std::string orderType = savedstate::SelectedCode(f.ComboBox304).empty()
        ? f.ComboBox304->Text()
        : savedstate::SelectedCode(f.ComboBox304);
    lines.push_back("BSTYPE=" + std::to_string(Side));
    lines.push_back("OrdType=" + savedstate::SelectedCode(f.ComboBox306));
    lines.push_back("Fordt=" + savedstate::FirstCharText(orderType));
    lines.push_back("TouchPriceType=" + std::to_string(f.ComboBox305->ItemIndex()));
    lines.push_back("Count=" + f.Edit301->Text());
    lines.push_back("Price=" + f.Edit303->Text());
    lines.push_back("DenominatorPrice=" + (f.Edit305->isHidden() ? std::string("0") : f.Edit305->Text()));
    lines.push_back("TouchPrice=" + f.Edit304->Text());
    lines.push_back("TouchPriceDenominator=" + (f.Edit306->isHidden() ? std::string("0") : f.Edit306->Text()));
    return true;
}

orderpanels::TProductTab::TLinkedPriceEntry
TForeignFuturesTab::ApplyLinkedSide(std::int16_t side, char, const records::TSymbolKey&, const std::string&)
{
    TForeignTabLinks& f = form_;
    if (side == 1 || side == 2) {
        TRadioButton* button = side == 1 ? f.RadioButton9 : f.RadioButton10;
        button->SetChecked(true);
        if (side == 1)
            f.FSideButtons->RadioButton9Click(button);
        else
            f.FSideButtons->RadioButton10Click(button);
    }
    return {f.Edit303, f.Edit305};
}

orderpanels::TProductTab::TLinkedPriceEntry
TForeignOptionTab::ApplyLinkedSide(std::int16_t, char, const records::TSymbolKey&, const std::string&)
{
    return {form_.edt602};
}
