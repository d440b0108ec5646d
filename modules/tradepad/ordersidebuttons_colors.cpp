// The side colours' texts and boxes of the order form, the controls its colour loading repaints, the
// default order price's look-up, the range-market button's steps and the reference-price button.
#include "modules/tradepad/ordersidebuttons.h"

#include "modules/tradepad/coderow.h"
#include "platform/ui/form.h"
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
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"

#include <QtWidgets/QLineEdit>

#include <cstdio>
#include <limits>

// Connects the shared side colours, default price and range-market button to the order form by
// handing each a set of callbacks, and sends the reference-price button to the form's price table.
// The callbacks read form_, which is declared last and so is built after the bases and Colors;
// none of them may run during construction. For the same reason the bases and Colors take what
// they need from links before it is moved into form_.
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
              // Reached only by a value outside the listed texts; it yields an empty string.
              return std::string();
          },
          [this](const std::string& text, const std::string& caption) {
              form_.ShowOrderBox(text, caption, MB_OK, false);
          }),
      orderpanels::TDefaultOrderPrice(
          [this] {
              // Must come before the pointer is read, so that a link set up by this call is the
              // one returned.
              form_.EnsureBookKeep();
              return form_.BookKeepLink.get();
          },
          [](const records::SymbolRecord& symbol, records::TQuoteSymbolRecord*& quote) {
              // The look-up goes by the symbol's own key. If the quote link's function is not set,
              // the quote becomes null and the callback still returns true.
              quote = pricelink::FindSymbol ? pricelink::FindSymbol(&symbol.Key) : nullptr;
              return true;
          },
          {}),
      orderpanels::TMarketToLimitButton({[this] { return form_.ActivePageNumber(); },
                                         [this](int tab, const char* word) { return PutMarketWord(tab, word); },
                                         [this](int tab) {
                                             // The same sequence as in BtnOrderFastClick: order
                                             // first, then the focus.
                                             form_.BtnOrderClick(form_.BtnOrder);
                                             FocusPriceBox(tab);
                                         }}),
      Colors(links.Window, links.OrderConfig, links.BookKeepLink, [this] { return form_.RepaintedControls(); }),
      form_(std::move(links))
{
}

void TOrderSideButtons::SpeedButton2Click(TComponent* sender)
{
    // The sender's Tag selects the panel kind, so a call without a sender does nothing. The table
    // is asked to show, without pick-up.
    if (sender)
        form_.ShowPriceTable(sender->Tag(), true, false);
}
