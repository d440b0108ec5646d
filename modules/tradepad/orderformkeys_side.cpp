// Side hot keys of the active tab (F1 buys, F7 sells at once).
#include "modules/tradepad/orderformkeys.h"

#include "modules/tradepad/coderow.h"
#include "modules/tradepad/ordersetupflags.h"
#include "platform/ui/form.h"
#include "modules/tradepad/shared/foreignfuturestab.h"

#include "components/message.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/panel.h"
#include "platform/ui/vkeys.h"

void TOrderFormKeys::SideHotKey(TWMKey* key, bool* handled)
{
    if (!key)
        return;
    const WORD vk = key->CharCode;
    if (vk != VK_F1 && vk != VK_F7)
        return;
    // Option panels set their side by four buttons no key maps onto: the keys go on to the host,
    // lest a "buy" key send the side last chosen there.
    const int page = form_.ActivePageNumber();
    if (form_.PanelOption->Visible() || page == 3 || page == 5)
        return;
    const bool buy = vk == VK_F1;
    if (handled)
        *handled = true;
    PressSideButton(buy ? 1 : 2);
    form_.RadioButton10->SetChecked(!buy);
    form_.RadioButton9->SetChecked(buy);
    if (page == 4)
        form_.FForeignFuturesTab->RadioButton9Click(buy ? form_.RadioButton9 : form_.RadioButton10);
    else
        form_.FForeignFuturesTab->Side = buy ? 0 : 1;
    form_.BtnOrder->Click();
}

void TOrderFormKeys::PressSideButton(std::int32_t side)
{
    const bool buy = side == 1;
    switch (form_.ActivePageNumber()) {
    case 0:
    case 6:
        (buy ? form_.KVSpeedButton3 : form_.KVSpeedButton4)->Click();
        break;
    case 1:
        // The emerging panel's side is its side box, as the colour buttons set it.
        if (form_.cbbBS1->ItemCount() > (buy ? 0 : 1)) {
            form_.cbbBS1->SetItemIndex(buy ? 0 : 1);
            form_.cbbBS1Change(form_.cbbBS1);
        }
        break;
    case 2:
        if (form_.PanelFutureA->Visible())
            (buy ? form_.KVSpeedButton7A : form_.KVSpeedButton8A)->Click();
        if (form_.PanelFutureB->Visible())
            (buy ? form_.KVSpeedButton7B : form_.KVSpeedButton8B)->Click();
        break;
    default:
        break;
    }
}
