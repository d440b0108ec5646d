/*
 * Turns the entries of the emerging-stock tab into an order record. Order reads a Draft of the
 * controls, tags the quantity edit with the trading unit and fills the record field by field,
 * stopping at the first step that refuses. CheckQuantity reads that tag back and leaves the
 * arithmetic to EmergingQuantity, which touches no control. The lot mode given at construction
 * decides whether the lot kind box counts and whether an upper limit applies.
 */
#include "modules/tradepad/shared/emergingpanel.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/stockpanel.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "platform/core/textcodec.h"
#include "common/records/orderrecords.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <algorithm>

namespace orderpanels {

TEmergingQuantity EmergingQuantity(int lotMode, const std::string& lotKind, const std::string& limitText,
                                   std::intptr_t unit, long typed)
{
    // The lot kind and the set-up's limit text count only in mode 1; in the other modes, or with
    // an empty kind, the limit is looked up for session "C".
    const std::string session(1, lotMode == 1 && !lotKind.empty() ? lotKind[0] : 'C');
    const TStockQuantityLimit limit = StockQuantityLimit(session, lotMode == 1 ? limitText : std::string(), unit);
    TEmergingQuantity result;
    result.Limit = limit.Limit;
    result.Accepted = typed >= 1 && (lotMode != 1 || typed <= limit.Limit);
    const bool asTyped = limit.Shares || lotMode == 2;
    // With a unit of 1000, 3 typed lots become 3000, while 3 typed shares stay 3. A unit of 0 or
    // less counts as 1, so an accepted quantity never becomes 0.
    result.Order =
        asTyped ? static_cast<long long>(typed) : static_cast<long long>(typed) * std::max<std::intptr_t>(unit, 1);
    return result;
}

TEmergingPanel::TEmergingPanel(const TEmergingControls& controls, int lotMode) : controls_(controls), lotMode_(lotMode)
{
}

std::string TEmergingPanel::LotKind() const
{
    return SelectedListCode(controls_.LotKind, false);
}

TEmergingOrderDraft TEmergingPanel::Draft() const
{
    TEmergingOrderDraft draft;
    draft.Session = lotMode_ == 1 ? LotKind() : std::string("D");
    if (controls_.Symbol)
        draft.Symbol = reinterpret_cast<records::SymbolRecord*>(controls_.Symbol->Tag());
    if (controls_.Quantity)
        draft.Quantity = controls_.Quantity->Text();
    if (controls_.Price)
        draft.Price = controls_.Price->Text();
    return draft;
}

std::intptr_t TEmergingPanel::TradeUnit(const TEmergingOrderDraft& draft) const
{
    if (draft.Symbol)
        return TOrdSym(draft.Symbol).GetTradeUnit();
    return lotMode_ == 1 && controls_.LotKind && controls_.LotKind->ItemIndex() == 0 ? 1000 : 1;
}

bool TEmergingPanel::OrderPrice(records::SymbolRecord* symbol, char market, TOrderPrice& price) const
{
    return TicketPrice(symbol, market, false, controls_.Price, price);
}

bool TEmergingPanel::HolderCode(std::string& text) const
{
    TComboBox* combo = controls_.Holder;
    if (!combo || combo->ItemIndex() < 0)
        return false;
    // A chosen row without details gives an empty code and still counts as a choice; only a
    // missing box or no chosen row returns false.
    const auto* info = static_cast<const TAG_RECOMMANDINFO*>(combo->SelectedObject());
    text = info ? plat::Utf8ToCp950(info->Texts[0]) : std::string();
    return true;
}

bool TEmergingPanel::CheckQuantity(TComposeWindow& window, std::string& text) const
{
    TEdit* edit = controls_.Quantity;
    if (!edit)
        return false;
    std::string kind;
    std::string limitText;
    if (lotMode_ == 1) {
        kind = LotKind();
        const char letter = kind.empty() ? 'C' : kind[0];
        limitText = window.SetupValues(1, std::string(1, letter).c_str());
    }
    const TEmergingQuantity quantity = EmergingQuantity(lotMode_, kind, limitText, edit->Tag(), EditNumber(edit, -1));
    // The upper limit holds only with lot kinds to choose; no quantity below one share or lot
    // ever goes out.
    if (!quantity.Accepted)
        return RefuseQuantity(window, edit, quantity.Limit, 30184, true);
    text = std::to_string(quantity.Order);
    return true;
}

bool TEmergingPanel::Order(TComposeWindow& window, const TStockOrderInputs& inputs, records::TOrderInfoRecord& r) const
{
    const std::string letterText = Draft().Session;
    if (!PutStockHead(window, inputs, letterText, r))
        return false;
    const char letter = letterText.empty() ? 0 : letterText[0];
    std::string text;
    const TEmergingOrderDraft entries = Draft();
    auto* symbol = entries.Symbol;
    r.OrderSymbol = symbol;
    // CheckQuantity multiplies by the edit's Tag, so the unit for the present entries has to be
    // stored first; a tag left from an earlier symbol would scale the quantity wrongly.
    controls_.Quantity->SetTag(TradeUnit(entries));
    if (!CheckQuantity(window, text) || !Put(window, r.Quantity, text, kFieldQuantity))
        return false;
    TOrderPrice price;
    // The amount check is optional and runs once quantity and price have been put. A refusal does
    // not undo fields written before it, so r is complete only when Order returns true.
    if (!OrderPrice(symbol, letter, price) || !Put(window, r.Price, price.Code, kFieldPrice) ||
        (inputs.AmountWithinLimit && !inputs.AmountWithinLimit()))
        return false;
    if (!HolderCode(text) || !Put(window, r.HolderCode, text, kFieldHolder))
        return false;
    // Without the GetOrdExchange hook or an exchange record the price warning is skipped and the
    // order goes on.
    records::ExchangeInfoRecord* exchange = bookkeep::GetOrdExchange ? bookkeep::GetOrdExchange('E', nullptr) : nullptr;
    if (exchange && !PriceWarning(window, exchange, symbol, controls_.Price, r.WarningCode))
        return false;
    if (!Put(window, r.TradeType, "0", kFieldTradeType))
        return false;
    return true;
}

} // namespace orderpanels
