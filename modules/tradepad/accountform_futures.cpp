// The futures panels and their product groups.
#include "modules/tradepad/accountform.h"

#include "common/orders/orderexch.h"
#include "common/records/orderrecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"

void TTAccountForm::ReloadAdvancedSymbols() { }

void TTAccountForm::FillFuturesProducts(const TItemList& products, TComboBox* combo)
{
    combo->Clear();
    for (void* product : products)
        combo->AddItem(plat::Cp950ToUtf8(TAdvSymInfo(static_cast<records::ProductRecord*>(product)).GetName().bytes),
                       product);
}

void TTAccountForm::ComboBox102BChange(TComponent*)
{
    FillContractMonths(static_cast<records::ProductRecord*>(ComboBox102B->SelectedObject()), ComboBox103, false);
    if (ComboBox103->ItemIndex() >= 0)
        ComboBox102B->SetTag(reinterpret_cast<std::intptr_t>(ComboBox103->SelectedObject()));
}

void TTAccountForm::ComboBox105BChange(TComponent*) { }
