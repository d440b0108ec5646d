// The complex option panel's lists: the product typed in, the chosen product's contracts, both
// legs' months and strikes as the option sorter offers them for the strategy, the rebuilds after a
// leg's month or strike changed, how one leg's side or call/put follows the other's by kind, and
// the panels' colours.
#include "modules/triggerpad/orderalertform.h"

#include "common/bindings/orderinterface.h"
#include "common/options/optstrategy.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "components/controls/pages.h"
#include "modules/tradepad/shared/ordersymbols.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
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

void Append(void* record, void* list)
{
    if (record)
        static_cast<std::vector<void*>*>(list)->push_back(record);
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

void TOrderAlertForm::ComboBox500Exit(TComponent*)
{
    if (!OnLine() || ComboBox500->ItemCount() == 0)
        return;
    std::string typed = ComboBox500->Text();
    if (typed.empty())
        return;
    std::transform(typed.begin(), typed.end(), typed.begin(), [](unsigned char c) {
        return c < 0x80 ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
    });
    for (int i = 0; i < ComboBox500->ItemCount(); ++i)
        if (ComboBox500->ItemText(i).find(typed) != std::string::npos) {
            ComboBox500->SetItemIndex(i);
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
    if (records::ProductRecord* product = brokerlink::FindRelativeInfo(&key)) {
        const int index = ComboBox500->IndexOf(plat::Cp950ToUtf8(TAdvSymInfo(product).GetName().bytes));
        if (index >= 0)
            ComboBox500->SetItemIndex(index);
    }
}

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
    brokerlink::ListOrdSym(&Append, kOptionContracts, &listed);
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

// The sorter's template for the panel as it stands: the legs' call/put and the kind, and in coded
// mode the strategy and its strike relation.
TStrategyTemplate SortTemplate(std::uint8_t type, const TAG_OPTPOLICY* policy, std::uint8_t leg1, std::uint8_t leg2,
                               std::int32_t kind)
{
    TStrategyTemplate tmpl;
    std::memset(&tmpl, 0, sizeof tmpl);
    tmpl.Type = type;
    tmpl.Leg1CallPut = leg1;
    tmpl.Leg2CallPut = leg2;
    tmpl.Relation = policy ? policy->Relation : 0;
    tmpl.Family = static_cast<std::uint8_t>(kind);
    return tmpl;
}

} // namespace

void TOrderAlertForm::ComboBox500ChangeEx(TComponent* data)
{
    if (ComboBox500->ItemCount() == 0 || ComboBox500->ItemIndex() < 0 || ComboBox504->ItemIndex() < 0 ||
        ComboBox504->ItemCount() == 0)
        return;
    if (!ComboBox500->SelectedObject()) {
        EnableComplexLegControls(false);
        return;
    }
    EnableComplexLegControls(true);
    for (TComboBox* combo : {ComboBox512, ComboBox522, ComboBox513, ComboBox523})
        Empty(combo);
    CollectOptionContracts();
    TStringList months1, months2, strikes1, strikes2;
    bool sorted = false;
    if (!OptionList.empty()) {
        const std::int32_t kind = ComplexKindCode();
        if (!ComplexGeneralMode()) {
            if (const TAG_OPTPOLICY* policy = ChosenLegPolicy()) {
                OptionSort sort(OptionList, OptionSort::kOrderSymbolRecords,
                                SortTemplate(static_cast<std::uint8_t>(CurrentStrategy), policy,
                                             CallPutCode(ComboBox514), CallPutCode(ComboBox524), kind));
                sort.FillLegMonths(&months1, &months2);
                sort.FillLegStrikes(&strikes1, &strikes2);
                LegSymbol1 = sort.Leg1Symbol();
                LegSymbol2 = sort.Leg2Symbol();
                *CallList = sort.Calls();
                *PutList = sort.Puts();
                sorted = true;
            }
        } else {
            OptionSort sort(OptionList, OptionSort::kOrderSymbolRecords,
                            SortTemplate(0, nullptr, CallPutCode(ComboBox514), CallPutCode(ComboBox524), kind));
            sort.FillMonths(&months1, &months2);
            sort.FillStrikes(&strikes1, &strikes2);
            LegSymbol1 = sort.Leg1Symbol();
            LegSymbol2 = sort.Leg2Symbol();
            *CallList = sort.Calls();
            *PutList = sort.Puts();
            sorted = true;
        }
    }
    TakeFirst(ComboBox512, months1);
    TakeFirst(ComboBox522, months2);
    if (!data)
        return;
    if (!sorted) {
        CallList->clear();
        PutList->clear();
    }
    TakeFirst(ComboBox513, strikes1);
    TakeFirst(ComboBox523, strikes2);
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
    if (OptionList.empty())
        return true;
    const std::int32_t kind = ComplexKindCode();
    TStringList months1, months2, strikes1, strikes2;
    if (!ComplexGeneralMode()) {
        const TAG_OPTPOLICY* policy = ChosenLegPolicy();
        if (!policy)
            return true;
        OptionSort sort(OptionList, OptionSort::kOrderSymbolRecords,
                        SortTemplate(static_cast<std::uint8_t>(CurrentStrategy), policy, CallPutCode(ComboBox514),
                                     CallPutCode(ComboBox524), kind));
        sort.FillLegMonths(&months1, &months2);
        sort.FillLegStrikes(&strikes1, &strikes2);
        LegSymbol1 = sort.Leg1Symbol();
        LegSymbol2 = sort.Leg2Symbol();
    } else {
        OptionSort sort(OptionList, OptionSort::kOrderSymbolRecords,
                        SortTemplate(0, nullptr, CallPutCode(ComboBox514), CallPutCode(ComboBox524), kind));
        sort.FillMonths(&months1, &months2);
        sort.FillStrikes(&strikes1, &strikes2);
        LegSymbol1 = sort.Leg1Symbol();
        LegSymbol2 = sort.Leg2Symbol();
    }
    TakeFirst(ComboBox512, months1);
    TakeFirst(ComboBox522, months2);
    if (sender) {
        TakeFirst(ComboBox513, strikes1);
        TakeFirst(ComboBox523, strikes2);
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
    if (policy && changed && !OptionList.empty()) {
        const std::string remembered = Chosen(changed);
        OptionSort sort(OptionList, OptionSort::kOrderSymbolRecords,
                        SortTemplate(static_cast<std::uint8_t>(CurrentStrategy), policy, CallPutCode(ComboBox514),
                                     CallPutCode(ComboBox524), ComplexKindCode()));
        sort.SetMonth1(ComboBox512->Text());
        if (changed == ComboBox512) {
            if (ComboBox522->Visible())
                sort.SetMonth2(ComboBox522->Text());
        } else {
            sort.SetMonth2(changed->Text());
        }
        TStringList months1, months2, strikes1, strikes2;
        sort.FillLegMonths(&months1, &months2);
        sort.FillLegStrikes(&strikes1, &strikes2);
        LegSymbol1 = sort.Leg1Symbol();
        LegSymbol2 = sort.Leg2Symbol();
        for (TComboBox* combo : {ComboBox512, ComboBox522, ComboBox513, ComboBox523})
            Empty(combo);
        *CallList = sort.Calls();
        *PutList = sort.Puts();
        if (changed == ComboBox512) {
            TakeSelecting(ComboBox512, months1, remembered);
            TakeSelecting(ComboBox522, months2, sort.Month2());
        } else {
            TakeSelecting(changed, months2, remembered);
            TakeSelecting(ComboBox512, months1, sort.Month1());
        }
        TakeFirst(ComboBox513, strikes1);
        TakeFirst(ComboBox523, strikes2);
    }
    NotifyOwnerCaption(3);
}

void TOrderAlertForm::ComboBox512ChangePlain(TComponent* sender)
{
    auto* changed = dynamic_cast<TComboBox*>(sender);
    if (changed && !OptionList.empty()) {
        const std::string remembered = Chosen(changed);
        OptionSort sort(OptionList, OptionSort::kOrderSymbolRecords,
                        SortTemplate(0, nullptr, CallPutCode(ComboBox514), CallPutCode(ComboBox524), ComplexKindCode()));
        sort.SetMonth1(ComboBox512->Text());
        if (changed != ComboBox512)
            sort.SetMonth2(changed->Text());
        else if (ComboBox522->Visible())
            sort.SetMonth2(ComboBox522->Text());
        TStringList months1, months2, strikes1, strikes2;
        sort.FillMonths(&months1, &months2);
        sort.FillStrikes(&strikes1, &strikes2);
        LegSymbol1 = sort.Leg1Symbol();
        LegSymbol2 = sort.Leg2Symbol();
        for (TComboBox* combo : {ComboBox512, ComboBox522, ComboBox513, ComboBox523})
            Empty(combo);
        *CallList = sort.Calls();
        *PutList = sort.Puts();
        if (changed == ComboBox512) {
            TakeSelecting(ComboBox512, months1, remembered);
            TakeSelecting(ComboBox522, months2, sort.Month2());
        } else {
            TakeSelecting(changed, months2, remembered);
            TakeSelecting(ComboBox512, months1, sort.Month1());
        }
        TakeFirst(ComboBox513, strikes1);
        TakeFirst(ComboBox523, strikes2);
    }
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
    const TAG_OPTPOLICY* policy = ChosenLegPolicy();
    if (policy && !OptionList.empty()) {
        const TStrategyTemplate tmpl = SortTemplate(static_cast<std::uint8_t>(CurrentStrategy), policy,
                                                    CallPutCode(ComboBox514), CallPutCode(ComboBox524),
                                                    ComplexKindCode());
        const std::string remembered = changed->Text();
        TComboBox* other = changed == ComboBox513 ? ComboBox523 : ComboBox513;
        const std::string otherStrike = Chosen(other);
        std::string code;
        if (!ComposeOptionLegSymbol(ComboBox500, ComboBox512, false, code, ComboBox514, changed))
            return;
        OptionSort sort(OptionList, OptionSort::kOrderSymbolRecords, tmpl);
        void* composed = reinterpret_cast<void*>(ComboBox500->Tag());
        (changed == ComboBox513 ? LegSymbol1 : LegSymbol2) = composed;
        sort.SetLeg1Symbol(LegSymbol1);
        sort.SetLeg2Symbol(LegSymbol2);
        if (ComboBox512->Visible() && ComboBox512->ItemCount() > 0)
            sort.SetMonth1(ComboBox512->Text());
        TStringList strikes1, strikes2;
        sort.FillLegStrikes(&strikes1, &strikes2);
        Empty(ComboBox513);
        Empty(ComboBox523);
        *CallList = sort.Calls();
        *PutList = sort.Puts();
        TakeSelecting(changed, changed == ComboBox513 ? strikes1 : strikes2, remembered);
        TakeSelecting(other, other == ComboBox513 ? strikes1 : strikes2, otherStrike);
    }
    NotifyOwnerCaption(3);
}

void TOrderAlertForm::ComboBox513ChangePlain(TComponent* sender)
{
    auto* changed = dynamic_cast<TComboBox*>(sender);
    if (changed && !OptionList.empty()) {
        const std::string remembered = changed->Text();
        TComboBox* other = changed == ComboBox513 ? ComboBox523 : ComboBox513;
        const std::string otherStrike = Chosen(other);
        std::string code;
        if (!ComposeOptionLegSymbol(ComboBox500, ComboBox512, false, code, ComboBox514, changed))
            return;
        OptionSort sort(OptionList, OptionSort::kOrderSymbolRecords,
                        SortTemplate(0, nullptr, CallPutCode(ComboBox514), CallPutCode(ComboBox524), ComplexKindCode()));
        void* composed = reinterpret_cast<void*>(ComboBox500->Tag());
        (changed == ComboBox513 ? LegSymbol1 : LegSymbol2) = composed;
        sort.SetLeg1Symbol(LegSymbol1);
        sort.SetLeg2Symbol(LegSymbol2);
        if (ComboBox512->Visible() && ComboBox512->ItemCount() > 0)
            sort.SetMonth1(ComboBox512->Text());
        TStringList strikes1, strikes2;
        sort.FillStrikes(&strikes1, &strikes2);
        Empty(ComboBox513);
        Empty(ComboBox523);
        *CallList = sort.Calls();
        *PutList = sort.Puts();
        TakeSelecting(changed, changed == ComboBox513 ? strikes1 : strikes2, remembered);
        TakeSelecting(other, other == ComboBox513 ? strikes1 : strikes2, otherStrike);
    }
    NotifyOwnerCaption(3);
}

void TOrderAlertForm::CoupleLegSides(TComponent* combo)
{
    auto* changed = dynamic_cast<TComboBox*>(combo);
    if (!changed || (changed->ItemIndex() < 0 && changed->ItemCount() == 0))
        return;
    const std::intptr_t tag = changed->Tag();
    if (tag == 5 && ComboBox511->ItemCount() > 0 && ComboBox511->ItemIndex() < 0)
        ComboBox511->SetItemIndex(0);
    const std::int32_t kind = ComplexKindCode();
    const int i = changed->ItemIndex();
    const int other = i == 0 ? 1 : 0;
    const auto set = [](TComboBox* target, int index) {
        if (index >= 0 && index < target->ItemCount())
            target->SetItemIndex(index);
    };
    if (kind >= 1 && kind <= 5) {
        const bool sideOpposite = kind != 3 && kind != 4;
        const bool typeSame = kind == 1 || kind == 2;
        switch (tag) {
        case 1:
            set(ComboBox511, sideOpposite ? other : i);
            break;
        case 2:
            set(ComboBox524, typeSame ? i : other);
            break;
        case 3:
            set(ComboBox514, typeSame ? i : other);
            break;
        default:
            break;
        }
    }
    PaintComplexPanels();
}

void TOrderAlertForm::PaintComplexPanels()
{
    if (PageControl1->ActivePageIndex() != 3 || RadioButtonSimple->Checked())
        return;
    const TColor color = GetComboSideColor(ComboBox521);
    PanelOptComplex->SetColor(color);
    Panel3->SetColor(color);
    PanelOrder->SetColor(color);
    PanelAccountGroup->SetColor(PanelOrder->Color());
    if (!CfgCover || CfgCover->GetTradePadUIStyle() != 1)
        Panel5->SetColor(color);
    PanelButton->SetColor(color);
    PanelComplex->SetColor(GetComboSideColor(ComboBox511));
    PanelComplex->Invalidate();
    PageControl1->update();
}
