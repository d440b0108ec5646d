// The single option tab's handlers: product, month and strike, the option price edits the complex
// and foreign option panels share, and both option panels' product groups.
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/complexpanel.h"
#include "modules/tradepad/shared/optionpanel.h"
#include "modules/tradepad/shared/ordercolors.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/orderinterface.h"
#include "common/forms/bitbtncolorhook.h"
#include "common/forms/moduleroutines.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/form.h"
#include "platform/ui/updown.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionComboBox>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

// The product Tag the last option price change saw, shared by every order form of the module:
// a new product makes the next price change resolve its symbol once. Only compared, never read
// through.
std::intptr_t LastPricedProduct = 0;

// An unset hook counts as off line.
bool OrderLinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

// The first character of the selected code row's code, empty without one (a saved-state value).
std::string FirstCharOfCode(const TComboBox* combo)
{
    // An empty code stays empty here, since substr from position 0 is valid on an empty string.
    return orderpanels::SelectedListCode(combo, false).substr(0, 1);
}

constexpr std::uint16_t FuturesMarket = 2;
constexpr std::uint16_t NightMarket = 12;

} // namespace

TOptionTab::TOptionTab(TOptionTabLinks links, std::unique_ptr<orderpanels::TComplexOptionServices> services,
                       TOptionTabStyle style)
    : ComplexServices(std::move(services)), form_(std::move(links)), style_(style)
{
}

// The strike box is narrow: from the design's size its font shrinks until every strike shows whole
// beside the drop-down arrow (five-digit strikes did not).
void TOptionTab::FitStrikeBoxFont(TComboBox* strikes)
{
    constexpr int kDesignPixels = 13;
    QStyleOptionComboBox option;
    option.initFrom(strikes);
    // The edit field is the box without its frame and arrow, so it is the width a strike text
    // really has.
    const QRect field =
        strikes->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, strikes);
    QFont font = strikes->font();
    // The lambda holds the font by reference, so each call measures the size set last. Two pixels
    // are added to every text as a margin.
    const auto fits = [&] {
        const QFontMetrics metrics(font);
        for (int i = 0; i < strikes->ItemCount(); ++i)
            if (metrics.horizontalAdvance(QString::fromStdString(strikes->ItemText(i))) + 2 > field.width())
                return false;
        return true;
    };
    // Starting from the design's size on each call lets the font grow again when a shorter strike
    // list follows a longer one.
    font.setPixelSize(kDesignPixels);
    // Each failed test sets the next smaller size: if 13 and 12 are too wide and 11 fits, the font
    // ends at 11. The smallest size is 8, which is set without a further test.
    for (int size = kDesignPixels; size > 8 && !fits(); --size)
        font.setPixelSize(size - 1);
    strikes->setFont(font);
}

// Passes a new product on to the month box, whose handler is then called directly, and finishes
// with the quantity. The product may be null when the list has no selection or the selected item
// carries no object.
void TOptionTab::ComboBox200Change(TComponent* sender)
{
    TOptionTabLinks& f = form_;
    auto* product = static_cast<records::ProductRecord*>(f.ComboBox200->SelectedObject());
    // In this style being off line or having no selected row ends the handler before the quantity
    // steps too, and leaves the controls enabled or disabled as they were.
    if (style_.ProductEnablesControls) {
        if (!OrderLinkOnLine() || f.ComboBox200->ItemIndex() < 0)
            return;
        QWidget* const controls[] = {f.ComboBox212,   f.ComboBox213,   f.ComboBox202,   f.ComboBox203,
                                     f.Edit201,       f.Edit202,       f.UpDown201,     f.SBtnRefPriceO,
                                     f.SpeedButton16, f.SpeedButton17, f.SpeedButton18, f.SpeedButton19};
        for (QWidget* control : controls)
            control->setEnabled(product != nullptr);
        if (!product)
            return;
    }
    if (OrderLinkOnLine() && f.ComboBox200->ItemCount() > 0 && product) {
        // The month text has to be taken before the fill, which replaces the list it is later
        // looked up in.
        const std::string month = f.ComboBox212->ItemIndex() >= 0 ? f.ComboBox212->Text() : std::string();
        f.FillOptionMonths(product, f.ComboBox212, false);
        if (f.ComboBox212->ItemCount() > 0) {
            // A clear starts again on the default month; otherwise the month stays where the new
            // product lists it. The month's own handlers write the default quantity, which a clear
            // keeps: each is told so before it runs.
            const int kept =
                style_.ClearTakesDefaultMonth && f.ClearKit.Clearing() ? -1 : f.ComboBox212->IndexOf(month);
            f.KeepQuantityWhileClearing();
            if (kept >= 0)
                f.ComboBox212->SetItemIndex(kept);
            else if (style_.MonthFallsBackToFirst)
                f.ComboBox212->SetItemIndex(0);
            else
                orderpanels::SelectDefaultMonth(f.ComboBox212);
            f.KeepQuantityWhileClearing();
            // The month handler sees the month box as sender in one style and whatever started the
            // product change in the other.
            f.ComboBox212Change(style_.MonthFallsBackToFirst ? f.ComboBox212 : sender);
        }
    }
    if (style_.ProductWritesDefaultQuantity) {
        f.KeepQuantityWhileClearing();
        f.SetDefaultQuantity(f.Edit201);
    }
    // The cap comes last so that it also applies to a default quantity written just above.
    f.CapOptionQuantity();
}

// The style decides between two reactions to a new strike: emptying the price, or telling linked
// windows about the contract and writing the default quantity. In the second the typed price is
// left alone.
void TOptionTab::ComboBox213Change(TComponent*)
{
    TOptionTabLinks& f = form_;
    if (!OrderLinkOnLine())
        return;
    if (!style_.StrikeChangeSyncsContract) {
        // A price typed for another strike goes, but not the one a clear leaves.
        if (!f.ClearKit.Clearing())
            f.Edit202->SetText(std::string());
        f.NotifyOwnerCaption(3);
        return;
    }
    f.NotifyOwnerCaption(3);
    // Linked windows hear of the contract the user chose, not of one a tab change or a symbol
    // from another window put there.
    if (f.CfgCover && f.CfgCover->GetSync() && f.SyncDepth() == 0) {
        std::string code;
        if (f.ComposeOptionSymbol(f.ComboBox200, f.ComboBox212, true, code, Side, f.ComboBox213)) {
            // Composing leaves the contract in the month box's Tag, so the Tag is read only after
            // the call succeeded. It can still be null, and then nothing is broadcast.
            auto* symbol = reinterpret_cast<records::SymbolRecord*>(f.ComboBox212->Tag());
            if (symbol)
                f.BroadcastSymbol(symbol->Key);
        }
    }
    // A clear announces itself again here because SetDefaultQuantity would otherwise overwrite the
    // quantity it means to keep.
    f.KeepQuantityWhileClearing();
    f.SetDefaultQuantity(f.Edit201);
}

void TOptionTab::Edit202Change(TComponent* sender)
{
    TOptionTabLinks& f = form_;
    if (!OrderLinkOnLine())
        return;
    // The remembered Tag belongs to the whole module, so going back and forth between two forms
    // with different products runs the price table step at each switch, while further typing on
    // the same product skips it.
    if (f.ComboBox200->Tag() != LastPricedProduct) {
        LastPricedProduct = f.ComboBox200->Tag();
        f.ShowPriceTable(f.Edit202->Tag(), false, false);
    }
    // The rule acts on the edit that changed and its own panel's condition box: a market word
    // typed into a complex price must not turn the simple panel's condition.
    if (!style_.PriceRuleOnOwnPanel)
        f.ForceIocForMarketPrice(f.Edit202, f.ComboBox203);
    else if (sender == f.Edit502)
        f.ForceIocForMarketPrice(f.Edit502, f.ComboBox503);
    else if (f.edt702 && sender == f.edt702)
        f.ForceIocForMarketPrice(f.edt702, f.cbx703);
    else
        f.ForceIocForMarketPrice(f.Edit202, f.ComboBox203);
}

// A click in a price edit changes nothing: the reference prices open from the arrow keys and
// the price button.
void TOptionTab::Edit202Click(TComponent*) { }

void TOptionTab::RefreshOptionStrikes(records::ProductRecord* product, bool)
{
    TOptionTabLinks& f = form_;
    const std::string month = f.ComboBox212->Text();
    // Only the first six characters count: "202412W1" gives 202412. A shorter text, such as that
    // of an empty box, gives 0.
    const std::int32_t number = month.size() >= 6 ? std::atoi(month.substr(0, 6).c_str()) : 0;
    f.FillOptionStrikes(product, number, f.ComboBox213, f.ComboBox212);
    // The font is fitted after the fill because it is measured against the strikes now in the
    // list.
    if (style_.FitStrikeFont)
        FitStrikeBoxFont(f.ComboBox213);
    // The conditions an option order may carry: the simple panel's box keeps a choice it has.
    FillOptionConditions(nullptr);
}

// Serves the side buttons and, with a null sender, a refresh. A button sets Side from its Tag; a
// refresh keeps the side already chosen. Both then show the price table and offer a default price,
// provided products and strikes are listed.
void TOptionTab::SpeedButton16Click(TComponent* sender)
{
    TOptionTabLinks& f = form_;
    if (!OrderLinkOnLine() || f.ComboBox200->ItemIndex() < 0)
        return;
    const bool onOptions = f.OptionsTabActive();
    if (sender) {
        Side = static_cast<std::int32_t>(sender->Tag());
        // All four buttons are recoloured on each press, so the previous side loses its highlight.
        // A button without a hook is skipped.
        for (int i = 0; i < 4; ++i)
            if (CBITBTNCOLORHOOK* hook = f.OptionSideHook(i))
                hook->SetColor(i == Side ? ordercolors::SelectedSideFace : clBtnFace);
    } else if (Side == -1) {
        // A refresh on a fresh tab starts on buy call.
        Side = 0;
        // This path returns without touching the price, so a fresh tab gets its side but no
        // default price from its first refresh.
        if (onOptions)
            f.PaintOptionSide();
        return;
    }
    if (onOptions)
        f.PaintOptionSide();
    if (f.ComboBox200->ItemCount() > 0 && f.ComboBox213->ItemCount() > 0) {
        f.ShowPriceTable(f.SBtnRefPriceO->Tag(), false, false);
        // A price the user typed stays.
        if (f.Edit202->Text().empty()) {
            // The default price is worked out for the symbol in the strike box's Tag or for the
            // one in the product box's Tag, as the style asks. Sides 0 and 1 are the buys and pass
            // 'B'; 2 and 3 pass 'S'.
            TComboBox* holder = style_.DefaultPriceOfContract ? f.ComboBox213 : f.ComboBox200;
            f.Edit202->SetText(f.DefaultOrderPrice(reinterpret_cast<records::SymbolRecord*>(holder->Tag()),
                                                   Side == 0 || Side == 1 ? 'B' : 'S'));
        }
    }
}

// Applies the side first, then rebuilds the strikes of the current month when refresh is 1. Any
// other value stops after the side step. A default price is therefore filled in before the strike
// list is rebuilt.
void TOptionTab::RefreshOptionStrikes(TComponent* sender, int refresh)
{
    TOptionTabLinks& f = form_;
    SpeedButton16Click(sender);
    if (refresh != 1 || f.ComboBox200->ItemCount() == 0)
        return;
    const std::string month = f.ComboBox212->Text();
    // A text shorter than six characters is converted whole here, so "2412" gives 2412, where the
    // overload taking a product gives 0.
    const std::int32_t number = month.size() >= 6 ? std::atoi(month.substr(0, 6).c_str()) : std::atoi(month.c_str());
    f.FillOptionStrikes(static_cast<records::ProductRecord*>(f.ComboBox200->SelectedObject()), number, f.ComboBox213,
                        f.ComboBox212);
    if (style_.FitStrikeFont)
        FitStrikeBoxFont(f.ComboBox213);
    FillOptionConditions(sender);
    f.NotifyOwnerCaption(3);
}

void TOptionTab::SpeedButton17Click(TComponent* sender)
{
    RefreshOptionStrikes(sender, 1);
}

// Side 0 goes through the plain handler and leaves the strike list as it is, while sides 1 to 3
// also rebuild it. A side outside 0 to 3 is ignored.
void TOptionTab::PressSideButton(std::int32_t side)
{
    TOptionTabLinks& f = form_;
    switch (side) {
    case 0:
        SpeedButton16Click(f.SpeedButton16);
        break;
    case 1:
        SpeedButton17Click(f.SpeedButton17);
        break;
    case 2:
        SpeedButton17Click(f.SpeedButton18);
        break;
    case 3:
        SpeedButton17Click(f.SpeedButton19);
        break;
    default:
        break;
    }
}

void TOptionTab::SwitchToOptionTab()
{
    if (!SwitchToOptionPending)
        return;
    // The request is cleared before the tab is shown, so it is served once and a call that comes
    // back here during the switch returns at once.
    SwitchToOptionPending = false;
    if (!form_.OptionsTabActive())
        form_.ShowOptionsTab();
}

// ---- option product groups ----

void TOptionTab::FillOptionProductGroups()
{
    TOptionTabLinks& f = form_;
    TItemList& products = f.AdvSymbols();
    // The product list is fetched only while it is empty; later group changes filter the same list
    // again. The items added to the boxes point at its records.
    if (products.empty() && brokerlink::ListAdvSym)
        brokerlink::ListAdvSym(&AddItem, &products);
    f.ComboBox200->Clear();
    f.ComboBox500->Clear();
    const int simpleGroup = f.ComboBox299->ItemIndex();
    const int complexGroup = f.ComboBox599->ItemIndex();
    for (void* item : products) {
        auto* product = static_cast<records::ProductRecord*>(item);
        const TAdvSymInfo info(product);
        // Entries with no variant or no table date, and those of another sub-exchange than 3, are
        // offered in neither box.
        if (info.GetVariant() == 0 || info.GetTableDate() == 0 || product->Key.sexc != 3)
            continue;
        const std::string name = plat::Cp950ToUtf8(info.GetName().bytes);
        const std::int32_t variant = info.GetVariant();
        // On the futures market group 0 takes variant 1 and group 1 takes variant 2; on the night
        // market group 2 takes every variant that got this far. With no group selected the index
        // is -1 and nothing fits.
        const auto fits = [&](int group) {
            if (product->Key.exc == FuturesMarket)
                return (group == 0 && variant == 1) || (group == 1 && variant == 2);
            return product->Key.exc == NightMarket && group == 2;
        };
        // The two boxes have their own groups, so one product can land in both, in one or in
        // neither.
        if (fits(simpleGroup))
            f.ComboBox200->AddItem(name, product);
        if (fits(complexGroup))
            f.ComboBox500->AddItem(name, product);
    }
    if (f.ComboBox200->ItemCount() > 0)
        f.ComboBox200->SetItemIndex(0);
    // The handler is called even when the box stayed empty, so what follows the product is brought
    // up to date either way.
    ComboBox200Change(f.ComboBox200);
    if (f.ComboBox500->ItemCount() > 0)
        f.ComboBox500->SetItemIndex(0);
    FComplexOptionPanel->ProductChanged(f.ComboBox500);
}

// Builds the callbacks the chosen panel needs and lets it write the order into r. A form without
// complex orders in its style, or without the simple radio button, composes a simple order.
bool TOptionTab::Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r)
{
    TOptionTabLinks& f = form_;
    if (style_.ComplexOrders && f.RadioButtonSimple && !f.RadioButtonSimple->Checked()) {
        orderpanels::TComplexOrderInputs inputs;
        inputs.SideCode = [&f](TComboBox* sides, std::string& code) { return f.GetComboSideCode(sides, code); };
        // Both legs take their product from ComboBox500; the panel passes in the month, call/put
        // and strike boxes of the leg it is working on.
        inputs.LegSymbol = [&f](TComboBox* month, TComboBox* callPut, TComboBox* strike, std::string& code) {
            return f.ComposeOptionLegSymbol(f.ComboBox500, month, false, code, callPut, strike);
        };
        inputs.CheckQuantity = [&f](std::string& quantity) {
            return f.CheckDerivativeQuantity(f.Edit501, 'O', quantity);
        };
        return f.ComplexOptionPanel().Order(window, inputs, r);
    }
    orderpanels::TDerivativeOrderInputs inputs;
    inputs.Side = Side;
    // Side is read through this when the symbol is composed, whereas inputs.Side above is a copy
    // taken now.
    inputs.ResolveSymbol = [this, &f](std::string& code) {
        return f.ComposeOptionSymbol(f.ComboBox200, f.ComboBox212, false, code, Side, f.ComboBox213);
    };
    inputs.CheckQuantity = [&f](std::string& quantity) { return f.CheckDerivativeQuantity(f.Edit201, 'O', quantity); };
    return f.OptionPanel().Order(window, inputs, r);
}

// The mask has two layouts. After an order the bits 1, 2, 4, 8 and 16 stand for product, quantity,
// price, position and condition. For any other cause bit 1 is the side, 2 the switch to the simple
// panel, and 4 to 64 are product, quantity, price, position and condition. So 4 empties the price
// in the first case and resets the product in the second.
void TOptionTab::Clear(TClearCause cause, int mask)
{
    TOptionTabLinks& f = form_;
    TOptionClearKit& kit = f.ClearKit;
    if (cause == TClearCause::AfterOrder) {
        // Just the panel in use is cleared after an order, and the choice between simple and
        // complex stays.
        if (f.RadioButtonComplex->Checked()) {
            if (mask & 1)
                kit.ResetToFirst(f.ComboBox500, true);
            if (mask & 2)
                kit.PutQuantity(f.Edit501, f.UpDown501);
            if (mask & 4)
                f.Edit502->SetText(std::string());
            if (mask & 8)
                kit.ResetToRow(f.ComboBox502, f.CfgCover ? f.CfgCover->GetDefaultOptCxStoreType() : nullptr, true);
            if (mask & 16)
                kit.ResetToFirst(f.ComboBox503, true);
        } else {
            if (mask & 1) {
                kit.ResetToFirst(f.ComboBox200, true);
                kit.Reselect(f.ComboBox212);
                kit.Reselect(f.ComboBox213);
            }
            if (mask & 2)
                kit.PutQuantity(f.Edit201, f.UpDown201);
            if (mask & 4)
                f.Edit202->SetText(std::string());
            if (mask & 8)
                kit.ResetToRow(f.ComboBox202, f.CfgCover ? f.CfgCover->GetDefaultOptStoreType() : nullptr, true);
            if (mask & 16)
                kit.ResetToFirst(f.ComboBox203, true);
        }
        return;
    }
    if (f.RadioButtonComplex->Checked()) {
        ClearComplex(mask);
        // With mask 6 the complex product is reset, the form switches to simple, and ClearSimple
        // then gets 4 and resets the simple product. Dropping bit 2 keeps it from repeating the
        // switch.
        if (mask & 2) {
            f.RadioButtonSimple->SetChecked(true);
            RadioButtonSimpleClick(f.RadioButtonSimple);
            // The simple panel's rows follow, all but its own switch.
            ClearSimple(mask & ~2);
        }
    } else {
        ClearSimple(mask);
    }
}

// Uses the second mask layout of Clear but leaves bit 2 alone, because Clear does the switch
// itself after this returns.
void TOptionTab::ClearComplex(int mask)
{
    TOptionTabLinks& f = form_;
    TOptionClearKit& kit = f.ClearKit;
    if (mask & 1)
        kit.ResetToFirst(f.ComboBox511, false);
    if (mask & 4) {
        kit.ResetToFirst(f.ComboBox500, true);
        // Both legs get the same treatment: the default month if any is listed, and then the
        // middle strike.
        for (auto [months, strikes] :
             {std::pair{f.ComboBox512, f.ComboBox513}, std::pair{f.ComboBox522, f.ComboBox523}}) {
            if (months->ItemCount() > 0)
                orderpanels::SelectDefaultMonth(months);
            kit.SelectMiddle(strikes);
        }
    }
    if (mask & 8)
        kit.PutQuantity(f.Edit501, f.UpDown501);
    if (mask & 16)
        f.Edit502->SetText(std::string());
    if (mask & 32)
        kit.ResetToRow(f.ComboBox502, f.CfgCover ? f.CfgCover->GetDefaultOptCxStoreType() : nullptr, true);
    if (mask & 64)
        kit.ResetToFirst(f.ComboBox503, true);
}

void TOptionTab::ClearSimple(int mask)
{
    TOptionTabLinks& f = form_;
    TOptionClearKit& kit = f.ClearKit;
    // Pressing this button may write a default price into an empty edit. The price step further
    // down comes later, so a mask with both 1 and 16 still ends with an empty price.
    if (mask & 1)
        SpeedButton16Click(f.SpeedButton16);
    if (mask & 4) {
        kit.ResetToFirst(f.ComboBox200, true);
        kit.Reselect(f.ComboBox212);
        kit.Reselect(f.ComboBox213);
        // The default month and the middle strike are chosen after the reselects, so they are what
        // remains for the product the reset put in place.
        if (f.ComboBox212->ItemCount() > 0)
            orderpanels::SelectDefaultMonth(f.ComboBox212);
        kit.SelectMiddle(f.ComboBox213);
    }
    if (mask & 8)
        kit.PutQuantity(f.Edit201, f.UpDown201);
    if (mask & 16)
        f.Edit202->SetText(std::string());
    if (mask & 32)
        kit.ResetToRow(f.ComboBox202, f.CfgCover ? f.CfgCover->GetDefaultOptStoreType() : nullptr, true);
    if (mask & 64)
        kit.ResetToFirst(f.ComboBox203, true);
    // The switch to the simple panel comes last, once its fields have been cleared.
    if (mask & 2) {
        f.RadioButtonSimple->SetChecked(true);
        RadioButtonSimpleClick(f.RadioButtonSimple);
    }
}

// Appends the tab's entries as name=value lines. True is returned for the simple panel, even when
// it stops early, and false for the complex one. The symbol is set only when a simple contract was
// composed; the complex branch writes its legs as lines instead.
bool TOptionTab::WriteState(std::vector<std::string>& lines, records::SymbolRecord*& symbol)
{
    TOptionTabLinks& f = form_;
    const bool complex = f.RadioButtonComplex->Checked();
    lines.push_back(std::string("OptionType=") + (complex ? "1" : "0"));
    if (!complex) {
        // Without a strike there is no contract to save, so the type line stands alone.
        if (f.ComboBox213->Text().empty())
            return true;
        // Composing needs a product, so the first one is selected in the box itself if none is;
        // the form keeps that selection.
        if (!f.ComboBox200->SelectedObject() && f.ComboBox200->ItemCount() > 0)
            f.ComboBox200->SetItemIndex(0);
        std::string code;
        if (!f.ComposeOptionSymbol(f.ComboBox200, f.ComboBox212, true, code, Side, f.ComboBox213))
            return true;
        // The Tag is read after composing, which must have succeeded for the strike box to hold
        // the contract of the current entries.
        symbol = reinterpret_cast<records::SymbolRecord*>(f.ComboBox213->Tag());
        lines.push_back("BSTYPE=" + std::to_string(Side));
        lines.push_back("OptOpenClose=" + FirstCharOfCode(f.ComboBox202));
        lines.push_back("Fordt=" + FirstCharOfCode(f.ComboBox203));
        lines.push_back("Count=" + f.Edit201->Text());
        lines.push_back("Price=" + f.Edit202->Text());
        return true;
    }
    // Complex: a strategy type with its strategy number, or a strategy of its own code.
    if (f.ComboBox501->SelectedObject()) {
        lines.push_back("Regulator=0");
        lines.push_back("OptCombineOrd=" + FirstCharOfCode(f.ComboBox501));
        // The item's object pointer carries the strategy number itself, not an address, so it is
        // converted and never followed.
        lines.push_back("OptionStrategy=" +
                        std::to_string(reinterpret_cast<std::intptr_t>(f.ComboBox504->SelectedObject())));
    } else {
        lines.push_back("Regulator=1");
        lines.push_back("OptCombineOrd=" + FirstCharOfCode(f.ComboBox504));
        lines.push_back("OptionStrategy=");
    }
    lines.push_back("Fordt=" + FirstCharOfCode(f.ComboBox503));
    lines.push_back("OptOpenClose=" + FirstCharOfCode(f.ComboBox502));
    // These are row numbers of the two side lists, unlike the simple panel's Side; a list without
    // a selection writes -1.
    lines.push_back("BSTYPE=" + std::to_string(f.ComboBox511->ItemIndex()));
    lines.push_back("BSTYPE2=" + std::to_string(f.ComboBox521->ItemIndex()));
    lines.push_back("Count=" + f.Edit501->Text());
    lines.push_back("Price=" + f.Edit502->Text());
    records::SymbolRecord* leg1 = nullptr;
    records::SymbolRecord* leg2 = nullptr;
    std::string composed;
    f.ComposeComplexLegs(leg1, leg2, composed);
    // Without a first leg its three lines are left out, whereas the Symbol2 line below is written
    // in every case.
    if (leg1) {
        lines.push_back("Symbol=" + records::FieldString(leg1->Key.sno));
        lines.push_back("MExch=" + std::to_string(leg1->Key.exc));
        lines.push_back("SExch=" + std::to_string(leg1->Key.sexc));
    }
    // The second leg's code, or the last code the composition wrote when it has no symbol.
    lines.push_back("Symbol2=" + (leg2 ? records::FieldString(leg2->Key.sno) : composed));
    return false;
}

// Presses the side button that fits a linked symbol, selects its strike and returns the simple
// price edit for the caller to fill. Side 1 buys and 2 sells; with any other value the tab keeps
// its present direction and only changes between call and put.
orderpanels::TProductTab::TLinkedPriceEntry
TOptionTab::ApplyLinkedSide(std::int16_t side, char, const records::TSymbolKey& key, const std::string& strike)
{
    TOptionTabLinks& f = form_;
    const std::string_view code = records::FieldView(key.sno);
    // The month letter is the last character but one: in "TXO18000X4" it is X, past L, so the
    // option is a put, while A in its place makes it a call. A code under two characters counts as
    // a call.
    const bool put = code.size() >= 2 && code[code.size() - 2] > 'L';
    TBitBtn* button = nullptr;
    if (side == 1)
        button = put ? f.SpeedButton17 : f.SpeedButton16;
    else if (side == 2)
        button = put ? f.SpeedButton19 : f.SpeedButton18;
    else if (put)
        button = Side == 2 || Side == 3 ? f.SpeedButton19 : f.SpeedButton17;
    else if (Side == 1)
        button = f.SpeedButton16;
    else if (Side == 2 || Side == 3)
        button = f.SpeedButton18;
    // No button was picked if the notice gave no side and the tab is already on buy call or has no
    // side yet. This handler is used even for SpeedButton16, so the strikes are rebuilt as well.
    if (button)
        SpeedButton17Click(button);
    // The strike is looked up after the press, which may have rebuilt the list. One that is not
    // listed leaves the selection alone.
    const int index = f.ComboBox213->IndexOf(plat::Cp950ToUtf8(strike));
    if (index >= 0)
        f.ComboBox213->SetItemIndex(index);
    return {f.Edit202};
}
