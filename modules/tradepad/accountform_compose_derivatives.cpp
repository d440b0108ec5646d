// The futures and option tabs over their controls, and the order composition of the complex
// option tab (the futures and single-option orders are their panels').
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/composeslots.h"
#include "modules/tradepad/shared/futurespanel.h"
#include "modules/tradepad/shared/optionpanel.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/records/codepagetext.h"
#include "common/records/orderinforecord.h"
#include "common/records/orderrecords.h"

#include "platform/core/sysutils.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"

#include <cstring>
#include <string>

using namespace compose;
using records::FieldString;

orderpanels::TFuturesPanel TTAccountForm::FuturesPanel() const
{
    const bool layoutB = FutLayoutB();
    orderpanels::TFuturesControls controls;
    controls.Kind = layoutB ? ComboBox105B : ComboBox105;
    controls.Product = layoutB ? ComboBox102B : ComboBox102;
    controls.Condition = FutConditionBox;
    controls.Position = FutOpenCloseBox;
    controls.Quantity = FutQtyEdit;
    controls.Price = FutPriceEdit;
    return orderpanels::TFuturesPanel(controls);
}

orderpanels::TOptionPanel TTAccountForm::OptionPanel() const
{
    orderpanels::TOptionControls controls;
    controls.Product = ComboBox200;
    controls.Month = ComboBox212;
    controls.Position = ComboBox202;
    controls.Condition = ComboBox203;
    controls.Quantity = Edit201;
    controls.Price = Edit202;
    return orderpanels::TOptionPanel(controls);
}

orderpanels::TComplexOptionPanel TTAccountForm::ComplexOptionPanel() const
{
    orderpanels::TComplexOptionControls controls;
    controls.Product = ComboBox500;
    controls.Kind = ComboBox501;
    controls.Strategy = ComboBox504;
    controls.OpenClose = ComboBox502;
    controls.Condition = ComboBox503;
    controls.FirstLeg = {ComboBox512, ComboBox514, ComboBox513, ComboBox511};
    controls.SecondLeg = {ComboBox522, ComboBox524, ComboBox523, ComboBox521};
    controls.Session = ComboBox599;
    controls.Quantity = Edit501;
    controls.Price = Edit502;
    controls.QuantityStep = UpDown501;
    controls.ListButton = SpeedButton3;
    controls.LegPanel = PanelComplex;
    return orderpanels::TComplexOptionPanel(controls, FOptionTab->ComplexLists, FOptionTab->ComplexServices.get());
}
