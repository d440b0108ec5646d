// The futures tab at the order form's keys: the walk over its side buttons and kind boxes, its
// price entries, M's market word and the side keys.
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/keywalk.h"

#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"

#include <utility>

namespace {

// The price edit and condition box of the layout whose entry is named (M's market word goes
// there); found false for a name of neither layout.
struct TFuturesMarketTarget {
    // Kept apart from the pointers: a known name can still come with a null Price or Condition
    // when the window left that control out, so callers test those too.
    bool Found = false;
    TEdit* Price = nullptr;
    TComboBox* Condition = nullptr;
};

TFuturesMarketTarget FuturesMarketTargetOf(const TFuturesTabLinks& f, const std::string& name)
{
    // Any entry of a layout leads to that layout's price, not to itself: "Edit101A" yields
    // Edit102A with ComboBox101A.
    if (name == "Edit101A" || name == "Edit102A" || name == "ComboBox101A" || name == "ComboBox104A")
        return {true, f.Edit102A, f.ComboBox101A};
    if (name == "Edit101B" || name == "Edit102B" || name == "ComboBox101B" || name == "ComboBox104B")
        return {true, f.Edit102B, f.ComboBox101B};
    return {};
}

} // namespace

// True means the focus was on one of the tab's controls, even when the key itself was only passed
// on; false leaves the key to the caller.
bool TFuturesTab::WalkKey(QWidget* focused, const orderpanels::TKeyWalk& walk)
{
    using orderpanels::TKeyWalk;
    const TFuturesTabLinks& f = form_;
    TComboBox* orderKind = f.FutLayoutB() ? f.ComboBox105B : f.ComboBox105;
    if (focused == f.FutBuyButton || focused == f.FutSellButton) {
        auto* button = static_cast<TBitBtn*>(focused);
        if (walk.Enter()) {
            // The click comes before the focus moves, so the side is pressed while its button
            // still has the focus.
            button->Click();
            TKeyWalk::Focus(orderKind);
        } else if (walk.Left()) {
            walk.FocusAccount();
        } else if (walk.Up()) {
            TKeyWalk::Focus(f.FutBuyButton);
        } else if (walk.Right()) {
            TKeyWalk::Focus(orderKind);
        } else if (walk.Down()) {
            TKeyWalk::Focus(f.FutSellButton);
        } else {
            walk.PassOn();
        }
        return true;
    }
    if (focused == f.ComboBox105 || focused == f.ComboBox105B) {
        walk.Left() ? FocusSideEntry() : walk.PassOn();
        return true;
    }
    return false;
}

void TFuturesTab::FocusSideEntry()
{
    // Side 0 is buy and 1 is sell; any other value names no button and hands Focus a null.
    orderpanels::TKeyWalk::Focus(Side == 0 ? form_.FutBuyButton : Side == 1 ? form_.FutSellButton : nullptr);
}

bool TFuturesTab::IsPriceEntry(const TComponent* control) const
{
    // The null tests keep a null control from matching an edit the window lacks. Edit102B counts
    // whichever layout is shown, Edit102A only while it is FutPriceEdit.
    return (form_.FutPriceEdit && form_.FutPriceEdit == control) || (form_.Edit102B && form_.Edit102B == control);
}

bool TFuturesTab::IsSymbolEntry(const TComponent* control) const
{
    return control == form_.ComboBox102B || control == form_.ComboBox102;
}

void TFuturesTab::PickFirstContractOnDown(const TComponent* sender)
{
    TComboBox* contract = form_.ComboBox102;
    if (sender == contract && contract->Text().empty() && contract->ItemCount() > 0) {
        // Dropping to -1 first makes item 0 a fresh choice, whatever index the box held while its
        // text was empty.
        contract->SetItemIndex(-1);
        contract->SetItemIndex(0);
        ContractBox.ComboBox102Change(contract);
    }
}

bool TFuturesTab::PutMarketWordFor(const std::string& name)
{
    const TFuturesMarketTarget target = FuturesMarketTargetOf(form_, name);
    if (target.Price)
        target.Price->SetText("市價");
    return target.Found;
}

void TFuturesTab::MarketWordTyped(const std::string& name)
{
    const TFuturesMarketTarget target = FuturesMarketTargetOf(form_, name);
    // Condition is only tested here: without a condition box the price's change is not run.
    if (target.Price && target.Condition)
        Edit102Change(target.Price);
}

void TFuturesTab::PressSideButton(bool buy)
{
    const TFuturesTabLinks& f = form_;
    // The panel's visibility decides here, not FutLayoutB.
    if (f.PanelFutureA->Visible())
        (buy ? f.KVSpeedButton7A : f.KVSpeedButton8A)->Click();
    if (f.PanelFutureB->Visible())
        (buy ? f.KVSpeedButton7B : f.KVSpeedButton8B)->Click();
}

bool TFuturesTab::PanelKey(TComponent* sender, const orderpanels::TPanelKey& key)
{
    const TFuturesTabLinks& f = form_;
    // Left must be turned away first, because the price branch below does not look at the key.
    if (key.Left())
        return false;
    if (sender == f.Edit102A || sender == f.Edit102B) {
        key.Order(sender);
        return true;
    }
    if (key.Enter() && (sender == f.Edit101A || sender == f.Edit101B)) {
        key.DerivativeQuantityStep(sender == f.Edit101A ? f.Edit101A : f.Edit101B, 'T');
        return true;
    }
    return false;
}
