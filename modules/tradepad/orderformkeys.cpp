// Keyboard handling of the order form: the keys the host hands over (ShortCutEvent), first the
// moves between the panel fields by the focused control, then the hot keys
// (orderformkeys_hotkeys.cpp).
#include "modules/tradepad/orderformkeys.h"
#include "modules/tradepad/shared/futurestab.h"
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
    QWidget* focused = orderpanels::FocusedControl(*form_.Window);
    if (!focused)
        return;
    const WORD vk = key->CharCode;
    const bool hosted = form_.ChildStatus == 4;
    const auto passOn = [key, hosted] { key->Result = hosted ? 0 : 1; };
    const auto keep = [key] { key->Result = 0; };
    const auto hostedResult = [key, hosted] { key->Result = hosted ? 1 : 0; };
    const bool enter = vk == VK_RETURN, left = vk == VK_LEFT, up = vk == VK_UP, right = vk == VK_RIGHT,
               down = vk == VK_DOWN;
    const auto stockSideButton = [this]() -> QWidget* {
        return form_.FStockTab->Side == 0 ? form_.KVSpeedButton3
            : form_.FStockTab->Side == 1  ? form_.KVSpeedButton4
                                          : nullptr;
    };
    const auto futuresSideButton = [this]() -> QWidget* {
        return form_.FFuturesTab->Side == 0 ? form_.FutBuyButton
            : form_.FFuturesTab->Side == 1  ? form_.FutSellButton
                                            : nullptr;
    };
    TComboBox* orderKind = form_.FutLayoutB() ? form_.ComboBox105B : form_.ComboBox105;

    // The stock and futures side buttons.
    struct TSideRow {
        TBitBtn* Button;
        TBitBtn* Above;
        TBitBtn* Below;
        QWidget* Next;
    };
    const TSideRow sides[] = {{form_.KVSpeedButton3, form_.KVSpeedButton3, form_.KVSpeedButton4, form_.ComboBox002},
                              {form_.KVSpeedButton4, form_.KVSpeedButton3, form_.KVSpeedButton4, form_.ComboBox002},
                              {form_.FutBuyButton, form_.FutBuyButton, form_.FutSellButton, orderKind},
                              {form_.FutSellButton, form_.FutBuyButton, form_.FutSellButton, orderKind}};
    for (const TSideRow& row : sides) {
        if (focused != row.Button)
            continue;
        if (enter) {
            row.Button->Click();
            Focus(row.Next);
        } else if (left) {
            Focus(form_.ComboBox1);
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
    TBitBtn* const optionSides[] = {form_.SpeedButton16, form_.SpeedButton17, form_.SpeedButton18, form_.SpeedButton19};
    for (int i = 0; i < 4; ++i) {
        if (focused != optionSides[i])
            continue;
        if (enter) {
            optionSides[i]->Click();
            Focus(form_.ComboBox200);
        } else if (left) {
            form_.RadioButtonSimple->SetChecked(true);
            Focus(form_.RadioButtonSimple);
        } else if (up) {
            Focus(optionSides[i > 0 ? i - 1 : 0]);
        } else if (right) {
            Focus(form_.ComboBox200);
        } else if (down) {
            Focus(optionSides[i < 3 ? i + 1 : 3]);
        } else {
            passOn();
        }
        return;
    }

    if (focused == form_.ComboBox1) {
        if (left) {
            Focus(!form_.PanelAccount->isHidden() && !form_.ComboBox3->isHidden()
                      ? static_cast<QWidget*>(form_.ComboBox3)
                      : form_.ComboBox1);
            return;
        }
        // The side control of the panel that shows.
        if (!form_.PanelStock->isHidden()) {
            Focus(stockSideButton());
        } else if (!form_.PanelFutureA->isHidden() || !form_.PanelFutureB->isHidden()) {
            Focus(futuresSideButton());
        } else if (!form_.PanelOption->isHidden() || !form_.PanelOptComplex->isHidden()) {
            Focus(form_.RadioButtonComplex->Checked() ? form_.RadioButtonComplex : form_.RadioButtonSimple);
        } else if (!form_.PanelIntFut->isHidden()) {
            Focus(form_.ComboBox300);
        } else if (!form_.PanelNtcStk->isHidden()) {
            const std::int32_t mode = form_.CfgCover->GetNTCMode();
            Focus(mode == 1 ? form_.cbbShare1 : mode == 2 ? form_.cbbBS1 : nullptr);
        } else {
            passOn();
        }
        return;
    }
    if (focused == form_.ComboBox2) {
        left ? Focus(form_.ComboBox2) : passOn();
        return;
    }
    if (focused == form_.ComboBox3) {
        if (left)
            Focus(form_.ComboBox2);
        else if (right)
            Focus(form_.ComboBox1);
        else
            passOn();
        return;
    }
    if (focused == form_.ComboBox002) {
        left ? Focus(stockSideButton()) : passOn();
        return;
    }

    // The quantity step after the stock symbol or condition: the quantity edit, all selected.
    const auto quantityStep = [&] {
        if (Usable(form_.Edit001)) {
            Focus(form_.Edit001);
            hostedResult();
        }
        if (form_.FStockTab->StockRiskAnswer != 2 && !form_.PanelStock->isHidden()) {
            Focus(form_.PanelStock);
            Focus(form_.Edit001);
            form_.Edit001->SelectAll();
            form_.FStockTab->QuantitySelectionLength = static_cast<std::int32_t>(form_.Edit001->selectedText().size());
        }
    };
    if (focused == form_.ComboBox004) {
        if (enter || right) {
            if (Usable(form_.ComboBox005) && !form_.OrderSetup.CondMode2On)
                passOn();
            else
                quantityStep();
        } else if (left) {
            if (Usable(form_.ComboBox003))
                Focus(form_.ComboBox003);
            else if (Usable(form_.ComboBox002))
                Focus(form_.ComboBox002);
            else
                passOn();
        } else {
            passOn();
        }
        return;
    }
    if (focused == form_.ComboBox005) {
        if ((enter || right) && !form_.OrderSetup.CondMode2On)
            quantityStep();
        else
            passOn();
        return;
    }
    if (focused == form_.ComboBox105 || focused == form_.ComboBox105B) {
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
        {form_.ComboBox514, {}, nullptr, {form_.ComboBox521, form_.ComboBox522, form_.ComboBox523}, form_.ComboBox524},
        {form_.ComboBox521,
         {form_.ComboBox514, form_.ComboBox513, form_.ComboBox512},
         form_.ComboBox511,
         {form_.ComboBox522, form_.ComboBox523, form_.ComboBox524},
         form_.ComboBox511},
        {form_.ComboBox522,
         {form_.ComboBox521, form_.ComboBox514, form_.ComboBox513, form_.ComboBox512},
         form_.ComboBox511,
         {form_.ComboBox523, form_.ComboBox524},
         form_.Edit501},
        {form_.ComboBox523,
         {form_.ComboBox522, form_.ComboBox521, form_.ComboBox514, form_.ComboBox513, form_.ComboBox512},
         form_.ComboBox511,
         {form_.ComboBox524},
         form_.Edit501},
        {form_.ComboBox524,
         {form_.ComboBox523, form_.ComboBox522, form_.ComboBox521, form_.ComboBox514, form_.ComboBox513,
          form_.ComboBox512},
         form_.ComboBox511,
         {},
         form_.Edit501},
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

    if (focused == form_.RadioButton9 || focused == form_.RadioButton10) {
        if (enter || right) {
            Focus(form_.ComboBox300);
        } else if (left) {
            Focus(form_.ComboBox1);
            key->Result = 1;
        } else if (up) {
            Focus(form_.RadioButton9);
            hostedResult();
        } else if (down) {
            Focus(form_.RadioButton10);
            hostedResult();
        } else {
            passOn();
        }
        return;
    }
    if (focused == form_.PageControl1) {
        if (enter) {
            passOn();
        } else if (left) {
            if (TabPosition > 0) {
                --TabPosition;
                passOn();
            } else {
                Focus(form_.ComboBox1);
            }
        } else if (right) {
            if (TabPosition < form_.VisibleTabCount() - 1) {
                ++TabPosition;
                passOn();
            } else {
                Focus(form_.ComboBox1);
            }
        } else {
            hostedResult();
        }
        return;
    }

    // The emerging-stock panel: hosted, the keys stay with the host's container.
    if (focused == form_.cbbShare1) {
        if (enter || right) {
            if (hosted)
                keep();
            else if (form_.cbbBS1->isEnabled())
                Focus(form_.cbbBS1);
            else
                form_.focusNextPrevChild(true);
        } else if (left) {
            if (hosted)
                keep();
            else if (!form_.ComboBox1->isHidden())
                Focus(form_.ComboBox1);
        } else {
            passOn();
        }
        return;
    }
    if (focused == form_.cbbBS1) {
        if (enter || right)
            hosted ? keep() : Focus(form_.cbbName1);
        else if (left)
            hosted ? keep()
                   : Focus(!form_.cbbShare1->isHidden() ? static_cast<QWidget*>(form_.cbbShare1) : form_.ComboBox1);
        else
            passOn();
        return;
    }
    if (focused == form_.cbbName1) {
        if (enter || right) {
            if (Usable(form_.edtUnit1)) {
                Focus(form_.edtUnit1);
                hostedResult();
            }
        } else if (left) {
            if (hosted)
                keep();
            else if (Usable(form_.cbbBS1))
                Focus(form_.cbbBS1);
            else
                form_.focusNextPrevChild(false);
        } else {
            passOn();
        }
        return;
    }
    if (focused == form_.edtUnit1) {
        if (enter || right) {
            hosted ? keep() : Focus(form_.edtPrice1);
        } else if (left) {
            if (hosted)
                keep();
            else if (!form_.cbbName1->isHidden())
                Focus(form_.cbbName1);
        } else {
            passOn();
        }
        return;
    }
    if (focused == form_.edtPrice1) {
        if (left) {
            if (hosted)
                keep();
            else if (!form_.edtUnit1->isHidden())
                Focus(form_.edtUnit1);
        } else {
            passOn();
        }
        return;
    }
    if (focused == form_.cbbHolder1) {
        if (left) {
            if (!form_.edtPrice1->isHidden())
                Focus(form_.edtPrice1);
        } else {
            passOn();
        }
        return;
    }
    if (focused == form_.RadioButtonSimple || focused == form_.RadioButtonComplex) {
        const bool simple = focused == form_.RadioButtonSimple;
        if (left) {
            Focus(form_.ComboBox1);
        } else if (right) {
            Focus(simple ? static_cast<QWidget*>(form_.SpeedButton16) : form_.ComboBox501);
        } else if (up) {
            if (hosted && !simple) {
                form_.RadioButtonSimple->SetChecked(true);
                Focus(form_.RadioButtonSimple);
            }
            passOn();
        } else if (down) {
            if (hosted && simple) {
                form_.RadioButtonComplex->SetChecked(true);
                Focus(form_.RadioButtonComplex);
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
