// Scale orders through the scale-trading library: when the panel is offered, the items of the
// selected account, the set-up and order buttons, and TierFill's notices.
#include "modules/tradepad/accountform.h"

#include "common/bindings/scaletradeinterface.h"
#include "common/orders/orderacct.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"

#include <string>

namespace {

// The entry shown when the account has no scale item; it carries no item.
constexpr const char* NoScaleItem = " -- ";

// Clears the scale mode however the order button's road ends.
class TScaleModeGuard {
public:
    explicit TScaleModeGuard(bool& mode) : mode_(mode) { mode_ = true; }
    ~TScaleModeGuard() { mode_ = false; }
    TScaleModeGuard(const TScaleModeGuard&) = delete;
    TScaleModeGuard& operator=(const TScaleModeGuard&) = delete;

private:
    bool& mode_;
};

} // namespace

bool TTAccountForm::ScaleOrderApplicable()
{
    // The tab switch enables only the active tab's panel.
    bool panel = false;
    if (PanelStock->Enabled()) {
        // Regular whole-share trading only.
        const auto* row = static_cast<const TCodeRow*>(ComboBox002->SelectedObject());
        panel = row && records::FieldString(row->Code) == "C";
    } else {
        for (TPanel* candidate : {PanelFutureA, PanelFutureB, PanelOption, PanelOptComplex, PanelIntFut, pnlINTOPT})
            panel = panel || candidate->Enabled();
    }
    return panel && ScaleTradeEnabled && ScaleAccount && ChildStatus == 4;
}

void TTAccountForm::LoadScaleItems()
{
    PanelScaleOrder->SetVisible(ScaleOrderApplicable());
    if (!ScaleTradeEnabled)
        return;
    records::AccountRecord* account = nullptr;
    if (auto* pair = static_cast<records::AccountPairRecord*>(ComboBox1->SelectedObject()))
        account = TAcctPair(pair).GetOrderAccountRecord();
    void* chosen = ComboBoxScaleItem->ItemIndex() >= 0 ? ComboBoxScaleItem->SelectedObject() : nullptr;

    ComboBoxScaleItem->Clear();
    // The items stay TierFill's; the list only holds them while the combo is filled.
    TItemList items;
    if (tierfill::ListScaleItem)
        tierfill::ListScaleItem(&TTAccountForm::AppendToListCallback, account, &items);
    for (void* item : items) {
        std::string name;
        if (tierfill::GetScaleName)
            tierfill::GetScaleName(&name, item);
        ComboBoxScaleItem->AddItem(plat::Cp950ToUtf8(name), item);
    }
    if (items.empty())
        ComboBoxScaleItem->AddItem(NoScaleItem);
    const int kept = chosen ? ComboBoxScaleItem->IndexOfObject(chosen) : -1;
    ComboBoxScaleItem->SetItemIndex(kept >= 0 ? kept : 0);
    ComboBoxScaleItemChange(ComboBoxScaleItem);
}

void TTAccountForm::ComboBoxScaleItemChange(TComponent*)
{
    void* item = ComboBoxScaleItem->ItemIndex() >= 0 ? ComboBoxScaleItem->SelectedObject() : nullptr;
    std::string accounts;
    if (tierfill::GetScaleAcctString)
        tierfill::GetScaleAcctString(&accounts, item);
    ComboBoxScaleItem->SetHint(plat::Cp950ToUtf8(accounts));
}

void TTAccountForm::BtnScaleSetupClick(TComponent*)
{
    if (tierfill::ShowScaleSetup)
        tierfill::ShowScaleSetup(this);
}

void TTAccountForm::BitBtnScaleOrderClick(TComponent*)
{
    if (ComboBoxScaleItem->ItemIndex() < 0 || !ComboBoxScaleItem->SelectedObject()) {
        ShowOrderBox(LanguageText(177), LanguageText(149), MB_OK, false);
        return;
    }
    const TScaleModeGuard mode(ScaleOrderMode);
    BtnOrderClick(BtnOrder);
}

void TTAccountForm::ScaleAccountChanged()
{
    ScaleAccount = false;
    if (auto* pair = static_cast<records::AccountPairRecord*>(ComboBox1->SelectedObject()))
        ScaleAccount = TOrderAcct(TAcctPair(pair).GetOrderAccountRecord()).HasStarMark();
    LoadScaleItems();
}

void TTAccountForm::PostScaleNotice(std::int32_t kind)
{
    // The handle is fixed for the form's life; a notice after the window went is dropped.
    PostMessage(Handle(), ScaleNoticeMessage, static_cast<WPARAM>(kind), 0);
}
