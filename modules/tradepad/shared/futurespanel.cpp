#include "modules/tradepad/shared/futurespanel.h"

#include "common/orders/orderconfigcover.h"
#include "common/records/codepagetext.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

namespace orderpanels {

TFuturesPanel::TFuturesPanel(const TFuturesControls& controls, TFuturesPanelStyle style)
    : controls_(controls), style_(std::move(style))
{
}

std::string TFuturesPanel::Code(const TComboBox* combo) const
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

TFuturesOrderDraft TFuturesPanel::Draft() const
{
    TFuturesOrderDraft draft;
    // The kind is always a code row's.
    if (controls_.Kind && controls_.Kind->ItemIndex() >= 0)
        if (const auto* row = static_cast<const TOpenCloseRow*>(controls_.Kind->SelectedObject()))
            draft.Kind = records::FieldString(row->Code);
    if (controls_.Product)
        draft.Symbol = reinterpret_cast<records::SymbolRecord*>(controls_.Product->Tag());
    if (controls_.Quantity)
        draft.Quantity = controls_.Quantity->Text();
    if (controls_.Price)
        draft.Price = controls_.Price->Text();
    draft.TimeInForce = Code(controls_.Condition);
    draft.Position = Code(controls_.Position);
    return draft;
}

TFuturesOrderFields TFuturesPanel::Fields(const TFuturesOrderDraft& draft, const std::string& side,
                                          const std::string& quantity, const std::string& priceText) const
{
    TFuturesOrderFields fields;
    fields.TradeType = draft.Position;
    if (fields.TradeType == "Y") {
        // A day trade opens a position and is marked as a day trade.
        fields.TradeType = "0";
        fields.DayTrade = 'Y';
    }
    if (draft.Spread()) {
        fields.Combination = "01";
        fields.LegSide = side == "B" ? "S" : "B";
        fields.SecondLeg = "F__" + fields.LegSide + "_" + quantity;
        if (priceText.find('-') != std::string::npos)
            fields.SpreadMark = '2';
    } else {
        fields.Combination = "00";
    }
    fields.Attribute = std::string("I") + fields.DayTrade + "0  " + fields.TradeType +
                       (draft.Kind.empty() ? style_.NoKindMark : draft.Kind) + fields.Combination + fields.SpreadMark;
    return fields;
}

} // namespace orderpanels
