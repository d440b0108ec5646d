// The alert-order form's price words: the market and market-to-limit buttons, the stock panel's
// market button, and the condition combos that empty a price word when "ROD" is chosen.
#include "modules/triggerpad/orderalertform.h"

#include "common/orders/orderconfigcover.h"
#include "components/controls/pages.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <cstdlib>

namespace {

constexpr char kMarketWord[] = "市價";
constexpr char kMarketToLimitWord[] = "範圍市價";

bool IsNumber(const std::string& text)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

// A ROD condition takes no price word: the word goes, a typed number stays.
void EmptyWordForRod(TComboBox* conditions, TEdit* price)
{
    const auto* row = conditions->ItemIndex() >= 0 ? static_cast<const TOpenCloseRow*>(conditions->SelectedObject())
                                                   : nullptr;
    if (row && std::string(row->Code) == "ROD" && !IsNumber(price->Text()))
        price->SetText(std::string());
}

} // namespace

void TOrderAlertForm::BtnMarketClick(TComponent*)
{
    switch (PageControl1->ActivePageIndex()) {
    case 0:
    case 6:
        Edit002->SetText(kMarketWord);
        break;
    case 2:
        FutPriceEdit->SetText(kMarketWord);
        break;
    case 3:
        Edit202->SetText(kMarketWord);
        break;
    default:
        break;
    }
}

void TOrderAlertForm::BtnMktToLmtClick(TComponent*)
{
    // The word only: the alert order is stored by OK, never sent from here.
    switch (PageControl1->ActivePageIndex()) {
    case 2:
        FutPriceEdit->SetText(kMarketToLimitWord);
        break;
    case 3:
        Edit202->SetText(kMarketToLimitWord);
        break;
    default:
        break;
    }
}

void TOrderAlertForm::SpeedButton7Click(TComponent*)
{
    if (ComboBox002->Text().find("普") != std::string::npos)
        Edit002->SetText(kMarketWord);
}

void TOrderAlertForm::ComboBox101BChange(TComponent*)
{
    EmptyWordForRod(ComboBox101B, Edit102B);
}

void TOrderAlertForm::ComboBox203Change(TComponent*)
{
    EmptyWordForRod(ComboBox203, Edit202);
}
