// The alert-order form's option tab: the shared tab over this form's controls, its steps and its
// style, the complex panel with its leg lists, and the option strategy another window sends (one
// leg fills the simple panel, two legs the complex panel).
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/triggerpad/alerthints.h"
#include "modules/tradepad/shared/optionpanel.h"
#include "modules/triggerpad/alertsymbols.h"

#include "modules/triggerpad/alertaccounts.h"
#include "modules/triggerpad/alerthints.h"
#include "modules/triggerpad/alertmessages.h"
#include "modules/triggerpad/alertpanels.h"
#include "modules/triggerpad/alertprices.h"
#include "modules/triggerpad/alertsides.h"
#include "modules/triggerpad/alertsymbols.h"
#include "modules/triggerpad/orderalertform.h"
#include "modules/tradepad/shared/complexpanel.h"
#include "modules/tradepad/shared/optionlegs.h"
#include "modules/tradepad/shared/optionpanel.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/productlists.h"
#include "modules/tradepad/shared/quantitycaps.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/forms/bitbtncolorhook.h"
#include "common/options/optstrategy.h"
#include "common/orders/orderconfigcover.h"
#include "common/records/codepagetext.h"
#include "components/controls/pages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <algorithm>
#include <string>

namespace {

// Builds the form's option tab by handing the shared tab a table of callbacks and control
// pointers, then attaches the complex panel and its leg lists in a second step. Nearly all state
// stays on the form: the callbacks reach it through one captured pointer, so the form has to
// outlive the tab. MakeOptionTab comes before MakeComplexOption, which uses the services object
// the first one creates. ApplyOptionStrategy works on the finished tab: it validates the request,
// picks an account, brings up the panel for the leg count, fills it, and lays the panels out
// again.
constexpr int kOptionPage = 3;
// Passed to FindAccountForExchange for one-leg and two-leg strategies alike; a failed lookup is
// reported with kNoFuturesAccount.
constexpr int kFuturesMarket = 2;
// The side buttons' hooks follow the stock and futures pairs in the form's hook array.
constexpr std::size_t kFirstOptionHook = 4;
constexpr char kStrategyCaption[] = "下單訊息 - 無法帶價下單";
constexpr char kNoFuturesAccount[] = "無期貨交易帳號";
constexpr char kNoComplexOrders[] = "無提供選擇權複式交易方式";

// This form has no foreign option panel and no product group box of the order form's kind.
TComboBox* const NoComboBox = nullptr;
TEdit* const NoEdit = nullptr;

// Returns false and leaves the selection as it was when the text is empty or not in the list. It
// only moves the selection; where other lists depend on the choice, the callers below run the
// change handler themselves.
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
    // A code shorter than three characters matches nothing, so a leg whose code could not be read
    // gives -1 instead of the first product.
    if (legCode.size() < 3)
        return -1;
    for (int i = 0; i < products->ItemCount(); ++i) {
        const auto* product = static_cast<const records::ProductRecord*>(products->ItemObject(i));
        // Rows without a product object are skipped, but they still count in the index, which is a
        // position in the box itself.
        if (!product)
            continue;
        const std::string code = records::FieldString(product->Key.sno);
        // Only the first three characters are compared: a leg code "TXO18000" finds a product
        // coded "TXO". If two products share those characters, the earlier row wins.
        if (code.size() >= 3 && code.compare(0, 3, legCode, 0, 3) == 0)
            return i;
    }
    return -1;
}

} // namespace

namespace triggerpad {

namespace {

// What the complex panel needs of the form (its kind list, option conditions and colours).
class TAlertComplexServices final : public orderpanels::TComplexOptionServices {
public:
    // Keeps references to both objects. The tab owns this object through ComplexServices, so the
    // tab reference stays valid as long as the tab stays at its heap address.
    TAlertComplexServices(TOrderAlertForm& form, TOptionTab& tab) : form_(form), tab_(tab) { }

    bool OnLine() const override { return OrderLinkOnLine(); }
    void FillStrategyNames(TComboBox* box) override { tab_.FillStrategyNames(box); }
    void FillConditions(TComponent* sender) override { tab_.FillOptionConditions(sender); }
    void SetupStrategyLegs(TComponent* sender) override { tab_.SetupStrategyLegs(sender); }
    void EntriesChanged() override { form_.FMessages->OwnerCaption.NotifyOwnerCaption(3); }
    TColor SideColor(int side) override { return form_.FSides->GetSideColor(side, false); }
    TColor ListSideColor(TComboBox* combo) override { return form_.FSides->GetComboSideColor(combo); }
    bool LegColorsShown() override
    {
        // Both conditions are needed: the legs' colours would otherwise be painted over the order
        // panels while another page or the simple panel is in front.
        return form_.PageControl1->ActivePageIndex() == kOptionPage && !form_.RadioButtonSimple->Checked();
    }
    void PaintWindow(TColor secondLeg) override
    {
        // The second leg's colour is used for the whole window, the complex panel and the
        // surrounding order panels alike.
        form_.PanelOptComplex->SetColor(secondLeg);
        form_.FSides->PaintOrderPanels(secondLeg);
        form_.PageControl1->update();
    }
    // The legs' lists keep their font.
    void FitLegList(TComboBox*) override { }
    bool ComposeLegSymbol(TComboBox* month, TComboBox* callPut, TComboBox* strike, std::string& code) override
    {
        // Both legs take their product from ComboBox500; only the month, call/put and strike boxes
        // differ from leg to leg.
        return form_.FSymbols->ComposeOptionLegSymbol(form_.ComboBox500, month, false, code, callPut, strike);
    }
    // The product's change is the form's own (ComboBox500Change): the panel's is not run here.
    void ProductQuantity() override { }
    void ProductTaken() override { }

private:
    TOrderAlertForm& form_;
    TOptionTab& tab_;
};

// Called once for the leg lists and once for the panel, so both work on the same boxes.
orderpanels::TComplexOptionControls ComplexControls(const TOrderAlertForm& f)
{
    orderpanels::TComplexOptionControls controls;
    controls.Product = f.ComboBox500;
    controls.Kind = f.ComboBox501;
    controls.Strategy = f.ComboBox504;
    controls.OpenClose = f.ComboBox502;
    controls.Condition = f.ComboBox503;
    // The braces are positional: month, call/put, strike, side. The box numbers do not run in that
    // order (512, 514, 513, 511), and since these are all combo boxes a swapped pair would still
    // compile.
    controls.FirstLeg = {f.ComboBox512, f.ComboBox514, f.ComboBox513, f.ComboBox511};
    controls.SecondLeg = {f.ComboBox522, f.ComboBox524, f.ComboBox523, f.ComboBox521};
    controls.Quantity = f.Edit501;
    controls.Price = f.Edit502;
    controls.QuantityStep = f.UpDown501;
    controls.ListButton = f.SpeedButton3;
    controls.LegPanel = f.PanelComplex;
    return controls;
}

orderpanels::TComplexOptionRules AlertComplexRules(orderpanels::TComplexLegLists* legLists)
{
    orderpanels::TComplexOptionRules rules;
    rules.KindCouplesFromFirstSide = true;
    rules.LegChangeRefillsLists = true;
    rules.LegStrategyRunsAsChosen = true;
    rules.HeadingDisablesLegPanel = true;
    // A plain pointer: the lists belong to the tab's FComplexLegLists and must live as long as the
    // panel that is given these rules.
    rules.LegLists = legLists;
    return rules;
}

// The single-option panel over its controls: this form's lists are code rows only, and its option
// price is formatted against the chosen contract.
orderpanels::TOptionPanel OptionPanel(const TOrderAlertForm& f)
{
    orderpanels::TOptionControls controls;
    controls.Product = f.ComboBox200;
    controls.Month = f.ComboBox212;
    controls.Position = f.ComboBox202;
    controls.Condition = f.ComboBox203;
    controls.Quantity = f.Edit201;
    controls.Price = f.Edit202;
    orderpanels::TOptionPanelStyle style;
    style.CodesFromText = false;
    style.PriceSymbol = orderpanels::TOptionPriceSymbol::Contract;
    return orderpanels::TOptionPanel(controls, style);
}

// The market-price word in a price edit turns its condition box to IOC (its first item without).
void ForceIoc(TEdit* edit, TComboBox* condition)
{
    // The word is searched for anywhere in the text, so "範圍市價" counts as well as "市價". Any other
    // price leaves the condition box alone.
    if (edit->Text().find("市價") == std::string::npos)
        return;
    // Starts at the first row, which therefore stands when no row carries the code IOC. With an
    // empty list nothing is selected at all.
    int ioc = 0;
    for (int i = 0; i < condition->ItemCount(); ++i) {
        const auto* row = static_cast<const TOpenCloseRow*>(condition->ItemObject(i));
        if (row && records::FieldString(row->Code) == "IOC") {
            ioc = i;
            break;
        }
    }
    if (condition->ItemCount() > 0)
        condition->SetItemIndex(ioc);
}

// The option panel painted in the side's colour, or the complex panel by its legs.
void PaintOptionSide(TOrderAlertForm& form)
{
    if (form.RadioButtonSimple->Checked()) {
        const TColor color = form.FSides->GetSideColor(form.FOptionPanel->Side, true);
        form.PanelOption->SetColor(color);
        form.FSides->PaintOrderPanels(color);
        form.PanelOption->Invalidate();
        form.PageControl1->update();
    } else if (form.ComplexPanel()) {
        // The complex panel is tested because it is made separately by MakeComplexOption; before
        // that, a paint request in complex mode does nothing.
        form.ComplexPanel()->PaintLegColors();
    }
}

// Where this form's option tab differs from the order form's.
TOptionTabStyle AlertOptionStyle()
{
    // Read these flags together with the links in MakeOptionTab. ProductWritesDefaultQuantity is
    // off and the SetDefaultQuantity link is empty; ComplexOrders is off and the
    // ComplexOptionPanel and ComposeComplexLegs links are empty. Turning a flag on means looking
    // at its link too.
    TOptionTabStyle style;
    style.ComplexOrders = false;
    style.ProductEnablesControls = true;
    style.ClearTakesDefaultMonth = false;
    style.MonthFallsBackToFirst = true;
    style.ProductWritesDefaultQuantity = false;
    style.StrikeChangeSyncsContract = false;
    style.PriceRuleOnOwnPanel = false;
    style.SimpleConditionsForBox = false;
    style.StrategyNamesChooseFirst = true;
    style.SwitchCarriesSelection = false;
    style.FitStrikeFont = false;
    style.DefaultPriceOfContract = false;
    return style;
}

} // namespace

std::unique_ptr<TOptionTab> MakeOptionTab(TOrderAlertForm& form)
{
    // The callbacks capture this pointer and look up FProductLists, FPrices, FSymbols and the
    // other helpers when they run. The control pointers further down are copied at once, so the
    // form's controls must exist before this function is called.
    TOrderAlertForm* const f = &form;
    TOptionTabLinks links{
        .Window = f,
        .CfgCover = form.CfgCover,
        .CheckDerivativeQuantity = [f](TEdit* edit, char market,
                                       std::string& text) { return f->CheckContractQuantity(edit, market, text); },
        .OptionPanel = [f] { return OptionPanel(*f); },
        .ComplexOptionPanel = {},
        .ComposeComplexLegs = {},
        .GetComboSideCode = {},
        .ShowPagePanel = [f] { f->FTabPages->ShowPagePanel(); },
        .FillOptionMonths = [f](records::ProductRecord* product, TComboBox* months,
                                bool force) { f->FProductLists->FillOptionMonths(product, months, force); },
        .FillOptionStrikes =
            [f](records::ProductRecord* product, std::int32_t month, TComboBox* strikes, TComboBox* months) {
                f->FProductLists->FillOptionStrikes(product, month, strikes, months);
            },
        .ComboBox212Change = [f](TComponent* sender) { f->FProductLists->ComboBox212Change(sender); },
        // The kind rows are the ones the set-up gave the kind box.
        .StrategyRowNamed = [f](const std::string& name) -> void* {
            // An empty name ends the loop before its first step and gives null, as does a name no
            // row carries. The returned row is the list's own object, not a copy, so it must not
            // be deleted by the caller.
            for (int i = 0; !name.empty() && i < f->ComboBox501->ItemCount(); ++i) {
                auto* row = static_cast<TOpenCloseRow*>(f->ComboBox501->ItemObject(i));
                if (row && name == row->Name)
                    return row;
            }
            return nullptr;
        },
        .ComposeOptionSymbol =
            [f](TComboBox* product, TComboBox* month, bool quiet, std::string& code, std::int32_t side,
                TComboBox* strike) {
                return f->FSymbols->ComposeOptionSymbol(product, month, quiet, code, side, strike);
            },
        .ComposeOptionLegSymbol =
            [f](TComboBox* product, TComboBox* month, bool quiet, std::string& code, TComboBox* callPut,
                TComboBox* strike) {
                return f->FSymbols->ComposeOptionLegSymbol(product, month, quiet, code, callPut, strike);
            },
        .ShowPriceTable = [f](std::intptr_t kind, bool show,
                              bool pickUp) { f->FPrices->ShowPriceTable(static_cast<int>(kind), show, pickUp); },
        .ForceIocForMarketPrice = &ForceIoc,
        .AdvSymbols = {},
        // This form writes no default quantity on a product or strike change.
        .KeepQuantityWhileClearing = [] {},
        .SetDefaultQuantity = {},
        .CapOptionQuantity = [f] { f->QuantityCaps->Edit201Change(f->Edit201); },
        .NotifyOwnerCaption = [f](std::int32_t kind) { f->FMessages->OwnerCaption.NotifyOwnerCaption(kind); },
        .SyncDepth = {},
        .BroadcastSymbol = {},
        .PriceLabel = [](bool complex) { return std::string(complex ? "差/和" : "價位"); },
        .OptionSideHook =
            [f](int index) { return f->FHints->SideButtonHooks[kFirstOptionHook + std::size_t(index)].get(); },
        .PaintOptionSide = [f] { PaintOptionSide(*f); },
        .DefaultOrderPrice = [f](records::SymbolRecord* symbol,
                                 char side) { return f->FPrices->GetDefaultOrderPrice(symbol, side); },
        .OptionsTabActive = [f] { return f->PageControl1->ActivePageIndex() == kOptionPage; },
        .ShowOptionsTab =
            [f] {
                // Selecting the page and running the form's page-change handler go together here.
                // ApplyOptionStrategy selects the page without that call and switches the panels
                // itself.
                f->PageControl1->SetActivePageIndex(kOptionPage);
                f->FTabPages->PageControl1Change(f->PageControl1);
            },
        // A reset whose change runs as part of the clear is marked so for the handlers it runs.
        .ClearKit = {.Clearing = [f] { return f->ClearingItems; },
                     .PutQuantity = [f](TEdit* edit, TUpDown* upDown) { f->PutDefaultQuantity('O', edit, upDown); },
                     .ResetToFirst =
                         [f](TComboBox* combo, bool keep) {
                             // The flag has to be up before SelectComboItem is called, as the
                             // handlers run inside that call. With keep false it is left at
                             // whatever value it has.
                             if (keep)
                                 f->ClearingItems = true;
                             f->SelectComboItem(combo, 0, nullptr);
                         },
                     .ResetToRow =
                         [f](TComboBox* combo, const TOpenCloseRow* row, bool) {
                             f->SelectNamedItem(combo, row ? std::string(row->Name) : std::string(), nullptr);
                         },
                     .Reselect =
                         [f](TComboBox* combo) {
                             // Selects the row that is already chosen: the selection stays, but
                             // the steps that follow a choice run again, with the clearing flag
                             // up.
                             f->ClearingItems = true;
                             f->SelectComboItem(combo, combo->ItemIndex(), nullptr);
                         },
                     .SelectMiddle = [f](TComboBox* combo) { f->SelectMiddleStrike(combo); }},
        .ComboBox200 = form.ComboBox200,
        .ComboBox202 = form.ComboBox202,
        .ComboBox203 = form.ComboBox203,
        .ComboBox212 = form.ComboBox212,
        .ComboBox213 = form.ComboBox213,
        .ComboBox299 = NoComboBox,
        .ComboBox500 = form.ComboBox500,
        .ComboBox501 = form.ComboBox501,
        .ComboBox502 = form.ComboBox502,
        .ComboBox503 = form.ComboBox503,
        .ComboBox504 = form.ComboBox504,
        .ComboBox511 = form.ComboBox511,
        .ComboBox512 = form.ComboBox512,
        .ComboBox513 = form.ComboBox513,
        .ComboBox514 = form.ComboBox514,
        .ComboBox521 = form.ComboBox521,
        .ComboBox522 = form.ComboBox522,
        .ComboBox523 = form.ComboBox523,
        .ComboBox524 = form.ComboBox524,
        .ComboBox599 = form.ComboBox599,
        .Edit201 = form.Edit201,
        .Edit202 = form.Edit202,
        .Edit501 = form.Edit501,
        .Edit502 = form.Edit502,
        .Label18 = form.Label18,
        .Label7 = form.Label7,
        .Panel3 = form.Panel3,
        .PanelOptComplex = form.PanelOptComplex,
        .PanelOption = form.PanelOption,
        .RadioButtonComplex = form.RadioButtonComplex,
        .RadioButtonSimple = form.RadioButtonSimple,
        .SpeedButton16 = form.SpeedButton16,
        .SpeedButton17 = form.SpeedButton17,
        .SpeedButton18 = form.SpeedButton18,
        .SpeedButton19 = form.SpeedButton19,
        .UpDown201 = form.UpDown201,
        .UpDown501 = form.UpDown501,
        .cbx703 = NoComboBox,
        .edt702 = NoEdit,
        .SBtnRefPriceO = form.SBtnRefPriceO};
    auto tab = std::make_unique<TOptionTab>(std::move(links), nullptr, AlertOptionStyle());
    // Made after the tab because it needs a reference to it. Returning the unique_ptr moves only
    // the pointer, so the reference remains good.
    tab->ComplexServices = std::make_unique<TAlertComplexServices>(form, *tab);
    return tab;
}

void MakeComplexOption(TOrderAlertForm& form, TOptionTab& tab)
{
    // The lists come first, since the panel's rules carry a pointer to them. Both take
    // tab.ComplexServices, which MakeOptionTab must have set by now.
    tab.FComplexLegLists = std::make_unique<orderpanels::TFirstItemLegLists>(ComplexControls(form), tab.ComplexLists,
                                                                             tab.ComplexServices.get());
    tab.FComplexOptionPanel = std::make_unique<orderpanels::TComplexOptionPanel>(
        ComplexControls(form), tab.ComplexLists, tab.ComplexServices.get(),
        AlertComplexRules(tab.FComplexLegLists.get()));
}

namespace {

// Relies on the caller having checked the template and Leg1Record. The lookups go from product to
// month to strike, and a value missing from its list ends the fill there, with the earlier entries
// left in place and the price not written.
void ApplySingleLegStrategy(TOrderAlertForm& form_, const TLinkedOptionStrategy& request)
{
    TStrategyTemplate* legs = request.Strategy->GetTemplate();
    const optionlegs::LegText leg = optionlegs::ReadLeg(legs->Leg1Record);
    // Written ahead of the lookups, so the quantity is entered even when the leg's product is not
    // in the list.
    form_.Edit201->SetText(std::to_string(request.Quantity));
    const bool buy = legs->Leg1Side == kLegBuy;
    const bool call = legs->Leg1CallPut == kLegCall;
    // Side and call/put together choose one of four buttons: buy call 16, buy put 17, sell call
    // 18, sell put 19. The panel's Side is then read from the chosen button's Tag, so those tags
    // must agree with the side numbers used elsewhere.
    TBitBtn* button =
        buy ? (call ? form_.SpeedButton16 : form_.SpeedButton17) : (call ? form_.SpeedButton18 : form_.SpeedButton19);
    form_.FOptionPanel->RefreshOptionStrikes(button, 0);
    form_.FOptionPanel->Side = static_cast<int>(button->Tag());
    const int product = ProductOfLeg(form_.ComboBox200, leg.code);
    if (product < 0)
        return;
    form_.ComboBox200->SetItemIndex(product);
    // The product's handler runs before the month is looked up, and the month's handler before the
    // strike, because each list depends on the choice before it. Searching earlier would search
    // the previous product's or month's rows.
    form_.FOptionPanel->ComboBox200Change(form_.ComboBox200);
    if (!SelectText(form_.ComboBox212, leg.month))
        return;
    form_.FProductLists->ComboBox212Change(form_.ComboBox212);
    if (!SelectText(form_.ComboBox213, leg.strike))
        return;
    form_.Edit202->SetText(optionlegs::StrategyPriceText(request.Price, legs->Leg1Record, false));
}

// Works down the panel in dependency order: kind, strategy, product, sides, months, strikes,
// call/put, then quantity and price. A lookup that fails returns at once, so quantity and price
// are written only when all the needed rows were found.
void ApplyComplexStrategy(TOrderAlertForm& form_, const TLinkedOptionStrategy& request)
{
    if (!form_.ComplexPanel())
        return;
    TOptStrategy* strategy = request.Strategy;
    TStrategyTemplate* legs = strategy->GetTemplate();
    const int kind = strategy->Family();
    const int number = strategy->StrategyType();
    const optionlegs::LegText first = optionlegs::ReadLeg(legs->Leg1Record);
    const optionlegs::LegText second = optionlegs::ReadLeg(legs->Leg2Record);
    // Families 3 and 4 are named by the strikes, not by the family number: equal strike texts give
    // sub-name 3, different ones 4. A family 4 strategy with "18000" on both legs is thus looked
    // up as 3. The strike order further down still goes by the family itself.
    const int subName = kind == 3 || kind == 4 ? (first.strike == second.strike ? 3 : 4) : kind;
    if (!SelectText(form_.ComboBox501, strategy->GetSubName(subName)))
        return;
    // The handler runs before the strategy box is searched, so the search sees the strategies of
    // the kind just chosen.
    form_.ComplexPanel()->KindChanged(nullptr);
    if (!SelectText(form_.ComboBox504, strategy->GetName(number)))
        return;
    form_.ComplexPanel()->StrategyChanged(nullptr);
    const int product = ProductOfLeg(form_.ComboBox500, first.code);
    if (product < 0)
        return;
    form_.ComboBox500->SetItemIndex(product);
    form_.ComplexLegLists()->StrategyLists(nullptr);
    // Row 0 is buy and row 1 sell. With a single row, min(1, 1 - 1) gives 0, so a sell leg takes
    // that row instead of an index past the end; an empty list is left alone.
    if (form_.ComboBox511->ItemCount() > 0)
        form_.ComboBox511->SetItemIndex(legs->Leg1Side == kLegBuy ? 0
                                                                  : std::min(1, form_.ComboBox511->ItemCount() - 1));
    if (form_.ComboBox521->ItemCount() > 0)
        form_.ComboBox521->SetItemIndex(legs->Leg2Side == kLegBuy ? 0
                                                                  : std::min(1, form_.ComboBox521->ItemCount() - 1));
    if (!SelectText(form_.ComboBox512, first.month))
        return;
    form_.ComboBox512->SetTag(0);
    form_.ComplexLegLists()->MonthChanged(form_.ComboBox512);
    // The second leg's box is matched only while it is shown. A hidden box does not stop the fill
    // when its list lacks the leg's month; the strike boxes below follow the same rule.
    if (form_.ComboBox522->Visible() && !SelectText(form_.ComboBox522, second.month))
        return;
    // Decides which strike leads. Family 4, and family 1 with types 9 and 10, set the first leg
    // and run its handler before choosing the second; the rest go the other way round. For
    // example, family 1 type 3 sets ComboBox523, runs StrikeChanged, then sets ComboBox513. The
    // strike chosen last is set after the handler, so whatever the handler does to the other leg
    // cannot replace it.
    if (kind == 4 || (kind == 1 && (number == 9 || number == 10))) {
        if (!SelectText(form_.ComboBox513, first.strike))
            return;
        form_.ComplexLegLists()->StrikeChanged(form_.ComboBox513);
        if (form_.ComboBox523->Visible() && !SelectText(form_.ComboBox523, second.strike))
            return;
    } else {
        if (form_.ComboBox523->Visible() && !SelectText(form_.ComboBox523, second.strike))
            return;
        form_.ComplexLegLists()->StrikeChanged(form_.ComboBox523);
        if (!SelectText(form_.ComboBox513, first.strike))
            return;
    }
    if (form_.ComboBox514->ItemCount() > 0)
        form_.ComboBox514->SetItemIndex(
            legs->Leg1CallPut == kLegCall ? 0 : std::min(1, form_.ComboBox514->ItemCount() - 1));
    if (form_.ComboBox524->ItemCount() > 0)
        form_.ComboBox524->SetItemIndex(
            legs->Leg2CallPut == kLegCall ? 0 : std::min(1, form_.ComboBox524->ItemCount() - 1));
    form_.Edit501->SetText(std::to_string(request.Quantity));
    // The price is formatted against the first leg's record, and the text is cut to 19 characters
    // before it goes into the edit.
    form_.Edit502->SetText(optionlegs::StrategyPriceText(request.Price, legs->Leg1Record, true).substr(0, 19));
}

} // namespace

void ApplyOptionStrategy(TOrderAlertForm& form_, void* strategy)
{
    // The request and the strategy belong to the sending window: only the fields named here are
    // read, and a strategy whose numbers are outside the tables changes nothing.
    const auto* request = static_cast<const TLinkedOptionStrategy*>(strategy);
    // A null request or one without a strategy is dropped silently, before any control is touched.
    if (!request || !request->Strategy)
        return;
    TStrategyTemplate* legs = request->Strategy->GetTemplate();
    if (!legs)
        return;
    const int count = legs->LegCount;
    const int type = request->Strategy->StrategyType();
    const int kind = request->Strategy->Family();
    // The family is checked only for two legs, where it chooses the sub-name: a one-leg strategy
    // of family 0 passes, a two-leg one of family 6 does not. The type must be from 1 to
    // kNameCount - 1 in both cases. Leg2Record may be null when there is one leg.
    if (count < 1 || count > 2 || !legs->Leg1Record || (count == 2 && !legs->Leg2Record) || type < 1 ||
        type >= TOptStrategy::kNameCount || (count == 2 && (kind < 1 || kind > 5)))
        return;
    int account = -1;
    // A hidden complex radio button means two-leg orders are not offered. The message then depends
    // on the account: with a futures account it says complex orders are not available, without one
    // that the account is missing. When GetErrMsgStatus is set, the function leaves without a
    // message.
    if (count >= 2 && !form_.RadioButtonComplex->Visible()) {
        if (form_.BookKeepLink && form_.BookKeepLink->GetErrMsgStatus())
            return;
        form_.ShowOrderMessage(form_.FAccounts->FindAccountForExchange(kFuturesMarket, account) ? kNoComplexOrders
                                                                                                : kNoFuturesAccount,
                               kStrategyCaption);
        return;
    }
    // When GetErrMsgStatus is set, no account is selected here and the current one stays. The
    // lookups in the branches below run in either case, but they only test that an account exists.
    if (!(form_.BookKeepLink && form_.BookKeepLink->GetErrMsgStatus())) {
        if (!form_.FAccounts->FindAccountForExchange(kFuturesMarket, account)) {
            form_.ShowOrderMessage(kNoFuturesAccount, kStrategyCaption);
            return;
        }
        form_.ComboBoxAccount->SetItemIndex(account);
        form_.FAccounts->ComboBoxAccountChangeEx(form_.ComboBoxAccount);
    }
    // Must be taken before the panels are hidden below. The last panel in the list that is both
    // enabled and visible wins; if there is none this stays null, and the target is then laid out
    // as a new panel.
    TPanel* remembered = nullptr;
    for (TPanel* panel : {form_.PanelStock, form_.PanelFutureA, form_.PanelFutureB, form_.PanelOption,
                          form_.PanelOptComplex, form_.PanelIntFut})
        if (panel->isEnabled() && panel->Visible())
            remembered = panel;
    form_.PageControl1->SetActivePageIndex(kOptionPage);
    // Hiding the panel here makes the one-leg branch set it up again, unless ActivateAccountTab
    // has already brought it back.
    form_.PanelOption->SetVisible(false);
    form_.PanelStock->SetVisible(false);
    form_.FAccounts->ActivateAccountTab(form_.TabSheet3);
    TPanel* target = nullptr;
    if (count == 1) {
        if (!form_.FAccounts->FindAccountForExchange(kFuturesMarket, account)) {
            form_.ShowOrderMessage(kNoFuturesAccount, kStrategyCaption);
            return;
        }
        target = form_.PanelOption;
        form_.PanelOptComplex->SetVisible(false);
        if (!form_.PanelOption->Visible()) {
            form_.PanelOption->raise();
            form_.PanelOption->SetColor(form_.FSides->GetSideColor(form_.FOptionPanel->Side, true));
            form_.PanelOption->SetVisible(true);
            form_.FSides->PaintOrderPanels(form_.PanelOption->Color());
            form_.PanelOption->Invalidate();
            form_.PageControl1->update();
            TBitBtn* const sides[] = {form_.SpeedButton16, form_.SpeedButton17, form_.SpeedButton18,
                                      form_.SpeedButton19};
            const int side = form_.FOptionPanel->Side;
            // Guards the index into the four buttons: with a Side outside 0 to 3 the strikes are
            // not refreshed here. The strategy's own side is applied later, by
            // ApplySingleLegStrategy.
            if (side >= 0 && side < 4)
                form_.FOptionPanel->RefreshOptionStrikes(sides[side], side == 0 ? 0 : 1);
            form_.FOptionPanel->ComboBox200Change(form_.ComboBox200);
            form_.RadioButtonSimple->SetChecked(true);
            form_.FTabPages->UpdateCurrentExchange();
        }
    } else {
        if (!form_.FAccounts->FindAccountForExchange(kFuturesMarket, account)) {
            form_.ShowOrderMessage(kNoFuturesAccount, kStrategyCaption);
            return;
        }
        target = form_.PanelOptComplex;
        if (form_.FutPanel)
            form_.FutPanel->SetVisible(false);
        if (!form_.PanelOptComplex->Visible()) {
            form_.PanelButton->SetColor(form_.PanelOptComplex->Color());
            form_.PanelOptComplex->raise();
            form_.PanelOptComplex->SetVisible(true);
            form_.RadioButtonComplex->SetChecked(true);
            form_.FTabPages->UpdateCurrentExchange();
        }
    }
    // The fill comes after the panel's own set-up, such as the ComboBox200Change call above, so
    // the strategy's entries are written last. It reports nothing back: the layout below runs even
    // when the fill stopped early.
    if (count == 1)
        ApplySingleLegStrategy(form_, *request);
    else
        ApplyComplexStrategy(form_, *request);
    form_.Panel3->SetVisible(true);
    form_.Panel3->raise();
    // The layout is redone only when another panel comes to the front. The enabled state moves
    // from the old panel to the new one, which is how the loop above finds the current panel on
    // the next call.
    if (target != remembered) {
        if (remembered)
            remembered->SetEnabled(false);
        target->SetEnabled(true);
        target->move(form_.Panel3->x() + form_.Panel3->width(), target->y());
        // The button panel gets the width that is left. With PanelOrder 900 wide, Panel3 100,
        // Panel5 60 and the target 500, that is 240; if PanelOrder is only as wide as Panel5, the
        // form's width less the target's is used instead. A negative remainder becomes 0.
        const int rest = form_.PanelOrder->width() == form_.Panel5->width()
            ? form_.width() - target->width()
            : form_.PanelOrder->width() - form_.Panel3->width() - form_.Panel5->width() - target->width();
        form_.PanelButton->resize(std::max(rest, 0), form_.PanelButton->height());
        form_.PanelOrder->SetEnabled(true);
        target->raise();
        // Placed after the target has moved, since its position is the target's right edge: a
        // target at 100 and 500 wide puts the buttons at 600.
        form_.PanelButton->move(target->x() + target->width(), form_.PanelButton->y());
        target->Invalidate();
    }
}

} // namespace triggerpad
