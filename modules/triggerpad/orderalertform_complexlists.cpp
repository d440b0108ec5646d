// The complex option panel's lists: the chosen product's contracts, both legs' months and strikes
// as the option sorter offers them for the strategy (each list's first item chosen), and the
// rebuilds after a leg's month or strike changed.
#include "modules/triggerpad/orderalertform.h"

#include "common/bindings/orderinterface.h"
#include "common/options/optstrategy.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/forms/moduleroutines.h"
#include "platform/core/stringlist.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The order link lists the option contracts of both sessions' regular market under this filter.
constexpr std::int32_t kOptionContracts = (3 << 16) | 2;

bool OnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}


char RowLetter(TComboBox* combo)
{
    const auto* row = combo->ItemIndex() >= 0 ? static_cast<const TOpenCloseRow*>(combo->SelectedObject()) : nullptr;
    return row ? row->Code[0] : '\0';
}

std::uint8_t CallPutCode(TComboBox* combo)
{
    return RowLetter(combo) == 'C' ? kLegCall : kLegPut;
}

void Take(TComboBox* combo, const TStringList& list)
{
    combo->Clear();
    for (int i = 0; i < list.Count(); ++i)
        combo->AddItem(list.Strings(i), list.Objects(i));
}

// A list that is not empty becomes the combo's items with its first selected.
void TakeFirst(TComboBox* combo, const TStringList& list)
{
    if (list.Count() == 0)
        return;
    Take(combo, list);
    combo->SetItemIndex(0);
}

// A list becomes the combo's items with the text selected, else the first.
void TakeSelecting(TComboBox* combo, const TStringList& list, const std::string& text)
{
    Take(combo, list);
    if (combo->ItemCount() == 0)
        return;
    const int index = text.empty() ? -1 : combo->IndexOf(text);
    combo->SetItemIndex(index >= 0 ? index : 0);
}

void Empty(TComboBox* combo)
{
    combo->Clear();
    combo->SetText(std::string());
}

std::string Chosen(TComboBox* combo)
{
    return combo->ItemIndex() >= 0 ? combo->Text() : std::string();
}

} // namespace

void TOrderAlertForm::EnableComplexLegControls(bool on)
{
    for (QWidget* control : std::initializer_list<QWidget*>{ComboBox511, ComboBox512, ComboBox513, ComboBox514,
                                                            ComboBox521, ComboBox522, ComboBox523, ComboBox524,
                                                            Edit501, Edit502})
        control->setEnabled(on);
    UpDown501->SetEnabled(on);
    SpeedButton3->SetEnabled(on);
}

void TOrderAlertForm::CollectOptionContracts()
{
    OptionList.clear();
    auto* product = static_cast<records::ProductRecord*>(ComboBox500->SelectedObject());
    if (!product || !brokerlink::ListOrdSym)
        return;
    std::vector<void*> listed;
    brokerlink::ListOrdSym(&AddNonNullItem, kOptionContracts, &listed);
    const std::string code = records::FieldString(TAdvSymInfo(product).GetKey().sno);
    if (code.empty())
        return;
    for (void* record : listed) {
        const TOrdSym symbol(static_cast<records::SymbolRecord*>(record));
        if (records::FieldString(symbol.GetKey().sno).compare(0, code.size(), code) == 0)
            OptionList.push_back(record);
    }
}

namespace {

// One sort of the option chain for the panel as it stands: in coded mode by the chosen strategy's
// policy (the legs' months and strikes it allows), in general mode every month and strike.
class TLegSort {
public:
    TLegSort(TOrderAlertForm& form, const TAG_OPTPOLICY* policy)
        : form_(form), coded_(policy != nullptr), sort_(form.OptionList, OptionSort::kOrderSymbolRecords, Template(form, policy))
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
    void KeepLegs()
    {
        form_.LegSymbol1 = sort_.Leg1Symbol();
        form_.LegSymbol2 = sort_.Leg2Symbol();
    }
    void KeepContracts()
    {
        *form_.CallList = sort_.Calls();
        *form_.PutList = sort_.Puts();
    }

    TStringList months1, months2, strikes1, strikes2;

private:
    // The legs' call/put and the kind; in coded mode also the strategy and its strike relation.
    static TStrategyTemplate Template(TOrderAlertForm& form, const TAG_OPTPOLICY* policy)
    {
        TStrategyTemplate tmpl;
        std::memset(&tmpl, 0, sizeof tmpl);
        tmpl.Type = policy ? static_cast<std::uint8_t>(form.CurrentStrategy()) : 0;
        tmpl.Leg1CallPut = CallPutCode(form.ComboBox514);
        tmpl.Leg2CallPut = CallPutCode(form.ComboBox524);
        tmpl.Relation = policy ? policy->Relation : 0;
        tmpl.Family = static_cast<std::uint8_t>(form.ComplexKindCode());
        return tmpl;
    }

    TOrderAlertForm& form_;
    bool coded_;
    OptionSort sort_;
};

// The policy a rebuild follows: null in general mode; false when coded mode has none.
bool RebuildPolicy(TOrderAlertForm& form, const TAG_OPTPOLICY*& policy)
{
    policy = form.ComplexGeneralMode() ? nullptr : form.ChosenLegPolicy();
    return form.ComplexGeneralMode() || policy != nullptr;
}

// A leg's month changed: both legs' months and strikes again, the changed month kept and the
// other leg's month as the sort chose it.
void RebuildForMonth(TOrderAlertForm& f, TComboBox* changed, const TAG_OPTPOLICY* policy)
{
    const std::string remembered = Chosen(changed);
    TLegSort legs(f, policy);
    legs.Sort().SetMonth1(f.ComboBox512->Text());
    if (changed != f.ComboBox512)
        legs.Sort().SetMonth2(changed->Text());
    else if (f.ComboBox522->Visible())
        legs.Sort().SetMonth2(f.ComboBox522->Text());
    legs.FillMonths();
    legs.FillStrikes();
    legs.KeepLegs();
    for (TComboBox* combo : {f.ComboBox512, f.ComboBox522, f.ComboBox513, f.ComboBox523})
        Empty(combo);
    legs.KeepContracts();
    if (changed == f.ComboBox512) {
        TakeSelecting(f.ComboBox512, legs.months1, remembered);
        TakeSelecting(f.ComboBox522, legs.months2, legs.Sort().Month2());
    } else {
        TakeSelecting(changed, legs.months2, remembered);
        TakeSelecting(f.ComboBox512, legs.months1, legs.Sort().Month1());
    }
    TakeFirst(f.ComboBox513, legs.strikes1);
    TakeFirst(f.ComboBox523, legs.strikes2);
}

// A leg's strike changed: its leg symbol composed, then both strike lists again with the two
// strikes kept. False when the leg could not be composed (nothing changed).
bool RebuildForStrike(TOrderAlertForm& f, TComboBox* changed, const TAG_OPTPOLICY* policy)
{
    const std::string remembered = changed->Text();
    TComboBox* other = changed == f.ComboBox513 ? f.ComboBox523 : f.ComboBox513;
    const std::string otherStrike = Chosen(other);
    std::string code;
    if (!f.ComposeOptionLegSymbol(f.ComboBox500, f.ComboBox512, false, code, f.ComboBox514, changed))
        return false;
    TLegSort legs(f, policy);
    (changed == f.ComboBox513 ? f.LegSymbol1 : f.LegSymbol2) = reinterpret_cast<void*>(f.ComboBox500->Tag());
    legs.Sort().SetLeg1Symbol(f.LegSymbol1);
    legs.Sort().SetLeg2Symbol(f.LegSymbol2);
    if (f.ComboBox512->Visible() && f.ComboBox512->ItemCount() > 0)
        legs.Sort().SetMonth1(f.ComboBox512->Text());
    legs.FillStrikes();
    Empty(f.ComboBox513);
    Empty(f.ComboBox523);
    legs.KeepContracts();
    TakeSelecting(changed, changed == f.ComboBox513 ? legs.strikes1 : legs.strikes2, remembered);
    TakeSelecting(other, other == f.ComboBox513 ? legs.strikes1 : legs.strikes2, otherStrike);
    return true;
}

} // namespace

// True once the legs' lists were rebuilt for a chosen product record.
bool TOrderAlertForm::ComboBox500ChangeEx(TComponent* data)
{
    if (ComboBox500->ItemCount() == 0 || ComboBox500->ItemIndex() < 0 || ComboBox504->ItemIndex() < 0 ||
        ComboBox504->ItemCount() == 0)
        return false;
    if (!ComboBox500->SelectedObject()) {
        EnableComplexLegControls(false);
        return false;
    }
    EnableComplexLegControls(true);
    for (TComboBox* combo : {ComboBox512, ComboBox522, ComboBox513, ComboBox523})
        Empty(combo);
    CollectOptionContracts();
    const TAG_OPTPOLICY* policy = nullptr;
    // In coded mode without the kind's policies no sort is made.
    if (OptionList.empty() || !RebuildPolicy(*this, policy)) {
        if (data) {
            CallList->clear();
            PutList->clear();
        }
        return true;
    }
    TLegSort legs(*this, policy);
    legs.FillMonths();
    legs.FillStrikes();
    legs.KeepLegs();
    TakeFirst(ComboBox512, legs.months1);
    TakeFirst(ComboBox522, legs.months2);
    if (!data)
        return true;
    legs.KeepContracts();
    TakeFirst(ComboBox513, legs.strikes1);
    TakeFirst(ComboBox523, legs.strikes2);
    return true;
}

bool TOrderAlertForm::ComboBox500ChangeEx1()
{
    if (ComboBox500->ItemCount() == 0 || ComboBox500->ItemIndex() < 0 || ComboBox504->ItemIndex() < 0 ||
        ComboBox504->ItemCount() == 0)
        return false;
    const bool product = ComboBox500->SelectedObject() != nullptr;
    EnableComplexLegControls(product);
    if (product)
        for (TComboBox* combo : {ComboBox512, ComboBox522, ComboBox513, ComboBox523})
            Empty(combo);
    return product;
}

bool TOrderAlertForm::ComboBox500ChangeEx2(TComponent* sender)
{
    CollectOptionContracts();
    const TAG_OPTPOLICY* policy = nullptr;
    if (OptionList.empty() || !RebuildPolicy(*this, policy))
        return true;
    TLegSort legs(*this, policy);
    legs.FillMonths();
    legs.FillStrikes();
    legs.KeepLegs();
    // Lists are taken only when they hold something; the contract lists stay as they are.
    TakeFirst(ComboBox512, legs.months1);
    TakeFirst(ComboBox522, legs.months2);
    if (sender) {
        TakeFirst(ComboBox513, legs.strikes1);
        TakeFirst(ComboBox523, legs.strikes2);
    }
    return true;
}

void TOrderAlertForm::ComboBox512Change(TComponent* sender)
{
    if (!OnLine() || ComboBox500->ItemCount() == 0 || ComboBox500->ItemIndex() < 0 || ComboBox512->ItemCount() == 0)
        return;
    if (ComplexGeneralMode()) {
        ComboBox512ChangePlain(sender);
        return;
    }
    auto* changed = dynamic_cast<TComboBox*>(sender);
    const TAG_OPTPOLICY* policy = ChosenLegPolicy();
    if (policy && changed && !OptionList.empty())
        RebuildForMonth(*this, changed, policy);
    NotifyOwnerCaption(3);
}

void TOrderAlertForm::ComboBox512ChangePlain(TComponent* sender)
{
    if (auto* changed = dynamic_cast<TComboBox*>(sender); changed && !OptionList.empty())
        RebuildForMonth(*this, changed, nullptr);
    NotifyOwnerCaption(3);
}

void TOrderAlertForm::ComboBox513Change(TComponent* sender)
{
    auto* changed = dynamic_cast<TComboBox*>(sender);
    if (!OnLine() || ComboBox500->ItemCount() == 0 || ComboBox500->ItemIndex() < 0 || ComboBox501->ItemCount() == 0 ||
        ComboBox513->ItemCount() == 0 || !changed || changed->ItemIndex() < 0 || changed->ItemCount() == 0)
        return;
    if (ComplexGeneralMode()) {
        ComboBox513ChangePlain(sender);
        return;
    }
    // A leg that cannot be composed ends the handler without the notice.
    const TAG_OPTPOLICY* policy = ChosenLegPolicy();
    if (policy && !OptionList.empty() && !RebuildForStrike(*this, changed, policy))
        return;
    NotifyOwnerCaption(3);
}

void TOrderAlertForm::ComboBox513ChangePlain(TComponent* sender)
{
    auto* changed = dynamic_cast<TComboBox*>(sender);
    if (changed && !OptionList.empty() && !RebuildForStrike(*this, changed, nullptr))
        return;
    NotifyOwnerCaption(3);
}

void TOrderAlertForm::PaintOrderPanels(TColor color)
{
    Panel3->SetColor(color);
    PanelOrder->SetColor(color);
    PanelAccountGroup->SetColor(PanelOrder->Color());
    // The compact style keeps its tab strip's own colour.
    if (!CfgCover || CfgCover->GetTradePadUIStyle() != 1)
        Panel5->SetColor(color);
    PanelButton->SetColor(color);
}
