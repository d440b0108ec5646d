// The price table and the reference-price window of both order windows.
#include "modules/tradepad/shared/pricetable.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/orders/orderexch.h"
#include "common/records/orderrecords.h"
#include "common/records/ticketrequests.h"
#include "common/records/tradeinforecords.h"
#include "platform/ui/edit.h"
#include "platform/ui/form.h"

#include <string>
#include <utility>

namespace orderpanels {

namespace {

// The ticket library's entries name the edits by its own handle type.
TCustomEdit* AsCustomEdit(TEdit* edit)
{
    return reinterpret_cast<TCustomEdit*>(edit);
}

} // namespace

TPriceTableStyle OrderFormPriceTableStyle()
{
    return {};
}

TPriceTableStyle AlertFormPriceTableStyle()
{
    // With both flags off, the tick entry comes from FindTickBeat alone and its NumeratorDP does
    // not affect the choice of numerator edit.
    return {.TickFromSymbol = false, .NumeratorByTickTable = false};
}

TPriceTable::TPriceTable(TPriceTableLinks links, TPriceTableStyle style) : table_(std::move(links)), style_(style) { }

// Opens the price table, or with pickUp the reference-price window, for the panel that kind names.
// It returns without opening anything when the order link is off line, the panel gives no source,
// show is false or there is no symbol.
void TPriceTable::ShowPriceTable(std::intptr_t kind, bool show, bool pickUp)
{
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return;
    TPriceTableSource source;
    if (!table_.PanelSource(kind, source))
        return;
    records::SymbolRecord* symbol = source.Symbol;
    if (!show || !symbol)
        return;

    records::ExchangeInfoRecord* exchange = table_.ExchangeFor(source.Letter, symbol);
    const TOrdSym order(symbol);
    // The symbol's own tick entry is preferred where the style allows it; otherwise it is looked
    // up by exchange, tick table and price date. It may still be null afterwards.
    records::TTickBeatEntry* tick = style_.TickFromSymbol ? order.GetTickBeatRecord() : nullptr;
    if (!tick && brokerlink::FindTickBeat)
        tick = brokerlink::FindTickBeat(static_cast<std::int16_t>(symbol->Key.exc), order.GetTickTableId(),
                                        static_cast<std::int32_t>(order.GetPriceDate()));
    // Must come before the ticketkit entries are used. They can stay null when the library is not
    // there, hence the tests before each call.
    table_.EnsureTicketKit();
    TComponent* owner = table_.Owner();
    if (!pickUp) {
        // Zeroed because the branches below fill either the numerator edit or the second leg and
        // strategy, and the rest must read as unset.
        records::TPriceTableRequest request{};
        request.OrderSymbol = symbol;
        request.Side = source.Side;
        request.PriceEdit = AsCustomEdit(source.PriceEdit);
        request.Exchange = exchange;
        request.TickBeat = tick;
        request.Compound = source.Compound;
        request.ReturnDigital = table_.ReturnDigital() ? 1 : 0;
        request.MarketMode = source.MarketMode;
        request.Levels = table_.PriceLevels();
        if (table_.RequestOwner)
            request.Owner = table_.RequestOwner();
        const bool numeratorMarked = style_.NumeratorByTickTable && tick && tick->NumeratorDP != 0;
        // The second edit is passed as a numerator only for a symbol with a denominator. With a
        // tick entry whose NumeratorDP is 2, the order form's style, which heeds that field, takes
        // the other branch, while the alert form's still passes the edit.
        if (source.SecondEdit && order.GetDenominator() != 0 && !numeratorMarked) {
            request.NumeratorEdit = AsCustomEdit(source.SecondEdit);
        } else {
            request.SecondSymbol = source.SecondLeg;
            std::uint8_t strategy = 0;
            // The strategy is set only for a complex option whose panel reports one; otherwise the
            // field stays 0.
            if (source.ComplexOption && table_.ShownStrategy(strategy))
                request.StrategyType = strategy;
        }
        if (ticketkit::CreatePriceTable)
            ticketkit::CreatePriceTable(owner, &request);
        return;
    }
    // The reference window is not opened for a compound order, whereas the price table above takes
    // Compound as a field of its request.
    if (source.Compound != 0)
        return;
    const double centre = table_.ReferenceCentre(source.PriceEdit, symbol);
    if (ticketkit::CreatePriceRef)
        ticketkit::CreatePriceRef(owner, AsCustomEdit(source.PriceEdit), AsCustomEdit(table_.Edit305), symbol, centre);
    // Emptied last, after the centre has been worked out with this edit. A "--" anywhere in the
    // text is enough to clear it.
    if (source.PriceEdit->Text().find("--") != std::string::npos)
        source.PriceEdit->SetText(std::string());
}

} // namespace orderpanels
