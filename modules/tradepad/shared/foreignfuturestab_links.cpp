// What a linked window's symbol and prepared orders ask of the foreign futures tab: the contract
// chosen through its exchange and product, the entries a contract not found leaves, and a
// prepared order's side, quantity, price and close position.
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/orders/orderconfigcover.h"
#include "common/records/orderrecords.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <cstring>
#include <string>

namespace orderpanels {

bool TForeignFuturesTab::SelectLinkedContract(records::TExchCateData* top, records::SymbolRecord* order,
                                              std::int32_t market)
{
    // A null category, or one the box does not list, gives -1 and falls back to the first
    // exchange, row 0.
    const int exchangeIndex = top ? form_.ComboBox300->IndexOfObject(top) : -1;
    const int wanted = exchangeIndex < 0 ? 0 : exchangeIndex;
    if (form_.ComboBox300->ItemIndex() != wanted && wanted < form_.ComboBox300->ItemCount())
        form_.ComboBox300->SetItemIndex(wanted);
    // Runs even when the exchange did not move, so that the contract box is refilled for this
    // exchange before the contract is looked up in it.
    ComboBox300Change(form_.ComboBox300);
    const int contract = order ? form_.ComboBox303->IndexOfObject(order) : -1;
    if (contract >= 0) {
        form_.ComboBox303->SetItemIndex(contract);
        return true;
    }
    // A null order ends here with false, but the exchange has already been changed by then; the
    // caller has to settle the entries itself.
    return order && SelectForeignContract(market, order, form_.ComboBox303, form_.ComboBox302);
}

void TForeignFuturesTab::ResetLinkedEntry(const std::string& quantity)
{
    form_.Edit301->SetText(quantity);
    form_.Edit303->SetText(std::string());
    form_.Edit304->SetText(std::string());
}

void TForeignFuturesTab::KeepLinkedContract(records::SymbolRecord* previous)
{
    form_.ComboBox300->SetTag(reinterpret_cast<std::intptr_t>(previous));
    form_.ComboBox303->SetTag(reinterpret_cast<std::intptr_t>(previous));
}

void TForeignFuturesTab::TakeLinkedContract(records::SymbolRecord* order)
{
    form_.ComboBox303->SetTag(reinterpret_cast<std::intptr_t>(order));
    form_.Edit304->SetText(std::string());
}

void TForeignFuturesTab::FocusPriceEdit()
{
    form_.Edit303->setFocus(Qt::OtherFocusReason);
}

// The symbol must not be null, since its key is read as soon as the box does not list it. On
// success its Tag is set here on both paths, so later readers of the Tag get this very record.
bool TForeignFuturesTab::SelectLinkedOrderContract(records::SymbolRecord* symbol)
{
    const int contract = form_.ComboBox303->IndexOfObject(symbol);
    if (contract >= 0) {
        form_.ComboBox303->SetItemIndex(contract);
    } else if (!SelectForeignContract(symbol->Key.exc, symbol, form_.ComboBox303, form_.ComboBox302)) {
        ResetLinkedEntry("1");
        return false;
    }
    form_.ComboBox303->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    return true;
}

void TForeignFuturesTab::PutLinkedOrder(std::uint8_t side, const std::string& quantity, const std::string& price)
{
    // Any other side value leaves the side, the buttons and the window's colour as they were,
    // while the quantity, price and method are still written.
    if (side == 0 || side == 1) {
        Side = side;
        TRadioButton* button = side == 0 ? form_.RadioButton9 : form_.RadioButton10;
        button->SetChecked(true);
        RadioButton9Click(button);
    }
    // Written after the side's click, because the click puts a default price into an empty price
    // edit. In this order the prepared price wins, even when it is an empty text.
    form_.Edit301->SetText(quantity);
    form_.Edit303->SetText(price);
    const int close = ClosePositionRow(form_.ComboBox306);
    // No close-position row (a negative result) means the first method. With an empty box row 0
    // fails the count test below and nothing is selected.
    const int row = close < 0 ? 0 : close;
    if (row < form_.ComboBox306->ItemCount())
        form_.ComboBox306->SetItemIndex(row);
}

void TForeignFuturesTab::SettleLinkedPrice(bool empty, bool focus)
{
    if (empty)
        form_.Edit303->SetText(std::string());
    if (focus)
        form_.Edit303->setFocus(Qt::OtherFocusReason);
}

// The window makes its controls after the tab, so a trace taken early skips the ones still null.
std::string TForeignFuturesTab::LinkedEntryTrace() const
{
    std::string trace;
    if (form_.ComboBox303)
        trace += " symbol " + form_.ComboBox303->Text();
    if (form_.Edit303)
        trace += " price " + form_.Edit303->Text();
    return trace;
}

} // namespace orderpanels
