// The panels' own keys: Enter and the arrows walk the fields and send the order from the last
// one, Up and Down open the price tables, Backspace empties a fully selected product, M sends a
// market order and the numeric-pad digits pick rows of the small choice boxes. Enter and the
// arrows in a tab's entry are its tab's (each tab's PanelKey); the form's own boxes have a table of
// actions keyed by the control's name; the stock side buttons' and the stock price's own short
// cuts come first, from the form's short-cut event.
#include "modules/tradepad/orderformkeys.h"

#include "modules/tradepad/coderow.h"
#include "modules/tradepad/ordersetupflags.h"
#include "platform/ui/form.h"
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/keywalk.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/contracts/orderconfig.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/vkeys.h"
#include "modules/tradepad/shared/stocktab.h"

#include <QtWidgets/QLineEdit>

#include <functional>
#include <map>
#include <string>

namespace {

using TKeyAction = std::function<void(TOrderFormKeyLinks&, TComponent* sender)>;
using TKeyTable = std::map<std::string, TKeyAction>;

// Letter keys carry the code of their capital letter, so 77 is the M key.
constexpr WORD VK_M = 77;

// An edit made read-only for one step and given its state back however the step ends.
class TReadOnlyScope {
public:
    // A null edit is allowed: previous_ is then false and neither end does anything.
    // HotKeyMarketOrder relies on this when the key came from a control that is not a TEdit.
    explicit TReadOnlyScope(TEdit* edit) : edit_(edit), previous_(edit && edit->isReadOnly())
    {
        if (edit_)
            edit_->SetReadOnly(true);
    }
    ~TReadOnlyScope()
    {
        if (edit_)
            edit_->SetReadOnly(previous_);
    }
    // Not copyable, since the end of a copy would give the edit its old state back while the first
    // scope still needs it read-only.
    TReadOnlyScope(const TReadOnlyScope&) = delete;
    TReadOnlyScope& operator=(const TReadOnlyScope&) = delete;

private:
    TEdit* edit_;
    bool previous_;
};

} // namespace

void TOrderFormKeys::NextControl(bool forward)
{
    form_.focusNextPrevChild(forward);
}

void TOrderFormKeys::DerivativeQuantityStep(TEdit* edit, char market)
{
    std::string text;
    // A refused quantity leaves the focus where it is and the configuration unmarked. The text the
    // check fills in is not used here.
    if (!form_.CheckDerivativeQuantity(edit, market, text))
        return;
    NextControl(true);
    if (form_.OrderConfig)
        form_.OrderConfig->SetValueChanged(true);
}

void TOrderFormKeys::StockQuantityStep()
{
    // The stock tab decides how the step goes; the form lends it the configuration, the quantity
    // check and the focus move as callbacks.
    form_.FStockTab->StepOutOfQuantity(
        form_.OrderConfig,
        [this](std::string& text) { return form_.FStockTab->CheckQuantity(form_.ComposeWindow(), text); },
        [this](bool forward) { NextControl(forward); });
}

namespace {

// The form's own boxes in the panels' keys; a tab's entries are its tab's.
const TKeyTable& EnterTable()
{
    using F = TOrderFormKeyLinks;
    // Built on first use and shared by every order form, so the actions get the form's links as an
    // argument instead of capturing them.
    static const TKeyTable table = {
        {"ComboBox3", [](F& f, TComponent*) { f.ComboBox1->SetFocus(); }},
    };
    return table;
}

const TKeyTable& RightTable()
{
    using F = TOrderFormKeyLinks;
    static const TKeyTable table = {
        {"ComboBox2", [](F& f, TComponent*) { f.ComboBox3->SetFocus(); }},
        {"ComboBox3", [](F& f, TComponent*) { f.ComboBox1->SetFocus(); }},
    };
    return table;
}

const TKeyTable& LeftTable()
{
    using F = TOrderFormKeyLinks;
    // The empty action for ComboBox2 is needed: being found in the table ends the search, so Left
    // stays there. Without the row the key would go on to the tabs and then to the plain step
    // back.
    static const TKeyTable table = {
        {"ComboBox2", [](F&, TComponent*) {}},
        {"ComboBox1", [](F& f, TComponent*) { f.PageControl1->setFocus(Qt::OtherFocusReason); }},
        {"ComboBox3", [](F& f, TComponent*) { f.ComboBox2->SetFocus(); }},
    };
    return table;
}

} // namespace

// Asks the tabs one after the other and stops at the first that takes the key. False means that
// none did, and the caller then makes its plain focus move.
bool TOrderFormKeys::TabPanelKey(TComponent* sender, WORD key)
{
    orderpanels::TPanelKey panelKey;
    using TMove = orderpanels::TKeyWalk::TMove;
    // Any key but Enter and Right counts as Left, so only those three may be passed in; runTable
    // keeps to that.
    panelKey.Move = key == VK_RETURN ? TMove::Enter : key == VK_RIGHT ? TMove::Right : TMove::Left;
    panelKey.ConditionLast = form_.OrderSetup.CondMode2On;
    panelKey.ConditionMouseOnly = form_.OrderSetup.CondMode2MouseOnly;
    panelKey.Order = form_.BtnOrderClick;
    panelKey.NextControl = [this](bool forward) { NextControl(forward); };
    panelKey.DerivativeQuantityStep = [this](TEdit* edit, char market) { DerivativeQuantityStep(edit, market); };
    panelKey.StockQuantityStep = [this] { StockQuantityStep(); };
    return form_.FStockTab->PanelKey(sender, panelKey) || form_.FFuturesTab->PanelKey(sender, panelKey) ||
        form_.FOptionTab->PanelKey(sender, panelKey) || form_.FForeignFuturesTab->PanelKey(sender, panelKey) ||
        form_.EmergingPanelKey(sender, panelKey) || form_.ForeignOptionPanelKey(sender, panelKey);
}

// The foreign option price is not counted here. Down asks for it separately, while Up leaves that
// entry alone.
bool TOrderFormKeys::IsPriceBox(const TComponent* control) const
{
    return form_.FStockTab->IsPriceEntry(control) || form_.FFuturesTab->IsPriceEntry(control) ||
        form_.FOptionTab->IsPriceEntry(control) || form_.FForeignFuturesTab->IsPriceEntry(control);
}

void TOrderFormKeys::TopPanelKeyDown(TComponent* sender, WORD& key, TShiftState shift)
{
    // Without a broker connection the key goes back unchanged and no field walk or order starts
    // from it.
    if (!sender || !brokerlink::OnLine || !brokerlink::OnLine())
        return;
    const std::string name = sender->Name();
    const auto runTable = [&](const TKeyTable& table, const std::function<void()>& otherwise) {
        // The key is cleared before the action runs, so Enter, Right and Left are consumed
        // whatever happens. The copy is kept because TabPanelKey must still know which one it was.
        // Right on ComboBox2, for example, finds its row and focuses ComboBox3; on an unlisted
        // entry the tabs are asked, then the focus just moves on.
        const WORD pressed = key;
        key = 0;
        const auto found = table.find(name);
        if (found != table.end())
            found->second(form_, sender);
        else if (!TabPanelKey(sender, pressed))
            otherwise();
    };
    auto* combo = dynamic_cast<TComboBox*>(sender);
    const bool choiceBox = form_.FStockTab->IsChoiceBox(sender, !form_.OrderSetup.CondMode2MouseOnly);
    const auto pickRow = [&](int row) {
        // Callers check that combo is not null. The list is closed and the key cleared first, then
        // the row is set before OnChange is called by hand, so the handler sees the new row.
        static_cast<QComboBox*>(combo)->hidePopup();
        key = 0;
        combo->SetItemIndex(row);
        if (combo->OnChange)
            combo->OnChange(sender);
    };

    switch (key) {
    case VK_RETURN:
        runTable(EnterTable(), [this] { NextControl(true); });
        return;
    case VK_RIGHT:
        runTable(RightTable(), [this] { NextControl(true); });
        return;
    case VK_LEFT:
        runTable(LeftTable(), [this] { NextControl(false); });
        return;
    case VK_UP:
        // The key is consumed on a price box even when the setting keeps the table shut, so Up has
        // no other effect there.
        if (IsPriceBox(sender)) {
            key = 0;
            if (form_.CfgCover->GetShowTickPriceRef())
                form_.ShowPriceTable(sender->Tag(), true, true);
        } else if (form_.FStockTab->IsConditionBox(sender) && form_.OrderSetup.CondMode2MouseOnly) {
            // With conditions set by mouse only, Up is taken away from the condition box so that
            // it cannot change the row; Down does the same below.
            key = 0;
        }
        return;
    case VK_DOWN:
        if (IsPriceBox(sender) || form_.ForeignOptionPriceEntry(sender)) {
            key = 0;
            form_.SpeedButton2Click(sender);
        } else if (form_.FStockTab->IsConditionBox(sender) && form_.OrderSetup.CondMode2MouseOnly) {
            key = 0;
        } else {
            // The key is not passed along, so it stays as it is for the control's own handling.
            form_.FFuturesTab->PickFirstContractOnDown(sender);
        }
        return;
    case VK_BACK:
        if (combo && (form_.FStockTab->IsSymbolEntry(sender) || form_.FFuturesTab->IsSymbolEntry(sender))) {
            // Counted in characters, so a Chinese character counts once.
            const QLineEdit* line = combo->lineEdit();
            // Only a selection covering the whole text empties the box: four of four characters
            // do, three of four leave it to the normal deletion. The key is not cleared in either
            // case.
            if (line && line->hasSelectedText() && line->selectedText().size() == line->text().size())
                combo->SetText(std::string());
        }
        return;
    case VK_M:
        // Only the bare letter counts. Ctrl+M is the range market order of the foreign futures tab
        // in RunHotKey.
        if (shift.Contains(ssShift) || shift.Contains(ssAlt) || shift.Contains(ssCtrl) ||
            !form_.CfgCover->GetAllowHotKeyMarketOrder())
            return;
        HotKeyMarketOrder(sender, key);
        return;
    case VK_NUMPAD0:
        if (choiceBox && combo)
            pickRow(0);
        return;
    case VK_NUMPAD1:
        // On a side button the digit means "go on", and this is tested before the choice boxes.
        // NumPad 3 follows the same order.
        if (form_.FStockTab->IsSideButton(sender))
            NextControl(true);
        else if (choiceBox && combo)
            pickRow(1);
        return;
    case VK_NUMPAD2:
        // A box with fewer than three rows gives its last one: two rows give row 1, three or more
        // give row 2.
        if (choiceBox && combo)
            pickRow(combo->ItemCount() < 3 ? combo->ItemCount() - 1 : 2);
        return;
    case VK_NUMPAD3:
        // Row 3 is the fourth row, so a shorter box ignores the digit.
        if (form_.FStockTab->IsSideButton(sender))
            NextControl(true);
        else if (form_.FStockTab->IsChoiceBox(sender, false) && combo->ItemCount() >= 4)
            pickRow(3);
        return;
    default:
        return;
    }
}

// Finds the tab the sender belongs to, has it write its market word, then sends the order. While
// no tab has taken the sender the key is left alone, so the letter is typed as usual.
void TOrderFormKeys::HotKeyMarketOrder(TComponent* sender, WORD& key)
{
    const std::string name = sender->Name();
    bool futures = false;
    if (form_.FStockTab->IsQuantityOrPrice(sender)) {
        // The stock word depends on the side, read through GetSideColor. When the tab cannot put
        // it, nothing is sent.
        if (!form_.FStockTab->PutSideLimitWord([this](std::int32_t side) { return form_.GetSideColor(side, false); }))
            return;
    } else if (form_.FFuturesTab->PutMarketWordFor(name)) {
        futures = true;
    } else if (!form_.FOptionTab->PutMarketWordFor(name)) {
        return;
    }
    // The letter must not be typed into the edit the order leaves from, however the order ends.
    TReadOnlyScope readOnly(dynamic_cast<TEdit*>(sender));
    key = 0;
    // The futures tab is told only after the edit is locked and the key cleared, and before the
    // order goes out.
    if (futures)
        form_.FFuturesTab->MarketWordTyped(name);
    // The order click runs inside the read-only scope; the edit gets its earlier state back when
    // this method returns.
    form_.BtnOrderClick(sender);
}

void TOrderFormKeys::MDIChildShortCut(WORD key, TShiftState, bool& handled)
{
    // The focused control is looked up at the moment of the key, and the stock tab alone decides
    // whether handled is set.
    form_.FStockTab->ShortCutKey(orderpanels::FocusedControl(*form_.Window), key, handled,
                                 [this] { form_.ComboBox1->SetFocus(); });
}
