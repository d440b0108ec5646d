// The saved state put back into the controls once the account lists are loaded, and the legs of
// the combination composed for the saved state and the owner's caption.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/ordersymbolresolver.h"
#include "modules/tradepad/orderformlinks.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/quantityedits.h"
#include "modules/tradepad/shared/orderpanels.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/tabpages.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/orderformaccounts.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "components/controls/pages.h"
#include "platform/core/sysutils.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Puts one saved order entry back into the form and composes the two legs of an option combination
// from its combos. The restore selects the account, marks the saved state as used, looks up the
// order and quote symbols, opens the tab and then fills that tab's controls; a combination goes
// through its own panel routine. After most selections the matching change handler is called by
// hand, and since handlers can refill lists or reset edits, the order of the steps matters.
// Composing works the other way round, from the selected items to symbol records.
constexpr BYTE ItemDefLot = 0;

char CodeOf(const TComboBox* combo, int index)
{
    // An index outside the list, -1 for no selection included, gives 0, as does an item without a
    // row.
    if (index < 0 || index >= combo->ItemCount())
        return 0;
    const auto* row = static_cast<const TCodeRow*>(combo->ItemObject(index));
    return row ? row->Code[0] : 0;
}

// Selects the first item whose code starts with the saved character; a character that matches
// nothing leaves the combo as it was.
bool SearchCode(TComboBox* combo, char code)
{
    // The test for an object keeps a saved character of 0 from matching an item without a row, for
    // which CodeOf also gives 0.
    for (int i = 0; i < combo->ItemCount(); ++i)
        if (combo->ItemObject(i) && CodeOf(combo, i) == code) {
            combo->SetItemIndex(i);
            return true;
        }
    return false;
}

void SelectText(TComboBox* combo, const std::string& text, int fallback)
{
    // A fallback outside the list, as in an empty combo, leaves the selection as it was.
    const int index = combo->IndexOf(text);
    if (index >= 0)
        combo->SetItemIndex(index);
    else if (fallback >= 0 && fallback < combo->ItemCount())
        combo->SetItemIndex(fallback);
}

// A saved price is put back only as a whole number other than 0.
bool WholeNonZero(const std::string& text)
{
    const std::string trimmed = Trim(text);
    if (trimmed.empty())
        return false;
    char* end = nullptr;
    // The whole text must be used up: "105" passes, "105.5" stops at the point and fails, and "0"
    // fails on its value.
    const long value = std::strtol(trimmed.c_str(), &end, 10);
    return end && *end == 0 && value != 0;
}

bool ReadsAsZeroOrNoNumber(const std::string& text)
{
    const std::string trimmed = Trim(text);
    char* end = nullptr;
    // True for an empty text, "0.00", "abc" and "12x", false for "12.5".
    const double value = std::strtod(trimmed.c_str(), &end);
    return trimmed.empty() || !end || *end != 0 || value == 0;
}

bool ReadsAsZero(const std::string& text)
{
    const std::string trimmed = Trim(text);
    char* end = nullptr;
    // Stricter than the function above: an empty text or one that is no number gives false, so
    // only a written zero such as "0.0" counts.
    const double value = std::strtod(trimmed.c_str(), &end);
    return !trimmed.empty() && end && *end == 0 && value == 0;
}

// The order symbol of a composed option leg's code.
records::SymbolRecord* FindComposedLeg(const std::string& code)
{
    // The lookup is a function pointer that may not be set; the leg then counts as not found.
    if (!brokerlink::FindOrderSymbol)
        return nullptr;
    records::TSymbolKey key{};
    key.exc = 2;
    key.sexc = 3;
    // The key starts zeroed and at most one byte less than the field is copied, so the code stays
    // terminated and a longer one is cut.
    std::memcpy(key.sno, code.data(), std::min(code.size(), sizeof key.sno - 1));
    return brokerlink::FindOrderSymbol(&key);
}

} // namespace

int TTAccountForm::RestoredQuantity(const char* lotKey, int fallback)
{
    // The default lot wins over the saved count: with a setting of "5" and a saved 3 the result is
    // 5, with an empty setting it is 3.
    return StrToIntDef(Trim(FQuantities->OrderSetupValue(ItemDefLot, lotKey)), fallback);
}

void TTAccountForm::RestoreTradeContents()
{
    // A page index of -1 means that nothing is waiting to be restored.
    if (PendingState.PageIndex == -1) {
        FTabPages->ShowPagePanel();
        return;
    }
    // A copy, because PendingState is marked as used below while the saved values are needed to
    // the end, across many handler calls.
    const TPendingTradeContents saved = PendingState;
    const int account = ComboBox1->IndexOf(records::FieldString(saved.Account));
    if (account < 0)
        return; // kept for the next reload: the user may log that account in later
    ComboBox1->SetItemIndex(account);
    FAccounts->ComboBox1Change(ComboBox1);
    // Restored once: a later reload (a new log-in, a changed account list) keeps what the user
    // has entered since.
    PendingState.PageIndex = -1;

    EnsureBookKeep();
    const int page = saved.PageIndex;
    const std::string symbolText = records::FieldString(saved.Symbol);
    const std::string code = Trim(symbolText);
    const auto makeKey = [&saved](const std::string& text) {
        // The sub-exchange is 0xFFFF in every key built here; the main exchange and the code come
        // from the saved state.
        records::TSymbolKey key{};
        key.exc = static_cast<std::uint16_t>(saved.MainExchange);
        key.sexc = 0xFFFF;
        std::memcpy(key.sno, text.data(), std::min(text.size(), sizeof key.sno - 1));
        return key;
    };
    records::SymbolRecord* orderSymbol = nullptr;
    if (!code.empty() && brokerlink::FindOrderSymbol) {
        records::TSymbolKey key = makeKey(code);
        orderSymbol = brokerlink::FindOrderSymbol(&key);
    }
    // The quote server keys its exchange-16 symbols with a leading "2" the saved code leaves out.
    std::string quoteCode = code;
    // On exchange 16 a saved "1234" is looked up as "21234" among the quotes, while the order
    // symbol above is found by "1234".
    if (saved.MainExchange == 16 && !code.empty())
        quoteCode = "2" + symbolText;
    records::TQuoteSymbolRecord* quote = nullptr;
    if (pricelink::FindSymbol) {
        records::TSymbolKey key = makeKey(quoteCode);
        quote = pricelink::FindSymbol(&key);
    }

    // The combination applies no symbol of its own, which would otherwise select its tab.
    const bool complex = page == 3 && saved.OptionType == 1;
    // With an order symbol the tab is left to the applying of that symbol. Without one, or for the
    // combination, the page is opened here. It is found by its tag, which need not equal its
    // position in the control.
    if (!orderSymbol || complex) {
        // Must be read before the switch, as afterwards the active page is already the new one.
        PreviousSheet = dynamic_cast<TTabSheetes*>(PageControl1->ActivePage());
        for (int i = 0; i < PageControl1->PageCount(); ++i)
            if (PageControl1->Pages(i)->Tag() == page) {
                PageControl1->SetActivePageIndex(i);
                break;
            }
        FTabPages->PageControl1Change(PageControl1);
    }
    records::SymbolRecord* secondLeg = nullptr;
    if (complex) {
        const std::string second = Trim(records::FieldString(saved.Symbol2));
        if (!second.empty() && brokerlink::FindOrderSymbol) {
            records::TSymbolKey key = makeKey(second);
            secondLeg = brokerlink::FindOrderSymbol(&key);
        }
        RadioButtonComplex->SetChecked(true);
        FOptionTab->RadioButtonSimpleClick(RadioButtonComplex);
        // Filled in before the two checks below, so a combination whose first leg has expired
        // still shows its saved quantity and price. If the restore goes on, RestoreComplexPanel
        // writes both again.
        Edit501->SetText(std::to_string(saved.Quantity));
        Edit502->SetText(records::FieldString(saved.Price));
    }
    // An expired contract, or a quote with listing state 2, ends the restore here. The account and
    // a tab opened above stay selected, but no symbol is applied and CurrentQuoteSymbol keeps its
    // value.
    if (orderSymbol && BookKeepLink && BookKeepLink->IsOrderExpired(orderSymbol))
        return;
    if (quote && TSymbol(quote).GetListingState() == 2)
        return;
    // The quote symbol comes first and the order symbol stands in for it; with neither, nothing is
    // applied.
    const auto applySymbol = [&] {
        if (quote)
            FLinks->ApplyQuoteSymbol(quote, false, nullptr);
        else if (orderSymbol)
            FLinks->ApplyOrderSymbol(orderSymbol, false);
    };
    const std::string price = records::FieldString(saved.Price);
    TEdit* priceEdit = nullptr;

    switch (page) {
    case 0:
    case 6: {
        if (SearchCode(ComboBox002, saved.StockTradeType))
            FStockTab->ComboBox002Change(ComboBox002);
        if (SearchCode(ComboBox003, saved.StockOpenClose))
            FStockTab->ComboBox003Change(ComboBox003);
        // One handler serves both buttons and is told the side by the button passed to it: 0 gives
        // KVSpeedButton3, any other value KVSpeedButton4.
        if (saved.Side == 0)
            FStockTab->KVSpeedButton3Click(KVSpeedButton3);
        else
            FStockTab->KVSpeedButton3Click(KVSpeedButton4);
        if (quote)
            FStockTab->StockHintFlag = false;
        applySymbol();
        // The session's default lot when one is set, else the saved count, as on the other tabs.
        const char session = CodeOf(ComboBox002, ComboBox002->ItemIndex());
        int quantity = saved.Quantity;
        if (session == 'C' || session == 'D' || session == 'F')
            quantity = RestoredQuantity(std::string(1, session).c_str(), saved.Quantity);
        else if (session == 'L')
            quantity = RestoredQuantity("D", saved.Quantity);
        Edit001->SetText(std::to_string(quantity));
        // Without a usable saved price, trade type 'F' leaves the price to ComboBox002ChangeEx,
        // and the other types get an empty edit.
        if (WholeNonZero(price))
            Edit002->SetText(price);
        else if (session == 'F')
            FStockTab->ComboBox002ChangeEx(ComboBox002);
        else
            Edit002->SetText(std::string());
        priceEdit = Edit002;
        break;
    }
    case 2: {
        // The two show modes have separate combos for the kind, and the saved one belongs in the
        // combo of the current mode.
        TComboBox* kinds = CfgCover && CfgCover->GetFutPanelShowMode() != 0 ? ComboBox105B : ComboBox105;
        if (kinds->ItemCount() > 0) {
            // The second item is taken if it matches the saved kind and the first does not. In
            // every other case, no match included, the first is selected.
            const bool second =
                CodeOf(kinds, 0) != saved.FutCombine && kinds->ItemCount() > 1 && CodeOf(kinds, 1) == saved.FutCombine;
            kinds->SetItemIndex(second ? 1 : 0);
            if (kinds->OnChange)
                kinds->OnChange(kinds);
        }
        SearchCode(FutOpenCloseBox, saved.OrderType);
        SearchCode(FutConditionBox, saved.Condition);
        FFuturesTab->KVSpeedButton7Click(saved.Side == 0 ? FutBuyButton : FutSellButton);
        applySymbol();
        // Quantity and price follow the symbol, so that applying it can't replace them.
        FutQtyEdit->SetText(std::to_string(RestoredQuantity("T", saved.Quantity)));
        FutPriceEdit->SetText(WholeNonZero(price) ? price : std::string());
        priceEdit = FutPriceEdit;
        break;
    }
    case 3:
        if (saved.OptionType == 0) {
            RadioButtonSimple->SetChecked(true);
            FOptionTab->RadioButtonSimpleClick(RadioButtonSimple);
            // The symbol first: putting it into the panel resets the quantity and the price.
            applySymbol();
            Edit201->SetText(std::to_string(RestoredQuantity("O", saved.Quantity)));
            Edit202->SetText(WholeNonZero(price) ? price : std::string());
            // The side is pressed after the symbol has been applied and therefore holds for the
            // contract now in the panel.
            FOptionTab->PressSideButton(saved.Side);
            SearchCode(ComboBox202, saved.OrderType);
            SearchCode(ComboBox203, saved.Condition);
        } else {
            RestoreComplexPanel(saved, orderSymbol, secondLeg, code);
            priceEdit = Edit502;
        }
        break;
    case 4:
        applySymbol();
        SearchCode(ComboBox306, saved.OrderType);
        SearchCode(ComboBox304, saved.Condition);
        FForeignFuturesTab->ComboBox304Change(ComboBox304);
        // isVisibleTo asks whether the combo itself is shown within its parent, which holds even
        // while the whole tab is off screen. The saved stop type is used as an index and has to
        // lie within the list.
        if (ComboBox305->isVisibleTo(ComboBox305->parentWidget()) && saved.StopType >= 0 &&
            saved.StopType < ComboBox305->ItemCount())
            ComboBox305->SetItemIndex(saved.StopType);
        if (!Edit304->isHidden()) {
            Edit304->SetText(records::FieldString(saved.StopPrice));
            Edit306->SetText(records::FieldString(saved.StopPriceDenominator));
        }
        // The fraction edits are set up before the price and its denominator are written below.
        // The symbol may be null here, as this page is also restored without one.
        FForeignFuturesTab->Fractions.SetupFractionEdits(orderSymbol, false);
        if (saved.Side == 0) {
            RadioButton9->SetChecked(true);
            FForeignFuturesTab->RadioButton9Click(RadioButton9);
        } else {
            RadioButton10->SetChecked(true);
            FForeignFuturesTab->RadioButton9Click(RadioButton10);
        }
        Edit301->SetText(std::to_string(RestoredQuantity("S", saved.Quantity)));
        Edit303->SetText(WholeNonZero(price) ? price : std::string());
        Edit305->SetText(records::FieldString(saved.PriceDenominator));
        priceEdit = Edit303;
        break;
    default:
        break;
    }

    // Pages that set no priceEdit skip this last check. The text 定盤價 is no number and would
    // otherwise be wiped, so it is let through by name.
    if (priceEdit && !priceEdit->Text().empty()) {
        const std::string text = priceEdit->Text();
        if (page == 4) {
            if (ReadsAsZero(text) && Edit305->Text().empty())
                priceEdit->SetText(std::string());
        } else if (text != "定盤價" && ReadsAsZeroOrNoNumber(text)) {
            priceEdit->SetText(std::string());
        }
    }
    // Reached when the restore has run to its end; null if no quote symbol was found.
    CurrentQuoteSymbol = quote;
}

// Rebuilds the panel from the top down: product, kind, strategy, sides, call or put, months,
// strikes, and last quantity and price. Each handler may refill the lists below it, so a value set
// too early could be lost. It runs for every option type other than 0, but the second leg is
// looked up for type 1 alone, so either leg may be null.
void TTAccountForm::RestoreComplexPanel(const TPendingTradeContents& saved, records::SymbolRecord* firstLeg,
                                        records::SymbolRecord* secondLeg, const std::string& code)
{
    RadioButtonComplex->SetChecked(true);
    FOptionTab->RadioButtonSimpleClick(RadioButtonComplex);
    // The product of the legs first (the relation record of the code's first three characters):
    // choosing it fills the legs' lists anew and couples a strategy to their first strikes,
    // which the saved kind and strategy then replace.
    records::TSymbolKey productKey{};
    productKey.exc = static_cast<std::uint16_t>(saved.MainExchange);
    productKey.sexc = 0xFFFF;
    // A code "ABC12300" gives the key "ABC"; a shorter code is copied whole.
    std::memcpy(productKey.sno, code.data(), std::min<std::size_t>(code.size(), 3));
    records::ProductRecord* product =
        brokerlink::FindRelativeInfo ? brokerlink::FindRelativeInfo(&productKey) : nullptr;
    // A product that is not found, or not in the list, falls back to the first item.
    const int productIndex = product ? ComboBox500->IndexOfObject(product) : -1;
    if (ComboBox500->ItemCount() > 0)
        ComboBox500->SetItemIndex(productIndex >= 0 ? productIndex : 0);
    FOptionTab->FComplexOptionPanel->ProductChanged(ComboBox500);

    // The item without a row at the top of ComboBox501 is what a saved Regulator selects. It
    // leaves SelectedObject null, which decides below how the strategy is looked up.
    if (saved.Regulator && ComboBox501->ItemCount() > 0 && !ComboBox501->ItemObject(0)) {
        ComboBox501->SetItemIndex(0);
        FOptionTab->FComplexOptionPanel->KindChanged(ComboBox501);
    } else {
        SearchCode(ComboBox501, saved.OptCombine);
    }
    FOptionTab->FComplexOptionPanel->KindChanged(ComboBox501);
    if (ComboBox501->SelectedObject()) {
        // Here the items of ComboBox504 carry the strategy number itself in place of a pointer, so
        // number 2 is sought as the pointer value 2. Such items must not be passed to CodeOf,
        // which would read through them as rows. Without a row in ComboBox501 they are code rows
        // and are searched by code.
        const int index = ComboBox504->IndexOfObject(reinterpret_cast<void*>(std::intptr_t{saved.OptionStrategy}));
        if (index >= 0)
            ComboBox504->SetItemIndex(index);
    } else {
        for (int i = 0; i < ComboBox504->ItemCount(); ++i)
            if (CodeOf(ComboBox504, i) == saved.OptCombine) {
                ComboBox504->SetItemIndex(i);
                break;
            }
    }
    FOptionTab->FComplexOptionPanel->StrategyChanged(ComboBox504);
    SearchCode(ComboBox503, saved.Condition);
    SearchCode(ComboBox502, saved.OrderType);

    // The saved side is used directly as an index, and one outside the list leaves the combo
    // alone. A disabled combo is given the index, but its handler is not run.
    if (saved.Side >= 0 && saved.Side < ComboBox511->ItemCount()) {
        ComboBox511->SetItemIndex(saved.Side);
        if (ComboBox511->isEnabled())
            FOptionTab->FComplexOptionPanel->LegChanged(ComboBox511);
    }
    if (saved.Side2 >= 0 && saved.Side2 < ComboBox521->ItemCount()) {
        ComboBox521->SetItemIndex(saved.Side2);
        if (ComboBox521->isEnabled())
            FOptionTab->FComplexOptionPanel->LegChanged(ComboBox521);
    }
    const auto selectCallPut = [](TComboBox* box, records::SymbolRecord* leg) {
        // Side 1 looks for an item containing "CALL", any other side or a missing leg for "PUT".
        // If no text contains the word, the first item is selected.
        const std::string wanted = leg && TOrdSym(leg).GetSide() == 1 ? "CALL" : "PUT";
        int index = 0;
        for (int i = 0; i < box->ItemCount(); ++i)
            if (box->ItemText(i).find(wanted) != std::string::npos) {
                index = i;
                break;
            }
        if (box->ItemCount() > 0)
            box->SetItemIndex(index);
    };
    selectCallPut(ComboBox514, firstLeg);
    FOptionTab->FComplexOptionPanel->LegChanged(ComboBox514);
    // isHidden is true for a combo that was hidden itself, not for one whose tab is merely off
    // screen, so the second leg is restored in the background too.
    if (!ComboBox524->isHidden()) {
        selectCallPut(ComboBox524, secondLeg);
        FOptionTab->FComplexOptionPanel->LegChanged(ComboBox524);
    }
    // The month and strike texts of the records are in code page 950 and must be converted before
    // they are compared with the combos' UTF-8 texts.
    const auto monthText = [](records::SymbolRecord* leg) {
        return leg ? plat::Cp950ToUtf8(TOrdSym(leg).GetContractMonthText().bytes) : std::string();
    };
    const auto strikeText = [](records::SymbolRecord* leg) {
        return leg ? plat::Cp950ToUtf8(TOrdSym(leg).GetStrikeText().bytes) : std::string();
    };
    if (ComboBox512->IndexOf(monthText(firstLeg)) >= 0)
        ComboBox512->SetItemIndex(ComboBox512->IndexOf(monthText(firstLeg)));
    else
        orderpanels::SelectDefaultMonth(ComboBox512);
    FOptionTab->FComplexOptionPanel->MonthChanged(ComboBox512);
    // Decided once, before any strike is chosen, because both halves below rely on it even if a
    // handler refills a list in between. The longer strike list goes first, the first leg's when
    // they are equal.
    const bool firstLonger = ComboBox513->ItemCount() >= ComboBox523->ItemCount();
    if (firstLonger) {
        // A strike that is not in the list falls back to the middle here, index 5 of 11, while the
        // list filled second falls back to its first item.
        SelectText(ComboBox513, strikeText(firstLeg), ComboBox513->ItemCount() / 2);
        FOptionTab->FComplexOptionPanel->StrikeChanged(ComboBox513);
    } else if (!ComboBox523->isHidden()) {
        SelectText(ComboBox523, strikeText(secondLeg), 0);
        FOptionTab->FComplexOptionPanel->StrikeChanged(ComboBox523);
    }
    // The second month is set between the two strike steps, so the shorter strike list is filled
    // after both months are known.
    if (!ComboBox522->isHidden()) {
        if (ComboBox522->IndexOf(monthText(secondLeg)) >= 0)
            ComboBox522->SetItemIndex(ComboBox522->IndexOf(monthText(secondLeg)));
        else
            orderpanels::SelectDefaultMonth(ComboBox522);
    }
    if (!firstLonger) {
        SelectText(ComboBox513, strikeText(firstLeg), 0);
        FOptionTab->FComplexOptionPanel->StrikeChanged(ComboBox513);
    } else if (!ComboBox523->isHidden()) {
        SelectText(ComboBox523, strikeText(secondLeg), 0);
    }
    // Written last, after the leg handlers. This replaces the plain saved count with the default
    // lot for "O" where one is set.
    Edit501->SetText(std::to_string(RestoredQuantity("O", saved.Quantity)));
    const std::string price = records::FieldString(saved.Price);
    Edit502->SetText(WholeNonZero(price) ? price : std::string());
}

// On true the second leg may still be null, either because the kind is a blank or because its code
// was not found, and the first may be null for the latter reason. Both compositions write to the
// same code, so with two legs it ends up holding the second one's. On false the first leg may
// already be set, so callers must go by the result and not by the pointers.
bool TTAccountForm::ComposeComplexLegs(records::SymbolRecord*& first, records::SymbolRecord*& second, std::string& code)
{
    first = nullptr;
    second = nullptr;
    // Cleared first, since the tag is read below as a pointer to the composed record, and one left
    // from an earlier call would pass for the new leg.
    ComboBox512->SetTag(0);
    // With no product chosen the first one is taken, and its handler is run so that the lists of
    // the legs match it.
    if (ComboBox500->ItemIndex() < 0 && ComboBox500->ItemCount() > 0) {
        ComboBox500->SetItemIndex(0);
        FOptionTab->FComplexOptionPanel->ProductChanged(ComboBox500);
    }
    if (!FSymbolResolver->ComposeOptionLegSymbol(ComboBox500, ComboBox512, true, code, ComboBox514, ComboBox513))
        return false;
    first = reinterpret_cast<records::SymbolRecord*>(ComboBox512->Tag());
    // A tag still at 0 means that no record was left there, so the leg is looked up by its code.
    if (!first)
        first = FindComposedLeg(code);
    // ComboBox504 is asked only when ComboBox501 has no row, since otherwise its items may be
    // strategy numbers that can't be read as rows. With no row in either, the kind is 0 and the
    // switch below returns false.
    const auto* kindRow = static_cast<const TCodeRow*>(ComboBox501->SelectedObject());
    if (!kindRow)
        kindRow = static_cast<const TCodeRow*>(ComboBox504->SelectedObject());
    const char kind = kindRow ? kindRow->Code[0] : 0;
    ComboBox522->SetTag(0);
    // A blank kind is a single leg: the result is true, and second stays null.
    if (kind == ' ')
        return true;
    bool composed = false;
    // The kind decides which part differs from the first leg: '1' takes the strike of ComboBox523,
    // '2' the month of ComboBox522, '3' and '5' the call or put of ComboBox524, and '4' both
    // ComboBox524 and ComboBox523. The other parts are shared, so for '1' both legs have the same
    // month and the same call or put.
    switch (kind) {
    case '1':
        composed =
            FSymbolResolver->ComposeOptionLegSymbol(ComboBox500, ComboBox512, true, code, ComboBox514, ComboBox523);
        break;
    case '2':
        composed =
            FSymbolResolver->ComposeOptionLegSymbol(ComboBox500, ComboBox522, true, code, ComboBox514, ComboBox513);
        break;
    case '3':
    case '5':
        composed =
            FSymbolResolver->ComposeOptionLegSymbol(ComboBox500, ComboBox512, true, code, ComboBox524, ComboBox513);
        break;
    case '4':
        composed =
            FSymbolResolver->ComposeOptionLegSymbol(ComboBox500, ComboBox512, true, code, ComboBox524, ComboBox523);
        break;
    default:
        return false;
    }
    if (!composed)
        return false;
    second = reinterpret_cast<records::SymbolRecord*>(ComboBox522->Tag());
    // Only the time spread composes its second leg on ComboBox522; the others keep it on the
    // first month's combo, so the second leg is found by its code as the first one is.
    if (!second)
        second = FindComposedLeg(code);
    return true;
}
