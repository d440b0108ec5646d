#include "modules/tradepad/shared/optionpanel.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/orders/orderconfigcover.h"
#include "common/records/codepagetext.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

namespace orderpanels {

TOptionPanel::TOptionPanel(const TOptionControls& controls, TOptionPanelStyle style)
    : controls_(controls), style_(std::move(style))
{
}

TOptionOrderDraft TOptionPanel::Draft() const
{
    TOptionOrderDraft draft;
    draft.HasProduct = controls_.Product && controls_.Product->ItemIndex() >= 0 && controls_.Product->SelectedObject();
    if (controls_.Month)
        draft.Contract = reinterpret_cast<records::SymbolRecord*>(controls_.Month->Tag());
    if (style_.PriceSymbol == TOptionPriceSymbol::Contract)
        draft.PriceSymbol = draft.Contract;
    else if (controls_.Product)
        draft.PriceSymbol = reinterpret_cast<records::SymbolRecord*>(controls_.Product->Tag());
    if (controls_.Quantity)
        draft.Quantity = controls_.Quantity->Text();
    if (controls_.Price)
        draft.Price = controls_.Price->Text();
    draft.Position = SelectedListCode(controls_.Position, style_.CodesFromText);
    draft.TimeInForce = SelectedListCode(controls_.Condition, style_.CodesFromText);
    return draft;
}

std::string OptionOrderAttribute(const std::string& position, const std::string& combination,
                                 const std::string& spreadMark)
{
    return "IN0  " + position + " " + combination + spreadMark;
}

bool TOptionPanel::OrderPrice(const TOptionOrderDraft& draft, TOrderPrice& price) const
{
    return DerivativePrice(draft.PriceSymbol, 'O', false, controls_.Price, price);
}

} // namespace orderpanels
