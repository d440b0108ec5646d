// The order form's account lists (records of the order link, never freed here), the account
// combos, and the account, exchange and link notices.
#include "modules/tradepad/orderformaccounts.h"
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/coderow.h"
#include "modules/tradepad/syncdepthguard.h"
#include "platform/ui/form.h"
#include "modules/tradepad/orderformsync.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/orderaccounts.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/bookkeeptext.h"
#include "common/contracts/ordernotices.h"
#include "common/orders/favoraccount.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/bindings/orderinterface.h"
#include "components/controls/pages.h"
#include "platform/core/list.h"
#include "platform/core/sysutils.h"
#include "platform/ui/buttons.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "modules/tradepad/shared/optiontab.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

struct TOrderFormAccounts::TKeptEntries {
    std::string Account;
    int Page = -1;
    std::vector<std::pair<QPointer<QLineEdit>, QString>> Texts;
    // Set when the account was not listed at the log-in's list end (a principal's, whose log-in
    // follows): the pair the form chose instead. A choice of another since then replaces it.
    bool Waiting = false;
    void* Instead = nullptr;
};

TOrderFormAccounts::TOrderFormAccounts(TOrderFormAccountLinks links)
    : SearchEdit({links.Edit1,
                  links.ComboBox1,
                  [this](const std::string& text) { return FindSearchedPair(text); },
                  [this] { ComboBox1Change(form_.ComboBox1); },
                  {},
                  [this](const std::string&) {
                      form_.ShowOrderBox(form_.LanguageText(30227), form_.LanguageText(30228), MB_OK, false);
                  }},
                 {}),
      TabWalk({links.PageControl1, links.PreviousSheet, [this] { form_.PageControl1Change(form_.PageControl1); }}, {}),
      Tabs(OrderFormTabLinks(links),
           {.RememberShownTab = false, .RememberTabOfChoice = true, .ListKeepsTab = &links.TabSheet7}),
      Notices(OrderFormNoticeSteps(links)),
      form_(std::move(links))
{
}

TOrderFormAccounts::~TOrderFormAccounts() = default;

void TOrderFormAccounts::ReadAccountLists()
{
    // The records of the lists before may be gone; a new list asks for the reports again.
    FReportAccount = nullptr;
    orderaccounts::ReadAccountLists(OrderAccounts, AccountPairs, AccountGroups, AccountLeaders);
}

void TOrderFormAccounts::ReloadAccountLists()
{
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return;
    ReadAccountLists();
    AccountsReloading = true;
    form_.FStockTab->LinkedIsStock = false;
    FillAccountCombos(0);
    ApplySelectedAccount(false);
    form_.FForeignFuturesTab->LoadForeignExchanges();
    AccountsReloading = false;
    form_.FOptionTab->SwitchToOptionTab();
    form_.RestoreTradeContents();
    form_.FSync->SymbolChanged();
}

orderaccounts::TAccountNoticeSteps TOrderFormAccounts::OrderFormNoticeSteps(TOrderFormAccountLinks& links)
{
    return {
        .LoggedIn =
            [this] { firstLoginAccount_ = brokerlink::OrderFirstAccount ? brokerlink::OrderFirstAccount() : nullptr; },
        .ListEnd = [this] { AccountListEnded(); },
        .AccountListed = [this](records::AccountRecord* record) { AccountListed(record); },
        .HasAccounts = [this] { return !OrderAccounts.empty(); },
        .ClearAccounts = [this] { ClearAccountState(); },
        .AccountsChanged = [this] { AccountPairsChanged(); },
        .CurrentExchange = [&current = links.CurrentExchange] { return current; },
        .ActiveTab = [this] { return form_.ActivePageNumber(); },
        .ExchangeChanged = [this] { form_.UpdateCurrentExchange(); },
    };
}

void TOrderFormAccounts::AccountListEnded()
{
    AccountsReloading = true;
    ReadAccountLists();
    FillAccountCombos(0);
    ApplySelectedAccount(false);
    {
        const TSyncDepthGuard depth(form_.FSync->SyncDepth);
        form_.FForeignFuturesTab->LoadForeignExchanges();
        form_.RestoreTradeContents();
        PutBackKeptEntries();
    }
    AccountsReloading = false;
    form_.FSync->BroadcastOrderData(false);
    form_.FSync->BroadcastOrderState();
    if (form_.FOptionTab->SwitchToOptionPending)
        form_.FOptionTab->SwitchToOptionTab();
    form_.BringSetupWindowToFront();
    form_.FSync->SymbolChanged();
}

void TOrderFormAccounts::AccountListed(records::AccountRecord* record)
{
    const TOrderAcct account(record);
    const records::AccountHeader& key = account.GetAccountKey();
    records::AccountPairRecord* pair =
        brokerlink::OrderAcctPair ? brokerlink::OrderAcctPair(reinterpret_cast<const char*>(&key)) : nullptr;
    if (!pair || TAcctPair(pair).GetGroupId().empty()) {
        FillAccountCombos(0);
        PutBackKeptEntries();
    }
}

void TOrderFormAccounts::AccountPairsChanged()
{
    TItemList pairs;
    if (brokerlink::ListAccountPair)
        brokerlink::ListAccountPair(form_.AppendToListCallback, &pairs);
    const bool focusMoves = form_.FocusMovesOn();
    form_.FocusMovesOn() = false;
    struct Restore {
        bool& flag;
        bool previous;
        ~Restore() { flag = previous; }
    } restore{form_.FocusMovesOn(), focusMoves};
    ReloadAccountLists();
    PutBackKeptEntries();
    if (pairs.empty()) {
        if (auto* owner = dynamic_cast<TForm*>(form_.Window->Owner())) {
            if (brokerlink::Disconnect)
                brokerlink::Disconnect();
            form_.EnsureBookKeep();
            form_.BookKeepLink->ExecuteOrder(0, owner);
        }
    }
}

void TOrderFormAccounts::OnLinkNotice(WPARAM wParam, LPARAM)
{
    if (NoticeFunction(wParam) != 2)
        return;
    KeepEntries();
    ClearAccountState();
}

void TOrderFormAccounts::KeepEntries()
{
    ForgetReplacedKeptEntries();
    if (keptEntries_)
        return; // still waiting for its account since the drop before
    if (form_.ComboBox1->ItemIndex() < 0 || form_.ComboBox1->Tag() == 0)
        return;
    keptEntries_ = std::make_unique<TKeptEntries>();
    keptEntries_->Account = form_.ComboBox1->ItemText(form_.ComboBox1->ItemIndex());
    TCustomTabSheetes* page = form_.PageControl1->ActivePage();
    keptEntries_->Page = page ? static_cast<int>(page->Tag()) : -1;
    for (QLineEdit* edit : form_.Window->findChildren<QLineEdit*>())
        keptEntries_->Texts.emplace_back(edit, edit->text());
}

void TOrderFormAccounts::ForgetReplacedKeptEntries()
{
    if (keptEntries_ && keptEntries_->Waiting && form_.ComboBox1->ItemIndex() >= 0 &&
        form_.ComboBox1->SelectedObject() != keptEntries_->Instead)
        keptEntries_.reset();
}

void TOrderFormAccounts::PutBackKeptEntries()
{
    if (!keptEntries_)
        return;
    const int account = form_.ComboBox1->IndexOf(keptEntries_->Account);
    if (account < 0) {
        // Not logged in again yet: the reload's own choice stands until the account is listed.
        keptEntries_->Waiting = true;
        keptEntries_->Instead = form_.ComboBox1->SelectedObject();
        return;
    }
    const std::unique_ptr<TKeptEntries> kept = std::move(keptEntries_);
    if (form_.ComboBox1->ItemIndex() != account) {
        form_.ComboBox1->SetItemIndex(account);
        ComboBox1Change(form_.ComboBox1);
    }
    TCustomTabSheetes* active = form_.PageControl1->ActivePage();
    if (kept->Page >= 0 && (!active || active->Tag() != kept->Page)) {
        for (int i = 0; i < form_.PageControl1->PageCount(); ++i)
            if (form_.PageControl1->Pages(i)->Tag() == kept->Page && form_.PageControl1->Pages(i)->TabVisible()) {
                form_.PreviousSheet = dynamic_cast<TTabSheetes*>(form_.PageControl1->ActivePage());
                form_.PageControl1->SetActivePageIndex(i);
                form_.PageControl1Change(form_.PageControl1);
                break;
            }
    }
    if (kept->Waiting)
        return; // the user may have typed since the list end: only the account and its tab
    // The link's symbol records went with the drop: the stock symbol is looked up again.
    form_.FStockTab->LookUpTypedSymbolAgain();
    for (const auto& [edit, text] : kept->Texts)
        if (edit && edit->text() != text)
            edit->setText(text);
    form_.FStockTab->ShowTradeUnit();
}

void TOrderFormAccounts::FillAccountCombos(std::int32_t)
{
    ForgetReplacedKeptEntries();
    const std::int32_t sorting = form_.CfgCover ? form_.CfgCover->GetAccountSortingType() : 0;
    if (sorting == 1) {
        std::stable_sort(AccountPairs.begin(), AccountPairs.end(),
                         [](void* a, void* b) { return CompareAcctPair(a, b) < 0; });
        std::stable_sort(AccountGroups.begin(), AccountGroups.end(),
                         [](void* a, void* b) { return CompareAcctGroup(a, b) < 0; });
    }
    // The batch log-in accounts lead the list in their own order.
    form_.EnsureBookKeep();
    orderaccounts::PutBatchLoginAccountsFirst(*form_.BookKeepLink, AccountPairs);
    char text[BookKeepTextCapacity];
    if (form_.ChildStatus == 4) {
        form_.ComboBox2->Clear();
        form_.ComboBox2->SetTag(0);
        for (void* leader : AccountLeaders) {
            text[0] = 0;
            form_.BookKeepLink->AccountFormatString(static_cast<records::AccountRecord*>(leader), text);
            form_.ComboBox2->AddItem(plat::Cp950ToUtf8(text), leader);
        }
        form_.ComboBox2->SetItemIndex(0);
        ComboBox2Change(form_.ComboBox2);
        return;
    }
    form_.ComboBox1->Clear();
    if (sorting == 2)
        orderaccounts::SortBySetAccount(*form_.BookKeepLink, AccountPairs);
    for (void* pair : AccountPairs) {
        text[0] = 0;
        form_.BookKeepLink->AccountPairFormatString(static_cast<records::AccountPairRecord*>(pair), text);
        form_.ComboBox1->AddItem(orderaccounts::ItemText(text), pair);
    }
    if (form_.ComboBox1->ItemCount() > 0) {
        form_.ComboBox1->SetItemIndex(0);
        ComboBox1Change(form_.ComboBox1);
        ApplySelectedAccount(true);
    }
}

void TOrderFormAccounts::ClearAccountState()
{
    FReportAccount = nullptr;
    OrderAccounts.clear();
    firstLoginAccount_ = nullptr;
    orderpanels::TStockTab::OddLotNoticeShown = false;
    for (TComboBox* combo : {form_.ComboBox1, form_.ComboBox2, form_.ComboBox3}) {
        combo->Clear();
        combo->SetTag(0);
    }
    form_.FStockTab->ForgetStockSymbol();
    form_.FFuturesTab->ForgetContractRecords();
    form_.EnsureBookKeep();
    form_.BookKeepLink->OrderListClear();
    form_.BookKeepLink->MatchListClear();
    AccountPairs.clear();
    AccountGroups.clear();
    AccountLeaders.clear();
    form_.Edit1->SetVisible(false);
    form_.ComboBox1->SetVisible(true);
    if (form_.PanelAccount->Visible()) {
        form_.PanelAccount->SetVisible(false);
        form_.Window->SetHeight(form_.Window->Height() - form_.PanelAccount->Height());
    }
    form_.OwnerCaptionTab() = -1;
    form_.BookKeepLink->RemoveMsgBox(0);
}

void TOrderFormAccounts::RefreshAccountItemTexts(records::AccountRecord* record)
{
    form_.EnsureBookKeep();
    orderaccounts::RefreshAccountItemTexts(form_.ComboBox1, *form_.BookKeepLink, record);
}
