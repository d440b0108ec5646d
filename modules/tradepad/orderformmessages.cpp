// The order form's window procedure: the notices BookKeep relays, the set-up notices of the order
// configuration dialog, the messages of linked windows and of a hosting container.
#include "modules/tradepad/orderformmessages.h"
#include "modules/tradepad/shared/orderaccounts.h"
#include "modules/tradepad/shared/foreignfuturestab.h"

#include "modules/tradepad/coderow.h"
#include "modules/tradepad/ordersetupflags.h"
#include "platform/ui/form.h"
#include "modules/tradepad/scaleorderbar.h"
#include "modules/tradepad/orderformtexts.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/orderformsync.h"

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

// These values are case labels beside the WM_BOOKKEEP and WM_ORDERFORM messages in WndProc, so a
// new one must differ from all of them. The WM_USER offsets have to match what the sending windows
// use.
constexpr UINT kSysCommand = 0x112;
constexpr UINT kFocusRequest = WM_USER + 24;
constexpr UINT kQuoteSymbol = WM_USER + 16;
constexpr UINT kRangeMarketOrder = WM_USER + 41;
constexpr UINT kLogoutAccount = WM_ORDERFORMLOGOUTACCOUNT;
constexpr UINT kIgnored = WM_USER + 2;

} // namespace

// Each handled message answers 0 whether or not its handler found anything to do; only system
// commands and unknown messages reach the default procedure. Pointers arrive as integers in lParam
// and are cast here without a check, so null handling is left to the method called.
LRESULT TOrderFormMessages::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case kSysCommand:
        // The task-bar button belongs to the desktop here: minimising needs nothing further.
        return form_.DefaultWndProc(msg, wParam, lParam);
    case WM_BOOKKEEPNOTICE:
        HandleOrderDataNotice(wParam, lParam);
        return 0;
    case kIgnored:
        return 0;
    case WM_BOOKKEEPPASSWORD:
        form_.PasswordConfirmed = wParam != 0;
        return 0;
    case WM_BOOKKEEPSETUP:
        HandleSetupNotice(wParam, lParam);
        return 0;
    case WM_ORDERFORMSYMBOL:
        form_.HandleSymbolMessage(lParam);
        return 0;
    case WM_BOOKKEEPQUOTE:
        HandleQuoteNotice(wParam, lParam);
        return 0;
    case kQuoteSymbol:
        // The condition order gets the symbol first. If it takes it, the order panel keeps its own
        // symbol and the linked windows are not told of a change.
        if (form_.TakeConditionSymbol(reinterpret_cast<void*>(lParam)))
            return 0;
        form_.TakeQuoteSymbol(reinterpret_cast<void*>(lParam));
        form_.FSync->SymbolChanged();
        return 0;
    case WM_ORDERFORMCERTSETUP:
        // The combo's Tag carries the chosen account pair record as an integer; 0 becomes a null
        // pointer here.
        orderaccounts::ShowCertificateSetup(reinterpret_cast<records::AccountPairRecord*>(form_.ComboBox1->Tag()),
                                            wParam);
        return 0;
    case kFocusRequest:
        // Focus moves only when ChildStatus is 4: to ComboBox2 if there are account leaders to
        // pick from, otherwise straight to the accounts.
        if (form_.ChildStatus == 4) {
            if (!form_.AccountLeaders().empty())
                form_.ComboBox2->SetFocus();
            else
                form_.ComboBox1->SetFocus();
        }
        return 0;
    case WM_ORDERFORMSELECTACCOUNT:
        form_.SelectAccountFromMessage(reinterpret_cast<const TOrderFormAccountChoice*>(lParam));
        return 0;
    case kRangeMarketOrder:
        form_.RangeMarketOrder();
        return 0;
    case kLogoutAccount:
        LogoutSelectedAccount();
        return 0;
    case VNTR_SYNCLINK:
        form_.HandleLinkNotice(lParam);
        return 0;
    case ScaleNoticeMessage:
        if (wParam == 1)
            form_.FScaleOrderBar->LoadScaleItems();
        return 0;
    default:
        return form_.DefaultWndProc(msg, wParam, lParam);
    }
}

// The category packed in wParam picks the handler. Unlisted categories are dropped, and WndProc
// still answers 0 for them.
void TOrderFormMessages::HandleOrderDataNotice(WPARAM wParam, LPARAM lParam)
{
    switch (NoticeCategory(wParam)) {
    case 2:
        HandleReferenceNotice(wParam, lParam);
        break;
    case 9:
        form_.OnAccountNotice(wParam, lParam);
        break;
    case 21:
        form_.OnExchangeNotice(wParam, lParam);
        break;
    case 1001:
        form_.OnLinkNotice(wParam, lParam);
        break;
    default:
        break;
    }
}

void TOrderFormMessages::HandleReferenceNotice(WPARAM wParam, LPARAM lParam)
{
    const int function = NoticeFunction(wParam);
    // -1 means the notice carries no record. It must be handled before the second switch, where it
    // would pass the non-null tests and be cast to a record pointer.
    if (lParam == -1) {
        switch (function) {
        case 2:
            if (form_.CfgCover && form_.CfgCover->GetHintType() == 4)
                form_.FTexts->StockHints.ShowStockRiskNotes();
            break;
        case 4:
            form_.RebuildProductLists();
            break;
        case 25:
        case 26:
            form_.FForeignFuturesTab->LoadForeignExchanges();
            break;
        default:
            break;
        }
        return;
    }
    switch (function) {
    case 1:
        if (lParam)
            form_.RefreshAccountItemTexts(reinterpret_cast<records::AccountRecord*>(lParam));
        break;
    case 2:
        // Here lParam is only a flag: the refresh works on the stock tab's present state, not on
        // the record the notice names.
        if (lParam) {
            form_.FTexts->StockHints.RefreshStockHint(form_.FStockTab->LinkedIsStock);
            form_.FStockTab->ShowTradeUnit();
        }
        break;
    case 105:
        // Only the low 16 bits are passed on, so 0x00010002 refreshes with 2.
        form_.RefreshMonthLists(static_cast<std::int32_t>(lParam & 0xFFFF));
        break;
    default:
        break;
    }
}

void TOrderFormMessages::HandleQuoteNotice(WPARAM, LPARAM)
{
    // Without a configuration the type is 0 and nothing is refreshed. Type 1 shows the risk
    // control hint alone; types 2 and 3 both refresh the reference price and emerging quote lines,
    // and type 3 adds the detail when ChildStatus is 4.
    const std::int32_t hint = form_.CfgCover ? form_.CfgCover->GetHintType() : 0;
    if (hint == 1) {
        form_.FTexts->StockHints.ShowRiskControlHint();
        return;
    }
    if (hint != 2 && hint != 3)
        return;
    if (hint == 3 && form_.ChildStatus == 4)
        form_.FTexts->StockHints.ShowRiskControlDetail();
    form_.FTexts->StockHints.ShowReferencePriceLine(form_.FStockTab->ChosenStockSymbol());
    form_.FTexts->ShowEmergingQuoteLine(form_.EmergingSymbolRecord());
}

void TOrderFormMessages::HandleSetupNotice(WPARAM wParam, LPARAM lParam)
{
    auto* data = reinterpret_cast<TAG_MYCOPYDATA*>(lParam);
    // lParam is trusted as a block only after its Kind matches one of the two known values. The
    // block is also the reply: cases 0 and 3 write their answers into it for the sender to read.
    if (!data || (data->Kind != TAG_MYCOPYDATA::KindQuery && data->Kind != TAG_MYCOPYDATA::KindNotice))
        return;
    switch (static_cast<int>(wParam & 0xFFFF)) {
    case 0:
        data->ValueType = 3;
        // In HKAP mode the count is reported as 1, whatever the account list holds.
        data->Number = form_.CfgCover && form_.CfgCover->GetHKAPMode() ? 1 : form_.ComboBox1->ItemCount();
        break;
    case 1: {
        // The set-up is read again before anything else, since the limits, defaults and button
        // states below are to follow the new settings.
        form_.ReadOrderSetup();
        form_.SetQuantityLimits();
        form_.FStockTab->ComboBox002ChangeEx(nullptr);
        form_.PageControl1->SetTag(0);
        form_.ApplyPanelDefaults(false);
        // All the conditions must hold, and only bit 0 of the packet type counts: type 3 shows the
        // batch controls, type 2 does not.
        const bool packets = form_.ChildStatus == 4 && form_.BatchChipOn() && form_.CfgCover &&
            (form_.CfgCover->GetPacketOrderType() & 1) != 0;
        form_.ComboBoxPacket->SetVisible(packets);
        form_.BtnBulkTicket->SetVisible(packets);
        form_.BtnBatchAdvOption->SetVisible(packets && form_.BatchOptionAllowed() && form_.SetupCover &&
                                            form_.SetupCover->GetTabSheetShow(3));
        // Puts the box as far right of BtnOrderFast as that button stands from BtnRefresh. With
        // refresh at 10, 40 wide, and fast at 56, 60 wide, the gap is 6 and the result 112 + 60 -
        // 10 - 40 = 122, which is 116 + 6.
        form_.CheckBoxCond->SetLeft(2 * form_.BtnOrderFast->Left() + form_.BtnOrderFast->Width() -
                                    form_.BtnRefresh->Left() - form_.BtnRefresh->Width());
        // Reads the visibility set just above, so this has to follow it: the clear button may take
        // the bulk button's place only while that one is hidden.
        if (form_.CfgCover && form_.CfgCover->GetBtnClearChangePos() && !form_.BtnBulkTicket->Visible())
            form_.BtnClear->SetLeft(form_.BtnBulkTicket->Left());
        else
            form_.BtnClear->SetLeft(form_.BtnOrder->Left() + form_.BtnOrder->Width() + 2);
        form_.PlaceSideButtons();
        break;
    }
    case 2:
        form_.LoadSideColors();
        break;
    case 3:
        data->TagResult = form_.ComboBox1->Tag();
        // ClearedResult is zeroed only when an account is chosen; with no account it stays as the
        // sender left it.
        if (data->TagResult != 0)
            data->ClearedResult = 0;
        break;
    case 5:
        form_.ComboBox2Change(form_.ComboBox2);
        break;
    case 6:
        form_.FillAccountCombos(0);
        break;
    default:
        break;
    }
}

void TOrderFormMessages::LogoutSelectedAccount()
{
    if (form_.ComboBox1->ItemCount() == 0)
        return;
    auto* pairRecord = static_cast<records::AccountPairRecord*>(form_.ComboBox1->SelectedObject());
    if (!pairRecord)
        return;
    const TAcctPair pair(pairRecord);
    // Starts zeroed so that the fields not filled below hold no stray values when the account is
    // looked up by branch, number and type.
    records::AccountHeader key{};
    records::PutField(key.BranchCode, pair.GetBranchCode().bytes);
    records::PutField(key.AccountNo, pair.GetAccountNo().bytes);
    key.AccountType = pair.GetAccountType();
    // The brokerlink entries are function pointers that may be null, so each is tested before its
    // call; without a matching account no logout is sent.
    records::AccountRecord* account = brokerlink::OrderAccount ? brokerlink::OrderAccount(&key) : nullptr;
    if (account && brokerlink::LogoutOrderServer)
        brokerlink::LogoutOrderServer(account);
}
