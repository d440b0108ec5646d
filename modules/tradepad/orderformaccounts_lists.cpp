// The form's account lists (records of the order link, never freed here), the account combos, the
// account, exchange and link notices, and the release of the form's resources.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/shared/orderaccounts.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/bookkeeptext.h"
#include "common/contracts/ordernotices.h"
#include "common/orders/favoraccount.h"
#include "common/net/marginquery.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/orders/orderexch.h"
#include "common/bindings/orderinterface.h"
#include "common/forms/orderlayoutcover.h"
#include "common/forms/ordersetupcfgcover.h"
#include "common/orders/riskcontrol.h"
#include "common/bindings/scaletradeinterface.h"
#include "common/forms/synclist.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "components/controls/pages.h"
#include "platform/core/library.h"
#include "platform/core/list.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"

#include <algorithm>
#include <cstring>
#include <string>

bool TTAccountForm::OddLotNoticeShown = false;

namespace {


} // namespace

void TTAccountForm::ReloadAccountLists()
{
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return;
    // The records of the lists before may be gone; a new list asks for the reports again.
    FReportAccount = nullptr;
    AccountPairs.clear();
    OrderAccounts.clear();
    AccountGroups.clear();
    AccountLeaders.clear();
    if (brokerlink::ListOrderAccount)
        brokerlink::ListOrderAccount(&AppendToListCallback, &OrderAccounts);
    if (brokerlink::ListAccountPair)
        brokerlink::ListAccountPair(&AppendToListCallback, &AccountPairs);
    if (brokerlink::ListAccountGroup)
        brokerlink::ListAccountGroup(&AppendToListCallback, &AccountGroups);
    if (brokerlink::ListAccountLeader)
        brokerlink::ListAccountLeader(&AppendToListCallback, &AccountLeaders);
    AccountsReloading = true;
    AccountSetupRunning = true;
    LinkedIsStock = false;
    FillAccountCombos(0);
    ApplySelectedAccount(false);
    LoadForeignExchanges();
    AccountsReloading = false;
    AccountSetupRunning = false;
    SwitchToOptionTab();
    RestoreTradeContents();
    SymbolChanged();
}

void TTAccountForm::OnAccountNotice(WPARAM wParam, LPARAM lParam)
{
    switch (NoticeFunction(wParam)) {
    case 1:
        FirstLoginAccount = brokerlink::OrderFirstAccount ? brokerlink::OrderFirstAccount() : nullptr;
        if (lParam == -1) {
            AccountsReloading = true;
            FReportAccount = nullptr;
            AccountPairs.clear();
            OrderAccounts.clear();
            AccountGroups.clear();
            AccountLeaders.clear();
            if (brokerlink::ListOrderAccount)
                brokerlink::ListOrderAccount(&AppendToListCallback, &OrderAccounts);
            if (brokerlink::ListAccountPair)
                brokerlink::ListAccountPair(&AppendToListCallback, &AccountPairs);
            if (brokerlink::ListAccountGroup)
                brokerlink::ListAccountGroup(&AppendToListCallback, &AccountGroups);
            if (brokerlink::ListAccountLeader)
                brokerlink::ListAccountLeader(&AppendToListCallback, &AccountLeaders);
            AccountSetupRunning = true;
            FillAccountCombos(0);
            ApplySelectedAccount(false);
            {
                const std::int32_t previous = SyncDepth;
                ++SyncDepth;
                struct Restore {
                    std::int32_t& depth;
                    std::int32_t previous;
                    ~Restore() { depth = previous; }
                } restore{SyncDepth, previous};
                LoadForeignExchanges();
                RestoreTradeContents();
                PutBackKeptEntries();
            }
            AccountsReloading = false;
            BroadcastOrderData(false);
            BroadcastOrderState();
            AccountSetupRunning = false;
            if (SwitchToOptionPending)
                SwitchToOptionTab();
            BringSetupWindowToFront();
            SymbolChanged();
        } else if (lParam) {
            const TOrderAcct account(reinterpret_cast<records::AccountRecord*>(lParam));
            const records::AccountHeader& key = account.GetAccountKey();
            records::AccountPairRecord* pair =
                brokerlink::OrderAcctPair ? brokerlink::OrderAcctPair(reinterpret_cast<const char*>(&key)) : nullptr;
            if (!pair || TAcctPair(pair).GetGroupId().empty())
                FillAccountCombos(0);
        }
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 9:
        if (lParam != 0 && OrderAccounts.empty())
            ClearAccountState();
        break;
    case 11: {
        TItemList pairs;
        if (brokerlink::ListAccountPair)
            brokerlink::ListAccountPair(&AppendToListCallback, &pairs);
        const bool focusMoves = FocusMovesOn;
        FocusMovesOn = false;
        struct Restore {
            bool& flag;
            bool previous;
            ~Restore() { flag = previous; }
        } restore{FocusMovesOn, focusMoves};
        ReloadAccountLists();
        if (pairs.empty()) {
            if (auto* owner = dynamic_cast<TForm*>(Owner())) {
                if (brokerlink::Disconnect)
                    brokerlink::Disconnect();
                EnsureBookKeep();
                BookKeepLink->ExecuteOrder(0, owner);
            }
        }
        break;
    }
    default:
        break;
    }
}

void TTAccountForm::OnExchangeNotice(WPARAM wParam, LPARAM lParam)
{
    if (NoticeFunction(wParam) == 1 && lParam != 0 && lParam != -1)
        ExchangeInfoChanged(reinterpret_cast<records::ExchangeInfoRecord*>(lParam));
}

void TTAccountForm::OnLinkNotice(WPARAM wParam, LPARAM)
{
    if (NoticeFunction(wParam) != 2)
        return;
    KeepEntries();
    ClearAccountState();
}

void TTAccountForm::KeepEntries()
{
    if (ComboBox1->ItemIndex() < 0 || ComboBox1->Tag() == 0)
        return;
    KeptEntries = std::make_unique<TKeptEntries>();
    KeptEntries->Account = ComboBox1->ItemText(ComboBox1->ItemIndex());
    TCustomTabSheetes* page = PageControl1->ActivePage();
    KeptEntries->Page = page ? static_cast<int>(page->Tag()) : -1;
    for (QLineEdit* edit : findChildren<QLineEdit*>())
        KeptEntries->Texts.emplace_back(edit, edit->text());
}

void TTAccountForm::PutBackKeptEntries()
{
    if (!KeptEntries)
        return;
    const std::unique_ptr<TKeptEntries> kept = std::move(KeptEntries);
    const int account = ComboBox1->IndexOf(kept->Account);
    if (account < 0)
        return; // that account is not logged in again: the reload's own choice stands
    if (ComboBox1->ItemIndex() != account) {
        ComboBox1->SetItemIndex(account);
        ComboBox1Change(ComboBox1);
    }
    TCustomTabSheetes* active = PageControl1->ActivePage();
    if (kept->Page >= 0 && (!active || active->Tag() != kept->Page)) {
        for (int i = 0; i < PageControl1->PageCount(); ++i)
            if (PageControl1->Pages(i)->Tag() == kept->Page && PageControl1->Pages(i)->TabVisible()) {
                PreviousSheet = dynamic_cast<TTabSheetes*>(PageControl1->ActivePage());
                PageControl1->SetActivePageIndex(i);
                PageControl1Change(PageControl1);
                break;
            }
    }
    // The link's symbol records went with the drop: the stock symbol is looked up again by its
    // text, as leaving the box does, when the link knows it (so that no question comes up).
    const std::string typed = Trim(ComboBox004->Text());
    if (!typed.empty() && ComboBox004->Tag() == 0 && bookkeep::GetExchangeByTran && brokerlink::FindOrderSymbol) {
        const std::string code = plat::Utf8ToCp950(typed.substr(0, typed.find(' ')));
        std::int16_t exchange = 1, subExchange = -1;
        bookkeep::GetExchangeByTran('C', &exchange, &subExchange, 0);
        records::TSymbolKey key{};
        key.exc = static_cast<std::uint16_t>(exchange);
        key.sexc = static_cast<std::uint16_t>(subExchange);
        if (code.size() < sizeof key.sno) {
            std::memcpy(key.sno, code.data(), code.size());
            std::string resolved;
            if (brokerlink::FindOrderSymbol(&key))
                ResolveStockSymbol(ComboBox004, 'C', resolved);
        }
    }
    for (const auto& [edit, text] : kept->Texts)
        if (edit && edit->text() != text)
            edit->setText(text);
    ShowTradeUnit();
}

void TTAccountForm::ExchangeInfoChanged(records::ExchangeInfoRecord* record)
{
    if (!record)
        return;
    const int kind = TOrderExch(record).GetMarketKind();
    const int page = ActivePageNumber();
    if (record == CurrentExchange || (kind == 7 && page == 3) || (kind == 8 && page == 2))
        UpdateCurrentExchange();
}

void TTAccountForm::FillAccountCombos(std::int32_t)
{
    const std::int32_t sorting = CfgCover ? CfgCover->GetAccountSortingType() : 0;
    if (sorting == 1) {
        std::stable_sort(AccountPairs.begin(), AccountPairs.end(),
                         [](void* a, void* b) { return CompareAcctPair(a, b) < 0; });
        std::stable_sort(AccountGroups.begin(), AccountGroups.end(),
                         [](void* a, void* b) { return CompareAcctGroup(a, b) < 0; });
    }
    // The batch log-in accounts lead the list in their own order.
    EnsureBookKeep();
    TList batch;
    BookKeepLink->GetBatchLoginAcctList(&batch);
    if (batch.Count() > 0) {
        batch.Insert(0, brokerlink::OrderFirstRecvAccount ? brokerlink::OrderFirstRecvAccount() : nullptr);
        for (int i = batch.Count() - 1; i >= 0; --i) {
            void* account = batch.Items(i);
            if (!account)
                continue;
            const auto found = std::find_if(AccountPairs.begin(), AccountPairs.end(), [account](void* pair) {
                return TAcctPair(static_cast<records::AccountPairRecord*>(pair)).GetOrderAccountRecord() == account;
            });
            if (found != AccountPairs.end()) {
                void* pair = *found;
                AccountPairs.erase(found);
                AccountPairs.insert(AccountPairs.begin(), pair);
            }
        }
    }
    char text[BookKeepTextCapacity];
    if (ChildStatus == 4) {
        ComboBox2->Clear();
        ComboBox2->SetTag(0);
        for (void* leader : AccountLeaders) {
            text[0] = 0;
            BookKeepLink->AccountFormatString(static_cast<records::AccountRecord*>(leader), text);
            ComboBox2->AddItem(plat::Cp950ToUtf8(text), leader);
        }
        ComboBox2->SetItemIndex(0);
        ComboBox2Change(ComboBox2);
        return;
    }
    ComboBox1->Clear();
    if (sorting == 2) {
        TList list;
        for (void* pair : AccountPairs)
            list.Add(pair);
        BookKeepLink->SortBySetAccount(&list);
        AccountPairs.clear();
        for (int i = 0; i < list.Count(); ++i)
            AccountPairs.push_back(list.Items(i));
    }
    for (void* pair : AccountPairs) {
        text[0] = 0;
        BookKeepLink->AccountPairFormatString(static_cast<records::AccountPairRecord*>(pair), text);
        ComboBox1->AddItem(orderaccounts::ItemText(text), pair);
    }
    if (ComboBox1->ItemCount() > 0) {
        ComboBox1->SetItemIndex(0);
        ComboBox1Change(ComboBox1);
        ApplySelectedAccount(true);
    }
}

void TTAccountForm::ClearAccountState()
{
    FReportAccount = nullptr;
    OrderAccounts.clear();
    FirstLoginAccount = nullptr;
    OddLotNoticeShown = false;
    for (TComboBox* combo : {ComboBox1, ComboBox2, ComboBox3}) {
        combo->Clear();
        combo->SetTag(0);
    }
    for (TComboBox* combo : {ComboBox004, ComboBox102, ComboBox102B})
        combo->SetTag(0);
    EnsureBookKeep();
    BookKeepLink->OrderListClear();
    BookKeepLink->MatchListClear();
    AccountPairs.clear();
    AccountGroups.clear();
    AccountLeaders.clear();
    Edit1->SetVisible(false);
    ComboBox1->SetVisible(true);
    if (PanelAccount->Visible()) {
        PanelAccount->SetVisible(false);
        SetHeight(Height() - PanelAccount->Height());
    }
    OwnerCaptionTab = -1;
    BookKeepLink->RemoveMsgBox(0);
}

void TTAccountForm::RefreshAccountItemTexts(records::AccountRecord* record)
{
    EnsureBookKeep();
    orderaccounts::RefreshAccountItemTexts(ComboBox1, *BookKeepLink, record);
}

void TTAccountForm::ReleaseResources()
{
    MarginQuery.reset();
    if (ScaleTradeLink) {
        TScaleTradeInterface::CloseNotice(this);
        ScaleTradeLink.reset();
    }
    if (SetupDialogLibrary) {
        ::FreeLibrary(SetupDialogLibrary);
        SetupDialogLibrary = 0;
    }
    if (CurrentQuoteSymbol && BookKeepLink)
        BookKeepLink->UnRegistSymbol(CurrentQuoteSymbol);
    CurrentQuoteSymbol = nullptr;
    CurrentOrdSym.reset();
    FavorAccounts.reset();
    for (TItemList* list : {&ForeignOptionContracts, &ForeignOptionCalls, &ForeignOptionPuts, &CallContracts,
                            &PutContracts, &OrderAccounts, &AccountPairs, &AccountGroups, &AccountLeaders})
        list->clear();
    if (AuxCombo) {
        delete AuxCombo;
        AuxCombo = nullptr;
    }
    StrategyTypes.clear();
    OptionPolicies.clear();
    SyncIn.reset();
    ExchangeCategories.reset();
    TicketKitLink.reset();
    OrderConfig.reset();
    CfgCover.reset();
    LayoutCover.reset();
    SetupCover.reset();
    SyncOut.reset();
    OptionSortList.clear();
    RiskOption.reset();
    RecordLines.reset();
    AdvSymbols.clear();
    if (deskapi::CloseHotkeyNotice)
        deskapi::CloseHotkeyNotice(this);
    if (tonguebox::CloseTongueBoxEx)
        tonguebox::CloseTongueBoxEx(this);
    ReleaseBookKeep();
}
