/*
 * Drives a two-leg option entry form, from its linked lists to the fields of an order record. The
 * family list leads: a row with an object names a family, a row without one means the general
 * kind, and Category turns either into the number used by the rule map, the lock switches and the
 * sorter. Changes of family, strategy and leg run into one another until sides, call/puts and
 * strategy agree, while product, month and strike changes refill lists from a shared contract
 * chain. Order reads the controls and stops at the first refused field.
 */
#include "modules/tradepad/shared/complexpanel.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/ordersymbols.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/options/optstrategy.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/forms/moduleroutines.h"
#include "common/records/codepagetext.h"
#include "common/records/optpolicy.h"
#include "common/records/orderrecords.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace orderpanels {

namespace {

// The code letter of a list's selected row, 0 without one.
char RowLetter(const TComboBox* box)
{
    const auto* row = box ? static_cast<const TOpenCloseRow*>(box->SelectedObject()) : nullptr;
    // 0 equals none of the letters tested by callers, so a list without a row falls into their
    // other branch: no call/put row counts as a put.
    return row ? row->Code[0] : '\0';
}

std::int32_t CodeNumber(const void* object)
{
    const auto* row = static_cast<const TOpenCloseRow*>(object);
    // A missing row and a code that does not start with a number both give 0, which ResetLegs
    // takes as no category.
    return row ? std::atoi(records::FieldString(row->Code).c_str()) : 0;
}

void SelectIndex(TComboBox* box, int index)
{
    // An index out of range leaves the selection as it is, unlike SelectAt below, which clears it.
    if (index >= 0 && index < box->ItemCount())
        box->SetItemIndex(index);
}

bool SelectName(TComboBox* box, const char* name)
{
    const int index = box->IndexOf(name);
    // A name the list lacks keeps the present selection and is reported as false.
    if (index >= 0)
        box->SetItemIndex(index);
    return index >= 0;
}

// The leg lists' words; the item object is the row, whose code the order reads.
const TOpenCloseRow ComplexSideRows[] = {{"B", "買"}, {"S", "賣"}, {"", ""}};
// KindChanged picks rows by position, 0 for a call and 1 for a put, so the order must stay. The
// lists hold pointers to these rows, which works because the arrays live as long as the program.
const TOpenCloseRow ComplexCallPutRows[] = {{"C", "CALL"}, {"P", "PUT"}, {"", ""}};

void AddOnce(TComboBox* box, const TOpenCloseRow& row)
{
    // Compared by the shown word, so several strategies with the same side add one row between
    // them.
    if (box->IndexOf(row.Name) < 0)
        box->AddItem(row.Name, const_cast<TOpenCloseRow*>(&row));
}

int OppositeIndex(int index)
{
    // Gives 1 for 0 and 0 for anything else, so -1 (no selection) also ends at the first row.
    return index == 0 ? 1 : 0;
}

void AppendRecord(void* record, void* list)
{
    // A callback for ListOrdSym: its second argument must be the std::vector<void*> that was
    // passed along with it.
    static_cast<std::vector<void*>*>(list)->push_back(record);
}

int DefaultMonthIndex(TComboBox* box)
{
    // Takes the first month without a 'W'. The items "01W2" and "01" give 1; when each has a 'W'
    // the first is taken, and an empty list gives -1.
    for (int i = 0; i < box->ItemCount(); ++i)
        if (box->ItemText(i).find('W') == std::string::npos)
            return i;
    return box->ItemCount() > 0 ? 0 : -1;
}

// Selects a position; one past the end (or none) selects nothing.
void SelectAt(TComboBox* box, int index)
{
    box->SetItemIndex(index >= 0 && index < box->ItemCount() ? index : -1);
}

int Middle(TComboBox* box)
{
    // Four or five items give 2. An empty list gives 0, which SelectAt turns into no selection.
    return box->ItemCount() / 2;
}

std::string SelectedText(TComboBox* box)
{
    // Text left in the box without a selected row is not taken for a choice.
    return box->ItemIndex() >= 0 ? box->Text() : std::string();
}

// The previous text's position, else the fallback.
int PreviousOr(TComboBox* box, const std::string& previous, int fallback)
{
    // An empty text means there was no earlier choice, so it goes to the fallback without a
    // lookup.
    const int index = previous.empty() ? -1 : box->IndexOf(previous);
    return index >= 0 ? index : fallback;
}

std::uint8_t CallPutOf(TComboBox* box)
{
    return RowLetter(box) == 'C' ? 1 : 2;
}

// A list takes a sorter list whole (texts and objects), its font fitted to them.
void TakeList(TComboBox* box, const TStringList& list, TComplexOptionServices* services)
{
    // Clearing drops the selection too, so callers save the shown text first and select again
    // afterwards.
    box->Clear();
    for (int i = 0; i < list.Count(); ++i)
        box->AddItem(list.Strings(i), list.Objects(i));
    services->FitLegList(box);
}

} // namespace

// Enough for reading the form: Draft, Category and Order work on the controls and use neither the
// lists nor the services.
TComplexOptionPanel::TComplexOptionPanel(const TComplexOptionControls& controls) : controls_(controls) { }

TComplexOptionPanel::TComplexOptionPanel(const TComplexOptionControls& controls, const TComplexOptionLists& lists,
                                         TComplexOptionServices* services, const TComplexOptionRules& rules)
    : controls_(controls), lists_(lists), services_(services), rules_(rules)
{
}

TComplexOptionDraft TComplexOptionPanel::Draft() const
{
    TComplexOptionDraft draft;
    if (controls_.Product) {
        // The product flag comes from the list row and the price symbol from the list's Tag, so
        // either can be present without the other.
        draft.HasProduct = controls_.Product->SelectedObject() != nullptr;
        draft.PriceSymbol = reinterpret_cast<records::SymbolRecord*>(controls_.Product->Tag());
    }
    // With a family chosen, the strategy list holds type numbers in place of row pointers (see
    // KindChanged), so the code has to come from the family list.
    const bool familyChosen = controls_.Kind && controls_.Kind->SelectedObject();
    draft.Strategy = SelectedListCode(familyChosen ? controls_.Kind : controls_.Strategy, false);
    draft.OpenClose = SelectedListCode(controls_.OpenClose, true);
    draft.TimeInForce = SelectedListCode(controls_.Condition, true);
    return draft;
}

bool TComplexOptionPanel::GeneralMode() const
{
    // No selected row counts as the general kind, the same as a row without an object. Kind itself
    // must exist here, although Draft can do without it.
    return controls_.Kind->ItemIndex() < 0 || controls_.Kind->SelectedObject() == nullptr;
}

std::int32_t TComplexOptionPanel::Category() const
{
    // 0 stands for no category, and the category switches do nothing for it.
    if (controls_.Kind->ItemCount() == 0)
        return 0;
    if (!GeneralMode())
        return CodeNumber(controls_.Kind->SelectedObject());
    // Reading a row is right here because the general kind's strategy items are rows; a family's
    // items are numbers and must not be read this way.
    return CodeNumber(controls_.Strategy->SelectedObject());
}

// Describes the legs as they now stand in the form of a rule, so that MatchStrategyToLegs can
// compare them with the rules of the category.
void TComplexOptionPanel::RuleOfLegs(TAG_OPTPOLICY& p) const
{
    const TComplexLegControls& first = controls_.FirstLeg;
    const TComplexLegControls& second = controls_.SecondLeg;
    // Fields that are not assigned below keep all their bits set.
    std::memset(&p, 0xFF, sizeof p);
    p.LegCount = -1;
    p.Leg1CallPut = RowLetter(first.CallPut) == 'C' ? 1 : 2;
    // A hidden second call/put list follows the first leg, so its own row is not read.
    p.Leg2CallPut = second.CallPut->Visible() ? (RowLetter(second.CallPut) == 'C' ? 1 : 2) : p.Leg1CallPut;
    p.Leg1Side = RowLetter(first.Side) == 'B' ? 1 : 2;
    // A locked second side beside an open first one is how ApplyRule marks legs on the same side,
    // so leg 1's value is used. When both are locked, as StrategyChanged leaves categories 1 and
    // 2, the second list is read itself.
    p.Leg2Side =
        !second.Side->Enabled() && first.Side->Enabled() ? p.Leg1Side : (RowLetter(second.Side) == 'B' ? 1 : 2);
    if (Category() == 2) {
        p.Relation = 101;
    } else if (second.Strike->Visible()) {
        // Strikes are compared as numbers: 18000 against 17900 gives 3, while 17900 against 18000,
        // or two equal strikes, give 4.
        const double k1 = std::atof(first.Strike->Text().c_str());
        const double k2 = std::atof(second.Strike->Text().c_str());
        p.Relation = k1 > k2 ? 3 : 4;
    } else {
        p.Relation = 1;
    }
}

// Puts a rule's sides and call/puts into the four lists. It also leaves marks that are read later:
// a locked second side means the same side, and a hidden second call/put the same kind.
void TComplexOptionPanel::ApplyRule(const TAG_OPTPOLICY& rule) const
{
    TComboBox* side1 = controls_.FirstLeg.Side;
    TComboBox* side2 = controls_.SecondLeg.Side;
    TComboBox* callPut1 = controls_.FirstLeg.CallPut;
    TComboBox* callPut2 = controls_.SecondLeg.CallPut;
    if (rule.Leg1Side == rule.Leg2Side) {
        SelectIndex(side1, 0);
        SelectIndex(side2, 0);
        // Works by position: row 0 serves a buy and row 1 a sell. A list with a single row keeps
        // that row.
        if (rule.Leg1Side != kLegBuy)
            for (TComboBox* box : {side1, side2})
                if (box->ItemCount() > 1)
                    box->SetItemIndex(1);
        side2->SetEnabled(false);
    } else {
        const char* own = rule.Leg1Side == kLegBuy ? "買" : "賣";
        const char* other = rule.Leg1Side == kLegBuy ? "賣" : "買";
        SelectName(side1, own);
        // The row is looked up in the first list and used on the second, which relies on both
        // holding the words in the same order, as KindChanged fills them. A row out of range falls
        // back to the first, or to none in an empty list.
        const int index = side1->IndexOf(other);
        side2->SetItemIndex(index >= 0 && index < side2->ItemCount() ? index : side2->ItemCount() > 0 ? 0 : -1);
        side2->SetEnabled(true);
    }
    if (rule.Leg1CallPut == rule.Leg2CallPut) {
        SelectIndex(callPut1, 0);
        SelectIndex(callPut2, 0);
        if (rule.Leg1CallPut != kLegCall)
            for (TComboBox* box : {callPut1, callPut2})
                if (box->ItemCount() > 1)
                    box->SetItemIndex(1);
        callPut2->SetVisible(false);
    } else {
        if (rule.Leg1CallPut == kLegCall) {
            SelectIndex(callPut1, 0);
            // A list with one row cannot show the opposite kind, so its only row is taken.
            SelectIndex(callPut2, callPut2->ItemCount() > 1 ? 1 : 0);
        } else {
            SelectIndex(callPut1, callPut1->ItemCount() > 1 ? 1 : 0);
            SelectIndex(callPut2, 0);
        }
        callPut2->SetVisible(true);
    }
}

void TComplexOptionPanel::SetOppositeSide(bool fromFirst) const
{
    TComboBox* from = fromFirst ? controls_.FirstLeg.Side : controls_.SecondLeg.Side;
    TComboBox* to = fromFirst ? controls_.SecondLeg.Side : controls_.FirstLeg.Side;
    // No selection counts as not buying, so the other side then becomes "買". A word missing from
    // the target list leaves it unchanged.
    const bool buys = from->ItemIndex() >= 0 && from->Text() == "買";
    SelectName(to, buys ? "賣" : "買");
}

// Tells which lists describe the second leg. A part the two legs share is taken from the first
// leg's list, so strategy "1" uses leg 1's month and call/put with leg 2's own strike, and
// strategy "2" differs by month. Order must therefore expect both legs to use one month list.
bool TComplexOptionPanel::SecondLegControls(const std::string& strategy, TComplexLegControls& leg) const
{
    const TComplexLegControls& first = controls_.FirstLeg;
    const TComplexLegControls& second = controls_.SecondLeg;
    if (strategy == "1")
        leg = {first.Month, first.CallPut, second.Strike, second.Side};
    else if (strategy == "2")
        leg = {second.Month, first.CallPut, first.Strike, second.Side};
    else if (strategy == "3" || strategy == "5")
        leg = {first.Month, second.CallPut, first.Strike, second.Side};
    else if (strategy == "4")
        leg = {first.Month, second.CallPut, second.Strike, second.Side};
    else
        return false;
    return true;
}

// ---- the handlers ----

bool TComplexOptionPanel::Online() const
{
    // Missing services count as off line, which keeps the handlers that ask here from calling
    // through a null pointer.
    return services_ && services_->OnLine();
}

// The pointer leads into the Rules map and dies when KindChanged clears it. Null means that the
// category has no rule or that the strategy row lies outside its rules.
const TAG_OPTPOLICY* TComplexOptionPanel::SelectedRule() const
{
    const auto rules = lists_.Rules->find(Category());
    if (rules == lists_.Rules->end() || rules->second.empty())
        return nullptr;
    if (GeneralMode())
        return &rules->second.front();
    // The strategy row is also the position of its rule, because KindChanged adds one of each per
    // type. Sorting or thinning the strategy list would break this pairing.
    const int index = controls_.Strategy->ItemIndex();
    if (index < 0 || index >= static_cast<int>(rules->second.size()))
        return nullptr;
    return &rules->second[static_cast<std::size_t>(index)];
}

// Rebuilds the strategy list, the rules and the leg lists for the chosen family, then settles the
// legs. The general kind leaves early with the names supplied by the services.
void TComplexOptionPanel::KindChanged(TComponent* sender)
{
    if (!Online())
        return;
    TComboBox* kind = controls_.Kind;
    TComboBox* strategy = controls_.Strategy;
    TComboBox* side1 = controls_.FirstLeg.Side;
    TComboBox* side2 = controls_.SecondLeg.Side;
    TComboBox* callPut1 = controls_.FirstLeg.CallPut;
    TComboBox* callPut2 = controls_.SecondLeg.CallPut;
    strategy->Clear();
    if (kind->ItemCount() == 0)
        return;
    if (GeneralMode()) {
        services_->FillStrategyNames(strategy);
        // Without strategy names there is nothing to select, so the legs and the conditions are
        // not touched.
        if (strategy->ItemCount() > 0) {
            strategy->SetItemIndex(0);
            StrategyChanged(sender);
            services_->FillConditions(sender);
        }
        return;
    }
    const std::int32_t category = CodeNumber(kind->SelectedObject());
    const auto types = lists_.StrategyTypes->find(category);
    // A family without strategy types keeps the former rules and leg rows, and its strategy list
    // stays empty.
    if (types != lists_.StrategyTypes->end()) {
        // The map is emptied whole, so after this it holds just the chosen family.
        lists_.Rules->clear();
        for (TComboBox* box : {side1, side2, callPut1, callPut2})
            box->Clear();
        TOptStrategy names(0);
        names.LoadNames();
        std::vector<TAG_OPTPOLICY> rules;
        for (const std::int32_t type : types->second) {
            // The item object is the type number itself, cast to a pointer: it can be found with
            // IndexOfObject but must not be dereferenced.
            strategy->AddItem(names.GetName(type), reinterpret_cast<void*>(static_cast<std::intptr_t>(type)));
            TStrategyTemplate legs{};
            FillStrategyTemplate(static_cast<std::uint8_t>(type), &legs);
            const TOpenCloseRow& sideRow1 = ComplexSideRows[legs.Leg1Side == kLegBuy ? 0 : 1];
            const TOpenCloseRow& sideRow2 = ComplexSideRows[legs.Leg2Side == kLegBuy ? 0 : 1];
            const TOpenCloseRow& kindRow1 = ComplexCallPutRows[legs.Leg1CallPut == kLegCall ? 0 : 1];
            const TOpenCloseRow& kindRow2 = ComplexCallPutRows[legs.Leg2CallPut == kLegCall ? 0 : 1];
            // Both rows go into both lists in the same order, repeats left out. A type that buys
            // leg 1 and sells leg 2 gives "買", "賣" in each, so equal rows mean equal sides and
            // CoupleLegs can work by row number.
            AddOnce(side1, sideRow1);
            AddOnce(side2, sideRow1);
            AddOnce(side2, sideRow2);
            AddOnce(side1, sideRow2);
            AddOnce(callPut1, kindRow1);
            AddOnce(callPut2, kindRow1);
            AddOnce(callPut2, kindRow2);
            AddOnce(callPut1, kindRow2);
            // Added in step with the strategy row above, which SelectedRule and
            // MatchStrategyToLegs count on.
            rules.push_back(LegPolicyOf(static_cast<std::uint8_t>(type)));
        }
        lists_.Rules->emplace(category, std::move(rules));
        for (TComboBox* box : {callPut1, callPut2})
            services_->FitLegList(box);
    }
    if (strategy->ItemCount() > 0) {
        strategy->SetItemIndex(0);
        StrategyChanged(sender);
    }
    // Runs even when the family brought no strategies, unlike in the general branch.
    services_->FillConditions(sender);
    if (!sender) {
        // A null sender settles the legs without the refill, repaint and announcement that
        // LegChanged may add.
        ApplyLegChange(side1);
    } else if (rules_.KindCouplesFromFirstSide) {
        LegChanged(side1);
    } else {
        *lists_.TypeChangePending = true;
        // The flag just set makes ApplyLegChange use the first side list's Tag, since the sender
        // here is not a leg list and its own Tag would name the wrong leg.
        LegChanged(sender);
    }
    services_->EntriesChanged();
}

// Sets the legs up for the selected strategy. A null sender means a change made by the panel
// itself: the enabled state by product and the month and strike lists are then left alone.
void TComplexOptionPanel::StrategyChanged(TComponent* sender)
{
    if (!Online())
        return;
    TComboBox* strategy = controls_.Strategy;
    TComboBox* side1 = controls_.FirstLeg.Side;
    TComboBox* side2 = controls_.SecondLeg.Side;
    TComboBox* callPut1 = controls_.FirstLeg.CallPut;
    TComboBox* callPut2 = controls_.SecondLeg.CallPut;
    TComboBox* month2 = controls_.SecondLeg.Month;
    TComboBox* strike2 = controls_.SecondLeg.Strike;
    strategy->SetHint(strategy->ItemIndex() >= 0 ? strategy->Text() : std::string());
    if (controls_.Kind->ItemCount() == 0)
        return;
    if (GeneralMode()) {
        // The services fill the legs before the general rule is applied to them, and the coupling
        // comes last, once both legs have rows.
        services_->SetupStrategyLegs(sender);
        RefreshGeneralLegs(sender);
        ApplyLegChange(side1);
        return;
    }
    if (sender)
        EnableLegsByProduct();
    if (const TAG_OPTPOLICY* rule = SelectedRule()) {
        // A copy, because the pointer leads into the Rules map, whose entries are replaced on a
        // family change.
        const TAG_OPTPOLICY copy = *rule;
        ApplyRule(copy);
    }
    // Without the family's rule the legs are still coupled and unlocked before the family locks
    // its own.
    CoupleLegs(side1, static_cast<std::int32_t>(side1->Tag()));
    // Opens what an earlier category may have hidden or locked, so that the switch needs to state
    // just its own limits.
    month2->SetVisible(true);
    strike2->SetVisible(true);
    side1->SetEnabled(true);
    callPut1->SetEnabled(true);
    // A hidden month or strike list is a part the two legs share. Category 1 leaves the second
    // strike open, 2 the second month, 4 the second strike, while 3 and 5 share both and differ by
    // call/put.
    switch (Category()) {
    case 1:
    case 2:
        side1->SetEnabled(false);
        side2->SetEnabled(false);
        callPut1->SetEnabled(false);
        (Category() == 1 ? month2 : strike2)->SetVisible(false);
        break;
    case 3:
        month2->SetVisible(false);
        strike2->SetVisible(false);
        break;
    case 4:
        month2->SetVisible(false);
        callPut1->SetEnabled(false);
        callPut2->SetEnabled(false);
        break;
    case 5:
        month2->SetVisible(false);
        strike2->SetVisible(false);
        callPut1->SetEnabled(false);
        callPut2->SetEnabled(false);
        break;
    default:
        break;
    }
    // SelectStrategyType can pass null here to change the strategy without building the lists
    // again.
    if (sender)
        StrategyListsChanged(sender);
}

// Brings the legs back to the state of their category after a product change. False means that no
// strategy stands, and callers then stop.
bool TComplexOptionPanel::ResetLegs()
{
    TComboBox* strategy = controls_.Strategy;
    TComboBox* side1 = controls_.FirstLeg.Side;
    TComboBox* side2 = controls_.SecondLeg.Side;
    TComboBox* callPut1 = controls_.FirstLeg.CallPut;
    TComboBox* callPut2 = controls_.SecondLeg.CallPut;
    TComboBox* month2 = controls_.SecondLeg.Month;
    TComboBox* strike2 = controls_.SecondLeg.Strike;
    if (controls_.Kind->ItemCount() == 0 || strategy->ItemIndex() < 0)
        return false;
    const bool general = GeneralMode();
    // A strategy row whose code is not a number names no category, so there is nothing to reset
    // to.
    if (general && CodeNumber(strategy->SelectedObject()) == 0)
        return false;
    const std::int32_t category = Category();
    if (general) {
        const auto rules = lists_.Rules->find(category);
        if (rules != lists_.Rules->end() && !rules->second.empty()) {
            // Rows are set to the first before the rule is applied, so a word or row the rule
            // cannot find leaves a defined choice.
            for (TComboBox* box : {side1, callPut1, side2, callPut2})
                SelectIndex(box, 0);
            const TAG_OPTPOLICY rule = rules->second.front();
            ApplyRule(rule);
        }
    }
    // Also opens what ApplyRule just hid or locked, so from here the state depends on the category
    // and the kind alone.
    month2->SetVisible(true);
    strike2->SetVisible(true);
    side1->SetEnabled(true);
    side2->SetEnabled(true);
    callPut1->SetEnabled(true);
    callPut2->SetVisible(true);
    // The general kind gets the same hidden lists as a family but none of the locks. The locks are
    // not the same set as in StrategyChanged: category 3, for one, locks the second side here and
    // not there.
    switch (category) {
    case 1:
        month2->SetVisible(false);
        callPut2->SetVisible(false);
        if (!general) {
            side1->SetEnabled(false);
            side2->SetEnabled(false);
            callPut1->SetEnabled(false);
        }
        break;
    case 2:
        strike2->SetVisible(false);
        callPut2->SetVisible(false);
        if (!general)
            callPut1->SetEnabled(false);
        break;
    case 3:
        month2->SetVisible(false);
        strike2->SetVisible(false);
        if (!general)
            side2->SetEnabled(false);
        break;
    case 4:
        month2->SetVisible(false);
        if (!general) {
            side2->SetEnabled(false);
            callPut1->SetEnabled(false);
            callPut2->SetEnabled(false);
        }
        break;
    case 5:
        month2->SetVisible(false);
        strike2->SetVisible(false);
        if (!general) {
            callPut1->SetEnabled(false);
            callPut2->SetEnabled(false);
        }
        break;
    default:
        break;
    }
    return true;
}

// ResetLegs runs for a null sender too; what the sender decides is whether the lists are refilled
// afterwards.
void TComplexOptionPanel::RefreshGeneralLegs(TComponent* sender)
{
    // Any sender refills the product's lists whole: the product list stands for it.
    if (Online() && ResetLegs() && sender)
        ProductListsChanged(controls_.Product);
}

// A leg's side list holds the short words ("買", "賣") with their rows: the row's code decides the
// colour, so the longer side words of the other panels need not match them.
TColor TComplexOptionPanel::LegSideColor(TComboBox* combo) const
{
    switch (RowLetter(combo)) {
    case 'B':
        return services_->SideColor(0);
    case 'S':
        return services_->SideColor(1);
    default:
        // A list without a row gives no letter, and the services choose the colour.
        return services_->ListSideColor(combo);
    }
}

void TComplexOptionPanel::PaintLegColors() const
{
    if (!services_->LegColorsShown())
        return;
    if (controls_.LegPanel) {
        // The two legs have separate surfaces: the leg panel takes the first side's colour and the
        // window the second side's.
        controls_.LegPanel->SetColor(LegSideColor(controls_.FirstLeg.Side));
        controls_.LegPanel->Repaint();
    }
    services_->PaintWindow(LegSideColor(controls_.SecondLeg.Side));
}

void TComplexOptionPanel::LegChanged(TComponent* sender)
{
    const bool applied = ApplyLegChange(sender);
    // For the general kind ApplyLegChange has already coupled and painted, so there is no refill
    // and no announcement here.
    if (applied && GeneralMode())
        return;
    // Passing the strategy list as sender gets the strikes refilled as well, and because it is not
    // the family list, FillLists tries to keep the second strike.
    if (applied && rules_.LegChangeRefillsLists)
        StrategyListsChanged(controls_.Strategy);
    if (controls_.FirstLeg.Side->ItemIndex() >= 0 && controls_.LegPanel) {
        controls_.LegPanel->SetColor(LegSideColor(controls_.FirstLeg.Side));
        controls_.LegPanel->Repaint();
    }
    if (applied)
        services_->EntriesChanged();
}

// Selects a strategy by its type number and runs its change, in one of two ways set by the
// window's rules.
void TComplexOptionPanel::SelectStrategyType(std::intptr_t type)
{
    const int index = controls_.Strategy->IndexOfObject(reinterpret_cast<void*>(type));
    if (rules_.LegStrategyRunsAsChosen) {
        // An unlisted type gives -1 and clears the selection here, and the change runs in full,
        // lists included.
        controls_.Strategy->SetItemIndex(index);
        StrategyChanged(controls_.Strategy);
        return;
    }
    if (index < 0)
        return;
    controls_.Strategy->SetItemIndex(index);
    // Null keeps the month and strike lists as they are; an unlisted type has already returned
    // with the selection kept.
    StrategyChanged(nullptr);
}

// Settles the other leg and the strategy after one leg changed. The order matters: the legs are
// coupled first, then the strategy is derived from both. False means off line with nothing
// changed.
bool TComplexOptionPanel::ApplyLegChange(TComponent* sender)
{
    if (!Online())
        return false;
    TComboBox* side1 = controls_.FirstLeg.Side;
    std::int32_t tag = sender ? static_cast<std::int32_t>(sender->Tag()) : 0;
    // The flag counts once: it swaps the tag for the next call and is cleared at the same time.
    if (*lists_.TypeChangePending) {
        *lists_.TypeChangePending = false;
        tag = static_cast<std::int32_t>(side1->Tag());
    }
    if (GeneralMode()) {
        CoupleGeneralLegs(sender);
        PaintLegColors();
        return true;
    }
    CoupleLegs(sender, tag);
    switch (Category()) {
    case 1:
        MatchStrategyToLegs();
        // For a family StrategyChanged calls CoupleLegs and not this method, so the two do not
        // chase each other.
        StrategyChanged(sender);
        break;
    case 2:
        // With Tag 5 the first side leads, otherwise the second. After a Tag 0 change of leg 1 to
        // "買", CoupleLegs has already set leg 2 to "賣", so deriving leg 1 from it gives "買" again
        // and the choice stands.
        SetOppositeSide(tag == 5);
        MatchStrategyToLegs();
        StrategyChanged(sender);
        break;
    case 3: {
        // Types 5 and 6 are swapped when the first side contradicts them: 'B' with 6 selected goes
        // to 5, and 'S' with 5 to 6. Another type stays selected.
        const char side = RowLetter(side1);
        const auto selected = reinterpret_cast<std::intptr_t>(controls_.Strategy->SelectedObject());
        if (side == 'B' && selected == 6)
            SelectStrategyType(5);
        else if (side == 'S' && selected == 5)
            SelectStrategyType(6);
        break;
    }
    case 4:
        // No selected side counts as not "買" and gives 6.
        SelectStrategyType(side1->ItemIndex() >= 0 && side1->Text() == "買" ? 5 : 6);
        break;
    case 5:
        SetOppositeSide(tag == 5);
        MatchStrategyToLegs();
        // Has the last word: the type taken from the first side replaces the matched strategy when
        // the list has it.
        SelectConversionStrategy();
        break;
    default:
        break;
    }
    return true;
}

// Makes the partner of a changed leg list follow it, by row number. The lists compared must hold
// their rows in the same order.
void TComplexOptionPanel::CoupleLegs(TComponent* sender, std::int32_t tag)
{
    auto* box = dynamic_cast<TComboBox*>(sender);
    // A sender that is not a list, or an empty list, changes nothing. A list with rows but no
    // selection goes on with -1, which a same-row partner ignores and an opposite one turns into
    // row 0.
    if (!box || (box->ItemIndex() < 0 && box->ItemCount() == 0))
        return;
    TComboBox* side1 = controls_.FirstLeg.Side;
    // Tag 5 lets the first side lead, so it needs a row even when none was chosen.
    if (tag == 5 && side1->ItemCount() > 0 && side1->ItemIndex() < 0)
        side1->SetItemIndex(0);
    const std::int32_t category = Category();
    const int index = box->ItemIndex();
    // Same is the sender's own index; opposite the other of the two items.
    const auto follow = [&](TComboBox* target, bool opposite) {
        SelectIndex(target, opposite ? OppositeIndex(index) : index);
    };
    // Categories 1, 2 and 5 trade opposite sides, and 3 to 5 opposite call/puts. In category 1,
    // leg 1's side moved to row 0 puts leg 2's on row 1; leg 1's call/put moved to row 1 puts leg
    // 2's on row 1 too.
    const bool sidesOpposite = category == 1 || category == 2 || category == 5;
    const bool kindsOpposite = category >= 3 && category <= 5;
    // The Tag names the changed list by its partner: 0 moves the second side, 1 the first side, 2
    // the second call/put and 3 the first. Other Tags only repaint.
    switch (tag) {
    case 1:
        follow(side1, sidesOpposite);
        break;
    case 2:
        follow(controls_.SecondLeg.CallPut, kindsOpposite);
        break;
    case 3:
        follow(controls_.FirstLeg.CallPut, kindsOpposite);
        break;
    case 0:
        follow(controls_.SecondLeg.Side, sidesOpposite);
        break;
    default:
        break;
    }
    PaintLegColors();
}

void TComplexOptionPanel::SelectConversionStrategy()
{
    TComboBox* side1 = controls_.FirstLeg.Side;
    // "買" on the first leg gives type 11; "賣" or no selection gives 12.
    const std::intptr_t type = side1->ItemIndex() >= 0 && side1->Text() == "買" ? 11 : 12;
    if (rules_.LegStrategyRunsAsChosen) {
        // Its strategy is chosen when listed; the strategy change runs either way.
        const int index = controls_.Strategy->IndexOfObject(reinterpret_cast<void*>(type));
        // A type that is not listed keeps the present strategy, whereas SelectStrategyType would
        // clear the selection under this rule.
        if (index >= 0)
            controls_.Strategy->SetItemIndex(index);
        StrategyChanged(controls_.Strategy);
        return;
    }
    SelectStrategyType(type);
}

void TComplexOptionPanel::MatchStrategyToLegs()
{
    // With no month or strike in leg 1 the strikes cannot be compared, so the strategy stays as
    // selected.
    if (controls_.FirstLeg.Month->ItemCount() == 0 || controls_.FirstLeg.Strike->ItemCount() == 0)
        return;
    TAG_OPTPOLICY p;
    RuleOfLegs(p);
    const std::int32_t category = Category();
    const auto rules = lists_.Rules->find(category);
    if (rules == lists_.Rules->end())
        return;
    for (std::size_t i = 0; i < rules->second.size(); ++i) {
        const TAG_OPTPOLICY& q = rules->second[i];
        // Category 2 is compared with the legs in order, the others without regard to it. The
        // first rule that matches wins.
        if (category == 2 ? TAG_OPTPOLICY::MatchesOrdered(p, q) : TAG_OPTPOLICY::MatchesUnordered(p, q)) {
            // The rule's position is the strategy's row; a position past the list selects nothing
            // new, and the search still ends.
            if (static_cast<int>(i) < controls_.Strategy->ItemCount())
                controls_.Strategy->SetItemIndex(static_cast<int>(i));
            return;
        }
    }
}

// The general kind's counterpart to CoupleLegs: it follows the first rule of the category and not
// the Tags, then shows the lists that the category needs.
void TComplexOptionPanel::CoupleGeneralLegs(TComponent* sender)
{
    if (!Online())
        return;
    TComboBox* side1 = controls_.FirstLeg.Side;
    TComboBox* side2 = controls_.SecondLeg.Side;
    TComboBox* callPut1 = controls_.FirstLeg.CallPut;
    TComboBox* callPut2 = controls_.SecondLeg.CallPut;
    TComboBox* month2 = controls_.SecondLeg.Month;
    TComboBox* strike2 = controls_.SecondLeg.Strike;
    const auto rules = lists_.Rules->find(Category());
    TComboBox* sideFrom = side1;
    TComboBox* sideTo = side2;
    TComboBox* kindFrom = callPut1;
    TComboBox* kindTo = callPut2;
    // A side list's change couples the sides from it; any other sender, the call/puts from it.
    if (sender == side2) {
        sideFrom = side2;
        sideTo = side1;
    } else if (sender != side1) {
        // A sender that is not a list makes kindFrom null, and the call/puts are then left alone.
        // A change of the second call/put drives the first.
        kindFrom = dynamic_cast<TComboBox*>(sender);
        kindTo = sender == callPut1 ? callPut2 : callPut1;
    }
    if (rules != lists_.Rules->end() && !rules->second.empty()) {
        const TAG_OPTPOLICY rule = rules->second.front();
        if (rule.Leg1Side == rule.Leg2Side) {
            if (sideFrom->ItemIndex() >= 0) {
                // Matched by the word, so the two lists may differ in order; a missing word takes
                // the first row.
                const int index = sideTo->IndexOf(sideFrom->Text());
                SelectIndex(sideTo, index >= 0 ? index : 0);
            }
            side2->SetEnabled(false);
        } else {
            // Opposite sides cannot be derived from an empty choice, so the method ends here,
            // before visibility is touched.
            if (sideFrom->ItemIndex() < 0)
                return;
            // The source is read by its code letter and the target searched by its word: 'B' looks
            // for "賣", anything else for "買".
            const int index = sideTo->IndexOf(RowLetter(sideFrom) == 'B' ? "賣" : "買");
            SelectIndex(sideTo, index >= 0 ? index : 0);
            side2->SetEnabled(true);
        }
        if (kindFrom && kindTo) {
            if (rule.Leg1CallPut == rule.Leg2CallPut) {
                SelectIndex(kindTo, kindFrom->ItemIndex());
                callPut2->SetVisible(false);
            } else {
                // Without a selected source row this still picks row 0.
                SelectIndex(kindTo, OppositeIndex(kindFrom->ItemIndex()));
                callPut2->SetVisible(true);
            }
        }
    }
    // Set again after the rule, so the category and not the rule's call/puts decides what stays
    // visible.
    month2->SetVisible(true);
    strike2->SetVisible(true);
    side1->SetEnabled(true);
    callPut2->SetVisible(true);
    switch (Category()) {
    case 1:
        month2->SetVisible(false);
        callPut2->SetVisible(false);
        break;
    case 2:
        strike2->SetVisible(false);
        callPut2->SetVisible(false);
        break;
    case 3:
    case 5:
        month2->SetVisible(false);
        strike2->SetVisible(false);
        break;
    case 4:
        month2->SetVisible(false);
        break;
    default:
        break;
    }
    // A product list item without a product (a heading) leaves the first leg unusable.
    if (controls_.Product->ItemIndex() >= 0 && !controls_.Product->SelectedObject()) {
        // The element type is spelled out because the controls are of different classes and a
        // plain braced list could not deduce one.
        for (QWidget* control :
             std::initializer_list<QWidget*>{side1, controls_.FirstLeg.Month, controls_.FirstLeg.Strike, callPut1,
                                             controls_.Quantity, controls_.Price})
            if (control)
                control->setEnabled(false);
        if (controls_.QuantityStep)
            controls_.QuantityStep->SetEnabled(false);
        if (controls_.ListButton)
            controls_.ListButton->SetEnabled(false);
        if (rules_.HeadingDisablesLegPanel && controls_.LegPanel)
            controls_.LegPanel->setEnabled(false);
    }
}

// ---- the lists of the legs ----

bool TComplexOptionPanel::EnableLegsByProduct()
{
    // When the window supplies its own leg lists they take over this step, the product refill and
    // the strategy refill.
    if (rules_.LegLists)
        return rules_.LegLists->EnableByProduct();
    TComboBox* product = controls_.Product;
    // False here means that no product or strategy is selected, and the controls keep their state.
    if (product->ItemCount() == 0 || product->ItemIndex() < 0 || controls_.Strategy->ItemIndex() < 0 ||
        controls_.Strategy->ItemCount() == 0)
        return false;
    const bool chosen = product->SelectedObject() != nullptr;
    EnableLegControls(chosen);
    return chosen;
}

// Switches the whole leg row at once without regard to the category, so a category's locks must be
// applied after this. Visibility is not changed.
void TComplexOptionPanel::EnableLegControls(bool on)
{
    const TComplexLegControls& first = controls_.FirstLeg;
    const TComplexLegControls& second = controls_.SecondLeg;
    for (QWidget* control : std::initializer_list<QWidget*>{first.Side, first.Month, first.Strike, first.CallPut,
                                                            second.Side, second.Month, second.Strike, second.CallPut,
                                                            controls_.Quantity, controls_.Price})
        if (control)
            control->setEnabled(on);
    if (controls_.QuantityStep)
        controls_.QuantityStep->SetEnabled(on);
    if (controls_.ListButton)
        controls_.ListButton->SetEnabled(on);
}

// Collects the contracts of the selected product that have not passed their last trade day. The
// trade date comes once from the product on a product change, otherwise from each contract's own
// exchange record.
void TComplexOptionPanel::BuildChain(bool productChange)
{
    std::vector<void*>& chain = *lists_.Chain;
    // Emptied first, so an early return leaves an empty chain, which callers take as no contracts.
    chain.clear();
    auto* product = static_cast<records::ProductRecord*>(controls_.Product->SelectedObject());
    if (!product || !brokerlink::ListOrdSym)
        return;
    std::vector<void*> listed;
    // The third session row asks for market 12, the others for 2. With 3 in the upper half the
    // filter is 0x3000C or 0x30002.
    const std::int32_t market = controls_.Session && controls_.Session->ItemIndex() == 2 ? 12 : 2;
    brokerlink::ListOrdSym(&AppendRecord, (3 << 16) | market, &listed);
    std::uint32_t productDate = 0;
    if (productChange && brokerlink::OrderExchangeInfo) {
        // The product's exchange: its market and sub-market, class 8, then the product code.
        std::uint8_t key[24] = {};
        std::memcpy(key, &product->Key, 4);
        key[4] = 8;
        const std::string code = records::FieldText(product->Key.sno).bytes;
        // At most 18 bytes are copied from position 5, so the last of the 24 bytes stays zero and
        // ends the code.
        std::memcpy(key + 5, code.data(), std::min<std::size_t>(code.size(), sizeof key - 6));
        // If the exchange is not found the date stays 0, and then just the contracts without a
        // last trade date are dropped.
        if (records::ExchangeInfoRecord* info = brokerlink::OrderExchangeInfo(key))
            productDate = TOrderExch(info).GetTradeDate();
    }
    for (void* item : listed) {
        auto* symbol = static_cast<records::SymbolRecord*>(item);
        const TOrdSym sym(symbol);
        // Belonging is decided by the identity of the product record, not by comparing codes.
        if (sym.GetAdvSymInfoRecord() != product)
            continue;
        const std::uint32_t last = sym.GetLastTradeDate();
        if (productChange) {
            // A contract on its last day stays: with a trade date of 120, a last date of 119 is
            // dropped and 120 is kept.
            if (last == 0 || last < productDate)
                continue;
        } else {
            records::ExchangeInfoRecord* info =
                bookkeep::GetOrdExchangeEx ? bookkeep::GetOrdExchangeEx('O', symbol) : nullptr;
            // Without an exchange record the contract's day cannot be judged, so it is left out.
            if (!info || last < TOrderExch(info).GetTradeDate())
                continue;
        }
        chain.push_back(symbol);
    }
}

TStrategyTemplate TComplexOptionPanel::SortTemplate() const
{
    TStrategyTemplate legs;
    // Fields that are not assigned below reach the sorter as zero.
    std::memset(&legs, 0, sizeof legs);
    legs.Family = static_cast<std::uint8_t>(Category());
    legs.Leg1CallPut = CallPutOf(controls_.FirstLeg.CallPut);
    legs.Leg2CallPut = CallPutOf(controls_.SecondLeg.CallPut);
    if (!GeneralMode()) {
        if (const TAG_OPTPOLICY* rule = SelectedRule())
            legs.Relation = rule->Relation;
        const auto type = reinterpret_cast<std::intptr_t>(controls_.Strategy->SelectedObject());
        // No selected strategy reads as 0 and is sent as type 1.
        legs.Type = static_cast<std::uint8_t>(type > 0 ? type : 1);
    } else {
        // The general rows take the sorter's every month and the strikes of leg 1's month.
        legs.Type = 1;
    }
    return legs;
}

// Months of both legs after a product or strategy change; true when the chain had contracts.
bool TComplexOptionPanel::FillLists(TComponent* sender, bool productChange)
{
    TComboBox* month1 = controls_.FirstLeg.Month;
    TComboBox* month2 = controls_.SecondLeg.Month;
    TComboBox* strike1 = controls_.FirstLeg.Strike;
    TComboBox* strike2 = controls_.SecondLeg.Strike;
    BuildChain(productChange);
    // Nothing was found, so the lists and the leg symbols keep what they show.
    if (lists_.Chain->empty())
        return false;
    OptionSort sorter(*lists_.Chain, OptionSort::kOrderSymbolRecords, SortTemplate());
    const bool general = GeneralMode();
    const std::string shown1 = SelectedText(month1);
    // A hidden second month is shared with leg 1, so the row it still holds must not steer the
    // sorter.
    const std::string shown2 = month2->Visible() ? SelectedText(month2) : std::string();
    if (!shown1.empty())
        sorter.SetMonth1(shown1);
    if (!shown2.empty())
        sorter.SetMonth2(shown2);
    TStringList months1, months2, strikes1, strikes2;
    // Kept as a lambda because the months are filled a second time when the first leg's month is
    // corrected below.
    const auto fillMonths = [&] {
        if (general)
            sorter.FillMonths(&months1, &months2);
        else
            sorter.FillLegMonths(&months1, &months2);
    };
    fillMonths();
    // The strikes belong to the month leg 1's list will show: the one it shows when the list
    // has it, else the list's first monthly one (the sorter alone would take a weekly one).
    int chosen = shown1.empty() ? -1 : months1.IndexOf(shown1);
    // With nothing shown and the months "01W2" and "01", row 1 is chosen; a list of 'W' months
    // alone falls back to its first row.
    for (int i = 0; chosen < 0 && i < months1.Count(); ++i)
        if (months1.Strings(i).find('W') == std::string::npos)
            chosen = i;
    if (chosen < 0 && months1.Count() > 0)
        chosen = 0;
    if (chosen >= 0 && months1.Strings(chosen) != sorter.Month1()) {
        // The second month was set for the former first month, so it is emptied and the months are
        // worked out again.
        sorter.SetMonth1(months1.Strings(chosen));
        sorter.SetMonth2(std::string());
        fillMonths();
    }
    // Strikes come after the months are settled, because they are those of the sorter's current
    // month.
    if (general)
        sorter.FillStrikes(&strikes1, &strikes2);
    else
        sorter.FillLegStrikes(&strikes1, &strikes2);
    *lists_.LegSymbol1 = sorter.Leg1Symbol();
    *lists_.LegSymbol2 = sorter.Leg2Symbol();
    *lists_.Calls = sorter.Calls();
    *lists_.Puts = sorter.Puts();
    const auto takeMonths = [this](TComboBox* box, const TStringList& list) {
        // An empty result leaves the box with its rows and its selection.
        if (list.Count() == 0)
            return;
        // Saved before TakeList clears the box, then looked up in the new rows.
        const std::string previous = SelectedText(box);
        TakeList(box, list, services_);
        SelectAt(box, PreviousOr(box, previous, DefaultMonthIndex(box)));
    };
    takeMonths(month1, months1);
    takeMonths(month2, months2);
    // A null sender refreshes the months, the leg symbols and the contract lists, but not the
    // strike boxes.
    if (!sender)
        return true;
    const std::string previous1 = SelectedText(strike1);
    const std::string previous2 = SelectedText(strike2);
    if (strikes1.Count() > 0) {
        TakeList(strike1, strikes1, services_);
        // The former strike is kept if it is still listed, otherwise the middle one is taken.
        SelectAt(strike1, PreviousOr(strike1, previous1, Middle(strike1)));
    }
    if (strikes2.Count() == 0)
        return true;
    TakeList(strike2, strikes2, services_);
    const std::string leg1 = SelectedText(strike1);
    const int leg1InLeg2 = leg1.empty() ? -1 : strike2->IndexOf(leg1);
    if (productChange) {
        // The second leg goes one row past the first leg's strike: row 4 gives row 5. If leg 1
        // stands on the last row this points past the end and nothing is selected.
        SelectAt(strike2, leg1InLeg2 >= 0 ? leg1InLeg2 + 1 : Middle(strike2) + 1);
        return true;
    }
    // When anything but a family change asks, the trader's second strike is kept if it is still
    // listed.
    if (sender != controls_.Kind) {
        SelectAt(strike2, PreviousOr(strike2, previous2, Middle(strike2)));
        return true;
    }
    const TAG_OPTPOLICY* rule = SelectedRule();
    // After a family change the rule's relation places the second strike: 4 at the first row, 3 a
    // row past leg 1's strike, 2 at the former strike or the middle.
    switch (rule ? rule->Relation : 0) {
    case 4:
        SelectAt(strike2, 0);
        break;
    case 3:
        SelectAt(strike2, leg1InLeg2 >= 0 ? leg1InLeg2 + 1 : Middle(strike2) + 1);
        break;
    case 2:
        SelectAt(strike2, PreviousOr(strike2, previous2, Middle(strike2)));
        break;
    default:
        SelectAt(strike2, leg1InLeg2 >= 0 ? leg1InLeg2 + 1 : Middle(strike1) + 1);
        break;
    }
    return true;
}

void TComplexOptionPanel::ProductListsChanged(TComponent* sender)
{
    if (rules_.LegLists) {
        rules_.LegLists->ProductLists(sender);
        return;
    }
    TComboBox* product = controls_.Product;
    if (product->ItemCount() == 0 || product->ItemIndex() < 0 || controls_.Strategy->ItemIndex() < 0)
        return;
    // A heading row, which has no product object, locks the legs and leaves their lists as they
    // are.
    if (controls_.Strategy->ItemCount() > 0) {
        const bool chosen = product->SelectedObject() != nullptr;
        EnableLegControls(chosen);
        if (!chosen)
            return;
    }
    // The true flag takes the trade date from the product's exchange and places the second strike
    // beside the first.
    FillLists(sender, true);
}

void TComplexOptionPanel::StrategyListsChanged(TComponent* sender)
{
    if (rules_.LegLists) {
        rules_.LegLists->StrategyLists(sender);
        return;
    }
    if (controls_.Product->ItemIndex() >= 0)
        FillLists(sender, false);
}

void TComplexOptionPanel::ProductChanged(TComponent* sender)
{
    if (!Online())
        return;
    // The lists come first because this step may unlock the whole leg row; ResetLegs then puts the
    // category's locks back.
    ProductListsChanged(sender);
    if (!ResetLegs())
        return;
    services_->ProductQuantity();
    // The first side leads, so the second leg and the strategy are derived from it again for the
    // new product.
    LegChanged(controls_.FirstLeg.Side);
    services_->EntriesChanged();
    services_->ProductTaken();
}

// Selects a product from typed text in two passes: the first row that contains the text, then the
// row of the product whose code is exactly that text, which wins if it is found.
void TComplexOptionPanel::ProductTyped()
{
    TComboBox* product = controls_.Product;
    if (!Online() || product->ItemCount() == 0)
        return;
    std::string typed = product->Text();
    if (typed.empty())
        return;
    // The unsigned char parameter matters: toupper is undefined for negative values, and bytes of
    // non-ASCII text can be negative as plain char.
    std::transform(typed.begin(), typed.end(), typed.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (int i = 0; i < product->ItemCount(); ++i)
        if (product->ItemText(i).find(typed) != std::string::npos) {
            product->SetItemIndex(i);
            break;
        }
    // A code longer than the key's code field names no product.
    const std::string code = plat::Utf8ToCp950(typed);
    if (!brokerlink::FindRelativeInfo || code.size() > ordersymbols::MaxCodeLength)
        return;
    records::TSymbolKey key{};
    key.exc = 2;
    key.sexc = 3;
    records::CopyFixedText(key.sno, code.data(), code.size());
    if (records::ProductRecord* found = brokerlink::FindRelativeInfo(&key)) {
        // The product's name is held in code page 950 and the list's rows in UTF-8, so it is
        // converted before the lookup.
        const int index = product->IndexOf(plat::Cp950ToUtf8(TAdvSymInfo(found).GetName().bytes));
        if (index >= 0)
            product->SetItemIndex(index);
    }
}

// Refills the lists for a changed month, which is kept while the other leg's month follows the
// sorter. An empty chain just announces the entries.
void TComplexOptionPanel::MonthChanged(TComponent* sender)
{
    TComboBox* month1 = controls_.FirstLeg.Month;
    TComboBox* month2 = controls_.SecondLeg.Month;
    TComboBox* strike1 = controls_.FirstLeg.Strike;
    TComboBox* strike2 = controls_.SecondLeg.Strike;
    if (controls_.Product->ItemIndex() < 0 || month1->ItemCount() == 0)
        return;
    if (lists_.Chain->empty()) {
        services_->EntriesChanged();
        return;
    }
    if (GeneralMode()) {
        RefreshGeneralMonth(sender);
        return;
    }
    const TAG_OPTPOLICY* rule = SelectedRule();
    // A family without a rule for its strategy keeps its lists, but the change is still announced.
    if (rule) {
        const std::uint8_t relation = rule->Relation;
        const bool leg2 = sender == month2;
        OptionSort sorter(*lists_.Chain, OptionSort::kOrderSymbolRecords, SortTemplate());
        const std::string shown1 = SelectedText(month1);
        const std::string shown2 =
            leg2 ? SelectedText(month2) : (month2->Visible() ? SelectedText(month2) : std::string());
        // The months are handed over before any list is filled, so months and strikes come out for
        // the same choice.
        sorter.SetMonth1(shown1);
        if (!shown2.empty())
            sorter.SetMonth2(shown2);
        TStringList months1, months2, strikes1, strikes2;
        sorter.FillLegMonths(&months1, &months2);
        sorter.FillLegStrikes(&strikes1, &strikes2);
        *lists_.LegSymbol1 = sorter.Leg1Symbol();
        *lists_.LegSymbol2 = sorter.Leg2Symbol();
        *lists_.Calls = sorter.Calls();
        *lists_.Puts = sorter.Puts();
        if (!leg2) {
            TakeList(month1, months1, services_);
            // The changed month is kept; if it is no longer listed the first row is taken, and an
            // empty list ends without a selection.
            SelectAt(month1, std::max(0, month1->IndexOf(shown1)));
            TakeList(month2, months2, services_);
            // The second month follows the one the sorter arrived at, and falls back to the first
            // month without a 'W'.
            SelectAt(month2, PreviousOr(month2, sorter.Month2(), DefaultMonthIndex(month2)));
            TakeList(strike1, strikes1, services_);
            TakeList(strike2, strikes2, services_);
            SelectAt(strike1, Middle(strike1));
            // Relation 4 starts the second strike at the first row, and 3 or 2 at the middle; with
            // another relation nothing is selected.
            if (relation == 4)
                SelectAt(strike2, 0);
            else if (relation == 3 || relation == 2)
                SelectAt(strike2, Middle(strike2));
            else
                strike2->SetItemIndex(-1);
        } else {
            TakeList(month2, months2, services_);
            SelectAt(month2, std::max(0, month2->IndexOf(shown2)));
            TakeList(month1, months1, services_);
            SelectAt(month1, PreviousOr(month1, sorter.Month1(), DefaultMonthIndex(month1)));
            // After a change of the second month the first leg's strikes stay, and the second
            // leg's list is emptied.
            strike2->Clear();
        }
    }
    services_->EntriesChanged();
}

void TComplexOptionPanel::RefreshGeneralMonth(TComponent* sender)
{
    TComboBox* month1 = controls_.FirstLeg.Month;
    TComboBox* month2 = controls_.SecondLeg.Month;
    TComboBox* strike1 = controls_.FirstLeg.Strike;
    TComboBox* strike2 = controls_.SecondLeg.Strike;
    OptionSort sorter(*lists_.Chain, OptionSort::kOrderSymbolRecords, SortTemplate());
    const bool leg2 = sender == month2;
    const std::string changed = SelectedText(leg2 ? month2 : month1);
    const std::string previous1 = SelectedText(strike1);
    // The strikes depend on leg 1's month, so that month is set even when the second one changed.
    sorter.SetMonth1(SelectedText(month1));
    TStringList months1, months2, strikes1, strikes2;
    sorter.FillMonths(&months1, &months2);
    sorter.FillStrikes(&strikes1, &strikes2);
    *lists_.Calls = sorter.Calls();
    *lists_.Puts = sorter.Puts();
    TakeList(month1, months1, services_);
    TakeList(month2, months2, services_);
    TComboBox* own = leg2 ? month2 : month1;
    TComboBox* other = leg2 ? month1 : month2;
    // The changed list keeps its month, and the other takes the one the sorter holds for it.
    SelectAt(own, std::max(0, own->IndexOf(changed)));
    SelectAt(other, PreviousOr(other, leg2 ? sorter.Month1() : sorter.Month2(), DefaultMonthIndex(other)));
    TakeList(strike1, strikes1, services_);
    TakeList(strike2, strikes2, services_);
    SelectAt(strike1, PreviousOr(strike1, previous1, Middle(strike1)));
    // One row past the middle: of five strikes the first leg falls back to row 2 and the second
    // starts at row 3. With a single strike this points past the end and selects nothing.
    SelectAt(strike2, Middle(strike2) + 1);
    services_->EntriesChanged();
}

// Refills both strike lists after one strike changed and keeps both choices where they are still
// listed. A family needs the changed leg composed into a contract first; the general kind does
// not.
void TComplexOptionPanel::StrikeChanged(TComponent* sender)
{
    TComboBox* month1 = controls_.FirstLeg.Month;
    TComboBox* strike1 = controls_.FirstLeg.Strike;
    TComboBox* strike2 = controls_.SecondLeg.Strike;
    auto* changed = dynamic_cast<TComboBox*>(sender);
    if (controls_.Product->ItemIndex() < 0 || controls_.Kind->ItemCount() == 0 || strike1->ItemCount() == 0 ||
        !changed || changed->ItemIndex() < 0 || changed->ItemCount() == 0 || lists_.Chain->empty())
        return;
    if (GeneralMode()) {
        RefreshGeneralStrike(sender);
        return;
    }
    if (!SelectedRule())
        return;
    std::string code;
    // A leg that cannot be composed ends the change before any list or symbol is touched.
    if (!services_->ComposeLegSymbol(month1, controls_.FirstLeg.CallPut, changed, code))
        return;
    // Read straight after composing, because the composed contract is taken from the product
    // list's Tag.
    void* composed = reinterpret_cast<void*>(controls_.Product->Tag());
    *(changed == strike1 ? lists_.LegSymbol1 : lists_.LegSymbol2) = composed;
    OptionSort sorter(*lists_.Chain, OptionSort::kOrderSymbolRecords, SortTemplate());
    if (month1->Visible() && month1->ItemCount() > 0)
        sorter.SetMonth1(SelectedText(month1));
    // The sorter gets both legs, the new one and the one kept from earlier, before it works out
    // which strikes go together.
    sorter.SetLeg1Symbol(*lists_.LegSymbol1);
    sorter.SetLeg2Symbol(*lists_.LegSymbol2);
    TStringList strikes1, strikes2;
    sorter.FillLegStrikes(&strikes1, &strikes2);
    *lists_.Calls = sorter.Calls();
    *lists_.Puts = sorter.Puts();
    // Both texts are saved before TakeList clears the boxes.
    const std::string changedText = changed->Text();
    TComboBox* other = changed == strike1 ? strike2 : strike1;
    const std::string otherText = SelectedText(other);
    TakeList(strike1, strikes1, services_);
    TakeList(strike2, strikes2, services_);
    SelectAt(changed, std::max(0, changed->IndexOf(changedText)));
    // A strike of the other leg that is no longer offered is replaced by the first row.
    SelectAt(other, PreviousOr(other, otherText, 0));
    services_->EntriesChanged();
}

void TComplexOptionPanel::RefreshGeneralStrike(TComponent* sender)
{
    TComboBox* strike1 = controls_.FirstLeg.Strike;
    TComboBox* strike2 = controls_.SecondLeg.Strike;
    auto* changed = dynamic_cast<TComboBox*>(sender);
    OptionSort sorter(*lists_.Chain, OptionSort::kOrderSymbolRecords, SortTemplate());
    // The month of leg 1 is what selects the strikes here; no leg symbols are set or stored.
    sorter.SetMonth1(SelectedText(controls_.FirstLeg.Month));
    TStringList strikes1, strikes2;
    sorter.FillStrikes(&strikes1, &strikes2);
    *lists_.Calls = sorter.Calls();
    *lists_.Puts = sorter.Puts();
    const std::string changedText = changed->Text();
    TComboBox* other = changed == strike1 ? strike2 : strike1;
    const std::string otherText = SelectedText(other);
    TakeList(strike1, strikes1, services_);
    TakeList(strike2, strikes2, services_);
    SelectAt(changed, std::max(0, changed->IndexOf(changedText)));
    // The fallback differs by leg: the second takes the first strike, the first the middle one.
    SelectAt(other, PreviousOr(other, otherText, other == strike2 ? 0 : Middle(other)));
    services_->EntriesChanged();
}

// ---- the first-item leg lists ----

namespace {

// The order link lists the option contracts of both sessions' regular market under this filter.
constexpr std::int32_t kRegularOptionContracts = (3 << 16) | 2;

void AppendNonNull(void* record, void* list)
{
    // CollectContracts wraps each record and reads its key, so null records are kept out here.
    if (record)
        static_cast<std::vector<void*>*>(list)->push_back(record);
}

void TakeItems(TComboBox* box, const TStringList& list)
{
    // Leaves the box without a selection, and does not fit the font as TakeList does.
    box->Clear();
    for (int i = 0; i < list.Count(); ++i)
        box->AddItem(list.Strings(i), list.Objects(i));
}

// A list that is not empty becomes the box's items with its first selected.
void TakeFirst(TComboBox* box, const TStringList& list)
{
    if (list.Count() == 0)
        return;
    TakeItems(box, list);
    box->SetItemIndex(0);
}

// A list becomes the box's items with the text selected, else the first.
void TakeSelecting(TComboBox* box, const TStringList& list, const std::string& text)
{
    // Unlike TakeFirst, this empties the box when the list is empty, and then there is nothing to
    // select.
    TakeItems(box, list);
    if (box->ItemCount() == 0)
        return;
    const int index = text.empty() ? -1 : box->IndexOf(text);
    box->SetItemIndex(index >= 0 ? index : 0);
}

void Empty(TComboBox* box)
{
    box->Clear();
    // The shown text is cleared as well as the rows, since it is what Text returns.
    box->SetText(std::string());
}

} // namespace

// One sort of the chain as the panel stands: with a rule by the strategy's legs (the months and
// strikes it allows), without one (the general kind) every month and strike.
class TFirstItemLegLists::TSort {
public:
    // The template is read from the controls at this moment, so later changes of the lists do not
    // reach this sort. It keeps a reference to its owner and must not outlive it.
    TSort(const TFirstItemLegLists& owner, const TAG_OPTPOLICY* rule)
        : owner_(owner),
          coded_(rule != nullptr),
          sort_(*owner.lists_.Chain, OptionSort::kOrderSymbolRecords, Template(owner, rule))
    {
    }

    OptionSort& Sort() { return sort_; }
    void FillMonths()
    {
        if (coded_)
            sort_.FillLegMonths(&months1, &months2);
        else
            sort_.FillMonths(&months1, &months2);
    }
    void FillStrikes()
    {
        if (coded_)
            sort_.FillLegStrikes(&strikes1, &strikes2);
        else
            sort_.FillStrikes(&strikes1, &strikes2);
    }
    // Callers fill the months and strikes first, then store the leg symbols that the sorter
    // arrived at.
    void KeepLegs()
    {
        *owner_.lists_.LegSymbol1 = sort_.Leg1Symbol();
        *owner_.lists_.LegSymbol2 = sort_.Leg2Symbol();
    }
    void KeepContracts()
    {
        *owner_.lists_.Calls = sort_.Calls();
        *owner_.lists_.Puts = sort_.Puts();
    }

    TStringList months1, months2, strikes1, strikes2;

private:
    // The legs' call/puts and the family; with a rule also the family's last strategy and the
    // rule's strike relation.
    static TStrategyTemplate Template(const TFirstItemLegLists& owner, const TAG_OPTPOLICY* rule)
    {
        TStrategyTemplate legs;
        std::memset(&legs, 0, sizeof legs);
        const std::int32_t category = owner.Panel().Category();
        if (rule) {
            const auto types = owner.lists_.StrategyTypes->find(category);
            // A family without types leaves the type at 0, as the template was zeroed.
            if (types != owner.lists_.StrategyTypes->end() && !types->second.empty())
                legs.Type = static_cast<std::uint8_t>(types->second.back());
            legs.Relation = rule->Relation;
        }
        legs.Leg1CallPut = RowLetter(owner.controls_.FirstLeg.CallPut) == 'C' ? kLegCall : kLegPut;
        legs.Leg2CallPut = RowLetter(owner.controls_.SecondLeg.CallPut) == 'C' ? kLegCall : kLegPut;
        legs.Family = static_cast<std::uint8_t>(category);
        return legs;
    }

    const TFirstItemLegLists& owner_;
    bool coded_;
    OptionSort sort_;
};

TFirstItemLegLists::TFirstItemLegLists(const TComplexOptionControls& controls, const TComplexOptionLists& lists,
                                       TComplexOptionServices* services)
    : controls_(controls), lists_(lists), services_(services)
{
}

TComplexOptionPanel TFirstItemLegLists::Panel() const
{
    // A temporary panel is enough, since what it works on is the shared controls and lists.
    return TComplexOptionPanel(controls_, lists_, services_);
}

// Gathers the contracts of the selected product by code. No last trade date is looked at, unlike
// in BuildChain.
void TFirstItemLegLists::CollectContracts()
{
    lists_.Chain->clear();
    auto* product = static_cast<records::ProductRecord*>(controls_.Product->SelectedObject());
    if (!product || !brokerlink::ListOrdSym)
        return;
    std::vector<void*> listed;
    brokerlink::ListOrdSym(&AppendNonNull, kRegularOptionContracts, &listed);
    const std::string code = records::FieldString(TAdvSymInfo(product).GetKey().sno);
    // An empty code would match each contract as a prefix, so the chain is left empty.
    if (code.empty())
        return;
    for (void* record : listed) {
        const TOrdSym symbol(static_cast<records::SymbolRecord*>(record));
        // A prefix match: code "AB" takes "AB1" and leaves "A1" out.
        if (records::FieldString(symbol.GetKey().sno).compare(0, code.size(), code) == 0)
            lists_.Chain->push_back(record);
    }
}

// The rule a rebuild follows: null for the general kind; false when a family has none.
bool TFirstItemLegLists::RebuildRule(const TAG_OPTPOLICY*& rule) const
{
    const TComplexOptionPanel panel = Panel();
    const bool general = panel.GeneralMode();
    // The rule lives in the Rules map and not in the local panel, so the pointer remains valid
    // after this returns.
    rule = general ? nullptr : panel.SelectedRule();
    return general || rule != nullptr;
}

bool TFirstItemLegLists::EnableByProduct()
{
    TComboBox* product = controls_.Product;
    if (product->ItemCount() == 0 || product->ItemIndex() < 0 || controls_.Strategy->ItemIndex() < 0 ||
        controls_.Strategy->ItemCount() == 0)
        return false;
    const bool chosen = product->SelectedObject() != nullptr;
    Panel().EnableLegControls(chosen);
    // The months and strikes still belong to the former product, so they are emptied until they
    // are built again.
    if (chosen)
        for (TComboBox* box : {controls_.FirstLeg.Month, controls_.SecondLeg.Month, controls_.FirstLeg.Strike,
                               controls_.SecondLeg.Strike})
            Empty(box);
    return chosen;
}

// True means that a product stands, even if no contract was found for it; false means that nothing
// is selected or that the row is a heading.
bool TFirstItemLegLists::ProductListsBuilt(TComponent* data)
{
    TComboBox* product = controls_.Product;
    if (product->ItemCount() == 0 || product->ItemIndex() < 0 || controls_.Strategy->ItemIndex() < 0 ||
        controls_.Strategy->ItemCount() == 0)
        return false;
    if (!product->SelectedObject()) {
        Panel().EnableLegControls(false);
        return false;
    }
    Panel().EnableLegControls(true);
    for (TComboBox* box :
         {controls_.FirstLeg.Month, controls_.SecondLeg.Month, controls_.FirstLeg.Strike, controls_.SecondLeg.Strike})
        Empty(box);
    CollectContracts();
    const TAG_OPTPOLICY* rule = nullptr;
    // A family without its rules makes no sort.
    if (lists_.Chain->empty() || !RebuildRule(rule)) {
        // The old calls and puts are dropped just when data is asked for; without it they stay.
        if (data) {
            lists_.Calls->clear();
            lists_.Puts->clear();
        }
        return true;
    }
    TSort legs(*this, rule);
    legs.FillMonths();
    legs.FillStrikes();
    legs.KeepLegs();
    TakeFirst(controls_.FirstLeg.Month, legs.months1);
    TakeFirst(controls_.SecondLeg.Month, legs.months2);
    // Without data the months are filled and the strike lists stay empty.
    if (!data)
        return true;
    legs.KeepContracts();
    TakeFirst(controls_.FirstLeg.Strike, legs.strikes1);
    TakeFirst(controls_.SecondLeg.Strike, legs.strikes2);
    return true;
}

void TFirstItemLegLists::StrategyLists(TComponent* sender)
{
    CollectContracts();
    const TAG_OPTPOLICY* rule = nullptr;
    // Nothing has been changed but the chain at this point, so the boxes keep their rows.
    if (lists_.Chain->empty() || !RebuildRule(rule))
        return;
    TSort legs(*this, rule);
    legs.FillMonths();
    legs.FillStrikes();
    legs.KeepLegs();
    // Lists are taken only when they hold something; the call and put lists stay as they are.
    TakeFirst(controls_.FirstLeg.Month, legs.months1);
    TakeFirst(controls_.SecondLeg.Month, legs.months2);
    // A null sender refreshes the months and leaves the strikes.
    if (sender) {
        TakeFirst(controls_.FirstLeg.Strike, legs.strikes1);
        TakeFirst(controls_.SecondLeg.Strike, legs.strikes2);
    }
}

// A leg's month changed: both legs' months and strikes again, the changed month kept and the
// other leg's month as the sort chose it.
void TFirstItemLegLists::RebuildForMonth(TComboBox* changed, const TAG_OPTPOLICY* rule)
{
    TComboBox* month1 = controls_.FirstLeg.Month;
    TComboBox* month2 = controls_.SecondLeg.Month;
    const std::string remembered = SelectedText(changed);
    TSort legs(*this, rule);
    // The sort reads the boxes first; they are emptied further down, and their texts would be gone
    // by then.
    legs.Sort().SetMonth1(month1->Text());
    if (changed != month1)
        legs.Sort().SetMonth2(changed->Text());
    else if (month2->Visible())
        legs.Sort().SetMonth2(month2->Text());
    legs.FillMonths();
    legs.FillStrikes();
    legs.KeepLegs();
    // Emptied in one go before the refill, because TakeFirst skips an empty list and would leave
    // old strikes standing.
    for (TComboBox* box : {month1, month2, controls_.FirstLeg.Strike, controls_.SecondLeg.Strike})
        Empty(box);
    legs.KeepContracts();
    if (changed == month1) {
        TakeSelecting(month1, legs.months1, remembered);
        // The second leg shows the month the sorter settled on, or the first one if that is not
        // listed.
        TakeSelecting(month2, legs.months2, legs.Sort().Month2());
    } else {
        TakeSelecting(changed, legs.months2, remembered);
        TakeSelecting(month1, legs.months1, legs.Sort().Month1());
    }
    TakeFirst(controls_.FirstLeg.Strike, legs.strikes1);
    TakeFirst(controls_.SecondLeg.Strike, legs.strikes2);
}

// A leg's strike changed: its leg's contract composed, then both strike lists again with the two
// strikes kept. False when the leg could not be composed (nothing changed).
bool TFirstItemLegLists::RebuildForStrike(TComboBox* changed, const TAG_OPTPOLICY* rule)
{
    TComboBox* month1 = controls_.FirstLeg.Month;
    TComboBox* strike1 = controls_.FirstLeg.Strike;
    TComboBox* strike2 = controls_.SecondLeg.Strike;
    const std::string remembered = changed->Text();
    TComboBox* other = changed == strike1 ? strike2 : strike1;
    const std::string otherStrike = SelectedText(other);
    std::string code;
    // Comes before any change, so false leaves the lists, the symbols and the boxes untouched.
    if (!services_->ComposeLegSymbol(month1, controls_.FirstLeg.CallPut, changed, code))
        return false;
    TSort legs(*this, rule);
    *(changed == strike1 ? lists_.LegSymbol1 : lists_.LegSymbol2) = reinterpret_cast<void*>(controls_.Product->Tag());
    legs.Sort().SetLeg1Symbol(*lists_.LegSymbol1);
    legs.Sort().SetLeg2Symbol(*lists_.LegSymbol2);
    if (month1->Visible() && month1->ItemCount() > 0)
        legs.Sort().SetMonth1(month1->Text());
    // The months are not filled again: a strike change keeps them as they are.
    legs.FillStrikes();
    Empty(strike1);
    Empty(strike2);
    legs.KeepContracts();
    // Each box gets its own leg's list whichever of them changed, and each tries to keep its
    // strike.
    TakeSelecting(changed, changed == strike1 ? legs.strikes1 : legs.strikes2, remembered);
    TakeSelecting(other, other == strike1 ? legs.strikes1 : legs.strikes2, otherStrike);
    return true;
}

void TFirstItemLegLists::MonthChanged(TComponent* sender)
{
    TComboBox* product = controls_.Product;
    if (!services_->OnLine() || product->ItemCount() == 0 || product->ItemIndex() < 0 ||
        controls_.FirstLeg.Month->ItemCount() == 0)
        return;
    auto* changed = dynamic_cast<TComboBox*>(sender);
    const TComplexOptionPanel panel = Panel();
    // The general kind rebuilds without a rule; a family only with its rule.
    const TAG_OPTPOLICY* rule = panel.GeneralMode() ? nullptr : panel.SelectedRule();
    // A missing rule, a sender that is not a list or an empty chain skips the rebuild, but the
    // entries are announced all the same.
    if ((panel.GeneralMode() || rule) && changed && !lists_.Chain->empty())
        RebuildForMonth(changed, rule);
    services_->EntriesChanged();
}

void TFirstItemLegLists::StrikeChanged(TComponent* sender)
{
    auto* changed = dynamic_cast<TComboBox*>(sender);
    TComboBox* product = controls_.Product;
    // These tests come before the rebuild because it reads the changed strike's text and the
    // product's Tag.
    if (!services_->OnLine() || product->ItemCount() == 0 || product->ItemIndex() < 0 ||
        controls_.Kind->ItemCount() == 0 || controls_.FirstLeg.Strike->ItemCount() == 0 || !changed ||
        changed->ItemIndex() < 0 || changed->ItemCount() == 0)
        return;
    const TComplexOptionPanel panel = Panel();
    const TAG_OPTPOLICY* rule = panel.GeneralMode() ? nullptr : panel.SelectedRule();
    // A leg that cannot be composed ends the change without the caption.
    if ((panel.GeneralMode() || rule) && !lists_.Chain->empty() && !RebuildForStrike(changed, rule))
        return;
    services_->EntriesChanged();
}

std::string ComplexSecondLegText(const std::string& legCode, const std::string& legSide, const std::string& quantity)
{
    // Code "C1", side "B" and quantity "2" give "O_C1_B_2".
    return "O_" + legCode + "_" + legSide + "_" + quantity;
}

std::string ComplexOrderAttribute(const std::string& openClose, const std::string& strategy,
                                  const std::string& combination, const std::string& spreadMark)
{
    // The parts are joined without separators: "O", "1", "01" and "2" give "IN0  O1012". An empty
    // part moves those after it to the left.
    return "IN0  " + openClose + strategy + combination + spreadMark;
}

bool TComplexOptionPanel::OrderPrice(const TComplexOptionDraft& draft, TOrderPrice& price) const
{
    return DerivativePrice(draft.PriceSymbol, 'O', true, controls_.Price, price);
}

// Fills the record from the form in a fixed order. Each false leaves the fields written so far in
// place, so a record is usable only after true.
bool TComplexOptionPanel::Order(TComposeWindow& window, const TComplexOrderInputs& inputs,
                                records::TOrderInfoRecord& r) const
{
    // Taken once, so the price, strategy and codes written below come from one reading of the
    // lists.
    const TComplexOptionDraft entries = Draft();
    if (!entries.HasProduct || !inputs.SideCode || !inputs.LegSymbol || !inputs.CheckQuantity)
        return false;
    const TComplexLegControls& first = controls_.FirstLeg;
    Put(window, r.ProductClass, "O", kFieldMarket);
    std::string text;
    if (!inputs.SideCode(first.Side, text) || !Put(window, r.Side, text, kFieldSide))
        return false;
    std::string code;
    if (!inputs.LegSymbol(first.Month, first.CallPut, first.Strike, code) ||
        !Put(window, r.SymbolCode, code, kFieldSymbol))
        return false;
    // The first leg's contract, kept before a second leg on the same month list takes its Tag.
    auto* firstLeg = reinterpret_cast<records::SymbolRecord*>(first.Month->Tag());
    std::string quantity;
    // The quantity text is kept because the second leg's text repeats it.
    if (!inputs.CheckQuantity(quantity) || !Put(window, r.Quantity, quantity, kFieldQuantity))
        return false;
    TOrderPrice price;
    if (!OrderPrice(entries, price) || !Put(window, r.Price, price.Code, kFieldPrice) ||
        !Put(window, r.PriceType, price.PriceType, kFieldPriceType))
        return false;

    const std::string& strategy = entries.Strategy;
    const std::string& openClose = entries.OpenClose;
    if (!Put(window, r.TradeType, openClose, kFieldTradeType) ||
        !Put(window, r.TimeInForce, entries.TimeInForce, kFieldTimeInForce))
        return false;
    Put(window, r.OptionMark, "O", kFieldMarket);

    if (entries.OneLeg()) {
        // An empty text marks the order as having no second leg.
        r.SecondLeg[0] = '\0';
    } else {
        TComplexLegControls leg;
        if (!SecondLegControls(strategy, leg))
            return false; // no such strategy
        std::string legSide;
        if (!inputs.SideCode(controls_.SecondLeg.Side, legSide) || !Put(window, r.LegSide, legSide, kFieldSide))
            return false;
        // Cleared so that a contract left from an earlier order is not taken for this second leg.
        controls_.SecondLeg.Month->SetTag(0);
        std::string legCode;
        if (!inputs.LegSymbol(leg.Month, leg.CallPut, leg.Strike, legCode) ||
            !Put(window, r.LegSymbol, legCode, kFieldLegSymbol))
            return false;
        // A contract against itself is no combination (a time spread whose second month list
        // had no other month to offer, a spread on one strike): the trader chooses again.
        if (legCode == code) {
            // Strategy "2" is the one whose legs differ by month, so its message asks for another
            // month; the others ask for the second leg again.
            window.ShowBox(strategy == "2" ? "第二腳的月份與第一腳相同，請選擇另一個月份。"
                                           : "第二腳與第一腳為同一契約，請重新選擇第二腳。",
                           window.Text(30194), MB_OK | MB_ICONWARNING, false);
            // Composing the second leg may have overwritten this Tag, so the first leg's contract
            // is put back before leaving too.
            first.Month->SetTag(reinterpret_cast<std::intptr_t>(firstLeg));
            return false;
        }
        // Two characters are copied without an end mark; the code is read back through FieldString
        // further down.
        std::memcpy(r.CombinationCode, "01", 2);
        if (!Put(window, r.SecondLeg, ComplexSecondLegText(legCode, legSide, quantity), kFieldSecondLeg))
            return false;
        r.SecondSymbol = reinterpret_cast<records::SymbolRecord*>(controls_.SecondLeg.Month->Tag());
        // A minus in either of the first two places counts, so "-5" sets the mark and "15" does
        // not.
        if (r.Price[0] == '-' || r.Price[1] == '-')
            r.SpreadMark[0] = '2';
        // The month list of a same-month second leg now holds that leg.
        first.Month->SetTag(reinterpret_cast<std::intptr_t>(firstLeg));
    }
    r.OrderSymbol = firstLeg;
    // Comes last because it joins codes that the steps above had to settle, the combination code
    // and the spread mark among them.
    return Put(window, r.Attribute,
               ComplexOrderAttribute(openClose, strategy, records::FieldString(r.CombinationCode),
                                     records::FieldString(r.SpreadMark)),
               kFieldAttribute);
}

} // namespace orderpanels
