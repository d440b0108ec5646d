// What the order form's product lists ask of the futures tab: its product boxes around a rebuild
// of the product lists.
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/futurespanel.h"

#include "common/orders/orderconfigcover.h"
#include "platform/ui/combobox.h"

#include <string>
#include <vector>

// Layout B is only read here, but layout A's contract box is also tidied. The group comes from
// ComboBox107B in both cases.
TFuturesTab::TProductRebuildStart TFuturesTab::StartProductRebuild(bool layoutB)
{
    TProductRebuildStart start;
    const TOpenCloseRow* orderKind = nullptr;
    if (layoutB) {
        orderKind = static_cast<const TOpenCloseRow*>(form_.ComboBox105B->SelectedObject());
        start.Previous = static_cast<records::ProductRecord*>(form_.ComboBox102B->SelectedObject());
    } else {
        orderKind = static_cast<const TOpenCloseRow*>(form_.ComboBox105->SelectedObject());
        TComboBox* contracts = form_.ComboBox102;
        if (contracts->ItemCount() > 0) {
            // Walks from the end so that a deletion does not shift rows still to be visited:
            // removing row 2 of 4 moves row 3, which is already checked.
            for (int i = contracts->ItemCount() - 1; i >= 0; --i)
                if (!contracts->ItemObject(i))
                    contracts->DeleteItem(i);
            // Deleting rows can move the selection, so it is found again from the contract kept in
            // Tag.
            contracts->SetItemIndex(contracts->IndexOfObject(reinterpret_cast<void*>(contracts->Tag())));
        }
    }
    if (orderKind)
        start.OrderKind = orderKind->Name;
    start.Group = form_.ComboBox107B->ItemIndex();
    return start;
}

void TFuturesTab::ClearRebuiltProducts()
{
    form_.ComboBox102B->Clear();
    // The Tag goes with the rows, or PriceTableSource could still read the earlier symbol from an
    // emptied box.
    form_.ComboBox102B->SetTag(0);
}

void TFuturesTab::ListRebuiltProducts(const std::vector<void*>& products, const std::string& separator)
{
    orderpanels::FillFuturesProducts(products, form_.ComboBox102B, separator);
}

void TFuturesTab::SelectRebuiltProduct(records::ProductRecord* previous)
{
    TComboBox* products = form_.ComboBox102B;
    if (products->ItemCount() == 0)
        return;
    // A product that survived the rebuild is chosen without running ComboBox102BChange; the fall
    // back to row 0 is a new choice and does run it.
    const int index = previous ? products->IndexOfObject(previous) : -1;
    if (index >= 0) {
        products->SetItemIndex(index);
    } else {
        products->SetItemIndex(0);
        ComboBox102BChange(products);
    }
}
