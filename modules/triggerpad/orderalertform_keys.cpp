// The alert-order form's keys: the panels' own keys (TopPanelKeyDown: Enter and the arrows walk
// the fields and store the order from the last one, Up and Down open the price pick-up, the
// numeric pad picks rows of the short lists), the form's short cuts free-standing and inside a
// container, the tab ring of F12, and the wheel, which the form swallows so that a turn never
// changes a list or a price by accident.
#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertprices.h"

#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "components/controls/pages.h"
#include "components/message.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/colors.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "platform/ui/vkeys.h"

#include <QtCore/QEvent>
#include <QtCore/QObject>

#include <initializer_list>
#include <string>

namespace {

// Judges the control by its own hidden flag rather than isVisible(), so one that is merely off
// screen because a parent is hidden still counts as usable. A null pointer counts as not usable,
// which lets callers list controls that may not exist.
bool Usable(const QWidget* control)
{
    return control && !control->isHidden() && control->isEnabled();
}

// The first usable control of a list, else the fallback.
QWidget* FirstUsable(std::initializer_list<QWidget*> controls, QWidget* fallback)
{
    // The order of the list is the order of preference, and null entries are skipped.
    for (QWidget* control : controls)
        if (Usable(control))
            return control;
    // The fallback is returned untested, so it may itself be hidden or disabled.
    return fallback;
}

// A focus request to a hidden or disabled control leaves the focus where it is.
void Focus(QWidget* control)
{
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

// The comparison is by text, not by pointer, and is case-sensitive: "Edit102a" does not match
// "Edit102A".
bool NameIs(const std::string& name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (name == n)
            return true;
    return false;
}

// Swallows the wheel over the form and every control in it, through the form's wheel handler.
class TAlertWheelFilter : public QObject {
public:
    explicit TAlertWheelFilter(TOrderAlertForm* form) : QObject(form), form_(form) { }

    void Watch(QWidget* widget)
    {
        // Qt sends an event to the filters of the object it is delivered to, so the form and its
        // children at any depth each need the filter. Watching a widget twice does no harm, as Qt
        // keeps a given filter once per object.
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>())
            child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The form's handler decides: if it leaves handled false, the wheel goes on to the control
        // as usual.
        if (event->type() == QEvent::Wheel) {
            bool handled = false;
            form_->MDIChildMouseWheel(handled);
            if (handled)
                return true;
        }
        // Controls created after installation join here. A new child is watched too, so whatever
        // is later added below it is reported in turn. The event itself is not consumed.
        if (event->type() == QEvent::ChildAdded)
            if (QObject* child = static_cast<QChildEvent*>(event)->child(); child && child->isWidgetType())
                Watch(static_cast<QWidget*>(child));
        return QObject::eventFilter(watched, event);
    }

private:
    TOrderAlertForm* form_;
};

} // namespace

void TOrderAlertForm::InstallKeyHandlers()
{
    // The container's key route is chosen once: a later change of the status keeps it.
    if (ChildStatus == 4)
        OnShortCut = [this](WORD key, TShiftState shift, bool& handled) {
            TWMKey message;
            message.Msg = WM_KEYDOWN;
            message.CharCode = key;
            message.KeyData = (shift.Contains(ssShift) ? KeyDataShift : 0) | (shift.Contains(ssCtrl) ? KeyDataCtrl : 0) |
                (shift.Contains(ssAlt) ? KeyDataAlt : 0);
            // ShortCutEvent sets done for every key, so done cannot tell whether to drop one;
            // Result does. With ChildStatus 4, a digit on Edit001 gives Result 0 and handled
            // false, so the edit receives it. Left on ComboBox002 moves the focus and gives Result
            // 1, so the combo never sees it.
            bool done = false;
            ShortCutEvent(&message, &done);
            // Result 0 lets the key on to the focused control unchanged; 1 drops it.
            handled = message.Result != 0;
        };
    else
        OnShortCut = [this](WORD key, TShiftState shift, bool& handled) { MDIChildShortCut(key, shift, handled); };
    OnKeyDown = [this](WORD& key, TShiftState shift) { MDIChildKeyDown(this, key, shift); };
    // A repeated call replaces the key handlers but must not add a second filter. The filter is a
    // child of the form and is deleted with it.
    if (!wheelFilter_) {
        auto* filter = new TAlertWheelFilter(this);
        filter->Watch(this);
        wheelFilter_ = filter;
    }
}

QWidget* TOrderAlertForm::FocusedControl() const
{
    // focusWidget() gives the form's own focus child, which may be an inner part such as a combo's
    // line edit. The walk goes up to the first component owned by this form. It returns null when
    // nothing has the focus, or when the form itself is reached first, so callers must expect
    // null.
    QWidget* widget = focusWidget();
    // An inner widget (a combo's line edit) stands for the control that holds it.
    while (widget && widget != this) {
        if (auto* component = dynamic_cast<TComponent*>(widget); component && component->Owner() == this)
            return widget;
        widget = widget->parentWidget();
    }
    return nullptr;
}

void TOrderAlertForm::NextControl(bool forward)
{
    // Follows the Qt tab order, so the steps from field to field in this file depend on that order
    // matching the layout. The result is ignored: with nowhere to go, the focus stays.
    focusNextPrevChild(forward);
}

void TOrderAlertForm::StockQuantityStep()
{
    // The combo's tag holds the address of the chosen symbol's record as an integer, with 0 for no
    // symbol. The trade unit must be in the edit's tag before the quantity is checked. Without a
    // symbol the unit is 1000, which Enter can reach but Right cannot, because TopPanelKeyDown
    // tests the tag first.
    auto* symbol = reinterpret_cast<records::SymbolRecord*>(ComboBox004->Tag());
    Edit001->SetTag(symbol ? TOrdSym(symbol).GetTradeUnit() : 1000);
    std::string text;
    // On a failed check the focus stays on the quantity and the configuration is not marked as
    // changed. The text the check fills in is not used here.
    if (!CheckStockQuantity(ComboBox002, Edit001, text))
        return;
    NextControl(true);
    // The change is flagged just for the first row of ComboBox002; with another row the step moves
    // on without marking the configuration.
    if (ComboBox002->ItemIndex() == 0 && OrderConfig)
        OrderConfig->SetValueChanged(true);
}

// The same pattern as StockQuantityStep, but with no unit to set and with the change flagged
// whatever the lists show. The market code is 'T' from Edit101B and 'O' from Edit201.
void TOrderAlertForm::ContractQuantityStep(TEdit* edit, char market)
{
    std::string text;
    if (!CheckContractQuantity(edit, market, text))
        return;
    NextControl(true);
    if (OrderConfig)
        OrderConfig->SetValueChanged(true);
}

bool TOrderAlertForm::IsPriceEdit(const TComponent* sender) const
{
    // These are the edits where Up and Down act on prices in TopPanelKeyDown. The match is by
    // object, after a cast to the sender's type so that the addresses compare correctly. Edit305
    // and Edit306 are not among them, so there both keys keep their normal effect.
    for (const TEdit* edit : {Edit002, FutPriceEdit, Edit102B, Edit202, Edit303, Edit304, Edit502})
        if (edit && static_cast<const TComponent*>(edit) == sender)
            return true;
    return false;
}

void TOrderAlertForm::ForeignPriceStep(const std::string& name)
{
    // On to the touch-price or fraction edit that shows after this one, else OK.
    const bool more = name == "Edit303" ? Edit304->Visible() || Edit305->Visible()
        : name == "Edit305"             ? Edit304->Visible()
                                        : Edit306->Visible();
    // The fields run 303, 305, 304, 306. From Edit303 with Edit305 showing, the focus moves on;
    // from Edit305 with Edit304 hidden, the order button's handler runs at once.
    more ? NextControl(true) : BtnOrderClick(BtnOrder);
}

// Dispatches on the sender's object name, so renaming a control in the form changes what its keys
// do. Setting key to 0 consumes the key; a branch that leaves it alone lets the control handle it
// too. The first switch returns for editing and arrow keys, and the others fall through to the
// numeric pad.
void TOrderAlertForm::TopPanelKeyDown(TComponent* sender, WORD& key, TShiftState)
{
    // OnLine is a replaceable callback, so it is tested for being set before it is called. While
    // offline no key is handled here and key stays as it was.
    if (!sender || !brokerlink::OnLine || !brokerlink::OnLine())
        return;
    const std::string name = sender->Name();
    switch (key) {
    case VK_BACK:
        // Backspace empties the whole symbol text at once rather than one character. Elsewhere the
        // key is untouched and deletes normally.
        if (name == "ComboBox004")
            ComboBox004->SetText(std::string());
        return;
    case VK_RETURN:
        key = 0;
        if (NameIs(name, {"KVSpeedButton3", "KVSpeedButton4"}))
            FStockPanel->KVSpeedButton3Click(sender);
        else if (NameIs(name, {"RadioButton9", "RadioButton10"}))
            Focus(ComboBox300);
        else if (name == "Edit001")
            StockQuantityStep();
        else if (name == "Edit101B")
            ContractQuantityStep(Edit101B, 'T');
        else if (name == "Edit201")
            ContractQuantityStep(Edit201, 'O');
        else if (NameIs(name, {"Edit002", "Edit102A", "Edit102B", "Edit202"}))
            BtnOrderClick(BtnOrder);
        else if (NameIs(name, {"Edit303", "Edit305", "Edit304"}))
            ForeignPriceStep(name);
        else if (NameIs(name, {"Edit306", "Edit502"}))
            BtnOrderClick(BtnOrder);
        else if (NameIs(name, {"RadioButtonSimple", "RadioButtonComplex"})) {
            // The click handler runs before the move, so the choice is applied while the radio
            // button still has the focus.
            RadioButtonSimpleClick(sender);
            NextControl(true);
        } else
            NextControl(true);
        return;
    case VK_LEFT:
        key = 0;
        if (name == "ComboBoxAccount")
            Focus(PageControl1);
        else
            NextControl(false);
        return;
    case VK_UP:
        // Returns with key unchanged, so Up still steps through the rows of a list.
        if (!IsPriceEdit(sender))
            return;
        key = 0;
        // The key is already consumed, so with the tick table switched off in the configuration,
        // Up on a price edit does nothing. The sender's tag tells the price helper which edit is
        // meant.
        if (CfgCover && CfgCover->GetShowTickPriceRef())
            FPrices->ShowPriceTable(static_cast<int>(sender->Tag()), true, true);
        return;
    case VK_RIGHT:
        key = 0;
        if (NameIs(name, {"Edit002", "Edit102A", "Edit102B", "Edit202", "Edit306", "Edit502"}))
            BtnOrderClick(BtnOrder);
        else if (NameIs(name, {"Edit303", "Edit305", "Edit304"}))
            ForeignPriceStep(name);
        else if (name == "ComboBox004")
            Focus(ComboBox005);
        else if (name == "ComboBox005")
            Focus(Edit002);
        else if (name == "Edit001" && ComboBox004->Tag() != 0 && !ComboBox004->Text().empty())
            StockQuantityStep();
        else
            NextControl(true);
        return;
    case VK_DOWN:
        // Unlike Up, this does not look at the tick table setting before opening the pick-up.
        if (IsPriceEdit(sender)) {
            key = 0;
            FPrices->SBtnRefPriceClick(sender);
        } else if (sender == ComboBox102 && ComboBox102->Text().empty() && ComboBox102->ItemCount() > 0) {
            // The index is cleared first so that row 0 counts as a new choice even if it was
            // already the current one while the text was empty. The change handler is then called
            // directly.
            ComboBox102->SetItemIndex(-1);
            ComboBox102->SetItemIndex(0);
            ComboBox102Change(ComboBox102);
        }
        return;
    default:
        break;
    }

    // The numeric pad picks rows of the session, trade-method and condition lists.
    auto* combo = NameIs(name, {"ComboBox002", "ComboBox003", "ComboBox005"}) ? dynamic_cast<TComboBox*>(sender)
                                                                            : nullptr;
    // Call this only when combo is not null, as the callers below check. It consumes the key,
    // selects the row and then runs the list's change handler, so the form reacts as to a choice
    // by mouse.
    const auto pick = [&](int index) {
        key = 0;
        combo->SetItemIndex(index);
        if (combo->OnChange)
            combo->OnChange(sender);
    };
    const bool sideButton = NameIs(name, {"KVSpeedButton3", "KVSpeedButton4"});
    switch (key) {
    case VK_NUMPAD0:
        if (combo)
            pick(0);
        break;
    case VK_NUMPAD1:
        if (sideButton)
            NextControl(true);
        else if (combo)
            pick(1);
        break;
    case VK_NUMPAD2:
        // Takes the third row, or the last one of a shorter list: 5 rows give index 2, 2 rows give
        // index 1, and an empty list gives -1, which is no selection.
        if (combo)
            pick(combo->ItemCount() >= 3 ? 2 : combo->ItemCount() - 1);
        break;
    case VK_NUMPAD3:
        // On a side button, 1 and 3 both just move on, with key left set. For the lists, row 3
        // needs at least 4 rows, and ComboBox005 is left out. An open drop-down is closed before
        // the choice.
        if (sideButton)
            NextControl(true);
        else if (combo && name != "ComboBox005" && combo->ItemCount() >= 4) {
            static_cast<QComboBox*>(combo)->hidePopup();
            pick(3);
        }
        break;
    default:
        break;
    }
}

// The key route for a form whose ChildStatus was not 4 when the handlers were installed. It never
// touches handled, so the caller's value stands.
void TOrderAlertForm::MDIChildShortCut(WORD key, TShiftState, bool&)
{
    QWidget* focused = FocusedControl();
    // The side is pressed first and the focus moved after, so it ends on ComboBox002 whatever the
    // click did to it.
    if (key == VK_RETURN && focused == KVSpeedButton3) {
        FStockPanel->KVSpeedButton3Click(KVSpeedButton3);
        Focus(ComboBox002);
    } else if (key == VK_RETURN && focused == KVSpeedButton4) {
        FStockPanel->KVSpeedButton3Click(KVSpeedButton4);
        Focus(ComboBox002);
    } else if (key == VK_LEFT && focused == KVSpeedButton3) {
        Focus(ComboBoxAccount);
    }
}

// Works in order: the passing controls, the side buttons, then the remaining controls, where done
// stops a later stage from acting on the same key. The last step runs regardless of done and can
// override the focus chosen before it. For example, F12 on ComboBoxAccount first moves to a side
// button, then selects the next tab and returns to ComboBoxAccount.
void TOrderAlertForm::ShortCutEvent(TWMKey* message, bool* handled)
{
    if (!message)
        return;
    if (handled)
        *handled = true;
    const bool embedded = ChildStatus == 4;
    const WORD vk = message->CharCode;
    const bool enter = vk == VK_RETURN, left = vk == VK_LEFT, up = vk == VK_UP, right = vk == VK_RIGHT,
               down = vk == VK_DOWN;
    // Dropping the key is the default. A branch that moves the focus relies on this: otherwise the
    // same arrow would also act on a control. Keys that should reach the control need pass().
    message->Result = 1;
    // The two helpers are opposites: pass gives 0 when embedded and 1 otherwise, embeddedOnly
    // gives 1 when embedded and 0 otherwise. ChildStatus is read afresh for each key, although the
    // route was fixed at installation.
    const auto pass = [&] { message->Result = embedded ? 0 : 1; };
    const auto embeddedOnly = [&] { message->Result = embedded ? 1 : 0; };
    QWidget* focused = FocusedControl();
    // Picks the list that follows the futures side buttons: ComboBox105B for a show mode other
    // than 0, ComboBox105 for mode 0 or without a configuration.
    TComboBox* futuresGroup = CfgCover && CfgCover->GetFutPanelShowMode() != 0 ? ComboBox105B : ComboBox105;

    // Controls whose keys all go on to them: the edits and the lists of the panels.
    const QWidget* const passing[] = {
        Edit001, Edit002, FutQtyEdit, FutPriceEdit, Edit201, Edit202, Edit301, Edit303, Edit304, Edit305, Edit306,
        Edit501, Edit502, Edit1, ComboBox003, ComboBox004, ComboBox005, ComboBox200, ComboBox202, ComboBox203,
        ComboBox212, ComboBox213, ComboBox102, ComboBox102B, ComboBox103, FutPositionCombo, FutConditionCombo,
        ComboBox300, ComboBox302, ComboBox303, ComboBox304, ComboBox305, ComboBox306, ComboBox500, ComboBox501,
        ComboBox502, ComboBox503, ComboBox504, ComboBox511, ComboBox512, ComboBox513};
    bool done = false;
    for (const QWidget* control : passing)
        if (focused && focused == control) {
            pass();
            done = true;
            break;
        }

    // A side button: Enter presses it, the arrows walk the column and on to the next field.
    struct TSideRow {
        QWidget* Button;
        QWidget* Above;
        QWidget* Below;
        QWidget* Next;
        QWidget* LeftTo;
    };
    // A button at the end of a column names itself as Above or Below, so the arrow stops there
    // instead of wrapping. A null LeftTo means that Left goes to RadioButtonSimple when Panel3
    // shows, and otherwise leaves the focus alone.
    const TSideRow sides[] = {
        {KVSpeedButton3, KVSpeedButton3, KVSpeedButton4, ComboBox002,
         ComboBoxAccount},
        {KVSpeedButton4, KVSpeedButton3, KVSpeedButton4, ComboBox002,
         ComboBoxAccount},
        {FutBuyButton, FutBuyButton, FutSellButton, futuresGroup,
         ComboBoxAccount},
        {FutSellButton, FutBuyButton, FutSellButton, futuresGroup,
         ComboBoxAccount},
        {SpeedButton16, SpeedButton16, SpeedButton17, ComboBox200, nullptr},
        {SpeedButton17, SpeedButton16, SpeedButton18, ComboBox200, nullptr},
        {SpeedButton18, SpeedButton17, SpeedButton19, ComboBox200, nullptr},
        {SpeedButton19, SpeedButton18, SpeedButton19, ComboBox200, nullptr},
    };
    // Enter casts Button to TBitBtn without a check, so a new row must hold a button of that type.
    for (const TSideRow& row : sides) {
        if (done || !focused || focused != row.Button)
            continue;
        done = true;
        if (enter) {
            // Pressed as a click presses it.
            static_cast<TBitBtn*>(row.Button)->Click();
            Focus(row.Next);
        } else if (left) {
            if (row.LeftTo) {
                Focus(row.LeftTo);
            } else if (Panel3->Visible()) {
                RadioButtonSimple->SetChecked(true);
                Focus(RadioButtonSimple);
            }
        } else if (up) {
            Focus(row.Above);
        } else if (right) {
            Focus(row.Next);
        } else if (down) {
            Focus(row.Below);
        } else {
            pass();
        }
    }

    // The complex legs: the arrows step over the legs that do not take input.
    const auto leftOfSecondLeg = [&]() -> QWidget* {
        // Looks leftwards from ComboBox522, nearest first. With ComboBox521 disabled and
        // ComboBox514 hidden, the focus goes to ComboBox513 if that is usable, and at worst to
        // ComboBox511.
        return FirstUsable({ComboBox521, ComboBox514, ComboBox513, ComboBox512}, ComboBox511);
    };
    if (!done && focused) {
        // Set even if no branch below matches, so a key on a control not named here is dropped, as
        // Result stays 1.
        done = true;
        if (focused == ComboBoxAccount) {
            // Keys other than Left move into the first panel that is not hidden, onto the button
            // of the side currently chosen. Left leaves the focus here and is dropped.
            if (!left) {
                if (!PanelStock->isHidden())
                    Focus(StockSide == 1 ? KVSpeedButton4 : KVSpeedButton3);
                else if (!PanelFutureA->isHidden())
                    Focus(FutSide == 1 ? KVSpeedButton8A : KVSpeedButton7A);
                else if (!PanelFutureB->isHidden())
                    Focus(FutSide == 1 ? KVSpeedButton8B : KVSpeedButton7B);
                else if (!PanelOption->isHidden() || !PanelOptComplex->isHidden()) {
                    if (Panel3->Visible())
                        Focus(RadioButtonSimple->Checked() ? static_cast<QWidget*>(RadioButtonSimple)
                                                           : RadioButtonComplex);
                } else if (!PanelIntFut->isHidden())
                    Focus(ComboBox300);
                else
                    pass();
            }
        } else if (focused == ComboBox002) {
            // A side value of 1 selects the second button of the pair, anything else the first, so
            // Left returns to the active side.
            left ? Focus(StockSide == 1 ? KVSpeedButton4 : KVSpeedButton3) : pass();
        } else if (focused == ComboBox105) {
            left ? Focus(FutSide == 1 ? KVSpeedButton8A : KVSpeedButton7A) : pass();
        } else if (focused == ComboBox105B) {
            left ? Focus(FutSide == 1 ? KVSpeedButton8B : KVSpeedButton7B) : pass();
        } else if (focused == ComboBox514) {
            right ? Focus(FirstUsable({ComboBox521, ComboBox522, ComboBox523}, ComboBox524)) : pass();
        } else if (focused == ComboBox521) {
            if (left)
                Focus(FirstUsable({ComboBox514, ComboBox513, ComboBox512}, ComboBox511));
            else if (right)
                Focus(FirstUsable({ComboBox522, ComboBox523, ComboBox524}, ComboBox511));
            else
                pass();
        } else if (focused == ComboBox522) {
            if (left)
                Focus(leftOfSecondLeg());
            else if (right)
                Focus(FirstUsable({ComboBox523, ComboBox524}, Edit501));
            else
                pass();
        } else if (focused == ComboBox523) {
            // Tries the near neighbour within the second leg first, then falls back to the search
            // that starts at ComboBox521.
            if (left)
                Focus(FirstUsable({ComboBox522}, leftOfSecondLeg()));
            else if (right)
                Focus(FirstUsable({ComboBox524}, Edit501));
            else
                pass();
        } else if (focused == ComboBox524) {
            if (left)
                Focus(FirstUsable({ComboBox523, ComboBox522}, leftOfSecondLeg()));
            else if (right)
                Focus(Edit501);
            else
                pass();
        } else if (focused == RadioButton9 || focused == RadioButton10) {
            if (enter || right) {
                Focus(ComboBox300);
            } else if (left) {
                Focus(ComboBoxAccount);
            } else if (up || down) {
                // Moves between the two buttons without wrapping. At either end the focus stays,
                // yet an embedded form still drops the arrow.
                if (focused == RadioButton9 && down)
                    Focus(RadioButton10);
                else if (focused == RadioButton10 && up)
                    Focus(RadioButton9);
                embeddedOnly();
            }
        } else if (focused == PageControl1) {
            const int count = orderpanels::VisibleTabCount(PageControl1);
            if (enter) {
                pass();
            } else if (left) {
                // TabPosition follows the tab bar's own movement: the arrow is counted here and
                // also passed on, so that the bar moves when embedded. With 3 visible tabs, Right
                // at position 1 goes to 2, and Right at 2 leaves for ComboBoxAccount. Left at 0
                // leaves the same way.
                if (TabPosition > 0) {
                    --TabPosition;
                    pass();
                } else {
                    Focus(ComboBoxAccount);
                }
            } else if (right) {
                if (TabPosition < count - 1) {
                    ++TabPosition;
                    pass();
                } else {
                    Focus(ComboBoxAccount);
                }
            } else {
                embeddedOnly();
            }
        } else if (focused == RadioButtonSimple || focused == RadioButtonComplex) {
            if (left) {
                Focus(ComboBoxAccount);
            } else if (up) {
                // The choice is checked as well as focused, since moving the focus by itself does
                // not check a radio button.
                if (embedded && focused == RadioButtonComplex) {
                    RadioButtonSimple->SetChecked(true);
                    Focus(RadioButtonSimple);
                }
                message->Result = embedded ? 0 : 1;
            } else if (right) {
                Focus(focused == RadioButtonSimple ? static_cast<QWidget*>(SpeedButton16) : ComboBox501);
            } else if (down) {
                if (embedded && focused == RadioButtonSimple) {
                    RadioButtonComplex->SetChecked(true);
                    Focus(RadioButtonComplex);
                }
                message->Result = embedded ? 0 : 1;
            } else {
                pass();
            }
        }
    }

    // Then, whatever has the focus: the account search and the tab ring.
    if (vk == VK_ESCAPE && embedded && Edit1->Visible()) {
        // Closes the search and brings the account list back in its place; the typed text is
        // discarded.
        Edit1->SetText(std::string());
        Edit1->SetVisible(false);
        ComboBoxAccount->SetVisible(true);
    } else if ((vk == VK_MULTIPLY || vk == VK_F10) && embedded) {
        ComboBoxAccount->SetVisible(false);
        // pos() is relative to the parent, so the edit covers the list exactly only if both share
        // one parent.
        Edit1->move(ComboBoxAccount->pos());
        Edit1->SetText("/* 帳號搜尋(F10)，按 Esc 關閉。*/");
        Edit1->SetVisible(true);
        // With the hint selected, the first character typed replaces it.
        Edit1->SelectAll();
        Edit1->SetFocus();
        // Needed because an earlier stage may have passed the key on. With the focus in Edit001
        // Result would be 0, and the multiply key would still reach a control.
        message->Result = 1;
    } else if (vk == VK_F12) {
        // Unlike the account search, this works whether or not the form is embedded. The focus
        // starts again at the account list for the new tab.
        SelectNextTab();
        Focus(ComboBoxAccount);
    }
}

// Bound to OnKeyDown by InstallKeyHandlers; key is left unchanged, so nothing is consumed at form
// level.
void TOrderAlertForm::MDIChildKeyDown(TComponent*, WORD&, TShiftState) { }

void TOrderAlertForm::BtnOrderFastClick(TComponent*) { }
