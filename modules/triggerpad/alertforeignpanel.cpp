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

// The remembered text's item, else the first; no change handler runs.
void SelectTextOrFirst(TComboBox* combo, const std::string& text)
{
    // With no items there is nothing to fall back on, so an empty list is left without a choice.
    if (combo->ItemCount() == 0)
        return;
    // Empty text skips the lookup and text no longer listed gives -1, and both end at row 0. With
    // the rows A, B, C, the text "C" chooses row 2, while "D" or an empty text chooses row 0.
    const int index = text.empty() ? -1 : combo->IndexOf(text);
    combo->SetItemIndex(index >= 0 ? index : 0);
}

} // namespace

namespace triggerpad {

TAlertForeignPanel::TAlertForeignPanel(TOrderAlertForm& form) : form_(form) { }

// Works in three stages: the choices on screen are read, the lists are emptied and refilled, and
// the choices are put back from the exchange downwards, each parent before the lists that hang on
// it.
void TAlertForeignPanel::LoadForeignExchanges()
{
    // Taken by reference, so the vector made or refilled here is the shared tab's own, and its
    // ComboBox300Change works beside the same categories.
    std::unique_ptr<std::vector<void*>>& categories = form_.FForeignFuturesTab->ExchangeCategories;
    if (!categories)
        categories = std::make_unique<std::vector<void*>>();
    // These texts have to be read before the Clear calls below, which empty the boxes they come
    // from.
    const std::string exchange = form_.ComboBox300->Text(), contract = form_.ComboBox303->Text(),
                      orderType = form_.ComboBox304->Text(), condition = form_.ComboBox305->Text(),
                      method = form_.ComboBox306->Text();
    categories->clear();
    // Emptied before the order link is asked, so a missing binding or an answer without categories
    // leaves six empty lists, not rows from an earlier load.
    for (TComboBox* combo : {form_.ComboBox300, form_.ComboBox302, form_.ComboBox303, form_.ComboBox306,
                             form_.ComboBox304, form_.ComboBox305})
        combo->Clear();
    if (brokerlink::ListExchCategory)
        brokerlink::ListExchCategory(&AddNonNullItem, categories.get());
    if (categories->empty())
        return;
    orderpanels::FillForeignExchanges(form_.ComboBox300, *categories, orderpanels::AlertFormForeignFuturesStyle());
    SelectTextOrFirst(form_.ComboBox300, exchange);
    // SelectTextOrFirst runs no handler, so the exchange's change is run by hand, and it comes
    // before the product, contract and order type are chosen, since their lists were emptied
    // above.
    form_.FForeignFuturesTab->ComboBox300Change(form_.ComboBox300);
    SelectTextOrFirst(form_.ComboBox302, savedProduct_);
    SelectTextOrFirst(form_.ComboBox303, contract);
    SelectTextOrFirst(form_.ComboBox304, orderType);
    // The order type's handler also has to be run by hand, and before the condition and method are
    // chosen, so that their remembered texts are looked up in the lists it leaves.
    form_.FForeignFuturesTab->ComboBox304Change(form_.ComboBox304);
    SelectTextOrFirst(form_.ComboBox305, condition);
    SelectTextOrFirst(form_.ComboBox306, method);
}

} // namespace triggerpad
