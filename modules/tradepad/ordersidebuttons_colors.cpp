// The side colours' texts and boxes of the order form and the default order price of a side.
#include "modules/tradepad/ordersidebuttons.h"

#include "modules/tradepad/coderow.h"
#include "platform/ui/form.h"
#include "modules/tradepad/ordersymbolresolver.h"
#include "modules/tradepad/shared/ordercolors.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/orderconfig.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/quotes/tickbeat.h"
#include "common/records/orderrecords.h"
#include "platform/core/sysutils.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/messagebox.h"

#include <QtWidgets/QLineEdit>

#include <cstdio>
#include <limits>

namespace {

// Default-price kinds of the order set-up.
constexpr int kLastPrice = 14;
constexpr int kBidPrice = 18;
constexpr int kAskPrice = 19;

std::string FormatPrice(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace

TOrderSideButtons::TOrderSideButtons(TOrderSideButtonLinks links)
    : ordercolors::TSideColors(
          links.OrderConfig,
          [this](TText text) {
              const TOrderSideButtonLinks& form = form_;
              switch (text) {
              case TText::SideUndefined:
                  return form.LanguageText(30205);
              case TText::LegSideWrong:
                  return form.LanguageText(30206);
              case TText::Caption:
                  return form.LanguageText(3078);
              case TText::Buy:
                  return form.LanguageText(3638);
              case TText::Sell:
                  return form.LanguageText(30179);
              }
              return std::string();
          },
          [this](const std::string& text, const std::string& caption) {
              form_.ShowOrderBox(text, caption, MB_OK, false);
          }),
      Colors(links.Window, links.OrderConfig, links.BookKeepLink, [this] { return ColorControls(form_); }),
      form_(std::move(links))
{
}

std::string TOrderSideButtons::GetDefaultOrderPrice(records::SymbolRecord* symbol, char side)
{
    if (!symbol)
        return std::string();
    form_.EnsureBookKeep();
    const std::string setting =
        form_.BookKeepLink ? form_.BookKeepLink->GetOrderSetupValues(2, std::string(1, side).c_str()) : "";
    const int kind = StrToIntDef(Trim(setting), 0);
    const TOrdSym orderSymbol(symbol);
    records::TQuoteSymbolRecord* quote = pricelink::FindSymbol ? pricelink::FindSymbol(&symbol->Key) : nullptr;
    TSymbol quoteSymbol(quote);
    // A bid or ask without a quote has no value: a pressed side never carries a price of 0.
    double value = std::numeric_limits<double>::quiet_NaN();
    if (kind == kLastPrice)
        value = quote ? quoteSymbol.GetValue(fields::LAST) : orderSymbol.GetLastPrice();
    else if (kind == kBidPrice && quote)
        value = quoteSymbol.GetValue(fields::BID);
    else if (kind == kAskPrice && quote)
        value = quoteSymbol.GetValue(fields::ASK);
    if (std::isnan(value))
        return std::string();
    if (quote)
        return FormatPrice(value, quoteSymbol.GetDecimalPoint());
    records::TTickBeatEntry* entry = brokerlink::FindTickBeat
        ? brokerlink::FindTickBeat(static_cast<std::int16_t>(symbol->Key.exc), orderSymbol.GetTickTableId(),
                                   static_cast<std::int32_t>(orderSymbol.GetPriceDate()))
        : nullptr;
    if (!entry)
        return std::string();
    return FormatPrice(value, TTickBeat(entry).GetDecimalPoint());
}

void TOrderSideButtons::SpeedButton2Click(TComponent* sender)
{
    if (sender)
        form_.FSymbolResolver->ShowPriceTable(sender->Tag(), true, false);
}
