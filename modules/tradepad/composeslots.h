// Helpers shared by the order composition's sources (accountform_compose*.cpp).
#pragma once

#include "modules/tradepad/accountform.h"

#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"

#include <cstddef>
#include <string>

namespace compose {

// A text into a slot of the order-information record, or a refusal naming the field.
template <std::size_t N>
bool Put(TTAccountForm& form, char (&slot)[N], const std::string& text, const char* field)
{
    return form.PutOrderText(slot, N, text, field);
}

// The code of the selected item: its code-table row's code, or for a list of plain texts
// ("ROD", "FAK 成交後取消原委託單") the text up to its first blank; empty without a selection.
inline std::string ItemCode(TComboBox* combo)
{
    if (!combo || combo->ItemIndex() < 0)
        return {};
    if (combo->SelectedObject())
        return TTAccountForm::SelectedRowCode(combo);
    const std::string text = plat::Utf8ToCp950(combo->ItemText(combo->ItemIndex()));
    return text.substr(0, text.find(' '));
}

// Field names of the refusal of a text too long for its slot.
inline constexpr const char* kFieldSymbol = "商品代號";
inline constexpr const char* kFieldQuantity = "委託數量";
inline constexpr const char* kFieldPrice = "委託價格";
inline constexpr const char* kFieldStopPrice = "停損價格";
inline constexpr const char* kFieldSide = "買賣別";
inline constexpr const char* kFieldMarket = "交易別";
inline constexpr const char* kFieldTradeType = "委託類別";
inline constexpr const char* kFieldTimeInForce = "委託條件";
inline constexpr const char* kFieldPriceType = "價格別";
inline constexpr const char* kFieldAttribute = "委託屬性";
inline constexpr const char* kFieldSecondLeg = "第二腳";
inline constexpr const char* kFieldLegSymbol = "第二腳商品代號";
inline constexpr const char* kFieldStopType = "停損類別";
inline constexpr const char* kFieldHolder = "推薦券商代號";

} // namespace compose
