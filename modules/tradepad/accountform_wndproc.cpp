// The order form's window procedure: the notices BookKeep relays, the set-up notices of the order
// configuration dialog, the messages of linked windows and of a hosting container.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/orderformtexts.h"
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/quantityedits.h"
#include "modules/tradepad/scaleorderbar.h"
#include "modules/tradepad/stocktab.h"
#include "modules/tradepad/orderformaccounts.h"
#include "modules/tradepad/orderformbatch.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/orderconfig.h"
#include "common/contracts/ordernotices.h"
#include "common/forms/ordersetupcfgcover.h"
#include "common/forms/synclist.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"

#include <cstring>

namespace {

constexpr UINT kSysCommand = 0x112;
// WM_USER is 0x400, so this is 0x418. These values are case labels in one switch: a new one that
// equals another label there does not compile.
constexpr UINT kFocusRequest = WM_USER + 24;
constexpr UINT kQuoteSymbol = WM_USER + 16;
constexpr UINT kRangeMarketOrder = WM_USER + 41;
constexpr UINT kLogoutAccount = WM_ORDERFORMLOGOUTACCOUNT;
constexpr UINT kIgnored = WM_USER + 2;

} // namespace

// Messages handled here answer 0 and go no further; the system command and unknown messages reach
// the base class. What lParam means depends on the message: several handlers read it as a pointer
// to the sender's record, which must therefore stay alive until the call returns.
LRESULT TTAccountForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case kSysCommand:
        // The task-bar button belongs to the desktop here: minimising needs nothing further.
        return TMDIChild::WndProc(msg, wParam, lParam);
    case WM_BOOKKEEPNOTICE:
        HandleOrderDataNotice(wParam, lParam);
        return 0;
    // Swallowed on purpose of the switch: it must not reach the base class through the default
    // branch.
    case kIgnored:
        return 0;
    case WM_BOOKKEEPPASSWORD:
        // Works both ways: a zero wParam withdraws an earlier confirmation.
        PasswordConfirmed = wParam != 0;
        return 0;
    case WM_BOOKKEEPSETUP:
        HandleSetupNotice(wParam, lParam);
        return 0;
    case WM_ORDERFORMSYMBOL:
        HandleSymbolMessage(lParam);
        return 0;
    case WM_BOOKKEEPQUOTE:
        HandleQuoteNotice(wParam, lParam);
        return 0;
    case kQuoteSymbol:
        // The condition bar is asked first. If it takes the symbol, the order tabs keep theirs;
        // otherwise the symbol is stored before SymbolChanged runs.
        if (TakeConditionSymbol(reinterpret_cast<void*>(lParam)))
            return 0;
        TakeQuoteSymbol(reinterpret_cast<void*>(lParam));
        SymbolChanged();
        return 0;
    case WM_ORDERFORMCERTSETUP:
        FSideButtons->ShowCertificateSetup(wParam, lParam);
        return 0;
    case kFocusRequest:
        // Other child states ignore the request. Where account leaders exist the focus goes to
        // their combo, otherwise to the account combo.
        if (ChildStatus == 4) {
            if (!FAccounts->AccountLeaders.empty())
                ComboBox2->SetFocus();
            else
                ComboBox1->SetFocus();
        }
        return 0;
    case WM_ORDERFORMSELECTACCOUNT:
        FAccounts->SelectAccountFromMessage(wParam, lParam);
        return 0;
    case kRangeMarketOrder:
        RangeMarketOrder();
        return 0;
    case kLogoutAccount:
        LogoutSelectedAccount();
        return 0;
    case VNTR_SYNCLINK:
        HandleLinkNotice(lParam);
        return 0;
    case ScaleNoticeMessage:
        if (wParam == 1)
            FScaleOrderBar->LoadScaleItems();
        return 0;
    default:
        return TMDIChild::WndProc(msg, wParam, lParam);
    }
}

// The notice's wParam carries both a category, which picks the receiver here, and a function,
// which HandleReferenceNotice reads from the same value. Categories not listed are dropped.
void TTAccountForm::HandleOrderDataNotice(WPARAM wParam, LPARAM lParam)
{
    switch (NoticeCategory(wParam)) {
    case 2:
        HandleReferenceNotice(wParam, lParam);
        break;
    case 9:
        FAccounts->OnAccountNotice(wParam, lParam);
        break;
    case 21:
        FAccounts->OnExchangeNotice(wParam, lParam);
        break;
    case 1001:
        FAccounts->OnLinkNotice(wParam, lParam);
        break;
    default:
        break;
    }
}

void TTAccountForm::HandleReferenceNotice(WPARAM wParam, LPARAM lParam)
{
    const int function = NoticeFunction(wParam);
    // Here -1 is a mark, not a pointer, and must be sorted out before the second switch, which
    // casts lParam to a record. The function numbers also differ in meaning: 2 with -1 redraws the
    // stock risk notes, 2 with another nonzero lParam refreshes the stock hint and trade unit.
    if (lParam == -1) {
        switch (function) {
        case 2:
            if (CfgCover && CfgCover->GetHintType() == 4)
                FTexts->ShowStockRiskNotes();
            break;
        case 4:
            RebuildProductLists();
            break;
        case 25:
        case 26:
            LoadForeignExchanges();
            break;
        default:
            break;
        }
        return;
    }
    switch (function) {
    case 1:
        if (lParam)
            FAccounts->RefreshAccountItemTexts(reinterpret_cast<records::AccountRecord*>(lParam));
        break;
    case 2:
        if (lParam) {
            FTexts->RefreshStockHint(LinkedIsStock);
            FStockTab->ShowTradeUnit();
        }
        break;
    case 105:
        // For this function lParam is a number and its low 16 bits count: 0x20005 gives 5.
        RefreshMonthLists(static_cast<std::int32_t>(lParam & 0xFFFF));
        break;
    default:
        break;
    }
}

// Redraws the hint of the configured type and needs neither parameter. A missing configuration
// counts as type 0 and draws nothing. Type 4 is left alone here; its notes are redrawn by
// HandleReferenceNotice.
void TTAccountForm::HandleQuoteNotice(WPARAM, LPARAM)
{
    const std::int32_t hint = CfgCover ? CfgCover->GetHintType() : 0;
    if (hint == 1) {
        FTexts->ShowRiskControlHint();
        return;
    }
    if (hint != 2 && hint != 3)
        return;
    if (hint == 3 && ChildStatus == 4)
        FTexts->ShowRiskControlDetail();
    FTexts->ShowReferencePriceLine(ComboBox004->Tag());
    FTexts->ShowEmergingQuoteLine(cbbName1->Tag());
}

// The record behind lParam is both question and answer: cases 0 and 3 write their results into it,
// so the sender can read them once the call returns. Records of another kind are left untouched.
void TTAccountForm::HandleSetupNotice(WPARAM wParam, LPARAM lParam)
{
    auto* data = reinterpret_cast<TAG_MYCOPYDATA*>(lParam);
    if (!data || (data->Kind != TAG_MYCOPYDATA::KindQuery && data->Kind != TAG_MYCOPYDATA::KindNotice))
        return;
    switch (static_cast<int>(wParam & 0xFFFF)) {
    case 0:
        data->ValueType = 3;
        // The && binds tighter than the ?:, so the mode gives 1 however many accounts are listed;
        // without it, or without a configuration, the item count is returned.
        data->Number = CfgCover && CfgCover->GetHKAPMode() ? 1 : ComboBox1->ItemCount();
        break;
    case 1: {
        ReadOrderSetup();
        FQuantities->SetQuantityLimits();
        FStockTab->ComboBox002ChangeEx(ComboBox002);
        PageControl1->SetTag(0);
        ApplyPanelDefaults(this, false);
        // The packet order type is a set of bits: bit 1 stands for these batch controls, bit 2 for
        // the condition bar (CheckBoxCondClick). Type 2 thus hides the controls here and type 3
        // allows both.
        const bool packets = ChildStatus == 4 && BatchChipOn() && CfgCover && (CfgCover->GetPacketOrderType() & 1) != 0;
        ComboBoxPacket->SetVisible(packets);
        BtnBulkTicket->SetVisible(packets);
        BtnBatchAdvOption->SetVisible(packets && FBatch->BatchOptionAllowed() && SetupCover &&
                                      SetupCover->GetTabSheetShow(3));
        // Places the box right of BtnOrderFast, at the same gap that separates BtnRefresh from
        // BtnOrderFast. Example: refresh at 10 with width 50 and fast at 64 with width 60 give 128
        // + 60 - 10 - 50 = 128, four past the fast button's edge at 124.
        CheckBoxCond->SetLeft(2 * BtnOrderFast->Left() + BtnOrderFast->Width() - BtnRefresh->Left() -
                              BtnRefresh->Width());
        // Reads the visibility set above, so it has to follow it: BtnClear may take the place of
        // the ticket button only while that one is hidden.
        if (CfgCover && CfgCover->GetBtnClearChangePos() && !BtnBulkTicket->Visible())
            BtnClear->SetLeft(BtnBulkTicket->Left());
        else
            BtnClear->SetLeft(BtnOrder->Left() + BtnOrder->Width() + 2);
        FSideButtons->PlaceSideButtons();
        break;
    }
    case 2:
        FSideButtons->LoadColors();
        break;
    case 3:
        data->TagResult = ComboBox1->Tag();
        // The sender's ClearedResult is zeroed only when there is a tag to hand back; otherwise it
        // keeps the value it came with.
        if (data->TagResult != 0)
            data->ClearedResult = 0;
        break;
    case 5:
        FAccounts->ComboBox2Change(ComboBox2);
        break;
    case 6:
        FAccounts->FillAccountCombos(0);
        break;
    default:
        break;
    }
}

// A strategy takes precedence: when it is set, the symbol parts of the message are not read. The
// depth guard lives to the end of the method and so covers the broadcasts too, unlike in
// HandleLinkNotice.
void TTAccountForm::HandleSymbolMessage(LPARAM lParam)
{
    auto* record = reinterpret_cast<TOrderFormSymbolMessage*>(lParam);
    if (!record)
        return;
    const TSyncDepthGuard guard(SyncDepth);
    if (record->Strategy) {
        FAccounts->ApplyOptionStrategy(record->Strategy);
        BroadcastOrderData(false);
        BroadcastOrderState();
        FSideButtons->NotifyOwnerCaption(3);
    } else {
        // The message carries the symbol parts without the linked symbol's valid mark.
        TLinkedSymbol linked{};
        linked.Valid = 1;
        std::memcpy(&linked.Key, record->Key, sizeof linked.Key);
        std::memcpy(linked.Detail, record->Detail, sizeof linked.Detail);
        // Copied by the size of the source, unlike the two parts above, so the linked text must be
        // at least as large as the message's; what lies beyond stays zero from the initialisation.
        std::memcpy(linked.Text, record->Text, sizeof record->Text);
        ApplySymbolFromMessage(&linked);
        BroadcastOrderData(false);
        BroadcastOrderState();
    }
}

// With ChildStatus 4 lParam points to a sync item, otherwise to a sync notice, so the status must
// be tested before the cast.
void TTAccountForm::HandleLinkNotice(LPARAM lParam)
{
    if (ChildStatus == 4) {
        ReceiveSyncItem(reinterpret_cast<TSyncItem*>(lParam));
        return;
    }
    // Cleared first, so that a valid mark left by an earlier notice cannot pass the test after
    // ReceiveSync.
    std::memset(&LinkedSymbol, 0, sizeof LinkedSymbol);
    bool received = false;
    {
        const TSyncDepthGuard guard(SyncDepth);
        received = SyncIn && SyncIn->ReceiveSync(reinterpret_cast<const TSyncNotice*>(lParam));
    }
    if (!received || !LinkedSymbol.Valid)
        return;
    const int page = ActivePageNumber();
    // Pages 0 and 6 share one symbol combo. Page 1 empties its own only in NTC mode 1, whereas the
    // tabs treat every nonzero mode as on.
    if (page == 0 || page == 6)
        ComboBox004->SetText(std::string());
    else if (page == 1 && CfgCover && CfgCover->GetNTCMode() == 1)
        cbbName1->SetText(std::string());
    {
        const TSyncDepthGuard guard(SyncDepth);
        ApplySymbolFromMessage(&LinkedSymbol);
    }
    BroadcastOrderData(false);
    // True for exc 1 with sexc 0 or 1, false for exc 1 with sexc 3. It is kept in a member because
    // HandleReferenceNotice refreshes the stock hint from it later.
    LinkedIsStock = LinkedSymbol.Key.exc == 1 && (LinkedSymbol.Key.sexc == 0 || LinkedSymbol.Key.sexc == 1);
    FTexts->RefreshStockHint(LinkedIsStock);
    FTexts->RefreshEmergingHint(false);
}

// The list holds account pairs while the server call wants an account record, so a key of branch,
// number and type is built to look it up. An empty list, no selection, an unknown account or an
// unbound link function ends it without a message.
void TTAccountForm::LogoutSelectedAccount()
{
    if (ComboBox1->ItemCount() == 0)
        return;
    auto* pairRecord = static_cast<records::AccountPairRecord*>(ComboBox1->SelectedObject());
    if (!pairRecord)
        return;
    const TAcctPair pair(pairRecord);
    records::AccountHeader key{};
    records::PutField(key.BranchCode, pair.GetBranchCode().bytes);
    records::PutField(key.AccountNo, pair.GetAccountNo().bytes);
    key.AccountType = pair.GetAccountType();
    records::AccountRecord* account = brokerlink::OrderAccount ? brokerlink::OrderAccount(&key) : nullptr;
    if (account && brokerlink::LogoutOrderServer)
        brokerlink::LogoutOrderServer(account);
}
