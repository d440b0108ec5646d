// What the order form's margin trial reads of the futures tab: the quantity and the contract of
// the layout on screen.
#include "modules/tradepad/shared/futurestab.h"

#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

std::string TFuturesTab::MarginQuantityText() const
{
    // The quantity of the futures layout on screen, not always the second one's.
    TEdit* quantity = form_.FutQtyEdit ? form_.FutQtyEdit : form_.Edit101B;
    return quantity->Text();
}

records::SymbolRecord* TFuturesTab::MarginContract() const
{
    // Layout A keeps its resolved contract in its contract combo's Tag; layout B lists them.
    if (form_.FutLayoutB()) {
        if (form_.ComboBox103->ItemIndex() < 0)
            return nullptr;
        return static_cast<records::SymbolRecord*>(form_.ComboBox103->SelectedObject());
    }
    return reinterpret_cast<records::SymbolRecord*>(form_.ComboBox102->Tag());
}
