// The alert-order form's window procedure: a table of the messages it answers (BookKeep's set-up
// notices and quote relay, the order-server client's notices, the symbol and account messages of
// linked windows and hosts, and the window-link items), every other message to the form's own.
#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertoptionpanel.h"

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

namespace {

constexpr UINT kSysCommand = 0x112; // 274
constexpr WPARAM kMinimize = 0xF020;
// These two messages are answered with 0 in the table and so do not reach the base form.
constexpr UINT kIgnoredA = WM_USER + 2; // 1026
constexpr UINT kIgnoredB = WM_USER + 3; // 1027
constexpr UINT kSymbolFromWindow = WM_USER + 16; // 1040
constexpr UINT kRequestSymbol = WM_USER + 17; // 1041, posted by PreOrderExecute
constexpr UINT kFocusAccount = WM_USER + 24; // 1048

// Market → the product tab that shows its symbols.
int PageOfSymbol(const records::TQuoteSymbolRecord* symbol)
{
    // The caller must have checked the symbol for null.
    if (symbol->Key.exc == 1)
        return 0;
    // For example, exc 12 with sexc 3 gives the option tab 3, and exc 2 with any other sexc the
    // futures tab 2. Whatever is not matched goes to the foreign tab 4; the odd-lot tab 6 is never
    // chosen here.
    if (symbol->Key.exc == 2 || symbol->Key.exc == 12)
        return symbol->Key.sexc == 3 ? 3 : 2;
    return 4;
}

using THandlerFn = LRESULT (*)(TOrderAlertForm& form, WPARAM wParam, LPARAM lParam);

// Built once, on first use, and shared by all forms. That is why the lambdas capture nothing and
// get the form as an argument. A message listed here is fully answered by its handler and not
// passed to the base class; answers beyond the 0 result go back through the data that lParam
// points to.
const std::unordered_map<UINT, THandlerFn>& MessageTable()
{
    static const std::unordered_map<UINT, THandlerFn> table = {
        {kIgnoredA, [](TOrderAlertForm&, WPARAM, LPARAM) -> LRESULT { return 0; }},
        {kIgnoredB, [](TOrderAlertForm&, WPARAM, LPARAM) -> LRESULT { return 0; }},
        {WM_BOOKKEEPSETUP,
         [](TOrderAlertForm& f, WPARAM w, LPARAM l) -> LRESULT {
             f.HandleSetupNotice(w, l);
             return 0;
         }},
        {WM_ORDERFORMSYMBOL,
         [](TOrderAlertForm& f, WPARAM, LPARAM l) -> LRESULT {
             f.HandleSymbolMessage(l);
             return 0;
         }},
        {WM_BOOKKEEPQUOTE,
         [](TOrderAlertForm& f, WPARAM, LPARAM) -> LRESULT {
             f.HandleQuoteRelay();
             return 0;
         }},
        {kSymbolFromWindow,
         [](TOrderAlertForm& f, WPARAM, LPARAM l) -> LRESULT {
             f.HandleSymbolFromWindow(l);
             return 0;
         }},
        {kRequestSymbol,
         [](TOrderAlertForm& f, WPARAM, LPARAM l) -> LRESULT {
             f.HandleRequestSymbol(l);
             return 0;
         }},
        {WM_ORDERFORMCERTSETUP,
         [](TOrderAlertForm& f, WPARAM w, LPARAM) -> LRESULT {
             f.ShowCertificateSetup(w);
             return 0;
         }},
        {kFocusAccount,
         [](TOrderAlertForm& f, WPARAM, LPARAM) -> LRESULT {
             f.ComboBoxAccount->SetFocus();
             return 0;
         }},
        {WM_ORDERFORMSELECTACCOUNT,
         [](TOrderAlertForm& f, WPARAM, LPARAM l) -> LRESULT {
             f.SelectAccountFromMessage(l);
             return 0;
         }},
        {WM_ORDERNOTICE,
         [](TOrderAlertForm& f, WPARAM w, LPARAM l) -> LRESULT {
             f.HandleOrderNotice(w, l);
             return 0;
         }},
        {VNTR_SYNCLINK,
         [](TOrderAlertForm& f, WPARAM, LPARAM l) -> LRESULT {
             f.HandleLinkNotice(l);
             return 0;
         }},
    };
    return table;
}

} // namespace

// Takes one of three ways: system commands go to the base and then to HandleSysCommand, listed
// messages to their handler, and the rest to the base alone.
LRESULT TOrderAlertForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == kSysCommand) {
        // The base runs first, so the window has had its normal handling before the main form may
        // be hidden, and the base's result is the one returned.
        const LRESULT result = TMDIChild::WndProc(msg, wParam, lParam);
        HandleSysCommand(wParam);
        return result;
    }
    const auto& table = MessageTable();
    const auto handler = table.find(msg);
    if (handler != table.end())
        return handler->second(*this, wParam, lParam);
    return TMDIChild::WndProc(msg, wParam, lParam);
}

void TOrderAlertForm::HandleSysCommand(WPARAM wParam)
{
    // Windows uses the low four bits of a system command's wParam internally, so they are masked
    // off before comparing: 0xF022 still counts as minimise.
    if ((wParam & 0xFFF0) != kMinimize || !BookKeepLink)
        return;
    // A launch that runs the program hidden ('B' second) keeps it hidden when this window goes
    // down to the task bar.
    const auto* text = static_cast<const char*>(BookKeepLink->GetExeParamPtr());
    // The first character is tested before the second is read, so an empty string is not read past
    // its end. "AB" passes; "A" stops here because its second character is the terminator.
    if (!text || text[0] == '\0' || text[1] != 'B')
        return;
    TForm* main = Application ? Application->MainForm() : nullptr;
    // The hide is queued so that it runs after the present message is done. With the main form as
    // the context object, Qt drops the call if that form is destroyed first.
    if (main)
        QMetaObject::invokeMethod(main, [main] { main->hide(); }, Qt::QueuedConnection);
}

// Answers BookKeep's set-up requests. The low word of wParam names the request, and lParam points
// to the sender's own block, into which any answer is written. A null block or another kind of
// block is ignored.
void TOrderAlertForm::HandleSetupNotice(WPARAM wParam, LPARAM lParam)
{
    auto* data = reinterpret_cast<TAG_MYCOPYDATA*>(lParam);
    if (!data || (data->Kind != TAG_MYCOPYDATA::KindQuery && data->Kind != TAG_MYCOPYDATA::KindNotice))
        return;
    switch (static_cast<int>(wParam & 0xFFFF)) {
    case 0:
        data->ValueType = 3;
        data->Number = ComboBoxAccount->ItemCount();
        break;
    case 1:
        ReadSetupValues();
        ApplyQuantityLimits();
        // The reset lasts past this notice: ApplyTabDefaults(false) returns before it looks at the
        // Tag, so the first entries are picked at the next full call.
        PageControl1->SetTag(0);
        // The default quantities go in with the OK and clear buttons placed again.
        PlaceClearButton();
        ApplyTabDefaults(false);
        PlaceClearButton();
        break;
    case 2:
        LoadColors();
        break;
    case 3:
        // The account Tag is the answer, 0 for no account; ClearedResult is touched only when
        // there is one.
        data->TagResult = ComboBoxAccount->Tag();
        if (data->TagResult != 0)
            data->ClearedResult = 0;
        break;
    case 6:
        RefreshAccounts();
        break;
    default:
        break;
    }
}

// A message carries either a strategy or a symbol. When a strategy is present, the symbol part is
// not looked at, and the form moves to the option tab.
void TOrderAlertForm::HandleSymbolMessage(LPARAM lParam)
{
    const auto* record = reinterpret_cast<const TOrderFormSymbolMessage*>(lParam);
    if (!record)
        return;
    if (record->Strategy) {
        FOptionPanel->ApplyOptionStrategy(record->Strategy);
        BroadcastSymbol();
        RefreshTab(3);
    } else {
        ApplySymbolFromMessage(*record);
    }
}

// Translates the hint type into the lines to refresh, in order. Being embedded matters for type 3
// alone: it gives the detailed risk line and the quote when embedded, just the quote otherwise.
// Unknown types give no lines.
std::vector<TOrderAlertForm::THintLine> TOrderAlertForm::QuoteRelayLines(int hintType, bool embedded)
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

void TOrderAlertForm::HandleQuoteRelay()
{
    // Without a config cover the hint type counts as 0, so nothing is refreshed.
    for (THintLine line : QuoteRelayLines(CfgCover ? CfgCover->GetHintType() : 0, ChildStatus == 4)) {
        switch (line) {
        case THintLine::RiskControl:
            FStockPanel->RefreshRiskLine(false);
            break;
        case THintLine::RiskDetail:
            FStockPanel->RefreshRiskLine(true);
            break;
        case THintLine::Quote:
            FStockPanel->RefreshQuoteLine();
            break;
        }
    }
}

// Applies a symbol sent by another window. SwitchedByMessage is set even when the symbol is null
// or not accepted, while the tab is refreshed only after it has been applied.
void TOrderAlertForm::HandleSymbolFromWindow(LPARAM lParam)
{
    auto* symbol = reinterpret_cast<records::TQuoteSymbolRecord*>(lParam);
    SwitchedByMessage = true;
    if (symbol && ApplySymbol(symbol, 0))
        RefreshTab(PageOfSymbol(symbol));
}

// Opens the form on a requested symbol. The tab is refreshed before the request's order values go
// in, and linked windows hear of the symbol after both.
void TOrderAlertForm::HandleRequestSymbol(LPARAM lParam)
{
    auto* symbol = reinterpret_cast<records::TQuoteSymbolRecord*>(lParam);
    if (!symbol || !ApplySymbol(symbol, 1)) {
        // The caller's callback hears of it as a cancel.
        Close();
        // Needed after Close(): the symbol may be null here, and PageOfSymbol below would read
        // through it.
        return;
    }
    const int page = PageOfSymbol(symbol);
    RefreshTab(page);
    ApplyRequestOrder(symbol);
    BroadcastSymbol();
    RefreshStockHint(true);
}

// The low word of wParam picks the handler, which gets both parameters unchanged; other codes are
// ignored.
void TOrderAlertForm::HandleOrderNotice(WPARAM wParam, LPARAM lParam)
{
    switch (static_cast<int>(wParam & 0xFFFF)) {
    case 2:
        OnReferenceNotice(wParam, lParam);
        break;
    case 9:
        OnAccountNotice(wParam, lParam);
        break;
    case 21:
        OnExchangeNotice(wParam, lParam);
        break;
    case 1001:
        OnConnectionNotice(wParam, lParam);
        break;
    default:
        break;
    }
}

void TOrderAlertForm::HandleLinkNotice(LPARAM lParam)
{
    // An embedded form gets one link item directly from its container. Any other form takes a sync
    // notice through SyncCtrl.
    if (ChildStatus == 4) {
        ReceiveLinkItem(reinterpret_cast<TSyncItem*>(lParam));
        return;
    }
    // Cleared before receiving, so that Valid and the symbol cannot be left over from an earlier
    // notice.
    std::memset(&LinkRecord, 0, sizeof LinkRecord);
    const bool received = SyncCtrl && SyncCtrl->ReceiveSync(reinterpret_cast<const TSyncNotice*>(lParam));
    if (received && LinkRecord.Valid)
        ApplySymbolFromMessage(LinkRecord);
}

// Handles one link item by its kind: 0 and 1 store the symbol key and its detail in LinkRecord, 2
// passes on a container order, and 3 carries a command. Items that are too short or of an unknown
// kind are dropped without a reply.
void TOrderAlertForm::ReceiveLinkItem(TSyncItem* item)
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
        if (subKind != 0 || !AcceptLinkedSymbols || item->Size < kKeySize)
            return;
        // A new key makes the stored detail out of date. Valid stays 0 until a detail item sets it
        // to 1, so the key has to come before its detail.
        LinkRecord.Valid = 0;
        std::memcpy(LinkRecord.Key, data, kKeySize);
        return;
    case 1:
        if (subKind != 0 || !AcceptLinkedSymbols || item->Size < kDetailSize)
            return;
        LinkRecord.Valid = 1;
        std::memcpy(LinkRecord.Detail, data, kDetailSize);
        return;
    case 2:
        // No minimum size is checked here; the size goes along with the data for
        // ApplyContainerOrder.
        if (subKind == 3)
            ApplyContainerOrder(data, item->Size);
        return;
    case 3: {
        if (item->Size < static_cast<std::int32_t>(sizeof(std::int32_t)))
            return;
        std::int32_t what = 0;
        // Copied rather than read through a cast pointer, because the item's bytes need not be
        // aligned for an integer.
        std::memcpy(&what, data, sizeof what);
        if (what == 1) {
            // The change handler is called directly after the page is set, and both are skipped
            // when the option tab is already active. SwitchedByContainer is set in either case.
            if (PageControl1->ActivePageIndex() != 3) {
                PageControl1->SetActivePageIndex(3);
                PageControl1Change(PageControl1);
            }
            SwitchedByContainer = true;
        } else if (what == 5) {
            // The strategy request is read only when the item holds all of it.
            if (item->Size < static_cast<std::int32_t>(sizeof(TLinkedOptionStrategy)))
                return;
            FOptionPanel->ApplyOptionStrategy(item->Data);
            BroadcastSymbol();
            RefreshTab(3);
        }
        return;
    }
    default:
        return;
    }
}
