// The international options panel.
#include "modules/tradepad/accountform.h"

#include "common/orders/orderexch.h"
#include "common/records/orderrecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"

#include <string>

void TTAccountForm::FillForeignOptionConditions() { }

void TTAccountForm::cbx600Change(TComponent*) { }

void TTAccountForm::cbx612Change(TComponent*) { }

void TTAccountForm::cbx613Change(TComponent*) { }

void TTAccountForm::cbx620Change(TComponent*) { }

void TTAccountForm::FillIntOptExchanges()
{
    cbx620->Clear();
    if (ExchangeCategories)
        for (void* item : *ExchangeCategories) {
            const TExchCate category(static_cast<records::TExchCateData*>(item));
            if (category.GetKind() == 0 || !category.IsTopLevel() ||
                category.GetClassText().bytes.find("NAT-OPT") == std::string::npos)
                continue;
            cbx620->AddItem(plat::Cp950ToUtf8(category.GetDisplayName().bytes), item);
        }
    if (cbx620->ItemCount() > 0)
        cbx620->SetItemIndex(0);
    cbx620Change(nullptr);
}

void TTAccountForm::spbtnBCClick(TComponent* sender)
{
    if (auto* button = dynamic_cast<TBitBtn*>(sender))
        ForeignOptionSideIndex = static_cast<std::int32_t>(button->Tag());
}
