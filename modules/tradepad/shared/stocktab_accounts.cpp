// What the order form's accounts ask of the stock tab: the symbol box's order symbol, forgotten
// with the order link's records, and a typed code looked up again once the link is back.
#include "modules/tradepad/shared/stocktab.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/records/orderrecords.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"

#include <cstdint>
#include <cstring>
#include <string>

namespace orderpanels {

records::SymbolRecord* TStockTab::ChosenStockSymbol() const
{
    return reinterpret_cast<records::SymbolRecord*>(Controls().Symbol->Tag());
}

void TStockTab::ForgetStockSymbol()
{
    Controls().Symbol->SetTag(0);
}

void TStockTab::LookUpTypedSymbolAgain()
{
    TComboBox* box = Controls().Symbol;
    const std::string typed = Trim(box->Text());
    if (typed.empty() || box->Tag() != 0 || !bookkeep::GetExchangeByTran || !brokerlink::FindOrderSymbol)
        return;
    const std::string code = plat::Utf8ToCp950(typed.substr(0, typed.find(' ')));
    std::int16_t exchange = 1, subExchange = -1;
    bookkeep::GetExchangeByTran('C', &exchange, &subExchange, 0);
    records::TSymbolKey key{};
    key.exc = static_cast<std::uint16_t>(exchange);
    key.sexc = static_cast<std::uint16_t>(subExchange);
    if (code.size() < sizeof key.sno) {
        std::memcpy(key.sno, code.data(), code.size());
        std::string resolved;
        if (brokerlink::FindOrderSymbol(&key))
            ResolveStockSymbol(box, 'C', resolved);
    }
}

} // namespace orderpanels
