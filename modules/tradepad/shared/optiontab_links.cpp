// What a linked window's symbol and prepared orders ask of the option tab: the simple panel's
// product, side, month and strike of a symbol, a prepared single option with its quantity and
// price, and a prepared strategy in the complex panel.
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/form.h"
#include "platform/ui/panel.h"

#include <string>

namespace {

// Contract texts come out of the records as CP950, so they are converted before they are compared
// with a box's items or shown.
std::string OptionLinkUtf8(const std::string& cp950)
{
    return plat::Cp950ToUtf8(cp950);
}

// The row chosen when it is another one the box has.
void OptionLinkSelectIndex(TComboBox* box, int index)
{
    // An index past the end changes nothing: asking a box of two rows for row 2 keeps its present
    // choice.
    if (box->ItemIndex() != index && index < box->ItemCount())
        box->SetItemIndex(index);
}

void OptionLinkSelectText(TComboBox* box, const std::string& text)
{
    // A text the box does not list leaves the earlier choice standing, and the caller is not told.
    const int index = box->IndexOf(text);
    if (index >= 0)
        box->SetItemIndex(index);
}

// A put's month letter is M to X (a call's A to L).
bool OptionLinkIsPut(records::SymbolRecord* symbol)
{
    const std::string_view code = records::FieldView(symbol->Key.sno);
    // The letter is the last character but one: a code ending in "L5" is a call, one ending in
    // "X5" a put. A code shorter than two characters yields 0 and so counts as a call.
    const char letter = code.size() >= 2 ? code[code.size() - 2] : 0;
    return letter >= 'M' && letter <= 'X';
}

} // namespace

void TOptionTab::ShowSimplePanel()
{
    // Setting the button and switching the panel are two steps, so the handler is called as well.
    // Both are skipped in simple mode, which leaves the panel's present entries alone.
    if (!form_.RadioButtonSimple->Checked()) {
        form_.RadioButtonSimple->SetChecked(true);
        RadioButtonSimpleClick(form_.RadioButtonSimple);
    }
}

void TOptionTab::PutLinkedProduct(records::ProductRecord* product, const std::string& name,
                                  const std::function<void()>& activate)
{
    // The product is matched by its record pointer, not by its name. Only a product the box lacks
    // calls activate, and that happens before the item is added.
    int index = form_.ComboBox200->IndexOfObject(product);
    if (index < 0) {
        activate();
        index = form_.ComboBox200->AddItem(name, product);
    }
    form_.ComboBox200->SetItemIndex(index);
}

// The order counts: the group is chosen, the product list is filled for it, and only then is the
// product asked for and searched. On false the group choice has already changed, though no product
// was selected.
bool TOptionTab::PutNightProduct(bool nightList, const std::function<records::ProductRecord*()>& product)
{
    OptionLinkSelectIndex(form_.ComboBox299, nightList ? 2 : 0);
    FillOptionProductGroups();
    records::ProductRecord* chosen = product();
    const int index = chosen ? form_.ComboBox200->IndexOfObject(chosen) : -1;
    if (index < 0)
        return false;
    form_.ComboBox200->SetItemIndex(index);
    return true;
}

// With quiet set, the side is kept and a month or strike that is not listed is passed over.
// Otherwise such a miss ends the call with the result of refuse, after the product, the side and
// perhaps the month have already changed.
bool TOptionTab::PutLinkedContract(bool quiet, bool put, const std::string& month, const std::string& strike,
                                   const std::function<bool(int text, int caption)>& refuse,
                                   const std::function<void()>& takeQuote, bool& focusQuantity)
{
    ComboBox200Change(form_.ComboBox200);
    if (!quiet) {
        // The panel keeps its buy or sell half.
        const bool sell = Side == 2 || Side == 3;
        TBitBtn* const sides[] = {form_.SpeedButton16, form_.SpeedButton17, form_.SpeedButton18, form_.SpeedButton19};
        // The half gives 0 or 2 and a put adds 1: a sold put is 2 + 1 = 3, SpeedButton19, and a
        // bought call is 0, SpeedButton16.
        SpeedButton17Click(sides[(sell ? 2 : 0) + (put ? 1 : 0)]);
    }
    const int monthIndex = form_.ComboBox212->IndexOf(month);
    if (monthIndex < 0 && !quiet)
        return refuse(164, 165);
    if (monthIndex >= 0)
        form_.ComboBox212->SetItemIndex(monthIndex);
    // The month handler refills the strikes, so it must run before the strike is looked up. In
    // quiet mode it runs even when the month was not found.
    form_.ComboBox212Change(form_.ComboBox212);
    const int strikeIndex = form_.ComboBox213->IndexOf(strike);
    if (strikeIndex < 0 && !quiet)
        return refuse(166, 167);
    if (strikeIndex >= 0)
        form_.ComboBox213->SetItemIndex(strikeIndex);
    takeQuote();
    // Cleared after takeQuote, so the price entry ends up empty whatever that step put there.
    form_.Edit202->SetText(std::string());
    // Written only on success; a refusal leaves the caller's value as it was. A hidden window or a
    // disabled panel gives false.
    focusQuantity = form_.Window->Visible() && form_.PanelOption->Enabled();
    form_.NotifyOwnerCaption(3);
    return true;
}

void TOptionTab::FocusQuantityEntry()
{
    form_.Edit201->setFocus(Qt::OtherFocusReason);
}

// False can come back at several points, with the tab already partly filled. The symbol is a
// reference because a night order may be moved to the day session's contract, and the caller then
// holds that one.
bool TOptionTab::PutLinkedOrder(records::SymbolRecord*& symbol, bool nightSession, std::uint8_t side,
                                const std::string& quantity, const std::string& price,
                                const std::function<void(records::TQuoteSymbolRecord* quote)>& activate)
{
    const bool night = form_.CfgCover && form_.CfgCover->GetShowNightTrade();
    form_.PanelOption->Repaint();
    // Side 0 takes the first pair of buttons and side 1 the second; any other value keeps the side
    // the panel has.
    if (side == 0 || side == 1) {
        TBitBtn* const sides[] = {form_.SpeedButton16, form_.SpeedButton17, form_.SpeedButton18, form_.SpeedButton19};
        SpeedButton17Click(sides[(side == 1 ? 2 : 0) + (OptionLinkIsPut(symbol) ? 1 : 0)]);
    }
    ShowSimplePanel();
    records::ProductRecord* product = TOrdSym(symbol).GetAdvSymInfoRecord();
    if (!product)
        return false;
    // The night row needs both a night order and a shown night list. A night order without that
    // list gets row 1 or 0 by its variant, like a day order.
    orderpanels::SelectListedRow(form_.ComboBox299,
                                 nightSession && night                        ? 2
                                     : TAdvSymInfo(product).GetVariant() != 1 ? 1
                                                                              : 0);
    FillOptionProductGroups();
    int index = form_.ComboBox200->IndexOfObject(product);
    if (index < 0 && nightSession && !night && brokerlink::FindRelativeInfo) {
        // Without a night list the day session's product stands for it.
        records::TSymbolKey key{};
        key.exc = 2;
        key.sexc = symbol->Key.sexc;
        records::PutField(key.sno, TOrdSym(symbol).GetCommodityCode().bytes);
        index = form_.ComboBox200->IndexOfObject(brokerlink::FindRelativeInfo(&key));
    }
    if (index < 0)
        return false;
    form_.ComboBox200->SetItemIndex(index);
    // The product's handler runs before the month lookup below, so that the search meets the
    // months of this product.
    ComboBox200Change(form_.ComboBox200);

    records::TSymbolKey quoteKey = symbol->Key;
    // The lookup hook may be unset, which is treated like a missing quote: the month then comes
    // from the order symbol, and activate is not called.
    records::TQuoteSymbolRecord* quote = pricelink::FindSymbol ? pricelink::FindSymbol(&quoteKey) : nullptr;
    std::string month;
    if (quote) {
        month = OptionLinkUtf8(TSymbol(quote).GetText(fields::SETMON).bytes);
        activate(quote);
    } else {
        month = OptionLinkUtf8(TOrdSym(symbol).GetContractMonthText().bytes);
    }
    int monthIndex = form_.ComboBox212->IndexOf(month);
    if (monthIndex < 0) {
        // Only a night order on a tab without the night list may fall back to the day contract;
        // for all others an unlisted month ends the call.
        if (!nightSession || night)
            return false;
        records::TSymbolKey key = symbol->Key;
        key.exc = 2;
        records::SymbolRecord* day = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
        if (!day)
            return false;
        // From here on the day contract replaces the caller's symbol, so the month's Tag and the
        // strike below are taken from it.
        symbol = day;
        monthIndex = form_.ComboBox212->IndexOf(OptionLinkUtf8(TOrdSym(day).GetContractMonthText().bytes));
    }
    // If the day contract's month is not listed either, the call still goes on, and the strike
    // lookup decides the result.
    if (monthIndex >= 0)
        form_.ComboBox212->SetItemIndex(monthIndex);
    // The Tag carries the contract as a raw pointer, the same slot ComposeChangedContract reads.
    // It is set before the month handler runs, so the handler already finds this contract there.
    form_.ComboBox212->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    form_.ComboBox212Change(form_.ComboBox212);
    const int strike = form_.ComboBox213->IndexOf(OptionLinkUtf8(TOrdSym(symbol).GetStrikeText().bytes));
    if (strike < 0)
        return false;
    form_.ComboBox213->SetItemIndex(strike);
    ComboBox213Change(form_.ComboBox213);
    // The closing row is preferred, then the automatic one; with neither listed the first row is
    // taken.
    int position = form_.ComboBox202->IndexOf("平倉");
    if (position < 0)
        position = form_.ComboBox202->IndexOf("自動");
    orderpanels::SelectListedRow(form_.ComboBox202, position < 0 ? 0 : position);

    RefreshOptionStrikes(static_cast<records::ProductRecord*>(form_.ComboBox200->SelectedObject()), true);
    // Quantity and price go in last, so nothing the handlers above wrote into these entries
    // survives.
    form_.Edit201->SetText(quantity);
    form_.Edit202->SetText(price);
    form_.PanelOption->Repaint();
    return true;
}

void TOptionTab::SettleLinkedPrice(bool empty, bool focus)
{
    if (empty)
        form_.Edit202->SetText(std::string());
    if (focus)
        form_.Edit202->setFocus(Qt::OtherFocusReason);
}

void TOptionTab::PutLinkedComplexOrder(const void* data)
{
    // The switch comes before the null test, so a call without a record still brings up the
    // complex panel.
    RadioButtonSimpleClick(form_.RadioButtonComplex);
    const auto* record = static_cast<const tagSyncOrderData*>(data);
    if (!record)
        return;
    const TOrdSym first(record->FirstLeg);
    const TOrdSym second(record->SecondLeg);
    // Value224 counts only when it is positive and there is no composite position; in every other
    // case the position's combo type decides.
    const std::int32_t strategy = !record->CompositePos && record->Value224 > 0
        ? record->Value224
        : TCompositePos(record->CompositePos).GetComboType();

    const int product = record->Product ? form_.ComboBox500->IndexOfObject(record->Product) : -1;
    if (product >= 0)
        form_.ComboBox500->SetItemIndex(product);
    FComplexOptionPanel->ProductChanged(form_.ComboBox500);
    orderpanels::SelectListedRow(form_.ComboBox501, 0);
    FComplexOptionPanel->KindChanged(form_.ComboBox501);
    // Strategy numbers start at 1 and rows at 0, so strategy 3 selects row 2.
    orderpanels::SelectListedRow(form_.ComboBox504, strategy - 1);

    orderpanels::SelectListedRow(form_.ComboBox502, form_.ComboBox502->ItemCount() > 1 ? 1 : 0);
    // The cast drops the array's length, so the size is passed along to bound the read.
    form_.Edit501->SetText(
        OptionLinkUtf8(records::FieldString(reinterpret_cast<const char*>(record->Data148), sizeof record->Data148)));

    const int side = record->Byte212;
    // Strategy 2 turns the side round: side 0 selects row 1 and side 1 selects row 0. The other
    // strategies use the side as the row.
    orderpanels::SelectListedRow(form_.ComboBox511, strategy == 2 ? 1 - side : side);
    FComplexOptionPanel->LegChanged(form_.ComboBox511);
    if (record->FirstLeg)
        OptionLinkSelectText(form_.ComboBox512, OptionLinkUtf8(first.GetContractMonthText().bytes));
    FComplexOptionPanel->MonthChanged(form_.ComboBox512);

    const auto secondStrike = [&] {
        if (record->SecondLeg)
            OptionLinkSelectText(form_.ComboBox523, OptionLinkUtf8(second.GetStrikeText().bytes));
    };
    const auto secondCallPut = [&] {
        // A side of 2 selects the second row; any other side, or a missing second leg, selects the
        // first.
        orderpanels::SelectListedRow(form_.ComboBox524, record->SecondLeg && second.GetSide() == 2 ? 1 : 0);
    };
    // Each strategy sets only those boxes of the second leg that it leaves open. This follows leg
    // 1's month handler, so whatever that handler does to the second leg, these choices stand.
    switch (strategy) {
    case 1:
        secondStrike();
        break;
    case 2:
        if (record->SecondLeg)
            OptionLinkSelectText(form_.ComboBox522, OptionLinkUtf8(second.GetContractMonthText().bytes));
        FComplexOptionPanel->MonthChanged(form_.ComboBox522);
        break;
    case 3:
    case 5:
        secondCallPut();
        break;
    case 4:
        secondStrike();
        secondCallPut();
        break;
    default:
        break;
    }
    // The first leg's strike waits until the month handlers have run, since a refill of the
    // strikes would drop an earlier choice.
    if (record->FirstLeg)
        OptionLinkSelectText(form_.ComboBox513, OptionLinkUtf8(first.GetStrikeText().bytes));
    orderpanels::SelectListedRow(form_.ComboBox514, record->FirstLeg && first.GetSide() == 2 ? 1 : 0);
    form_.Edit502->SetText(std::string());
    form_.Edit502->SetFocus();
}

std::string TOptionTab::LinkedEntryTrace() const
{
    // A null box leaves its part out, so with neither box linked the trace is empty. Each part
    // brings its own leading space.
    std::string trace;
    if (form_.ComboBox200)
        trace += " symbol " + form_.ComboBox200->Text();
    if (form_.Edit202)
        trace += " price " + form_.Edit202->Text();
    return trace;
}
