// The international options panel.
#include "modules/tradepad/accountform.h"

#include "platform/ui/buttons.h"

void TTAccountForm::FillForeignOptionConditions() { }

void TTAccountForm::cbx600Change(TComponent*) { }

void TTAccountForm::cbx612Change(TComponent*) { }

void TTAccountForm::cbx613Change(TComponent*) { }

void TTAccountForm::cbx620Change(TComponent*) { }

void TTAccountForm::spbtnBCClick(TComponent* sender)
{
    if (auto* button = dynamic_cast<TBitBtn*>(sender))
        ForeignOptionSideIndex = static_cast<std::int32_t>(button->Tag());
}
