// The foreign futures panel: its product box and its order-type box.
#include "modules/tradepad/accountform.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/orderexch.h"
#include "modules/tradepad/composeslots.h"
#include "platform/core/sysutils.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"

namespace {

bool OrderLinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

} // namespace

void TTAccountForm::FillForeignProducts(std::int32_t, const TItemList*) { }

void TTAccountForm::ComboBox302Change(TComponent*)
{
    if (!OrderLinkOnLine() || ForeignProducts.empty() || ComboBox302->ItemIndex() < 0)
        return;
    const auto index = static_cast<std::size_t>(ComboBox302->ItemIndex());
    auto* category =
        index < ForeignProducts.size() ? static_cast<records::TExchCateData*>(ForeignProducts[index]) : nullptr;
    const std::string previous = ComboBox303->Text();
    if (category) {
        // The contract the user had stays chosen when the new product lists it too.
        FillCategoryMonths(category, ComboBox303);
        if (ComboBox303->ItemCount() > 0) {
            const int kept = ComboBox303->IndexOf(previous);
            ComboBox303->SetItemIndex(kept >= 0 ? kept : 0);
        }
    }
    if (ComboBox303->ItemCount() > 0 && ComboBox303->ItemIndex() >= 0) {
        std::string code;
        if (!ResolveComboSymbol(ComboBox303, ComboBox303->Text(), code))
            return;
    }
    ForeignProductIndex = static_cast<std::int32_t>(index);
    // The order types follow the product: the panel's optional inputs are set up again for it.
    ComboBox304Change(ComboBox304);
    UpdateCurrentExchange();
    SymbolChanged();
    NotifyOwnerCaption(4);
    // A clear in progress wrote the quantity it wants; the product change must not overwrite it.
    KeepQuantityWhileClearing();
    SetDefaultQuantity(Edit301);
}

void TTAccountForm::ComboBox304Change(TComponent*)
{
    if (!OrderLinkOnLine() || ComboBox304->ItemIndex() < 0)
        return;
    const std::string code = compose::ItemCode(ComboBox304);
    if (code.empty())
        return;
    const bool stopLimit = code == "SLO";
    const bool marketToLimit = code == "MTL";
    records::TTrustTypeData* entry = nullptr;
    if (ForeignOrderTypes) {
        const auto index = static_cast<std::size_t>(ComboBox304->ItemIndex());
        if (index < ForeignOrderTypes->size())
            entry = static_cast<records::TTrustTypeData*>((*ForeignOrderTypes)[index]);
        // Only the foreign futures tab follows the type's market flag; the foreign options tab
        // keeps its market button as its own panel set it.
        if (ActivePageNumber() == 4)
            BtnOrderFast->SetVisible(Trim(TTrustType(entry).GetModeText().bytes) != "N");
    }
    ComboBox305->SetVisible(stopLimit);
    const bool needsTouchPrice = entry && Trim(TTrustType(entry).GetNeedsPriceFlag().bytes) == "Y";
    Label15->SetVisible(needsTouchPrice);
    Edit304->SetVisible(needsTouchPrice);
    // A market-to-limit order has no price of its own to pick from the table.
    SBtnRefPriceI301->SetEnabled(!marketToLimit);
}

void TTAccountForm::ComboBox304KeyPress(TComponent*, char& key)
{
    // On line the order type changes only by mouse or the arrow keys: typed letters would jump
    // to a type the user did not mean.
    if (OrderLinkOnLine())
        key = 0;
}
