// The foreign futures panel: the exchange categories the order server sends, and from them the
// exchange, product, contract, order-method and order-type boxes, and the fraction price edits.
#include "modules/tradepad/foreignorderlists.h"
#include "modules/tradepad/shared/foreignoptionpanel.h"
#include "modules/tradepad/orderformsync.h"
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/quantityedits.h"
#include "modules/tradepad/orderproductlists.h"
#include "modules/tradepad/ordersymbolresolver.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/orderinterface.h"
#include "common/forms/synclist.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/orderrecords.h"
#include "common/records/tradeinforecords.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "modules/tradepad/shared/foreignfuturestab.h"

#include <cstring>
#include <string>
#include <utility>

namespace {

bool OrderLinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

// Selects the item of that text, else the first; false when the box is empty.
bool SelectTextOrFirst(TComboBox* combo, const std::string& text)
{
    if (combo->ItemCount() == 0)
        return false;
    const int index = text.empty() ? -1 : combo->IndexOf(text);
    combo->SetItemIndex(index >= 0 ? index : 0);
    return true;
}

} // namespace

TForeignOrderLists::TForeignOrderLists(TForeignOrderListLinks links) : form_(std::move(links)) { }

TForeignOrderLists::~TForeignOrderLists() = default;

void TForeignOrderLists::LoadForeignExchanges()
{
    std::unique_ptr<TItemList>& categories = form_.FForeignFuturesTab->ExchangeCategories;
    if (!categories)
        categories = std::make_unique<TItemList>();
    void* exchange = form_.ComboBox300->ItemIndex() >= 0 ? form_.ComboBox300->SelectedObject() : nullptr;
    const std::string orderType = form_.ComboBox304->Text(), linked = form_.ComboBox305->Text(),
                      method = form_.ComboBox306->Text();
    categories->clear();
    form_.FForeignFuturesTab->ClearOrderLists();
    if (brokerlink::ListExchCategory)
        brokerlink::ListExchCategory(&AddItem, categories.get());
    // With no categories the exchange and product boxes keep what they list.
    if (categories->empty())
        return;
    FillForeignExchanges(*categories);
    if (exchange) {
        const int index = form_.ComboBox300->IndexOfObject(exchange);
        if (index >= 0) {
            form_.ComboBox300->SetItemIndex(index);
            form_.FForeignFuturesTab->ComboBox300Change(form_.ComboBox300);
        }
    }
    if (SelectTextOrFirst(form_.ComboBox304, orderType))
        form_.FForeignFuturesTab->ComboBox304Change(form_.ComboBox304);
    SelectTextOrFirst(form_.ComboBox305, linked);
    SelectTextOrFirst(form_.ComboBox306, method);
    form_.ForeignOptionPanel().FillExchanges();
}

void TForeignOrderLists::FillForeignExchanges(const TItemList& categories)
{
    orderpanels::FillForeignExchanges(form_.ComboBox300, categories, {});
}

void TForeignOrderLists::ContractChosen(records::SymbolRecord* contract)
{
    if (contract && form_.CfgCover->GetSync() && form_.FSync->SyncDepth == 0 && form_.FSync->SyncOut) {
        form_.FSync->SyncOut->ClearData();
        form_.FSync->SyncOut->AddData(0, sizeof contract->Key, &contract->Key);
        form_.FSync->SyncOut->Broadcast();
    }
    form_.FQuantities->KeepQuantityWhileClearing();
    form_.FQuantities->SetDefaultQuantity(form_.Edit301);
    form_.FSideButtons->NotifyOwnerCaption(4);
}
