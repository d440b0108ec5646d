// The order form's hot keys (limit-up, limit-down and market price on the stock panel, range
// market on the foreign futures panel, batch add), the form's own key handlers, and the wheel,
// which the form swallows so that a turn never changes a list or a price by accident.
#include "modules/tradepad/orderformkeys.h"
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/shared/stocktab.h"

#include "modules/tradepad/ordersetupflags.h"
#include "platform/ui/form.h"
#include "modules/tradepad/shared/orderpanels.h"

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
    TWheelSwallower(TForm* form, TPageControles* const& pages, TOrderFormKeys* keys)
        : QObject(form), form_(form), pages_(pages), keys_(keys)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Wheel) {
            bool handled = false;
            keys_->MDIChildMouseWheel(form_, TShiftState(), 0, handled);
            if (handled)
                return true;
        }
        // The product tabs take the focus through their tab strip.
        if (event->type() == QEvent::FocusIn && (watched == pages_ || (watched && watched->parent() == pages_)))
            keys_->TabEnter.PageControl1Enter(pages_);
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
    TForm* form_;
    // The form's tab control, read when an event comes.
    TPageControles* const& pages_;
    TOrderFormKeys* keys_;
};

} // namespace

void TOrderFormKeys::RunHotKey(TWMKey* key, bool* handled)
{
    const WORD vk = key->CharCode;
    const bool ctrl = CtrlHeld(key->KeyData);
    TCustomTabSheetes* page = form_.PageControl1->ActivePage();
    const std::intptr_t tab = page ? page->Tag() : -1;

    switch (vk) {
    case VK_ESCAPE:
        if (form_.ChildStatus == 4 && !form_.Edit1->isHidden()) {
            form_.Edit1->Clear();
            form_.Edit1->Hide();
            form_.ComboBox1->Show();
            form_.ComboBox1->SetFocus();
        }
        break;
    case VK_HOME:
        if (form_.CfgCover->GetSendHotKey()) {
            form_.BtnBatchAdvOption->Click();
            key->Result = 1;
        }
        break;
    case '1':
    case VK_NUMPAD1:
        if (ctrl && form_.CfgCover->GetSendHotKey()) {
            form_.BtnBulkTicket->Click();
            key->Result = 1;
        }
        break;
    case 'M':
        if (ctrl && form_.ChildStatus == 4 && tab == 4)
            RangeMarketOrder();
        break;
    case VK_ADD:
    case VK_SUBTRACT:
    case VK_DIVIDE: {
        const bool fixedPrice = form_.FStockTab->FixedPriceRowChosen();
        if (form_.OrderSetup.AddSubOrderOn && (tab == 0 || tab == 6) &&
            form_.FStockTab->IsPriceEntry(
                dynamic_cast<const TComponent*>(orderpanels::FocusedControl(*form_.Window))) &&
            !fixedPrice) {
            form_.FStockTab->PutPriceWord(vk == VK_ADD ? "漲停" : vk == VK_SUBTRACT ? "跌停" : "市價", true);
            form_.BtnOrderClick(form_.BtnOrder);
            key->Result = form_.ChildStatus == 4 ? 1 : 0;
        }
        break;
    }
    case VK_F2:
    case VK_F9:
        *handled = form_.CfgCover->GetCloseBatchClip();
        break;
    case VK_F10:
        if (form_.ChildStatus == 4) {
            OpenAccountSearch();
            key->Result = 1;
        }
        break;
    case VK_F11:
        if (!form_.Button99->isHidden() && form_.CfgCover->GetB2BMode()) {
            form_.Button99->SetFocus();
            form_.Button99->Click();
        }
        key->Result = 1;
        break;
    case VK_F12:
        form_.SelectNextTab();
        form_.ComboBox1->SetFocus();
        break;
    default:
        break;
    }
}

void TOrderFormKeys::RangeMarketOrder()
{
    form_.FForeignFuturesTab->PutRangeMarketWord();
    form_.BtnOrderClick(form_.BtnOrder);
}

void TOrderFormKeys::MDIChildKeyDown(TComponent*, WORD& key, TShiftState shift)
{
    if (form_.ChildStatus != 4)
        return;
    auto* owner = dynamic_cast<TForm*>(form_.Window->Owner());
    const bool sendHotKey = form_.CfgCover->GetSendHotKey();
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
            form_.BtnBatchAdvOption->Click();
            key = 0;
        }
        break;
    case '1':
    case VK_NUMPAD1:
        if (shift.Contains(ssCtrl) && sendHotKey) {
            form_.BtnBulkTicket->Click();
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
void TOrderFormKeys::MDIChildKeyPress(TComponent*, char&) { }

void TOrderFormKeys::MDIChildMouseWheel(TComponent*, TShiftState, int, bool& handled)
{
    handled = true;
}

void TOrderFormKeys::InstallKeyHandlers()
{
    form_.Window->OnKeyDown = [this](WORD& key, TShiftState shift) { MDIChildKeyDown(form_.Window, key, shift); };
    form_.Window->OnKeyPress = [this](char& key) { MDIChildKeyPress(form_.Window, key); };
    delete wheelSwallower_;
    auto* swallower = new TWheelSwallower(form_.Window, form_.PageControl1, this);
    wheelSwallower_ = swallower;
    swallower->Watch(form_.Window);
}

TOrderFormKeys::TOrderFormKeys(TOrderFormKeyLinks links)
    : TabEnter({links.PageControl1, TabPosition, [this](std::int32_t count) { form_.VisibleTabCount() = count; }}),
      form_(std::move(links))
{
}

TOrderFormKeys::~TOrderFormKeys()
{
    // The filter calls this component: it goes first, though the form still owns it as a child.
    delete wheelSwallower_;
}
