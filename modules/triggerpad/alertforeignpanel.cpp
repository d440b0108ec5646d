// The alert-order form's foreign futures tab: exchanges of market 16, products, contracts, order
// types, conditions and methods from the order link's categories and field references, the side
// choice and the foreign contract of an applied symbol.
#include "modules/triggerpad/alertforeignpanel.h"
#include "modules/triggerpad/alertstockpanel.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/triggerpad/alertfuturespanel.h"
#include "modules/triggerpad/alerthints.h"
#include "modules/tradepad/shared/foreignpanel.h"

#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertsymbols.h"
#include "modules/triggerpad/alertmessages.h"
#include "modules/triggerpad/alertpanels.h"
#include "modules/triggerpad/alertprices.h"
#include "modules/triggerpad/alertsides.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/forms/moduleroutines.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "modules/tradepad/shared/optionlegs.h"
#include "modules/tradepad/shared/ordersymbols.h"
#include "components/controls/pages.h"
#include "platform/core/sysutils.h"
#include "platform/ui/updown.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char kNoContract[] = "無此交易商品！";
constexpr char kNoContractCaption[] = "下單訊息(M) - 帶價下單失敗";

// The remembered text's item, else the first; no change handler runs.
void SelectTextOrFirst(TComboBox* combo, const std::string& text)
{
    if (combo->ItemCount() == 0)
        return;
    const int index = text.empty() ? -1 : combo->IndexOf(text);
    combo->SetItemIndex(index >= 0 ? index : 0);
}

} // namespace

namespace triggerpad {

TAlertForeignPanel::TAlertForeignPanel(TOrderAlertForm& form) : form_(form) { }

void TAlertForeignPanel::LoadForeignExchanges()
{
    std::unique_ptr<std::vector<void*>>& categories = form_.FForeignFuturesTab->ExchangeCategories;
    if (!categories)
        categories = std::make_unique<std::vector<void*>>();
    const std::string exchange = form_.ComboBox300->Text(), contract = form_.ComboBox303->Text(),
                      orderType = form_.ComboBox304->Text(), condition = form_.ComboBox305->Text(),
                      method = form_.ComboBox306->Text();
    categories->clear();
    for (TComboBox* combo : {form_.ComboBox300, form_.ComboBox302, form_.ComboBox303, form_.ComboBox306,
                             form_.ComboBox304, form_.ComboBox305})
        combo->Clear();
    if (brokerlink::ListExchCategory)
        brokerlink::ListExchCategory(&AddNonNullItem, categories.get());
    if (categories->empty())
        return;
    orderpanels::FillForeignExchanges(form_.ComboBox300, *categories, orderpanels::AlertFormForeignFuturesStyle());
    SelectTextOrFirst(form_.ComboBox300, exchange);
    form_.FForeignFuturesTab->ComboBox300Change(form_.ComboBox300);
    SelectTextOrFirst(form_.ComboBox302, savedProduct_);
    SelectTextOrFirst(form_.ComboBox303, contract);
    SelectTextOrFirst(form_.ComboBox304, orderType);
    form_.FForeignFuturesTab->ComboBox304Change(form_.ComboBox304);
    SelectTextOrFirst(form_.ComboBox305, condition);
    SelectTextOrFirst(form_.ComboBox306, method);
}

int TAlertForeignPanel::FindForeignExchangeIndex(std::int32_t market) const
{
    for (int i = 0; i < form_.ComboBox300->ItemCount(); ++i) {
        const TExchCate category(static_cast<records::TExchCateData*>(form_.ComboBox300->ItemObject(i)));
        if (static_cast<std::uint16_t>(category.GetExchange()) == static_cast<std::uint16_t>(market))
            return i;
    }
    return -1;
}

bool TAlertForeignPanel::SelectForeignContract(std::int32_t market, records::SymbolRecord* record, TComboBox* contracts,
                                               TComboBox* products)
{
    const TOrdSym symbol(record);
    const std::string code = record ? records::FieldString(record->Key.sno) : std::string();
    const std::string month = plat::Cp950ToUtf8(symbol.GetContractMonthText().bytes);
    const int exchange = FindForeignExchangeIndex(market);
    if (form_.ComboBox300->ItemCount() > 0) {
        form_.ComboBox300->SetItemIndex(exchange >= 0 ? exchange : 0);
        form_.FForeignFuturesTab->ComboBox300Change(form_.ComboBox300);
    }
    int match = -1;
    for (int i = 0; i < products->ItemCount() && match < 0; ++i) {
        const auto* product = static_cast<records::ProductRecord*>(products->ItemObject(i));
        const std::string productCode = product
            ? records::FieldString(TAdvSymInfo(const_cast<records::ProductRecord*>(product)).GetKey().sno)
            : std::string();
        if (!productCode.empty() && code.find(productCode) != std::string::npos)
            match = i;
    }
    if (match < 0) {
        form_.ShowOrderMessage(kNoContract, kNoContractCaption);
        return false;
    }
    products->SetItemIndex(match);
    if (products == form_.ComboBox302)
        form_.FForeignFuturesTab->ComboBox302Change(&form_);
    const int contract = month.empty() ? -1 : contracts->IndexOf(month);
    if (contract < 0) {
        form_.ShowOrderMessage(kNoContract, kNoContractCaption);
        return false;
    }
    contracts->SetItemIndex(contract);
    return true;
}

} // namespace triggerpad
