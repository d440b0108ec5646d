// Account selection and the product tabs of an account.
#include "modules/tradepad/accountform.h"

#include "platform/ui/combobox.h"

void TTAccountForm::ComboBox1Change(TComponent*)
{
    // The Tag holds the chosen account pair, 0 without one.
    ComboBox1->SetTag(reinterpret_cast<std::intptr_t>(ComboBox1->SelectedObject()));
}
