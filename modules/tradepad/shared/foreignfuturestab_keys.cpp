// The foreign futures tab at the order form's keys: the walk over its side buttons, its price
// entries, the range-market word and the side keys.
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/shared/keywalk.h"

#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

namespace orderpanels {

// Claims the key only while one of the side buttons has the focus. From there it returns true for
// every key, and a key it has no use for goes through PassOn instead of a false return.
bool TForeignFuturesTab::WalkKey(QWidget* focused, const TKeyWalk& walk)
{
    const TForeignFuturesTabLinks& f = form_;
    if (focused != f.RadioButton9 && focused != f.RadioButton10)
        return false;
    if (walk.Enter() || walk.Right()) {
        TKeyWalk::Focus(f.ComboBox300);
    } else if (walk.Left()) {
        walk.FocusAccount();
        walk.SetResult(1);
    } else if (walk.Up()) {
        TKeyWalk::Focus(f.RadioButton9);
        walk.HostedResult();
    } else if (walk.Down()) {
        TKeyWalk::Focus(f.RadioButton10);
        walk.HostedResult();
    } else {
        walk.PassOn();
    }
    return true;
}

void TForeignFuturesTab::FocusSideEntry()
{
    TKeyWalk::Focus(form_.ComboBox300);
}

// The null checks keep a null control from matching an edit that the window has not made yet.
bool TForeignFuturesTab::IsPriceEntry(const TComponent* control) const
{
    return (form_.Edit303 && form_.Edit303 == control) || (form_.Edit304 && form_.Edit304 == control);
}

void TForeignFuturesTab::FocusExchange()
{
    form_.ComboBox300->SetFocus();
}

bool TForeignFuturesTab::PriceHasFraction() const
{
    // isHidden reads the edit's own hidden state, so the answer holds even while the tab itself is
    // not on screen, where isVisible would be false.
    return !form_.Edit305->isHidden();
}

bool TForeignFuturesTab::FocusFractionOrPrice()
{
    if (!form_.Edit305->isHidden())
        form_.Edit305->SetFocus();
    else if (!form_.Edit303->isHidden())
        form_.Edit303->SetFocus();
    else
        return false;
    return true;
}

void TForeignFuturesTab::PutRangeMarketWord()
{
    form_.Edit303->SetText("範圍市價");
    if (!form_.Edit304->isHidden())
        form_.Edit304->SetText("範圍市價");
}

void TForeignFuturesTab::TakeSideKey(bool buy, bool active)
{
    form_.RadioButton10->SetChecked(!buy);
    form_.RadioButton9->SetChecked(buy);
    // On an inactive tab only Side is kept (0 buy, 1 sell). Running the click there would also
    // paint the window and fill an empty price for a tab the user is not in.
    if (active)
        RadioButton9Click(buy ? form_.RadioButton9 : form_.RadioButton10);
    else
        Side = buy ? 0 : 1;
}

} // namespace orderpanels

namespace orderpanels {

bool TForeignFuturesTab::PanelKey(TComponent* sender, const TPanelKey& key)
{
    const TForeignFuturesTabLinks& f = form_;
    // Left is settled first because the edit branches below do not look at the key: whatever
    // reaches them is taken as a move forward.
    if (key.Left()) {
        if (sender != f.ComboBox300)
            return false;
        // The focus moves while the argument is evaluated, so NextControl learns whether a price
        // edit took it.
        key.NextControl(FocusFractionOrPrice());
        return true;
    }
    if (sender == f.Edit305) {
        key.Order(sender);
        return true;
    }
    if (sender == f.Edit303) {
        // A fraction-priced contract goes on to the fraction first.
        PriceHasFraction() ? key.NextControl(true) : key.Order(sender);
        return true;
    }
    if (key.Enter() && (sender == f.RadioButton9 || sender == f.RadioButton10)) {
        FocusExchange();
        return true;
    }
    return false;
}

} // namespace orderpanels
