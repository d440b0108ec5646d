/*
 * Puts the range-market word into the price box of tab 2 or 3, then runs the optional follow-up if
 * it was taken.
 */
#include "modules/tradepad/shared/marketwordbutton.h"

#include <utility>

namespace orderpanels {

TMarketToLimitButton::TMarketToLimitButton(TMarketToLimitLinks links) : links_(std::move(links)) { }

void TMarketToLimitButton::BtnMktToLmtClick(TComponent*)
{
    const int tab = links_.ActiveTab();
    if ((tab != 2 && tab != 3) || !links_.PutWord(tab, RangeMarketWord))
        return;
    if (links_.WordPut)
        links_.WordPut(tab);
}

} // namespace orderpanels
