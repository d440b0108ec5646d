// What the order form's batch add asks of the option tab: whether the shown panel has a product.
#include "modules/tradepad/shared/optiontab.h"

#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"

bool TOptionTab::HasChosenProduct() const
{
    TComboBox* products = form_.RadioButtonComplex->Checked() ? form_.ComboBox500 : form_.ComboBox200;
    return products->ItemIndex() >= 0 && products->SelectedObject();
}
