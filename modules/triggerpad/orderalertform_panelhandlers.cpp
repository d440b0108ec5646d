// The alert-order form's panel handlers: the stock symbol entry and its recent list, the
// condition combo's drawing, the side colours, the default order price of a side, the option
// product, strike and price handlers, the foreign-futures order type and product handlers, the
// reference-price button of the stock panel and the symbol picker.
#include "modules/triggerpad/orderalertform.h"

#include "modules/tradepad/shared/ordercolors.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/contracts/orderconfig.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/quotes/tickbeat.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtGui/QFontInfo>
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr char kMessageCaption[] = "下單訊息";
constexpr char kSideUndefined[] = "買賣別未定義！";
constexpr char kLegSideError[] = "買賣別錯誤！";

// Default-price sources of the order set-up (category 2).
constexpr int kSourceLast = 14;
constexpr int kSourceBid = 18;
constexpr int kSourceAsk = 19;

// The quote symbol of a key; the quote store may file it without the order link's sub-kind.
records::TQuoteSymbolRecord* FindQuote(const records::TSymbolKey& key)
{
    if (!pricelink::FindSymbol)
        return nullptr;
    if (records::TQuoteSymbolRecord* quote = pricelink::FindSymbol(&key))
        return quote;
    records::TSymbolKey any = key;
    any.sexc = 0xFFFF;
    return key.sexc != 0xFFFF ? pricelink::FindSymbol(&any) : nullptr;
}

} // namespace

// ---- mechanical handlers ----


// ---- drawing of the condition combo ----

// ---- the stock symbol entry ----

// ---- side colours and the leg side check ----

// ---- the default price of a side ----

std::string TOrderAlertForm::GetDefaultOrderPrice(records::SymbolRecord* symbol, char side)
{
    if (!symbol)
        return std::string();
    EnsureBookKeep();
    const int source = static_cast<int>(StrToIntDef(Trim(BookKeepLink->GetOrderSetupValues(2, std::string(1, side).c_str())), 0));
    // The quote store keeps market-16 symbols under their code with "2" in front.
    records::TSymbolKey key = symbol->Key;
    if (key.exc == 16) {
        const std::string code = "2" + records::FieldString(symbol->Key.sno);
        if (code.size() >= sizeof key.sno)
            return std::string();
        records::PutField(key.sno, code.c_str());
    }
    records::TQuoteSymbolRecord* quote = FindQuote(key);
    TSymbol quoteSymbol(quote);
    const TOrdSym orderSymbol(symbol);
    double value = 0;
    switch (source) {
    case kSourceLast:
        value = quote ? quoteSymbol.GetValue(fields::LAST) : orderSymbol.GetLastPrice();
        break;
    case kSourceBid:
        value = quote ? quoteSymbol.GetValue(fields::BID) : 0;
        break;
    case kSourceAsk:
        value = quote ? quoteSymbol.GetValue(fields::ASK) : 0;
        break;
    default:
        break;
    }
    // NaN (no value) is not above 0 either.
    if (!(value > 0))
        return std::string();
    int decimals = 0;
    if (quote) {
        decimals = quoteSymbol.GetDecimalPoint();
    } else {
        records::TTickBeatEntry* entry =
            brokerlink::FindTickBeat ? brokerlink::FindTickBeat(static_cast<std::int16_t>(symbol->Key.exc),
                                                                orderSymbol.GetTickTableId(),
                                                                static_cast<std::int32_t>(orderSymbol.GetPriceDate()))
                                     : nullptr;
        if (!entry)
            return std::string();
        decimals = TTickBeat(entry).GetDecimalPoint();
    }
    return Format("%.*f", decimals, value);
}

// ---- option product, strike and price ----

// ---- foreign futures order type and product ----
