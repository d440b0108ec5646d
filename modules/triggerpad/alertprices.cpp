#include "modules/triggerpad/alertprices.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/forms/priceedit.h"
#include "common/orders/pricerule.h"

#include <QtWidgets/QLineEdit>

namespace alertprices {

namespace {

std::optional<TPriceCode> Answered(const orders::TPriceCheck& check, QLineEdit* edit, QLineEdit* numerator = nullptr)
{
    if (!priceedit::Answer(check, edit, priceedit::ShowOrderPriceBox, numerator))
        return std::nullopt;
    return TPriceCode{check.Code, check.PriceType};
}

} // namespace

std::optional<TPriceCode> StockPrice(TBookKeepInterface& store, records::SymbolRecord* symbol, char market,
                                     QLineEdit* edit)
{
    orders::TPriceRequest request;
    if (!edit || !store.TicketPriceRequest(symbol, static_cast<BYTE>(market), 1, &request))
        return std::nullopt;
    // The ticket rule reads the text as it stands (no second edit's texts).
    request.Text = edit->text().toStdString();
    return Answered(orders::CheckTicketPrice(request), edit);
}

std::optional<TPriceCode> DerivativePrice(TBookKeepInterface& store, records::SymbolRecord* symbol, char market,
                                          bool spread, QLineEdit* edit)
{
    orders::TPriceRequest request;
    if (!edit || !store.DerivativePriceRequest(symbol, static_cast<BYTE>(market), spread ? 1 : 0, &request))
        return std::nullopt;
    priceedit::ReadEdits(request, edit);
    return Answered(orders::CheckDerivativePrice(request), edit);
}

std::optional<TPriceCode> ForeignPrice(TBookKeepInterface& store, records::SymbolRecord* contract,
                                       records::ExchangeInfoRecord* exchange, QLineEdit* integer,
                                       QLineEdit* numerator)
{
    orders::TPriceRequest request;
    const bool fractionShown = numerator && !numerator->isHidden();
    if (!integer || !store.ForeignPriceRequest(contract, exchange, fractionShown, &request))
        return std::nullopt;
    priceedit::ReadEdits(request, integer, numerator);
    return Answered(orders::CheckForeignPrice(request), integer, numerator);
}

} // namespace alertprices
