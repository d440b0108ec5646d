// The product tabs an account may trade, the account search of the account strip (F10) and the
// first futures layout's order kind, which switches its products between single futures and
// calendar spreads.
#include "modules/triggerpad/alertaccounts.h"
#include "modules/triggerpad/alerthints.h"
#include "modules/triggerpad/alertmessages.h"

#include "modules/triggerpad/orderalertform.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/orderaccounts.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/vkeys.h"

#include <string>

namespace triggerpad {

namespace {

constexpr const char* kSearchHint = "/* 帳號搜尋(F10)，按 Esc 關閉。*/";

char PairKind(void* item)
{
    return item ? TAcctPair(static_cast<records::AccountPairRecord*>(item)).GetAccountType() : '\0';
}

// Whether an account kind trades on the tab of a sheet's Tag.
bool KindSuitsTab(char kind, std::intptr_t tag)
{
    switch (kind) {
    case 'T':
        return tag == 0;
    case 'M':
        return tag == 0 || tag == 2 || tag == 3;
    case 'F':
        return tag == 2 || tag == 3;
    case 'S':
        return tag == 4;
    default:
        return false;
    }
}

} // namespace

void TAlertAccounts::ActivateAccountTab(TTabSheetes* sheet)
{
    if (!sheet || form_.ComboBoxAccount->ItemCount() == 0 || form_.ComboBoxAccount->ItemIndex() < 0)
        return;
    sheet->SetTabColor(form_.ActiveTabColor);
    if (rememberedTab_ && rememberedTab_ != sheet)
        rememberedTab_->SetTabColor(clBtnFace);
    const std::intptr_t tag = sheet->Tag();
    if (KindSuitsTab(PairKind(form_.ComboBoxAccount->SelectedObject()), tag))
        return;
    for (int i = 0; i < form_.ComboBoxAccount->ItemCount(); ++i) {
        void* item = form_.ComboBoxAccount->ItemObject(i);
        if (!item)
            continue;
        const char kind = PairKind(item);
        if (kind != 'T' && kind != 'F' && kind != 'M' && kind != 'S')
            return;
        if (!KindSuitsTab(kind, tag))
            continue;
        auto* pair = static_cast<records::AccountPairRecord*>(item);
        const TAcctPair acctPair(pair);
        records::AccountHeader header{};
        records::PutField(header.BranchCode, acctPair.GetBranchCode().bytes.c_str());
        records::PutField(header.AccountNo, acctPair.GetAccountNo().bytes.c_str());
        header.AccountType = kind;
        records::AccountRecord* account = brokerlink::OrderAccount ? brokerlink::OrderAccount(&header) : nullptr;
        form_.ComboBoxAccount->SetItemIndex(i);
        form_.ComboBoxAccount->SetTag(reinterpret_cast<std::intptr_t>(pair));
        form_.EnsureBookKeep();
        char authority[128] = {};
        form_.BookKeepLink->AccountAuthorityString(account, authority);
        authority[sizeof authority - 1] = '\0';
        form_.ComboBoxAccount->SetHint(plat::Cp950ToUtf8(authority));
        return;
    }
}

namespace {

// Shows the tabs of one account kind; false for a kind that trades on none.
bool ShowTabsOfKind(TOrderAlertForm& form, char kind, bool options)
{
    switch (kind) {
    case 'T':
        form.TabSheet1->SetTabVisible(true);
        form.TabSheet7->SetTabVisible(true);
        return true;
    case 'F':
        form.TabSheet2->SetTabVisible(true);
        if (options)
            form.TabSheet3->SetTabVisible(true);
        return true;
    case 'M':
        for (TTabSheetes* sheet : {form.TabSheet1, form.TabSheet2, form.TabSheet3, form.TabSheet7})
            sheet->SetTabVisible(true);
        return true;
    case 'S':
        form.TabSheet4->SetTabVisible(true);
        return true;
    default:
        return false;
    }
}

void HideAllTabs(TPageControles* pages)
{
    for (int i = 0; i < pages->PageCount(); ++i) {
        pages->Pages(i)->SetTabVisible(false);
        pages->Pages(i)->SetTabColor(clBtnFace);
    }
}

} // namespace

bool TAlertAccounts::ShowTabsOfAccount(records::SymbolRecord* orderSymbol, bool notify, bool select)
{
    if (!form_.ComboBoxAccount->SelectedObject())
        return false;
    form_.EnsureConfigCovers();
    HideAllTabs(form_.PageControl1);
    if (!ShowTabsOfKind(form_, PairKind(form_.ComboBoxAccount->SelectedObject()), form_.CfgCover->GetCanOrderOption()))
        return false;
    orderaccounts::FitTabWidths(form_.CfgCover.get(), form_.PageControl1, form_.ComboBoxAccount);
    if (form_.ComboBoxAccount->ItemCount() == 0)
        return false;
    const int index = form_.ComboBoxAccount->ItemIndex() >= 0 ? form_.ComboBoxAccount->ItemIndex() : 0;
    auto* pair = static_cast<records::AccountPairRecord*>(form_.ComboBoxAccount->ItemObject(index));
    if (PairKind(pair) == 'T')
        form_.FHints->RefreshStockHint(false);
    if (select) {
        SelectTabForSymbol(pair, orderSymbol, true);
        form_.ShowPagePanel(&form_);
    }
    if (notify)
        form_.FMessages->NotifyOwnerCaption(form_.PageControl1->ActivePageIndex());
    return true;
}

bool TAlertAccounts::ShowTabsOfAccountList()
{
    if (!form_.ComboBoxAccount->SelectedObject())
        return false;
    form_.EnsureConfigCovers();
    HideAllTabs(form_.PageControl1);
    const bool options = form_.CfgCover->GetCanOrderOption();
    for (int i = 0; i < form_.ComboBoxAccount->ItemCount(); ++i) {
        void* item = form_.ComboBoxAccount->ItemObject(i);
        if (item && !ShowTabsOfKind(form_, PairKind(item), options))
            return false;
    }
    const int index = form_.ComboBoxAccount->ItemIndex() >= 0 ? form_.ComboBoxAccount->ItemIndex() : 0;
    SelectTabForSymbol(static_cast<records::AccountPairRecord*>(form_.ComboBoxAccount->ItemObject(index)), nullptr,
                       true);
    form_.ShowPagePanel(&form_);
    return true;
}

void TAlertAccounts::SearchAccount(const std::string& text)
{
    // The account numbers are the order link's text; the typed text is compared in its code page.
    const std::string wanted = plat::Utf8ToCp950(text);
    auto* group = form_.ComboBoxGroup->ItemIndex() >= 0
        ? static_cast<records::AccountGroupRecord*>(form_.ComboBoxGroup->SelectedObject())
        : nullptr;
    const std::string groupId = group ? TAcctGroup(group).GetGroupId().bytes : std::string();
    const auto matches = [&](void* item) {
        return TAcctPair(static_cast<records::AccountPairRecord*>(item)).GetAccountNo().bytes.find(wanted) !=
            std::string::npos;
    };
    void* found = nullptr;
    for (void* item : PairList)
        if (matches(item) && TAcctPair(static_cast<records::AccountPairRecord*>(item)).GetGroupId().bytes == groupId) {
            found = item;
            break;
        }
    if (!found) {
        for (void* item : PairList)
            if (matches(item)) {
                found = item;
                break;
            }
        if (found) {
            const std::string id = TAcctPair(static_cast<records::AccountPairRecord*>(found)).GetGroupId().bytes;
            for (int i = 0; i < form_.ComboBoxGroup->ItemCount(); ++i) {
                auto* record = static_cast<records::AccountGroupRecord*>(form_.ComboBoxGroup->ItemObject(i));
                if (record && TAcctGroup(record).GetGroupId().bytes == id) {
                    form_.ComboBoxGroup->SetItemIndex(i);
                    ComboBoxGroupChange(form_.ComboBoxGroup);
                    break;
                }
            }
        }
    }
    const int index = found ? form_.ComboBoxAccount->IndexOfObject(found) : -1;
    if (index >= 0) {
        form_.ComboBoxAccount->SetItemIndex(index);
        ComboBoxAccountChange(form_.ComboBoxAccount);
        form_.Edit1->SetVisible(false);
        form_.ComboBoxAccount->SetVisible(true);
        form_.ComboBoxAccount->SetFocus();
        const std::intptr_t tag = form_.PageControl1->ActivePage() ? form_.PageControl1->ActivePage()->Tag() : -1;
        if (tag == 0 || tag == 6)
            form_.ComboBox003->SetFocus();
        return;
    }
    // The typed text is shown as it stands, never used as a format.
    form_.FormBox("找不到符合的帳號。(" + text + ")", "下單訊息 - 帳號搜尋", MB_OK);
    form_.Edit1->SetText(kSearchHint);
    form_.Edit1->SelectAll();
    form_.Edit1->SetFocus();
}

} // namespace triggerpad
