// The order form's hot keys (limit-up, limit-down and market price on the stock panel, range
// market on the foreign futures panel, batch add), the form's own key handlers, and the wheel,
// which the form swallows so that a turn never changes a list or a price by accident.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/orderformaccounts.h"

#include "common/orders/orderconfigcover.h"
#include "components/controls/pages.h"
#include "components/message.h"
#include "platform/core/messages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/vkeys.h"

#include <QtCore/QEvent>
#include <QtCore/QObject>

#include <cstring>

namespace {

// Shift, Ctrl and Alt travel in the key data word of the host's key record: bit 29 Alt as on
// Windows, Shift and Ctrl in the otherwise unused bits 25 and 26.
bool CtrlHeld(LPARAM keyData)
{
    return (keyData & KeyDataCtrl) != 0;
}

// Hands the wheel over the form and every control in it to the form's wheel handler first.
class TWheelSwallower : public QObject {
public:
    explicit TWheelSwallower(TTAccountForm* form) : QObject(form), form_(form) { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel) {
            bool handled = false;
            form_->MDIChildMouseWheel(form_, TShiftState(), 0, handled);
            if (handled)
                return true;
        }
        // The product tabs take the focus through their tab strip.
        if (event->type() == QEvent::FocusIn &&
            (watched == form_->PageControl1 || (watched && watched->parent() == form_->PageControl1)))
            form_->PageControl1Enter(form_->PageControl1);
        if (event->type() == QEvent::ChildAdded)
            if (auto* child = static_cast<QChildEvent*>(event)->child(); child && child->isWidgetType())
                Watch(child);
        return QObject::eventFilter(watched, event);
    }

public:
    void Watch(QObject* object)
    {
        object->installEventFilter(this);
        for (QObject* child : object->children())
            if (child->isWidgetType())
                Watch(child);
    }

private:
    TTAccountForm* form_;
};

} // namespace

void TTAccountForm::RunHotKey(TWMKey* key, bool* handled)
{
    const WORD vk = key->CharCode;
    const bool ctrl = CtrlHeld(key->KeyData);
    TCustomTabSheetes* page = PageControl1->ActivePage();
    const std::intptr_t tab = page ? page->Tag() : -1;

    switch (vk) {
    case VK_ESCAPE:
        if (ChildStatus == 4 && !Edit1->isHidden()) {
            Edit1->Clear();
            Edit1->Hide();
            ComboBox1->Show();
            ComboBox1->SetFocus();
        }
        break;
    case VK_HOME:
        if (CfgCover->GetSendHotKey()) {
            BtnBatchAdvOption->Click();
            key->Result = 1;
        }
        break;
    case '1':
    case VK_NUMPAD1:
        if (ctrl && CfgCover->GetSendHotKey()) {
            BtnBulkTicket->Click();
            key->Result = 1;
        }
        break;
    case 'M':
        if (ctrl && ChildStatus == 4 && tab == 4)
            RangeMarketOrder();
        break;
    case VK_ADD:
    case VK_SUBTRACT:
    case VK_DIVIDE: {
        const auto* mode = static_cast<const TCodeRow*>(ComboBox002->SelectedObject());
        const bool fixedPrice = mode && std::strcmp(mode->Code, "F") == 0;
        if (AddSubOrderOn && (tab == 0 || tab == 6) && FocusedControl() == Edit002 && !fixedPrice) {
            Edit002->SetText(vk == VK_ADD ? "漲停" : vk == VK_SUBTRACT ? "跌停" : "市價");
            Edit002->SelectAll();
            BtnOrderClick(BtnOrder);
            key->Result = ChildStatus == 4 ? 1 : 0;
        }
        break;
    }
    case VK_F2:
    case VK_F9:
        *handled = CfgCover->GetCloseBatchClip();
        break;
    case VK_F10:
        if (ChildStatus == 4) {
            OpenAccountSearch();
            key->Result = 1;
        }
        break;
    case VK_F11:
        if (!Button99->isHidden() && CfgCover->GetB2BMode()) {
            Button99->SetFocus();
            Button99->Click();
        }
        key->Result = 1;
        break;
    case VK_F12:
        FAccounts->SelectNextTab();
        ComboBox1->SetFocus();
        break;
    default:
        break;
    }
}

void TTAccountForm::RangeMarketOrder()
{
    Edit303->SetText("範圍市價");
    if (!Edit304->isHidden())
        Edit304->SetText("範圍市價");
    BtnOrderClick(BtnOrder);
}

void TTAccountForm::MDIChildKeyDown(TComponent*, WORD& key, TShiftState shift)
{
    if (ChildStatus != 4)
        return;
    auto* owner = dynamic_cast<TForm*>(Owner());
    const bool sendHotKey = CfgCover->GetSendHotKey();
    switch (key) {
    case VK_ESCAPE:
    case VK_F10:
    case VK_F11:
        if (owner) {
            ::SendMessage(owner->Handle(), 1042, key, 0);
            key = 0;
        }
        break;
    case VK_HOME:
        if (sendHotKey) {
            BtnBatchAdvOption->Click();
            key = 0;
        }
        break;
    case '1':
    case VK_NUMPAD1:
        if (shift.Contains(ssCtrl) && sendHotKey) {
            BtnBulkTicket->Click();
            key = 0;
        }
        break;
    case '2':
    case 'E':
    case 'R':
    case VK_NUMPAD2:
        if (sendHotKey) {
            if (owner)
                ::SendMessage(owner->Handle(), 1069, key, 0);
            key = 0;
        }
        break;
    default:
        break;
    }
}

// Typed characters reach the focused control unchanged: the form's keys are handled on key
// down (MDIChildKeyDown) and through the host's short-cut entry point.
void TTAccountForm::MDIChildKeyPress(TComponent*, char&) { }

void TTAccountForm::MDIChildMouseWheel(TComponent*, TShiftState, int, bool& handled)
{
    handled = true;
}

void TTAccountForm::InstallKeyHandlers()
{
    OnKeyDown = [this](WORD& key, TShiftState shift) { MDIChildKeyDown(this, key, shift); };
    OnKeyPress = [this](char& key) { MDIChildKeyPress(this, key); };
    auto* swallower = new TWheelSwallower(this);
    swallower->Watch(this);
}
