// What a linked window's prepared orders ask of the foreign option tab: the close position,
// quantity and price, and the price's focus.
#include "modules/tradepad/foreigntabs.h"

#include "common/orders/orderexch.h"
#include "common/records/orderrecords.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <string>

void TForeignOptionTab::PutLinkedOrder(const std::string& quantity, const std::string& price)
{
    int row = -1;
    for (const char* wanted : {"1", "9"})
        for (int i = 0; i < form_.cbx602->ItemCount() && row < 0; ++i)
            if (auto* type = static_cast<records::TOrderTypeData*>(form_.cbx602->ItemObject(i));
                type && TOrderType(type).GetCode().bytes == wanted)
                row = i;
    const int chosen = row < 0 ? 0 : row;
    if (chosen < form_.cbx602->ItemCount())
        form_.cbx602->SetItemIndex(chosen);
    form_.edt601->SetText(quantity);
    form_.edt602->SetText(price);
}

void TForeignOptionTab::SettleLinkedPrice(bool empty, bool focus)
{
    if (empty)
        form_.edt602->SetText(std::string());
    if (focus)
        form_.edt602->setFocus(Qt::OtherFocusReason);
}
