// Keyboard handling of the order form: the keys the host hands over (ShortCutEvent), first the
// moves between the panel fields by the focused control, then the hot keys
// (accountform_shortcuts.cpp).
#include "modules/tradepad/accountform.h"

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

#include <initializer_list>

namespace {

template <class T>
bool Usable(const T* control)
{
    return control && !control->isHidden() && control->isEnabled();
}

// The first usable control of a list, else the last one given.
QWidget* FirstUsable(std::initializer_list<QWidget*> controls, QWidget* fallback)
{
    for (QWidget* control : controls)
        if (control && !control->isHidden() && control->isEnabled())
            return control;
    return fallback;
}

void Focus(QWidget* control)
{
    if (control)
        control->setFocus(Qt::OtherFocusReason);
}

} // namespace

QWidget* TTAccountForm::FocusedControl() const
{
    QWidget* widget = focusWidget();
    // An inner widget (a combo's line edit) stands for the control that holds it.
    while (widget && widget != this) {
        if (auto* component = dynamic_cast<TComponent*>(widget); component && component->Owner() == this)
            return widget;
        widget = widget->parentWidget();
    }
    return nullptr;
}

void TTAccountForm::OpenAccountSearch()
{
    ComboBox1->Hide();
    Edit1->SetBounds(ComboBox1->Left(), ComboBox1->Top(), ComboBox1->Width(), ComboBox1->Height());
    Edit1->SetText("/* 帳號搜尋(F10)，按 Esc 關閉。*/");
    Edit1->Show();
    Edit1->SelectAll();
    Edit1->SetFocus();
}

void TTAccountForm::ShortCutEvent(TWMKey* key, bool* handled)
{
    if (!key)
        return;
    bool ignored = false;
    if (!handled)
        handled = &ignored;
    *handled = true;
    if (key->CharCode == VK_MULTIPLY && ChildStatus == 4) {
        OpenAccountSearch();
        key->Result = 1;
        return;
    }
    NavigateByKey(key);
    RunHotKey(key, handled);
    if (!*handled) {
        if (auto* owner = dynamic_cast<TForm*>(Owner()))
            ::SendMessage(owner->Handle(), 1068, reinterpret_cast<WPARAM>(key), reinterpret_cast<LPARAM>(this));
        *handled = true;
    }
}

void TTAccountForm::NavigateByKey(TWMKey* key)
{
    QWidget* focused = FocusedControl();
    if (!focused)
        return;
    const WORD vk = key->CharCode;
    const bool hosted = ChildStatus == 4;
    const auto passOn = [key, hosted] { key->Result = hosted ? 0 : 1; };
    const auto keep = [key] { key->Result = 0; };
    const auto hostedResult = [key, hosted] { key->Result = hosted ? 1 : 0; };
    const bool enter = vk == VK_RETURN, left = vk == VK_LEFT, up = vk == VK_UP, right = vk == VK_RIGHT,
               down = vk == VK_DOWN;
    const auto stockSideButton = [this]() -> QWidget* {
        return StockSide == 0 ? KVSpeedButton3 : StockSide == 1 ? KVSpeedButton4 : nullptr;
    };
    const auto futuresSideButton = [this]() -> QWidget* {
        return FuturesSide == 0 ? FutBuyButton : FuturesSide == 1 ? FutSellButton : nullptr;
    };
    TComboBox* orderKind = FutLayoutB() ? ComboBox105B : ComboBox105;

    // The stock and futures side buttons.
    struct TSideRow {
        TBitBtn* Button;
        TBitBtn* Above;
        TBitBtn* Below;
        QWidget* Next;
    };
    const TSideRow sides[] = {{KVSpeedButton3, KVSpeedButton3, KVSpeedButton4, ComboBox002},
                              {KVSpeedButton4, KVSpeedButton3, KVSpeedButton4, ComboBox002},
                              {FutBuyButton, FutBuyButton, FutSellButton, orderKind},
                              {FutSellButton, FutBuyButton, FutSellButton, orderKind}};
    for (const TSideRow& row : sides) {
        if (focused != row.Button)
            continue;
        if (enter) {
            row.Button->Click();
            Focus(row.Next);
        } else if (left) {
            Focus(ComboBox1);
        } else if (up) {
            Focus(row.Above);
        } else if (right) {
            Focus(row.Next);
        } else if (down) {
            Focus(row.Below);
        } else {
            passOn();
        }
        return;
    }

    // The option side buttons, top to bottom.
    TBitBtn* const optionSides[] = {SpeedButton16, SpeedButton17, SpeedButton18, SpeedButton19};
    for (int i = 0; i < 4; ++i) {
        if (focused != optionSides[i])
            continue;
        if (enter) {
            optionSides[i]->Click();
            Focus(ComboBox200);
        } else if (left) {
            RadioButtonSimple->SetChecked(true);
            Focus(RadioButtonSimple);
        } else if (up) {
            Focus(optionSides[i > 0 ? i - 1 : 0]);
        } else if (right) {
            Focus(ComboBox200);
        } else if (down) {
            Focus(optionSides[i < 3 ? i + 1 : 3]);
        } else {
            passOn();
        }
        return;
    }

    if (focused == ComboBox1) {
        if (left) {
            Focus(!PanelAccount->isHidden() && !ComboBox3->isHidden() ? static_cast<QWidget*>(ComboBox3) : ComboBox1);
            return;
        }
        // The side control of the panel that shows.
        if (!PanelStock->isHidden()) {
            Focus(stockSideButton());
        } else if (!PanelFutureA->isHidden() || !PanelFutureB->isHidden()) {
            Focus(futuresSideButton());
        } else if (!PanelOption->isHidden() || !PanelOptComplex->isHidden()) {
            Focus(RadioButtonComplex->Checked() ? RadioButtonComplex : RadioButtonSimple);
        } else if (!PanelIntFut->isHidden()) {
            Focus(ComboBox300);
        } else if (!PanelNtcStk->isHidden()) {
            const std::int32_t mode = CfgCover->GetNTCMode();
            Focus(mode == 1 ? cbbShare1 : mode == 2 ? cbbBS1 : nullptr);
        } else {
            passOn();
        }
        return;
    }
    if (focused == ComboBox2) {
        left ? Focus(ComboBox2) : passOn();
        return;
    }
    if (focused == ComboBox3) {
        if (left)
            Focus(ComboBox2);
        else if (right)
            Focus(ComboBox1);
        else
            passOn();
        return;
    }
    if (focused == ComboBox002) {
        left ? Focus(stockSideButton()) : passOn();
        return;
    }

    // The quantity step after the stock symbol or condition: the quantity edit, all selected.
    const auto quantityStep = [&] {
        if (Usable(Edit001)) {
            Focus(Edit001);
            hostedResult();
        }
        if (StockRiskAnswer != 2 && !PanelStock->isHidden()) {
            Focus(PanelStock);
            Focus(Edit001);
            Edit001->SelectAll();
            QuantitySelectionLength = static_cast<std::int32_t>(Edit001->selectedText().size());
        }
    };
    if (focused == ComboBox004) {
        if (enter || right) {
            if (Usable(ComboBox005) && !CondMode2On)
                passOn();
            else
                quantityStep();
        } else if (left) {
            if (Usable(ComboBox003))
                Focus(ComboBox003);
            else if (Usable(ComboBox002))
                Focus(ComboBox002);
            else
                passOn();
        } else {
            passOn();
        }
        return;
    }
    if (focused == ComboBox005) {
        if ((enter || right) && !CondMode2On)
            quantityStep();
        else
            passOn();
        return;
    }
    if (focused == ComboBox105 || focused == ComboBox105B) {
        left ? Focus(futuresSideButton()) : passOn();
        return;
    }

    // The legs of the complex option panel.
    struct TLegRow {
        TComboBox* Combo;
        std::initializer_list<QWidget*> Left;
        QWidget* LeftElse;
        std::initializer_list<QWidget*> Right;
        QWidget* RightElse;
    };
    const TLegRow legs[] = {
        {ComboBox514, {}, nullptr, {ComboBox521, ComboBox522, ComboBox523}, ComboBox524},
        {ComboBox521,
         {ComboBox514, ComboBox513, ComboBox512},
         ComboBox511,
         {ComboBox522, ComboBox523, ComboBox524},
         ComboBox511},
        {ComboBox522,
         {ComboBox521, ComboBox514, ComboBox513, ComboBox512},
         ComboBox511,
         {ComboBox523, ComboBox524},
         Edit501},
        {ComboBox523,
         {ComboBox522, ComboBox521, ComboBox514, ComboBox513, ComboBox512},
         ComboBox511,
         {ComboBox524},
         Edit501},
        {ComboBox524,
         {ComboBox523, ComboBox522, ComboBox521, ComboBox514, ComboBox513, ComboBox512},
         ComboBox511,
         {},
         Edit501},
    };
    for (const TLegRow& row : legs) {
        if (focused != row.Combo)
            continue;
        if (left && row.LeftElse)
            Focus(FirstUsable(row.Left, row.LeftElse));
        else if (right)
            Focus(FirstUsable(row.Right, row.RightElse));
        else
            passOn();
        return;
    }

    if (focused == RadioButton9 || focused == RadioButton10) {
        if (enter || right) {
            Focus(ComboBox300);
        } else if (left) {
            Focus(ComboBox1);
            key->Result = 1;
        } else if (up) {
            Focus(RadioButton9);
            hostedResult();
        } else if (down) {
            Focus(RadioButton10);
            hostedResult();
        } else {
            passOn();
        }
        return;
    }
    if (focused == PageControl1) {
        if (enter) {
            passOn();
        } else if (left) {
            if (TabPosition > 0) {
                --TabPosition;
                passOn();
            } else {
                Focus(ComboBox1);
            }
        } else if (right) {
            if (TabPosition < VisibleTabCount - 1) {
                ++TabPosition;
                passOn();
            } else {
                Focus(ComboBox1);
            }
        } else {
            hostedResult();
        }
        return;
    }

    // The emerging-stock panel: hosted, the keys stay with the host's container.
    if (focused == cbbShare1) {
        if (enter || right) {
            if (hosted)
                keep();
            else if (cbbBS1->isEnabled())
                Focus(cbbBS1);
            else
                focusNextChild();
        } else if (left) {
            if (hosted)
                keep();
            else if (!ComboBox1->isHidden())
                Focus(ComboBox1);
        } else {
            passOn();
        }
        return;
    }
    if (focused == cbbBS1) {
        if (enter || right)
            hosted ? keep() : Focus(cbbName1);
        else if (left)
            hosted ? keep() : Focus(!cbbShare1->isHidden() ? static_cast<QWidget*>(cbbShare1) : ComboBox1);
        else
            passOn();
        return;
    }
    if (focused == cbbName1) {
        if (enter || right) {
            if (Usable(edtUnit1)) {
                Focus(edtUnit1);
                hostedResult();
            }
        } else if (left) {
            if (hosted)
                keep();
            else if (Usable(cbbBS1))
                Focus(cbbBS1);
            else
                focusPreviousChild();
        } else {
            passOn();
        }
        return;
    }
    if (focused == edtUnit1) {
        if (enter || right) {
            hosted ? keep() : Focus(edtPrice1);
        } else if (left) {
            if (hosted)
                keep();
            else if (!cbbName1->isHidden())
                Focus(cbbName1);
        } else {
            passOn();
        }
        return;
    }
    if (focused == edtPrice1) {
        if (left) {
            if (hosted)
                keep();
            else if (!edtUnit1->isHidden())
                Focus(edtUnit1);
        } else {
            passOn();
        }
        return;
    }
    if (focused == cbbHolder1) {
        if (left) {
            if (!edtPrice1->isHidden())
                Focus(edtPrice1);
        } else {
            passOn();
        }
        return;
    }
    if (focused == RadioButtonSimple || focused == RadioButtonComplex) {
        const bool simple = focused == RadioButtonSimple;
        if (left) {
            Focus(ComboBox1);
        } else if (right) {
            Focus(simple ? static_cast<QWidget*>(SpeedButton16) : ComboBox501);
        } else if (up) {
            if (hosted && !simple) {
                RadioButtonSimple->SetChecked(true);
                Focus(RadioButtonSimple);
            }
            passOn();
        } else if (down) {
            if (hosted && simple) {
                RadioButtonComplex->SetChecked(true);
                Focus(RadioButtonComplex);
            }
            passOn();
        } else {
            passOn();
        }
        return;
    }
    // Every entry edit and every other product, month, strike, condition and type combo.
    if (dynamic_cast<TEdit*>(focused) || dynamic_cast<TComboBox*>(focused))
        passOn();
}

void TTAccountForm::PageControl1Enter(TComponent*)
{
    VisibleTabCount = orderpanels::VisibleTabCount(PageControl1);
    TabPosition = orderpanels::VisibleTabPosition(PageControl1);
}

void TTAccountForm::PageControl1Exit(TComponent*)
{
    orderpanels::ClearTabHighlights(PageControl1);
}

void TTAccountForm::PageControl1GetImageIndex(TComponent*, int, int& imageIndex)
{
    imageIndex = -1;
}
