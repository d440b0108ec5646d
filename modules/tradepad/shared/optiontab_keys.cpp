// The option tab at the order form's keys: the walk over its side buttons, the simple/complex
// switch and the complex legs, its price entries and M's market word.
#include "modules/tradepad/shared/keywalk.h"
#include "modules/tradepad/shared/optiontab.h"

#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <initializer_list>

// True means the focused widget is one this walk knows, even when the key was only handed to
// PassOn; false tells the caller to look elsewhere. The groups are tried in turn: side buttons,
// the leg boxes from ComboBox514 on, then the two mode buttons.
bool TOptionTab::WalkKey(QWidget* focused, const orderpanels::TKeyWalk& walk)
{
    using orderpanels::TKeyWalk;
    const TOptionTabLinks& f = form_;

    // The side buttons, top to bottom.
    TBitBtn* const sides[] = {f.SpeedButton16, f.SpeedButton17, f.SpeedButton18, f.SpeedButton19};
    for (int i = 0; i < 4; ++i) {
        if (focused != sides[i])
            continue;
        if (walk.Enter()) {
            sides[i]->Click();
            TKeyWalk::Focus(f.ComboBox200);
        } else if (walk.Left()) {
            f.RadioButtonSimple->SetChecked(true);
            TKeyWalk::Focus(f.RadioButtonSimple);
        } else if (walk.Up()) {
            // The walk stops at the ends instead of wrapping: Up on the first button (i = 0)
            // focuses sides[0] again, and Down on the last (i = 3) focuses sides[3].
            TKeyWalk::Focus(sides[i > 0 ? i - 1 : 0]);
        } else if (walk.Right()) {
            TKeyWalk::Focus(f.ComboBox200);
        } else if (walk.Down()) {
            TKeyWalk::Focus(sides[i < 3 ? i + 1 : 3]);
        } else {
            walk.PassOn();
        }
        return true;
    }

    // The legs of the complex panel.
    struct TLegRow {
        // The lists hold the candidates nearest first, and the Else widget is the fallback when
        // none of them will do. A null LeftElse means the row has no way to the left.
        TComboBox* Combo;
        std::initializer_list<QWidget*> Left;
        QWidget* LeftElse;
        std::initializer_list<QWidget*> Right;
        QWidget* RightElse;
    };
    const TLegRow legs[] = {
        {f.ComboBox514, {}, nullptr, {f.ComboBox521, f.ComboBox522, f.ComboBox523}, f.ComboBox524},
        {f.ComboBox521,
         {f.ComboBox514, f.ComboBox513, f.ComboBox512},
         f.ComboBox511,
         {f.ComboBox522, f.ComboBox523, f.ComboBox524},
         f.ComboBox511},
        {f.ComboBox522,
         {f.ComboBox521, f.ComboBox514, f.ComboBox513, f.ComboBox512},
         f.ComboBox511,
         {f.ComboBox523, f.ComboBox524},
         f.Edit501},
        {f.ComboBox523,
         {f.ComboBox522, f.ComboBox521, f.ComboBox514, f.ComboBox513, f.ComboBox512},
         f.ComboBox511,
         {f.ComboBox524},
         f.Edit501},
        {f.ComboBox524,
         {f.ComboBox523, f.ComboBox522, f.ComboBox521, f.ComboBox514, f.ComboBox513, f.ComboBox512},
         f.ComboBox511,
         {},
         f.Edit501},
    };
    for (const TLegRow& row : legs) {
        if (focused != row.Combo)
            continue;
        // ComboBox514 has a null LeftElse, so Left there skips both focus branches and ends in
        // PassOn.
        if (walk.Left() && row.LeftElse)
            TKeyWalk::Focus(TKeyWalk::FirstUsable(row.Left, row.LeftElse));
        else if (walk.Right())
            TKeyWalk::Focus(TKeyWalk::FirstUsable(row.Right, row.RightElse));
        else
            walk.PassOn();
        return true;
    }

    if (focused == f.RadioButtonSimple || focused == f.RadioButtonComplex) {
        const bool simple = focused == f.RadioButtonSimple;
        if (walk.Left()) {
            walk.FocusAccount();
        } else if (walk.Right()) {
            // The cast gives both arms a common type, since a button pointer and a combo box
            // pointer do not convert to each other.
            TKeyWalk::Focus(simple ? static_cast<QWidget*>(f.SpeedButton16) : f.ComboBox501);
        } else if (walk.Up()) {
            // Only a hosted walk moves between the two mode buttons. PassOn follows in either
            // case, so after a move it runs with the focus already on the other button.
            if (walk.Hosted && !simple) {
                f.RadioButtonSimple->SetChecked(true);
                TKeyWalk::Focus(f.RadioButtonSimple);
            }
            walk.PassOn();
        } else if (walk.Down()) {
            if (walk.Hosted && simple) {
                f.RadioButtonComplex->SetChecked(true);
                TKeyWalk::Focus(f.RadioButtonComplex);
            }
            walk.PassOn();
        } else {
            walk.PassOn();
        }
        return true;
    }
    return false;
}

void TOptionTab::FocusSideEntry()
{
    orderpanels::TKeyWalk::Focus(form_.RadioButtonComplex->Checked() ? form_.RadioButtonComplex
                                                                     : form_.RadioButtonSimple);
}

bool TOptionTab::IsPriceEntry(const TComponent* control) const
{
    // The null tests matter: without them a null control would equal an entry that is not linked
    // and would count as a price entry.
    return (form_.Edit202 && form_.Edit202 == control) || (form_.Edit502 && form_.Edit502 == control);
}

bool TOptionTab::PutMarketWordFor(const std::string& name)
{
    TEdit* price = nullptr;
    // Any of a panel's quantity, price, position or condition names leads to that same panel's
    // price entry, so "ComboBox203" writes into Edit202 and "ComboBox503" into Edit502.
    if (name == "Edit201" || name == "Edit202" || name == "ComboBox202" || name == "ComboBox203")
        price = form_.Edit202;
    else if (name == "Edit501" || name == "Edit502" || name == "ComboBox503" || name == "ComboBox502")
        price = form_.Edit502;
    else
        return false;
    if (price)
        price->SetText("市價");
    // The answer says that the name was recognised, so it is true even when the price entry is
    // null and nothing was written.
    return true;
}

void TOptionTab::FocusSimplePrice()
{
    form_.Edit202->SetFocus();
}

// The order of the tests is part of the behaviour. Left is settled first, so it never reaches
// key.Order from a price entry, while the price entries come before the Enter test and so hand
// every other key to key.Order.
bool TOptionTab::PanelKey(TComponent* sender, const orderpanels::TPanelKey& key)
{
    const TOptionTabLinks& f = form_;
    if (key.Left()) {
        if (sender != f.ComboBox200)
            return false;
        // The focus moves to Edit202 first, so NextControl starts from the price entry and not
        // from the product box.
        FocusSimplePrice();
        key.NextControl(true);
        return true;
    }
    if (sender == f.Edit202 || sender == f.Edit502) {
        key.Order(sender);
        return true;
    }
    if (!key.Enter())
        return false;
    if (sender == f.Edit201 || sender == f.Edit501) {
        key.DerivativeQuantityStep(sender == f.Edit201 ? f.Edit201 : f.Edit501, 'O');
        return true;
    }
    if (sender == f.RadioButtonSimple || sender == f.RadioButtonComplex) {
        // The click handler reads the mode from its sender's Tag and ignores a null sender, so the
        // button itself has to be passed.
        RadioButtonSimpleClick(sender == f.RadioButtonSimple ? f.RadioButtonSimple : f.RadioButtonComplex);
        key.NextControl(true);
        return true;
    }
    return false;
}
