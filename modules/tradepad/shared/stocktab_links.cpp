// What a linked window's symbol and prepared orders ask of the stock tab: the symbol box's item
// and text, a prepared order's side, session, trade method, quantity and price, and the focus.
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <string>

namespace orderpanels {

// The tag stays, so ChosenStockSymbol still returns the old record; EmptySymbolEntry clears both.
void TStockTab::ClearSymbolText()
{
    tab_.Panel.Symbol->SetText(std::string());
}

void TStockTab::ClearPriceText()
{
    tab_.Panel.Price->SetText(std::string());
}

void TStockTab::PutLinkedSymbol(records::SymbolRecord* order, const std::string& text,
                                const std::function<void()>& activate, const std::function<void()>& taken)
{
    TComboBox* box = tab_.Panel.Symbol;
    int index = box->IndexOfObject(order);
    // A null order gets a new item even if the search found one. The activate callback runs only
    // when an item has to be added.
    if (index < 0 || !order) {
        activate();
        index = box->AddItem(text, order);
    }
    // The index found above is used after this call, so taken must not shift the box's items.
    taken();
    box->SetTag(reinterpret_cast<std::intptr_t>(order));
    box->SetItemIndex(index);
    // The text is set last, so the box shows the caller's wording even where the found item is
    // listed under another.
    box->SetText(text);
}

void TStockTab::FocusQuantityEntry()
{
    tab_.Panel.Quantity->setFocus(Qt::OtherFocusReason);
}

void TStockTab::PresetLinkedOrder(bool sell, bool oddLots, int method)
{
    // Side and both rows are set before the two handlers run, so the handlers meet the prepared
    // order's values.
    Side = sell ? 1 : 0;
    if (oddLots)
        SelectDefaultStockSession();
    else
        SelectListedRow(tab_.Panel.Session, 0);
    SelectListedRow(tab_.Panel.TradeType, method);
    KVSpeedButton3Click(sell ? tab_.KVSpeedButton4 : tab_.KVSpeedButton3);
    ComboBox002ChangeEx(tab_.Panel.Session);
}

void TStockTab::AppendLinkedSymbol(records::SymbolRecord* symbol, const std::string& text,
                                   const std::function<void()>& activate)
{
    TComboBox* box = tab_.Panel.Symbol;
    const int old = box->IndexOfObject(symbol);
    // Removing the old item first keeps one entry for the symbol and moves it to the end. With
    // three items and the symbol at 0, two remain, the add makes three, and row 2 is chosen.
    if (old >= 0)
        box->DeleteItem(old);
    box->AddItem(text, symbol);
    activate();
    box->SetItemIndex(box->ItemCount() - 1);
    box->SetTag(reinterpret_cast<std::intptr_t>(symbol));
}

void TStockTab::PutLinkedOrder(const std::string& quantity, const std::string& price)
{
    tab_.Panel.Quantity->SetText(quantity);
    tab_.Panel.Price->SetText(price);
}

void TStockTab::FocusEmptyPrice()
{
    tab_.Panel.Price->SetText(std::string());
    tab_.Panel.Price->SetFocus();
}

std::string TStockTab::LinkedEntryTrace() const
{
    // Each part brings its own leading space, as in " symbol 1234 price 50"; a missing box adds
    // nothing.
    std::string trace;
    if (tab_.Panel.Symbol)
        trace += " symbol " + tab_.Panel.Symbol->Text();
    if (tab_.Panel.Price)
        trace += " price " + tab_.Panel.Price->Text();
    return trace;
}

} // namespace orderpanels
