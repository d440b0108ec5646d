/*
 * Turns what the futures controls show into the fields of an order record. Draft reads the
 * controls without checking them, Fields derives the marks from a draft with its side and
 * quantity, and Order combines both with the shared head and price steps, returning false when a
 * checked step refuses. The panel stores just control pointers and a style, so each Draft reads
 * the entries afresh. FillFuturesProducts stands apart and loads a product combo.
 */
#include "modules/tradepad/shared/futurespanel.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <cstring>

namespace orderpanels {

TFuturesPanel::TFuturesPanel(const TFuturesControls& controls, TFuturesPanelStyle style)
    : controls_(controls), style_(std::move(style))
{
}

TFuturesOrderDraft TFuturesPanel::Draft() const
{
    TFuturesOrderDraft draft;
    // The kind is always a code row's.
    draft.Kind = SelectedListCode(controls_.Kind, false);
    // The contract comes from the combo's tag, not from its selected item, so whatever picks a
    // contract must set the tag before a draft is read.
    if (controls_.Product)
        draft.Symbol = reinterpret_cast<records::SymbolRecord*>(controls_.Product->Tag());
    if (controls_.Quantity)
        draft.Quantity = controls_.Quantity->Text();
    if (controls_.Price)
        draft.Price = controls_.Price->Text();
    draft.TimeInForce = SelectedListCode(controls_.Condition, style_.CodesFromText);
    draft.Position = SelectedListCode(controls_.Position, style_.CodesFromText);
    return draft;
}

// A spread buying 3 at "-15" with position "0" gets leg side "S", second leg "F__S_3", mark '2'
// and attribute "IN0  02012". A single day trade of kind "1" gets trade type "0" and attribute
// "IY0  01001".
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

bool TFuturesPanel::OrderPrice(const TFuturesOrderDraft& draft, TOrderPrice& price) const
{
    return DerivativePrice(draft.Symbol, 'T', draft.Spread(), controls_.Price, price);
}

bool TFuturesPanel::Order(TComposeWindow& window, const TDerivativeOrderInputs& inputs,
                          records::TOrderInfoRecord& r) const
{
    Put(window, r.ProductClass, "T", kFieldMarket);
    std::string side;
    std::string quantity;
    if (!PutDerivativeHead(window, inputs, false, r, side, quantity))
        return false;
    // Read after the head, because the head is handed the callback that resolves the contract and
    // may retag the product combo that Draft reads.
    const TFuturesOrderDraft entries = Draft();
    TOrderPrice price;
    if (!OrderPrice(entries, price) || !Put(window, r.Price, price.Code, kFieldPrice) ||
        !Put(window, r.PriceType, price.PriceType, kFieldPriceType))
        return false;
    r.OrderSymbol = entries.Symbol;
    if (!Put(window, r.TimeInForce, entries.TimeInForce, kFieldTimeInForce) ||
        !DayOrderPriceAllowed(window, entries.TimeInForce, price.PriceType, 155, 156))
        return false;
    // The spread mark is taken from the price as stored in the record, so it follows what the
    // order carries and not the raw entry.
    const TFuturesOrderFields fields = Fields(entries, side, quantity, records::FieldString(r.Price));
    r.SpreadMark[0] = fields.SpreadMark;
    if (!Put(window, r.TradeType, fields.TradeType, kFieldTradeType))
        return false;
    std::memcpy(r.CombinationCode, fields.Combination.data(), 2);
    if (entries.Spread()) {
        if (!Put(window, r.LegSide, fields.LegSide, kFieldSide) ||
            !Put(window, r.SecondLeg, fields.SecondLeg, kFieldSecondLeg))
            return false;
        r.SecondSymbol = nullptr;
    }
    if (!Put(window, r.Attribute, fields.Attribute, kFieldAttribute))
        return false;
    return true;
}

TFuturesPanelStyle AlertFormFuturesStyle()
{
    TFuturesPanelStyle style;
    style.CodesFromText = false;
    style.NoKindMark = " ";
    return style;
}

void FillFuturesProducts(const std::vector<void*>& products, TComboBox* combo, const std::string& separator)
{
    if (!combo)
        return;
    const records::ProductRecord* previous = nullptr;
    for (void* item : products) {
        auto* product = static_cast<records::ProductRecord*>(item);
        // Kinds 2, 2, 6 give one separator, before the third product. The list should come grouped
        // by kind, or the separator repeats at each change.
        if (previous && product->Key.sexc != previous->Key.sexc)
            combo->AddItem(separator, nullptr);
        combo->AddItem(plat::Cp950ToUtf8(TAdvSymInfo(product).GetName().bytes), product);
        previous = product;
    }
}

} // namespace orderpanels
