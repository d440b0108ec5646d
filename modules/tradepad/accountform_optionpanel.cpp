// The option panel: product, month and strike.
#include "modules/tradepad/accountform.h"

#include "platform/ui/combobox.h"

#include <cstdlib>

void TTAccountForm::ComboBox200Change(TComponent*)
{
    FillOptionMonths(static_cast<records::ProductRecord*>(ComboBox200->SelectedObject()), ComboBox212, false);
}

void TTAccountForm::SelectDefaultMonth(TComboBox* combo)
{
    if (!combo || combo->isHidden() || combo->ItemCount() == 0)
        return;
    int index = combo->ItemCount() - 1;
    for (int i = 0; i < combo->ItemCount(); ++i)
        if (combo->ItemText(i).find('W') == std::string::npos) {
            index = i;
            break;
        }
    combo->SetItemIndex(index);
    if (combo->OnChange)
        combo->OnChange(combo);
}

void TTAccountForm::RefreshOptionStrikes(records::ProductRecord* product, bool)
{
    const std::string month = ComboBox212->Text();
    const std::int32_t number = month.size() >= 6 ? std::atoi(month.substr(0, 6).c_str()) : 0;
    FillOptionStrikes(product, number, ComboBox213, ComboBox212);
}
