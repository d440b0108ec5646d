#include "modules/triggerpad/alertstockpanel.h"

namespace triggerpad {

namespace {

// Where this form's stock tab differs from the order form's: any session text with "定" is the
// fixed-price one; the market button serves the regular session only; a price word leaves the
// focus where it is; the last price needs a quote; the trade methods are code rows only; each
// glyph takes its neighbour's size (limit up that of last, last that of limit down, limit down
// and market that of limit up).
orderpanels::TStockPanelStyle AlertStyle(const orderpanels::TStockControls& controls)
{
    orderpanels::TStockPanelStyle style;
    style.FixedMark = "定";
    style.MarketRule = orderpanels::TMarketButtonRule::RegularSessionOnly;
    style.FocusAfterLimitWord = false;
    style.FocusOnlyWhenShown = false;
    style.LastNeedsQuote = true;
    style.TradeTypeFromText = false;
    style.GlyphSizeOf = {controls.Last, controls.LimitDown, controls.LimitUp, controls.LimitUp};
    return style;
}

} // namespace

TAlertStockPanel::TAlertStockPanel(const orderpanels::TStockControls& controls)
    : TStockPanel(controls, AlertStyle(controls))
{
}

void TAlertStockPanel::PutLimitUp()
{
    PutLimitWord("漲停");
}

void TAlertStockPanel::PutLimitDown()
{
    PutLimitWord("跌停");
}

} // namespace triggerpad
