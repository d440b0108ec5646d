// What the order form's product lists ask of the option tab: the strategy kinds, the open/close
// rows, the product boxes around a rebuild of the product lists, and the contract shown after the
// month's change.
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/productlists.h"

#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <string>
#include <utility>
#include <vector>

namespace {

void ListOptionRows(TComboBox* combo, const std::vector<std::pair<std::string, void*>>& rows)
{
    combo->Clear();
    for (const auto& [text, row] : rows)
        combo->AddItem(text, row);
}

void SelectOptionRowNamed(TComboBox* combo, const char* name)
{
    // A null or unlisted name falls back to the first row, and an empty box stays without a
    // choice.
    const int index = name ? combo->IndexOf(name) : -1;
    if (index >= 0)
        combo->SetItemIndex(index);
    else if (combo->ItemCount() > 0)
        combo->SetItemIndex(0);
}

} // namespace

void TOptionTab::ListStrategyKinds(const std::vector<std::pair<std::string, void*>>& kinds, const std::string* leading)
{
    TComboBox* box = form_.ComboBox501;
    ListOptionRows(box, kinds);
    // The leading item goes in after the fill, because the fill clears the box. It moves the kinds
    // down by one, carries no row object, and becomes the selected item below.
    if (leading)
        box->InsertItem(0, *leading);
    if (box->ItemCount() > 0)
        box->SetItemIndex(0);
}

void TOptionTab::StrategyKindChanged()
{
    FComplexOptionPanel->KindChanged(form_.ComboBox501);
}

void TOptionTab::ListOpenCloseRows(bool shown, const std::vector<std::pair<std::string, void*>>& rows)
{
    // The rows are filled even when the boxes are hidden, so SelectOpenCloseRows still finds
    // something to select.
    for (TComboBox* combo : {form_.ComboBox202, form_.ComboBox502}) {
        combo->SetVisible(shown);
        ListOptionRows(combo, rows);
    }
}

void TOptionTab::SelectOpenCloseRows(const char* simple, const char* complex)
{
    SelectOptionRowNamed(form_.ComboBox202, simple);
    SelectOptionRowNamed(form_.ComboBox502, complex);
}

std::pair<void*, void*> TOptionTab::StartProductRebuild()
{
    // The choices must be read before the boxes are cleared. The pair is simple first, then
    // complex, the order SelectRebuiltProducts takes; ListRebuiltProducts takes its lists the
    // other way round.
    const std::pair<void*, void*> previous{form_.ComboBox200->SelectedObject(), form_.ComboBox500->SelectedObject()};
    form_.ComboBox500->Clear();
    form_.ComboBox200->Clear();
    return previous;
}

std::pair<int, int> TOptionTab::ProductGroups() const
{
    return {form_.ComboBox299->ItemIndex(), form_.ComboBox599->ItemIndex()};
}

void TOptionTab::ListRebuiltProducts(const TItemList& complex, const TItemList& simple, const std::string& separator)
{
    // An empty list skips the fill, so after StartProductRebuild that box simply stays empty.
    if (!complex.empty())
        orderpanels::FillOptionProducts(complex, form_.ComboBox500, separator);
    if (!simple.empty())
        orderpanels::FillOptionProducts(simple, form_.ComboBox200, separator);
}

// The old pointers serve only to find the same product in the new lists; one that is null or no
// longer listed falls back to row 0. An empty box is left alone and its handler is not called.
void TOptionTab::SelectRebuiltProducts(void* simple, void* complex)
{
    if (form_.ComboBox200->ItemCount() > 0) {
        const int index = simple ? form_.ComboBox200->IndexOfObject(simple) : -1;
        form_.ComboBox200->SetItemIndex(index >= 0 ? index : 0);
        // The simple box runs its handler whether the old product was found or not, while the
        // complex box below does so only when it falls back to row 0.
        ComboBox200Change(form_.ComboBox200);
    }
    if (form_.ComboBox500->ItemCount() > 0) {
        const int index = complex ? form_.ComboBox500->IndexOfObject(complex) : -1;
        if (index >= 0) {
            form_.ComboBox500->SetItemIndex(index);
        } else {
            form_.ComboBox500->SetItemIndex(0);
            FComplexOptionPanel->ProductChanged(form_.ComboBox500);
        }
    }
}

void TOptionTab::RefreshProductStrikes()
{
    RefreshOptionStrikes(static_cast<records::ProductRecord*>(form_.ComboBox200->SelectedObject()), false);
}

void TOptionTab::ComplexProductChanged()
{
    FComplexOptionPanel->ProductChanged(form_.ComboBox500);
}

records::SymbolRecord* TOptionTab::ComposeChangedContract(int rememberedIndex)
{
    // The month's Tag still holds the contract composed before.
    const std::intptr_t before = form_.ComboBox212->Tag();
    std::string code;
    // Composing may put another contract into the month's Tag, which is why the old Tag is saved
    // first and the result is read from the Tag afterwards.
    const bool composed =
        form_.ComposeOptionSymbol(form_.ComboBox200, form_.ComboBox212, true, code, Side, form_.ComboBox213);
    auto* symbol = composed ? reinterpret_cast<records::SymbolRecord*>(form_.ComboBox212->Tag()) : nullptr;
    // Either sign is enough. With remembered index 4, a move to strike 5 counts as a change, and
    // so does a new month whose strike is again at index 4, because the Tag then differs.
    const bool changed = form_.ComboBox213->ItemIndex() != rememberedIndex || form_.ComboBox212->Tag() != before;
    // Null has two meanings here: nothing changed, or the contract could not be composed.
    return changed ? symbol : nullptr;
}

std::string TOptionTab::MonthAndStrikeText() const
{
    return form_.ComboBox212->Text() + " " + form_.ComboBox213->Text();
}

void TOptionTab::PutDefaultQuantity()
{
    form_.SetDefaultQuantity(form_.Edit201);
}
