// The simple option panel's four side buttons, and an option strategy another window sends: one
// leg fills the simple panel, two legs the complex panel.
#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertmessages.h"
#include "modules/triggerpad/alertaccounts.h"
#include "modules/tradepad/shared/optionlegs.h"
#include "modules/tradepad/shared/ordercolors.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/forms/bitbtncolorhook.h"
#include "common/options/optstrategy.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"

#include <cstdlib>
#include <string>

namespace {

constexpr int kOptionPage = 3;
constexpr int kFuturesMarket = 2;
// The side buttons' hooks follow the stock and futures pairs in the form's hook array.
constexpr std::size_t kFirstOptionHook = 4;
constexpr char kStrategyCaption[] = "下單訊息 - 無法帶價下單";
constexpr char kNoFuturesAccount[] = "無期貨交易帳號";
constexpr char kNoComplexOrders[] = "無提供選擇權複式交易方式";

// An unset link function counts as off line, so SpeedButton16Click does nothing until brokerlink
// is bound.
bool OnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

// Selects the entry equal to text and tells whether there was one. An empty text counts as not
// found, and a miss leaves the old selection standing, which is why the callers below stop on
// false.
bool SelectText(TComboBox* combo, const std::string& text)
{
    const int index = text.empty() ? -1 : combo->IndexOf(text);
    if (index >= 0)
        combo->SetItemIndex(index);
    return index >= 0;
}

// The first product whose code starts with the leg code's first three characters.
int ProductOfLeg(TComboBox* products, const std::string& legCode)
{
    // A code under three characters cannot identify a product, so it is refused before the search.
    if (legCode.size() < 3)
        return -1;
    for (int i = 0; i < products->ItemCount(); ++i) {
        const auto* product = static_cast<const records::ProductRecord*>(products->ItemObject(i));
        if (!product)
            continue;
        const std::string code = records::FieldString(product->Key.sno);
        // Only the first three characters count: a leg code "ABC123" matches a product "ABC" and
        // also "ABCD", whichever stands first in the list.
        if (code.size() >= 3 && code.compare(0, 3, legCode, 0, 3) == 0)
            return i;
    }
    return -1;
}

} // namespace

// Shared work of all four side buttons. With a sender, its Tag becomes the new OptionSide; with a
// null sender the current side is kept and only the colours, price table and default price are
// brought up to date.
void TOrderAlertForm::SpeedButton16Click(TComponent* sender)
{
    if (!OnLine() || ComboBox200->ItemIndex() < 0)
        return;
    if (sender) {
        OptionSide = static_cast<int>(sender->Tag());
        // Exactly one of the four buttons carries the selected face: for side 2 the hook at 4 + 2
        // = 6 gets it, and 4, 5 and 7 return to the plain button colour. A hook that was not
        // created is skipped.
        for (std::size_t i = 0; i < 4; ++i)
            if (CBITBTNCOLORHOOK* hook = SideButtonHooks[kFirstOptionHook + i].get())
                hook->SetColor(static_cast<int>(i) == OptionSide ? ordercolors::SelectedSideFace : clBtnFace);
    }
    const bool optionsTab = PageControl1->ActivePageIndex() == kOptionPage;
    // The simple panel and the order panels around it must share one side colour; with the complex
    // radio button checked, PaintComplexPanels chooses the colours instead.
    const auto paint = [this] {
        if (RadioButtonSimple->Checked()) {
            const TColor color = GetSideColor(OptionSide, true);
            PanelOption->SetColor(color);
            PaintOrderPanels(color);
            PanelOption->Invalidate();
            PageControl1->update();
        } else {
            PaintComplexPanels();
        }
    };
    // First call without a click while no side is set: side 0 becomes the start value and is
    // painted, but neither the price table nor the price edit is touched.
    if (!sender && OptionSide == -1) {
        OptionSide = 0;
        if (optionsTab)
            paint();
        return;
    }
    if (optionsTab)
        paint();
    // The price table and the default price need a product and a strike, so with either list empty
    // a click changes only the side and its colours.
    if (ComboBox200->ItemCount() > 0 && ComboBox213->ItemCount() > 0) {
        ShowPriceTable(static_cast<int>(SBtnRefPriceO->Tag()), false, false);
        // Sides 0 and 1 are the buying ones, 2 and 3 the selling ones; side 2, for example, asks
        // for the default price under 'S'.
        const char side = OptionSide == 0 || OptionSide == 1 ? 'B' : 'S';
        // A price already typed stays.
        if (Edit202->Text().empty())
            Edit202->SetText(
                GetDefaultOrderPrice(reinterpret_cast<records::SymbolRecord*>(ComboBox200->Tag()), side));
    }
}

void TOrderAlertForm::RefreshOptionStrikes(TComponent* sender, int refresh)
{
    // The side is handled first, whatever refresh is. The early returns inside that call do not
    // end this method: only refresh and the product count decide whether the strikes are filled
    // again.
    SpeedButton16Click(sender);
    if (refresh != 1 || ComboBox200->ItemCount() == 0)
        return;
    auto* product = ComboBox200->ItemIndex() >= 0 ? static_cast<records::ProductRecord*>(ComboBox200->SelectedObject())
                                                  : nullptr;
    // The month travels as a number: "202407" becomes 202407, and a text without leading digits
    // becomes 0. With no product selected, a null product is passed on.
    FillOptionStrikes(product, std::atoi(ComboBox212->Text().c_str()), ComboBox213);
    FillOptionConditions(sender);
    FMessages->NotifyOwnerCaption(3);
}

// Unlike the first side button, this one and the next two also refill the strike list and the
// conditions after setting the side.
void TOrderAlertForm::SpeedButton17Click(TComponent* sender)
{
    RefreshOptionStrikes(sender, 1);
}

void TOrderAlertForm::SpeedButton18Click(TComponent* sender)
{
    RefreshOptionStrikes(sender, 1);
}

void TOrderAlertForm::SpeedButton19Click(TComponent* sender)
{
    RefreshOptionStrikes(sender, 1);
}

// Works in a fixed order: check the request, choose a futures account, switch page and panel, fill
// the panel, then lay the panels out. The returns after the page switch leave the new page showing
// with its fields unfilled.
void TOrderAlertForm::ApplyOptionStrategy(void* strategy)
{
    // The request and the strategy belong to the sending window: only the fields named here are
    // read, and a strategy whose numbers are outside the tables changes nothing.
    const auto* request = static_cast<const TLinkedOptionStrategy*>(strategy);
    if (!request || !request->Strategy)
        return;
    TStrategyTemplate* legs = request->Strategy->GetTemplate();
    if (!legs)
        return;
    const int count = legs->LegCount;
    const int type = request->Strategy->StrategyType();
    const int kind = request->Strategy->Family();
    // One or two legs are accepted, each with its record, and a type from 1 to kNameCount - 1,
    // because it later serves as an index for GetName. The family range 1 to 5 matters only for
    // two legs; a single leg never uses it.
    if (count < 1 || count > 2 || !legs->Leg1Record || (count == 2 && !legs->Leg2Record) || type < 1 ||
        type >= TOptStrategy::kNameCount || (count == 2 && (kind < 1 || kind > 5)))
        return;
    int account = -1;
    // Two legs need the complex panel, so they are refused while its radio button is hidden. The
    // message depends on whether a futures account exists; when GetErrMsgStatus answers true, the
    // refusal is silent.
    if (count >= 2 && !RadioButtonComplex->Visible()) {
        if (BookKeepLink && BookKeepLink->GetErrMsgStatus())
            return;
        ShowOrderMessage(FAccounts->FindAccountForExchange(kFuturesMarket, account) ? kNoComplexOrders : kNoFuturesAccount,
                         kStrategyCaption);
        return;
    }
    // When GetErrMsgStatus answers true, the account combo is left as it is and this search is
    // skipped; the search repeated in each branch below then becomes the first one.
    if (!(BookKeepLink && BookKeepLink->GetErrMsgStatus())) {
        if (!FAccounts->FindAccountForExchange(kFuturesMarket, account)) {
            ShowOrderMessage(kNoFuturesAccount, kStrategyCaption);
            return;
        }
        ComboBoxAccount->SetItemIndex(account);
        FAccounts->ComboBoxAccountChangeEx(ComboBoxAccount);
    }
    // Notes which panel is in use before anything is hidden; read later, the answer would be
    // wrong. If several are enabled and visible, the last in this list wins.
    TPanel* remembered = nullptr;
    for (TPanel* panel : {PanelStock, PanelFutureA, PanelFutureB, PanelOption, PanelOptComplex, PanelIntFut})
        if (panel->isEnabled() && panel->Visible())
            remembered = panel;
    // The page has to change before the side buttons are run, since SpeedButton16Click paints only
    // while the option page is active.
    PageControl1->SetActivePageIndex(kOptionPage);
    // Hiding the simple panel here lets the one-leg branch find it not visible and run its whole
    // set-up, even if it was on display a moment ago.
    PanelOption->SetVisible(false);
    PanelStock->SetVisible(false);
    FAccounts->ActivateAccountTab(TabSheet3);
    TPanel* target = nullptr;
    if (count == 1) {
        if (!FAccounts->FindAccountForExchange(kFuturesMarket, account)) {
            ShowOrderMessage(kNoFuturesAccount, kStrategyCaption);
            return;
        }
        target = PanelOption;
        PanelOptComplex->SetVisible(false);
        if (!PanelOption->Visible()) {
            PanelOption->raise();
            PanelOption->SetColor(GetSideColor(OptionSide, true));
            PanelOption->SetVisible(true);
            PaintOrderPanels(PanelOption->Color());
            PanelOption->Invalidate();
            PageControl1->update();
            TBitBtn* const sides[] = {SpeedButton16, SpeedButton17, SpeedButton18, SpeedButton19};
            // Repeats what a click on the current side's button would do: the first button does
            // not refill the strikes, the other three do. With OptionSide at -1 no button is run.
            if (OptionSide >= 0 && OptionSide < 4)
                RefreshOptionStrikes(sides[OptionSide], OptionSide == 0 ? 0 : 1);
            ComboBox200Change(ComboBox200);
            RadioButtonSimple->SetChecked(true);
            UpdateCurrentExchange();
        }
    } else {
        if (!FAccounts->FindAccountForExchange(kFuturesMarket, account)) {
            ShowOrderMessage(kNoFuturesAccount, kStrategyCaption);
            return;
        }
        target = PanelOptComplex;
        if (FutPanel)
            FutPanel->SetVisible(false);
        // The complex panel was not hidden above, so one already on display keeps its state and
        // only receives the new strategy.
        if (!PanelOptComplex->Visible()) {
            PanelButton->SetColor(PanelOptComplex->Color());
            PanelOptComplex->raise();
            PanelOptComplex->SetVisible(true);
            RadioButtonComplex->SetChecked(true);
            UpdateCurrentExchange();
        }
    }
    // Both fillers rely on the checks above for non-null legs, and neither reports back: when a
    // product, month or strike is not found they stop, and the layout below still runs.
    if (count == 1)
        ApplySingleLegStrategy(*request);
    else
        ApplyComplexStrategy(*request);
    Panel3->SetVisible(true);
    Panel3->raise();
    // The layout changes only when another panel takes over. The old one is disabled, so the
    // search for the remembered panel will not pick it next time.
    if (target != remembered) {
        if (remembered)
            remembered->SetEnabled(false);
        target->SetEnabled(true);
        target->move(Panel3->x() + Panel3->width(), target->y());
        // The button panel takes the width left over. With PanelOrder 900, Panel3 100, Panel5 200
        // and target 400 wide, rest is 200; a negative rest is raised to 0 before the resize.
        const int rest = PanelOrder->width() == Panel5->width()
                             ? width() - target->width()
                             : PanelOrder->width() - Panel3->width() - Panel5->width() - target->width();
        PanelButton->resize(std::max(rest, 0), PanelButton->height());
        PanelOrder->SetEnabled(true);
        target->raise();
        PanelButton->move(target->x() + target->width(), PanelButton->y());
        target->Invalidate();
    }
}

void TOrderAlertForm::ApplySingleLegStrategy(const TLinkedOptionStrategy& request)
{
    TStrategyTemplate* legs = request.Strategy->GetTemplate();
    const optionlegs::LegText leg = optionlegs::ReadLeg(legs->Leg1Record);
    // The quantity goes in before any lookup, so it is set even when the product or month is
    // missing from the lists.
    Edit201->SetText(std::to_string(request.Quantity));
    const bool buy = legs->Leg1Side == kLegBuy;
    const bool call = legs->Leg1CallPut == kLegCall;
    TBitBtn* button = buy ? (call ? SpeedButton16 : SpeedButton17) : (call ? SpeedButton18 : SpeedButton19);
    // Refresh 0 sets side and colours without filling strikes for the old product; the product and
    // month handlers called below follow once the leg's own product is selected.
    RefreshOptionStrikes(button, 0);
    // Set again because SpeedButton16Click returns before reading the Tag when off line or when no
    // product is selected.
    OptionSide = static_cast<int>(button->Tag());
    const int product = ProductOfLeg(ComboBox200, leg.code);
    if (product < 0)
        return;
    ComboBox200->SetItemIndex(product);
    // The month is looked up only after this handler has refilled the month list for the new
    // product; the strike likewise waits for the month handler.
    ComboBox200Change(ComboBox200);
    if (!SelectText(ComboBox212, leg.month))
        return;
    ComboBox212Change(ComboBox212);
    if (!SelectText(ComboBox213, leg.strike))
        return;
    // Written last, so the strategy's price replaces any default price that the side button put
    // into the edit.
    Edit202->SetText(optionlegs::StrategyPriceText(request.Price, legs->Leg1Record, false));
}

void TOrderAlertForm::ApplyComplexStrategy(const TLinkedOptionStrategy& request)
{
    if (!ComplexPanel)
        return;
    TOptStrategy* strategy = request.Strategy;
    TStrategyTemplate* legs = strategy->GetTemplate();
    const int kind = strategy->Family();
    const int number = strategy->StrategyType();
    const optionlegs::LegText first = optionlegs::ReadLeg(legs->Leg1Record);
    const optionlegs::LegText second = optionlegs::ReadLeg(legs->Leg2Record);
    // Families 3 and 4 are told apart by the strikes and not by the family number: equal strikes
    // give sub-name 3, different ones 4. The other families keep their own number.
    const int subName = kind == 3 || kind == 4 ? (first.strike == second.strike ? 3 : 4) : kind;
    if (!SelectText(ComboBox501, strategy->GetSubName(subName)))
        return;
    // Each handler must run before the next lookup, as the strategy name is searched in the list
    // that stands after the kind has been applied.
    ComplexPanel->KindChanged(nullptr);
    if (!SelectText(ComboBox504, strategy->GetName(number)))
        return;
    ComplexPanel->StrategyChanged(nullptr);
    const int product = ProductOfLeg(ComboBox500, first.code);
    if (product < 0)
        return;
    ComboBox500->SetItemIndex(product);
    ComboBox500ChangeEx2(nullptr);
    // Buy is entry 0 and sell entry 1; in a list with a single entry the minimum keeps the index
    // at 0.
    if (ComboBox511->ItemCount() > 0)
        ComboBox511->SetItemIndex(legs->Leg1Side == kLegBuy ? 0 : std::min(1, ComboBox511->ItemCount() - 1));
    if (ComboBox521->ItemCount() > 0)
        ComboBox521->SetItemIndex(legs->Leg2Side == kLegBuy ? 0 : std::min(1, ComboBox521->ItemCount() - 1));
    if (!SelectText(ComboBox512, first.month))
        return;
    ComboBox512->SetTag(0);
    ComplexLegLists->MonthChanged(ComboBox512);
    // A hidden second month or strike combo is not part of the chosen strategy, so a missing match
    // there does not stop the filling.
    if (ComboBox522->Visible() && !SelectText(ComboBox522, second.month))
        return;
    // The order of the strikes depends on the strategy. The leading leg is selected and reported
    // to StrikeChanged first, and the other leg is then looked up in the list as that call leaves
    // it. Here the first leg leads, below the second.
    if (kind == 4 || (kind == 1 && (number == 9 || number == 10))) {
        if (!SelectText(ComboBox513, first.strike))
            return;
        ComplexLegLists->StrikeChanged(ComboBox513);
        if (ComboBox523->Visible() && !SelectText(ComboBox523, second.strike))
            return;
    } else {
        if (ComboBox523->Visible() && !SelectText(ComboBox523, second.strike))
            return;
        ComplexLegLists->StrikeChanged(ComboBox523);
        if (!SelectText(ComboBox513, first.strike))
            return;
    }
    if (ComboBox514->ItemCount() > 0)
        ComboBox514->SetItemIndex(legs->Leg1CallPut == kLegCall ? 0 : std::min(1, ComboBox514->ItemCount() - 1));
    if (ComboBox524->ItemCount() > 0)
        ComboBox524->SetItemIndex(legs->Leg2CallPut == kLegCall ? 0 : std::min(1, ComboBox524->ItemCount() - 1));
    Edit501->SetText(std::to_string(request.Quantity));
    // The price text is cut to at most 19 characters; a shorter one passes unchanged.
    Edit502->SetText(optionlegs::StrategyPriceText(request.Price, legs->Leg1Record, true).substr(0, 19));
}
