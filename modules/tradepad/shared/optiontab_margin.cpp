// What the order form's margin trial reads of the option tab: the panel chosen, its quantity and
// price, and the contracts of its order.
#include "modules/tradepad/shared/optiontab.h"

#include "common/orders/orderconfigcover.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <string>

int TOptionTab::MarginPanel() const
{
    if (form_.RadioButtonSimple->Checked())
        return 1;
    return form_.RadioButtonComplex->Checked() ? 2 : 0;
}

std::string TOptionTab::MarginQuantityText(bool complex) const
{
    return (complex ? form_.Edit501 : form_.Edit201)->Text();
}

std::string TOptionTab::MarginPriceText(bool complex) const
{
    return (complex ? form_.Edit502 : form_.Edit202)->Text();
}

records::SymbolRecord* TOptionTab::ComposeMarginContract()
{
    std::string code;
    if (!form_.ComposeOptionSymbol(form_.ComboBox200, form_.ComboBox212, false, code, Side, form_.ComboBox213))
        return nullptr;
    return reinterpret_cast<records::SymbolRecord*>(form_.ComboBox212->Tag());
}

namespace {

// A leg's side as its order sends it: the chosen row's code. The lists do not all start with the
// buy row (the time spread's first leg lists "賣" first), so the row's place does not tell it.
bool MarginLegSells(const TComboBox* sides)
{
    const auto* row = static_cast<const TOpenCloseRow*>(sides->SelectedObject());
    return row ? row->Code[0] == 'S' : sides->ItemIndex() != 0;
}

} // namespace

bool TOptionTab::ComposeMarginLegs(TMarginLegs& legs)
{
    const auto* row = static_cast<const TOpenCloseRow*>(form_.ComboBox501->SelectedObject());
    if (!row)
        row = static_cast<const TOpenCloseRow*>(form_.ComboBox504->SelectedObject());
    if (!row)
        return false;
    std::string code;
    if (!form_.ComposeOptionLegSymbol(form_.ComboBox500, form_.ComboBox512, true, code, form_.ComboBox514,
                                      form_.ComboBox513))
        return false;
    auto* first = reinterpret_cast<records::SymbolRecord*>(form_.ComboBox512->Tag());
    if (!first)
        return false;
    TComboBox* month = form_.ComboBox512;
    TComboBox* strike = nullptr;
    TComboBox* callPut = nullptr;
    std::int16_t type = 0;
    switch (row->Code[0]) {
    case '1':
        type = 1, strike = form_.ComboBox523, callPut = form_.ComboBox514;
        break;
    case '2':
        type = 2, month = form_.ComboBox522, strike = form_.ComboBox513, callPut = form_.ComboBox514;
        break;
    case '3':
        type = 3, strike = form_.ComboBox513, callPut = form_.ComboBox524;
        break;
    case '4':
        type = 4, strike = form_.ComboBox523, callPut = form_.ComboBox524;
        break;
    case '5':
        type = 5, strike = form_.ComboBox513, callPut = form_.ComboBox524;
        break;
    default:
        return false;
    }
    if (row->Code[1] != '\0')
        return false;
    if (!form_.ComposeOptionLegSymbol(form_.ComboBox500, month, true, code, callPut, strike))
        return false;
    auto* second = reinterpret_cast<records::SymbolRecord*>(month->Tag());
    if (!second)
        return false;
    legs.Type = type;
    legs.First = first;
    legs.Second = second;
    legs.FirstSells = MarginLegSells(form_.ComboBox511);
    legs.SecondSells = MarginLegSells(form_.ComboBox521);
    return true;
}
