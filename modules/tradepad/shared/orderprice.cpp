/*
 * Turns what is typed in a panel's price edit into an order code and price type. Each entry has
 * the order data store fill a request for the symbol, adds the typed text and runs the rule of its
 * kind; Taken then has the edit answer the result and copies code and type out. price is written
 * only on success, so callers test the result first.
 */
#include "modules/tradepad/shared/orderprice.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/forms/priceedit.h"
#include "common/orders/pricerule.h"

#include <QtWidgets/QLineEdit>

namespace orderpanels {

namespace {

bool Taken(const orders::TPriceCheck& check, QLineEdit* edit, TOrderPrice& price, QLineEdit* numerator = nullptr)
{
    if (!priceedit::Answer(check, edit, priceedit::ShowOrderPriceBox, numerator))
        return false;
    price.Code = check.Code;
    price.PriceType = check.PriceType;
    return true;
}

} // namespace

bool TicketPrice(records::SymbolRecord* symbol, char market, bool limitKeywords, QLineEdit* edit, TOrderPrice& price)
{
    orders::TPriceRequest request;
    // The store's entry is a function pointer that may be null, hence the test before the call.
    if (!edit || !bookkeep::TicketPriceRequest ||
        !bookkeep::TicketPriceRequest(symbol, static_cast<BYTE>(market), limitKeywords ? 1 : 0, &request))
        return false;
    // The ticket rule reads the edit's text only (a second edit's texts are the derivatives').
    request.Text = edit->text().toStdString();
    return Taken(orders::CheckTicketPrice(request), edit, price);
}

bool DerivativePrice(records::SymbolRecord* symbol, char market, bool skipChecks, QLineEdit* edit, TOrderPrice& price)
{
    orders::TPriceRequest request;
    if (!edit || !bookkeep::DerivativePriceRequest ||
        !bookkeep::DerivativePriceRequest(symbol, static_cast<BYTE>(market), skipChecks ? 1 : 0, &request))
        return false;
    priceedit::ReadEdits(request, edit);
    return Taken(orders::CheckDerivativePrice(request), edit, price);
}

bool ForeignPrice(records::SymbolRecord* symbol, records::ExchangeInfoRecord* exchange, QLineEdit* integer,
                  QLineEdit* numerator, TOrderPrice& price)
{
    orders::TPriceRequest request;
    // isHidden() is the edit's own state: a numerator edit on a page that is merely not in front
    // still counts as showing.
    if (!integer || !bookkeep::ForeignPriceRequest ||
        !bookkeep::ForeignPriceRequest(symbol, exchange, numerator && !numerator->isHidden(), &request))
        return false;
    priceedit::ReadEdits(request, integer, numerator);
    return Taken(orders::CheckForeignPrice(request), integer, price, numerator);
}

} // namespace orderpanels
