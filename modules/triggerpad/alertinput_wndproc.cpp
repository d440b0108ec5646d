// The alert-order form's window procedure: a table of the messages it answers (BookKeep's set-up
// notices and quote relay, the order-server client's notices, the symbol and account messages of
// linked windows and hosts, and the window-link items), every other message to the form's own.
#include "modules/triggerpad/alertinput.h"
#include "modules/tradepad/shared/orderaccounts.h"
#include "modules/triggerpad/alerthints.h"
#include "modules/triggerpad/alertpanels.h"
#include "modules/triggerpad/alertmessages.h"
#include "modules/triggerpad/alertsymbols.h"

#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/triggerpad/alertaccounts.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/contracts/orderconfig.h"
#include "common/contracts/ordernotices.h"
#include "common/forms/synclist.h"
#include "common/orders/orderconfigcover.h"
#include "components/controls/pages.h"
#include "platform/ui/application.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/form.h"

#include <QtCore/QMetaObject>

#include <cstring>
#include <unordered_map>

namespace triggerpad {

namespace {

constexpr UINT kSysCommand = 0x112; // 274
constexpr WPARAM kMinimize = 0xF020;
constexpr UINT kIgnoredA = WM_USER + 2; // 1026
constexpr UINT kIgnoredB = WM_USER + 3; // 1027
constexpr UINT kSymbolFromWindow = WM_USER + 16; // 1040
constexpr UINT kRequestSymbol = WM_USER + 17; // 1041, posted by PreOrderExecute
constexpr UINT kFocusAccount = WM_USER + 24; // 1048

// Market → the product tab that shows its symbols.
int PageOfSymbol(const records::TQuoteSymbolRecord* symbol)
{
    if (symbol->Key.exc == 1)
        return 0;
    if (symbol->Key.exc == 2 || symbol->Key.exc == 12)
        return symbol->Key.sexc == 3 ? 3 : 2;
    return 4;
}

using THandlerFn = LRESULT (*)(TAlertInput& input, TOrderAlertForm& form, WPARAM wParam, LPARAM lParam);

const std::unordered_map<UINT, THandlerFn>& MessageTable()
{
    static const std::unordered_map<UINT, THandlerFn> table = {
        {kIgnoredA, [](TAlertInput&, TOrderAlertForm&, WPARAM, LPARAM) -> LRESULT { return 0; }},
        {kIgnoredB, [](TAlertInput&, TOrderAlertForm&, WPARAM, LPARAM) -> LRESULT { return 0; }},
        {WM_BOOKKEEPSETUP,
         [](TAlertInput& input, TOrderAlertForm&, WPARAM w, LPARAM l) -> LRESULT {
             input.HandleSetupNotice(w, l);
             return 0;
         }},
        {WM_ORDERFORMSYMBOL,
         [](TAlertInput& input, TOrderAlertForm&, WPARAM, LPARAM l) -> LRESULT {
             input.Notices.HandleSymbolMessage(l);
             return 0;
         }},
        {WM_BOOKKEEPQUOTE,
         [](TAlertInput& input, TOrderAlertForm&, WPARAM, LPARAM) -> LRESULT {
             input.HandleQuoteRelay();
             return 0;
         }},
        {kSymbolFromWindow,
         [](TAlertInput& input, TOrderAlertForm&, WPARAM, LPARAM l) -> LRESULT {
             input.HandleSymbolFromWindow(l);
             return 0;
         }},
        {kRequestSymbol,
         [](TAlertInput& input, TOrderAlertForm&, WPARAM, LPARAM l) -> LRESULT {
             input.HandleRequestSymbol(l);
             return 0;
         }},
        {WM_ORDERFORMCERTSETUP,
         [](TAlertInput&, TOrderAlertForm& f, WPARAM w, LPARAM) -> LRESULT {
             orderaccounts::ShowCertificateSetup(
                 f.ComboBoxAccount->ItemIndex() >= 0
                     ? static_cast<records::AccountPairRecord*>(f.ComboBoxAccount->SelectedObject())
                     : nullptr,
                 w);
             return 0;
         }},
        {kFocusAccount,
         [](TAlertInput&, TOrderAlertForm& f, WPARAM, LPARAM) -> LRESULT {
             f.ComboBoxAccount->SetFocus();
             return 0;
         }},
        {WM_ORDERFORMSELECTACCOUNT,
         [](TAlertInput&, TOrderAlertForm& f, WPARAM, LPARAM l) -> LRESULT {
             f.FAccounts->Tabs.SelectAccountFromMessage(reinterpret_cast<const TOrderFormAccountChoice*>(l));
             return 0;
         }},
        {WM_ORDERNOTICE,
         [](TAlertInput& input, TOrderAlertForm&, WPARAM w, LPARAM l) -> LRESULT {
             input.HandleOrderNotice(w, l);
             return 0;
         }},
        {VNTR_SYNCLINK,
         [](TAlertInput& input, TOrderAlertForm&, WPARAM, LPARAM l) -> LRESULT {
             input.Notices.HandleLinkNotice(l);
             return 0;
         }},
    };
    return table;
}

} // namespace

LRESULT TAlertInput::WndProc(UINT msg, WPARAM wParam, LPARAM lParam, const TInheritedWndProc& inherited)
{
    if (msg == kSysCommand) {
        const LRESULT result = inherited(msg, wParam, lParam);
        HandleSysCommand(wParam);
        return result;
    }
    const auto& table = MessageTable();
    const auto handler = table.find(msg);
    if (handler != table.end())
        return handler->second(*this, form_, wParam, lParam);
    return inherited(msg, wParam, lParam);
}

void TAlertInput::HandleSysCommand(WPARAM wParam)
{
    if ((wParam & 0xFFF0) != kMinimize || !form_.BookKeepLink)
        return;
    // A launch that runs the program hidden ('B' second) keeps it hidden when this window goes
    // down to the task bar.
    const auto* text = static_cast<const char*>(form_.BookKeepLink->GetExeParamPtr());
    if (!text || text[0] == '\0' || text[1] != 'B')
        return;
    TForm* main = Application ? Application->MainForm() : nullptr;
    if (main)
        QMetaObject::invokeMethod(
            main, [main] { main->hide(); }, Qt::QueuedConnection);
}

void TAlertInput::HandleSetupNotice(WPARAM wParam, LPARAM lParam)
{
    auto* data = reinterpret_cast<TAG_MYCOPYDATA*>(lParam);
    if (!data || (data->Kind != TAG_MYCOPYDATA::KindQuery && data->Kind != TAG_MYCOPYDATA::KindNotice))
        return;
    switch (static_cast<int>(wParam & 0xFFFF)) {
    case 0:
        data->ValueType = 3;
        data->Number = form_.ComboBoxAccount->ItemCount();
        break;
    case 1:
        form_.ReadSetupValues();
        form_.ApplyQuantityLimits();
        form_.PageControl1->SetTag(0);
        // The default quantities go in with the OK and clear buttons placed again.
        form_.PlaceClearButton();
        form_.ApplyTabDefaults(false);
        form_.PlaceClearButton();
        break;
    case 2:
        form_.FHints->Colors.Load();
        break;
    case 3:
        data->TagResult = form_.ComboBoxAccount->Tag();
        if (data->TagResult != 0)
            data->ClearedResult = 0;
        break;
    case 6:
        form_.FAccounts->RefreshAccounts();
        break;
    default:
        break;
    }
}

std::vector<TAlertInput::THintLine> TAlertInput::QuoteRelayLines(int hintType, bool embedded)
{
    switch (hintType) {
    case 1:
        return {THintLine::RiskControl};
    case 2:
        return {THintLine::Quote};
    case 3:
        // The detailed risk line lives in the bottom strip, which only an embedded form shows.
        if (embedded)
            return {THintLine::RiskDetail, THintLine::Quote};
        return {THintLine::Quote};
    default:
        return {};
    }
}

void TAlertInput::HandleQuoteRelay()
{
    for (THintLine line : QuoteRelayLines(form_.CfgCover ? form_.CfgCover->GetHintType() : 0, form_.ChildStatus == 4)) {
        switch (line) {
        case THintLine::RiskControl:
            form_.FHints->StockHints.ShowRiskControlHint();
            break;
        case THintLine::RiskDetail:
            form_.FHints->StockHints.ShowRiskControlDetail();
            break;
        case THintLine::Quote:
            form_.FHints->StockHints.ShowReferencePriceLine(TagSymbol(form_.ComboBox004));
            break;
        }
    }
}

void TAlertInput::HandleSymbolFromWindow(LPARAM lParam)
{
    auto* symbol = reinterpret_cast<records::TQuoteSymbolRecord*>(lParam);
    switchedByMessage_ = true;
    if (symbol && form_.FSymbols->ApplySymbol(symbol, 0))
        form_.RefreshTab(PageOfSymbol(symbol));
}

void TAlertInput::HandleRequestSymbol(LPARAM lParam)
{
    auto* symbol = reinterpret_cast<records::TQuoteSymbolRecord*>(lParam);
    if (!symbol || !form_.FSymbols->ApplySymbol(symbol, 1)) {
        // The caller's callback hears of it as a cancel.
        form_.Close();
        return;
    }
    const int page = PageOfSymbol(symbol);
    form_.RefreshTab(page);
    form_.ApplyRequestOrder(symbol);
    form_.BroadcastSymbol();
    form_.FHints->StockHints.RefreshStockHint(true);
}

void TAlertInput::HandleOrderNotice(WPARAM wParam, LPARAM lParam)
{
    switch (static_cast<int>(wParam & 0xFFFF)) {
    case 2:
        form_.FAccounts->OnReferenceNotice(wParam, lParam);
        break;
    case 9:
        form_.FAccounts->Notices.OnAccountNotice(wParam, lParam);
        break;
    case 21:
        form_.FAccounts->Notices.OnExchangeNotice(wParam, lParam);
        break;
    case 1001:
        form_.FAccounts->OnConnectionNotice(wParam, lParam);
        break;
    default:
        break;
    }
}

void TAlertInput::ReceiveLinkItem(TSyncItem* item)
{
    // Every item is checked against the size its kind copies before it is read.
    if (!item || item->Size < 0 || (item->Size > 0 && !item->Data))
        return;
    const int kind = SyncItemKind(item->Id);
    const int subKind = SyncItemSubKind(item->Id);
    const auto* data = static_cast<const std::uint8_t*>(item->Data);
    constexpr std::int32_t kKeySize = sizeof(records::TSymbolKey);
    constexpr std::int32_t kDetailSize = sizeof LinkRecord.Detail;
    switch (kind) {
    case 0:
        if (subKind != 0 || !form_.SetupFlags.AcceptLinkedSymbols || item->Size < kKeySize)
            return;
        LinkRecord.Valid = 0;
        std::memcpy(LinkRecord.Key, data, kKeySize);
        return;
    case 1:
        if (subKind != 0 || !form_.SetupFlags.AcceptLinkedSymbols || item->Size < kDetailSize)
            return;
        LinkRecord.Valid = 1;
        std::memcpy(LinkRecord.Detail, data, kDetailSize);
        return;
    case 2:
        if (subKind == 3)
            form_.ApplyContainerOrder(data, item->Size);
        return;
    case 3: {
        if (item->Size < static_cast<std::int32_t>(sizeof(std::int32_t)))
            return;
        std::int32_t what = 0;
        std::memcpy(&what, data, sizeof what);
        if (what == 1) {
            if (form_.PageControl1->ActivePageIndex() != 3) {
                form_.PageControl1->SetActivePageIndex(3);
                form_.FTabPages->PageControl1Change(form_.PageControl1);
            }
            form_.FOptionPanel->SwitchToOptionPending = true;
        } else if (what == 5) {
            // The strategy request is read only when the item holds all of it.
            if (item->Size < static_cast<std::int32_t>(sizeof(TLinkedOptionStrategy)))
                return;
            triggerpad::ApplyOptionStrategy(form_, item->Data);
            form_.BroadcastSymbol();
            form_.RefreshTab(3);
        }
        return;
    }
    default:
        return;
    }
}

} // namespace triggerpad
