// What the order form's product lists ask of the foreign futures tab: the product shown kept over
// a rebuild of the lists, and its products listed again after.
#include "modules/tradepad/shared/foreignfuturestab.h"

#include "common/orders/orderexch.h"
#include "platform/ui/combobox.h"

namespace orderpanels {

void TForeignFuturesTab::KeepProductText()
{
    if (!form_.ComboBox302->Text().empty())
        LastForeignProductText = form_.ComboBox302->Text();
}

void TForeignFuturesTab::RelistProducts()
{
    TComboBox* exchanges = form_.ComboBox300;
    TComboBox* products = form_.ComboBox302;
    if (exchanges->ItemCount() == 0 || products->ItemCount() == 0)
        return;
    if (exchanges->ItemIndex() < 0)
        exchanges->SetItemIndex(0);
    if (products->ItemIndex() < 0)
        products->SetItemIndex(0);
    ForeignExchangeIndex = exchanges->ItemIndex();
    const TExchCate exchange(static_cast<records::TExchCateData*>(exchanges->SelectedObject()));
    FillForeignProducts(exchange.GetId(), ExchangeCategories.get());
    const int index = products->IndexOf(LastForeignProductText);
    if (index >= 0) {
        products->SetItemIndex(index);
    } else {
        products->SetItemIndex(0);
        ComboBox302Change(products);
    }
}

} // namespace orderpanels
