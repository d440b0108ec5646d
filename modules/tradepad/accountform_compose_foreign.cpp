// The foreign futures and foreign option tabs over their controls (their orders are their
// panels').
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/shared/foreignpanel.h"

#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "modules/tradepad/foreigntabs.h"

#include <string>

orderpanels::TForeignOptionPanel& TTAccountForm::ForeignOptionPanel()
{
    if (FForeignOptionTab->FForeignOptionPanel)
        return *FForeignOptionTab->FForeignOptionPanel;
    orderpanels::TForeignOptionControls controls;
    controls.Product = cbx600;
    controls.Strike = cbx613;
    controls.Method = cbx602;
    controls.Condition = cbx603;
    controls.Exchange = cbx620;
    controls.Month = cbx612;
    controls.Quantity = edt601;
    controls.Price = edt602;
    controls.Sides = {spbtnBC, spbtnBP, spbtnSC, spbtnSP};
    FForeignOptionTab->FForeignOptionPanel = std::make_unique<orderpanels::TForeignOptionPanel>(
        controls, FForeignOptionTab->ForeignOptionLists, FForeignOptionTab->ForeignOptionServices.get());
    return *FForeignOptionTab->FForeignOptionPanel;
}
