// Side hot keys of the active tab (F1 buys, F7 sells at once).
#include "modules/tradepad/orderformkeys.h"

#include "modules/tradepad/ordersetupflags.h"
#include "platform/ui/form.h"
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/stocktab.h"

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
    form_.FForeignFuturesTab->TakeSideKey(buy, page == 4);
    form_.BtnOrder->Click();
}

void TOrderFormKeys::PressSideButton(std::int32_t side)
{
    const bool buy = side == 1;
    switch (form_.ActivePageNumber()) {
    case 0:
    case 6:
        form_.FStockTab->PressSideButton(buy);
        break;
    case 1:
        form_.EmergingChooseSide(buy);
        break;
    case 2:
        form_.FFuturesTab->PressSideButton(buy);
        break;
    default:
        break;
    }
}
