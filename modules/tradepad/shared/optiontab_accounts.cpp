// What the order form's accounts ask of the option tab: a handed-over side pressed, the simple
// panel's side and product run again, and a linked window's strategy put into the boxes.
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/optionlegs.h"
#include "modules/tradepad/shared/optionpanel.h"

#include "common/contracts/linkmessages.h"
#include "common/options/optstrategy.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <string>

namespace {

// Empty text counts as not found, and a miss leaves the box's earlier choice in place. This only
// sets the index; the callers run the box's change step themselves, after it returns true.
bool SelectStrategyItem(TComboBox* box, const std::string& text)
{
    const int index = text.empty() ? -1 : box->IndexOf(text);
    if (index >= 0)
        box->SetItemIndex(index);
    return index >= 0;
}

} // namespace

// The helper is built for this one call around the four buttons. Its two callbacks lead back here:
// one stores the chosen side in Side, the other runs SpeedButton16Click with the button as sender.
void TOptionTab::PressOptionSideButton(char letter, std::int32_t side, bool sideIndex)
{
    TOptionTabLinks& f = form_;
    orderpanels::TOptionSideButtons buttons({f.SpeedButton16, f.SpeedButton17, f.SpeedButton18, f.SpeedButton19,
                                             [this](std::int32_t chosen) { Side = chosen; },
                                             [this](TBitBtn* button) { SpeedButton16Click(button); }});
    buttons.PressOptionSideButton(letter, side, sideIndex);
}

// A Side outside 0 to 3 presses no button, but the product's change still runs.
void TOptionTab::RefreshSimplePanelSide()
{
    TOptionTabLinks& f = form_;
    TBitBtn* const sides[] = {f.SpeedButton16, f.SpeedButton17, f.SpeedButton18, f.SpeedButton19};
    if (Side >= 0 && Side < 4)
        SpeedButton16Click(sides[Side]);
    ComboBox200Change(f.ComboBox200);
}

// Fills the boxes from the outside in: kind, strategy, product, leg sides, months, strikes,
// call/put, price. The panel's change handler runs between dependent choices, so the order
// matters. Nothing is rolled back on an early return, and the price is then left as it was.
void TOptionTab::ApplyComplexStrategy(void* block)
{
    using optionlegs::LegText;
    using optionlegs::ReadLeg;
    TOptionTabLinks& f = form_;
    auto* request = static_cast<TLinkedOptionStrategy*>(block);
    // A null block gives a null strategy and then null legs, so the single test below covers all
    // three.
    TOptStrategy* strategy = request ? request->Strategy : nullptr;
    const TStrategyTemplate* legs = strategy ? strategy->GetTemplate() : nullptr;
    // Another module's values: a type or sub-type out of range, or a leg without its record, ends
    // the step with what was set so far.
    if (!legs || !legs->Leg1Record || !legs->Leg2Record)
        return;
    const int type = strategy->StrategyType();
    const int family = strategy->Family();
    if (type < 0 || type > 16 || family < 0 || family > 6)
        return;
    const LegText first = ReadLeg(legs->Leg1Record);
    const LegText second = ReadLeg(legs->Leg2Record);
    TOptStrategy names(0);
    names.LoadNames();
    // Families 3 and 4 are told apart by the legs' strikes, not by the family received: a family 4
    // request with 18000 on both legs looks up sub-name 3, with 18000 and 18200 sub-name 4.
    const int subType = family == 3 || family == 4 ? (first.strike == second.strike ? 3 : 4) : family;
    if (!SelectStrategyItem(f.ComboBox501, names.GetSubName(subType)))
        return;
    FComplexOptionPanel->KindChanged(f.ComboBox501);
    if (!SelectStrategyItem(f.ComboBox504, names.GetName(type)))
        return;
    FComplexOptionPanel->StrategyChanged(f.ComboBox504);
    int product = -1;
    for (int i = 0; i < f.ComboBox500->ItemCount() && product < 0; ++i) {
        const auto* record = static_cast<const records::ProductRecord*>(f.ComboBox500->ItemObject(i));
        if (!record)
            continue;
        const std::string code = records::FieldText(record->Key.sno).bytes;
        // Only the first three characters are compared, and a product code shorter than that never
        // matches here.
        const bool sameStart = code.size() >= 3 && first.code.compare(0, 3, code, 0, 3) == 0;
        // Leg codes starting TX1 to TX8 belong under the TXO item, which the plain prefix test
        // would miss: TX2 differs from TXO in its third character.
        const bool weekly = code == "TXO" && first.code.size() >= 3 && first.code.compare(0, 2, "TX") == 0 &&
            first.code[2] >= '1' && first.code[2] <= '8';
        if (sameStart || weekly)
            product = i;
    }
    if (product < 0)
        return;
    f.ComboBox500->SetItemIndex(product);
    FComplexOptionPanel->StrategyListsChanged(f.ComboBox500);
    // The first leg's side stays chosen even when the second leg's box lacks its item.
    if (!SelectStrategyItem(f.ComboBox511, legs->Leg1Side == kLegBuy ? "買" : "賣") ||
        !SelectStrategyItem(f.ComboBox521, legs->Leg2Side == kLegBuy ? "買" : "賣"))
        return;
    if (!SelectStrategyItem(f.ComboBox512, first.month))
        return;
    f.ComboBox512->SetTag(0);
    FComplexOptionPanel->MonthChanged(f.ComboBox512);
    // A hidden second month box is skipped, so its missing item does not end the fill.
    if (f.ComboBox522->Visible() && !SelectStrategyItem(f.ComboBox522, second.month))
        return;
    // The strike handler runs for the leg chosen first, and the other leg's strike is picked only
    // afterwards. Types 7 and 8 of family 1 lead with the first leg, the rest with the second.
    if (family == 1 && (type == 7 || type == 8)) {
        if (!SelectStrategyItem(f.ComboBox513, first.strike))
            return;
        FComplexOptionPanel->StrikeChanged(f.ComboBox513);
        if (f.ComboBox523->Visible() && !SelectStrategyItem(f.ComboBox523, second.strike))
            return;
    } else {
        if (f.ComboBox523->Visible() && !SelectStrategyItem(f.ComboBox523, second.strike))
            return;
        FComplexOptionPanel->StrikeChanged(f.ComboBox523);
        if (!SelectStrategyItem(f.ComboBox513, first.strike))
            return;
    }
    // Item 0 is call and item 1 is put; a box with fewer than two items keeps its choice.
    if (f.ComboBox514->ItemCount() > 1)
        f.ComboBox514->SetItemIndex(legs->Leg1CallPut == kLegCall ? 0 : 1);
    if (f.ComboBox524->ItemCount() > 1)
        f.ComboBox524->SetItemIndex(legs->Leg2CallPut == kLegCall ? 0 : 1);
    f.Edit502->SetText(optionlegs::StrategyPriceText(request->Price, legs->Leg1Record, true));
}

// Uses the first leg alone. The side is stored and painted before the product is searched, so it
// stays changed even when no product, month or strike matches.
void TOptionTab::ApplySimpleStrategy(void* block)
{
    TOptionTabLinks& f = form_;
    auto* request = static_cast<TLinkedOptionStrategy*>(block);
    TOptStrategy* strategy = request ? request->Strategy : nullptr;
    const TStrategyTemplate* legs = strategy ? strategy->GetTemplate() : nullptr;
    if (!legs || !legs->Leg1Record)
        return;
    const bool buy = legs->Leg1Side == kLegBuy;
    const bool call = legs->Leg1CallPut == kLegCall;
    TBitBtn* button = buy ? (call ? f.SpeedButton16 : f.SpeedButton17) : (call ? f.SpeedButton18 : f.SpeedButton19);
    // The side comes from the button's Tag, without running the button's click.
    Side = static_cast<std::int32_t>(button->Tag());
    f.PaintOptionSide();
    const optionlegs::LegText leg = optionlegs::ReadLeg(legs->Leg1Record);
    const std::string commodity =
        TOptSym(static_cast<records::TQuoteSymbolRecord*>(legs->Leg1Record)).GetCommodityCode().bytes;
    int product = -1;
    for (int i = 0; i < f.ComboBox200->ItemCount() && product < 0; ++i) {
        const auto* record = static_cast<const records::ProductRecord*>(f.ComboBox200->ItemObject(i));
        if (!record)
            continue;
        const std::string code = records::FieldText(record->Key.sno).bytes;
        // Either test is enough: the three-character prefix, or the whole commodity code read from
        // the leg's record. The first matching item wins.
        if ((code.size() >= 3 && leg.code.compare(0, 3, code, 0, 3) == 0) || (!commodity.empty() && code == commodity))
            product = i;
    }
    if (product < 0)
        return;
    f.ComboBox200->SetItemIndex(product);
    // The product's change lists its months, so it has to run before the leg's month is looked up.
    ComboBox200Change(f.ComboBox200);
    if (!SelectStrategyItem(f.ComboBox212, leg.month))
        return;
    f.ComboBox212Change(f.ComboBox212);
    if (!SelectStrategyItem(f.ComboBox213, leg.strike))
        return;
    // Written last, so a price put in or emptied by the changes above does not replace the
    // requested one.
    f.Edit202->SetText(optionlegs::StrategyPriceText(request->Price, legs->Leg1Record, true));
}
