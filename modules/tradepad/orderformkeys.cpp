// Keyboard handling of the order form: the keys the host hands over (ShortCutEvent), first the
// moves between the panel fields by the focused control, then the hot keys
// (orderformkeys_hotkeys.cpp).
#include "modules/tradepad/orderformkeys.h"
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/keywalk.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/stocktab.h"

#include "modules/tradepad/coderow.h"
#include "modules/tradepad/ordersetupflags.h"
#include "platform/ui/form.h"

#include "common/orders/orderconfigcover.h"
#include "components/controls/pages.h"
#include "components/message.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "platform/core/messages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "platform/ui/vkeys.h"

void TOrderFormKeys::OpenAccountSearch()
{
    form_.ComboBox1->Hide();
    form_.Edit1->SetBounds(form_.ComboBox1->Left(), form_.ComboBox1->Top(), form_.ComboBox1->Width(),
                           form_.ComboBox1->Height());
    form_.Edit1->SetText("/* 帳號搜尋(F10)，按 Esc 關閉。*/");
    form_.Edit1->Show();
    form_.Edit1->SelectAll();
    form_.Edit1->SetFocus();
}

void TOrderFormKeys::ShortCutEvent(TWMKey* key, bool* handled)
{
    if (!key)
        return;
    bool ignored = false;
    if (!handled)
        handled = &ignored;
    *handled = true;
    if (key->CharCode == VK_MULTIPLY && form_.ChildStatus == 4) {
        OpenAccountSearch();
        key->Result = 1;
        return;
    }
    NavigateByKey(key);
    RunHotKey(key, handled);
    if (!*handled) {
        if (auto* owner = dynamic_cast<TForm*>(form_.Window->Owner()))
            ::SendMessage(owner->Handle(), 1068, reinterpret_cast<WPARAM>(key), reinterpret_cast<LPARAM>(form_.Window));
        *handled = true;
    }
}

void TOrderFormKeys::NavigateByKey(TWMKey* key)
{
    using orderpanels::TKeyWalk;
    QWidget* focused = orderpanels::FocusedControl(*form_.Window);
    if (!focused)
        return;
    const WORD vk = key->CharCode;
    TKeyWalk walk;
    walk.Move = vk == VK_RETURN ? TKeyWalk::TMove::Enter
        : vk == VK_LEFT         ? TKeyWalk::TMove::Left
        : vk == VK_UP           ? TKeyWalk::TMove::Up
        : vk == VK_RIGHT        ? TKeyWalk::TMove::Right
        : vk == VK_DOWN         ? TKeyWalk::TMove::Down
                                : TKeyWalk::TMove::Other;
    walk.Hosted = form_.ChildStatus == 4;
    walk.SetResult = [key](std::intptr_t result) { key->Result = result; };
    walk.FocusAccount = [this] { TKeyWalk::Focus(form_.ComboBox1); };
    walk.AccountHidden = [this] { return form_.ComboBox1->isHidden(); };
    walk.FocusNextPrev = form_.focusNextPrevChild;

    if (focused == form_.ComboBox1) {
        if (walk.Left()) {
            TKeyWalk::Focus(!form_.PanelAccount->isHidden() && !form_.ComboBox3->isHidden()
                                ? static_cast<QWidget*>(form_.ComboBox3)
                                : form_.ComboBox1);
            return;
        }
        // The side control of the panel that shows.
        if (!form_.PanelStock->isHidden()) {
            form_.FStockTab->FocusSideEntry();
        } else if (!form_.PanelFutureA->isHidden() || !form_.PanelFutureB->isHidden()) {
            form_.FFuturesTab->FocusSideEntry();
        } else if (!form_.PanelOption->isHidden() || !form_.PanelOptComplex->isHidden()) {
            form_.FOptionTab->FocusSideEntry();
        } else if (!form_.PanelIntFut->isHidden()) {
            form_.FForeignFuturesTab->FocusSideEntry();
        } else if (!form_.PanelNtcStk->isHidden()) {
            form_.EmergingFocusSideEntry();
        } else {
            walk.PassOn();
        }
        return;
    }
    if (focused == form_.ComboBox2) {
        walk.Left() ? TKeyWalk::Focus(form_.ComboBox2) : walk.PassOn();
        return;
    }
    if (focused == form_.ComboBox3) {
        if (walk.Left())
            TKeyWalk::Focus(form_.ComboBox2);
        else if (walk.Right())
            TKeyWalk::Focus(form_.ComboBox1);
        else
            walk.PassOn();
        return;
    }
    if (focused == form_.PageControl1) {
        if (walk.Enter()) {
            walk.PassOn();
        } else if (walk.Left()) {
            if (TabPosition > 0) {
                --TabPosition;
                walk.PassOn();
            } else {
                TKeyWalk::Focus(form_.ComboBox1);
            }
        } else if (walk.Right()) {
            if (TabPosition < form_.VisibleTabCount() - 1) {
                ++TabPosition;
                walk.PassOn();
            } else {
                TKeyWalk::Focus(form_.ComboBox1);
            }
        } else {
            walk.HostedResult();
        }
        return;
    }

    // The product tabs' own entries, each walked by its tab.
    if ((form_.FStockTab && form_.FStockTab->WalkKey(focused, walk)) ||
        (form_.FFuturesTab && form_.FFuturesTab->WalkKey(focused, walk)) ||
        (form_.FOptionTab && form_.FOptionTab->WalkKey(focused, walk)) ||
        (form_.FForeignFuturesTab && form_.FForeignFuturesTab->WalkKey(focused, walk)) ||
        form_.EmergingWalkKey(focused, walk))
        return;
    // Every entry edit and every other product, month, strike, condition and type combo.
    if (dynamic_cast<TEdit*>(focused) || dynamic_cast<TComboBox*>(focused))
        walk.PassOn();
}
