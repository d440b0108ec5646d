// The alert-order form's OK: the order of the active tab, composed by the order form's shared
// tabs under this form's style, made a ticket and stored in the request copy (nothing is sent
// from here), and the risk-consent gate that keeps an account without a signed consent from
// defining alert orders.
#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/triggerpad/alertprices.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/triggerpad/alertsymbols.h"
#include "modules/tradepad/shared/foreignpanel.h"
#include "modules/tradepad/shared/futurespanel.h"
#include "modules/tradepad/shared/optionpanel.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "common/records/codepagetext.h"
#include "common/records/orderinforecord.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>

namespace {

constexpr std::uint32_t kRiskConsentMark = 0x800;
constexpr TColor kConsentGrey = 0x808080;

// What the shared tabs' composing asks of this form. Where this form words a refusal itself (an
// undefined side, a stock quantity out of range) it keeps its words; the rest are the language
// library's, the shipped words standing in where the library is not installed.
class TAlertComposeWindow final : public orderpanels::TComposeWindow {
public:
    // The window keeps a reference to the form and the bare account pointer, owning neither, so
    // both must outlive it. ComposeTabOrder makes one for a single composition and drops it on
    // return.
    TAlertComposeWindow(TOrderAlertForm& form, records::AccountRecord* account) : form_(form), account_(account) { }

    // The lookup order decides whose words win: this form's own table, then the language library,
    // then the shipped table. A number found in none of them gives an empty string.
    std::string Text(std::int32_t number) override
    {
        static const std::map<std::int32_t, const char*> own = {{30176, "買賣別尚未設定"},
                                                                {30177, "下單訊息 - 買賣別索引值錯誤"},
                                                                {20025, "輸入數量需介於 1 ~ %d ！"},
                                                                {30184, "下單訊息 - 數量錯誤，不可下單！"}};
        static const std::map<std::int32_t, const char*> shipped = {{155, "ROD 委託不可使用市價單。"},
                                                                    {156, "ROD 委託不可使用範圍市價單。"},
                                                                    {157, "委託條件錯誤"},
                                                                    {158, "此商品的 ROD 委託不可使用市價。"},
                                                                    {159, "此商品的 ROD 委託不可使用範圍市價。"}};
        if (const auto found = own.find(number); found != own.end())
            return found->second;
        // An unbound library function, a null text and an empty text all count as not installed
        // and fall through to the shipped words.
        if (const char* text = tonguebox::GetString ? tonguebox::GetString(number, 0) : nullptr; text && *text)
            return text;
        const auto fallback = shipped.find(number);
        return fallback == shipped.end() ? std::string() : fallback->second;
    }
    // A quiet message goes through the form's own ShowOrderMessage, and its true becomes 0 while
    // its false becomes IDOK. Otherwise the caller gets the message box's own button code, so
    // callers must compare with the ID values and not test for nonzero.
    int ShowBox(const std::string& text, const std::string& caption, UINT flags, bool quiet) override
    {
        if (quiet)
            return form_.ShowOrderMessage(text, caption) ? 0 : IDOK;
        return MessageBox(form_.Handle(), text.c_str(), caption.c_str(), flags | MB_TOPMOST);
    }
    std::string SetupValues(BYTE kind, const char* key) override
    {
        // The bookkeeping link is made on demand, so it has to be asked for before the pointer is
        // tested. Without a link the setup value is empty.
        form_.EnsureBookKeep();
        return form_.BookKeepLink ? form_.BookKeepLink->GetOrderSetupValues(kind, key) : std::string();
    }
    records::AccountRecord* User() override { return account_; }

private:
    TOrderAlertForm& form_;
    records::AccountRecord* account_;
};

} // namespace

std::unique_ptr<orderpanels::TComposeWindow> TOrderAlertForm::MakeComposeWindow(records::AccountRecord* account)
{
    return std::make_unique<TAlertComposeWindow>(*this, account);
}

// Chooses the panel by kind, lets it fill the record, and returns nothing when the kind has no
// panel here or the panel refuses. The pair and account are set before Compose runs, so the panel
// can read them from the record.
std::optional<records::TOrderInfoRecord> TOrderAlertForm::ComposeTabOrder(int kind, records::AccountPairRecord* pair,
                                                                          records::AccountRecord* account)
{
    records::TOrderInfoRecord r = orderpanels::NewOrderRecord();
    r.AccountPair = pair;
    r.Account = account;
    const std::unique_ptr<orderpanels::TComposeWindow> window = MakeComposeWindow(account);
    orderpanels::TProductTab* tab = nullptr;
    switch (kind) {
    // Kinds 0 and 6 share the stock panel; the kind itself is not passed on to Compose.
    case 0:
    case 6:
        tab = FStockPanel.get();
        break;
    case 2:
        tab = FFuturesPanel.get();
        break;
    case 3:
        tab = FOptionPanel.get();
        break;
    case 4:
        tab = FForeignFuturesTab.get();
        break;
    default:
        return std::nullopt;
    }
    const bool composed = tab && tab->Compose(*window, r);
    if (!composed)
        return std::nullopt;
    // The mark is written after composing, so whatever the panel put in this first character is
    // replaced.
    r.OrderKind[0] = 'T';
    return r;
}

// True means the account must be blocked. The configuration decides first whether one default
// answer holds for everybody or each account's own authority bits are tested.
bool TOrderAlertForm::NeedsRiskConsent()
{
    EnsureConfigCovers();
    // Without a configuration the flag counts as 1, so the account itself is tested. With flag 0
    // only the default consent matters: a default of 1 lets the order pass and any other value
    // blocks it, even before login.
    const std::int32_t useAccount = CfgCover ? CfgCover->GetTriggerListUseAccountFlag() : 1;
    if (useAccount == 0)
        return (CfgCover ? CfgCover->GetTriggerListDefaultConsent() : 0) != 1;
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return false;
    records::AccountRecord* account = PairAccount(SelectedPair());
    // Only the one bit is tested: an authority of 0x801 has it and passes, 0x7FF lacks it and is
    // blocked. Without an account record there is no bit to test and the answer is false.
    return account && (TOrderAcct(account).GetAuthority() & kRiskConsentMark) == 0;
}

void TOrderAlertForm::ShowRiskConsentBlock()
{
    PanelOrder->SetEnabled(true);
    for (TPanel* hidden :
         {Panel3, PanelStock, PanelFutureA, PanelFutureB, PanelOption, PanelOptComplex, PanelIntFut, PanelButton})
        hidden->SetVisible(false);
    LabelRiskControlB->SetVisible(false);
    PanelOrder->SetColor(kConsentGrey);
    PanelAccountGroup->SetColor(kConsentGrey);
    Panel5->SetColor(kConsentGrey);
    LabelDisabledOrder->SetColor(kConsentGrey);
    // The notice starts where Panel5 ends: with a left of 4 and a width of 120 it is placed at
    // 124.
    LabelDisabledOrder->SetLeft(Panel5->Left() + Panel5->Width());
    LabelDisabledOrder->SetCaption("　此帳號尚未簽署風險同意書，請詳洽營業員。");
    PageControl1->repaint();
    repaint();
    LabelDisabledOrder->SetVisible(true);
}

// Prefers the record the pair already carries. Failing that, the order link is asked with a key
// built from the pair's branch, number and type. Null comes back for a null pair or when the link
// offers no lookup.
records::AccountRecord* TOrderAlertForm::PairAccount(records::AccountPairRecord* pair) const
{
    if (!pair)
        return nullptr;
    const TAcctPair acctPair(pair);
    if (records::AccountRecord* own = acctPair.GetOrderAccountRecord())
        return own;
    if (!brokerlink::OrderAccount)
        return nullptr;
    // The header starts zeroed, so the fields not filled below go into the lookup as zero instead
    // of stack leftovers.
    records::AccountHeader header{};
    records::PutField(header.BranchCode, acctPair.GetBranchCode().bytes.c_str());
    records::PutField(header.AccountNo, acctPair.GetAccountNo().bytes.c_str());
    header.AccountType = acctPair.GetAccountType();
    return brokerlink::OrderAccount(&header);
}

records::AccountPairRecord* TOrderAlertForm::SelectedPair() const
{
    // A nonzero tag wins over the combo's selection and is read as an account pair pointer, so
    // nothing else may be stored in this combo's tag.
    if (ComboBoxAccount->Tag())
        return reinterpret_cast<records::AccountPairRecord*>(ComboBoxAccount->Tag());
    return ComboBoxAccount->ItemIndex() >= 0
        ? static_cast<records::AccountPairRecord*>(ComboBoxAccount->SelectedObject())
        : nullptr;
}

void TOrderAlertForm::BtnOrderClick(TComponent*)
{
    EnsureBookKeep();
    // Login is tested before the radio button, so even the cancelling choice gets the login
    // message while offline.
    if (!brokerlink::OnLine || !brokerlink::OnLine()) {
        MessageBox(Handle(), "請先登入下單！", "下單訊息 - 無法下單", MB_TOPMOST);
        BookKeepLink->ExecuteOrder(0, this);
        return;
    }
    if (RadioButton2->Checked()) {
        SetModalResult(mrCancel);
        return;
    }
    // The gate hides the button, but Enter still reaches here: an account without a signed
    // risk consent stores nothing.
    if (NeedsRiskConsent()) {
        ShowRiskConsentBlock();
        return;
    }
    records::AccountPairRecord* pair = SelectedPair();
    records::AccountRecord* account = PairAccount(pair);
    // A missing check function counts as a refusal. As with the other refusals below, the form
    // comes to the front and the modal result stays unset, so the user can correct the entry.
    if (!bookkeep::CheckAccountTypebySymbolA || !bookkeep::CheckAccountTypebySymbolA(account, RequestSymbol)) {
        raise();
        return;
    }
    TCustomTabSheetes* page = PageControl1->ActivePage();
    // These are the kind numbers ComposeTabOrder switches on, not page indexes; TabSheet7, for
    // example, gives 6. A page that is none of the five keeps -1 and is refused.
    int kind = -1;
    if (page == TabSheet1)
        kind = 0;
    else if (page == TabSheet2)
        kind = 2;
    else if (page == TabSheet3)
        kind = 3;
    else if (page == TabSheet4)
        kind = 4;
    else if (page == TabSheet7)
        kind = 6;
    if (kind < 0) {
        raise();
        return;
    }
    // The options tab composes its simple panel only: a two-leg order on the complex panel would
    // be stored as an order the user never saw.
    if (kind == 3 && RadioButtonComplex->Checked()) {
        ShowOrderMessage("複式選擇權不提供警示下單，請改用單式下單。", "下單訊息 - 無法下單");
        raise();
        return;
    }
    TOrderForm ticket;
    // The ticket is converted into a local record first. Order is replaced only when both
    // composing and converting succeeded, so a refused attempt leaves the earlier order as it was.
    records::TOrderRecord stored{};
    if (ComposeOrder(kind, &ticket, pair, account) && ticket.ToOrderRecord(stored)) {
        Order = stored;
        SetModalResult(mrOk);
        return;
    }
    raise();
}

// Joins the two steps of BtnOrderClick's ticket: the tab's input becomes an order record, then the
// bookkeeping link turns that record into the ticket. A refused composition returns before Header
// is touched.
bool TOrderAlertForm::ComposeOrder(int kind, TOrderForm* ticket, records::AccountPairRecord* pair,
                                   records::AccountRecord* account)
{
    if (!ticket || kind < 0)
        return false;
    EnsureBookKeep();
    std::optional<records::TOrderInfoRecord> order = ComposeTabOrder(kind, pair, account);
    if (!order)
        return false;
    // Header is the form's own field, not a local. Without an account it keeps the branch, number
    // and type it held before.
    if (account) {
        const TOrderAcct acct(account);
        records::PutField(Header.BranchCode, acct.GetBranchCode().bytes.c_str());
        records::PutField(Header.AccountNo, acct.GetAccountNo().bytes.c_str());
        Header.AccountType = acct.GetAccountType();
    }
    return BookKeepLink->TransOrderInfo(ticket, &*order);
}
