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
#include "platform/ui/form.h"

namespace orderpanels {

bool AddRecentSymbol(TComboBox* combo, const std::string& text)
{
    if (!combo)
        return false;
    int index = combo->IndexOf(text);
    if (index < 0) {
        combo->InsertItem(0, text, reinterpret_cast<void*>(combo->Tag()));
        index = 0;
    }
    const bool moved = index != combo->ItemIndex();
    combo->SetItemIndex(index);
    while (combo->ItemCount() > RecentSymbolLimit)
        combo->DeleteItem(combo->ItemCount() - 1);
    return moved;
}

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

} // namespace orderpanels
