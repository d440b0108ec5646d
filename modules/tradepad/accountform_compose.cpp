// Order composition: the order-information record of the active tab, with the entry checks of
// its market, handed to the order data store to fill the ticket.
#include "modules/tradepad/accountform.h"

#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

bool TTAccountForm::ComposeOrder(TOrderForm*, records::AccountRecord*, records::AccountPairRecord*)
{
    return false;
}

bool TTAccountForm::FillOrderInfo(records::TOrderInfoRecord&, records::AccountRecord*, records::AccountPairRecord*)
{
    return false;
}

bool TTAccountForm::GetSideCode(std::int32_t, std::string&)
{
    return false;
}
bool TTAccountForm::GetOptionSideCode(std::int32_t, std::string&)
{
    return false;
}
bool TTAccountForm::GetComboSideCode(TComboBox*, std::string&)
{
    return false;
}
bool TTAccountForm::CheckStockQuantity(TComboBox*, TEdit*, std::string&)
{
    return false;
}
bool TTAccountForm::CheckEmergingQuantity(TComboBox*, TEdit*, std::string&)
{
    return false;
}
bool TTAccountForm::CheckDerivativeQuantity(TEdit*, char, std::string&)
{
    return false;
}
bool TTAccountForm::GetHolderCode(TComboBox*, std::string&)
{
    return false;
}
bool TTAccountForm::CheckPriceEntry(TComboBox*, TComboBox*, TEdit*, TEdit*)
{
    return true;
}

std::string TTAccountForm::LanguageText(std::int32_t)
{
    return {};
}

std::string TTAccountForm::FillText(const std::string& text, const std::vector<std::string>&)
{
    return text;
}
