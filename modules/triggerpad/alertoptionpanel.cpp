// The alert-order form's simple option tab: its four side buttons, product, strike and price
// handlers, and an option strategy another window sends (one leg fills this tab, two legs the
// complex tab).
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/triggerpad/alertstockpanel.h"
#include "modules/triggerpad/alerthints.h"
#include "modules/tradepad/shared/optionpanel.h"
#include "modules/triggerpad/alertsymbols.h"

#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertmessages.h"
#include "modules/triggerpad/alertaccounts.h"
#include "modules/triggerpad/alertpanels.h"
#include "modules/triggerpad/alertprices.h"
#include "modules/triggerpad/alertsides.h"
#include "modules/triggerpad/alertcomplexpanel.h"
#include "modules/tradepad/shared/complexpanel.h"
#include "modules/tradepad/shared/orderpanels.h"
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
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <cstdlib>
#include <string>

namespace {

// The option conditions; an item's object is its row.
const TOpenCloseRow OptionConditionTable[] = {
    {"ROD", "ROD當盤有效"}, {"IOC", "IOC立刻成交否則取消"}, {"FOK", "FOK全部成交否則取消"}, {"", ""}};
constexpr int kOptionPage = 3;
constexpr int kFuturesMarket = 2;
// The side buttons' hooks follow the stock and futures pairs in the form's hook array.
constexpr std::size_t kFirstOptionHook = 4;
constexpr char kStrategyCaption[] = "下單訊息 - 無法帶價下單";
constexpr char kNoFuturesAccount[] = "無期貨交易帳號";
constexpr char kNoComplexOrders[] = "無提供選擇權複式交易方式";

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
    if (legCode.size() < 3)
        return -1;
    for (int i = 0; i < products->ItemCount(); ++i) {
        const auto* product = static_cast<const records::ProductRecord*>(products->ItemObject(i));
        if (!product)
            continue;
        const std::string code = records::FieldString(product->Key.sno);
        if (code.size() >= 3 && code.compare(0, 3, legCode, 0, 3) == 0)
            return i;
    }
    return -1;
}

// The product combo's Tag that Edit202Change saw last: one value for the whole library.
std::intptr_t RememberedOptionProductTag = 0;

} // namespace

namespace triggerpad {

namespace {

// The single-option tab over its controls.
orderpanels::TOptionPanel OptionPanel(const TOrderAlertForm& f)
{
    orderpanels::TOptionControls controls;
    controls.Product = f.ComboBox200;
    controls.Month = f.ComboBox212;
    controls.Position = f.ComboBox202;
    controls.Condition = f.ComboBox203;
    controls.Quantity = f.Edit201;
    controls.Price = f.Edit202;
    // This form's lists are code rows only, and its option price is formatted against the chosen
    // contract.
    orderpanels::TOptionPanelStyle style;
    style.CodesFromText = false;
    style.PriceSymbol = orderpanels::TOptionPriceSymbol::Contract;
    return orderpanels::TOptionPanel(controls, style);
}

} // namespace

void TAlertOptionPanel::SpeedButton16Click(TComponent* sender)
{
    if (!OrderLinkOnLine() || form_.ComboBox200->ItemIndex() < 0)
        return;
    if (sender) {
        Side = static_cast<int>(sender->Tag());
        for (std::size_t i = 0; i < 4; ++i)
            if (CBITBTNCOLORHOOK* hook = form_.FHints->SideButtonHooks[kFirstOptionHook + i].get())
                hook->SetColor(static_cast<int>(i) == Side ? ordercolors::SelectedSideFace : clBtnFace);
    }
    const bool optionsTab = form_.PageControl1->ActivePageIndex() == kOptionPage;
    const auto paint = [this] {
        if (form_.RadioButtonSimple->Checked()) {
            const TColor color = form_.FSides->GetSideColor(Side, true);
            form_.PanelOption->SetColor(color);
            form_.FSides->PaintOrderPanels(color);
            form_.PanelOption->Invalidate();
            form_.PageControl1->update();
        } else {
            if (form_.ComplexPanel())
                form_.ComplexPanel()->PaintLegColors();
        }
    };
    if (!sender && Side == -1) {
        Side = 0;
        if (optionsTab)
            paint();
        return;
    }
    if (optionsTab)
        paint();
    if (form_.ComboBox200->ItemCount() > 0 && form_.ComboBox213->ItemCount() > 0) {
        form_.FPrices->ShowPriceTable(static_cast<int>(form_.SBtnRefPriceO->Tag()), false, false);
        const char side = Side == 0 || Side == 1 ? 'B' : 'S';
        // A price already typed stays.
        if (form_.Edit202->Text().empty())
            form_.Edit202->SetText(form_.FPrices->GetDefaultOrderPrice(
                reinterpret_cast<records::SymbolRecord*>(form_.ComboBox200->Tag()), side));
    }
}

void TAlertOptionPanel::RefreshOptionStrikes(TComponent* sender, int refresh)
{
    SpeedButton16Click(sender);
    if (refresh != 1 || form_.ComboBox200->ItemCount() == 0)
        return;
    auto* product = form_.ComboBox200->ItemIndex() >= 0
        ? static_cast<records::ProductRecord*>(form_.ComboBox200->SelectedObject())
        : nullptr;
    form_.FillOptionStrikes(product, std::atoi(form_.ComboBox212->Text().c_str()), form_.ComboBox213);
    FillOptionConditions(sender);
    form_.FMessages->NotifyOwnerCaption(3);
}

// The other three side buttons: the strikes of the chosen product and month again.
void TAlertOptionPanel::SpeedButton17Click(TComponent* sender)
{
    RefreshOptionStrikes(sender, 1);
}

void TAlertOptionPanel::ApplySingleLegStrategy(const TLinkedOptionStrategy& request)
{
    TStrategyTemplate* legs = request.Strategy->GetTemplate();
    const optionlegs::LegText leg = optionlegs::ReadLeg(legs->Leg1Record);
    form_.Edit201->SetText(std::to_string(request.Quantity));
    const bool buy = legs->Leg1Side == kLegBuy;
    const bool call = legs->Leg1CallPut == kLegCall;
    TBitBtn* button =
        buy ? (call ? form_.SpeedButton16 : form_.SpeedButton17) : (call ? form_.SpeedButton18 : form_.SpeedButton19);
    RefreshOptionStrikes(button, 0);
    Side = static_cast<int>(button->Tag());
    const int product = ProductOfLeg(form_.ComboBox200, leg.code);
    if (product < 0)
        return;
    form_.ComboBox200->SetItemIndex(product);
    ComboBox200Change(form_.ComboBox200);
    if (!SelectText(form_.ComboBox212, leg.month))
        return;
    form_.ComboBox212Change(form_.ComboBox212);
    if (!SelectText(form_.ComboBox213, leg.strike))
        return;
    form_.Edit202->SetText(optionlegs::StrategyPriceText(request.Price, legs->Leg1Record, false));
}

void TAlertOptionPanel::ComboBox200Change(TComponent*)
{
    if (!OrderLinkOnLine() || form_.ComboBox200->ItemIndex() < 0)
        return;
    auto* product = static_cast<records::ProductRecord*>(form_.ComboBox200->SelectedObject());
    QWidget* const controls[] = {form_.ComboBox212,   form_.ComboBox213,   form_.ComboBox202,   form_.ComboBox203,
                                 form_.Edit201,       form_.Edit202,       form_.UpDown201,     form_.SBtnRefPriceO,
                                 form_.SpeedButton16, form_.SpeedButton17, form_.SpeedButton18, form_.SpeedButton19};
    for (QWidget* control : controls)
        control->setEnabled(product != nullptr);
    if (!product)
        return;
    const std::string month = form_.ComboBox212->Text();
    form_.FillOptionMonths(product, form_.ComboBox212);
    const int index = form_.ComboBox212->IndexOf(month);
    if (form_.ComboBox212->ItemCount() > 0) {
        form_.ComboBox212->SetItemIndex(index >= 0 ? index : 0);
        form_.ComboBox212Change(form_.ComboBox212);
    }
    form_.QuantityCaps->Edit201Change(form_.Edit201);
}

void TAlertOptionPanel::ComboBox213Change(TComponent*)
{
    if (!OrderLinkOnLine())
        return;
    if (!form_.ClearingItems)
        form_.Edit202->SetText(std::string());
    form_.FMessages->NotifyOwnerCaption(3);
}

void TAlertOptionPanel::Edit202Change(TComponent*)
{
    if (!OrderLinkOnLine())
        return;
    // Both steps read the simple panel's controls, also when the complex price changed.
    if (form_.ComboBox200->Tag() != RememberedOptionProductTag) {
        RememberedOptionProductTag = form_.ComboBox200->Tag();
        form_.FPrices->ShowPriceTable(static_cast<int>(form_.Edit202->Tag()), false, false);
    }
    if (form_.Edit202->Text().find("市價") == std::string::npos)
        return;
    int ioc = 0;
    for (int i = 0; i < form_.ComboBox203->ItemCount(); ++i) {
        const auto* row = static_cast<const TOpenCloseRow*>(form_.ComboBox203->ItemObject(i));
        if (row && records::FieldString(row->Code) == "IOC") {
            ioc = i;
            break;
        }
    }
    if (form_.ComboBox203->ItemCount() > 0)
        form_.ComboBox203->SetItemIndex(ioc);
}

void TAlertOptionPanel::ApplyOptionStrategy(void* strategy)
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
    if (count < 1 || count > 2 || !legs->Leg1Record || (count == 2 && !legs->Leg2Record) || type < 1 ||
        type >= TOptStrategy::kNameCount || (count == 2 && (kind < 1 || kind > 5)))
        return;
    int account = -1;
    if (count >= 2 && !form_.RadioButtonComplex->Visible()) {
        if (form_.BookKeepLink && form_.BookKeepLink->GetErrMsgStatus())
            return;
        form_.ShowOrderMessage(form_.FAccounts->FindAccountForExchange(kFuturesMarket, account) ? kNoComplexOrders
                                                                                                : kNoFuturesAccount,
                               kStrategyCaption);
        return;
    }
    if (!(form_.BookKeepLink && form_.BookKeepLink->GetErrMsgStatus())) {
        if (!form_.FAccounts->FindAccountForExchange(kFuturesMarket, account)) {
            form_.ShowOrderMessage(kNoFuturesAccount, kStrategyCaption);
            return;
        }
        form_.ComboBoxAccount->SetItemIndex(account);
        form_.FAccounts->ComboBoxAccountChangeEx(form_.ComboBoxAccount);
    }
    TPanel* remembered = nullptr;
    for (TPanel* panel : {form_.PanelStock, form_.PanelFutureA, form_.PanelFutureB, form_.PanelOption,
                          form_.PanelOptComplex, form_.PanelIntFut})
        if (panel->isEnabled() && panel->Visible())
            remembered = panel;
    form_.PageControl1->SetActivePageIndex(kOptionPage);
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
            form_.PanelOption->SetColor(form_.FSides->GetSideColor(Side, true));
            form_.PanelOption->SetVisible(true);
            form_.FSides->PaintOrderPanels(form_.PanelOption->Color());
            form_.PanelOption->Invalidate();
            form_.PageControl1->update();
            TBitBtn* const sides[] = {form_.SpeedButton16, form_.SpeedButton17, form_.SpeedButton18,
                                      form_.SpeedButton19};
            if (Side >= 0 && Side < 4)
                RefreshOptionStrikes(sides[Side], Side == 0 ? 0 : 1);
            ComboBox200Change(form_.ComboBox200);
            form_.RadioButtonSimple->SetChecked(true);
            form_.UpdateCurrentExchange();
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
            form_.UpdateCurrentExchange();
        }
    }
    if (count == 1)
        ApplySingleLegStrategy(*request);
    else
        ApplyComplexStrategy(*request);
    form_.Panel3->SetVisible(true);
    form_.Panel3->raise();
    if (target != remembered) {
        if (remembered)
            remembered->SetEnabled(false);
        target->SetEnabled(true);
        target->move(form_.Panel3->x() + form_.Panel3->width(), target->y());
        const int rest = form_.PanelOrder->width() == form_.Panel5->width()
            ? form_.width() - target->width()
            : form_.PanelOrder->width() - form_.Panel3->width() - form_.Panel5->width() - target->width();
        form_.PanelButton->resize(std::max(rest, 0), form_.PanelButton->height());
        form_.PanelOrder->SetEnabled(true);
        target->raise();
        form_.PanelButton->move(target->x() + target->width(), form_.PanelButton->y());
        target->Invalidate();
    }
}

void TAlertOptionPanel::ApplyComplexStrategy(const TLinkedOptionStrategy& request)
{
    if (!form_.ComplexPanel())
        return;
    TOptStrategy* strategy = request.Strategy;
    TStrategyTemplate* legs = strategy->GetTemplate();
    const int kind = strategy->Family();
    const int number = strategy->StrategyType();
    const optionlegs::LegText first = optionlegs::ReadLeg(legs->Leg1Record);
    const optionlegs::LegText second = optionlegs::ReadLeg(legs->Leg2Record);
    const int subName = kind == 3 || kind == 4 ? (first.strike == second.strike ? 3 : 4) : kind;
    if (!SelectText(form_.ComboBox501, strategy->GetSubName(subName)))
        return;
    form_.ComplexPanel()->KindChanged(nullptr);
    if (!SelectText(form_.ComboBox504, strategy->GetName(number)))
        return;
    form_.ComplexPanel()->StrategyChanged(nullptr);
    const int product = ProductOfLeg(form_.ComboBox500, first.code);
    if (product < 0)
        return;
    form_.ComboBox500->SetItemIndex(product);
    form_.ComplexTab->ComboBox500ChangeEx2(nullptr);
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
    if (form_.ComboBox522->Visible() && !SelectText(form_.ComboBox522, second.month))
        return;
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
    form_.Edit502->SetText(optionlegs::StrategyPriceText(request.Price, legs->Leg1Record, true).substr(0, 19));
}

void TAlertOptionPanel::FillOptionConditions(TComponent* sender)
{
    const auto fill = [this](TComboBox* combo, bool complex) {
        combo->Clear();
        for (int i = 0; OptionConditionTable[i].Code[0] != '\0'; ++i) {
            const bool allowed = form_.CfgCover &&
                (complex ? form_.CfgCover->TestOptComplexOrdCndMode(i) : form_.CfgCover->TestOptOrdConditionMode(i));
            if (allowed)
                combo->AddItem(OptionConditionTable[i].Name, const_cast<TOpenCloseRow*>(&OptionConditionTable[i]));
        }
        if (combo->ItemCount() > 0)
            combo->SetItemIndex(0);
    };
    fill(form_.ComboBox503, true);
    if (auto* combo = dynamic_cast<TComboBox*>(sender); combo && combo->Tag() != 0) {
        form_.Label7->SetCaption("差/和");
        form_.Edit502->SetText(std::string());
        return;
    }
    if (!sender || form_.ComboBox203->ItemCount() == 0)
        fill(form_.ComboBox203, false);
    form_.Label18->SetCaption("價位");
}

bool TAlertOptionPanel::Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r)
{
    TOrderAlertForm& f = form_;
    orderpanels::TDerivativeOrderInputs inputs;
    inputs.Side = Side;
    inputs.ResolveSymbol = [this, &f](std::string& code) {
        return f.FSymbols->ComposeOptionSymbol(f.ComboBox200, f.ComboBox212, false, code, Side, f.ComboBox213);
    };
    inputs.CheckQuantity = [&f](std::string& quantity) { return f.CheckContractQuantity(f.Edit201, 'O', quantity); };
    return OptionPanel(f).Order(window, inputs, r);
}

void TAlertOptionPanel::Clear(TClearCause, int bits)
{
    if (form_.RadioButtonComplex->Checked())
        ClearComplex(bits);
    else
        ClearSimple(bits, true);
}

void TAlertOptionPanel::ClearComplex(int bits)
{
    TOrderAlertForm& f = form_;
    if (bits & 0x01)
        f.SelectComboItem(f.ComboBox511, 0, nullptr);
    if (bits & 0x04) {
        f.SelectComboItem(f.ComboBox500, 0, nullptr);
        if (f.ComboBox512->ItemCount() > 0)
            f.SelectDefaultMonth(f.ComboBox512);
        f.SelectMiddleStrike(f.ComboBox513);
        if (f.ComboBox522->ItemCount() > 0)
            f.SelectDefaultMonth(f.ComboBox522);
        f.SelectMiddleStrike(f.ComboBox523);
    }
    if (bits & 0x08)
        f.PutDefaultQuantity('O', f.Edit501, f.UpDown501);
    if (bits & 0x10)
        f.Edit502->SetText(std::string());
    if (bits & 0x20) {
        const TOpenCloseRow* row = f.CfgCover ? f.CfgCover->GetDefaultOptCxStoreType() : nullptr;
        f.SelectNamedItem(f.ComboBox502, row ? std::string(row->Name) : std::string(), nullptr);
    }
    if (bits & 0x40)
        f.SelectComboItem(f.ComboBox503, 0, nullptr);
    if (bits & 0x02) {
        // Back to the simple panel, which then takes the same items but the mode.
        f.RadioButtonSimple->SetChecked(true);
        f.RadioButtonSimpleClick(f.RadioButtonSimple);
        ClearSimple(bits, false);
    }
}

void TAlertOptionPanel::ClearSimple(int bits, bool withMode)
{
    TOrderAlertForm& f = form_;
    if (bits & 0x01)
        f.FOptionPanel->SpeedButton16Click(f.SpeedButton16);
    if (bits & 0x04) {
        f.ClearingItems = true;
        f.SelectComboItem(f.ComboBox200, 0, nullptr);
        f.ClearingItems = true;
        f.SelectComboItem(f.ComboBox212, f.ComboBox212->ItemIndex(), &TOrderAlertForm::ComboBox212Change);
        f.ClearingItems = true;
        f.SelectComboItem(f.ComboBox213, f.ComboBox213->ItemIndex(), nullptr);
        if (f.ComboBox212->ItemCount() > 0)
            f.SelectDefaultMonth(f.ComboBox212);
        f.SelectMiddleStrike(f.ComboBox213);
    }
    if (bits & 0x08)
        f.PutDefaultQuantity('O', f.Edit201, f.UpDown201);
    if (bits & 0x10)
        f.Edit202->SetText(std::string());
    if (bits & 0x20) {
        const TOpenCloseRow* row = f.CfgCover ? f.CfgCover->GetDefaultOptStoreType() : nullptr;
        f.SelectNamedItem(f.ComboBox202, row ? std::string(row->Name) : std::string(), nullptr);
    }
    if (bits & 0x40)
        f.SelectComboItem(f.ComboBox203, 0, nullptr);
    if (withMode && (bits & 0x02))
        f.RadioButtonSimpleClick(f.RadioButtonSimple);
}

} // namespace triggerpad
