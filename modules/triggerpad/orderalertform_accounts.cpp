// The alert-order form's account strip: the leader, group and account lists rebuilt top-down,
// the activated account (ComboBoxAccount's Tag and Hint), the product tab that fits it and the
// request's account selected when the form opens.
#include "modules/triggerpad/orderalertform.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/bookkeeptext.h"
#include "common/bindings/orderinterface.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

#include <string>

namespace {

constexpr TColor kActiveTabColor = 0x8C8C8C;
constexpr TColor kButtonFace = static_cast<TColor>(0x8000000F);

} // namespace

void TOrderAlertForm::ComboBoxLeaderChange(TComponent*)
{
    EnsureConfigCovers();
    const std::string kept = ComboBoxGroup->Text();
    ComboBoxGroup->Clear();
    const bool showLoginGroup = !CfgCover || CfgCover->GetShowLoginGroup();
    for (void* item : GroupList) {
        const TAcctGroup group(static_cast<records::AccountGroupRecord*>(item));
        const std::string id = group.GetGroupId().bytes;
        if (id.empty()) {
            if (showLoginGroup)
                ComboBoxGroup->InsertItem(0, "登入帳號", item);
        } else if (id != "-1") {
            ComboBoxGroup->AddItem(plat::Cp950ToUtf8(id), item);
        }
    }
    ComboBoxGroup->SetEnabled(ComboBoxGroup->ItemCount() > 1);
    const int index = ComboBoxGroup->IndexOf(kept);
    ComboBoxGroup->SetItemIndex(index >= 0 ? index : 0);
    ComboBoxGroupChange(ComboBoxGroup);
}

void TOrderAlertForm::ComboBoxGroupChange(TComponent*)
{
    EnsureBookKeep();
    const std::string kept = ComboBoxAccount->Text();
    ComboBoxAccount->Clear();
    auto* groupRecord = ComboBoxGroup->ItemIndex() >= 0
                            ? static_cast<records::AccountGroupRecord*>(ComboBoxGroup->SelectedObject())
                            : nullptr;
    const std::string groupId = groupRecord ? TAcctGroup(groupRecord).GetGroupId().bytes : std::string();
    for (void* item : PairList) {
        auto* pair = static_cast<records::AccountPairRecord*>(item);
        if (groupRecord && TAcctPair(pair).GetGroupId().bytes != groupId)
            continue;
        char text[BookKeepTextCapacity] = {};
        BookKeepLink->AccountPairFormatString(pair, text);
        ComboBoxAccount->AddItem(plat::Cp950ToUtf8(text), pair);
    }
    const int index = ComboBoxAccount->IndexOf(kept);
    if (index >= 0)
        ComboBoxAccount->SetItemIndex(index);
    else if (ComboBoxAccount->ItemCount() > 0)
        ComboBoxAccount->SetItemIndex(0);
    ComboBoxAccountChange(ComboBoxAccount);
}

void TOrderAlertForm::ComboBoxAccountChange(TComponent*)
{
    if (!ActivateSelectedAccount()) {
        LabelRiskControlA->SetVisible(false);
        LabelRiskControlB->SetVisible(false);
        return;
    }
    ShowPagePanel(this);
}

bool TOrderAlertForm::ActivateSelectedAccount()
{
    if (ComboBoxAccount->ItemIndex() < 0 || ComboBoxAccount->ItemCount() == 0) {
        ComboBoxAccount->SetHint(std::string());
        ComboBoxAccount->SetTag(0);
        return false;
    }
    EnsureBookKeep();
    auto* pair = static_cast<records::AccountPairRecord*>(ComboBoxAccount->SelectedObject());
    records::AccountRecord* account = nullptr;
    if (pair && brokerlink::OrderAccount) {
        const TAcctPair acctPair(pair);
        records::AccountHeader header{};
        records::PutField(header.BranchCode, acctPair.GetBranchCode().bytes.c_str());
        records::PutField(header.AccountNo, acctPair.GetAccountNo().bytes.c_str());
        header.AccountType = acctPair.GetAccountType();
        account = brokerlink::OrderAccount(&header);
    }
    ComboBoxAccount->SetTag(reinterpret_cast<std::intptr_t>(pair));
    char authority[128] = {};
    BookKeepLink->AccountAuthorityString(account, authority);
    ComboBoxAccount->SetHint(plat::Cp950ToUtf8(authority));
    SelectTabForAccount(pair);
    return true;
}

void TOrderAlertForm::SelectTabForAccount(records::AccountPairRecord* pair)
{
    if (!pair)
        return;
    TTabSheetes* previous = RememberedTab;
    if (previous && previous != PageControl1->ActivePage())
        previous->SetColor(kButtonFace);
    RememberedTab = static_cast<TTabSheetes*>(PageControl1->ActivePage());
    const int active = PageControl1->ActivePageIndex();
    TTabSheetes* chosen = nullptr;
    switch (TAcctPair(pair).GetAccountType()) {
    case 'F':
        break;
    case 'S':
        chosen = TabSheet4;
        break;
    case 'M':
        if (active != 0 && active != 2 && active != 3)
            chosen = TabSheet1;
        break;
    default:
        chosen = TabSheet1;
        break;
    }
    // A request for a contract keeps the tab its symbol chose.
    if (RequestSymbol && RequestSymbol->Key.exc != 1)
        chosen = nullptr;
    if (chosen && chosen->TabVisible())
        PageControl1->SetActivePage(chosen);
    if (auto* now = static_cast<TTabSheetes*>(PageControl1->ActivePage()))
        now->SetColor(kActiveTabColor);
    if (RememberedTab && RememberedTab != PageControl1->ActivePage())
        RememberedTab->SetColor(kButtonFace);
}

void TOrderAlertForm::SelectRequestAccount()
{
    auto* pair = brokerlink::OrderAcctPair ? brokerlink::OrderAcctPair(reinterpret_cast<const char*>(&Header)) : nullptr;
    int index = 0;
    for (int i = 0; pair && i < ComboBoxAccount->ItemCount(); ++i)
        if (ComboBoxAccount->ItemObject(i) == pair)
            index = i;
    if (ComboBoxAccount->ItemCount() > 0)
        ComboBoxAccount->SetItemIndex(index);
    ComboBoxAccountChange(ComboBoxAccount);
}
