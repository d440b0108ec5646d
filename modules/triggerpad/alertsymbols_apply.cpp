// Applying a quote-store symbol to the alert-order form: the request's symbol (message 1041) and
// a linked window's (message 1040) are checked, an account that may trade the symbol is chosen,
// and the panel of the symbol's market is filled with it.
#include "modules/triggerpad/alertsymbols.h"
#include "modules/triggerpad/alerthints.h"
#include "modules/triggerpad/alertmessages.h"

#include "modules/triggerpad/orderalertform.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/productlists.h"
#include "modules/triggerpad/alertoptionpanel.h"
#include "modules/triggerpad/alertaccounts.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "components/controls/pages.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/panel.h"

#include <string>

namespace triggerpad {

namespace {

// Loads a quote symbol into the tab of its market. Requested and linked symbols both pass
// SymbolFitsPanels and then ApplyQuoteSymbol, which checks the symbol, finds its order record and
// settles the account before FillPanelFromQuote branches to the stock, futures, option or foreign
// boxes. Quote keys and order keys differ in market, sub-kind or code, so they are converted
// before an order lookup. previousSymbol_ is saved from CurrentSymbol before the filling starts,
// so that a foreign contract that cannot be shown can be undone.
constexpr const char* kCaptions[2] = {"下單訊息 - 無法帶價下單", "下單訊息 - 警示下單設定錯誤"};
constexpr char kNoSymbolCaption[] = "下單訊息 - 無法帶入商品";
// Keys are compared with this value cast to 16 unsigned bits, which is 65535. Without the cast, -1
// would not equal a stored unsigned 65535.
constexpr std::int16_t kAnySub = -1;

// Market 12 is treated as futures along with market 2. SubKindOf and FillPanelFromQuote turn 12
// into 2 before they ask the order link.
bool IsFutures(const records::TSymbolKey& key)
{
    return key.exc == 2 || key.exc == 12;
}

std::string Trimmed(const std::string& text)
{
    return Trim(text);
}

// The code of a key without its first characters cut from its end; false when too short.
bool KeyWithShorterCode(const records::TSymbolKey& key, std::size_t cut, records::TSymbolKey& out)
{
    const std::string code = records::FieldString(key.sno);
    // With cut 2 the code "ABCX1" becomes "ABC". A code no longer than cut would leave nothing to
    // look up, so it fails and out stays untouched.
    if (code.size() <= cut)
        return false;
    out = key;
    records::PutField(out.sno, code.substr(0, code.size() - cut).c_str());
    return true;
}

// Null means either that the order link's lookup is not set or that it does not list the key;
// callers treat both alike.
records::SymbolRecord* FindOrder(const records::TSymbolKey& key)
{
    return brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
}

records::ProductRecord* FindProduct(const records::TSymbolKey& key)
{
    return brokerlink::FindRelativeInfo ? brokerlink::FindRelativeInfo(&key) : nullptr;
}

// The sub-kind of a quote symbol. The quote store may file a futures symbol without one (all
// bits set); the order link's record of the same code names it then.
std::int16_t SubKindOf(const records::TQuoteSymbolRecord* symbol)
{
    const records::TSymbolKey& key = symbol->Key;
    if (!IsFutures(key) || key.sexc != static_cast<std::uint16_t>(kAnySub))
        return static_cast<std::int16_t>(key.sexc);
    records::TSymbolKey orderKey = key;
    orderKey.exc = 2;
    const records::SymbolRecord* orderSymbol = FindOrder(orderKey);
    // With no order record the sub-kind stays kAnySub. TabOfSymbol then answers 2, while
    // FillPanelFromQuote finds neither a single nor a spread contract and fills nothing.
    return orderSymbol ? static_cast<std::int16_t>(orderSymbol->Key.sexc) : kAnySub;
}

// The result is the page number also used for the owner's caption: 0 stock, 2 futures, 3 options,
// 4 for every other market.
int TabOfSymbol(const records::TQuoteSymbolRecord* symbol)
{
    if (symbol->Key.exc == 1)
        return 0;
    if (IsFutures(symbol->Key))
        return SubKindOf(symbol) == 3 ? 3 : 2;
    return 4;
}

// The order-symbol key of a quote key: market 16 drops its code's first character and takes any
// sub-kind.
records::TSymbolKey OrderKeyOf(const records::TSymbolKey& quoteKey)
{
    records::TSymbolKey key = quoteKey;
    if (key.exc == 16) {
        const std::string code = records::FieldString(quoteKey.sno);
        key.sexc = static_cast<std::uint16_t>(kAnySub);
        // The code "2ABC" becomes "ABC". The empty test is needed because substr(1) on an empty
        // string throws.
        records::PutField(key.sno, code.empty() ? "" : code.substr(1).c_str());
    }
    return key;
}

} // namespace

// Mode 1 skips the identity check below; every other mode is handled as a linked window's symbol.
bool TAlertSymbols::ApplySymbol(records::TQuoteSymbolRecord* symbol, int mode)
{
    if (mode == 1)
        return ApplyRequestSymbol(symbol);
    // Another window's record is taken only when it is the quote store's own for its key.
    if (!symbol || !pricelink::FindSymbol || pricelink::FindSymbol(&symbol->Key) != symbol)
        return false;
    if (!SymbolFitsPanels(symbol))
        return false;
    const bool applied = ApplyQuoteSymbol(symbol, 0);
    // The caption is notified whether or not the symbol was applied; only a symbol refused by the
    // checks above leaves it alone.
    form_.FMessages->OwnerCaption.NotifyOwnerCaption(TabOfSymbol(symbol));
    return applied;
}

bool TAlertSymbols::ApplyRequestSymbol(records::TQuoteSymbolRecord* symbol)
{
    if (!symbol || !SymbolFitsPanels(symbol))
        return false;
    const bool applied = ApplyQuoteSymbol(symbol, 1);
    form_.FMessages->OwnerCaption.NotifyOwnerCaption(TabOfSymbol(symbol));
    return applied;
}

void TAlertSymbols::ApplyLinkedSymbol(records::TQuoteSymbolRecord* symbol)
{
    if (symbol)
        ApplySymbol(symbol, 0);
}

// Only futures other than options can be refused. The trade-method list of the active layout must
// hold a row with the code the sub-kind needs; otherwise the user is told why and the symbol is
// not applied.
bool TAlertSymbols::SymbolFitsPanels(records::TQuoteSymbolRecord* symbol)
{
    if (!symbol)
        return false;
    const records::TSymbolKey& key = symbol->Key;
    const std::int16_t subKind = SubKindOf(symbol);
    if (!IsFutures(key) || subKind == 3)
        return true;
    // Sub-kinds 2 and 6 need the row whose code is a single blank, all others the row with code
    // "2".
    const char* needed = subKind == 2 || subKind == 6 ? " " : "2";
    int index = 0;
    // The account found here only chooses the message at the end. A missing account does not
    // refuse the symbol while a matching row is listed.
    const bool account = form_.FAccounts->FindAccountForExchange(static_cast<std::int16_t>(key.exc), index);
    TComboBox* kinds = form_.FutLayoutB() ? form_.ComboBox105B : form_.ComboBox105;
    for (int i = 0; i < kinds->ItemCount(); ++i) {
        const auto* row = static_cast<const TOpenCloseRow*>(kinds->ItemObject(i));
        if (row && records::FieldString(row->Code) == needed)
            return true;
    }
    // Sub-kind 5 gives "無提供期貨跨月價差交易方式！". A sub-kind without a name leaves that part of the message
    // empty.
    const char* kind = subKind == 2 ? "一般單式"
        : subKind == 5              ? "跨月價差"
        : subKind == 6              ? "股票期貨"
        : subKind == 7              ? "股票期貨跨月價差"
                                    : "";
    form_.ShowOrderMessage(account ? Format("無提供期貨%s交易方式！", kind) : std::string("無期貨交易帳號！"),
                           kNoSymbolCaption);
    return false;
}

// Runs its checks before it changes the account, so a refused symbol leaves the account selection
// as it was. False covers silent refusals as well as those with a message.
bool TAlertSymbols::ApplyQuoteSymbol(records::TQuoteSymbolRecord* symbol, int captionChoice)
{
    if (!symbol)
        return false;
    form_.EnsureBookKeep();
    // While an order message is open nothing is applied; the call turns to that message instead of
    // opening a second one.
    if (form_.BookKeepLink->GetErrMsgStatus()) {
        form_.BookKeepLink->SetFocuse2MsgForm();
        return false;
    }
    // An index is refused without a word: the order data store is asked without its own box.
    if (form_.BookKeepLink->bIsIndexSymbol(symbol, 0))
        return false;
    if (form_.ComboBoxAccount->ItemIndex() < 0 || form_.ComboBoxAccount->ItemCount() == 0)
        return false;
    TSymbol quote(symbol);
    // Any choice other than 1 uses the first caption, which keeps the index inside the two-element
    // array.
    const std::string caption = kCaptions[captionChoice == 1 ? 1 : 0];
    if (quote.GetListingState() == 2) {
        // The name is stored in code page 950 and has to be converted, since the message text
        // around it is UTF-8.
        form_.ShowOrderMessage(
            Format("商品(%s)過期,無交易商品！", plat::Cp950ToUtf8(quote.GetText(fields::NAME).bytes)),
            kNoSymbolCaption);
        return false;
    }
    const std::uint32_t type = quote.GetTypeCode();
    // For these two types only the price boxes of the symbol's tab are emptied; the account and
    // the contract stay, and the result is false.
    if (type == 243 || type == 244) {
        SetPriceFromQuote(symbol);
        return false;
    }
    // This must come before the filling, which may change CurrentSymbol; FillForeignFromQuote goes
    // back to the value saved here.
    previousSymbol_ = CurrentSymbol;
    records::TSymbolKey key = symbol->Key;
    const std::string code = records::FieldString(symbol->Key.sno);
    // The order link is asked for a stock under any sub-kind. For market 16 the leading character
    // of the quote code is dropped too, as in OrderKeyOf.
    if (key.exc == 1) {
        key.sexc = static_cast<std::uint16_t>(kAnySub);
    } else if (key.exc == 16) {
        key.sexc = static_cast<std::uint16_t>(kAnySub);
        records::PutField(key.sno, code.empty() ? "" : code.substr(1).c_str());
    }
    records::SymbolRecord* orderSymbol = FindOrder(key);
    if (!orderSymbol) {
        form_.ShowOrderMessage("無交易商品！", caption);
        return false;
    }
    // Starts as the current selection, so an account that may trade the market is simply selected
    // again below. FindAccountForExchange is asked only when the current one does not fit.
    int accountIndex = form_.ComboBoxAccount->ItemIndex();
    auto* selected = static_cast<records::AccountPairRecord*>(form_.ComboBoxAccount->SelectedObject());
    const bool keep =
        selected && form_.BookKeepLink->bCheckAcctPairValid(selected, static_cast<std::int16_t>(key.exc)) == 1;
    if (!keep && !form_.FAccounts->FindAccountForExchange(static_cast<std::int16_t>(key.exc), accountIndex)) {
        form_.Edit002->SetText(std::string());
        form_.ShowOrderMessage(key.exc == 1         ? "無證券交易帳號"
                                   : IsFutures(key) ? "無期貨交易帳號"
                                                    : "無國外期貨交易帳號",
                               caption);
        return false;
    }
    orderpanels::ClearSymbolEntry(orderSymbol, form_.ComboBox004, form_.ComboBox102, form_.FutLayoutB());
    form_.ComboBoxAccount->SetItemIndex(accountIndex);
    // The Tag is taken after the index is set, so it holds the account pair now selected and not
    // the one before.
    form_.ComboBoxAccount->SetTag(reinterpret_cast<std::intptr_t>(form_.ComboBoxAccount->SelectedObject()));
    if (form_.ChildStatus == 4)
        form_.FAccounts->Tabs.ShowTabsOfAccount(orderSymbol, false, false);
    form_.FAccounts->ActivateSelectedAccount(orderSymbol, true);
    form_.FTabPages->ShowPagePanel();
    // The filling reports nothing back. True therefore means that the symbol and account were
    // accepted, not that a matching item was found for every box.
    FillPanelFromQuote(symbol);
    return true;
}

// Takes no price from the quote: it only empties the price boxes of the tab the symbol belongs to.
// The options tab empties the box of the layout in use, the foreign tab all four of its boxes.
void TAlertSymbols::SetPriceFromQuote(records::TQuoteSymbolRecord* symbol)
{
    if (!symbol)
        return;
    const records::TSymbolKey& key = symbol->Key;
    if (key.exc == 1) {
        form_.Edit002->SetText(std::string());
    } else if (IsFutures(key) && SubKindOf(symbol) == 3) {
        (form_.RadioButtonSimple->Checked() ? form_.Edit202 : form_.Edit502)->SetText(std::string());
    } else if (IsFutures(key)) {
        if (form_.FutPriceEdit)
            form_.FutPriceEdit->SetText(std::string());
    } else {
        for (TEdit* edit : {form_.Edit303, form_.Edit304, form_.Edit305, form_.Edit306})
            edit->SetText(std::string());
    }
}

// Matches by the record's address, not by text, so a symbol applied twice is not added twice while
// its item stays in the list. The quote is registered here only for an item that has to be added.
int TAlertSymbols::SelectOrderSymbolIn(TComboBox* combo, records::SymbolRecord* orderSymbol,
                                       records::TQuoteSymbolRecord* record, const std::string& text)
{
    int index = combo->IndexOfObject(orderSymbol);
    if (index < 0) {
        RegisterQuote(record);
        index = combo->AddItem(text, orderSymbol);
    }
    combo->SetItemIndex(index);
    return index;
}

// Looks the order record up again from the symbol's own key, then fills one tab. Each branch sets
// its own Tag and CurrentSymbol, and an unknown futures sub-kind ends without touching a box.
void TAlertSymbols::FillPanelFromQuote(records::TQuoteSymbolRecord* symbol)
{
    if (!symbol)
        return;
    form_.EnsureConfigCovers();
    TSymbol quote(symbol);
    records::TSymbolKey key = OrderKeyOf(symbol->Key);
    // The order link files these futures under market 2, so a quote key of market 12 would miss
    // the record.
    if (key.exc == 12)
        key.exc = 2;
    records::SymbolRecord* orderSymbol = FindOrder(key);
    // The second lookup is skipped when the key already asks for any sub-kind, as it would only
    // repeat the first.
    if (!orderSymbol && key.sexc != static_cast<std::uint16_t>(kAnySub)) {
        // The quote store and the order link may file a symbol under different sub-kinds.
        records::TSymbolKey any = key;
        any.sexc = static_cast<std::uint16_t>(kAnySub);
        orderSymbol = FindOrder(any);
    }
    const std::string code = plat::Cp950ToUtf8(records::FieldString(symbol->Key.sno));
    const std::string name = plat::Cp950ToUtf8(quote.GetText(fields::NAME).bytes);
    const std::int16_t subKind = SubKindOf(symbol);

    if (symbol->Key.exc == 0)
        return;
    if (symbol->Key.exc == 1) {
        const std::string text = Format("%s %s", code, name);
        SelectOrderSymbolIn(form_.ComboBox004, orderSymbol, symbol, text);
        // Sets the text again because an item that was already listed may carry a different text
        // than this code and name.
        form_.ComboBox004->SetText(text);
        form_.FHints->StockHints.RefreshStockHint();
        // The price is emptied for the new symbol except in session 'F' when the box holds the
        // fixed-price word, which does not depend on the symbol.
        if (!(form_.StockSessionCode() == 'F' && form_.Edit002->Text() == "定盤價"))
            form_.Edit002->SetText(std::string());
        // Focus moves to the quantity only when the panel and the form can take it; hint type 4
        // leaves the focus where it is.
        if (form_.PanelStock->Enabled() && form_.Visible() && form_.CfgCover->GetHintType() != 4)
            form_.Edit001->SetFocus();
        form_.ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(orderSymbol));
        CurrentSymbol = symbol;
        form_.FMessages->OwnerCaption.NotifyOwnerCaption(0);
        return;
    }
    if (IsFutures(symbol->Key)) {
        if (subKind == 3) {
            FillOptionFromQuote(symbol, orderSymbol);
            return;
        }
        // Sub-kinds 2 and 6 are single contracts, 5 and 7 spreads. Options, sub-kind 3, have
        // already left above.
        const bool single = subKind == 2 || subKind == 6;
        const bool spread = subKind == 5 || subKind == 7;
        if (!single && !spread)
            return;
        // On failure the steps below are skipped, so the price box, the focus and the
        // FuturesSymbolApplied mark are not changed here.
        if (!FillFuturesFromQuote(symbol, orderSymbol, single, code, name))
            return;
        CurrentSymbol = symbol;
        FuturesSymbolApplied = true;
        form_.FutPriceEdit->SetText(std::string());
        if (form_.FutPanel->Enabled() && form_.Visible())
            form_.FutQtyEdit->SetFocus();
        form_.FMessages->OwnerCaption.NotifyOwnerCaption(2);
        return;
    }
    FillForeignFromQuote(symbol, orderSymbol);
}

// The first layout shows a whole contract in ComboBox102 and adds one that is not listed, so it
// succeeds. The second splits it into product and month and fails when either is not listed. In
// both, the trade method is set first, because its handler rebuilds the lists searched afterwards.
bool TAlertSymbols::FillFuturesFromQuote(records::TQuoteSymbolRecord* symbol, records::SymbolRecord* orderSymbol,
                                         bool single, const std::string& code, const std::string& name)
{
    TSymbol quote(symbol);
    if (!form_.FutLayoutB()) {
        std::string text = code + " " + name;
        // A single contract whose settlement month is "0" is shown by name alone; the others show
        // as code, blank and name.
        if (single && Trimmed(quote.GetText(fields::SETMON).bytes) == "0")
            text = name;
        if (single) {
            // Row 0 is the single method and row 1 the spread. The handler is called by hand after
            // the index is set, so the contract list fits the method before the contract is
            // selected.
            if (form_.ComboBox105->ItemIndex() > 0) {
                form_.ComboBox105->SetItemIndex(0);
                form_.FFuturesPanel->ComboBox105Change(form_.ComboBox105);
            } else {
                form_.FFuturesPanel->KeepShownContracts(false);
                form_.FFuturesPanel->SwitchFuturesProductGroup();
            }
        } else {
            if (form_.ComboBox105->ItemIndex() == 1)
                form_.FFuturesPanel->KeepShownContracts(true);
            else if (form_.ComboBox105->ItemCount() > 1)
                form_.ComboBox105->SetItemIndex(1);
            form_.FFuturesPanel->ComboBox105Change(form_.ComboBox105);
        }
        SelectOrderSymbolIn(form_.ComboBox102, orderSymbol, symbol, text);
        // ResolveContractSymbol compares this Tag with the selected record, so the contract just
        // applied is not seen as a change there.
        form_.ComboBox102->SetTag(reinterpret_cast<std::intptr_t>(orderSymbol));
        if (!single && form_.ComboBox105->ItemCount() > 1)
            form_.ComboBox105->SetItemIndex(1);
        return true;
    }
    if (single) {
        if (form_.ComboBox105B->ItemIndex() > 0) {
            form_.ComboBox105B->SetItemIndex(0);
            form_.FMessages->ComboBox105BChangeEx(form_.ComboBox105B);
        }
    } else {
        // Row 1 is selected only when it exists; the handler runs in either case so that the lists
        // are rebuilt for the spread.
        if (form_.ComboBox105B->ItemIndex() != 1 && form_.ComboBox105B->ItemCount() > 1)
            form_.ComboBox105B->SetItemIndex(1);
        form_.FMessages->ComboBox105BChangeEx(form_.ComboBox105B);
    }
    records::ProductRecord* product = orderSymbol ? TOrdSym(orderSymbol).GetAdvSymInfoRecord() : nullptr;
    if (!product) {
        records::TSymbolKey productKey{};
        // Without a product on the order record, it is derived from the code. A single contract
        // loses 2 characters, "ABCX1" giving "ABC"; a spread loses 5, "ABCX1/Y1" also giving
        // "ABC".
        if (KeyWithShorterCode(OrderKeyOf(symbol->Key), single ? 2 : 5, productKey))
            product = FindProduct(productKey);
    }
    // A null product is not searched for, because a list can hold items without an object and null
    // could match one of them.
    const int productIndex = product ? form_.ComboBox102B->IndexOfObject(product) : -1;
    if (productIndex < 0)
        return false;
    form_.ComboBox102B->SetItemIndex(productIndex);
    // The months have to be filled for this product before the search below; the list of another
    // product would not hold the record.
    form_.FProductLists->FillContractMonths(product, form_.ComboBox103, false);
    const int contract = form_.ComboBox103->IndexOfObject(orderSymbol);
    if (contract < 0)
        return false;
    form_.ComboBox103->SetItemIndex(contract);
    // Registration waits until both product and month are found, so a contract that cannot be
    // shown does not replace the registered quote here.
    RegisterQuote(symbol);
    if (!single && form_.ComboBox105B->ItemCount() > 1)
        form_.ComboBox105B->SetItemIndex(1);
    // The Tag goes on the product combo although the record belongs to the month row;
    // ResolveSpreadSymbol uses the two boxes the same way.
    form_.ComboBox102B->SetTag(reinterpret_cast<std::intptr_t>(orderSymbol));
    return true;
}

// Works from product to side, month and strike, because each handler prepares the lists the next
// search needs. Only a missing product stops it; a month or strike that is not listed leaves the
// current choice in its box.
void TAlertSymbols::FillOptionFromQuote(records::TQuoteSymbolRecord* symbol, records::SymbolRecord* orderSymbol)
{
    TSymbol quote(symbol);
    records::ProductRecord* product = orderSymbol ? TOrdSym(orderSymbol).GetAdvSymInfoRecord() : nullptr;
    const std::string code = records::FieldString(symbol->Key.sno);
    if (!product) {
        records::TSymbolKey productKey{};
        productKey.exc = 2;
        productKey.sexc = symbol->Key.sexc;
        std::string productCode = code.substr(0, 3);
        const std::string commodity = Trimmed(quote.GetCommodityCode().bytes);
        // The product is normally the first three characters of the code. Codes that begin with
        // "TX" use the first three of the commodity code instead, unless that is empty.
        if (code.rfind("TX", 0) == 0 && !commodity.empty())
            productCode = commodity.substr(0, 3);
        records::PutField(productKey.sno, productCode.c_str());
        product = FindProduct(productKey);
    }
    const int productIndex = form_.ComboBox200->IndexOfObject(product);
    if (!product || productIndex < 0)
        return;
    form_.ComboBox200->SetItemIndex(productIndex);
    form_.FOptionPanel->ComboBox200Change(form_.ComboBox200);
    // The call or put letter stands second to last in the code.
    const char letter = code.size() >= 2 ? code[code.size() - 2] : 'A';
    // A code ending in "D5" presses the button for 'D'; a code shorter than two characters falls
    // back to 'A'.
    form_.FMessages->OptionSides.PressOptionSideButton(letter, form_.FOptionPanel->Side, true);
    const int month = form_.ComboBox212->IndexOf(plat::Cp950ToUtf8(Trimmed(quote.GetText(fields::SETMON).bytes)));
    if (month >= 0)
        form_.ComboBox212->SetItemIndex(month);
    // Called even when the month was not found, so the strikes searched below belong to the month
    // the box really shows.
    form_.FProductLists->ComboBox212Change(form_.ComboBox212);
    const TOptSym option(symbol);
    const int strike = form_.ComboBox213->IndexOf(plat::Cp950ToUtf8(Trimmed(option.GetStrikeText().bytes)));
    if (strike >= 0)
        form_.ComboBox213->SetItemIndex(strike);
    CurrentSymbol = symbol;
    form_.Edit202->SetText(std::string());
    if (form_.Visible() && form_.PanelOption->Enabled())
        form_.Edit201->SetFocus();
    form_.FMessages->OwnerCaption.NotifyOwnerCaption(3);
}

// Selects the exchange, lets its handler rebuild the contract list, then looks for the symbol.
// When it cannot be shown, the order boxes and Tags go back to the previous symbol and the method
// ends without registering the new quote.
void TAlertSymbols::FillForeignFromQuote(records::TQuoteSymbolRecord* symbol, records::SymbolRecord* orderSymbol)
{
    const int market = symbol->Key.exc;
    const int exchange = form_.FForeignFuturesTab->FindForeignExchangeIndex(market);
    // An exchange that is not listed falls back to the first row; an empty list is left without a
    // selection.
    if (form_.ComboBox300->ItemCount() > 0)
        form_.ComboBox300->SetItemIndex(exchange >= 0 ? exchange : 0);
    form_.FForeignFuturesTab->ComboBox300Change(form_.ComboBox300);
    // This list is searched by the quote record itself, while the stock and futures lists are
    // searched by the order record.
    const int listed = form_.ComboBox303->IndexOfObject(symbol);
    if (listed >= 0) {
        form_.ComboBox303->SetItemIndex(listed);
    } else if (!form_.FForeignFuturesTab->SelectForeignContract(market, orderSymbol, form_.ComboBox303,
                                                                form_.ComboBox302)) {
        // Back to the symbol shown before: its quantity, prices and contract.
        form_.EnsureBookKeep();
        const int lots = static_cast<int>(StrToIntDef(Trim(form_.BookKeepLink->GetOrderSetupValues(0, "S")), 0));
        // The quantity is never below 1: a setting of "3" gives 3, while text that is no number
        // becomes 0 and then 1.
        form_.Edit301->SetText(std::to_string(lots > 0 ? lots : 1));
        form_.Edit303->SetText(std::string());
        form_.Edit304->SetText(std::string());
        // Puts the slot back in case the steps since ApplyQuoteSymbol moved it.
        CurrentSymbol = previousSymbol_;
        records::SymbolRecord* previous = nullptr;
        if (previousSymbol_) {
            records::TSymbolKey key = OrderKeyOf(previousSymbol_->Key);
            previous = FindOrder(key);
        }
        // Without a previous symbol both Tags become 0, which means that no contract is held.
        form_.ComboBox300->SetTag(reinterpret_cast<std::intptr_t>(previous));
        form_.ComboBox303->SetTag(reinterpret_cast<std::intptr_t>(previous));
        return;
    }
    RegisterQuote(symbol);
    form_.ComboBox303->SetTag(reinterpret_cast<std::intptr_t>(orderSymbol));
    form_.Edit304->SetText(std::string());
    form_.FForeignFuturesTab->Fractions.SetupFractionEdits(orderSymbol, false);
    form_.FTabPages->UpdateCurrentExchange();
    if (form_.PanelIntFut->Enabled() && form_.Visible())
        form_.Edit303->SetFocus();
    form_.FMessages->OwnerCaption.NotifyOwnerCaption(4);
}

} // namespace triggerpad
