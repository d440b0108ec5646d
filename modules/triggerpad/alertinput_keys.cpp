// The alert-order form's keys: the panels' own keys (TopPanelKeyDown: Enter and the arrows walk
// the fields and store the order from the last one, Up and Down open the price pick-up, the
// numeric pad picks rows of the short lists), the form's short cuts free-standing and inside a
// container, the tab ring of F12, and the wheel, which the form swallows so that a turn never
// changes a list or a price by accident.
#include "modules/triggerpad/alertinput.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/triggerpad/alertmessages.h"
#include "modules/triggerpad/alertoptionpanel.h"

#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertaccounts.h"
#include "modules/triggerpad/alertprices.h"
#include "modules/triggerpad/alertsides.h"
#include "modules/tradepad/shared/stocktab.h"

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

#include <cstring>
#include <initializer_list>
#include <string>

namespace triggerpad {

TAlertInput::TAlertInput(TOrderAlertForm& form)
    : QuantityStep({form.ComboBox004, form.Edit001, form.ComboBox002, form.OrderConfig,
                    [&form](std::string& text) { return form.CheckStockQuantity(text); },
                    [&form](bool forward) { form.NextControl(forward); }}),
      TabEnter({form.PageControl1, TabPosition, {}}),
      Notices({.Embedded = [&form] { return form.ChildStatus == 4; },
               .ReceiveItem = [this](TSyncItem* item) { ReceiveLinkItem(item); },
               .Controller = [&form] { return form.SyncCtrl.get(); },
               .ResetLinked = [this] { std::memset(&LinkRecord, 0, sizeof LinkRecord); },
               .LinkedValid = [this] { return LinkRecord.Valid != 0; },
               .LinkedReceived = [&form, this] { form.FSides->SideAndPrice.ApplySymbolFromMessage(LinkRecord); },
               .ApplyStrategy =
                   [&form](TLinkedOptionStrategy* strategy) {
                       triggerpad::ApplyOptionStrategy(form, strategy);
                       form.BroadcastSymbol();
                       form.RefreshTab(3);
                   },
               .ApplySymbol =
                   [&form](const TOrderFormSymbolMessage& record) {
                       form.FSides->SideAndPrice.ApplySymbolFromMessage(record);
                   },
               .HeldDepth = {}}),
      form_(form)
{
}

namespace {

bool Usable(const QWidget* control)
{
    return control && !control->isHidden() && control->isEnabled();
}

// The first usable control of a list, else the fallback.
QWidget* FirstUsable(std::initializer_list<QWidget*> controls, QWidget* fallback)
{
    for (QWidget* control : controls)
        if (Usable(control))
            return control;
    return fallback;
}

// A focus request to a hidden or disabled control leaves the focus where it is.
void Focus(QWidget* control)
{
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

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
        widget->installEventFilter(this);
        for (QWidget* child : widget->findChildren<QWidget*>())
            child->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel) {
            bool handled = false;
            form_->MDIChildMouseWheel(handled);
            if (handled)
                return true;
        }
        if (event->type() == QEvent::ChildAdded)
            if (QObject* child = static_cast<QChildEvent*>(event)->child(); child && child->isWidgetType())
                Watch(static_cast<QWidget*>(child));
        return QObject::eventFilter(watched, event);
    }

private:
    TOrderAlertForm* form_;
};

} // namespace

void TAlertInput::InstallKeyHandlers()
{
    // The container's key route is chosen once: a later change of the status keeps it.
    if (form_.ChildStatus == 4)
        form_.OnShortCut = [this](WORD key, TShiftState shift, bool& handled) {
            TWMKey message;
            message.Msg = WM_KEYDOWN;
            message.CharCode = key;
            message.KeyData = (shift.Contains(ssShift) ? KeyDataShift : 0) |
                (shift.Contains(ssCtrl) ? KeyDataCtrl : 0) | (shift.Contains(ssAlt) ? KeyDataAlt : 0);
            bool done = false;
            ShortCutEvent(&message, &done);
            // Result 0 lets the key on to the focused control unchanged; 1 drops it.
            handled = message.Result != 0;
        };
    else
        form_.OnShortCut = [this](WORD key, TShiftState shift, bool& handled) {
            MDIChildShortCut(key, shift, handled);
        };
    form_.OnKeyDown = [this](WORD& key, TShiftState shift) { MDIChildKeyDown(&form_, key, shift); };
    if (!wheelFilter_) {
        auto* filter = new TAlertWheelFilter(&form_);
        filter->Watch(&form_);
        wheelFilter_ = filter;
    }
}

void TAlertInput::ContractQuantityStep(TEdit* edit, char market)
{
    std::string text;
    if (!form_.CheckContractQuantity(edit, market, text))
        return;
    form_.NextControl(true);
    if (form_.OrderConfig)
        form_.OrderConfig->SetValueChanged(true);
}

bool TAlertInput::IsPriceEdit(const TComponent* sender) const
{
    for (const TEdit* edit : {form_.Edit002, form_.FutPriceEdit, form_.Edit102B, form_.Edit202, form_.Edit303,
                              form_.Edit304, form_.Edit502})
        if (edit && static_cast<const TComponent*>(edit) == sender)
            return true;
    return false;
}

void TAlertInput::ForeignPriceStep(const std::string& name)
{
    // On to the touch-price or fraction edit that shows after this one, else OK.
    const bool more = name == "Edit303" ? form_.Edit304->Visible() || form_.Edit305->Visible()
        : name == "Edit305"             ? form_.Edit304->Visible()
                                        : form_.Edit306->Visible();
    more ? form_.NextControl(true) : form_.BtnOrderClick(form_.BtnOrder);
}

void TAlertInput::TopPanelKeyDown(TComponent* sender, WORD& key, TShiftState)
{
    if (!sender || !brokerlink::OnLine || !brokerlink::OnLine())
        return;
    const std::string name = sender->Name();
    switch (key) {
    case VK_BACK:
        if (name == "ComboBox004")
            form_.ComboBox004->SetText(std::string());
        return;
    case VK_RETURN:
        key = 0;
        if (NameIs(name, {"KVSpeedButton3", "KVSpeedButton4"}))
            form_.FStockPanel->KVSpeedButton3Click(sender);
        else if (NameIs(name, {"RadioButton9", "RadioButton10"}))
            Focus(form_.ComboBox300);
        else if (name == "Edit001")
            QuantityStep.StockQuantityStep();
        else if (name == "Edit101B")
            ContractQuantityStep(form_.Edit101B, 'T');
        else if (name == "Edit201")
            ContractQuantityStep(form_.Edit201, 'O');
        else if (NameIs(name, {"Edit002", "Edit102A", "Edit102B", "Edit202"}))
            form_.BtnOrderClick(form_.BtnOrder);
        else if (NameIs(name, {"Edit303", "Edit305", "Edit304"}))
            ForeignPriceStep(name);
        else if (NameIs(name, {"Edit306", "Edit502"}))
            form_.BtnOrderClick(form_.BtnOrder);
        else if (NameIs(name, {"RadioButtonSimple", "RadioButtonComplex"})) {
            form_.FOptionPanel->RadioButtonSimpleClick(sender);
            form_.NextControl(true);
        } else
            form_.NextControl(true);
        return;
    case VK_LEFT:
        key = 0;
        if (name == "ComboBoxAccount")
            Focus(form_.PageControl1);
        else
            form_.NextControl(false);
        return;
    case VK_UP:
        if (!IsPriceEdit(sender))
            return;
        key = 0;
        if (form_.CfgCover && form_.CfgCover->GetShowTickPriceRef())
            form_.FPrices->ShowPriceTable(static_cast<int>(sender->Tag()), true, true);
        return;
    case VK_RIGHT:
        key = 0;
        if (NameIs(name, {"Edit002", "Edit102A", "Edit102B", "Edit202", "Edit306", "Edit502"}))
            form_.BtnOrderClick(form_.BtnOrder);
        else if (NameIs(name, {"Edit303", "Edit305", "Edit304"}))
            ForeignPriceStep(name);
        else if (name == "ComboBox004")
            Focus(form_.ComboBox005);
        else if (name == "ComboBox005")
            Focus(form_.Edit002);
        else if (name == "Edit001" && form_.ComboBox004->Tag() != 0 && !form_.ComboBox004->Text().empty())
            QuantityStep.StockQuantityStep();
        else
            form_.NextControl(true);
        return;
    case VK_DOWN:
        if (IsPriceEdit(sender)) {
            key = 0;
            form_.FPrices->PriceTables.SBtnRefPriceClick(sender);
        } else if (sender == form_.ComboBox102 && form_.ComboBox102->Text().empty() &&
                   form_.ComboBox102->ItemCount() > 0) {
            form_.ComboBox102->SetItemIndex(-1);
            form_.ComboBox102->SetItemIndex(0);
            form_.FFuturesPanel->ContractBox.ComboBox102Change(form_.ComboBox102);
        }
        return;
    default:
        break;
    }

    // The numeric pad picks rows of the session, trade-method and condition lists.
    auto* combo =
        NameIs(name, {"ComboBox002", "ComboBox003", "ComboBox005"}) ? dynamic_cast<TComboBox*>(sender) : nullptr;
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
            form_.NextControl(true);
        else if (combo)
            pick(1);
        break;
    case VK_NUMPAD2:
        if (combo)
            pick(combo->ItemCount() >= 3 ? 2 : combo->ItemCount() - 1);
        break;
    case VK_NUMPAD3:
        if (sideButton)
            form_.NextControl(true);
        else if (combo && name != "ComboBox005" && combo->ItemCount() >= 4) {
            static_cast<QComboBox*>(combo)->hidePopup();
            pick(3);
        }
        break;
    default:
        break;
    }
}

void TAlertInput::MDIChildShortCut(WORD key, TShiftState, bool&)
{
    QWidget* focused = orderpanels::FocusedControl(form_);
    if (key == VK_RETURN && focused == form_.KVSpeedButton3) {
        form_.FStockPanel->KVSpeedButton3Click(form_.KVSpeedButton3);
        Focus(form_.ComboBox002);
    } else if (key == VK_RETURN && focused == form_.KVSpeedButton4) {
        form_.FStockPanel->KVSpeedButton3Click(form_.KVSpeedButton4);
        Focus(form_.ComboBox002);
    } else if (key == VK_LEFT && focused == form_.KVSpeedButton3) {
        Focus(form_.ComboBoxAccount);
    }
}

void TAlertInput::ShortCutEvent(TWMKey* message, bool* handled)
{
    if (!message)
        return;
    if (handled)
        *handled = true;
    const bool embedded = form_.ChildStatus == 4;
    const WORD vk = message->CharCode;
    const bool enter = vk == VK_RETURN, left = vk == VK_LEFT, up = vk == VK_UP, right = vk == VK_RIGHT,
               down = vk == VK_DOWN;
    message->Result = 1;
    const auto pass = [&] { message->Result = embedded ? 0 : 1; };
    const auto embeddedOnly = [&] { message->Result = embedded ? 1 : 0; };
    QWidget* focused = orderpanels::FocusedControl(form_);
    TComboBox* futuresGroup =
        form_.CfgCover && form_.CfgCover->GetFutPanelShowMode() != 0 ? form_.ComboBox105B : form_.ComboBox105;

    // Controls whose keys all go on to them: the edits and the lists of the panels.
    const QWidget* const passing[] = {
        form_.Edit001,          form_.Edit002,           form_.FutQtyEdit,  form_.FutPriceEdit, form_.Edit201,
        form_.Edit202,          form_.Edit301,           form_.Edit303,     form_.Edit304,      form_.Edit305,
        form_.Edit306,          form_.Edit501,           form_.Edit502,     form_.Edit1,        form_.ComboBox003,
        form_.ComboBox004,      form_.ComboBox005,       form_.ComboBox200, form_.ComboBox202,  form_.ComboBox203,
        form_.ComboBox212,      form_.ComboBox213,       form_.ComboBox102, form_.ComboBox102B, form_.ComboBox103,
        form_.FutPositionCombo, form_.FutConditionCombo, form_.ComboBox300, form_.ComboBox302,  form_.ComboBox303,
        form_.ComboBox304,      form_.ComboBox305,       form_.ComboBox306, form_.ComboBox500,  form_.ComboBox501,
        form_.ComboBox502,      form_.ComboBox503,       form_.ComboBox504, form_.ComboBox511,  form_.ComboBox512,
        form_.ComboBox513};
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
    const TSideRow sides[] = {
        {form_.KVSpeedButton3, form_.KVSpeedButton3, form_.KVSpeedButton4, form_.ComboBox002, form_.ComboBoxAccount},
        {form_.KVSpeedButton4, form_.KVSpeedButton3, form_.KVSpeedButton4, form_.ComboBox002, form_.ComboBoxAccount},
        {form_.FutBuyButton, form_.FutBuyButton, form_.FutSellButton, futuresGroup, form_.ComboBoxAccount},
        {form_.FutSellButton, form_.FutBuyButton, form_.FutSellButton, futuresGroup, form_.ComboBoxAccount},
        {form_.SpeedButton16, form_.SpeedButton16, form_.SpeedButton17, form_.ComboBox200, nullptr},
        {form_.SpeedButton17, form_.SpeedButton16, form_.SpeedButton18, form_.ComboBox200, nullptr},
        {form_.SpeedButton18, form_.SpeedButton17, form_.SpeedButton19, form_.ComboBox200, nullptr},
        {form_.SpeedButton19, form_.SpeedButton18, form_.SpeedButton19, form_.ComboBox200, nullptr},
    };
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
            } else if (form_.Panel3->Visible()) {
                form_.RadioButtonSimple->SetChecked(true);
                Focus(form_.RadioButtonSimple);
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
        return FirstUsable({form_.ComboBox521, form_.ComboBox514, form_.ComboBox513, form_.ComboBox512},
                           form_.ComboBox511);
    };
    if (!done && focused) {
        done = true;
        if (focused == form_.ComboBoxAccount) {
            if (!left) {
                if (!form_.PanelStock->isHidden())
                    Focus(form_.FStockPanel->Side == 1 ? form_.KVSpeedButton4 : form_.KVSpeedButton3);
                else if (!form_.PanelFutureA->isHidden())
                    Focus(form_.FFuturesPanel->Side == 1 ? form_.KVSpeedButton8A : form_.KVSpeedButton7A);
                else if (!form_.PanelFutureB->isHidden())
                    Focus(form_.FFuturesPanel->Side == 1 ? form_.KVSpeedButton8B : form_.KVSpeedButton7B);
                else if (!form_.PanelOption->isHidden() || !form_.PanelOptComplex->isHidden()) {
                    if (form_.Panel3->Visible())
                        Focus(form_.RadioButtonSimple->Checked() ? static_cast<QWidget*>(form_.RadioButtonSimple)
                                                                 : form_.RadioButtonComplex);
                } else if (!form_.PanelIntFut->isHidden())
                    Focus(form_.ComboBox300);
                else
                    pass();
            }
        } else if (focused == form_.ComboBox002) {
            left ? Focus(form_.FStockPanel->Side == 1 ? form_.KVSpeedButton4 : form_.KVSpeedButton3) : pass();
        } else if (focused == form_.ComboBox105) {
            left ? Focus(form_.FFuturesPanel->Side == 1 ? form_.KVSpeedButton8A : form_.KVSpeedButton7A) : pass();
        } else if (focused == form_.ComboBox105B) {
            left ? Focus(form_.FFuturesPanel->Side == 1 ? form_.KVSpeedButton8B : form_.KVSpeedButton7B) : pass();
        } else if (focused == form_.ComboBox514) {
            right ? Focus(FirstUsable({form_.ComboBox521, form_.ComboBox522, form_.ComboBox523}, form_.ComboBox524))
                  : pass();
        } else if (focused == form_.ComboBox521) {
            if (left)
                Focus(FirstUsable({form_.ComboBox514, form_.ComboBox513, form_.ComboBox512}, form_.ComboBox511));
            else if (right)
                Focus(FirstUsable({form_.ComboBox522, form_.ComboBox523, form_.ComboBox524}, form_.ComboBox511));
            else
                pass();
        } else if (focused == form_.ComboBox522) {
            if (left)
                Focus(leftOfSecondLeg());
            else if (right)
                Focus(FirstUsable({form_.ComboBox523, form_.ComboBox524}, form_.Edit501));
            else
                pass();
        } else if (focused == form_.ComboBox523) {
            if (left)
                Focus(FirstUsable({form_.ComboBox522}, leftOfSecondLeg()));
            else if (right)
                Focus(FirstUsable({form_.ComboBox524}, form_.Edit501));
            else
                pass();
        } else if (focused == form_.ComboBox524) {
            if (left)
                Focus(FirstUsable({form_.ComboBox523, form_.ComboBox522}, leftOfSecondLeg()));
            else if (right)
                Focus(form_.Edit501);
            else
                pass();
        } else if (focused == form_.RadioButton9 || focused == form_.RadioButton10) {
            if (enter || right) {
                Focus(form_.ComboBox300);
            } else if (left) {
                Focus(form_.ComboBoxAccount);
            } else if (up || down) {
                if (focused == form_.RadioButton9 && down)
                    Focus(form_.RadioButton10);
                else if (focused == form_.RadioButton10 && up)
                    Focus(form_.RadioButton9);
                embeddedOnly();
            }
        } else if (focused == form_.PageControl1) {
            const int count = orderpanels::VisibleTabCount(form_.PageControl1);
            if (enter) {
                pass();
            } else if (left) {
                if (TabPosition > 0) {
                    --TabPosition;
                    pass();
                } else {
                    Focus(form_.ComboBoxAccount);
                }
            } else if (right) {
                if (TabPosition < count - 1) {
                    ++TabPosition;
                    pass();
                } else {
                    Focus(form_.ComboBoxAccount);
                }
            } else {
                embeddedOnly();
            }
        } else if (focused == form_.RadioButtonSimple || focused == form_.RadioButtonComplex) {
            if (left) {
                Focus(form_.ComboBoxAccount);
            } else if (up) {
                if (embedded && focused == form_.RadioButtonComplex) {
                    form_.RadioButtonSimple->SetChecked(true);
                    Focus(form_.RadioButtonSimple);
                }
                message->Result = embedded ? 0 : 1;
            } else if (right) {
                Focus(focused == form_.RadioButtonSimple ? static_cast<QWidget*>(form_.SpeedButton16)
                                                         : form_.ComboBox501);
            } else if (down) {
                if (embedded && focused == form_.RadioButtonSimple) {
                    form_.RadioButtonComplex->SetChecked(true);
                    Focus(form_.RadioButtonComplex);
                }
                message->Result = embedded ? 0 : 1;
            } else {
                pass();
            }
        }
    }

    // Then, whatever has the focus: the account search and the tab ring.
    if (vk == VK_ESCAPE && embedded && form_.Edit1->Visible()) {
        form_.Edit1->SetText(std::string());
        form_.Edit1->SetVisible(false);
        form_.ComboBoxAccount->SetVisible(true);
    } else if ((vk == VK_MULTIPLY || vk == VK_F10) && embedded) {
        form_.ComboBoxAccount->SetVisible(false);
        form_.Edit1->move(form_.ComboBoxAccount->pos());
        form_.Edit1->SetText("/* 帳號搜尋(F10)，按 Esc 關閉。*/");
        form_.Edit1->SetVisible(true);
        form_.Edit1->SelectAll();
        form_.Edit1->SetFocus();
        message->Result = 1;
    } else if (vk == VK_F12) {
        form_.FMessages->TabWalk.SelectNextTab();
        Focus(form_.ComboBoxAccount);
    }
}

void TAlertInput::MDIChildKeyDown(TComponent*, WORD&, TShiftState) { }

} // namespace triggerpad
