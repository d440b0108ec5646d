// The panel services that the order road, the window messages and the account notices call.
// Each does the least its callers rely on; the panels' own groups fill them in.
#include "modules/tradepad/accountform.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/orders/orderform.h"
#include "common/records/orderrecords.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"

#include <cstring>

bool TTAccountForm::CheckPublicOfferingPrice(TOrderForm* ticket, records::SymbolRecord** orderSymbol)
{
    // The order symbol of the ticket, handed out for a scale order; an initial public offering
    // refuses a zero offset.
    if (orderSymbol)
        *orderSymbol = nullptr;
    if (!ticket || !brokerlink::FindOrderSymbol || ticket->Symbol.size() >= sizeof(records::TSymbolKey::sno))
        return true;
    records::TSymbolKey key{};
    key.exc = static_cast<std::uint16_t>(ticket->Exchange);
    key.sexc = static_cast<std::uint16_t>(ticket->SubExchange);
    std::memcpy(key.sno, ticket->Symbol.c_str(), ticket->Symbol.size());
    records::SymbolRecord* symbol = brokerlink::FindOrderSymbol(&key);
    if (orderSymbol)
        *orderSymbol = symbol;
    EnsureBookKeep();
    if (!symbol || !BookKeepLink || !BookKeepLink->IsInitialPublicOffering(symbol))
        return true;
    // An offering's price is an offset from its reference: none at all is no price.
    const std::string price = ticket->Price.bytes;
    if (price != "+0" && price != "-0")
        return true;
    ShowOrderBox(LanguageText(175), LanguageText(31170), MB_OK | MB_ICONWARNING, false);
    return false;
}

// The stock order condition is read when the order is built; a choice changes nothing else.
// The defaults and the order steps call this after setting the box, so it stays bound.
void TTAccountForm::ComboBox005Change(TComponent*) { }

