// Scale orders through the scale-trading library.
#include "modules/tradepad/accountform.h"

#include "components/controls/pages.h"
#include "platform/ui/panel.h"

void TTAccountForm::LoadScaleItems()
{
    PanelScaleOrder->SetVisible(true);
}
