// What the order form's symbol resolver asks of the option tab: the price table's source of the
// panel chosen, the strategy it prices and the product picker.
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/pricetable.h"

#include "common/bindings/orderinterface.h"
#include "common/records/orderrecords.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"

#include <cstring>
#include <string>

namespace {

// The combo's Tag is read as a record pointer, so a tag of 0 gives null just as a missing combo
// does.
records::SymbolRecord* OptionTagSymbol(const TComboBox* combo)
{
    return combo ? reinterpret_cast<records::SymbolRecord*>(combo->Tag()) : nullptr;
}

} // namespace

// Fills source step by step, so a false return can leave it partly filled: in the complex panel
// PriceEdit, Symbol and Compound may be set while the second leg was not found. Symbol itself may
// be null on a true return from the simple panel.
bool TOptionTab::PriceTableSource(orderpanels::TPriceTableSource& source)
{
    std::string code;
    source.Letter = 'O';
    if (form_.RadioButtonSimple->Checked()) {
        source.PriceEdit = form_.Edit202;
        if (!form_.ComposeOptionSymbol(form_.ComboBox200, form_.ComboBox212, false, code, Side, form_.ComboBox213))
            return false;
        source.Symbol = OptionTagSymbol(form_.ComboBox212);
        return true;
    }
    source.ComplexOption = true;
    source.PriceEdit = form_.Edit502;
    if (!form_.ComposeOptionLegSymbol(form_.ComboBox500, form_.ComboBox512, false, code, form_.ComboBox514,
                                      form_.ComboBox513))
        return false;
    records::SymbolRecord* symbol = OptionTagSymbol(form_.ComboBox512);
    source.Symbol = symbol;
    source.Compound = 1;
    form_.ComboBox522->SetTag(0);
    std::string strategyCode = orderpanels::SelectedListCode(form_.ComboBox501, false);
    // ComboBox501 has the first say; ComboBox504 is read only when the former gives no code. With
    // neither, a blank is passed on as the strategy.
    if (strategyCode.empty())
        strategyCode = orderpanels::SelectedListCode(form_.ComboBox504, false);
    orderpanels::TLegLists legs;
    if (!orderpanels::SecondLegLists(strategyCode.empty() ? ' ' : strategyCode[0],
                                     {form_.ComboBox512, form_.ComboBox514, form_.ComboBox513},
                                     {form_.ComboBox522, form_.ComboBox524, form_.ComboBox523}, legs))
        return false; // a single leg has no table of its own here
    std::string secondCode;
    if (!symbol ||
        !form_.ComposeOptionLegSymbol(form_.ComboBox500, legs.Month, false, secondCode, legs.CallPut, legs.Strike))
        return false;
    // The second leg's key is a copy of the first's with only sno replaced, so the first record
    // stays as it is. Clearing the array and copying at most its size less one keeps the text
    // terminated, though a longer code would be cut.
    records::TSymbolKey key = symbol->Key;
    std::memset(key.sno, 0, sizeof key.sno);
    std::strncpy(key.sno, secondCode.c_str(), sizeof key.sno - 1);
    source.SecondLeg = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
    return source.SecondLeg != nullptr;
}

std::int32_t TOptionTab::TakeShownStrategy()
{
    const std::string strategyCode = orderpanels::SelectedListCode(form_.ComboBox504, false);
    // The cast keeps a byte above 127 from turning negative. A code starting with '3' gives 51,
    // and an empty one gives 0.
    StrategyCode = strategyCode.empty() ? 0 : static_cast<unsigned char>(strategyCode[0]);
    return StrategyCode;
}

void TOptionTab::OpenProductPicker(TForm* form, std::unique_ptr<TTicketKitInterface>& ticketKit, TComponent* anchor,
                                   std::int32_t status)
{
    orderpanels::OpenOptionSymbolPicker(form, ticketKit, anchor, status, form_.ComboBox200);
}
