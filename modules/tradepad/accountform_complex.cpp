// Complex option strategies and their product lists.
#include "modules/tradepad/accountform.h"

#include "common/orders/orderexch.h"
#include "common/records/orderrecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"

void TTAccountForm::FillOptionProducts(const TItemList& products, TComboBox* combo)
{
    combo->Clear();
    for (void* product : products)
        combo->AddItem(plat::Cp950ToUtf8(TAdvSymInfo(static_cast<records::ProductRecord*>(product)).GetName().bytes),
                       product);
}

void TTAccountForm::ComboBox500Change(TComponent*) { }

void TTAccountForm::ComboBox501Change(TComponent*) { }
