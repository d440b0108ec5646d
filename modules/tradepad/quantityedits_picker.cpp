// The quantity picker and the symbol-list buttons.
#include "modules/tradepad/quantityedits.h"

#include "modules/tradepad/shared/orderwindowlinks.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/orderconfigcover.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "platform/ui/buttons.h"
#include "platform/ui/edit.h"

// Opens the quantity picker for the given edit under the window's Owner and passes on whether it
// was shown.
bool TQuantityEdits::VolumnEditClick(TEdit* edit)
{
    return orderpanels::OpenQuantityPicker(links_.Owner, edit);
}
