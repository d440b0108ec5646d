#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/orderinterface.h"
#include "common/forms/volumnselect.h"
#include "components/controls/pages.h"
#include "platform/ui/edit.h"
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

} // namespace orderpanels
