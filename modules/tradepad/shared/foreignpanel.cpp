/*
 * Turns the foreign futures entries of an order window into an order record, and keeps the lists
 * and edits behind those entries in step. Order takes one Draft of the controls and uses it for
 * the codes, both prices and the stop fields, so these rest on the same reading. The chosen
 * contract travels through the contract list's Tag: ComboBox303Change stores it there, and Draft
 * reads it back. That handler also passes the contract to SetupFractionEdits, which decides
 * whether the numerator edits show. FillForeignExchanges and Order both follow the style flags by
 * which the forms differ.
 */
#include "modules/tradepad/shared/foreignpanel.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/tradeinforecords.h"
#include "common/records/codepagetext.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace orderpanels {

namespace {

std::string TrimBlanks(const std::string& text)
{
    // Only the space character counts as blank. Text of spaces alone has no first non-blank and
    // gives an empty string; " 12 " has first 1 and last 2, so two characters are kept.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

TForeignFuturesPanel::TForeignFuturesPanel(const TForeignFuturesControls& controls, TForeignFuturesPanelStyle style)
    : controls_(controls), style_(style)
{
}

TForeignFuturesDraft TForeignFuturesPanel::Draft() const
{
    TForeignFuturesDraft draft;
    draft.Method = SelectedListCode(controls_.Method, style_.CodesFromText);
    draft.OrderType = SelectedListCode(controls_.OrderType, style_.CodesFromText);
    // Only the order type falls back to the whole shown text, so a typed entry can still stand as
    // a code; Method and StopType stay empty.
    if (draft.OrderType.empty() && style_.CodesFromText && controls_.OrderType)
        draft.OrderType = controls_.OrderType->Text();
    draft.StopType = SelectedListCode(controls_.StopType, style_.CodesFromText);
    // A Tag of 0, with no contract taken yet, becomes a null Contract.
    if (controls_.Contract)
        draft.Contract = reinterpret_cast<records::SymbolRecord*>(controls_.Contract->Tag());
    return draft;
}

bool TForeignFuturesPanel::OrderPrice(const TForeignFuturesDraft& draft, records::ExchangeInfoRecord* exchange,
                                      TOrderPrice& price) const
{
    return ForeignPrice(draft.Contract, exchange, controls_.Price, controls_.PriceNumerator, price);
}

bool TForeignFuturesPanel::StopPrice(const TForeignFuturesDraft& draft, records::ExchangeInfoRecord* exchange,
                                     TOrderPrice& price) const
{
    return ForeignPrice(draft.Contract, exchange, controls_.StopPrice, controls_.StopNumerator, price);
}

bool TForeignFuturesPanel::Order(TComposeWindow& window, const TDerivativeOrderInputs& inputs,
                                 records::TOrderInfoRecord& r) const
{
    std::string side;
    std::string quantity;
    // The head comes first because it supplies the quantity text that the second Put copies. Any
    // failure from here on returns false with r possibly partly filled, so r counts only when the
    // result is true.
    if (!PutDerivativeHead(window, inputs, false, r, side, quantity) ||
        !Put(window, r.QuantityCopy, quantity, kFieldQuantity))
        return false;
    const TForeignFuturesDraft entries = Draft();
    if (!Put(window, r.TradeType, entries.Method, kFieldTradeType) ||
        !Put(window, r.TimeInForce, entries.OrderType, kFieldTimeInForce))
        return false;
    Put(window, r.ProductClass, "S", kFieldMarket);

    auto* symbol = entries.Contract;
    // The bound function is a pointer that may be unset; the prices are then worked out with a
    // null exchange.
    records::ExchangeInfoRecord* exchange =
        bookkeep::GetOrdExchangeEx ? bookkeep::GetOrdExchangeEx('S', symbol) : nullptr;
    TOrderPrice price;
    if (!OrderPrice(entries, exchange, price) || !Put(window, r.Price, price.Code, kFieldPrice) ||
        !Put(window, r.PriceType, price.PriceType, kFieldPriceType))
        return false;
    r.OrderSymbol = symbol;

    if (entries.CarriesStopPrice()) {
        const bool stopLimit = entries.StopLimit();
        if (stopLimit && (!controls_.StopType || controls_.StopType->ItemIndex() < 0))
            return false;
        TOrderPrice stop;
        if (!StopPrice(entries, exchange, stop) || !Put(window, r.StopPrice, TrimBlanks(stop.Code), kFieldStopPrice))
            return false;
        // This overwrites the PriceType written with the order price above, so it has to come
        // after it. A "STI" order, or a style without StopLimitPriceType, keeps the price's own
        // type.
        if (stopLimit && style_.StopLimitPriceType &&
            !Put(window, r.PriceType, TrimBlanks(stop.PriceType), kFieldPriceType))
            return false;
        if (stopLimit && !Put(window, r.StopType, entries.StopType, kFieldStopType))
            return false;
    }
    return Put(window, r.Attribute, entries.Attribute(), kFieldAttribute);
}

TForeignFuturesPanelStyle AlertFormForeignFuturesStyle()
{
    TForeignFuturesPanelStyle style;
    style.CodesFromText = false;
    style.StopLimitPriceType = false;
    style.ExchangesByClass = false;
    return style;
}

void FillForeignExchanges(TComboBox* exchanges, const std::vector<void*>& categories,
                          const TForeignFuturesPanelStyle& style)
{
    constexpr std::int16_t foreignMarket = 16;
    exchanges->Clear();
    for (void* item : categories) {
        const TExchCate category(static_cast<records::TExchCateData*>(item));
        if (category.GetKind() == 0 || !category.IsTopLevel())
            continue;
        // The class is searched for as a substring, so a longer class text containing NAT-FUT also
        // qualifies.
        if (style.ExchangesByClass ? category.GetClassText().bytes.find("NAT-FUT") == std::string::npos
                                   : category.GetExchange() != foreignMarket)
            continue;
        // The name is converted from code page 950 for display, while the item keeps the category
        // pointer itself, so the records must outlive the list's items.
        exchanges->AddItem(plat::Cp950ToUtf8(category.GetDisplayName().bytes), item);
    }
    if (exchanges->ItemCount() > 0)
        exchanges->SetItemIndex(0);
}

TFractionEdits::TFractionEdits(const TFractionControls& controls) : controls_(controls) { }

void TFractionEdits::SetupFractionEdits(records::SymbolRecord* contract, bool force)
{
    if (!contract)
        return;
    if (!force) {
        if (contract == contract_)
            return;
        contract_ = contract;
    }
    const TOrdSym symbol(contract);
    const records::TTickBeatEntry* tick = symbol.GetTickBeatRecord();
    const std::uint8_t denominator = symbol.GetDenominator();
    const TFractionControls& c = controls_;
    // A nonzero DisplayDP rules fractions out whatever the denominator. Without a tick record the
    // denominator alone decides: 32 shows the fraction edits, 0 hides them.
    if ((tick && tick->DisplayDP != 0) || denominator == 0) {
        for (QWidget* part :
             std::initializer_list<QWidget*>{c.PriceNumerator, c.StopNumerator, c.PriceDenominator, c.StopDenominator})
            part->setVisible(false);
        return;
    }
    // isHidden tests the edit's own hidden state, not whether it is on screen, so a numerator
    // typed earlier survives a repeated set-up and an inactive tab. It is cleared only when it
    // comes back from hidden.
    if (c.PriceNumerator->isHidden()) {
        c.PriceNumerator->Clear();
        c.PriceNumerator->SetVisible(true);
    }
    c.PriceDenominator->SetVisible(true);
    if (c.StopPrice->Visible()) {
        c.StopNumerator->SetVisible(true);
        c.StopDenominator->SetVisible(true);
        const int product = c.Product->ItemIndex();
        // clearedItem_ starts at -1, so choosing row 0 first clears the four edits once; another
        // contract under row 0 then leaves them alone.
        if (product != clearedItem_) {
            for (TEdit* edit : {c.Price, c.StopPrice, c.PriceNumerator, c.StopNumerator})
                edit->Clear();
            clearedItem_ = product;
        }
    } else {
        c.StopNumerator->SetVisible(false);
        c.StopDenominator->SetVisible(false);
    }
    // to_string promotes the 8-bit denominator to int, so 32 gives "/32" and not a character.
    const std::string text = "/" + std::to_string(denominator);
    c.PriceDenominator->SetCaption(text);
    c.StopDenominator->SetCaption(text);
}

TForeignContractBox::TForeignContractBox(TForeignContractLinks links) : links_(std::move(links)) { }

void TForeignContractBox::ComboBox303Change(TComponent*)
{
    TComboBox* contracts = links_.Contract;
    if (contracts->ItemCount() == 0 || contracts->ItemIndex() < 0)
        return;
    // The Tag is set before the resolver runs, as the resolver is handed the list, and the
    // contract is read from the Tag again afterwards. The fraction edits are set up before
    // ContractChosen, so the window's follow-up finds them ready.
    contracts->SetTag(reinterpret_cast<std::intptr_t>(contracts->SelectedObject()));
    std::string code;
    if (!links_.ResolveSymbol(contracts, contracts->Text(), code))
        return;
    auto* contract = reinterpret_cast<records::SymbolRecord*>(contracts->Tag());
    links_.Fractions.SetupFractionEdits(contract, false);
    links_.ContractChosen(contract);
}

} // namespace orderpanels
