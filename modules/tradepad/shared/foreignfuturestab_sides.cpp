// What the order form's side buttons and condition bar ask of the foreign futures tab: the market
// word of its order type, the price entries and focus, and the contract its caption names.
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/shared/marketwordbutton.h"

#include "common/orders/orderexch.h"
#include "platform/core/sysutils.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

namespace orderpanels {

const char* TForeignFuturesTab::MarketWordOfOrderType(const char* marketWord) const
{
    TComboBox* types = form_.ComboBox304;
    if (!ForeignOrderTypes || types->ItemCount() == 0 || types->ItemIndex() < 0)
        return nullptr;
    const auto index = static_cast<std::size_t>(types->ItemIndex());
    if (index >= ForeignOrderTypes->size())
        return nullptr;
    const TTrustType type(static_cast<records::TTrustTypeData*>((*ForeignOrderTypes)[index]));
    return Trim(type.GetModeText().bytes) == "T0" ? RangeMarketWord : marketWord;
}

void TForeignFuturesTab::PutPriceText(const char* text)
{
    if (form_.Edit303)
        form_.Edit303->SetText(text);
}

void TForeignFuturesTab::FocusPriceEntry(bool onlyWhenLive)
{
    TEdit* price = form_.Edit303;
    if (price && (!onlyWhenLive || (price->isVisible() && price->isEnabled())))
        price->SetFocus();
}

void TForeignFuturesTab::FocusStopPriceEntry()
{
    if (form_.Edit304)
        form_.Edit304->SetFocus();
}

std::string TForeignFuturesTab::ExchangeText() const
{
    return form_.ComboBox300->Text();
}

std::string TForeignFuturesTab::ContractText() const
{
    return form_.ComboBox303->Text();
}

bool TForeignFuturesTab::ResolveContractText(const std::string& text)
{
    std::string code;
    return form_.ResolveComboSymbol(form_.ComboBox303, text, code);
}

records::SymbolRecord* TForeignFuturesTab::ChosenContract() const
{
    return reinterpret_cast<records::SymbolRecord*>(form_.ComboBox303->Tag());
}

} // namespace orderpanels
