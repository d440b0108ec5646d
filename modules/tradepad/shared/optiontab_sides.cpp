// What the order form's side buttons and condition bar ask of the option tab: the market word and
// the focus on the price, the side buttons' hooks and what its caption names.
#include "modules/tradepad/shared/optiontab.h"

#include "common/forms/bitbtncolorhook.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

bool TOptionTab::PutMarketWord(const char* word)
{
    if (form_.RadioButtonComplex->Checked()) {
        if (!form_.ComboBox500->SelectedObject())
            return false;
        form_.Edit502->SetText(word);
        Edit202Change(form_.Edit502);
    } else {
        if (!form_.ComboBox200->SelectedObject())
            return false;
        form_.Edit202->SetText(word);
        // As typing it would: the panel's condition goes to IOC.
        Edit202Change(form_.Edit202);
    }
    return true;
}

void TOptionTab::FocusPriceEntry(bool onlyWhenLive)
{
    TEdit* price = SimplePanelChosen() ? form_.Edit202 : form_.Edit502;
    if (price && (!onlyWhenLive || (price->isVisible() && price->isEnabled())))
        price->SetFocus();
}

void TOptionTab::AttachSideButtonHooks(CBITBTNCOLORHOOK* const* hooks)
{
    hooks[0]->Attach(form_.SpeedButton16);
    hooks[1]->Attach(form_.SpeedButton17);
    hooks[2]->Attach(form_.SpeedButton18);
    hooks[3]->Attach(form_.SpeedButton19);
}

bool TOptionTab::SimplePanelChosen() const
{
    return form_.RadioButtonSimple->Checked();
}

bool TOptionTab::ComposeChosenOption()
{
    std::string code;
    return form_.ComposeOptionSymbol(form_.ComboBox200, form_.ComboBox212, true, code, Side, form_.ComboBox213);
}

records::SymbolRecord* TOptionTab::ChosenMonthSymbol() const
{
    return form_.ComboBox212 ? reinterpret_cast<records::SymbolRecord*>(form_.ComboBox212->Tag()) : nullptr;
}

const void* TOptionTab::ComplexTypeRow() const
{
    if (const void* row = form_.ComboBox501->SelectedObject())
        return row;
    return form_.ComboBox504->SelectedObject();
}
