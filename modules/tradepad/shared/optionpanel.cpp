/*
 * Reads the single-option controls into a draft and fills an order record from it step by step.
 * Order takes the draft twice: first to see that a product is chosen, then again after the symbol
 * is composed, because composing can change the contract held in the month box's Tag. For a side
 * that comes from elsewhere, the matching side button is picked, its side set and then the button
 * pressed.
 */
#include "modules/tradepad/shared/optionpanel.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/orders/orderconfigcover.h"
#include "common/records/codepagetext.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <utility>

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
    // Under the Contract style both symbols come from the month box's Tag, so without a month box
    // the price symbol stays null too.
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
    // Position "0" with combination "X" and an empty mark gives "IN0  0 X".
    return "IN0  " + position + " " + combination + spreadMark;
}

bool TOptionPanel::OrderPrice(const TOptionOrderDraft& draft, TOrderPrice& price) const
{
    return DerivativePrice(draft.PriceSymbol, 'O', false, controls_.Price, price);
}

// A step that fails returns false but leaves the fields written before it in r, so r is a complete
// order only after true.
bool TOptionPanel::Order(TComposeWindow& window, const TDerivativeOrderInputs& inputs,
                         records::TOrderInfoRecord& r) const
{
    if (!Draft().HasProduct)
        return false;
    Put(window, r.ProductClass, "O", kFieldMarket);
    std::string side;
    std::string quantity;
    if (!PutDerivativeHead(window, inputs, true, r, side, quantity))
        return false;
    // The contract is the one the symbol's composing chose.
    const TOptionOrderDraft entries = Draft();
    TOrderPrice price;
    if (!OrderPrice(entries, price) || !Put(window, r.Price, price.Code, kFieldPrice) ||
        !Put(window, r.PriceType, price.PriceType, kFieldPriceType))
        return false;
    if (!Put(window, r.TradeType, entries.Position, kFieldTradeType) ||
        !Put(window, r.TimeInForce, entries.TimeInForce, kFieldTimeInForce))
        return false;
    Put(window, r.OptionMark, "O", kFieldMarket);
    if (!DayOrderPriceAllowed(window, entries.TimeInForce, price.PriceType, 158, 159))
        return false;
    r.SecondLeg[0] = '\0';
    r.OrderSymbol = entries.Contract;
    // The combination code and spread mark are read back from r, so they must be in place before
    // this step.
    if (!Put(window, r.Attribute,
             OptionOrderAttribute(entries.Position, records::FieldString(r.CombinationCode),
                                  records::FieldString(r.SpreadMark)),
             kFieldAttribute))
        return false;
    return true;
}

TOptionSideButtons::TOptionSideButtons(TOptionSideButtonLinks links) : links_(std::move(links)) { }

void TOptionSideButtons::PressOptionSideButton(char letter, std::int32_t side, bool sideIndex)
{
    // Side 1 is a buy when it is a side index (buy call or buy put), but a sell when it is a plain
    // buy/sell side.
    const bool buy = sideIndex ? side == 0 || side == 1 : side == 0;
    const bool call = letter <= 'L';
    // The links hold references to the button pointers, so the button is looked up at the moment
    // of the press.
    TBitBtn* button = buy ? (call ? links_.CallBuy : links_.PutBuy) : (call ? links_.CallSell : links_.PutSell);
    links_.SetSide(static_cast<std::int32_t>(button->Tag()));
    links_.Press(button);
}

} // namespace orderpanels
