// The stock tab at the order form's keys: the walk over its side buttons, session, symbol and
// condition, the step out of the quantity, and the entries the keys are read in.
#include "modules/tradepad/shared/keywalk.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/stockquantitystep.h"
#include "modules/tradepad/shared/stocktab.h"

#include "common/orders/orderconfigcover.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "platform/ui/vkeys.h"

#include <cstring>
#include <utility>

namespace orderpanels {

namespace {

// The callback is optional: a tab linked without ConditionLast counts as one whose condition is
// not asked last.
bool StockConditionLast(const TStockTabLinks& links)
{
    return links.ConditionLast && links.ConditionLast();
}

} // namespace

// True means the focused control is one this walk covers and the key has been dealt with, even if
// only by PassOn. Quantity and price have no branch here, so they end in false and the key stays
// with the caller.
bool TStockTab::WalkKey(QWidget* focused, const TKeyWalk& walk)
{
    const TStockControls& c = tab_.Panel;
    if (focused == tab_.KVSpeedButton3 || focused == tab_.KVSpeedButton4) {
        auto* button = static_cast<TBitBtn*>(focused);
        if (walk.Enter()) {
            button->Click();
            TKeyWalk::Focus(c.Session);
        } else if (walk.Left()) {
            walk.FocusAccount();
        } else if (walk.Up()) {
            TKeyWalk::Focus(tab_.KVSpeedButton3);
        } else if (walk.Right()) {
            TKeyWalk::Focus(c.Session);
        } else if (walk.Down()) {
            TKeyWalk::Focus(tab_.KVSpeedButton4);
        } else {
            walk.PassOn();
        }
        return true;
    }
    if (focused == c.Session) {
        // Left is the one key the session box takes for itself, going back to the button of the
        // side now chosen.
        walk.Left() ? FocusSideEntry() : walk.PassOn();
        return true;
    }

    // The quantity step after the symbol or condition: the quantity edit, all selected.
    const auto quantityStep = [&] {
        // Both blocks can run in one step. In the second, the selection comes after the last focus
        // call so that the focus changes cannot undo it, and its length is stored at once: a
        // quantity of "100" gives 3, an empty edit 0.
        if (TKeyWalk::Usable(c.Quantity)) {
            TKeyWalk::Focus(c.Quantity);
            walk.HostedResult();
        }
        if (StockRiskAnswer != 2 && tab_.PanelStock && !tab_.PanelStock->isHidden()) {
            TKeyWalk::Focus(tab_.PanelStock);
            TKeyWalk::Focus(c.Quantity);
            c.Quantity->SelectAll();
            QuantitySelectionLength = static_cast<std::int32_t>(c.Quantity->selectedText().size());
        }
    };
    if (focused == c.Symbol) {
        if (walk.Enter() || walk.Right()) {
            // Only a usable condition that is not asked last comes before the quantity. If it is
            // disabled, or asked last, the walk skips it and goes straight to the quantity.
            if (TKeyWalk::Usable(c.Condition) && !StockConditionLast(links_))
                walk.PassOn();
            else
                quantityStep();
        } else if (walk.Left()) {
            // Going back, the trade type is tried before the session, and the key is passed on
            // when neither can take the focus.
            if (TKeyWalk::Usable(c.TradeType))
                TKeyWalk::Focus(c.TradeType);
            else if (TKeyWalk::Usable(c.Session))
                TKeyWalk::Focus(c.Session);
            else
                walk.PassOn();
        } else {
            walk.PassOn();
        }
        return true;
    }
    if (focused == c.Condition) {
        // A condition asked last comes after the quantity, so stepping to the quantity from here
        // would send the user backwards; the key is passed on instead.
        if ((walk.Enter() || walk.Right()) && !StockConditionLast(links_))
            quantityStep();
        else
            walk.PassOn();
        return true;
    }
    return false;
}

void TStockTab::FocusSideEntry()
{
    // Any Side other than 0 or 1 hands Focus a null pointer.
    TKeyWalk::Focus(Side == 0 ? tab_.KVSpeedButton3 : Side == 1 ? tab_.KVSpeedButton4 : nullptr);
}

// The step object lives only for this call and takes over both callbacks. A unique_ptr cannot be
// copied and config is not moved, so the step works on the caller's own pointer.
void TStockTab::StepOutOfQuantity(std::unique_ptr<TOrderConfigInterface>& config,
                                  std::function<bool(std::string& text)> check, std::function<void(bool forward)> next)
{
    // The session box stands as the trade type: its row 0 is the regular session.
    TStockQuantityStep step(
        {tab_.Panel.Symbol, tab_.Panel.Quantity, tab_.Panel.Session, config, std::move(check), std::move(next)});
    step.StockQuantityStep();
}

bool TStockTab::HasEnteredSymbol() const
{
    // Both halves are needed. ForgetStockSymbol clears the tag but leaves the text, while
    // ClearSymbolText and EmptySymbolText clear the text but leave the tag.
    return tab_.Panel.Symbol->Tag() != 0 && !tab_.Panel.Symbol->Text().empty();
}

bool TStockTab::ConditionUsable() const
{
    return TKeyWalk::Usable(tab_.Panel.Condition);
}

bool TStockTab::IsPriceEntry(const TComponent* control) const
{
    // The first test keeps a null control from matching a missing price edit.
    return tab_.Panel.Price && tab_.Panel.Price == control;
}

bool TStockTab::IsQuantityOrPrice(const TComponent* control) const
{
    return control == tab_.Panel.Quantity || control == tab_.Panel.Price;
}

bool TStockTab::IsSideButton(const TComponent* control) const
{
    return control == tab_.KVSpeedButton3 || control == tab_.KVSpeedButton4;
}

bool TStockTab::IsChoiceBox(const TComponent* control, bool withCondition) const
{
    return control == tab_.Panel.Session || control == tab_.Panel.TradeType ||
        (withCondition && control == tab_.Panel.Condition);
}

bool TStockTab::IsConditionBox(const TComponent* control) const
{
    return control == tab_.Panel.Condition;
}

bool TStockTab::IsSymbolEntry(const TComponent* control) const
{
    return control == tab_.Panel.Symbol;
}

bool TStockTab::FixedPriceRowChosen() const
{
    // The session items must carry TOpenCloseRow objects, since the cast is unchecked. With no row
    // selected the answer is false.
    const auto* row = static_cast<const TOpenCloseRow*>(tab_.Panel.Session->SelectedObject());
    return row && std::strcmp(row->Code, "F") == 0;
}

void TStockTab::PutPriceWord(const std::string& word, bool selectAll)
{
    // The text goes in before the selection, as setting it afterwards would drop the selection.
    tab_.Panel.Price->SetText(word);
    if (selectAll)
        tab_.Panel.Price->SelectAll();
}

// True covers two outcomes: a limit word was put in, or the session is "F" and the price was left
// as it stood. False means the panel's colour matched neither side.
bool TStockTab::PutSideLimitWord(const std::function<TColor(std::int32_t side)>& sideColour)
{
    if (SelectedListCode(tab_.Panel.Session, false) == "F")
        return true;
    // The side is read from the panel's colour, not from Side, so the panel must be painted with
    // the same colours sideColour returns.
    const TColor panel = tab_.PanelStock->Color();
    if (panel == sideColour(0))
        tab_.Panel.Price->SetText("漲停");
    else if (panel == sideColour(1))
        tab_.Panel.Price->SetText("跌停");
    else
        return false;
    return true;
}

void TStockTab::ShortCutKey(const QWidget* active, WORD key, bool& handled, const std::function<void()>& focusAccount)
{
    if (active == tab_.KVSpeedButton3 && key == VK_RETURN) {
        KVSpeedButton3Click(tab_.KVSpeedButton3);
        tab_.Panel.Session->SetFocus();
    } else if (active == tab_.KVSpeedButton3 && key == VK_LEFT) {
        focusAccount();
    } else if (active == tab_.KVSpeedButton4 && key == VK_RETURN) {
        KVSpeedButton3Click(tab_.KVSpeedButton4);
        tab_.Panel.Session->SetFocus();
    } else if (active == tab_.Panel.Price && (key == VK_ADD || key == VK_SUBTRACT || key == VK_DIVIDE)) {
        // This is the one branch that writes handled; elsewhere the caller's value stands. Session
        // row 0 gives true, row 1 false.
        handled = tab_.Panel.Session->ItemIndex() != 1;
    }
}

void TStockTab::PressSideButton(bool buy)
{
    (buy ? tab_.KVSpeedButton3 : tab_.KVSpeedButton4)->Click();
}

} // namespace orderpanels

namespace orderpanels {

// Left is refused before any control is looked at, so it returns false even for the tab's own
// entries.
bool TStockTab::PanelKey(TComponent* sender, const TPanelKey& key)
{
    const TStockControls& c = tab_.Panel;
    if (key.Left())
        return false;
    if (sender == c.Price) {
        // On to the condition when it is asked last, else the order.
        if (ConditionUsable() && key.ConditionLast) {
            // A condition kept for the mouse is not stopped at: the order goes out straight from
            // the price.
            if (key.ConditionMouseOnly)
                key.Order(sender);
            else
                key.NextControl(true);
        } else {
            key.Order(sender);
        }
        return true;
    }
    if (sender == c.Condition) {
        key.ConditionLast ? key.Order(sender) : key.NextControl(true);
        return true;
    }
    if (sender == c.Quantity) {
        // Enter takes the quantity step even without a symbol. Another key, such as Right, needs
        // an entered symbol and otherwise just moves to the next control.
        if (key.Enter() || HasEnteredSymbol())
            key.StockQuantityStep();
        else
            key.NextControl(true);
        return true;
    }
    if (key.Enter() && (sender == tab_.KVSpeedButton3 || sender == tab_.KVSpeedButton4)) {
        KVSpeedButton3Click(sender);
        return true;
    }
    return false;
}

} // namespace orderpanels
