// Scale orders through the scale-trading library: when the panel is offered, the items of the
// selected account, the set-up and order buttons, and TierFill's notices.
#include "modules/tradepad/scaleorderbar.h"

#include "common/bindings/scaletradeinterface.h"
#include "common/forms/moduleroutines.h"
#include "common/orders/orderacct.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "modules/tradepad/coderow.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/panel.h"

#include <string>
#include <utility>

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

TScaleOrderBar::TScaleOrderBar(TScaleOrderBarLinks links) : links_(std::move(links)) { }

TScaleOrderBar::~TScaleOrderBar() = default;

bool TScaleOrderBar::ScaleOrderApplicable()
{
    // The tab switch enables only the active tab's panel.
    bool panel = false;
    if (links_.StockPanel->Enabled()) {
        // Regular whole-share trading only.
        const auto* row = static_cast<const TCodeRow*>(links_.StockTradeType->SelectedObject());
        panel = row && records::FieldString(row->Code) == "C";
    } else {
        for (TPanel* const* candidate : links_.DerivativePanels)
            panel = panel || (*candidate)->Enabled();
    }
    return panel && links_.ScaleTradeEnabled && scaleAccount_ && links_.ChildStatus == 4;
}

void TScaleOrderBar::LoadScaleItems()
{
    links_.PanelScaleOrder->SetVisible(ScaleOrderApplicable());
    if (!links_.ScaleTradeEnabled)
        return;
    records::AccountRecord* account = nullptr;
    if (auto* pair = static_cast<records::AccountPairRecord*>(links_.AccountCombo->SelectedObject()))
        account = TAcctPair(pair).GetOrderAccountRecord();
    void* chosen = links_.ScaleItems->ItemIndex() >= 0 ? links_.ScaleItems->SelectedObject() : nullptr;

    links_.ScaleItems->Clear();
    // The items stay TierFill's; the list only holds them while the combo is filled.
    TItemList items;
    if (tierfill::ListScaleItem)
        tierfill::ListScaleItem(&AddItem, account, &items);
    for (void* item : items) {
        std::string name;
        if (tierfill::GetScaleName)
            tierfill::GetScaleName(&name, item);
        links_.ScaleItems->AddItem(plat::Cp950ToUtf8(name), item);
    }
    if (items.empty())
        links_.ScaleItems->AddItem(NoScaleItem);
    const int kept = chosen ? links_.ScaleItems->IndexOfObject(chosen) : -1;
    links_.ScaleItems->SetItemIndex(kept >= 0 ? kept : 0);
    ComboBoxScaleItemChange(links_.ScaleItems);
}

void TScaleOrderBar::ComboBoxScaleItemChange(TComponent*)
{
    void* item = links_.ScaleItems->ItemIndex() >= 0 ? links_.ScaleItems->SelectedObject() : nullptr;
    std::string accounts;
    if (tierfill::GetScaleAcctString)
        tierfill::GetScaleAcctString(&accounts, item);
    links_.ScaleItems->SetHint(plat::Cp950ToUtf8(accounts));
}

void TScaleOrderBar::BtnScaleSetupClick(TComponent*)
{
    if (tierfill::ShowScaleSetup)
        tierfill::ShowScaleSetup(links_.Owner);
}

void TScaleOrderBar::BitBtnScaleOrderClick(TComponent*)
{
    if (links_.ScaleItems->ItemIndex() < 0 || !links_.ScaleItems->SelectedObject()) {
        links_.RefuseNoItem();
        return;
    }
    const TScaleModeGuard mode(ScaleOrderMode);
    links_.PlaceOrder();
}

void TScaleOrderBar::ScaleAccountChanged()
{
    scaleAccount_ = false;
    if (auto* pair = static_cast<records::AccountPairRecord*>(links_.AccountCombo->SelectedObject()))
        scaleAccount_ = TOrderAcct(TAcctPair(pair).GetOrderAccountRecord()).HasStarMark();
    LoadScaleItems();
}

void TScaleOrderBar::PostScaleNotice(std::int32_t kind)
{
    links_.PostNotice(kind);
}
