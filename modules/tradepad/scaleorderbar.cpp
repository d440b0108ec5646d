// Scale orders through the scale-trading library: when the panel is offered, the items of the
// selected account, the set-up and order buttons, and TierFill's notices.
#include "modules/tradepad/scaleorderbar.h"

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

TScaleOrderBar::TScaleOrderBar(TTAccountForm& form) : form_(form) { }

TScaleOrderBar::~TScaleOrderBar() = default;

bool TScaleOrderBar::ScaleOrderApplicable()
{
    // The tab switch enables only the active tab's panel.
    bool panel = false;
    if (form_.PanelStock->Enabled()) {
        // Regular whole-share trading only.
        const auto* row = static_cast<const TCodeRow*>(form_.ComboBox002->SelectedObject());
        panel = row && records::FieldString(row->Code) == "C";
    } else {
        for (TPanel* candidate : {form_.PanelFutureA, form_.PanelFutureB, form_.PanelOption, form_.PanelOptComplex,
                                  form_.PanelIntFut, form_.pnlINTOPT})
            panel = panel || candidate->Enabled();
    }
    return panel && form_.OrderSetup.ScaleTradeEnabled && scaleAccount_ && form_.ChildStatus == 4;
}

void TScaleOrderBar::LoadScaleItems()
{
    form_.PanelScaleOrder->SetVisible(ScaleOrderApplicable());
    if (!form_.OrderSetup.ScaleTradeEnabled)
        return;
    records::AccountRecord* account = nullptr;
    if (auto* pair = static_cast<records::AccountPairRecord*>(form_.ComboBox1->SelectedObject()))
        account = TAcctPair(pair).GetOrderAccountRecord();
    void* chosen = form_.ComboBoxScaleItem->ItemIndex() >= 0 ? form_.ComboBoxScaleItem->SelectedObject() : nullptr;

    form_.ComboBoxScaleItem->Clear();
    // The items stay TierFill's; the list only holds them while the combo is filled.
    TItemList items;
    if (tierfill::ListScaleItem)
        tierfill::ListScaleItem(&TTAccountForm::AppendToListCallback, account, &items);
    for (void* item : items) {
        std::string name;
        if (tierfill::GetScaleName)
            tierfill::GetScaleName(&name, item);
        form_.ComboBoxScaleItem->AddItem(plat::Cp950ToUtf8(name), item);
    }
    if (items.empty())
        form_.ComboBoxScaleItem->AddItem(NoScaleItem);
    const int kept = chosen ? form_.ComboBoxScaleItem->IndexOfObject(chosen) : -1;
    form_.ComboBoxScaleItem->SetItemIndex(kept >= 0 ? kept : 0);
    ComboBoxScaleItemChange(form_.ComboBoxScaleItem);
}

void TScaleOrderBar::ComboBoxScaleItemChange(TComponent*)
{
    void* item = form_.ComboBoxScaleItem->ItemIndex() >= 0 ? form_.ComboBoxScaleItem->SelectedObject() : nullptr;
    std::string accounts;
    if (tierfill::GetScaleAcctString)
        tierfill::GetScaleAcctString(&accounts, item);
    form_.ComboBoxScaleItem->SetHint(plat::Cp950ToUtf8(accounts));
}

void TScaleOrderBar::BtnScaleSetupClick(TComponent*)
{
    if (tierfill::ShowScaleSetup)
        tierfill::ShowScaleSetup(&form_);
}

void TScaleOrderBar::BitBtnScaleOrderClick(TComponent*)
{
    if (form_.ComboBoxScaleItem->ItemIndex() < 0 || !form_.ComboBoxScaleItem->SelectedObject()) {
        form_.ShowOrderBox(form_.LanguageText(177), form_.LanguageText(149), MB_OK, false);
        return;
    }
    const TScaleModeGuard mode(ScaleOrderMode);
    form_.BtnOrderClick(form_.BtnOrder);
}

void TScaleOrderBar::ScaleAccountChanged()
{
    scaleAccount_ = false;
    if (auto* pair = static_cast<records::AccountPairRecord*>(form_.ComboBox1->SelectedObject()))
        scaleAccount_ = TOrderAcct(TAcctPair(pair).GetOrderAccountRecord()).HasStarMark();
    LoadScaleItems();
}

void TScaleOrderBar::PostScaleNotice(std::int32_t kind)
{
    // The handle is fixed for the form's life; a notice after the window went is dropped.
    PostMessage(form_.Handle(), TTAccountForm::ScaleNoticeMessage, static_cast<WPARAM>(kind), 0);
}
