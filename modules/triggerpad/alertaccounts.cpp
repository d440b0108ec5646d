// The alert-order form's account strip: the leader, group and account lists rebuilt top-down,
// the activated account (ComboBoxAccount's Tag and Hint), the product tab that fits it and the
// request's account selected when the form opens.
#include "modules/triggerpad/alertaccounts.h"

#include "modules/triggerpad/orderalertform.h"
#include "modules/tradepad/shared/orderaccounts.h"
#include "modules/tradepad/shared/accounttabs.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/bookkeeptext.h"
#include "common/bindings/orderinterface.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "modules/triggerpad/alertsymbols.h"

#include <QtGui/QFontMetrics>

#include <string>

namespace triggerpad {

// A change anywhere in the strip runs downwards: each handler refills the list below it and calls
// that list's handler itself, ending in the activation of one account. The boxes carry pointers to
// the records in GroupList and PairList, so they have to be refilled whenever those lists are read
// again. Activation then lets Tabs choose the page, which calls back into TabOfSymbolOrKind. form_
// is declared after Notices, SearchEdit and Tabs and so is bound after them; their callbacks may
// use it only when run later, and AlertFormTabLinks gets the form as an argument.
TAlertAccounts::TAlertAccounts(TOrderAlertForm& form)
    : Notices(AlertFormNoticeSteps()),
      SearchEdit({form.Edit1, form.ComboBoxAccount, [this](const std::string& text) { return PairOfSearch(text); },
                  [this] { ComboBoxAccountChange(form_.ComboBoxAccount); },
                  [this] {
                      // The stock tabs go on to the trade method.
                      const std::intptr_t tag =
                          form_.PageControl1->ActivePage() ? form_.PageControl1->ActivePage()->Tag() : -1;
                      // Without an active page the tag is -1, which matches neither stock tab, so
                      // no focus is moved here.
                      if (tag == 0 || tag == 6)
                          form_.ComboBox003->SetFocus();
                  },
                  [this](const std::string& text) {
                      // The typed text is shown as it stands, never used as a format.
                      form_.FormBox("找不到符合的帳號。(" + text + ")", "下單訊息 - 帳號搜尋", MB_OK);
                  }},
                 {.EmptyOnExit = false, .FocusAccountsOnExit = true}),
      Tabs(AlertFormTabLinks(form), {.RememberShownTab = true, .SuitsOnlyAtOne = true}),
      form_(form)
{
}

void TAlertAccounts::ComboBoxLeaderChange(TComponent*)
{
    form_.EnsureConfigCovers();
    // The choice is kept by its text, since an index may mean another group after the refill.
    const std::string kept = form_.ComboBoxGroup->Text();
    form_.ComboBoxGroup->Clear();
    // Without a config cover the log-in group is listed.
    const bool showLoginGroup = !form_.CfgCover || form_.CfgCover->GetShowLoginGroup();
    for (void* item : GroupList) {
        const TAcctGroup group(static_cast<records::AccountGroupRecord*>(item));
        const std::string id = group.GetGroupId().bytes;
        // An empty id marks the log-in group, put at index 0 whatever its place in GroupList; this
        // also makes it the fallback choice below. The id "-1" is left out of the box.
        if (id.empty()) {
            if (showLoginGroup)
                form_.ComboBoxGroup->InsertItem(0, "登入帳號", item);
        } else if (id != "-1") {
            form_.ComboBoxGroup->AddItem(plat::Cp950ToUtf8(id), item);
        }
    }
    form_.ComboBoxGroup->SetEnabled(form_.ComboBoxGroup->ItemCount() > 1);
    const int index = form_.ComboBoxGroup->IndexOf(kept);
    // A kept text now found at index 2 stays chosen; one that is gone falls back to entry 0. The
    // account list is rebuilt in either case.
    form_.ComboBoxGroup->SetItemIndex(index >= 0 ? index : 0);
    ComboBoxGroupChange(form_.ComboBoxGroup);
}

void TAlertAccounts::ComboBoxGroupChange(TComponent*)
{
    form_.EnsureBookKeep();
    const std::string kept = form_.ComboBoxAccount->Text();
    form_.ComboBoxAccount->Clear();
    auto* groupRecord = form_.ComboBoxGroup->ItemIndex() >= 0
        ? static_cast<records::AccountGroupRecord*>(form_.ComboBoxGroup->SelectedObject())
        : nullptr;
    // Without a chosen group the id stays empty and the filter below is off, so every pair is
    // listed. With the log-in group chosen the id is empty as well, but the filter is on and lets
    // through only pairs whose own group id is empty.
    const std::string groupId = groupRecord ? TAcctGroup(groupRecord).GetGroupId().bytes : std::string();
    for (void* item : PairList) {
        auto* pair = static_cast<records::AccountPairRecord*>(item);
        if (groupRecord && TAcctPair(pair).GetGroupId().bytes != groupId)
            continue;
        char text[BookKeepTextCapacity] = {};
        form_.BookKeepLink->AccountPairFormatString(pair, text);
        form_.ComboBoxAccount->AddItem(plat::Cp950ToUtf8(text), pair);
    }
    const int index = form_.ComboBoxAccount->IndexOf(kept);
    // An empty box gets no index. The handler is still called, and then takes the path that clears
    // the account's Tag and Hint.
    if (index >= 0)
        form_.ComboBoxAccount->SetItemIndex(index);
    else if (form_.ComboBoxAccount->ItemCount() > 0)
        form_.ComboBoxAccount->SetItemIndex(0);
    ComboBoxAccountChange(form_.ComboBoxAccount);
}

void TAlertAccounts::ComboBoxAccountChange(TComponent* sender)
{
    // The broadcasts follow the activation so that they go out with the new account and its tab in
    // place. ComboBoxAccountChangeEx is the same change without them.
    ComboBoxAccountChangeEx(sender);
    form_.BroadcastAccountSync(false);
    form_.BroadcastTabChange();
}

void TAlertAccounts::ComboBoxAccountChangeEx(TComponent*)
{
    // This comes before the choice of account because ActivateSelectedAccount asks whether
    // TabSheet3 is visible.
    if (form_.ChildStatus == 4)
        Tabs.ShowTabsOfAccount(nullptr, false, false);
    ApplyAccountChoice(nullptr, false);
    if (form_.ComboBoxAccount->ItemIndex() >= 0 && form_.ComboBoxAccount->ItemCount() > 0)
        form_.FStockPanel->FillStockTradeTypes(form_.FStockPanel->SessionAccountPair());
}

void TAlertAccounts::ApplyAccountChoice(records::SymbolRecord* orderSymbol, bool keepTab)
{
    // Without an account only the hint label is touched; the page panel and the tab's defaults
    // stay as they were. With one, the tab is settled first, since the two calls below work on the
    // page then active.
    if (!ActivateSelectedAccount(orderSymbol, keepTab)) {
        if (form_.HintLabel)
            form_.HintLabel->SetVisible(false);
        return;
    }
    form_.FTabPages->ShowPagePanel();
    form_.ApplyTabDefaults(true);
}

bool TAlertAccounts::ActivateSelectedAccount(records::SymbolRecord* orderSymbol, bool keepTab)
{
    // Clearing both keeps the Tag from pointing at a pair the box no longer offers.
    if (form_.ComboBoxAccount->ItemIndex() < 0 || form_.ComboBoxAccount->ItemCount() == 0) {
        form_.ComboBoxAccount->SetHint(std::string());
        form_.ComboBoxAccount->SetTag(0);
        return false;
    }
    form_.EnsureBookKeep();
    form_.EnsureConfigCovers();
    auto* pair = static_cast<records::AccountPairRecord*>(form_.ComboBoxAccount->SelectedObject());
    // The account stays null when the entry has no pair or the order link's function is not set;
    // the Tag is still set from the pair.
    records::AccountRecord* account = nullptr;
    if (pair && brokerlink::OrderAccount) {
        const TAcctPair acctPair(pair);
        records::AccountHeader header{};
        records::PutField(header.BranchCode, acctPair.GetBranchCode().bytes.c_str());
        records::PutField(header.AccountNo, acctPair.GetAccountNo().bytes.c_str());
        header.AccountType = acctPair.GetAccountType();
        account = brokerlink::OrderAccount(&header);
    }
    form_.ComboBoxAccount->SetTag(reinterpret_cast<std::intptr_t>(pair));
    char authority[128] = {};
    form_.BookKeepLink->AccountAuthorityString(account, authority);
    // The last byte is set by hand, so the text ends within the buffer even if all 128 bytes were
    // filled.
    authority[sizeof authority - 1] = '\0';
    form_.ComboBoxAccount->SetHint(plat::Cp950ToUtf8(authority));
    // Taken before either of the tab changes below, so it holds the page the user was on.
    rememberedTab_ = static_cast<TTabSheetes*>(form_.PageControl1->ActivePage());
    // One account change after a futures symbol keeps the futures tab.
    if (pair && TAcctPair(pair).GetAccountType() == 'F' && form_.CfgCover->GetOptionFixed() &&
        form_.TabSheet3->TabVisible() && !form_.FSymbols->FuturesSymbolApplied && !keepTab)
        form_.PageControl1->SetActivePage(form_.TabSheet3);
    // Cleared whichever way the test went, so the flag holds back the move to TabSheet3 for one
    // account change only.
    form_.FSymbols->FuturesSymbolApplied = false;
    Tabs.SelectTabForSymbol(pair, orderSymbol, true);
    return true;
}

TTabSheetes* TAlertAccounts::TabOfSymbolOrKind(records::AccountPairRecord* pair, records::SymbolRecord* orderSymbol)
{
    // An order symbol outranks the account: with one, its exchange alone decides and the pair is
    // not read. Null names no tab.
    const int active = form_.PageControl1->ActivePageIndex();
    if (orderSymbol) {
        const records::TSymbolKey& key = orderSymbol->Key;
        if (key.exc == 1)
            return form_.TabSheet1;
        // For exchanges 2 and 12 the sub-exchange decides: exc 2 with sexc 5 gives TabSheet2, with
        // sexc 3 TabSheet3 and with sexc 4 no tab. An exchange other than 1, 2 and 12 ends at
        // TabSheet4.
        if (key.exc == 2 || key.exc == 12) {
            if (key.sexc == 2 || key.sexc == 5 || key.sexc == 6 || key.sexc == 7)
                return form_.TabSheet2;
            if (key.sexc == 3) {
                // Choosing this tab by symbol also changes the form: the simple order kind is
                // checked.
                form_.RadioButtonSimple->SetChecked(true);
                return form_.TabSheet3;
            }
            return nullptr;
        }
        return form_.TabSheet4;
    }
    switch (TAcctPair(pair).GetAccountType()) {
    case 'F':
        return nullptr;
    case 'S':
        return form_.TabSheet4;
    case 'M':
        // Pages 0, 2 and 3 suit this kind already and name no new tab; from page 4, or with no
        // page active, it goes to TabSheet1.
        return active != 0 && active != 2 && active != 3 ? form_.TabSheet1 : nullptr;
    default:
        return form_.TabSheet1;
    }
}

bool TAlertAccounts::FindAccountForExchange(std::int16_t market, int& index)
{
    return Tabs.FindAccountForExchange(market, index);
}

void TAlertAccounts::SelectRequestAccount()
{
    auto* pair =
        brokerlink::OrderAcctPair ? brokerlink::OrderAcctPair(reinterpret_cast<const char*>(&form_.Header)) : nullptr;
    // Entry 0 is the fallback when the request's header names no pair or the box does not list it.
    // Entries are matched by address, not by account number, so the pair must be the very record
    // the box holds.
    int index = 0;
    for (int i = 0; pair && i < form_.ComboBoxAccount->ItemCount(); ++i)
        if (form_.ComboBoxAccount->ItemObject(i) == pair)
            index = i;
    if (form_.ComboBoxAccount->ItemCount() > 0)
        form_.ComboBoxAccount->SetItemIndex(index);
    // Called for an empty box too, which clears the Tag and Hint.
    ComboBoxAccountChange(form_.ComboBoxAccount);
}

} // namespace triggerpad
