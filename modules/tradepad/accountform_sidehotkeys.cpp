// Side hot keys of the active tab (F1 buys, F7 sells at once), and the choice of an account-combo
// entry that suits the active tab or a symbol's category.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/emergingtab.h"
#include "modules/tradepad/ordersidebuttons.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "components/message.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/panel.h"
#include "platform/ui/vkeys.h"

namespace {

// The account kind a product tab needs: 'T' securities, 'F' futures and options, 'S' foreign.
char TabAccountKind(int page)
{
    switch (page) {
    case 0:
    case 1:
    case 6:
        return 'T';
    case 2:
    case 3:
        return 'F';
    case 4:
    case 5:
        return 'S';
    default:
        return 0;
    }
}

// An 'M' account trades on every market.
bool Suits(char type, char kind)
{
    return type == 'M' || (kind != 0 && type == kind);
}

records::AccountRecord* OrderAccountOf(records::AccountPairRecord* pair)
{
    const TAcctPair wrapper(pair);
    return pair && brokerlink::OrderAccount ? brokerlink::OrderAccount(&wrapper.GetAccountKey()) : nullptr;
}

} // namespace

void TTAccountForm::SideHotKey(TWMKey* key, bool* handled)
{
    if (!key)
        return;
    const WORD vk = key->CharCode;
    if (vk != VK_F1 && vk != VK_F7)
        return;
    // Option panels set their side by four buttons no key maps onto: the keys go on to the host,
    // lest a "buy" key send the side last chosen there.
    const int page = ActivePageNumber();
    if (PanelOption->Visible() || page == 3 || page == 5)
        return;
    const bool buy = vk == VK_F1;
    if (handled)
        *handled = true;
    PressSideButton(buy ? 1 : 2);
    RadioButton10->SetChecked(!buy);
    RadioButton9->SetChecked(buy);
    if (page == 4)
        FSideButtons->RadioButton9Click(buy ? RadioButton9 : RadioButton10);
    else
        ForeignFuturesSide = buy ? 0 : 1;
    BtnOrder->Click();
}

void TTAccountForm::PressSideButton(std::int32_t side)
{
    const bool buy = side == 1;
    switch (ActivePageNumber()) {
    case 0:
    case 6:
        (buy ? KVSpeedButton3 : KVSpeedButton4)->Click();
        break;
    case 1:
        // The emerging panel's side is its side box, as the colour buttons set it.
        if (cbbBS1->ItemCount() > (buy ? 0 : 1)) {
            cbbBS1->SetItemIndex(buy ? 0 : 1);
            FEmergingTab->cbbBS1Change(cbbBS1);
        }
        break;
    case 2:
        if (PanelFutureA->Visible())
            (buy ? KVSpeedButton7A : KVSpeedButton8A)->Click();
        if (PanelFutureB->Visible())
            (buy ? KVSpeedButton7B : KVSpeedButton8B)->Click();
        break;
    default:
        break;
    }
}

int TTAccountForm::FindAccountForActiveTab(records::AccountPairRecord* pair)
{
    if (!pair)
        return 0;
    const TOrderAcct account(OrderAccountOf(pair));
    const std::string number = account.GetAccountNo().bytes;
    const char kind = TabAccountKind(ActivePageNumber());
    const auto entry = [this](int i) {
        return TAcctPair(static_cast<records::AccountPairRecord*>(ComboBox1->ItemObject(i)));
    };
    const int chosen = ComboBox1->ItemIndex();
    if (chosen >= 0 && chosen < ComboBox1->ItemCount()) {
        const TAcctPair current = entry(chosen);
        if (current.GetAccountNo().bytes == number && Suits(current.GetAccountType(), kind))
            return chosen;
    }
    for (int i = 0; i < ComboBox1->ItemCount(); ++i) {
        const TAcctPair candidate = entry(i);
        if (candidate.GetAccountNo().bytes == number && Suits(candidate.GetAccountType(), kind))
            return i;
    }
    for (int i = 0; i < ComboBox1->ItemCount(); ++i)
        if (Suits(entry(i).GetAccountType(), kind))
            return i;
    const char own = account.GetAccountType();
    if ((own == 'F' || own == 'M') && CfgCover && CfgCover->GetAdmitInt() != 0)
        for (int i = 0; i < ComboBox1->ItemCount(); ++i) {
            const char type = entry(i).GetAccountType();
            if (type == 'F' || type == 'M')
                return i;
        }
    return 0;
}

int TTAccountForm::SelectAccountForCategory(records::AccountPairRecord* pair, std::int16_t category)
{
    if (!pair)
        return 0;
    const TOrderAcct account(OrderAccountOf(pair));
    // Category 0 names no market: only an account for every market suits it.
    const char kind = category == 1 ? 'T' : (category == 2 || category == 12) ? 'F' : category > 2 ? 'S' : 0;
    for (int i = 0; i < ComboBox1->ItemCount(); ++i) {
        const TAcctPair candidate(static_cast<records::AccountPairRecord*>(ComboBox1->ItemObject(i)));
        if (Suits(candidate.GetAccountType(), kind) && candidate.GetBranchCode() == account.GetBranchCode() &&
            candidate.GetAccountNo() == account.GetAccountNo())
            return i;
    }
    return 0;
}
