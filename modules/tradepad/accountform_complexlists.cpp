// The lists of the complex option panel: the chosen product's option chain, both legs' months
// and strikes as the option sorter offers them, a changed strike resolved into its leg symbol,
// the product typed in, and the leg controls enabled by the product.
#include "modules/tradepad/accountform.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/options/optstrategy.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/updown.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

// OnLine is a function pointer that may be unset; the first test keeps an unbound link from being
// called and reports it as off line.
bool LinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

// Callback for ListOrdSym, which hands back the list pointer given to it as its last argument.
// Only the record's pointer is stored, not a copy.
void AppendRecord(void* record, void* list)
{
    static_cast<TItemList*>(list)->push_back(record);
}

// A combo takes a sorter list whole (texts and objects).
void TakeList(TComboBox* box, const TStringList& list)
{
    // Clearing drops the old items and with them the selection. Callers must therefore read the
    // text they want to keep before calling this, and select again afterwards.
    box->Clear();
    for (int i = 0; i < list.Count(); ++i)
        box->AddItem(list.Strings(i), list.Objects(i));
    TTAccountForm::FitLegBoxFont(box);
}

// Prefers the first month without a W in its text: "202401W2", "202401", "202402" gives 1. If all
// have one the first is taken, and an empty list gives -1.
int DefaultMonthIndex(TComboBox* box)
{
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

// An empty list gives 0, which SelectAt then turns into no selection.
int Middle(TComboBox* box)
{
    return box->ItemCount() / 2;
}

// Text counts only when an entry is selected; something merely typed into the box gives an empty
// string.
std::string SelectedText(TComboBox* box)
{
    return box->ItemIndex() >= 0 ? box->Text() : std::string();
}

// The previous text's position, else the fallback.
int PreviousOr(TComboBox* box, const std::string& previous, int fallback)
{
    // An empty previous text goes straight to the fallback and is never looked up.
    const int index = previous.empty() ? -1 : box->IndexOf(previous);
    return index >= 0 ? index : fallback;
}

// Gives 1 for a row whose code starts with C and 2 for anything else, including no selected row.
std::uint8_t CallPutOf(TComboBox* box)
{
    const auto* row = static_cast<const TCodeRow*>(box->SelectedObject());
    return row && row->Code[0] == 'C' ? 1 : 2;
}

} // namespace

// Returns false without touching the controls when no product or strategy is selected. Otherwise
// the leg controls follow whether the product entry carries a record, and so does the result.
bool TTAccountForm::ComboBox500ChangeEx1()
{
    if (ComboBox500->ItemCount() == 0 || ComboBox500->ItemIndex() < 0 || ComboBox504->ItemIndex() < 0 ||
        ComboBox504->ItemCount() == 0)
        return false;
    const bool product = ComboBox500->SelectedObject() != nullptr;
    EnableComplexLegControls(product);
    return product;
}

void TTAccountForm::EnableComplexLegControls(bool on)
{
    for (QWidget* control :
         std::initializer_list<QWidget*>{ComboBox511, ComboBox512, ComboBox513, ComboBox514, ComboBox521, ComboBox522,
                                         ComboBox523, ComboBox524, Edit501, Edit502})
        control->setEnabled(on);
    UpDown501->SetEnabled(on);
    SpeedButton3->SetEnabled(on);
}

void TTAccountForm::BuildOptionChain(bool productChange)
{
    // The chain is emptied before any return, so a missing product or link leaves it empty instead
    // of holding the last product's contracts. Callers test for exactly that.
    FOptionChain.clear();
    auto* product = static_cast<records::ProductRecord*>(ComboBox500->SelectedObject());
    if (!product || !brokerlink::ListOrdSym)
        return;
    TItemList listed;
    const std::int32_t market = ComboBox599->ItemIndex() == 2 ? 12 : 2;
    // The market sits in the low 16 bits with 3 above it, so the request is 196610 for market 2
    // and 196620 for market 12.
    brokerlink::ListOrdSym(&AppendRecord, (3 << 16) | market, &listed);
    std::uint32_t productDate = 0;
    if (productChange && brokerlink::OrderExchangeInfo) {
        // The product's exchange: its market and sub-market, class 8, then the product code.
        std::uint8_t key[24] = {};
        std::memcpy(key, &product->Key, 4);
        key[4] = 8;
        const std::string code = records::FieldText(product->Key.sno).bytes;
        // At most 18 code bytes are copied after the first five, filling up to index 22. The last
        // byte of the zeroed key therefore stays 0 and ends the text.
        std::memcpy(key + 5, code.data(), std::min<std::size_t>(code.size(), sizeof key - 6));
        if (records::ExchangeInfoRecord* info = brokerlink::OrderExchangeInfo(key))
            productDate = TOrderExch(info).GetTradeDate();
    }
    for (void* item : listed) {
        auto* symbol = static_cast<records::SymbolRecord*>(item);
        const TOrdSym sym(symbol);
        // Compares record addresses, not codes: a contract belongs to the product only if it
        // points to the very record the combo holds.
        if (sym.GetAdvSymInfoRecord() != product)
            continue;
        const std::uint32_t last = sym.GetLastTradeDate();
        // After a product change one trade date, looked up once, is used for all contracts; if the
        // lookup found nothing it is 0 and only contracts without a last trade date drop out.
        // Otherwise each contract is checked against its own exchange, and one without exchange
        // data is dropped. In both cases a contract whose last trade date equals the trade date is
        // kept.
        if (productChange) {
            if (last == 0 || last < productDate)
                continue;
        } else {
            records::ExchangeInfoRecord* info =
                bookkeep::GetOrdExchangeEx ? bookkeep::GetOrdExchangeEx('O', symbol) : nullptr;
            if (!info || last < TOrderExch(info).GetTradeDate())
                continue;
        }
        FOptionChain.push_back(symbol);
    }
}

TStrategyTemplate TTAccountForm::ComplexSortTemplate() const
{
    TStrategyTemplate legs;
    // Zeroing first means that a field not set below is 0, such as Relation when no rule is
    // selected.
    std::memset(&legs, 0, sizeof legs);
    legs.Family = static_cast<std::uint8_t>(ComplexCategory());
    legs.Leg1CallPut = CallPutOf(ComboBox514);
    legs.Leg2CallPut = CallPutOf(ComboBox524);
    if (!ComplexGeneralMode()) {
        if (const TAG_OPTPOLICY* rule = SelectedComplexRule())
            legs.Relation = rule->Relation;
        // The strategy combo keeps a number in its object slot, not a pointer, so it must not be
        // dereferenced. Zero or less, as with no selection, becomes type 1.
        const auto type = reinterpret_cast<std::intptr_t>(ComboBox504->SelectedObject());
        legs.Type = static_cast<std::uint8_t>(type > 0 ? type : 1);
    } else {
        // The general rows take the sorter's every month and the strikes of leg 1's month.
        legs.Type = 1;
    }
    return legs;
}

// Months of both legs after a product or strategy change; true when the chain had contracts.
bool TTAccountForm::FillComplexLists(TComponent* sender, bool productChange)
{
    // An empty chain returns before any combo is touched, so the old lists stay on screen. From
    // here the shown months steer the sorter, the sorter yields lists, leg symbols and contracts,
    // and the combos take the lists last.
    BuildOptionChain(productChange);
    if (FOptionChain.empty())
        return false;
    OptionSort sorter(FOptionChain, OptionSort::kOrderSymbolRecords, ComplexSortTemplate());
    const bool general = ComplexGeneralMode();
    // The shown texts are read now because TakeList will clear the boxes. Leg 2's month counts
    // only while its box is visible.
    const std::string shown1 = SelectedText(ComboBox512);
    const std::string shown2 = ComboBox522->Visible() ? SelectedText(ComboBox522) : std::string();
    if (!shown1.empty())
        sorter.SetMonth1(shown1);
    if (!shown2.empty())
        sorter.SetMonth2(shown2);
    TStringList months1, months2, strikes1, strikes2;
    const auto fillMonths = [&] {
        if (general)
            sorter.FillMonths(&months1, &months2);
        else
            sorter.FillLegMonths(&months1, &months2);
    };
    fillMonths();
    // The strikes belong to the month leg 1's combo will show: the one it shows when the list
    // has it, else the list's first monthly one (the sorter alone would take a weekly one).
    int chosen = shown1.empty() ? -1 : months1.IndexOf(shown1);
    // Runs only if the shown month is missing from the new list. With "202401W2" and "202401" it
    // picks index 1; if every entry has a W, the first is taken below.
    for (int i = 0; chosen < 0 && i < months1.Count(); ++i)
        if (months1.Strings(i).find('W') == std::string::npos)
            chosen = i;
    if (chosen < 0 && months1.Count() > 0)
        chosen = 0;
    // When the sorter settled on another month it is given the chosen one. Leg 2's month is
    // emptied so that it is not held to the earlier choice, and the months are filled again before
    // the strikes are read.
    if (chosen >= 0 && months1.Strings(chosen) != sorter.Month1()) {
        sorter.SetMonth1(months1.Strings(chosen));
        sorter.SetMonth2(std::string());
        fillMonths();
    }
    if (general)
        sorter.FillStrikes(&strikes1, &strikes2);
    else
        sorter.FillLegStrikes(&strikes1, &strikes2);
    FLegSymbol1 = sorter.Leg1Symbol();
    FLegSymbol2 = sorter.Leg2Symbol();
    CallContracts = sorter.Calls();
    PutContracts = sorter.Puts();
    // An empty list leaves the box as it was. Otherwise the old month is kept if it is still
    // listed, else the default month is selected.
    const auto takeMonths = [](TComboBox* box, const TStringList& list) {
        if (list.Count() == 0)
            return;
        const std::string previous = SelectedText(box);
        TakeList(box, list);
        SelectAt(box, PreviousOr(box, previous, DefaultMonthIndex(box)));
    };
    takeMonths(ComboBox512, months1);
    takeMonths(ComboBox522, months2);
    // Without a sender only the months are refreshed; both strike boxes keep their lists, and the
    // result is still true.
    if (!sender)
        return true;
    const std::string previous1 = SelectedText(ComboBox513);
    const std::string previous2 = SelectedText(ComboBox523);
    if (strikes1.Count() > 0) {
        TakeList(ComboBox513, strikes1);
        SelectAt(ComboBox513, PreviousOr(ComboBox513, previous1, Middle(ComboBox513)));
    }
    if (strikes2.Count() == 0)
        return true;
    TakeList(ComboBox523, strikes2);
    const std::string leg1 = SelectedText(ComboBox513);
    const int leg1InLeg2 = leg1.empty() ? -1 : ComboBox523->IndexOf(leg1);
    // A new product puts leg 2 one entry after leg 1's strike: found at 3, it selects 4. If leg 1
    // is not listed, a list of 7 gives 3 + 1 = 4. A position past the end selects nothing.
    if (productChange) {
        SelectAt(ComboBox523, leg1InLeg2 >= 0 ? leg1InLeg2 + 1 : Middle(ComboBox523) + 1);
        return true;
    }
    // Only a change coming from ComboBox501 goes on to the relation rules below; other senders
    // keep leg 2's earlier strike when it is still listed, else take the middle.
    if (sender != ComboBox501) {
        SelectAt(ComboBox523, PreviousOr(ComboBox523, previous2, Middle(ComboBox523)));
        return true;
    }
    const TAG_OPTPOLICY* rule = SelectedComplexRule();
    // Without a rule the relation counts as 0 and falls to the default. Relation 4 starts at the
    // first strike, 3 goes one past leg 1's strike, and 2 keeps the earlier one.
    switch (rule ? rule->Relation : 0) {
    case 4:
        SelectAt(ComboBox523, 0);
        break;
    case 3:
        SelectAt(ComboBox523, leg1InLeg2 >= 0 ? leg1InLeg2 + 1 : Middle(ComboBox523) + 1);
        break;
    case 2:
        SelectAt(ComboBox523, PreviousOr(ComboBox523, previous2, Middle(ComboBox523)));
        break;
    default:
        SelectAt(ComboBox523, leg1InLeg2 >= 0 ? leg1InLeg2 + 1 : Middle(ComboBox513) + 1);
        break;
    }
    return true;
}

void TTAccountForm::ComboBox500ChangeEx(TComponent* sender)
{
    if (ComboBox500->ItemCount() == 0 || ComboBox500->ItemIndex() < 0 || ComboBox504->ItemIndex() < 0)
        return;
    if (ComboBox504->ItemCount() > 0) {
        // A product entry without a record disables the leg controls and leaves their lists as
        // they are.
        const bool product = ComboBox500->SelectedObject() != nullptr;
        EnableComplexLegControls(product);
        if (!product)
            return;
    }
    FillComplexLists(sender, true);
}

int TTAccountForm::ComboBox500ChangeEx2(TComponent* sender)
{
    // Passing false makes the chain check each contract against its own exchange. The result is 1
    // even when nothing was filled.
    if (ComboBox500->ItemIndex() >= 0)
        FillComplexLists(sender, false);
    return 1;
}

void TTAccountForm::ComboBox500Change(TComponent* sender)
{
    if (!LinkOnLine())
        return;
    // The lists are rebuilt before the legs are reset, since the reset works on them. If the reset
    // returns false, the quantity, leg handler, caption and symbol steps are all skipped.
    ComboBox500ChangeEx(sender);
    if (!ResetLegsForCategory(sender))
        return;
    // A clear in progress reaches this handler by resetting the product box. The flag is raised
    // again right before SetDefaultQuantity, so it is up even if an earlier step lowered it.
    if (FClearing)
        FKeepQuantityOnce = true;
    SetDefaultQuantity(Edit501);
    ComboBox511Change(ComboBox511);
    NotifyOwnerCaption(3);
    Edit501Change(this);
    SymbolChanged();
}

void TTAccountForm::ComboBox500Exit(TComponent*)
{
    if (!LinkOnLine() || ComboBox500->ItemCount() == 0)
        return;
    std::string typed = ComboBox500->Text();
    if (typed.empty())
        return;
    std::transform(typed.begin(), typed.end(), typed.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    // Takes the first entry that contains the typed text anywhere, not only at its start.
    for (int i = 0; i < ComboBox500->ItemCount(); ++i)
        if (ComboBox500->ItemText(i).find(typed) != std::string::npos) {
            ComboBox500->SetItemIndex(i);
            break;
        }
    if (!brokerlink::FindRelativeInfo)
        return;
    // The typed text is then tried as a product code, and a hit there replaces the entry found
    // above. The code is converted to code page 950 for the key and cut one byte short, so the
    // zeroed field keeps its end mark.
    records::TSymbolKey key{};
    key.exc = 2;
    key.sexc = 3;
    const std::string code = plat::Utf8ToCp950(typed);
    std::memcpy(key.sno, code.data(), std::min(code.size(), sizeof key.sno - 1));
    if (records::ProductRecord* product = brokerlink::FindRelativeInfo(&key)) {
        // The record's name is converted back to UTF-8 before it is looked up among the combo's
        // entries. A name that is not listed leaves the earlier selection alone.
        const int index = ComboBox500->IndexOf(plat::Cp950ToUtf8(TAdvSymInfo(product).GetName().bytes));
        if (index >= 0)
            ComboBox500->SetItemIndex(index);
    }
}

void TTAccountForm::ComboBox512Change(TComponent* sender)
{
    if (ComboBox500->ItemIndex() < 0 || ComboBox512->ItemCount() == 0)
        return;
    // Serves both month boxes and tells them apart by the sender. With no chain there is nothing
    // to sort, but the owner is still told to refresh its caption.
    if (FOptionChain.empty()) {
        NotifyOwnerCaption(3);
        return;
    }
    if (ComplexGeneralMode()) {
        RefreshGeneralMonth(sender);
        return;
    }
    const TAG_OPTPOLICY* rule = SelectedComplexRule();
    if (rule) {
        const std::uint8_t relation = rule->Relation;
        const bool leg2 = sender == ComboBox522;
        OptionSort sorter(FOptionChain, OptionSort::kOrderSymbolRecords, ComplexSortTemplate());
        const std::string month1 = SelectedText(ComboBox512);
        const std::string month2 =
            leg2 ? SelectedText(ComboBox522) : (ComboBox522->Visible() ? SelectedText(ComboBox522) : std::string());
        sorter.SetMonth1(month1);
        if (!month2.empty())
            sorter.SetMonth2(month2);
        TStringList months1, months2, strikes1, strikes2;
        sorter.FillLegMonths(&months1, &months2);
        sorter.FillLegStrikes(&strikes1, &strikes2);
        FLegSymbol1 = sorter.Leg1Symbol();
        FLegSymbol2 = sorter.Leg2Symbol();
        CallContracts = sorter.Calls();
        PutContracts = sorter.Puts();
        // A change of leg 1 renews all four lists. Its own month is kept, or the first taken if it
        // is gone, and leg 2 takes the month the sorter settled on.
        if (!leg2) {
            TakeList(ComboBox512, months1);
            SelectAt(ComboBox512, std::max(0, ComboBox512->IndexOf(month1)));
            TakeList(ComboBox522, months2);
            SelectAt(ComboBox522, PreviousOr(ComboBox522, sorter.Month2(), DefaultMonthIndex(ComboBox522)));
            TakeList(ComboBox513, strikes1);
            TakeList(ComboBox523, strikes2);
            SelectAt(ComboBox513, Middle(ComboBox513));
            // Relation 4 starts at the first strike, 2 and 3 at the middle; any other relation
            // leaves leg 2 without a strike, to be chosen by hand.
            if (relation == 4)
                SelectAt(ComboBox523, 0);
            else if (relation == 3 || relation == 2)
                SelectAt(ComboBox523, Middle(ComboBox523));
            else
                ComboBox523->SetItemIndex(-1);
        } else {
            // A change of leg 2 renews only the month lists. Its strike box is emptied, while leg
            // 1's strikes stay.
            TakeList(ComboBox522, months2);
            SelectAt(ComboBox522, std::max(0, ComboBox522->IndexOf(month2)));
            TakeList(ComboBox512, months1);
            SelectAt(ComboBox512, PreviousOr(ComboBox512, sorter.Month1(), DefaultMonthIndex(ComboBox512)));
            ComboBox523->Clear();
        }
    }
    NotifyOwnerCaption(3);
}

void TTAccountForm::RefreshGeneralMonth(TComponent* sender)
{
    OptionSort sorter(FOptionChain, OptionSort::kOrderSymbolRecords, ComplexSortTemplate());
    const bool leg2 = sender == ComboBox522;
    // Texts are read before the lists are replaced. The sender only decides which box keeps its
    // own month; the sorter is given leg 1's month even when leg 2 changed.
    const std::string changed = SelectedText(leg2 ? ComboBox522 : ComboBox512);
    const std::string previous1 = SelectedText(ComboBox513);
    sorter.SetMonth1(SelectedText(ComboBox512));
    TStringList months1, months2, strikes1, strikes2;
    sorter.FillMonths(&months1, &months2);
    sorter.FillStrikes(&strikes1, &strikes2);
    CallContracts = sorter.Calls();
    PutContracts = sorter.Puts();
    TakeList(ComboBox512, months1);
    TakeList(ComboBox522, months2);
    TComboBox* own = leg2 ? ComboBox522 : ComboBox512;
    TComboBox* other = leg2 ? ComboBox512 : ComboBox522;
    SelectAt(own, std::max(0, own->IndexOf(changed)));
    SelectAt(other, PreviousOr(other, leg2 ? sorter.Month1() : sorter.Month2(), DefaultMonthIndex(other)));
    TakeList(ComboBox513, strikes1);
    TakeList(ComboBox523, strikes2);
    SelectAt(ComboBox513, PreviousOr(ComboBox513, previous1, Middle(ComboBox513)));
    // Leg 2 starts one past the middle: 9 strikes give index 5, and a single strike gives 1, which
    // is past the end and selects nothing.
    SelectAt(ComboBox523, Middle(ComboBox523) + 1);
    NotifyOwnerCaption(3);
}

void TTAccountForm::ComboBox513Change(TComponent* sender)
{
    // Serves both strike boxes. A null sender or one that is not a combo becomes null here and
    // leaves at the test below.
    auto* changed = dynamic_cast<TComboBox*>(sender);
    if (ComboBox500->ItemIndex() < 0 || ComboBox501->ItemCount() == 0 || ComboBox513->ItemCount() == 0 || !changed ||
        changed->ItemIndex() < 0 || changed->ItemCount() == 0 || FOptionChain.empty())
        return;
    if (ComplexGeneralMode()) {
        RefreshGeneralStrike(sender);
        return;
    }
    if (!SelectedComplexRule())
        return;
    std::string code;
    if (!ComposeOptionLegSymbol(ComboBox500, ComboBox512, false, code, ComboBox514, changed))
        return;
    // The composed symbol is picked up from ComboBox500's tag, not from the code text, so it has
    // to be read right after the successful call.
    void* composed = reinterpret_cast<void*>(ComboBox500->Tag());
    (changed == ComboBox513 ? FLegSymbol1 : FLegSymbol2) = composed;
    OptionSort sorter(FOptionChain, OptionSort::kOrderSymbolRecords, ComplexSortTemplate());
    if (ComboBox512->Visible() && ComboBox512->ItemCount() > 0)
        sorter.SetMonth1(SelectedText(ComboBox512));
    // Both leg symbols go in, the one just composed and the other leg's earlier one, so the
    // strikes are filled for the pair.
    sorter.SetLeg1Symbol(FLegSymbol1);
    sorter.SetLeg2Symbol(FLegSymbol2);
    TStringList strikes1, strikes2;
    sorter.FillLegStrikes(&strikes1, &strikes2);
    CallContracts = sorter.Calls();
    PutContracts = sorter.Puts();
    const std::string changedText = changed->Text();
    TComboBox* other = changed == ComboBox513 ? ComboBox523 : ComboBox513;
    const std::string otherText = SelectedText(other);
    TakeList(ComboBox513, strikes1);
    TakeList(ComboBox523, strikes2);
    // The changed box keeps its strike and the other keeps its own if still listed; either falls
    // back to the first entry.
    SelectAt(changed, std::max(0, changed->IndexOf(changedText)));
    SelectAt(other, PreviousOr(other, otherText, 0));
    NotifyOwnerCaption(3);
}

void TTAccountForm::RefreshGeneralStrike(TComponent* sender)
{
    // The sender must be a selected strike combo, as ComboBox513Change has already checked; it is
    // used here without another test.
    auto* changed = dynamic_cast<TComboBox*>(sender);
    OptionSort sorter(FOptionChain, OptionSort::kOrderSymbolRecords, ComplexSortTemplate());
    sorter.SetMonth1(SelectedText(ComboBox512));
    TStringList strikes1, strikes2;
    sorter.FillStrikes(&strikes1, &strikes2);
    CallContracts = sorter.Calls();
    PutContracts = sorter.Puts();
    const std::string changedText = changed->Text();
    TComboBox* other = changed == ComboBox513 ? ComboBox523 : ComboBox513;
    const std::string otherText = SelectedText(other);
    TakeList(ComboBox513, strikes1);
    TakeList(ComboBox523, strikes2);
    SelectAt(changed, std::max(0, changed->IndexOf(changedText)));
    // If the other strike is no longer listed, leg 2 falls back to the first entry and leg 1 to
    // the middle: of 8 strikes, index 0 or index 4.
    SelectAt(other, PreviousOr(other, otherText, other == ComboBox523 ? 0 : Middle(other)));
    NotifyOwnerCaption(3);
}
