/*
 * Takes a picked tab through its checks, the switch of panels and the choice of exchange record.
 * PageControl1Change filters the pick and hands it to PageControl1ChangeEx, which activates the
 * account tab, shows the panel and then applies the defaults. ShowPagePanel ends in
 * UpdateCurrentExchange, so a blocked tab or one without a panel leaves the kept exchange record
 * alone. The window owns the current panel, which is both read and replaced here.
 */
#include "modules/tradepad/shared/tabpages.h"

#include "common/bindings/orderinterface.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/ui/panel.h"

#include <utility>

namespace orderpanels {

TTabPagesStyle AlertFormTabPagesStyle()
{
    TTabPagesStyle style;
    style.RepaintShownPanel = false;
    return style;
}

TTabPages::TTabPages(TTabPagesLinks links, TTabPagesStyle style)
    : links_(std::move(links)), style_(std::move(style)) { }

void TTabPages::PageControl1Change(TComponent*)
{
    // Putting the old page back can bring the tab control's change here again; the flag stops that
    // from being taken for a new pick.
    if (restoring_)
        return;
    if (links_.Picked)
        links_.Picked();
    // Off line the tab control has switched its page already; nothing else follows.
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return;
    const int tab = links_.ActiveTab();
    if (links_.Refused && links_.Refused(tab)) {
        if (TTabSheetes* previous = links_.Previous ? links_.Previous() : nullptr) {
            restoring_ = true;
            links_.Pages->SetActivePage(previous);
            restoring_ = false;
        }
        return;
    }
    // The step runs before the panels switch and returns what must run after it, still ahead of
    // Switched.
    const std::function<void()> after = links_.Switching ? links_.Switching(tab) : nullptr;
    PageControl1ChangeEx(links_.Pages);
    if (after)
        after();
    if (links_.Switched)
        links_.Switched(tab);
}

void TTabPages::PageControl1ChangeEx(TComponent*)
{
    std::int32_t* depth = links_.ChangeDepth ? links_.ChangeDepth() : nullptr;
    const std::int32_t before = depth ? *depth : 0;
    if (depth)
        ++*depth;
    links_.ActivateAccountTab();
    ShowPagePanel();
    links_.ApplyDefaults();
    // The saved value is put back instead of counting down, so a step that altered the counter
    // cannot leave it off.
    if (depth)
        *depth = before;
}

void TTabPages::ShowPagePanel()
{
    if (links_.Blocked && links_.Blocked())
        return;
    TPanel* const previous = links_.CurrentPanel;
    for (QWidget* hidden : links_.Hidden())
        if (hidden)
            hidden->setVisible(false);
    TPanel* const panel = links_.ShowTab(links_.ActiveTab());
    if (!panel)
        return;

    if (previous && previous != panel)
        previous->SetEnabled(false);
    panel->SetEnabled(true);
    panel->raise();
    // With Panel3 shown at left 4 and width 60 the panel starts at 64; with Panel3 hidden it takes
    // over left 4.
    panel->SetLeft(links_.Panel3->Visible() ? links_.Panel3->Left() + links_.Panel3->Width() : links_.Panel3->Left());
    links_.CurrentPanel = panel;
    if (style_.RepaintShownPanel || panel != previous)
        panel->Repaint();
    links_.PlaceButtons(panel);
    links_.OrderRow->SetEnabled(true);
    UpdateCurrentExchange();
}

void TTabPages::UpdateCurrentExchange()
{
    const int tab = links_.ActiveTab();
    const char letter = links_.MarketLetter(tab);
    records::SymbolRecord* contract = links_.TabContract ? links_.TabContract(tab) : nullptr;
    records::ExchangeInfoRecord* exchange = links_.Exchange(letter, contract);
    // The 'L' record replaces the tab's own only when there is one; otherwise the first answer
    // stands, even if null.
    if (tab == 6 && style_.IntradayOddLotAfterSession && style_.IntradayOddLotAfterSession() &&
        (!exchange || exchange->SessionState != 1))
        if (records::ExchangeInfoRecord* intraday = links_.Exchange('L', contract))
            exchange = intraday;
    links_.KeepExchange(contract, exchange);
}

} // namespace orderpanels
