#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/orders/orderexch.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/ui/combobox.h"
#include "common/forms/volumnselect.h"
#include "components/controls/pages.h"
#include "platform/ui/edit.h"

#include <cstring>
#include <string>
#include "platform/ui/form.h"

namespace orderpanels {

bool OpenQuantityPicker(TComponent* owner, TEdit* edit)
{
    if (!brokerlink::OnLine || !brokerlink::OnLine() || !edit)
        return false;
    // The picker frees itself when it closes; a chosen cell writes its number into the edit.
    auto* picker = CreateForm<TVolumnSelect>(owner);
    const QPoint corner = edit->mapToGlobal(QPoint(0, 0));
    picker->ShowFor(edit, TPoint{corner.x(), corner.y()});
    return true;
}

int VisibleTabPosition(TPageControles* pages)
{
    int position = -1;
    TCustomTabSheetes* active = pages->ActivePage();
    for (int i = 0; i < pages->PageCount(); ++i) {
        TCustomTabSheetes* page = pages->Pages(i);
        if (page->TabVisible())
            ++position;
        if (page == active)
            break;
    }
    return position;
}

int VisibleTabCount(TPageControles* pages)
{
    int count = 0;
    for (int i = 0; i < pages->PageCount(); ++i)
        count += pages->Pages(i)->TabVisible() ? 1 : 0;
    return count;
}

bool OpenSymbolPicker(TForm* form, std::unique_ptr<TTicketKitInterface>& ticketKit, TComponent* anchor,
                      std::int32_t status, std::int32_t kind, std::intptr_t extra)
{
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return false;
    // The binding loads the ticket library only when its file is there.
    if (!ticketKit)
        ticketKit = std::make_unique<TTicketKitInterface>();
    auto* control = dynamic_cast<QWidget*>(anchor);
    if (!ticketkit::CreateSymbolBoard || !control)
        return false;
    ticketkit::CreateSymbolBoard(form, reinterpret_cast<TWinControl*>(control), status, kind, extra, form, 0,
                                 nullptr);
    return true;
}

bool OpenOptionSymbolPicker(TForm* form, std::unique_ptr<TTicketKitInterface>& ticketKit, TComponent* anchor,
                            std::int32_t status, TComboBox* products)
{
    auto* product = products && products->ItemIndex() >= 0
                        ? static_cast<records::ProductRecord*>(products->SelectedObject())
                        : nullptr;
    if (!product)
        return OpenSymbolPicker(form, ticketKit, anchor, status, 3, 0);
    records::TSymbolKey key = TAdvSymInfo(product).GetKey();
    return OpenSymbolPicker(form, ticketKit, anchor, status, 3, reinterpret_cast<std::intptr_t>(&key));
}

bool SecondLegLists(char strategy, const TLegLists& first, const TLegLists& second, TLegLists& legs)
{
    switch (strategy) {
    case '1':
        legs = {first.Month, first.CallPut, second.Strike};
        return true;
    case '2':
        legs = {second.Month, first.CallPut, first.Strike};
        return true;
    case '3':
    case '5':
        legs = {first.Month, second.CallPut, first.Strike};
        return true;
    case '4':
        legs = {first.Month, second.CallPut, second.Strike};
        return true;
    default:
        return false;
    }
}

records::SymbolRecord* ContinuousNightTwin(records::SymbolRecord* symbol, std::uint8_t marketKind)
{
    if (!symbol || symbol->Key.exc != 2 || !brokerlink::FindOrderSymbol || !brokerlink::OrderExchangeInfo)
        return symbol;
    records::TSymbolKey key = symbol->Key;
    key.exc = 12;
    records::SymbolRecord* night = brokerlink::FindOrderSymbol(&key);
    if (!night)
        return symbol;
    records::ExchangeInfoKey info{};
    info.Exchange = 12;
    info.SubExchange = symbol->Key.sexc;
    info.MarketKind = marketKind;
    const std::string commodity = TOrdSym(symbol).GetCommodityCode().bytes;
    std::strncpy(info.Code, commodity.c_str(), sizeof info.Code - 1);
    const records::ExchangeInfoRecord* record = brokerlink::OrderExchangeInfo(&info);
    return record && record->SessionState == 1 ? night : symbol;
}

} // namespace orderpanels
