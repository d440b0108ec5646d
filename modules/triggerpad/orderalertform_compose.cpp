// The alert-order form's OK: the order of the active panel (composed by triggerpad::
// ComposeAlertOrder) made a ticket and stored in the request copy (nothing is sent from here),
// and the risk-consent gate that keeps an account without a signed consent from defining alert
// orders.
#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertorders.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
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
#include <optional>
#include <string>

namespace {

constexpr std::uint32_t kRiskConsentMark = 0x800;
constexpr TColor kConsentGrey = 0x808080;

} // namespace

bool TOrderAlertForm::NeedsRiskConsent()
{
    EnsureConfigCovers();
    const std::int32_t useAccount = CfgCover ? CfgCover->GetTriggerListUseAccountFlag() : 1;
    if (useAccount == 0)
        return (CfgCover ? CfgCover->GetTriggerListDefaultConsent() : 0) != 1;
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return false;
    records::AccountRecord* account = PairAccount(SelectedPair());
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
    LabelDisabledOrder->SetLeft(Panel5->Left() + Panel5->Width());
    LabelDisabledOrder->SetCaption("　此帳號尚未簽署風險同意書，請詳洽營業員。");
    PageControl1->repaint();
    repaint();
    LabelDisabledOrder->SetVisible(true);
}

records::AccountRecord* TOrderAlertForm::PairAccount(records::AccountPairRecord* pair) const
{
    if (!pair)
        return nullptr;
    const TAcctPair acctPair(pair);
    if (records::AccountRecord* own = acctPair.GetOrderAccountRecord())
        return own;
    if (!brokerlink::OrderAccount)
        return nullptr;
    records::AccountHeader header{};
    records::PutField(header.BranchCode, acctPair.GetBranchCode().bytes.c_str());
    records::PutField(header.AccountNo, acctPair.GetAccountNo().bytes.c_str());
    header.AccountType = acctPair.GetAccountType();
    return brokerlink::OrderAccount(&header);
}

records::AccountPairRecord* TOrderAlertForm::SelectedPair() const
{
    if (ComboBoxAccount->Tag())
        return reinterpret_cast<records::AccountPairRecord*>(ComboBoxAccount->Tag());
    return ComboBoxAccount->ItemIndex() >= 0 ? static_cast<records::AccountPairRecord*>(ComboBoxAccount->SelectedObject())
                                             : nullptr;
}

void TOrderAlertForm::BtnOrderClick(TComponent*)
{
    EnsureBookKeep();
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
    if (!bookkeep::CheckAccountTypebySymbolA || !bookkeep::CheckAccountTypebySymbolA(account, RequestSymbol)) {
        raise();
        return;
    }
    TCustomTabSheetes* page = PageControl1->ActivePage();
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
    records::TOrderRecord stored{};
    if (ComposeOrder(kind, &ticket, pair, account) && ticket.ToOrderRecord(stored)) {
        Order = stored;
        SetModalResult(mrOk);
        return;
    }
    raise();
}

bool TOrderAlertForm::ComposeOrder(int kind, TOrderForm* ticket, records::AccountPairRecord* pair,
                                   records::AccountRecord* account)
{
    if (!ticket || kind < 0)
        return false;
    EnsureBookKeep();
    std::optional<records::TOrderInfoRecord> order = triggerpad::ComposeAlertOrder(*this, kind, pair, account);
    if (!order)
        return false;
    if (account) {
        const TOrderAcct acct(account);
        records::PutField(Header.BranchCode, acct.GetBranchCode().bytes.c_str());
        records::PutField(Header.AccountNo, acct.GetAccountNo().bytes.c_str());
        Header.AccountType = acct.GetAccountType();
    }
    return BookKeepLink->TransOrderInfo(ticket, &*order);
}
