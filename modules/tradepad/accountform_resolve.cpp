// Symbol resolving: the order symbol of what a panel's entry names, and the quote symbol the form
// keeps its registration on.
#include "modules/tradepad/accountform.h"

#include "platform/ui/combobox.h"

// Empties the caller's code and returns false in every resolve and compose method, whatever the
// combos hold, so text left from an earlier symbol can't be taken for a result. Callers must test
// the returned bool before they use the code. The last two methods hand out a control's tag and an
// exchange record.
bool TTAccountForm::ResolveStockSymbol(TComboBox*, char, std::string& code)
{
    code.clear();
    return false;
}

bool TTAccountForm::ResolveEmergingSymbol(TComboBox*, char, std::string& code)
{
    code.clear();
    return false;
}

bool TTAccountForm::ResolveFuturesProduct(TComboBox*, std::string& code)
{
    code.clear();
    return false;
}

bool TTAccountForm::ComposeFuturesSymbol(TComboBox*, TComboBox*, std::int32_t, std::string& code, TComboBox*)
{
    code.clear();
    return false;
}

bool TTAccountForm::ComposeSpreadSymbol(TComboBox*, TComboBox*, std::int32_t, std::string& code)
{
    code.clear();
    return false;
}

bool TTAccountForm::ComposeOptionSymbol(TComboBox*, TComboBox*, bool, std::string& code, std::int32_t, TComboBox*)
{
    code.clear();
    return false;
}

bool TTAccountForm::ComposeOptionLegSymbol(TComboBox*, TComboBox*, bool, std::string& code, TComboBox*, TComboBox*)
{
    code.clear();
    return false;
}

bool TTAccountForm::ResolveComboSymbol(TComboBox*, const std::string&, std::string& code)
{
    code.clear();
    return false;
}

bool TTAccountForm::ResolveForeignOptionSymbol(std::string& code, bool)
{
    code.clear();
    return false;
}

void TTAccountForm::GetControlTag(TComponent* component, std::intptr_t* value) const
{
    // With a null component or a null target nothing is written, so the caller should set its
    // variable beforehand.
    if (component && value)
        *value = component->Tag();
}

records::ExchangeInfoRecord* TTAccountForm::GetExchangeInfo(char) const
{
    // Null for every exchange character, so callers must test the pointer.
    return nullptr;
}
