// The side and price of a linked window's request, pressed and written into the panel its symbol
// went to.
#include "modules/tradepad/orderformlinks.h"
#include "modules/tradepad/shared/optiontab.h"

#include "modules/tradepad/coderow.h"
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/ordersetupflags.h"
#include "modules/tradepad/shared/ordercompose.h"
#include "platform/ui/form.h"
#include "modules/tradepad/shared/stocktab.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/linkmessages.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "modules/tradepad/shared/futurestab.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

// Binds a linked window's request to this form as a set of callbacks, through which the shared
// side and price code reaches the form. PutRequestSymbol fills the panel from the quote,
// TakeLinkedSide passes the side to the tab of the symbol's market, and ReportLinkedRequest traces
// the outcome. Each callback captures this and reads the form when it is called, so account,
// symbol and set-up are those of that moment, and the links must not be used after this object is
// gone.
orderpanels::TLinkedSidePriceLinks TOrderFormLinks::SidePriceLinks()
{
    return {
        .Symbol = [this] { return form_.CurrentQuoteSymbol; },
        .BookKeep =
            [this] {
                form_.EnsureBookKeep();
                return form_.BookKeepLink.get();
            },
        .AccountChosen = [this] { return form_.ComboBox1->ItemCount() != 0 && form_.ComboBox1->ItemIndex() >= 0; },
        .ReverseSide = [this] { return form_.OrderSetup.BSConvertSwap; },
        .TakeSide = [this](records::TQuoteSymbolRecord* symbol, std::int16_t side,
                           char session) { return TakeLinkedSide(symbol, side, session); },
        .PriceWord = [this] { return form_.LanguageText(3373); },
        .TakeSymbol = [this](const records::TSymbolKey& key, records::TQuoteSymbolRecord* quote, TSyncOrderHint& block,
                             std::string_view text) { return PutRequestSymbol(key, quote, block, text); },
        .Applied = {},
        .Report = [this](const records::TSymbolKey& key, records::TQuoteSymbolRecord* quote, bool applied,
                         const TSyncOrderHint& block) { ReportLinkedRequest(key, quote, applied, block); },
    };
}

// The tab of the symbol's market takes the side and says where the price goes.
orderpanels::TProductTab::TLinkedPriceEntry TOrderFormLinks::TakeLinkedSide(records::TQuoteSymbolRecord* record,
                                                                            std::int16_t side, char session)
{
    TOptSym symbol(record);
    const records::TSymbolKey key = symbol.GetKey();
    const std::uint16_t sub = key.sexc;
    // Decides between the two foreign tabs below and also goes to the tab as part of the
    // contract's identity.
    const std::string strike = symbol.GetStrikeText().bytes;
    orderpanels::TProductTab* tab = nullptr;
    // The order of the tests matters: 12/3 has to meet the option test before the futures test,
    // which accepts market 12 with whatever sub-exchange is left. Market 2 is listed by
    // sub-exchange and is kept out of the foreign branch, so 2/5 reaches the futures tab while 2/4
    // reaches none.
    if (key.exc == 1 && sub == 4)
        tab = form_.EmergingTab();
    else if (key.exc == 1)
        tab = form_.FStockTab.get();
    else if ((key.exc == 2 || key.exc == 12) && sub == 3)
        tab = form_.FOptionTab.get();
    else if ((key.exc == 2 && (sub == 2 || sub == 5 || sub == 6 || sub == 7)) || key.exc == 12)
        tab = form_.FFuturesTab.get();
    else if (key.exc != 0 && key.exc != 2)
        tab = strike.empty() ? static_cast<orderpanels::TProductTab*>(form_.FForeignFuturesTab.get())
                             : form_.ForeignOptionTab();
    // Market 0 and the unlisted sub-exchanges of market 2 end here: no side is pressed and the
    // caller gets an empty price entry.
    if (!tab)
        return {};
    return tab->ApplyLinkedSide(side, session, key, strike);
}
