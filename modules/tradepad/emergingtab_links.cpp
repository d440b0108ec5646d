// What a linked window's symbol and prepared orders ask of the emerging-stock tab: the symbol
// box's item and text, a prepared order's trade kind, side, quantity and price, and the focus.
#include "modules/tradepad/emergingtab.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <string>

void TEmergingTab::ClearSymbolText()
{
    form_.cbbName1->SetText(std::string());
}

void TEmergingTab::PutLinkedSymbol(records::SymbolRecord* order, const std::string& text,
                                   const std::function<void()>& activate, const std::function<void()>& taken)
{
    // A listed symbol reuses its row without calling activate; a null order gets a new row each
    // time. The index is final before taken runs, and the text is written last, so the caller's
    // text stands over whatever choosing the row shows.
    int index = form_.cbbName1->IndexOfObject(order);
    if (index < 0 || !order) {
        activate();
        index = form_.cbbName1->AddItem(text, order);
    }
    taken();
    form_.cbbName1->SetTag(reinterpret_cast<std::intptr_t>(order));
    form_.cbbName1->SetItemIndex(index);
    form_.cbbName1->SetText(text);
}

void TEmergingTab::FocusQuantityEntry()
{
    form_.edtUnit1->setFocus(Qt::OtherFocusReason);
}

void TEmergingTab::PresetLinkedShare(bool second)
{
    // The second kind needs two rows; with one or none the index becomes -1, leaving no kind
    // chosen rather than the wrong one.
    if (second)
        form_.cbbShare1->SetItemIndex(form_.cbbShare1->ItemCount() >= 2 ? 1 : -1);
    else
        orderpanels::SelectListedRow(form_.cbbShare1, 0);
}

void TEmergingTab::PresetLinkedSide()
{
    // The row comes from the tab's Side, so Side must be set before this call.
    orderpanels::SelectListedRow(form_.cbbBS1, Side);
    cbbBS1Change(form_.cbbBS1);
}

void TEmergingTab::AppendLinkedSymbol(records::SymbolRecord* symbol, const std::string& text,
                                      const std::function<void()>& activate)
{
    TComboBox* box = form_.cbbName1;
    // The old row goes first, so the symbol is listed once and under the new text. With five rows
    // and the symbol at row 2, four remain, the new one is added and row 4 is chosen.
    const int old = box->IndexOfObject(symbol);
    if (old >= 0)
        box->DeleteItem(old);
    box->AddItem(text, symbol);
    activate();
    box->SetItemIndex(box->ItemCount() - 1);
    box->SetTag(reinterpret_cast<std::intptr_t>(symbol));
}

void TEmergingTab::PutLinkedQuantity(const std::string& quantity)
{
    form_.edtUnit1->SetText(quantity);
}

void TEmergingTab::PutLinkedPrice(const std::string& price)
{
    // Focus arrives on an empty edit, and the linked price is the last text written.
    form_.edtPrice1->SetText(std::string());
    form_.edtPrice1->SetFocus();
    form_.edtPrice1->SetText(price);
}

std::string TEmergingTab::LinkedEntryTrace() const
{
    // Either control may still be null and is then left out; with both null the trace is empty.
    std::string trace;
    if (form_.cbbName1)
        trace += " symbol " + form_.cbbName1->Text();
    if (form_.edtPrice1)
        trace += " price " + form_.edtPrice1->Text();
    return trace;
}
