// Helpers shared by the order composition's sources (accountform_compose*.cpp).
#pragma once

#include "modules/tradepad/shared/ordercompose.h"

#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"

#include <cstddef>
#include <string>

namespace compose {

// A text into a slot of the order-information record, or a refusal naming the field (the form's
// PutOrderText).
template <class Form, std::size_t N>
bool Put(Form& form, char (&slot)[N], const std::string& text, const char* field)
{
    return form.PutOrderText(slot, N, text, field);
}

// Field names of the refusal of a text too long for its slot (the panels').
using orderpanels::kFieldAttribute;
using orderpanels::kFieldHolder;
using orderpanels::kFieldLegSymbol;
using orderpanels::kFieldMarket;
using orderpanels::kFieldPrice;
using orderpanels::kFieldPriceType;
using orderpanels::kFieldQuantity;
using orderpanels::kFieldSecondLeg;
using orderpanels::kFieldSide;
using orderpanels::kFieldStopPrice;
using orderpanels::kFieldStopType;
using orderpanels::kFieldSymbol;
using orderpanels::kFieldTimeInForce;
using orderpanels::kFieldTradeType;

} // namespace compose
