#include "modules/tradepad/shared/foreignpanel.h"

#include "common/orders/orderconfigcover.h"
#include "common/records/codepagetext.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"

namespace orderpanels {

TForeignFuturesPanel::TForeignFuturesPanel(const TForeignFuturesControls& controls, TForeignFuturesPanelStyle style)
    : controls_(controls), style_(style)
{
}

std::string TForeignFuturesPanel::Code(const TComboBox* combo) const
{
    if (!combo || combo->ItemIndex() < 0)
        return {};
    if (const auto* row = static_cast<const TOpenCloseRow*>(combo->SelectedObject()))
        return records::FieldString(row->Code);
    if (!style_.CodesFromText)
        return {};
    const std::string text = plat::Utf8ToCp950(combo->ItemText(combo->ItemIndex()));
    return text.substr(0, text.find(' '));
}

TForeignFuturesDraft TForeignFuturesPanel::Draft() const
{
    TForeignFuturesDraft draft;
    draft.Method = Code(controls_.Method);
    draft.OrderType = Code(controls_.OrderType);
    if (draft.OrderType.empty() && style_.CodesFromText && controls_.OrderType)
        draft.OrderType = controls_.OrderType->Text();
    draft.StopType = Code(controls_.StopType);
    if (controls_.Contract)
        draft.Contract = reinterpret_cast<records::SymbolRecord*>(controls_.Contract->Tag());
    return draft;
}

} // namespace orderpanels
